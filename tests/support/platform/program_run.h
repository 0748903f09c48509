// Running programs as child processes in tests: the suite's programs, tools
// such as sqlite3 and cpp, and the helper programs that play a second
// process against a shared file.
//
// `TProgramRun` starts a program by argument vector through the platform's
// spawner, never a shell, in one of three ways:
//   - `Start`: its standard input holds a text, and is then at its end;
//   - `StartPiped`: its standard input is a pipe that `Feed` writes to and
//     `CloseInput` ends;
//   - `StartInteractive`: its standard input and output are pipes, for a
//     helper driven line by line (`Send`, `ReadLine`, `Ask`).
// What the program writes is caught: standard output in a file (except when
// interactive), standard error in a file. `Wait` gives up after a time limit
// and kills the program, so that a program that hangs fails its test instead
// of holding up the whole run; `ReadLine` likewise answers false when no line
// comes. A run still going when the object is destroyed is killed and
// reaped, so a failing test never leaves one behind; a new start ends the
// earlier run likewise.
//
//     TProgramResult r = RunProgram(SystemProgram("zrvnvss"), {"add", "x.dx"});
//     EXPECT_EQ(r.exitCode, 0) << r.output;
//
//     TProgramRun helper;
//     ASSERT_TRUE(helper.StartInteractive(ZRVN_TEST_BIN_DIR "/daorepo_helper", {}));
//     ASSERT_TRUE(helper.Ask("repo /tmp/x", "ok")) << helper.LastAnswer();
#pragma once

#include <sys/types.h>

#include <cstdio>
#include <string>
#include <vector>

struct TProgramResult {
    int exitCode = -1;  // 128 + signal when a signal ended it; -1 when not run
    bool timedOut = false;
    std::string output;
    std::string errors;
};

class TProgramRun {
public:
    TProgramRun() = default;
    ~TProgramRun();
    TProgramRun(const TProgramRun&) = delete;
    TProgramRun& operator=(const TProgramRun&) = delete;

    // Starts `program` with `args` after it; its standard input holds `input`.
    bool Start(const std::string& program, const std::vector<std::string>& args, const std::string& input = "");
    // Starts it reading its standard input from a pipe that Feed writes to
    // and CloseInput ends.
    bool StartPiped(const std::string& program, const std::vector<std::string>& args);
    // Starts it with its standard input and output on pipes, for Send and
    // ReadLine.
    bool StartInteractive(const std::string& program, const std::vector<std::string>& args);

    // Writes all of `text` to the program's input pipe.
    bool Feed(const std::string& text);
    void CloseInput();

    // Writes one line (a line feed is added).
    bool Send(const std::string& line) { return Feed(line + "\n"); }
    // The next line of an interactive program's output, without its line
    // feed; false when none comes within `timeoutMs` (a hang guard) or the
    // program ended.
    bool ReadLine(std::string& line, int timeoutMs = 120000);
    // Sends a line and reads the answer; true when it is `expected`. The
    // answer read is kept in `LastAnswer`.
    bool Ask(const std::string& line, const std::string& expected, int timeoutMs = 120000);
    const std::string& LastAnswer() const { return lastAnswer; }

    // Whether the program is still running.
    bool Running();
    // Its process id; 0 before a start.
    pid_t Pid() const { return pid; }
    // Ends the input and waits for the end, at most `seconds`.
    TProgramResult Wait(int seconds = 60);
    // Kills the program with SIGKILL and reaps it.
    void Kill();

private:
    bool Spawn(const std::string& program, const std::vector<std::string>& args, int input, int output);
    bool StartWithPipes(const std::string& program, const std::vector<std::string>& args, bool interactive);
    std::string DrainOutputPipe();
    // Ends any earlier run and forgets its files, for a new start.
    void Reset();

    pid_t pid = 0;
    int status = -1;  // the exit code once reaped
    int inputPipe = -1;
    int outputPipe = -1;  // an interactive program's output
    std::string pending;  // read from outputPipe, not yet handed out
    std::string lastAnswer;
    std::FILE* output = nullptr;
    std::FILE* errors = nullptr;
};

// Start and Wait in one.
TProgramResult RunProgram(
    const std::string& program, const std::vector<std::string>& args, const std::string& input = "");

// The path of a program of the system directory (build/bin).
std::string SystemProgram(const char* name);
