// What the benchmarks over a repository share: a failure as a line of text,
// the import of a DX file as every import stores it (the DX reader and the
// repository's update engine), and a DX file made several times larger.
#pragma once

#include <string>

class ESP;
class TSystem;
class TZorvaneDatabase;

// "status N at location: diagnostic".
std::string Why(const ESP& esp);
// Imports `file` into the open repository; false with the reason in `error`.
bool Import(TSystem& system, TZorvaneDatabase& db, const char* file, std::string& error);
// A copy of the DX file `input` holding it `times` times, the classes of the
// k-th copy renamed with the suffix "_k" (k > 0), so that each is new.
bool ScaledCopy(const char* input, int times, const std::string& output, std::string& error);
