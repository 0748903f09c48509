// The C++ generator's throughput: the header and source of every class of a
// repository of several hundred classes (on SQLite), against writing the
// same number of files of the same sizes, once as plain writes (the page
// cache) and once through the output file the generator uses (temporary
// file, sync, atomic rename: the disk's limit for files that may not be
// lost). Prints the times, the ratios and the classes per second.
//
//   cppgen_bench [classes]        (default 600; rounded up to whole sets of 6)
//
// Works in a private folder under $TMPDIR (or /tmp), removed at the end; the
// per-user folder of the run lies there too.
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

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

double Seconds(Clock::time_point from)
{
    return std::chrono::duration<double>(Clock::now() - from).count();
}

int Fail(const char* what, ESP& esp)
{
    std::fprintf(stderr, "cppgen_bench: %s failed with status %d\n", what, esp.Status());
    return 1;
}

// The sizes of the regular files below `folder`.
std::vector<std::uintmax_t> FileSizes(const fs::path& folder)
{
    std::vector<std::uintmax_t> sizes;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file())
            sizes.push_back(entry.file_size());
    }
    return sizes;
}

// Plain writes: open, write, close.
double WritePlain(const fs::path& folder, const std::vector<std::uintmax_t>& sizes)
{
    fs::create_directories(folder);
    const auto start = Clock::now();
    for (size_t i = 0; i < sizes.size(); ++i) {
        const std::string text(sizes[i], 'x');
        const std::string path = (folder / ("f" + std::to_string(i) + ".h")).string();
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0 || ::write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size()))
            std::fprintf(stderr, "cppgen_bench: cannot write %s\n", path.c_str());
        if (fd >= 0)
            ::close(fd);
    }
    return Seconds(start);
}

// The generator's way: the suite's output file (temporary file, sync, rename).
double WriteDurable(TSystem& system, const fs::path& folder, const std::vector<std::uintmax_t>& sizes)
{
    fs::create_directories(folder);
    const auto start = Clock::now();
    for (size_t i = 0; i < sizes.size(); ++i) {
        TOutputFile file((folder / ("f" + std::to_string(i) + ".h")).c_str());
        if (!file.Open(system, Yes, Yes)) {
            std::fprintf(stderr, "cppgen_bench: cannot open %s\n", file.Path());
            continue;
        }
        file.out << std::string(sizes[i], 'x');
        file.Close(0);
    }
    return Seconds(start);
}

}  // namespace

int main(int argc, char** argv)
{
    const int wanted = argc > 1 ? std::atoi(argv[1]) : 600;
    const int sets = wanted > 0 ? (wanted + cppfixture::kClasses - 1) / cppfixture::kClasses : 1;

    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/zrvn-cppbench-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) {
        std::perror("cppgen_bench: mkdtemp");
        return 1;
    }
    const fs::path root(pattern);
    fs::create_directories(root / "config");
    fs::create_directories(root / "db");
    fs::create_directories(root / "gen");
    ::setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);

    int result = 0;
    {
        TSystem system(GetSystemInstance());
        if (!system.Error())
            system.LoadESPSubSystem();
        if (system.Error())
            return Fail("the system object", system);
        TBuildTagDatabase::SetInstance(new TBuildTagDatabase(&system), 1);

        TDbAlias alias;
        alias.strName = "Bench";
        alias.strDatabaseDir = (root / "db").c_str();
        TZorvaneDaoDatabase db(&system);
        if (!db.AttachToAlias(alias) || !db.Create() || !db.Open(0, 0, nullptr))
            return Fail("the repository", db);

        TClassRefList list;
        const auto storeStart = Clock::now();
        for (int s = 0; s < sets; ++s) {
            for (const TClassBuilder& b : cppfixture::MakeSet(1 + s * cppfixture::kClasses, std::to_string(s))) {
                if (!db.BeginTrans() || !b.Store(db) || !db.CommitTrans())
                    return Fail("storing a class", db);
                String entry("+");
                entry << b.Class().QualifiedName() << '@' << static_cast<unsigned long>(b.Class().cid);
                list.Add(entry);
            }
        }
        const double storeTime = Seconds(storeStart);
        const int classes = sets * cppfixture::kClasses;

        TCppOptions options;
        options.LegalTemplate = "";
        options.CreateOutputDir = Yes;
        options.OverwriteModified = Yes;
        if (::chdir((root / "gen").c_str()) != 0) {
            std::perror("cppgen_bench: chdir");
            return 1;
        }
        const auto genStart = Clock::now();
        {
            TCppEngine engine(&db, &options, nullptr, 0);
            if (!engine.Run(&list) || engine.Error())
                return Fail("generating", engine);
        }
        const double genTime = Seconds(genStart);

        const std::vector<std::uintmax_t> sizes = FileSizes(root / "gen");
        std::uintmax_t bytes = 0;
        for (std::uintmax_t n : sizes)
            bytes += n;
        const double plainTime = WritePlain(root / "plain", sizes);
        const double durableTime = WriteDurable(system, root / "durable", sizes);

        std::printf("classes            %d (stored in %.3f s)\n", classes, storeTime);
        std::printf("files              %zu, %ju bytes\n", sizes.size(), bytes);
        std::printf("generator          %.3f s, %.0f classes/s\n", genTime, classes / genTime);
        std::printf("durable writes     %.3f s (temporary file, sync, rename)\n", durableTime);
        std::printf("plain writes       %.3f s\n", plainTime);
        std::printf("ratio to durable   %.2f\n", genTime / durableTime);
        std::printf("ratio to plain     %.2f\n", genTime / plainTime);
        db.Close();
    }
    if (::chdir("/") != 0)
        result = 1;
    std::error_code ignored;
    fs::remove_all(root, ignored);
    return result;
}
