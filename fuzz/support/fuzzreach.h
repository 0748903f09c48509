// The points of a target's promises, and the check that its seed corpus
// reaches them.
//
// A target names, at namespace scope, a point for each piece of code its
// promises are about (`TFuzzPoint written("a class page is written")`) and
// calls `Reach` where that code has run. With ZRVN_FUZZ_REACH set in the
// environment the process, as it exits, prints how often each point was
// reached and exits with 1 when one never was, or when the target names none:
// the seed replay of the fuzz build (`-runs=0` over the corpus) runs every
// target so, and fails for a corpus that no longer reaches what the target
// promises. Without the variable the points only count.
//
// A target whose set-up fails (no system object, no site resources) says so
// with `FuzzSetUp` and stops before its first run, instead of running every
// input into the same failure.
#pragma once

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <unistd.h>

class TFuzzPoint {
public:
    explicit TFuzzPoint(const char* name) : name(name) { Points().push_back(this); }
    TFuzzPoint(const TFuzzPoint&) = delete;
    TFuzzPoint& operator=(const TFuzzPoint&) = delete;

    void Reach() { ++count; }
    // Reaches the point when `cond` holds; answers `cond`.
    bool ReachIf(bool cond)
    {
        if (cond)
            Reach();
        return cond;
    }

    // Once per process, before any point: the list is made, then the report
    // is registered, so that at exit the report runs before the list goes.
    static bool StartReport()
    {
        Points();
        return std::atexit(Report) == 0;
    }

private:
    static std::vector<TFuzzPoint*>& Points()
    {
        static std::vector<TFuzzPoint*> points;
        return points;
    }

    static void Report()
    {
        if (std::getenv("ZRVN_FUZZ_REACH") == nullptr)
            return;
        int missed = Points().empty() ? 1 : 0;
        if (Points().empty())
            std::fprintf(stderr, "fuzz reach: the target names no point of its promises\n");
        for (const TFuzzPoint* point : Points()) {
            std::fprintf(stderr, "fuzz reach: %8zu  %s\n", point->count, point->name);
            missed += point->count == 0;
        }
        if (missed) {
            std::fprintf(stderr, "fuzz reach: the seeds miss %d point(s)\n", missed);
            std::fflush(stderr);
            ::_exit(1);
        }
    }

    const char* name;
    std::size_t count = 0;
};

// A target that names no point is reported as well.
inline const bool theFuzzReport = TFuzzPoint::StartReport();

// Stops the process with a message when the target's set-up failed.
inline void FuzzSetUp(bool ready, const char* what)
{
    if (ready)
        return;
    std::fprintf(stderr, "fuzz: the set-up failed: %s\n", what);
    std::fflush(stderr);
    std::exit(2);
}
