/*
 * Lets the user choose a colour from a fixed table, through a button and a grid window that drops
 * from it. Clicking the button creates the popup, which captures the mouse and sends its messages
 * back to the button; the button updates its own colour and passes the news on to its parent. The
 * mouse and key exits of the popup meet in EndSelection, which notifies the button before the
 * window is destroyed. The popup deletes itself with its window, so the button's pointer to it is
 * good only until an end message arrives.
 */
#include "wizards/colourpicker.h"

#include <algorithm>

#include "platform/gdi.h"
#include "platform/restables.h"
#include "ui/commdlg.h"
#include "ui/dc.h"
#include "ui/sysmetrics.h"
#include "ui/wndclass.h"

namespace {

struct TNamedColour {
    COLORREF colour;
    const char* name;
};

// In grid order, 8 to a row. "Pale green " keeps the blank its name was
// always stored with.
const TNamedColour kColours[kColourCount] = {
    {RGB(0, 0, 0), "Black"},
    {RGB(165, 42, 0), "Brown"},
    {RGB(0, 64, 64), "Dark Olive Green"},
    {RGB(0, 85, 0), "Dark Green"},
    {RGB(0, 0, 94), "Dark Teal"},
    {RGB(0, 0, 139), "Dark blue"},
    {RGB(75, 0, 130), "Indigo"},
    {RGB(40, 40, 40), "Dark grey"},
    {RGB(139, 0, 0), "Dark red"},
    {RGB(255, 104, 32), "Orange"},
    {RGB(139, 139, 0), "Dark yellow"},
    {RGB(0, 147, 0), "Green"},
    {RGB(56, 142, 142), "Teal"},
    {RGB(0, 0, 255), "Blue"},
    {RGB(123, 123, 192), "Blue-grey"},
    {RGB(102, 102, 102), "Grey - 40"},
    {RGB(255, 0, 0), "Red"},
    {RGB(255, 173, 91), "Light orange"},
    {RGB(50, 205, 50), "Lime"},
    {RGB(60, 179, 113), "Sea green"},
    {RGB(127, 255, 212), "Aqua"},
    {RGB(125, 158, 192), "Light blue"},
    {RGB(128, 0, 128), "Violet"},
    {RGB(127, 127, 127), "Grey - 50"},
    {RGB(255, 192, 203), "Pink"},
    {RGB(255, 215, 0), "Gold"},
    {RGB(255, 255, 0), "Yellow"},
    {RGB(0, 255, 0), "Bright green"},
    {RGB(64, 224, 208), "Turquoise"},
    {RGB(192, 255, 255), "Skyblue"},
    {RGB(72, 0, 72), "Plum"},
    {RGB(192, 192, 192), "Light grey"},
    {RGB(255, 228, 225), "Rose"},
    {RGB(210, 180, 140), "Tan"},
    {RGB(255, 255, 224), "Light yellow"},
    {RGB(152, 251, 152), "Pale green "},
    {RGB(175, 238, 238), "Pale turquoise"},
    {RGB(104, 131, 139), "Pale blue"},
    {RGB(230, 230, 250), "Lavender"},
    {RGB(255, 255, 255), "White"},
};

// The width of a 3-D edge in pixels.
constexpr int kEdge = 2;

// Both coordinates are checked before the index is formed, since column 8 of row 0 would otherwise
// give index 8, the first cell of row 1. The none and custom markers are negative and so give null
// too.
const TNamedColour* Entry(int row, int col)
{
    if (row < 0 || col < 0 || row >= kColourRows || col >= kColourColumns)
        return nullptr;
    int index = row * kColourColumns + col;
    // The row count is rounded up, so a table size that is no multiple of 8 would leave blank
    // places in the last row, and this test turns them into null. With 40 colours the last index
    // is 4 * 8 + 7 = 39.
    return index < kColourCount ? &kColours[index] : nullptr;
}

// A sunken (or raised) edge one pixel wide around `rect`.
void Edge(CDC& dc, const CRect& rect, bool sunken)
{
    // Swapping these two is the whole difference: dark on the top and left looks sunken, light
    // there looks raised.
    COLORREF dark = ::GetSysColor(COLOR_BTNSHADOW), light = ::GetSysColor(COLOR_BTNHIGHLIGHT);
    dc.Draw3dRect(rect, sunken ? dark : light, sunken ? light : dark);
}

// A window made by name: it goes with its window.
class TClassPicker : public CColourPicker {
protected:
    // MakePicker creates the object with new, so it frees itself at the last call of its window's
    // life. CColourPicker does not, which lets it be a member of another object.
    void PostNcDestroy() override { delete this; }
};

CWnd* MakePicker(const TWndClassCreate& create)
{
    auto* picker = new TClassPicker;
    // CRect takes corners, so the size is added to the position: x 10 with width 60 gives a right
    // side of 70.
    CRect rect(create.x, create.y, create.x + create.width, create.y + create.height);
    if (!picker->Create(create.text != nullptr ? create.text : "", create.style, rect, CWnd::FromHandle(create.parent),
            static_cast<UINT>(create.id))) {
        delete picker;
        return nullptr;
    }
    return picker;
}

const ui::TWndClassRegistration pickerClass(kColourPickerClass, &MakePicker);

}  // namespace

// ---- the grid

COLORREF GetColourOfCell(int row, int col)
{
    const TNamedColour* entry = Entry(row, col);
    return entry != nullptr ? entry->colour : RGB(0, 0, 0);
}

const char* GetColourNameOfCell(int row, int col)
{
    const TNamedColour* entry = Entry(row, col);
    return entry != nullptr ? entry->name : "";
}

// Whole COLORREF values are compared, so only an exact match finds a cell. Red is entry 16 and
// gives row 16 / 8 = 2, column 16 % 8 = 0.
TColourCell FindColourCell(COLORREF colour)
{
    for (int i = 0; i < kColourCount; ++i)
        if (kColours[i].colour == colour)
            return {i / kColourColumns, i % kColourColumns};
    return kCustomColourCell;
}

// Up and down leave the grid at its first and last rows to reach the custom button, while left and
// right wrap within their row and never reach it.
TColourCell ColourGridMove(TColourCell from, UINT key, bool hasCustom)
{
    const bool outside = from.IsNone() || from.IsCustom();
    // Without a custom button this is the starting cell itself, so a vertical move off the grid
    // changes nothing.
    const TColourCell custom = hasCustom ? kCustomColourCell : from;
    switch (key) {
    case VK_DOWN:
        if (outside)
            return {0, 0};
        return from.row == kColourRows - 1 ? custom : TColourCell{from.row + 1, from.col};
    case VK_UP:
        // Entering at the last row makes the upward moves a ring: row 0, the button, then row 4.
        // The column is not remembered across the button and restarts at 0.
        if (outside)
            return {kColourRows - 1, 0};
        return from.row == 0 ? custom : TColourCell{from.row - 1, from.col};
    case VK_RIGHT:
        if (outside)
            return {0, 0};
        return {from.row, (from.col + 1) % kColourColumns};
    case VK_LEFT:
        if (outside)
            return {kColourRows - 1, kColourColumns - 1};
        // The column count is added before 1 is taken away because C++ gives -1 % 8 = -1. From
        // column 0 the result is 7 % 8 = 7.
        return {from.row, (from.col + kColourColumns - 1) % kColourColumns};
    default:
        return from;
    }
}

CRect PlaceColourPopup(const CRect& picker, CSize size, const CRect& screen)
{
    int x = picker.left, y = picker.bottom;
    if (x + size.cx > screen.right)
        x = screen.right - size.cx;
    // Tested after the right side, so the left side wins when the popup is wider than the screen.
    if (x < screen.left)
        x = screen.left;
    // With a picker from 700 to 724, a popup 120 high and a screen ending at 768, 724 + 120 = 844
    // is too low, so y becomes 700 - 120 = 580.
    if (y + size.cy > screen.bottom)
        y = picker.top - size.cy;
    return CRect(x, y, x + size.cx, y + size.cy);
}

// ---- the popup

BEGIN_MESSAGE_MAP(CColourPopup, CWnd)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONUP()
ON_WM_KEYDOWN()
END_MESSAGE_MAP()

CColourPopup::CColourPopup(CPoint point, COLORREF colour, CWnd* parent, UINT id, const char* text)
{
    Create(point, colour, parent, id, text);
}

// The fields are set and the size is worked out before the window exists, because it is created
// visible and its painting reads them. An empty text still gives a custom button; only a null one
// removes it.
BOOL CColourPopup::Create(CPoint point, COLORREF colour, CWnd* parent, UINT, const char* text)
{
    picker = parent;
    initialColour = currentColour = colour;
    hasCustom = text != nullptr;
    customText = text != nullptr ? text : "";
    Initialise();
    CSize size = WindowSize();
    // Without a parent this stays an empty rectangle at the point, so a popup that has to go above
    // ends exactly there. With one, the top comes from the parent's window.
    CRect pickerRect(point.x, point.y, point.x, point.y);
    if (parent != nullptr) {
        parent->GetWindowRect(&pickerRect);
        pickerRect.left = point.x;
        pickerRect.bottom = point.y;
    }
    CRect screen(0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    CRect place = PlaceColourPopup(pickerRect, size, screen);
    if (!CWnd::Create(nullptr, "", WS_POPUP | WS_VISIBLE, place, parent, 0))
        return FALSE;
    // Capture brings in moves and releases from outside the window; without it a release elsewhere
    // could not cancel the popup.
    SetCapture();
    return TRUE;
}

void CColourPopup::Initialise()
{
    // The result is 18, as 2 * 2 + 7 is only 11; the second term takes over once kEdge exceeds 5.
    cellSize = std::max(18, 2 * kEdge + 7);
    margin = kEdge;
    // A colour missing from the table gives the custom cell, and then no grid cell is drawn as the
    // initial one.
    initialCell = FindColourCell(initialColour);
    current = kNoColourCell;
    customHeight = 0;
    if (hasCustom) {
        // The text's height: the layer's default font, about 16 pixels.
        customHeight = 16 + 4 * kEdge + 2;
    }
}

// Needs the measures set by Initialise. The text is estimated at 7 pixels a character: "More..."
// takes 49 + 4 = 53, less than the grid's 8 * 18 = 144, so the window is 148 wide and 5 * 18 + 26
// + 4 = 120 high.
CSize CColourPopup::WindowSize() const
{
    int gridWidth = kColourColumns * cellSize;
    int width = gridWidth;
    if (hasCustom)
        width = std::max(gridWidth, static_cast<int>(customText.size()) * 7 + 2 * margin);
    return CSize(width + 2 * margin, kColourRows * cellSize + customHeight + 2 * margin);
}

// Painting, hit testing and invalidation take their positions from here, so they stay in step.
// Below a 26 pixel button, cell (1, 2) starts at x = 2 + 36 = 38 and y = 2 + 26 + 18 = 46. A cell
// that does not exist gets an empty rectangle.
CRect CColourPopup::GetCellRect(TColourCell cell) const
{
    if (cell.IsCustom())
        return hasCustom ? CRect(margin, margin, WindowSize().cx - margin, margin + customHeight) : CRect();
    if (Entry(cell.row, cell.col) == nullptr)
        return CRect();
    int x = margin + cell.col * cellSize, y = margin + customHeight + cell.row * cellSize;
    return CRect(x, y, x + cellSize, y + cellSize);
}

TColourCell CColourPopup::HitTest(CPoint point) const
{
    // Without a custom button the rectangle is empty and contains no point, so no separate test is
    // needed.
    if (GetCellRect(kCustomColourCell).PtInRect(point))
        return kCustomColourCell;
    for (int row = 0; row < kColourRows; ++row)
        for (int col = 0; col < kColourColumns; ++col)
            if (GetCellRect({row, col}).PtInRect(point))
                return {row, col};
    return kNoColourCell;
}

void CColourPopup::ChangeSelection(TColourCell cell)
{
    // Skipping the none cell keeps the last selection while the mouse crosses the margin or leaves
    // the window. Skipping the same cell avoids a message for every small move inside it.
    if (cell == current || cell.IsNone())
        return;
    // Taken before `current` changes, so that the cell losing the mark is repainted as well as the
    // one gaining it.
    CRect old = GetCellRect(current);
    current = cell;
    // The custom button has no colour until its dialog has run, so the initial colour is reported
    // for it.
    currentColour = cell.IsCustom() ? initialColour : GetColourOfCell(cell.row, cell.col);
    InvalidateRect(&old, FALSE);
    CRect now = GetCellRect(current);
    InvalidateRect(&now, FALSE);
    if (picker != nullptr)
        picker->SendMessage(CPN_SELCHANGE, static_cast<WPARAM>(currentColour), 0);
}

void CColourPopup::OnMouseMove(UINT, CPoint point)
{
    ChangeSelection(HitTest(point));
}

// A captured release may lie outside the client area, which cancels. One on the margin inside
// still ends with the last selected cell.
void CColourPopup::OnLButtonUp(UINT, CPoint point)
{
    CRect client;
    GetClientRect(&client);
    EndSelection(client.PtInRect(point) != 0);
}

void CColourPopup::OnKeyDown(UINT key, UINT, UINT)
{
    switch (key) {
    case VK_ESCAPE:
        EndSelection(false);
        return;
    case VK_RETURN:
        EndSelection(true);
        return;
    case VK_UP:
    case VK_DOWN:
    case VK_LEFT:
    case VK_RIGHT:
        ChangeSelection(ColourGridMove(current, key, hasCustom));
        return;
    default:
        break;
    }
}

void CColourPopup::EndSelection(bool ok)
{
    if (ended)
        return;
    // Set before the dialog and the report, as both can let further input in here while the first
    // end is still running.
    ended = true;
    // The colour dialog needs the mouse, so the capture is given up before it opens.
    ReleaseCapture();
    // Escape, a release outside and a cancelled colour dialog all leave this value in place.
    COLORREF result = initialColour;
    if (ok && current.IsCustom()) {
        CColorDialog dialog(initialColour, 0, this);
        if (dialog.DoModal() == IDOK)
            result = dialog.GetColor();
    } else if (ok && !current.IsNone()) {
        result = GetColourOfCell(current.row, current.col);
    } else if (ok) {
        // No cell was ever selected, so this is still the colour passed to Create.
        result = currentColour;
    }
    if (picker != nullptr)
        picker->SendMessage(ok ? CPN_SELENDOK : CPN_SELENDCANCEL, static_cast<WPARAM>(result), 0);
    // Must stay last, since destroying the window leads to PostNcDestroy and the object is gone
    // afterwards.
    DestroyWindow();
}

void CColourPopup::PostNcDestroy()
{
    delete this;
}

void CColourPopup::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(client, ::GetSysColor(COLOR_BTNFACE));
    for (int row = 0; row < kColourRows; ++row)
        for (int col = 0; col < kColourColumns; ++col)
            DrawCell(dc, {row, col});
    if (hasCustom)
        DrawCustom(dc);
    Edge(dc, client, false);
}

// The initial colour is marked by a sunken edge on a light ground and the moving selection by a
// raised edge. When both fall on one cell the selection's look wins.
void CColourPopup::DrawCell(CDC& dc, TColourCell cell)
{
    CRect rect = GetCellRect(cell);
    bool initial = cell == initialCell, selected = cell == current;
    dc.FillSolidRect(rect, initial && !selected ? ::GetSysColor(COLOR_BTNHIGHLIGHT) : ::GetSysColor(COLOR_BTNFACE));
    if (initial || selected)
        Edge(dc, rect, !selected);
    CRect square = rect;
    // Taking 3 pixels off each side leaves a 12 pixel square in the 18 pixel cell, clear of the
    // edge.
    square.DeflateRect(margin + 1, margin + 1);
    dc.FillSolidRect(square, GetColourOfCell(cell.row, cell.col));
    dc.Draw3dRect(square, ::GetSysColor(COLOR_BTNSHADOW), ::GetSysColor(COLOR_BTNSHADOW));
}

// The two lines at the bottom are painted after the edge, so they replace its lower side while the
// button is selected.
void CColourPopup::DrawCustom(CDC& dc)
{
    CRect rect = GetCellRect(kCustomColourCell);
    dc.FillSolidRect(rect, ::GetSysColor(COLOR_BTNFACE));
    if (current.IsCustom())
        Edge(dc, rect, false);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(::GetSysColor(COLOR_BTNTEXT));
    CRect text = rect;
    dc.DrawText(customText, text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    // A shadow line and a highlight line beneath the button.
    dc.FillSolidRect(rect.left, rect.bottom - 2, rect.Width(), 1, ::GetSysColor(COLOR_BTNSHADOW));
    dc.FillSolidRect(rect.left, rect.bottom - 1, rect.Width(), 1, ::GetSysColor(COLOR_BTNHIGHLIGHT));
}

// ---- the picker

BEGIN_MESSAGE_MAP(CColourPicker, CButton)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_LBUTTONUP()
ON_MESSAGE(CPN_SELCHANGE, OnSelChange)
ON_MESSAGE(CPN_SELENDOK, OnSelEndOK)
ON_MESSAGE(CPN_SELENDCANCEL, OnSelEndCancel)
END_MESSAGE_MAP()

CColourPicker::CColourPicker() : backColour(::GetSysColor(COLOR_BTNFACE)), textColour(::GetSysColor(COLOR_BTNTEXT)) {}

void CColourPicker::SetColour(COLORREF colour)
{
    if (selectionMode == CP_MODE_TEXT)
        SetTextColour(colour);
    else
        SetBkColour(colour);
}

void CColourPicker::SetBkColour(COLORREF colour)
{
    backColour = colour;
    Redraw();
}

void CColourPicker::SetTextColour(COLORREF colour)
{
    textColour = colour;
    Redraw();
}

// Colours may be set before the window exists; the first paint then picks them up.
void CColourPicker::Redraw()
{
    if (GetSafeHwnd() != nullptr)
        Invalidate();
}

// SendMessage returns only after the parent has handled the message, so the picker's own state
// must be settled before calling this.
void CColourPicker::Report(UINT message, COLORREF colour)
{
    if (CWnd* parent = GetParent())
        parent->SendMessage(message, static_cast<WPARAM>(colour), static_cast<LPARAM>(GetDlgCtrlID()));
}

void CColourPicker::Apply(COLORREF colour)
{
    SetColour(colour);
}

void CColourPicker::OnLButtonUp(UINT, CPoint point)
{
    CRect client;
    GetClientRect(&client);
    if (client.PtInRect(point) && IsWindowEnabled())
        OnClicked();
}

// Returns with the grid still open. The choice arrives later, through OnSelEndOK or
// OnSelEndCancel.
void CColourPicker::OnClicked()
{
    popupActive = 1;
    CRect rect;
    GetWindowRect(&rect);
    popup = new CColourPopup;
    if (!popup->Create(
            CPoint(rect.left, rect.bottom), GetColour(), this, static_cast<UINT>(GetDlgCtrlID()), "More...")) {
        delete popup;
        popup = nullptr;
        popupActive = 0;
        return;
    }
    Report(CPN_DROPDOWN, GetColour());
}

LRESULT CColourPicker::OnSelChange(WPARAM colour, LPARAM)
{
    // Without tracking the picker keeps its colour until the popup ends, and only the parent hears
    // of the moves.
    if (trackSelection)
        Apply(static_cast<COLORREF>(colour));
    Report(CPN_SELCHANGE, static_cast<COLORREF>(colour));
    return 0;
}

LRESULT CColourPicker::OnSelEndOK(WPARAM colour, LPARAM)
{
    // Cleared before the reports, so a parent that asks from its handler finds the popup closed.
    // The popup object still exists here, waiting for this call to return.
    popupActive = 0;
    popup = nullptr;
    Apply(static_cast<COLORREF>(colour));
    Report(CPN_CLOSEUP, static_cast<COLORREF>(colour));
    Report(CPN_SELENDOK, static_cast<COLORREF>(colour));
    return 0;
}

LRESULT CColourPicker::OnSelEndCancel(WPARAM colour, LPARAM)
{
    popupActive = 0;
    popup = nullptr;
    // With tracking on, the picker already shows the last cell passed over; the popup sends its
    // initial colour on cancel, and applying it undoes that.
    Apply(static_cast<COLORREF>(colour));
    Report(CPN_CLOSEUP, static_cast<COLORREF>(colour));
    Report(CPN_SELENDCANCEL, static_cast<COLORREF>(colour));
    return 0;
}

void CColourPicker::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    bool enabled = IsWindowEnabled() != 0;
    dc.FillSolidRect(client, ::GetSysColor(COLOR_BTNFACE));
    Edge(dc, client, true);
    // The arrow part is as wide as a system scroll bar but at least 10 pixels; the colour gets the
    // rest of the inside.
    int arrow = std::max(5 * kEdge, GetSystemMetrics(SM_CXVSCROLL));
    CRect inside = client;
    inside.DeflateRect(kEdge, kEdge);
    CRect arrowRect(inside.right - arrow, inside.top, inside.right, inside.bottom);
    Edge(dc, arrowRect, popupActive != 0);
    // The drop-down arrow: a small triangle pointing down.
    int cx = arrowRect.CenterPoint().x, cy = arrowRect.CenterPoint().y - 1;
    COLORREF ink = enabled ? ::GetSysColor(COLOR_BTNTEXT) : ::GetSysColor(COLOR_BTNSHADOW);
    // Rows of 7, 5, 3 and 1 pixels, each starting one pixel further right, form the triangle.
    for (int i = 0; i < 4; ++i)
        dc.FillSolidRect(cx - 3 + i, cy + i, 7 - 2 * i, 1, ink);
    CRect colourRect(inside.left, inside.top, arrowRect.left, inside.bottom);
    dc.FillSolidRect(colourRect, enabled ? backColour : ::GetSysColor(COLOR_BTNFACE));
    std::string text = GetWindowText();
    if (text.empty())
        return;
    dc.SetBkMode(TRANSPARENT);
    // Disabled text is drawn twice, light and one pixel down and right, then dark on top, which
    // makes it look engraved.
    if (!enabled) {
        CRect offset = colourRect;
        offset.OffsetRect(1, 1);
        dc.SetTextColor(::GetSysColor(COLOR_BTNHIGHLIGHT));
        dc.DrawText(text, offset, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
    dc.SetTextColor(enabled ? textColour : ::GetSysColor(COLOR_BTNSHADOW));
    dc.DrawText(text, colourRect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}
