// The fleet intake analysis over a whole header tree, against Universal
// Ctags over the same files.
//
// The analysis runs as the Files window runs it: the tree added as a folder
// with its sub-folders (the folder walk of intake/fifolder.h), every file
// selected, parsed headers first into one symbol table with the capture log
// written beside the project. Ctags indexes the same list of files for
// classes and structs (--kinds-C++=cs). Both run as child processes in turn,
// round after round (bench/childrun.h); the benchmark prints each one's best
// processor time, wall time and peak memory, the ratios, and the class
// names that one found and the other did not.
//
//   intake_bench [tree]
//   intake_bench --analyze <names file> <log file> <tree>
//
// By default the tree is the FLTK headers (/usr/include/FL, Debian
// libfltk1.3-dev), read with FL_EXPORT as a modifier. Ctags is
// /usr/bin/ctags unless ZRVN_CTAGS names another.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "capture/capturedict.h"
#include "capture/ficaptureoptions.h"
#include "capture/symboltable.h"
#include "capture/tokens.h"
#include "childrun.h"
#include "intake/fianalysis.h"
#include "intake/fifolder.h"
#include "kernel/capturelog.h"

namespace fs = std::filesystem;

namespace {

constexpr int kRounds = 7;
constexpr char kFltk[] = "/usr/include/FL";

// The child: the analysis of `tree`, its class names into `names`.
int AnalyzeRun(const std::string& names, const std::string& logPath, const std::string& tree)
{
    std::vector<TFIAnalysis::Row> rows;
    for (const std::string& file : FIFolderFiles(tree, true))
        rows.push_back({file, FISourceTypeOf(file.c_str()), true, TFIAnalysis::NotAnalyzed});
    TCaptureDictTable dictionary(nullptr);
    dictionary.Add("FL_EXPORT", TK_MODIFIER);
    TCaptureSymbolTable table(nullptr);
    TCaptureLogfile log(nullptr);
    log.SetName(logPath.c_str());
    TFICaptureOptions options;
    TFIAnalysis analysis(nullptr, table, log, options, nullptr, [](ESP&) { return true; });
    analysis.UseDictionary(&dictionary);
    TFIAnalysis::Summary summary;
    if (!analysis.Run(rows, summary))
        return 1;
    std::ofstream out(names);
    for (CsrClass* cls : table.GetClassList())
        if (cls->classType != CLASSTYPE_FNGROUP)
            out << cls->name << '\n';
    std::printf("%d %d %d %d\n", summary.files, summary.lines, summary.logged.errors, summary.logged.warnings);
    return out ? 0 : 1;
}

std::set<std::string> ReadNames(const std::string& file)
{
    std::set<std::string> names;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        if (!line.empty())
            names.insert(line);
    return names;
}

// The class and struct names of a tags file.
std::set<std::string> TagNames(const std::string& tags)
{
    std::set<std::string> names;
    std::ifstream in(tags);
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '!')
            continue;
        const size_t fields = line.find(";\"\t");
        if (fields == std::string::npos)
            continue;
        const std::string rest = line.substr(fields + 3);
        const std::string kind = rest.substr(0, rest.find('\t'));
        if (kind == "class" || kind == "struct")
            names.insert(line.substr(0, line.find('\t')));
    }
    return names;
}

void CostLine(const char* what, const TChildCost& cost)
{
    std::printf("%-18s %9.3f s  %9.3f s  %9.1f MiB\n", what, cost.cpuSeconds, cost.wallSeconds, cost.peakKiB / 1024.0);
}

void NamesOnlyIn(const char* what, const std::set<std::string>& mine, const std::set<std::string>& other)
{
    std::vector<std::string> only;
    for (const std::string& name : mine)
        if (other.count(name) == 0)
            only.push_back(name);
    std::printf("only %-13s %zu:", what, only.size());
    for (const std::string& name : only)
        std::printf(" %s", name.c_str());
    std::printf("\n");
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 5 && std::string(argv[1]) == "--analyze")
        return AnalyzeRun(argv[2], argv[3], argv[4]);
    const fs::path tree = argc > 1 ? argv[1] : kFltk;
    const char* ctagsEnv = std::getenv("ZRVN_CTAGS");
    const std::string ctags = ctagsEnv != nullptr && *ctagsEnv != '\0' ? ctagsEnv : "/usr/bin/ctags";
    std::error_code error;
    if (!fs::is_directory(tree, error)) {
        std::fprintf(stderr, "intake_bench: %s is no folder (install libfltk1.3-dev or name a tree)\n", tree.c_str());
        return 1;
    }
    const std::vector<std::string> files = FIFolderFiles(tree.string(), true);
    const fs::path work = fs::temp_directory_path() / ("zrvn-intakebench-" + std::to_string(::getpid()));
    fs::create_directories(work);
    const std::string list = (work / "files").string();
    {
        std::ofstream out(list);
        for (const std::string& file : files)
            out << file << '\n';
    }
    const std::string names = (work / "names").string();
    const std::string tags = (work / "tags").string();
    const std::string counted = (work / "counts").string();
    const TChildCommand analysis{{fs::read_symlink("/proc/self/exe").string(), "--analyze", names,
                                     (work / "project.log").string(), tree.string()},
        counted, {}};
    const TChildCommand indexer{
        {ctags, "--languages=C++", "--langmap=C++:+.H", "--kinds-C++=cs", "--fields=+K", "-f", tags, "-L", list},
        (work / "ctags.log").string(), {}};
    const int rounds = BenchRounds(kRounds);
    const std::vector<TChildCost> costs = RunInTurn({analysis, indexer}, rounds);
    int parsed = 0, lines = 0, errors = 0, warnings = 0;
    {
        std::ifstream in(counted);
        in >> parsed >> lines >> errors >> warnings;
    }
    const std::set<std::string> ours = ReadNames(names);
    const std::set<std::string> theirs = TagNames(tags);
    fs::remove_all(work, error);
    if (!costs[0].Ran() || !costs[1].Ran()) {
        std::fprintf(stderr, "intake_bench: %s could not be run\n", costs[0].Ran() ? ctags.c_str() : "the analysis");
        return 1;
    }
    std::printf("tree               %s, %zu headers\n", tree.c_str(), files.size());
    std::printf("analysis           %d files, %d lines, %zu class names, log: %d errors, %d warnings\n", parsed, lines,
        ours.size(), errors, warnings);
    std::printf("ctags              %zu class and struct names\n", theirs.size());
    std::printf("best of %2d rounds  processor        wall  peak memory\n", rounds);
    CostLine("analysis", costs[0]);
    CostLine("ctags", costs[1]);
    std::printf("ratio to ctags     %9.2f    %9.2f    %9.2f\n", Ratio(costs[0].cpuSeconds, costs[1].cpuSeconds),
        Ratio(costs[0].wallSeconds, costs[1].wallSeconds),
        Ratio(static_cast<double>(costs[0].peakKiB), static_cast<double>(costs[1].peakKiB)));
    NamesOnlyIn("the analysis", ours, theirs);
    NamesOnlyIn("ctags", theirs, ours);
    return 0;
}
