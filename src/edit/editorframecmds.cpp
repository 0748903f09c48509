// The class composer frame's program commands and the opening of files: the
// bracketed commands of the command line, of a second start and of the
// suite's other programs (run by edit/composercommands.cpp with the frame as
// their host), and files named on the command line or dropped on the frame
// (a generated file opens its class; any other may go to the program
// editor).
#include <filesystem>
#include <string>
#include <system_error>

#include "edit/classwindow.h"
#include "edit/composercommands.h"
#include "edit/editorframe.h"
#include "kernel/fileident.h"
#include "kernel/pathname.h"
#include "kernel/profile.h"
#include "kernel/status.h"
#include "kernel/system.h"
#include "ui/msgbox.h"

// The frame as the host of the composer's program commands.
class TEditorFrameCommandHost : public TComposerCommandHost {
public:
    explicit TEditorFrameCommandHost(TEditorFrame& frame) : frame(frame), held(frame.GetStateFlags()) {}

    int RunFrameworkCommand() override
    {
        frame.openFailureShown = 0;
        return frame.TZorvaneMDICwFrame::ExecZorvaneDdeCommand();
    }
    void SetBusy(int on) override
    {
        if (on) {
            held = frame.GetStateFlags();
            frame.SetStateFlags(held | TZorvaneMDIFrame::StateModalDialog);
        } else {
            frame.SetStateFlags(held);
        }
    }
    void SynchronizeChanges() override { frame.SynchronizeChanges(); }
    void OpenFile(const char* path, int ask) override { frame.OpenFile(path, ask); }
    unsigned long GetClassIdParm() override { return frame.GetDdeClassIdParm(); }
    void OpenAndCapture(unsigned long classId) override { frame.OpenAndCapture(classId); }
    int FindProjectFile(const char* path, std::string& file) override
    {
        return TEditorFrame::FindProjectFile(path, file);
    }
    int HasActiveProject(const char* path, int& same) override
    {
        TProfile* current = frame.GetSystem() != nullptr ? frame.GetSystem()->GetProjectProfile() : nullptr;
        if (current == nullptr)
            return 0;
        // The active project may have been named by another path to its file.
        std::error_code error;
        const std::filesystem::path canonical = std::filesystem::weakly_canonical(current->Path(), error);
        TPathname active(error ? current->Path() : canonical.string().c_str());
        same = active.Match(path) ? 1 : 0;
        return 1;
    }
    int AskYesNo(const std::string& question) override
    {
        return AfxMessageBox(question.c_str(), MB_YESNO | MB_ICONQUESTION, &frame) == IDYES;
    }
    void SetActiveProjectFile(const char* path) override { frame.SetActiveProjectFile(path); }
    int Fail(int status, const char* diagnostic) override { return frame.Fail(status, diagnostic); }
    int TakeShownOpenFailure() override
    {
        if (!frame.openFailureShown)
            return 0;
        frame.ClearError();
        return 1;
    }

private:
    TEditorFrame& frame;
    int held;
};

int TEditorFrame::ProcessDropFile(const char* file)
{
    OpenFile(file, 1);
    return 1;
}

void TEditorFrame::OpenFile(const char* path, int ask)
{
    if (path == nullptr || *path == '\0')
        return;
    TFileIdentInfo ident;
    if (ident.Open(path) && ident.IsInfoValid()) {
        Open(("@" + std::to_string(ident.GetClassId())).c_str(), nullptr);
        return;
    }
    if (ask) {
        // The path may come from another program: its control characters
        // are shown, so that it cannot rewrite the question.
        const std::string question = EscapeControlCharacters(path) + kNotGeneratedQuestion;
        if (AfxMessageBox(question.c_str(), MB_YESNO | MB_ICONQUESTION, this) != IDYES)
            return;
    }
    if (!Edit(path) && GetSystem() != nullptr)
        GetSystem()->ErrorMsg(*this);
}

int TEditorFrame::FindProjectFile(const char* path, std::string& file)
{
    std::error_code error;
    const std::filesystem::path found = std::filesystem::canonical(path, error);
    if (error || !std::filesystem::is_regular_file(found, error))
        return 0;
    file = found.string();
    return 1;
}

int TEditorFrame::ExecZorvaneDdeCommand()
{
    TEditorFrameCommandHost host(*this);
    return ExecComposerCommand(command, host);
}
