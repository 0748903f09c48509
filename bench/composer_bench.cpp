// The class composer over a class: opening it (the class root loaded with
// its edit lock and its tree filled into the real tree control, categories
// collapsed, so the function categories hold their functions' rows unseen),
// painting the tree control offscreen, and saving it with every node marked
// edited (every row written again), then closing it. Two classes: one of
// 2,000 member functions made here, and a class of a DX file of real headers
// (by default none; scripts/bench.sh names wxStyledTextCtrl, the largest
// class of wx, from the suite's own capture of the wx headers).
//
// The baselines, in the same process: a raw SQLite read of the same rows
// (the class's Class, Member, Data and Text rows by plain prepared SELECTs)
// and a QTreeWidget filled with the same labels at the same levels; the
// QTreeWidget painted offscreen at the same size; the same rows rewritten
// by plain statements in one transaction (INSERT OR REPLACE of each row as
// it is).
//
// All run in turn, round after round, offscreen; the benchmark prints the
// best processor time of each, the rows and labels each side handled, and
// the ratios.
//
//   composer_bench [dx-file class-name]
#include <sqlite3.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QImage>
#include <QTreeWidget>

#include "benchrepo.h"
#include "composer/classroot.h"
#include "composer/propagents.h"
#include "daorepo/daodatabase.h"
#include "kernel/dbalias.h"
#include "support/composer/test_nodes.h"
#include "support/kernel/system_fixture.h"
#include "support/qt/ui_assets.h"
#include "ui/qt/wndqt.h"

namespace fs = std::filesystem;

namespace {

constexpr int kFunctions = 2000;
constexpr int kRounds = 7;

double ProcessorSeconds()
{
    rusage use{};
    getrusage(RUSAGE_SELF, &use);
    return static_cast<double>(use.ru_utime.tv_sec + use.ru_stime.tv_sec) +
           static_cast<double>(use.ru_utime.tv_usec + use.ru_stime.tv_usec) / 1e6;
}

// A class of `count` member functions with two parameters each (one with a
// default), of all three access levels, some const or inline.
void WriteBigClass(const std::string& path, int count)
{
    static const char* const access[] = {"Public", "Protected", "Private"};
    std::ofstream out(path);
    out << "+DXLevel:2\n+Class:\"CBig\",Replace,Create\n+Name:\"CBig\"\n+ClassType:Class\n"
           "+BaseClass:\"CBase\",Public\n+Include:\"base.h\",,None\n";
    for (int i = 0; i < count; ++i)
        out << "+Function:0\n+Access:" << access[i % 3] << "\n+Inline:" << (i % 5 == 0 ? "Yes" : "No")
            << "\n+Declare:Yes\n+Define:Yes\n+FnType:Normal\n+ReturnType:\"int\"\n+Name:\"Method" << i
            << "\"\n+Const:" << (i % 2 ? "Yes" : "No") << "\n+Parm:\"int a\"\n+Parm:\"int b = " << i
            << "\"\n+Code\n return a + b;\n+EndFunction\n";
    out << "+EndClass\n";
}

struct TRow {
    std::string text;
    int level;
};

// The composer's and the baselines' processor times of one round.
struct TPhases {
    double open = 1e9;
    double paint = 1e9;
    double save = 1e9;

    void Keep(const TPhases& round)
    {
        open = std::min(open, round.open);
        paint = std::min(paint, round.paint);
        save = std::min(save, round.save);
    }
};

// The tree control's or the QTreeWidget's picture at the size of a class
// window, painted offscreen: the pixels that differ from the first.
int Paint(QWidget* widget)
{
    if (widget == nullptr)
        return -1;
    widget->resize(600, 800);
    const QImage image = widget->grab().toImage();
    int drawn = 0;
    const QRgb background = image.isNull() ? 0 : image.pixel(0, 0);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            drawn += image.pixel(x, y) != background;
    return drawn;
}

// The tree control's widget: the control's own, its window's, else the
// widget of the tree control class the toolkit holds.
QWidget* TreeWidget(TTestTreeHost& host)
{
    if (QWidget* widget = AfxWidgetOf(&host.tree))
        return widget;
    if (QWidget* widget = AfxWidgetOf(&host.window))
        return widget;
    QWidget* found = nullptr;
    for (QWidget* widget : QApplication::allWidgets())
        if (std::string(widget->metaObject()->className()).find("Tree") != std::string::npos)
            found = widget;
    return found;
}

// Opens the class as its window does (load, show the root), paints the
// tree control, saves the class with every node marked edited, and closes
// it; answers the rows the tree control shows and holds, the times, the
// pixels drawn and whether the save succeeded.
std::vector<TRow> OpenPaintSave(
    TSystem& system, TZorvaneDatabase& db, ULONG32 cid, const char* name, TPhases& times, int& drawn, bool& saved)
{
    TTestTreeHost host(&system);
    int readOnly = 0;
    std::vector<TRow> rows;
    saved = false;
    {
        double start = ProcessorSeconds();
        TClassRootPropNode root(&host, &db, cid, name, &readOnly, nullptr);
        if (!root.Load()) {
            std::fprintf(stderr, "composer_bench: %s\n", Why(root).c_str());
            return rows;
        }
        root.ShowNode(1, 0);
        root.DoOpen();
        times.open = ProcessorSeconds() - start;
        start = ProcessorSeconds();
        drawn = Paint(TreeWidget(host));
        times.paint = ProcessorSeconds() - start;
        for (const TTestTreeHost::TRow& row : host.Rows())
            rows.push_back({row.text, row.level});
        // Every node of the class marked edited, shown or not: the save
        // writes every row again.
        struct TEditAll : TPropNodeAgent {
            int VisitNode(TAbsClassProperty* node) override
            {
                node->NodeEdited();
                ++edited;
                return 1;
            }
            int edited = 0;
        } editAll;
        root.Walk(editAll, 0);
        start = ProcessorSeconds();
        saved = root.SaveBranch() != 0;
        times.save = ProcessorSeconds() - start;
        if (!saved)
            std::fprintf(stderr, "composer_bench: the save failed, %s\n", Why(root).c_str());
    }
    return rows;
}

// The baseline's reading: every row of the class from the four tables.
int RawRead(sqlite3* db, ULONG32 cid)
{
    static const char* const selects[] = {
        "SELECT * FROM \"Class\" WHERE cid = ?",
        "SELECT * FROM \"Member\" WHERE cid = ? ORDER BY iid",
        "SELECT * FROM \"Data\" WHERE cid = ? ORDER BY iid",
        "SELECT * FROM \"Text\" WHERE cid = ? ORDER BY iid",
    };
    int rows = 0;
    for (const char* sql : selects) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK)
            return -1;
        sqlite3_bind_int64(stmt, 1, cid);
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            for (int column = 0; column < sqlite3_column_count(stmt); ++column)
                if (sqlite3_column_type(stmt, column) == SQLITE_TEXT)
                    (void)sqlite3_column_text(stmt, column);
                else
                    (void)sqlite3_column_int64(stmt, column);
            ++rows;
        }
        sqlite3_finalize(stmt);
    }
    return rows;
}

// The baseline's save: every row of the class written again as it is, in
// one transaction; the rows written.
int RawRewrite(sqlite3* db, ULONG32 cid)
{
    static const char* const rewrites[] = {
        "INSERT OR REPLACE INTO \"Class\" SELECT * FROM \"Class\" WHERE cid = ?",
        "INSERT OR REPLACE INTO \"Member\" SELECT * FROM \"Member\" WHERE cid = ?",
        "INSERT OR REPLACE INTO \"Data\" SELECT * FROM \"Data\" WHERE cid = ?",
        "INSERT OR REPLACE INTO \"Text\" SELECT * FROM \"Text\" WHERE cid = ?",
    };
    if (sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK)
        return -1;
    int rows = 0;
    for (const char* sql : rewrites) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK)
            break;
        sqlite3_bind_int64(stmt, 1, cid);
        if (sqlite3_step(stmt) == SQLITE_DONE)
            rows += sqlite3_changes(db);
        sqlite3_finalize(stmt);
    }
    return sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK ? rows : -1;
}

// The baseline's tree: the same labels at the same levels, collapsed, and
// its picture painted; the pixels drawn.
int FillQtTree(const std::vector<TRow>& rows, TPhases& times)
{
    const double start = ProcessorSeconds();
    QTreeWidget tree;
    tree.resize(400, 300);
    std::vector<QTreeWidgetItem*> parents;
    for (const TRow& row : rows) {
        parents.resize(static_cast<size_t>(std::max(row.level, 0)));
        auto* item = parents.empty() ? new QTreeWidgetItem(&tree) : new QTreeWidgetItem(parents.back());
        item->setText(0, QString::fromUtf8(row.text.c_str()));
        parents.push_back(item);
    }
    if (tree.topLevelItemCount() > 0)
        tree.topLevelItem(0)->setExpanded(true);
    times.open += ProcessorSeconds() - start;
    const double paintStart = ProcessorSeconds();
    const int drawn = Paint(&tree);
    times.paint = ProcessorSeconds() - paintStart;
    return drawn;
}

std::string DatabaseFile(const fs::path& dir)
{
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(dir))
        if (entry.path().extension() == ".db")
            return entry.path().string();
    return {};
}

struct TSubject {
    std::string label;
    ULONG32 cid;
    std::string name;
};

}  // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication qt(argc, argv);
    TSystemFixture sys("zrvn-composerbench");
    if (!sys.Ready()) {
        std::fprintf(stderr, "composer_bench: %s\n", sys.Why().c_str());
        return 1;
    }
    TUiAssetsModule assets;
    const std::string folder = sys.At("repo");
    fs::create_directories(folder);
    TDbAlias alias;
    alias.strName = "Bench";
    alias.strDatabaseDir = folder.c_str();
    TZorvaneDaoDatabase db(&sys.System());
    if (!db.AttachToAlias(alias) || !db.Create() || !db.Open(0, 0, nullptr)) {
        std::fprintf(stderr, "composer_bench: %s\n", Why(db).c_str());
        return 1;
    }
    std::string error;
    const std::string big = sys.At("big.dx");
    WriteBigClass(big, kFunctions);
    if (!Import(sys.System(), db, big.c_str(), error) || (argc > 2 && !Import(sys.System(), db, argv[1], error))) {
        std::fprintf(stderr, "composer_bench: %s\n", error.c_str());
        return 1;
    }
    std::vector<TSubject> subjects = {{std::to_string(kFunctions) + " member functions", 0, "CBig"}};
    if (argc > 2)
        subjects.push_back({argv[2], 0, argv[2]});
    for (TSubject& subject : subjects) {
        std::vector<ULONG32> ids;
        if (!db.FindClassIdsByName(subject.name.c_str(), ids) || ids.empty()) {
            std::fprintf(stderr, "composer_bench: no class %s\n", subject.name.c_str());
            return 1;
        }
        subject.cid = ids.front();
    }
    // The baselines read the repository file and write its rows again as
    // they are, between the composer's runs.
    sqlite3* raw = nullptr;
    if (sqlite3_open_v2(DatabaseFile(folder).c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "composer_bench: the repository file cannot be read\n");
        return 1;
    }

    std::printf("best of %d rounds, processor seconds; composer / baseline\n", kRounds);
    std::printf("%-28s %7s %7s %8s %17s %17s %17s\n", "class", "rows", "labels", "pixels", "open", "paint", "save");
    int status = 0;
    for (const TSubject& subject : subjects) {
        TPhases composer, baseline;
        std::vector<TRow> rows;
        int read = 0, written = 0, drawn = 0, drawnQt = 0;
        bool saved = false;
        for (int round = 0; round < kRounds; ++round) {
            TPhases mine, theirs;
            rows = OpenPaintSave(sys.System(), db, subject.cid, subject.name.c_str(), mine, drawn, saved);
            composer.Keep(mine);
            double start = ProcessorSeconds();
            read = RawRead(raw, subject.cid);
            theirs.open = ProcessorSeconds() - start;
            drawnQt = FillQtTree(rows, theirs);
            start = ProcessorSeconds();
            written = RawRewrite(raw, subject.cid);
            theirs.save = ProcessorSeconds() - start;
            baseline.Keep(theirs);
        }
        if (rows.empty() || read <= 0 || written <= 0 || !saved) {
            std::fprintf(stderr, "composer_bench: %zu rows shown, %d read, %d rewritten, saved %d\n", rows.size(), read,
                written, saved ? 1 : 0);
            std::fprintf(stderr, "composer_bench: %s did not open, paint and save\n", subject.name.c_str());
            status = 1;
            continue;
        }
        auto phase = [](double mine, double theirs) {
            static char text[64];
            std::snprintf(text, sizeof text, "%.4f/%.4f=%.2f", mine, theirs, theirs > 0 ? mine / theirs : 0.0);
            return std::string(text);
        };
        std::printf("%-28s %7d %7zu %8d %17s %17s %17s\n", subject.label.c_str(), read, rows.size(), drawn,
            phase(composer.open, baseline.open).c_str(), phase(composer.paint, baseline.paint).c_str(),
            phase(composer.save, baseline.save).c_str());
        std::printf(
            "%-28s %7d rows rewritten by the baseline, %d pixels drawn by the QTreeWidget\n", "", written, drawnQt);
    }
    sqlite3_close(raw);
    db.ForceClose();
    return status;
}
