// Starting other programs, and small process-wide input helpers.
//
// `TChildProc` starts a program from a command line: the help compiler, the
// word processor, the suite's own programs, outside tools. The command line is
// split into words and the program is started with `posix_spawn` and that
// argument vector; no text ever passes through a shell, so every word reaches
// the program exactly as written. A program named without a `/` is looked for
// in the system directory (the folder of the kernel library) and then on
// `PATH`. A program path that holds blanks may be written without quotes: the
// words are joined one by one until a program is found.
//
// Failures follow the ESP protocol: status ESP_CANT_EXECUTE_CHILD "Can't
// execute child process", with the reason and the command line as diagnostic.
//
// Beside it: the Ctrl and Shift key modes (forced yes/no, or ask the
// keyboard), `PeekMessageLoop` to let pending window messages through during
// long work, and `SceSleep`. Keys and messages come from the user interface
// through the hooks of platform/window.h; headless, no key is down and no
// message is pending.
#pragma once

#include <sys/types.h>

#include "kernel/esp.h"
#include "kernel/nyp.h"
#include "kernel/string.h"
#include "kernel/types.h"
#include "kernel/vectors.h"
#include "platform/spawn.h"
#include "platform/window.h"

class TChildProc : public virtual ESP {
public:
    // Empty command line, no input-idle limit, show state 1, exit code -1.
    TChildProc();
    // A started program that was not waited for keeps running; it is reaped
    // in the background when it ends.
    virtual ~TChildProc();
    TChildProc(const TChildProc&) = delete;
    TChildProc& operator=(const TChildProc&) = delete;

    // Stores the command line trimmed of white space at both ends.
    void CommandLine(const char* text);
    const char* CommandLine() const { return commandLine; }

    // How long Exec may wait for the program to become ready for input.
    // Kept for callers; a POSIX program has no such state, so Exec never waits.
    void InputIdleTimeout(ULONG32 ms) { inputIdleTimeout = ms; }
    ULONG32 InputIdleTimeout() const { return inputIdleTimeout; }

    // The show state of the program's window. Kept for callers; not handed to
    // the program (a POSIX program has no start-up window state).
    void Show(unsigned short state) { showState = state; }
    unsigned short Show() const { return showState; }

    // A program started for the user (a word processor, an editor, a
    // viewer): detached from this process's standard descriptors and in a
    // session of its own (platform/spawn.h). Off at construction.
    void ForTheUser(int on) { forTheUser = on != 0; }

    // -1 until ExecWait has waited for a program, then its exit code; a
    // program ended by a signal gives 128 plus the signal number.
    LONG32 ExitCode() const { return exitCode; }

    // Starts the program of the command line without waiting for it. On success
    // the command line becomes the resolved one (the full program path and the
    // words joined again) and the result is 1; else status
    // ESP_CANT_EXECUTE_CHILD and 0.
    int Exec();
    // Starts the program and waits until it ends, with the direct child
    // windows of `owner` (when not null) disabled meanwhile and enabled again
    // afterwards. 1 when no failure is recorded afterwards, else 0.
    int ExecWait(HWND owner);

    // The same for an argument vector that the caller has made, so that no
    // word is ever split or joined again by parsing: `words` reaches the
    // program as it is, except that its first word becomes the program file
    // found (`ZrvnFindFile`). With `joinProgramWords`, a program path with
    // blanks that was split into several words is joined as for a command
    // line. The program starts in the folder `workDir` (null: the caller's
    // current folder); the caller's own current folder never changes.
    int Exec(TArgv& words, int joinProgramWords, const char* workDir);
    int ExecWait(TArgv& words, int joinProgramWords, const char* workDir, HWND owner);

    // Finds a program file. On success `name` becomes the full path found and
    // the result is 1; else 0 and `name` is unchanged. Records no status.
    static int ZrvnFindFile(String& name);
    // The same search on a copy of the name; only the answer is returned.
    static int ZrvnFindFile(const char* name);
    static int ZrvnFindFile(const String& name);

private:
    // Per window of the enumeration in ExecWait; acts only on direct children
    // of the owner named in `data`. Always 1 (the enumeration goes on).
    static int EnumChildProc(HWND window, LPARAM data);
    static void EnableChildren(HWND owner, int enable);
    // Finds the program of `words` (joining its first words when allowed),
    // makes the command line the resolved one and starts it in `workDir`.
    int Launch(TArgv& words, int joinProgramWords, const char* workDir);
    // Waits for the program that Launch started, with the direct child
    // windows of `owner` disabled meanwhile.
    int WaitFor(HWND owner, int started);
    // Forgets the program last started; one still running is reaped in the
    // background so that it leaves no zombie.
    void ReleaseProcess();

    ULONG32 inputIdleTimeout;
    String commandLine;
    unsigned short showState;
    LONG32 exitCode;
    pid_t process;  // the program last started by Exec, 0 when none
    bool forTheUser = false;
};

// The standard descriptors that a spawned program gets: -1 inherits the
// caller's own.
using TSpawnStdio = platform::TSpawnStdio;

// The one spawner of the suite (platform/spawn.h), for callers that hold an
// argument vector rather than a command line (TChildProc's command lines come
// through it too). Starts the program file `path` (not searched: see
// `TChildProc::ZrvnFindFile`) with `argv` (ending with a null pointer; argv[0]
// is the name the program sees) and the environment `envp` (null: this
// process's own), its standard descriptors as `stdio` says, in the folder
// `workDir` (null: the caller's current folder). It inherits no other
// descriptor, and its signal mask and dispositions start at their defaults.
// 0 and the process id in `pid`, or the error number.
int SceSpawnProcess(const char* path, const char* const* argv, const char* const* envp, const TSpawnStdio& stdio,
    pid_t& pid, const char* workDir = nullptr);
// Waits for a program that SceSpawnProcess started: its exit code, or 128
// plus the number of the signal that ended it; -1 when it cannot be waited for.
int SceWaitProcess(pid_t pid);

// Hands `url` to the user's browser: `xdg-open` (found as `ZrvnFindFile`
// finds programs) started with the URL as its one argument, so blanks,
// quotes and ";" reach it as written, and detached as a program started for
// the user is. The hand-off is not waited for; the program is reaped in the
// background. 1 when it started, 0 for an empty URL
// or when it could not be started (no status is recorded).
int SceOpenUrl(const char* url);

// Forces the answer of the Ctrl (Shift) key tests: Yes or No, or Prompt to
// ask the keyboard. Both modes are Prompt at start.
void CheckCtrlHold(NYP mode);
void CheckShiftHold(NYP mode);
// 1 when the Ctrl (Shift) key counts as held: by the mode, or by the keyboard.
int CheckCtrlKey();
int CheckShiftKey();
// The same through a caller-held answer: Yes or No answer at once; Prompt
// takes the mode, or samples the key once, and remembers the result.
int CheckCtrlKey(NYP& answer);
int CheckShiftKey(NYP& answer);

// Dispatches the messages pending for `window` (null: for the thread).
void PeekMessageLoop(HWND window = nullptr);

// Suspends the calling thread for `seconds` seconds; 0 or less returns at once.
void SceSleep(int seconds);
