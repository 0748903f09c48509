// The table dialogs of zrvncfg: the operations on the repository tables
// behind one alias (dialog 304) — create them, copy or move them to another
// alias, delete them — and the confirmation that the user types "YES"
// before tables are deleted (dialog 305).
//
// The operations go through the repository object of a `TDatabaseOwner`
// (appframe/app/toolbox.h). A folder that does not exist is made only after
// the user agrees (status 1027), tables of the destination are overwritten
// only after the user agrees (status 1023), and tables that other users hold
// classes of for editing are neither deleted nor moved: the refusal names
// the number of those locks (status 1035).
#pragma once

#include "appframe/app/toolbox.h"
#include "appframe/dialogs/dialogbase.h"
#include "kernel/dbaliaslist.h"
#include "kernel/esp.h"

class TZorvaneDatabase;

class TDbConfirmDeleteDialog : public TZorvaneDialog {
public:
    enum { IdText = 100, IdIcon = 101, IdAnswer = 102 };
    enum { IDD = 305 };
    // The one answer that enables OK.
    static const char szYes[];

    TDbConfirmDeleteDialog(CWnd* parent, TSystem* system, const char* displayName);
    BOOL OnInitDialog() override;

protected:
    void OnAnswerChange();
    DECLARE_MESSAGE_MAP()

private:
    String displayName;
};

class TDbTableOperationsDialog : public TZorvaneDialog {
public:
    enum {
        IdName = 100,
        IdDestinationLabel = 101,
        IdDestination = 102,
        IdCreate = 103,
        IdCopy = 104,
        IdMove = 105,
        IdDelete = 106
    };
    enum { IDD = 304 };

    TDbTableOperationsDialog(CWnd* parent, TSystem* system, TDbAliasList& model, int aliasIndex);

    BOOL OnInitDialog() override;
    void OnOK() override;

    int Operation() const { return operation; }

protected:
    void OnOperation(UINT id);
    void OnDestinationChange();
    DECLARE_MESSAGE_MAP()

private:
    void FillDestinations();
    void UpdateControls();
    bool HasDestination() const;

    // The operations: 1 on success; 0 with the reason in `failure` (status
    // 1024 when the user declined or was told already).
    int RunOperation();
    int CreateTables();
    int CopyOrMoveTables(bool move);
    int DeleteTables();
    // Makes sure the folder exists, asking before it is made.
    int EnsureDirectory(const char* path);
    // The database folder of `of` made full and there (asking, as
    // `EnsureDirectory`); nothing to do for a server.
    int EnsureDatabaseFolder(TDbAlias& of);
    // Fails while other users hold classes of the tables for editing.
    int RefuseWhileLocked();
    int Declined() { return failure.Fail(ESP_CANCELED); }

    TDbAliasList& model;
    int aliasIndex;
    TDbAlias alias;
    TDatabaseOwner owner;
    TZorvaneDatabase* database = nullptr;
    int operation = IdCreate;
    bool tablesExist = false;
    ESP failure;
};
