// The wizard sheet of the foundation library and its pages.
//
// `CZWizPropertySheet` is a wizard-mode property sheet (ui/propsheet.h, no
// Apply, with Help) over one run's control context (wizards/controlvars.h).
// Its pages (`CZWizPropertyPage`) are registered in order, each with an
// enabling condition that the host evaluates (`EvaluateExpression`) each
// time the user moves, over the current answers: Next and Back skip the
// pages that are off, and both validate the page first, Back too. Back on
// the first page ends the sheet with ID_WIZBACK without validating,
// so the gallery shows itself again. Finish is always enabled. The button
// row reads Back, Next, Finish, Cancel: Finish stands where Cancel stood and
// Cancel where Help stood; Help is hidden. With two pages or more a gradient
// progress bar (id `kWizProgressId`) left of Back shows the active page's
// place among all pages, disabled ones included. `DoModal` answers
// ID_WIZFINISH, IDCANCEL or ID_WIZBACK. The sheet owns its registered pages.
//
// A page exchanges its controls with the wizard's variables (`DDX_Var`),
// shows up to five pictures in a framed column at its left (`SetBitmap`,
// usually from `SetBitmaps`), and keeps an idiom combo box in step with its
// check boxes (`DDX_Idiom`).
//
// The button row is laid out by the layer: the progress bar is placed once
// the sheet is shown and the row has its final places, by a message the
// sheet posts to itself from `OnInitDialog`.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/gdi.h"
#include "ui/gdiobjects.h"
#include "ui/geometry.h"
#include "ui/propsheet.h"
#include "wizards/controlvars.h"

class CDataExchange;
class CGradientProgressCtrl;
class CZWizPropertyPage;
class CZrvnAddInContext;

// The control id of the sheet's progress bar.
inline constexpr int kWizProgressId = 791;
// The sheet's gradient: the progress bar runs between these colours.
inline constexpr COLORREF kWizProgressStart = RGB(115, 165, 214);
inline constexpr COLORREF kWizProgressEnd = RGB(255, 99, 156);

// The states of a check box in an idiom.
enum : int {
    IDIOM_CLEAR = 0,
    IDIOM_TICKED = 1,
    IDIOM_ANY = 2,
};

// One check box of an idiom; a list of them ends with control id 0.
struct IDIOM_CTRL {
    int controlId;
    int state;  // IDIOM_CLEAR, IDIOM_TICKED or IDIOM_ANY
};

// An idiom: a typical combination of check boxes, named in the idiom combo
// box. A table of them ends with a null name.
struct IDIOM_DESC {
    const char* name;
    const IDIOM_CTRL* controls;
};

// The text the idiom combo box shows when no idiom matches.
inline constexpr const char* kIdiomCustom = "Custom";

class CZWizPropertySheet : public CPropertySheet {
public:
    // A null parent means the host's frame; a null caption an empty one.
    CZWizPropertySheet(CZWizControlContext* controls, UINT captionId, CWnd* parent = nullptr, UINT selectPage = 0);
    CZWizPropertySheet(CZWizControlContext* controls, const char* caption, CWnd* parent = nullptr, UINT selectPage = 0);
    ~CZWizPropertySheet() override;

    void EnablePage(int index, int enable);
    // The page's flag; with `evaluate`, an enabled page with a condition
    // answers the host's evaluation of the condition instead.
    int IsPageEnabled(int index, int evaluate);
    // The nearest enabled page after (before) the active one, or -1.
    int GetNextEnabledPage();
    int GetPrevEnabledPage();

    CZWizControlContext* GetControlContext() const { return controls; }
    CZrvnAddInContext* GetAddInContext() const;

    // 0 when the sheet has no such control.
    int EnableChild(int id, int enable);
    int GetDlgItemCheck(int id);
    void SetDlgItemCheck(int id, int state);

    // The progress bar's position; -1 means the active page's index + 1.
    virtual void SetProgressPos(int pos);
    // Makes the progress bar when the sheet has two pages or more.
    virtual void CreateProgressCtrl();
    // The progress bar, or null.
    CGradientProgressCtrl* GetProgressCtrl() const;

    BOOL OnInitDialog() override;

protected:
    // Appends a page (the sheet owns it from now on) with its condition
    // (null or empty: always on); a null page is ignored.
    void RegisterPage(CZWizPropertyPage* page, const char* condition = nullptr);
    // Puts button `id` where button `place` stands, hides and disables
    // `place`, and with `show` shows and enables `id`; 0 without `id`.
    int MoveButtonToButton(int id, int place, int show);

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    struct TPageEntry {
        int enabled;
        CZWizPropertyPage* page;
        std::string condition;
    };

    // The bar's rectangle from the places of Back and Cancel.
    void PlaceProgressCtrl();

    CZWizControlContext* controls;  // not owned
    std::vector<TPageEntry> entries;
};

class CZWizPropertyPage : public CPropertyPage {
public:
    // The number of picture slots.
    static constexpr int kPictureSlots = 5;

    CZWizPropertyPage(CZWizPropertySheet* sheet, UINT templateId, UINT captionId = 0);
    ~CZWizPropertyPage() override;

    CZWizPropertySheet* GetPropertySheet() const { return sheet; }
    CZWizControlContext* GetControlContext() const { return sheet->GetControlContext(); }
    CZrvnAddInContext* GetAddInContext() const { return sheet->GetAddInContext(); }
    void DDX_Var(CDataExchange* pDX, int controlId, const char* name, int required = 0);

    // Selects in the combo box the first idiom whose every check box matches,
    // else "Custom"; nothing without the combo box.
    void SyncIdiomComboBox(int comboId, const IDIOM_DESC* idioms);

    // Stacks the pictures from the top at x 1 and frames them.
    virtual void CalcBitmapLayout();
    // Loads the page's pictures with `SetBitmap`; the base loads none.
    virtual int SetBitmaps() { return 1; }

    // A picture slot: its position in the page and its size.
    CRect GetPictureRect(int slot) const;
    // The frame drawn around the pictures.
    CRect GetPictureArea() const { return pictureArea; }

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    LRESULT OnWizardBack() override;
    LRESULT OnWizardNext() override;
    BOOL OnWizardFinish() override;

protected:
    // While saving, the combo box follows the check boxes; while loading,
    // the check boxes follow the combo box.
    void DDX_Idiom(CDataExchange* pDX, int comboId, const IDIOM_DESC* idioms);
    // Sets the check boxes of the idiom selected in the combo box.
    void SyncIdiomControls(int comboId, const IDIOM_DESC* idioms);
    // Bitmap `bitmapId` of any loaded module into `slot` (-1: the first
    // free one); 0 when all five are used or the bitmap cannot be loaded,
    // 1 for id 0, which leaves the slot empty.
    int SetBitmap(int bitmapId, int slot = -1);
    int EnableChild(int id, int enable);
    int GetDlgItemCheck(int id);
    void SetDlgItemCheck(int id, int state);

    void OnPaint();

    DECLARE_MESSAGE_MAP()

private:
    struct TPicture {
        HBITMAP bitmap = nullptr;  // owned
        int width = 0;
        int height = 0;
        int x = 0;
        int y = 0;
    };

    void FreePicture(TPicture& picture);
    void ShowPictures();

    CZWizPropertySheet* sheet;  // not owned
    std::array<TPicture, kPictureSlots> pictures;
    CRect pictureArea;
};
