// A shared library loaded through the platform layer for the lifetime of the
// object, as the resource tests load their test modules.
#pragma once

#include <string>

#include "platform/resmodule.h"

class TLoaded {
public:
    explicit TLoaded(const std::string& file) : module(platform::LoadLibrary(file.c_str())) {}
    ~TLoaded() { platform::FreeLibrary(module); }
    TLoaded(const TLoaded&) = delete;
    TLoaded& operator=(const TLoaded&) = delete;
    HINSTANCE module;
};
