// The repository's benchmark.
//
//     daorepo_bench <input.dx> <output.dx>
//
// Imports the DX file into a fresh repository file by class name (through
// the DX reader and the update engine, as every import stores it), inserts
// the same rows into a new SQLite file with the same tables by plain
// prepared INSERTs in one transaction, exports every class into the output
// DX file (against plain SELECTs of the same rows written to a file),
// imports that export, which carries the class ids, into another fresh
// repository, and last imports the input 1, 2 and 4 times over (renamed
// copies) to show how the cost grows. Prints the times and the ratios: the
// machine is shared, so the ratios say more than the times. The repository, the raw file and the per-user folder of the run live
// in a scratch folder under $TMPDIR (or /tmp) that is removed at the end.
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "benchrepo.h"
#include "daorepo/daodatabase.h"
#include "kernel/dbalias.h"
#include "kernel/linereader.h"
#include "kernel/pathname.h"
#include "kernel/system.h"
#include "model/classref.h"
#include "model/dxreader.h"
#include "model/dxwriter.h"
#include "model/updateengine.h"
#include "rawbaseline.h"

namespace {

double Seconds(const std::function<bool()>& work, bool& ok)
{
    auto start = std::chrono::steady_clock::now();
    ok = work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

int Fail(const std::string& what)
{
    std::fprintf(stderr, "daorepo_bench: %s\n", what.c_str());
    return 1;
}

// Every class, in class id order, into one DX file.
bool Export(TZorvaneDatabase& db, const TRepositoryRows& rows, const char* file, std::string& error)
{
    TClassRefList list;
    for (const TClassRecord& row : rows.classes) {
        String entry("+");
        entry += row.QualifiedName();
        entry += "@";
        entry << static_cast<unsigned long>(row.cid);
        list.Add(entry.C_Str(), 1);
    }
    std::error_code ec;
    TExportOptions options;
    options.OutputFile = std::filesystem::absolute(file, ec).c_str();
    options.Overwrite = Yes;
    options.CreateDirectory = Yes;
    TExportEngine engine(&db, &options, nullptr, 0);
    if (!engine.Run(&list)) {
        error = "export failed, " + Why(engine);
        return false;
    }
    return true;
}

// A copy of the DX file `input` holding it `times` times, the classes of the
// k-th copy renamed with the suffix "_k" (k > 0), so that each is new.
bool ScaledCopy(const char* input, int times, const std::string& output, std::string& error)
{
    std::ifstream in(input, std::ios::binary);
    std::stringstream whole;
    whole << in.rdbuf();
    if (!in && !in.eof()) {
        error = "cannot read " + std::string(input);
        return false;
    }
    const std::string text = whole.str();
    std::ofstream out(output, std::ios::binary);
    for (int k = 0; k < times; ++k) {
        if (k == 0) {
            out << text;
            continue;
        }
        const std::string suffix = "_" + std::to_string(k);
        std::istringstream lines(text);
        std::string line;
        while (std::getline(lines, line)) {
            // +Class:"Name",Replace,Create
            const std::string start = "+Class:\"";
            if (line.compare(0, start.size(), start) == 0) {
                std::size_t close = line.find('"', start.size());
                if (close != std::string::npos)
                    line.insert(close, suffix);
            }
            out << line << '\n';
        }
    }
    out.close();
    if (!out) {
        error = "cannot write " + output;
        return false;
    }
    return true;
}

// A fresh repository file in `folder`, open.
std::unique_ptr<TZorvaneDaoDatabase> NewRepository(TSystem& system, const std::string& folder, std::string& error)
{
    std::filesystem::create_directories(folder);
    TDbAlias alias;
    alias.strName = "bench";
    alias.strDatabaseDir = folder.c_str();
    auto db = std::make_unique<TZorvaneDaoDatabase>(&system);
    if (!db->AttachToAlias(alias) || !db->Create() || !db->Open(0, 0, nullptr)) {
        error = "no repository: " + Why(*db);
        return nullptr;
    }
    return db;
}

// Imports `file` into a fresh repository in `folder`: the seconds, or < 0.
double TimedImport(TSystem& system, const std::string& folder, const char* file, std::string& error)
{
    auto db = NewRepository(system, folder, error);
    if (!db)
        return -1;
    bool ok = false;
    double seconds = Seconds([&] { return Import(system, *db, file, error); }, ok);
    return ok ? seconds : -1;
}

void Ratio(const char* what, double time, double baseline, const char* baselineName)
{
    std::printf("ratio  %9.1f    %s / %s\n", baseline > 0 ? time / baseline : 0.0, what, baselineName);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
        return Fail("usage: daorepo_bench <input.dx> <output.dx>");
    const char* input = argv[1];
    const char* output = argv[2];

    const char* tmp = getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/zrvn-daorepo-bench-XXXXXX";
    if (!mkdtemp(pattern.data()))
        return Fail("no scratch folder");
    std::string scratch = pattern;
    struct Cleanup {
        std::string path;
        ~Cleanup()
        {
            std::error_code ec;
            std::filesystem::remove_all(path, ec);
        }
    } cleanup{scratch};
    // The run's own per-user folder: nothing reaches the user's profile.
    setenv("XDG_CONFIG_HOME", (scratch + "/config").c_str(), 1);

    TSystem system(GetSystemInstance());
    if (system.Error())
        return Fail("no system object: " + Why(system));

    std::string error;
    bool ok = false;
    // 1. By class name: the DX file as given.
    auto db = NewRepository(system, scratch + "/byname", error);
    if (!db)
        return Fail(error);
    double importTime = Seconds([&] { return Import(system, *db, input, error); }, ok);
    if (!ok)
        return Fail(error);

    TRepositoryRows rows;
    if (!ReadAllRows(*db, rows))
        return Fail("cannot read the rows back: " + Why(*db));
    const std::string rawFile = scratch + "/raw.db";
    double rawTime = Seconds([&] { return RawInsert(db->GetName(), rawFile, rows, error); }, ok);
    if (!ok)
        return Fail("raw insert failed: " + error);

    // 2. Export, against a plain SELECT of the same rows into a file.
    double exportTime = Seconds([&] { return Export(*db, rows, output, error); }, ok);
    if (!ok)
        return Fail(error);
    double selectTime = Seconds([&] { return RawSelect(rawFile, scratch + "/select.txt", error); }, ok);
    if (!ok)
        return Fail("raw select failed: " + error);
    db.reset();

    // 3. With class ids: the export imported into a fresh repository.
    double idTime = TimedImport(system, scratch + "/byid", output, error);
    if (idTime < 0)
        return Fail(error);

    std::printf("%zu classes, %zu member functions, %zu data rows, %zu text items: %zu rows\n", rows.classes.size(),
        rows.members.size(), rows.data.size(), rows.texts.size(), rows.Count());
    std::printf("import %9.3f s  by class name: DX reader and update engine\n", importTime);
    std::printf("import %9.3f s  with class ids (the export below)\n", idTime);
    std::printf("raw    %9.3f s  the same rows by prepared INSERTs in one transaction\n", rawTime);
    Ratio("import by name", importTime, rawTime, "raw");
    Ratio("import with ids", idTime, rawTime, "raw");
    std::printf("export %9.3f s  every class into %s\n", exportTime, output);
    std::printf("select %9.3f s  the same rows by plain SELECTs into a file\n", selectTime);
    Ratio("export", exportTime, selectTime, "select");

    // 4. Growth: the corpus 1, 2 and 4 times (renamed copies), by name.
    double once = 0;
    for (int times : {1, 2, 4}) {
        const std::string scaled = scratch + "/scaled" + std::to_string(times) + ".dx";
        if (!ScaledCopy(input, times, scaled, error))
            return Fail(error);
        double seconds = TimedImport(system, scratch + "/scaled" + std::to_string(times), scaled.c_str(), error);
        if (seconds < 0)
            return Fail(error);
        if (times == 1)
            once = seconds;
        std::printf("scale  %dx %9.3f s  (%.2f of the 1x time per copy)\n", times, seconds,
            once > 0 ? seconds / once / times : 0.0);
        std::filesystem::remove(scaled);
    }
    return 0;
}
