// The object and pattern wizards of the standard module: New Object, Empty
// Class, the two singletons, Prototype and Owned Object, with their
// variables and sheets.
#include "wizards/stdwiz/stdwizards.h"
#include "wizards/stdwiz/stdwizpages.h"
#include "wizards/stdwiz/stdwizres.h"

namespace {

// The types shared by New Object and the singletons.
const TYPEINFO kObjectTypes[] = {
    {ZWIZ_FT_ENUM, "CONCRETE_SEMANTICS", nullptr, "Concrete (Copyable),Non-Copyable,Custom"},
    {ZWIZ_FT_ENUM, "COMPARE_SEMANTICS", nullptr,
        "STL Container Compatible,Equivalence Category,Ordered Category,Complete,Custom"},
    {ZWIZ_FT_ENUM, "COBJECT_LEVEL", nullptr, "Basic,Dynamic,DynCreate,Serial"},
    {ZWIZ_FT_ENUM, "OWL_NUMRESPONSEARGS", "1", "0,1,2,3"},
};

// ---- New Object

const VARINFO kNewObjectVars[] = {
    {"CLSTYPE", "ClsType", nullptr, kVarP},
    {nullptr, "Name", nullptr, kVarP},
    {nullptr, "Namespace", nullptr, kVarP},
    {nullptr, "Keywords", nullptr, kVarP},
    {nullptr, "HeaderFile", nullptr, kVarP},
    {nullptr, "SourceFile", "*", kVarP},
    {nullptr, "Modifier", nullptr, kVarP},
    {nullptr, "Owner", nullptr, kVarP},
    {"TEXT", "TemplateArgs", nullptr, kVarP},
    {"TEXT", "Description", nullptr, 0},
    {"TEXT", "SampleCode", nullptr, 0},
    {"BOOL_1", "fConcreteMethodsAndOps", nullptr, kVarP},
    {"BOOL", "fComparisonOps", nullptr, kVarP},
    {"BOOL", "fMfcSupport", nullptr, kVarP},
    {"BOOL", "fOwlSupport", nullptr, kVarP},
    {"BOOL", "fSampleCode", nullptr, kVarP},
    {"BOOL", "fExceptions", nullptr, kVarP},
    {"TEXT", "DxTemplateArgs", nullptr, 0},
    {"TEXT", "DisplayTemplateArgs", nullptr, 0},
    {nullptr, "QualifiedName", nullptr, 0},
    {"BOOL_1", "DefCtor", nullptr, 0},
    {"BOOL_1", "CopyCtor", nullptr, 0},
    {"BOOL_1", "AssignOp", nullptr, 0},
    {"BOOL_1", "Dtor", nullptr, 0},
    {"BOOL", "DisableDefCtor", nullptr, 0},
    {"BOOL", "DisableCopyCtor", nullptr, 0},
    {"BOOL", "DisableAssignOp", nullptr, 0},
    {"CONCRETE_SEMANTICS", "ConcreteSemantics", nullptr, 0},
    {"ACCESS", "DefCtorAccess", nullptr, 0},
    {"NY", "DefCtorInline", nullptr, 0},
    {"NY", "DefCtorExplicit", nullptr, 0},
    {"NY_YES", "DefCtorDeclare", nullptr, 0},
    {"NY_YES", "DefCtorDefine", nullptr, 0},
    {nullptr, "DefCtorBuildTag", nullptr, 0},
    {"ACCESS", "CopyCtorAccess", nullptr, 0},
    {"NY", "CopyCtorInline", nullptr, 0},
    {"NY", "CopyCtorExplicit", nullptr, 0},
    {"NY_YES", "CopyCtorDeclare", nullptr, 0},
    {"NY_YES", "CopyCtorDefine", nullptr, 0},
    {nullptr, "CopyCtorBuildTag", nullptr, 0},
    {"ACCESS", "AssignOpAccess", nullptr, 0},
    {"FNTYPE_V", "AssignOpFnType", nullptr, 0},
    {"NY", "AssignOpInline", nullptr, 0},
    {"NY_YES", "AssignOpDeclare", nullptr, 0},
    {"NY_YES", "AssignOpDefine", nullptr, 0},
    {nullptr, "AssignOpBuildTag", nullptr, 0},
    {"ACCESS", "DtorAccess", nullptr, 0},
    {"FNTYPE_V", "DtorFnType", "Virtual", 0},
    {"NY", "DtorInline", nullptr, 0},
    {"NY_YES", "DtorDeclare", nullptr, 0},
    {"NY_YES", "DtorDefine", nullptr, 0},
    {nullptr, "DtorBuildTag", nullptr, 0},
    {"BOOL_1", "OpEqual", nullptr, 0},
    {"BOOL_1", "OpLess", nullptr, 0},
    {"NY", "OpEqualInline", nullptr, 0},
    {"NY", "OpLessInline", nullptr, 0},
    {"NY", "OpGreaterInline", nullptr, 0},
    {"NY_YES", "OpEqualConst", nullptr, 0},
    {"NY_YES", "OpLessConst", nullptr, 0},
    {"NY_YES", "OpGreaterConst", nullptr, 0},
    {"BOOL", "OpGreater", nullptr, 0},
    {"BOOL", "InlineComplementaryOps", nullptr, 0},
    {"COMPARE_SEMANTICS", "CompareSemantics", nullptr, 0},
    {"BOOL_1", "MfcStdAfx", nullptr, kVarP},
    {"BOOL_1", "MfcMessageMap", nullptr, kVarP},
    {"BOOL_1", "MfcClassWizard", nullptr, kVarP},
    {"COBJECT_LEVEL", "MfcCObjectLevel", nullptr, kVarP},
    {"BOOL_1", "OwlResponseTable", nullptr, kVarP},
    {"OWL_NUMRESPONSEARGS", "OwlNumResponseArgs", nullptr, kVarP},
    {"BOOL", "fSummary", nullptr, 0},
    {nullptr, "ToDo", "//TODO: ", kVarPC},
    {"BOOL_1", "GenToDo", nullptr, kVarPC},
};

// ---- Singletons (both variants)

const VARINFO kSingletonVars[] = {
    {"CLSTYPE", "ClsType", nullptr, kVarP},
    {nullptr, "Name", nullptr, kVarP},
    {nullptr, "Namespace", nullptr, kVarP},
    {"BOOL", "fMfcSupport", nullptr, kVarP},
    {"BOOL", "fOwlSupport", nullptr, kVarP},
    {"BOOL", "fRefCount", nullptr, kVarP},
    {"BOOL", "fSubclass", nullptr, kVarP},
    {"BOOL", "fGarbageCollection", nullptr, kVarP},
    {nullptr, "Keywords", nullptr, kVarP},
    {nullptr, "HeaderFile", nullptr, kVarP},
    {nullptr, "SourceFile", "*", kVarP},
    {nullptr, "Modifier", nullptr, kVarP},
    {nullptr, "Owner", nullptr, kVarP},
    {nullptr, "QualifiedName", nullptr, 0},
    {"BOOL_1", "MfcStdAfx", nullptr, kVarP},
    {"BOOL", "MfcMessageMap", nullptr, kVarP},
    {"BOOL", "MfcClassWizard", nullptr, kVarP},
    {"COBJECT_LEVEL", "MfcCObjectLevel", nullptr, kVarP},
    {"BOOL_1", "OwlResponseTable", nullptr, kVarP},
    {"OWL_NUMRESPONSEARGS", "OwlNumResponseArgs", nullptr, kVarP},
    {"BOOL", "fSummary", nullptr, 0},
    {nullptr, "ToDo", "//TODO: ", kVarPC},
    {"BOOL_1", "GenToDo", nullptr, kVarPC},
};

// ---- Prototype

const VARINFO kPrototypeVars[] = {
    {nullptr, "FnName", "Clone", kVarP},
    {"ACCESS", "Access", nullptr, kVarP},
    {"BOOL", "fAbstract", nullptr, 0},
    {"NY_YES", "Const", nullptr, 0},
    {"BOOL_1", "fByReference", nullptr, 0},
    {"BOOL", "fSummary", nullptr, 0},
    {nullptr, "ToDo", "//TODO: ", kVarPC},
    {"BOOL_1", "GenToDo", nullptr, kVarPC},
};

// ---- Owned Object

const VARINFO kOwnedObjectVars[] = {
    {nullptr, "Type", nullptr, kVarP},
    {nullptr, "Name", "$(_Name)", kVarF},
    {"BOOL_1", "fUseFactoryMethod", nullptr, kVarP},
    {"BOOL_1", "fCreateFactory", nullptr, kVarP},
    {"BOOL_1", "fAutoCleanUp", nullptr, kVarP},
    {"BOOL", "fConfig", nullptr, kVarP},
    {"BOOL", "fSummary", nullptr, 0},
    {nullptr, "GetMethod", "$(_GetMethod)", kVarF},
    {"ACCESS", "GetAccess", "$(_GetAccess)", kVarF},
    {"NY", "GetInline", "$(_GetInline)", kVarF},
    {"FNTYPE_V", "GetFnType", "$(_GetFnType)", kVarF},
    {nullptr, "GetType", "$(_GetType)", kVarF},
    {nullptr, "PeekMethod", "$(_PeekMethod)", kVarF},
    {"ACCESS", "PeekAccess", "$(_PeekAccess)", kVarF},
    {"NY", "PeekInline", "$(_PeekInline)", kVarF},
    {"FNTYPE_V", "PeekFnType", "$(_PeekFnType)", kVarF},
    {nullptr, "PeekType", "$(_PeekType)", kVarF},
    {nullptr, "DestroyMethod", "$(_DestroyMethod)", kVarF},
    {"ACCESS", "DestroyAccess", "$(_DestroyAccess)", kVarF},
    {"NY", "DestroyInline", "$(_DestroyInline)", kVarF},
    {"FNTYPE_V", "DestroyFnType", "$(_DestroyFnType)", kVarF},
    {nullptr, "DestroyType", "$(_DestroyType)", kVarF},
    {nullptr, "FactoryMethod", "$(_FactoryMethod)", kVarF},
    {"ACCESS", "FactoryAccess", "$(_FactoryAccess)", kVarF},
    {"NY", "FactoryConst", "$(_FactoryConst)", kVarF},
    {"NY", "FactoryInline", "$(_FactoryInline)", kVarF},
    {"FNTYPE", "FactoryFnType", "$(_FactoryFnType)", kVarF},
    {nullptr, "FactoryType", "$(_FactoryType)", kVarF},
    {nullptr, "DataName", "$(_DataName)", kVarF},
    {nullptr, "AssertMacro", "$(_AssertMacro)", kVarF},
    {nullptr, "GetMethodLabel", "$(GetMethod)() method", kVarF},
    {nullptr, "PeekMethodLabel", "$(PeekMethod)() method", kVarF},
    {nullptr, "DestroyMethodLabel", "$(DestroyMethod)() method", kVarF},
    {nullptr, "_Name", "$(Type[1:32])", kVarPC},
    {nullptr, "_GetMethod", "Get$(Name)", kVarPC},
    {nullptr, "_GetAccess", "Public", kVarPC},
    {nullptr, "_GetInline", "No", kVarPC},
    {nullptr, "_GetFnType", "Normal", kVarPC},
    {nullptr, "_GetType", "$(Type)*", kVarPC},
    {nullptr, "_PeekMethod", "Peek$(Name)", kVarPC},
    {nullptr, "_PeekAccess", "Public", kVarPC},
    {nullptr, "_PeekInline", "Yes", kVarPC},
    {nullptr, "_PeekFnType", "Normal", kVarPC},
    {nullptr, "_PeekType", "$(Type)*", kVarPC},
    {nullptr, "_DestroyMethod", "Destroy$(Name)", kVarPC},
    {nullptr, "_DestroyAccess", "Private", kVarPC},
    {nullptr, "_DestroyInline", "No", kVarPC},
    {nullptr, "_DestroyFnType", "Normal", kVarPC},
    {nullptr, "_DestroyType", "void", kVarPC},
    {nullptr, "_FactoryMethod", "Create$(Type[1:32])", kVarPC},
    {nullptr, "_FactoryAccess", "Private", kVarPC},
    {nullptr, "_FactoryConst", "Yes", kVarPC},
    {nullptr, "_FactoryInline", "No", kVarPC},
    {nullptr, "_FactoryFnType", "Normal", kVarPC},
    {nullptr, "_FactoryType", "$(Type)*", kVarPC},
    {nullptr, "_DataName", "m_p$(Name)", kVarPC},
    // The standard macro, which <cassert> defines everywhere; MFC's ASSERT
    // has no definition on this platform.
    {nullptr, "_AssertMacro", "assert", kVarPC},
    {nullptr, "ToDo", "// TODO: ", kVarPC},
    {"BOOL_1", "GenToDo", nullptr, kVarPC},
};

// clang-format off
const TStdBinding kNewObjectBindings[] = {
    {1114, "ClsType", 0}, {1012, "Name", 1}, {1097, "Namespace", 0}, {1099, "fConcreteMethodsAndOps", 0},
    {1098, "fComparisonOps", 0}, {1080, "fMfcSupport", 0}, {1100, "fOwlSupport", 0}, {0, nullptr, 0}};
// The five rows match those of New Object except that `fConcreteMethodsAndOps` and
// `fComparisonOps` are absent, because `kSingletonVars` does not declare them. A row may name only
// a variable of the table that its wizard passes to `SetTables`.
const TStdBinding kSingletonBindings[] = {
    {1114, "ClsType", 0}, {1012, "Name", 1}, {1097, "Namespace", 0}, {1080, "fMfcSupport", 0},
    {1100, "fOwlSupport", 0}, {0, nullptr, 0}};
// The last five rows repeat the plain singleton's, and the first three add the enhanced features.
// Both variants share `kSingletonVars`, so these three flags are declared for the plain variant
// too, which has no control for them.
const TStdBinding kSingletonExBindings[] = {
    {1115, "fRefCount", 0}, {1116, "fSubclass", 0}, {1117, "fGarbageCollection", 0}, {1114, "ClsType", 0},
    {1012, "Name", 1}, {1097, "Namespace", 0}, {1080, "fMfcSupport", 0}, {1100, "fOwlSupport", 0}, {0, nullptr, 0}};
// The three bound variables carry no persistence flag, while `FnName` and `Access` are persistent
// but have no row here. `Const` is of type `NY_YES`, unlike the two BOOL-like flags beside it.
const TStdBinding kPrototypeBindings[] = {
    {1119, "fAbstract", 0}, {1000, "Const", 0}, {1120, "fByReference", 0}, {0, nullptr, 0}};
// Controls 1010 and 1012 are also named in `kOwnedNameFollower`, so a change of either id has to
// be made in both places. `fCreateFactory` is declared with these flags but is bound on the
// factory page instead.
const TStdBinding kOwnedObjectBindings[] = {
    {1010, "Type", 1}, {1012, "Name", 1}, {1127, "fUseFactoryMethod", 0}, {1128, "fAutoCleanUp", 0},
    {1004, "fConfig", 0}, {0, nullptr, 0}};
// The three label variables are formulas over the method names, so the captions follow the names
// chosen before. With `Name` set to Engine, `GetMethod` leads through `_GetMethod` to GetEngine,
// and the caption reads "GetEngine() method".
const TStdBinding kStdMethodsBindings[] = {
    {1002, "GetMethodLabel", 0}, {1122, "GetInline", 0}, {1130, "GetAccess", 1}, {1132, "PeekMethodLabel", 0},
    {1129, "PeekInline", 0}, {1016, "PeekAccess", 1}, {1133, "DestroyMethodLabel", 0}, {1124, "DestroyInline", 0},
    {1017, "DestroyAccess", 1}, {0, nullptr, 0}};
// Control ids count per dialog: 1012 is the factory method's name here but the role name on the
// first page. `FactoryConst` and `FactoryType` have no row, so on this page they keep what their
// formulas give.
const TStdBinding kFactoryBindings[] = {
    {1012, "FactoryMethod", 1}, {1123, "fCreateFactory", 0}, {1015, "FactoryAccess", 1}, {1076, "FactoryFnType", 1},
    {1013, "FactoryInline", 0}, {0, nullptr, 0}};
// clang-format on
// The role name follows the type until the user edits it.
const TStdFollower kOwnedNameFollower = {1010, "Type", 1012, "Name"};

}  // namespace

// No icon ids are passed, so the wizard shows the icon of its category, which `CategoryIconId`
// picks by the name `kStdWizObjects`.
CNewObjectWizard::CNewObjectWizard(CZrvnStdAddIn* addIn)
    : CStdWizardBase(addIn, kStdWizObjects, "New Object",
          "Creates a new Zorvane object using a variety of standard patterns and idioms.", "NewObjectWizard.dxt")
{
    // `SetTables` keeps spans and copies nothing, so the tables must outlive the wizard; these are
    // constants at namespace scope. `kObjectTypes` has to hold the enum types that the variables
    // name and that belong to this module, such as `COMPARE_SEMANTICS`.
    SetTables(kObjectTypes, kNewObjectVars);
}

// Unlike the member wizards, this one has no open class to ask the host about, so it does not need
// `ClassName` or `ClassDataMembers`.
int CNewObjectWizard::Run(CZrvnAddInContext* context)
{
    // With no members, equality answers true, both order operators answer false, the copy body
    // only silences the unused argument, and `MemberCount` is "0". This must come before the base
    // run, because the Finish page generates the template while the sheet is still open.
    if (context != nullptr)
        StdWizAddMemberCode(context, "", "");
    // A null context skips only the member code; the base run is still called with it.
    return CStdWizardBase::Run(context);
}

// The lambda only registers pages, in the order in which they are listed. `RunStdWizardSheet`
// calls it once before the sheet opens and then adds the Finish page itself, so no Finish page is
// registered here.
int CNewObjectWizard::DoWizardSheet(CZWizControlContext* controls)
{
    // The two ids become pictures 1 and 2 of the column; picture 0 is the banner that the sheet
    // adds.
    return RunStdWizardSheet(controls, IDB_STDWIZ_NEWOBJECT, IDB_STDWIZ_OBJECTS, [](CStdWizardSheet& sheet) {
        // This page comes first because its answers `fConcreteMethodsAndOps` and `fComparisonOps`
        // are what the conditions of the later pages read.
        sheet.RegisterPage(new CStdNewObjectPage(&sheet, IDD_STDWIZ_NEWOBJECT, kNewObjectBindings));
        // The prefix ends in `&&` so that a further condition can be joined to it. Dropping the
        // operator or the blank after it would break the joined expression.
        StdAddConcretePages(sheet, "fConcreteMethodsAndOps && ");
        // The condition is the name of a variable from `kNewObjectVars`; renaming that variable
        // means changing this string and the binding row as well, and the compiler checks neither.
        sheet.RegisterPage(new CStdIdiomPage(&sheet, false), "fComparisonOps");
        // The singleton sheets call this helper too, so a change to its pages reaches New Object
        // and both singletons. Variables that its pages use must therefore stand in both
        // `kNewObjectVars` and `kSingletonVars`.
        StdAddObjectPages(sheet);
    });
}

// `SetTables` is not called, so both spans stay empty and the wizard reports zero types and zero
// variables. The null template fits a `Run` that returns 0 without ever reaching the base run or a
// sheet.
CEmptyClassWizard::CEmptyClassWizard(CZrvnStdAddIn* addIn)
    : CStdWizardBase(addIn, kStdWizObjects, "Empty Class",
          "Creates a new Zorvane object with the minimal number of properties.", nullptr)
{}

// Replaces the icon that the Objects category would give. `GetImageIcon` asks for it only when the
// wizard has no icon of the requested size.
unsigned CEmptyClassWizard::CategoryIconId() const
{
    return IDI_STDWIZ_EMPTYCLASS;
}

// Variant 0 selects the plain name, text and template, and any other value the enhanced ones. The
// base is built before the member `variant`, so the choices in the base's arguments read the
// parameter of the same name, not the member.
CSingletonWizard::CSingletonWizard(CZrvnStdAddIn* addIn, int variant)
    : CStdWizardBase(addIn, kStdWizPatterns, variant == 0 ? "Singleton (GoF)" : "Singleton (Enhanced)",
          variant == 0 ? "A singleton is an object for which there is at most once instance.  This wizard creates a "
                         "new class based on the Singleton pattern as described in the \"Gang of Four\" book."
                       : "A singleton is an object for which there is at most once instance.  This wizard creates a "
                         "new singleton object with enhanced features such as reference counting, garbage "
                         "collection, and subclassing.",
          variant == 0 ? "SingletonWizard.dxt" : "SingletonExWizard.dxt"),
      variant(variant)
{
    // Of the shared types, the singletons use `COBJECT_LEVEL` and `OWL_NUMRESPONSEARGS`. Both
    // variants get the same tables; they differ in template, dialog and bindings.
    SetTables(kObjectTypes, kSingletonVars);
}

// The sheet has one page of its own, then the object pages. There are no pages for concrete
// methods or comparison, since the variables behind them are not in `kSingletonVars`.
int CSingletonWizard::DoWizardSheet(CZWizControlContext* controls)
{
    // A data member cannot be captured by name, so its value goes into a local that the lambda
    // copies; the lambda then needs no `this`.
    const int enhanced = variant;
    // Only picture 1 depends on the variant; picture 2 is that of the Patterns category for both.
    return RunStdWizardSheet(controls, variant == 0 ? IDB_STDWIZ_SINGLETON : IDB_STDWIZ_SINGLETONEX,
        IDB_STDWIZ_PATTERNS, [enhanced](CStdWizardSheet& sheet) {
            // Dialog and bindings are chosen as a pair, because the enhanced rows name controls
            // 1115 to 1117, which the plain table leaves out. Swapping only one of the two would
            // leave rows and controls that do not match.
            sheet.RegisterPage(enhanced ? new CStdNewObjectPage(&sheet, IDD_STDWIZ_SINGLETONEX, kSingletonExBindings)
                                        : new CStdNewObjectPage(&sheet, IDD_STDWIZ_SINGLETON, kSingletonBindings));
            StdAddObjectPages(sheet);
        });
}

// The category Patterns decides the icon, while the base class decides the behaviour: as a member
// wizard it runs only for an open class that the host can update and describe, and it gets the
// bodies over that class's members.
CPrototypeWizard::CPrototypeWizard(CZrvnStdAddIn* addIn)
    : CStdMemberWizardBase(addIn, kStdWizPatterns, "Prototype",
          "Adds a method to the current object that allows it to be used as a prototype for creating new object "
          "instances.",
          "Prototype.dxt")
{
    // The empty list means that the wizard declares no types of its own; names such as `ACCESS`
    // and `NY_YES` in its variables must be known from elsewhere.
    SetTables({}, kPrototypeVars);
}

// One page and the Finish page make up the whole sheet.
int CPrototypeWizard::DoWizardSheet(CZWizControlContext* controls)
{
    return RunStdWizardSheet(controls, IDB_STDWIZ_PROTOTYPE, IDB_STDWIZ_PATTERNS, [](CStdWizardSheet& sheet) {
        // The page has no condition attached, and it needs no follower, since none of its answers
        // is derived from another.
        sheet.RegisterPage(new CStdVarsPage(&sheet, IDD_STDWIZ_PROTOTYPE, kPrototypeBindings));
    });
}

// As with Prototype, the category is Patterns but the base is the member wizard's, so `Run` ends
// with a message when the host does not describe the open class.
COwnedObjectWizard::COwnedObjectWizard(CZrvnStdAddIn* addIn)
    : CStdMemberWizardBase(addIn, kStdWizPatterns, "Owned Object",
          "This wizard adds methods to the current Zorvane object to create and manage an object instance (the "
          "\"owned object\") that is owned by the current object.\n\nOptional features include the use of a factory "
          "method to create the owned object and automatic object clean up using a smart pointer.",
          "OwnedObject.dxt")
{
    // Most settings come as a pair of rows: a formula such as `GetMethod`, which reads
    // `$(_GetMethod)`, and a persistent configuration variable `_GetMethod`, which holds the
    // default pattern. With `Name` set to Engine, `Get$(Name)` gives GetEngine and `m_p$(Name)`
    // gives m_pEngine. A new setting of this kind needs both rows, or its formula refers to a name
    // that is not declared.
    SetTables({}, kOwnedObjectVars);
}

// The pages run from the general to the particular: type and name first, since the method names on
// the later pages are built from them, then configuration, standard methods and factory.
int COwnedObjectWizard::DoWizardSheet(CZWizControlContext* controls)
{
    // Picture 2 is the one for members, although the wizard's category, and so its icon, is
    // Patterns.
    return RunStdWizardSheet(controls, IDB_STDWIZ_OWNEDOBJECT, IDB_STDWIZ_MEMBERS, [](CStdWizardSheet& sheet) {
        // The follower is passed by address, so it has to live at least as long as the page; as a
        // constant at namespace scope it does. Its ids and names repeat the first two rows of the
        // bindings.
        sheet.RegisterPage(new CStdVarsPage(&sheet, IDD_STDWIZ_OWNEDOBJECT, kOwnedObjectBindings, &kOwnedNameFollower));
        // The condition `fConfig` is answered on the page before, through control 1004.
        sheet.RegisterPage(new CStdConfigPage(&sheet), "fConfig");
        // Registered without a condition, so this page does not depend on `fConfig` or
        // `fUseFactoryMethod`.
        sheet.RegisterPage(new CStdVarsPage(&sheet, IDD_STDWIZ_STDMETHODS, kStdMethodsBindings));
        // `fUseFactoryMethod` is control 1127 of the first page. `fCreateFactory`, asked here, is
        // a separate answer and does not govern the page.
        sheet.RegisterPage(new CStdFactoryPage(&sheet, IDD_STDWIZ_FACTORY, kFactoryBindings), "fUseFactoryMethod");
    });
}
