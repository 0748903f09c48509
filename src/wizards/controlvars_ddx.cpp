// The data exchange of the control variables with the controls of a
// wizard's pages (the part of CZWizControlContext declared in
// wizards/controlvars.h).
//
// Per control class and variable type, loading (filling the page) and
// saving (reading it):
//   BUTTON, string variable: caption = value; nothing saved.
//   push button, default push button, group box with an enumeration:
//     caption = value; nothing saved.
//   radio button: the template's radio group selects the value's position;
//     saving stores the value at the selected position.
//   check box (any of the four kinds): check state = the value's position,
//     -1 taken as 0 and above 2 as 2; saving stores the value at the state.
//   other button styles: nothing.
//   COMBOBOX, enumeration: the list refilled with the values and the entry
//     beginning with the value selected; saving stores the selected entry.
//   EDIT, string: text = value; saving stores the text.
//   EDIT, text: text = the value with CR LF line ends; saving stores the
//     lines as JoinEditLines makes them.
//   LISTBOX: nothing. STATIC, string: text = value; nothing saved.
// Values shown are always read with expansion; values saved are stored with
// expansion (SetVarValue(name, value, 1)).
#include <algorithm>

#include "kernel/ascii.h"
#include "ui/button.h"
#include "ui/combobox.h"
#include "ui/dataexchange.h"
#include "ui/dialog.h"
#include "ui/editctrl.h"
#include "ui/msgbox.h"
#include "wizards/controlvars.h"

namespace {

// The longest line read from a multi-line edit.
constexpr int kMaxEditLine = 32767;

// The class names are read into a buffer of ten characters: longer names
// are cut there and match none of the five.
constexpr std::size_t kClassNameBuffer = 10;

const TResDialogItem* TemplateItem(CDialog* dialog, int controlId)
{
    int index = dialog->FindControlIndex(controlId);
    return index >= 0 ? dialog->GetControlItem(index) : nullptr;
}

std::string UpperClassName(const TResDialogItem& item)
{
    std::string name = item.className != nullptr ? item.className : "";
    name.resize(std::min(name.size(), kClassNameBuffer - 1));
    for (char& c : name)
        c = static_cast<char>(SceAsciiUpper(static_cast<unsigned char>(c)));
    return name;
}

bool IsEnum(const CZWizControlVarType* type)
{
    return type != nullptr && type->GetFundamentalType() == ZWIZ_FT_ENUM;
}
bool IsString(const CZWizControlVarType* type)
{
    return type != nullptr && type->GetFundamentalType() == ZWIZ_FT_STRING;
}

std::string TrimEnd(std::string line)
{
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r' || line.back() == '\n'))
        line.pop_back();
    return line;
}

// The label a person reads beside a control: the text of the static
// control just before it in the template, without its mnemonic mark and
// closing colon; empty when it has none.
std::string ControlLabel(CDialog* dialog, int controlId)
{
    const int index = dialog->FindControlIndex(controlId);
    const TResDialogItem* before = index > 0 ? dialog->GetControlItem(index - 1) : nullptr;
    if (before == nullptr || before->text == nullptr || UpperClassName(*before) != "STATIC")
        return {};
    std::string label;
    for (const char* c = before->text; *c != '\0'; ++c)
        if (*c != '&' || c[1] == '&')
            label += *c == '&' ? *++c : *c;
    while (!label.empty() && (label.back() == ':' || label.back() == ' '))
        label.pop_back();
    return label;
}

}  // namespace

void CZWizControlContext::DDX_Var(CDataExchange* pDX, int controlId, const char* name, int required)
{
    CDialog* dialog = pDX->m_pDlgWnd;
    const TResDialogItem* item = TemplateItem(dialog, controlId);
    if (item == nullptr || dialog->GetDlgItem(controlId) == nullptr || vars.Find(name) == nullptr)
        return;
    std::string className = UpperClassName(*item);
    if (className == "BUTTON")
        DDX_Var_Button(pDX, controlId, name);
    else if (className == "COMBOBOX")
        DDX_Var_Combobox(pDX, controlId, name);
    else if (className == "EDIT")
        DDX_Var_Edit(pDX, controlId, name);
    else if (className == "LISTBOX")
        DDX_Var_Listbox(pDX, controlId, name);
    else if (className == "STATIC")
        DDX_Var_Static(pDX, controlId, name);
    else
        return;
    if (required)
        DDV_Required(pDX, name, ControlLabel(dialog, controlId));
}

void CZWizControlContext::DDV_Required(CDataExchange* pDX, const char* name, const std::string& label)
{
    if (!pDX->m_bSaveAndValidate || !enableDDV || !GetVarValue(name, 1).empty())
        return;
    // The field is named as the page shows it; a variable's name is the
    // wizard's own word, which a person never sees on the page.
    const std::string field =
        label.empty() ? "for control variable \"" + std::string(name) + "\"" : "\"" + label + "\"";
    std::string text = "You left a required input field blank (" + field + ").\n\nPlease enter a non-blank value.";
    AfxMessageBox(text.c_str(), MB_OK | MB_ICONWARNING);
    pDX->Fail();
}

void CZWizControlContext::DDX_Var_Button(CDataExchange* pDX, int controlId, const char* name)
{
    const CZWizControlVarType* type = GetVarType(name);
    auto* button = static_cast<CButton*>(pDX->PrepareCtrl(controlId));
    DWORD style = button->GetButtonStyle() & BS_TYPEMASK;
    if (IsString(type)) {
        if (!pDX->m_bSaveAndValidate)
            button->SetWindowText(GetVarValue(name, 1).c_str());
        return;
    }
    if (!IsEnum(type))
        return;
    switch (style) {
    case BS_PUSHBUTTON:
    case BS_DEFPUSHBUTTON:
    case BS_GROUPBOX:
        if (!pDX->m_bSaveAndValidate)
            button->SetWindowText(GetVarValue(name, 1).c_str());
        break;
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
        ExchangeRadioGroup(pDX, controlId, name, *type);
        break;
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_3STATE:
    case BS_AUTO3STATE:
        ExchangeCheckBox(pDX, controlId, name, *type);
        break;
    default:
        break;
    }
}

// The group of a radio button is its template's: from the radio button that
// starts the group (marked as such, or after a control that is none) to the
// next start.
void CZWizControlContext::ExchangeRadioGroup(
    CDataExchange* pDX, int controlId, const char* name, const CZWizControlVarType& type)
{
    CDialog* dialog = pDX->m_pDlgWnd;
    int first = dialog->FindControlIndex(controlId);
    auto isRadio = [&](int index) {
        const TResDialogItem* item = dialog->GetControlItem(index);
        return item != nullptr && (item->kind & RESDLG_KINDMASK) == RESDLG_RADIOBUTTON;
    };
    while (first > 0 && (dialog->GetControlItem(first)->kind & RESDLG_GROUP) == 0 && isRadio(first - 1))
        --first;
    int firstId = dialog->GetControlItem(first)->id;
    int selected = type.GetEnumValueIndex(GetVarValue(name, 1).c_str());
    DDX_Radio(pDX, firstId, selected);
    if (pDX->m_bSaveAndValidate)
        SetVarValue(name, type.GetEnumValue(selected).c_str(), 1);
}

void CZWizControlContext::ExchangeCheckBox(
    CDataExchange* pDX, int controlId, const char* name, const CZWizControlVarType& type)
{
    int state = std::clamp(type.GetEnumValueIndex(GetVarValue(name, 1).c_str()), 0, 2);
    DDX_Check(pDX, controlId, state);
    if (pDX->m_bSaveAndValidate)
        SetVarValue(name, type.GetEnumValue(state).c_str(), 1);
}

void CZWizControlContext::DDX_Var_Combobox(CDataExchange* pDX, int controlId, const char* name)
{
    const CZWizControlVarType* type = GetVarType(name);
    auto* combo = static_cast<CComboBox*>(pDX->PrepareCtrl(controlId));
    if (!IsEnum(type))
        return;
    if (pDX->m_bSaveAndValidate) {
        int selected = combo->GetCurSel();
        if (selected < 0)
            return;
        std::string text;
        combo->GetLBText(selected, text);
        SetVarValue(name, text.c_str(), 1);
        return;
    }
    combo->ResetContent();
    for (int i = 0; i < type->GetEnumSize(); ++i)
        combo->AddString(type->GetEnumValue(i).c_str());
    combo->SelectString(-1, GetVarValue(name, 1).c_str());
}

void CZWizControlContext::DDX_Var_Edit(CDataExchange* pDX, int controlId, const char* name)
{
    const CZWizControlVarType* type = GetVarType(name);
    auto* edit = static_cast<CEdit*>(pDX->PrepareEditCtrl(controlId));
    bool text = type != nullptr && type->GetFundamentalType() == ZWIZ_FT_TEXT;
    if (!text && !IsString(type))
        return;
    if (!pDX->m_bSaveAndValidate) {
        std::string value = GetVarValue(name, 1);
        if (text) {
            FmtTextForEditCtrl(GetVarValue(name, 1), value);
            edit->SetTabStops();
        }
        edit->SetWindowText(value.c_str());
        return;
    }
    if (!text) {
        SetVarValue(name, edit->GetWindowText().c_str(), 1);
        return;
    }
    std::vector<std::string> lines;
    for (int i = 0; i < edit->GetLineCount(); ++i) {
        std::string line = edit->GetLine(i);
        line.resize(std::min<std::size_t>(line.size(), kMaxEditLine));
        lines.push_back(line);
    }
    SetVarValue(name, JoinEditLines(lines).c_str(), 1);
}

void CZWizControlContext::DDX_Var_Listbox(CDataExchange* pDX, int controlId, const char*)
{
    // List boxes are prepared for a following check only.
    pDX->PrepareCtrl(controlId);
}

void CZWizControlContext::DDX_Var_Static(CDataExchange* pDX, int controlId, const char* name)
{
    CWnd* label = pDX->PrepareCtrl(controlId);
    if (!pDX->m_bSaveAndValidate && IsString(GetVarType(name)))
        label->SetWindowText(GetVarValue(name, 1).c_str());
}

void CZWizControlContext::FmtTextForEditCtrl(const std::string& text, std::string& out)
{
    out.clear();
    for (char c : text) {
        if (c == '\n')
            out += "\r\n";
        else if (c != '\r')
            out += c;
    }
}

std::string CZWizControlContext::JoinEditLines(const std::vector<std::string>& lines)
{
    std::string text;
    bool emptyBefore = false;
    for (const std::string& raw : lines) {
        std::string line = TrimEnd(raw);
        if (line.empty()) {
            emptyBefore = true;
            continue;
        }
        if (emptyBefore)
            text += '\n';
        text += line + '\n';
        emptyBefore = false;
    }
    return text;
}
