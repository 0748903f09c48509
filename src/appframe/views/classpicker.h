// The dialogs through which users pick classes of the repository.
//
// `TListSelectionDialog` is the general multi-selection dialog: one list
// (control 100) with a status line (101, "3 of 10 items selected."), the
// buttons select all (102), invert (103) and clear (104), Ctrl+A to select
// every row and a double click to confirm. The list shows each row's text
// whole, scrolling sideways when one is wider than the list. At OK it walks
// the selected rows in order and hands each to `ProcessSelectedItem`, whose
// base form collects the row texts (`GetSelCount`, `GetSelection`); an
// answer of 0 ends the walk, and the dialog still closes with IDOK.
//
// `TAbsClassOpenDialog` lists the classes that pass a class filter, with the
// filter loaded from the filter profile (the project profile while one is
// open, else the user profile) when the dialog opens, and edited in
// `TClassFilterDialog` with "&Filters...". A stored filter that does not
// compile is reported and the filter dialog opens to mend it; cancelling it
// leaves the list as it was (empty at the start). "&Class Info..." shows
// the class information sheet of the focused row. Each chosen class goes to
// the program's `AddSelection` as a class reference text ("+Name@12", or
// "-Name@12" with "&Read only" ticked). Programs derive from it and supply
// the filter kind and the store of the selection.
//
// `TClassFilterDialog` edits a class filter against a profile (template
// 121). Patterns and time ranges enter their histories only once they are
// valid; while "Regular &expressions" is ticked, a pattern must compile.
#pragma once

#include <memory>
#include <string>

#include "appframe/sheets/optionsheet.h"
#include "appframe/views/listview.h"
#include "model/dbuser.h"

class TArgv;
class TClassFilterBase;
class TDataExchange;
class TIntlInfo;
class TProfile;
class TSystem;
class TZorvaneDatabase;

class TListSelectionDialog : public TZorvaneDialog {
public:
    enum { IdList = 100, IdStatus = 101, IdSelectAll = 102, IdInvert = 103, IdClear = 104 };

    // `parent`, the system, the template id and the caption string id (0:
    // the template's caption).
    TListSelectionDialog(CWnd* parent, TSystem* system, int dialogId, int captionId);
    ~TListSelectionDialog() override;

    // Handles one chosen row at OK; `last` is 1 for the last selected row.
    // The base appends the row's text to the selection and answers 1; 0 ends
    // the walk over the selected rows.
    virtual int ProcessSelectedItem(int row, int last);
    // Enables OK and the selection buttons and writes the status line.
    virtual void UpdateSelectionStatus();

    // Appends a row; `image` -1 and `data` -1 leave those out. The new row's
    // index.
    int AddItem(const char* text, int image, long data, UINT mask);
    // Turns the list's redrawing and the status updates off (0) or on.
    void EnableUpdates(int on);
    // One selected row at most, and no status line. Before the dialog shows.
    void NoMultiSelect();
    // The texts collected at OK.
    int GetSelCount() const;
    const char* GetSelection(int index) const;
    // `select` 0 clears every row; 1 selects every row with `all`, else
    // inverts each row's selection.
    void SetSelection(int select, int all);

    TListCtrl& GetList() { return list; }
    const std::string& GetStatusFormat() const { return statusFormat; }

    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    void OnCmdClear() { SetSelection(0, 1); }
    void OnCmdInvert() { SetSelection(1, 0); }
    void OnCmdSelectAll() { SetSelection(1, 1); }
    LRESULT OnListNotify(WPARAM id, LPARAM lParam);
    LRESULT OnNotifyDoubleClick(WPARAM message, LPARAM info);
    LRESULT OnNotifyKeyDown(WPARAM key, LPARAM flags);
    DECLARE_MESSAGE_MAP()

    TListCtrl list;
    int updates = 1;

private:
    // Puts the list where the template's control 100 is.
    void CreateList();
    void FitColumn();
    void HideStatusLine();

    std::string statusFormat;
    std::unique_ptr<TArgv> selection;
    int singleSelection = 0;
};

class TAbsClassOpenDialog : public TListSelectionDialog, public TDatabaseUser {
public:
    enum { IdFilters = 110, IdClassInfo = 111, IdReadOnly = 112 };
    // The flags of the filter dialog it opens: load, from the given profile.
    enum { FilterDialogFlags = 9 };

    TAbsClassOpenDialog(CWnd* parent, TZorvaneDatabase* database, int dialogId, int captionId);

    // A new filter of the program's kind, and its disposal.
    virtual TClassFilterBase* CreateFilter() = 0;
    virtual void DeleteFilter(TClassFilterBase* filter) = 0;
    // Stores one chosen class reference; 0 stops the collection.
    virtual int AddSelection(const char* classRef) = 0;

    // Fills the list through a new filter; with `show` 1 the filter dialog
    // comes first. 1 when the list was filled.
    int FilterAndFill(int show);
    int ProcessSelectedItem(int row, int last) override;
    void UpdateSelectionStatus() override;

    void NoReadOnlyCheckBox();
    void NoFnGroup() { noFnGroup = 1; }
    unsigned long GetItemClassId(int row) const { return static_cast<unsigned long>(list.GetItemData(row)); }

    // Where the filter is loaded from (null: the project profile while one is
    // open, else the user profile).
    void SetFilterProfile(TProfile* profile) { filterProfile = profile; }
    int IsReadOnly() const { return readOnly; }
    void SetReadOnly(int on) { readOnly = on; }

    BOOL OnInitDialog() override;
    void OnOK() override;
    TSystem* GetSystem() const { return TListSelectionDialog::GetSystem(); }

protected:
    void OnCmdFilters() { FilterAndFill(1); }
    void OnCmdInfo();
    DECLARE_MESSAGE_MAP()

private:
    int FilterAndFill(TClassFilterBase* filter, int show);
    // Compiles the filter, asking the user to mend it as long as it does not
    // compile; 0 when the user cancels the filter dialog.
    int PrepareFilter(TClassFilterBase* filter, int askFirst);
    int FillList(TClassFilterBase* filter);
    void InsertClass();
    TProfile* FilterProfile() const;

    TProfile* filterProfile = nullptr;
    int readOnly = 0;
    int noFnGroup = 0;
};

class TClassFilterDialog : public TAbsOptionsDialog {
public:
    enum { DialogId = 121 };

    TClassFilterDialog(
        CWnd* parent, TSystem* system, TClassFilterBase* filter, int flags, TProfile* profile, TIntlInfo* intl);

    TClassFilterBase* GetFilter() const { return filter; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void DoDDXRegEx(TDataExchange& dx, int id, String& value, const char* history);
    void DoDDXTimestamp(TDataExchange& dx, int id, String& value);

    TClassFilterBase* filter;
};
