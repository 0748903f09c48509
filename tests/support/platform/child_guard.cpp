#include "support/platform/child_guard.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <mutex>

namespace child_guard {
namespace {

// Read by a signal handler: plain atomics, no allocation.
constexpr int kMost = 256;
std::atomic<pid_t> kept[kMost];
std::atomic<pid_t> owner{0};

void KillKept()
{
    if (owner.load() != ::getpid())
        return;
    for (std::atomic<pid_t>& slot : kept) {
        const pid_t pid = slot.exchange(0);
        if (pid > 0)
            ::kill(pid, SIGKILL);
    }
}

void OnFatalSignal(int signal)
{
    KillKept();
    // The handler was reset on entry: the signal now ends the process as
    // it would have.
    ::raise(signal);
}

void Install()
{
    owner = ::getpid();
    std::atexit(KillKept);
    for (int signal : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL, SIGTERM, SIGINT, SIGHUP}) {
        struct sigaction action {};
        struct sigaction before {};
        // A handler the test itself set stays.
        if (::sigaction(signal, nullptr, &before) != 0 || before.sa_handler != SIG_DFL)
            continue;
        action.sa_handler = OnFatalSignal;
        action.sa_flags = SA_RESETHAND | SA_NODEFER;
        sigemptyset(&action.sa_mask);
        ::sigaction(signal, &action, nullptr);
    }
}

}  // namespace

void Keep(pid_t pid)
{
    static std::once_flag installed;
    std::call_once(installed, Install);
    if (pid <= 0)
        return;
    for (std::atomic<pid_t>& slot : kept) {
        pid_t empty = 0;
        if (slot.compare_exchange_strong(empty, pid))
            return;
    }
}

void Forget(pid_t pid)
{
    if (pid <= 0)
        return;
    for (std::atomic<pid_t>& slot : kept) {
        pid_t mine = pid;
        if (slot.compare_exchange_strong(mine, 0))
            return;
    }
}

}  // namespace child_guard
