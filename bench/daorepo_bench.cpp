// The repository's benchmark.
//
//     daorepo_bench <input.dx> <output.dx>
//
// Imports the DX file into a fresh repository file (through the DX reader and
// the update engine, one transaction per class as every import stores it),
// exports every class again into the output DX file, and inserts the same
// rows into a new SQLite file with the same tables by plain prepared INSERTs
// in one transaction. Prints the three times and the ratio of the import to
// that raw insert: the machine is shared, so the ratio says more than the
// times. The repository, the raw file and the per-user folder of the run live
// in a scratch folder under $TMPDIR (or /tmp) that is removed at the end.
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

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

std::string Why(const ESP& esp)
{
    std::string text = "status " + std::to_string(esp.Status());
    if (esp.LocMsg())
        text += std::string(" at ") + esp.LocMsg();
    if (esp.DiagMsg())
        text += std::string(": ") + esp.DiagMsg();
    return text;
}

int Fail(const std::string& what)
{
    std::fprintf(stderr, "daorepo_bench: %s\n", what.c_str());
    return 1;
}

bool Import(TSystem& system, TZorvaneDatabase& db, const char* file, std::string& error)
{
    TReader reader(file, nullptr);
    if (reader.Error()) {
        error = "cannot read " + std::string(file) + " (" + Why(reader) + ")";
        return false;
    }
    TUpdateEngine engine(&db);
    TImportEngine import(&system, &reader, &engine, nullptr, 0);
    if (!import.Run()) {
        error = "import failed, " + Why(import);
        return false;
    }
    return true;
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

    TDbAlias alias;
    alias.strName = "bench";
    alias.strDatabaseDir = scratch.c_str();
    TZorvaneDaoDatabase db(&system);
    if (!db.AttachToAlias(alias) || !db.Create() || !db.Open(0, 0, nullptr))
        return Fail("no repository: " + Why(db));

    std::string error;
    bool ok = false;
    double importTime = Seconds([&] { return Import(system, db, input, error); }, ok);
    if (!ok)
        return Fail(error);

    TRepositoryRows rows;
    if (!ReadAllRows(db, rows))
        return Fail("cannot read the rows back: " + Why(db));
    double rawTime = Seconds([&] { return RawInsert(db.GetName(), scratch + "/raw.db", rows, error); }, ok);
    if (!ok)
        return Fail("raw insert failed: " + error);

    double exportTime = Seconds([&] { return Export(db, rows, output, error); }, ok);
    if (!ok)
        return Fail(error);

    std::printf("%zu classes, %zu member functions, %zu data rows, %zu text items: %zu rows\n", rows.classes.size(),
        rows.members.size(), rows.data.size(), rows.texts.size(), rows.Count());
    std::printf("import %9.3f s  DX reader and update engine, one transaction per class\n", importTime);
    std::printf("raw    %9.3f s  the same rows by prepared INSERTs in one transaction\n", rawTime);
    std::printf("ratio  %9.1f    import / raw\n", rawTime > 0 ? importTime / rawTime : 0.0);
    std::printf("export %9.3f s  every class into %s\n", exportTime, output);
    return 0;
}
