// The learning center's help set: its file name and the help contexts of the
// quick tours, named once for the framework that opens them and for the
// build that writes the set's pages (kernel/helpfile.h: a contents page and
// one page per context, in the folder "ZrvnCntr/" of the system directory).
#pragma once

#include "kernel/types.h"

inline constexpr const char* kLearningCenterHelpFile = "ZrvnCntr.hlp";

// The quick tour of the suite as a whole, and of each program that has one.
inline constexpr ULONG32 HELP_TOUR_SUITE = 2016;
inline constexpr ULONG32 HELP_TOUR_COMPOSER = 1027;
inline constexpr ULONG32 HELP_TOUR_FOUNDRY = 510;
inline constexpr ULONG32 HELP_TOUR_INTAKE = 15;
