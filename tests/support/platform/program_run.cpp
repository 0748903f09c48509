/*
 * Runs a child program for a test and collects its output, errors and exit status. Start feeds it
 * from a file and gathers output in another, while the piped starts keep its input open and, when
 * interactive, let the test read answers line by line. All of them go through Reset and Spawn, so
 * one object can run several programs in turn. A positive `pid` means a child not yet reaped;
 * Running, Wait and Kill reap it, set `pid` to 0 and drop it from the child guard.
 */
#include "support/platform/program_run.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

#include "platform/spawn.h"
#include "support/platform/child_guard.h"

namespace {

std::string ReadAll(std::FILE* file)
{
    std::string text;
    if (!file)
        return text;
    // The child wrote through the same file offset, which now stands at the end of its output.
    std::rewind(file);
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        text.append(buffer, n);
    return text;
}

int DecodeStatus(int status)
{
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    // A program ended by SIGKILL (9) gives 137, as in a shell, which keeps it apart from small
    // exit codes of its own.
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return -1;
}

void CloseFd(int& fd)
{
    if (fd >= 0)
        ::close(fd);
    // Marking it closed makes a second call harmless; the number may by then belong to another
    // open file.
    fd = -1;
}

// Reads what is there (waiting at most `timeoutMs`) onto `text`; false at the
// end of the pipe, on a failure or when nothing came.
bool ReadSome(int fd, std::string& text, int timeoutMs)
{
    struct pollfd p = {fd, POLLIN, 0};
    int ready;
    while ((ready = ::poll(&p, 1, timeoutMs)) < 0 && errno == EINTR) {}
    if (ready <= 0)
        return false;
    char buffer[4096];
    ssize_t n;
    while ((n = ::read(fd, buffer, sizeof buffer)) < 0 && errno == EINTR) {}
    // A hang-up also wakes poll; read then returns 0, which is the end of the pipe.
    if (n <= 0)
        return false;
    text.append(buffer, static_cast<std::size_t>(n));
    return true;
}

}  // namespace

TProgramRun::~TProgramRun()
{
    Reset();
}

void TProgramRun::Reset()
{
    Kill();
    CloseInput();
    CloseFd(outputPipe);
    for (std::FILE** file : {&output, &errors}) {
        if (*file)
            std::fclose(*file);
        *file = nullptr;
    }
    pending.clear();
    lastAnswer.clear();
    // Kill discards the status it reaps, so the old one is cleared here and cannot pass for the
    // next run's.
    status = -1;
}

bool TProgramRun::Spawn(const std::string& program, const std::vector<std::string>& args, int input, int out)
{
    // Without a pipe the output goes to a file, which cannot fill up and block a child that nobody
    // reads from. `output` stays null for an interactive run, and Wait tells the two apart by
    // that.
    if (out < 0) {
        output = std::tmpfile();
        if (!output)
            return false;
        out = fileno(output);
    }
    errors = std::tmpfile();
    if (!errors)
        return false;
    std::vector<const char*> argv = {program.c_str()};
    for (const std::string& arg : args)
        argv.push_back(arg.c_str());
    argv.push_back(nullptr);
    platform::TSpawnStdio stdio;
    stdio.input = input;
    stdio.output = out;
    stdio.error = fileno(errors);
    if (platform::SpawnProcess(program.c_str(), argv.data(), nullptr, stdio, pid) != 0) {
        pid = 0;
        return false;
    }
    child_guard::Keep(pid);
    return true;
}

bool TProgramRun::Start(const std::string& program, const std::vector<std::string>& args, const std::string& input)
{
    Reset();
    std::FILE* in = std::tmpfile();
    if (!in)
        return false;
    std::fwrite(input.data(), 1, input.size(), in);
    std::fflush(in);
    // The child shares this file offset, so without the rewind it would begin at the end and read
    // nothing. The flush before it puts the buffered input into the file.
    std::rewind(in);
    const bool started = Spawn(program, args, fileno(in), -1);
    std::fclose(in);
    return started;
}

bool TProgramRun::StartWithPipes(const std::string& program, const std::vector<std::string>& args, bool interactive)
{
    Reset();
    int in[2], out[2] = {-1, -1};
    // Close-on-exec keeps the test's own ends out of children. A child holding the write end of
    // its own input would never see that input end.
    if (::pipe2(in, O_CLOEXEC) != 0)
        return false;
    if (interactive && ::pipe2(out, O_CLOEXEC) != 0) {
        ::close(in[0]);
        ::close(in[1]);
        return false;
    }
    const bool started = Spawn(program, args, in[0], out[1]);
    ::close(in[0]);
    // While the test held this end open, reading the output would never reach its end. Without an
    // interactive run it is -1 and nothing is closed.
    CloseFd(out[1]);
    inputPipe = in[1];
    outputPipe = out[0];
    // A program that dies must not kill the test with SIGPIPE on the next write.
    ::signal(SIGPIPE, SIG_IGN);
    return started;
}

bool TProgramRun::StartPiped(const std::string& program, const std::vector<std::string>& args)
{
    return StartWithPipes(program, args, false);
}

bool TProgramRun::StartInteractive(const std::string& program, const std::vector<std::string>& args)
{
    return StartWithPipes(program, args, true);
}

bool TProgramRun::Feed(const std::string& text)
{
    if (inputPipe < 0)
        return false;
    const char* p = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        const ssize_t n = ::write(inputPipe, p, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        // A write may take only part of the text, so the rest is offered again.
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

void TProgramRun::CloseInput()
{
    CloseFd(inputPipe);
}

bool TProgramRun::ReadLine(std::string& line, int timeoutMs)
{
    // The deadline is fixed once, so output arriving in pieces cannot stretch the wait: with 1000
    // ms allowed, a piece after 300 ms leaves 700.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        const std::size_t end = pending.find('\n');
        if (end != std::string::npos) {
            line = pending.substr(0, end);
            // After "ok\nne" the line is "ok" and "ne" waits for the next call. An unfinished line
            // also survives a timeout, and DrainOutputPipe returns it at the end.
            pending.erase(0, end + 1);
            return true;
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (outputPipe < 0 || left.count() <= 0 || !ReadSome(outputPipe, pending, static_cast<int>(left.count())))
            return false;
    }
}

bool TProgramRun::Ask(const std::string& line, const std::string& expected, int timeoutMs)
{
    // ReadLine sets the answer only on success, so without this a timeout would leave the previous
    // answer standing.
    lastAnswer.clear();
    if (!Send(line) || !ReadLine(lastAnswer, timeoutMs))
        return false;
    return lastAnswer == expected;
}

bool TProgramRun::Running()
{
    if (pid <= 0)
        return false;
    int raw = 0;
    // waitpid returns 0 while the child runs and its pid once, when it has ended; the status must
    // be kept then, as it cannot be asked for again.
    if (::waitpid(pid, &raw, WNOHANG) != pid)
        return true;
    status = DecodeStatus(raw);
    child_guard::Forget(pid);
    pid = 0;
    return false;
}

// The rest of an interactive program's output once it has ended.
std::string TProgramRun::DrainOutputPipe()
{
    if (outputPipe >= 0) {
        // The program has ended, so what it wrote is already in the pipe. Waiting 0 ms avoids
        // hanging on a descendant that still holds the other end.
        while (ReadSome(outputPipe, pending, 0)) {}
        CloseFd(outputPipe);
    }
    std::string rest;
    rest.swap(pending);
    return rest;
}

TProgramResult TProgramRun::Wait(int seconds)
{
    TProgramResult result;
    // A program that reads until the end of its input would otherwise never finish.
    CloseInput();
    // The end is waited for on a descriptor of the process, readable once
    // it has ended, at most `seconds` (a hang guard). Without one (a kernel
    // before 5.3) the wait has no guard of its own but CTest's.
    const int ended = pid > 0 ? static_cast<int>(::syscall(SYS_pidfd_open, pid, 0)) : -1;
    if (ended >= 0) {
        pollfd wait{ended, POLLIN, 0};
        while (::poll(&wait, 1, seconds * 1000) < 0 && errno == EINTR) {}
        ::close(ended);
    } else if (pid > 0) {
        int raw = 0;
        while (::waitpid(pid, &raw, 0) < 0 && errno == EINTR) {}
        status = DecodeStatus(raw);
        child_guard::Forget(pid);
        pid = 0;
    }
    // Polling the descriptor does not reap the child; this does and records its status. A `pid`
    // still set afterwards means the time ran out. Kill then leaves `status` at -1, and the output
    // written so far is still collected.
    Running();
    if (pid > 0) {
        result.timedOut = true;
        Kill();
    }
    result.exitCode = status;
    result.output = output ? ReadAll(output) : DrainOutputPipe();
    result.errors = ReadAll(errors);
    return result;
}

void TProgramRun::Kill()
{
    if (pid <= 0)
        return;
    ::kill(pid, SIGKILL);
    // SIGKILL cannot be caught, so this wait ends, and it leaves no zombie behind.
    while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {}
    child_guard::Forget(pid);
    pid = 0;
}

TProgramResult RunProgram(const std::string& program, const std::vector<std::string>& args, const std::string& input)
{
    TProgramRun run;
    if (!run.Start(program, args, input))
        return TProgramResult();
    return run.Wait();
}

std::string SystemProgram(const char* name)
{
    return std::string(ZRVN_SYSTEM_DIR) + "/" + name;
}
