// MFC classes captured: the ClassWizard region comments, the DECLARE_ and
// IMPLEMENT_ macros, message-map entries bound to their handlers, other maps
// kept as class-map blocks or custom code, and another framework's event
// table named through the dictionary.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "capture/cwizregion.h"
#include "capture/tokens.h"
#include "kernel/profile.h"
#include "kernel/system.h"
#include "support/capture/capture_cases.h"
#include "support/capture/capture_harness.h"
#include "support/capture/symtable_text.h"

namespace {

// ---------------------------------------------------------------- region comments

struct RegionCase {
    // Raw comment as it stands in a source line, delimiters and outer blanks included. It also
    // labels the row when a check fails.
    const char* text;
    // Expected return value of Parse, compared as an int. It is also read as a condition to decide
    // whether the comment text should have been kept.
    int parses;
    // Low byte holds the region code, higher bits tell the form. In these rows 0x100 goes with an
    // opening comment, 0x200 with a closing one, 0x400 with "}}" on the same line, 0x8000 with a
    // first argument and 0x4000 with a second. The first row gives 0x100 | 11 | 0x8000 = 0x810B; a
    // rejected comment gives 0.
    unsigned flags;
    // First argument with the blanks around it removed, so "( CView1 )" gives "CView1". A row
    // without one expects an empty string, which EXPECT_STREQ tells apart from a null pointer.
    const char* classArgument;
    // Non-empty just for AFX_FIELD, where "CSet, CRecordset" is split at the comma and the blank
    // after it is dropped.
    const char* secondArgument;
};

// The last four rows fix what is rejected: a parenthesis left open, text after the closing one, a
// single brace, and a block comment. An unknown word is no reason to reject; it parses with code
// 255, and its argument is still read.
const RegionCase kRegionCases[] = {
    {"//{{AFX_MSG(CView1)", 1, 0x100 | 11 | 0x8000, "CView1", ""},
    {"  //}}AFX_MSG  ", 1, 0x200 | 11, "", ""},
    {"//{{AFX_FIELD(CSet, CRecordset)", 1, 0x100 | 7 | 0x8000 | 0x4000, "CSet", "CRecordset"},
    {"//{{AFX_DISP(CCtl)", 1, 0x100 | 3 | 0x8000, "CCtl", ""},
    {"//{{AFX_DISPATCH_MAP(CCtl)", 1, 0x100 | 4 | 0x8000, "CCtl", ""},
    {"//{{NO_DEPENDENCIES}}", 1, 0x100 | 13 | 0x400, "", ""},
    {"//{{AFX_INSERT_LOCATION}}", 1, 0x100 | 10 | 0x400, "", ""},
    // A blank before the parenthesis makes the word unknown.
    {"//{{AFX_MSG (CView1)", 1, 0x100 | 255 | 0x8000, "CView1", ""},
    {"//{{MY_REGION( CView1 )", 1, 0x100 | 255 | 0x8000, "CView1", ""},
    {"//{{AFX_MSG(CView1", 0, 0, "", ""},
    {"//{{AFX_MSG(CView1) trailing", 0, 0, "", ""},
    {"//{AFX_MSG(CView1)", 0, 0, "", ""},
    {"/*{{AFX_MSG(CView1)*/", 0, 0, "", ""},
};

// Runs the table through Parse and checks the getters after both outcomes, so the state left
// behind by a failed parse is part of the contract too.
TEST(ClassWizardRegion, CommentsParseIntoCodeFlagsAndArguments)
{
    for (const RegionCase& c : kRegionCases) {
        // The checks below do not stop the loop, so several rows can fail in one run; the trace
        // tells which comment a failure belongs to.
        SCOPED_TRACE(c.text);
        // A new object for each row keeps a rejected comment from being judged against what an
        // earlier row left behind. The table therefore says nothing about parsing twice with one
        // object.
        TClassWizardRegion region;
        EXPECT_EQ(region.Parse(c.text), c.parses);
        EXPECT_EQ(region.GetFlags(), c.flags);
        EXPECT_STREQ(region.GetClassArgument(), c.classArgument);
        EXPECT_STREQ(region.GetSecondArgument(), c.secondArgument);
        // The whole comment is kept, trimmed; a failed parse keeps nothing.
        std::string whole(c.text);
        // Only blanks are trimmed here, not tabs, which is enough for the rows above: "
        // //}}AFX_MSG  " becomes "//}}AFX_MSG". A row with outer tabs would need a wider character
        // set in both calls.
        whole.erase(0, whole.find_first_not_of(' '));
        whole.erase(whole.find_last_not_of(' ') + 1);
        EXPECT_STREQ(region.GetText(), c.parses ? whole.c_str() : "");
    }
}

TEST(ClassWizardRegion, CustomCodeCodes)
{
    std::vector<int> custom;
    // Codes fill the low byte of the flags, so 0 to 255 covers the whole range, including 255 for
    // an unknown word.
    for (int code = 0; code < 256; ++code) {
        if (TClassWizardRegion::IsCustomCodeType(code))
            custom.push_back(code);
    }
    // The loop collects codes in ascending order, so the list must be written that way. In the
    // table above, 3 and 4 come from AFX_DISP and AFX_DISPATCH_MAP, while 11 for AFX_MSG is
    // absent: such regions are read for their members instead of being kept as text.
    EXPECT_EQ(custom, (std::vector<int>{3, 4, 5, 6, 255}));
}

// ---------------------------------------------------------------- captured files

// A harness whose dictionary knows the MFC macros and whose message data
// holds a few entry prototypes.
class MfcCapture : public ::testing::Test {
protected:
    // GoogleTest calls this before the body of every test on the fixture, so words and message
    // data are in place before the first Parse. A fatal failure here makes it skip the test body.
    void SetUp() override
    {
        // Nothing below can work without a ready harness, hence a fatal check, with the harness's
        // own reason in the message.
        ASSERT_TRUE(h.Ready()) << h.Why();
        // Several words share one token, so the token alone does not settle the result.
        // DECLARE_SERIAL and DECLARE_INTERFACE_MAP are both TK_MFC_DECLARE_MACRO, yet the first
        // sets a class attribute and the second is kept as custom code; the word itself makes the
        // difference. The same holds for BEGIN_MESSAGE_MAP and BEGIN_OBJECT_MAP.
        const std::pair<const char*, int> words[] = {{"DECLARE_DYNAMIC", TK_MFC_DECLARE_MACRO},
            {"DECLARE_DYNCREATE", TK_MFC_DECLARE_MACRO}, {"DECLARE_SERIAL", TK_MFC_DECLARE_MACRO},
            {"DECLARE_MESSAGE_MAP", TK_MFC_DECLARE_MACRO}, {"DECLARE_INTERFACE_MAP", TK_MFC_DECLARE_MACRO},
            {"IMPLEMENT_DYNAMIC", TK_MFC_IMPLEMENT_MACRO}, {"IMPLEMENT_DYNCREATE", TK_MFC_IMPLEMENT_MACRO},
            {"IMPLEMENT_SERIAL", TK_MFC_IMPLEMENT_MACRO}, {"BEGIN_MESSAGE_MAP", TK_MFC_BEGIN_MAP},
            {"END_MESSAGE_MAP", TK_MFC_END_MAP}, {"BEGIN_INTERFACE_MAP", TK_MFC_BEGIN_MAP},
            {"END_INTERFACE_MAP", TK_MFC_END_MAP}, {"BEGIN_OBJECT_MAP", TK_MFC_BEGIN_MAP},
            {"END_OBJECT_MAP", TK_MFC_END_MAP}, {"BEGIN_INTERFACE_PART", TK_MFC_BEGIN_PART},
            {"END_INTERFACE_PART", TK_MFC_END_PART}, {"DECLARE_OLECREATE", TK_MFC_DECLARE_MACRO},
            {"IMPLEMENT_OLECREATE", TK_MFC_IMPLEMENT_MACRO}};
        for (const auto& [word, token] : words)
            h.Dictionary().Add(word, token);
        // The parameter called memberFxn marks which argument names the handler: the second in
        // ON_COMMAND, the third in ON_NOTIFY. The ON_WM_ prototypes have no parameters, so their
        // handler has to be found from the message name.
        const std::string data = h.Write("messages.txt", "; entry prototypes\n"
                                                         "ON_COMMAND(id, memberFxn)\n"
                                                         "ON_UPDATE_COMMAND_UI(id, memberFxn)\n"
                                                         "ON_NOTIFY(wNotifyCode, id, memberFxn)\n"
                                                         "ON_WM_PAINT()\n"
                                                         "ON_WM_SIZE()\n");
        // The profile stores the path of the file, not its contents. It must be set before a test
        // parses a message map, since the entries are matched against these prototypes.
        ASSERT_TRUE(h.Sys().System().GetUserProfile(0)->WriteString("Options", "MessageData0", data.c_str()));
    }

    // Parses the files in order; the symbol table as text.
    std::string Capture(const std::vector<std::pair<std::string, std::string>>& files)
    {
        // The order of the files matters: a message map keeps its entries only if its class is
        // already known, so tests list the header first. The check is EXPECT_EQ because the fatal
        // ASSERT_ macros need a function returning void; after a failed parse the remaining files
        // are still read.
        for (const auto& [name, text] : files)
            EXPECT_EQ(h.Parse(name, text), 1) << name << "\n" << JoinedLines(h.Log());
        // One table collects all files of the call, so the text shows the class from the header
        // together with what the source file added to it.
        return SymbolTableText(h.Table());
    }

    // GoogleTest constructs a new fixture object for each test, so tests do not share a harness
    // and SetUp has to fill this one again every time.
    TCaptureHarness h;
};

// Shared by the tests that need a known CView1. OnHelp, OnSize and OnExit are left out on purpose
// of the entries that use them: those must end up on the dummy function. Tests look for the exact
// text of these declarations, so a change here has to be carried into their expected dumps.
const char* const kViewHeader = "class CView1 : public CView {\n"
                                "protected:\n"
                                "    void OnFileOpen();\n"
                                "    void OnPaint();\n"
                                "    void OnUpdateFileOpen(CCmdUI* pCmdUI);\n"
                                "    DECLARE_MESSAGE_MAP()\n"
                                "};\n";

// Takes two maps of one class through the ways of finding a handler. ON_COMMAND finds OnFileOpen
// by its argument, ON_WM_PAINT leads to OnPaint by name, and ON_UPDATE_COMMAND_UI names a function
// of another class but shares ID_FILE_OPEN with the first entry, so it joins OnFileOpen. What is
// left goes to _OtherMessages.
TEST_F(MfcCapture, HandlersAreFoundByArgumentByMessageNameAndByCommandId)
{
    const std::string dump =
        Capture({{"view.h", kViewHeader}, {"view.cpp", "BEGIN_MESSAGE_MAP(CView1, CView)\n"
                                                       "    ON_COMMAND(ID_FILE_OPEN, OnFileOpen)  // the file menu\n"
                                                       "    ON_WM_PAINT()\n"
                                                       "    ON_UPDATE_COMMAND_UI(ID_FILE_OPEN, CMainFrame::OnUpdate)\n"
                                                       "    ON_COMMAND(ID_HELP, OnHelp)\n"
                                                       "    ON_WM_SIZE()\n"
                                                       "END_MESSAGE_MAP()\n"
                                                       "\n"
                                                       "BEGIN_MESSAGE_MAP(CView1, CView)\n"
                                                       "    ON_COMMAND(ID_APP_EXIT, OnExit)\n"
                                                       "END_MESSAGE_MAP()\n"}});
    // By the memberFxn argument (written "*"), by the message name, by the
    // id of an entry already bound; the rest on the dummy handler, made once.
    EXPECT_EQ(ItemText(dump, "function void OnFileOpen()", "message"), "<none>");
    // Only an argument that names the function itself is replaced by "*". The update entry got
    // here through its id, so CMainFrame::OnUpdate stays in the text, and OnUpdateFileOpen is not
    // chosen in spite of its similar name.
    EXPECT_NE(dump.find("  function void OnFileOpen() declared protected normal\n"
                        "    message ON_COMMAND(ID_FILE_OPEN, *) //the file menu\n"
                        "    message ON_UPDATE_COMMAND_UI(ID_FILE_OPEN, CMainFrame::OnUpdate)\n"),
        std::string::npos)
        << dump;
    EXPECT_NE(dump.find("  function void OnPaint() declared protected normal\n"
                        "    message ON_WM_PAINT()\n"),
        std::string::npos)
        << dump;
    // Entries of both maps meet in this one function, in source order: ID_HELP and ON_WM_SIZE from
    // the first, ID_APP_EXIT from the second. Their handler arguments are kept as written, since
    // there is no declared function for "*" to stand for.
    EXPECT_NE(dump.find("  function void _OtherMessages() declared defined inline private static\n"
                        "    message ON_COMMAND(ID_HELP, OnHelp)\n"
                        "    message ON_WM_SIZE()\n"
                        "    message ON_COMMAND(ID_APP_EXIT, OnExit)\n"
                        "    description\n"
                        "      | Dummy function used to create message map entries for functions\n"
                        "      | that are not declared in this class.\n"
                        "      |\n"
                        "      | This private, static, inline function is never actually used directly.\n"),
        std::string::npos)
        << dump;
    // The map was read from view.cpp, yet the class stays recorded under its header, with no
    // source file of its own.
    EXPECT_NE(dump.find("class CView1 class id=0 header=view.h source=- declared message-map\n"), std::string::npos)
        << dump;
    // Falling back to the dummy function is normal handling and logs nothing, even for OnHelp and
    // OnExit, which the class does not declare.
    EXPECT_EQ(JoinedLines(h.Log()), "");
}

// The line comment after an entry is the entry's, whatever its arguments:
// none, a handler renamed "*", or an id.
TEST_F(MfcCapture, AnEntryKeepsItsLineComment)
{
    // Three spellings are mixed on purpose: a line comment after blanks, a block comment, and a
    // line comment after a tab. They come out alike, as "//" followed directly by the trimmed
    // text.
    const std::string dump =
        Capture({{"view.h", kViewHeader}, {"view.cpp", "BEGIN_MESSAGE_MAP(CView1, CView)\n"
                                                       "    ON_WM_PAINT()  // repaint\n"
                                                       "    ON_COMMAND(ID_FILE_OPEN, OnFileOpen) /* open */\n"
                                                       "    ON_COMMAND(ID_HELP, OnHelp)\t// no handler\n"
                                                       "    ON_WM_SIZE()\n"
                                                       "END_MESSAGE_MAP()\n"}});
    EXPECT_NE(dump.find("  function void OnFileOpen() declared protected normal\n"
                        "    message ON_COMMAND(ID_FILE_OPEN, *) //open\n"),
        std::string::npos)
        << dump;
    EXPECT_NE(dump.find("  function void OnPaint() declared protected normal\n"
                        "    message ON_WM_PAINT() //repaint\n"),
        std::string::npos)
        << dump;
    // Both entries land on the dummy function, one after the other. The second line proves that
    // "no handler" stays with ON_COMMAND and does not slide on to ON_WM_SIZE.
    EXPECT_NE(dump.find("    message ON_COMMAND(ID_HELP, OnHelp) //no handler\n"
                        "    message ON_WM_SIZE()\n"),
        std::string::npos)
        << dump;
    EXPECT_EQ(JoinedLines(h.Log()), "");
}

// The comments on the lines before an entry are its description, also
// below the begin macro; they are not taken by the item above them.
TEST_F(MfcCapture, AnEntryIsDescribedByTheCommentsBeforeIt)
{
    // The first comment comes directly after the begin macro and the second directly after an
    // entry, the two places where a comment could be attached to the wrong neighbour.
    const std::string dump = Capture({{"view.h", kViewHeader}, {"view.cpp", "BEGIN_MESSAGE_MAP(CView1, CView)\n"
                                                                            "    // Paints\n"
                                                                            "    ON_WM_PAINT()\n"
                                                                            "    // Opens\n"
                                                                            "    ON_COMMAND(ID_FILE_OPEN, OnFileOpen)\n"
                                                                            "END_MESSAGE_MAP()\n"}});
    // Text is grouped by function and not by map order, so OnFileOpen comes first although its
    // entry is the second one. The description is indented below the message, which makes it the
    // entry's and not the function's.
    EXPECT_NE(dump.find("  function void OnFileOpen() declared protected normal\n"
                        "    message ON_COMMAND(ID_FILE_OPEN, *)\n"
                        "      description\n"
                        "        | Opens\n"
                        "  function void OnPaint() declared protected normal\n"
                        "    message ON_WM_PAINT()\n"
                        "      description\n"
                        "        | Paints\n"),
        std::string::npos)
        << dump;
    EXPECT_EQ(JoinedLines(h.Log()), "");
}

// An ON_WM_ name is compared as "On" plus the rest of the message name: the first three characters
// exactly, the others without regard to case. ON_WM_MOUSEMOVE gives "OnMOUSEMOVE", which matches
// OnMouseMove because "OnM" is equal and the remainder differs in case only.
TEST_F(MfcCapture, OnWmNamesMatchIgnoringCaseAfterTheThirdCharacter)
{
    const std::string dump = Capture({{"a.h", "class A {\n    void Onsize();\n    void ONPaint();\n"
                                              "    void OnMouseMove();\n};\n"},
        {"a.cpp", "BEGIN_MESSAGE_MAP(A, CWnd)\n    ON_WM_SIZE()\n    ON_WM_PAINT()\n"
                  "    ON_WM_MOUSEMOVE()\nEND_MESSAGE_MAP()\n"}});
    // "Onsize" differs in its third character, "ONPaint" in its second.
    EXPECT_EQ(ItemText(dump, "function void OnMouseMove()", "message"), "<none>");
    EXPECT_NE(dump.find("function void OnMouseMove() declared private normal\n    message ON_WM_MOUSEMOVE()\n"),
        std::string::npos)
        << dump;
    // Both near misses go to the dummy function rather than to the closest name, in the order of
    // the map.
    EXPECT_NE(dump.find("_OtherMessages() declared defined inline private static\n"
                        "    message ON_WM_SIZE()\n    message ON_WM_PAINT()\n"),
        std::string::npos)
        << dump;
}

TEST_F(MfcCapture, AMessageMapOfAnUnknownClassKeepsNothing)
{
    // The variable after the map is there to catch a leftover comment: if "Opens a file" outlived
    // the dropped entry, it could turn up as the description of that next item.
    const std::string dump = Capture({{"a.cpp", "// The map\n"
                                                "BEGIN_MESSAGE_MAP(CNowhere, CWnd)\n"
                                                "    // Opens a file\n"
                                                "    ON_COMMAND(ID_FILE_OPEN, OnFileOpen)\n"
                                                "END_MESSAGE_MAP()\n"
                                                "int after;\n"}});
    // An unknown name in a map must not create a class as a side effect.
    EXPECT_EQ(dump.find("CNowhere"), std::string::npos) << dump;
    EXPECT_EQ(dump.find("Opens a file"), std::string::npos) << dump;
    const std::vector<std::string> entries = h.Entries();
    // Fatal, because front() on an empty vector is undefined behaviour.
    ASSERT_FALSE(entries.empty());
    EXPECT_EQ(entries.front(), "Warning 3046: a.cpp(5): BEGIN_MESSAGE_MAP(CNowhere, CWnd)");
}

TEST_F(MfcCapture, AMessageMapWithoutArgumentsIsIgnored)
{
    Capture({{"a.cpp", "BEGIN_MESSAGE_MAP()\nEND_MESSAGE_MAP()\n"}});
    // An absent class argument has its own number, 3045, apart from 3046 for a class that is named
    // but unknown. Here too the line is that of the end macro, 2.
    EXPECT_EQ(JoinedLines(h.Entries()), "Warning 3045: a.cpp(2): BEGIN_MESSAGE_MAP()\n");
}

// ---------------------------------------------------------------- macros

const TCaptureCase kMacroCases[] = {
    {"DeclareSerialInAClass", "a.h", "class A {\n    DECLARE_SERIAL(A)\n};\n",
        "header a.h id=0\nclass A class id=0 header=a.h source=- declared mfc=3\n", ""},
    {"DeclareDynamicAndDynCreate", "a.h",
        "class A {\n    DECLARE_DYNAMIC(A)\n};\nclass B {\n    DECLARE_DYNCREATE(B)\n};\n",
        "header a.h id=0\nclass A class id=0 header=a.h source=- declared mfc=1\n"
        "class B class id=0 header=a.h source=- declared mfc=2\n",
        ""},
    {"OtherDeclareMacroIsCustomCode", "a.h", "class A {\npublic:\n    DECLARE_INTERFACE_MAP()\n};\n",
        "header a.h id=0\nclass A class id=0 header=a.h source=- declared\n  public custom\n"
        "    | DECLARE_INTERFACE_MAP()\n",
        ""},
    {"ImplementSerialSetsTheSchemaAndAssociates", "a.h",
        "class A {\n    int m;\n};\nIMPLEMENT_SERIAL(A, CObject, 7)\nstatic int s;\n",
        "header a.h id=0\nclass A class id=0 header=a.h source=- declared schema=7\n"
        "  data int m declared private\n  data int s declared private static global\n",
        ""},
    {"ImplementSerialWithTwoArgumentsOnlyAssociates", "a.h",
        "class A {\n    int m;\n};\nIMPLEMENT_SERIAL(A, CObject)\nstatic int s;\n",
        "header a.h id=0\nclass A class id=0 header=a.h source=- declared\n"
        "  data int m declared private\n  data int s declared private static global\n",
        ""},
    {"ImplementSerialOfAnUnknownClass", "a.cpp", "IMPLEMENT_SERIAL(Q, CObject, 7)\n", "source a.cpp id=0\n",
        "Info 3054: a.cpp(1): Q\nWarning 3046: a.cpp(1): IMPLEMENT_SERIAL(Q, CObject, 7)\n"},
    // In a generated file the schema is the generator's: the macro only
    // associates, so neither a known class's schema nor an unknown class
    // is looked at.
    {"ImplementSerialInAGeneratedFileOnlyAssociates", "a.h",
        "//:Header:9, \"A\", 1a2b3c4d\nclass A {\n    int m;\n};\nIMPLEMENT_SERIAL(A, CObject, 7)\n",
        "header a.h id=9\nclass A class id=9 header=a.h source=- declared\n  data int m declared private\n", ""},
    {"ImplementSerialOfAnUnknownClassInAGeneratedFile", "a.cpp",
        "//:Source:9, \"A\", 1a2b3c4d\nIMPLEMENT_SERIAL(Q, CObject, 7)\n",
        "source a.cpp id=9\nclass A group id=9 header=- source=-\n", ""},
    // A macro kept as custom code keeps the ';' written after it.
    {"OtherDeclareMacroKeepsItsSemicolon", "a.h",
        "class A {\npublic:\n    DECLARE_INTERFACE_MAP();  // the interfaces\n    DECLARE_OLECREATE(A) ;\n};\n",
        "header a.h id=0\nclass A class id=0 header=a.h source=- declared\n  public custom\n"
        "    | DECLARE_INTERFACE_MAP();                // the interfaces\n    | DECLARE_OLECREATE(A);\n",
        ""},
    {"OtherImplementMacroKeepsItsSemicolon", "a.cpp", "IMPLEMENT_OLECREATE(A, \"A.Doc\", 1);\nint after;\n",
        "source a.cpp id=0\n  custom 0\n    | IMPLEMENT_OLECREATE(A, \"A.Doc\", 1);\n"
        "class Global Items group id=0 header=- source=-\n  data int after declared public global\n",
        "Info 3054: a.cpp(1): A\n"},
};

// The grammar takes DECLARE_ macros only in a class body and IMPLEMENT_
// macros only outside one; the symbol table still refuses the others.
TEST_F(MfcCapture, MacrosOutOfTheirPlaceAreDropped)
{
    // The table is called directly from here on, in place of the parser, since the grammar would
    // not let these macros through. Open has to come before the calls and Finish before the
    // results are read.
    ASSERT_TRUE(h.Open("a.h", "class A { };\n"));
    // Called while no class body is open, the wrong place for a DECLARE_ macro even though class A
    // exists in the text.
    h.Table().AddMfcDeclareMacro("DECLARE_SERIAL", h.Parms({"A"}));
    // The callback runs as the inside of class A, so the IMPLEMENT_ macro arrives while a class
    // body is open.
    h.ClassBody(CLASSTYPE_CLASS, "A", [&] {
        h.Table().AddMfcImplementMacro("IMPLEMENT_DYNAMIC", h.Parms({"A", "CObject"}));
    });
    h.Finish();
    // Both refusals share one number and quote the macro with its arguments. There is no line in
    // parentheses after the file name, unlike in warnings from parsed text.
    EXPECT_EQ(JoinedLines(h.Log()),
        "Warning 3044: a.h: DECLARE_SERIAL(A)\nWarning 3044: a.h: IMPLEMENT_DYNAMIC(A, CObject)\n");
    // An accepted DECLARE_SERIAL would have left "mfc=3" on the class line; its absence shows that
    // the refusal changed nothing.
    EXPECT_EQ(SymbolTableText(h.Table()), "header a.h id=0\nclass A class id=0 header=a.h source=- declared\n");
}

// Adds a table row as parameter to the fixture, so the rows run with the same dictionary and
// message data as the other tests. A row gives the test name, the file name, the text to parse,
// the expected symbol table and the expected log.
class MfcMacroCases : public MfcCapture, public ::testing::WithParamInterface<TCaptureCase> {};

// In the macro rows, "associates" means that what follows belongs to the class. After
// IMPLEMENT_SERIAL(A, CObject, 7) the class has schema=7 and "static int s" is listed as data of
// A; with two arguments the schema is missing but s still goes to A.
TEST_P(MfcMacroCases, Capture)
{
    ExpectCapture(h, GetParam());
}

// Every row becomes a test of its own, named through CaptureCaseName, so one failing row does not
// hide the others.
INSTANTIATE_TEST_SUITE_P(Macros, MfcMacroCases, ::testing::ValuesIn(kMacroCases), CaptureCaseName);

// ---------------------------------------------------------------- maps and regions

const TCaptureCase kMapCases[] = {
    {"InterfaceMapWithItsComment", "a.h",
        "class A {\n    int m;\n};\n// The interfaces of A\nBEGIN_INTERFACE_MAP(A, CCmdTarget)\n"
        "    INTERFACE_PART(A, IID_IA, Dispatch)\nEND_INTERFACE_MAP()\n",
        "header a.h id=0\nclass A class id=0 header=a.h source=- declared\n"
        "  data int m declared private\n"
        "  map BEGIN_INTERFACE_MAP(A, CCmdTarget) in-header\n"
        "    block\n"
        "      | // The interfaces of A\n"
        "      | BEGIN_INTERFACE_MAP(A, CCmdTarget)\n"
        "      | \tINTERFACE_PART(A, IID_IA, Dispatch)\n"
        "      | END_INTERFACE_MAP()\n",
        ""},
    {"ObjectMapIsCustomCode", "a.cpp", "BEGIN_OBJECT_MAP(ObjectMap)\n    OBJECT_ENTRY(CLSID_A, A)\nEND_OBJECT_MAP()\n",
        "source a.cpp id=0\n  custom 0\n    | BEGIN_OBJECT_MAP(ObjectMap)\n    | \tOBJECT_ENTRY(CLSID_A, A)\n"
        "    | END_OBJECT_MAP()\n",
        ""},
    {"MapOfAnUnknownClass", "a.cpp", "BEGIN_INTERFACE_MAP(Q, CCmdTarget)\nEND_INTERFACE_MAP()\n", "source a.cpp id=0\n",
        "Warning 3046: a.cpp(2): Q\n BEGIN_INTERFACE_MAP(Q, CCmdTarget)\n END_INTERFACE_MAP()\n"},
    {"InterfacePartInAClass", "a.h",
        "class A {\npublic:\n    BEGIN_INTERFACE_PART(Inner, IInner)\n        STDMETHOD(Go)();\n"
        "    END_INTERFACE_PART(Inner)\n};\n",
        "header a.h id=0\nclass A class id=0 header=a.h source=- declared\n  public custom\n"
        "    | BEGIN_INTERFACE_PART(Inner, IInner)\n    |     STDMETHOD(Go)();\n    | END_INTERFACE_PART(Inner)\n",
        ""},
    {"MessageRegionOfTheClass", "a.h",
        "class A {\nprotected:\n    //{{AFX_MSG(A)\n    void OnPaint();\n    //}}AFX_MSG\n    void Plain();\n};\n",
        "header a.h id=0\nclass A class id=0 header=a.h source=- declared class-wizard\n"
        "  function void OnPaint() declared protected normal mfc=2\n"
        "  function void Plain() declared protected normal\n",
        ""},
    {"MessageRegionOfAnotherClass", "a.h",
        "class A {\nprotected:\n    //{{AFX_MSG(B)\n    void OnPaint();\n    //}}AFX_MSG\n};\n",
        "header a.h id=0\nclass A class id=0 header=a.h source=- declared\n"
        "  function void OnPaint() declared protected normal mfc=2\n",
        "Info 3054: a.h(3): B\n //{{AFX_MSG(B)\n"},
    {"DataAndVirtualRegions", "a.h",
        "class A {\npublic:\n    //{{AFX_DATA(A)\n    CString m_name;\n    //}}AFX_DATA\n"
        "    //{{AFX_VIRTUAL(A)\n    virtual void DoDataExchange(CDataExchange* pDX);\n    //}}AFX_VIRTUAL\n};\n",
        "header a.h id=0\nclass A class id=0 header=a.h source=- declared class-wizard\n"
        "  function void DoDataExchange(CDataExchange* pDX) declared public virtual mfc=1\n"
        "  data CString m_name declared public mfc=1\n",
        ""},
    {"AFunctionInADataRegion", "a.h", "class A {\npublic:\n    //{{AFX_DATA(A)\n    void f();\n    //}}AFX_DATA\n};\n",
        "header a.h id=0\nclass A class id=0 header=a.h source=- declared class-wizard\n"
        "  function void f() declared public normal\n",
        "Warning 3056: a.h(4): //{{AFX_DATA(A)\n"},
    // Dispatch and event regions of a class body are read for their members,
    // not kept as text beside them.
    {"DispatchAndEventRegionsAreMembers", "a.h",
        "class A {\npublic:\n    //{{AFX_DISPATCH(A)\n    long m_count;\n    void Refresh();\n    //}}AFX_DISPATCH\n"
        "protected:\n    //{{AFX_EVENT(A)\n    void FireClick()\n        {FireEvent(1);}\n    //}}AFX_EVENT\n"
        "    void f();\n};\n",
        "header a.h id=0\nclass A class id=0 header=a.h source=- declared class-wizard\n"
        "  function void Refresh() declared public normal mfc=3\n"
        "  function void FireClick() declared defined inline protected normal mfc=4\n"
        "    body\n      | FireEvent(1);\n"
        "  function void f() declared protected normal\n"
        "  data long m_count declared public mfc=3\n",
        ""},
    // Outside a class body a dispatch region is still one block of text.
    {"DispatchRegionOutsideAClassIsAMapBlock", "a.h",
        "class A {\n    int m;\n};\n//{{AFX_DISPATCH(A)\nlong A_count;\n//}}AFX_DISPATCH\n",
        "header a.h id=0\nclass A class id=0 header=a.h source=- declared class-wizard\n"
        "  data int m declared private\n"
        "  map //{{AFX_DISPATCH(A) in-header\n"
        "    block\n"
        "      | //{{AFX_DISPATCH(A)\n      | long A_count;\n      | //}}AFX_DISPATCH\n",
        ""},
    {"NoDependenciesClosesOnItsLine", "a.h", "//{{NO_DEPENDENCIES}}\nclass A {\npublic:\n    void f();\n};\n",
        "header a.h id=0\nclass A class id=0 header=a.h source=- declared\n"
        "  function void f() declared public normal\n",
        ""},
    {"UnknownRegionInAClassIsCustomCode", "a.h",
        "class A {\npublic:\n    //{{AFX_MSG (A)\n    void OnPaint();\n    //}}AFX_MSG\n    void f();\n};\n",
        "header a.h id=0\nclass A class id=0 header=a.h source=- declared class-wizard\n"
        "  function void f() declared public normal\n"
        "  public custom\n"
        "    | //{{AFX_MSG (A)\n    | void OnPaint();\n    | //}}AFX_MSG\n",
        ""},
    {"CustomRegionOutsideAClassIsAMapBlock", "a.h",
        "class A {\n    int m;\n};\n//{{MY_BLOCK(A)\nint table[] = {1, 2};\n//}}MY_BLOCK\nint after;\n",
        "header a.h id=0\nclass A class id=0 header=a.h source=- declared class-wizard\n"
        "  data int m declared private\n"
        "  data int after declared public global\n"
        "  map //{{MY_BLOCK(A) in-header\n"
        "    block\n"
        "      | //{{MY_BLOCK(A)\n      | int table[] = {1, 2};\n      | //}}MY_BLOCK\n",
        ""},
};

// A separate suite, because an instantiation feeds all parameterized tests of its class; sharing
// one class would also make the two tests called Capture collide.
class MfcMapCases : public MfcCapture, public ::testing::WithParamInterface<TCaptureCase> {};

// The region rows rest on the codes tested at the top. "//{{AFX_MSG(A)" gives 11, so OnPaint
// becomes a member with mfc=2. With a blank before the parenthesis the code is 255, a custom one,
// and the same declaration is kept as plain text under "public custom".
TEST_P(MfcMapCases, Capture)
{
    // Whitespace is part of the comparison. Entries of a BEGIN_ map come out with one tab whatever
    // their indentation was, while the body of an interface part keeps its four blanks relative to
    // the macro.
    ExpectCapture(h, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Maps, MfcMapCases, ::testing::ValuesIn(kMapCases), CaptureCaseName);

TEST_F(MfcCapture, ClassWizardDelimitersInAMessageMapAreSkipped)
{
    // A dispatch region is placed inside a message map, with a normal entry after it, to show that
    // reading picks up again behind the closing delimiter.
    const std::string dump = Capture({{"view.h", kViewHeader},
        {"view.cpp", "BEGIN_MESSAGE_MAP(CView1, CView)\n    //{{AFX_DISPATCH_MAP(CView1)\n"
                     "    DISP_FUNCTION(CView1, \"Go\", Go, VT_EMPTY, VTS_NONE)\n    //}}AFX_DISPATCH_MAP\n"
                     "    ON_WM_PAINT()\nEND_MESSAGE_MAP()\n"}});
    EXPECT_NE(
        dump.find("function void OnPaint() declared protected normal\n    message ON_WM_PAINT()\n"), std::string::npos)
        << dump;
    // The line between the delimiters is dropped as well; it must not appear even among the
    // entries of the dummy function.
    EXPECT_EQ(dump.find("DISP_FUNCTION"), std::string::npos) << dump;
    EXPECT_EQ(
        JoinedLines(h.Entries()), "Warning 3044: view.cpp(6): (unexpected ClassWizard delimiters in message map)\n");
}

// ---------------------------------------------------------------- another framework

TEST_F(MfcCapture, AWxWidgetsEventTableIsAClassMapBlock)
{
    // These three words are all it takes to teach the capture another framework: they reuse the
    // MFC tokens. They must be added before the files are parsed, or the names would be read as
    // ordinary identifiers.
    h.Dictionary().Add("wxDECLARE_EVENT_TABLE", TK_MFC_DECLARE_MACRO);
    h.Dictionary().Add("wxBEGIN_EVENT_TABLE", TK_MFC_BEGIN_MAP);
    h.Dictionary().Add("wxEND_EVENT_TABLE", TK_MFC_END_MAP);
    const std::string dump = Capture({{"frame.h", "class MyFrame : public wxFrame {\npublic:\n"
                                                  "    void OnQuit(wxCommandEvent& event);\n"
                                                  "private:\n    wxDECLARE_EVENT_TABLE();\n};\n"},
        {"frame.cpp", "wxBEGIN_EVENT_TABLE(MyFrame, wxFrame)\n    EVT_MENU(ID_Quit, MyFrame::OnQuit)\n"
                      "wxEND_EVENT_TABLE()\n"}});
    // The whole table is compared, so an extra item would fail too. OnQuit gets no message line,
    // because a map other than BEGIN_MESSAGE_MAP is kept as text without binding its entries. The
    // block lacks "in-header" since it was read from frame.cpp, and the declare macro keeps its
    // semicolon as custom code.
    EXPECT_EQ(dump, "header frame.h id=0\n"
                    "source frame.cpp id=0\n"
                    "class MyFrame class id=0 header=frame.h source=- declared\n"
                    "  base public wxFrame\n"
                    "  function void OnQuit(wxCommandEvent& event) declared public normal\n"
                    "  map wxBEGIN_EVENT_TABLE(MyFrame, wxFrame)\n"
                    "    block\n"
                    "      | wxBEGIN_EVENT_TABLE(MyFrame, wxFrame)\n"
                    "      | \tEVT_MENU(ID_Quit, MyFrame::OnQuit)\n"
                    "      | wxEND_EVENT_TABLE()\n"
                    "  private custom\n"
                    "    | wxDECLARE_EVENT_TABLE();\n");
    EXPECT_EQ(JoinedLines(h.Log()), "");
}

}  // namespace
