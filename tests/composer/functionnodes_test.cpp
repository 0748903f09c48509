// Function nodes over a repository on SQLite: their labels and sort keys,
// the categories they load into, a new function with parameters saved and
// read back, and a member function with messages pasted onto the global
// functions (warning 2004 first; No leaves the tree as it was).
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "appframe/views/inspector.h"
#include "composer/classroot.h"
#include "composer/functionnodes.h"
#include "composer/listnodes.h"
#include "composer/paramnodes.h"
#include "daorepo/daodatabase.h"
#include "kernel/childproc.h"
#include "kernel/status.h"
#include "kernel/system.h"
#include "platform/resmodule.h"
#include "platform/uiids.h"
#include "support/composer/test_nodes.h"
#include "support/daorepo/repo_fixture.h"
#include "support/kernel/esp_failure.h"
#include "support/model/repository_rows.h"
#include "support/platform/dao/daotools.h"
#include "support/qt/ui_assets.h"
#include "ui/menu.h"

namespace {

// One class id serves the row that SetUp inserts, the root that Open loads and the records that
// Row builds, so all of them speak of the same class, Point.
constexpr ULONG32 kCid = 7;

// Builds a member record from its defaults and then lets the callback change it. The callback is a
// plain function pointer, so a lambda passed here may capture nothing.
TMemberRecord Row(const char* name, void (*set)(TMemberRecord&))
{
    TMemberRecord r;
    // Defaults go in before the callback runs, so a test row names only what differs from them;
    // the other way round the defaults could overwrite its changes.
    r.SetDefaults(kCid, 1, name);
    set(r);
    return r;
}

// The texts of the items of `popup` that `names` holds, in menu order;
// `chosen` receives the id of the one reading `choice` (0 when none does).
std::vector<std::string> NamedItems(
    CMenu& popup, const std::set<std::string>& names, const std::string& choice, UINT& chosen)
{
    std::vector<std::string> found;
    // Cleared first so that a caller can tell a missing choice from a found one by comparing with
    // 0. An id left over from an earlier menu must not survive.
    chosen = 0;
    for (int position = 0; position < popup.GetMenuItemCount(); ++position) {
        std::string text;
        popup.GetMenuString(static_cast<UINT>(position), text, MF_BYPOSITION);
        // The filter runs before the comparison with `choice`, so a choice that is not in `names`
        // leaves `chosen` at 0 even when the menu shows it.
        if (names.count(text) == 0)
            continue;
        found.push_back(text);
        if (text == choice)
            chosen = popup.GetMenuItemID(position);
    }
    return found;
}

// Gives each test a database holding the class Point and a root node loaded from it. SetUp adds
// the row but opens no tree: a test calls Open itself, and may save, reset the root and call Open
// again to see what the database kept.
class FunctionNodes : public TRepoFixture {
protected:
    void SetUp() override
    {
        TRepoFixture::SetUp();
        // A fatal assertion in the base SetUp returns only from that function, so this check keeps
        // the lines below from using a database that was not set up.
        if (HasFatalFailure())
            return;
        std::string user(sys.System().GetCurrentUser());
        ASSERT_TRUE(AddClassRow(*db, kCid, "Point", user.c_str()));
    }
    void TearDown() override
    {
        // The root was handed a raw pointer to the database, so the tree goes first, before the
        // base fixture takes down what the tree still refers to.
        root.reset();
        TRepoFixture::TearDown();
    }
    void Open()
    {
        // A test that opens a second time resets the root beforehand. Assignment alone would build
        // the new root while the old tree was still alive.
        root = std::make_unique<TClassRootPropNode>(nullptr, db.get(), kCid, "Point", &readOnly, nullptr);
        // A failed assertion ends only Open, not the test that called it. A test that has to stop
        // there wraps the call in ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(root->Load()) << EspFailure(*root);
        root->FillChildren(0);
    }
    // Scans the root's direct children and returns the first of that type. It gives nullptr when
    // there is none, which tests also use to show that no category was made.
    TAbsClassProperty* Category(int typeId)
    {
        for (TAbsClassProperty* child : root->Children())
            if (child->GetTypeId() == typeId)
                return child;
        return nullptr;
    }

    // The root receives the address of this flag, so it is a member that lives as long as the
    // fixture and not a local of Open.
    int readOnly = 0;
    std::unique_ptr<TClassRootPropNode> root;
};

// Labels of functions in an open class, a row per case.
TEST_F(FunctionNodes, LabelsShowSignatureFlagsAndKind)
{
    Open();
    struct Case {
        int typeId;
        TMemberRecord row;
        std::vector<const char*> parameters;
        const char* label;
    };
    // In the first row the name "*" becomes the class name, the joined parameters fill the
    // parentheses, the flags follow in brackets and the kind comes last: "Point(int x, int y) --
    // [Inline] -- Constructor". A part with nothing to show is left out together with its dashes,
    // as in "s()".
    const Case cases[] = {
        {NODETYPE_CONSTRUCTOR, Row("*", [](TMemberRecord& r) { r.Inline(1); }), {"int x", "int y"},
            "Point(int x, int y) -- [Inline] -- Constructor"},
        {NODETYPE_MEMBER_FUNCTION,
            Row("f",
                [](TMemberRecord& r) {
                    r.Inline(1);
                    r.Const(1);
                }),
            {}, "f() -- [Inline, Const]"},
        {NODETYPE_MEMBER_FUNCTION,
            Row("g",
                [](TMemberRecord& r) {
                    r.Inline(1);
                    r.Const(1);
                    // These two flags show when they are off: clearing Declare adds NoDecl and
                    // clearing Define adds NoDefn. The row before leaves both at their defaults
                    // and shows neither.
                    r.Declare(0);
                    r.Define(0);
                }),
            {}, "g() -- [Inline, Const, NoDecl, NoDefn]"},
        {NODETYPE_CONSTRUCTOR,
            Row("*",
                [](TMemberRecord& r) {
                    // Explicit is set before Inline, yet the label lists Inline first, so the
                    // order in the brackets is fixed and does not follow the order of the calls.
                    r.Explicit(1);
                    r.Inline(1);
                }),
            {"int n = 0"}, "Point(int n = 0) -- [Inline, Explicit] -- Constructor"},
        {NODETYPE_DESTRUCTOR, Row("~", [](TMemberRecord&) {}), {}, "~Point()"},
        {NODETYPE_MEMBER_FUNCTION,
            Row("s",
                [](TMemberRecord& r) {
                    // Const is set on a static function, and the expected label is still the bare
                    // "s()": neither flag appears.
                    r.Static();
                    r.Const(1);
                }),
            {}, "s()"},
        {NODETYPE_OPERATOR, Row("operator =", [](TMemberRecord&) {}), {"const Point& p"}, "operator =(const Point& p)"},
        {NODETYPE_MEMBER_FUNCTION, Row("<unnamed>", [](TMemberRecord&) {}), {}, "<unnamed>()"},
    };
    auto* category = new TFunctionCategoryBasePropNode(NODETYPE_MEMBER_FUNCTIONS);
    ASSERT_TRUE(root->AddChildNode(category));
    for (const Case& c : cases) {
        auto* fn = new TFunctionBasePropNode(c.typeId, &c.row, nullptr);
        // Attaching comes before the label is read. The node gets no owner record and its row
        // holds only "*" or "~", so the name Point has to come from the class it is attached to.
        ASSERT_TRUE(category->AddChildNode(fn));
        if (!c.parameters.empty()) {
            // The function is new and has no parameter list yet; ListChild is called with 1 and
            // has to come back with one. Rows without parameters skip this, and their labels still
            // end in "()".
            auto* list = dynamic_cast<TParameterListPropNode*>(fn->ListChild(NODETYPE_PARAMETERS, 1));
            ASSERT_NE(list, nullptr);
            std::vector<String> texts(c.parameters.begin(), c.parameters.end());
            ASSERT_TRUE(list->SetParameterText(JoinParameterText(texts)));
        }
        EXPECT_EQ(std::string(fn->GetText()), c.label);
    }
}

// The inspector menu of each function kind: in its extended form, after the
// node's commands, the access and function-type choice lists and the flags
// the kind has; in its plain form none of them. Choosing an entry sets the
// record and marks the function changed; choosing the current access does
// nothing.
TEST_F(FunctionNodes, TheExtendedInspectorMenuOffersEachKindsChoicesAndFlags)
{
    TUiAssetsModule assets;
    ASSERT_NE(assets.Module(), nullptr);
    Open();
    const std::vector<std::string> access = {"Private", "Protected", "Public"};
    const std::vector<std::string> allTypes = {"Normal", "Virtual", "Pure virtual", "Static"};
    // Destructors and operators are offered this shorter list, which has no Static entry.
    const std::vector<std::string> nonStatic = {"Normal", "Virtual", "Pure virtual"};
    // Strings the groups together in menu order. The comparison below is between vectors, so an
    // entry in the wrong place fails just as a missing one does.
    auto join = [](std::initializer_list<std::vector<std::string>> parts) {
        std::vector<std::string> all;
        for (const auto& part : parts)
            all.insert(all.end(), part.begin(), part.end());
        return all;
    };
    // A row gives the extra entries expected in the extended menu, the one to choose, and a test
    // of the record afterwards. The operator row starts out inline and chooses Inline, which shows
    // that a flag entry toggles: the record must end up not inline.
    struct Case {
        int typeId;
        TMemberRecord row;
        std::vector<std::string> extras;
        const char* choice;
        bool (*changed)(const TMemberRecord&);
    };
    const Case cases[] = {
        {NODETYPE_MEMBER_FUNCTION, Row("f", [](TMemberRecord& r) { r.Public(); }),
            join({access, allTypes, {"Inline", "Const"}}), "Const",
            [](const TMemberRecord& r) { return r.Const() != 0; }},
        {NODETYPE_MEMBER_FUNCTION, Row("s", [](TMemberRecord& r) { r.Static(); }), join({access, allTypes, {"Inline"}}),
            "Virtual", [](const TMemberRecord& r) { return r.IsVirtual() != 0; }},
        {NODETYPE_CONSTRUCTOR, Row("*", [](TMemberRecord&) {}), join({access, {"Inline", "Explicit"}}), "Explicit",
            [](const TMemberRecord& r) { return r.Explicit() != 0; }},
        {NODETYPE_DESTRUCTOR, Row("~", [](TMemberRecord& r) { r.Virtual(); }), join({access, nonStatic, {"Inline"}}),
            "Protected", [](const TMemberRecord& r) { return r.Access() == ACCESS_PROTECTED; }},
        {NODETYPE_OPERATOR, Row("operator =", [](TMemberRecord& r) { r.Inline(1); }),
            join({access, nonStatic, {"Inline", "Const"}}), "Inline",
            [](const TMemberRecord& r) { return r.Inline() == 0; }},
        {NODETYPE_GLOBAL_FUNCTION, Row("Swap", [](TMemberRecord& r) { r.Global(1); }),
            {"Inline", "Static", "C-Linkage"}, "C-Linkage", [](const TMemberRecord& r) { return r.ExternC() != 0; }},
        {NODETYPE_GLOBAL_OPERATOR, Row("operator ==", [](TMemberRecord& r) { r.Global(1); }), {"Inline", "Static"},
            "Static", [](const TMemberRecord& r) { return r.IsStatic() != 0; }},
    };
    // Holds the texts of all kinds together, not just those of the row at hand. An entry offered
    // to the wrong kind, such as Explicit on a destructor, is therefore picked up and breaks the
    // comparison.
    std::set<std::string> names(access.begin(), access.end());
    names.insert(allTypes.begin(), allTypes.end());
    names.insert({"Inline", "Const", "Explicit", "C-Linkage"});
    // Paired with the pop at the end of the test, so the menus are built and used while the UI
    // resource module is the pushed one.
    platform::PushResourceModule(sys.System().GetUIResourceInstance());
    auto* category = new TFunctionCategoryBasePropNode(NODETYPE_MEMBER_FUNCTIONS);
    ASSERT_TRUE(root->AddChildNode(category));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typeId);
        auto* fn = new TFunctionBasePropNode(c.typeId, &c.row, nullptr);
        ASSERT_TRUE(category->AddChildNode(fn));
        // Sets a known starting point, so that NODE_CHANGED after the choice can be put down to
        // the choice and not to the node being new.
        fn->SetStatus(NODE_UNCHANGED);
        // The plain form comes first and nothing is chosen in it, so the extended pass starts from
        // the row's own record. Choosing an entry alters that record, which is why the extended
        // form comes last.
        for (int extended : {0, 1}) {
            TInspectorMenu* menu = TInspectorMenu::CreateInstance({0, 0}, fn, &sys.System(), extended);
            // The popup has to exist before InitInspectorMenu, which puts the entries into it.
            ASSERT_TRUE(menu->GetMenu().CreatePopupMenu());
            fn->InitInspectorMenu(menu);
            CMenu& popup = menu->GetMenu();
            UINT chosen = 0;
            const std::vector<std::string> extras = NamedItems(popup, names, c.choice, chosen);
            EXPECT_EQ(extras, extended ? c.extras : std::vector<std::string>{});
            if (extended) {
                ASSERT_NE(chosen, 0u);
                EXPECT_EQ(fn->GetOwnStatus(), NODE_UNCHANGED);
                // The id was read from this very menu, so the command is sent while the menu still
                // exists; DestroyInstance follows only after the checks.
                menu->OnCmdInspector(chosen);
                EXPECT_TRUE(c.changed(fn->record)) << c.choice;
                EXPECT_EQ(fn->GetOwnStatus(), NODE_CHANGED);
            }
            menu->DestroyInstance();
        }
    }
    // The current access chosen again changes nothing.
    auto* same = new TFunctionBasePropNode(NODETYPE_MEMBER_FUNCTION, &cases[0].row, nullptr);
    // The first case's row is public, so choosing Public below picks the access the function
    // already has.
    ASSERT_TRUE(category->AddChildNode(same));
    same->SetStatus(NODE_UNCHANGED);
    TInspectorMenu* menu = TInspectorMenu::CreateInstance({0, 0}, same, &sys.System(), 1);
    ASSERT_TRUE(menu->GetMenu().CreatePopupMenu());
    same->InitInspectorMenu(menu);
    for (int position = 0; position < menu->GetMenu().GetMenuItemCount(); ++position) {
        std::string text;
        menu->GetMenu().GetMenuString(static_cast<UINT>(position), text, MF_BYPOSITION);
        if (text == "Public")
            menu->OnCmdInspector(menu->GetMenu().GetMenuItemID(position));
    }
    EXPECT_TRUE(same->record.IsPublic());
    EXPECT_EQ(same->GetOwnStatus(), NODE_UNCHANGED);
    menu->DestroyInstance();
    platform::PopResourceModule();
}

// The extended inspector menus of base classes and data items: the access
// list where the kind has one, and its flags; a chosen entry sets the record
// and marks the node changed.
TEST_F(FunctionNodes, BaseClassesAndDataOfferTheirAccessAndFlags)
{
    TUiAssetsModule assets;
    ASSERT_NE(assets.Module(), nullptr);
    Open();
    struct Case {
        const char* kind;
        std::vector<std::string> extras;
        const char* choice;
    };
    const Case cases[] = {
        {"base", {"Private", "Protected", "Public", "Virtual"}, "Virtual"},
        {"member", {"Private", "Protected", "Public", "Static"}, "Public"},
        {"global", {"Static", "C-Linkage"}, "C-Linkage"},
    };
    const std::set<std::string> names = {"Private", "Protected", "Public", "Virtual", "Static", "C-Linkage"};
    platform::PushResourceModule(sys.System().GetUIResourceInstance());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // Held as a std::string because == between two const char pointers would compare
        // addresses, not text.
        const std::string kind = c.kind;
        TDataRecord row;
        row.Name(kind == "base" ? "CBase" : "int $m_n");
        // The common base pointer lets the three kinds share the steps below. Only the
        // construction and the final check of the record differ.
        TAbsDataPropNode* node = nullptr;
        if (kind == "base")
            node = new TBaseClassPropNode(0, &row);
        else
            node = new TMemberDataPropNode(kind == "global", 0, &row, nullptr);
        ASSERT_TRUE(root->AddChildNode(node));
        node->SetStatus(NODE_UNCHANGED);
        TInspectorMenu* menu = TInspectorMenu::CreateInstance({0, 0}, node, &sys.System(), 1);
        ASSERT_TRUE(menu->GetMenu().CreatePopupMenu());
        node->InitInspectorMenu(menu);
        CMenu& popup = menu->GetMenu();
        UINT chosen = 0;
        const std::vector<std::string> extras = NamedItems(popup, names, c.choice, chosen);
        EXPECT_EQ(extras, c.extras);
        ASSERT_NE(chosen, 0u);
        menu->OnCmdInspector(chosen);
        // The menu can go before the checks, since the outcome is read from the node and its
        // record.
        menu->DestroyInstance();
        EXPECT_EQ(node->GetOwnStatus(), NODE_CHANGED);
        // The node holds its record as a TDataRecord, while the flag accessors belong to the
        // record type of each kind, so the check casts to the type that fits the node.
        if (kind == "base")
            EXPECT_TRUE(static_cast<TBaseClassRecord&>(node->record).Virtual());
        else if (kind == "member")
            EXPECT_TRUE(static_cast<TMemberDataRecord&>(node->record).IsPublic());
        else
            EXPECT_TRUE(static_cast<TMemberDataRecord&>(node->record).ExternC());
    }
    platform::PopResourceModule();
}

// The access image (space 2) and the kind image (space 3) of functions,
// base classes and data items, a row per case.
TEST_F(FunctionNodes, AccessAndKindImagesFollowTheRecord)
{
    Open();
    // An access of -1 means that the node has no image in that space, as for plain global
    // functions and global data.
    struct Case {
        const char* what;
        TAbsClassProperty* node;
        int access;
        int kind;
    };
    std::vector<Case> cases;
    // Makes the node without a row or an owner, then lets the callback change its record. Whatever
    // the callback leaves alone is the default of the node's kind.
    auto addFunction = [&](const char* what, int typeId, void (*set)(TMemberRecord&), int access, int kind) {
        auto* fn = new TFunctionBasePropNode(typeId, nullptr, nullptr);
        set(fn->record);
        cases.push_back({what, fn, access, kind});
    };
    auto addData = [&](const char* what, TAbsDataPropNode* node, void (*set)(TDataRecord&), int access, int kind) {
        set(node->record);
        cases.push_back({what, node, access, kind});
    };
    addFunction(
        "public normal", NODETYPE_MEMBER_FUNCTION, [](TMemberRecord& r) { r.Public(); }, ACCESSIMAGE_PUBLIC,
        KINDIMAGE_PLAIN);
    addFunction(
        "protected virtual", NODETYPE_MEMBER_FUNCTION,
        [](TMemberRecord& r) {
            r.Protected();
            r.Virtual();
        },
        ACCESSIMAGE_PROTECTED, KINDIMAGE_VIRTUAL);
    addFunction(
        "private pure", NODETYPE_MEMBER_FUNCTION,
        [](TMemberRecord& r) {
            r.Private();
            r.PureVirtual();
        },
        ACCESSIMAGE_PRIVATE, KINDIMAGE_PURE_VIRTUAL);
    // No access is set here, so the private image comes from the defaults of a function made
    // without an owner record.
    addFunction(
        "static", NODETYPE_MEMBER_FUNCTION, [](TMemberRecord& r) { r.Static(); }, ACCESSIMAGE_PRIVATE,
        KINDIMAGE_STATIC);
    addFunction(
        "global", NODETYPE_GLOBAL_FUNCTION, [](TMemberRecord&) {}, -1, KINDIMAGE_PLAIN);
    // C linkage takes the place of the access image that a global function otherwise lacks, while
    // Static still decides the kind image, so the two show side by side.
    addFunction(
        "global C static", NODETYPE_GLOBAL_FUNCTION,
        [](TMemberRecord& r) {
            r.ExternC(1);
            r.Static();
        },
        ACCESSIMAGE_C_LINKAGE, KINDIMAGE_STATIC);
    addData(
        "public base", new TBaseClassPropNode(0, nullptr), [](TDataRecord&) {}, ACCESSIMAGE_PUBLIC, KINDIMAGE_PLAIN);
    addData(
        "virtual protected base", new TBaseClassPropNode(0, nullptr),
        [](TDataRecord& r) {
            static_cast<TBaseClassRecord&>(r).Protected();
            static_cast<TBaseClassRecord&>(r).Virtual(1);
        },
        ACCESSIMAGE_PROTECTED, KINDIMAGE_VIRTUAL);
    addData(
        "static member data", new TMemberDataPropNode(0, 0, nullptr, nullptr),
        [](TDataRecord& r) {
            static_cast<TMemberDataRecord&>(r).Public();
            static_cast<TMemberDataRecord&>(r).Static(1);
        },
        ACCESSIMAGE_PUBLIC, KINDIMAGE_STATIC);
    addData(
        "global data", new TMemberDataPropNode(1, 0, nullptr, nullptr), [](TDataRecord&) {}, -1, KINDIMAGE_PLAIN);
    addData(
        "C global data", new TMemberDataPropNode(1, 0, nullptr, nullptr),
        [](TDataRecord& r) { static_cast<TMemberDataRecord&>(r).ExternC(1); }, ACCESSIMAGE_C_LINKAGE, KINDIMAGE_PLAIN);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // These nodes are never attached to a tree that would delete them, so each is owned here
        // and freed at the end of its turn.
        std::unique_ptr<TAbsClassProperty> owned(c.node);
        EXPECT_EQ(c.node->GetBitmap(2), c.access);
        EXPECT_EQ(c.node->GetBitmap(3), c.kind);
    }
}

// A new function takes its access from the type of its owner, private in a class and public in a
// struct, while its name, return type and flags come from its own kind. No node is attached: the
// owner record alone supplies the class.
TEST_F(FunctionNodes, NewFunctionsTakeTheirKindsDefaults)
{
    TClassRecord owner;
    owner.SetDefaults(kCid, "Point", "");
    owner.ClassType(CLASSTYPE_CLASS);
    TFunctionBasePropNode inClass(NODETYPE_MEMBER_FUNCTION, nullptr, &owner);
    EXPECT_TRUE(inClass.record.IsPrivate());
    // The same owner record is changed between two constructions, which works because each node's
    // access is fixed when it is made. The nodes below are all made with the struct owner.
    owner.ClassType(CLASSTYPE_STRUCT);
    TFunctionBasePropNode inStruct(NODETYPE_MEMBER_FUNCTION, nullptr, &owner);
    EXPECT_TRUE(inStruct.record.IsPublic());
    TFunctionBasePropNode destructor(NODETYPE_DESTRUCTOR, nullptr, &owner);
    EXPECT_STREQ(destructor.record.szName, "~");
    EXPECT_TRUE(destructor.record.IsVirtual());
    TFunctionBasePropNode op(NODETYPE_OPERATOR, nullptr, &owner);
    EXPECT_STREQ(op.record.szReturnType, "_ThisClass&");
    TFunctionBasePropNode global(NODETYPE_GLOBAL_FUNCTION, nullptr, &owner);
    EXPECT_TRUE(global.record.Global());
    TFunctionBasePropNode constructor(NODETYPE_CONSTRUCTOR, nullptr, &owner);
    EXPECT_STREQ(constructor.record.szName, "*");
}

// Public before protected before private; global functions by label alone.
TEST_F(FunctionNodes, FunctionsSortByAccessThenLabel)
{
    struct Case {
        void (*access)(TMemberRecord&);
        const char* name;
        const char* key;
    };
    // The key is a digit for the access followed by the label in lower case: public "Zed" gives
    // "0zed()", which sorts before protected "1a()" although z comes after a. The fourth row
    // clears the three low flag bits, leaving no access, and gets 9. A global has no digit, and
    // "g()" follows "9c()" because letters sort after digits.
    const Case cases[] = {
        {[](TMemberRecord& r) { r.Public(); }, "Zed", "0zed()"},
        {[](TMemberRecord& r) { r.Protected(); }, "a", "1a()"},
        {[](TMemberRecord& r) { r.Private(); }, "B", "2b()"},
        {[](TMemberRecord& r) { r.dwFlags &= ~7u; }, "c", "9c()"},
        {[](TMemberRecord& r) { r.Global(1); }, "g", "g()"},
    };
    Open();
    auto* category = new TFunctionCategoryBasePropNode(NODETYPE_MEMBER_FUNCTIONS);
    ASSERT_TRUE(root->AddChildNode(category));
    for (const Case& c : cases) {
        TMemberRecord row = Row(c.name, c.access);
        auto* fn = new TFunctionBasePropNode(NODETYPE_MEMBER_FUNCTION, &row, nullptr);
        ASSERT_TRUE(category->AddChildNode(fn));
        EXPECT_EQ(std::string(fn->GetSortKey()), c.key);
    }
    std::vector<std::string> order;
    for (TAbsClassProperty* child : category->Children())
        order.push_back(dynamic_cast<TFunctionBasePropNode*>(child)->record.szName);
    EXPECT_EQ(order, (std::vector<std::string>{"Zed", "a", "B", "c", "g"}));
}

// A constructor defined with parameters and a default is saved, read back
// into the Constructors category, and its parameters come with it.
TEST_F(FunctionNodes, ANewFunctionWithParametersSavesAndReadsBack)
{
    Open();
    auto* category = new TFunctionCategoryBasePropNode(NODETYPE_CONSTRUCTORS);
    ASSERT_TRUE(root->AddChildNode(category));
    TFunctionBasePropNode* fn = category->DefineFunction();
    ASSERT_NE(fn, nullptr) << EspFailure(*category);
    EXPECT_EQ(fn->GetOwnStatus(), NODE_NEW);
    auto* list = dynamic_cast<TParameterListPropNode*>(fn->ListChild(NODETYPE_PARAMETERS, 1));
    ASSERT_NE(list, nullptr);
    // The comma inside f(1, 2) belongs to the default value of y, so the text names two
    // parameters, not three.
    ASSERT_TRUE(list->SetParameterText("int x, int y = f(1, 2)"));
    fn->record.Inline(1);
    ASSERT_TRUE(root->SaveBranch()) << EspFailure(*root);
    // The record carries a nonzero id once the branch is saved.
    EXPECT_NE(fn->record.iid, 0u);

    // The tree is dropped so that the label checked below can come only from the database.
    root.reset();
    Open();
    auto* constructors = Category(NODETYPE_CONSTRUCTORS);
    ASSERT_NE(constructors, nullptr);
    ASSERT_EQ(constructors->Children().size(), 1u);
    EXPECT_EQ(std::string(constructors->GetFirstChild()->GetText()),
        "Point(int x, int y = f(1, 2)) -- [Inline] -- Constructor");

    // Toggling Const and deleting the parameters' second item.
    auto* stored = dynamic_cast<TFunctionBasePropNode*>(constructors->GetFirstChild());
    auto* parms = dynamic_cast<TParameterListPropNode*>(stored->ListChild(NODETYPE_PARAMETERS, 0));
    ASSERT_NE(parms, nullptr);
    // The new text replaces the whole list: x stays and y is dropped, and the save that follows
    // has to remove y's row.
    ASSERT_TRUE(parms->SetParameterText("int x"));
    ASSERT_TRUE(root->SaveBranch()) << EspFailure(*root);
    root.reset();
    Open();
    ASSERT_NE(Category(NODETYPE_CONSTRUCTORS), nullptr);
    EXPECT_EQ(std::string(Category(NODETYPE_CONSTRUCTORS)->GetFirstChild()->GetText()),
        "Point(int x) -- [Inline] -- Constructor");
    // The count covers the whole Data table, so it holds only as long as this test stores no data
    // rows besides its parameters.
    EXPECT_EQ(Sqlite3Says(File(), "SELECT COUNT(*) FROM Data;"), "1") << "the dropped parameter's row is gone";
}

// A member function with messages pasted onto the global functions: No to
// warning 2004 leaves the tree as it was, Yes makes it a global function
// without its messages.
TEST_F(FunctionNodes, StrippingMessagesAsksFirst)
{
    Open();
    auto* globals = new TFunctionCategoryBasePropNode(NODETYPE_GLOBAL_FUNCTIONS);
    ASSERT_TRUE(root->AddChildNode(globals));
    TFunctionBasePropNode scrap(NODETYPE_MEMBER_FUNCTION, nullptr, nullptr);
    scrap.record.Name("OnPaint");
    scrap.SetStatus(NODE_NEW);
    // Only the list is made and no message is put into it; its presence is enough to bring up the
    // warning.
    TAbsClassProperty* messages = scrap.ListChild(NODETYPE_MESSAGES, 1);
    ASSERT_NE(messages, nullptr);
    ASSERT_TRUE(globals->CanPaste(&scrap));

    // The answer is set beforehand because the question comes up inside DoPaste.
    sys.Dialog().Answer(0);
    // Declining is not a failure: DoPaste still returns true, so the empty category is what tells
    // a refusal from a paste.
    ASSERT_TRUE(globals->DoPaste(&scrap)) << EspFailure(*globals);
    EXPECT_TRUE(globals->Children().empty()) << "declined: nothing pasted";
    ASSERT_EQ(sys.Dialog().Count(), 1);
    EXPECT_EQ(sys.Dialog().Last().status, ESP_WILL_STRIP_MESSAGES);

    sys.Dialog().Answer(1);
    ASSERT_TRUE(globals->DoPaste(&scrap)) << EspFailure(*globals);
    ASSERT_EQ(globals->Children().size(), 1u);
    // The pasted node is a copy that takes the global kind and loses its messages. The scrap is
    // left whole, so it could be pasted again elsewhere.
    auto* pasted = dynamic_cast<TFunctionBasePropNode*>(globals->GetFirstChild());
    EXPECT_EQ(pasted->GetTypeId(), NODETYPE_GLOBAL_FUNCTION);
    EXPECT_TRUE(pasted->IsGlobal());
    EXPECT_EQ(pasted->FindChild(NODETYPE_MESSAGES), nullptr);
    EXPECT_NE(scrap.FindChild(NODETYPE_MESSAGES), nullptr) << "the scrap keeps its own";
}

// The node types a class takes at the top of its tree by Define command and
// by paste, and those a function group keeps of them.
struct TTopCommand {
    std::uint32_t command;
    // False for the commands that make sense only in a class. The test expects a class or struct
    // to take the whole table and a function group only the rows marked true.
    bool inFunctionGroup;
};
const TTopCommand kTopDefines[] = {
    {ID_DEFINE_GENERAL_INFORMATION, true},
    {ID_DEFINE_SOURCE_FILE, true},
    {ID_DEFINE_HEADER_FILE, true},
    {ID_DEFINE_KEYWORDS, true},
    {ID_DEFINE_OWNER, true},
    {ID_DEFINE_DESCRIPTION, true},
    {ID_DEFINE_HISTORY, true},
    {ID_DEFINE_SAMPLE_CODE, true},
    {ID_DEFINE_BASE_CLASS, false},
    {ID_DEFINE_INCLUDE_FILE, true},
    {ID_DEFINE_CONSTRUCTOR, false},
    {ID_DEFINE_DESTRUCTOR, false},
    {ID_DEFINE_MEMBER_DATA, false},
    {ID_DEFINE_MEMBER_FUNCTION, false},
    {ID_DEFINE_OPERATOR, false},
    {ID_DEFINE_FRIEND, false},
    {ID_DEFINE_CUSTOM_CODE, true},
    {ID_DEFINE_GLOBAL_DATA, true},
    {ID_DEFINE_GLOBAL_FUNCTION, true},
    {ID_DEFINE_GLOBAL_OPERATOR, true},
    {ID_DEFINE_TEMPLATE_ARGUMENT, true},
};

// Expands ranges with both ends included: {1615, 1616} yields two ids and {1680, 1680} yields one.
std::set<int> Types(std::initializer_list<std::pair<int, int>> ranges)
{
    std::set<int> types;
    for (auto [first, last] : ranges)
        for (int type = first; type <= last; ++type)
            types.insert(type);
    return types;
}

// At the top of the tree a class takes the category commands and scraps of
// its kinds; a function group refuses base classes, constructors,
// destructors, member data, member functions, operators, friends and the
// custom code of the class's sections, and a refused paste adds nothing.
TEST_F(FunctionNodes, AFunctionGroupRefusesTheClassOnlyDefinesAndPastes)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    const std::set<int> classPastes = Types({{1600, 1613}, {1615, 1616}, {1620, 1627}, {1630, 1638}, {1640, 1642},
        {1652, 1653}, {1660, 1663}, {1670, 1671}, {1680, 1680}});
    // Compared with the class's set, this lacks 1603 to 1609, 1620, 1622 to 1627 and 1634 to 1636.
    // The gaps are expectations too, since the loop below also tries the ids that no range covers
    // and wants them refused.
    const std::set<int> groupPastes = Types({{1600, 1602}, {1610, 1613}, {1615, 1616}, {1621, 1621}, {1630, 1633},
        {1637, 1638}, {1640, 1642}, {1652, 1653}, {1660, 1663}, {1670, 1671}, {1680, 1680}});
    // The function group comes last on purpose: the refusals after the loop need the root to be
    // left as one.
    for (CLASSTYPE type : {CLASSTYPE_CLASS, CLASSTYPE_STRUCT, CLASSTYPE_FNGROUP}) {
        SCOPED_TRACE(type);
        // Changes the type on the loaded root's own record, so one tree answers for all three
        // types without being reloaded.
        root->GetClassRecord(0)->ClassType(type);
        const bool group = type == CLASSTYPE_FNGROUP;
        for (const TTopCommand& define : kTopDefines)
            EXPECT_EQ(root->CanDefine(static_cast<int>(define.command)) != 0, !group || define.inFunctionGroup)
                << define.command;
        // These commands define parts of a function or data item, so the root refuses them
        // whatever the class type.
        for (std::uint32_t other : {ID_DEFINE_PARAMETER, ID_DEFINE_MESSAGE, ID_DEFINE_EXCEPTION, ID_DEFINE_RETURN_TYPE,
                 ID_DEFINE_LINE_COMMENT, ID_DEFINE_FUNCTION_BODY, ID_DEFINE_STATIC_INITIALIZER})
            EXPECT_FALSE(root->CanDefine(static_cast<int>(other))) << other;
        const std::set<int>& pastes = group ? groupPastes : classPastes;
        for (int scrapType = NODETYPE_FIRST; scrapType <= NODETYPE_LAST; ++scrapType) {
            // The scrap is a bare node with nothing but a type id and a name, so the answer rests
            // on that id and the class type.
            TTestNode scrap(scrapType, "scrap");
            EXPECT_EQ(root->CanPaste(&scrap) != 0, pastes.count(scrapType) == 1) << scrapType;
        }
    }

    // Refused in a function group: nothing is made, the root says why.
    ASSERT_TRUE(root->GetClassRecord(0)->IsFunctionGroup());
    // Stays in force for the refused and the accepted paste alike, until the call with Prompt
    // below.
    CheckShiftHold(No);
    // Counted before the refused calls, so that a category created on the way to a refusal would
    // show up.
    const size_t categories = root->Children().size();
    TFunctionBasePropNode member(NODETYPE_MEMBER_FUNCTION, nullptr, nullptr);
    member.record.Name("Area");
    member.record.ReturnType("int");
    member.SetStatus(NODE_NEW);
    EXPECT_FALSE(root->DoPaste(&member));
    EXPECT_EQ(root->Status(), ESP_INTERNAL_ERROR);
    EXPECT_FALSE(root->DoDefine(static_cast<int>(ID_DEFINE_MEMBER_FUNCTION)));
    EXPECT_EQ(root->Children().size(), categories);
    EXPECT_EQ(Category(NODETYPE_MEMBER_FUNCTIONS), nullptr);

    // Taken: a global function goes into a Global Functions category made
    // for it.
    TFunctionBasePropNode global(NODETYPE_GLOBAL_FUNCTION, nullptr, nullptr);
    global.record.Name("Area");
    global.record.ReturnType("int");
    global.SetStatus(NODE_NEW);
    // The paste is made on the root although no Global Functions category exists yet; the root has
    // to create one and place the function in it.
    ASSERT_TRUE(root->DoPaste(&global)) << EspFailure(*root);
    CheckShiftHold(Prompt);
    TAbsClassProperty* globals = Category(NODETYPE_GLOBAL_FUNCTIONS);
    ASSERT_NE(globals, nullptr);
    ASSERT_EQ(globals->Children().size(), 1u);
    EXPECT_EQ(globals->GetFirstChild()->GetTypeId(), NODETYPE_GLOBAL_FUNCTION);
    EXPECT_EQ(globals->GetFirstChild()->GetOwnStatus(), NODE_NEW);
}

}  // namespace
