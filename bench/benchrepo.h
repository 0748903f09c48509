// What the benchmarks over a repository share: a failure as a line of text,
// and the import of a DX file as every import stores it (the DX reader and
// the repository's update engine).
#pragma once

#include <string>

class ESP;
class TSystem;
class TZorvaneDatabase;

// "status N at location: diagnostic".
std::string Why(const ESP& esp);
// Imports `file` into the open repository; false with the reason in `error`.
bool Import(TSystem& system, TZorvaneDatabase& db, const char* file, std::string& error);
