/*
 * Runs a child program and exchanges text lines with it over two pipes. Start creates the pipes
 * and spawns the child, Ask pairs one Send with one ReadLine, and bytes read beyond a line stay in
 * `pending` for the next read. Kill and Wait both reap the child and reset the descriptors and the
 * buffer, after which Start may be called again. A value of -1 marks a missing process or
 * descriptor.
 */
#include "support/helper_process.h"

#include <cerrno>
#include <chrono>
#include <csignal>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

THelperProcess::~THelperProcess()
{
    Kill();
}

bool THelperProcess::Start(const std::string& program, const std::vector<std::string>& args)
{
    // Starting over a live helper would overwrite its pid, and it could no longer be killed or
    // reaped.
    if (pid > 0)
        return false;
    int in[2], out[2];
    // All four pipe ends close when the child executes the program; only the copies made on
    // descriptors 0 and 1 survive. Otherwise the child would hold a writing end of its own input
    // and never see it end.
    if (pipe2(in, O_CLOEXEC) != 0)
        return false;
    if (pipe2(out, O_CLOEXEC) != 0) {
        close(in[0]);
        close(in[1]);
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    // The vector must end in a null pointer. Its entries point into `program` and `args`, which
    // outlive the spawn call.
    argv.push_back(nullptr);
    int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The child's ends are closed here, because an open writing end in this process would keep
    // reads from reporting end of file after the helper has died.
    close(in[0]);
    close(out[1]);
    toChild = in[1];
    fromChild = out[0];
    // posix_spawn returns its error instead of setting errno, and the pid is unspecified after a
    // failure, hence the reset.
    if (rc != 0) {
        pid = -1;
        CloseFds();
        return false;
    }
    // A helper that dies must not kill the test with SIGPIPE.
    signal(SIGPIPE, SIG_IGN);
    return true;
}

bool THelperProcess::Send(const std::string& line)
{
    if (toChild < 0)
        return false;
    std::string text = line + "\n";
    const char* p = text.data();
    std::size_t left = text.size();
    // A pipe may take only part of the text, so the rest is sent in further rounds.
    while (left > 0) {
        ssize_t n = write(toChild, p, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

bool THelperProcess::ReadLine(std::string& line, int timeoutMs)
{
    // The deadline is fixed once, so interruptions and partial lines do not extend the wait.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        // Buffered text is searched before the time is checked, so a line already received is
        // returned even with a timeout of 0. After "a\nb" the call gives "a", and "b" stays until
        // its line feed arrives.
        std::size_t end = pending.find('\n');
        if (end != std::string::npos) {
            line = pending.substr(0, end);
            pending.erase(0, end + 1);
            return true;
        }
        if (fromChild < 0)
            return false;
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        struct pollfd p = {fromChild, POLLIN, 0};
        int ready = poll(&p, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return false;
        char buffer[4096];
        ssize_t n = read(fromChild, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        // Zero means end of file; a last line without a line feed is not handed out.
        if (n <= 0)
            return false;
        pending.append(buffer, static_cast<std::size_t>(n));
    }
}

bool THelperProcess::Ask(const std::string& line, const std::string& expected, int timeoutMs)
{
    // Cleared first, so a failed exchange does not leave the previous answer behind.
    lastAnswer.clear();
    if (!Send(line) || !ReadLine(lastAnswer, timeoutMs))
        return false;
    return lastAnswer == expected;
}

void THelperProcess::Kill()
{
    if (pid > 0) {
        kill(pid, SIGKILL);
        int status = 0;
        // The wait is repeated when a signal interrupts it, since an unreaped child would remain
        // as a zombie.
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
        pid = -1;
    }
    CloseFds();
}

int THelperProcess::Wait()
{
    // Closing the pipe gives the helper end of file on its input. One that reads until then would
    // otherwise never exit, and the wait below has no time limit.
    if (toChild >= 0) {
        close(toChild);
        toChild = -1;
    }
    int result = -1;
    if (pid > 0) {
        int status = 0;
        pid_t done;
        while ((done = waitpid(pid, &status, 0)) < 0 && errno == EINTR) {}
        if (done == pid && WIFEXITED(status))
            result = WEXITSTATUS(status);
        pid = -1;
    }
    CloseFds();
    return result;
}

void THelperProcess::CloseFds()
{
    if (toChild >= 0)
        close(toChild);
    if (fromChild >= 0)
        close(fromChild);
    // Leftover output is dropped with the descriptors, so a helper started later does not appear
    // to have sent it.
    toChild = fromChild = -1;
    pending.clear();
}
