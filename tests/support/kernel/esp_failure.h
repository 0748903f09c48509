// How a failure recorded in a status (ESP) reads in a test's message: the
// one formatter of the fixtures' Why() and of the tests' assertion texts.
//
//     ASSERT_TRUE(import.Run()) << EspFailure(import);
//     // "status 1234 at Sample.dx: line 12"
#pragma once

#include <string>

class TAbsESP;

// "status <n>", then " at <location>" and ": <diagnostic>" when they are set
// ("status 0" when no failure is recorded).
std::string EspFailure(const TAbsESP& esp);
