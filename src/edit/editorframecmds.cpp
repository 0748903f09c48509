// The class composer frame's program commands and the opening of files: the
// bracketed commands of the command line, of a second start and of the
// suite's other programs, and files named on the command line or dropped on
// the frame (a generated file opens its class; any other may go to the
// program editor).
#include <string>

#include "edit/classwindow.h"
#include "edit/editorframe.h"
#include "kernel/fileident.h"
#include "kernel/status.h"
#include "kernel/system.h"
#include "ui/msgbox.h"

namespace {

// Sets the frame's busy bit while a program command runs, so that the
// activations it causes start no synchronisation, and clears it after.
class TBusyFrame {
public:
    explicit TBusyFrame(TEditorFrame& frame) : frame(frame), held(frame.GetStateFlags())
    {
        frame.SetStateFlags(held | TZorvaneMDIFrame::StateModalDialog);
    }
    ~TBusyFrame() { frame.SetStateFlags(held); }
    TBusyFrame(const TBusyFrame&) = delete;
    TBusyFrame& operator=(const TBusyFrame&) = delete;

private:
    TEditorFrame& frame;
    int held;
};

}  // namespace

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
        const std::string question = std::string(path) + kNotGeneratedQuestion;
        if (AfxMessageBox(question.c_str(), MB_YESNO | MB_ICONQUESTION, this) != IDYES)
            return;
    }
    if (!Edit(path) && GetSystem() != nullptr)
        GetSystem()->ErrorMsg(*this);
}

int TEditorFrame::ExecZorvaneDdeCommand()
{
    switch (command.GetZorvaneCmd()) {
    case TZorvaneDdeCommand::Open: {
        int done = 0;
        {
            TBusyFrame busy(*this);
            done = TZorvaneMDICwFrame::ExecZorvaneDdeCommand();
        }
        if (done)
            SynchronizeChanges();
        return done;
    }
    case TZorvaneDdeCommand::OpenFromFile: {
        if (!command.HasParm())
            return Fail(ESP_BAD_COMMAND_PARAMETER, command.GetCmd().c_str());
        std::string path = command.GetParm().c_str();
        const int ask = !path.empty() && path.front() == '?';
        if (ask)
            path.erase(0, 1);
        {
            TBusyFrame busy(*this);
            OpenFile(path.c_str(), ask);
        }
        SynchronizeChanges();
        return 1;
    }
    default:
        return TZorvaneMDICwFrame::ExecZorvaneDdeCommand();
    }
}
