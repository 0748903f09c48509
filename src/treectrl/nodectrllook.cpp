// The C interface: geometry (bitmap spaces, the space around texts, row
// height, indentation, lines), the global font and the colours.
#include "treectrl/nodectrlapi.h"

#include <algorithm>

#include "treectrl/nodectrlapi_impl.h"

using namespace treeapi;

// --- geometry, fonts and colours ---

int NDC_SetBitmapSpace(HWND window, int space, int width, int height, int centre)
{
    TTreeCtrl* c = Control(window);
    if (c == nullptr)
        return NDE_BADARG;
    // A space outside 0 to 3 changes nothing and still returns 0, so the caller cannot tell it
    // from success.
    if (space < 0 || space > 3)
        return 0;
    // A space has both dimensions or neither: 16 by 0 is stored as 0 by 0 and takes up no room.
    if (width <= 0 || height <= 0)
        width = height = 0;
    c->m.spaces[space] = TBitmapSpace{width, height, centre, 0};
    // Totals are rebuilt from scratch, as any space may have shrunk. Each end is the running sum
    // of widths: 16, 0, 20 and 16 give ends 16, 16, 36 and 52, and a bitmap width of 52. The
    // height is that of the tallest space.
    int end = 0;
    c->m.bitmapHeight = 0;
    for (TBitmapSpace& each : c->m.spaces) {
        end += each.width;
        each.end = end;
        c->m.bitmapHeight = std::max(c->m.bitmapHeight, each.height);
    }
    c->m.bitmapWidth = end;
    c->RecomputeRowHeight();
    c->layout.RecomputeContentWidth(c->rows);
    Repaint(*c);
    return 0;
}

namespace {

// The field is chosen by member pointer. The space beside a text affects widths alone, so the
// content width is recomputed but the row height is not.
int SetSpaceAround(HWND window, int TTreeMetrics::*field, unsigned pixels)
{
    TTreeCtrl* c = Control(window);
    if (c == nullptr)
        return NDE_BADARG;
    c->m.*field = static_cast<int>(pixels);
    c->layout.RecomputeContentWidth(c->rows);
    Repaint(*c);
    return 0;
}

}  // namespace

int NDC_SetXSpaceBeforeText(HWND window, unsigned pixels)
{
    return SetSpaceAround(window, &TTreeMetrics::spaceBefore, pixels);
}

int NDC_SetXSpaceAfterText(HWND window, unsigned pixels)
{
    return SetSpaceAround(window, &TTreeMetrics::spaceAfter, pixels);
}

int NDC_IncreaseItemNodeHeight(HWND window, int pixels)
{
    TTreeCtrl* c = Control(window);
    if (c == nullptr)
        return 0;
    // Rows can grow here but not shrink; zero or a negative value just reads the current height.
    if (pixels > 0) {
        c->m.rowHeight += pixels;
        // Dotted lines need an even row height, so an odd result goes up by one: 17 plus 4 gives
        // 21, then 22. A text 14 high is then centred at offset 4.
        if ((c->style & NDS_DOTTEDLINES) != 0 && c->m.rowHeight % 2 != 0)
            ++c->m.rowHeight;
        c->m.textOffset = (c->m.rowHeight - c->m.textHeight) / 2;
        Repaint(*c);
    }
    return c->m.rowHeight;
}

int NDC_GetItemNodeHeight(HWND window)
{
    TTreeCtrl* c = Control(window);
    return c ? c->m.rowHeight : 0;
}

int NDC_GetNodeSpace(HWND window)
{
    return NDC_GetItemNodeHeight(window);
}

int NDC_SetGlobalFont(HWND window, HFONT font)
{
    TTreeCtrl* c = Control(window);
    if (c == nullptr)
        return NDE_BADARG;
    c->SetFont(font, true);
    return 0;
}

int NDT_SetLevelIndentation(HWND window, int pixels)
{
    TTreeCtrl* c = Control(window);
    if (c == nullptr)
        return NDE_BADARG;
    // A negative indentation counts as 0.
    c->m.indent = std::max(0, pixels);
    c->indentSet = true;
    c->layout.RecomputeContentWidth(c->rows);
    // The view goes back to the left edge because the content width has changed. The program's
    // callback is told position 0 even if the view was there already, and it runs before the
    // repaint.
    c->m.hpos = 0;
    if (c->callbacks.hscroll != nullptr)
        c->callbacks.hscroll(window, 0, c->callbacks.hscrollUser);
    Repaint(*c);
    return 0;
}

int NDT_ShowLines(HWND window, int flag)
{
    TTreeCtrl* c = Control(window);
    if (c == nullptr)
        return NDE_BADARG;
    // A flat list keeps its setting: the request is ignored, yet the call still repaints and
    // returns 0.
    if (!c->flatList)
        c->m.showLines = flag != 0;
    c->InvalidateAll();
    return 0;
}

int NDT_SetLineColor(HWND window, unsigned kind, COLORREF colour)
{
    TTreeCtrl* c = Control(window);
    if (c == nullptr)
        return NDE_BADARG;
    // Kinds 0 to 2 have a colour; a higher one is ignored and still returns 0.
    if (kind < 3) {
        c->lineColours[kind] = c->NearestDisplayColour(colour);
        // The window gets the message for a change of system colours, so a custom colour takes the
        // same route as a change made by the desktop.
        platform::SendMessage(window, WM_SYSCOLORCHANGE, 0, 0);
    }
    return 0;
}

namespace {

void HilightText(HWND window, bool only)
{
    if (TTreeCtrl* c = Control(window)) {
        c->m.hilightTextOnly = only;
        c->ClearImages();
        c->InvalidateAll();
    }
}

COLORREF SetColour(HWND window, TTreeCtrl::TColour which, COLORREF colour)
{
    TTreeCtrl* c = Control(window);
    if (c == nullptr)
        return 0;
    // This is the last custom value stored, not the colour on screen if none had been set. A
    // result of 0 can mean black or a missing control.
    COLORREF previous = c->custom[which];
    // Keeps the red, green and blue bytes and drops the top one: 0x01123456 becomes 0x123456.
    c->custom[which] = colour & 0xFFFFFF;
    // Marks the colour as chosen by the program; the value alone could not show it, since 0 is a
    // valid colour.
    c->customSet[which] = true;
    platform::SendMessage(window, WM_SYSCOLORCHANGE, 0, 0);
    return previous;
}

}  // namespace

void NDC_HilightTextOnly(HWND window)
{
    HilightText(window, true);
}

void NDC_HilightTextAndBitmaps(HWND window)
{
    HilightText(window, false);
}

COLORREF NDC_SetWindowColor(HWND window, COLORREF colour)
{
    return SetColour(window, TTreeCtrl::kWindow, colour);
}

COLORREF NDC_SetHilightColor(HWND window, COLORREF colour)
{
    return SetColour(window, TTreeCtrl::kHilight, colour);
}

COLORREF NDC_SetTextColor(HWND window, COLORREF colour)
{
    return SetColour(window, TTreeCtrl::kText, colour);
}

COLORREF NDC_SetHilightTextColor(HWND window, COLORREF colour)
{
    return SetColour(window, TTreeCtrl::kHilightText, colour);
}

COLORREF NDC_SetGrayTextColor(HWND window, COLORREF colour)
{
    return SetColour(window, TTreeCtrl::kGrayText, colour);
}
