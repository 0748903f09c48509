// A class imported from a DX file into a repository on SQLite, edited in
// its tree without a window and saved: the export of the reopened file reads
// as the edits say, no Data row is left outside the chains of its class, and
// the code generated from the edited class passes g++'s syntax check.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "codegen/cppengine.h"
#include "composer/classroot.h"
#include "composer/functionnodes.h"
#include "composer/listnodes.h"
#include "composer/paramnodes.h"
#include "daorepo/daodatabase.h"
#include "kernel/esp.h"
#include "kernel/status.h"
#include "support/codegen/cpp_compile.h"
#include "support/codegen/cpp_harness.h"
#include "support/daorepo/repo_fixture.h"
#include "support/kernel/esp_failure.h"
#include "support/model/dx_export.h"
#include "support/model/dx_import.h"
#include "support/model/repository_rows.h"
#include "support/platform/dao/daotools.h"
#include "ui/msgbox.h"

namespace {

std::string ReadWhole(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to)
{
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// Every Data row that no chain of its class reaches: the chains start at the
// list heads of the class and member rows and go on through each row's
// successor and its own parameter list.
const char* const kUnreachableRows = R"(
WITH RECURSIVE heads(cid, iid) AS (
  SELECT cid, iidBaseList FROM Class UNION ALL SELECT cid, iidHeaderIncludesList FROM Class
  UNION ALL SELECT cid, iidSourceIncludesList FROM Class UNION ALL SELECT cid, iidMemberDataList FROM Class
  UNION ALL SELECT cid, iidGlobalDataList FROM Class UNION ALL SELECT cid, iidFriendList FROM Class
  UNION ALL SELECT cid, iidAccessSpecList FROM Class UNION ALL SELECT cid, iidTemplateParmList FROM Class
  UNION ALL SELECT cid, iidParmList FROM Member UNION ALL SELECT cid, iidExceptionList FROM Member
  UNION ALL SELECT cid, iidInitializerOverrideList FROM Member UNION ALL SELECT cid, iidMessageList FROM Member),
reach(cid, iid) AS (
  SELECT cid, iid FROM heads WHERE iid <> 0
  UNION SELECT d.cid, d.iidNext FROM Data d JOIN reach r ON d.cid = r.cid AND d.iid = r.iid WHERE d.iidNext <> 0
  UNION SELECT d.cid, d.iidParmList FROM Data d JOIN reach r ON d.cid = r.cid AND d.iid = r.iid
        WHERE d.iidParmList <> 0)
SELECT COUNT(*) FROM Data WHERE NOT EXISTS (SELECT 1 FROM reach r WHERE r.cid = Data.cid AND r.iid = Data.iid);
)";

class ComposerRoundTrip : public TRepoFixture {
protected:
    void SetUp() override
    {
        TRepoFixture::SetUp();
        if (HasFatalFailure())
            return;
        TZorvaneDatabaseTable::SetLockWaitSleep([](int) {});
        const std::string text = ReplaceAll(ReadWhole(Data("roundtrip.dx")), "<scratch>", sys.Path());
        ESP failure;
        ASSERT_EQ(ImportDxText(sys.System(), *db, text, sys.At("in.dx"), failure), 1) << EspFailure(failure);
        std::vector<ULONG32> ids;
        ASSERT_TRUE(db->FindClassIdsByName("Grid", ids)) << EspFailure(*db);
        ASSERT_EQ(ids.size(), 1u);
        cid = ids[0];
    }
    void TearDown() override
    {
        root.reset();
        TRepoFixture::TearDown();
        TZorvaneDatabaseTable::SetLockWaitSleep(nullptr);
    }
    static std::string Data(const std::string& name) { return std::string(ZRVN_TEST_DATA_DIR) + "/composer/" + name; }

    void Open()
    {
        root = std::make_unique<TClassRootPropNode>(nullptr, db.get(), cid, "Grid", &readOnly, nullptr);
        ASSERT_TRUE(root->Load()) << EspFailure(*root);
        root->FillChildren(0);
    }
    static TAbsClassProperty* Child(TAbsClassProperty* parent, int typeId)
    {
        parent->FillChildren(0);
        for (TAbsClassProperty* child : parent->Children())
            if (child->GetTypeId() == typeId)
                return child;
        return nullptr;
    }
    template <class Node> Node* List(int typeId)
    {
        auto* node = dynamic_cast<Node*>(Child(root.get(), typeId));
        if (node != nullptr)
            node->FillChildren(0);
        return node;
    }
    // The `nth` function of a category whose row bears `name` (in the
    // category's sorted order), or the one whose parameters read `parms`.
    TFunctionBasePropNode* Function(int category, const char* name, int nth = 0, const char* parms = nullptr)
    {
        TAbsClassProperty* functions = Child(root.get(), category);
        if (functions == nullptr)
            return nullptr;
        for (TAbsClassProperty* child : functions->Children()) {
            auto* fn = dynamic_cast<TFunctionBasePropNode*>(child);
            if (fn == nullptr || std::string(fn->record.szName) != name)
                continue;
            if (parms != nullptr) {
                auto* list = dynamic_cast<TParameterListPropNode*>(fn->ListChild(NODETYPE_PARAMETERS, 0));
                if (list != nullptr && (list->FillChildren(0), std::string(list->GetJoinedText()) == parms))
                    return fn;
            } else if (nth-- == 0) {
                return fn;
            }
        }
        return nullptr;
    }
    // The export of the repository file, opened afresh, with the scratch
    // folder written as "<scratch>" and the lines that carry times and the
    // user left out (they differ from run to run).
    std::string ExportAfresh()
    {
        root.reset();
        db->ForceClose();
        db = std::make_unique<TZorvaneDaoDatabase>(&sys.System());
        EXPECT_TRUE(db->AttachToAlias(alias) && db->Open(0, 0, nullptr)) << EspFailure(*db);
        int classes = 0;
        ESP failure;
        EXPECT_EQ(ExportAllClasses(*db, sys.At("out.dx"), classes, failure), 1) << EspFailure(failure);
        EXPECT_EQ(classes, 1);
        std::istringstream lines(ReplaceAll(ReadWhole(sys.At("out.dx")), sys.Path(), "<scratch>"));
        std::string kept;
        for (std::string line; std::getline(lines, line);)
            if (line.rfind("+Creat", 0) != 0 && line.rfind("+Modif", 0) != 0 && line.rfind("+Owner", 0) != 0)
                kept += line + "\n";
        return kept;
    }

    ULONG32 cid = 0;
    int readOnly = 0;
    std::unique_ptr<TClassRootPropNode> root;
};

// Delete the second base, define a new base from the first (it lands
// second), toggle a function's Const, give an overload a parameter with a
// default, delete the last friend: the export reads back exactly so.
TEST_F(ComposerRoundTrip, TheSavedClassExportsAsTheTreeShowsIt)
{
    Open();
    auto* bases = List<TListBasePropNode>(NODETYPE_BASE_CLASSES);
    auto* friends = List<TListBasePropNode>(NODETYPE_FRIENDS);
    ASSERT_TRUE(bases && friends);
    ASSERT_EQ(bases->Children().size(), 3u);
    ASSERT_TRUE(bases->Children()[1]->DoDelete(0)) << EspFailure(*bases);
    TAbsDataPropNode* added = bases->DefineItem(bases->GetFirstChild());
    ASSERT_NE(added, nullptr) << EspFailure(*bases);
    added->record.Name("BaseNew");
    static_cast<TDataRecordWithAccess&>(added->record).Protected();
    ASSERT_EQ(bases->Children()[1], added) << "defined from the first: it lands second";

    TFunctionBasePropNode* rows = Function(NODETYPE_MEMBER_FUNCTIONS, "Rows");
    ASSERT_NE(rows, nullptr);
    rows->record.Const(!rows->record.Const());
    rows->SetStatus(NODE_CHANGED);

    TFunctionBasePropNode* move = Function(NODETYPE_MEMBER_FUNCTIONS, "Move", 0, "const Grid& other");
    ASSERT_NE(move, nullptr);
    auto* parms = dynamic_cast<TParameterListPropNode*>(move->ListChild(NODETYPE_PARAMETERS, 1));
    ASSERT_NE(parms, nullptr);
    ASSERT_EQ(std::string(parms->GetJoinedText()), "const Grid& other");
    TAbsDataPropNode* parm = parms->DefineItem(nullptr);
    ASSERT_NE(parm, nullptr) << EspFailure(*parms);
    parm->record.Name("bool deep = (1 < 2)");

    ASSERT_EQ(friends->Children().size(), 2u);
    ASSERT_TRUE(friends->Children().back()->DoDelete(0));

    ASSERT_TRUE(root->SaveBranch()) << EspFailure(*root);
    EXPECT_EQ(Sqlite3Says(File(), kUnreachableRows), "0") << DumpRows(*db, cid);

    const std::string expected = ReadWhole(Data("roundtrip_expected.dx"));
    EXPECT_EQ(ExportAfresh(), expected);
    EXPECT_EQ(Sqlite3Says(File(), kUnreachableRows), "0");
}

// The class edited as a user would before generating: a new base class with
// its initializer override in the constructor, an inline const member, an
// operator and a second template argument. The generated header and source
// pass g++'s syntax check with the explicit instantiation that makes it
// read every member's body.
TEST_F(ComposerRoundTrip, CodeGeneratedAfterTheEditsCompiles)
{
    Open();
    auto* bases = List<TListBasePropNode>(NODETYPE_BASE_CLASSES);
    ASSERT_NE(bases, nullptr);
    TAbsDataPropNode* base = bases->DefineItem(nullptr);
    ASSERT_NE(base, nullptr) << EspFailure(*bases);
    base->record.Name("Base4");
    static_cast<TDataRecordWithAccess&>(base->record).Public();

    TFunctionBasePropNode* ctor = Function(NODETYPE_CONSTRUCTORS, "*");
    ASSERT_NE(ctor, nullptr);
    auto* overrides = dynamic_cast<TListBasePropNode*>(ctor->ListChild(NODETYPE_INITIALIZER_OVERRIDES, 1));
    ASSERT_NE(overrides, nullptr);
    overrides->FillChildren(0);
    ASSERT_EQ(overrides->Children().size(), 1u);
    TAbsDataPropNode* over = overrides->DefineItem(nullptr);
    ASSERT_NE(over, nullptr) << EspFailure(*overrides);
    over->record.Name("Base4");
    TParameterListPropNode* overParms = over->InitializerParameters(1);
    ASSERT_NE(overParms, nullptr);
    ASSERT_TRUE(overParms->SetParameterText("rows, N")) << EspFailure(*overParms);
    EXPECT_EQ(std::string(over->GetValue()), "Base4(rows, N)");

    TFunctionBasePropNode* rows = Function(NODETYPE_MEMBER_FUNCTIONS, "Rows");
    ASSERT_NE(rows, nullptr);
    rows->record.Const(1);
    rows->record.Inline(1);
    rows->SetStatus(NODE_CHANGED);

    auto* operators = dynamic_cast<TFunctionCategoryBasePropNode*>(Child(root.get(), NODETYPE_OPERATORS));
    if (operators == nullptr) {
        operators = new TFunctionCategoryBasePropNode(NODETYPE_OPERATORS);
        ASSERT_TRUE(root->AddChildNode(operators));
    }
    TFunctionBasePropNode* op = operators->DefineFunction();
    ASSERT_NE(op, nullptr) << EspFailure(*operators);
    op->record.Name("operator ==");
    op->record.ReturnType("bool");
    op->record.Const(1);
    auto* opParms = dynamic_cast<TParameterListPropNode*>(op->ListChild(NODETYPE_PARAMETERS, 1));
    ASSERT_NE(opParms, nullptr);
    ASSERT_TRUE(opParms->SetParameterText("const Grid& other"));

    auto* templateArgs = List<TParameterListPropNode>(NODETYPE_TEMPLATE_ARGUMENTS);
    ASSERT_NE(templateArgs, nullptr);
    TAbsDataPropNode* arg = templateArgs->DefineItem(nullptr);
    ASSERT_NE(arg, nullptr) << EspFailure(*templateArgs);
    arg->record.Name("int N = 4");
    ASSERT_EQ(std::string(templateArgs->GetJoinedText()), "class T, int N = 4");

    ASSERT_TRUE(root->SaveBranch()) << EspFailure(*root);
    root.reset();

    TZorvaneDatabaseTable* classes = db->GetClassTable();
    ASSERT_TRUE(classes->Seek(cid, 0) && classes->GetRecord()) << EspFailure(*classes);
    TCppOptions options = PlainCppOptions();
    std::string failure;
    ASSERT_EQ(RunCppGenerator(*db, options, {*db->GetClassRecord()}, &failure), 0) << failure;

    std::ofstream(sys.At("bases.h")) << "struct Base1 {};\nstruct Base2 {};\nstruct Base3 {};\n"
                                        "struct Base4 { Base4(int, int) {} };\n";
    std::ofstream(sys.At("unit.cpp")) << "#include \"zrvn_stub.h\"\n#include \"grid.h\"\n"
                                         "template class Grid<long, 2>;\n"
                                         "bool Same(const Grid<int>& a) { return a == a && a.Rows() == 0; }\n";
    const std::vector<std::string> args = {"-std=c++20", "-Wall", "-I" + sys.Path(), "-I" + CppStubDir()};
    const std::string header = ReadWhole(sys.At("grid.h"));
    EXPECT_EQ(CheckCppSyntax(sys.At("unit.cpp"), args), "") << header;
    EXPECT_EQ(CheckCppSyntax(sys.At("grid.cpp"), args), "") << ReadWhole(sys.At("grid.cpp"));
    EXPECT_NE(header.find("Base4"), std::string::npos) << header;
}

// A function deleted with its parameters open, a branch (a function with
// its parameter list) pasted twice, and the roots destroyed: the stored
// class holds exactly what the tree held, and under the address sanitizer
// nothing of the nodes leaks.
TEST_F(ComposerRoundTrip, DeletedAndPastedBranchesLeaveNoRowBehind)
{
    Open();
    TFunctionBasePropNode* move = Function(NODETYPE_MEMBER_FUNCTIONS, "Move", 0, "int dx, int dy = 0");
    ASSERT_NE(move, nullptr);
    TAbsClassProperty* open = move->ListChild(NODETYPE_PARAMETERS, 0);
    ASSERT_NE(open, nullptr);
    open->FillChildren(0);
    ASSERT_EQ(open->Children().size(), 2u);
    ASSERT_TRUE(move->DoDelete(0)) << EspFailure(*move);

    TFunctionBasePropNode scrap(NODETYPE_MEMBER_FUNCTION, nullptr, nullptr);
    scrap.record.Name("Resize");
    scrap.record.ReturnType("void");
    scrap.SetStatus(NODE_NEW);
    auto* scrapParms = dynamic_cast<TParameterListPropNode*>(scrap.ListChild(NODETYPE_PARAMETERS, 1));
    ASSERT_NE(scrapParms, nullptr);
    ASSERT_TRUE(scrapParms->SetParameterText("int w, int h = (2 > 1)"));
    TAbsClassProperty* members = Child(root.get(), NODETYPE_MEMBER_FUNCTIONS);
    ASSERT_NE(members, nullptr);
    ASSERT_TRUE(members->CanPaste(&scrap));
    ASSERT_TRUE(members->DoPaste(&scrap)) << EspFailure(*members);
    ASSERT_TRUE(members->DoPaste(&scrap)) << EspFailure(*members);

    ASSERT_TRUE(root->SaveBranch()) << EspFailure(*root);
    EXPECT_EQ(Sqlite3Says(File(), "SELECT COUNT(*) FROM Member WHERE szName = 'Move';"), "1");
    EXPECT_EQ(Sqlite3Says(File(), "SELECT COUNT(*) FROM Member WHERE szName = 'Resize';"), "2");
    EXPECT_EQ(Sqlite3Says(File(), kUnreachableRows), "0") << DumpRows(*db, cid);

    root.reset();
    Open();
    for (int nth : {0, 1}) {
        TFunctionBasePropNode* resize = Function(NODETYPE_MEMBER_FUNCTIONS, "Resize", nth);
        ASSERT_NE(resize, nullptr) << nth;
        auto* parms = dynamic_cast<TParameterListPropNode*>(resize->ListChild(NODETYPE_PARAMETERS, 0));
        ASSERT_NE(parms, nullptr) << nth;
        parms->FillChildren(0);
        EXPECT_EQ(std::string(parms->GetJoinedText()), "int w, int h = (2 > 1)") << nth;
    }
}

// Each node of the class whose kind the root takes, copied from a second,
// read-only tree of the same class, is pasted on the root: each paste
// reaches a node that takes it (no internal failure), the questions before
// a replace are answered OK, and the class saves with no row left outside
// its chains. A single include file asks header or source in a dialog of
// its own and is left out here.
TEST_F(ComposerRoundTrip, EveryKindTheRootTakesPastesOnIt)
{
    TMessageBoxScript previous = SetMessageBoxScript([](const char*, const char*, UINT) { return IDOK; });
    Open();
    int sourceReadOnly = 1;
    TClassRootPropNode source(nullptr, db.get(), cid, "Grid", &sourceReadOnly, nullptr);
    ASSERT_TRUE(source.Load()) << EspFailure(source);
    std::vector<TAbsClassProperty*> nodes;
    std::vector<TAbsClassProperty*> open = {&source};
    while (!open.empty()) {
        TAbsClassProperty* node = open.back();
        open.pop_back();
        node->FillChildren(0);
        for (TAbsClassProperty* child : node->Children()) {
            nodes.push_back(child);
            open.push_back(child);
        }
    }
    std::set<int> pasted;
    for (TAbsClassProperty* node : nodes) {
        if (node->GetTypeId() == NODETYPE_INCLUDE_FILE || !root->CanPaste(node))
            continue;
        SCOPED_TRACE(::testing::Message() << node->GetTypeId() << " " << node->GetText().c_str());
        pasted.insert(node->GetTypeId());
        root->ClearError();
        EXPECT_TRUE(root->DoPaste(node)) << EspFailure(*root);
        EXPECT_NE(root->Status(), ESP_INTERNAL_ERROR);
    }
    EXPECT_GE(pasted.size(), 12u) << ::testing::PrintToString(pasted);
    ASSERT_TRUE(root->SaveBranch()) << EspFailure(*root);
    EXPECT_EQ(Sqlite3Says(File(), kUnreachableRows), "0") << DumpRows(*db, cid);
    SetMessageBoxScript(previous);
}

}  // namespace
