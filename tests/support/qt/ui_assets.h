// The user-interface library as the resource module of a test: loaded from
// the system directory of the build and current for the fixture's lifetime,
// so that dialogs, menus and strings are found by id.
#pragma once

#include "platform/resmodule.h"

class TUiAssetsModule {
public:
    TUiAssetsModule();
    ~TUiAssetsModule();
    TUiAssetsModule(const TUiAssetsModule&) = delete;
    TUiAssetsModule& operator=(const TUiAssetsModule&) = delete;

    // Null when the library could not be loaded.
    HINSTANCE Module() const { return module; }

private:
    HINSTANCE module = nullptr;
};
