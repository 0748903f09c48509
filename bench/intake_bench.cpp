// The fleet intake analysis over a whole header tree, against Universal
// Ctags over the same files.
//
// The analysis runs as the Files window runs it: the tree added as a folder
// with its sub-folders (the folder walk of intake/fifolder.h), every file
// selected, parsed headers first into one symbol table with the capture log
// written beside the project. Ctags indexes the same list of files for
// classes and structs (--kinds-C++=cs). Both run as child processes in turn,
// round after round (bench/childrun.h); the benchmark prints each one's best
// processor time, wall time, peak memory and summed PSS, the ratios, and the
// class names that one found and the other did not.
//
//   intake_bench [tree [dictionary.ini]]
//   intake_bench --analyze <names file> <log file> <list file> <dictionary.ini | -> [<whole file>]
//
// By default the tree is the FLTK headers (/usr/include/FL, Debian
// libfltk1.3-dev), read with FL_EXPORT as a modifier; a named tree is read
// with the words of the [CaptureDictionary] section of the named INI file
// (bench/data keeps one for each tree scripts/bench.sh reads). The analysis
// ends a file at its first syntax error, so the benchmark first analyses
// every file once to learn which it reads whole and times both sides over
// those alone; it compares a tree only when at least 95% of its files are
// read whole. Ctags is /usr/bin/ctags unless ZRVN_CTAGS names another.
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
#include "kernel/inifile.h"
#include "linefile.h"

namespace fs = std::filesystem;

namespace {

constexpr int kRounds = 7;
constexpr char kFltk[] = "/usr/include/FL";


// The child: the analysis of the files of the list, its class names into
// `names`, the files read whole into `wholeFile` when not empty.
int AnalyzeRun(const std::string& names, const std::string& logPath, const std::string& listFile,
    const std::string& dictionaryFile, const std::string& wholeFile)
{
    std::vector<TFIAnalysis::Row> rows;
    for (const std::string& file : ReadLines(listFile))
        rows.push_back({file, FISourceTypeOf(file.c_str()), true, TFIAnalysis::NotAnalyzed});
    const bool withDictionary = dictionaryFile != "-";
    TIniFile ini(withDictionary ? dictionaryFile.c_str() : nullptr);
    TCaptureDictTable dictionary(withDictionary ? &ini : nullptr);
    if (!withDictionary)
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
    if (!wholeFile.empty()) {
        std::ofstream whole(wholeFile);
        for (const TFIAnalysis::Row& row : rows)
            if (row.status == TFIAnalysis::Analyzed)
                whole << row.path << '\n';
    }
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
    std::printf("%-18s %9.3f s  %9.3f s  %9.1f MiB  %9.1f MiB\n", what, cost.cpuSeconds, cost.wallSeconds,
        cost.peakKiB / 1024.0, cost.pssKiB / 1024.0);
}


// The share of files an analysis must read whole for its tree to be
// compared with ctags.
constexpr double kWholeShare = 0.95;

void NamesOnlyIn(const char* what, const std::set<std::string>& mine, const std::set<std::string>& other)
{
    std::vector<std::string> only;
    for (const std::string& name : mine)
        if (other.count(name) == 0)
            only.push_back(name);
    std::printf("only %-13s %zu:", what, only.size());
    for (size_t i = 0; i < only.size() && i < 30; ++i)
        std::printf(" %s", only[i].c_str());
    std::printf("%s\n", only.size() > 30 ? " ..." : "");
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc >= 6 && std::string(argv[1]) == "--analyze")
        return AnalyzeRun(argv[2], argv[3], argv[4], argv[5], argc > 6 ? argv[6] : "");
    const fs::path tree = argc > 1 ? argv[1] : kFltk;
    const std::string dictionaryFile = argc > 2 ? argv[2] : "-";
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
    const std::string all = (work / "all").string();
    const std::string list = (work / "whole").string();
    WriteLines(all, files);
    const std::string names = (work / "names").string();
    const std::string tags = (work / "tags").string();
    const std::string counted = (work / "counts").string();
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    // The files the analysis reads whole: only those are timed, on both sides.
    const TChildCost survey =
        RunChild({{self, "--analyze", names, (work / "survey.log").string(), all, dictionaryFile, list}, counted, {}});
    const std::set<std::string> surveyedNames = ReadNames(names);
    const std::vector<std::string> whole = ReadLines(list);
    if (!survey.Ran()) {
        fs::remove_all(work, error);
        std::fprintf(stderr, "intake_bench: the analysis could not be run\n");
        return 1;
    }
    const TChildCommand analysis{
        {self, "--analyze", names, (work / "project.log").string(), list, dictionaryFile}, counted, {}};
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
    const double share = files.empty() ? 0.0 : static_cast<double>(whole.size()) / static_cast<double>(files.size());
    std::printf(
        "tree               %s, %zu files, dictionary %s\n", tree.c_str(), files.size(), dictionaryFile.c_str());
    std::printf("analysis, all      %zu of %zu files read whole (%.1f%%), %zu class names\n", whole.size(),
        files.size(), 100.0 * share, surveyedNames.size());
    std::printf("timed: the %zu files read whole, on both sides\n", whole.size());
    std::printf("analysis           %d files, %d lines, %zu class names, log: %d errors, %d warnings\n", parsed, lines,
        ours.size(), errors, warnings);
    std::printf("ctags              %zu class and struct names\n", theirs.size());
    std::printf("best of %2d rounds  processor        wall    peak RSS     sum PSS\n", rounds);
    CostLine("analysis", costs[0]);
    CostLine("ctags", costs[1]);
    std::printf("ratio to ctags     %9.2f    %9.2f    %9.2f    %9.2f\n",
        Ratio(costs[0].cpuSeconds, costs[1].cpuSeconds), Ratio(costs[0].wallSeconds, costs[1].wallSeconds),
        Ratio(static_cast<double>(costs[0].peakKiB), static_cast<double>(costs[1].peakKiB)),
        Ratio(static_cast<double>(costs[0].pssKiB), static_cast<double>(costs[1].pssKiB)));
    if (share >= kWholeShare)
        std::printf("compared: yes, %.1f%% of the files read whole\n", 100.0 * share);
    else
        std::printf("compared: no, only %.1f%% of the files read whole (%.0f%% asked); the ratio above is of the "
                    "files read whole alone\n",
            100.0 * share, 100.0 * kWholeShare);
    NamesOnlyIn("the analysis", ours, theirs);
    NamesOnlyIn("ctags", theirs, ours);
    return 0;
}
