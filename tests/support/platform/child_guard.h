// Programs a test starts end with the test. A test process that dies
// before its objects' destructors run (a fatal signal, an `exit` from a
// library's error handler) would otherwise leave them running, and a
// program holding the test's standard output keeps CTest waiting on it.
// A started program is kept here until it is reaped; when the process
// that started it exits or dies of a fatal signal, each one still kept is
// killed. A child process forked by the test kills none of them.
#pragma once

#include <sys/types.h>

namespace child_guard {

void Keep(pid_t pid);
// Called once the program is reaped.
void Forget(pid_t pid);

}  // namespace child_guard
