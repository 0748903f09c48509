// The fixture of the composer's node tests: the test system, a tree host
// over the real tree control, and an unchanged test root whose receiver
// records the update protocol. A test's own fixture derives from it, calls
// its SetUp first (and stops on a fatal failure) and its TearDown last.
// The questions the nodes ask (delete, replace, reload) are message boxes,
// answered with `questionAnswer` and kept in `questions`.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ui/msgbox.h"

#include "support/composer/test_nodes.h"
#include "support/kernel/system_fixture.h"
#include "support/model/recording_receiver.h"

class TComposerTreeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sys.Ready()) << sys.Why();
        questions.clear();
        questionAnswer = IDOK;
        previousScript = SetMessageBoxScript([this](const char* text, const char*, UINT) {
            questions.emplace_back(text);
            return questionAnswer;
        });
        host = std::make_unique<TTestTreeHost>(&sys.System());
        root = std::make_unique<TTestRoot>(host.get(), &receiver);
        root->SetStatus(NODE_UNCHANGED);
    }
    void TearDown() override
    {
        root.reset();
        host.reset();
        SetMessageBoxScript(previousScript);
    }

    TSystemFixture sys;
    TRecordingReceiver receiver{0};
    std::unique_ptr<TTestTreeHost> host;
    std::unique_ptr<TTestRoot> root;
    std::vector<std::string> questions;
    int questionAnswer = IDOK;
    TMessageBoxScript previousScript;
};
