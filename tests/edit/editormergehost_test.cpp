// A wizard's output merged into a real class window of the composer's frame,
// offscreen, over a real SQLite repository holding the sample class Point:
// the host context runs a template that adds a member function; the new
// node is new in the tree, the window carries the modified mark and the
// merged function is selected, the repository is unchanged until the
// window is saved. A class open read-only is refused and left as it was.
// The frame's Wizard Gallery and New Class commands run the test add-in
// module from the gallery's own dialog: its wizard inserts a member function
// into the class window through the frame's host context; under New Class it
// may not insert. Each of the twelve standard wizards runs from the Wizard
// Gallery on the class Shape of a scratch repository to Finish: no merged
// member holds a '*' where a class belongs, the comparison and copy bodies
// work on Shape's data members, and the class's generated code, made by
// Generate Code, passes g++ with -Wall -Wextra -Werror; so does Shape after
// the wizards that add to a class ran on it in turn.
#include <dlfcn.h>
#include <sys/stat.h>

#include <QApplication>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "appframe/app/firstrepository.h"
#include "appframe/views/wizgallery.h"
#include "codegen/cppoptions.h"
#include "composer/addincontext.h"
#include "composer/classroot.h"
#include "composer/composerids.h"
#include "composer/composerservices.h"
#include "composer/pageids.h"
#include "daorepo/daodatabase.h"
#include "edit/classwindow.h"
#include "edit/composerapp.h"
#include "edit/editorframe.h"
#include "edit/editormergehost.h"
#include "kernel/addins.h"
#include "kernel/pathname.h"
#include "kernel/status.h"
#include "kernel/system.h"
#include "platform/uiids.h"
#include "support/appframe/sheet_driver.h"
#include "support/codegen/cpp_compile.h"
#include "support/kernel/esp_failure.h"
#include "support/kernel/system_fixture.h"
#include "support/model/dx_import.h"
#include "support/platform/dao/daotools.h"
#include "support/platform/file_text.h"
#include "support/platform/scratch.h"
#include "support/qt/ui_assets.h"
#include "ui/qt/controlsqt.h"
#include "ui/qt/wndqt.h"

namespace {

class EditorMergeHostTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sys.Ready()) << sys.Why();
        app.UseSystem(&sys.System());
        ASSERT_TRUE(sys.ActivateAlias("Standard Zorvane Database", sys.At("repo"), "shared"));
        frame = new TEditorFrame(&app);
        ASSERT_TRUE(frame->CreateFrame());
        frame->ShowWindow(SW_SHOW);
        TZorvaneDatabase* db = frame->GetDatabase(1);
        ASSERT_NE(db, nullptr);
        ESP failure;
        ASSERT_TRUE(ImportSampleClasses(sys.System(), *db, failure)) << EspFailure(failure);
        sys.Dialog().Clear();
        std::filesystem::create_directories(sys.At("templates"));
        std::filesystem::create_directories(sys.At("tmp"));
        wizardPath.Set(sys.At("templates"));
        tmp.Set(sys.At("tmp"));
        std::ofstream(sys.At("templates") + "/area.dxt")
            << "+Class:\"*\",Update,Create\n+Function:0\n+Access:Public\n+ReturnType:\"double\"\n"
               "+Name:\"$(Fn)\"\n+Const:Yes\n+EndFunction\n+EndClass\n";
    }
    void TearDown() override
    {
        context.reset();
        host.reset();
        if (frame != nullptr && AfxWidgetOf(frame) != nullptr)
            delete AfxWidgetOf(frame);
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        app.UseSystem(nullptr);
    }
    void MakeContext()
    {
        host = std::make_unique<TEditorFrameMergeHost>(frame);
        context = std::make_unique<TEditorAddInContext>(host.get(), frame, &sys.System());
        context->AddValue("Fn", "Area");
    }
    std::string Repository() const { return sys.At("repo") + "/Zorvane.db"; }
    // The system's add-in list holds the module alone, after the standard
    // categories in their order.
    void ListOnly(const std::string& module)
    {
        TZrvnAddInList* list = sys.System().GetAddInList(1);
        ASSERT_NE(list, nullptr) << sys.System().Status();
        list->Flush();
        for (const char* category : {"Objects", "Members", "Patterns"})
            list->AddCategoryName(category);
        ASSERT_EQ(list->LoadAddIn(module.c_str(), 1), 1) << list->Status();
    }
    std::string AreaRows() const
    {
        return Sqlite3Says(Repository(), "SELECT COUNT(*) FROM Member WHERE cid=1 AND szName='Area';");
    }
    TAbsClassProperty* AreaNode(TClassTreeWindow* window)
    {
        for (TAbsClassProperty* category : window->GetRoot()->Children())
            if (category->GetTypeId() == NODETYPE_MEMBER_FUNCTIONS)
                for (TAbsClassProperty* function : category->Children())
                    if (std::string(function->GetValue().c_str()).find("Area(") == 0)
                        return function;
        return nullptr;
    }

    TSystemFixture sys{"zrvn-mergehost"};
    TUiAssetsModule assets;
    TClassComposerApp app;
    TEditorFrame* frame = nullptr;
    TEnvOverride wizardPath{"ZRVNWIZ"};
    TEnvOverride tmp{"TMP"};
    std::unique_ptr<TEditorFrameMergeHost> host;
    std::unique_ptr<TEditorAddInContext> context;
};

TEST_F(EditorMergeHostTest, AMergedFunctionIsNewAndStoredOnlyBySave)
{
    TClassTreeWindow* window = frame->OpenClassWindow("Point@1");
    ASSERT_NE(window, nullptr);
    MakeContext();
    EXPECT_EQ(context->CanUpdateClass(), 1);
    ASSERT_TRUE(context->RunGenerator("area.dxt", nullptr)) << EspFailure(*context);

    TAbsClassProperty* area = AreaNode(window);
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->GetOwnStatus(), NODE_NEW);
    EXPECT_EQ(window->GetFocusedNode(), area) << "the merged function is selected";
    const std::string title = window->GetWindowText();
    EXPECT_EQ(title.substr(title.size() - 2), " *");
    EXPECT_EQ(AreaRows(), "0") << "the repository waits for the save";
    EXPECT_TRUE(std::filesystem::is_empty(sys.At("tmp")));

    ASSERT_TRUE(window->Save()) << EspFailure(*window->GetRoot());
    EXPECT_EQ(AreaRows(), "1");
}

TEST_F(EditorMergeHostTest, AReadOnlyWindowRefusesTheMerge)
{
    TClassTreeWindow* window = frame->OpenClassWindow("-Point@1");
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->IsReadOnly());
    MakeContext();
    EXPECT_EQ(context->CanUpdateClass(), 0);
    EXPECT_FALSE(context->RunGenerator("area.dxt", nullptr));
    EXPECT_EQ(context->Status(), ESP_READ_ONLY_LOCKED);
    EXPECT_EQ(AreaNode(window), nullptr);
    EXPECT_EQ(window->GetRoot()->GetStatus(), NODE_UNCHANGED);
    EXPECT_EQ(AreaRows(), "0");
}

// The gallery's commands with the test add-in module as the only wizards:
// "Alpha" on the "Members" tab, its Run setting Fn and running area.dxt.
class GalleryCommandTest : public EditorMergeHostTest {
protected:
    using AnswersProc = int (*)(int canRun, int run);
    using GenerateProc = void (*)(const char* dxTemplate, const char* name, const char* value);
    using CanUpdateProc = int (*)();

    void SetUp() override
    {
        EditorMergeHostTest::SetUp();
        if (HasFatalFailure())
            return;
        TPathname user;
        ASSERT_TRUE(SceGetUserDir(user, 1));
        module = std::string(user.Path()) + "/good.zwz";
        std::filesystem::copy_file(ZRVN_TEST_MODULE_DIR "/good.zwz", module);
        ::chmod(module.c_str(), 0700);
        // Held open, so that what is set here is set in the module that the
        // add-in list loads.
        handle = dlopen(module.c_str(), RTLD_NOW);
        ASSERT_NE(handle, nullptr) << dlerror();
        answers = reinterpret_cast<AnswersProc>(dlsym(handle, "TestAddInAnswers"));
        generate = reinterpret_cast<GenerateProc>(dlsym(handle, "TestAddInGenerate"));
        canUpdate = reinterpret_cast<CanUpdateProc>(dlsym(handle, "TestAddInCanUpdate"));
        ASSERT_TRUE(answers != nullptr && generate != nullptr && canUpdate != nullptr);
        answers(1, 1);
        generate("area.dxt", "Fn", "Area");
        ASSERT_NO_FATAL_FAILURE(ListOnly(module));
        // In the gallery: the "Members" tab, its first wizard, OK.
        // The gallery runs the hook of its pages' dialog from its own loop.
        AfxSetDialogHook(700, [this](CDialog& dialog) {
            auto* gallery = dynamic_cast<TZrvnAddInGallery*>(&dialog);
            if (gallery == nullptr || galleries > 0)
                return;
            ++galleries;
            auto* page = dynamic_cast<TZrvnGalleryPage*>(gallery->GetActivePage());
            if (page == nullptr)
                return;
            caption = page->GetCaption();
            page->GetList().SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
            wizard = page->GetList().GetItemText(0, 0);
            gallery->PressButton(PSBTN_OK);
        });
    }
    void TearDown() override
    {
        AfxSetDialogHook(700, {});
        EditorMergeHostTest::TearDown();
        sys.System().UnloadAddInList();
        if (handle != nullptr)
            dlclose(handle);
    }
    // The runs so far (what the wizards answer is set back to run and OK).
    int Runs() const { return answers(1, 1); }

    std::string module;
    void* handle = nullptr;
    AnswersProc answers = nullptr;
    GenerateProc generate = nullptr;
    CanUpdateProc canUpdate = nullptr;
    int galleries = 0;
    std::string caption;
    std::string wizard;
};

TEST_F(GalleryCommandTest, WizardGalleryInsertsAMemberFunctionIntoTheClassWindow)
{
    TClassTreeWindow* window = frame->OpenClassWindow("Point@1");
    ASSERT_NE(window, nullptr);
    const std::string before = Sqlite3Says(Repository(), "SELECT COUNT(*) FROM Member;");

    frame->SendMessage(WM_COMMAND, ID_VIEW_WIZARD_GALLERY, 0);

    EXPECT_EQ(galleries, 1);
    EXPECT_EQ(caption, "Members");
    EXPECT_EQ(wizard, "Alpha");
    EXPECT_EQ(Runs(), 1);
    EXPECT_EQ(canUpdate(), 1) << "the Wizard Gallery may insert into the writable class";
    ASSERT_EQ(frame->GetClassWindows().size(), 1u) << "no new class window";
    TAbsClassProperty* area = AreaNode(window);
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->GetOwnStatus(), NODE_NEW);
    EXPECT_EQ(window->GetFocusedNode(), area);
    const std::string title = window->GetWindowText();
    EXPECT_EQ(title.substr(title.size() - 2), " *");
    EXPECT_EQ(AreaRows(), "0");
    EXPECT_EQ(Sqlite3Says(Repository(), "SELECT COUNT(*) FROM Member;"), before) << "nothing stored before Save";
    EXPECT_EQ(sys.Dialog().Count(), 0);

    ASSERT_TRUE(window->Save()) << EspFailure(*window->GetRoot());
    EXPECT_EQ(AreaRows(), "1");
    EXPECT_EQ(Sqlite3Says(Repository(), "SELECT szReturnType FROM Member WHERE cid=1 AND szName='Area';"), "double");
}

TEST_F(GalleryCommandTest, UnderNewClassNoWizardMayInsertIntoTheCurrentClass)
{
    TClassTreeWindow* point = frame->OpenClassWindow("Point@1");
    ASSERT_NE(point, nullptr);
    generate(nullptr, nullptr, nullptr);

    frame->SendMessage(WM_COMMAND, ID_FILE_NEW_CLASS, 0);

    EXPECT_EQ(galleries, 1);
    EXPECT_EQ(Runs(), 1);
    EXPECT_EQ(canUpdate(), 0) << "under New Class the current class takes no insert";
    EXPECT_EQ(AreaNode(point), nullptr);
    EXPECT_EQ(point->GetRoot()->GetStatus(), NODE_UNCHANGED);
}

// A wizard that answers 0 leaves the user a new, empty class: its window
// opens with the class's property sheet over it, as File New Class does
// without a wizard. The sheet is modal, so it is answered here: OK with a
// name keeps the window, a new class with no member and no row stored.
TEST_F(GalleryCommandTest, AWizardAnsweringZeroUnderNewClassGetsANewEmptyClassWindow)
{
    TClassTreeWindow* point = frame->OpenClassWindow("Point@1");
    ASSERT_NE(point, nullptr);
    generate(nullptr, nullptr, nullptr);
    answers(1, 0);
    const std::string classes = Sqlite3Says(Repository(), "SELECT COUNT(*) FROM Class;");
    int sheets = 0;
    AfxSetDialogHook(IDD_PAGE_CLASS_GENERAL, [&](CDialog& dialog) {
        auto& sheet = static_cast<CPropertySheet&>(dialog);
        ++sheets;
        Type(*sheet.GetActivePage(), 100, "Circle");
        PressOK(sheet);
        if (sheet.IsWindowVisible())
            PressCancel(sheet);
    });

    frame->SendMessage(WM_COMMAND, ID_FILE_NEW_CLASS, 0);
    AfxSetDialogHook(IDD_PAGE_CLASS_GENERAL, {});

    EXPECT_EQ(galleries, 1);
    EXPECT_EQ(Runs(), 1);
    EXPECT_EQ(sheets, 1) << "the new class's properties are asked for once";
    ASSERT_EQ(frame->GetClassWindows().size(), 2u) << "a new class window beside Point";
    TClassTreeWindow* created = frame->GetClassWindows().front();
    ASSERT_NE(created, point);
    EXPECT_FALSE(created->IsReadOnly());
    EXPECT_NE(std::string(created->GetWindowText().c_str()).find("Circle"), std::string::npos);
    EXPECT_EQ(created->GetClassId(), 0u) << "a class never saved";
    for (TAbsClassProperty* category : created->GetRoot()->Children()) {
        const auto type = category->GetTypeId();
        const bool members = type == NODETYPE_MEMBER_FUNCTIONS || type == NODETYPE_MEMBER_DATA_ITEMS;
        EXPECT_TRUE(!members || category->Children().empty()) << "the new class has no member";
    }
    EXPECT_EQ(point->GetRoot()->GetStatus(), NODE_UNCHANGED);
    EXPECT_EQ(Sqlite3Says(Repository(), "SELECT COUNT(*) FROM Class;"), classes) << "nothing stored before Save";
    EXPECT_EQ(sys.Dialog().Count(), 0);
}

// ---- The twelve standard wizards on Shape

// Shape as a user keeps it: two data members each object holds and one
// static member it does not.
const char kShape[] = R"(+DXLevel:2
+Class:"Shape",Replace,Create
+Name:"Shape"
+ClassType:Class
+HeaderFile:"shape.h"
+SourceFile:"shape.cpp"
+Data:0
+Name:"double $m_width"
+Access:Private
+Static:No
+EndData
+Data:0
+Name:"int $m_sides"
+Access:Private
+Static:No
+EndData
+Data:0
+Name:"int $s_made"
+Access:Private
+Static:Yes
+EndData
+EndClass
)";

// One wizard's run: its name in the gallery, its first page, what is typed
// there, and texts the generated header or source must hold (white space
// left out).
struct ComposerWizardRun {
    const char* name;
    UINT firstPage;
    std::vector<std::pair<int, const char*>> typed;
    std::vector<const char*> generated;
};

// clang-format off
const ComposerWizardRun kComposerRuns[] = {
    {"Comparison Operators", 111, {},
        {"bool operator==(const Shape& other) const;", "return m_width == other.m_width && m_sides == other.m_sides;",
            "if (m_width < other.m_width) return true;", "return m_sides < other.m_sides;"}},
    {"Concrete Methods & Operators", 110, {},
        {"Shape(const Shape& other);", "m_width = other.m_width; m_sides = other.m_sides; }",
            "m_width = other.m_width; m_sides = other.m_sides; return *this;"}},
    {"Prototype", 130, {}, {"virtual Shape& Clone() const;", "return *new Shape(*this);"}},
    {"Conversion (Cast) Operator", 124, {{1011, "double"}}, {"operator double() const;"}},
    {"Property (Get/Set)", 100, {{1012, "Count"}, {1010, "long"}, {1016, "l"}}, {"long m_lCount;", "SetCount(long lCount_)"}},
    {"Global Function", 120, {{1012, "Area"}, {1011, "double"}, {1072, "double w"}}, {"double Area(double w);"}},
    {"Member Function", 117, {{1012, "Resize"}, {1011, "void"}, {1072, "int sides"}}, {"void Resize(int sides);"}},
    {"Owned Object", 131, {{1010, "TEngine"}}, {"TEngine* GetEngine();"}},
    {"New Object", 106, {{1012, "Circle"}, {1097, ""}}, {"class Circle", "Circle(const Circle& other);"}},
    {"Singleton (GoF)", 128, {{1012, "Registry"}, {1097, ""}}, {"static Registry& Instance();"}},
    {"Singleton (Enhanced)", 129, {{1012, "Pool"}, {1097, ""}}, {"static Pool& Instance();"}},
    {"Empty Class", 0, {}, {"class Blank"}},
};
// clang-format on

class ComposerWizardsTest : public EditorMergeHostTest {
protected:
    void SetUp() override
    {
        EditorMergeHostTest::SetUp();
        if (HasFatalFailure())
            return;
        ESP failure;
        TZorvaneDatabase* db = frame->GetDatabase(1);
        ASSERT_EQ(ImportDxText(sys.System(), *db, kShape, sys.At("shape.dx"), failure), 1) << EspFailure(failure);
        shapeId = Sqlite3Says(Repository(), "SELECT cid FROM Class WHERE szName='Shape';");
        ASSERT_FALSE(shapeId.empty());
        // The standard wizards alone, from a copy in the user's folder.
        TPathname user;
        ASSERT_TRUE(SceGetUserDir(user, 1));
        const std::string module = std::string(user.Path()) + "/ZrvnWiz.zwz";
        std::filesystem::copy_file(ZRVN_STDWIZ_MODULE, module, std::filesystem::copy_options::overwrite_existing);
        ::chmod(module.c_str(), 0700);
        ASSERT_NO_FATAL_FAILURE(ListOnly(module));
        // The generated files go to a folder of the test's own, with no
        // legal text and no options sheet.
        held = std::filesystem::current_path();
        std::filesystem::create_directories(sys.At("work"));
        // The type that an owned object of Shape may be, in the header
        // named after it.
        std::filesystem::create_directories(sys.At("owned"));
        WriteText(sys.At("owned/TEngine.h"), "#pragma once\nstruct TEngine {\n    int power = 0;\n};\n");
        std::filesystem::current_path(sys.At("work"));
        TCppOptions cpp;
        cpp.LegalTemplate = "";
        ASSERT_TRUE(cpp.Save(sys.System().GetUserProfile(0)));
        frame->GetServices().Options().BypassCommandOptions = 1;
        sys.Dialog().Clear();
    }
    void TearDown() override
    {
        AfxSetDialogHook(700, {});
        if (!held.empty())
            std::filesystem::current_path(held);
        EditorMergeHostTest::TearDown();
        sys.System().UnloadAddInList();
    }

    // Runs the wizard from the Wizard Gallery: picked on its tab, its sheet
    // driven from its first page to Finish.
    void RunFromGallery(const ComposerWizardRun& run)
    {
        bool picked = false;
        AfxSetDialogHook(700, [&](CDialog& dialog) {
            auto* gallery = dynamic_cast<TZrvnAddInGallery*>(&dialog);
            if (gallery == nullptr || picked)
                return;
            picked = true;
            for (int page = 0; page < gallery->GetPageCount(); ++page) {
                gallery->SetActivePage(page);
                auto* tab = dynamic_cast<TZrvnGalleryPage*>(gallery->GetActivePage());
                for (int item = 0; tab != nullptr && item < tab->GetList().GetItemCount(); ++item)
                    if (std::string(tab->GetList().GetItemText(item, 0)) == run.name) {
                        tab->GetList().SetItemState(item, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
                        gallery->PressButton(PSBTN_OK);
                        return;
                    }
            }
            gallery->PressButton(PSBTN_CANCEL);
        });
        if (run.firstPage != 0)
            AfxSetDialogHook(run.firstPage, [&](CDialog& dialog) {
                auto& sheet = static_cast<CPropertySheet&>(dialog);
                for (const auto& [id, text] : run.typed)
                    AfxSetControlText(AfxWidgetOf(sheet.GetActivePage()->GetDlgItem(id)), text);
                for (int page = 0; sheet.GetActivePage()->GetTemplateId() != 104 && page < 20; ++page)
                    sheet.PressButton(PSBTN_NEXT);
                sheet.PressButton(PSBTN_FINISH);
                if (sheet.IsWindowVisible())
                    sheet.PressButton(PSBTN_CANCEL);
            });
        else
            // The empty class's properties, asked for by the composer.
            AfxSetDialogHook(IDD_PAGE_CLASS_GENERAL, [&](CDialog& dialog) {
                auto& sheet = static_cast<CPropertySheet&>(dialog);
                Type(*sheet.GetActivePage(), 100, "Blank");
                PressOK(sheet);
                if (sheet.IsWindowVisible())
                    PressCancel(sheet);
            });
        frame->SendMessage(WM_COMMAND, ID_VIEW_WIZARD_GALLERY, 0);
        AfxSetDialogHook(run.firstPage != 0 ? run.firstPage : static_cast<UINT>(IDD_PAGE_CLASS_GENERAL), {});
        AfxSetDialogHook(700, {});
        EXPECT_TRUE(picked) << run.name;
    }

    // The texts of the new nodes of the window's tree and their children;
    // not the file names, where a '*' stands for the class's name when the
    // files are generated.
    static void NewTexts(TAbsClassProperty* node, bool under, std::vector<std::string>& texts)
    {
        const bool fresh = under || node->GetOwnStatus() == NODE_NEW;
        const bool fileName = node->GetTypeId() == NODETYPE_SOURCE_FILE || node->GetTypeId() == NODETYPE_HEADER_FILE;
        if (fresh && !fileName)
            texts.emplace_back(node->GetValue().c_str());
        for (TAbsClassProperty* child : node->Children())
            NewTexts(child, fresh, texts);
    }

    // A '*' where a class name belongs: alone, before '&' or '(', or after
    // "const", "new", '(' or ','.
    static bool HasPlaceholder(const std::string& text)
    {
        static const std::regex placeholder(R"((^|[(,]|\bconst|\bnew)\s*\*\s*([&(]|$))");
        return std::regex_search(text, placeholder);
    }

    // Generate Code on the active class window; the generated files'
    // g++ failures ("" when all passed) and their texts.
    std::string GenerateAndCompile(std::string& texts)
    {
        for (const auto& entry : std::filesystem::directory_iterator(sys.At("work")))
            std::filesystem::remove(entry.path());
        for (int i = 0; i < 4; ++i)
            sys.Dialog().Answer(1);
        frame->SendMessage(WM_COMMAND, ID_COMPOSER_GENERATE_CODE, 0);
        std::string errors;
        const std::vector<std::string> args = {"-std=c++17", "-Wall", "-Wextra", "-Werror", "-include", "zrvn_stub.h",
            "-I" + CppStubDir(), "-I" + sys.At("work"), "-I" + sys.At("owned")};
        int sources = 0;
        for (const auto& entry : std::filesystem::directory_iterator(sys.At("work"))) {
            const std::string path = entry.path().string();
            texts += ReadText(path);
            if (entry.path().extension() == ".cpp" || entry.path().extension() == ".h") {
                sources += entry.path().extension() == ".cpp";
                const std::string result = CheckCppSyntax(path, args);
                if (!result.empty())
                    errors += path + ": " + result + "\n";
            }
        }
        if (sources == 0)
            errors += "no source generated\n";
        return errors;
    }
    static std::string Squeezed(const std::string& text) { return WithoutBlanks(text); }

    std::string shapeId;
    std::filesystem::path held;
};

// The wizards that add to the open class, each run once on one Shape in
// turn, Owned Object before Concrete Methods & Operators: the class they
// make together compiles, and its copy keeps an owned object of its own.
TEST_F(ComposerWizardsTest, TheMemberWizardsInTurnOnOneShapeMergeCodeThatCompiles)
{
    const std::vector<std::string> order = {"Member Function", "Global Function", "Property (Get/Set)",
        "Conversion (Cast) Operator", "Owned Object", "Concrete Methods & Operators", "Comparison Operators",
        "Prototype"};
    TClassTreeWindow* shape = frame->OpenClassWindow(("Shape@" + shapeId).c_str());
    ASSERT_NE(shape, nullptr);
    for (const std::string& name : order) {
        SCOPED_TRACE(name);
        const auto run = std::find_if(std::begin(kComposerRuns), std::end(kComposerRuns),
            [&](const ComposerWizardRun& each) { return each.name == name; });
        ASSERT_NE(run, std::end(kComposerRuns));
        RunFromGallery(*run);
        EXPECT_EQ(sys.Dialog().Count(), 0) << (sys.Dialog().Count() ? sys.Dialog().Messages()[0].text : "");
        sys.Dialog().Clear();
        ASSERT_EQ(frame->GetClassWindows().front(), shape) << "every wizard merged into Shape";
    }
    ASSERT_TRUE(shape->Save()) << EspFailure(*shape->GetRoot());
    std::string generated;
    EXPECT_EQ(GenerateAndCompile(generated), "") << generated;
    for (const char* text : {"void Resize(int sides);", "(void)sides;", "double Area(double w);", "(void)w;",
             "long m_lCount;", "operator double() const;", "#include \"TEngine.h\"", "#include <cassert>",
             "std::unique_ptr<TEngine> m_pEngine;", "assert(m_pEngine != nullptr);", "Shape(const Shape& other);",
             "m_pEngine = other.m_pEngine ? std::make_unique<TEngine>(*other.m_pEngine) : nullptr;",
             "bool operator==(const Shape& other) const;", "virtual Shape& Clone() const;"})
        EXPECT_NE(Squeezed(generated).find(Squeezed(text)), std::string::npos) << text << "\n" << generated;
}

TEST_F(ComposerWizardsTest, EveryStandardWizardOnShapeMergesCodeThatCompiles)
{
    for (const ComposerWizardRun& run : kComposerRuns) {
        SCOPED_TRACE(run.name);
        // A fresh Shape each time, open writable and in front.
        for (TClassTreeWindow* open : frame->GetClassWindows())
            open->GetRoot()->SetStatus(NODE_UNCHANGED);
        while (!frame->GetClassWindows().empty())
            delete AfxWidgetOf(frame->GetClassWindows().front());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ESP failure;
        ASSERT_EQ(ImportDxText(sys.System(), *frame->GetDatabase(1), kShape, sys.At("shape.dx"), failure), 1);
        TClassTreeWindow* shape = frame->OpenClassWindow(("Shape@" + shapeId).c_str());
        ASSERT_NE(shape, nullptr);
        sys.Dialog().Clear();

        RunFromGallery(run);
        EXPECT_EQ(sys.Dialog().Count(), 0) << (sys.Dialog().Count() ? sys.Dialog().Messages()[0].text : "");
        sys.Dialog().Clear();

        // The window the wizard merged into is in front: Shape or the new
        // class.
        ASSERT_FALSE(frame->GetClassWindows().empty());
        TClassTreeWindow* merged = frame->GetClassWindows().front();
        // A class the wizard made is new as a whole.
        std::vector<std::string> texts;
        NewTexts(merged->GetRoot(), merged->GetClassId() == 0, texts);
        EXPECT_FALSE(texts.empty()) << "the wizard merged something";
        for (const std::string& text : texts)
            EXPECT_FALSE(HasPlaceholder(text)) << text;
        ASSERT_TRUE(merged->Save()) << EspFailure(*merged->GetRoot());
        std::string generated;
        EXPECT_EQ(GenerateAndCompile(generated), "") << generated;
        for (const char* text : run.generated)
            EXPECT_NE(Squeezed(generated).find(Squeezed(text)), std::string::npos) << text << "\n" << generated;
        EXPECT_EQ(Squeezed(generated).find("this==&other"), std::string::npos) << "no object compared by address";
    }
}

}  // namespace
