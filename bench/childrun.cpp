// The benchmarks' children: each run through the launcher, its figures read
// back from the launcher's report (see childrun.h).
#include "childrun.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

extern char** environ;

namespace fs = std::filesystem;

namespace {

constexpr int kLeastRounds = 3;

// The launcher lies beside the benchmark that runs it.
std::string Launcher()
{
    return (fs::read_symlink("/proc/self/exe").parent_path() / "childrun_launch").string();
}

// A report file of the launcher's in the temporary folder, removed on
// destruction.
struct TReportFile {
    std::string path;

    TReportFile()
    {
        const char* tmp = std::getenv("TMPDIR");
        path = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/zrvn-childrun-XXXXXX";
        const int fd = ::mkstemp(path.data());
        if (fd >= 0)
            ::close(fd);
        else
            path.clear();
    }
    ~TReportFile()
    {
        if (!path.empty())
            ::unlink(path.c_str());
    }
};

bool Launch(std::vector<std::string> words)
{
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (::posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return false;
    int status = 0;
    return ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

TChildCost RunChild(const TChildCommand& command)
{
    TChildCost cost;
    TReportFile report;
    if (report.path.empty() || command.argv.empty())
        return cost;
    std::vector<std::string> words = {Launcher(), report.path, command.output.empty() ? "-" : command.output};
    words.insert(words.end(), command.argv.begin(), command.argv.end());
    if (command.before)
        command.before();
    // What the benchmark and the children before wrote is flushed first: a
    // child that makes its files durable would otherwise also wait for the
    // writeback of theirs (Doxygen's whole output, say).
    ::sync();
    if (!Launch(words))
        return cost;
    std::ifstream in(report.path);
    double cpu = 0, wall = 0;
    long peak = 0, pss = 0;
    int status = -1;
    if (!(in >> cpu >> wall >> peak >> status >> pss) || status != 0)
        return cost;
    cost.pssKiB = pss;
    cost.cpuSeconds = cpu;
    cost.wallSeconds = wall;
    cost.peakKiB = peak;
    return cost;
}

std::vector<TChildCost> RunInTurn(const std::vector<TChildCommand>& commands, int rounds)
{
    std::vector<TChildCost> best(commands.size());
    std::vector<bool> failed(commands.size(), false);
    for (int round = 0; round < std::max(rounds, kLeastRounds); ++round) {
        for (size_t i = 0; i < commands.size(); ++i) {
            const TChildCost cost = RunChild(commands[i]);
            failed[i] = failed[i] || !cost.Ran();
            if (round == 0) {
                best[i] = cost;
                continue;
            }
            best[i].cpuSeconds = std::min(best[i].cpuSeconds, cost.cpuSeconds);
            best[i].wallSeconds = std::min(best[i].wallSeconds, cost.wallSeconds);
            best[i].peakKiB = std::min(best[i].peakKiB, cost.peakKiB);
            best[i].pssKiB = std::min(best[i].pssKiB, cost.pssKiB);
        }
    }
    for (size_t i = 0; i < commands.size(); ++i) {
        if (failed[i])
            best[i] = TChildCost{};
    }
    return best;
}

int BenchRounds(int fallback)
{
    const char* asked = std::getenv("ZRVN_BENCH_ROUNDS");
    const int rounds = asked != nullptr && *asked != '\0' ? std::atoi(asked) : fallback;
    return std::max(rounds, kLeastRounds);
}

double Ratio(double of, double to)
{
    return to > 0 ? of / to : 0.0;
}
