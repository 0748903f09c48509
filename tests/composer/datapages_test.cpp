// The General pages of the data kinds, the MFC pages of members and the
// sheet maker by node kind, over a class stored in a repository on SQLite:
// each page stores its kind's fields, a message entry that is no map macro
// keeps the page open with status 1041, a new include starts from the last
// new include's settings, and a static member function has no const.
#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QWidget>

#include <cstring>
#include <map>
#include <set>
#include <sstream>

#include "composer/datapages.h"
#include "composer/itempages.h"
#include "kernel/history.h"
#include "model/itemrecords.h"
#include "support/codegen/cpp_fixture_set.h"
#include "support/codegen/shape_class.h"
#include "support/composer/sheet_fixture.h"
#include "support/model/class_builder.h"
#include "support/platform/program_run.h"
#include "ui/qt/wndqt.h"

namespace {

class DataPages : public TClassSheetTest {
protected:
    void SetUp() override
    {
        TClassSheetTest::SetUp();
        TIncludeFilePropGeneralPage::ResetRemembered();
    }
};

// A data item of one kind over a row of its own.
class TDataKindNode : public TTestNode {
public:
    explicit TDataKindNode(int typeId, const char* name = "old") : TTestNode(typeId, "item") { record.Name(name); }
    int CanInsert() override { return 1; }
    int DoHelp() override { return ++helps, 1; }
    TDataRecord* GetDataRecord(int) override { return &record; }
    const char* GetBuildTag() override { return record.szBuildTag; }
    TDataRecord record;
    int helps = 0;
};

class TMemberKindNode : public TTestNode {
public:
    explicit TMemberKindNode(int typeId) : TTestNode(typeId, "fn") { record.SetDefaults(7, 1, "Draw"); }
    TMemberRecord* GetMemberRecord(int) override { return &record; }
    const char* GetBuildTag() override { return record.szBuildTag; }
    TMemberRecord record;
};

template <class Node> Node* AddNode(TAbsClassProperty& root, Node* node, int status = NODE_UNCHANGED)
{
    EXPECT_TRUE(root.AddChildNode(node));
    node->SetStatus(status);
    return node;
}

// Each kind's page stores its own fields beside the name and comment.
TEST_F(DataPages, KindsStoreTheirFields)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    const struct {
        int typeId;
        unsigned templateId;
        const char* typed;
        std::vector<int> clicks;
        const char* name;
        std::function<void(const TDataRecord&)> check;
    } cases[] = {
        {NODETYPE_BASE_CLASS, 207, "  CBase   One ", {104, 101}, "CBase One",
            [](const TDataRecord& r) {
                const auto& base = static_cast<const TBaseClassRecord&>(r);
                EXPECT_EQ(base.Access(), ACCESS_PUBLIC);
                EXPECT_TRUE(base.Virtual());
            }},
        {NODETYPE_MEMBER_DATA, 206, "int $m_n;", {102, 100}, "int $m_n",
            [](const TDataRecord& r) {
                const auto& data = static_cast<const TMemberDataRecord&>(r);
                EXPECT_EQ(data.Access(), ACCESS_PROTECTED);
                EXPECT_TRUE(data.Static());
            }},
        {NODETYPE_GLOBAL_DATA, 208, "int $g", {109}, "int $g",
            [](const TDataRecord& r) {
                const auto& data = static_cast<const TMemberDataRecord&>(r);
                EXPECT_TRUE(data.ExternC());
                EXPECT_FALSE(data.Static());
            }},
        {NODETYPE_INITIALIZER_OVERRIDE, 230, " CBase   One ", {}, "CBase One", [](const TDataRecord&) {}},
        {NODETYPE_INCLUDE_FILE, 201, "inc/shape.h", {103}, "inc/shape.h",
            [](const TDataRecord& r) {
                EXPECT_EQ(static_cast<const TIncludeFileRecord&>(r).IncDelimStyle(), DELIMSTYLE_SYSTEM);
            }},
        {NODETYPE_MESSAGE, 231, "ON_COMMAND(ID_A, OnA)", {}, "ON_COMMAND(ID_A, OnA)", [](const TDataRecord&) {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typeId);
        auto* node = AddNode(*root, new TDataKindNode(c.typeId));
        TDataPropNodeDialog sheet(node);
        unsigned shownTemplate = 0;
        ASSERT_EQ(RunSheet(sheet,
                      [&](TAbsClassPropertyDialog& s) {
                          CDialog& page = Page(s, 0);
                          shownTemplate = page.GetTemplateId();
                          Type(page, 198, c.typed);
                          for (int id : c.clicks)
                              Click(page, id);
                          PressOK(s);
                          if (s.IsWindowVisible())
                              PressCancel(s);
                      }),
            IDOK);
        EXPECT_EQ(shownTemplate, c.templateId);
        EXPECT_STREQ(node->record.szName, c.name);
        c.check(node->record);
    }
}

// A message entry must read as a map macro with its arguments.
TEST_F(DataPages, MessageEntryThatIsNoMacroKeepsThePageOpen)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    auto* node = AddNode(*root, new TDataKindNode(NODETYPE_MESSAGE, "ON_WM_PAINT()"));
    TDataPropNodeDialog sheet(node);
    bool stayed = false;
    EXPECT_EQ(RunSheet(sheet,
                  [&](TAbsClassPropertyDialog& s) {
                      Type(Page(s, 0), 198, "ON_COMMAND(ID_A, \"open");
                      PressOK(s);
                      stayed = s.IsWindowVisible();
                      PressCancel(s);
                  }),
        IDCANCEL);
    EXPECT_TRUE(stayed);
    ASSERT_EQ(sys.Dialog().Count(), 1);
    EXPECT_EQ(sys.Dialog().Last().status, ESP_INVALID_MESSAGE_PROTOTYPE);
    EXPECT_STREQ(node->record.szName, "ON_WM_PAINT()");
}

// A new include starts with style 1, normal delimiters and the file name
// alone; once one is saved with system delimiters, the next starts so. An
// include without delimiters has no inclusion-symbol style.
TEST_F(DataPages, NewIncludeStartsFromTheLastNewInclude)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    auto run = [&](TDataKindNode* node, const char* typed, std::vector<int> clicks, std::vector<int>* checked,
                   bool* styleEnabled) {
        TDataPropNodeDialog sheet(node);
        RunSheet(sheet, [&](TAbsClassPropertyDialog& s) {
            CDialog& page = Page(s, 0);
            for (int id = 102; id <= 107; ++id)
                if (checked != nullptr && page.IsDlgButtonChecked(id) == BST_CHECKED)
                    checked->push_back(id);
            Type(page, 198, typed);
            for (int id : clicks)
                Click(page, id);
            if (styleEnabled != nullptr)
                *styleEnabled = Enabled(page, 101) || Enabled(page, 108);
            PressOK(s);
            if (s.IsWindowVisible())
                PressCancel(s);
        });
    };
    auto* first = AddNode(*root, new TDataKindNode(NODETYPE_INCLUDE_FILE), NODE_NEW);
    std::vector<int> checked;
    run(first, "lib/dir/first.h", {103}, &checked, nullptr);
    EXPECT_EQ(checked, (std::vector<int>{102, 107}));
    EXPECT_STREQ(first->record.szName, "first.h");
    auto* second = AddNode(*root, new TDataKindNode(NODETYPE_INCLUDE_FILE), NODE_NEW);
    checked.clear();
    bool styleEnabled = true;
    run(second, "second.h", {104}, &checked, &styleEnabled);
    EXPECT_EQ(checked, (std::vector<int>{103, 107}));
    EXPECT_FALSE(styleEnabled);
    // A stored include shows its own delimiters and keeps its path as it is.
    auto* stored = AddNode(*root, new TDataKindNode(NODETYPE_INCLUDE_FILE));
    checked.clear();
    run(stored, "lib/stored.h", {}, &checked, nullptr);
    EXPECT_EQ(checked, (std::vector<int>{102, 105}));
    EXPECT_STREQ(stored->record.szName, "lib/stored.h");
}

// A member function's sheet has the MFC page, a constructor's has not; a
// member data item's sheet has its own MFC page.
TEST_F(DataPages, MfcPagesOfMembers)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    auto* function = AddNode(*root, new TMemberKindNode(NODETYPE_MEMBER_FUNCTION));
    TFunctionBasePropNodeDialog functionSheet(function);
    ASSERT_EQ(RunSheet(functionSheet,
                  [&](TAbsClassPropertyDialog& s) {
                      Click(Page(s, 1), 132);
                      PressOK(s);
                  }),
        IDOK);
    EXPECT_EQ(functionSheet.GetPageCount(), 3);
    EXPECT_EQ(function->record.MfcType(), MFCMEMBER_MSGMAP);

    auto* constructor = AddNode(*root, new TMemberKindNode(NODETYPE_CONSTRUCTOR));
    TFunctionBasePropNodeDialog constructorSheet(constructor);
    EXPECT_EQ(constructorSheet.GetPageCount(), 2);

    auto* data = AddNode(*root, new TDataKindNode(NODETYPE_MEMBER_DATA, "int $m"));
    TDataPropNodeDialog dataSheet(data);
    ASSERT_EQ(RunSheet(dataSheet,
                  [&](TAbsClassPropertyDialog& s) {
                      Click(Page(s, 1), 106);
                      PressOK(s);
                  }),
        IDOK);
    EXPECT_EQ(dataSheet.GetPageCount(), 3);
    EXPECT_EQ(static_cast<TMemberDataRecord&>(data->record).MfcType(), MFCDATA_DDX);
}

// Static takes const away; a global function stores its C linkage and a
// constructor its explicit flag.
TEST_F(DataPages, FunctionFlagsByKind)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    auto* member = AddNode(*root, new TMemberKindNode(NODETYPE_MEMBER_FUNCTION));
    TFunctionBasePropNodeDialog memberSheet(member);
    bool constBefore = false;
    bool constAfter = true;
    RunSheet(memberSheet, [&](TAbsClassPropertyDialog& s) {
        CDialog& page = Page(s, 0);
        constBefore = Enabled(page, 111);
        Click(page, 109);
        constAfter = Enabled(page, 111);
        PressOK(s);
    });
    EXPECT_TRUE(constBefore);
    EXPECT_FALSE(constAfter);
    EXPECT_EQ(member->record.FnType(), FN_STATIC);

    auto* global = AddNode(*root, new TMemberKindNode(NODETYPE_GLOBAL_FUNCTION));
    TFunctionBasePropNodeDialog globalSheet(global);
    RunSheet(globalSheet, [&](TAbsClassPropertyDialog& s) {
        Type(Page(s, 0), 100, "void");
        Click(Page(s, 0), 115);
        PressOK(s);
    });
    EXPECT_TRUE(global->record.ExternC());

    auto* constructor = AddNode(*root, new TMemberKindNode(NODETYPE_CONSTRUCTOR));
    TFunctionBasePropNodeDialog constructorSheet(constructor);
    RunSheet(constructorSheet, [&](TAbsClassPropertyDialog& s) {
        Click(Page(s, 0), 116);
        PressOK(s);
    });
    EXPECT_TRUE(constructor->record.Explicit());
}

// A read-only class: the sheet of every kind shows its pages with every
// control disabled but Cancel, Help and the help command; OK changes
// neither the record nor the node.
TEST_F(DataPages, EveryKindsSheetOfAReadOnlyClassChangesNothing)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    host->readOnly = 1;
    const int kinds[] = {NODETYPE_FRIEND, NODETYPE_BASE_CLASS, NODETYPE_INCLUDE_FILE, NODETYPE_MEMBER_DATA,
        NODETYPE_PARAMETER, NODETYPE_INITIALIZER_OVERRIDE, NODETYPE_CONSTRUCTOR, NODETYPE_DESTRUCTOR,
        NODETYPE_MEMBER_FUNCTION, NODETYPE_OPERATOR, NODETYPE_GLOBAL_FUNCTION};
    for (int typeId : kinds) {
        SCOPED_TRACE(typeId);
        const bool function = TFunctionBasePropGeneralPage::TemplateOf(typeId) != 0;
        TAbsClassProperty* node = function
                                      ? static_cast<TAbsClassProperty*>(AddNode(*root, new TMemberKindNode(typeId)))
                                      : AddNode(*root, new TDataKindNode(typeId));
        const TMemberRecord* member = function ? node->GetMemberRecord(0) : nullptr;
        const TDataRecord* data = function ? nullptr : node->GetDataRecord(0);
        // The record's bytes, padding included, as the sheet found them.
        auto bytes = [&]() {
            const void* from = member != nullptr ? static_cast<const void*>(member) : data;
            const std::size_t size = member != nullptr ? sizeof *member : sizeof *data;
            std::string copy(size, '\0');
            std::memcpy(copy.data(), from, size);
            return copy;
        };
        const std::string before = bytes();
        std::unique_ptr<TNodePropertyDialog> made(MakeNodePropertyDialog(*node));
        auto* sheet = dynamic_cast<TAbsClassPropertyDialog*>(made.get());
        ASSERT_NE(sheet, nullptr);
        std::vector<std::string> enabled;
        int pages = 0;
        EXPECT_EQ(
            RunSheet(*sheet,
                [&](TAbsClassPropertyDialog& s) {
                    for (int index = 0; index < s.GetPageCount(); ++index) {
                        CDialog& page = Page(s, index);
                        ++pages;
                        for (QWidget* child : AfxWidgetOf(&page)->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                            CWnd* control = AfxWndOfWidget(child);
                            if (control == nullptr || !child->isEnabled())
                                continue;
                            const int id = control->GetDlgCtrlID();
                            if (id != IDCANCEL && id != IDHELP && id != static_cast<int>(ID_HELP))
                                enabled.push_back(std::to_string(index) + ":" + std::to_string(id));
                        }
                    }
                    PressOK(s);
                }),
            IDOK);
        EXPECT_GT(pages, 0);
        EXPECT_TRUE(enabled.empty()) << ::testing::PrintToString(enabled);
        EXPECT_EQ(bytes(), before);
        EXPECT_FALSE(sheet->Changed());
        EXPECT_EQ(node->GetOwnStatus(), NODE_UNCHANGED);
    }
}

// The maker gives each kind its sheet, with the pages of that kind.
TEST_F(DataPages, MakerGivesEachKindItsSheet)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    const struct {
        int typeId;
        int pages;  // 0: no sheet
    } kinds[] = {
        {NODETYPE_CLASS, 4},
        {NODETYPE_OWNER, 1},
        {NODETYPE_FRIEND, 2},
        {NODETYPE_MEMBER_DATA, 3},
        {NODETYPE_MEMBER_FUNCTION, 3},
        {NODETYPE_GLOBAL_OPERATOR, 2},
        {NODETYPE_DESCRIPTION, 0},
        {NODETYPE_GENERAL_INFORMATION, 0},
    };
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.typeId);
        TAbsClassProperty* node = nullptr;
        if (kind.typeId == NODETYPE_CLASS)
            node = root.get();
        else if (TFunctionBasePropGeneralPage::TemplateOf(kind.typeId) != 0)
            node = AddNode(*root, new TMemberKindNode(kind.typeId));
        else
            node = AddNode(*root, new TDataKindNode(kind.typeId));
        std::unique_ptr<TNodePropertyDialog> made(MakeNodePropertyDialog(*node));
        auto* sheet = dynamic_cast<TAbsClassPropertyDialog*>(made.get());
        EXPECT_EQ(sheet != nullptr ? sheet->GetPageCount() : 0, kind.pages);
    }
}

}  // namespace

namespace {

// The history lists as the user profile holds them once the cache saved
// them, read with Python's configparser: "list=entry|entry" per line.
std::string ProfileHistories(const std::string& path)
{
    static const char kScript[] = R"(
import configparser, sys
ini = configparser.ConfigParser(interpolation=None)
ini.read(sys.argv[1])
for section in sorted(ini.sections()):
    if section.startswith('@_'):
        print(section[1:] + '=' + '|'.join(v for k, v in sorted(ini.items(section), key=lambda kv: int(kv[0]))))
)";
    TProgramResult result = RunProgram("/usr/bin/python3", {"-c", kScript, path});
    EXPECT_EQ(result.exitCode, 0) << result.errors;
    return result.output;
}

// Confirmed values enter their histories; a cancelled sheet adds nothing
// and changes nothing, though the class sheet's General page was saved when
// the build-tag page was shown.
TEST_F(DataPages, HistoriesReceiveConfirmedValuesOnly)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    auto* constructor = AddNode(*root, new TMemberKindNode(NODETYPE_CONSTRUCTOR));
    auto* parameter = AddNode(*root, new TDataKindNode(NODETYPE_PARAMETER));
    for (bool confirm : {true, false}) {
        const std::string tag = confirm ? "" : "Dropped";
        TClassRootPropNodeDialog classSheet(root.get());
        RunSheet(classSheet, [&](TAbsClassPropertyDialog& s) {
            Type(Page(s, 0), 100, ("CKept" + tag).c_str());
            Type(Page(s, 0), 110, ("ns" + tag).c_str());
            Type(Page(s, s.GetPageCount() - 1), 100, ("KEPT" + tag).c_str());
            confirm ? PressOK(s) : PressCancel(s);
        });
        TFunctionBasePropNodeDialog constructorSheet(constructor);
        RunSheet(constructorSheet, [&](TAbsClassPropertyDialog& s) {
            Type(Page(s, 0), 101, ("copy" + tag).c_str());
            Type(Page(s, 0), 102, ("__cdecl" + tag).c_str());
            confirm ? PressOK(s) : PressCancel(s);
        });
        TDataPropNodeDialog parameterSheet(parameter);
        RunSheet(parameterSheet, [&](TAbsClassPropertyDialog& s) {
            Type(Page(s, 0), 198, ("int n" + tag).c_str());
            Type(Page(s, 0), 199, ("// count" + tag).c_str());
            confirm ? PressOK(s) : PressCancel(s);
        });
    }
    // The cancelled sheets left their nodes as the confirmed ones made them,
    // also where a page had been saved on leaving it.
    EXPECT_STREQ(Record().ClassName().c_str(), "CKept");
    EXPECT_STREQ(Record().Namespace().c_str(), "ns");
    EXPECT_STREQ(constructor->record.szCallType, "__cdecl");
    EXPECT_STREQ(parameter->record.szName, "int n");
    ASSERT_TRUE(sys.System().GetHistoryCache()->SaveChanges());
    TProfile* profile = sys.System().GetUserProfile();
    ASSERT_NE(profile, nullptr);
    EXPECT_EQ(ProfileHistories(profile->ProfilePath().c_str()), "_BuildTag=KEPT\n"
                                                                "_Call Type=__cdecl\n"
                                                                "_Class=CKept\n"
                                                                "_CtorDesc=copy\n"
                                                                "_Namespace=ns\n"
                                                                "_Parm=int n\n"
                                                                "_Parm Comment=count\n");
}

// The history lists of the profile by name.
std::map<std::string, std::string> HistoriesByName(const std::string& lines)
{
    std::map<std::string, std::string> byName;
    std::istringstream in(lines);
    for (std::string line; std::getline(in, line);) {
        const size_t equals = line.find('=');
        if (equals != std::string::npos)
            byName[line.substr(0, equals)] = line.substr(equals + 1);
    }
    return byName;
}

// Each kind's fields feed the history lists its template names: the
// functions' name, return type and call type lists, each data kind's name
// and comment lists. The destructor's page has no
// name field, so "_DTorDesc" never receives a value; its call type does.
// A cancelled sheet adds nothing.
TEST_F(DataPages, EveryKindFeedsTheHistoriesItsTemplateNames)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    struct TField {
        int control;
        const char* text;
        const char* history;  // null: none
        const char* stored;   // as the history keeps it
    };
    struct TKind {
        int typeId;
        bool function;
        std::vector<TField> fields;
    };
    const TKind kinds[] = {
        {NODETYPE_DESTRUCTOR, true, {{102, "__stdcall", "_Call Type", "__stdcall"}}},
        {NODETYPE_MEMBER_FUNCTION, true, {{101, "Paint()", "_FnName", "Paint"}, {100, "void", "_Return Type", "void"}}},
        {NODETYPE_OPERATOR, true, {{101, "operator +=", "_OpName", "+="}, {100, "Point&", "_Return Type", "Point&"}}},
        {NODETYPE_GLOBAL_FUNCTION, true, {{101, "Swap", "_FnName", "Swap"}, {100, "int", "_Return Type", "int"}}},
        {NODETYPE_BASE_CLASS, false, {{198, "CBase", "_Class", "CBase"}, {199, "// root", "_Class Comment", "root"}}},
        {NODETYPE_INCLUDE_FILE, false, {{198, "shape.h", "_Include", "shape.h"}, {199, "x", "_Include Comment", "x"}}},
        {NODETYPE_MEMBER_DATA, false, {{198, "int m_n;", "_Data", "int m_n"}, {199, "// n", "_Data Comment", "n"}}},
        {NODETYPE_FRIEND, false, {{198, "class CPen", "_Friend", "class CPen"}, {199, "f", "_Friend Comment", "f"}}},
        {NODETYPE_EXCEPTION, false, {{198, "CError", "_Exception", "CError"}, {199, "e", "_Exception Comment", "e"}}},
        {NODETYPE_TEMPLATE_ARGUMENT, false,
            {{198, "class T", "_Template Argument", "class T"}, {199, "t", "_Template Argument Comment", "t"}}},
        {NODETYPE_INITIALIZER_PARAMETER, false,
            {{198, "0", "_Initialization Parm", "0"}, {199, "p", "_Initialization Parm Comment", "p"}}},
        {NODETYPE_INITIALIZER_OVERRIDE, false,
            {{198, "m_x", "_Initializer Override", "m_x"}, {199, "o", "_Initializer Override Comment", "o"}}},
    };
    for (bool confirm : {false, true}) {
        for (const TKind& kind : kinds) {
            SCOPED_TRACE(kind.typeId);
            TAbsClassProperty* node =
                kind.function ? static_cast<TAbsClassProperty*>(AddNode(*root, new TMemberKindNode(kind.typeId)))
                              : AddNode(*root, new TDataKindNode(kind.typeId));
            std::unique_ptr<TNodePropertyDialog> made(MakeNodePropertyDialog(*node));
            auto* sheet = dynamic_cast<TAbsClassPropertyDialog*>(made.get());
            ASSERT_NE(sheet, nullptr);
            EXPECT_EQ(RunSheet(*sheet,
                          [&](TAbsClassPropertyDialog& s) {
                              for (const TField& field : kind.fields)
                                  Type(Page(s, 0), field.control, confirm ? field.text : "Dropped");
                              confirm ? PressOK(s) : PressCancel(s);
                          }),
                confirm ? IDOK : IDCANCEL);
        }
    }
    ASSERT_TRUE(sys.System().GetHistoryCache()->SaveChanges());
    TProfile* profile = sys.System().GetUserProfile();
    ASSERT_NE(profile, nullptr);
    const std::string lines = ProfileHistories(profile->ProfilePath().c_str());
    EXPECT_EQ(lines.find("Dropped"), std::string::npos) << lines;
    const std::map<std::string, std::string> histories = HistoriesByName(lines);
    std::map<std::string, std::set<std::string>> expected;
    for (const TKind& kind : kinds)
        for (const TField& field : kind.fields)
            expected[field.history].insert(field.stored);
    for (const auto& [name, values] : expected) {
        auto found = histories.find(name);
        ASSERT_NE(found, histories.end()) << name << "\n" << lines;
        std::set<std::string> got;
        std::istringstream in(found->second);
        for (std::string value; std::getline(in, value, '|');)
            got.insert(value);
        EXPECT_EQ(got, values) << name;
    }
    EXPECT_EQ(histories.count("_DTorDesc"), 0u) << lines;
}

// A modifier typed alone on the class's General page, the page's one
// change, reaches the stored class row and the "_ClassModifier" history of
// the user profile; a modifier taken from that history again on a later
// sheet keeps it. The modifier box takes free text, as the modifier macros
// of a project are the user's own names.
TEST_F(DataPages, ATypedClassModifierIsStoredAndEntersItsHistory)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    host->services.SetPropertyDialogMaker(
        [](TAbsClassProperty& node) -> TNodePropertyDialog* { return new TClassRootPropNodeDialog(&node); });
    bool editable = false;
    AfxSetDialogHook(IDD_PAGE_CLASS_GENERAL, [&](CDialog& dialog) {
        auto& sheet = static_cast<CPropertySheet&>(dialog);
        auto& general = static_cast<CDialog&>(*sheet.GetPage(0));
        auto* combo = qobject_cast<QComboBox*>(ControlWidget(general, 101));
        editable = combo != nullptr && combo->isEditable() && combo->isEnabled();
        Type(general, 101, "  GEO_API ");
        PressOK(sheet);
    });
    EXPECT_TRUE(root->DoEdit()) << EspFailure(*root);
    AfxSetDialogHook(IDD_PAGE_CLASS_GENERAL, {});
    EXPECT_TRUE(editable);
    EXPECT_STREQ(Record().szModifier, "GEO_API");
    EXPECT_EQ(root->GetOwnStatus(), NODE_CHANGED);
    ASSERT_TRUE(root->SaveBranch()) << EspFailure(*root);
    TZorvaneDatabaseTable* table = db->GetClassTable();
    ASSERT_TRUE(table->Seek(kSheetClassId, 0) && table->GetRecord()) << EspFailure(*table);
    EXPECT_STREQ(db->GetClassRecord()->szModifier, "GEO_API");

    // A second sheet shows the stored modifier, and OK keeps it.
    root.reset();
    ASSERT_NO_FATAL_FAILURE(Open());
    std::string shown;
    TClassRootPropNodeDialog sheet(root.get());
    ASSERT_EQ(RunSheet(sheet,
                  [&](TAbsClassPropertyDialog& s) {
                      if (auto* combo = qobject_cast<QComboBox*>(ControlWidget(Page(s, 0), 101)))
                          shown = combo->currentText().toStdString();
                      PressOK(s);
                  }),
        IDOK);
    EXPECT_EQ(shown, "GEO_API");
    EXPECT_STREQ(Record().szModifier, "GEO_API");

    ASSERT_TRUE(sys.System().GetHistoryCache()->SaveChanges());
    TProfile* profile = sys.System().GetUserProfile();
    ASSERT_NE(profile, nullptr);
    const std::map<std::string, std::string> histories =
        HistoriesByName(ProfileHistories(profile->ProfilePath().c_str()));
    auto found = histories.find("_ClassModifier");
    ASSERT_NE(found, histories.end());
    EXPECT_EQ(found->second, "GEO_API");
}

}  // namespace

namespace {

// Every node of the fixture classes with its tree filled, in tree order.
void Walk(TAbsClassProperty* node, std::vector<TAbsClassProperty*>& out)
{
    node->FillChildren(0);
    out.push_back(node);
    for (TAbsClassProperty* child : node->Children())
        Walk(child, out);
}

// OK on every sheet of a class, every page visited and nothing typed, then
// a save: no node is marked changed and the repository rows stay as they
// were.
TEST_F(DataPages, OkWithoutChangeOnEverySheetChangesNoRow)
{
    sys.OverrideSystemSettings("[System]\nAdministrator=" + user + "\n");
    ASSERT_NE(shape::AddShapeClass(*db, 1000).cid, 0u);
    std::vector<ULONG32> ids = {shape::kClassId};
    for (const TClassBuilder& b : cppfixture::MakeSet(100))
        ASSERT_TRUE(b.Store(*db));
    for (ULONG32 cid = 100; cid < 100 + cppfixture::kClasses; ++cid)
        ids.push_back(cid);
    host->services.SetPropertyDialogMaker(MakeNodePropertyDialog);
    std::set<int> kinds;
    auto okOnEveryPage = [](CDialog& dialog) {
        auto& sheet = static_cast<CPropertySheet&>(dialog);
        VisitAllPages(sheet);
        PressOK(sheet);
        if (sheet.IsWindowVisible())
            PressCancel(sheet);
    };
    for (int id = 201; id <= 249; ++id)
        AfxSetDialogHook(id, okOnEveryPage);
    for (ULONG32 cid : ids) {
        SCOPED_TRACE(cid);
        int readOnly = 0;
        root = std::make_unique<TClassRootPropNode>(host.get(), db.get(), cid, nullptr, &readOnly, nullptr);
        ASSERT_TRUE(root->Load()) << EspFailure(*root);
        ASSERT_EQ(readOnly, 0);
        const std::string opened = WithoutUpdateMarks(DumpRows(*db, cid));
        std::vector<TAbsClassProperty*> nodes;
        Walk(root.get(), nodes);
        for (TAbsClassProperty* node : nodes) {
            std::unique_ptr<TNodePropertyDialog> probe(MakeNodePropertyDialog(*node));
            if (!probe)
                continue;
            kinds.insert(node->GetTypeId());
            const int before = node->GetOwnStatus();
            EXPECT_TRUE(node->DoEdit()) << node->GetTypeId() << " " << EspFailure(*node);
            EXPECT_EQ(node->GetOwnStatus(), before) << node->GetTypeId();
        }
        EXPECT_EQ(root->GetStatus(0), NODE_UNCHANGED);
        ASSERT_TRUE(root->SaveBranch()) << EspFailure(*root);
        EXPECT_EQ(WithoutUpdateMarks(DumpRows(*db, cid)), opened);
        root.reset();
    }
    for (int id = 201; id <= 249; ++id)
        AfxSetDialogHook(id, {});
    EXPECT_EQ(sys.Dialog().Count(), 0);
    // The classes cover the sheets of many kinds.
    EXPECT_GE(kinds.size(), 8u);
}

}  // namespace

namespace {

// Help on any page of a sheet runs the node's own Help, which shows the
// help of its type.
TEST_F(DataPages, HelpOnASheetIsTheNodesHelp)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    auto* node = AddNode(*root, new TDataKindNode(NODETYPE_FRIEND));
    TDataPropNodeDialog sheet(node);
    std::vector<int> helps;
    RunSheet(sheet, [&](TAbsClassPropertyDialog& s) {
        for (int index = 0; index < s.GetPageCount(); ++index) {
            Page(s, index);
            Click(s, IDHELP);
            helps.push_back(node->helps);
        }
        PressCancel(s);
    });
    EXPECT_EQ(helps, (std::vector<int>{1, 2}));
}

// The sheet of a member function, written to
// build/tests/composer_function_sheet_<platform>.png for review.
TEST_F(DataPages, TheFunctionSheetIsWrittenForReview)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    auto* node = AddNode(*root, new TMemberKindNode(NODETYPE_MEMBER_FUNCTION));
    node->record.ReturnType("void");
    node->record.Public();
    node->record.Virtual();
    TFunctionBasePropNodeDialog sheet(node);
    QImage shot;
    RunSheet(sheet, [&](TAbsClassPropertyDialog& s) {
        Page(s, 0);
        QCoreApplication::processEvents();
        shot = AfxWidgetOf(&s)->window()->grab().toImage();
        PressCancel(s);
    });
    ASSERT_FALSE(shot.isNull());
    const QString file =
        QString(ZRVN_TEST_BIN_DIR) + "/composer_function_sheet_" + QGuiApplication::platformName() + ".png";
    EXPECT_TRUE(shot.save(file)) << file.toStdString();
}

}  // namespace

namespace {

// Defining an item opens its sheet; "New..." with valid input closes it as
// OK with the item in the tree as new (status 3) and asks the class tree
// window for Insert, whose define opens the next item's sheet, captioned
// "New ...". Cancel there removes that item again.
TEST_F(DataPages, NewDefinesTheNextItemOfTheKind)
{
    const struct {
        int category;
        int command;
        unsigned templateId;
        int nameId;
        const char* typed;
    } kinds[] = {
        {NODETYPE_FRIENDS, ID_DEFINE_FRIEND, 205, 198, "class CPal"},
        {NODETYPE_BASE_CLASSES, ID_DEFINE_BASE_CLASS, 207, 198, "CBase"},
        {NODETYPE_MEMBER_DATA_ITEMS, ID_DEFINE_MEMBER_DATA, 206, 198, "int $m_n"},
        {NODETYPE_MEMBER_FUNCTIONS, ID_DEFINE_MEMBER_FUNCTION, 220, 101, "Draw"},
    };
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.typed);
        ASSERT_NO_FATAL_FAILURE(Open());
        host->services.SetPropertyDialogMaker(MakeNodePropertyDialog);
        host->window.messages.clear();
        TAbsClassProperty* category = Category(kind.category);
        ASSERT_NE(category, nullptr);
        std::vector<std::string> captions;
        AfxSetDialogHook(kind.templateId, [&](CDialog& dialog) {
            auto& sheet = static_cast<CPropertySheet&>(dialog);
            captions.push_back(sheet.GetWindowText());
            if (captions.size() > 1) {
                PressCancel(sheet);
                return;
            }
            CDialog& page = *sheet.GetPage(0);
            Type(page, kind.nameId, kind.typed);
            if (kind.nameId == 101)
                Type(page, 100, "void");
            sheet.PressButton(PSBTN_APPLYNOW);
            for (int i = 0; i < 50 && sheet.IsWindowVisible(); ++i)
                QCoreApplication::processEvents();
            if (sheet.IsWindowVisible())
                PressCancel(sheet);
        });
        const int defined = category->DoDefine(kind.command);
        for (int i = 0; i < 50 && host->window.Of(WM_COMMAND).empty(); ++i)
            QCoreApplication::processEvents();
        EXPECT_TRUE(defined) << EspFailure(*category);
        ASSERT_EQ(category->Children().size(), 1u);
        TAbsClassProperty* item = category->Children()[0];
        EXPECT_EQ(item->GetOwnStatus(), NODE_NEW);
        auto commands = host->window.Of(WM_COMMAND);
        ASSERT_EQ(commands.size(), 1u);
        EXPECT_EQ(LOWORD(commands[0].wParam), ID_TREE_INSERT);
        // What the class tree window does with Insert.
        EXPECT_FALSE(item->DoInsert());
        AfxSetDialogHook(kind.templateId, {});
        EXPECT_EQ(item->Status(), ESP_CANCELED);
        EXPECT_EQ(category->Children().size(), 1u);
        ASSERT_EQ(captions.size(), 2u);
        for (const std::string& caption : captions)
            EXPECT_EQ(caption.rfind("New ", 0), 0u) << caption;
        const TDataRecord* row = item->GetDataRecord(0);
        const TMemberRecord* member = item->GetMemberRecord(0);
        EXPECT_STREQ(row != nullptr ? row->szName : member->szName, kind.typed);
    }
}

}  // namespace

namespace {

// "Browse..." of a base class takes the name the program's class picker
// chose; a picker that chose nothing leaves the typed name.
TEST_F(DataPages, BaseClassBrowseTakesThePickedName)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    for (bool picked : {true, false}) {
        SCOPED_TRACE(picked);
        host->services.SetClassPicker([picked](CWnd*, String& name) {
            if (picked)
                name = "geo::CPicked";
            return picked ? 1 : 0;
        });
        auto* node = AddNode(*root, new TDataKindNode(NODETYPE_BASE_CLASS));
        TDataPropNodeDialog sheet(node);
        RunSheet(sheet, [&](TAbsClassPropertyDialog& s) {
            Type(Page(s, 0), 198, "CTyped");
            Click(Page(s, 0), 100);
            PressOK(s);
        });
        EXPECT_STREQ(node->record.szName, picked ? "geo::CPicked" : "CTyped");
    }
    host->services.SetClassPicker({});
}

}  // namespace
