// Whether a program that shows a dialog waits as a program with nothing to
// do must: asleep in the kernel until an event comes, not running through
// its event loop again and again (a zero-time timer started anew at each
// pass keeps a whole processor busy while the dialog looks idle).
//
// Why not its processor time over a second, read from /proc/<pid>/stat: on
// a busy 2-core CI machine a spinning program gets only a share of a core,
// and one that waits may just have painted its dialog; every bound on ticks
// per second of wall time makes the check pass or fail by the machine's
// load. What tells the two apart under any load is where the program's
// main thread is. One that waits is asleep in the kernel: in a poll-family
// call whose timeout is not zero (none: until an event comes; else until
// its next timer is due), or in another call that blocks, and takes no
// processor time until it wakes. A loop that never sleeps is running, or
// in a poll with a zero timeout, at every pass, and is never found asleep
// so. `WaitsAsleep` therefore looks at the thread's current system
// call (/proc/<pid>/task/<pid>/syscall) until it finds it so: a program
// that waits is found at the first or second look however busy the machine
// is; a spinning one is not found within the hang guard. Between two looks
// the caller hands over (a round trip with another process), so that the
// program gets the processor; nothing here reads a clock.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>

// Waits until the main thread of `pid` is blocked waiting for events with a
// timeout that is not zero, looking again after each `handOver`; false with
// the reason when it is not found so within `looks` looks, a hang guard (or
// when the process is gone, or a hand-over fails).
bool WaitsAsleep(pid_t pid, int looks, const std::function<bool()>& handOver, std::string& why);
