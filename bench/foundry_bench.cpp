// The class foundry's project window over a project of 1,700 classes on a
// repository on SQLite: opening the project (every row read from the
// repository and shown) and sorting it by every key of the list, against a
// raw SQLite select of the same class rows, one prepared select by class id
// per row as the window reads them; and saving the open project, in the
// details view and in the large icon view (icon positions stored), with the
// wall time of the save beside its processor time.
//
// All run in this process, in turn, round after round, offscreen; the
// benchmark prints the best time of each and the ratio of opening to raw.
//
//   foundry_bench [classes]
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <QApplication>

#include "foundry/projectwindow.h"
#include "foundrybench_host.h"
#include "support/model/class_builder.h"

namespace fs = std::filesystem;

namespace {

constexpr int kDefaultClasses = 1700;
constexpr int kRounds = 7;
// The list's sort keys: status, selection, type, then the eight columns.
constexpr int kFirstKey = TZorvaneMDIListView::SortByStatus;
constexpr int kLastKey = 7;

// Stores `count` classes with varied names, times and lock states in one
// transaction, and writes the project file that lists them all.
bool MakeRepositoryAndProject(TZorvaneDatabase& db, int count, const std::string& project)
{
    if (!db.BeginTrans())
        return false;
    std::ofstream out(project);
    out << "[Class List]\nCount=" << count << "\n";
    for (int i = 0; i < count; ++i) {
        const unsigned cid = static_cast<unsigned>(i + 1);
        const std::string name = "ns" + std::to_string(i % 13) + "::Class" + std::to_string((i * 7919) % count);
        TClassBuilder cls(cid, name.c_str());
        cls.Class().Lock(static_cast<LOCKSTATE>(i % 4));
        cls.Class().tsModifyTime = 1000000 + (i * 104729) % 50000;
        cls.Class().tsCreateTime = 900000 + i;
        if (!cls.Store(db)) {
            db.Rollback();
            return false;
        }
        out << i << "=-" << name << "@" << cid << "\n";
    }
    return db.CommitTrans() != 0 && static_cast<bool>(out);
}

// Opens the project, sorts it by every key and closes it; the rows shown.
int OpenAndSort(TFoundryFrame& frame, const std::string& project)
{
    frame.Open(project.c_str(), nullptr);
    TProjectWindow* window = frame.FindProjectWindow(project.c_str());
    if (window == nullptr)
        return -1;
    const int rows = window->GetList().GetItemCount();
    for (int key = kFirstKey; key <= kLastKey; ++key) {
        window->SetSortColumn(key);
        window->Sort();
    }
    window->Close();
    return rows;
}

struct TSaveTimes {
    double processor = 1e9;
    double wall = 1e9;
};

// Saves the open project in the view `mode` (the window marked changed
// first); the entries the saved file lists, -1 when the save failed.
int SaveIn(TProjectWindow& window, LISTVIEWMODE mode, const std::string& project, TSaveTimes& best)
{
    window.GetList().SetViewMode(mode);
    window.Dirty(1);
    const double start = ProcessorSeconds();
    const auto wallStart = std::chrono::steady_clock::now();
    const int saved = window.Save();
    const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - wallStart;
    best.processor = std::min(best.processor, ProcessorSeconds() - start);
    best.wall = std::min(best.wall, wall.count());
    if (saved != 1)
        return -1;
    std::ifstream in(project);
    int entries = 0;
    for (std::string line; std::getline(in, line);)
        entries += !line.empty() && line[0] >= '0' && line[0] <= '9' && line.find('=') != std::string::npos;
    return entries;
}

// The baseline: each class row selected by its id; the rows read.
int RawSelectById(const std::string& file, int count)
{
    sqlite3* db = nullptr;
    sqlite3_stmt* stmt = nullptr;
    int rows = -1;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, "SELECT * FROM \"Class\" WHERE cid = ?", -1, &stmt, nullptr) == SQLITE_OK) {
        rows = 0;
        for (int cid = 1; cid <= count; ++cid) {
            sqlite3_bind_int(stmt, 1, cid);
            while (sqlite3_step(stmt) == SQLITE_ROW)
                rows += sqlite3_column_count(stmt) > 0;
            sqlite3_reset(stmt);
        }
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return rows;
}

// The repository's SQLite file in `dir`.
std::string DatabaseFile(const fs::path& dir)
{
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(dir))
        if (entry.path().extension() == ".db")
            return entry.path().string();
    return {};
}

}  // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication qt(argc, argv);
    const int count = argc > 1 ? std::max(1, std::atoi(argv[1])) : kDefaultClasses;
    TFoundryBenchHost host("foundry_bench");
    if (!host.Start())
        return 1;
    TFoundryFrame* frame = &host.Frame();
    const std::string project = host.At("bench.zpj");
    if (!MakeRepositoryAndProject(host.Database(), count, project)) {
        std::fprintf(stderr, "foundry_bench: the repository could not be filled\n");
        return 1;
    }
    const std::string file = DatabaseFile(host.At("repo"));

    double window = 1e9, raw = 1e9;
    int shown = 0, selected = 0;
    for (int round = 0; round < kRounds; ++round) {
        double start = ProcessorSeconds();
        shown = OpenAndSort(*frame, project);
        window = std::min(window, ProcessorSeconds() - start);
        start = ProcessorSeconds();
        selected = RawSelectById(file, count);
        raw = std::min(raw, ProcessorSeconds() - start);
    }
    TSaveTimes details, icons;
    int savedDetails = -1, savedIcons = -1;
    frame->Open(project.c_str(), nullptr);
    if (TProjectWindow* open = frame->FindProjectWindow(project.c_str())) {
        for (int round = 0; round < kRounds; ++round) {
            savedDetails = SaveIn(*open, LVM_REPORT, project, details);
            savedIcons = SaveIn(*open, LVM_LARGEICONS, project, icons);
        }
        open->Close();
    }
    host.Close();
    const int boxes = host.Boxes();
    if (shown != count || selected != count || savedDetails != count || savedIcons != count || boxes != 0) {
        std::fprintf(stderr, "foundry_bench: %d rows shown, %d selected, %d and %d saved of %d, %d message boxes\n",
            shown, selected, savedDetails, savedIcons, count, boxes);
        return 1;
    }
    std::printf("project            %d classes, sorted by %d keys\n", count, kLastKey - kFirstKey + 1);
    std::printf("best of %2d rounds  processor\n", kRounds);
    std::printf("open and sort      %9.3f s\n", window);
    std::printf("raw select         %9.3f s\n", raw);
    std::printf("ratio to raw       %9.2f\n", raw > 0 ? window / raw : 0.0);
    std::printf("save, details      %9.3f s processor %9.3f s wall\n", details.processor, details.wall);
    std::printf("save, large icons  %9.3f s processor %9.3f s wall\n", icons.processor, icons.wall);
    return 0;
}
