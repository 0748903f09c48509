// Running the suite's programs as child processes in tests.
//
// `TProgramRun` starts a program by argument vector through the kernel's
// spawner, with its standard input taken from a text (then at its end) or
// from a pipe that the test feeds, and its standard output and error caught
// in files. `Wait` gives up after a time limit and kills the program, so that
// a program that hangs fails its test instead of holding up the whole run. A
// run still going when the object is destroyed is killed and reaped.
//
//     TProgramResult r = RunProgram(SystemProgram("zrvnvss"), {"add", "x.dx"});
//     EXPECT_EQ(r.exitCode, 0) << r.output;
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
    bool Feed(const std::string& text);
    void CloseInput();

    // Whether the program is still running.
    bool Running();
    // Waits for the end, at most `seconds`.
    TProgramResult Wait(int seconds = 60);

private:
    bool Spawn(const std::string& program, const std::vector<std::string>& args, int input);
    void Kill();

    pid_t pid = 0;
    int status = -1;  // the exit code once reaped
    int inputPipe = -1;
    std::FILE* output = nullptr;
    std::FILE* errors = nullptr;
};

// Start and Wait in one.
TProgramResult RunProgram(
    const std::string& program, const std::vector<std::string>& args, const std::string& input = "");

// The path of a program of the system directory (build/bin).
std::string SystemProgram(const char* name);
