#include "support/platform/program_waits.h"

#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

namespace {

// Where a poll-family call keeps its timeout: an int argument, or the
// address of a timespec (timeval for select), null for none.
struct TWaitCall {
    long number;
    int argument;  // 1-based
    enum { Milliseconds, Timespec, Timeval } kind;
};

constexpr TWaitCall kWaitCalls[] = {
#if defined(__x86_64__)
    {SYS_poll, 3, TWaitCall::Milliseconds},
    {SYS_select, 5, TWaitCall::Timeval},
    {SYS_epoll_wait, 4, TWaitCall::Milliseconds},
#endif
    {SYS_ppoll, 3, TWaitCall::Timespec},
    {SYS_pselect6, 5, TWaitCall::Timespec},
    {SYS_epoll_pwait, 4, TWaitCall::Milliseconds},
};

// Two longs from the memory of `pid` at `address` (a timespec or a timeval).
bool ReadPair(pid_t pid, std::uint64_t address, long pair[2])
{
    const int fd = ::open(("/proc/" + std::to_string(pid) + "/mem").c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const ssize_t got = ::pread(fd, pair, 2 * sizeof(long), static_cast<off_t>(address));
    ::close(fd);
    return got == static_cast<ssize_t>(2 * sizeof(long));
}

enum class TThreadIs { Gone, Unreadable, Running, Waiting, NotWaiting };

// What the thread's current system call says (see the header).
TThreadIs ReadThread(pid_t pid)
{
    const std::string task = "/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid);
    std::ifstream file(task + "/syscall");
    if (!file)
        return ::access(task.c_str(), F_OK) == 0 ? TThreadIs::Unreadable : TThreadIs::Gone;
    std::string line;
    if (!std::getline(file, line))
        return TThreadIs::Unreadable;
    if (line == "running")
        return TThreadIs::Running;
    std::istringstream fields(line);
    long number = -1;
    fields >> number;
    std::vector<std::uint64_t> arguments;
    std::string word;
    while (fields >> word && arguments.size() < 6)
        arguments.push_back(std::strtoull(word.c_str(), nullptr, 16));
    for (const TWaitCall& call : kWaitCalls) {
        if (call.number != number)
            continue;
        if (arguments.size() < static_cast<std::size_t>(call.argument))
            return TThreadIs::Unreadable;
        const std::uint64_t value = arguments[call.argument - 1];
        if (call.kind == TWaitCall::Milliseconds)
            return static_cast<std::int32_t>(value & 0xFFFFFFFFu) != 0 ? TThreadIs::Waiting : TThreadIs::NotWaiting;
        if (value == 0)
            return TThreadIs::Waiting;
        long pair[2] = {0, 0};
        if (!ReadPair(pid, value, pair))
            return TThreadIs::Unreadable;
        return pair[0] != 0 || pair[1] != 0 ? TThreadIs::Waiting : TThreadIs::NotWaiting;
    }
    // Blocked in another call (a read, a wait for a child): asleep as well,
    // unless the kernel only took the processor from it there.
    return number >= 0 ? TThreadIs::Waiting : TThreadIs::NotWaiting;
}

// Whether the kernel keeps the thread asleep: 'S' or 'D' in its stat, which
// any process may read (also where /proc/<pid>/syscall is not readable).
bool Asleep(pid_t pid)
{
    std::ifstream file("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const std::size_t name = text.rfind(')');
    return name != std::string::npos && name + 2 < text.size() && (text[name + 2] == 'S' || text[name + 2] == 'D');
}

}  // namespace

bool WaitsAsleep(pid_t pid, int looks, const std::function<bool()>& handOver, std::string& why)
{
    TThreadIs last = TThreadIs::Running;
    for (int look = 1;; ++look) {
        // Asleep before and after the look at its call, so that a thread the
        // kernel only stopped in a call ('R') is not taken for one that waits.
        const bool before = Asleep(pid);
        last = ReadThread(pid);
        if ((last == TThreadIs::Waiting || last == TThreadIs::Unreadable) && before && Asleep(pid))
            return true;
        if (last == TThreadIs::Gone) {
            why = "the program " + std::to_string(pid) + " is gone";
            return false;
        }
        if (look >= looks)
            break;
        if (!handOver()) {
            why = "the hand-over between two looks at the program " + std::to_string(pid) + " failed";
            return false;
        }
    }
    why = "the program " + std::to_string(pid) + " shows a dialog but never waits for events: its main thread was " +
          (last == TThreadIs::Running ? "running" : "in a call that does not sleep (a poll with a zero timeout)") +
          " at every look";
    return false;
}
