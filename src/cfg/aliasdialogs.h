// The alias dialogs of zrvncfg: the list of all database aliases (dialog
// 300) with Add, Modify, Delete and the way to the table operations, and the
// properties of one alias (dialog 301).
//
// The list dialog works on the model of the main dialog (kernel/dbaliaslist.h):
// every change is written to its profile at once, and reported to the
// notification function as (code, a, b) with the codes of
// `TDbAliasList::Change`. An alias whose profile cannot be written cannot be
// changed; its buttons are disabled.
#pragma once

#include <functional>
#include <string>

#include "appframe/dialogs/dialogbase.h"
#include "kernel/dbaliaslist.h"
#include "kernel/dbaliasname.h"

class CListBox;

class TDataExchange;

class TDbAliasPropertiesDialog : public TZorvaneDialog {
public:
    enum { IdName = 100, IdDatabaseDir = 101, IdVcsDir = 102, IdComment = 103 };
    enum { IDD = 301 };
    // The longest alias name.
    static constexpr int kMaxNameChars = kDbAliasNameMaxChars;
    // Why a name is refused (kernel/dbaliasname.h); empty when it is not.
    using TNameRule = std::function<std::string(const char* name)>;

    // Edits `alias`, which the caller owns; it changes only on OK.
    TDbAliasPropertiesDialog(CWnd* parent, TSystem* system, TDbAlias& alias);
    // The rule the name keeps besides its own (the names of the other
    // aliases); without one only the name's own rules hold.
    void SetNameRule(TNameRule rule) { nameRule = std::move(rule); }

protected:
    // Saving: the name trimmed and refused, with status 1028 and the rule
    // it breaks, by the name rule; the database folder required and made a
    // full path; folder and comment as typed.
    void DoDataExchange(CDataExchange* pDX) override;

private:
    // The database folder as saved: a folder made full, or a server's
    // connection string checked (daorepo/repokind.h).
    void SaveDatabaseDir(TDataExchange& dx, String& databaseDir);

    TDbAlias& alias;
    TNameRule nameRule;
};

class TDbAliasListDialog : public TZorvaneDialog {
public:
    enum {
        IdAliases = 100,
        IdDatabaseDir = 101,
        IdVcsDir = 102,
        IdComment = 103,
        IdAdd = 104,
        IdModify = 105,
        IdDelete = 106,
        IdTables = 107
    };
    enum { IDD = 300 };
    using TNotify = std::function<void(int code, int a, int b)>;

    TDbAliasListDialog(CWnd* parent, TSystem* system, TDbAliasList& model);

    void SetNotify(TNotify function) { notify = std::move(function); }
    BOOL OnInitDialog() override;

    int SelectedIndex() const { return selected; }

protected:
    void OnSelChange();
    void OnAdd();
    void OnModify();
    // Makes each profile that names `oldName` as the active alias name
    // `newName`, once no alias answers to `oldName`.
    void FollowRename(const char* oldName, const char* newName);
    void OnDelete();
    void OnTables();
    DECLARE_MESSAGE_MAP()

private:
    CListBox* List() const;
    // Fills the list from the model and selects `displayName` (none: null).
    void Refill(const char* displayName);
    // Takes the model index of the list's selection, shows its properties
    // and enables the buttons.
    void EvaluateSelection();
    bool SelectedIsWritable() const { return model.IsWritable(selected); }
    void Notify(int code, int a, int b);
    // Shows the model's failure and clears it.
    void ShowFailure();

    TDbAliasList& model;
    TNotify notify;
    int selected = -1;
};
