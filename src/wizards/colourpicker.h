// The colour picker and its popup grid of 40 named colours, for the suite's
// dialogs.
//
// `CColourPicker` is a button that shows a colour (its background colour,
// or its text colour in the text selection mode) with a drop-down arrow; a
// click opens a `CColourPopup` below it. The popup is a top-level window that
// holds the mouse until it ends: moving over a cell selects it, releasing
// the button inside ends with that colour, outside cancels; the keys move
// the selection (`ColourGridMove`), Enter ends, Escape cancels. "More..."
// opens the layer's colour dialog. The popup reports to its picker and the
// picker to its parent, by SendMessage through the layer's routing, with the
// colour in wParam (and the picker's control id in lParam):
//   CPN_SELCHANGE (WM_USER+1001)  the selection moved
//   CPN_DROPDOWN  (WM_USER+1002)  the popup opened
//   CPN_CLOSEUP   (WM_USER+1003)  the popup closed
//   CPN_SELENDOK  (WM_USER+1004)  ended with a colour
//   CPN_SELENDCANCEL (WM_USER+1005) cancelled: the initial colour
// The picker sends CPN_CLOSEUP before either end.
//
// The grid's rules are plain functions over cells (`TColourCell`), apart
// from the windows: the key moves and the popup's place on the screen.
// Logical palettes and palette messages are left out: every device here
// has true colour. The cells have no tool tips; their names are in the
// table (`GetColourName`).
//
// Dialog templates name the picker by its window class `kColourPickerClass`,
// registered when the library is loaded.
#pragma once

#include <string>

#include "platform/window.h"
#include "ui/button.h"
#include "ui/gdiobjects.h"
#include "ui/geometry.h"

inline constexpr const char* kColourPickerClass = "ZrvnColourPicker";

enum : UINT {
    CPN_SELCHANGE = WM_USER + 1001,
    CPN_DROPDOWN = WM_USER + 1002,
    CPN_CLOSEUP = WM_USER + 1003,
    CPN_SELENDOK = WM_USER + 1004,
    CPN_SELENDCANCEL = WM_USER + 1005,
};

// The picker's selection modes.
enum : int {
    CP_MODE_TEXT = 1,  // the picker edits its text colour
    CP_MODE_BK = 2,    // the picker edits its background colour
};

// A cell of the grid: row and column; (-1, -1) none, (-2, -2) the custom
// colour button.
struct TColourCell {
    int row = -1;
    int col = -1;
    bool operator==(const TColourCell&) const = default;
    bool IsCustom() const { return row == -2 && col == -2; }
    bool IsNone() const { return row < 0 && !IsCustom(); }
};

inline constexpr TColourCell kNoColourCell{-1, -1};
inline constexpr TColourCell kCustomColourCell{-2, -2};

// The grid: 40 colours, 8 to a row.
inline constexpr int kColourCount = 40;
inline constexpr int kColourColumns = 8;
inline constexpr int kColourRows = (kColourCount + kColourColumns - 1) / kColourColumns;

// The colour and name of a cell; black and "" outside the grid.
COLORREF GetColourOfCell(int row, int col);
const char* GetColourNameOfCell(int row, int col);
// The cell of a colour of the table, or the custom cell (-2, -2).
TColourCell FindColourCell(COLORREF colour);
// The selection after key `key` (VK_UP, VK_DOWN, VK_LEFT, VK_RIGHT) from
// `from`; without a custom button the moves that would reach it stay.
TColourCell ColourGridMove(TColourCell from, UINT key, bool hasCustom);
// Where a popup of `size` goes below `picker` (screen coordinates) on
// `screen`: pushed left or right into the screen, above the picker when it
// would pass the bottom.
CRect PlaceColourPopup(const CRect& picker, CSize size, const CRect& screen);

class CColourPicker;

class CColourPopup : public CWnd {
public:
    CColourPopup() = default;
    CColourPopup(CPoint point, COLORREF colour, CWnd* parent, UINT id = 0, const char* customText = nullptr);

    // Opens the popup at `point` (screen coordinates, the picker's
    // bottom-left corner) with `colour`, reporting to `parent`; a null
    // custom text means no "More..." button.
    BOOL Create(CPoint point, COLORREF colour, CWnd* parent, UINT id = 0, const char* customText = nullptr);

    COLORREF GetColour(int row, int col) const { return GetColourOfCell(row, col); }
    const char* GetColourName(int row, int col) const { return GetColourNameOfCell(row, col); }
    TColourCell GetCurrentCell() const { return current; }
    TColourCell GetInitialCell() const { return initialCell; }
    COLORREF GetCurrentColour() const { return currentColour; }
    // A cell's rectangle, or the custom button's for the custom cell.
    CRect GetCellRect(TColourCell cell) const;

protected:
    void OnPaint();
    BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    void OnMouseMove(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnKeyDown(UINT key, UINT repeat, UINT flags);
    void PostNcDestroy() override;

    DECLARE_MESSAGE_MAP()

private:
    void Initialise();
    CSize WindowSize() const;
    TColourCell HitTest(CPoint point) const;
    void ChangeSelection(TColourCell cell);
    void EndSelection(bool ok);
    void DrawCell(CDC& dc, TColourCell cell);
    void DrawCustom(CDC& dc);

    CWnd* picker = nullptr;  // not owned
    COLORREF initialColour = 0;
    COLORREF currentColour = 0;
    TColourCell current;
    TColourCell initialCell = kCustomColourCell;
    std::string customText;
    bool hasCustom = false;
    int cellSize = 18;
    int margin = 2;
    int customHeight = 0;
    bool ended = false;
};

class CColourPicker : public CButton {
public:
    CColourPicker();

    COLORREF GetColour() const { return selectionMode == CP_MODE_TEXT ? textColour : backColour; }
    void SetColour(COLORREF colour);
    COLORREF GetBkColour() const { return backColour; }
    void SetBkColour(COLORREF colour);
    COLORREF GetTextColour() const { return textColour; }
    void SetTextColour(COLORREF colour);
    int GetTrackSelection() const { return trackSelection; }
    void SetTrackSelection(int track) { trackSelection = track; }
    int GetSelectionMode() const { return selectionMode; }
    void SetSelectionMode(int mode) { selectionMode = mode; }
    // Whether the popup is open.
    int IsPopupActive() const { return popupActive; }
    // The popup while it is open.
    CColourPopup* GetPopup() const { return popup; }

    // Opens the popup below the button, as a click does.
    void OnClicked();

protected:
    void OnPaint();
    BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    void OnLButtonUp(UINT flags, CPoint point);
    LRESULT OnSelChange(WPARAM colour, LPARAM);
    LRESULT OnSelEndOK(WPARAM colour, LPARAM);
    LRESULT OnSelEndCancel(WPARAM colour, LPARAM);

    DECLARE_MESSAGE_MAP()

private:
    void Report(UINT message, COLORREF colour);
    void Apply(COLORREF colour);
    void Redraw();

    COLORREF backColour;
    COLORREF textColour;
    int trackSelection = 0;
    int selectionMode = CP_MODE_BK;
    int popupActive = 0;
    CColourPopup* popup = nullptr;
};
