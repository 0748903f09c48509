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
//
// By default the tree is the FLTK headers (/usr/include/FL, Debian
// libfltk1.3-dev) with FL_EXPORT as a modifier; a named tree is read with the
// words of the [CaptureDictionary] section of the named INI file. Headers
// are the files ending in .h, .H, .hh, .hpp or .hxx below the tree. Ctags is
// /usr/bin/ctags unless ZRVN_CTAGS names another.
//
// With --capture the program is the measured child: it captures the tree,
// writes the DX to the file ("-": none), and prints its counts on one
// line. Run by hand, it saves the DX of a tree to compare byte for byte
// between two builds.
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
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
        if (entry.is_regular_file() && extensions.count(entry.path().extension().string()) != 0)
            files.push_back(entry.path().string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

// Parse, symbol table and DX export of every file, the DX into `dx`.
Counts Capture(const std::vector<std::string>& files, TAbsCaptureDict& dictionary, std::ostream& dx)
{
    Counts counts;
    TFICaptureOptions options;
    TCaptureLogfile log(nullptr);
    TCaptureSymbolTable table(nullptr);
    TCaptureParser parser(&options, &table, &dictionary, &log);
    table.SetCaptureParser(&parser);
    for (const std::string& file : files) {
        if (!table.OpenFile(file.c_str(), 1, 0))
            continue;
        parser.ClearError();
        counts.filesWhole += parser.Parse() == 1 ? 1 : 0;
        table.CloseFile();
    }
    const double exportStart = ProcessSeconds();
    TFIExportEngine engine(&table, &options, &log, dx);
    for (CsrClass* cls : table.GetClassList()) {
        if (!engine.ExportClass(cls))
            std::fprintf(stderr, "capture_bench: class %s failed with status %d\n", cls->name, engine.Status());
        if (cls->classType != CLASSTYPE_FNGROUP)
            ++counts.classes;
        counts.functions += cls->functions.Count();
    }
    dx.flush();
    counts.bytes = static_cast<size_t>(dx.tellp());
    counts.exportTime = ProcessSeconds() - exportStart;
    table.Reset();
    return counts;
}

// The child: capture_bench --capture <dx file | -> [tree [dictionary.ini]].
// The DX goes to the file as the capture tool writes it ("-": /dev/null).
int CaptureRun(int argc, char** argv)
{
    const fs::path tree = argc > 3 ? argv[3] : "/usr/include/FL";
    TIniFile ini(argc > 4 ? argv[4] : nullptr);
    TCaptureDictTable dictionary(argc > 4 ? &ini : nullptr);
    if (argc <= 4)
        dictionary.Add("FL_EXPORT", TK_MODIFIER);
    const std::string target = std::string(argv[2]) == "-" ? "/dev/null" : argv[2];
    std::ofstream dx(target, std::ios::binary);
    const Counts counts = Capture(Headers(tree), dictionary, dx);
    if (!dx) {
        std::fprintf(stderr, "capture_bench: cannot write %s\n", target.c_str());
        return 1;
    }
    std::fflush(stderr);
    std::printf(
        "%d %d %d %zu %.6f\n", counts.filesWhole, counts.classes, counts.functions, counts.bytes, counts.exportTime);
    return 0;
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

// The kinds of the tags file: classes and structs, functions and prototypes,
// and the files that have a tag.
Counts CountTags(const std::string& tags)
{
    Counts counts;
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
        if (kind == "class" || kind == "struct")
            ++counts.classes;
        else if (kind == "function" || kind == "prototype")
            ++counts.functions;
    }
    counts.filesWhole = static_cast<int>(files.size());
    return counts;
}

void CostLine(const char* what, const TChildCost& cost)
{
    std::printf("%-18s %9.3f s  %9.3f s  %9.1f MiB\n", what, cost.cpuSeconds, cost.wallSeconds, cost.peakKiB / 1024.0);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc >= 3 && std::string(argv[1]) == "--capture")
        return CaptureRun(argc, argv);
    const fs::path tree = argc > 1 ? argv[1] : "/usr/include/FL";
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
    const std::string list = (work / "files").string();
    const std::string tags = (work / "tags").string();
    const std::string counted = (work / "counts").string();
    {
        std::ofstream out(list);
        for (const std::string& file : files)
            out << file << '\n';
    }
    TChildCommand capture{
        {fs::read_symlink("/proc/self/exe").string(), "--capture", (work / "capture.dx").string(), tree.string()},
        counted, {}};
    if (argc > 2)
        capture.argv.push_back(argv[2]);
    const TChildCommand indexer{
        {ctags, "--languages=C++", "--langmap=C++:+.H", "--kinds-C++=+p", "--fields=+K", "-f", tags, "-L", list},
        (work / "ctags.log").string(), {}};
    const int rounds = BenchRounds(kRounds);
    const std::vector<TChildCost> costs = RunInTurn({capture, indexer}, rounds);
    const Counts captured = ReadCounts(counted);
    const Counts indexed = costs[1].Ran() ? CountTags(tags) : Counts{};
    fs::remove_all(work, error);
    if (!costs[0].Ran() || !costs[1].Ran()) {
        std::fprintf(stderr, "capture_bench: %s could not be run\n", costs[0].Ran() ? ctags.c_str() : "the capture");
        return 1;
    }

    std::printf("tree               %s, %zu headers\n", tree.c_str(), files.size());
    std::printf("capture            %d files read whole, %d classes, %d functions, %zu bytes of DX\n",
        captured.filesWhole, captured.classes, captured.functions, captured.bytes);
    std::printf("ctags              %d files with tags, %d classes, %d functions\n", indexed.filesWhole,
        indexed.classes, indexed.functions);
    std::printf("best of %2d rounds  processor        wall  peak memory\n", rounds);
    CostLine("capture", costs[0]);
    std::printf("  of which export  %9.3f s\n", captured.exportTime);
    CostLine("ctags", costs[1]);
    std::printf("ratio to ctags     %9.2f    %9.2f    %9.2f\n", Ratio(costs[0].cpuSeconds, costs[1].cpuSeconds),
        Ratio(costs[0].wallSeconds, costs[1].wallSeconds),
        Ratio(static_cast<double>(costs[0].peakKiB), static_cast<double>(costs[1].peakKiB)));
    return 0;
}
