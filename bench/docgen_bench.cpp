// The class web's benchmark.
//
//     docgen_bench <input.dx> [<header folder>...]
//
// Imports the DX file into a fresh repository on SQLite, then times the web
// with its hierarchy charts as the web tool builds it (the web engine's
// export to a temporary DX file, the web update engine, the charts): first a
// replace run over every class, then an update run of one class. Each run is
// a child process (this program with "--web"), so that its peak memory is
// its own. When `doxygen` is on PATH it runs Doxygen over the header folders
// (HTML with its built-in class diagrams, no LaTeX, no dot) as a child,
// measured the same way, and prints both times, both peak memories and the
// ratios; without it the baseline is plain writes of the same files the web
// holds. Every child's processor time, wall time and peak memory are its
// own, the best of three rounds (bench/childrun.h). Everything lives in a
// scratch folder under $TMPDIR (or /tmp) that is removed at the end.
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "benchrepo.h"
#include "childrun.h"
#include "daorepo/daodatabase.h"
#include "docgen/htmlengine.h"
#include "docgen/htmloptions.h"
#include "docgen/webtoolbox.h"
#include "kernel/childproc.h"
#include "kernel/dbalias.h"
#include "kernel/system.h"
#include "model/classref.h"
#include "rawbaseline.h"

namespace fs = std::filesystem;

namespace {

int Fail(const std::string& what)
{
    std::fprintf(stderr, "docgen_bench: %s\n", what.c_str());
    return 1;
}

std::unique_ptr<TZorvaneDaoDatabase> OpenRepository(
    TSystem& system, const std::string& folder, bool create, std::string& error)
{
    if (create)
        fs::create_directories(folder);
    TDbAlias alias;
    alias.strName = "bench";
    alias.strDatabaseDir = folder.c_str();
    auto db = std::make_unique<TZorvaneDaoDatabase>(&system);
    if (!db->AttachToAlias(alias) || (create && !db->Create()) || !db->Open(0, 0, nullptr)) {
        error = "no repository: " + Why(*db);
        return nullptr;
    }
    return db;
}

// ---- the child: one run of the web tool

// docgen_bench --web <repository folder> <class list file> <web folder> <update>
int WebRun(char** argv)
{
    TSystem system(GetSystemInstance());
    if (system.Error())
        return Fail("no system object: " + Why(system));
    std::string error;
    auto db = OpenRepository(system, argv[2], false, error);
    if (!db)
        return Fail(error);
    TClassRefList list;
    std::ifstream in(argv[3]);
    for (std::string line; std::getline(in, line);)
        list.Add(const_cast<char*>(line.c_str()), 1);
    THTMLOptions options;
    options.webDirectory = argv[4];
    options.updateWeb = std::atoi(argv[5]);
    TDocgenWebToolbox toolbox(&system);
    THTMLEngine engine(&toolbox, db.get(), &options);
    if (!engine.Run(&list))
        return Fail("web run failed, " + Why(engine));
    return 0;
}

// ---- the parent

// Each child's figures are the best of this many rounds, run in turn,
// unless $ZRVN_BENCH_ROUNDS says otherwise.
const int kRounds = BenchRounds(3);

bool WriteList(const std::string& file, const std::vector<TClassRecord>& classes, size_t count)
{
    std::ofstream out(file);
    for (size_t i = 0; i < count && i < classes.size(); ++i)
        out << '+' << static_cast<const char*>(classes[i].QualifiedName()) << '@'
            << static_cast<unsigned long>(classes[i].cid) << '\n';
    return static_cast<bool>(out);
}

void WriteDoxyfile(const std::string& file, const std::string& output, const std::vector<std::string>& inputs)
{
    std::ofstream out(file);
    out << "OUTPUT_DIRECTORY = " << output << "\n";
    out << "INPUT =";
    for (const std::string& input : inputs)
        out << " \"" << input << "\"";
    out << "\nRECURSIVE = YES\nFILE_PATTERNS = *\nEXTENSION_MAPPING = no_extension=C++\n"
           "EXTRACT_ALL = YES\nEXTRACT_PRIVATE = YES\nEXTRACT_STATIC = YES\n"
           "GENERATE_HTML = YES\nGENERATE_LATEX = NO\nHAVE_DOT = NO\nCLASS_GRAPH = YES\n"
           "SOURCE_BROWSER = NO\nSEARCHENGINE = NO\nQUIET = YES\nWARNINGS = NO\nWARN_IF_UNDOCUMENTED = NO\n";
}

// Every file below `from` read, then written again below `to` by plain
// writes: the seconds of the writing.
double PlainWrite(const std::string& from, const std::string& to, size_t& files, uintmax_t& bytes)
{
    std::vector<std::pair<std::string, std::string>> texts;
    for (const auto& entry : fs::recursive_directory_iterator(from)) {
        if (!entry.is_regular_file())
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        texts.emplace_back((fs::path(to) / fs::relative(entry.path(), from)).string(), std::move(text));
    }
    const auto start = std::chrono::steady_clock::now();
    for (const auto& [path, text] : texts) {
        fs::create_directories(fs::path(path).parent_path());
        std::ofstream out(path, std::ios::binary);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        bytes += text.size();
    }
    files = texts.size();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void Line(const char* what, const TChildCost& cost, const char* note)
{
    std::printf(
        "%-8s %9.3f s  %9.3f s  %8.1f MiB  %s\n", what, cost.cpuSeconds, cost.wallSeconds, cost.peakKiB / 1024.0, note);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 6 && std::string(argv[1]) == "--web")
        return WebRun(argv);
    if (argc < 2)
        return Fail("usage: docgen_bench <input.dx> [<header folder>...]");
    const char* input = argv[1];
    std::vector<std::string> headers(argv + 2, argv + argc);

    const char* tmp = getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/zrvn-docgen-bench-XXXXXX";
    if (!mkdtemp(pattern.data()))
        return Fail("no scratch folder");
    const std::string scratch = pattern;
    struct Cleanup {
        std::string path;
        ~Cleanup()
        {
            std::error_code ec;
            fs::remove_all(path, ec);
        }
    } cleanup{scratch};
    // The run's own per-user folder and temporary folder.
    setenv("XDG_CONFIG_HOME", (scratch + "/config").c_str(), 1);
    fs::create_directories(scratch + "/tmp");
    setenv("TMP", (scratch + "/tmp").c_str(), 1);

    TSystem system(GetSystemInstance());
    if (system.Error())
        return Fail("no system object: " + Why(system));
    std::string error;
    TRepositoryRows rows;
    {
        auto db = OpenRepository(system, scratch + "/repo", true, error);
        if (!db)
            return Fail(error);
        const auto start = std::chrono::steady_clock::now();
        if (!Import(system, *db, input, error))
            return Fail(error);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (!ReadAllRows(*db, rows))
            return Fail("cannot read the rows back: " + Why(*db));
        std::printf("%zu classes, %zu member functions imported in %.3f s\n", rows.classes.size(), rows.members.size(),
            seconds);
    }
    const std::string all = scratch + "/all.lst", one = scratch + "/one.lst";
    if (!WriteList(all, rows.classes, rows.classes.size()) || !WriteList(one, rows.classes, 1))
        return Fail("cannot write the class lists");

    const std::string self = fs::read_symlink("/proc/self/exe").string();
    const std::string webFolder = scratch + "/web";
    fs::create_directories(webFolder);
    // The replace run and the update run after it, in turn, round after round.
    const std::vector<TChildCost> web = RunInTurn({{{self, "--web", scratch + "/repo", all, webFolder, "0"}, {}},
                                                      {{self, "--web", scratch + "/repo", one, webFolder, "1"}, {}}},
        kRounds);
    const TChildCost& replace = web[0];
    const TChildCost& update = web[1];
    if (!replace.Ran())
        return Fail("the replace run failed");
    if (!update.Ran())
        return Fail("the update run failed");
    size_t files = 0;
    uintmax_t bytes = 0;
    const double plain = PlainWrite(webFolder, scratch + "/plain", files, bytes);

    std::printf("best of %d rounds  processor       wall  peak memory\n", kRounds);
    Line("replace", replace, "the web of every class, with charts (a child process)");
    Line("update", update, "the web updated for one class");
    std::printf("ratio  %9.3f    update wall time / replace wall time (goal: 0.05 or less)\n",
        Ratio(update.wallSeconds, replace.wallSeconds));
    std::printf("%-8s %9.3f s               %zu files, %.1f MiB written by plain writes\n", "plain", plain, files,
        static_cast<double>(bytes) / (1024.0 * 1024.0));
    std::printf("ratio  %9.1f    replace wall time / plain\n", Ratio(replace.wallSeconds, plain));

    if (headers.empty() || !TChildProc::ZrvnFindFile("doxygen")) {
        std::printf("doxygen: not run (%s)\n", headers.empty() ? "no header folder given" : "not installed");
        return 0;
    }
    const std::string doxyfile = scratch + "/Doxyfile";
    WriteDoxyfile(doxyfile, scratch + "/doxygen", headers);
    const TChildCost doxygen = RunInTurn({{{"doxygen", doxyfile}, scratch + "/doxygen.log"}}, kRounds)[0];
    if (!doxygen.Ran())
        return Fail("doxygen failed; see its log");
    Line("doxygen", doxygen, "Doxygen over the same headers: HTML with class diagrams, no LaTeX, no dot");
    std::printf("ratio  %9.1f    doxygen time / replace time, processor (goal: 5 or more)\n",
        Ratio(doxygen.cpuSeconds, replace.cpuSeconds));
    std::printf("ratio  %9.1f    doxygen time / replace time, wall\n", Ratio(doxygen.wallSeconds, replace.wallSeconds));
    std::printf("ratio  %9.2f    replace memory / doxygen memory (goal: 0.25 or less)\n",
        Ratio(static_cast<double>(replace.peakKiB), static_cast<double>(doxygen.peakKiB)));
    return 0;
}
