// The close(2) of the crash points (support/platform/crash_points.h), in an
// object of its own: any test that calls close links it from the support
// library, and it must then bring nothing else of the crash points along
// (their other calls would meet a test's own stand-ins). Unarmed it only
// closes; armed, it tells the crash points first.
#include <sys/syscall.h>
#include <unistd.h>

void (*crashPointsCloseHook)(int fd) = nullptr;

// The system call itself, not the C library's function found again: looking
// that up could close a descriptor and come back here.
extern "C" int close(int fd)
{
    if (crashPointsCloseHook != nullptr)
        crashPointsCloseHook(fd);
    return static_cast<int>(::syscall(SYS_close, fd));
}
