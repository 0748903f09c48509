// The class web's and the C++ generator's benchmark.
//
//     docgen_bench <input.dx> [<header folder>...]
//     docgen_bench <input.dx>... -- [<header folder>...]
//
// Imports each DX file (the suite's own capture of a header tree, ctags' of
// the same tree, ...) into a fresh repository on SQLite, then times for each
// the web with its hierarchy charts as the web tool builds it (the web
// engine's export to a temporary DX file, the web update engine, the charts):
// a replace run over every class into an empty folder, the same run again
// over the web that it wrote (the old web is cleared first, and each page
// that comes out as it was takes its old file back), an update run of one
// class; and the C++ generator writing the header and source of every
// class into an empty folder. A batch user answers the tools' questions: yes
// to every warning (a class without a virtual destructor, say), as a user
// who wants every class written does.
//
// When `doxygen` is on PATH it runs Doxygen over the header folders (HTML
// with its built-in class diagrams, no LaTeX, no dot, with as many threads
// as the web has worker processes) twice in the same rounds, each into an empty folder: as it is set up out of the box (its
// preprocessor on, so that every class inside an "#if" of a macro it does
// not know is left out: most of wx's, whose classes sit in "#if wxUSE_..."),
// and with preprocessing off, so that it documents the classes the capture
// finds. The second is the anchor of the goals; the first is printed beside
// it.
//
// Each run is a child process (this program with "--web" or "--gen"), every
// round does the whole work, and every child's figures are its own, the
// best of three rounds run in turn (bench/childrun.h): processor time, wall
// time, its own peak resident memory and the peak summed proportional set
// size of it and every process below it (the web runs several). The
// processor time counts also a process that a run leaves running (the
// removal of what is left of the old web in the replace run over the web it
// wrote), which
// ends before the next run starts; the wall time ends with the run. The files
// each side wrote are counted and printed, with the classes documented, so
// that an empty or smaller run shows. Everything lives in a scratch folder
// under $TMPDIR (or /tmp) that is removed at the end, unless
// $ZRVN_BENCH_KEEP is set.
#include <sqlite3.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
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
#include "codegen/cppengine.h"
#include "codegen/cppoptions.h"
#include "daorepo/daodatabase.h"
#include "docgen/htmlengine.h"
#include "docgen/htmloptions.h"
#include "docgen/webtoolbox.h"
#include "docgen/webworkers.h"
#include "kernel/childproc.h"
#include "kernel/dbalias.h"
#include "kernel/esp.h"
#include "kernel/status.h"
#include "kernel/system.h"
#include "model/buildtagdb.h"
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

// The class list of a file written by `WriteList`.
void ReadList(const char* file, TClassRefList& list)
{
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        list.Add(const_cast<char*>(line.c_str()), 1);
}

// The named build tags the import defined (a captured class's long
// conditions), read from the run's tag data files.
bool LoadBuildTags(TSystem& system)
{
    TBuildTagDatabase::SetInstance(nullptr, 0);
    return TBuildTagDatabase::GetSafeInstance(&system, 1) != nullptr;
}

// ---- the child: one run of the web tool

// The batch user of both tools: answers yes to every warning (whether the
// replace run may replace the web of the round before, whether a class
// without a virtual destructor is to be written), as a user who wants every
// class written does, and counts them; an error ends the run.
class TBatchUser : public TESPDialog {
public:
    int ErrorMsg(ESP& status) override
    {
        if (errors++ == 0)
            firstError = Why(status);
        return 0;
    }
    void InfoMsg(ESP&) override {}
    int InputString(const char*, String&, const char*) override { return 0; }
    int WarningMsg(ESP& status) override
    {
        ++warnings;
        status.ClearError();
        return 1;
    }

    int warnings = 0;
    int errors = 0;
    std::string firstError;  // the first error shown
};

// docgen_bench --web <repository folder> <class list file> <web folder> <update>
int WebRun(char** argv)
{
    TBatchUser user;  // outlives the system object that holds it
    TSystem system(GetSystemInstance());
    if (system.Error())
        return Fail("no system object: " + Why(system));
    system.SetESPDialog(&user);
    if (!LoadBuildTags(system))
        return Fail("no build-tag database");
    std::string error;
    auto db = OpenRepository(system, argv[2], false, error);
    if (!db)
        return Fail(error);
    TClassRefList list;
    ReadList(argv[3], list);
    THTMLOptions options;
    options.webDirectory = argv[4];
    options.updateWeb = std::atoi(argv[5]);
    TDocgenWebToolbox toolbox(&system);
    THTMLEngine engine(&toolbox, db.get(), &options);
    if (!engine.Run(&list))
        return Fail("web run failed, " + Why(engine));
    // The web shows its own failures and then ends as the user's cancel,
    // which is no failure of the run: a web without its images, say, would
    // be timed as a web of four files.
    if (user.errors > 0)
        return Fail("web run showed an error, " + user.firstError);
    return 0;
}

// ---- the child: one run of the C++ generator

// docgen_bench --gen <repository folder> <class list file> <output folder>
// The header and source of every class into the (empty) folder, as Generate
// Code does with the tool's defaults but the legal text and "modified
// classes only", which would write nothing in a folder of newer files.
// Prints the warnings it answered.
int GenRun(char** argv)
{
    TBatchUser user;  // outlives the system object that holds it
    TSystem system(GetSystemInstance());
    if (system.Error())
        return Fail("no system object: " + Why(system));
    system.SetESPDialog(&user);
    if (!LoadBuildTags(system))
        return Fail("no build-tag database");
    std::string error;
    auto db = OpenRepository(system, argv[2], false, error);
    if (!db)
        return Fail(error);
    TClassRefList list;
    ReadList(argv[3], list);
    TCppOptions options;
    options.LegalTemplate = "";
    options.CreateOutputDir = Yes;
    options.OverwriteModified = Yes;
    options.ModifiedOnly = 0;
    if (::chdir(argv[4]) != 0)
        return Fail(std::string("cannot enter ") + argv[4]);
    TCppEngine engine(db.get(), &options, nullptr, 0);
    if (!engine.Run(&list) || engine.Error())
        return Fail("generation failed, " + Why(engine));
    std::printf("%d warnings answered yes\n", user.warnings);
    return 0;
}

// ---- the parent

// The generator's repository: a copy of the web's in which every class names
// its own files after itself and its id ("*" in a file name is the class's
// name), as a repository kept for generation does. Classes captured from one
// header share its name, two captured classes may share a name (a class of
// each platform's header, the function groups of several files), and a
// generator run refuses to write one file for two classes.
bool MakeGenRepository(const std::string& from, const std::string& to, std::string& error)
{
    std::error_code ec;
    fs::create_directories(to, ec);
    fs::copy_file(fs::path(from) / "Zorvane.db", fs::path(to) / "Zorvane.db", ec);
    if (ec) {
        error = "cannot copy the repository: " + ec.message();
        return false;
    }
    sqlite3* db = nullptr;
    bool ok =
        sqlite3_open((fs::path(to) / "Zorvane.db").c_str(), &db) == SQLITE_OK &&
        sqlite3_exec(db, "UPDATE Class SET szHeaderFile = '*_' || cid || '.h', szSourceFile = '*_' || cid || '.cpp'",
            nullptr, nullptr, nullptr) == SQLITE_OK;
    if (!ok)
        error = std::string("cannot name the classes' files: ") + sqlite3_errmsg(db);
    sqlite3_close(db);
    return ok;
}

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

void WriteDoxyfile(const std::string& file, const std::string& output, const std::vector<std::string>& inputs,
    bool preprocess, int threads)
{
    std::ofstream out(file);
    out << "OUTPUT_DIRECTORY = " << output << "\n";
    out << "INPUT =";
    for (const std::string& input : inputs)
        out << " \"" << input << "\"";
    out << "\nRECURSIVE = YES\nFILE_PATTERNS = *\nEXTENSION_MAPPING = no_extension=C++\n"
           "EXTRACT_ALL = YES\nEXTRACT_PRIVATE = YES\nEXTRACT_STATIC = YES\n"
           "GENERATE_HTML = YES\nGENERATE_LATEX = NO\nHAVE_DOT = NO\nCLASS_GRAPH = YES\n"
           "SOURCE_BROWSER = NO\nSEARCHENGINE = NO\nQUIET = YES\nWARNINGS = NO\nWARN_IF_UNDOCUMENTED = NO\n"
        << "ENABLE_PREPROCESSING = " << (preprocess ? "YES" : "NO") << "\n"
        << "NUM_PROC_THREADS = " << threads << "\n";
}

// The regular files below `folder`.
size_t CountFiles(const std::string& folder)
{
    size_t files = 0;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        files += it->is_regular_file(ec) ? 1 : 0;
    return files;
}

// Doxygen's pages of classes, structs and unions (their member lists apart).
size_t CountClassPages(const std::string& folder)
{
    size_t pages = 0;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        const bool kind = name.rfind("class", 0) == 0 || name.rfind("struct", 0) == 0 || name.rfind("union", 0) == 0;
        const bool members = name.find("-members.html") != std::string::npos;
        pages += kind && !members && it->path().extension() == ".html" ? 1 : 0;
    }
    return pages;
}

// A folder emptied before each run, outside its figures.
std::function<void()> Emptied(const std::string& folder)
{
    return [folder] {
        std::error_code ec;
        fs::remove_all(folder, ec);
        fs::create_directories(folder, ec);
    };
}

// The last line of a child's output file.
std::string LastLine(const std::string& file)
{
    std::ifstream in(file);
    std::string line, last;
    while (std::getline(in, line))
        if (!line.empty())
            last = line;
    return last;
}

void Header()
{
    std::printf("%-22s %10s %10s %10s %10s %8s\n", "", "processor", "wall", "peak RSS", "sum PSS", "files");
}

void Line(const std::string& what, const TChildCost& cost, size_t files, const char* note)
{
    std::printf("%-22s %8.3f s %8.3f s %6.1f MiB %6.1f MiB %8zu  %s\n", what.c_str(), cost.cpuSeconds, cost.wallSeconds,
        cost.peakKiB / 1024.0, cost.pssKiB / 1024.0, files, note);
}

void RatioLine(const std::string& what, const TChildCost& of, const TChildCost& to, const char* goal)
{
    std::printf("ratio %-34s processor %6.3f  wall %6.3f  PSS %6.3f  %s\n", what.c_str(),
        Ratio(of.cpuSeconds, to.cpuSeconds), Ratio(of.wallSeconds, to.wallSeconds),
        Ratio(static_cast<double>(of.pssKiB), static_cast<double>(to.pssKiB)), goal);
}

// One DX input: its repository, its generator's repository and class lists.
struct TInput {
    std::string dx;
    std::string folder;  // below the scratch folder
    size_t classes = 0;
    size_t members = 0;
};

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 6 && std::string(argv[1]) == "--web")
        return WebRun(argv);
    if (argc == 5 && std::string(argv[1]) == "--gen")
        return GenRun(argv);
    if (argc < 2)
        return Fail("usage: docgen_bench <input.dx>... [--] [<header folder>...]");
    std::vector<TInput> inputs;
    std::vector<std::string> headers;
    const auto dashes = std::find(argv + 1, argv + argc, std::string("--"));
    if (dashes == argv + argc) {
        inputs.push_back({argv[1], "in0"});
        headers.assign(argv + 2, argv + argc);
    } else {
        for (char** at = argv + 1; at != dashes; ++at)
            inputs.push_back({*at, "in" + std::to_string(at - argv - 1)});
        headers.assign(dashes + 1, argv + argc);
    }

    const char* tmp = getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/zrvn-docgen-bench-XXXXXX";
    if (!mkdtemp(pattern.data()))
        return Fail("no scratch folder");
    const std::string scratch = pattern;
    // $ZRVN_BENCH_KEEP keeps the scratch folder (the repository, the class
    // lists, the outputs) for a look at a run, e.g. under strace.
    const bool keep = getenv("ZRVN_BENCH_KEEP") != nullptr;
    struct Cleanup {
        std::string path;
        bool keep;
        ~Cleanup()
        {
            std::error_code ec;
            if (keep)
                std::printf("scratch folder kept: %s\n", path.c_str());
            else
                fs::remove_all(path, ec);
        }
    } cleanup{scratch, keep};
    // The run's own per-user folder and temporary folder.
    setenv("XDG_CONFIG_HOME", (scratch + "/config").c_str(), 1);
    fs::create_directories(scratch + "/tmp");
    setenv("TMP", (scratch + "/tmp").c_str(), 1);

    TSystem system(GetSystemInstance());
    if (system.Error())
        return Fail("no system object: " + Why(system));
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    std::vector<TChildCommand> commands;
    for (TInput& input : inputs) {
        const std::string base = scratch + "/" + input.folder;
        std::string error;
        TRepositoryRows rows;
        {
            auto db = OpenRepository(system, base + "/repo", true, error);
            if (!db)
                return Fail(error);
            const auto start = std::chrono::steady_clock::now();
            if (!Import(system, *db, input.dx.c_str(), error))
                return Fail(input.dx + ": " + error);
            const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            if (!ReadAllRows(*db, rows))
                return Fail("cannot read the rows back: " + Why(*db));
            input.classes = rows.classes.size();
            input.members = rows.members.size();
            std::printf("%s: %zu classes, %zu member functions imported in %.3f s\n", input.dx.c_str(), input.classes,
                input.members, seconds);
        }
        const std::string all = base + "/all.lst", one = base + "/one.lst";
        if (!WriteList(all, rows.classes, rows.classes.size()) || !WriteList(one, rows.classes, 1))
            return Fail("cannot write the class lists");
        if (!MakeGenRepository(base + "/repo", base + "/genrepo", error))
            return Fail(error);
        const std::string web = base + "/web", gen = base + "/gen";
        fs::create_directories(web);
        // The replace run into an empty folder, the replace run again over
        // the web it wrote, the update run and the generator into an empty
        // folder, in turn, round after round.
        commands.push_back({{self, "--web", base + "/repo", all, web, "0"}, {}, Emptied(web)});
        commands.push_back({{self, "--web", base + "/repo", all, web, "0"}, {}, {}});
        commands.push_back({{self, "--web", base + "/repo", one, web, "1"}, {}, {}});
        commands.push_back({{self, "--gen", base + "/genrepo", all, gen}, base + "/gen.log", Emptied(gen)});
    }
    const bool withDoxygen = !headers.empty() && TChildProc::ZrvnFindFile("doxygen");
    const std::string doxygenOn = scratch + "/doxygen-preprocessed", doxygenOff = scratch + "/doxygen";
    // Doxygen runs with as many threads as the web of the largest input has
    // worker processes (one when the web writes its pages alone).
    size_t most = 0;
    for (const TInput& input : inputs)
        most = std::max(most, input.classes);
    const int threads = std::max(1, TWebWorkers::WorkersFor(static_cast<long>(most)));
    if (withDoxygen) {
        WriteDoxyfile(scratch + "/Doxyfile.on", doxygenOn, headers, true, threads);
        WriteDoxyfile(scratch + "/Doxyfile.off", doxygenOff, headers, false, threads);
        commands.push_back({{"doxygen", scratch + "/Doxyfile.on"}, scratch + "/doxygen-on.log", Emptied(doxygenOn)});
        commands.push_back({{"doxygen", scratch + "/Doxyfile.off"}, scratch + "/doxygen-off.log", Emptied(doxygenOff)});
    }
    const std::vector<TChildCost> costs = RunInTurn(commands, kRounds);
    for (size_t i = 0; i < commands.size(); ++i) {
        if (!costs[i].Ran())
            return Fail("a run failed: " + commands[i].argv[0] + " " + commands[i].argv[1] +
                        (commands[i].output.empty() ? "" : "; see " + commands[i].output));
    }

    TChildCost doxygenPlain, doxygenSame;
    size_t doxygenPlainFiles = 0, doxygenSameFiles = 0, doxygenPlainPages = 0, doxygenSamePages = 0;
    if (withDoxygen) {
        doxygenPlain = costs[costs.size() - 2];
        doxygenSame = costs[costs.size() - 1];
        doxygenPlainFiles = CountFiles(doxygenOn);
        doxygenSameFiles = CountFiles(doxygenOff);
        doxygenPlainPages = CountClassPages(doxygenOn);
        doxygenSamePages = CountClassPages(doxygenOff);
    }
    std::printf("best of %d rounds; the web's pages by %d worker processes, Doxygen with NUM_PROC_THREADS = %d\n",
        kRounds, TWebWorkers::WorkersFor(static_cast<long>(most)), threads);
    for (size_t n = 0; n < inputs.size(); ++n) {
        const TInput& input = inputs[n];
        const std::string base = scratch + "/" + input.folder;
        const TChildCost* c = &costs[n * 4];
        const size_t webFiles = CountFiles(base + "/web"), genFiles = CountFiles(base + "/gen");
        std::printf("\n== %s: %zu classes\n", input.dx.c_str(), input.classes);
        Header();
        Line("web replace", c[0], webFiles, "the web of every class, with charts, into an empty folder");
        Line("web again", c[1], webFiles, "the replace run over the web that it wrote before");
        Line("web update", c[2], webFiles, "the web updated for one class");
        Line("generate", c[3], genFiles, "header and source of every class into an empty folder");
        std::printf("%-22s %s\n", "", LastLine(base + "/gen.log").c_str());
        if (withDoxygen) {
            Line("doxygen (same classes)", doxygenSame, doxygenSameFiles, "preprocessing off");
            Line("doxygen (preprocessor)", doxygenPlain, doxygenPlainFiles,
                "preprocessing on, as set up out of the box");
            std::printf("%-22s doxygen's class pages: %zu with preprocessing off, %zu with it on; %zu classes here\n",
                "", doxygenSamePages, doxygenPlainPages, input.classes);
            RatioLine("web replace / doxygen (same classes)", c[0], doxygenSame, "(goal: processor 0.25, wall 0.15)");
            RatioLine("web replace / doxygen (preprocessor)", c[0], doxygenPlain, "");
            RatioLine("generate / doxygen (same classes)", c[3], doxygenSame, "(goal: processor 0.1)");
            RatioLine("generate / doxygen (preprocessor)", c[3], doxygenPlain, "");
        }
        std::printf("ratio %-34s processor %6.3f  wall %6.3f  (goal: 1.2 or less)\n", "web again / web replace",
            Ratio(c[1].cpuSeconds, c[0].cpuSeconds), Ratio(c[1].wallSeconds, c[0].wallSeconds));
        std::printf("ratio %-34s wall %6.3f  (goal: 0.05 or less)\n", "web update / web replace",
            Ratio(c[2].wallSeconds, c[0].wallSeconds));
    }
    if (!withDoxygen)
        std::printf("doxygen: not run (%s)\n", headers.empty() ? "no header folder given" : "not installed");
    return 0;
}
