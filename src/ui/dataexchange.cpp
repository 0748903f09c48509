#include "ui/dataexchange.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "ui/dialog.h"

namespace {

// Tells the user why the value of the last control cannot be taken, then
// fails the exchange.
[[noreturn]] void FailWith(CDataExchange* pDX, const std::string& text)
{
    AfxMessageBox(text.c_str(), MB_OK | MB_ICONWARNING);
    pDX->Fail();
}

// The text without the blanks around it.
std::string Trimmed(const std::string& text)
{
    std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return std::string();
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// A whole number in [low, high]; false for anything else.
bool ParseInteger(const std::string& text, long long low, long long high, long long& value)
{
    std::string digits = Trimmed(text);
    if (digits.empty())
        return false;
    errno = 0;
    char* end = nullptr;
    long long parsed = std::strtoll(digits.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || parsed < low || parsed > high)
        return false;
    value = parsed;
    return true;
}

template <typename Number>
void ExchangeInteger(CDataExchange* pDX, int id, Number& value, long long low, long long high, const char* message)
{
    CWnd* edit = pDX->PrepareEditCtrl(id);
    if (!pDX->m_bSaveAndValidate) {
        edit->SetWindowText(std::to_string(value).c_str());
        return;
    }
    long long parsed = 0;
    if (!ParseInteger(edit->GetWindowText(), low, high, parsed))
        FailWith(pDX, message);
    value = static_cast<Number>(parsed);
}

// The control `id` as a control of class `Control`; another class is a
// fault of the dialog's code.
template <class Control> Control* PrepareAs(CDataExchange* pDX, int id, const char* what)
{
    auto* control = dynamic_cast<Control*>(pDX->PrepareCtrl(id));
    if (control == nullptr)
        throw std::logic_error("control " + std::to_string(id) + " is not a " + what);
    return control;
}

// Loading selects the first entry that begins with the value (`exact`: that
// equals it), ignoring case; without one no entry is selected and an
// editable combo box shows the value. Saving reads the combo box's text.
void ExchangeComboBox(CDataExchange* pDX, int id, std::string& value, bool exact)
{
    auto* combo = PrepareAs<CComboBox>(pDX, id, "combo box");
    if (pDX->m_bSaveAndValidate) {
        value = combo->GetWindowText();
        return;
    }
    int index = value.empty() ? CB_ERR
                : exact       ? combo->FindStringExact(-1, value.c_str())
                              : combo->FindString(-1, value.c_str());
    if (index >= 0) {
        combo->SetCurSel(index);
        return;
    }
    combo->SetCurSel(-1);
    combo->SetWindowText(value.c_str());
}

// Loading selects the entry found as for a combo box, and leaves the
// selection as it is without one. Saving reads the selected entry.
void ExchangeListBox(CDataExchange* pDX, int id, std::string& value, bool exact)
{
    auto* list = PrepareAs<CListBox>(pDX, id, "list box");
    if (pDX->m_bSaveAndValidate) {
        int selected = list->GetCurSel();
        if (selected >= 0)
            list->GetText(selected, value);
        else
            value.clear();
        return;
    }
    int index = exact ? list->FindStringExact(-1, value.c_str()) : list->FindString(-1, value.c_str());
    if (index >= 0)
        list->SetCurSel(index);
}

// The characters of a UTF-8 text: its bytes but those that continue one.
int CharacterCount(const std::string& text)
{
    int count = 0;
    for (unsigned char byte : text)
        count += (byte & 0xC0) != 0x80 ? 1 : 0;
    return count;
}

bool IsRadioButton(const CWnd* window)
{
    auto* button = dynamic_cast<const CButton*>(window);
    UINT type = button != nullptr ? button->GetButtonStyle() & BS_TYPEMASK : BS_PUSHBUTTON;
    return type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON;
}

}  // namespace

CDataExchange::CDataExchange(CDialog* dialog, BOOL saveAndValidate)
    : m_bSaveAndValidate(saveAndValidate), m_pDlgWnd(dialog)
{}

CWnd* CDataExchange::PrepareCtrl(int id)
{
    CWnd* control = m_pDlgWnd->GetDlgItem(id);
    if (control == nullptr)
        throw std::logic_error(
            "dialog " + std::to_string(m_pDlgWnd->GetTemplateId()) + " has no control " + std::to_string(id));
    m_idLastControl = id;
    m_bEditLastControl = FALSE;
    return control;
}

CWnd* CDataExchange::PrepareEditCtrl(int id)
{
    CWnd* control = PrepareCtrl(id);
    m_bEditLastControl = TRUE;
    return control;
}

void CDataExchange::Fail()
{
    throw CUserException();
}

void DDX_Text(CDataExchange* pDX, int id, std::string& value)
{
    CWnd* control = pDX->PrepareEditCtrl(id);
    if (pDX->m_bSaveAndValidate)
        value = control->GetWindowText();
    else
        control->SetWindowText(value.c_str());
}

void DDX_Text(CDataExchange* pDX, int id, int& value)
{
    ExchangeInteger(pDX, id, value, INT_MIN, INT_MAX, "Enter a whole number.");
}

void DDX_Text(CDataExchange* pDX, int id, UINT& value)
{
    ExchangeInteger(pDX, id, value, 0, UINT_MAX, "Enter a whole number that is not negative.");
}

void DDX_Text(CDataExchange* pDX, int id, long& value)
{
    ExchangeInteger(pDX, id, value, LONG_MIN, LONG_MAX, "Enter a whole number.");
}

void DDX_Text(CDataExchange* pDX, int id, double& value)
{
    CWnd* edit = pDX->PrepareEditCtrl(id);
    if (!pDX->m_bSaveAndValidate) {
        char text[64];
        std::snprintf(text, sizeof text, "%.15g", value);
        edit->SetWindowText(text);
        return;
    }
    std::string text = Trimmed(edit->GetWindowText());
    errno = 0;
    char* end = nullptr;
    double parsed = std::strtod(text.c_str(), &end);
    if (text.empty() || errno != 0 || *end != '\0')
        FailWith(pDX, "Enter a number.");
    value = parsed;
}

void DDX_Check(CDataExchange* pDX, int id, int& value)
{
    CWnd* button = pDX->PrepareCtrl(id);
    if (pDX->m_bSaveAndValidate)
        value = static_cast<int>(button->SendMessage(BM_GETCHECK));
    else
        button->SendMessage(BM_SETCHECK, value >= 0 && value <= 2 ? static_cast<WPARAM>(value) : BST_UNCHECKED);
}

// The group runs from button `id` to the button before the next one that
// starts a group (WS_GROUP) or the next control that is no radio button.
void DDX_Radio(CDataExchange* pDX, int id, int& value)
{
    pDX->PrepareCtrl(id);
    CDialog* dialog = pDX->m_pDlgWnd;
    int first = dialog->FindControlIndex(id);
    int saved = -1;
    for (int index = first; index < dialog->GetControlCount(); ++index) {
        CWnd* button = dialog->GetControl(index);
        if (!IsRadioButton(button) || (index > first && (static_cast<CButton*>(button)->GetStyle() & WS_GROUP) != 0))
            break;
        int position = index - first;
        if (pDX->m_bSaveAndValidate) {
            if (saved < 0 && button->SendMessage(BM_GETCHECK) == BST_CHECKED)
                saved = position;
        } else {
            button->SendMessage(BM_SETCHECK, position == value ? BST_CHECKED : BST_UNCHECKED);
        }
    }
    if (pDX->m_bSaveAndValidate)
        value = saved;
}

void DDX_CBString(CDataExchange* pDX, int id, std::string& value)
{
    ExchangeComboBox(pDX, id, value, false);
}

void DDX_CBStringExact(CDataExchange* pDX, int id, std::string& value)
{
    ExchangeComboBox(pDX, id, value, true);
}

void DDX_LBString(CDataExchange* pDX, int id, std::string& value)
{
    ExchangeListBox(pDX, id, value, false);
}

void DDX_LBStringExact(CDataExchange* pDX, int id, std::string& value)
{
    ExchangeListBox(pDX, id, value, true);
}

void DDX_CBIndex(CDataExchange* pDX, int id, int& index)
{
    auto* combo = PrepareAs<CComboBox>(pDX, id, "combo box");
    if (pDX->m_bSaveAndValidate)
        index = combo->GetCurSel();
    else
        combo->SetCurSel(index);
}

void DDX_LBIndex(CDataExchange* pDX, int id, int& index)
{
    auto* list = PrepareAs<CListBox>(pDX, id, "list box");
    if (pDX->m_bSaveAndValidate)
        index = list->GetCurSel();
    else
        list->SetCurSel(index);
}

void DDX_Control(CDataExchange* pDX, int id, CWnd& control)
{
    if (control.GetSafeHwnd() != nullptr)
        return;
    CWnd* made = pDX->PrepareCtrl(id);
    if (!control.SubclassWindow(made->GetSafeHwnd()))
        throw std::logic_error("control " + std::to_string(id) + " cannot be bound to its member");
}

void DDV_MaxChars(CDataExchange* pDX, const std::string& value, int count)
{
    if (pDX->m_bSaveAndValidate) {
        if (CharacterCount(value) > count)
            FailWith(pDX, "Enter at most " + std::to_string(count) + " characters.");
        return;
    }
    // An edit takes the one message, a combo box the other.
    if (CWnd* last = pDX->m_pDlgWnd->GetDlgItem(pDX->m_idLastControl)) {
        last->SendMessage(EM_LIMITTEXT, static_cast<WPARAM>(count));
        last->SendMessage(CB_LIMITTEXT, static_cast<WPARAM>(count));
    }
}

void DDV_MinMaxInt(CDataExchange* pDX, int value, int low, int high)
{
    if (pDX->m_bSaveAndValidate && (value < low || value > high))
        FailWith(pDX, "Enter a whole number between " + std::to_string(low) + " and " + std::to_string(high) + ".");
}
