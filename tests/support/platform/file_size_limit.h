// A write that fails midway, as on a full disk, for tests of what a failed
// write leaves behind.
//
// While a `TFileSizeLimit` lives, this process may not write a file beyond
// `bytes` (the soft limit of RLIMIT_FSIZE; SIGXFSZ is ignored, so the write
// fails with EFBIG instead of ending the process). The destructor puts the
// limit and the signal's handler back.
#pragma once

#include <signal.h>
#include <sys/resource.h>

class TFileSizeLimit {
public:
    explicit TFileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &old);
        oldHandler = ::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = old;
        limited.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~TFileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &old);
        ::signal(SIGXFSZ, oldHandler);
    }
    TFileSizeLimit(const TFileSizeLimit&) = delete;
    TFileSizeLimit& operator=(const TFileSizeLimit&) = delete;

private:
    rlimit old{};
    sighandler_t oldHandler = SIG_DFL;
};
