// The class foundry's project window over projects on a repository on
// SQLite: opening the project (every row read from the repository and shown)
// and sorting it by every key of the list, against a raw SQLite select of the
// same class rows, one prepared select by class id per row as the window
// reads them; and saving each synthetic project, in the details view and in
// the large icon view (icon positions stored), with the wall time of the save
// beside its processor time, so that the growth of saving shows too.
//
// The projects: synthetic classes (1,700 by default), and the classes of a
// DX file when one is named (the suite's capture of the wx headers, say),
// each at 1, 2 and 4 times its size (the DX's classes copied under new
// names), so that the growth shows: opening grows linearly when the 4x
// project takes at most 4.5 times the 1x one.
//
// All run in this process, in turn, round after round, offscreen; the
// benchmark prints the best time of each, the ratio of opening to raw and
// the growth.
//
//   foundry_bench [classes] [input.dx]
#include <sqlite3.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <QApplication>

#include "benchrepo.h"
#include "foundry/projectwindow.h"
#include "foundrybench_host.h"
#include "support/model/class_builder.h"

namespace fs = std::filesystem;

namespace {

constexpr int kDefaultClasses = 1700;
constexpr int kRounds = 7;
// A save of 1,700 classes takes a few milliseconds: each timed sample is
// several saves in a row, as many as make the same count of rows saved at
// every size (40 saves of the 1x project, 10 of the 4x one), so that every
// sample is long enough to be measured steadily; the figure printed is one
// save's share of the best sample.
constexpr int kSavesOfTheLargest = 10;
constexpr int kSaveRounds = 5;
// The list's sort keys: status, selection, type, then the eight columns.
constexpr int kFirstKey = TZorvaneMDIListView::SortByStatus;
constexpr int kLastKey = 7;

// A class a project lists.
struct TListed {
    std::string name;
    unsigned cid;
};

// Stores `count` classes with varied names, times and lock states from
// class id `firstCid` on in one transaction; the classes stored.
std::vector<TListed> MakeClasses(TZorvaneDatabase& db, int count, unsigned firstCid)
{
    std::vector<TListed> listed;
    if (!db.BeginTrans())
        return {};
    for (int i = 0; i < count; ++i) {
        const unsigned cid = firstCid + static_cast<unsigned>(i);
        const std::string name = "ns" + std::to_string(i % 13) + "::Class" + std::to_string((i * 7919) % count);
        TClassBuilder cls(cid, name.c_str());
        cls.Class().Lock(static_cast<LOCKSTATE>(i % 4));
        cls.Class().tsModifyTime = 1000000 + (i * 104729) % 50000;
        cls.Class().tsCreateTime = 900000 + i;
        if (!cls.Store(db)) {
            db.Rollback();
            return {};
        }
        listed.push_back({name, cid});
    }
    return db.CommitTrans() != 0 ? listed : std::vector<TListed>{};
}

// Every class of the repository with a class id of `firstCid` or more.
std::vector<TListed> StoredClasses(TZorvaneDatabase& db, unsigned firstCid)
{
    std::vector<TListed> listed;
    TZorvaneDatabaseTable* table = db.GetClassTable();
    const TClassRecord* record = db.GetClassRecord();
    for (int ok = table->MoveFirst(); ok; ok = table->MoveNext()) {
        if (!table->GetRecord())
            return {};
        if (record->cid >= firstCid)
            listed.push_back({static_cast<const char*>(record->QualifiedName()), record->cid});
    }
    table->ClearError();
    return listed;
}

// The project file that lists the first `count` classes.
bool WriteProject(const std::string& project, const std::vector<TListed>& classes, size_t count)
{
    std::ofstream out(project);
    out << "[Class List]\nCount=" << count << "\n";
    for (size_t i = 0; i < count && i < classes.size(); ++i)
        out << i << "=-" << classes[i].name << "@" << classes[i].cid << "\n";
    return static_cast<bool>(out);
}

// Opens the project, sorts it by every key and closes it; the rows shown.
// The processor time of the sorts alone goes into `sorting`.
int OpenAndSort(TFoundryFrame& frame, const std::string& project, double& sorting)
{
    frame.Open(project.c_str(), nullptr);
    TProjectWindow* window = frame.FindProjectWindow(project.c_str());
    if (window == nullptr)
        return -1;
    const int rows = window->GetList().GetItemCount();
    const double start = ProcessorSeconds();
    for (int key = kFirstKey; key <= kLastKey; ++key) {
        window->SetSortColumn(key);
        window->Sort();
    }
    sorting = ProcessorSeconds() - start;
    window->Close();
    return rows;
}

struct TSaveTimes {
    double processor = 1e9;
    double user = 1e9;  // the processor time outside the kernel
    double wall = 1e9;
};

double UserSeconds()
{
    rusage use{};
    getrusage(RUSAGE_SELF, &use);
    return static_cast<double>(use.ru_utime.tv_sec) + static_cast<double>(use.ru_utime.tv_usec) / 1e6;
}

// Saves the open project in the view `mode` `saves` times in a row (the
// window marked changed before each); the entries the saved file lists, -1
// when a save failed.
int SaveIn(TProjectWindow& window, LISTVIEWMODE mode, int saves, const std::string& project, TSaveTimes& best)
{
    window.GetList().SetViewMode(mode);
    int failed = 0;
    const double start = ProcessorSeconds();
    const double userStart = UserSeconds();
    const auto wallStart = std::chrono::steady_clock::now();
    for (int i = 0; i < saves; ++i) {
        window.Dirty(1);
        failed += window.Save() != 1;
    }
    const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - wallStart;
    best.processor = std::min(best.processor, (ProcessorSeconds() - start) / saves);
    best.user = std::min(best.user, (UserSeconds() - userStart) / saves);
    best.wall = std::min(best.wall, wall.count() / saves);
    if (failed != 0)
        return -1;
    std::ifstream in(project);
    int entries = 0;
    for (std::string line; std::getline(in, line);)
        entries += !line.empty() && line[0] >= '0' && line[0] <= '9' && line.find('=') != std::string::npos;
    return entries;
}

// The baseline: each class row of the project selected by its id; the rows
// read.
int RawSelectById(const std::string& file, const std::vector<TListed>& classes, size_t count)
{
    sqlite3* db = nullptr;
    sqlite3_stmt* stmt = nullptr;
    int rows = -1;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, "SELECT * FROM \"Class\" WHERE cid = ?", -1, &stmt, nullptr) == SQLITE_OK) {
        rows = 0;
        for (size_t i = 0; i < count && i < classes.size(); ++i) {
            sqlite3_bind_int64(stmt, 1, classes[i].cid);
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

// One project's figures.
struct TProjectTimes {
    size_t classes = 0;
    double open = 1e9;  // open and sort, processor
    double sort = 1e9;  // the sorts alone
    double raw = 1e9;
    int shown = 0;
    int selected = 0;
};

}  // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication qt(argc, argv);
    int count = kDefaultClasses;
    const char* input = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]).find(".dx") != std::string::npos)
            input = argv[i];
        else
            count = std::max(1, std::atoi(argv[i]));
    }
    TFoundryBenchHost host("foundry_bench");
    if (!host.Start())
        return 1;
    TFoundryFrame* frame = &host.Frame();
    // The synthetic classes from class id 1 on, the DX's (four times over)
    // after them.
    const std::vector<TListed> synthetic = MakeClasses(host.Database(), 4 * count, 1);
    if (synthetic.size() != static_cast<size_t>(4 * count)) {
        std::fprintf(stderr, "foundry_bench: the repository could not be filled\n");
        return 1;
    }
    std::vector<TListed> corpus;
    if (input != nullptr) {
        const std::string scaled = host.At("scaled.dx");
        std::string error;
        if (!ScaledCopy(input, 4, scaled, error) || !Import(host.System(), host.Database(), scaled.c_str(), error)) {
            std::fprintf(stderr, "foundry_bench: %s\n", error.c_str());
            return 1;
        }
        corpus = StoredClasses(host.Database(), static_cast<unsigned>(4 * count + 1));
    }
    const std::string file = DatabaseFile(host.At("repo"));

    // The projects: synthetic and the DX's, each at 1, 2 and 4 times.
    struct TProject {
        std::string label;
        std::string path;
        const std::vector<TListed>* classes;
        size_t count;
        TProjectTimes times;
    };
    std::vector<TProject> projects;
    for (int scale : {1, 2, 4}) {
        projects.push_back({"synthetic " + std::to_string(scale) + "x",
            host.At(("synthetic" + std::to_string(scale) + ".zpj").c_str()), &synthetic,
            static_cast<size_t>(count * scale), {}});
    }
    if (!corpus.empty()) {
        for (int scale : {1, 2, 4})
            projects.push_back(
                {"DX " + std::to_string(scale) + "x", host.At(("corpus" + std::to_string(scale) + ".zpj").c_str()),
                    &corpus, corpus.size() * static_cast<size_t>(scale) / 4, {}});
    }
    for (TProject& p : projects) {
        if (!WriteProject(p.path, *p.classes, p.count)) {
            std::fprintf(stderr, "foundry_bench: cannot write %s\n", p.path.c_str());
            return 1;
        }
        p.times.classes = p.count;
    }
    for (int round = 0; round < kRounds; ++round) {
        for (TProject& p : projects) {
            double start = ProcessorSeconds();
            double sorting = 0;
            p.times.shown = OpenAndSort(*frame, p.path, sorting);
            p.times.open = std::min(p.times.open, ProcessorSeconds() - start);
            p.times.sort = std::min(p.times.sort, sorting);
            start = ProcessorSeconds();
            p.times.selected = RawSelectById(file, *p.classes, p.count);
            p.times.raw = std::min(p.times.raw, ProcessorSeconds() - start);
        }
    }
    // Saving: each synthetic project in turn, in the details view and in
    // the large icon view.
    struct TSaved {
        TSaveTimes details, icons;
        int savedDetails = -1, savedIcons = -1;
    };
    std::vector<TSaved> saves(3);
    for (size_t i = 0; i < saves.size(); ++i) {
        const std::string& project = projects[i].path;
        frame->Open(project.c_str(), nullptr);
        if (TProjectWindow* open = frame->FindProjectWindow(project.c_str())) {
            for (int round = 0; round < kSaveRounds; ++round) {
                const int times = kSavesOfTheLargest * 4 / (1 << i);  // the 1x, 2x and 4x project
                saves[i].savedDetails = SaveIn(*open, LVM_REPORT, times, project, saves[i].details);
                saves[i].savedIcons = SaveIn(*open, LVM_LARGEICONS, times, project, saves[i].icons);
            }
            open->Close();
        }
    }
    host.Close();
    const int boxes = host.Boxes();
    bool failed = boxes != 0;
    for (size_t i = 0; i < saves.size(); ++i)
        failed = failed || saves[i].savedDetails != static_cast<int>(projects[i].count) ||
                 saves[i].savedIcons != static_cast<int>(projects[i].count);
    for (const TProject& p : projects)
        failed = failed || p.times.shown != static_cast<int>(p.count) || p.times.selected != static_cast<int>(p.count);
    if (failed) {
        std::fprintf(stderr, "foundry_bench: %d message boxes\n", boxes);
        for (size_t i = 0; i < saves.size(); ++i)
            std::fprintf(stderr, "  %s: %d and %d saved of %zu\n", projects[i].label.c_str(), saves[i].savedDetails,
                saves[i].savedIcons, projects[i].count);
        for (const TProject& p : projects)
            std::fprintf(stderr, "  %s: %d rows shown, %d selected of %zu\n", p.label.c_str(), p.times.shown,
                p.times.selected, p.count);
        return 1;
    }
    std::printf("best of %2d rounds, processor; each project sorted by %d keys\n", kRounds, kLastKey - kFirstKey + 1);
    std::printf("%-16s %8s %12s %12s %12s %8s %8s\n", "project", "classes", "open+sort", "sorts alone", "raw select",
        "ratio", "growth");
    for (size_t i = 0; i < projects.size(); ++i) {
        const TProject& p = projects[i];
        const TProject& once = projects[i - i % 3];
        std::printf("%-16s %8zu %10.3f s %10.3f s %10.3f s %8.2f %8.2f\n", p.label.c_str(), p.count, p.times.open,
            p.times.sort, p.times.raw, p.times.raw > 0 ? p.times.open / p.times.raw : 0.0,
            once.times.open > 0 ? p.times.open / once.times.open : 0.0);
    }
    std::printf("growth: open and sort at 4x over 1x (goal: 4.5 or less, linear)\n");
    std::printf("%-16s %8s %31s %31s %8s %8s\n", "save", "classes", "details (proc, user, wall)",
        "large icons (proc, user, wall)", "growth", "user");
    std::printf("(one save's share of the best of %d samples, each %d, %d or %d saves in a row; user: the "
                "processor time outside the kernel)\n",
        kSaveRounds, kSavesOfTheLargest * 4, kSavesOfTheLargest * 2, kSavesOfTheLargest);
    for (size_t i = 0; i < saves.size(); ++i) {
        const TSaved& s = saves[i];
        std::printf("%-16s %8zu %8.4f s %8.4f s %8.4f s %8.4f s %8.4f s %8.4f s %8.2f %8.2f\n",
            projects[i].label.c_str(), projects[i].count, s.details.processor, s.details.user, s.details.wall,
            s.icons.processor, s.icons.user, s.icons.wall,
            saves[0].details.processor > 0 ? s.details.processor / saves[0].details.processor : 0.0,
            saves[0].details.user > 0 ? s.details.user / saves[0].details.user : 0.0);
    }
    std::printf("growth: details save at 4x over 1x (goal: 4.5 or less, linear); goal for 1x: under a second\n");
    return 0;
}
