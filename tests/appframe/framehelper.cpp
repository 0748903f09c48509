// A program with an MDI frame on the framework, which the tests of the
// frame's command executor start as a real process and drive over the
// channel. It tells what happens on its standard output, one line each:
//   "ready"                      the frame is made and shown
//   "open <item>"                `Open` was called ("(null)" for none)
//   "classinfo <id>"             the toolbox was asked for class information
//   "edit <file>"                the toolbox was asked to edit a file
//   "result <ok> <status>"       after each command string it ran
//   "visible <0|1>"              the frame's visibility after it
//   "cwd <dir>" "history <dir>"  after ChDir: the folder and the newest entry
//   "closed"                     the frame is closing
//   "box <caption>|<text>"       a message box (answered OK)
#include <unistd.h>

#include <string>

#include "appframe/appmodule.h"
#include "appframe/mdiframe.h"
#include "appframe/toolbox.h"
#include "kernel/system.h"
#include "kernel/vectors.h"
#include "ui/msgbox.h"

namespace {

void Say(const std::string& line)
{
    std::string whole = line + "\n";
    (void)!::write(1, whole.data(), whole.size());
}

class TSayingToolbox : public TStandardToolbox {
public:
    using TStandardToolbox::TStandardToolbox;
    void ShowClassInfo(unsigned long classId) override { Say("classinfo " + std::to_string(classId)); }
    int Edit(const char* file) override
    {
        Say(std::string("edit ") + (file ? file : ""));
        return 1;
    }
};

class THelperFrame : public TZorvaneMDIFrame {
public:
    explicit THelperFrame(TZorvaneApp* app) : TZorvaneMDIFrame(app)
    {
        menuId = 107;
        openRepository = 0;
        workingDirHistory = "_WorkingDir";
    }
    int Open(const char* item, TAppWindowInfo*) override
    {
        Say(std::string("open ") + (item ? item : "(null)"));
        return 1;
    }
    void BeforeClose() override
    {
        Say("closed");
        TZorvaneMDIFrame::BeforeClose();
    }
};

class THelperApp : public TZorvaneApp {
public:
    THelperApp()
    {
        appId = ZRVNAPP_COMPOSER;
        m_pszAppName = "Frame Helper";
    }

    int CreateMainWindow() override
    {
        frame = new THelperFrame(this);
        if (!frame->CreateFrame())
            return 0;
        m_pMainWnd = frame;
        SetCommandHandler(frame);
        frame->ShowWindow(SW_SHOW);
        Say("ready");
        return 1;
    }

    int OnDDECommand(char* text) override
    {
        frame->ClearError();
        int ok = frame->ExecDdeCommand(text);
        Say("result " + std::to_string(ok) + " " + std::to_string(frame->Status()));
        frame->ClearError();
        Say("visible " + std::to_string(frame->IsWindowVisible() ? 1 : 0));
        if (std::string(text).find("ChDir") != std::string::npos) {
            char cwd[4096];
            Say(std::string("cwd ") + (::getcwd(cwd, sizeof cwd) ? cwd : ""));
            TArgv* history = GetSystem()->GetHistory("_WorkingDir");
            Say(std::string("history ") + (history && history->Argc() ? (*history)[0] : ""));
        }
        return ok;
    }

protected:
    TStandardToolbox* CreateStandardToolbox() override { return new TSayingToolbox(this); }

private:
    THelperFrame* frame = nullptr;
};

THelperApp theApp;

}  // namespace

int main(int argc, char** argv)
{
    SetMessageBoxScript([](const char* text, const char* caption, UINT) {
        Say(std::string("box ") + caption + "|" + text);
        return IDOK;
    });
    return AfxWinMain(argc, argv);
}
