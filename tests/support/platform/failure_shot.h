// A picture of the screen kept when a test fails: build/tests/<suite>.<test>.png
// (ShootTestScreen), taken while the programs still show what went wrong.
//
// `ShootScreenIfFailed` takes it when the running test has failed, once per
// test. `TFailureShot` is a fixture member that calls it as it goes; declare
// it after the X server and the programs, so that it goes first.
#pragma once

#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "support/platform/xserver.h"

inline void ShootScreenIfFailed()
{
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    static const ::testing::TestInfo* shot = nullptr;
    if (test == nullptr || test == shot || !::testing::Test::HasFailure())
        return;
    shot = test;
    std::string name = std::string(test->test_suite_name()) + "." + test->name();
    for (char& c : name)
        if (c == '/')
            c = '_';
    const std::string why = ShootTestScreen(name);
    if (why.empty())
        std::fprintf(stderr, "The screen of the failure is in %s/%s.png\n", ZRVN_TEST_BIN_DIR, name.c_str());
    else
        std::fprintf(stderr, "No picture of the failure: %s\n", why.c_str());
}

class TFailureShot {
public:
    TFailureShot() = default;
    ~TFailureShot() { ShootScreenIfFailed(); }
    TFailureShot(const TFailureShot&) = delete;
    TFailureShot& operator=(const TFailureShot&) = delete;
};
