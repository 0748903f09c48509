// The exit codes of zrvnss and the one way it reports a failure.
//
// A command succeeds (0), is refused by the state of the archive (1: the
// file is checked out by another user, is not checked out, already exists or
// is missing, or a writable local copy is in the way), or fails (100: a bad
// command line, no user or project, a file that cannot be read or written, a
// Git run that failed). Every failure is reported on standard error, one
// line, before its code is answered.
#pragma once

#include <string>

enum ESsExit : int {
    SS_EXIT_OK = 0,
    SS_EXIT_REFUSED = 1,
    SS_EXIT_FAILED = 100,
};

// Prints "zrvnss: <text>" on standard error and answers `code`.
int SsReport(int code, const std::string& text);
