// The class foundry's frame over a real repository on SQLite, offscreen, as
// the tests of its project windows and commands use it: the standard alias
// active in a scratch folder, the classes Shape (77), geo::Circle (12) and
// Line (5) stored, the frame made with the user-interface library's menus
// and bars, every message box and file dialog answered by the test, and a
// toolbox that records what the windows ask of the other programs.
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include <QWidget>

#include <gtest/gtest.h>

#include "appframe/app/appmodule.h"
#include "appframe/app/toolbox.h"
#include "foundry/foundryframe.h"
#include "foundry/projectwindow.h"
#include "kernel/status.h"
#include "kernel/system.h"
#include "model/classrecord.h"
#include "model/database.h"
#include "support/kernel/system_fixture.h"
#include "support/model/class_builder.h"
#include "support/qt/ui_assets.h"
#include "ui/commdlg.h"
#include "ui/msgbox.h"
#include "ui/qt/wndqt.h"

// What the windows asked of the toolbox, one text each: "edit <id> <ro>",
// "info <id>", "quickdoc <id>", "source <id> <src> <hdr>", "send <app> <text>".
class TRecordingToolbox : public TStandardToolbox {
public:
    using TStandardToolbox::TStandardToolbox;
    int EditClass(unsigned long id, int readOnly) override
    {
        calls.push_back("edit " + std::to_string(id) + " " + std::to_string(readOnly));
        return id == failingClass ? Fail(ESP_CLASS_NOT_FOUND, "failing") : 1;
    }
    void ShowClassInfo(unsigned long id) override { calls.push_back("info " + std::to_string(id)); }
    int ShowQuickDoc(unsigned long id) override
    {
        calls.push_back("quickdoc " + std::to_string(id));
        return 1;
    }
    void ShowSource(unsigned long id, int source, int header) override
    {
        calls.push_back("source " + std::to_string(id) + " " + std::to_string(source) + " " + std::to_string(header));
    }
    int SendAppDdeCommand(ZRVNAPPID id, const char* text) override
    {
        if (sendForReal)
            return TStandardToolbox::SendAppDdeCommand(id, text);
        calls.push_back("send " + std::to_string(static_cast<int>(id)) + " " + text);
        return 1;
    }
    std::vector<std::string> calls;
    unsigned long failingClass = 0;
    bool sendForReal = false;
};

class TFoundryTestApp : public TZorvaneApp {
public:
    TFoundryTestApp() { m_pszAppName = "Zorvane Class Foundry"; }
    int CreateMainWindow() override { return 1; }
    TRecordingToolbox* Toolbox() { return static_cast<TRecordingToolbox*>(GetStandardToolbox()); }

protected:
    TStandardToolbox* CreateStandardToolbox() override { return new TRecordingToolbox(this); }
};

class FoundryTest : public ::testing::Test {
protected:
    explicit FoundryTest(const char* prefix = "zrvn-foundry") : sys(prefix) {}

    void SetUp() override
    {
        ASSERT_TRUE(sys.Ready()) << sys.Why();
        app.UseSystem(&sys.System());
        app.InstallRecentFileList(CreateRecentProjectList());
        ASSERT_TRUE(sys.ActivateAlias("Standard Zorvane Database", sys.At("repo"), "shared"));
        SetMessageBoxScript([this](const char* text, const char*, UINT) -> int {
            boxes.push_back(text);
            if (boxAnswers.empty())
                return IDOK;
            int answer = boxAnswers.front();
            boxAnswers.pop_front();
            return answer;
        });
        AfxSetFileDialogScript([this](const CFileDialog&) -> std::optional<TFileChoice> {
            if (fileAnswers.empty())
                return std::nullopt;
            std::string path = fileAnswers.front();
            fileAnswers.pop_front();
            return TFileChoice(path);
        });
        frame = new TFoundryFrame(&app);
        ASSERT_TRUE(frame->CreateFrame());
        AfxWidgetOf(frame)->resize(900, 600);
        frame->ShowWindow(SW_SHOW);
        database = frame->GetDatabase(1);
        ASSERT_NE(database, nullptr);
        Store(77, "Shape", LOCK_NONE, 300);
        Store(12, "geo::Circle", LOCK_EXCLUSIVE, 100);
        Store(5, "Line", LOCK_HOLD, 200);
    }
    void TearDown() override
    {
        CloseAll();
        if (frame != nullptr && AfxWidgetOf(frame) != nullptr)
            delete AfxWidgetOf(frame);
        sys.System().SetProjectProfile(nullptr);
        SetMessageBoxScript({});
        AfxSetFileDialogScript({});
        app.FreeStandardToolbox();
        app.UseSystem(nullptr);
    }
    void CloseAll()
    {
        std::vector<TZorvaneMDIChild*> children;
        for (TZorvaneMDIChildIter child(frame); !!child; ++child)
            children.push_back(child);
        for (TZorvaneMDIChild* child : children)
            child->Close();
    }
    void Store(ULONG32 cid, const char* name, LOCKSTATE lock, LONG32 modified)
    {
        TClassBuilder cls(cid, name);
        cls.Class().Lock(lock);
        cls.Class().tsModifyTime = modified;
        ASSERT_TRUE(cls.Store(*database)) << name;
    }
    // Opens the project at `path` through the frame; its window or null.
    TProjectWindow* OpenProject(const std::string& path)
    {
        frame->Open(path.c_str(), nullptr);
        return frame->FindProjectWindow(path.c_str());
    }
    std::vector<std::string> Names(TProjectWindow* window)
    {
        std::vector<std::string> names;
        for (int row = 0; row < window->GetList().GetItemCount(); ++row)
            names.push_back(window->GetList().GetItemText(row, 0));
        return names;
    }

    TSystemFixture sys;
    TUiAssetsModule assets;
    TFoundryTestApp app;
    TFoundryFrame* frame = nullptr;
    TZorvaneDatabase* database = nullptr;
    std::vector<std::string> boxes;
    std::deque<int> boxAnswers;
    std::deque<std::string> fileAnswers;
};
