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
//
// Open's items that do more than that, so that the tests can close a window
// while a modal loop of it runs, from inside that loop:
//   "child"        makes an MDI child, the current one: "child made"
//   "childdialog"  runs a modal dialog of the current child, "framedialog"
//                  one of the frame: "dialog running" once its loop runs,
//                  "dialog ended <result> owner <alive|gone>" after it
//   "enddialog"    ends the innermost of those dialogs with OK
//   "childbox"     shows a real message box (OK, Cancel) over the current
//                  child: "box running" once its loop runs, "box ended
//                  <answer> owner <alive|gone>" after it
//   "state"        tells "iconic <0|1>" and "active <0|1>": whether the
//                  frame is minimised, and whether it is the active window
//
// With ZRVN_FRAME_DEMO set it is the demo of the screenshot instead: the
// frame gets its status bar, three tool bars and two text windows, says
// "ready" once they are drawn, and quits when its standard input ends
// (scripts/screenshot.sh drives it so).
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <utility>

#include <QApplication>
#include <QMessageBox>
#include <QPlainTextEdit>

#include "appframe/app/appmodule.h"
#include "appframe/app/toolbox.h"
#include "appframe/frame/mdichild.h"
#include "appframe/frame/mdiframe.h"
#include "kernel/system.h"
#include "kernel/vectors.h"
#include "platform/window.h"
#include "support/qt/helper_program.h"
#include "ui/dialog.h"
#include "ui/fdwatch.h"
#include "ui/qt/wndqt.h"

namespace {

// A child's client area: a plain-text editor as a window of its own, made
// with new and gone with its widget.
class TTextContent : public CWnd {
public:
    explicit TTextContent(const QString& text) { AfxAttachWidget(this, new QPlainTextEdit(text), nullptr); }

protected:
    void PostNcDestroy() override { delete this; }
};

using helperprogram::Say;

// clang-format off
const TResDialogItem kDialogItems[] = {
    {IDOK, "BUTTON", RESDLG_DEFPUSHBUTTON, "OK", 20, 20, 50, 14},
    {IDCANCEL, "BUTTON", RESDLG_PUSHBUTTON, "Cancel", 80, 20, 50, 14},
};
// clang-format on
const TResDialog kDialog = {9201, "Helper Dialog", 0, 150, 44, kDialogItems, std::size(kDialogItems)};

// A modal dialog that tells when its loop runs.
class TAnnouncedDialog : public CDialog {
public:
    explicit TAnnouncedDialog(CWnd* owner) { InitModalIndirect(&kDialog, owner); }

    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        // Queued before the loop starts, so the dialog's own loop runs it.
        QMetaObject::invokeMethod(
            qApp, [] { Say("dialog running"); }, Qt::QueuedConnection);
        return TRUE;
    }
};

// The innermost dialog that "enddialog" ends.
CDialog* runningDialog = nullptr;

std::string OwnerState(HWND owner)
{
    return platform::IsWindow(owner) ? "alive" : "gone";
}

// Runs a dialog of `owner`; what follows the loop knows the owner only by
// its handle, since a command served inside the loop may have closed it.
int RunDialog(CWnd* owner)
{
    const HWND handle = owner != nullptr ? owner->GetSafeHwnd() : nullptr;
    TAnnouncedDialog dialog(owner);
    CDialog* outer = std::exchange(runningDialog, &dialog);
    const int result = dialog.DoModal();
    runningDialog = outer;
    Say("dialog ended " + std::to_string(result) + " owner " + OwnerState(handle));
    return 1;
}

// Says "box running" once a message box is the modal window, from inside
// its loop.
void AnnounceBox()
{
    QMetaObject::invokeMethod(
        qApp,
        [] {
            if (qobject_cast<QMessageBox*>(QApplication::activeModalWidget()) != nullptr)
                Say("box running");
            else
                AnnounceBox();
        },
        Qt::QueuedConnection);
}

// Shows a real message box over `owner` (the helper's script answers all
// other boxes).
int RunBox(CWnd* owner)
{
    const HWND handle = owner != nullptr ? owner->GetSafeHwnd() : nullptr;
    TMessageBoxScript script = SetMessageBoxScript({});
    AnnounceBox();
    const int answer = AfxMessageBox("Keep the child?", MB_OKCANCEL | MB_ICONQUESTION, owner);
    SetMessageBoxScript(script);
    Say("box ended " + std::to_string(answer) + " owner " + OwnerState(handle));
    return 1;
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

class THelperFrame : public helperprogram::TSayingFrame<TZorvaneMDIFrame> {
public:
    explicit THelperFrame(TZorvaneApp* app) : TSayingFrame(app) { workingDirHistory = "_WorkingDir"; }
    int Open(const char* item, TAppWindowInfo*) override
    {
        Say(std::string("open ") + (item ? item : "(null)"));
        const std::string what = item ? item : "";
        if (what == "child")
            return MakeChild();
        if (what == "childdialog")
            return RunDialog(GetActiveZorvaneMDIChild());
        if (what == "framedialog")
            return RunDialog(this);
        if (what == "enddialog" && runningDialog != nullptr)
            runningDialog->EndDialog(IDOK);
        if (what == "childbox")
            return RunBox(GetActiveZorvaneMDIChild());
        if (what == "state") {
            Say(std::string("iconic ") + (IsIconic() ? "1" : "0"));
            Say(std::string("active ") + (CWnd::GetActiveWindow() == this ? "1" : "0"));
        }
        return 1;
    }
    int MakeChild()
    {
        auto* child = new TZorvaneMDIChild(this);
        child->SetTitle("Child");
        child->SetContent(new TTextContent(QString()));
        if (!child->CreateChild())
            return 0;
        child->MDIActivate();
        Say(GetActiveZorvaneMDIChild() == child ? "child made" : "child not current");
        return 1;
    }
    int CreateStatusBar() override
    {
        static const UINT panes[] = {0, IdPaneSelection, IdPaneModified, IdPaneProject};
        return !demo || (statusBar.Create(this) && statusBar.SetIndicators(panes, 4));
    }
    int CreateToolBars() override
    {
        for (int i = 0; demo && i < 3; ++i)
            if (!toolBars[static_cast<std::size_t>(i)].Init(this, IDT_COMPOSER_STANDARD + i))
                return 0;
        return 1;
    }
    int demo = std::getenv("ZRVN_FRAME_DEMO") != nullptr;
};

class THelperApp : public TZorvaneApp {
public:
    THelperApp()
    {
        appId = ZRVNAPP_COMPOSER;
        m_pszAppName = "Frame Helper";
    }

    // As a program does: the frame made and made the command handler, the
    // program's own command line processed, then the frame shown in the
    // state the line asked for ("-dde": minimised).
    int CreateMainWindow() override
    {
        frame = new THelperFrame(this);
        if (!frame->CreateFrame())
            return 0;
        m_pMainWnd = frame;
        SetCommandHandler(frame);
        ProcessCmdLine(nullptr);
        frame->SetAppWindowInfo();
        if (frame->demo)
            ShowDemo();
        Say("ready");
        return 1;
    }

    // Two text windows, one of them modified, side by side.
    void ShowDemo()
    {
        AfxWidgetOf(frame)->resize(1000, 700);
        const char* texts[][2] = {{"Shape.h", "class TShape {\npublic:\n    virtual double Area() const = 0;\n};\n"},
            {"Circle.h", "class TCircle : public TShape {\npublic:\n    double Area() const override;\n"
                         "private:\n    double radius;\n};\n"}};
        for (auto& text : texts) {
            auto* child = new TZorvaneMDIChild(frame);
            child->SetTitle(text[0]);
            child->SetContent(new TTextContent(QString::fromUtf8(text[1])));
            child->CreateChild();
        }
        frame->GetZorvaneMDIChild()->Dirty(1);
        frame->MDITileTall();
        frame->OnIdleUpdateCmdUI();
        QApplication::processEvents();
        input = std::make_unique<CDescriptorWatch>(0, []() {
            char buffer[256];
            if (::read(0, buffer, sizeof buffer) <= 0)
                QApplication::quit();
        });
    }

    int OnDDECommand(char* text) override
    {
        const HWND handle = frame->GetSafeHwnd();
        const int ok = helperprogram::RunCommand(frame, text);
        Say("visible " + std::to_string(platform::IsWindow(handle) && frame->IsWindowVisible() ? 1 : 0));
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
    std::unique_ptr<CDescriptorWatch> input;
};

THelperApp theApp;

}  // namespace

int main(int argc, char** argv)
{
    return helperprogram::Run(argc, argv);
}
