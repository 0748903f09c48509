// The capture's throughput over a whole header tree: every file parsed into
// one symbol table, then every captured class exported as DX into a file,
// against Universal Ctags indexing the same files into its tags file. Both run as child
// processes in turn, round after round (bench/childrun.h); the benchmark
// prints for each the best processor time (user + system), wall time and
// peak memory of its rounds and the ratios, and for each tool the files read
// whole and the classes and functions found.
//
//   capture_bench [tree [dictionary.ini]]
//   capture_bench --capture <dx file | -> [tree [dictionary.ini]]
//   capture_bench --capture-list <dx file | -> <list file> <dictionary.ini | -> [<whole file>]
//
// By default the tree is the FLTK headers (/usr/include/FL, Debian
// libfltk1.3-dev) with FL_EXPORT as a modifier; a named tree is read with the
// words of the [CaptureDictionary] section of the named INI file (bench/data
// keeps one for each tree scripts/bench.sh reads). Headers are the files
// ending in .h, .H, .hh, .hpp or .hxx below the tree, and those without an
// extension (the C++ standard library's). Ctags is /usr/bin/ctags unless
// ZRVN_CTAGS names another.
//
// A capture ends a file at its first syntax error, so over a tree whose
// files it reads partly it does less work than ctags. The benchmark first
// captures every file once to learn which it reads whole, and times both
// tools over those files alone; it prints the share read whole and compares
// the tree only when that is at least 95%. It prints the classes each side
// found, and the classes ctags finds at namespace level that the capture
// did not store (nested classes are kept as custom code), with those apart
// whose text it keeps as custom code: a class with an empty body, and one
// declared in a typedef, which it reads whole as the typedef's text.
//
// With --capture the program is the measured child: it captures the tree,
// writes the DX to the file ("-": none), and prints its counts on one
// line. Run by hand, it saves the DX of a tree to compare byte for byte
// between two builds. --capture-list does the same for the files a list
// names, and writes the files it read whole to the last file named.
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "capture/capturedict.h"
#include "capture/captureparser.h"
#include "capture/ficaptureoptions.h"
#include "capture/fiexport.h"
#include "capture/symboltable.h"
#include "capture/tokens.h"
#include "childrun.h"
#include "kernel/capturelog.h"
#include "kernel/inifile.h"
#include "kernel/system.h"
#include "linefile.h"

namespace fs = std::filesystem;

namespace {

// Each tool's figures are the best of this many rounds unless
// $ZRVN_BENCH_ROUNDS says otherwise. A capture of the FLTK headers takes a
// tenth of a second, so on a busy machine it takes this many rounds before
// three runs in a row print ratios that agree.
constexpr int kRounds = 21;

// The processor time of this process so far.
double ProcessSeconds()
{
    timespec t{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

struct Counts {
    double exportTime = 0;  // processor seconds, of the capture's total
    int filesWhole = 0;
    int classes = 0;
    int functions = 0;
    size_t bytes = 0;  // of DX
};

std::vector<std::string> Headers(const fs::path& tree)
{
    static const std::set<std::string> extensions = {".h", ".H", ".hh", ".hpp", ".hxx"};
    std::vector<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(tree)) {
        // The C++ standard library's headers have no extension.
        if (entry.is_regular_file() &&
            (extensions.count(entry.path().extension().string()) != 0 || !entry.path().has_extension()))
            files.push_back(entry.path().string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

// Parse, symbol table and DX export of every file, the DX into `dx`.
Counts Capture(const std::vector<std::string>& files, TAbsCaptureDict& dictionary, std::ostream& dx,
    std::vector<std::string>& whole, std::vector<std::string>& classes)
{
    Counts counts;
    TFICaptureOptions options;
    // $ZRVN_BENCH_LOG names a capture log to write, for a look at where a
    // file's capture ended; its messages' texts come from the message
    // library of a system object, made only then (the timed runs write no
    // log).
    const char* logName = std::getenv("ZRVN_BENCH_LOG");
    std::unique_ptr<TSystem> system;
    if (logName != nullptr && *logName != '\0')
        system = std::make_unique<TSystem>(GetSystemInstance());
    TCaptureLogfile log(system.get());
    if (system) {
        log.SetName(logName);
        log.Open();
    }
    TCaptureSymbolTable table(nullptr);
    TCaptureParser parser(&options, &table, &dictionary, &log);
    table.SetCaptureParser(&parser);
    for (const std::string& file : files) {
        if (log.IsOpen())
            log.BeginFileSection(file.c_str());
        if (!table.OpenFile(file.c_str(), 1, 0))
            continue;
        parser.ClearError();
        const bool readWhole = parser.Parse() == 1;
        counts.filesWhole += readWhole ? 1 : 0;
        if (readWhole)
            whole.push_back(file);
        table.CloseFile();
    }
    const double exportStart = ProcessSeconds();
    TFIExportEngine engine(&table, &options, &log, dx);
    for (CsrClass* cls : table.GetClassList()) {
        if (!engine.ExportClass(cls))
            std::fprintf(stderr, "capture_bench: class %s failed with status %d%s%s\n", cls->name, engine.Status(),
                engine.DiagMsg() != nullptr ? ": " : "", engine.DiagMsg() != nullptr ? engine.DiagMsg() : "");
        if (cls->classType != CLASSTYPE_FNGROUP) {
            ++counts.classes;
            classes.emplace_back(cls->name);
        }
        counts.functions += cls->functions.Count();
    }
    dx.flush();
    counts.bytes = static_cast<size_t>(dx.tellp());
    counts.exportTime = ProcessSeconds() - exportStart;
    table.Reset();
    return counts;
}

// The child: the headers of `files` captured with the words of the
// dictionary's [CaptureDictionary] section (FL_EXPORT as a modifier when
// none). The DX goes to the file as the capture tool writes it ("-":
// /dev/null); the files read whole, one a line, to `wholeFile` when not
// empty, and the names of the classes captured to the DX file's name with
// ".classes" (when not "-"). Prints the counts on one line.
int CaptureFiles(const std::vector<std::string>& files, const char* dictionaryFile, const std::string& dxFile,
    const std::string& wholeFile)
{
    const bool withDictionary = dictionaryFile != nullptr && std::string(dictionaryFile) != "-";
    TIniFile ini(withDictionary ? dictionaryFile : nullptr);
    TCaptureDictTable dictionary(withDictionary ? &ini : nullptr);
    if (!withDictionary)
        dictionary.Add("FL_EXPORT", TK_MODIFIER);
    const bool toFile = dxFile != "-";
    const std::string target = toFile ? dxFile : "/dev/null";
    std::ofstream dx(target, std::ios::binary);
    std::vector<std::string> whole, classes;
    const Counts counts = Capture(files, dictionary, dx, whole, classes);
    if (!dx) {
        std::fprintf(stderr, "capture_bench: cannot write %s\n", target.c_str());
        return 1;
    }
    if (!wholeFile.empty()) {
        std::ofstream out(wholeFile);
        for (const std::string& file : whole)
            out << file << '\n';
    }
    if (toFile) {
        std::ofstream out(target + ".classes");
        for (const std::string& name : classes)
            out << name << '\n';
    }
    std::fflush(stderr);
    std::printf(
        "%d %d %d %zu %.6f\n", counts.filesWhole, counts.classes, counts.functions, counts.bytes, counts.exportTime);
    return 0;
}

// capture_bench --capture <dx file | -> [tree [dictionary.ini]]: every
// header of the tree.
int CaptureRun(int argc, char** argv)
{
    const fs::path tree = argc > 3 ? argv[3] : "/usr/include/FL";
    return CaptureFiles(Headers(tree), argc > 4 ? argv[4] : nullptr, argv[2], "");
}

// capture_bench --capture-list <dx file | -> <list file> <dictionary.ini | -> [<whole file>]:
// the headers the list names, one a line.
int CaptureListRun(int argc, char** argv)
{
    return CaptureFiles(ReadLines(argv[3]), argv[4], argv[2], argc > 5 ? argv[5] : "");
}
// The counts line that CaptureRun printed into `file`: its last line, as the
// child's messages about classes it could not export come before it.
Counts ReadCounts(const std::string& file)
{
    Counts counts;
    std::ifstream in(file);
    std::string line, last;
    while (std::getline(in, line)) {
        if (!line.empty())
            last = line;
    }
    std::istringstream fields(last);
    fields >> counts.filesWhole >> counts.classes >> counts.functions >> counts.bytes >> counts.exportTime;
    return counts;
}


// What a tags file holds: the files with a tag, classes and structs (and
// of those the ones at namespace level, not inside another class), and
// functions and prototypes.
struct TagCounts : Counts {
    std::set<std::string> namespaceLevel;
};

TagCounts CountTags(const std::string& tags)
{
    TagCounts counts;
    std::set<std::string> files;
    std::ifstream in(tags);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '!')
            continue;
        const size_t first = line.find('\t');
        const size_t second = line.find('\t', first + 1);
        const size_t fields = line.find(";\"\t");
        if (first == std::string::npos || second == std::string::npos || fields == std::string::npos)
            continue;
        files.insert(line.substr(first + 1, second - first - 1));
        const std::string rest = line.substr(fields + 3);
        const std::string kind = rest.substr(0, rest.find('\t'));
        if (kind == "class" || kind == "struct") {
            ++counts.classes;
            const bool nested = rest.find("\tclass:") != std::string::npos ||
                                rest.find("\tstruct:") != std::string::npos ||
                                rest.find("\tunion:") != std::string::npos;
            if (!nested)
                counts.namespaceLevel.insert(line.substr(0, first));
        } else if (kind == "function" || kind == "prototype") {
            ++counts.functions;
        }
    }
    counts.filesWhole = static_cast<int>(files.size());
    return counts;
}

// The names of the classes whose text a DX file keeps as custom code: an
// empty class ("class X { /* empty */ };", as the capture keeps a class
// with an empty body) and a class declared in a typedef ("typedef struct X
// {"), which the capture keeps whole as the typedef's text.
std::set<std::string> ClassesKeptAsCode(const std::string& dxFile)
{
    std::set<std::string> names;
    std::ifstream in(dxFile);
    const auto isName = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; };
    for (std::string line; std::getline(in, line);) {
        if (const size_t at = line.find(" { /* empty */ }"); at != std::string::npos) {
            // The name before the brace, without the template arguments
            // of a specialization after it.
            std::string head = line.substr(0, at);
            if (!head.empty() && head.back() == '>') {
                int depth = 0;
                size_t open = head.size();
                while (open > 0) {
                    const char c = head[--open];
                    depth += c == '>' ? 1 : c == '<' ? -1 : 0;
                    if (depth == 0)
                        break;
                }
                head.erase(open);
                while (!head.empty() && head.back() == ' ')
                    head.pop_back();
            }
            size_t begin = head.size();
            while (begin > 0 && isName(head[begin - 1]))
                --begin;
            if (begin < head.size())
                names.insert(head.substr(begin));
            continue;
        }
        for (const char* key : {"typedef struct ", "typedef class ", "typedef union "}) {
            const size_t at = line.find(key);
            if (at == std::string::npos)
                continue;
            size_t begin = at + std::strlen(key), end = begin;
            while (end < line.size() && isName(line[end]))
                ++end;
            size_t brace = end;
            while (brace < line.size() && line[brace] == ' ')
                ++brace;
            if (end > begin && (brace == line.size() || line[brace] == '{'))
                names.insert(line.substr(begin, end - begin));
        }
    }
    return names;
}

void CostLine(const char* what, const TChildCost& cost)
{
    std::printf("%-18s %9.3f s  %9.3f s  %9.1f MiB  %9.1f MiB\n", what, cost.cpuSeconds, cost.wallSeconds,
        cost.peakKiB / 1024.0, cost.pssKiB / 1024.0);
}

// The share of files a capture must read whole for its tree to be compared
// with ctags: below it the capture does less of the work than ctags.
constexpr double kWholeShare = 0.95;

}  // namespace

int main(int argc, char** argv)
{
    if (argc >= 3 && std::string(argv[1]) == "--capture")
        return CaptureRun(argc, argv);
    if (argc >= 5 && std::string(argv[1]) == "--capture-list")
        return CaptureListRun(argc, argv);
    const fs::path tree = argc > 1 ? argv[1] : "/usr/include/FL";
    const std::string dictionaryFile = argc > 2 ? argv[2] : "-";
    const char* ctagsEnv = std::getenv("ZRVN_CTAGS");
    const std::string ctags = ctagsEnv != nullptr && *ctagsEnv != '\0' ? ctagsEnv : "/usr/bin/ctags";
    std::error_code error;
    if (!fs::is_directory(tree, error)) {
        std::fprintf(stderr, "capture_bench: %s is no folder (install libfltk1.3-dev or name a tree)\n", tree.c_str());
        return 1;
    }
    const std::vector<std::string> files = Headers(tree);

    const fs::path work = fs::temp_directory_path() / ("zrvn-capturebench-" + std::to_string(::getpid()));
    fs::create_directories(work);
    const std::string all = (work / "all").string();
    const std::string list = (work / "whole").string();
    const std::string tags = (work / "tags").string();
    const std::string allTags = (work / "alltags").string();
    const std::string counted = (work / "counts").string();
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    const std::string dx = (work / "capture.dx").string();
    WriteLines(all, files);
    // The files the capture reads whole: only those are timed, on both
    // sides, so that both do the same work.
    const TChildCost survey = RunChild({{self, "--capture-list", "-", all, dictionaryFile, list}, counted, {}});
    const Counts surveyed = ReadCounts(counted);
    const std::vector<std::string> whole = ReadLines(list);
    const TChildCost allIndexed = RunChild(
        {{ctags, "--languages=C++", "--langmap=C++:+.H", "--kinds-C++=+p", "--fields=+K", "-f", allTags, "-L", all},
            (work / "ctags.log").string(), {}});
    const TagCounts indexedAll = allIndexed.Ran() ? CountTags(allTags) : TagCounts{};
    if (!survey.Ran() || !allIndexed.Ran()) {
        fs::remove_all(work, error);
        std::fprintf(stderr, "capture_bench: %s could not be run\n", survey.Ran() ? ctags.c_str() : "the capture");
        return 1;
    }

    const TChildCommand capture{{self, "--capture-list", dx, list, dictionaryFile}, counted, {}};
    const TChildCommand indexer{
        {ctags, "--languages=C++", "--langmap=C++:+.H", "--kinds-C++=+p", "--fields=+K", "-f", tags, "-L", list},
        (work / "ctags.log").string(), {}};
    const int rounds = BenchRounds(kRounds);
    const std::vector<TChildCost> costs = RunInTurn({capture, indexer}, rounds);
    const Counts captured = ReadCounts(counted);
    const TagCounts indexed = costs[1].Ran() ? CountTags(tags) : TagCounts{};
    const std::vector<std::string> classNames = ReadLines(dx + ".classes");
    const std::set<std::string> keptAsCode = ClassesKeptAsCode(dx);
    fs::remove_all(work, error);
    if (!costs[0].Ran() || !costs[1].Ran()) {
        std::fprintf(stderr, "capture_bench: %s could not be run\n", costs[0].Ran() ? ctags.c_str() : "the capture");
        return 1;
    }
    // The classes ctags finds at namespace level in the files read whole
    // that the capture did not store.
    // A specialization's captured name carries its arguments; ctags names
    // the template.
    std::set<std::string> capturedNames;
    for (const std::string& name : classNames)
        capturedNames.insert(name.substr(0, name.find('<')));
    // Of those, the ones whose text the capture keeps as custom code (an
    // empty class, or one declared in a typedef) are counted apart.
    std::vector<std::string> missing, asCode;
    for (const std::string& name : indexed.namespaceLevel)
        if (capturedNames.count(name) == 0 && name.rfind("__anon", 0) != 0)
            (keptAsCode.count(name) != 0 ? asCode : missing).push_back(name);

    const double share = files.empty() ? 0.0 : static_cast<double>(whole.size()) / static_cast<double>(files.size());
    std::printf(
        "tree               %s, %zu headers, dictionary %s\n", tree.c_str(), files.size(), dictionaryFile.c_str());
    std::printf("capture, all files %d of %zu read whole (%.1f%%), %d classes, %d functions\n", surveyed.filesWhole,
        files.size(), 100.0 * share, surveyed.classes, surveyed.functions);
    std::printf("ctags, all files   %d files with tags, %d classes (%zu at namespace level), %d functions\n",
        indexedAll.filesWhole, indexedAll.classes, indexedAll.namespaceLevel.size(), indexedAll.functions);
    std::printf("timed: the %zu files read whole, on both sides\n", whole.size());
    std::printf("capture            %d files read whole, %d classes, %d functions, %zu bytes of DX\n",
        captured.filesWhole, captured.classes, captured.functions, captured.bytes);
    std::printf("ctags              %d files with tags, %d classes (%zu at namespace level), %d functions\n",
        indexed.filesWhole, indexed.classes, indexed.namespaceLevel.size(), indexed.functions);
    const auto nameList = [](const char* title, const std::vector<std::string>& names) {
        std::printf("%s: %zu", title, names.size());
        for (size_t i = 0; i < names.size() && i < 20; ++i)
            std::printf(" %s", names[i].c_str());
        std::printf("%s\n", names.size() > 20 ? " ..." : "");
    };
    nameList("ctags' namespace-level classes the capture did not store", missing);
    nameList("  and kept as custom code (empty, or declared in a typedef)", asCode);
    std::printf("best of %2d rounds  processor        wall    peak RSS     sum PSS\n", rounds);
    CostLine("capture", costs[0]);
    std::printf("  of which export  %9.3f s\n", captured.exportTime);
    CostLine("ctags", costs[1]);
    std::printf("ratio to ctags     %9.2f    %9.2f    %9.2f    %9.2f\n",
        Ratio(costs[0].cpuSeconds, costs[1].cpuSeconds), Ratio(costs[0].wallSeconds, costs[1].wallSeconds),
        Ratio(static_cast<double>(costs[0].peakKiB), static_cast<double>(costs[1].peakKiB)),
        Ratio(static_cast<double>(costs[0].pssKiB), static_cast<double>(costs[1].pssKiB)));
    if (share >= kWholeShare)
        std::printf("compared: yes, %.1f%% of the files read whole (goal: processor 1.5 or less)\n", 100.0 * share);
    else
        std::printf("compared: no, only %.1f%% of the files read whole (%.0f%% asked); the ratio above is of the "
                    "files read whole alone\n",
            100.0 * share, 100.0 * kWholeShare);
    return 0;
}
