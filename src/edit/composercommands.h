// The program commands that the class composer executes itself, apart from
// its windows, so that their parameters can be checked without a frame.
//
// `ExecComposerCommand` runs the current command of a command string: Open
// (with the host busy, then a synchronisation when it succeeded; a failure
// that the person has seen already, or a question they cancelled, is not
// reported a second time, nor is it after New),
// OpenFromFile ("?path" asks before the program editor), OpenAndCapture (a
// class id, or the file whose identification line names the class) and
// SetActiveProject (asks before another project replaces the active one);
// every other command goes to the framework. OpenFromFile and
// SetActiveProject without a quoted parameter fail with status 2402 and the
// command's name; SetActiveProject of a file that does not exist fails with
// status 52 and the name, and a project named by another path to the active
// project's file is the active project. The host (`TComposerCommandHost`) does the work: the frame
// in the program, a recorder in the fuzz target.
#pragma once

#include <string>

class TZorvaneDdeCommand;

class TComposerCommandHost {
public:
    virtual ~TComposerCommandHost() = default;
    // The framework's execution of the current command; its result.
    virtual int RunFrameworkCommand() = 0;
    // The frame's busy bit on or off: no synchronisation starts while it is on.
    virtual void SetBusy(int on) = 0;
    virtual void SynchronizeChanges() = 0;
    virtual void OpenFile(const char* path, int ask) = 0;
    // The class id that the current command's parameter names (a number, or
    // the identification line of the named file); 0 when none.
    virtual unsigned long GetClassIdParm() = 0;
    virtual void OpenAndCapture(unsigned long classId) = 0;
    // The project file that `path` names, canonical (links, "." and ".."
    // resolved), in `file`; 0 when no such file exists.
    virtual int FindProjectFile(const char* path, std::string& file) = 0;
    // 1 when a project is active; `same` tells whether it is `path`.
    virtual int HasActiveProject(const char* path, int& same) = 0;
    // A Yes/No question; 1 for Yes.
    virtual int AskYesNo(const std::string& question) = 0;
    virtual void SetActiveProjectFile(const char* path) = 0;
    // Records the failure; answers 0.
    virtual int Fail(int status, const char* diagnostic) = 0;
    // After a failed Open: 1 when the person has been told why (the window
    // that could not open said so) or cancelled it, with the failure the
    // framework recorded cleared; 0 leaves it to be reported.
    virtual int TakeShownOpenFailure() = 0;
};

// Runs the current command of `command` through `host`; non-zero on success.
int ExecComposerCommand(const TZorvaneDdeCommand& command, TComposerCommandHost& host);

// The text with each control character shown as "\x" and two hex digits.
std::string EscapeControlCharacters(const char* text);
// The question before another program's project replaces the active one:
// the project's file name without its extension, control characters shown.
std::string ChangeProjectQuestion(const char* path);
