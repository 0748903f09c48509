// The tests that drive a real X server (Xvfb, xdotool, scrot) skip when one
// of their programs is not installed; this names the first one missing.
#pragma once

#include <initializer_list>
#include <string>

#include "platform/spawn.h"

// The first of `names` not found on the path; empty when all are there.
inline std::string MissingProgram(std::initializer_list<const char*> names)
{
    for (const char* name : names) {
        std::string hit;
        if (!platform::FindProgramOnPath(name, hit))
            return name;
    }
    return {};
}
