// The fixture of the composer's node tests: the test system, a tree host
// over the real tree control, and an unchanged test root whose receiver
// records the update protocol. A test's own fixture derives from it, calls
// its SetUp first (and stops on a fatal failure) and its TearDown last.
#pragma once

#include <memory>

#include <gtest/gtest.h>

#include "support/composer/test_nodes.h"
#include "support/kernel/system_fixture.h"
#include "support/model/recording_receiver.h"

class TComposerTreeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sys.Ready()) << sys.Why();
        host = std::make_unique<TTestTreeHost>(&sys.System());
        root = std::make_unique<TTestRoot>(host.get(), &receiver);
        root->SetStatus(NODE_UNCHANGED);
    }
    void TearDown() override
    {
        root.reset();
        host.reset();
    }

    TSystemFixture sys;
    TRecordingReceiver receiver{0};
    std::unique_ptr<TTestTreeHost> host;
    std::unique_ptr<TTestRoot> root;
};
