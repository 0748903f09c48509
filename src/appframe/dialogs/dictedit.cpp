/*
 * Edits a capture dictionary through `rows`, a working copy of word and kind-name pairs. The
 * loading exchange fills `rows`, Add and Remove change only that copy and show it again through
 * `Sort`, and the saving exchange replaces the dictionary's entries with it, so cancelling leaves
 * the dictionary as it was. `UpdateButtons` compares the name and kind fields with `rows` and
 * enables at most one of Add and Remove; `OnOK` reads the Add button's state to notice an entry
 * not yet added.
 */
#include "appframe/dialogs/dictedit.h"

#include <algorithm>

#include "capture/capturedict.h"
#include "kernel/profile.h"
#include "ui/combobox.h"
#include "ui/dataexchange.h"
#include "ui/msgbox.h"

namespace {

constexpr int kList = 100;
constexpr int kAdd = 111;
constexpr int kRemove = 112;
constexpr int kName = 113;
constexpr int kType = 114;

}  // namespace

BEGIN_MESSAGE_MAP(TDictEditDialog, TZorvaneDialog)
ON_BN_CLICKED(kAdd, OnAdd)
ON_BN_CLICKED(kRemove, OnRemove)
ON_EN_CHANGE(kName, OnEditChange)
ON_CBN_SELCHANGE(kType, OnEditChange)
END_MESSAGE_MAP()

TDictEditDialog::TDictEditDialog(
    CWnd* parent, TSystem* system, TAbsCaptureDict* dictionary, const char* symbol, int captionId)
    : TZorvaneDialog(parent, system, 500, captionId), dictionary(dictionary), symbol(symbol != nullptr ? symbol : "")
{}

BOOL TDictEditDialog::OnInitDialog()
{
    list.Attach(*this, kList);
    list.SetColumns({"Name", "Type"});
    list.onSelChange = [this] { OnListSelect(); };
    list.onHeaderClick = [this](int column) {
        // The selected word is read before the rows move, because its index may belong to another
        // word afterwards.
        int at = list.Selected();
        order.Click(column);
        Sort(at >= 0 ? list.Text(at, 0) : std::string());
    };
    TZorvaneDialog::OnInitDialog();
    FillTokenCombo();
    // The base call above has run the loading exchange, so `rows` is full by now; the list must be
    // attached too, or `Sort` would order the rows without showing them.
    Sort(std::string());
    UpdateButtons();
    // The focus comes to the name with its text selected.
    GotoDlgCtrl(GetDlgItem(kName));
    symbol.clear();
    // FALSE keeps the focus set above; TRUE would let the dialog manager move it to the first
    // control.
    return FALSE;
}

void TDictEditDialog::DoDataExchange(CDataExchange* pDX)
{
    if (!pDX->m_bSaveAndValidate) {
        rows.clear();
        for (const char* word = dictionary->GetFirst(); word != nullptr; word = dictionary->GetNext())
            LoadEntry(word, dictionary->Lookup(word));
        DDX_Text(pDX, kName, symbol);
        return;
    }
    // Emptying comes first, so that words removed from `rows` do not survive in the dictionary.
    dictionary->Flush();
    for (const auto& [word, kind] : rows)
        dictionary->Add(word.c_str(), TAbsCaptureDict::CnvToken(kind.c_str()));
    dictionary->Save(nullptr, nullptr);
}

CComboBox* TDictEditDialog::TokenCombo() const
{
    return dynamic_cast<CComboBox*>(GetDlgItem(kType));
}

void TDictEditDialog::FillTokenCombo()
{
    CComboBox* combo = TokenCombo();
    if (combo == nullptr)
        return;
    combo->ResetContent();
    for (int i = 0; i < TAbsCaptureDict::GetNumTokens(); ++i)
        combo->AddString(TAbsCaptureDict::GetTokenByInd(i));
    // With no kind selected `ComboToken` returns an empty string, which keeps both buttons
    // disabled until a kind is chosen.
    combo->SetCurSel(-1);
}

std::string TDictEditDialog::ComboToken() const
{
    CComboBox* combo = TokenCombo();
    std::string token;
    if (combo != nullptr && combo->GetCurSel() >= 0)
        combo->GetLBText(combo->GetCurSel(), token);
    return token;
}

void TDictEditDialog::SelectComboToken(const std::string& name)
{
    // No two kind names differ only in the case of their letters, so the
    // list's case-blind exact search finds the one named.
    if (CComboBox* combo = TokenCombo())
        combo->SetCurSel(combo->FindStringExact(-1, name.c_str()));
}

int TDictEditDialog::LoadEntry(const char* word, int code)
{
    const char* name = code >= 0 && code <= 65535 ? TAbsCaptureDict::CnvToken(code) : nullptr;
    if (word == nullptr || name == nullptr)
        return -1;
    rows.emplace_back(word, name);
    return static_cast<int>(rows.size()) - 1;
}

int TDictEditDialog::AddEntry(const char* word, int code)
{
    // Dropping the old row keeps one row per word, so adding a known word changes its kind. `word`
    // must not point into `rows`, as the erase would invalidate it before `LoadEntry` reads it.
    DeleteEntry(word);
    return LoadEntry(word, code);
}

int TDictEditDialog::DeleteEntry(const char* word)
{
    int at = FindSymbol(word);
    if (at >= 0)
        rows.erase(rows.begin() + at);
    return at;
}

int TDictEditDialog::FindSymbol(const char* word) const
{
    for (std::size_t i = 0; word != nullptr && i < rows.size(); ++i)
        if (rows[i].first == word)
            return static_cast<int>(i);
    return -1;
}

int TDictEditDialog::GetAction(const char* word) const
{
    int at = FindSymbol(word);
    return at >= 0 ? TAbsCaptureDict::CnvToken(rows[at].second.c_str()) : -1;
}

void TDictEditDialog::Sort(const std::string& select)
{
    // Rows that `order` ranks equal keep their earlier sequence.
    std::stable_sort(rows.begin(), rows.end(), [this](const auto& a, const auto& b) { return order.Before(a, b); });
    if (!list.IsAttached())
        return;
    // While this is set `OnListSelect` ignores selection changes, so refilling the list cannot
    // overwrite the name and kind fields.
    filling = 1;
    list.ShowRows(rows, select);
    filling = 0;
}

void TDictEditDialog::UpdateButtons()
{
    std::string word = GetDlgItemText(kName);
    std::string token = ComboToken();
    int at = FindSymbol(word.c_str());
    // Remove needs the exact pair. If `rows` holds foo with kind A, then foo with A enables
    // Remove, while foo with B (a change of kind) or bar with A (a new word) enables Add.
    int remove = !token.empty() && at >= 0 && rows[at].second == token;
    EnableChild(kRemove, remove);
    EnableChild(kAdd, !remove && !word.empty() && !token.empty());
}

void TDictEditDialog::OnListSelect()
{
    int at = list.Selected();
    if (filling || at < 0)
        return;
    SetDlgItemText(kName, list.Text(at, 0).c_str());
    SelectComboToken(list.Text(at, 1));
    // Selecting a combo box entry from code sends no `CBN_SELCHANGE`, so the buttons must be
    // updated here for the new kind.
    UpdateButtons();
}

void TDictEditDialog::OnEditChange()
{
    UpdateButtons();
}

void TDictEditDialog::OnAdd()
{
    std::string word = GetDlgItemText(kName);
    int code = TAbsCaptureDict::CnvToken(ComboToken().c_str());
    if (word.empty() || code < 0)
        return;
    AddEntry(word.c_str(), code);
    Sort(word);
    UpdateButtons();
}

void TDictEditDialog::OnRemove()
{
    std::string word = GetDlgItemText(kName);
    int at = FindSymbol(word.c_str());
    if (at < 0 || rows[at].second != ComboToken())
        return;
    DeleteEntry(word.c_str());
    Sort(std::string());
    // The fields still hold the removed pair, so this enables Add, and one click puts the entry
    // back.
    UpdateButtons();
}

void TDictEditDialog::OnOK()
{
    CWnd* add = GetDlgItem(kAdd);
    // An enabled Add button means a pending entry. Yes adds it before the save, No saves without
    // it, and Cancel keeps the dialog open.
    if (add != nullptr && add->IsWindowEnabled()) {
        int answer = AfxMessageBox("You have information in the edit fields that has not been added.  Would you like "
                                   "to add the changes you made?",
            MB_YESNOCANCEL | MB_ICONQUESTION);
        if (answer == IDCANCEL)
            return;
        if (answer == IDYES)
            OnAdd();
    }
    TZorvaneDialog::OnOK();
}

int EditCaptureDict(CWnd* owner, TSystem* system, TProfile* profile, int captionId, const char* symbol)
{
    // Declared before the dialog, the table outlives it, as the dialog uses it by pointer.
    TCaptureDictTable table(profile, nullptr);
    TDictEditDialog dialog(owner, system, &table, symbol, captionId);
    return dialog.DoModal();
}
