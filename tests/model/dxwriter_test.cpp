// The DX writer: the example class byte for byte, the options that change
// what is written, one file for many classes, a round trip through the DX
// reader over a varied corpus, and what a failing class leaves behind.
#include "model/dxwriter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "kernel/espoptions.h"
#include "kernel/profile.h"
#include "kernel/status.h"
#include "kernel/system.h"
#include "model/buildtagexpr.h"
#include "model/classref.h"
#include "model/dxformat.h"
#include "support/kernel/esp_failure.h"
#include "support/kernel/recording_status.h"
#include "support/kernel/system_fixture.h"
#include "support/model/dx_import.h"
#include "support/model/memory_repository.h"
#include "support/model/repository_rows.h"
#include "support/platform/file_text.h"
#include "support/platform/scratch.h"

namespace fs = std::filesystem;

namespace {

// The example class of the DX format, as rows.
const char kExample[] = "+DXLevel:2\n"
                        "+Class:\"Ns::CShape\",Replace,Create\n"
                        "+Name:\"Ns::CShape\"\n"
                        "+ClassType:Class\n"
                        "+BuildTag:\"\"\n"
                        "+Modifier:\"\"\n"
                        "+SourceFile:\"shape.cpp\"\n"
                        "+HeaderFile:\"shape.h\"\n"
                        "+Keywords:\"\"\n"
                        "+Creator:\"ann\"\n"
                        "+Owner:\"ann\"\n"
                        "+CreateTime:\"35a4b2c1\"\n"
                        "+ModifyTime:\"35a4b2c1\"\n"
                        "+Stage:Dev\n"
                        "+BaseClass:\"CObject\",Public\n"
                        "+Description\n"
                        " A shape.\n"
                        "+Include:\"afx.h\",Sys,None\n"
                        "+Function:3\n"
                        "+BuildTag:\"\"\n"
                        "+Name:\"Draw\"\n"
                        "+ReturnType:\"void\"\n"
                        "+CallType:\"\"\n"
                        "+Access:Public\n"
                        "+FnType:Virtual\n"
                        "+Const:Yes\n"
                        "+Inline:No\n"
                        "+Declare:Yes\n"
                        "+Define:Yes\n"
                        "+Code\n"
                        " return;\n"
                        "+Parm:\"CDC* $pDC\",\"device\"\n"
                        "+EndFunction\n"
                        "+EndClass\n";

// Fixture for the tests that need a repository: a scratch system folder, a current folder inside
// it, an in-memory database and a dialog that records the status lines. A test adds rows with
// AddExample, bends them with ChangeClass, exports through Run and then compares the files on disk
// as well as status and diagnostic.
class DXWriter : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A failed ASSERT in SetUp makes the framework skip the test body, so the tests can take a
        // working system and an open database for granted. TearDown still runs in that case.
        ASSERT_TRUE(sys.Ready()) << sys.Why();
        ASSERT_TRUE(cwd.Changed());
        // Long build-tag conditions are kept in the data file of the common
        // folder: a scratch one, not the build's system directory.
        sys.OverrideSystemSettings("[System]\nCommonDir=" + sys.At("common") + "\n");
        fs::create_directories(sys.At("common"));
        // The three calls depend on each other in this order: a name to attach to, then the
        // tables, then the open. The && chain stops at the first that fails.
        ASSERT_TRUE(db.AttachToName(sys.At("repo").c_str()) && db.Create() && db.Open(0, 0, nullptr));
        // Replaces the pause between lock attempts with one that returns at once, so a test that
        // meets a locked table does not spend real time waiting. The hook is static, shared by all
        // tables in the process.
        TZorvaneDatabaseTable::SetLockWaitSleep([](int) {});
    }
    void TearDown() override
    {
        // The hook outlives this fixture, so it is reset here; otherwise the empty pause would
        // stay in force for tests that run later in the same process.
        TZorvaneDatabaseTable::SetLockWaitSleep(nullptr);
        // The database is closed before its tables are deleted, and closed by force because a test
        // that failed half-way may have left it in the middle of something.
        db.ForceClose();
        db.Delete();
    }

    // The example class with id `cid`, named `name`, its source file
    // `source`.
    void AddExample(ULONG32 cid = 26, const char* name = "Ns::CShape", const char* source = "shape.cpp")
    {
        // All data rows are built in the one record buffer that belongs to the database. AddRecord
        // stores what the buffer holds, so _Clear has to come before each new row, or fields of
        // the row before, such as the comment, would be carried along.
        TDataRecord& data = *db.GetDataRecord();
        data._Clear();
        data.cid = cid;
        // Item numbers tie the rows together: data row 1 is the head of the base class list, 2 of
        // the header includes and 3 of the parameter list of Draw. The class and member rows below
        // refer to them by these numbers.
        data.iid = 1;
        data.BaseClass();
        data.Name("CObject");
        // The cast reaches the setters that belong to this kind of row; it is still the same
        // buffer that AddRecord then stores.
        static_cast<TBaseClassRecord&>(data).Public();
        ASSERT_TRUE(db.GetDataTable()->AddRecord());
        data._Clear();
        data.cid = cid;
        data.iid = 2;
        data.IncludeFile();
        data.Name("afx.h");
        static_cast<TIncludeFileRecord&>(data).System(1);
        ASSERT_TRUE(db.GetDataTable()->AddRecord());
        data._Clear();
        data.cid = cid;
        data.iid = 3;
        data.Parameter();
        data.Name("CDC* $pDC");
        data.LineComment("device");
        ASSERT_TRUE(db.GetDataTable()->AddRecord());
        // Text rows are numbered apart from data rows: text 1 is the description of the class and
        // text 2 the code of the function. In the export each of their lines gets one blank in
        // front, which tells it from a directive.
        ASSERT_TRUE(AddTextRow(db, cid, 1, "A shape.\n"));
        ASSERT_TRUE(AddTextRow(db, cid, 2, "return;\n"));

        TMemberRecord& fn = *db.GetMemberRecord();
        // The member number 3 is what the export shows as "+Function:3". The expected lines for
        // Inline, Declare and Define have no setter here, so they rest on the defaults filled in
        // by this call.
        fn.SetDefaults(cid, 3, "Draw");
        fn.ReturnType("void");
        fn.Public();
        fn.Virtual();
        fn.Const(1);
        // Text row 2 and data row 3 from above; the same numbers in the other table would mean
        // other rows.
        fn.iidCode = 2;
        fn.iidParmList = 3;
        ASSERT_TRUE(db.GetMemberTable()->AddRecord());

        TClassRecord& cls = *db.GetClassRecord();
        cls.SetDefaults(cid, name, "ann");
        cls.PrimaryFile(source);
        cls.HeaderFile("shape.h");
        // Time stamps are exported as eight hexadecimal digits, so this value appears in the
        // expected text as "35a4b2c1".
        cls.tsCreateTime = cls.tsModifyTime = 0x35a4b2c1;
        cls.Development();
        cls.iidBaseList = 1;
        cls.iidHeaderIncludesList = 2;
        cls.iidDescription = 1;
        // The counters stand one past the highest number in use: data rows 1 to 3 give 4, text
        // rows 1 and 2 give 3, and member 3 gives 4. Whoever adds rows to the example has to move
        // them along.
        cls.iidNextData = 4;
        cls.iidNextText = 3;
        cls.iidNextMember = 4;
        ASSERT_TRUE(db.GetClassTable()->AddRecord());
    }

    // Changes the stored class row.
    template <class F> void ChangeClass(ULONG32 cid, F change)
    {
        // A failed ASSERT in here leaves only this helper, not the test that called it; the test
        // goes on with the row unchanged.
        TZorvaneDatabaseTable& table = *db.GetClassTable();
        // Seek and GetRecord bring the row into the shared class record, the callback edits it
        // there, and UpdateRecord writes it back. Without the read first, the update would store
        // whatever the buffer held last.
        ASSERT_TRUE(table.Seek(cid, 0) && table.GetRecord());
        change(*db.GetClassRecord());
        ASSERT_TRUE(table.UpdateRecord());
    }

    // Chooses what a failing class does to the rest of the run. With "Continue" the engine shows
    // the error, goes on with the next class and returns 1; in the tests that do not call this,
    // the first failure ends the run with 0.
    void ErrorLevel(const char* level)
    {
        TProfile* profile = sys.System().GetUserProfile(0);
        // The profile addresses a setting by a single number, the section times 500 plus the key
        // within it.
        ASSERT_TRUE(profile->WriteString(TESPOptions::Section * 500 + TESPOptions::KeyErrorLevel, level));
        sys.System().GetESPOptions(1);  // read again
    }

    // Exports the named classes from db and returns the engine's result, 1 or 0. Entries have the
    // form "name@id"; the options are passed by reference so that a test can set them up, and use
    // them again for a second run.
    int Run(TExportOptions& options, const std::vector<std::string>& entries)
    {
        // The list is built anew for each run. Each entry gets a leading "+", and the string made
        // for it lives only to the end of the Add statement.
        TClassRefList list;
        for (const std::string& entry : entries)
            list.Add(const_cast<char*>(("+" + entry).c_str()), 1);
        TExportEngine engine(&db, &options, &dialog, 0);
        const int ok = engine.Run(&list);
        // Status and message are copied into the fixture because the engine is gone once this
        // function returns. A missing message becomes the empty string, as building a std::string
        // from a null pointer is not allowed.
        status = engine.Status();
        diagnostic = engine.DiagMsg() ? engine.DiagMsg() : "";
        return ok;
    }

    // The order of these members matters: cwd and db are built from sys, so sys has to be
    // constructed first and is destroyed last. Because cwd makes the scratch folder current,
    // relative output names in the tests end up under sys.At().
    TSystemFixture sys{"zrvn-dxwriter"};
    TCwdOverride cwd{sys.Path()};
    TMemoryDatabase db{&sys.System()};
    TRecordingStatusDialog dialog;
    int status = 0;
    std::string diagnostic;
};

// Runs with untouched options, so it also pins down the defaults: export by name, all optional
// lines present, and an output file named after the source file, shape.cpp giving shape.dx.
TEST_F(DXWriter, TheExampleClassExportsByteForByte)
{
    AddExample();
    TExportOptions options;
    ASSERT_EQ(Run(options, {"Ns::CShape@26"}), 1) << status << " " << diagnostic;
    EXPECT_EQ(ReadText(sys.At("shape.dx")), kExample);
    // The status lines: the title and labels, the class, the function.
    EXPECT_EQ(dialog.Text(0), "#3");
    EXPECT_EQ(dialog.Text(-1), "#16");
    EXPECT_EQ(dialog.Text(-2), "#18");
    EXPECT_EQ(dialog.Text(1), "Ns::CShape");
    EXPECT_EQ(dialog.Text(2), "Draw");
}

TEST_F(DXWriter, OptionsChangeTheClassHeaderAndWhatItCarries)
{
    AddExample();
    // In the example creator and owner are both "ann". With another owner the cases below can tell
    // which of the two lines an option removed.
    ChangeClass(26, [](TClassRecord& cls) { cls.Owner("bob"); });
    struct Case {
        const char* name;
        void (*set)(TExportOptions&);
        std::vector<std::string> present;
        std::vector<std::string> absent;
    };
    // Each case changes one group of options and lists text that must appear and text that must
    // not. Checking the absent words matters as much, since a header with an extra line would
    // still contain all the expected ones.
    const std::vector<Case> cases = {
        {"by id", [](TExportOptions& o) { o.ExportByName = 0; }, {"+Class:\"Ns::CShape@26\",Replace,Create\n"},
            {"+ArchiveStatus"}},
        {"actions",
            [](TExportOptions& o) {
                o.ExistAction = EXIST_UPDATE;
                o.NoExistAction = NOEXIST_ERROR;
            },
            {"+Class:\"Ns::CShape\",Update,Error\n"}, {}},
        {"no creation", [](TExportOptions& o) { o.IncludeCreation = 0; }, {"+Owner:\"bob\"\n"},
            {"+Creator", "+CreateTime", "+ModifyTime"}},
        {"no owner", [](TExportOptions& o) { o.IncludeOwner = 0; }, {"+Creator:\"ann\"\n"}, {"+Owner"}},
        {"no stage", [](TExportOptions& o) { o.IncludeStage = 0; }, {}, {"+Stage"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TExportOptions options;
        // Every case writes shape.dx again, and the default for an existing file is to prompt.
        options.Overwrite = Yes;
        c.set(options);
        ASSERT_EQ(Run(options, {"Ns::CShape@26"}), 1) << status;
        const std::string text = ReadText(sys.At("shape.dx"));
        for (const std::string& line : c.present)
            EXPECT_NE(text.find(line), std::string::npos) << line << " in\n" << text;
        for (const std::string& word : c.absent)
            EXPECT_EQ(text.find(word), std::string::npos) << word << " in\n" << text;
        // The class has no history text, and in a plain export that means no directive at all. The
        // versioning test below expects the opposite.
        EXPECT_EQ(text.find("+History"), std::string::npos);
    }
}

// Versioning changes three things in the output: the class is named by its bare number, an archive
// status follows the stage, and the history directive carries the given keyword text.
TEST_F(DXWriter, VersioningNamesTheClassByIdAndCarriesTheKeyword)
{
    AddExample();
    ASSERT_TRUE(AddTextRow(db, 26, 3, "1998: first\n"));
    ChangeClass(26, [](TClassRecord& cls) { cls.iidHistory = 3; });
    TExportOptions options;
    options.ExportByName = 0;
    options.Overwrite = Yes;
    options.OutputFile = sys.At("_001a").c_str();
    TClassRefList list;
    list.Add(const_cast<char*>("+Ns::CShape@26"), 1);
    {
        // No dialog is passed, so this also covers an export that runs without status lines.
        // Versioning has to be called before Run, and the inner block ends this engine before the
        // next one uses the same options.
        TExportEngine engine(&db, &options, nullptr, 0);
        engine.Versioning("^{Mods: }");
        ASSERT_EQ(engine.Run(&list), 1) << engine.Status();
    }
    const std::string text = ReadText(sys.At("_001a.dx"));
    // The 40 characters are 11 for the level line, 25 for the class line and the 4 of "+Nam". With
    // ExportByName off, an ordinary export would have written "Ns::CShape@26" in quotes here
    // instead of 26.
    EXPECT_EQ(text.substr(0, 40), "+DXLevel:2\n+Class:26,Replace,Create\n+Nam");
    // Pins the place of the status line as well as its text: right after the stage and before the
    // first base class.
    EXPECT_NE(text.find("+Stage:Dev\n+ArchiveStatus:Current\n+BaseClass:"), std::string::npos) << text;
    EXPECT_NE(text.find(" A shape.\n+History:^{Mods: }\n 1998: first\n+Include:"), std::string::npos) << text;

    // Without a history text the directive comes all the same, without text.
    ChangeClass(26, [](TClassRecord& cls) { cls.iidHistory = 0; });
    // A second engine over the same list and options; it may replace _001a.dx because Overwrite is
    // still Yes.
    TExportEngine again(&db, &options, nullptr, 0);
    again.Versioning("^{Mods: }");
    ASSERT_EQ(again.Run(&list), 1) << again.Status();
    EXPECT_NE(ReadText(sys.At("_001a.dx")).find(" A shape.\n+History:^{Mods: }\n+Include:"), std::string::npos);
}

TEST_F(DXWriter, OneFileHoldsEveryClassOfTheList)
{
    AddExample(26, "Ns::CShape", "shape.cpp");
    AddExample(27, "CCircle", "circle.cpp");
    TExportOptions options;
    // A name without an extension gets ".dx", so this run writes all.dx.
    options.OutputFile = "all";
    ASSERT_EQ(Run(options, {"Ns::CShape@26", "CCircle@27"}), 1) << status;
    const std::string text = ReadText(sys.At("all.dx"));
    // kExample is an array, so sizeof counts its closing NUL, which the - 1 takes off. The first
    // class in a shared file must equal the file it would have had alone.
    EXPECT_EQ(text.substr(0, sizeof kExample - 1), kExample);
    // Every class repeats the level line, so a shared file is simply the single exports one after
    // the other.
    EXPECT_NE(text.find("+EndClass\n+DXLevel:2\n+Class:\"CCircle\",Replace,Create\n"), std::string::npos);
    // When an output file is named, the per-class files are not written as well.
    EXPECT_FALSE(fs::exists(sys.At("shape.dx")));

    // An output file with an extension keeps it.
    options.OutputFile = "classes.txt";
    ASSERT_EQ(Run(options, {"CCircle@27"}), 1) << status;
    EXPECT_TRUE(fs::exists(sys.At("classes.txt")));
}

// Two classes of one name are written by name and id, so that importing the
// file gives each its own content, into the repository they came from and
// into an empty one; a class whose name no other class of the export has
// keeps its name alone.
TEST_F(DXWriter, ClassesSharingANameInTheExportAreNamedByNameAndId)
{
    AddExample(26, "B", "b1.cpp");
    AddExample(27, "B", "b2.cpp");
    AddExample(28, "C", "c.cpp");
    // Class 27's function is another one.
    TZorvaneDatabaseTable& members = *db.GetMemberTable();
    // Function 3 is "Draw" in all three classes. Renaming it in class 27 gives the two classes
    // named B different content, so an import that mixed them up would show.
    ASSERT_TRUE(members.Seek(27, 3) && members.GetRecord());
    db.GetMemberRecord()->Name("Paint");
    ASSERT_TRUE(members.UpdateRecord());

    TExportOptions options;
    options.OutputFile = "same.dx";
    ASSERT_EQ(Run(options, {"B@26", "B@27", "C@28"}), 1) << status << " " << diagnostic;
    const std::string text = ReadText(sys.At("same.dx"));
    for (const char* head : {"+Class:\"B@26\",Replace,Create\n+Name:\"B\"\n",
             "+Class:\"B@27\",Replace,Create\n+Name:\"B\"\n", "+Class:\"C\",Replace,Create\n"})
        EXPECT_NE(text.find(head), std::string::npos) << head << "\n" << text;
    // Alone in its export, a class keeps its name.
    options.OutputFile = "one.dx";
    ASSERT_EQ(Run(options, {"B@27"}), 1) << status;
    // The head has to stand at offset 11, directly behind the level line: sizeof counts 12 with
    // the NUL, less 1. Searching for its presence alone would not fix the position.
    EXPECT_EQ(ReadText(sys.At("one.dx")).find("+Class:\"B\",Replace,Create\n"), sizeof "+DXLevel:2\n" - 1);

    // Joins the names of a class's functions with commas. Comparing the whole string also catches
    // an import that adds a function to the old ones instead of replacing them, which would give
    // "Draw,Draw".
    auto functions = [](TZorvaneDatabase& repo, ULONG32 cid) {
        std::vector<TMemberRecord> rows;
        EXPECT_TRUE(repo.LoadClassMemberRows(cid, rows));
        std::string names;
        for (const TMemberRecord& row : rows)
            names += std::string(names.empty() ? "" : ",") + row.szName;
        return names;
    };
    TMemoryDatabase empty(&sys.System());
    ASSERT_TRUE(empty.AttachToName(sys.At("empty").c_str()) && empty.Create() && empty.Open(0, 0, nullptr));
    // The repository the classes came from is first, where both already exist and are replaced;
    // then the empty one, where they are created. In both the ids must be 26 and 27, so the id in
    // the name decides which number a new class gets.
    for (TZorvaneDatabase* repo : {static_cast<TZorvaneDatabase*>(&db), static_cast<TZorvaneDatabase*>(&empty)}) {
        ESP failure;
        ASSERT_EQ(ImportDxFile(sys.System(), *repo, sys.At("same.dx"), failure), 1) << EspFailure(failure);
        std::vector<ULONG32> ids;
        ASSERT_TRUE(repo->FindClassIdsByName("B", ids));
        EXPECT_EQ(ids, (std::vector<ULONG32>{26, 27}));
        EXPECT_EQ(functions(*repo, 26), "Draw");
        EXPECT_EQ(functions(*repo, 27), "Paint");
    }
    // TearDown looks after db only; a second repository has to be closed and deleted by the test
    // that made it.
    empty.ForceClose();
    empty.Delete();
}

// A class held exclusively by another user stops the export with the lock status, and no output
// file may appear for it.
TEST_F(DXWriter, ALockedClassIsNotExported)
{
    AddExample();
    ChangeClass(26, [](TClassRecord& cls) {
        cls.Exclusive();
        cls.LockOwner("somebody");
    });
    TExportOptions options;
    EXPECT_EQ(Run(options, {"Ns::CShape@26"}), 0);
    EXPECT_EQ(status, ESP_CLASS_LOCKED_EXCLUSIVELY);
    EXPECT_FALSE(fs::exists(sys.At("shape.dx")));
}

// A varied corpus: every class flag, every list kind with item descriptions
// and build tags, texts with leading blanks, empty lines, quotes and
// backslashes, namespaces.
const char kCorpus[] = R"DX(+DXLevel:2
+Class:"Geo::Shapes::TPolygon",Replace,Create
+Name:"Geo::Shapes::TPolygon"
+ClassType:Class
+BuildTag:"WIN32"
+MFC:DynCreate,Message,NoStdAfx,ClassWiz
+Modifier:"GEO_API"
+SourceFile:"polygon.cpp"
+HeaderFile:"geo/polygon.h"
+Keywords:"shape polygon"
+Creator:"ann"
+Owner:"bob"
+CreateTime:"35a4b2c1"
+ModifyTime:"35a4b2d7"
+Stage:Test
+BaseClass:Virtual "TShape",Public,"the \"base\" one","!defined(NDEBUG)"
+ItemDescription
 Every polygon is a shape.
+InitializerParm:"0","no corners"
+BaseClass:"TSerial<TPolygon>",Protected
+Description
   Leading blanks stay.
 
 A "quoted" word, a back\slash and \\ two.
  
+History
 1998-07-01 ann: first
+SampleCode
 TPolygon p;
+Custom:H0
 // H0
+Custom:H1
 // H1
+Custom:H2
 // H2
+Custom:H3
 // H3
+Custom:S0
 // S0
+Custom:S1
 // S1
+Custom:Private
 int m_private;
+Custom:Protected
 int m_protected;
+Custom:Public
 int m_public;
+Include:"afx.h",Sys,None
+Include:"geo/shape.h",,Zorvane,"shapes"
+Include:"RAW_INCLUDE",No,Microsoft
+ItemDescription
 a macro
+SourceInclude:"polygon.h",,Default,"","DEBUG"
+SourceInclude:"extra.h",,Custom2
+TemplateParm:"class T","element"
+TemplateParm:"int N"
+Friend:"class TEditor","edits \\ \"polygons\""
+Data:1
+BuildTag:""
+Name:"int $m_nCorners"
+MFC:DDX
+Access:Protected
+Static:No
+Comment:"corner count"
+InitializerParm:"3"
+ItemDescription
 three to start
+Description
 How many corners.
+EndData
+Data:2
+BuildTag:"defined(WIN32) && !defined(NDEBUG)"
+Name:"static const char* $s_szName"
+Access:Public
+Static:Yes
+Comment:""
+StaticInitializer
 "polygon"
+EndData
+GlobalData:3
+BuildTag:""
+ExternC
+Name:"int $g_nPolygons"
+Access:Public
+Static:No
+Comment:"all of them"
+EndData
+Function:1
+BuildTag:""
+Name:"*"
+ReturnType:""
+CallType:""
+Access:Public
+FnType:Normal
+Const:No
+Inline:No
+Explicit
+Declare:Yes
+Define:Yes
+Code
 Init();
+Parm:"int $nCorners","corners","DEBUG"
+ItemDescription
 The number of corners.
+InitializerOverride:"m_nCorners","set here"
+InitializerParm:"nCorners"
+EndFunction
+Function:2
+BuildTag:"DEBUG"
+Name:"OnPaint"
+ReturnType:"afx_msg void"
+CallType:"__stdcall"
+Access:Protected
+FnType:Virtual
+Const:No
+Inline:Yes
+MFC:MsgMap
+Declare:Yes
+Define:No
+Description
 Paints.
+SampleCode
 OnPaint();
+Message:"WM_PAINT"
+Exception:"CMemoryException"
+Exception:"CFileException","when saving"
+EndFunction
+Function:3
+BuildTag:""
+Name:"~"
+ReturnType:""
+CallType:""
+Access:Public
+FnType:PureVirtual
+Const:No
+Inline:No
+Declare:Yes
+Define:No
+EndFunction
+Function:4
+BuildTag:""
+Name:"Count"
+Global
+ExternC
+ReturnType:"int"
+CallType:""
+Access:Public
+FnType:Static
+Const:Yes
+Inline:No
+Declare:Yes
+Define:Yes
+EndFunction
+EndClass
+DXLevel:2
+Class:"TPoint",Replace,Create
+Name:"TPoint"
+ClassType:Struct
+BuildTag:""
+OWL:ResponseTable,2
+Modifier:""
+SourceFile:"point.cpp"
+HeaderFile:""
+Keywords:""
+Creator:"bob"
+Owner:"bob"
+CreateTime:"00000000"
+ModifyTime:"7fffffff"
+Stage:Prod
+EndClass
+DXLevel:2
+Class:"UValue",Replace,Create
+Name:"UValue"
+ClassType:Union
+BuildTag:""
+MFC:Serial,NoMessage,StdAfx,NoClassWiz
+Modifier:""
+SourceFile:"value.cpp"
+HeaderFile:""
+Keywords:""
+Creator:"ann"
+Owner:"ann"
+CreateTime:"35a4b2c1"
+ModifyTime:"35a4b2c1"
+Stage:Old
+EndClass
+DXLevel:2
+Class:"Util::Helpers",Replace,Create
+Name:"Util::Helpers"
+ClassType:FnGroup
+BuildTag:""
+Modifier:""
+SourceFile:"helpers.cpp"
+HeaderFile:""
+Keywords:""
+Creator:"ann"
+Owner:"ann"
+CreateTime:"35a4b2c1"
+ModifyTime:"35a4b2c1"
+Stage:New
+EndClass
)DX";

// The text with the numbers of the Data and GlobalData directives removed.
std::string WithoutDataIds(const std::string& text)
{
    // getline strips the newline and the loop puts one back, so a last line without one would gain
    // it. Both texts compared later go through here, so that makes no difference between them. The
    // numbers of Function directives are kept and thus compared.
    std::istringstream in(text);
    std::string out;
    for (std::string line; std::getline(in, line);) {
        // rfind with position 0 can match only at the start of the line, which makes it a prefix
        // test; a text line holding "+Data:" behind its blank is left alone.
        if (line.rfind("+Data:", 0) == 0)
            line = "+Data:";
        else if (line.rfind("+GlobalData:", 0) == 0)
            line = "+GlobalData:";
        out += line + "\n";
    }
    return out;
}

// Goes corpus, repository, first export, empty repository, second export. Comparing the two
// exports shows that importing the writer's own output loses nothing, the numbers of the data
// items included.
TEST_F(DXWriter, RoundTripThroughTheReaderIsIdentical)
{
    ESP failure;
    ASSERT_EQ(ImportDxText(sys.System(), db, kCorpus, sys.At("corpus.dx"), failure), 1) << EspFailure(failure);
    // The classes get the ids 1 to 4 in both repositories.
    const std::vector<std::string> classes = {"Geo::Shapes::TPolygon@1", "TPoint@2", "UValue@3", "Util::Helpers@4"};
    TExportOptions options;
    options.OutputFile = "first.dx";
    ASSERT_EQ(Run(options, classes), 1) << status << " " << diagnostic;
    const std::string first = ReadText(sys.At("first.dx"));

    TMemoryDatabase empty(&sys.System());
    ASSERT_TRUE(empty.AttachToName(sys.At("empty").c_str()) && empty.Create() && empty.Open(0, 0, nullptr));
    ASSERT_EQ(ImportDxFile(sys.System(), empty, sys.At("first.dx"), failure), 1) << failure.Status();
    {
        // Run always exports from db, so the list and the engine for the second repository are
        // built by hand.
        TClassRefList list;
        for (const std::string& name : classes)
            list.Add(const_cast<char*>(("+" + name).c_str()), 1);
        options.OutputFile = "second.dx";
        TExportEngine engine(&empty, &options, nullptr, 0);
        ASSERT_EQ(engine.Run(&list), 1) << engine.Status();
    }
    const std::string second = ReadText(sys.At("second.dx"));
    EXPECT_EQ(first, second);

    // The first export is the corpus itself, but for the item ids of the data
    // items, which the repository gave anew.
    EXPECT_EQ(WithoutDataIds(first), WithoutDataIds(kCorpus));
    empty.ForceClose();
    empty.Delete();
}

// A keyword list longer than its field is stored as the whole keywords that
// fit, in their order: what is exported then reads back unchanged, and a
// second export writes the same text.
TEST_F(DXWriter, AKeywordListLongerThanItsFieldIsStableThroughExportAndImport)
{
    std::string keywords;
    // Taking 1033 - i and dropping the first digit gives three digits with leading zeros: "kw033"
    // for i = 0 down to "kw000" for i = 33.
    for (int i = 0; i < 34; ++i)  // 34 * 6 - 1 = 203 characters, given backwards
        keywords += (keywords.empty() ? "" : ";") + ("kw" + std::to_string(1033 - i).substr(1));
    const std::string text =
        "+DXLevel:2\n+Class:\"CTagged\",Replace,Create\n+Name:\"CTagged\"\n+Keywords:\"" + keywords + "\"\n+EndClass\n";
    ESP failure;
    ASSERT_EQ(ImportDxText(sys.System(), db, text, sys.At("tagged.dx"), failure), 1) << EspFailure(failure);
    TExportOptions options;
    options.OutputFile = "first.dx";
    ASSERT_EQ(Run(options, {"CTagged@1"}), 1) << status << " " << diagnostic;
    const std::string first = ReadText(sys.At("first.dx"));
    std::string stored;
    // Given backwards, the keywords come out in ascending order. The 21 from "kw000" to "kw020"
    // take 21 * 6 - 1 = 125 characters; a 22nd would make 131, which no longer fits, and it is
    // left out whole rather than cut.
    for (int i = 0; i < 21; ++i)
        stored += (stored.empty() ? "" : ";") + ("kw" + std::to_string(1000 + i).substr(1));
    EXPECT_NE(first.find("+Keywords:\"" + stored + "\"\n"), std::string::npos) << first;

    // The import goes back into the same repository and replaces the class, which keeps the id 1
    // that the second export asks for.
    ASSERT_EQ(ImportDxFile(sys.System(), db, sys.At("first.dx"), failure), 1) << EspFailure(failure);
    options.OutputFile = "second.dx";
    ASSERT_EQ(Run(options, {"CTagged@1"}), 1) << status << " " << diagnostic;
    EXPECT_EQ(ReadText(sys.At("second.dx")), first);
}

// A build tag too deep to compile, whether its line fits a DX line (16,000
// terms) or not (120 KB), ends the import with a result instead of
// exhausting the stack: a condition that does not compile is kept as its
// text, a line in pieces is a syntax error.
TEST_F(DXWriter, ABuildTagTooDeepEndsTheImport)
{
    std::string terms;
    // 15999 times "1+" and a last "1" make 16,000 terms in 31,999 characters, which still leaves
    // room for the directive on one DX line.
    for (int i = 0; i < 15999; ++i)
        terms += "1+";
    const std::string fits = terms + "1";
    std::string huge;
    // The conditional operator groups to the right, so each "1?1:" opens one more level inside the
    // one before. The loop stops at 122,880 characters, far more than a line holds.
    while (huge.size() < 120 * 1024)
        huge += "1?1:";
    huge += "1";
    for (const std::string& tag : {fits, huge}) {
        const std::string text =
            "+DXLevel:2\n+Class:\"CDeep\",Replace,Create\n+Name:\"CDeep\"\n+BuildTag:\"" + tag + "\"\n+EndClass\n";
        ESP failure;
        const int ok = ImportDxText(sys.System(), db, text, sys.At("deep.dx"), failure);
        // The result and the status must agree for either tag: 1 exactly when no error is
        // reported.
        EXPECT_EQ(ok, failure.Status() == ESP_NO_ERROR ? 1 : 0);
        // Only the length decides here. The tag that fits is imported although it does not
        // compile; the other fails because its line is too long.
        EXPECT_EQ(ok, tag.size() < TExportHelper::LineRoom ? 1 : 0) << failure.Status();
    }
    // Confirms that the tag that fits really is one that does not compile; otherwise the import
    // above would have succeeded for an ordinary reason.
    EXPECT_FALSE(TBuildTagExpr(fits.c_str()).Compile());
}

// A text line that ends in a carriage return reads back with it; a NUL byte
// in a DX line is refused where it stands instead of cutting the line.
TEST_F(DXWriter, EveryByteOfATextLineReadsBack)
{
    AddExample();
    // Four lines: one with a leading blank and a carriage return at its end, a plain one, one of
    // nothing but two carriage returns, and another plain one.
    ASSERT_TRUE(AddTextRow(db, 26, 3, " x\r\nplain\n\r\r\nlast\n"));
    ChangeClass(26, [](TClassRecord& cls) { cls.iidSampleCode = 3; });
    TExportOptions options;
    options.OutputFile = "first.dx";
    ASSERT_EQ(Run(options, {"Ns::CShape@26"}), 1) << status;
    const std::string first = ReadText(sys.At("first.dx"));
    // Each line gets its blank in front, and a line that ends in a carriage return gets one more
    // of them. So " x\\r" becomes "  x\\r\\r" and the line of two becomes one of three, while
    // "plain" is only indented.
    const std::string block = "+SampleCode\n  x\r\r\n plain\n \r\r\r\n last\n";
    EXPECT_NE(first.find(block), std::string::npos) << first;

    TMemoryDatabase other(&sys.System());
    ASSERT_TRUE(other.AttachToName(sys.At("other").c_str()) && other.Create() && other.Open(0, 0, nullptr));
    ESP failure;
    ASSERT_EQ(ImportDxFile(sys.System(), other, sys.At("first.dx"), failure), 1) << failure.Status();
    {
        TClassRefList list;
        // The file names the class without an id, so the new repository numbers it 1 rather than
        // 26.
        list.Add(const_cast<char*>("+Ns::CShape@1"), 1);
        options.OutputFile = "second.dx";
        TExportEngine engine(&other, &options, nullptr, 0);
        ASSERT_EQ(engine.Run(&list), 1) << engine.Status();
    }
    // The text reads back whole (the function gets a new id there).
    EXPECT_NE(ReadText(sys.At("second.dx")).find(block), std::string::npos);

    // The NUL is added as a single character because a string built from a literal would end at
    // it. It stands within the name on the third line, which is why the message below has to
    // mention "nul.dx(3)".
    const std::string nul =
        std::string("+DXLevel:2\n+Class:\"CNul\",Replace,Create\n+Name:\"CN") + '\0' + "ul\"\n+EndClass\n";
    EXPECT_EQ(ImportDxText(sys.System(), other, nul, sys.At("nul.dx"), failure), 0);
    EXPECT_EQ(failure.Status(), ESP_INVALID_INPUT);
    EXPECT_NE(std::string(failure.LocMsg() ? failure.LocMsg() : "").find("nul.dx(3)"), std::string::npos);
    other.ForceClose();
    other.Delete();
}

// Failures: a class whose description is gone fails half-way through.
class DXWriterFailure : public DXWriter {
protected:
    void SetUp() override
    {
        // The base class has to go first, as it opens the database that the rows are added to.
        DXWriter::SetUp();
        AddExample(26, "Ns::CShape", "shape.cpp");
        AddExample(27, "CBroken", "broken.cpp");
        // There is no text row 99, so reading the description fails with ESP_RECORD_NOT_FOUND, at
        // a point where the head of the class has already been produced.
        ChangeClass(27, [](TClassRecord& cls) { cls.iidDescription = 99; });
        AddExample(28, "CCircle", "circle.cpp");
    }
    // The broken class stands in the middle on purpose: the one before it shows what a failure
    // leaves untouched, the one after it whether the run went on.
    const std::vector<std::string> all = {"Ns::CShape@26", "CBroken@27", "CCircle@28"};
};

TEST_F(DXWriterFailure, PerClassAFailedClassKeepsItsGoodOldFile)
{
    WriteText(sys.At("broken.dx"), "+DXLevel:2\n+Class:\"CBroken\"\n+EndClass\n");
    TExportOptions options;
    // Overwriting is allowed, so when the old broken.dx survives, that is due to the failure and
    // not to a refusal to replace it.
    options.Overwrite = Yes;
    EXPECT_EQ(Run(options, all), 0);
    EXPECT_EQ(status, ESP_RECORD_NOT_FOUND);
    EXPECT_EQ(ReadText(sys.At("broken.dx")), "+DXLevel:2\n+Class:\"CBroken\"\n+EndClass\n");
    // Classes finished before the failure keep their files; stopping the run does not take them
    // back.
    EXPECT_TRUE(fs::exists(sys.At("shape.dx")));
    EXPECT_FALSE(fs::exists(sys.At("circle.dx")));  // the run stopped
    fs::remove(sys.At("shape.dx"));

    ErrorLevel("Continue");
    EXPECT_EQ(Run(options, all), 1);
    EXPECT_EQ(ReadText(sys.At("broken.dx")), "+DXLevel:2\n+Class:\"CBroken\"\n+EndClass\n");
    EXPECT_TRUE(fs::exists(sys.At("circle.dx")));
    // An ASSERT, because Last() on the next line needs at least one message to return.
    ASSERT_GE(sys.Dialog().Count(), 1);
    EXPECT_EQ(sys.Dialog().Last().status, ESP_RECORD_NOT_FOUND);  // shown, not hidden
}

TEST_F(DXWriterFailure, OneFileGetsOnlyWholeClasses)
{
    ErrorLevel("Continue");
    TExportOptions options;
    options.OutputFile = "all.dx";
    EXPECT_EQ(Run(options, all), 1);
    const std::string text = ReadText(sys.At("all.dx"));
    // Not even the head of the failed class may be left in the shared file, although it comes
    // before the description that could not be read.
    EXPECT_EQ(text.find("CBroken"), std::string::npos) << text;
    EXPECT_NE(text.find("+Class:\"CCircle\""), std::string::npos);
    // What is in the file reads back.
    TMemoryDatabase other(&sys.System());
    ASSERT_TRUE(other.AttachToName(sys.At("other").c_str()) && other.Create() && other.Open(0, 0, nullptr));
    ESP failure;
    EXPECT_EQ(ImportDxFile(sys.System(), other, sys.At("all.dx"), failure), 1) << failure.Status();
    other.ForceClose();
    other.Delete();
}

TEST_F(DXWriterFailure, AStoppedRunLeavesTheOldFileAsItWas)
{
    WriteText(sys.At("all.dx"), "the good old export\n");
    TExportOptions options;
    options.OutputFile = "all.dx";
    options.Overwrite = Yes;
    // With one output file the whole run counts: shape was exported well before the failure, yet
    // nothing of it replaces the old file.
    EXPECT_EQ(Run(options, all), 0);
    EXPECT_EQ(status, ESP_RECORD_NOT_FOUND);
    EXPECT_EQ(ReadText(sys.At("all.dx")), "the good old export\n");
    // The scratch folder is searched as well, since a stopped run must not leave behind a file
    // with "$$" in its name.
    std::vector<std::string> left = sys.Scratch().Files();
    for (const std::string& name : left)
        EXPECT_EQ(name.find("$$"), std::string::npos) << name;
}

TEST_F(DXWriter, ATextLineTooLongForADXLineFailsTheClass)
{
    AddExample();
    // 32766 characters fit a DX line with their blank; one more does not.
    ASSERT_TRUE(AddTextRow(db, 26, 3, std::string(32766, 'x') + "\n"));
    ChangeClass(26, [](TClassRecord& cls) { cls.iidSampleCode = 3; });
    TExportOptions options;
    options.OutputFile = "long.dx";
    ASSERT_EQ(Run(options, {"Ns::CShape@26"}), 1) << status;
    EXPECT_NE(ReadText(sys.At("long.dx")).find("+SampleCode\n " + std::string(32766, 'x') + "\n"), std::string::npos);
    ESP failure;
    EXPECT_EQ(ImportDxFile(sys.System(), db, sys.At("long.dx"), failure), 1) << failure.Status();  // reads back

    // The line that is too long comes after a short one, so the failure falls in the middle of the
    // text block, and still no output file may be left.
    ASSERT_TRUE(AddTextRow(db, 26, 4, "short\n" + std::string(40000, 'y') + "\n"));
    ChangeClass(26, [](TClassRecord& cls) { cls.iidSampleCode = 4; });
    options.OutputFile = "longer.dx";
    EXPECT_EQ(Run(options, {"Ns::CShape@26"}), 0);
    EXPECT_EQ(status, ESP_OVERFLOW);
    EXPECT_FALSE(fs::exists(sys.At("longer.dx")));
}

// The reader refuses a time stamp outside 0 to 0x7FFFFFFF: the writer fails
// the class rather than write a file that does not import again.
TEST_F(DXWriter, ATimeStampTheReaderRefusesFailsTheClass)
{
    AddExample();
    TExportOptions options;
    options.OutputFile = "latest.dx";
    // The highest stamp the reader takes has to pass, in both fields and through a real import, so
    // that the limit is not drawn one too low.
    ChangeClass(26, [](TClassRecord& cls) { cls.tsCreateTime = cls.tsModifyTime = 0x7FFFFFFF; });
    ASSERT_EQ(Run(options, {"Ns::CShape@26"}), 1) << status;
    ESP failure;
    EXPECT_EQ(ImportDxFile(sys.System(), db, sys.At("latest.dx"), failure), 1) << failure.Status();

    // The unary plus turns each lambda into a plain function pointer. Without it the two would
    // have different types, and the braced list could not be looped over.
    for (auto change :
        {+[](TClassRecord& cls) { cls.tsCreateTime = -1; }, +[](TClassRecord& cls) { cls.tsModifyTime = INT32_MIN; }}) {
        // Both stamps are first set to the valid value 0, so each round has exactly one bad field
        // and each field is shown to be checked. Seen as 32 unsigned bits, -1 is ffffffff and
        // INT32_MIN is 80000000, both above 7fffffff.
        ChangeClass(26, [](TClassRecord& cls) { cls.tsCreateTime = cls.tsModifyTime = 0; });
        ChangeClass(26, change);
        options.OutputFile = "early.dx";
        EXPECT_EQ(Run(options, {"Ns::CShape@26"}), 0);
        EXPECT_EQ(status, ESP_OVERFLOW);
        EXPECT_FALSE(fs::exists(sys.At("early.dx")));
    }
}

// A damaged repository whose list leads back to one of its rows: every list
// the writer walks ends with a status instead of growing the text for ever.
TEST_F(DXWriter, AListThatLoopsFailsTheClass)
{
    // One damaged list: head and member hook the prepared rows into the class or its function,
    // null meaning no change; then the next link of loopRow is pointed at loopTo.
    struct Case {
        const char* list;
        std::function<void(TClassRecord&)> head;
        std::function<void(TMemberRecord&)> member;
        ULONG32 loopRow, loopTo;
    };
    // Rows 1, 2 and 3 are the one-row lists of the example and are made to point at themselves.
    // The other cases use rows 5 and 6, where 6 leads back to 5, so a check that compared a row
    // only with its own link would not be enough.
    const std::vector<Case> cases = {
        {"base classes", nullptr, nullptr, 1, 1},
        {"includes", nullptr, nullptr, 2, 2},
        {"parameters", nullptr, nullptr, 3, 3},
        {"source includes, two rows", [](TClassRecord& c) { c.iidSourceIncludesList = 5; }, nullptr, 6, 5},
        {"member data", [](TClassRecord& c) { c.iidMemberDataList = 5; }, nullptr, 6, 5},
        {"global data", [](TClassRecord& c) { c.iidGlobalDataList = 5; }, nullptr, 6, 5},
        {"initializer parameters of a data item", [](TClassRecord& c) { c.iidMemberDataList = 7; }, nullptr, 6, 5},
        {"initializer overrides", nullptr, [](TMemberRecord& f) { f.iidInitializerOverrideList = 5; }, 6, 5},
    };
    // Each case gets a class id of its own, so the loops left in the table by earlier cases are
    // not met again.
    ULONG32 cid = 40;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        const std::string name = "CLoop" + std::to_string(cid);
        AddExample(cid, name.c_str(), "loop.cpp");
        // Row 5 leads to row 6, which ends the list. Row 7 is a data item by itself whose
        // initializer parameters are set to the same list below, so one case meets the loop inside
        // a nested list.
        ASSERT_TRUE(AddDataRow(db, cid, 5, "a", 6) && AddDataRow(db, cid, 6, "b", 0));
        ASSERT_TRUE(AddDataRow(db, cid, 7, "m_x", 0));
        TZorvaneDatabaseTable& data = *db.GetDataTable();
        ASSERT_TRUE(data.Seek(cid, 7) && data.GetRecord());
        db.GetDataRecord()->iidParmList = 5;
        ASSERT_TRUE(data.UpdateRecord());
        // An empty std::function tests as false, and calling one would throw, hence the checks
        // here and for the member.
        if (c.head)
            ChangeClass(cid, c.head);
        if (c.member) {
            TZorvaneDatabaseTable& members = *db.GetMemberTable();
            ASSERT_TRUE(members.Seek(cid, 3) && members.GetRecord());
            c.member(*db.GetMemberRecord());
            ASSERT_TRUE(members.UpdateRecord());
        }
        // The loop, written into the table as a damaged file would hold it.
        ASSERT_TRUE(data.Seek(cid, c.loopRow) && data.GetRecord());
        // The rows are first stored as a proper list, and only the last step bends the link. For
        // row 6 the next item changes from 0, the end, to 5.
        db.GetDataRecord()->iidNext = c.loopTo;
        ASSERT_TRUE(data.UpdateRecord());

        TExportOptions options;
        options.OutputFile = "loop.dx";
        // A writer without a check would never come back from this call, so a regression here
        // shows as a hanging test or as memory running out rather than as a failed comparison.
        EXPECT_EQ(Run(options, {name + "@" + std::to_string(cid)}), 0);
        EXPECT_EQ(status, ESP_LOGIC_FAILURE);
        EXPECT_NE(diagnostic.find("loops"), std::string::npos) << diagnostic;
        EXPECT_FALSE(fs::exists(sys.At("loop.dx")));
        ++cid;
    }
}

TEST_F(DXWriter, PerClassFilesStayInsideTheCurrentFolder)
{
    // The current folder is moved one level down, so a file written to its parent would still land
    // in the scratch folder, where the checks below can look for it.
    fs::create_directories(sys.At("work/sub"));
    // A second override on top of the fixture's; it ends with the test body, before TearDown runs.
    TCwdOverride work(sys.At("work"));
    AddExample(30, "CUp", "../up.cpp");
    AddExample(31, "CAbs", "/tmp/zrvn-dxwriter-abs.cpp");
    AddExample(32, "CSub", "sub/inner.cpp");
    // Starts in a subfolder that exists but climbs two levels, ending at out.cpp beside work.
    // Looking only for a leading ".." would miss it.
    AddExample(33, "CDotted", "sub/../../out.cpp");
    AddExample(34, "CNone", "");
    ErrorLevel("Continue");
    TExportOptions options;
    // Four of the five classes fail, yet the result is 1, because the error level tells the run to
    // continue.
    EXPECT_EQ(Run(options, {"CUp@30", "CAbs@31", "CSub@32", "CDotted@33", "CNone@34"}), 1);
    EXPECT_TRUE(fs::exists(sys.At("work/sub/inner.dx")));
    EXPECT_FALSE(fs::exists(sys.At("up.dx")));
    EXPECT_FALSE(fs::exists("/tmp/zrvn-dxwriter-abs.dx"));
    EXPECT_FALSE(fs::exists(sys.At("out.dx")));
    std::vector<int> shown;
    for (const TScriptedDialog::Message& m : sys.Dialog().Messages())
        shown.push_back(m.status);
    // One message per failed class, in list order: CUp, CAbs, CDotted, and then CNone with a
    // status of its own for the empty source name. CSub adds none.
    EXPECT_EQ(shown,
        (std::vector<int>{ESP_CANT_OPEN_OUTPUT, ESP_CANT_OPEN_OUTPUT, ESP_CANT_OPEN_OUTPUT, ESP_NO_SOURCE_NAME}));
}

// Stands apart from the fixture since the options need only a profile, no repository.
TEST(ExportOptions, DefaultsAndItemsInOrder)
{
    TExportOptions options;
    EXPECT_EQ(options.ExportByName, 1);
    // These are 0 or 1 flags, so the sum is 3 only if all three are on.
    EXPECT_EQ(options.IncludeCreation + options.IncludeOwner + options.IncludeStage, 3);
    EXPECT_EQ(options.ExistAction, EXIST_REPLACE);
    EXPECT_EQ(options.NoExistAction, NOEXIST_CREATE);
    EXPECT_EQ(std::string(options.OutputFile), "");
    EXPECT_EQ(options.CreateDirectory, Prompt);
    EXPECT_EQ(options.Overwrite, Prompt);

    TSystemFixture sys;
    ASSERT_TRUE(sys.Ready()) << sys.Why();
    TProfile* profile = sys.System().GetUserProfile(0);
    // Each value set from here on differs from the default checked above. A field that Save or
    // Load left out would come back as its default and fail the comparison.
    options.ExportByName = 0;
    options.ExistAction = EXIST_IGNORE;
    options.NoExistAction = NOEXIST_ERROR;
    options.OutputFile = "out/all.dx";
    options.CreateDirectory = Yes;
    options.Overwrite = No;
    ASSERT_EQ(options.Save(profile), 1);
    // Loading goes into a fresh object, so the values can only have come from the profile.
    TExportOptions loaded;
    ASSERT_EQ(loaded.Load(profile), 1);
    EXPECT_EQ(loaded.ExportByName, 0);
    EXPECT_EQ(loaded.ExistAction, EXIST_IGNORE);
    EXPECT_EQ(loaded.NoExistAction, NOEXIST_ERROR);
    EXPECT_EQ(std::string(loaded.OutputFile), "out/all.dx");
    EXPECT_EQ(loaded.CreateDirectory, Yes);
    EXPECT_EQ(loaded.Overwrite, No);
}

}  // namespace
