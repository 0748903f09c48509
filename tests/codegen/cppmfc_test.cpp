// MFC, ClassWizard and OWL blocks: the declaration and implementation
// macros, the message map, the ClassWizard markers and the OWL response
// table; the generated files compile against stubs of the frameworks.
#include <gtest/gtest.h>

#include <string>

#include "support/codegen/cpp_compile.h"
#include "support/codegen/cpp_generator_test.h"

namespace {

// Generates classes for MFC, ClassWizard and OWL and checks the framework's macro blocks in the
// header and source, in part as exact text and in part by a syntax check against stub headers.
// SerialDocument, Dialog and OwlWindow fill a builder with bases, data and functions; a test then
// changes flags or options, calls Generate and reads the files with File. A function's message
// list feeds the message map or response table, where "*" in an entry becomes the function's name.
// Compile reads the generated files and so must come after Generate.
class CppMfcTest : public TCppGeneratorTest {
protected:
    CppMfcTest() : TCppGeneratorTest("zrvn-cppmfc") {}

    // The class's header and source compiled on their own, each after the
    // framework's stub header.
    std::string Compile(const TClassBuilder& b, const char* stub, const std::vector<std::string>& defines = {})
    {
        // -Werror turns each warning of -Wall into a failure, and -include puts the stub ahead of
        // the file, so that the framework's macros and base classes are known there.
        std::vector<std::string> args = {
            "-std=c++14", "-Wall", "-Werror", "-include", stub, "-I" + CppStubDir(), "-I" + gen.Work()};
        for (const std::string& d : defines)
            args.push_back("-D" + d);
        // The header is not compiled by itself but through a one-line unit that includes it; this
        // shows that it needs nothing but the stub before it.
        gen.WriteFile("unit.cpp", "#include \"" + Path(b, GENFILE_HEADER) + "\"\n");
        // The two outputs are joined, so an empty result means that header and source both passed,
        // and a failing one still holds the compiler's message.
        return CheckCppSyntax(gen.At("unit.cpp"), args) + CheckCppSyntax(gen.At(Path(b, GENFILE_SOURCE)), args);
    }

    // A serial class with a message map: a handler with two entries (one
    // with the handler's name as "*") and an OWL entry that MFC skips.
    TClassBuilder& SerialDocument()
    {
        TClassBuilder& b = doc;
        b.Class().MfcType(MFC_SERIAL);
        b.Class().MfcUsesMessageMap(1);
        b.Class().iidBaseList = b.List(DAT_BASECLASS, {TRow("CObject").Public()});
        TMemberRecord& paint = b.Function("OnFileOpen");
        paint.Protected();
        paint.iidMessageList =
            b.List(DAT_PARAMETER, {TRow("ON_WM_PAINT()"), TRow("ON_COMMAND(ID_FILE_OPEN, *)"), TRow("EV_WM_PAINT")});
        return b;
    }

    TClassBuilder doc{1, "TDoc"};
};

TEST_F(CppMfcTest, SerialClassWithAMessageMap)
{
    ASSERT_EQ(Generate(SerialDocument()), 0);
    EXPECT_HAS(File(doc, GENFILE_HEADER), "class TDoc:\n    public CObject\n{\n"
                                          "    DECLARE_SERIAL(TDoc)\n    DECLARE_MESSAGE_MAP()\n\n  protected:\n");
    // The #if lets an earlier definition of TDoc_SCHEMA win over the default of 0. The value
    // stands at column 24: "#define TDoc_SCHEMA" has 19 characters, and 5 spaces follow.
    EXPECT_HAS(File(doc, GENFILE_SOURCE), "#include \"TDoc.h\"\n"
                                          "#if !defined(TDoc_SCHEMA)\n"
                                          "#define TDoc_SCHEMA     0\n"
                                          "#endif\n"
                                          "IMPLEMENT_SERIAL(TDoc, CObject, TDoc_SCHEMA)\n"
                                          "BEGIN_MESSAGE_MAP(TDoc, CObject)\n"
                                          "    ON_WM_PAINT()\n"
                                          "    ON_COMMAND(ID_FILE_OPEN, OnFileOpen)\n"
                                          "END_MESSAGE_MAP()\n");
}

TEST_F(CppMfcTest, SerialClassWithEveryComment)
{
    // Back to the default options, in place of the fixture's settings: the comment boxes and blank
    // lines appear, and a tab replaces the spaces before the schema number.
    options = TCppOptions();
    options.LegalTemplate = "";
    ASSERT_EQ(Generate(SerialDocument()), 0);
    EXPECT_HAS(File(doc, GENFILE_SOURCE),
        "//:>                  +------------------------------------+\n"
        "//:>------------------|    MFC Standard Implementations    |------------------\n"
        "//:>                  +------------------------------------+\n"
        "\n"
        "#if !defined(TDoc_SCHEMA)\n"
        "#define TDoc_SCHEMA\t0\n"
        "#endif\n"
        "\n"
        "IMPLEMENT_SERIAL(TDoc, CObject, TDoc_SCHEMA)\n"
        "\n"
        "BEGIN_MESSAGE_MAP(TDoc, CObject)\n");
    EXPECT_EQ(Compile(doc, "mfc_stub.h"), "");
}

TEST_F(CppMfcTest, OtherKindsAndPlainClasses)
{
    // Each fragment takes in the text around the macro: "{", DECLARE_DYNAMIC and "};" together
    // show that the class body holds nothing else. The TBasic row expects an empty body.
    struct Case {
        const char* name;
        MFC_TYPE kind;
        int map;
        const char* header;
        const char* source;
    } cases[] = {
        {"TDyn", MFC_DYNAMIC, 0, "{\n    DECLARE_DYNAMIC(TDyn)\n};\n", "\nIMPLEMENT_DYNAMIC(TDyn, CWnd)\n"},
        {"TCreate", MFC_DYNCREATE, 0, "{\n    DECLARE_DYNCREATE(TCreate)\n};\n",
            "\nIMPLEMENT_DYNCREATE(TCreate, CWnd)\n"},
        {"TMapped", MFC_BASIC, 1, "{\n    DECLARE_MESSAGE_MAP()\n};\n",
            "\nBEGIN_MESSAGE_MAP(TMapped, CWnd)\nEND_MESSAGE_MAP()\n"},
        {"TBasic", MFC_BASIC, 0, "CWnd\n{\n};\n", "#include \"TBasic.h\"\n"},
    };
    ULONG32 cid = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TClassBuilder b(cid++, c.name);
        b.Class().MfcType(c.kind);
        b.Class().MfcUsesMessageMap(c.map);
        b.Class().iidBaseList = b.List(DAT_BASECLASS, {TRow("CWnd").Public()});
        ASSERT_EQ(Generate(b), 0);
        EXPECT_HAS(File(b, GENFILE_HEADER), c.header);
        const std::string source = File(b, GENFILE_SOURCE);
        EXPECT_HAS(source, c.source);
        if (c.kind == MFC_BASIC) {
            EXPECT_LACKS(source, "IMPLEMENT_");
        }
        if (!c.map) {
            EXPECT_LACKS(source, "MESSAGE_MAP");
        }
    }
}

// A ClassWizard dialog: dialog data, a virtual override, two handlers, an
// ordinary member with a map entry and ordinary data.
TClassBuilder& Dialog(TClassBuilder& b, bool withDataExchange)
{
    b.Class().MfcClassWiz(1);
    b.Class().MfcUsesMessageMap(1);
    b.Class().iidBaseList = b.List(DAT_BASECLASS, {TRow("CDialog").Public()});
    // MFCDATA_DDX moves m_name into the dialog data block; m_plain has no such kind and stays in
    // the private section.
    b.Class().iidMemberDataList =
        b.List(DAT_MEMBERDATA, {TRow("CString $m_name").Public().Mfc(MFCDATA_DDX), TRow("int $m_plain").Private()});
    // Run has a map entry but no MfcType, so it counts as an ordinary member: it stays in its
    // access section, and its entry goes after the ClassWizard markers in the map.
    TMemberRecord& run = b.Function("Run");
    run.Public();
    run.iidMessageList = b.List(DAT_PARAMETER, {TRow("ON_COMMAND(ID_FILE_OPEN, *)")});
    // Without DoDataExchange the dialog data lose their AFX_DATA markers, so this switch chooses
    // which of the two forms the caller gets.
    if (withDataExchange) {
        TMemberRecord& ddx = b.Function("DoDataExchange");
        ddx.Protected();
        ddx.Virtual();
        ddx.MfcType(MFCMEMBER_VIRTUAL);
        ddx.iidParmList = b.List(DAT_PARAMETER, {TRow("CDataExchange* pDX")});
    }
    TMemberRecord& paint = b.Function("OnPaint");
    paint.Protected();
    paint.MfcType(MFCMEMBER_MSGMAP);
    paint.iidMessageList = b.List(DAT_PARAMETER, {TRow("ON_WM_PAINT()")});
    TMemberRecord& size = b.Function("OnSize");
    size.Protected();
    size.MfcType(MFCMEMBER_MSGMAP);
    size.iidParmList = b.List(DAT_PARAMETER, {TRow("UINT nType"), TRow("int cx"), TRow("int cy")});
    size.iidMessageList = b.List(DAT_PARAMETER, {TRow("ON_WM_SIZE()")});
    // The virtual destructor keeps the generator from warning about a polymorphic class; with no
    // answer queued, that warning would make Generate fail when DoDataExchange is present.
    b.Function("~").Virtual();
    return b;
}

TEST_F(CppMfcTest, ClassWizardBlocks)
{
    // The ClassWizard markers belong to the structuring comments. The kind is set for both files,
    // because the data, override and handler blocks are in the header and the map markers in the
    // source.
    options.HeaderComments[CMT_STRUCTURING] = 1;
    options.SourceComments[CMT_STRUCTURING] = 1;
    TClassBuilder b(20, "TDlg");
    ASSERT_EQ(Generate(Dialog(b, true)), 0);
    const std::string header = File(b, GENFILE_HEADER);
    // Ordinary items in the access sections; the managed ones in the blocks,
    // without headings, handlers on one line; the markers end their lines
    // with blank lines switched off too. A section of the override block
    // without items writes no label.
    EXPECT_HAS(header, "\n  public:\n"
                       "//:>Dialog Data\n"
                       "    //{{AFX_DATA(TDlg)\n"
                       "    CString m_name;\n"
                       "    //}}AFX_DATA\n"
                       "    //:>ClassWizard generated virtual function overrides\n"
                       "    //{{AFX_VIRTUAL(TDlg)\n"
                       "\n  protected:\n"
                       "    virtual void DoDataExchange(CDataExchange* pDX);\n"
                       "    //}}AFX_VIRTUAL\n"
                       "    //:>Generated message map functions\n"
                       "    //{{AFX_MSG(TDlg)\n"
                       "    afx_msg void OnPaint();\n"
                       "    afx_msg void OnSize(UINT nType,int cx,int cy);\n"
                       "    //}}AFX_MSG\n"
                       "};\n");
    // A function with map entries is a handler too.
    EXPECT_HAS(header, "    afx_msg void Run();\n");
    EXPECT_HAS(header, "    int m_plain;\n");
    EXPECT_LACKS(header, "AFX_FIELD");
    EXPECT_HAS(header, "//{{AFX_INSERT_LOCATION}}\n//:>Microsoft Developer Studio will insert additional declarations "
                       "immediately before the previous line.\n");
    // Handler entries between the markers, the others after them.
    EXPECT_HAS(File(b, GENFILE_SOURCE), "BEGIN_MESSAGE_MAP(TDlg, CDialog)\n"
                                        "    //{{AFX_MSG_MAP(TDlg)\n"
                                        "    ON_WM_PAINT()\n"
                                        "    ON_WM_SIZE()\n"
                                        "    //}}AFX_MSG_MAP\n"
                                        "    ON_COMMAND(ID_FILE_OPEN, Run)\n"
                                        "END_MESSAGE_MAP()\n");
}

TEST_F(CppMfcTest, ClassWizardMarkersFollowTheirConditions)
{
    options.HeaderComments[CMT_STRUCTURING] = 1;
    TClassBuilder b(21, "TDlg");
    // Dialog turns the message map on, so it has to be switched off after that call and before
    // Generate.
    Dialog(b, false).Class().MfcUsesMessageMap(0);
    ASSERT_EQ(Generate(b), 0);
    const std::string header = File(b, GENFILE_HEADER);
    // Without DoDataExchange the dialog data stand without markers; the
    // override markers are written even without an override; without a
    // message map the handlers stand without markers.
    EXPECT_HAS(header, "\n  public:\n    CString m_name;\n    //:>ClassWizard generated virtual function overrides\n"
                       "    //{{AFX_VIRTUAL(TDlg)\n    //}}AFX_VIRTUAL\n\n  protected:\n    void OnPaint();\n");
    EXPECT_LACKS(header, "AFX_DATA");
    EXPECT_LACKS(header, "AFX_MSG");
}

TEST_F(CppMfcTest, WithoutStructuringCommentsAClassWizardClassIsPlain)
{
    // Descriptions without structuring: the handlers leave the blocks, so OnSize gets its heading
    // and one parameter per line again. It keeps "afx_msg", which depends on the message map and
    // not on the markers.
    options.HeaderComments[CMT_FUNCTION_DESCRIPTIONS] = 1;
    TClassBuilder b(22, "TDlg");
    ASSERT_EQ(Generate(Dialog(b, true)), 0);
    const std::string header = File(b, GENFILE_HEADER);
    EXPECT_LACKS(header, "AFX_");
    EXPECT_HAS(
        header, "    // OnSize()\n    afx_msg void OnSize(\n        UINT nType,\n        int cx,\n        int cy);\n");
}

TEST_F(CppMfcTest, ClassWizardFilesCompile)
{
    options = TCppOptions();
    options.LegalTemplate = "";
    TClassBuilder b(23, "TDlg");
    Dialog(b, true).Class().MfcType(MFC_DYNCREATE);
    ASSERT_EQ(Generate(b), 0);
    // Makes sure that the marker blocks are really in the header, so that the compile check covers
    // them.
    EXPECT_HAS(File(b, GENFILE_HEADER), "//{{AFX_MSG(TDlg)");
    EXPECT_EQ(Compile(b, "mfc_stub.h"), "");
}

// Members and data of the dispatch and event kinds have blocks of their own,
// written only when there are such items; without a declaration their
// definitions would not compile.
TEST_F(CppMfcTest, DispatchAndEventMembersAreDeclared)
{
    options.HeaderComments[CMT_STRUCTURING] = 1;
    TClassBuilder b(24, "TCtrl");
    Dialog(b, true);
    // Replaces the list that Dialog set, so m_name and m_plain are no longer in the class and no
    // dialog data block comes before the dispatch block.
    b.Class().iidMemberDataList = b.List(DAT_MEMBERDATA, {TRow("short $m_color").Public().Mfc(MFCDATA_DISPATCH)});
    TMemberRecord& method = b.Function("Refresh");
    method.Public();
    // A dispatch block takes data and functions together, data first: m_color, then Refresh.
    method.MfcType(MFCMEMBER_DISPATCH);
    TMemberRecord& event = b.Function("FireClick");
    event.Protected();
    event.MfcType(MFCMEMBER_EVENT);
    ASSERT_EQ(Generate(b), 0);
    const std::string header = File(b, GENFILE_HEADER);
    EXPECT_HAS(header, "\n  public:\n"
                       "    //:>Generated OLE dispatch map functions\n"
                       "    //{{AFX_DISPATCH(TCtrl)\n"
                       "    short m_color;\n"
                       "    void Refresh();\n"
                       "    //}}AFX_DISPATCH\n"
                       "\n  protected:\n"
                       "    //:>Generated OLE event map functions\n"
                       "    //{{AFX_EVENT(TCtrl)\n"
                       "    void FireClick();\n"
                       "    //}}AFX_EVENT\n"
                       "};\n");
    EXPECT_HAS(File(b, GENFILE_SOURCE), "void TCtrl::FireClick()\n");

    // A class without such items has neither block.
    TClassBuilder plain(25, "TPlainDlg");
    ASSERT_EQ(Generate(Dialog(plain, true)), 0);
    EXPECT_LACKS(File(plain, GENFILE_HEADER), "AFX_DISPATCH");
    EXPECT_LACKS(File(plain, GENFILE_HEADER), "AFX_EVENT");
}

// An OWL window with two bases, an OWL entry and an MFC entry that OWL
// skips. The functions come in the repository's order (by name), and their
// entries with them.
TClassBuilder& OwlWindow(TClassBuilder& b, int arguments)
{
    b.Class().OwlUsesResponseTable(1);
    // The count decides the macro's suffix and how many base symbols are defined, independently of
    // the base list below: 3 with two bases gives DEFINE_RESPONSE_TABLE3 and a third symbol that
    // has no base to name.
    b.Class().OwlResponseArgs(arguments);
    b.Class().iidBaseList = b.List(DAT_BASECLASS, {TRow("TFrameWindow").Public(), TRow("TClipboardViewer").Public()});
    TMemberRecord& paint = b.Function("EvPaint");
    paint.Protected();
    paint.iidMessageList = b.List(DAT_PARAMETER, {TRow("EV_WM_PAINT"), TRow("ON_WM_PAINT()")});
    TMemberRecord& open = b.Function("CmOpen");
    open.Protected();
    open.iidMessageList = b.List(DAT_PARAMETER, {TRow("EV_COMMAND(CM_OPEN, *)")});
    b.Function("~").Virtual();
    return b;
}

TEST_F(CppMfcTest, OwlResponseTable)
{
    TClassBuilder b(30, "TMyWin");
    // Three arguments for two bases. The first two symbols default to TFrameWindow and
    // TClipboardViewer, each under an #if so that custom code can define it first; the third has
    // no default and ends in an #error unless the project supplies it.
    ASSERT_EQ(Generate(OwlWindow(b, 3)), 0);
    EXPECT_HAS(File(b, GENFILE_HEADER), "{\n    DECLARE_RESPONSE_TABLE(TMyWin);\n\n  protected:\n");
    EXPECT_HAS(File(b, GENFILE_SOURCE),
        "#include \"TMyWin.h\"\n"
        "#if !defined(ZRVN_OWL_BASE1)\n"
        "#define ZRVN_OWL_BASE1  TFrameWindow\n"
        "#endif\n"
        "#if !defined(ZRVN_OWL_BASE2)\n"
        "#define ZRVN_OWL_BASE2  TClipboardViewer\n"
        "#endif\n"
        "#if !defined(ZRVN_OWL_BASE3)\n"
        "#error You must define ZRVN_OWL_BASE3 in the custom code (or change OWL properties) for this class.\n"
        "#endif\n"
        "DEFINE_RESPONSE_TABLE3(TMyWin, ZRVN_OWL_BASE1, ZRVN_OWL_BASE2, ZRVN_OWL_BASE3)\n"
        "    EV_COMMAND(CM_OPEN, CmOpen),\n"
        "    EV_WM_PAINT,\n"
        "END_RESPONSE_TABLE;\n");

    TClassBuilder none(31, "TPlainWin");
    // With 0 arguments the macro has no number and no symbols are defined, although the class
    // still has its two bases.
    ASSERT_EQ(Generate(OwlWindow(none, 0)), 0);
    EXPECT_HAS(File(none, GENFILE_SOURCE), "\nDEFINE_RESPONSE_TABLE(TPlainWin)\n    EV_COMMAND(CM_OPEN, CmOpen),\n");
    EXPECT_LACKS(File(none, GENFILE_SOURCE), "ZRVN_OWL_BASE");
}

TEST_F(CppMfcTest, OwlFilesCompile)
{
    options = TCppOptions();
    options.LegalTemplate = "";
    TClassBuilder b(32, "TMyWin");
    ASSERT_EQ(Generate(OwlWindow(b, 3)), 0);
    // The third base is the project's to define; without it the #error stops.
    EXPECT_EQ(Compile(b, "owl_stub.h", {"ZRVN_OWL_BASE3=TWindow"}), "");
    // Without the definition the compiler's output must hold the #error text, so a failure for
    // some other reason would not satisfy the test.
    EXPECT_NE(Compile(b, "owl_stub.h").find("You must define ZRVN_OWL_BASE3"), std::string::npos);
}

TEST_F(CppMfcTest, FunctionGroupsGetNoBlocks)
{
    TClassBuilder b(40, "Helpers");
    // A function group has no class to hold the macros, so the generator must ignore the MFC kind
    // and the message map set below.
    b.Class().ClassType(CLASSTYPE_FNGROUP);
    b.Class().MfcType(MFC_SERIAL);
    b.Class().MfcUsesMessageMap(1);
    ASSERT_EQ(Generate(b), 0);
    // Searches both texts at once; "SERIAL" covers DECLARE_SERIAL as well as IMPLEMENT_SERIAL.
    EXPECT_LACKS(File(b, GENFILE_HEADER) + File(b, GENFILE_SOURCE), "SERIAL");
    EXPECT_LACKS(File(b, GENFILE_SOURCE), "MESSAGE_MAP");
}

}  // namespace
