// The clock of the kernel's idle work.
//
// The history cache and the add-in list decide at idle time whether enough
// whole seconds have passed. They read the time through a `TTimeSource`, which
// is the C run-time clock unless a caller (a test) installs its own, so their
// timing can be driven without waiting.
#pragma once

#include <ctime>
#include <functional>

#include "kernel/types.h"

// Seconds since 1970.
using TTimeSource = std::function<LONG32()>;

// The C run-time clock in whole seconds.
inline LONG32 SceCurrentTime()
{
    return static_cast<LONG32>(std::time(nullptr));
}
