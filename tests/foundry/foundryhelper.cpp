// The class foundry's frame in a program of its own, as zrvnfoundry makes
// it (application id 1, the standard repository on a first start), which
// the tests start as a real process and talk to over the channel. Nobody
// answers its boxes, so it tells on its standard output, one line each:
//   "ready" once its frame is made (the channel is served from then on);
//   "box <text>" for every message box, answered Yes when it asks a
//   question and OK otherwise, and for every message of the system's
//   message dialog (its formatted text; a warning is accepted);
//   "file dialog <title>" for every file dialog, which chooses the path of a line
//   "choose <path>" that the test wrote to the helper's standard input
//   before the command that opens the dialog, and is cancelled when no such
//   line waits there;
//   for every command string it receives: "received <text>", then, when the
//   frame still stands, one line per project window in child order,
//   "project <path>|<modified 0 or 1>|<class names joined by ','>" (an
//   untitled project's path is empty), and last "result <answer>".
#include <poll.h>
#include <unistd.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "appframe/app/appmodule.h"
#include "appframe/frame/mdichild.h"
#include "appframe/frame/recentfiles.h"
#include "foundry/foundryframe.h"
#include "foundry/projectwindow.h"
#include "kernel/system.h"
#include "platform/window.h"
#include "support/kernel/scripted_dialog.h"
#include "ui/commdlg.h"
#include "ui/msgbox.h"
#include "ui/winapp.h"

namespace {

// Writes one line whole, so that nothing of it mixes with other output.
void Say(const std::string& line)
{
    const std::string whole = line + "\n";
    (void)!::write(1, whole.data(), whole.size());
}

// The next line of standard input when one is already waiting, else
// nothing: the test writes its answer before it sends the command, so a
// dialog that nobody scripted is cancelled at once rather than waited on.
std::optional<std::string> WaitingLine()
{
    pollfd input{0, POLLIN, 0};
    if (::poll(&input, 1, 0) != 1 || (input.revents & POLLIN) == 0)
        return std::nullopt;
    std::string line;
    char c = 0;
    while (::read(0, &c, 1) == 1 && c != '\n')
        line += c;
    return line;
}

// The splash bitmaps after the system has started (user-interface library).
constexpr int kSplashStarted = 812;
constexpr int kSplashStartedManyColours = 813;

std::string ProjectLine(TProjectWindow* window)
{
    std::string line =
        std::string("project ") + window->GetProjectFile().GetPath() + "|" + (window->IsDirty() ? "1" : "0") + "|";
    for (int row = 0; row < window->GetList().GetItemCount(); ++row)
        line += (row > 0 ? "," : "") + window->GetList().GetItemText(row, 0);
    return line;
}

// The system's message dialog: each message told as a box.
class TSayingDialog : public TScriptedDialog {
public:
    using TScriptedDialog::TScriptedDialog;
    int ErrorMsg(ESP& status) override { return Told(TScriptedDialog::ErrorMsg(status)); }
    void InfoMsg(ESP& status) override
    {
        TScriptedDialog::InfoMsg(status);
        Told(0);
    }
    int WarningMsg(ESP& status) override
    {
        Answer(1);
        return Told(TScriptedDialog::WarningMsg(status));
    }

private:
    int Told(int answer)
    {
        Say("box " + Last().text);
        return answer;
    }
};

class TFoundryHelperApp : public TZorvaneApp {
public:
    TFoundryHelperApp()
    {
        appId = ZRVNAPP_FOUNDRY;
        forwardCmdLine = 1;
        loadBuildTags = 1;
        startFlags |= StartRepository;
        m_pszAppName = "Zorvane Class Foundry";
        SetSplashBitmap2(kSplashStarted, kSplashStartedManyColours);
    }

    int CreateMainWindow() override
    {
        InstallRecentFileList(CreateRecentProjectList());
        dialog = std::make_unique<TSayingDialog>(GetSystem());
        GetSystem()->SetESPDialog(dialog.get());
        frame = new TFoundryFrame(this);
        if (!frame->StartAsMainWindow())
            return 0;
        Say("ready");
        return 1;
    }

    int Open(const char* name) override { return frame != nullptr ? frame->ProcessDropFile(name) : 0; }

    int OnDDECommand(char* text) override
    {
        Say(std::string("received ") + (text != nullptr ? text : ""));
        // [Quit] closes the frame inside the command: it is known by its
        // handle afterwards.
        const HWND handle = frame != nullptr ? frame->GetSafeHwnd() : nullptr;
        const int result = TZorvaneApp::OnDDECommand(text);
        if (handle != nullptr && platform::IsWindow(handle))
            for (TZorvaneMDIChildIter child(frame); !!child; ++child)
                if (auto* window = dynamic_cast<TProjectWindow*>(static_cast<TZorvaneMDIChild*>(child)))
                    Say(ProjectLine(window));
        Say("result " + std::to_string(result));
        return result;
    }

    int ExitInstance() override
    {
        if (GetSystem() != nullptr && GetSystem()->GetESPDialog() == dialog.get())
            GetSystem()->SetESPDialog(nullptr);
        return TZorvaneApp::ExitInstance();
    }

private:
    TFoundryFrame* frame = nullptr;
    std::unique_ptr<TSayingDialog> dialog;
};

TFoundryHelperApp theApp;

}  // namespace

int main(int argc, char** argv)
{
    SetMessageBoxScript([](const char* text, const char*, UINT type) {
        Say(std::string("box ") + (text != nullptr ? text : ""));
        const UINT buttons = type & 0x0F;
        return buttons == MB_YESNO || buttons == MB_YESNOCANCEL ? IDYES : IDOK;
    });
    AfxSetFileDialogScript([](const CFileDialog& dialog) -> std::optional<TFileChoice> {
        Say("file dialog " + dialog.m_ofn.lpstrTitle);
        std::optional<std::string> answer = WaitingLine();
        constexpr std::string_view kChoose = "choose ";
        if (!answer || answer->rfind(kChoose, 0) != 0)
            return std::nullopt;
        return TFileChoice(answer->substr(kChoose.size()));
    });
    return AfxWinMain(argc, argv);
}
