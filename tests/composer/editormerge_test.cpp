// Merging DX text into a class open in the composer, over a class loaded from
// a repository on SQLite: the directives as a table (lists replaced, kept or
// emptied, keywords prepended, the failures of items in the wrong place, the
// ways a class is found), a replaced list saved and read back with no row of
// the old one left, a function merged new and stored only by the save, a
// read-only class refused; and the wizard's host context over the same
// class: its dictionary, control expressions, preview and the generator run
// that merges a template's output through a private temporary file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "composer/addincontext.h"
#include "composer/classroot.h"
#include "composer/editorupdate.h"
#include "composer/functionnodes.h"
#include "composer/listnodes.h"
#include "composer/stringnodes.h"
#include "kernel/status.h"
#include "kernel/system.h"
#include "kernel/textblock.h"
#include "support/daorepo/repo_fixture.h"
#include "support/kernel/esp_failure.h"
#include "support/model/repository_rows.h"
#include "support/platform/dao/daotools.h"
#include "support/platform/file_size_limit.h"
#include "ui/msgbox.h"

namespace {

constexpr ULONG32 kCid = 7;

// The composer's frame as the engine sees it: the open classes, the active
// one first, each read-only or not.
class TTestMergeHost : public TEditorMergeHost {
public:
    TClassRootPropNode* GetActiveClass() override { return roots.empty() ? nullptr : roots.front(); }
    std::vector<TClassRootPropNode*> GetOpenClasses() override { return roots; }
    TClassRootPropNode* OpenClass(const char* reference) override
    {
        opened.emplace_back(reference);
        return GetActiveClass();
    }
    int IsReadOnly(TClassRootPropNode*) override { return readOnly; }
    void ActivateClass(TClassRootPropNode* root) override { activated.push_back(root); }
    void ShowMerged(TClassRootPropNode* root, TAbsClassProperty* first) override
    {
        shownRoot = root;
        shownFirst = first;
    }

    std::vector<TClassRootPropNode*> roots;
    int readOnly = 0;
    std::vector<std::string> opened;
    std::vector<TClassRootPropNode*> activated;
    TClassRootPropNode* shownRoot = nullptr;
    TAbsClassProperty* shownFirst = nullptr;
};

class EditorMerge : public TRepoFixture {
protected:
    void SetUp() override
    {
        TRepoFixture::SetUp();
        if (HasFatalFailure())
            return;
        std::string user(sys.System().GetCurrentUser());
        ASSERT_TRUE(AddClassRow(*db, kCid, "CShape", user.c_str()));
        AddData(kCid, 1, "CBase", 2);
        AddData(kCid, 2, "CView", 0);
        TZorvaneDatabaseTable* table = db->GetClassTable();
        ASSERT_TRUE(table->Seek(kCid, 0) && table->GetRecord()) << EspFailure(*table);
        db->GetClassRecord()->iidBaseList = 1;
        db->GetClassRecord()->iidNextData = 3;
        db->GetClassRecord()->Keywords("old");
        ASSERT_TRUE(table->UpdateRecord()) << EspFailure(*table);
        Open();
    }
    void TearDown() override
    {
        engine.reset();
        root.reset();
        TRepoFixture::TearDown();
    }
    void Open()
    {
        engine.reset();
        root = std::make_unique<TClassRootPropNode>(nullptr, db.get(), kCid, "CShape", &readOnly, nullptr);
        ASSERT_TRUE(root->Load()) << EspFailure(*root);
        root->FillChildren(0);
        host.roots = {root.get()};
        engine = std::make_unique<TEditorUpdateEngine>(&host);
    }
    int Begin(const char* reference = "*") { return engine->Class(reference, EXIST_UPDATE, NOEXIST_CREATE); }
    TAbsClassProperty* Child(TAbsClassProperty* parent, int typeId)
    {
        parent->FillChildren(0);
        for (TAbsClassProperty* child : parent->Children())
            if (child->GetTypeId() == typeId && child->GetOwnStatus() != NODE_DELETED)
                return child;
        return nullptr;
    }
    // The names of a list's items that are not marked deleted.
    std::vector<std::string> Live(int typeId)
    {
        std::vector<std::string> names;
        if (TAbsClassProperty* list = Child(root.get(), typeId)) {
            list->FillChildren(0);
            for (TAbsClassProperty* item : list->Children())
                if (item->GetOwnStatus() != NODE_DELETED)
                    names.push_back(item->GetValue().c_str());
        }
        return names;
    }
    int Rows(const char* table)
    {
        return std::stoi(Sqlite3Says(File(), std::string("SELECT COUNT(*) FROM ") + table + ";"));
    }

    int readOnly = 0;
    TTestMergeHost host;
    std::unique_ptr<TClassRootPropNode> root;
    std::unique_ptr<TEditorUpdateEngine> engine;
};

// The first base-class directive of an update decides what becomes of the
// list the class had.
TEST_F(EditorMerge, TheFirstBaseClassReplacesKeepsOrEmptiesTheList)
{
    struct Case {
        std::vector<const char*> names;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {{"CNew"}, {"CNew"}},
        {{"CA", "CB"}, {"CA", "CB"}},
        {{"+"}, {"CBase", "CView"}},
        {{""}, {}},
    };
    for (const Case& c : cases) {
        Open();
        ASSERT_TRUE(Begin()) << EspFailure(*engine);
        for (const char* name : c.names)
            ASSERT_TRUE(engine->BaseClass(0, name, ACCESS_PUBLIC, nullptr, nullptr)) << EspFailure(*engine);
        ASSERT_TRUE(engine->EndClass(nullptr)) << EspFailure(*engine);
        EXPECT_EQ(Live(NODETYPE_BASE_CLASSES), c.expected) << c.names.front();
    }
}

TEST_F(EditorMerge, KeywordsWithAPlusComeBeforeTheClasssOwn)
{
    ASSERT_TRUE(Begin());
    ASSERT_TRUE(engine->Keywords("+x")) << EspFailure(*engine);
    EXPECT_STREQ(root->Record().szKeywords, "x;old");
    EXPECT_EQ(root->GetStatus(), NODE_CHANGED);
}

// Items in the wrong place fail with their own status; a function is only
// ever added.
TEST_F(EditorMerge, ItemsOutOfPlaceFailWithTheirStatus)
{
    ASSERT_TRUE(Begin());
    EXPECT_FALSE(engine->InitializerParm("1", nullptr, nullptr));
    EXPECT_EQ(engine->Status(), ESP_NO_BASE_FOR_INITIALIZER_PARM);
    engine->ClearError();
    TTextBlock text;
    text.AddLine("about");
    EXPECT_FALSE(engine->ItemDescription(text));
    EXPECT_EQ(engine->Status(), ESP_NO_DATA_FOR_ITEM_DESCRIPTION);
    engine->ClearError();

    ASSERT_TRUE(engine->Function(0, EXIST_ERROR, NOEXIST_CREATE));
    ASSERT_TRUE(engine->Name("Area"));
    EXPECT_FALSE(engine->InitializerOverride("m_x", nullptr, nullptr));
    EXPECT_EQ(engine->Status(), ESP_OVERRIDE_ON_NON_CONSTRUCTOR);
    EXPECT_STREQ(engine->DiagMsg(), "Area");
    engine->ClearError();
    ASSERT_TRUE(engine->EndFunction(nullptr));

    EXPECT_FALSE(engine->Function(5, EXIST_UPDATE, NOEXIST_CREATE));
    EXPECT_EQ(engine->Status(), ESP_GENERAL_FAILURE);
}

// A stream that ends inside a class, function or data item still puts what
// it built into the tree and reports where it ended.
TEST_F(EditorMerge, AStreamEndingInsideAnItemKeepsItAndSaysWhere)
{
    struct Case {
        int open;  // 0 class, 1 function, 2 data
        const char* where;
    };
    for (const Case& c : {Case{0, "inside +Class"}, Case{1, "inside +Function"}, Case{2, "inside +Data"}}) {
        Open();
        ASSERT_TRUE(Begin());
        if (c.open == 1) {
            ASSERT_TRUE(engine->Function(0, EXIST_ERROR, NOEXIST_CREATE));
            ASSERT_TRUE(engine->Name("Area"));
        } else if (c.open == 2) {
            ASSERT_TRUE(engine->Data(0, 0, EXIST_ERROR, NOEXIST_CREATE));
            ASSERT_TRUE(engine->Name("int m_$x"));
        }
        EXPECT_FALSE(engine->EndOfUpdate());
        EXPECT_EQ(engine->Status(), ESP_UNEXPECTED_END_OF_UPDATE) << c.where;
        EXPECT_STREQ(engine->DiagMsg(), c.where);
        EXPECT_EQ(engine->GetState(), TAbsUpdateEngine::StateIdle);
        if (c.open == 1) {
            TAbsClassProperty* category = Child(root.get(), NODETYPE_MEMBER_FUNCTIONS);
            ASSERT_NE(category, nullptr);
            ASSERT_EQ(category->Children().size(), 1u);
            EXPECT_EQ(category->GetFirstChild()->GetOwnStatus(), NODE_NEW);
        }
        if (c.open == 2) {
            TAbsClassProperty* category = Child(root.get(), NODETYPE_MEMBER_DATA_ITEMS);
            ASSERT_NE(category, nullptr);
            EXPECT_EQ(category->Children().size(), 1u);
        }
    }
}

// The class is found by its id (the frame opens it), by "*" (the active
// class) and by "*Name" (an open class of that name); a name that no open
// class has is opened by the frame.
TEST_F(EditorMerge, TheClassIsFoundByIdStarAndStarName)
{
    ASSERT_TRUE(engine->Class(kCid, EXIST_UPDATE, NOEXIST_CREATE, "CShape")) << EspFailure(*engine);
    EXPECT_EQ(engine->GetClassRoot(), root.get());
    ASSERT_EQ(host.opened.size(), 1u);
    EXPECT_EQ(host.opened[0], "CShape\t7");
    ASSERT_TRUE(engine->EndClass(nullptr));

    EXPECT_FALSE(engine->Class(99, EXIST_UPDATE, NOEXIST_CREATE, "COther")) << "the frame's class has another id";
    EXPECT_EQ(engine->Status(), ESP_GENERAL_FAILURE);
    engine->ClearError();

    host.opened.clear();
    ASSERT_TRUE(Begin("*")) << EspFailure(*engine);
    EXPECT_EQ(engine->GetClassRoot(), root.get());
    ASSERT_TRUE(engine->EndClass(nullptr));
    ASSERT_TRUE(Begin("*CShape")) << EspFailure(*engine);
    EXPECT_EQ(engine->GetClassRoot(), root.get());
    ASSERT_TRUE(engine->EndClass(nullptr));
    EXPECT_TRUE(host.opened.empty()) << "found among the open classes";

    ASSERT_TRUE(Begin("*CNotOpen"));
    EXPECT_EQ(host.opened, (std::vector<std::string>{"CNotOpen"}));
    ASSERT_TRUE(engine->EndClass(nullptr));

    EXPECT_FALSE(engine->Class("*", EXIST_REPLACE, NOEXIST_CREATE)) << "only Update/Create";
    EXPECT_EQ(engine->Status(), ESP_GENERAL_FAILURE);
    engine->ClearError();
    host.roots.clear();
    EXPECT_FALSE(Begin("*")) << "no class window";
    EXPECT_EQ(engine->Status(), ESP_GENERAL_FAILURE);
}

// The old bases are marked deleted, so the save deletes their rows: the
// stored list holds exactly the new bases.
TEST_F(EditorMerge, AReplacedListIsStoredWithoutARowOfTheOldOne)
{
    ASSERT_TRUE(Begin());
    ASSERT_TRUE(engine->BaseClass(1, "CNew", ACCESS_PROTECTED, "new base", nullptr)) << EspFailure(*engine);
    ASSERT_TRUE(engine->EndClass(nullptr));
    EXPECT_EQ(Rows("Data"), 2) << "nothing stored before the save";
    ASSERT_TRUE(root->SaveBranch()) << EspFailure(*root);

    EXPECT_EQ(Rows("Data"), 1);
    EXPECT_EQ(Sqlite3Says(File(), "SELECT COUNT(*) FROM Data WHERE szName IN ('CBase','CView');"), "0");
    Open();
    EXPECT_EQ(Live(NODETYPE_BASE_CLASSES), (std::vector<std::string>{"CNew"}));
}

// A function merged into the class is new in the tree and changes the
// repository only when the class is saved.
TEST_F(EditorMerge, AMergedFunctionIsNewUntilTheSaveStoresIt)
{
    const std::string before = DumpRows(*db);
    ASSERT_TRUE(Begin());
    ASSERT_TRUE(engine->Function(0, EXIST_ERROR, NOEXIST_CREATE));
    ASSERT_TRUE(engine->Access(ACCESS_PUBLIC));
    ASSERT_TRUE(engine->ReturnType("double"));
    ASSERT_TRUE(engine->Name("Area"));
    ASSERT_TRUE(engine->Parm("int precision", "digits", nullptr)) << EspFailure(*engine);
    TTextBlock body;
    body.AddLine("return 0.0;");
    ASSERT_TRUE(engine->Code(body)) << EspFailure(*engine);
    ASSERT_TRUE(engine->EndFunction(nullptr)) << EspFailure(*engine);
    ASSERT_TRUE(engine->EndClass(nullptr)) << EspFailure(*engine);

    TAbsClassProperty* category = Child(root.get(), NODETYPE_MEMBER_FUNCTIONS);
    ASSERT_NE(category, nullptr);
    ASSERT_EQ(category->Children().size(), 1u);
    auto* function = dynamic_cast<TFunctionBasePropNode*>(category->GetFirstChild());
    ASSERT_NE(function, nullptr);
    EXPECT_EQ(function->GetOwnStatus(), NODE_NEW);
    EXPECT_STREQ(function->record.szName, "Area");
    EXPECT_EQ(host.shownFirst, function) << "the merge shows the function it added";
    EXPECT_EQ(root->GetStatus(), NODE_CHANGED);
    EXPECT_EQ(DumpRows(*db), before);

    ASSERT_TRUE(root->SaveBranch()) << EspFailure(*root);
    EXPECT_EQ(Sqlite3Says(File(), "SELECT szName FROM Member WHERE cid=7;"), "Area");
    EXPECT_EQ(Sqlite3Says(File(), "SELECT COUNT(*) FROM Data WHERE szName='int precision';"), "1");
}

TEST_F(EditorMerge, AReadOnlyClassIsRefusedAndLeftAsItWas)
{
    host.readOnly = 1;
    const std::string before = DumpRows(*db);
    EXPECT_FALSE(Begin());
    EXPECT_EQ(engine->Status(), ESP_READ_ONLY_LOCKED);
    EXPECT_EQ(engine->GetState(), TAbsUpdateEngine::StateIdle);
    EXPECT_FALSE(engine->BaseClass(0, "CNew", ACCESS_PUBLIC, nullptr, nullptr));
    EXPECT_EQ(Live(NODETYPE_BASE_CLASSES), (std::vector<std::string>{"CBase", "CView"}));
    EXPECT_EQ(root->GetStatus(), NODE_UNCHANGED);
    EXPECT_EQ(DumpRows(*db), before);
}

// A matched data item takes the exist action: Replace replaces its fields,
// Update changes those given, Delete marks it.
TEST_F(EditorMerge, AMatchedDataItemTakesTheExistAction)
{
    struct Case {
        EXISTACTION action;
        int status;
        const char* name;
        const char* comment;
    };
    const Case cases[] = {
        {EXIST_UPDATE, NODE_CHANGED, "int m_$y", "kept"},
        {EXIST_REPLACE, NODE_CHANGED, "int m_$y", ""},
        {EXIST_DELETE, NODE_DELETED, "int m_$x", "kept"},
        {EXIST_IGNORE, NODE_UNCHANGED, "int m_$x", "kept"},
    };
    // Each run stores one more item by a first merge and a save; the item
    // matched is the first, which no later run has saved a change to. The
    // later runs bring the item's name again and are asked whether it
    // replaces the class's: No keeps the class's item.
    int asked = 0;
    TMessageBoxScript previous = SetMessageBoxScript([&asked](const char*, const char*, UINT) {
        ++asked;
        return IDNO;
    });
    for (const Case& c : cases) {
        Open();
        ASSERT_TRUE(Begin());
        ASSERT_TRUE(engine->Data(0, 0, EXIST_ERROR, NOEXIST_CREATE));
        ASSERT_TRUE(engine->Name("int m_$x"));
        ASSERT_TRUE(engine->Comment("kept"));
        ASSERT_TRUE(engine->EndData(nullptr));
        ASSERT_TRUE(engine->EndClass(nullptr));
        ASSERT_TRUE(root->SaveBranch()) << EspFailure(*root);
        Open();
        TAbsClassProperty* category = Child(root.get(), NODETYPE_MEMBER_DATA_ITEMS);
        ASSERT_NE(category, nullptr);
        auto* item = dynamic_cast<TAbsDataPropNode*>(Child(category, NODETYPE_MEMBER_DATA));
        ASSERT_NE(item, nullptr);
        ASSERT_TRUE(Begin());
        ASSERT_TRUE(engine->Data(item->record.iid, 0, c.action, NOEXIST_ERROR)) << EspFailure(*engine);
        ASSERT_TRUE(engine->Name("int m_$y"));
        ASSERT_TRUE(engine->EndData(nullptr));
        ASSERT_TRUE(engine->EndClass(nullptr));
        EXPECT_EQ(item->GetOwnStatus(), c.status) << c.action;
        EXPECT_STREQ(item->record.szName, c.name) << c.action;
        EXPECT_STREQ(item->record.szLineComment, c.comment) << c.action;
    }
    SetMessageBoxScript(previous);
    EXPECT_EQ(asked, 3);
}

// A merged function whose signature the class has (the name, the parameter
// types whatever their names and default values, const) asks once per
// merge: Yes marks the class's function deleted and adds the new one, No
// drops the new one. Another signature is added without a question.
TEST_F(EditorMerge, AMergedFunctionTheClassHasAsksOnceWhetherToReplaceIt)
{
    auto merge = [&](const char* name, std::vector<const char*> parms, int isConst) {
        ASSERT_TRUE(engine->Function(0, EXIST_ERROR, NOEXIST_CREATE));
        ASSERT_TRUE(engine->Name(name));
        ASSERT_TRUE(engine->ReturnType("bool"));
        ASSERT_TRUE(engine->Const(isConst));
        for (const char* parm : parms)
            ASSERT_TRUE(engine->Parm(parm, nullptr, nullptr)) << EspFailure(*engine);
        ASSERT_TRUE(engine->EndFunction(nullptr)) << EspFailure(*engine);
    };
    ASSERT_TRUE(Begin());
    ASSERT_NO_FATAL_FAILURE(merge("Fits", {"const Box& other", "int margin"}, 1));
    ASSERT_TRUE(engine->EndClass(nullptr));
    ASSERT_TRUE(root->SaveBranch()) << EspFailure(*root);

    struct Case {
        std::vector<const char*> parms;
        int isConst;
        int times;  // merged so often in one merge
        int answer;
        int asks;
        const char* statuses;  // of the functions, in ascending order
    };
    const Case cases[] = {
        {{"const Box &  b", "int m = 0"}, 1, 2, IDYES, 1, "3 4"},
        {{"const Box& other", "int margin"}, 1, 2, IDNO, 1, "1"},
        {{"const Box& other", "int margin"}, 0, 1, IDYES, 0, "1 3"},
        {{"const Box& other"}, 1, 1, IDYES, 0, "1 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asks ? "same signature" : "another signature");
        Open();
        int asked = 0;
        TMessageBoxScript previous = SetMessageBoxScript([&](const char*, const char*, UINT type) {
            ++asked;
            EXPECT_EQ(type & 0xF, static_cast<UINT>(MB_YESNO));
            return c.answer;
        });
        ASSERT_TRUE(Begin());
        for (int time = 0; time < c.times; ++time)
            ASSERT_NO_FATAL_FAILURE(merge("Fits", c.parms, c.isConst));
        ASSERT_TRUE(engine->EndClass(nullptr));
        SetMessageBoxScript(previous);
        EXPECT_EQ(asked, c.asks) << "once for the whole merge";
        TAbsClassProperty* category = Child(root.get(), NODETYPE_MEMBER_FUNCTIONS);
        ASSERT_NE(category, nullptr);
        std::vector<int> own;
        for (TAbsClassProperty* child : category->Children())
            own.push_back(child->GetOwnStatus());
        std::sort(own.begin(), own.end());
        std::string statuses;
        for (int status : own)
            statuses += (statuses.empty() ? "" : " ") + std::to_string(status);
        EXPECT_EQ(statuses, c.statuses);
    }
}

// ---------------------------------------------------------------- the host context

class EditorAddInContext : public EditorMerge {
protected:
    void SetUp() override
    {
        EditorMerge::SetUp();
        if (HasFatalFailure())
            return;
        templates = sys.At("templates");
        tmp = sys.At("tmp");
        std::filesystem::create_directories(templates);
        std::filesystem::create_directories(tmp);
        setenv("ZRVNWIZ", templates.c_str(), 1);
        setenv("TMP", tmp.c_str(), 1);
        context = std::make_unique<TEditorAddInContext>(&host, nullptr, &sys.System());
    }
    void TearDown() override
    {
        context.reset();
        unsetenv("ZRVNWIZ");
        unsetenv("TMP");
        EditorMerge::TearDown();
    }
    void Template(const char* name, const std::string& text) { std::ofstream(templates + "/" + name) << text; }
    int TmpFiles() const
    {
        int n = 0;
        for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(tmp))
            ++n;
        return n;
    }

    std::string templates;
    std::string tmp;
    std::unique_ptr<TEditorAddInContext> context;
};

TEST_F(EditorAddInContext, TheDictionaryAddsReplacesLooksUpAndExpands)
{
    std::string value;
    EXPECT_FALSE(context->LookupValue("NeverAdded", value));
    EXPECT_FALSE(context->Error()) << "a missing name is no failure";
    context->AddValue("Name", "Count");
    context->AddValue("Name", "Total");
    ASSERT_TRUE(context->LookupValue("Name", value));
    EXPECT_EQ(value, "Total");
    context->AddLiteral("Raw", "$(Name)");
    ASSERT_TRUE(context->LookupValue("Raw", value));
    EXPECT_EQ(value, "$(Name)") << "a literal is never expanded";
    std::string text;
    ASSERT_TRUE(context->ExpandText("m_$(Name)", text));
    EXPECT_EQ(text, "m_Total");
    text = "$(Name)s";
    ASSERT_TRUE(context->ExpandTextInPlace(text));
    EXPECT_EQ(text, "Totals");
    EXPECT_EQ(context->ResetGenerator(), 1);
}

TEST_F(EditorAddInContext, ControlExpressionsAnswerTheirNumberOrShowWhyNot)
{
    EXPECT_EQ(context->EvaluateExpression(""), 0);
    EXPECT_EQ(sys.Dialog().Count(), 0) << "an empty expression shows nothing";
    context->AddValue("Count", "3");
    EXPECT_EQ(context->EvaluateExpression("Count == 3"), 1);

    EXPECT_EQ(context->EvaluateExpression("Count &&"), 0);
    EXPECT_EQ(context->Status(), ESP_TEMPLATE_COMMAND_SYNTAX);
    EXPECT_EQ(std::string(context->DiagMsg()), "Invalid control expression: Count &&");
    ASSERT_EQ(sys.Dialog().Count(), 1);

    context->ClearError();
    context->AddValue("Word", "abc");
    EXPECT_EQ(context->EvaluateExpression("Word"), 0);
    EXPECT_EQ(std::string(context->DiagMsg()), "Control expression does not evaluate to a numeric value: Word");
    EXPECT_EQ(sys.Dialog().Count(), 2);
}

TEST_F(EditorAddInContext, GenerateWritesThePreviewAndLeavesTheClass)
{
    Template("preview.dxt", "Function $(Fn)\n");
    context->AddValue("Fn", "Area");
    std::ostringstream out;
    ASSERT_TRUE(context->Generate("preview.dxt", out)) << EspFailure(*context);
    EXPECT_EQ(out.str(), "Function Area\n");
    EXPECT_EQ(root->GetStatus(), NODE_UNCHANGED);
    EXPECT_EQ(TmpFiles(), 0);
}

TEST_F(EditorAddInContext, RunGeneratorMergesThroughATemporaryFileItDeletes)
{
    Template("merge.dxt", "+Class:\"*\",Update,Create\n+Function:0\n+Name:\"$(Fn)\"\n+EndFunction\n+EndClass\n");
    context->AddValue("Fn", "Area");
    EXPECT_EQ(context->CanUpdateClass(), 1);
    ASSERT_TRUE(context->RunGenerator("merge.dxt", nullptr)) << EspFailure(*context);
    TAbsClassProperty* category = Child(root.get(), NODETYPE_MEMBER_FUNCTIONS);
    ASSERT_NE(category, nullptr);
    ASSERT_EQ(category->Children().size(), 1u);
    EXPECT_EQ(category->GetFirstChild()->GetOwnStatus(), NODE_NEW);
    EXPECT_EQ(TmpFiles(), 0) << "the temporary file is gone after a good import";
}

TEST_F(EditorAddInContext, AFailedImportKeepsItsFileAndAMissingTemplateMakesNone)
{
    Template("bad.dxt", "+Class:\"*\",Update,Create\n+Function:5,Update,Create\n+EndFunction\n+EndClass\n");
    EXPECT_FALSE(context->RunGenerator("bad.dxt", nullptr));
    EXPECT_TRUE(context->Error());
    EXPECT_EQ(TmpFiles(), 1) << "the file that failed to import is kept";

    context->ClearError();
    EXPECT_FALSE(context->RunGenerator("missing.dxt", nullptr));
    EXPECT_TRUE(context->Error());
    EXPECT_EQ(TmpFiles(), 1) << "no file for a missing template";
}

// The generated text fits the stream's buffer, so that the write fails only
// when the file is closed, as on a disk that fills up then.
TEST_F(EditorAddInContext, AMergeWhoseFileCannotBeClosedLeavesNoTemporaryFile)
{
    std::string text;
    for (int line = 0; line < 60; ++line)
        text += std::string(70, 'x') + "\n";
    Template("big.dxt", text);
    {
        TFileSizeLimit limit(1024);
        EXPECT_FALSE(context->RunGenerator("big.dxt", nullptr));
    }
    EXPECT_TRUE(context->Error());
    EXPECT_EQ(TmpFiles(), 0) << "the temporary file goes with the failed write";
    EXPECT_EQ(root->GetStatus(), NODE_UNCHANGED) << "nothing merged";
}

TEST_F(EditorAddInContext, TemplatesAreNeverTakenFromTheCurrentDirectory)
{
    for (const std::string& list : context->TemplateSearchPath())
        EXPECT_FALSE(list.empty());
    const std::filesystem::path here = std::filesystem::current_path();
    std::filesystem::current_path(tmp);
    std::ofstream("stray.dxt") << "stray\n";
    std::ostringstream out;
    EXPECT_FALSE(context->Generate("stray.dxt", out));
    std::filesystem::current_path(here);
}

TEST_F(EditorAddInContext, NoClassOrAReadOnlyOneCannotBeUpdated)
{
    // New Class: the wizards make classes only, though a writable class is
    // current.
    context->SetInsertAllowed(0);
    EXPECT_EQ(context->CanUpdateClass(), 0);
    context->SetInsertAllowed(1);
    EXPECT_EQ(context->CanUpdateClass(), 1);
    host.readOnly = 1;
    EXPECT_EQ(context->CanUpdateClass(), 0);
    host.readOnly = 0;
    host.roots.clear();
    EXPECT_EQ(context->CanUpdateClass(), 0);
}

}  // namespace
