// The class web's and the C++ generator's benchmark.
//
//     docgen_bench <input.dx> [<header folder>...]
//
// Imports the DX file into a fresh repository on SQLite, then times the web
// with its hierarchy charts as the web tool builds it (the web engine's
// export to a temporary DX file, the web update engine, the charts): first a
// replace run over every class into an empty folder, the same run again over
// the web that it wrote (the old web is cleared first), then an update run of
// one class; and the C++ generator writing the header and source of every
// class. Each run is a child process (this program with "--web" or "--gen"),
// so that its peak memory is its own. When `doxygen` is on PATH it runs Doxygen over the
// header folders (HTML with its built-in class diagrams, no LaTeX, no dot)
// as a child in the same rounds, measured the same way, and prints the
// times, the peak memories and the ratios to Doxygen; without it the
// baseline is plain writes of the same files the web holds. Every child's
// processor time, wall time and peak memory are its own, the best of three
// rounds run in turn (bench/childrun.h). Everything lives in a scratch
// folder under $TMPDIR (or /tmp) that is removed at the end, unless
// $ZRVN_BENCH_KEEP is set.
#include <sqlite3.h>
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
#include "codegen/cppengine.h"
#include "codegen/cppoptions.h"
#include "daorepo/daodatabase.h"
#include "docgen/htmlengine.h"
#include "docgen/htmloptions.h"
#include "docgen/webtoolbox.h"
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

// ---- the child: one run of the web tool

// The user of the web tool: asked whether the replace run may replace the
// web of the round before, answers yes, as a user rebuilding a web does;
// every other question or error ends the run.
class TReplacingUser : public TESPDialog {
public:
    int ErrorMsg(ESP&) override { return 0; }
    void InfoMsg(ESP&) override {}
    int InputString(const char*, String&, const char*) override { return 0; }
    int WarningMsg(ESP& status) override
    {
        if (status.Status() != ESP_WILL_REPLACE_WEB_SITE)
            return 0;
        status.ClearError();
        return 1;
    }
};

// docgen_bench --web <repository folder> <class list file> <web folder> <update>
int WebRun(char** argv)
{
    TReplacingUser user;  // outlives the system object that holds it
    TSystem system(GetSystemInstance());
    if (system.Error())
        return Fail("no system object: " + Why(system));
    system.SetESPDialog(&user);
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
    return 0;
}

// ---- the child: one run of the C++ generator

// docgen_bench --gen <repository folder> <class list file> <output folder>
// The header and source of every class, replacing what an earlier round
// wrote, as Generate Code does with the tool's defaults but the legal text.
int GenRun(char** argv)
{
    TSystem system(GetSystemInstance());
    if (system.Error())
        return Fail("no system object: " + Why(system));
    TBuildTagDatabase::SetInstance(new TBuildTagDatabase(&system), 1);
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
    if (::chdir(argv[4]) != 0)
        return Fail(std::string("cannot enter ") + argv[4]);
    TCppEngine engine(db.get(), &options, nullptr, 0);
    if (!engine.Run(&list) || engine.Error())
        return Fail("generation failed, " + Why(engine));
    return 0;
}

// ---- the parent

// The generator's repository: a copy of the web's in which every class names
// its own files after itself ("*" in a file name is the class's name), as a
// repository kept for generation does. Classes captured from one header
// share its name, and a generator run refuses to write one file for two
// classes.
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
    bool ok = sqlite3_open((fs::path(to) / "Zorvane.db").c_str(), &db) == SQLITE_OK &&
              sqlite3_exec(db, "UPDATE Class SET szHeaderFile = '*.h', szSourceFile = '*.cpp'", nullptr, nullptr,
                  nullptr) == SQLITE_OK;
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
    if (argc == 5 && std::string(argv[1]) == "--gen")
        return GenRun(argv);
    if (argc < 2)
        return Fail("usage: docgen_bench <input.dx> [<header folder>...]");
    const char* input = argv[1];
    std::vector<std::string> headers(argv + 2, argv + argc);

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
    if (!MakeGenRepository(scratch + "/repo", scratch + "/genrepo", error))
        return Fail(error);

    const std::string self = fs::read_symlink("/proc/self/exe").string();
    const std::string webFolder = scratch + "/web", genFolder = scratch + "/gen";
    fs::create_directories(webFolder);
    fs::create_directories(genFolder);
    // The replace run into an empty folder, the replace run again over the
    // web it wrote, the update run, the generator and Doxygen, in turn,
    // round after round. Each round's first replace run starts from an
    // empty folder, so that the best of the rounds is the best of one task.
    const auto emptyWeb = [webFolder] {
        std::error_code ec;
        fs::remove_all(webFolder, ec);
        fs::create_directories(webFolder, ec);
    };
    std::vector<TChildCommand> commands = {{{self, "--web", scratch + "/repo", all, webFolder, "0"}, {}, emptyWeb},
        {{self, "--web", scratch + "/repo", all, webFolder, "0"}, {}, {}},
        {{self, "--web", scratch + "/repo", one, webFolder, "1"}, {}, {}},
        {{self, "--gen", scratch + "/genrepo", all, genFolder}, {}, {}}};
    const bool withDoxygen = !headers.empty() && TChildProc::ZrvnFindFile("doxygen");
    const std::string doxyfile = scratch + "/Doxyfile";
    if (withDoxygen) {
        WriteDoxyfile(doxyfile, scratch + "/doxygen", headers);
        commands.push_back({{"doxygen", doxyfile}, scratch + "/doxygen.log", {}});
    }
    const std::vector<TChildCost> costs = RunInTurn(commands, kRounds);
    const TChildCost& replace = costs[0];
    const TChildCost& again = costs[1];
    const TChildCost& update = costs[2];
    const TChildCost& generate = costs[3];
    if (!replace.Ran() || !again.Ran())
        return Fail("the replace run failed");
    if (!update.Ran())
        return Fail("the update run failed");
    if (!generate.Ran())
        return Fail("the generator's run failed");
    size_t files = 0, genFiles = 0;
    uintmax_t bytes = 0, genBytes = 0;
    const double plain = PlainWrite(webFolder, scratch + "/plain", files, bytes);
    const double genPlain = PlainWrite(genFolder, scratch + "/genplain", genFiles, genBytes);

    std::printf("best of %d rounds  processor       wall  peak memory\n", kRounds);
    Line("replace", replace, "the web of every class, with charts (a child process)");
    Line("again", again, "the replace run over the web that it wrote before");
    Line("update", update, "the web updated for one class");
    Line("generate", generate, "the C++ generator: header and source of every class");
    std::printf("ratio  %9.3f    update wall time / replace wall time (goal: 0.05 or less)\n",
        Ratio(update.wallSeconds, replace.wallSeconds));
    std::printf("%-8s %9.3f s               %zu files, %.1f MiB of the web written by plain writes\n", "plain", plain,
        files, static_cast<double>(bytes) / (1024.0 * 1024.0));
    std::printf("ratio  %9.1f    replace wall time / plain\n", Ratio(replace.wallSeconds, plain));
    std::printf("%-8s %9.3f s               %zu files, %.1f MiB generated, written by plain writes\n", "plain",
        genPlain, genFiles, static_cast<double>(genBytes) / (1024.0 * 1024.0));
    std::printf("ratio  %9.1f    generate wall time / plain\n", Ratio(generate.wallSeconds, genPlain));

    if (!withDoxygen) {
        std::printf("doxygen: not run (%s)\n", headers.empty() ? "no header folder given" : "not installed");
        return 0;
    }
    const TChildCost& doxygen = costs[4];
    if (!doxygen.Ran())
        return Fail("doxygen failed; see its log");
    Line("doxygen", doxygen, "Doxygen over the same headers: HTML with class diagrams, no LaTeX, no dot");
    std::printf("ratio  %9.3f    replace wall time / doxygen wall time (goal: 0.2 or less)\n",
        Ratio(replace.wallSeconds, doxygen.wallSeconds));
    std::printf("ratio  %9.3f    replace processor time / doxygen processor time\n",
        Ratio(replace.cpuSeconds, doxygen.cpuSeconds));
    std::printf("ratio  %9.3f    replace memory / doxygen memory (goal: 0.25 or less)\n",
        Ratio(static_cast<double>(replace.peakKiB), static_cast<double>(doxygen.peakKiB)));
    std::printf("ratio  %9.3f    generate wall time / doxygen wall time (goal: 0.2 or less)\n",
        Ratio(generate.wallSeconds, doxygen.wallSeconds));
    std::printf("ratio  %9.3f    generate processor time / doxygen processor time\n",
        Ratio(generate.cpuSeconds, doxygen.cpuSeconds));
    return 0;
}
