// The six member wizards of the standard module: their variables and their
// sheets. Each needs an open class that the host can update.
#include "wizards/stdwiz/stdwizards.h"
#include "wizards/stdwiz/stdwizpages.h"
#include "wizards/stdwiz/stdwizres.h"

namespace {

// ---- Conversion (Cast) Operator

const VARINFO kCastOpVars[] = {
    {nullptr, "CastType", nullptr, kVarP},
    {"ACCESS", "CastAccess", nullptr, 0},
    {"NY", "CastInline", nullptr, 0},
    {"NY_YES", "CastConst", nullptr, 0},
    {"FNTYPE_V", "CastFnType", nullptr, 0},
    {"NY_YES", "CastDeclare", nullptr, 0},
    {"NY_YES", "CastDefine", nullptr, 0},
    {nullptr, "CastBuildTag", nullptr, kVarP},
    {"BOOL", "fSummary", nullptr, 0},
    {nullptr, "ToDo", "//TODO: ", kVarPC},
    {"BOOL_1", "GenToDo", nullptr, kVarPC},
};

// ---- Comparison Operators

const TYPEINFO kCompareTypes[] = {
    {ZWIZ_FT_ENUM, "COMPARE_SEMANTICS", nullptr,
        "STL Container Compatible,Equivalence Category,Ordered Category,Complete,Custom"},
};

// The COMPARE_SEMANTICS row refers to kCompareTypes by name, so the two spellings must stay equal.
// The equal, less and greater operators have the same three rows, a switch and its Inline and
// Const choices, while InlineComplementaryOps stands once for the whole table.
const VARINFO kComparisonVars[] = {
    {"BOOL", "OpEqual", nullptr, 0},
    {"NY", "OpEqualInline", nullptr, 0},
    {"NY_YES", "OpEqualConst", nullptr, 0},
    {"BOOL", "OpLess", nullptr, 0},
    {"NY", "OpLessInline", nullptr, 0},
    {"NY_YES", "OpLessConst", nullptr, 0},
    {"BOOL", "OpGreater", nullptr, 0},
    {"NY", "OpGreaterInline", nullptr, 0},
    {"NY_YES", "OpGreaterConst", nullptr, 0},
    {"BOOL", "InlineComplementaryOps", nullptr, 0},
    {"COMPARE_SEMANTICS", "CompareSemantics", nullptr, 0},
    {"BOOL", "fSummary", nullptr, 0},
    {nullptr, "ToDo", "//TODO: ", kVarPC},
    {"BOOL_1", "GenToDo", nullptr, kVarPC},
};

// ---- Concrete Methods & Operators

const TYPEINFO kConcreteTypes[] = {
    {ZWIZ_FT_ENUM, "CONCRETE_SEMANTICS", nullptr, "Concrete (Copyable),Non-Copyable,Custom"},
};

// The first rows switch each member on or disable it; the rows after fSummary hold the details,
// one prefix per member. The two constructors have an Explicit row and no FnType row, because a
// C++ constructor cannot be virtual; the assignment operator and the destructor have it the other
// way round. DtorFnType carries the text "Virtual", where the other detail rows carry none.
// CONCRETE_SEMANTICS must match the name in kConcreteTypes.
const VARINFO kConcreteVars[] = {
    {"BOOL", "DefCtor", nullptr, 0},
    {"BOOL", "CopyCtor", nullptr, 0},
    {"BOOL", "AssignOp", nullptr, 0},
    {"BOOL", "Dtor", nullptr, 0},
    {"BOOL", "DisableDefCtor", nullptr, 0},
    {"BOOL", "DisableCopyCtor", nullptr, 0},
    {"BOOL", "DisableAssignOp", nullptr, 0},
    {"CONCRETE_SEMANTICS", "ConcreteSemantics", nullptr, 0},
    {"BOOL", "fSummary", nullptr, 0},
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
    {nullptr, "ToDo", "//TODO: ", kVarPC},
    {"BOOL_1", "GenToDo", nullptr, kVarPC},
};

// ---- Property (Get/Set)

const VARINFO kGetSetVars[] = {
    {nullptr, "Name", nullptr, kVarP},
    {nullptr, "Type", "int", kVarP},
    {nullptr, "Hungarian", "", kVarP},
    {"BOOL_1", "fData", nullptr, kVarP},
    {"BOOL_1", "fGet", nullptr, kVarP},
    {"BOOL_1", "fSet", nullptr, kVarP},
    {"BOOL", "fConfig", nullptr, kVarP},
    {"BOOL", "fSummary", nullptr, 0},
    {nullptr, "DataName", "$(_DataName)", kVarF},
    {nullptr, "DataDecl", "$(_DataDecl)", kVarF},
    {nullptr, "DataComment", "$(_DataComment)", kVarF},
    {"ACCESS_PRIV", "DataAccess", nullptr, 0},
    {nullptr, "DataInitializer", nullptr, 0},
    {nullptr, "GetMethod", "$(_GetMethod)", kVarF},
    {"ACCESS", "GetAccess", nullptr, 0},
    {"NY_YES", "GetConst", nullptr, 0},
    {"NY", "GetInline", nullptr, 0},
    {"FNTYPE_V", "GetFnType", nullptr, 0},
    {nullptr, "GetType", "$(_GetType)", kVarF},
    {nullptr, "SetMethod", "$(_SetMethod)", kVarF},
    {"ACCESS", "SetAccess", nullptr, 0},
    {"NY", "SetInline", nullptr, 0},
    {"FNTYPE_V", "SetFnType", nullptr, 0},
    {nullptr, "SetParmName", "$(_SetParmName)", kVarF},
    {nullptr, "SetParmDecl", "$(_SetParmDecl)", kVarF},
    {nullptr, "_DataName", "m_$(Hungarian)$(Name)", kVarPC},
    {nullptr, "_DataDecl", "$(Type) $(DataName)", kVarPC},
    {nullptr, "_DataComment", "current value of $(Name) property", kVarPC},
    {nullptr, "_GetMethod", "Get$(Name)", kVarPC},
    {nullptr, "_GetType", "$(Type)", kVarPC},
    {nullptr, "_SetMethod", "Set$(Name)", kVarPC},
    {nullptr, "_SetParmName", "$(Hungarian)$(Name)_", kVarPC},
    {nullptr, "_SetParmDecl", "$(Type) $(SetParmName)", kVarPC},
    // The variables every wizard has for its template's to-do comments.
    {nullptr, "ToDo", "//TODO: ", kVarPC},
    {"BOOL_1", "GenToDo", nullptr, kVarPC},
};

// ---- Global Function and Member Function

const VARINFO kGlobalFnVars[] = {
    {nullptr, "Name", nullptr, kVarP},
    {nullptr, "ReturnType", nullptr, kVarP},
    {"NY", "Const", nullptr, kVarP},
    {"NY", "ExternC", nullptr, kVarP},
    {"NY", "Inline", nullptr, kVarP},
    {"NY", "Static", nullptr, kVarP},
    {"TEXT", "Parameters", nullptr, kVarP},
    {nullptr, "CallType", nullptr, kVarP},
    {nullptr, "BuildTag", nullptr, kVarP},
    {"TEXT", "Exceptions", nullptr, kVarP},
    {"TEXT", "Description", nullptr, 0},
    {"TEXT", "SampleCode", nullptr, 0},
    {"NY_YES", "Declare", nullptr, 0},
    {"NY_YES", "Define", nullptr, 0},
    {"BOOL_1", "fDescription", nullptr, kVarP},
    {"BOOL", "fSampleCode", nullptr, kVarP},
    {"BOOL", "fExceptions", nullptr, kVarP},
    {"BOOL", "fSummary", nullptr, 0},
    {"TEXT", "DxParameters", nullptr, 0},
    {"TEXT", "DisplayParameters", nullptr, 0},
    {"TEXT", "NamedParameters", nullptr, 0},
    {"TEXT", "DxExceptions", nullptr, 0},
    {"TEXT", "DisplayExceptions", nullptr, 0},
    {nullptr, "ToDo", "// TODO: ", kVarPC},
    {"BOOL_1", "GenToDo", nullptr, kVarPC},
};

// This table and kGlobalFnVars must both hold the names that the shared pages of AddFunctionPages
// bind: Declare, Define, CallType, BuildTag, Exceptions, Description, SampleCode and the three
// switches fDescription, fSampleCode and fExceptions. A rename in one table therefore needs the
// same rename in the other and in the bindings. The Dx, Display and Named rows correspond to the
// three texts of TZWizParsedList; exceptions have no Named row.
const VARINFO kMemberFnVars[] = {
    {nullptr, "Name", nullptr, kVarP},
    {nullptr, "ReturnType", nullptr, kVarP},
    {"NY", "Inline", nullptr, kVarP},
    {"NY", "Const", nullptr, kVarP},
    {"ACCESS", "Access", nullptr, kVarP},
    {"FNTYPE", "FnType", nullptr, kVarP},
    {"TEXT", "Parameters", nullptr, kVarP},
    {nullptr, "CallType", nullptr, kVarP},
    {nullptr, "BuildTag", nullptr, kVarP},
    {"TEXT", "Exceptions", nullptr, kVarP},
    {"TEXT", "Description", nullptr, 0},
    {"TEXT", "SampleCode", nullptr, 0},
    {"NY_YES", "Declare", nullptr, 0},
    {"NY_YES", "Define", nullptr, 0},
    {"BOOL_1", "fDescription", nullptr, kVarP},
    {"BOOL", "fSampleCode", nullptr, kVarP},
    {"BOOL", "fExceptions", nullptr, kVarP},
    {"BOOL", "fSummary", nullptr, 0},
    {"TEXT", "DxParameters", nullptr, 0},
    {"TEXT", "DisplayParameters", nullptr, 0},
    {"TEXT", "NamedParameters", nullptr, 0},
    {"TEXT", "DxExceptions", nullptr, 0},
    {"TEXT", "DisplayExceptions", nullptr, 0},
    {nullptr, "ToDo", "//TODO: ", kVarPC},
    {"BOOL_1", "GenToDo", nullptr, kVarPC},
};

// clang-format off
const TStdBinding kPropertyBindings[] = {
    {1012, "Name", 1}, {1010, "Type", 1}, {1016, "Hungarian", 0}, {1001, "fData", 0}, {1002, "fGet", 0},
    {1003, "fSet", 0}, {1004, "fConfig", 0}, {0, nullptr, 0}};
// Control ids have a meaning only within one dialog: 1012 is bound to Name, GetMethod and
// SetMethod on three property pages, and 1015 to DataAccess, GetAccess and SetAccess. A table must
// therefore stay with the dialog template it is registered with.
const TStdBinding kPropertyDataBindings[] = {
    {1018, "DataName", 1}, {1006, "DataDecl", 1}, {1008, "DataComment", 0}, {1007, "DataInitializer", 0},
    {1015, "DataAccess", 0}, {0, nullptr, 0}};
// GetMethod and GetType begin as patterns in kGetSetVars: with Name "Count" and Type "int",
// $(_GetMethod) leads to Get$(Name) and so to "GetCount", and $(_GetType) leads to "int".
const TStdBinding kPropertyGetBindings[] = {
    {1012, "GetMethod", 1}, {1015, "GetAccess", 0}, {1000, "GetConst", 0}, {1013, "GetInline", 0},
    {1014, "GetFnType", 0}, {1011, "GetType", 1}, {0, nullptr, 0}};
// With Name "Count", Hungarian "n" and Type "int", the patterns of kGetSetVars give the method
// "SetCount", the parameter name "nCount_" and the parameter declaration "int nCount_".
const TStdBinding kPropertySetBindings[] = {
    {1012, "SetMethod", 1}, {1015, "SetAccess", 0}, {1013, "SetInline", 0}, {1014, "SetFnType", 0},
    {1009, "SetParmName", 1}, {1017, "SetParmDecl", 1}, {0, nullptr, 0}};
// There is no row for a function name, since a C++ conversion operator is named by its target
// type, which CastType holds.
const TStdBinding kCastBindings[] = {
    {1011, "CastType", 1}, {1015, "CastAccess", 0}, {1076, "CastFnType", 0}, {1013, "CastInline", 0},
    {1000, "CastConst", 0}, {1105, "CastDeclare", 0}, {1079, "CastDefine", 0}, {1107, "CastBuildTag", 0},
    {0, nullptr, 0}};
// Static and ExternC appear here in place of the Const, Access and FnType rows of the member
// function, which apply only to functions of a class.
const TStdBinding kGlobalFnBindings[] = {
    {1012, "Name", 1}, {1011, "ReturnType", 1}, {1072, "Parameters", 0}, {1013, "Inline", 0}, {1082, "Static", 0},
    {1084, "ExternC", 0}, {0, nullptr, 0}};
// Name, ReturnType, Parameters and Inline keep the ids they have in kGlobalFnBindings; the other
// three rows are specific to members.
const TStdBinding kMemberFnBindings[] = {
    {1012, "Name", 1}, {1011, "ReturnType", 1}, {1072, "Parameters", 0}, {1013, "Inline", 0}, {1000, "Const", 0},
    {1015, "Access", 0}, {1076, "FnType", 0}, {0, nullptr, 0}};
// The first three rows are the switches that AddFunctionPages names again as page conditions.
// Renaming one means changing it here, in that function and in both function variable tables.
const TStdBinding kAdvancedFnBindings[] = {
    {1112, "fExceptions", 0}, {1075, "fDescription", 0}, {1111, "fSampleCode", 0}, {1105, "Declare", 0},
    {1079, "Define", 0}, {1077, "CallType", 0}, {1107, "BuildTag", 0}, {0, nullptr, 0}};
// Id 1072 is bound to Parameters on the function pages and to Exceptions here, so the dialog
// decides which list is meant.
const TStdBinding kExceptionsBindings[] = {{1072, "Exceptions", 0}, {0, nullptr, 0}};
// On this page 1075 holds the description text, whereas on the advanced page the same id is the
// fDescription switch; exchanging the two tables would bind a text variable to a switch.
const TStdBinding kDescriptionBindings[] = {{1075, "Description", 0}, {0, nullptr, 0}};
// Differs from kDescriptionBindings only in the variable, which is what keeps the two texts apart.
const TStdBinding kSampleCodeBindings[] = {{1075, "SampleCode", 0}, {0, nullptr, 0}};
// clang-format on
const TStdFollower kDataFollower = {1018, "DataName", 1006, "DataDecl"};
// The declaration contains the name, as kGetSetVars builds SetParmDecl from $(Type) and
// $(SetParmName), so the two fields are paired here. The ids and names must equal the rows of
// kPropertySetBindings.
const TStdFollower kSetParmFollower = {1009, "SetParmName", 1017, "SetParmDecl"};

// The pages after a function page, shared by the global and the member
// function: the advanced properties, then the exceptions, the description
// and the sample code as chosen there.
void AddFunctionPages(CStdWizardSheet& sheet)
{
    // This page has no condition and comes before the three below, because it binds the switches
    // on which they depend.
    sheet.RegisterPage(new CStdAdvancedFnPage(&sheet, IDD_STDWIZ_ADVANCED_FN, kAdvancedFnBindings));
    // The last argument names the switch variable that decides whether the page takes part. The
    // "Exceptions" given to the list page must be the name bound in kExceptionsBindings.
    sheet.RegisterPage(
        new CStdListPage(&sheet, IDD_STDWIZ_EXCEPTIONS, kExceptionsBindings, "Exceptions"), "fExceptions");
    sheet.RegisterPage(new CStdTextPage(&sheet, IDD_STDWIZ_DESCRIPTION, kDescriptionBindings), "fDescription");
    sheet.RegisterPage(new CStdTextPage(&sheet, IDD_STDWIZ_SAMPLECODE, kSampleCodeBindings), "fSampleCode");
}

}  // namespace

CCastOpWizard::CCastOpWizard(CZrvnStdAddIn* addIn)
    : CStdMemberWizardBase(addIn, kStdWizMembers, "Conversion (Cast) Operator",
          "Adds a new conversion (cast) operator to the current class.", "CastOpWizard.dxt")
{
    // The type table is empty, so the type names used in kCastOpVars, such as ACCESS and FNTYPE_V,
    // must already be known to the control context when the variables are added. The variable
    // table has static storage and outlives the wizard's use of it.
    SetTables({}, kCastOpVars);
}

// Called from RunWizardDialog after the variables are declared and loaded; the result returned
// here decides there whether they are saved.
int CCastOpWizard::DoWizardSheet(CZWizControlContext* controls)
{
    // The callback captures nothing and only fills the sheet, so whatever a page needs has to come
    // from the sheet or from the static tables above.
    return RunStdWizardSheet(controls, IDB_STDWIZ_CAST, IDB_STDWIZ_MEMBERS,
        [](CStdWizardSheet& sheet) { sheet.RegisterPage(new CStdVarsPage(&sheet, IDD_STDWIZ_CAST, kCastBindings)); });
}

CComparisonOpsWizard::CComparisonOpsWizard(CZrvnStdAddIn* addIn)
    : CStdMemberWizardBase(addIn, kStdWizMembers, "Comparison Operators",
          "Adds one or more comparison operators to the current class.", "ComparisonOpsWizard.dxt")
{
    // Both tables belong together: without kCompareTypes the CompareSemantics row would name a
    // type that this wizard does not supply.
    SetTables(kCompareTypes, kComparisonVars);
}

int CComparisonOpsWizard::DoWizardSheet(CZWizControlContext* controls)
{
    // The page receives no binding table, so a change to a name in kComparisonVars has to be
    // checked against CStdIdiomPage itself.
    return RunStdWizardSheet(controls, IDB_STDWIZ_COMPARISON, IDB_STDWIZ_MEMBERS,
        [](CStdWizardSheet& sheet) { sheet.RegisterPage(new CStdIdiomPage(&sheet, false)); });
}

CConcreteMethodsAndOpsWizard::CConcreteMethodsAndOpsWizard(CZrvnStdAddIn* addIn)
    : CStdMemberWizardBase(addIn, kStdWizMembers, "Concrete Methods & Operators",
          "Adds constructors, assignment operator, and/or destructor based on desired semantic idiom.",
          "ConcreteMethodsAndOpsWizard.dxt")
{
    SetTables(kConcreteTypes, kConcreteVars);
}

int CConcreteMethodsAndOpsWizard::DoWizardSheet(CZWizControlContext* controls)
{
    // The pages are added by StdAddConcretePages and not listed here, so names in kConcreteVars
    // must be kept in step with that function.
    return RunStdWizardSheet(controls, IDB_STDWIZ_CONCRETE, IDB_STDWIZ_MEMBERS,
        [](CStdWizardSheet& sheet) { StdAddConcretePages(sheet, ""); });
}

CGetSetWizard::CGetSetWizard(CZrvnStdAddIn* addIn)
    : CStdMemberWizardBase(addIn, kStdWizMembers, "Property (Get/Set)",
          "Adds a new property with optional get (accessor) and and set (mutator) methods.", "GetSetWizard.dxt")
{
    // Eight texts of kGetSetVars have two rows, a field such as DataName and its pattern
    // _DataName. The patterns refer to the fields and not to other patterns: _DataDecl uses
    // $(DataName), so changing the name to "m_total" with Type "int" makes the pattern give "int
    // m_total".
    SetTables({}, kGetSetVars);
}

int CGetSetWizard::DoWizardSheet(CZWizControlContext* controls)
{
    return RunStdWizardSheet(controls, IDB_STDWIZ_PROPERTY, IDB_STDWIZ_MEMBERS, [](CStdWizardSheet& sheet) {
        // The first page binds fData, fGet, fSet and fConfig, the conditions of the four pages
        // after it, and also Name, Type and Hungarian, from which their texts are derived. It has
        // to stay first and unconditional.
        sheet.RegisterPage(new CStdVarsPage(&sheet, IDD_STDWIZ_PROPERTY, kPropertyBindings));
        sheet.RegisterPage(new CStdConfigPage(&sheet), "fConfig");
        // The follower names controls 1018 and 1006, which exist in this page's own bindings; a
        // follower of another page would not match.
        sheet.RegisterPage(
            new CStdVarsPage(&sheet, IDD_STDWIZ_PROPERTY_DATA, kPropertyDataBindings, &kDataFollower), "fData");
        sheet.RegisterPage(new CStdVarsPage(&sheet, IDD_STDWIZ_PROPERTY_GET, kPropertyGetBindings), "fGet");
        sheet.RegisterPage(
            new CStdVarsPage(&sheet, IDD_STDWIZ_PROPERTY_SET, kPropertySetBindings, &kSetParmFollower), "fSet");
    });
}

CGlobalFnWizard::CGlobalFnWizard(CZrvnStdAddIn* addIn)
    : CStdMemberWizardBase(addIn, kStdWizMembers, "Global Function",
          "This wizard creates a new C or C++ function and adds it to the current Zorvane object.\n",
          "GlobalFnWizard.dxt")
{
    SetTables({}, kGlobalFnVars);
}

int CGlobalFnWizard::DoWizardSheet(CZWizControlContext* controls)
{
    return RunStdWizardSheet(controls, IDB_STDWIZ_GLOBALFN, IDB_STDWIZ_MEMBERS, [](CStdWizardSheet& sheet) {
        // A list page is used because Parameters holds several items in the form listparser.h
        // describes: "int a, // first" followed by a line "int b" is two items, with the comment
        // belonging to "int a" and the names "a" and "b". The name "Parameters" must match the row
        // in kGlobalFnBindings.
        sheet.RegisterPage(new CStdListPage(&sheet, IDD_STDWIZ_GLOBALFN, kGlobalFnBindings, "Parameters"));
        // Added after the function page, so the signature is asked for before the advanced
        // properties and the optional texts.
        AddFunctionPages(sheet);
    });
}

CMemberFunctionWizard::CMemberFunctionWizard(CZrvnStdAddIn* addIn)
    : CStdMemberWizardBase(addIn, kStdWizMembers, "Member Function", "Adds a new member function to the current class.",
          "MemberFunctionWizard.dxt")
{
    SetTables({}, kMemberFnVars);
}

int CMemberFunctionWizard::DoWizardSheet(CZWizControlContext* controls)
{
    return RunStdWizardSheet(controls, IDB_STDWIZ_MEMBERFN, IDB_STDWIZ_MEMBERS, [](CStdWizardSheet& sheet) {
        // Unlike the page of the global function, this one is given neither a dialog id nor the
        // name of the list variable; the bindings are all that this wizard passes to it.
        sheet.RegisterPage(new CStdMemberFnPage(&sheet, kMemberFnBindings));
        // The same four pages as for a global function, working here on the rows of kMemberFnVars;
        // a change to AddFunctionPages affects both wizards.
        AddFunctionPages(sheet);
    });
}
