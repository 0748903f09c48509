// The project file of the class foundry on a real repository on SQLite with
// three classes: the stored class list, count and database identity, read
// back (also by Python's configparser); a class deleted from the repository;
// the identity check, the stored layout's column count, and the rows' texts
// and order as tables.
#include "foundry/projectfile.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "appframe/app/appmodule.h"
#include "appframe/app/toolbox.h"
#include "foundry/projectitem.h"
#include "kernel/dbalias.h"
#include "kernel/profile.h"
#include "kernel/regtext.h"
#include "kernel/system.h"
#include "kernel/timestamp.h"
#include "model/classref.h"
#include "model/database.h"
#include "model/dbuser.h"
#include "support/kernel/system_fixture.h"
#include "support/model/class_builder.h"
#include "support/platform/crash_points.h"
#include "support/platform/file_text.h"
#include "support/platform/program_run.h"

namespace {

class TTestApp : public TZorvaneApp {
public:
    int CreateMainWindow() override { return 1; }
};

class TUser : public TDatabaseUser {
public:
    explicit TUser(TZorvaneDatabase* database) { SetDatabase(database); }
};

constexpr LONG32 kCreated = 1700000000;

class ProjectFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sys.Ready()) << sys.Why();
        app.UseSystem(&sys.System());
        ASSERT_TRUE(sys.ActivateAlias("Standard Zorvane Database", sys.At("repo"), "shared"));
        toolbox = std::make_unique<TStandardToolbox>(&app);
        database = toolbox->GetDatabase(1);
        ASSERT_NE(database, nullptr);
        Store(77, "Shape", LOCK_NONE, 300);
        Store(12, "geo::Circle", LOCK_EXCLUSIVE, 100);
        Store(5, "Line", LOCK_HOLD, 0);
    }
    void TearDown() override
    {
        toolbox.reset();
        app.UseSystem(nullptr);
    }
    void Store(ULONG32 cid, const char* name, LOCKSTATE lock, LONG32 modified)
    {
        TClassBuilder cls(cid, name);
        cls.Class().Lock(lock);
        cls.Class().tsCreateTime = kCreated;
        cls.Class().tsModifyTime = modified;
        cls.Class().Owner("ann");
        ASSERT_TRUE(cls.Store(*database)) << name;
    }
    std::string Identity()
    {
        TDbAlias alias;
        EXPECT_TRUE(sys.System().GetActiveDatabase(alias));
        return ProjectDatabaseIdentity(alias).c_str();
    }
    std::string SectionName(int section)
    {
        char name[256] = "";
        EXPECT_TRUE(sys.System().GetUserProfile(0)->LookupSection(section, name, sizeof name));
        return name;
    }

    TSystemFixture sys{"zrvn-projectfile"};
    TTestApp app;
    std::unique_ptr<TStandardToolbox> toolbox;
    TZorvaneDatabase* database = nullptr;
};

TEST_F(ProjectFileTest, TheClassListCountAndIdentityAreStoredAndReadBack)
{
    std::string path = sys.At("p.zpj");
    {
        TProjectFile file;
        file.Attach(&sys.System(), path.c_str());
        TClassRefList list;
        list.Add("+Shape@77;12,70");
        list.Add("-geo::Circle@12;90,70");
        list.Add("-Line@5;170,70");
        ASSERT_TRUE(file.WriteClassList(list));
        ASSERT_TRUE(file.WriteCompatibleDatabase(Identity().c_str()));
        ASSERT_TRUE(file.Flush());
    }
    EXPECT_EQ(Identity(), "Standard Zorvane Database(" + sys.At("repo") + ")");

    TProjectFile file;
    file.Attach(&sys.System(), path.c_str());
    LONG32 count = 0;
    ASSERT_TRUE(file.Profile().GetNumber(TProjectFile::ItemClassCount, count, -1));
    EXPECT_EQ(count, 3);
    TClassRefList list;
    ASSERT_TRUE(file.ReadClassList(list));
    ASSERT_EQ(list.Argc(), 3);
    EXPECT_STREQ(list[0], "+Shape@77;12,70");
    EXPECT_STREQ(list[2], "-Line@5;170,70");
    String identity;
    ASSERT_TRUE(file.ReadCompatibleDatabase(identity));
    EXPECT_EQ(std::string(identity.c_str()), Identity());

    // Python's configparser reads the file as it is written.
    std::string script = "import configparser,sys\n"
                         "c=configparser.ConfigParser(interpolation=None)\n"
                         "c.read(sys.argv[1])\n"
                         "s=c[sys.argv[2]]\n"
                         "print(' '.join(s.keys()), s['0'], s['2'])\n";
    std::string python = ZRVN_PYTHON3_PROGRAM;
    TProgramResult r = RunProgram(python, {"-c", script, path, SectionName(TClassRefList::DefaultSection)});
    ASSERT_EQ(r.exitCode, 0) << r.errors;
    EXPECT_EQ(r.output, "count 0 1 2 +Shape@77;12,70 -Line@5;170,70\n");
}

// The entries of a project of `count` classes, the `round`-th save of it:
// each round marks other rows and gives them other icon positions.
std::vector<std::string> ProjectEntries(int count, int round)
{
    std::vector<std::string> entries;
    for (int i = 0; i < count; ++i)
        entries.push_back(std::string((i + round) % 3 == 0 ? "+" : "-") + "ns::Class" + std::to_string(i) + "@" +
                          std::to_string(i + 1) + ";" + std::to_string(i * round % 997) + "," + std::to_string(round));
    return entries;
}

// What a project file holds as it loads: its class list entries, and
// "unreadable" when the list cannot be read.
std::vector<std::string> LoadedEntries(TSystem& system, const std::string& path)
{
    TProjectFile file;
    file.Attach(&system, path.c_str());
    TClassRefList list;
    if (!file.ReadClassList(list))
        return {"unreadable"};
    std::vector<std::string> entries;
    for (int i = 0; i < list.Argc(); ++i)
        entries.push_back(list[i]);
    return entries;
}

// A program killed (SIGKILL) at a table of moments of a loop of saves of a
// project of 1,700 classes, each save with another number of entries: the
// file then loads with every entry of one save, the last one before the kill
// or the one under way, never with a count that its entries do not fill.
TEST_F(ProjectFileTest, AKilledSaveLeavesTheOldProjectOrTheNewOne)
{
    constexpr int kClasses = 1700;
    constexpr int kSaves = 4;
    const std::string path = sys.At("killed.zpj");
    // Save n lists kClasses - n classes; save 0 is the file before the loop.
    std::vector<std::vector<std::string>> saves;
    for (int n = 0; n <= kSaves; ++n)
        saves.push_back(ProjectEntries(kClasses - n, n));
    const std::string identity = Identity();
    auto save = [&](int n) {
        TProjectFile file;
        file.Attach(&sys.System(), path.c_str());
        TClassRefList list;
        for (const std::string& entry : saves[n])
            list.Add(entry.c_str());
        return file.Save(list, identity.c_str(), nullptr) == 1;
    };
    auto loop = [&] {
        for (int n = 1; n <= kSaves; ++n)
            if (!save(n))
                return false;
        return true;
    };
    ASSERT_TRUE(save(0));
    ASSERT_EQ(LoadedEntries(sys.System(), path), saves[0]);

    const TCrashRun whole = RunKilledAt(0, loop);
    ASSERT_TRUE(whole.ok);
    ASSERT_EQ(LoadedEntries(sys.System(), path), saves[kSaves]);
    // One save, one replacement of the file: its events grow with the saves,
    // not with the entries.
    ASSERT_GE(whole.events, kSaves);
    ASSERT_LE(whole.events, 4 * kSaves);

    for (int point : SpreadPoints(whole.events, std::min(whole.events, 12))) {
        SCOPED_TRACE("killed before event " + std::to_string(point) + " of " + std::to_string(whole.events));
        ASSERT_TRUE(save(0));
        const TCrashRun killed = RunKilledAt(point, loop);
        ASSERT_TRUE(killed.killed);
        const std::vector<std::string> left = LoadedEntries(sys.System(), path);
        bool oneSave = false;
        for (const std::vector<std::string>& one : saves)
            oneSave = oneSave || left == one;
        EXPECT_TRUE(oneSave) << left.size() << " entries, not those of one save";
        TProjectFile file;
        file.Attach(&sys.System(), path.c_str());
        String stored;
        ASSERT_TRUE(file.ReadCompatibleDatabase(stored));
        EXPECT_EQ(std::string(stored.c_str()), identity) << "the identity is written with the entries";
    }
}

TEST_F(ProjectFileTest, RowsComeFromTheRepositoryAndADeletedClassFails)
{
    TUser user(database);
    TIntlInfo intl;
    TProfile& names = *sys.System().GetUserProfile(0);
    TProjectRow row;
    ASSERT_EQ(ReadProjectRow(user, names, intl, 12, row), 1);
    EXPECT_EQ(std::string(row.texts[ColName].c_str()), "geo::Circle");
    EXPECT_EQ(std::string(row.texts[ColLock].c_str()), "Exclusive");
    EXPECT_EQ(std::string(row.texts[ColOwner].c_str()), "ann");
    EXPECT_FALSE(row.texts[ColStage].IsNull());
    EXPECT_FALSE(row.texts[ColCreateTime].IsNull());
    EXPECT_EQ(row.modifyTime, 100);

    TProjectRow gone;
    EXPECT_EQ(ReadProjectRow(user, names, intl, 99, gone), 0);
    EXPECT_NE(user.Status(), 0);
    EXPECT_EQ(std::string(FailedItemsText(1).c_str()),
        "1 item(s) could not be loaded from the database and have been deleted from the project.");
}

TEST(ProjectIdentity, CheckTable)
{
    struct Case {
        const char* stored;
        const char* active;
        TIdentityCheck check;
    };
    const Case cases[] = {
        {"A(/db)", "A(/db)", TIdentityCheck::Same},
        {"a(/DB)", "A(/db)", TIdentityCheck::Same},
        {"A", "B", TIdentityCheck::Incompatible},
        {"A(/db)", "A(/other)", TIdentityCheck::Incompatible},
        {"", "B", TIdentityCheck::TakeOver},
        {nullptr, "B", TIdentityCheck::TakeOver},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CheckProjectIdentity(c.stored, c.active), c.check) << (c.stored ? c.stored : "(null)");
    EXPECT_EQ(std::string(IncompatibleDatabaseText(nullptr, "A", "B").c_str()),
        "Compatible Database='A'\r\nActive Database='B'");
    TDbAlias alias;
    alias.strName = "Team";
    EXPECT_EQ(std::string(ProjectDatabaseIdentity(alias).c_str()), "Team");
    alias.strDatabaseDir = "/srv/db";
    EXPECT_EQ(std::string(ProjectDatabaseIdentity(alias).c_str()), "Team(/srv/db)");
}

TEST(ProjectFileNames, TitleAndExtension)
{
    EXPECT_EQ(std::string(ProjectFileTitle("/home/ann/p.zpj").c_str()), "p.zpj");
    EXPECT_EQ(std::string(WithProjectExtension(nullptr, "/home/ann/p").c_str()), "/home/ann/p.zpj");
    EXPECT_EQ(std::string(WithProjectExtension(nullptr, "/home/ann/p.txt").c_str()), "/home/ann/p.txt");
}

TEST_F(ProjectFileTest, StoredColumnCountTable)
{
    struct Case {
        const char* widths;
        int count;
    };
    const Case cases[] = {
        {nullptr, 0}, {"", 0}, {"1,2,3,4,5,6,7", 7}, {"1,2,3,4,5,6,7,8", 8}, {"1,2,3,4,5,6,7,8,9", 9}};
    std::string path = sys.At("layout.zpj");
    for (const Case& c : cases) {
        TProjectFile file;
        file.Attach(&sys.System(), path.c_str());
        ASSERT_TRUE(file.Profile().WriteString(TProjectFile::ItemColumnWidths, c.widths));
        EXPECT_EQ(file.StoredColumnCount(), c.count) << (c.widths ? c.widths : "(none)");
    }
}

TEST(ProjectRows, LockAndTimeTexts)
{
    EXPECT_STREQ(ProjectLockText(LOCK_NONE), "");
    EXPECT_STREQ(ProjectLockText(LOCK_LOCKED), "Edit");
    EXPECT_STREQ(ProjectLockText(LOCK_EXCLUSIVE), "Exclusive");
    EXPECT_STREQ(ProjectLockText(LOCK_HOLD), "Edit*");
    TIntlInfo intl;
    EXPECT_TRUE(ProjectTimeText(0, intl).IsNull());
    EXPECT_FALSE(ProjectTimeText(kCreated, intl).IsNull());
}

TEST(ProjectRows, CompareTable)
{
    TStringAtomTable atoms;
    auto make = [&atoms](const char* name, const char* owner, LONG32 modified, unsigned long kind) {
        TProjectRow row;
        row.texts[ColName] = name;
        row.texts[ColOwner] = owner;
        row.modifyTime = modified;
        row.type = static_cast<CLASSTYPE>(kind);
        TProjectItem item(1);
        item.Assign(row, atoms);
        return item;
    };
    TProjectItem a = make("alpha", "Bob", 100, 1);
    TProjectItem b = make("Beta", "bob", 100, 0);
    TProjectItem c = make("gamma", "ann", 50, 1);
    struct Case {
        const TProjectItem* x;
        const TProjectItem* y;
        int key;
        int sign;
    };
    const Case cases[] = {
        {&a, &b, ColName, -1},        // "alpha" before "Beta": case ignored
        {&a, &b, ColModifyTime, -1},  // same seconds: the name decides
        {&c, &a, ColModifyTime, -1},  // 50 before 100, whatever the text
        {&a, &b, ColOwner, -1},       // "Bob" and "bob": the name decides
        {&c, &a, ColOwner, -1},       // "ann" before "Bob"
        {&b, &a, TZorvaneMDIListView::SortByType, -1},
        {&a, &c, TZorvaneMDIListView::SortByType, -1},  // same type: by name
        {&a, &a, ColName, 0},
    };
    for (const Case& k : cases) {
        int r = CompareProjectItems(*k.x, *k.y, k.key, atoms);
        EXPECT_EQ((r > 0) - (r < 0), k.sign) << "key " << k.key;
    }
    a.Reset(&atoms);
    b.Reset(&atoms);
    c.Reset(&atoms);
}

// A whole list's order for each sort key, either way round, is the order a
// stable sort by the pairwise comparison gives: ties of every key, letter
// case, texts that agree in their first bytes, bytes between the upper and
// lower case letters, texts beyond ASCII, empty texts and a row that never
// had texts, numbers equal, negative and far apart; from several starting
// orders, so that the ties' order is tested too.
TEST(ProjectRows, AListsOrderForEachKeyIsThatOfAStableSortByTheComparison)
{
    TStringAtomTable atoms;
    const char* names[] = {"Beta", "beta", "BETA", "alpha", "", "ns1::ClassA", "ns1::classa", "ns1::Cla", "ns1::Class",
        "a_b", "aZb", "a[b", "\xc3\xa9t\xc3\xa9", "Zeta", "zeta2", "beta"};
    const char* owners[] = {"Bob", "bob", "", "ann", "BOB"};
    const char* stages[] = {"New", "new", "Checked In", ""};
    const char* keywords[] = {"", "gui window", "GUI Window", "a very long keyword list that runs on", "gui"};
    const LONG32 times[] = {100, 100, -5, 0, 2000000000, 100, -5};
    std::vector<std::unique_ptr<TProjectItem>> rows;
    for (int i = 0; i < 60; ++i) {
        auto item = std::make_unique<TProjectItem>(static_cast<ULONG32>(i + 1));
        if (i % 17 != 16) {  // the others never had texts
            TProjectRow row;
            row.texts[ColName] = names[(i * 7) % std::size(names)];
            row.texts[ColStage] = stages[i % std::size(stages)];
            row.texts[ColOwner] = owners[(i * 3) % std::size(owners)];
            row.texts[ColLock] = i % 3 == 0 ? "" : "Locked";
            row.texts[ColLockOwner] = owners[(i * 5 + 1) % std::size(owners)];
            row.texts[ColKeywords] = keywords[(i * 11) % std::size(keywords)];
            row.modifyTime = times[i % std::size(times)];
            row.createTime = times[(i * 5 + 2) % std::size(times)];
            row.type = static_cast<CLASSTYPE>(i % 3);
            item->Assign(row, atoms);
        }
        item->flag = static_cast<unsigned long>(i % 2);
        rows.push_back(std::move(item));
    }
    auto stableOrder = [&atoms](const std::vector<const TProjectItem*>& items, int key, bool reversed) {
        std::vector<int> order(items.size());
        for (std::size_t i = 0; i < order.size(); ++i)
            order[i] = static_cast<int>(i);
        std::stable_sort(order.begin(), order.end(), [&](int x, int y) {
            const TProjectItem* a = items[static_cast<std::size_t>(reversed ? y : x)];
            const TProjectItem* b = items[static_cast<std::size_t>(reversed ? x : y)];
            return CompareProjectItems(*a, *b, key, atoms) < 0;
        });
        return order;
    };
    // The names' ranks kept from sort to sort, as a window keeps them; a
    // row not in the list yet holds a name of its own.
    TProjectNameRanks kept;
    TProjectItem joined(99);
    {
        TProjectRow row;
        row.texts[ColName] = "Mid";
        joined.Assign(row, atoms);
    }
    std::vector<const TProjectItem*> items;
    for (int start : {0, 13, 37}) {
        items.clear();
        for (std::size_t i = 0; i < rows.size(); ++i)
            items.push_back(rows[(i + static_cast<std::size_t>(start)) % rows.size()].get());
        std::reverse(items.begin() + start / 2, items.end());
        for (int key = TZorvaneMDIListView::SortByStatus - 1; key <= ColCreateTime + 1; ++key) {
            for (bool reversed : {false, true}) {
                const std::vector<int> expected = stableOrder(items, key, reversed);
                EXPECT_EQ(ProjectSortOrder(items, key, reversed, atoms), expected)
                    << "key " << key << (reversed ? ", reversed" : "") << ", start " << start;
                EXPECT_EQ(ProjectSortOrder(items, key, reversed, atoms, &kept), expected)
                    << "kept ranks, key " << key << (reversed ? ", reversed" : "") << ", start " << start;
            }
        }
    }
    // Rows renamed between sorts: to a name another row has, to a name no
    // row had (a new atom), to a name made again after its last row let it
    // go (an atom reused), and the row that joins with its own name (made
    // before the kept ranks).
    auto rename = [&atoms](TProjectItem& item, const char* name) {
        TProjectRow row;
        row.texts[ColName] = name;
        item.Assign(row, atoms);
    };
    rename(*rows[0], "alpha");
    EXPECT_EQ(ProjectSortOrder(items, ColName, false, atoms, &kept), stableOrder(items, ColName, false));
    rename(*rows[1], "Aardvark");
    EXPECT_EQ(ProjectSortOrder(items, ColName, false, atoms, &kept), stableOrder(items, ColName, false));
    rename(*rows[1], "zzz");  // takes the entry "Aardvark" let go
    EXPECT_EQ(ProjectSortOrder(items, ColName, false, atoms, &kept), stableOrder(items, ColName, false));
    rename(*rows[2], "Aardvark");
    EXPECT_EQ(ProjectSortOrder(items, ColName, true, atoms, &kept), stableOrder(items, ColName, true));
    EXPECT_EQ(ProjectSortOrder(items, ColName, true, atoms, &kept), stableOrder(items, ColName, true));
    items.push_back(&joined);
    EXPECT_EQ(ProjectSortOrder(items, ColOwner, false, atoms, &kept), stableOrder(items, ColOwner, false));
    joined.Reset(&atoms);
    for (auto& item : rows)
        item->Reset(&atoms);
}

}  // namespace
