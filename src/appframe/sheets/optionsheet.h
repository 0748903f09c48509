// Property sheets of the suite, and the sheets and dialogs that edit one
// options object against one profile.
//
// `TPropertyPage` and `TPropertySheet` add the system's help to the layer's
// page and sheet: a page is a help-context object (type 2, the absolute
// dialog id), the sheet's Help button (relabelled "Overview") shows the
// active page's topic, and the caption has the question-mark button only
// when a page has a What's-This map. The sheet owns the pages it registers.
//
// `TAbsOptionsPropertySheet` and `TAbsOptionsDialog` bind an options object
// (`TAbsOptions`) and a profile. The flags say which profile, whether the
// options are loaded at construction, whether this is the preferences mode
// (caption "Preferences for ...", confirming always saves) and what becomes
// of the "Save settin&gs" box (control 900), which shows and sets the
// options' save flag. `DoModal` saves the options when the user confirms and
// the rules allow it; a failed save is reported and the sheet runs again.
//
// `CWndWithRadioTracking` ties a field to a radio button: when the field
// gets the focus, the radio button is checked and the rest of its group
// unchecked.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "appframe/dialogs/dialogbase.h"
#include "kernel/help.h"
#include "ui/focuswatch.h"
#include "ui/propsheet.h"

class CComboBox;
class TAbsOptions;
class TProfile;
class TPropertySheet;
class TSystem;

// The flags of option sheets and option dialogs.
enum : int {
    OPTF_LOAD = 0x01,          // load the options from the chosen profile
    OPTF_PREFERENCES = 0x02,   // preferences mode
    OPTF_SYSTEM = 0x04,        // the system profile
    OPTF_GIVEN = 0x08,         // the profile given to the constructor, when not null
    OPTF_BOX_DISABLED = 0x10,  // the save box is disabled
    OPTF_NO_BOX = 0x20,        // no save box
    OPTF_NO_PROJECT = 0x40,    // the user profile even while a project profile is open
};

// The id of the "Save settin&gs" box.
inline constexpr int IDC_SAVE_SETTINGS = 900;

class TPropertyPage : public CPropertyPage, public THelpContextObject {
public:
    TPropertyPage(TPropertySheet* sheet, unsigned dialogId, unsigned captionId = 0);
    ~TPropertyPage() override;

    TPropertySheet* GetPropertySheet() const { return owner; }
    TSystem* GetSystem() const;
    // The project profile while one is open, else the user profile.
    TProfile* GetUserProfile() const;

    // 0 when the control does not exist, else 1.
    int EnableChild(int id, int enable);
    int GetDlgItemCheck(int id) const { return DlgGetCheck(*this, id); }
    void SetDlgItemCheck(int id, int state) { DlgSetCheck(*this, id, state); }
    int HasHelp() const { return hasHelp; }

    // THelpContextObject.
    ULONG32 GetHelpContextId() override { return helpContextId; }
    int GetHelpContextType() override { return 2; }
    THelpfile* GetHelpfile() const override;
    ULONG32 GetWhatsThisContextId() const override { return whatsThisContextId; }

    void OnCmdHelp();

protected:
    DECLARE_MESSAGE_MAP()

private:
    ULONG32 helpContextId;
    ULONG32 whatsThisContextId;
    TPropertySheet* owner;
    int hasHelp = 0;
};

// The pages of one sheet, owned.
using TPropertyPageVector = std::vector<std::unique_ptr<TPropertyPage>>;

class TPropertySheet : public CPropertySheet {
public:
    TPropertySheet(CWnd* parent, TSystem* system, unsigned captionId, unsigned startPage = 0);
    TPropertySheet(CWnd* parent, TSystem* system, const char* caption, unsigned startPage = 0);
    ~TPropertySheet() override;

    // Adds the page to the sheet, which deletes it.
    void RegisterPage(TPropertyPage* page);
    TSystem* GetSystem() const { return system; }
    // Relabels the Help button (9) "Overview".
    void HelpToOverview();
    // Hides and disables Cancel and puts OK in its place.
    void MoveOKToCancel();
    // 1 when the caption carries the question-mark button.
    int HasContextHelp() const { return contextHelp; }

    BOOL OnInitDialog() override;

    int overview = 1;

protected:
    BOOL CreateDialogWindow(CWnd* host) override;
    void PostNcDestroy() override;

private:
    void ReleaseHelpOwner();

    TPropertyPageVector pages;
    int contextHelp = 1;
    int topLevel;
    TSystem* system;
    HWND helpOwner = nullptr;
};

// 1 when the profile's file exists and may not be written.
int IsProfileReadOnly(TProfile* profile);

// The profile an options sheet or dialog works on, by the flags.
TProfile* ChooseOptionsProfile(TSystem* system, int flags, TProfile* given);

class TAbsOptionsPropertySheet : public TPropertySheet {
public:
    TAbsOptionsPropertySheet(CWnd* parent, TSystem* system, unsigned captionId, TAbsOptions* options, int flags,
        TProfile* profile = nullptr, unsigned startPage = 0);
    TAbsOptionsPropertySheet(CWnd* parent, TSystem* system, const char* caption, TAbsOptions* options, int flags,
        TProfile* profile = nullptr, unsigned startPage = 0);

    int DoModal() override;
    int& Flags() { return flags; }
    TProfile* GetProfile() const { return profile; }
    TAbsOptions* GetAbsOptions() const { return options; }
    // Sets the caption, "Preferences for " first in preferences mode.
    void AdjustCaption(const char* caption);

    BOOL OnInitDialog() override;

protected:
    void OnSaveSettings();
    DECLARE_MESSAGE_MAP()

private:
    void LoadOptions();
    void AddSaveSettingsBox();

    TAbsOptions* options;
    TProfile* profile;
    int flags;
};

class TAbsOptionsDialog : public TZorvaneDialog {
public:
    TAbsOptionsDialog(CWnd* parent, TSystem* system, int dialogId, TAbsOptions* options, int flags, TProfile* profile,
        int captionId = 0);

    int DoModal() override;
    BOOL OnInitDialog() override;
    // Control 900, or null.
    CWnd* GetSaveSettingsButton() const { return GetDlgItem(IDC_SAVE_SETTINGS); }
    int& Flags() { return flags; }
    TProfile* GetProfile() const { return profile; }
    TAbsOptions* GetAbsOptions() const { return options; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    TAbsOptions* options;
    TProfile* profile;
    int flags;
};

class TAbsOptionsPropertyPage : public TPropertyPage {
public:
    TAbsOptionsPropertyPage(TAbsOptionsPropertySheet* sheet, unsigned dialogId, unsigned captionId = 0)
        : TPropertyPage(sheet, dialogId, captionId), optionsSheet(sheet)
    {}

    TAbsOptions* GetAbsOptions() const { return optionsSheet->GetAbsOptions(); }
    TProfile* GetProfile() const { return optionsSheet->GetProfile(); }
    // The profile whose enumeration names the page's combo boxes show: the
    // sheet's, else the user's.
    TProfile* GetEnumProfile() const { return GetProfile() != nullptr ? GetProfile() : GetUserProfile(); }
    int& Flags() { return optionsSheet->Flags(); }
    TAbsOptionsPropertySheet* GetOptionsSheet() const { return optionsSheet; }

private:
    TAbsOptionsPropertySheet* optionsSheet;
};

class CWndWithRadioTracking {
public:
    CWndWithRadioTracking();
    ~CWndWithRadioTracking();
    CWndWithRadioTracking(const CWndWithRadioTracking&) = delete;
    CWndWithRadioTracking& operator=(const CWndWithRadioTracking&) = delete;

    // Tracks control `controlId` of `dialog` (the edit part of a combo box);
    // 0 when the control is missing.
    int StartTracking(int controlId, int radioId, CDialog* dialog);
    void StopTracking();
    int IsTracking() const { return tracking; }

private:
    void OnFocus();

    int tracking = 0;
    int radioId = 0;
    CDialog* dialog = nullptr;
    TFocusWatch watch;
};

// Checks radio button `radioId` and unchecks the other radio buttons of its
// group in `dialog`.
void CheckRadioOfGroup(CDialog& dialog, int radioId);

// Lets the user choose a file for control `controlId` of `page`: the title,
// filter and default extension (0: none) are strings of the user-interface
// library (the current resource module). 1 when a file was chosen and
// written, normalised, into the control (`TFileBrowseDialog`).
int BrowseForFile(CDialog& page, TSystem* system, int controlId, int titleId, int filterId, int extId);

// The entry of `combo` whose text is `text`, the case of its letters
// included (CComboBox::FindStringExact ignores it), or CB_ERR.
int FindExactEntry(const CComboBox& combo, const char* text);
