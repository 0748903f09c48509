// The capture export: captured classes written as DX text (compared with
// reviewed files for each mode and edge case), imported into the repository
// through the DX reader and the update engine, and the texts that must stay
// on their lines whatever the captured file names hold.
#include "capture/fiexport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "capture/quickcapturemap.h"
#include "capture/tokens.h"
#include "kernel/esp.h"
#include "kernel/linereader.h"
#include "kernel/status.h"
#include "model/dxreader.h"
#include "model/itemrecords.h"
#include "support/capture/capture_cases.h"
#include "support/capture/capture_harness.h"
#include "support/capture/symtable_text.h"
#include "support/kernel/recording_status.h"
#include "support/model/dx_export.h"
#include "support/model/dx_import.h"
#include "support/model/memory_repository.h"
#include "support/model/recording_receiver.h"
#include "support/model/repository_rows.h"
#include "support/platform/file_text.h"

namespace {

// The reviewed file's name is appended directly, so the closing slash is needed.
const std::string kGoldenDir = ZRVN_TEST_DATA_DIR "/capture/export/";

// The name is handed to the harness as it stands and may hold folders, or even line feeds as in
// the line feed test below.
struct SourceFile {
    std::string name;
    std::string text;
};

// One edge case: the files captured, the options, changes to the captured
// records that a parse does not make by itself, and the class exported.
struct ExportCase {
    // Serves three ends: the reviewed file to compare with, the key for CaseOf, and, up to the
    // dot, the name of the test. It must therefore be unique and contain a dot.
    const char* golden;
    std::vector<SourceFile> files;
    // Runs before the files are parsed; empty when the fixture's options will do.
    std::function<void(TFICaptureOptions&)> options;
    // Runs after the parse and before the export, since it needs the captured class; empty when
    // the records are used as parsed.
    std::function<void(TCaptureHarness&, CsrClass&)> adjust;
    const char* className;
};

// GoogleTest finds this by argument lookup and shows the file name for a failing case; without it
// the struct would be printed as raw bytes.
void PrintTo(const ExportCase& c, std::ostream* os)
{
    *os << c.golden;
}

// Answers the first class of that name in table order, or null. A class without a name is passed
// over, since a std::string must not be built from null.
CsrClass* FindClass(TCaptureSymbolTable& table, const char* name)
{
    for (CsrClass* cls : table.GetClassList()) {
        if (cls->name != nullptr && std::string(cls->name) == name)
            return cls;
    }
    return nullptr;
}

// Counts from 0 and answers null when the list is too short. In the Shape class below,
// Nth(functions, 2) steps over the constructor and the destructor and gives Area.
template <class Item> Item* Nth(const CsrList<Item>& list, int n)
{
    Item* item = list.first;
    for (; item != nullptr && n > 0; --n)
        item = item->next;
    return item;
}

// A test calls Capture, then Export, then Import as needed. Export leaves its outcome in result
// and failure, Import leaves a dump of the rows in stored, and the next call of each overwrites
// them, so check them before calling again.
class CaptureExport : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(h.Ready()) << h.Why();
        // The repository is looked for by name unless a test asks otherwise.
        h.Options().LookForClass = 1;
    }

    void Capture(const std::vector<SourceFile>& files)
    {
        // Files are parsed in the order given. The assertion leaves only this helper, so the tests
        // also check that the class they want was found.
        for (const SourceFile& file : files)
            ASSERT_EQ(h.Parse(file.name, file.text), 1) << file.name;
    }

    // The export of the class, or "" with a failure.
    std::string Export(CsrClass* cls, TQuickCaptureMap* map = nullptr, TStatusDialog* dialog = nullptr)
    {
        std::ostringstream out;
        // A new engine for each export, so nothing carries over from one call to the next; its
        // outcome is copied into the fixture before it goes out of scope.
        TFIExportEngine engine(&h.Table(), &h.Options(), h.Parser().GetLogfile(), out, dialog);
        engine.SetQuickCaptureMap(map);
        engine.SetScoutlineCapture(scoutline);
        result = engine.ExportClass(cls);
        // Started afresh, so that a failure of an earlier export is not taken for one of this
        // call.
        failure = ESP();
        failure.TheFailure(engine);
        return out.str();
    }

    // The text with the scratch folder and the history entry's date and
    // user replaced by fixed words, as the reviewed files show them.
    std::string Stable(const std::string& text)
    {
        // An empty probe file reveals the scratch folder: cutting its own name off the path that
        // Write returns leaves the folder with its closing separator, which is why the replacement
        // ends in a slash too.
        std::string folder = h.Write("folder.probe", "");
        folder.resize(folder.size() - std::string("folder.probe").size());
        std::string out;
        for (const std::string& line : TextLines(text)) {
            std::string shown = line;
            // The search resumes where the last replacement began, so a line with several paths
            // has each of them replaced.
            for (size_t at = shown.find(folder); at != std::string::npos; at = shown.find(folder, at))
                shown.replace(at, folder.size(), "<scratch>/");
            // The date and the user stand before this marker. What precedes it is dropped and
            // fixed words take its place; the rest of the entry is still compared.
            const size_t reengineered = shown.find(" -- Reengineered using Zorvane ");
            if (reengineered != std::string::npos)
                shown = " <date>, <user>" + shown.substr(reengineered);
            out += shown + "\n";
        }
        return out;
    }

    void ExpectGolden(const std::string& text, const std::string& golden)
    {
        // The comparison is made on the stabilised text, so the reviewed files hold the
        // placeholders and not real paths, dates or users.
        const std::string stable = Stable(text);
        EXPECT_EQ(stable, GoldenText(kGoldenDir + golden, stable)) << "differs from " << golden;
    }

    // Imports the DX into a fresh in-memory repository and answers the
    // repository's export of what it stored.
    std::string Import(const std::string& dx, const std::function<void(TZorvaneDatabase&)>& fill = nullptr)
    {
        TMemoryDatabase db(&h.Sys().System());
        // The counter gives each import of a test its own repository, repo1, then repo2, so the
        // second import of the quick capture test does not meet rows of the first.
        const std::string name = h.Sys().At("repo" + std::to_string(++repositories));
        // The steps depend on each other, and the && stops at the first that fails. EXPECT is used
        // because a fatal assertion cannot stand in a function that returns a value.
        EXPECT_TRUE(db.AttachToName(name.c_str()) && db.Create() && db.Open(0, 0, nullptr));
        // Runs on the open, still empty repository, so a test can store an earlier state of the
        // class for the import to update.
        if (fill)
            fill(db);
        ESP importFailure;
        EXPECT_EQ(ImportDxText(h.Sys().System(), db, dx, h.Sys().At("import.dx"), importFailure), 1)
            << importFailure.Status() << " " << (importFailure.DiagMsg() ? importFailure.DiagMsg() : "") << " at "
            << (importFailure.LocMsg() ? importFailure.LocMsg() : "") << "\n"
            << dx;
        int classes = 0;
        ESP exportFailure;
        EXPECT_EQ(ExportAllClasses(db, h.Sys().At("stored.dx"), classes, exportFailure), 1) << exportFailure.Status();
        // The dump shows the row ids, which the quick capture test needs, while the returned DX
        // text shows the content. It has to be taken before the database is closed and deleted.
        stored = DumpRows(db);
        db.ForceClose();
        db.Delete();
        return ReadText(h.Sys().At("stored.dx"));
    }

    TCaptureHarness h;
    // Passed to the engine by each Export, so a test sets it before that call.
    int scoutline = 0;
    // What ExportClass answered last: 1 for a written class, 0 for a refused or cancelled one.
    int result = 0;
    ESP failure;
    std::string stored;
    int repositories = 0;
};

// What the repository must hold of a captured class after the import: its
// name, and the name of every exported member and list item.
void ExpectStoredClass(const std::string& repository, const CsrClass& cls, const std::string& qualifiedName)
{
    // A plain search in the whole text: it proves that the line is there, not its place or how
    // often it occurs.
    auto has = [&](const std::string& line) {
        EXPECT_NE(repository.find(line), std::string::npos) << "no " << line << " in\n" << repository;
    };
    has("+Name:\"" + qualifiedName + "\"");
    for (const CsrFunction* fn : cls.functions)
        has("+Name:\"" + std::string(fn->name) + "\"");
    // A data item goes by its whole declaration, so m_count is looked for as +Name:"int m_count".
    for (const CsrData* item : cls.dataItems)
        has("+Name:\"" + std::string(item->declaration) + "\"");
    for (const CsrFriend* item : cls.friends)
        has("+Friend:\"" + std::string(item->text) + "\"");
}

// Tests reach into this class by position: functions 0 to 2 are the constructor, the destructor
// and Area, data item 0 is m_count and friend 0 is Canvas. Reordering the members changes what
// they tag or remove.
const char kShapeHeader[] = "// A shape on the screen.\n"
                            "#include <vector>\n"
                            "#include \"base.h\"\n"
                            "\n"
                            "class Shape : public Base {\n"
                            "    friend class Canvas;\n"
                            "public:\n"
                            "    Shape(int sides);\n"
                            "    virtual ~Shape();\n"
                            "    int Area(int scale) const;  // in pixels\n"
                            "protected:\n"
                            "    static int m_count;\n"
                            "private:\n"
                            "    int m_sides;  // corners\n"
                            "};\n";
const char kShapeSource[] = "#include \"shape.h\"\n"
                            "\n"
                            "int Shape::m_count = 0;\n"
                            "\n"
                            "Shape::Shape(int sides)\n"
                            "    : m_sides(sides)\n"
                            "{\n"
                            "    ++m_count;\n"
                            "}\n"
                            "\n"
                            "Shape::~Shape()\n"
                            "{\n"
                            "}\n"
                            "\n"
                            "int Shape::Area(int scale) const\n"
                            "{\n"
                            "    return m_sides * scale;\n"
                            "}\n";

// Header first, then the source. It must stay above kCases, which copies it: objects in one source
// file are initialised in the order of their definitions.
const std::vector<SourceFile> kShape = {{"shape.h", kShapeHeader}, {"shape.cpp", kShapeSource}};

// The tag goes through the table's names instead of pointing at the literal, so two fields given
// the same tag hold the same interned text, on which the inherited tags case relies.
void Tag(TCaptureHarness& h, const char*& target, const char* tag)
{
    target = h.Table().RegisterName(tag);
}

// Each entry becomes one test of ExportEdgeCase. Some are also used by name through CaseOf, so a
// change to their files reaches the log and scoutline tests as well.
const ExportCase kCases[] = {
    {"bare.dx", {{"bare.h", "class Bare {\n    int m_n;\n};\n"}}, nullptr, nullptr, "Bare"},
    {"always_new.dx", {{"bare.h", "class Bare {\n    int m_n;\n};\n"}},
        [](TFICaptureOptions& o) { o.LookForClass = 0; }, nullptr, "Bare"},
    {"shape.dx", kShape, nullptr, nullptr, "Shape"},
    {"dxlevel0.dx", kShape, [](TFICaptureOptions& o) { o.DxLevel = 0; },
        [](TCaptureHarness& h, CsrClass& cls) {
            // Three different tags on the class, on Area and on Area's parameter, so nothing can
            // be inherited and each level has a tag of its own to show at DX level 0.
            Tag(h, cls.buildTag, "WIN32");
            Tag(h, Nth(cls.functions, 2)->buildTag, "DEBUG");
            Tag(h, Nth(Nth(cls.functions, 2)->parameters, 0)->buildTag, "WIDE");
        },
        "Shape"},
    {"inherited_tags.dx", kShape, nullptr,
        [](TCaptureHarness& h, CsrClass& cls) {
            // Equal tag texts are one interned text: the items inherit.
            Tag(h, cls.buildTag, "WIN32");
            // m_count has the tag of its class and so inherits it.
            Tag(h, Nth(cls.dataItems, 0)->buildTag, "WIN32");
            CsrFunction* area = Nth(cls.functions, 2);
            // Area differs from its class, and its parameter matches Area and not the class, so
            // inheritance has to be judged against the nearest owner. The friend below differs
            // from the class again.
            Tag(h, area->buildTag, "DEBUG");
            Tag(h, Nth(area->parameters, 0)->buildTag, "DEBUG");
            Tag(h, Nth(cls.friends, 0)->buildTag, "UNIX");
        },
        "Shape"},
    {"skeleton.dx",
        {{"matrix.h", "#include \"vector.h\"\nclass Matrix : public Grid {\npublic:\n    int Rank() const;\n"
                      "private:\n    int m_rows;\n    void Grow();\n};\n"},
            {"matrix.cpp", "#include \"matrix.h\"\n#include \"vector.h\"\nint Matrix::Rank() const\n{\n"
                           "    return m_rows;\n}\nvoid Matrix::Grow()\n{\n    ++m_rows;\n}\n"}},
        [](TFICaptureOptions& o) {
            // Of the two functions, the public Rank belongs in the skeleton and the private Grow
            // does not; the test checks both.
            o.ExportSkeletons = 1;
            o.Keywords = "Math";
        },
        nullptr, "Matrix"},
    {"custom_s0.dx",
        {{"two.h", "class Two {\npublic:\n    void A();\n    void B();\n};\n"},
            {"a.cpp", "#include \"two.h\"\nvoid Two::A()\n{\n}\n"},
            {"b.cpp", "#include \"two.h\"\nvoid Two::B()\n{\n}\n"}},
        nullptr,
        [](TCaptureHarness& h, CsrClass& cls) {
            // Two source files of one class fill the same block, index 0, with different texts.
            // The export has to combine them, and the texts tell in the reviewed file which source
            // each came from.
            Nth(h.Table().GetSourceFileList(), 0)->customBlocks[0] = h.Table().RegisterStringText("#define A_ONLY 1");
            Nth(h.Table().GetSourceFileList(), 1)->customBlocks[0] = h.Table().RegisterStringText("#define B_ONLY 2");
            (void)cls;
        },
        "Two"},
    {"serial.dx", {{"doc.h", "class CDoc {\n    int m_pages;\n};\n"}}, nullptr,
        [](TCaptureHarness& h, CsrClass& cls) {
            cls.mfcKind = MFC_SERIAL;
            Tag(h, cls.schema, "3");
        },
        "CDoc"},
    {"serial_schema0.dx", {{"doc.h", "class CDoc {\n    int m_pages;\n};\n"}}, nullptr,
        [](TCaptureHarness& h, CsrClass& cls) {
            // The same class as in the case before with schema 0 in place of 3, so the two
            // reviewed files show what the schema alone changes.
            cls.mfcKind = MFC_SERIAL;
            Tag(h, cls.schema, "0");
        },
        "CDoc"},
    {"relocated.dx",
        {{"main.h", "class Main {\npublic:\n    void Run();\n};\n"},
            {"main.cpp", "#include \"other.h\"\n#include \"main.h\"\n"
                         "class Helper {\npublic:\n    int n;\n};\n"
                         "void Main::Run()\n{\n}\n"}},
        nullptr, nullptr, "Main"},
    {"own_header_first.dx",
        {{"main.h", "class Main {\npublic:\n    void Run();\n};\n"},
            {"main.cpp", "#include \"main.h\"\n#include \"other.h\"\nvoid Main::Run()\n{\n}\n"}},
        nullptr, nullptr, "Main"},
    {"no_header.dx",
        {{"local.cpp", "#include \"other.h\"\nclass Local {\npublic:\n    void Run();\n};\n"
                       "void Local::Run()\n{\n}\n"}},
        nullptr, nullptr, "Local"},
};

// An unknown name gives the first case, Bare, instead of a null. The callers then fail to find the
// class they ask for and stop there.
const ExportCase& CaseOf(const std::string& golden)
{
    for (const ExportCase& c : kCases) {
        if (golden == c.golden)
            return c;
    }
    return kCases[0];
}

class ExportEdgeCase : public CaptureExport, public ::testing::WithParamInterface<ExportCase> {};

TEST_P(ExportEdgeCase, WritesTheReviewedTextAndImportsWhatWasCaptured)
{
    const ExportCase& c = GetParam();
    // Options come first, so that they hold for the parse as well as for the export; the
    // adjustment has to wait until the class exists.
    if (c.options)
        c.options(h.Options());
    Capture(c.files);
    CsrClass* cls = FindClass(h.Table(), c.className);
    ASSERT_NE(cls, nullptr) << c.className;
    if (c.adjust)
        c.adjust(h, *cls);
    // Kept as written for the import: the text compared with the reviewed file has its paths and
    // history entries replaced.
    const std::string dx = Export(cls);
    ASSERT_EQ(result, 1) << failure.Status();
    ExpectGolden(dx, c.golden);
    const std::string repository = Import(dx);
    std::string name = h.Options().ExportSkeletons ? "_" + std::string(c.className) + "Skeleton" : c.className;
    if (h.Options().ExportSkeletons) {
        // ExpectStoredClass asks for every member of the class, which a skeleton leaves out on
        // purpose, so one exported and one omitted function are checked instead.
        EXPECT_NE(repository.find("+Name:\"Rank\""), std::string::npos) << repository;
        EXPECT_EQ(repository.find("+Name:\"Grow\""), std::string::npos) << repository;
    } else {
        ExpectStoredClass(repository, *cls, name);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ExportEdgeCase, ::testing::ValuesIn(kCases), [](const ::testing::TestParamInfo<ExportCase>& info) {
        // GoogleTest wants letters and digits in these names, so inherited_tags.dx becomes
        // inheritedXtags. A name without a dot would make resize throw.
        std::string name = info.param.golden;
        name.resize(name.find('.'));
        for (char& c : name)
            c = c == '_' ? 'X' : c;
        return name;
    });

// The ids of a repository dump's rows: "class" for the class, else the
// first row of each name.
std::map<std::string, ULONG32> RowIds(const std::string& dump)
{
    std::map<std::string, ULONG32> ids;
    for (const std::string& line : TextLines(dump)) {
        // The name stands between the first two single quotes of a row; a line without a quote has
        // no name and is skipped.
        const size_t quote = line.find('\'');
        if (quote == std::string::npos)
            continue;
        const std::string name = line.substr(quote + 1, line.find('\'', quote + 1) - quote - 1);
        if (line.rfind("class ", 0) == 0) {
            // The number right after the word class is the id. It is filed under the fixed key
            // "class", so it cannot clash with a constructor named like the class.
            ids.emplace("class", static_cast<ULONG32>(std::stoul(line.substr(6))));
        } else if (line.rfind("member ", 0) == 0 || line.rfind("data ", 0) == 0) {
            // The row's own id is the number after the first colon: a line starting "member 5:12 "
            // gives 12. Since emplace keeps an existing entry, later rows of the same name change
            // nothing.
            const size_t colon = line.find(':');
            ids.emplace(name, static_cast<ULONG32>(std::stoul(line.substr(colon + 1))));
        }
    }
    return ids;
}

TEST_F(CaptureExport, QuickCaptureClearsUpdatesAndDeletes)
{
    // Works in three stages: store the class once to learn its ids, make the captured records look
    // like a later capture that carries them, then import that export over the first state.
    Capture(kShape);
    CsrClass* cls = FindClass(h.Table(), "Shape");
    ASSERT_NE(cls, nullptr);
    // The class as an earlier capture stored it.
    const std::string legacy = Export(cls);
    ASSERT_EQ(result, 1) << failure.Status();
    Import(legacy);
    std::map<std::string, ULONG32> ids = RowIds(stored);
    // Looking up a missing key yields 0, so this catches a dump without a class row before 0 is
    // used as an id.
    ASSERT_NE(ids["class"], 0u) << stored;

    // Captured again from files that carry the class id: the destructor and
    // the friend are gone, the other items found their ids in the map.
    h.Options().ExistAction = EXIST_UPDATE;
    h.Options().PreserveClassIds = 1;
    cls->classId = ids["class"];
    // Empties the list, so the export no longer sees Canvas and the update has to remove it from
    // the repository.
    cls->friends = {};
    CsrFunction* destructor = Nth(cls->functions, 1);
    // Confirms that position 1 is the destructor before it is unlinked; a changed header would
    // otherwise drop another function unnoticed.
    ASSERT_STREQ(destructor->name, "~");
    // Takes the destructor out of the linked list by letting the constructor point past it.
    Nth(cls->functions, 0)->next = destructor->next;
    TQuickCaptureMap map;
    for (CsrFunction* fn : cls->functions) {
        // The id is set on the record and used as the key in the map, which ties the captured item
        // to its stored row.
        fn->itemId = ids[fn->name];
        map.functionMap[fn->itemId] = {String(fn->name), MFCMEMBER_BASIC, 0, 1};
    }
    // The last number is 0 where the loops write 1: the item is known to the repository but was
    // not found in the files, so the export has to delete it.
    map.functionMap[ids["~"]] = {String("~"), MFCMEMBER_BASIC, 0, 0};
    for (CsrData* item : cls->dataItems) {
        // RowIds files data rows under the stored name, which is the full declaration, so that is
        // the key here too.
        item->itemId = ids[item->declaration];
        map.dataMap[item->itemId] = {String(item->declaration), MFCDATA_BASIC, 0, 1};
    }
    // A global the repository no longer has either: nothing to delete.
    map.dataMap[999] = {String("g_gone"), MFCDATA_BASIC, 1, 0};
    const std::string dx = Export(cls, &map);
    ASSERT_EQ(result, 1) << failure.Status();
    ExpectGolden(dx, "quick.dx");

    // The ids in the quick text come from the first repository. Storing the same legacy text in
    // this fresh one first gives the update rows with those ids to find.
    const std::string repository = Import(dx, [&](TZorvaneDatabase& db) {
        ESP fillFailure;
        ASSERT_EQ(ImportDxText(h.Sys().System(), db, legacy, h.Sys().At("legacy.dx"), fillFailure), 1);
    });
    ExpectStoredClass(repository, *cls, "Shape");
    EXPECT_EQ(repository.find("+Name:\"~\""), std::string::npos) << repository;
    EXPECT_EQ(repository.find("Canvas"), std::string::npos) << repository;
    // The items kept their ids.
    const std::map<std::string, ULONG32> after = RowIds(stored);
    // at throws for a missing item, so a row that was lost cannot slip through as an id of 0.
    EXPECT_EQ(after.at("Area"), ids["Area"]);
    EXPECT_EQ(after.at("int m_count"), ids["int m_count"]);
}

TEST_F(CaptureExport, CombinedSourcesAreLogged)
{
    const ExportCase& twoSources = CaseOf("custom_s0.dx");
    Capture(twoSources.files);
    CsrClass* cls = FindClass(h.Table(), "Two");
    ASSERT_NE(cls, nullptr);
    // The custom blocks are not part of the parsed files; without this step there would be nothing
    // to combine in block S0 and no warning that names it.
    twoSources.adjust(h, *cls);
    Export(cls);
    ASSERT_EQ(result, 1) << failure.Status();
    const std::vector<std::string> entries = h.Entries();
    // Answers the first log entry that starts with the text. Both returns must have the same type,
    // hence the explicit std::string around the marker for no match.
    auto logged = [&](const std::string& start) {
        for (const std::string& entry : entries) {
            if (entry.rfind(start, 0) == 0)
                return entry;
        }
        return std::string("<none>");
    };
    EXPECT_NE(logged("Warning 3030"), "<none>") << ::testing::PrintToString(entries);
    EXPECT_NE(logged("Warning 3032").find("(Custom:S0)"), std::string::npos) << ::testing::PrintToString(entries);
}

TEST_F(CaptureExport, ACancelLeavesTheStreamAsItWas)
{
    Capture(kShape);
    CsrClass* cls = FindClass(h.Table(), "Shape");
    ASSERT_NE(cls, nullptr);
    TRecordingStatusDialog dialog;
    dialog.cancelAfter = 1;
    const std::string dx = Export(cls, nullptr, &dialog);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(failure.Status(), ESP_CANCELED);
    // A cancel must not leave part of a class behind, which a later import would read as if it
    // were complete.
    EXPECT_EQ(dx, "");
    EXPECT_EQ(dialog.Text(1), "Shape");
}

TEST_F(CaptureExport, ALineFeedInAFileNameAddsNoDirective)
{
    // The middle line is a well-formed directive to delete a class named Other. If a path were
    // written with its line feeds, that line would start with a plus sign and the reader would
    // obey it.
    const std::string folderName = "evil\n+Class:\"Other\",Delete,Ignore\nx";
    Capture({{folderName + "/odd.h", "class Odd {\npublic:\n    void A();\n    void B();\n};\n"},
        {folderName + "/a.cpp", "void Odd::A()\n{\n}\n"}, {folderName + "/b.cpp", "void Odd::B()\n{\n}\n"}});
    CsrClass* cls = FindClass(h.Table(), "Odd");
    ASSERT_NE(cls, nullptr);
    // Every line that shows a path: history of header and sources, custom
    // code of two sources, time stamps.
    cls->headerFile->history = h.Table().RegisterStringText("header history");
    cls->headerFile->updateTimestamp = 1;
    for (CsrSourceFile* file : h.Table().GetSourceFileList()) {
        file->history = h.Table().RegisterStringText("source history");
        file->customBlocks[0] = h.Table().RegisterStringText("int s0;");
        file->updateTimestamp = 1;
    }
    const std::string dx = Export(cls);
    ASSERT_EQ(result, 1) << failure.Status();
    ExpectGolden(dx, "line_feed_path.dx");

    const std::string path = h.Sys().At("line_feed_path.dx");
    WriteText(path, dx);
    TReader reader(path.c_str(), nullptr);
    ASSERT_FALSE(reader.Error());
    TRecordingReceiver receiver;
    {
        TImportEngine importer(&h.Sys().System(), &reader, &receiver, nullptr, 0);
        ASSERT_EQ(importer.Run(), 1) << importer.Status();
    }
    // One call per directive the export wrote (the DX level makes none).
    int directives = 0;
    // The comparison yields 0 or 1 and is added up, which counts the lines that start with a plus
    // sign except the level line.
    for (const std::string& line : TextLines(dx))
        directives += line.rfind("+", 0) == 0 && line.rfind("+DXLevel", 0) != 0;
    const std::vector<std::string> calls = receiver.CallsBeforeEnd();
    EXPECT_EQ(static_cast<int>(calls.size()), directives) << ::testing::PrintToString(calls);
    // A directive smuggled in through a path would raise the number of lines and the number of
    // calls alike, so the equality above would still hold. Counting the classes exposes it: there
    // must be one, Odd.
    int classes = 0;
    for (const std::string& call : calls)
        classes += call.rfind("Class(", 0) == 0;
    EXPECT_EQ(classes, 1) << ::testing::PrintToString(calls);
    EXPECT_EQ(calls.back(), "EndClass(null)");
}

TEST_F(CaptureExport, FileNameStyles)
{
    Capture(kShape);
    CsrClass* cls = FindClass(h.Table(), "Shape");
    ASSERT_NE(cls, nullptr);
    std::string dx;
    // Goes through the styles by number, so a style added to the enumeration needs a higher limit
    // here and a new reviewed file. The four exports are joined into one text.
    for (int style = 0; style <= 3; ++style) {
        h.Options().HeaderNameStyle = static_cast<TFICaptureOptions::GENFILENAMESTYLE>(style);
        h.Options().SourceNameStyle = static_cast<TFICaptureOptions::GENFILENAMESTYLE>(style);
        // The two expressions differ in _h and _s, so a header name made with the source's
        // expression would show in the reviewed file.
        h.Options().HeaderNameExpr = "gen/$(_primary)_h$(_ext)";
        h.Options().SourceNameExpr = "gen/$(_primary)_s$(_ext)";
        dx += Export(cls);
        ASSERT_EQ(result, 1) << failure.Status();
    }
    ExpectGolden(dx, "filenames.dx");
    // The text holds Shape four times in a row, so the import also has to cope with a class it has
    // just stored.
    ExpectStoredClass(Import(dx), *cls, "Shape");
}

TEST_F(CaptureExport, AFailingNameExpressionGivesNoNameAndAWarning)
{
    Capture(kShape);
    CsrClass* cls = FindClass(h.Table(), "Shape");
    ASSERT_NE(cls, nullptr);
    h.Options().HeaderNameStyle = TFICaptureOptions::NAME_EXPRESSION;
    // The variable is defined nowhere, so the expression cannot be resolved. Only the header uses
    // it; the source keeps its default style.
    h.Options().HeaderNameExpr = "$(NoSuchVariableAnywhere).h";
    const std::string dx = Export(cls);
    ASSERT_EQ(result, 1) << failure.Status();
    // The export still succeeds, and the directive is written with an empty name instead of being
    // left out or holding the raw expression.
    EXPECT_NE(dx.find("+HeaderFile:\"\"\n"), std::string::npos) << dx;
    int warnings = 0;
    for (const std::string& entry : h.Entries())
        warnings += entry.rfind("Warning 1401", 0) == 0;
    EXPECT_EQ(warnings, 1) << ::testing::PrintToString(h.Entries());
}

TEST_F(CaptureExport, RelocatedObjectsAreLogged)
{
    // Helper is declared inside main.cpp. As a class of its own it moves out of that file, so
    // Main's source needs an include for Helper's header, and the log has to say so.
    Capture(CaseOf("relocated.dx").files);
    CsrClass* cls = FindClass(h.Table(), "Main");
    ASSERT_NE(cls, nullptr);
    Export(cls);
    ASSERT_EQ(result, 1) << failure.Status();
    const std::string log = JoinedLines(h.Log());
    EXPECT_NE(log.find("Info 3057"), std::string::npos) << log;
    EXPECT_NE(log.find("Info 3059"), std::string::npos) << log;
    EXPECT_NE(
        log.find("Header file for relocated class Helper added to source include list in Main."), std::string::npos)
        << log;
}

TEST_F(CaptureExport, ScoutlineCaptureKeepsTheOwnHeaderAndSynthesizesNothing)
{
    // Has to be set before Export, which hands it to the engine. The files are those of the
    // relocated case, so the difference in the output comes from this flag.
    scoutline = 1;
    Capture(CaseOf("relocated.dx").files);
    CsrClass* cls = FindClass(h.Table(), "Main");
    ASSERT_NE(cls, nullptr);
    const std::string dx = Export(cls);
    ASSERT_EQ(result, 1) << failure.Status();
    EXPECT_NE(dx.find("+SourceInclude:\"other.h\",,None\n"), std::string::npos) << dx;
    EXPECT_NE(dx.find("+SourceInclude:\"main.h\""), std::string::npos) << dx;
    // Outside scoutline capture an include is added for the relocated Helper; here only includes
    // that stand in the file may appear, and the matching log entry must be absent too.
    EXPECT_EQ(dx.find("Helper.h"), std::string::npos) << dx;
    const std::string log = JoinedLines(h.Log());
    EXPECT_EQ(log.find("3059"), std::string::npos) << log;
}

// ------------------------------------------------------------------ field widths

// A text longer than the repository's field for it would be cut by the DX
// reader without a word: a cut return type or declaration breaks the
// generated file. The fields are wide enough for what real headers hold (a
// return type with a deprecation macro and its message, a long line
// comment), and those texts are stored whole; a text wider still refuses the
// class whole, with the status naming class, item, field and lengths at the
// place the item was read, and the log names it there once; the other
// classes go on.
struct OverlongCase {
    // Also the name of the test, so it may hold only letters and digits.
    const char* name;
    std::string text;       // the header w.h
    // Null in the two cases about the class name itself, where the test body builds the long name:
    // a pointer into a temporary string would be left dangling.
    const char* className;  // the class exported
    // Decides which half of the test runs: an empty text means the class must be stored, otherwise
    // this is the exact message expected.
    std::string failure;    // the refusal's diagnostic, "" when the class fits
    const char* place;      // where
    std::string kept;       // a text the repository stores whole when the class fits
};

const std::string kLongMessage = "\"Normalize changes the vector in place; call Normalized, which returns a copy "
                                 "of the vector scaled to length one and leaves this one as it was. The function "
                                 "goes in the next major release, and its callers are listed in the release notes "
                                 "of this version, with the functions that replace it.\"";
// Comes to 311 characters: 290 for the message with its quotes and 21 around it. That is more than
// the 255 a name may have and less than the 511 for a return type.
const std::string kMacroType = "DEPRECATED_MSG(" + kLongMessage + ") bool";
// A type of `length` characters.
std::string TypeOf(size_t length)
{
    // The fixed parts, "std::pair<" and ", B>", take 14 characters, so TypeOf(511) has 497 letters
    // A. The length must be above 14; a smaller one would wrap around in the unsigned subtraction.
    return "std::pair<" + std::string(length - 14, 'A') + ", B>";
}
const std::string kComment86 = std::string(86, 'c');

std::vector<OverlongCase> OverlongCases()
{
    // The cases sit on both sides of two limits, 255 for names and 511 for the other texts. The
    // parameter counts as type, space and name: 400 + 1 + 111 = 512, one too many. The number in
    // the place is the line in w.h, so a function after the class line and "public:" is at w.h(3).
    return {
        {"ReturnTypeWithAMacroFits",
            "class Vec3 {\npublic:\n    int Length() const;\n    " + kMacroType + " Normalize();\n};\n", "Vec3", "", "",
            kMacroType},
        {"ReturnTypeOf511Fits", "class Fits {\npublic:\n    " + TypeOf(511) + " Get();\n};\n", "Fits", "", "",
            TypeOf(511)},
        {"ReturnTypeOf512", "class Over {\npublic:\n    " + TypeOf(512) + " Get();\n};\n", "Over",
            "class Over, function Get, return type: 512 characters, at most 511", "w.h(3)", ""},
        {"FunctionName", "class Named {\npublic:\n    void " + std::string(256, 'f') + "();\n};\n", "Named",
            "class Named, function " + std::string(256, 'f') + ", name: 256 characters, at most 255", "w.h(3)", ""},
        {"LineCommentOf86Fits", "class Noted {\n    int a; // " + kComment86 + "\n};\n", "Noted", "", "", kComment86},
        {"LineComment", "class Noted {\n    int a; // " + std::string(512, 'c') + "\n};\n", "Noted",
            "class Noted, data int a, line comment: 512 characters, at most 511", "w.h(2)", ""},
        {"Parameter", "class Call {\npublic:\n    void Run(" + TypeOf(400) + " " + std::string(111, 'p') + ");\n};\n",
            "Call", "class Call, function Run, parameter: 512 characters, at most 511", "w.h(3)", ""},
        {"BaseClass", "class Derived : public " + std::string(512, 'B') + " {\n    int a;\n};\n", "Derived",
            "class Derived, base class: 512 characters, at most 511", "w.h(1)", ""},
        {"ClassNameOf255Fits", "class " + std::string(255, 'F') + " {\n    int a;\n};\n", nullptr, "", "",
            std::string(255, 'F')},
        {"ClassName", "class " + std::string(256, 'K') + " {\n    int a;\n};\n", nullptr,
            "class " + std::string(256, 'K') + ", name: 256 characters, at most 255", "w.h(1)", ""},
    };
}

class OverlongTextTest : public CaptureExport, public ::testing::WithParamInterface<OverlongCase> {};

TEST_P(OverlongTextTest, RefusesTheClassOrStoresTheTextWhole)
{
    const OverlongCase& c = GetParam();
    // Must come before the parse: it tells the parser that the word is a modifier macro, so the
    // macro and its message are captured as part of the return type.
    h.Dictionary().Add("DEPRECATED_MSG", TK_MODIFIER_MACRO);
    Capture({{"w.h", c.text}});
    // Rebuilds the name for the two cases that give none: 255 letters F for the one that fits, 256
    // letters K for the one that is refused.
    const std::string className = c.className != nullptr ? c.className
                                  : c.failure.empty()    ? std::string(255, 'F')
                                                         : std::string(256, 'K');
    CsrClass* cls = FindClass(h.Table(), className.c_str());
    ASSERT_NE(cls, nullptr) << JoinedLines(h.Log()) << SymbolTableText(h.Table());
    const std::string dx = Export(cls);
    if (c.failure.empty()) {
        ASSERT_EQ(result, 1) << failure.Status() << " " << (failure.DiagMsg() ? failure.DiagMsg() : "");
        // Called for its effect on stored; the returned DX text is not needed, because the rows
        // show whether the text was kept whole.
        Import(dx);
        EXPECT_NE(stored.find(c.kept), std::string::npos) << stored;
        return;
    }
    EXPECT_EQ(result, 0);
    // The class is refused whole: no directive of it reaches the stream, not even those for items
    // that fit.
    EXPECT_EQ(dx, "");
    EXPECT_EQ(failure.Status(), ESP_TEXT_TOO_LONG);
    EXPECT_EQ(std::string(failure.DiagMsg() ? failure.DiagMsg() : ""), c.failure);
    EXPECT_EQ(std::string(failure.LocMsg() ? failure.LocMsg() : ""), c.place);
    const std::vector<std::string> entries = h.Entries();
    // Gives, for example, "Error 3060: w.h(3): class Over, function Get, return type: 512
    // characters, at most 511". The entry must match in full and occur exactly once.
    const std::string logged = "Error 3060: " + std::string(c.place) + ": " + c.failure;
    EXPECT_EQ(std::count(entries.begin(), entries.end(), logged), 1) << ::testing::PrintToString(entries);
}

INSTANTIATE_TEST_SUITE_P(Fields, OverlongTextTest, ::testing::ValuesIn(OverlongCases()),
    [](const ::testing::TestParamInfo<OverlongCase>& info) { return std::string(info.param.name); });

// The export goes on with the next class after a refused one.
TEST_F(CaptureExport, AClassAfterARefusedOneIsExported)
{
    // The function name of 300 characters exceeds the 255 allowed and makes Long the refused
    // class; Short follows it in the same file.
    Capture({{"w.h", "class Long {\npublic:\n    void " + std::string(300, 'f') +
                         "();\n};\nclass Short {\npublic:\n"
                         "    void f();\n};\n"}});
    std::ostringstream out;
    // Built by hand and not through Export, because both classes have to go through the same
    // engine and the same stream.
    TFIExportEngine engine(&h.Table(), &h.Options(), h.Parser().GetLogfile(), out);
    EXPECT_EQ(engine.ExportClass(FindClass(h.Table(), "Long")), 0);
    EXPECT_EQ(engine.FailureLogged(), 1) << "the caller logs it no second time";
    EXPECT_EQ(engine.Status(), ESP_TEXT_TOO_LONG);
    // The status of the refusal stays on the engine until it is cleared, so this is done before
    // the next class is exported.
    engine.ClearError();
    EXPECT_EQ(engine.ExportClass(FindClass(h.Table(), "Short")), 1);
    // The stream is shared, so this also shows that the refused class left nothing in front of
    // Short.
    EXPECT_EQ(out.str().find("Long"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("+Name:\"Short\""), std::string::npos) << out.str();
}

}  // namespace
