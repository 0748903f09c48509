// The class composer opening a class: the class root loaded with its edit
// lock and its tree filled into the real tree control (categories
// collapsed, so the function categories hold their functions' rows unseen),
// then closed. Two classes: one of 2,000 member functions made here, and a
// class of a DX file of real headers (by default none; scripts/bench.sh
// makes one of wxStyledTextCtrl with Universal Ctags).
//
// The baseline, in the same process: a raw SQLite read of the same rows
// (the class's Class, Member, Data and Text rows by plain prepared SELECTs)
// and a QTreeWidget filled with the same labels at the same levels.
//
// Both run in turn, round after round, offscreen; the benchmark prints the
// best processor time of each and their ratio.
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
#include <QTreeWidget>

#include "benchrepo.h"
#include "composer/classroot.h"
#include "daorepo/daodatabase.h"
#include "kernel/dbalias.h"
#include "support/composer/test_nodes.h"
#include "support/kernel/system_fixture.h"
#include "support/qt/ui_assets.h"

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

// Opens the class as its window does (load, show the root), answers the
// rows the tree control shows and holds, and closes it.
std::vector<TRow> OpenInComposer(TSystem& system, TZorvaneDatabase& db, ULONG32 cid, const char* name)
{
    TTestTreeHost host(&system);
    int readOnly = 0;
    std::vector<TRow> rows;
    {
        TClassRootPropNode root(&host, &db, cid, name, &readOnly, nullptr);
        if (!root.Load()) {
            std::fprintf(stderr, "composer_bench: %s\n", Why(root).c_str());
            return rows;
        }
        root.ShowNode(1, 0);
        root.DoOpen();
        for (const TTestTreeHost::TRow& row : host.Rows())
            rows.push_back({row.text, row.level});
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

// The baseline's tree: the same labels at the same levels, collapsed.
int FillQtTree(const std::vector<TRow>& rows)
{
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
    return tree.topLevelItemCount();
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
    sqlite3* raw = nullptr;
    if (sqlite3_open_v2(DatabaseFile(folder).c_str(), &raw, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "composer_bench: the repository file cannot be read\n");
        return 1;
    }

    std::printf("best of %d rounds, processor seconds\n", kRounds);
    std::printf("%-28s %7s %7s %10s %10s %7s\n", "class", "rows", "labels", "composer", "baseline", "ratio");
    int status = 0;
    for (const TSubject& subject : subjects) {
        double composer = 1e9, baseline = 1e9;
        std::vector<TRow> rows;
        int read = 0;
        for (int round = 0; round < kRounds; ++round) {
            double start = ProcessorSeconds();
            rows = OpenInComposer(sys.System(), db, subject.cid, subject.name.c_str());
            composer = std::min(composer, ProcessorSeconds() - start);
            start = ProcessorSeconds();
            read = RawRead(raw, subject.cid);
            FillQtTree(rows);
            baseline = std::min(baseline, ProcessorSeconds() - start);
        }
        if (rows.empty() || read <= 0) {
            std::fprintf(stderr, "composer_bench: %s did not open\n", subject.name.c_str());
            status = 1;
            continue;
        }
        std::printf("%-28s %7d %7zu %10.4f %10.4f %7.2f\n", subject.label.c_str(), read, rows.size(), composer,
            baseline, baseline > 0 ? composer / baseline : 0.0);
    }
    sqlite3_close(raw);
    db.ForceClose();
    return status;
}
