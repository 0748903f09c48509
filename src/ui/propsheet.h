// Property sheets and wizards: a dialog whose pages are dialog templates too.
//
// A sheet shows one page at a time, chosen by the tab control
// (AFX_IDC_TAB_CONTROL), with OK (1), Cancel (2), Apply (ID_APPLY_NOW, absent
// under PSH_NOAPPLYNOW) and Help (9, under PSH_HASHELP). A page's window is
// made the first time it becomes active; `OnSetActive` runs each time it
// does, `OnKillActive` (by default `UpdateData(TRUE)`) each time it stops,
// and a page whose `OnKillActive` fails keeps its tab. OK ends the current
// page, then runs `OnApply` (by default `OnOK`) of every page made so far, in
// page order, and ends the sheet with IDOK; Cancel runs their `OnCancel` and
// ends it with IDCANCEL; Apply does what OK does without ending the sheet.
//
// In wizard mode (`SetWizardMode`, PSH_WIZARD) there are no tabs: Back
// (ID_WIZBACK), Next (ID_WIZNEXT), Finish (ID_WIZFINISH), Cancel and Help.
// `SetWizardButtons` enables Back and Next, or shows Finish in Next's place.
// Next asks the page's `OnWizardNext`: 0 goes to the next page, -1 stays,
// another value is the template id of the page to go to; Back likewise with
// `OnWizardBack`. Finish ends the page and, when `OnWizardFinish` agrees,
// ends the wizard with ID_WIZFINISH. `CancelToClose` relabels Cancel "Close".
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/uiids.h"
#include "ui/dialog.h"

class CPropertySheet;
// The sheet's own windows (its tabs and the stack of pages), made with its
// window and gone with it.
struct TSheetData;

// Header flags (`m_psh.dwFlags`).
enum : std::uint32_t {
    PSH_USEHICON = 0x0002,
    PSH_WIZARD = 0x0020,
    PSH_NOAPPLYNOW = 0x0080,
    PSH_HASHELP = 0x0200,
};

// `SetWizardButtons` flags.
enum : std::uint32_t {
    PSWIZB_BACK = 0x1,
    PSWIZB_NEXT = 0x2,
    PSWIZB_FINISH = 0x4,
    PSWIZB_DISABLEDFINISH = 0x8,
};

// `PressButton` buttons.
enum : int {
    PSBTN_BACK = 0,
    PSBTN_NEXT = 1,
    PSBTN_FINISH = 2,
    PSBTN_OK = 3,
    PSBTN_APPLYNOW = 4,
    PSBTN_CANCEL = 5,
    PSBTN_HELP = 6,
};

// Messages a page or a program sends the sheet.
enum : UINT {
    PSM_SETCURSEL = WM_USER + 101,  // wParam: page index
    PSM_CANCELTOCLOSE = WM_USER + 107,
    PSM_PRESSBUTTON = WM_USER + 113,    // wParam: PSBTN_...
    PSM_SETWIZBUTTONS = WM_USER + 112,  // lParam: PSWIZB_...
};

class CPropertyPage : public CDialog {
public:
    // The page over dialog template `templateId`; its tab shows the string
    // `captionId` of the resource module, else the template's caption.
    explicit CPropertyPage(UINT templateId, UINT captionId = 0);

    virtual BOOL OnSetActive();
    virtual BOOL OnKillActive();
    virtual BOOL OnApply();
    virtual void OnReset();
    virtual BOOL OnQueryCancel() { return TRUE; }
    virtual LRESULT OnWizardBack() { return 0; }
    virtual LRESULT OnWizardNext() { return 0; }
    virtual BOOL OnWizardFinish() { return TRUE; }
    // A page has no OK or Cancel of its own: the sheet calls these.
    void OnOK() override {}
    void OnCancel() override {}

    // Marks the page changed (enables the sheet's Apply) or unchanged.
    void SetModified(BOOL changed = TRUE);
    BOOL IsModified() const { return modified; }
    // Asks the sheet to relabel Cancel "Close".
    void CancelToClose();
    CPropertySheet* GetSheet() const { return sheet; }
    // The text of the page's tab; a page may name its tab itself.
    virtual std::string GetCaption() const;
    // TRUE once the page's window was made in this run of the sheet.
    BOOL IsCreated() const { return m_hWnd != nullptr; }

private:
    friend class CPropertySheet;
    // Makes the page's window as a child of the sheet's.
    BOOL CreatePage(CWnd* sheet);

    CPropertySheet* sheet = nullptr;
    UINT captionId;
    BOOL modified = FALSE;
    BOOL firstSetActive = TRUE;
};

struct PROPSHEETHEADER {
    std::uint32_t dwFlags = 0;
    UINT nStartPage = 0;
};

class CPropertySheet : public CDialog {
public:
    explicit CPropertySheet(const char* caption = nullptr, CWnd* parent = nullptr, UINT startPage = 0);
    explicit CPropertySheet(UINT captionId, CWnd* parent = nullptr, UINT startPage = 0);
    ~CPropertySheet() override;

    void AddPage(CPropertyPage* page);
    void RemovePage(CPropertyPage* page);
    int GetPageCount() const { return static_cast<int>(pages.size()); }
    CPropertyPage* GetPage(int index) const;
    int GetPageIndex(const CPropertyPage* page) const;
    CPropertyPage* GetActivePage() const;
    int GetActiveIndex() const { return active; }
    // Makes page `index` active: the current page must agree to leave
    // (`OnKillActive`) and the new one to come (`OnSetActive`).
    BOOL SetActivePage(int index);
    BOOL SetActivePage(CPropertyPage* page);

    void SetTitle(const char* caption);
    void SetWizardMode() { m_psh.dwFlags |= PSH_WIZARD; }
    BOOL IsWizard() const { return (m_psh.dwFlags & PSH_WIZARD) != 0; }
    void SetWizardButtons(std::uint32_t flags);
    void PressButton(int button);
    // Adds `control`, a window made below this sheet's, as control `id` on a
    // row of its own below the pages, across their width, above the buttons;
    // the sheet grows to hold it and owns it. (propsheetrow.cpp)
    void AddControlBelowPages(int id, CWnd* control);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    PROPSHEETHEADER m_psh;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL CreateDialogWindow(CWnd* host) override;
    UINT GetHookId() const override;
    void PostNcDestroy() override;
    // The active page's first control, else the sheet's first button.
    bool FocusFirstControl() override;

private:
    friend class CPropertyPage;
    CWnd* AddButton(int id, const char* text);
    void BuildButtons();
    BOOL EndCurrentPage();
    BOOL ApplyPages();
    void OnApplyNow();
    void OnTabSelected(int index);
    void OnWizardStep(bool forward);
    void OnWizardFinishButton();
    void UpdateApplyButton();
    void CancelToClose();
    int IndexOfTemplate(UINT templateId) const;

    std::string caption;
    std::vector<CPropertyPage*> pages;
    int active = -1;
    std::unique_ptr<TSheetData> parts;
};
