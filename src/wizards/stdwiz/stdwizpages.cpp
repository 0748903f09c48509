// The shared pages of the standard wizards: table-bound variables with the
// name follower, the configuration page, and the idiom pages.
#include "wizards/stdwiz/stdwizpages.h"

#include <cctype>

#include "ui/combobox.h"
#include "ui/ctrlnotify.h"
#include "ui/dataexchange.h"
#include "ui/listbox.h"
#include "wizards/listparser.h"
#include "wizards/stdwiz/stdwizres.h"

// ---- Name follower

int StdFollowName(CWnd* page, CZWizControlContext* controls, const TStdFollower& follower)
{
    auto* dialog = static_cast<CDialog*>(page);
    const std::string name = dialog->GetDlgItemText(follower.nameId);
    const std::string shown = dialog->GetDlgItemText(follower.dependentId);
    // This test must run before the new name is stored, because the variable then still expands
    // with the old name. If the box shows "GetFoo" and the variable also gives "GetFoo", the box
    // was not edited and may be refilled. Other text counts as the user's own, and nothing is
    // changed.
    if (shown != controls->GetVarValue(follower.dependentVar, 1))
        return 0;
    controls->SetVarValue(follower.nameVar, name.c_str(), 1);
    // The variable is read a second time because its expansion can now contain the name just
    // stored.
    dialog->SetDlgItemText(follower.dependentId, controls->GetVarValue(follower.dependentVar, 1).c_str());
    return 1;
}

// ---- Variables page

CStdVarsPage::CStdVarsPage(
    CStdWizardSheet* sheet, UINT templateId, const TStdBinding* bindings, const TStdFollower* follower)
    : CStdWizardPage(sheet, templateId), bindings(bindings), follower(follower)
{}

// One table serves both directions, as pDX tells DDX_Var whether to load or save. A null table
// binds nothing, and entries after the first control id 0 are not reached.
void CStdVarsPage::DoDataExchange(CDataExchange* pDX)
{
    for (const TStdBinding* b = bindings; b != nullptr && b->controlId != 0; ++b)
        DDX_Var(pDX, b->controlId, b->var, b->required);
}

BOOL CStdVarsPage::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (follower != nullptr && HIWORD(wParam) == EN_CHANGE && static_cast<int>(LOWORD(wParam)) == follower->nameId)
        StdFollowName(this, Controls(), *follower);
    return CStdWizardPage::OnCommand(wParam, lParam);
}

// ---- List and function pages

CStdListPage::CStdListPage(CStdWizardSheet* sheet, UINT templateId, const TStdBinding* bindings, const char* listVar)
    : CStdVarsPage(sheet, templateId, bindings), listVar(listVar)
{}

void CStdListPage::DoDataExchange(CDataExchange* pDX)
{
    // The base exchange comes first because on saving it puts the edited text into the list
    // variable, which the parser then reads. In the other order the derived variables would
    // describe the text from before the edit.
    CStdVarsPage::DoDataExchange(pDX);
    if (!pDX->m_bSaveAndValidate)
        return;
    const TZWizParsedList parsed = ZWizParseList(Controls()->GetVarValue(listVar, 1));
    // The target names are joined at run time: with listVar "Parameters" the three results go to
    // "DxParameters", "DisplayParameters" and "NamedParameters".
    Controls()->SetVarValue((std::string("Dx") + listVar).c_str(), parsed.dx.c_str(), 0);
    Controls()->SetVarValue((std::string("Display") + listVar).c_str(), parsed.display.c_str(), 0);
    Controls()->SetVarValue((std::string("Named") + listVar).c_str(), parsed.names.c_str(), 0);
}

CStdMemberFnPage::CStdMemberFnPage(CStdWizardSheet* sheet, const TStdBinding* bindings)
    : CStdListPage(sheet, IDD_STDWIZ_MEMBERFN, bindings, "Parameters")
{}

BOOL CStdMemberFnPage::OnInitDialog()
{
    BOOL result = CStdListPage::OnInitDialog();
    EnableConst();
    return result;
}

BOOL CStdMemberFnPage::OnCommand(WPARAM wParam, LPARAM lParam)
{
    BOOL result = CStdListPage::OnCommand(wParam, lParam);
    if (HIWORD(wParam) == CBN_SELCHANGE && static_cast<int>(LOWORD(wParam)) == IDC_STDWIZ_FNTYPE)
        EnableConst();
    return result;
}

void CStdMemberFnPage::EnableConst()
{
    // With no selection `text` stays empty, which differs from "Static", so the box is enabled.
    // The comparison is exact, so a differently cased list text would leave the box enabled as
    // well.
    auto* type = static_cast<CComboBox*>(GetDlgItem(IDC_STDWIZ_FNTYPE));
    std::string text;
    if (type->GetCurSel() >= 0)
        type->GetLBText(type->GetCurSel(), text);
    GetDlgItem(IDC_STDWIZ_CONST)->EnableWindow(text != "Static");
}

BOOL CStdAdvancedFnPage::OnInitDialog()
{
    BOOL result = CStdVarsPage::OnInitDialog();
    CWnd* more = GetDlgItem(IDC_STDWIZ_ADVANCED_MORE);
    more->ShowWindow(SW_HIDE);
    // Hiding and disabling are separate states of a window: a button that is only hidden can still
    // answer to its mnemonic in a Windows dialog.
    more->EnableWindow(FALSE);
    return result;
}

// ---- Factory method page

void CStdFactoryPage::DoDataExchange(CDataExchange* pDX)
{
    CStdVarsPage::DoDataExchange(pDX);
    EnableFactoryControls();
}

BOOL CStdFactoryPage::OnCommand(WPARAM wParam, LPARAM lParam)
{
    BOOL result = CStdVarsPage::OnCommand(wParam, lParam);
    if (HIWORD(wParam) == BN_CLICKED && static_cast<int>(LOWORD(wParam)) == IDC_STDWIZ_CREATE_FACTORY)
        EnableFactoryControls();
    return result;
}

void CStdFactoryPage::EnableFactoryControls()
{
    const BOOL on = IsDlgButtonChecked(IDC_STDWIZ_CREATE_FACTORY) == 1;
    // The controls are walked by position, not by id, because the labels in the factory dialog all
    // carry id -1 and cannot be told apart. The group box must therefore stay after the controls
    // it governs. Counting from 0, the template has the create box at 2 and the group box at 8, so
    // positions 3 to 8 are switched.
    const int first = FindControlIndex(IDC_STDWIZ_CREATE_FACTORY) + 1;
    const int last = FindControlIndex(IDC_STDWIZ_FACTORY_GROUP);
    // An index of -1 for the create box would make `first` 0; the first > 0 test then stops the
    // loop, so that no unrelated control is switched.
    for (int index = first; first > 0 && index <= last; ++index) {
        if (CWnd* control = GetControl(index))
            control->EnableWindow(on);
    }
}

// ---- Configuration page

BEGIN_MESSAGE_MAP(CStdConfigPage, CStdWizardPage)
ON_LBN_SELCHANGE(IDC_STDWIZ_CONFIG_LIST, OnSelChange)
ON_BN_CLICKED(IDC_STDWIZ_CONFIG_RESET, OnResetAll)
END_MESSAGE_MAP()

std::string CStdConfigPage::LabelOf(const std::string& name)
{
    // For `_GetMethod` the underscore gives "Default", G adds a space and itself, the small
    // letters are copied, and M adds the next space. A later underscore is dropped: `Get_Method`
    // gives "Get Method". Capitals in a row are set apart, so `ABName` becomes "A B Name".
    std::string label;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        if (c == '_') {
            if (label.empty())
                label = "Default";
            continue;
        }
        // The cast is needed because std::isupper is undefined for negative values other than EOF,
        // which a plain char can hold.
        if (i > 0 && std::isupper(static_cast<unsigned char>(c)))
            label += ' ';
        label += c;
    }
    return label;
}

CListBox* CStdConfigPage::List()
{
    return static_cast<CListBox*>(GetDlgItem(IDC_STDWIZ_CONFIG_LIST));
}

BOOL CStdConfigPage::OnInitDialog()
{
    BOOL result = CStdWizardPage::OnInitDialog();
    CZWizControlVars& vars = Controls()->GetControlVars();
    // FindNext takes no position, so the walk is kept in the variables object; the loop body must
    // not start a second walk there.
    for (CZWizControlVar* var = vars.FindFirst(); var != nullptr; var = vars.FindNext()) {
        if (!var->IsConfig())
            continue;
        // The template gives the list box the sort style, so a new line can land anywhere. The
        // data must go to the index that AddString answers, not to a running count.
        const int index = List()->AddString(LabelOf(var->GetName()).c_str());
        List()->SetItemData(index, reinterpret_cast<DWORD_PTR>(var));
    }
    List()->SetCurSel(-1);
    selected = -1;
    return result;
}

void CStdConfigPage::DoDataExchange(CDataExchange* pDX)
{
    // Leaving the page keeps what was typed for the selected variable.
    if (pDX->m_bSaveAndValidate)
        StoreEdit();
}

void CStdConfigPage::StoreEdit()
{
    if (selected < 0)
        return;
    auto* var = reinterpret_cast<CZWizControlVar*>(List()->GetItemData(selected));
    Controls()->SetVarValue(var->GetName().c_str(), GetDlgItemText(IDC_STDWIZ_CONFIG_VALUE).c_str(), 1);
}

void CStdConfigPage::ShowSelected()
{
    std::string value;
    if (selected >= 0) {
        auto* var = reinterpret_cast<CZWizControlVar*>(List()->GetItemData(selected));
        value = Controls()->GetVarValue(var->GetName().c_str(), 1);
    }
    SetDlgItemText(IDC_STDWIZ_CONFIG_VALUE, value.c_str());
}

void CStdConfigPage::OnSelChange()
{
    // Storing must come before `selected` changes, or the old text would be written to the newly
    // chosen variable; showing must come after it.
    StoreEdit();
    selected = List()->GetCurSel();
    ShowSelected();
}

void CStdConfigPage::OnResetAll()
{
    Controls()->ResetVars(ZWIZ_VAR_CONFIG);
    // Text typed but not yet stored is dropped by a reset. The edit must be refilled here, because
    // otherwise its old text would be stored again when the page is left or another line is
    // chosen.
    ShowSelected();
}

// ---- Idiom pages

namespace {

// clang-format off
const IDIOM_CTRL kStlCompatible[] = {
    {1051, IDIOM_TICKED}, {1054, IDIOM_ANY}, {1057, IDIOM_TICKED}, {1052, IDIOM_TICKED}, {1055, IDIOM_ANY},
    {1062, IDIOM_TICKED}, {1053, IDIOM_CLEAR}, {1056, IDIOM_ANY}, {1059, IDIOM_ANY}, {1061, IDIOM_CLEAR}, {0, 0}};
// Differs from kStlCompatible in three boxes: 1053, 1059 and 1061 are ticked here. In all four
// comparison tables the inline boxes 1054, 1055 and 1056 are IDIOM_ANY, so they do not tell the
// idioms apart.
const IDIOM_CTRL kComplete[] = {
    {1051, IDIOM_TICKED}, {1054, IDIOM_ANY}, {1057, IDIOM_TICKED}, {1052, IDIOM_TICKED}, {1055, IDIOM_ANY},
    {1062, IDIOM_TICKED}, {1053, IDIOM_TICKED}, {1056, IDIOM_ANY}, {1059, IDIOM_TICKED}, {1061, IDIOM_TICKED}, {0, 0}};
const IDIOM_CTRL kEquivalence[] = {
    {1051, IDIOM_TICKED}, {1054, IDIOM_ANY}, {1057, IDIOM_TICKED}, {1052, IDIOM_CLEAR}, {1055, IDIOM_ANY},
    {1062, IDIOM_ANY}, {1053, IDIOM_CLEAR}, {1056, IDIOM_ANY}, {1059, IDIOM_ANY}, {1061, IDIOM_TICKED}, {0, 0}};
const IDIOM_CTRL kOrdered[] = {
    {1051, IDIOM_CLEAR}, {1054, IDIOM_ANY}, {1057, IDIOM_ANY}, {1052, IDIOM_TICKED}, {1055, IDIOM_ANY},
    {1062, IDIOM_TICKED}, {1053, IDIOM_TICKED}, {1056, IDIOM_ANY}, {1059, IDIOM_TICKED}, {1061, IDIOM_TICKED}, {0, 0}};
const IDIOM_DESC kComparisonIdioms[] = {
    {"STL Container Compatible", kStlCompatible}, {"Complete", kComplete},
    {"Equivalence Category", kEquivalence}, {"Ordered Category", kOrdered}, {nullptr, nullptr}};

const IDIOM_CTRL kCopyable[] = {
    {1102, IDIOM_TICKED}, {1104, IDIOM_CLEAR}, {1079, IDIOM_TICKED}, {1087, IDIOM_CLEAR},
    {1103, IDIOM_TICKED}, {1088, IDIOM_CLEAR}, {1081, IDIOM_TICKED}, {0, 0}};
// Has the same boxes in the same order as kCopyable; only the three disabling boxes 1104, 1087 and
// 1088 change from clear to ticked.
const IDIOM_CTRL kNonCopyable[] = {
    {1102, IDIOM_TICKED}, {1104, IDIOM_TICKED}, {1079, IDIOM_TICKED}, {1087, IDIOM_TICKED},
    {1103, IDIOM_TICKED}, {1088, IDIOM_TICKED}, {1081, IDIOM_TICKED}, {0, 0}};
const IDIOM_DESC kConcreteIdioms[] = {
    {"Concrete (Copyable)", kCopyable}, {"Non-Copyable", kNonCopyable}, {nullptr, nullptr}};
// clang-format on

// A box of the page and the box that enables it.
struct TEnabling {
    int controlId;
    int whileTicked;
};
const TEnabling kComparisonEnabling[] = {
    {1054, 1051}, {1057, 1051}, {1055, 1052}, {1062, 1052}, {1056, 1053}, {1059, 1053}};
const TEnabling kConcreteEnabling[] = {{1104, 1102}, {1087, 1079}, {1088, 1103}};

}  // namespace

// clang-format off
const TStdBinding kStdComparisonBindings[] = {
    {1050, "CompareSemantics", 0}, {1051, "OpEqual", 0}, {1054, "OpEqualInline", 0}, {1057, "OpEqualConst", 0},
    {1052, "OpLess", 0}, {1055, "OpLessInline", 0}, {1062, "OpLessConst", 0}, {1053, "OpGreater", 0},
    {1056, "OpGreaterInline", 0}, {1059, "OpGreaterConst", 0}, {1061, "InlineComplementaryOps", 0}, {0, nullptr, 0}};
// Control ids are unique only within one dialog: 1079 is `CopyCtor` here but the "define" box on
// the four detail pages, and 1087 and 1088 return on the MFC page. A table must be used with its
// own template.
const TStdBinding kStdConcreteBindings[] = {
    {1050, "ConcreteSemantics", 0}, {1102, "DefCtor", 0}, {1079, "CopyCtor", 0}, {1103, "AssignOp", 0},
    {1081, "Dtor", 0}, {1104, "DisableDefCtor", 0}, {1087, "DisableCopyCtor", 0}, {1088, "DisableAssignOp", 0},
    {0, nullptr, 0}};
const TStdBinding kStdDefCtorBindings[] = {
    {1015, "DefCtorAccess", 0}, {1013, "DefCtorInline", 0}, {1065, "DefCtorExplicit", 0},
    {1105, "DefCtorDeclare", 0}, {1079, "DefCtorDefine", 0}, {1107, "DefCtorBuildTag", 0}, {0, nullptr, 0}};
const TStdBinding kStdCopyCtorBindings[] = {
    {1015, "CopyCtorAccess", 0}, {1013, "CopyCtorInline", 0}, {1065, "CopyCtorExplicit", 0},
    {1105, "CopyCtorDeclare", 0}, {1079, "CopyCtorDefine", 0}, {1107, "CopyCtorBuildTag", 0}, {0, nullptr, 0}};
const TStdBinding kStdAssignOpBindings[] = {
    {1015, "AssignOpAccess", 0}, {1076, "AssignOpFnType", 0}, {1013, "AssignOpInline", 0},
    {1105, "AssignOpDeclare", 0}, {1079, "AssignOpDefine", 0}, {1107, "AssignOpBuildTag", 0}, {0, nullptr, 0}};
const TStdBinding kStdDtorBindings[] = {
    {1015, "DtorAccess", 0}, {1076, "DtorFnType", 0}, {1013, "DtorInline", 0},
    {1105, "DtorDeclare", 0}, {1079, "DtorDefine", 0}, {1107, "DtorBuildTag", 0}, {0, nullptr, 0}};
const TStdBinding kStdMfcBindings[] = {
    {1109, "MfcStdAfx", 0}, {1086, "MfcMessageMap", 0}, {1087, "MfcClassWizard", 0}, {1088, "MfcCObjectLevel", 0},
    {0, nullptr, 0}};
const TStdBinding kStdOwlBindings[] = {{1096, "OwlResponseTable", 0}, {1092, "OwlNumResponseArgs", 0}, {0, nullptr, 0}};
const TStdBinding kStdAdvancedObjectBindings[] = {
    {1047, "Keywords", 0}, {1048, "SourceFile", 0}, {1049, "HeaderFile", 0}, {1045, "Owner", 0},
    {1046, "Modifier", 0}, {0, nullptr, 0}};
// clang-format on

CStdIdiomPage::CStdIdiomPage(CStdWizardSheet* sheet, bool concrete)
    : CStdVarsPage(sheet, concrete ? IDD_STDWIZ_CONCRETE : IDD_STDWIZ_COMPARISON,
          concrete ? kStdConcreteBindings : kStdComparisonBindings),
      concrete(concrete)
{}

BOOL CStdIdiomPage::OnInitDialog()
{
    BOOL result = CStdVarsPage::OnInitDialog();
    Enable();
    return result;
}

void CStdIdiomPage::DoDataExchange(CDataExchange* pDX)
{
    CStdVarsPage::DoDataExchange(pDX);
    // The idiom is exchanged after the check boxes, so that it works on their new ticks; the
    // enabling comes last because it reads those ticks.
    DDX_Idiom(pDX, IDC_STDWIZ_IDIOM, concrete ? kConcreteIdioms : kComparisonIdioms);
    Enable();
}

// The link runs both ways: choosing an idiom sets the boxes, and clicking a bound box brings the
// combo box up to date. Buttons outside the table start neither. The base class gets the message
// in each case.
BOOL CStdIdiomPage::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = static_cast<int>(LOWORD(wParam));
    const UINT code = HIWORD(wParam);
    const IDIOM_DESC* idioms = concrete ? kConcreteIdioms : kComparisonIdioms;
    if (id == IDC_STDWIZ_IDIOM && code == CBN_SELCHANGE) {
        SyncIdiomControls(IDC_STDWIZ_IDIOM, idioms);
        Enable();
    } else if (id != IDC_STDWIZ_IDIOM && code == BN_CLICKED) {
        for (const TStdBinding* b = concrete ? kStdConcreteBindings : kStdComparisonBindings; b->controlId != 0; ++b)
            if (b->controlId == id) {
                SyncIdiomComboBox(IDC_STDWIZ_IDIOM, idioms);
                Enable();
            }
    }
    return CStdVarsPage::OnCommand(wParam, lParam);
}

// No dependent box is itself a condition in either table, so one pass in any order is enough.
// Unticking 1051, for example, disables 1054 and 1057.
void CStdIdiomPage::Enable()
{
    if (concrete) {
        for (const TEnabling& e : kConcreteEnabling)
            EnableChild(e.controlId, GetDlgItemCheck(e.whileTicked) == 1);
    } else {
        for (const TEnabling& e : kComparisonEnabling)
            EnableChild(e.controlId, GetDlgItemCheck(e.whileTicked) == 1);
    }
}

void StdAddConcretePages(CStdWizardSheet& sheet, const std::string& prefix)
{
    // With the prefix "fConcreteMethodsAndOps && " the first detail page gets
    // "fConcreteMethodsAndOps && DefCtor && !DisableDefCtor". The prefix must end in its operator,
    // because the strings are simply joined. With an empty prefix the concrete page itself has no
    // condition.
    auto condition = [&](const char* own) { return prefix + own; };
    sheet.RegisterPage(new CStdIdiomPage(&sheet, true), prefix.empty() ? nullptr : "fConcreteMethodsAndOps");
    sheet.RegisterPage(new CStdVarsPage(&sheet, IDD_STDWIZ_DEFCTOR, kStdDefCtorBindings),
        condition("DefCtor && !DisableDefCtor").c_str());
    sheet.RegisterPage(new CStdVarsPage(&sheet, IDD_STDWIZ_COPYCTOR, kStdCopyCtorBindings),
        condition("CopyCtor && !DisableCopyCtor").c_str());
    sheet.RegisterPage(new CStdVarsPage(&sheet, IDD_STDWIZ_ASSIGNOP, kStdAssignOpBindings),
        condition("AssignOp && !DisableAssignOp").c_str());
    sheet.RegisterPage(new CStdVarsPage(&sheet, IDD_STDWIZ_DTOR, kStdDtorBindings), condition("Dtor").c_str());
}

// ---- New object pages

void CStdNewObjectPage::DoDataExchange(CDataExchange* pDX)
{
    CStdVarsPage::DoDataExchange(pDX);
    if (!pDX->m_bSaveAndValidate)
        return;
    // The variables are read after the base exchange has saved the controls. Namespace "app" and
    // name "Widget" give "app::Widget"; an empty namespace gives plain "Widget", without a leading
    // "::".
    const std::string space = Controls()->GetVarValue("Namespace", 1);
    const std::string name = Controls()->GetVarValue("Name", 1);
    const std::string qualified = space.empty() ? name : space + "::" + name;
    Controls()->SetVarValue("QualifiedName", qualified.c_str(), 1);
}

BOOL CStdNewObjectPage::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = static_cast<int>(LOWORD(wParam));
    // A click clears the other box whichever way the clicked one went, so a click leaves at most
    // one of the two ticked, and both may be clear.
    if (HIWORD(wParam) == BN_CLICKED && (id == IDC_STDWIZ_MFC || id == IDC_STDWIZ_OWL))
        SetDlgItemCheck(id == IDC_STDWIZ_MFC ? IDC_STDWIZ_OWL : IDC_STDWIZ_MFC, 0);
    return CStdVarsPage::OnCommand(wParam, lParam);
}

void StdAddObjectPages(CStdWizardSheet& sheet)
{
    sheet.RegisterPage(new CStdVarsPage(&sheet, IDD_STDWIZ_MFC, kStdMfcBindings), "fMfcSupport");
    sheet.RegisterPage(new CStdVarsPage(&sheet, IDD_STDWIZ_OWL, kStdOwlBindings), "fOwlSupport");
    sheet.RegisterPage(new CStdVarsPage(&sheet, IDD_STDWIZ_ADVANCED_OBJECT, kStdAdvancedObjectBindings));
}
