/*
 * Passes a child three descriptors and reads its two output files back once it has ended. Start
 * and StartPiped differ only in the input they hand to Spawn. A positive pid means a child not yet
 * reaped; Running and Kill both reap and then set pid to 0, so an id the system may reuse is not
 * signalled later.
 */
#include "support/program_run.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include "kernel/childproc.h"

namespace {

std::string ReadAll(std::FILE* file)
{
    std::string text;
    if (!file)
        return text;
    // The offset may stand at the end of what was written, so reading starts over from the
    // beginning.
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
    // A program ended by SIGKILL, signal 9, gives 137, as in a shell.
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return -1;
}

}  // namespace

TProgramRun::~TProgramRun()
{
    Kill();
    CloseInput();
    if (output)
        std::fclose(output);
    if (errors)
        std::fclose(errors);
}

bool TProgramRun::Spawn(const std::string& program, const std::vector<std::string>& args, int input)
{
    output = std::tmpfile();
    errors = std::tmpfile();
    if (!output || !errors)
        return false;
    // The array only borrows the characters of program and args, which outlive the spawn call.
    std::vector<const char*> argv = {program.c_str()};
    for (const std::string& arg : args)
        argv.push_back(arg.c_str());
    argv.push_back(nullptr);
    TSpawnStdio stdio;
    stdio.input = input;
    stdio.output = fileno(output);
    stdio.error = fileno(errors);
    return SceSpawnProcess(program.c_str(), argv.data(), nullptr, stdio, pid) == 0;
}

bool TProgramRun::Start(const std::string& program, const std::vector<std::string>& args, const std::string& input)
{
    std::FILE* in = std::tmpfile();
    if (!in)
        return false;
    std::fwrite(input.data(), 1, input.size(), in);
    std::fflush(in);
    // The child shares this file offset; left at the end of the text, it would read nothing.
    std::rewind(in);
    const bool started = Spawn(program, args, fileno(in));
    std::fclose(in);
    return started;
}

bool TProgramRun::StartPiped(const std::string& program, const std::vector<std::string>& args)
{
    int fds[2];
    // O_CLOEXEC keeps the write end out of the started program, whose own copy would hide the end
    // of input after CloseInput.
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return false;
    const bool started = Spawn(program, args, fds[0]);
    ::close(fds[0]);
    inputPipe = fds[1];
    return started;
}

bool TProgramRun::Feed(const std::string& text)
{
    return inputPipe >= 0 && ::write(inputPipe, text.data(), text.size()) == static_cast<ssize_t>(text.size());
}

void TProgramRun::CloseInput()
{
    if (inputPipe >= 0)
        ::close(inputPipe);
    inputPipe = -1;
}

bool TProgramRun::Running()
{
    if (pid <= 0)
        return false;
    int raw = 0;
    if (::waitpid(pid, &raw, WNOHANG) != pid)
        return true;
    status = DecodeStatus(raw);
    pid = 0;
    return false;
}

// Leaves the input pipe open, so a program that reads to the end of its input needs CloseInput
// first.
TProgramResult TProgramRun::Wait(int seconds)
{
    TProgramResult result;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (Running() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // Running sets pid to 0 when it reaps, so a positive pid here means the time ran out. Kill
    // drops the wait status, and exitCode stays -1.
    if (pid > 0) {
        result.timedOut = true;
        Kill();
    }
    result.exitCode = status;
    result.output = ReadAll(output);
    result.errors = ReadAll(errors);
    return result;
}

void TProgramRun::Kill()
{
    // To kill(), 0 would mean the whole process group and -1 every process it may signal.
    if (pid <= 0)
        return;
    ::kill(pid, SIGKILL);
    while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {}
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
