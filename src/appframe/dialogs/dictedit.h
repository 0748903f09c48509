// The editor of a capture dictionary (dialog 500, "Edit Capture Dictionary").
//
// `TDictEditDialog` lists the words of one dictionary (capture/capturedict.h)
// with their kinds, sortable by name or kind (a click on the sorted column's
// header reverses it), and adds, replaces and removes words through the
// "Name:" edit and the "Type:" list of the 38 kind names. Confirming flushes
// the dictionary, enters the listed words again in list order and saves it to
// its own file and section; a pending entry in the edit fields is offered
// first (Yes adds it, No drops it, Cancel stays). Cancel writes nothing.
// Words of a kind without a name are not listed, so a confirmed edit drops
// them.
//
// `EditCaptureDict` opens the editor over the dictionary table of a profile:
// it is what the frame's dictionary commands reach (appframe/frame/framedialogs.h).
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "appframe/dialogs/dialogbase.h"
#include "appframe/views/reportlist.h"

class CComboBox;
class TAbsCaptureDict;
class TProfile;
class TSystem;

class TDictEditDialog : public TZorvaneDialog {
public:
    TDictEditDialog(CWnd* parent, TSystem* system, TAbsCaptureDict* dictionary, const char* symbol, int captionId);

    BOOL OnInitDialog() override;
    void OnOK() override;

    // The listed words and kind names, in list order.
    const std::vector<std::pair<std::string, std::string>>& Rows() const { return rows; }
    const TListSortOrder& SortOrder() const { return order; }

    // Appends a word of kind `code`: its row, or -1 for a null word or a code
    // without a name.
    int LoadEntry(const char* symbol, int code);
    // Replaces the word's row, or appends one; -1 on failure.
    int AddEntry(const char* symbol, int code);
    int DeleteEntry(const char* symbol);
    // The row of the word, -1 when it is not listed.
    int FindSymbol(const char* symbol) const;
    // The kind of a listed word, -1 when it is not listed.
    int GetAction(const char* symbol) const;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnAdd();
    void OnRemove();
    void OnEditChange();
    DECLARE_MESSAGE_MAP()

private:
    void Sort(const std::string& select);
    void UpdateButtons();
    void OnListSelect();
    // The "Type:" list, or null.
    CComboBox* TokenCombo() const;
    void FillTokenCombo();
    std::string ComboToken() const;
    void SelectComboToken(const std::string& name);

    TAbsCaptureDict* dictionary;
    std::string symbol;
    std::vector<std::pair<std::string, std::string>> rows;
    TListSortOrder order;
    TReportList list;
    int filling = 0;
};

// Edits the capture dictionary of `profile` (its default section) with the
// caption string `captionId`, at `symbol` (may be null); the dialog's answer.
int EditCaptureDict(CWnd* owner, TSystem* system, TProfile* profile, int captionId, const char* symbol);
