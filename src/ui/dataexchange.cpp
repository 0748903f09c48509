#include "ui/dataexchange.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>

#include "ui/dialog.h"
#include "ui/qt/controlsqt.h"
#include "ui/qt/wndqt.h"

namespace {

QWidget* WidgetOf(CDataExchange* pDX, int id)
{
    return AfxWidgetOf(pDX->PrepareCtrl(id));
}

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
    QWidget* edit = AfxWidgetOf(pDX->PrepareEditCtrl(id));
    if (!pDX->m_bSaveAndValidate) {
        AfxSetControlText(edit, std::to_string(value).c_str());
        return;
    }
    long long parsed = 0;
    if (!ParseInteger(AfxGetControlText(edit), low, high, parsed))
        FailWith(pDX, message);
    value = static_cast<Number>(parsed);
}

// The index of the entry of `combo` or `list` that matches `value` (begins
// with it, or equals it when `exact`), ignoring case; -1 for none.
int FindEntry(const QStringList& entries, const std::string& value, bool exact)
{
    QString wanted = QString::fromStdString(value);
    for (int i = 0; i < entries.size(); ++i) {
        bool match = exact ? entries[i].compare(wanted, Qt::CaseInsensitive) == 0
                           : entries[i].startsWith(wanted, Qt::CaseInsensitive);
        if (match)
            return i;
    }
    return -1;
}

QStringList Entries(const QComboBox* combo)
{
    QStringList entries;
    for (int i = 0; i < combo->count(); ++i)
        entries << combo->itemText(i);
    return entries;
}

QStringList Entries(const QListWidget* list)
{
    QStringList entries;
    for (int i = 0; i < list->count(); ++i)
        entries << list->item(i)->text();
    return entries;
}

void ExchangeComboBox(CDataExchange* pDX, int id, std::string& value, bool exact)
{
    auto* combo = qobject_cast<QComboBox*>(WidgetOf(pDX, id));
    if (combo == nullptr)
        throw std::logic_error("control " + std::to_string(id) + " is not a combo box");
    if (pDX->m_bSaveAndValidate) {
        value = combo->isEditable() || combo->currentIndex() >= 0 ? combo->currentText().toStdString() : std::string();
        return;
    }
    int index = value.empty() ? -1 : FindEntry(Entries(combo), value, exact);
    if (index >= 0) {
        combo->setCurrentIndex(index);
        return;
    }
    combo->setCurrentIndex(-1);
    if (combo->isEditable())
        combo->setEditText(QString::fromStdString(value));
}

void ExchangeListBox(CDataExchange* pDX, int id, std::string& value, bool exact)
{
    auto* list = qobject_cast<QListWidget*>(WidgetOf(pDX, id));
    if (list == nullptr)
        throw std::logic_error("control " + std::to_string(id) + " is not a list box");
    if (pDX->m_bSaveAndValidate) {
        QListWidgetItem* current = list->currentItem();
        value = current && current->isSelected() ? current->text().toStdString() : std::string();
        return;
    }
    int index = FindEntry(Entries(list), value, exact);
    if (index >= 0)
        list->setCurrentRow(index);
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
    QWidget* control = AfxWidgetOf(pDX->PrepareEditCtrl(id));
    if (pDX->m_bSaveAndValidate)
        value = AfxGetControlText(control);
    else
        AfxSetControlText(control, value.c_str());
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
    QWidget* edit = AfxWidgetOf(pDX->PrepareEditCtrl(id));
    if (!pDX->m_bSaveAndValidate) {
        char text[64];
        std::snprintf(text, sizeof text, "%.15g", value);
        AfxSetControlText(edit, text);
        return;
    }
    std::string text = Trimmed(AfxGetControlText(edit));
    errno = 0;
    char* end = nullptr;
    double parsed = std::strtod(text.c_str(), &end);
    if (text.empty() || errno != 0 || *end != '\0')
        FailWith(pDX, "Enter a number.");
    value = parsed;
}

void DDX_Check(CDataExchange* pDX, int id, int& value)
{
    pDX->PrepareCtrl(id);
    CDialog* dialog = pDX->m_pDlgWnd;
    if (pDX->m_bSaveAndValidate)
        value = static_cast<int>(dialog->IsDlgButtonChecked(id));
    else
        dialog->CheckDlgButton(id, value < 0 ? BST_UNCHECKED : static_cast<UINT>(value));
}

void DDX_Radio(CDataExchange* pDX, int id, int& value)
{
    pDX->PrepareCtrl(id);
    CDialog* dialog = pDX->m_pDlgWnd;
    int first = dialog->FindControlIndex(id);
    int saved = -1;
    for (int index = first; index < dialog->GetControlCount(); ++index) {
        const TResDialogItem* item = dialog->GetControlItem(index);
        bool radio = item && (item->kind & RESDLG_KINDMASK) == RESDLG_RADIOBUTTON;
        if (!radio || (index > first && (item->kind & RESDLG_GROUP)))
            break;
        int position = index - first;
        if (pDX->m_bSaveAndValidate) {
            if (saved < 0 && dialog->IsDlgButtonChecked(item->id) == BST_CHECKED)
                saved = position;
        } else {
            dialog->CheckDlgButton(item->id, position == value ? BST_CHECKED : BST_UNCHECKED);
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

void DDV_MaxChars(CDataExchange* pDX, const std::string& value, int count)
{
    CWnd* last = pDX->m_pDlgWnd->GetDlgItem(pDX->m_idLastControl);
    QWidget* control = last ? AfxWidgetOf(last) : nullptr;
    if (pDX->m_bSaveAndValidate) {
        if (QString::fromStdString(value).size() > count)
            FailWith(pDX, "Enter at most " + std::to_string(count) + " characters.");
        return;
    }
    if (auto* line = qobject_cast<QLineEdit*>(control))
        line->setMaxLength(count);
    else if (auto* combo = qobject_cast<QComboBox*>(control); combo && combo->lineEdit())
        combo->lineEdit()->setMaxLength(count);
}
