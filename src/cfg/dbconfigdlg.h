// The main dialog of the repository configuration program zrvncfg (dialog
// 303): the active repository alias with its folders and comment, the way
// into the alias list, and the question where a choice is stored (dialog
// 302).
//
// The dialog owns the alias model of both profiles (kernel/dbaliaslist.h),
// built once when the dialog is made; the alias list dialog changes it and
// reports each change, so that the shown alias stays the same one. OK stores
// the shown alias's name as the active alias (profile item 1513) in the
// profile the user may write, asking which when both can be written.
#pragma once

#include <memory>

#include "appframe/dialogs/dialogbase.h"
#include "kernel/dbaliaslist.h"

// Dialog 302: whether a change goes into the private or the shared profile.
class TNewAliasSettingDialog : public TZorvaneDialog {
public:
    enum { IdUserProfile = 100, IdSystemProfile = 101 };
    enum { IDD = 302 };

    TNewAliasSettingDialog(CWnd* parent, TSystem* system);

    // The radio index: 0 the private profile, 1 the shared one.
    int choice = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

// Where a change of aliases or of the active alias is written.
enum class TAliasProfile { None, Private, Shared };

// The profile for a change: None when neither file may be written or the
// user cancels dialog 302, which is asked only when both may be.
TAliasProfile ChooseAliasProfile(CWnd* parent, TSystem* system, const TDbAliasList& model);

class TDbConfigDialog : public TZorvaneDialog {
public:
    enum {
        IdActiveDatabase = 100,
        IdDatabaseDir = 101,
        IdVcsDir = 102,
        IdComment = 103,
        IdAbout = 104,
        IdDatabases = 105
    };
    enum { IDD = 303 };
    // The key of the dialog's place in section "App Windows" of the private
    // profile.
    static const char szPlacementKey[];

    // The model over the system's private and system profiles.
    TDbConfigDialog(CWnd* parent, TSystem* system);
    // The model given (the tests' scratch profiles).
    TDbConfigDialog(CWnd* parent, TSystem* system, std::unique_ptr<TDbAliasList> model);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    TDbAliasList& Model() { return *model; }
    int ShownIndex() const { return shown; }

protected:
    void OnSelChange();
    void OnAbout();
    void OnDatabases();
    DECLARE_MESSAGE_MAP()

private:
    void FillCombo();
    void ShowAlias();
    void RestorePosition();
    void SavePosition();

    std::unique_ptr<TDbAliasList> model;
    int shown = -1;
};
