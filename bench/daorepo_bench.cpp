// The repository's benchmark.
//
//     daorepo_bench <input.dx> <output.dx>
//     daorepo_bench --once <input.dx>
//     daorepo_bench --once-raw <input.dx>
//
// The second form imports the file once into a fresh repository and ends,
// for a profiler to watch one import alone; the third imports it, then
// inserts its rows once the raw way (into the file `raw-once.db` of the
// scratch folder) and ends, for a profiler to watch the raw insert beside
// the import (`RawInsert` alone, or every call after that file's open).
//
// Imports the DX file into a fresh repository file by class name (through
// the DX reader and the update engine, as every import stores it), inserts
// the same rows into a new SQLite file with the same tables by plain
// prepared INSERTs in one transaction (each side's time ends with its file
// closed), exports every class into the output
// DX file (against plain SELECTs of the same rows written to a file),
// imports that export, which carries the class ids, into another fresh
// repository, and last imports the input 1, 2 and 4 times over (renamed
// copies) to show how the cost grows. The imports and the raw insert run
// in turn for a number of rounds, the export and the select three times a
// round, and so do the three grown imports after them; each is given as its
// best time. Prints the times and
// the ratios: the machine is shared, so the ratios say more than the times.
// Each time is given twice: as it passed on
// the clock and as the processor time the process used (which leaves out
// the waits for a processor that other work on a busy machine causes, and
// the waits for the disk). The repositories, the raw files and the per-user
// folder of the run live in a scratch folder under $TMPDIR (or /tmp) that
// is removed at the end.
#include <stdlib.h>
#include <sys/resource.h>
#include <time.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "benchrepo.h"
#include "childrun.h"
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

// The processor time of the process so far, in user and in system mode,
// for the forms that run each side once.
struct ProcessorSplit {
    double user = 0, system = 0;
    long faults = 0;
};
ProcessorSplit ProcessorNow()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return {seconds(usage.ru_utime), seconds(usage.ru_stime), usage.ru_minflt};
}
void PrintSplit(const char* label, const ProcessorSplit& before)
{
    const ProcessorSplit now = ProcessorNow();
    std::printf("%-6s user %.3f s, system %.3f s, %ld page faults\n", label, now.user - before.user,
        now.system - before.system, now.faults - before.faults);
}

int Fail(const std::string& what)
{
    std::fprintf(stderr, "daorepo_bench: %s\n", what.c_str());
    return 1;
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

// Imports `file` and closes the repository, as the raw insert closes its
// file: the last write-ahead log is written back into the file at the close,
// and the time of each side holds it.
bool ImportAndClose(TSystem& system, TZorvaneDaoDatabase& db, const char* file, std::string& error)
{
    if (!Import(system, db, file, error))
        return false;
    if (!db.Close()) {
        error = "cannot close the repository: " + Why(db);
        return false;
    }
    return true;
}

// Imports `file` into a fresh repository in `folder`: the time, or a wall
// time < 0.
Timing TimedImport(TSystem& system, const std::string& folder, const char* file, std::string& error)
{
    auto db = NewRepository(system, folder, error);
    if (!db)
        return Timing();
    bool ok = false;
    Timing t = Seconds([&] { return ImportAndClose(system, *db, file, error); }, ok);
    return ok ? t : Timing();
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
        return Fail("usage: daorepo_bench <input.dx> <output.dx> | --once <input.dx> | --once-raw <input.dx>");
    const bool onlyOnce = std::string(argv[1]) == "--once";
    const bool rawOnce = std::string(argv[1]) == "--once-raw";
    const char* input = onlyOnce || rawOnce ? argv[2] : argv[1];
    const char* output = argv[2];

    // The run's scratch folder, with its own per-user folder.
    const TBenchScratch run("zrvn-daorepo-bench");
    if (run.Path().empty())
        return Fail("no scratch folder");
    const std::string& scratch = run.Path();

    TSystem system(GetSystemInstance());
    if (system.Error())
        return Fail("no system object: " + Why(system));

    std::string error;
    bool ok = false;
    if (onlyOnce) {
        const ProcessorSplit before = ProcessorNow();
        const Timing t = TimedImport(system, scratch + "/once", input, error);
        if (t.wall < 0)
            return Fail(error);
        Line("import", t, "once, by class name");
        PrintSplit("import", before);
        return 0;
    }
    if (rawOnce) {
        auto db = NewRepository(system, scratch + "/once", error);
        ProcessorSplit before = ProcessorNow();
        if (!db || !ImportAndClose(system, *db, input, error))
            return Fail(error);
        PrintSplit("import", before);
        TRepositoryRows rows;
        if (!db->Open(0, 0, nullptr) || !ReadAllRows(*db, rows))
            return Fail("cannot read the rows back: " + Why(*db));
        before = ProcessorNow();
        const Timing t = Seconds([&] { return RawInsert(db->GetName(), scratch + "/raw-once.db", rows, error); }, ok);
        if (!ok)
            return Fail("raw insert failed: " + error);
        Line("raw", t, "once, the rows of the import");
        PrintSplit("raw", before);
        return 0;
    }
    // Rounds 1-3 below run kRounds times in turn and each time is the best
    // of its rounds: the machine's speed changes from second to second, and
    // taking turns lets every phase meet the same changes. With three rounds
    // the export's ratio moved by half between runs; with nine the import's
    // moved by a fifth on a machine loaded by other builds, with fifteen it
    // stays within a tenth ($ZRVN_BENCH_ROUNDS asks for others).
    const int kRounds = BenchRounds(15);
    const int kExportTurns = 3;
    Timing importTime, rawTime, exportTime, selectTime, idTime;
    auto best = [](Timing& kept, const Timing& t) {
        if (kept.wall < 0 || t.wall < kept.wall)
            kept.wall = t.wall;
        if (kept.cpu < 0 || t.cpu < kept.cpu)
            kept.cpu = t.cpu;
    };
    TRepositoryRows rows;
    for (int round = 0; round < kRounds; ++round) {
        const std::string tag = std::to_string(round);
        // 1. By class name: the DX file as given.
        auto db = NewRepository(system, scratch + "/byname" + tag, error);
        if (!db)
            return Fail(error);
        best(importTime, Seconds([&] { return ImportAndClose(system, *db, input, error); }, ok));
        if (!ok)
            return Fail(error);
        if (!db->Open(0, 0, nullptr))
            return Fail("cannot open the repository again: " + Why(*db));

        if (round == 0 && !ReadAllRows(*db, rows))
            return Fail("cannot read the rows back: " + Why(*db));
        const std::string rawFile = scratch + "/raw" + tag + ".db";
        best(rawTime, Seconds([&] { return RawInsert(db->GetName(), rawFile, rows, error); }, ok));
        if (!ok)
            return Fail("raw insert failed: " + error);

        // 2. Export, against a plain SELECT of the same rows into a file,
        // in turn several times a round: each takes a fraction of an import,
        // and their best times settle only over many turns.
        for (int turn = 0; turn < kExportTurns; ++turn) {
            best(exportTime, Seconds([&] { return Export(*db, rows, output, error); }, ok));
            if (!ok)
                return Fail(error);
            best(selectTime, Seconds([&] { return RawSelect(rawFile, scratch + "/select.txt", error); }, ok));
            if (!ok)
                return Fail("raw select failed: " + error);
        }
        db.reset();

        // 3. With class ids: the export imported into a fresh repository.
        Timing t = TimedImport(system, scratch + "/byid" + tag, output, error);
        if (t.wall < 0)
            return Fail(error);
        best(idTime, t);
    }

    std::printf("%zu classes, %zu member functions, %zu data rows, %zu text items: %zu rows (best of %d rounds; the "
                "export and the select of %d)\n",
        rows.classes.size(), rows.members.size(), rows.data.size(), rows.texts.size(), rows.Count(), kRounds,
        kRounds * kExportTurns);
    Line("import", importTime, "by class name: DX reader and update engine");
    Line("import", idTime, "with class ids (the export below)");
    Line("raw", rawTime, "the same rows by prepared INSERTs in one transaction");
    Ratio("import by name", importTime, rawTime, "raw");
    Ratio("import with ids", idTime, rawTime, "raw");
    Line("export", exportTime, std::string("every class into ") + output);
    Line("select", selectTime, "the same rows by plain SELECTs into a file");
    Ratio("export", exportTime, selectTime, "select");
    std::error_code sizeError;
    std::printf("output: the export %ju bytes of DX, the select %ju bytes of rows\n",
        static_cast<uintmax_t>(std::filesystem::file_size(output, sizeError)),
        static_cast<uintmax_t>(std::filesystem::file_size(scratch + "/select.txt", sizeError)));

    // 4. Growth: the corpus 1, 2 and 4 times (renamed copies), by name,
    // each the best of its rounds, run in turn like the phases above.
    const int sizes[] = {1, 2, 4};
    Timing scaledTime[3];
    for (int i = 0; i < 3; ++i) {
        const std::string scaled = scratch + "/scaled" + std::to_string(sizes[i]) + ".dx";
        if (!ScaledCopy(input, sizes[i], scaled, error))
            return Fail(error);
    }
    for (int round = 0; round < kRounds; ++round) {
        for (int i = 0; i < 3; ++i) {
            const std::string name = "/scaled" + std::to_string(sizes[i]);
            const std::string scaled = scratch + name + ".dx";
            Timing t = TimedImport(system, scratch + name + "-" + std::to_string(round), scaled.c_str(), error);
            if (t.wall < 0)
                return Fail(error);
            best(scaledTime[i], t);
            std::filesystem::remove_all(scratch + name + "-" + std::to_string(round));
        }
    }
    const Timing& once = scaledTime[0];
    for (int i = 0; i < 3; ++i) {
        const Timing& t = scaledTime[i];
        std::printf("scale  %dx %9.3f s  (cpu %7.3f s)  (%.2f of the 1x time per copy; cpu %.2f)\n", sizes[i], t.wall,
            t.cpu, once.wall > 0 ? t.wall / once.wall / sizes[i] : 0.0,
            once.cpu > 0 ? t.cpu / once.cpu / sizes[i] : 0.0);
    }
    return 0;
}
