// The C++ generator's throughput: the header and source of every class of a
// repository of several hundred classes (on SQLite) into an empty folder,
// against writing the same number of files of the same sizes into an empty
// folder, once as plain writes (open, write, close: the page cache) and once
// the generator's way (each file through the suite's output file, under a
// temporary name, all of them made durable by one batch and renamed: the
// least a run of files that may not be lost costs).
//
//   cppgen_bench [classes]        (default 600; rounded up to whole sets of 6)
//
// Each side is a child process (this program with "--gen", "--plain" or
// "--durable"), the three run in turn round after round, and each side's
// figures are its own, the best of its rounds (bench/childrun.h; at least
// three, or $ZRVN_BENCH_ROUNDS): processor time, wall time, peak resident
// memory and summed proportional set size. The files and bytes each side
// wrote are counted and printed, so that a side that wrote less shows; a
// generator run that writes other than a header and a source per class
// fails the benchmark.
//
// Works in a private folder under $TMPDIR (or /tmp), removed at the end; the
// per-user folder of the run lies there too.
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "childrun.h"
#include "codegen/cppengine.h"
#include "codegen/cppoptions.h"
#include "daorepo/daodatabase.h"
#include "kernel/dbalias.h"
#include "kernel/outputfile.h"
#include "kernel/pathname.h"
#include "kernel/system.h"
#include "model/buildtagdb.h"
#include "model/classref.h"
#include "support/codegen/cpp_fixture_set.h"

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

int Fail(const char* what, ESP& esp)
{
    std::fprintf(stderr, "cppgen_bench: %s failed with status %d\n", what, esp.Status());
    return 1;
}

int Fail(const std::string& what)
{
    std::fprintf(stderr, "cppgen_bench: %s\n", what.c_str());
    return 1;
}

// The files below a folder: how many and their bytes.
struct TFiles {
    std::vector<std::uintmax_t> sizes;
    std::uintmax_t bytes = 0;
};

TFiles FilesBelow(const fs::path& folder)
{
    TFiles files;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->is_regular_file(ec)) {
            files.sizes.push_back(it->file_size(ec));
            files.bytes += files.sizes.back();
        }
    }
    return files;
}

std::vector<std::uintmax_t> ReadSizes(const char* file)
{
    std::vector<std::uintmax_t> sizes;
    std::ifstream in(file);
    for (std::uintmax_t size = 0; in >> size;)
        sizes.push_back(size);
    return sizes;
}

std::string FileName(const fs::path& folder, size_t i)
{
    return (folder / ("f" + std::to_string(i) + ".h")).string();
}

// ---- the children

// cppgen_bench --plain <sizes file> <folder>: open, write, close.
int PlainRun(char** argv)
{
    const std::vector<std::uintmax_t> sizes = ReadSizes(argv[2]);
    for (size_t i = 0; i < sizes.size(); ++i) {
        const std::string text(sizes[i], 'x');
        const std::string path = FileName(argv[3], i);
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        const bool written = fd >= 0 && ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
        if (fd >= 0)
            ::close(fd);
        if (!written)
            return Fail("cannot write " + path);
    }
    return 0;
}

// cppgen_bench --durable <sizes file> <folder>: the generator's way, each
// file through an output file, all of them in one batch.
int DurableRun(char** argv)
{
    TSystem system(GetSystemInstance());
    if (system.Error())
        return Fail("the system object", system);
    const std::vector<std::uintmax_t> sizes = ReadSizes(argv[2]);
    TOutputBatch batch;
    for (size_t i = 0; i < sizes.size(); ++i) {
        TOutputFile file(FileName(argv[3], i).c_str());
        if (!file.Open(system, Yes, Yes))
            return Fail("opening an output file", file);
        file.out << std::string(sizes[i], 'x');
        if (!file.Close(0))
            return Fail("closing an output file", file);
    }
    return batch.Commit() ? 0 : Fail("the batch's commit", batch);
}

// The run's messages and build tags, then the repository in `folder`; null
// after a failure, which is told.
std::unique_ptr<TZorvaneDaoDatabase> OpenRepository(TSystem& system, const fs::path& folder, bool create)
{
    if (!system.Error())
        system.LoadESPSubSystem();
    if (system.Error()) {
        Fail("the system object", system);
        return nullptr;
    }
    TBuildTagDatabase::SetInstance(new TBuildTagDatabase(&system), 1);
    TDbAlias alias;
    alias.strName = "Bench";
    alias.strDatabaseDir = folder.c_str();
    auto db = std::make_unique<TZorvaneDaoDatabase>(&system);
    if (!db->AttachToAlias(alias) || (create && !db->Create()) || !db->Open(0, 0, nullptr)) {
        Fail("the repository", *db);
        return nullptr;
    }
    return db;
}

// cppgen_bench --gen <repository folder> <class list file> <folder>: the
// header and source of every class, with the tool's defaults but the legal
// text, into the (empty) folder.
int GenRun(char** argv)
{
    TSystem system(GetSystemInstance());
    auto db = OpenRepository(system, argv[2], false);
    if (!db)
        return 1;
    TClassRefList list;
    std::ifstream in(argv[3]);
    for (std::string line; std::getline(in, line);)
        list.Add(const_cast<char*>(line.c_str()), 1);
    TCppOptions options;
    options.LegalTemplate = "";
    options.CreateOutputDir = Yes;
    options.OverwriteModified = Yes;
    if (::chdir(argv[4]) != 0)
        return Fail(std::string("cannot enter ") + argv[4]);
    TCppEngine engine(db.get(), &options, nullptr, 0);
    if (!engine.Run(&list) || engine.Error())
        return Fail("generating", engine);
    return 0;
}

// ---- the parent

// A folder emptied before each run, outside its figures.
std::function<void()> Emptied(const fs::path& folder)
{
    return [folder] {
        std::error_code ec;
        fs::remove_all(folder, ec);
        fs::create_directories(folder, ec);
    };
}

void Line(const char* what, const TChildCost& cost, const TFiles& files, const char* note)
{
    std::printf("%-16s %8.3f s %8.3f s %6.1f MiB %6.1f MiB %7zu %10ju  %s\n", what, cost.cpuSeconds, cost.wallSeconds,
        cost.peakKiB / 1024.0, cost.pssKiB / 1024.0, files.sizes.size(), files.bytes, note);
}

void RatioLine(const char* what, const TChildCost& of, const TChildCost& to)
{
    std::printf("ratio %-26s processor %6.2f  wall %6.2f\n", what, Ratio(of.cpuSeconds, to.cpuSeconds),
        Ratio(of.wallSeconds, to.wallSeconds));
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 5 && std::string(argv[1]) == "--gen")
        return GenRun(argv);
    if (argc == 4 && std::string(argv[1]) == "--plain")
        return PlainRun(argv);
    if (argc == 4 && std::string(argv[1]) == "--durable")
        return DurableRun(argv);
    const int wanted = argc > 1 ? std::atoi(argv[1]) : 600;
    const int sets = wanted > 0 ? (wanted + cppfixture::kClasses - 1) / cppfixture::kClasses : 1;
    const int classes = sets * cppfixture::kClasses;

    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/zrvn-cppbench-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) {
        std::perror("cppgen_bench: mkdtemp");
        return 1;
    }
    const fs::path root(pattern);
    struct Cleanup {
        fs::path path;
        ~Cleanup()
        {
            std::error_code ignored;
            fs::remove_all(path, ignored);
        }
    } cleanup{root};
    fs::create_directories(root / "config");
    fs::create_directories(root / "db");
    ::setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);

    // The repository and the class list, made once.
    double storeTime = 0;
    {
        TSystem system(GetSystemInstance());
        auto db = OpenRepository(system, root / "db", true);
        if (!db)
            return 1;
        std::ofstream list(root / "classes.lst");
        const auto storeStart = Clock::now();
        for (int s = 0; s < sets; ++s) {
            for (const TClassBuilder& b : cppfixture::MakeSet(1 + s * cppfixture::kClasses, std::to_string(s))) {
                if (!db->BeginTrans() || !b.Store(*db) || !db->CommitTrans())
                    return Fail("storing a class", *db);
                list << '+' << static_cast<const char*>(b.Class().QualifiedName()) << '@'
                     << static_cast<unsigned long>(b.Class().cid) << '\n';
            }
        }
        storeTime = std::chrono::duration<double>(Clock::now() - storeStart).count();
        db->Close();
        if (!list.flush())
            return Fail("cannot write the class list");
    }

    // One generator run outside the figures gives the sizes of the files
    // that the baselines write.
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    const fs::path gen = root / "gen", plain = root / "plain", durable = root / "durable";
    const TChildCommand genCommand{
        {self, "--gen", (root / "db").string(), (root / "classes.lst").string(), gen.string()}, {}, Emptied(gen)};
    if (!RunChild(genCommand).Ran())
        return Fail("the generator's first run failed");
    const TFiles first = FilesBelow(gen);
    if (first.sizes.size() != 2 * static_cast<size_t>(classes))
        return Fail("the generator wrote " + std::to_string(first.sizes.size()) + " files for " +
                    std::to_string(classes) + " classes, not a header and a source each");
    {
        std::ofstream out(root / "sizes");
        for (std::uintmax_t size : first.sizes)
            out << size << '\n';
        if (!out.flush())
            return Fail("cannot write the sizes");
    }

    const std::string sizes = (root / "sizes").string();
    const std::vector<TChildCommand> commands = {genCommand,
        {{self, "--plain", sizes, plain.string()}, {}, Emptied(plain)},
        {{self, "--durable", sizes, durable.string()}, {}, Emptied(durable)}};
    const int rounds = BenchRounds(3);
    const std::vector<TChildCost> costs = RunInTurn(commands, rounds);
    for (size_t i = 0; i < costs.size(); ++i) {
        if (!costs[i].Ran())
            return Fail("a run failed: " + commands[i].argv[1]);
    }
    const TFiles genFiles = FilesBelow(gen), plainFiles = FilesBelow(plain), durableFiles = FilesBelow(durable);
    if (genFiles.sizes.size() != first.sizes.size() || genFiles.bytes != first.bytes)
        return Fail("the generator's runs wrote different files");

    std::printf("classes          %d (stored in %.3f s), best of %d rounds\n", classes, storeTime, rounds);
    std::printf(
        "%-16s %10s %10s %10s %10s %7s %10s\n", "", "processor", "wall", "peak RSS", "sum PSS", "files", "bytes");
    Line("generator", costs[0], genFiles, "header and source of every class into an empty folder");
    Line("durable writes", costs[2], durableFiles, "the same sizes as the generator writes them (one batch)");
    Line("plain writes", costs[1], plainFiles, "the same sizes: open, write, close");
    std::printf("generator        %.0f classes/s of processor time\n", Ratio(classes, costs[0].cpuSeconds));
    RatioLine("generator / durable writes", costs[0], costs[2]);
    RatioLine("generator / plain writes", costs[0], costs[1]);
    return 0;
}
