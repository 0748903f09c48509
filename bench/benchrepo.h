// What the benchmarks over a repository share: a failure as a line of text,
// the import of a DX file as every import stores it (the DX reader and
// the repository's update engine) and the export of every class, their
// times on the clock and in the processor, the lines that print them, and a
// DX file made several times larger.
#pragma once

#include <string>

#include <functional>

class ESP;
struct TRepositoryRows;
class TSystem;
class TZorvaneDatabase;

// "status N at location: diagnostic".
std::string Why(const ESP& esp);
// Imports `file` into the open repository; false with the reason in `error`.
bool Import(TSystem& system, TZorvaneDatabase& db, const char* file, std::string& error);

// A time on the clock and in the processor, in seconds (< 0: none yet).
struct Timing {
    double wall = -1;
    double cpu = -1;
};

// Runs `work`, its result in `ok`, and answers how long it took.
Timing Seconds(const std::function<bool()>& work, bool& ok);
// Keeps in `kept` the better of its times and those of `t`.
void KeepBest(Timing& kept, const Timing& t);
// Every class of `rows`, in class id order, into one DX file.
bool Export(TZorvaneDatabase& db, const TRepositoryRows& rows, const char* file, std::string& error);
// "<label> <wall> s (cpu <cpu> s) <what>".
void Line(const char* label, const Timing& t, const std::string& what);
// "ratio <time/baseline> (cpu ...) <what> / <baselineName>".
void Ratio(const char* what, const Timing& time, const Timing& baseline, const char* baselineName);

// The scratch folder of a run, under $TMPDIR (or /tmp), named
// "<prefix>-XXXXXX" and removed with the object, holding the run's own
// per-user folder (XDG_CONFIG_HOME), so that nothing reaches the user's
// profile. `Path()` is empty when it cannot be made.
class TBenchScratch {
public:
    explicit TBenchScratch(const char* prefix);
    ~TBenchScratch();
    TBenchScratch(const TBenchScratch&) = delete;
    TBenchScratch& operator=(const TBenchScratch&) = delete;
    const std::string& Path() const { return path; }

private:
    std::string path;
};

// A copy of the DX file `input` holding it `times` times, the classes of the
// k-th copy renamed with the suffix "_k" (k > 0), so that each is new.
bool ScaledCopy(const char* input, int times, const std::string& output, std::string& error);
