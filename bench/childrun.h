// The one measurement of a benchmark's child processes: a command run as a
// child at the benchmark's own priority, its processor time (user + system
// of that child and the processes it waited for, from wait4), its wall time,
// its own peak resident memory and the peak summed proportional set size of
// it and every process below it. Commands compared with each other run in turn, round after round,
// and each figure is the best of the rounds, so that a burst of other work
// on a shared machine slows one round and not the result.
//
// Every command runs through the launcher `childrun_launch` (built beside
// the benchmarks, bench/childrun_launch.c), which forks it from a process of
// a few hundred KiB: the peak memory Linux reports for a child includes the
// size of the process it was forked from.
#pragma once

#include <functional>
#include <string>
#include <vector>

struct TChildCommand {
    std::vector<std::string> argv;  // argv[0] is looked up on PATH when it has no slash
    std::string output;             // the file that receives its output; empty: the benchmark's own
    // Runs before each run of the command, outside its figures (emptying
    // the folder it writes, say); none when empty.
    std::function<void()> before;
};

struct TChildCost {
    double cpuSeconds = -1;  // user + system; < 0 when the command did not run or failed
    double wallSeconds = -1;
    long peakKiB = 0;  // the peak resident size of the child itself
    // The peak of the summed proportional set size of the child and every
    // process below it, sampled while it ran: the memory of the whole run.
    long pssKiB = 0;

    bool Ran() const { return cpuSeconds >= 0; }
};

// Runs `command` once (after its `before`) and waits for it; not Ran() when
// it could not be started or did not exit with status 0. The file systems are flushed
// (sync(2)) before it starts, so that the child finds nothing of others to
// write back.
TChildCost RunChild(const TChildCommand& command);

// Runs every command of `commands` in turn, `rounds` times over (at least
// three), and returns for each the least processor time, wall time and peak
// memory of its rounds; a command that failed once is not Ran().
std::vector<TChildCost> RunInTurn(const std::vector<TChildCommand>& commands, int rounds);

// The rounds that $ZRVN_BENCH_ROUNDS asks for, else `fallback`; never fewer
// than three. On a busy machine more rounds bring the best nearer to what
// the work costs alone.
int BenchRounds(int fallback);

// The ratio of two figures, 0 when the second is none.
double Ratio(double of, double to);
