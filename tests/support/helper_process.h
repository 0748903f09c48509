// A second process for tests that need one: a helper program started with
// posix_spawn and an argument vector, driven line by line over its standard
// input and answering line by line on its standard output.
//
// The destructor kills a helper that still runs (SIGKILL) and reaps it, so a
// failing test never leaves one behind. Reads wait at most the given time;
// a helper that dies or stays silent makes them answer false.
//
//     THelperProcess helper;
//     ASSERT_TRUE(helper.Start(ZRVN_TEST_BIN_DIR "/daorepo_helper", {}));
//     ASSERT_TRUE(helper.Ask("open /tmp/x.db", "ok"));
//     helper.Kill();
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

class THelperProcess {
public:
    THelperProcess() = default;
    ~THelperProcess();
    THelperProcess(const THelperProcess&) = delete;
    THelperProcess& operator=(const THelperProcess&) = delete;

    // Starts `program` with `args` (argument 0 is the program itself).
    bool Start(const std::string& program, const std::vector<std::string>& args);
    bool Running() const { return pid > 0; }
    pid_t Pid() const { return pid; }

    // Writes one line (a line feed is added).
    bool Send(const std::string& line);
    // The next line of output, without its line feed.
    bool ReadLine(std::string& line, int timeoutMs = 10000);
    // Sends a line and reads the answer; true when it is `expected`. The
    // answer read is kept in `LastAnswer`.
    bool Ask(const std::string& line, const std::string& expected, int timeoutMs = 10000);
    const std::string& LastAnswer() const { return lastAnswer; }

    // Kills the helper with SIGKILL and reaps it.
    void Kill();
    // Closes its input and waits for it to end; its exit status, -1 when it
    // was killed by a signal or could not be waited for.
    int Wait();

private:
    void CloseFds();

    pid_t pid = -1;
    int toChild = -1;
    int fromChild = -1;
    std::string pending;
    std::string lastAnswer;
};
