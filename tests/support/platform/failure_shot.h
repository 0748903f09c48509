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

// The test whose picture was taken, so that it is taken once.
inline const ::testing::TestInfo*& ShotTest()
{
    static const ::testing::TestInfo* shot = nullptr;
    return shot;
}

// Takes the picture of the running test now, failed or not yet (a step that
// is about to fail it), unless one was taken.
inline void ShootScreenNow()
{
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const ::testing::TestInfo*& shot = ShotTest();
    if (test == nullptr || test == shot)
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

inline void ShootScreenIfFailed()
{
    if (::testing::Test::HasFailure())
        ShootScreenNow();
}

class TFailureShot {
public:
    TFailureShot() = default;
    ~TFailureShot() { ShootScreenIfFailed(); }
    TFailureShot(const TFailureShot&) = delete;
    TFailureShot& operator=(const TFailureShot&) = delete;
};
