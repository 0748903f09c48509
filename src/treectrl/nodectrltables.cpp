// The C interface, continued: bitmaps of nodes, the definition tables,
// geometry, fonts and colours, columns, hit testing and the notification
// record, drag and drop, and the callbacks.
#include <QFontMetrics>
#include <QGuiApplication>
#include <QWidget>
#include <algorithm>

#include "treectrl/nodectrlapi.h"
#include "treectrl/nodectrlapi_impl.h"
#include "ui/gdiobjects.h"

using namespace treeapi;

namespace {

// Refreshes the scroll bars and then the whole view. Setters that can alter row height or content
// width use this, while several that change only how rows look call InvalidateAll directly.
void Repaint(TTreeCtrl& c)
{
    c.UpdateScrollBars();
    c.InvalidateAll();
}

// After a node's bitmaps changed: last space, width, repaint.
int BitmapsChanged(TTreeCtrl& c, TreeNodeTag& n)
{
    TTreeRows::RecomputeLastSpace(n);
    c.Remeasure(n);
    return 0;
}

// Common path of the bitmap, highlight bitmap and icon setters; each passes null for what it does
// not supply. What goes into n.bitmaps depends on the mode: with an owner-draw callback it is
// taken from the handle, otherwise it is a definition number where 0 means no image.
int SetNodeImage(HWND window, int space, TreeNodeTag* node, HBITMAP bitmap, HBITMAP hilight, HICON icon)
{
    return OnNode(window, node, [&](TTreeCtrl& c, TreeNodeTag& n) {
        if (space < 0 || space > 3)
            return static_cast<int>(NDE_BADSPACE);
        if (c.callbacks.ownerDraw != nullptr) {
            const void* handle = icon ? static_cast<const void*>(icon) : static_cast<const void*>(bitmap);
            n.bitmaps[space] = static_cast<int>(reinterpret_cast<std::intptr_t>(handle));
        } else if (bitmap == nullptr && icon == nullptr) {
            n.bitmaps[space] = 0;
        } else {
            // DefinitionForHandle gives a value that is stored as it is, without the +1 that
            // NDC_SetNodeBitmapDef adds. 0 is its failure value, and the node then keeps its
            // previous image.
            int value = c.DefinitionForHandle(bitmap, hilight, icon);
            if (value == 0)
                return static_cast<int>(NDE_NODEFINITION);
            n.bitmaps[space] = value;
        }
        return BitmapsChanged(c, n);
    });
}

// The index a definition setter uses: -1 appends; the table grows to it.
template <class Entry> int TableIndex(std::vector<Entry>& table, int index)
{
    if (index >= kTreeMaxDefinitions || index < -1)
        return NDE_BADTABLEINDEX;
    if (index == -1)
        index = static_cast<int>(table.size());
    // An index past the end fills the gap with default entries: with 3 entries, index 5 grows the
    // table to 6 and leaves 3 and 4 empty, while -1 takes index 3.
    if (index >= static_cast<int>(table.size()))
        table.resize(static_cast<std::size_t>(index) + 1);
    // The slot is reset even if it was in use, so nothing of the old definition survives.
    // NDC_FontDefSetFont relies on this to empty a slot when given a null font.
    table[static_cast<std::size_t>(index)] = Entry{};
    return index;
}

// Stores def in the micro or the bitmap table and returns the index used, which is how a caller
// that passed -1 learns where its definition went.
int SetDefinition(HWND window, bool micro, int index, const BitmapDefTag& def)
{
    TTreeCtrl* c = Control(window);
    if (c == nullptr)
        return NDE_BADARG;
    std::vector<BitmapDefTag>& table = micro ? c->micros : c->bitmaps;
    int used = TableIndex(table, index);
    if (used < 0)
        return used;
    table[static_cast<std::size_t>(used)] = def;
    if (!micro)
        c->handleMode = false;
    // Nodes refer to entries by number, so replacing one can change many rows at once; the images
    // are cleared and the whole view is repainted.
    c->ClearImages();
    c->InvalidateAll();
    return used;
}

// Starts a definition with the parts common to the kinds. Of the flags only BDK_TRANSPARENT is
// kept, merged into kind beside the BDK_ value; other bits the caller passes are dropped.
BitmapDefTag BitmapKind(int id, int kind, DWORD flags)
{
    BitmapDefTag def;
    def.id = id;
    def.kind = kind | static_cast<int>(flags & BDK_TRANSPARENT);
    return def;
}

// The source slots run opened, opened gray, closed, closed gray, so each even slot is followed by
// its gray form.
BitmapDefTag OpenClose(int id, HBITMAP opened, HBITMAP openedGray, HBITMAP closed, HBITMAP closedGray, DWORD flags)
{
    BitmapDefTag def = BitmapKind(id, BDK_OPENCLOSE, flags);
    def.source[0] = opened;
    def.source[1] = openedGray;
    def.source[2] = closed;
    def.source[3] = closedGray;
    return def;
}

BitmapDefTag PushButton(int id, HBITMAP released, HBITMAP pressed, HBITMAP gray, DWORD flags)
{
    BitmapDefTag def = BitmapKind(id, BDK_PUSH, flags);
    def.pushReleased = released;
    def.pushPressed = pressed;
    def.pushGray = gray;
    return def;
}

// A single image goes into slots 2 and 3, the pair that OpenClose uses for the closed state; slots
// 0 and 1 are not set here.
BitmapDefTag Single(int id, HBITMAP bitmap, HBITMAP gray, DWORD flags)
{
    BitmapDefTag def = BitmapKind(id, BDK_BITMAP, flags);
    def.source[2] = bitmap;
    def.source[3] = gray;
    return def;
}

// Changes only the id of an existing entry, and nothing is repainted. Unlike the definition
// setters it neither appends on -1 nor grows the table; such an index returns NDE_BADARG.
int SetDefId(HWND window, bool micro, int index, int id)
{
    TTreeCtrl* c = Control(window);
    if (c == nullptr)
        return NDE_BADARG;
    std::vector<BitmapDefTag>& table = micro ? c->micros : c->bitmaps;
    if (index < 0 || index >= static_cast<int>(table.size()))
        return NDE_BADARG;
    table[static_cast<std::size_t>(index)].id = id;
    return 0;
}

}  // namespace

// --- bitmaps of a node ---

int NDC_SetNodeBitmap(HWND window, int space, TreeNodeTag* node, HBITMAP bitmap)
{
    return SetNodeImage(window, space, node, bitmap, nullptr, nullptr);
}

int NDC_SetNodeBitmapEx(HWND window, int space, TreeNodeTag* node, HBITMAP bitmap, HBITMAP hilight)
{
    return SetNodeImage(window, space, node, bitmap, hilight, nullptr);
}

int NDC_SetNodeIcon(HWND window, int space, TreeNodeTag* node, HICON icon)
{
    return SetNodeImage(window, space, node, nullptr, nullptr, icon);
}

// The item forms turn the index into a node through OnItem and then call the node form, so the
// checks on the image stay in one place.
int NDC_SetItemBitmap(HWND window, int space, int index, HBITMAP bitmap)
{
    return OnItem(
        window, index, [&](TTreeCtrl& c, TreeNodeTag& n) { return NDC_SetNodeBitmap(c.m_hWnd, space, &n, bitmap); });
}

int NDC_SetItemBitmapEx(HWND window, int space, int index, HBITMAP bitmap, HBITMAP hilight)
{
    return OnItem(window, index,
        [&](TTreeCtrl& c, TreeNodeTag& n) { return NDC_SetNodeBitmapEx(c.m_hWnd, space, &n, bitmap, hilight); });
}

int NDC_SetItemIcon(HWND window, int space, int index, HICON icon)
{
    return OnItem(
        window, index, [&](TTreeCtrl& c, TreeNodeTag& n) { return NDC_SetNodeIcon(c.m_hWnd, space, &n, icon); });
}

int NDC_SetNodeBitmapDef(HWND window, TreeNodeTag* node, int space, int definition, DWORD)
{
    return OnNode(window, node, [&](TTreeCtrl& c, TreeNodeTag& n) {
        if (space < 0 || space > 3 || definition < 0 || definition >= static_cast<int>(c.bitmaps.size()))
            return static_cast<int>(NDE_BADINDEX);
        // Stored one higher than the table index, because 0 means no image: definition 0 is kept
        // as 1.
        n.bitmaps[space] = definition + 1;
        return BitmapsChanged(c, n);
    });
}

int NDC_SetItemBitmapDef(HWND window, int index, int space, int definition, DWORD ignored)
{
    // The space is checked here, before the index is looked up, so a bad space gives
    // NDE_BADSPACEINDEX and not the NDE_BADINDEX of the node form.
    if (space < 0 || space > 3)
        return NDE_BADSPACEINDEX;
    return OnItem(window, index,
        [&](TTreeCtrl& c, TreeNodeTag& n) { return NDC_SetNodeBitmapDef(c.m_hWnd, &n, space, definition, ignored); });
}

int NDC_SetNodeMicroDef(HWND window, TreeNodeTag* node, int definition, DWORD flags)
{
    return OnNode(window, node, [&](TTreeCtrl& c, TreeNodeTag& n) {
        if (definition < 0 || definition >= static_cast<int>(c.micros.size()))
            return static_cast<int>(NDE_BADINDEX);
        n.micro = definition + 1;
        // Bit 0x8 of flags decides the gray state both ways: a call without it removes a gray
        // state set earlier.
        n.flags = (flags & 0x8) != 0 ? (n.flags | NODE_MICROGRAYED) : (n.flags & ~NODE_MICROGRAYED);
        c.InvalidateRow(n.row);
        return 0;
    });
}

int NDC_SetItemMicroDef(HWND window, int index, int definition, DWORD flags)
{
    return OnItem(window, index,
        [&](TTreeCtrl& c, TreeNodeTag& n) { return NDC_SetNodeMicroDef(c.m_hWnd, &n, definition, flags); });
}


// --- geometry, fonts and colours ---

int NDC_SetBitmapSpace(HWND window, int space, int width, int height, int centre)
{
    TTreeCtrl* c = Control(window);
    if (c == nullptr)
        return NDE_BADARG;
    // A space outside 0 to 3 is ignored and still returns 0, unlike the node setters, which report
    // an error.
    if (space < 0 || space > 3)
        return 0;
    // A space needs both dimensions; if either is zero or negative, both become 0 and the space
    // takes no room.
    if (width <= 0 || height <= 0)
        width = height = 0;
    c->m.spaces[space] = TBitmapSpace{width, height, centre, 0};
    int end = 0;
    c->m.bitmapHeight = 0;
    // end is the running right edge of each space, so changing one width moves the later ones.
    // Widths 16, 0, 20 and 0 give ends 16, 16, 36 and 36, and bitmapWidth becomes 36; bitmapHeight
    // is that of the tallest space.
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

// The pointer to member chooses which TTreeMetrics field is set, so both spacing setters share the
// recomputing of the content width and the repaint.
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

// Adds to the present row height and returns the resulting one, so repeated calls add up. Zero or
// a negative value changes nothing and just reads the height; 0 comes back when there is no
// control.
int NDC_IncreaseItemNodeHeight(HWND window, int pixels)
{
    TTreeCtrl* c = Control(window);
    if (c == nullptr)
        return 0;
    if (pixels > 0) {
        c->m.rowHeight += pixels;
        // With dotted lines the height is kept even: 17 plus 2 is 19 and becomes 20. The text is
        // then centred again, and with a text height of 15 the offset is 2.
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
    c->m.indent = std::max(0, pixels);
    c->indentSet = true;
    c->layout.RecomputeContentWidth(c->rows);
    // The view goes back to horizontal position 0, and the callback is told so even if it was
    // there already. Both happen before Repaint updates the scroll bars.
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
    // A flat list keeps its line setting, yet the call still returns 0.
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
    // Kinds 0 to 2 have a colour; a higher one is ignored without an error. As kind is unsigned, a
    // negative argument arrives as a large number and is ignored too.
    if (kind < 3) {
        c->lineColours[kind] = c->NearestDisplayColour(colour);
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

// Stores a custom colour and marks it as set; the separate mark is needed because 0 is black, a
// valid colour, and cannot mean unset. The return value is the previous custom entry, not
// necessarily the colour on screen, and 0 is also the answer when there is no control.
COLORREF SetColour(HWND window, TTreeCtrl::TColour which, COLORREF colour)
{
    TTreeCtrl* c = Control(window);
    if (c == nullptr)
        return 0;
    COLORREF previous = c->custom[which];
    // The top byte is dropped, leaving the 24 bits of red, green and blue: 0x02FF8040 is stored as
    // 0xFF8040.
    c->custom[which] = colour & 0xFFFFFF;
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

// --- definition tables ---

int NDC_BitmapDefSetBitmap(HWND window, int index, int id, HBITMAP bitmap, HBITMAP gray, DWORD flags)
{
    return SetDefinition(window, false, index, Single(id, bitmap, gray, flags));
}

int NDC_BitmapDefSetOpenClose(
    HWND window, int index, int id, HBITMAP opened, HBITMAP openedGray, HBITMAP closed, HBITMAP closedGray, DWORD flags)
{
    return SetDefinition(window, false, index, OpenClose(id, opened, openedGray, closed, closedGray, flags));
}

// The last parameter is not used, and 0 is passed on as flags, so an icon definition made here
// does not carry BDK_TRANSPARENT.
int NDC_BitmapDefSetIcon(HWND window, int index, int id, HICON icon, HICON gray, DWORD)
{
    BitmapDefTag def = BitmapKind(id, BDK_ICON, 0);
    def.icon = icon;
    def.grayIcon = gray;
    return SetDefinition(window, false, index, def);
}

int NDC_BitmapDefSetPush(HWND window, int index, int id, HBITMAP released, HBITMAP pressed, HBITMAP gray, DWORD flags)
{
    return SetDefinition(window, false, index, PushButton(id, released, pressed, gray, flags));
}

int NDC_BitmapDefSetID(HWND window, int index, int id)
{
    return SetDefId(window, false, index, id);
}

void NDC_BitmapDefFreeAll(HWND window)
{
    if (TTreeCtrl* c = Control(window)) {
        c->bitmaps.clear();
        c->ClearImages();
        c->InvalidateAll();
    }
}

int NDC_MicroDefSetBitmap(HWND window, int index, int id, HBITMAP bitmap, HBITMAP gray, DWORD flags)
{
    return SetDefinition(window, true, index, Single(id, bitmap, gray, flags));
}

int NDC_MicroDefSetOpenClose(
    HWND window, int index, int id, HBITMAP opened, HBITMAP openedGray, HBITMAP closed, HBITMAP closedGray, DWORD flags)
{
    return SetDefinition(window, true, index, OpenClose(id, opened, openedGray, closed, closedGray, flags));
}

int NDC_MicroDefSetPush(HWND window, int index, int id, HBITMAP released, HBITMAP pressed, HBITMAP gray, DWORD flags)
{
    return SetDefinition(window, true, index, PushButton(id, released, pressed, gray, flags));
}

int NDC_MicroDefSetID(HWND window, int index, int id)
{
    return SetDefId(window, true, index, id);
}

void NDC_MicroDefFreeAll(HWND window)
{
    if (TTreeCtrl* c = Control(window)) {
        c->micros.clear();
        c->ClearImages();
        c->InvalidateAll();
    }
}

int NDC_FontDefSetFont(HWND window, int index, HFONT font, DWORD)
{
    TTreeCtrl* c = Control(window);
    if (c == nullptr)
        return NDE_BADARG;
    int used = TableIndex(c->fonts, index);
    if (used < 0)
        return used;
    // A null font leaves the slot as TableIndex has just reset it, which removes a single font
    // without moving the others.
    if (font != nullptr) {
        QFontMetrics metrics(FontFromRecord(*font));
        c->fonts[static_cast<std::size_t>(used)] =
            FontDefTag{font, metrics.averageCharWidth(), metrics.height() + std::max(0, metrics.leading())};
    }
    // The whole table is searched again, since the slot just replaced may have held the tallest
    // font. Heights 16 and 21 give 23; if no entry has a height above 0, the value is 0.
    int tallest = 0;
    for (const FontDefTag& each : c->fonts)
        tallest = std::max(tallest, each.height);
    c->fontRowHeight = tallest > 0 ? tallest + 2 : 0;
    c->RecomputeRowHeight();
    Repaint(*c);
    return used;
}

void NDC_FontDefFreeAll(HWND window)
{
    if (TTreeCtrl* c = Control(window)) {
        c->fonts.clear();
        c->fontRowHeight = 0;
        c->RecomputeRowHeight();
        Repaint(*c);
    }
}

namespace {

// A slot inside the range can still be empty after the table was grown past it, hence the test of
// the font handle.
bool FontExists(const TTreeCtrl& c, int font)
{
    return font >= 0 && font < static_cast<int>(c.fonts.size()) && c.fonts[static_cast<std::size_t>(font)].font;
}

}  // namespace

int NDC_SetNodeFontDef(HWND window, TreeNodeTag* node, int font, DWORD)
{
    return OnNode(window, node, [&](TTreeCtrl& c, TreeNodeTag& n) {
        if (!FontExists(c, font))
            return static_cast<int>(NDE_BADINDEX);
        // One above the table index, as with the bitmap and micro numbers: font 0 is kept as 1.
        n.font = font + 1;
        c.Remeasure(n);
        return 0;
    });
}

int NDC_SetItemFontDef(HWND window, int index, int font, DWORD ignored)
{
    return OnItem(
        window, index, [&](TTreeCtrl& c, TreeNodeTag& n) { return NDC_SetNodeFontDef(c.m_hWnd, &n, font, ignored); });
}

int NDC_SetFocusFontDef(HWND window, int font)
{
    TTreeCtrl* c = Control(window);
    if (c == nullptr)
        return NDE_BADARG;
    // An unknown font turns the focus font off and does not keep the old one, and NDE_BADINDEX is
    // still returned after the remeasure and repaint. Passing -1 therefore clears it.
    bool known = FontExists(*c, font);
    c->focusFont = known ? font + 1 : 0;
    c->RemeasureAll();
    Repaint(*c);
    return known ? 0 : NDE_BADINDEX;
}

// --- columns ---

int NDC_SetNodeVariableColumns(
    HWND window, TreeNodeTag* node, int count, int separator, int* rightEdges, int gap, DWORD reserved)
{
    TTreeCtrl* c = Control(window);
    if (c == nullptr || (node != nullptr && !c->rows.Contains(node)))
        return NDE_BADARG;
    // MakeColumns comes first because it can refuse its arguments; freeing before it would lose
    // the old layout on failure.
    ColumnDefTag* layout = TTreeRows::MakeColumns(count, separator, rightEdges, gap, reserved);
    if (layout == nullptr)
        return NDE_BADARG;
    ColumnDefTag*& owner = node ? node->columns : c->columns;
    TTreeRows::FreeColumns(owner);
    owner = layout;
    if (node != nullptr)
        node->flags |= NODE_OWNSLAYOUT;
    else
        c->rows.rootColumns = true;
    c->RemeasureAll();
    Repaint(*c);
    return 0;
}

int NDC_SetItemVariableColumns(
    HWND window, int index, int count, int separator, int* rightEdges, int gap, DWORD reserved)
{
    // Index -1 goes to the null node form, which means the control's layout and not a row.
    if (index == -1)
        return NDC_SetNodeVariableColumns(window, nullptr, count, separator, rightEdges, gap, reserved);
    return OnItem(window, index, [&](TTreeCtrl& c, TreeNodeTag& n) {
        return NDC_SetNodeVariableColumns(c.m_hWnd, &n, count, separator, rightEdges, gap, reserved);
    });
}

namespace {

enum TAlign { kLeft, kRight, kCentre };

int AlignNodes(HWND window, TreeNodeTag* node, int column, TAlign align)
{
    TTreeCtrl* c = Control(window);
    if (c == nullptr || (node != nullptr && !c->rows.Contains(node)))
        return NDE_BADARG;
    ColumnDefTag* layout = node ? node->columns : c->columns;
    if (layout == nullptr)
        return NDE_NOLAYOUT;
    // The column has to be checked before the shifts below, as a negative shift count is undefined
    // in C++. The layout's own count can be lower than the general maximum, so both limits are
    // tested.
    if (column < 0 || column >= kTreeMaxColumns || column >= layout->count)
        return NDE_BADCOLUMN;
    // For column 2 the right bit is 0x4 and the centre bit 0x40000. Left sets neither, so clearing
    // both is all it needs.
    std::uint32_t right = 1u << column, centre = 1u << (16 + column);
    layout->alignMask &= ~(right | centre);
    layout->alignMask |= align == kRight ? right : align == kCentre ? centre : 0;
    c->InvalidateAll();
    return 0;
}

int AlignItems(HWND window, int index, int column, TAlign align)
{
    if (index == -1)
        return AlignNodes(window, nullptr, column, align);
    return OnItem(window, index, [&](TTreeCtrl& c, TreeNodeTag& n) { return AlignNodes(c.m_hWnd, &n, column, align); });
}

}  // namespace

int NDC_AlignColumnNodesLeft(HWND window, TreeNodeTag* node, int column)
{
    return AlignNodes(window, node, column, kLeft);
}

int NDC_AlignColumnNodesRight(HWND window, TreeNodeTag* node, int column)
{
    return AlignNodes(window, node, column, kRight);
}

int NDC_AlignColumnNodesCenter(HWND window, TreeNodeTag* node, int column)
{
    return AlignNodes(window, node, column, kCentre);
}

int NDC_AlignColumnItemsLeft(HWND window, int index, int column)
{
    return AlignItems(window, index, column, kLeft);
}

int NDC_AlignColumnItemsRight(HWND window, int index, int column)
{
    return AlignItems(window, index, column, kRight);
}

int NDC_AlignColumnItemsCenter(HWND window, int index, int column)
{
    return AlignItems(window, index, column, kCentre);
}

// --- hit testing and the notification record ---

SelectNotifTag* NDC_ConvertPointToNotif(HWND window, int x, int y)
{
    TTreeCtrl* c = Control(window);
    // The far edges are excluded, so with a clientWidth of 200 the last accepted x is 199. Null is
    // returned before HitTest is given the record.
    if (c == nullptr || x < 0 || y < 0 || x >= c->m.clientWidth || y >= c->m.clientHeight || c->layout.RowAt(y) < 0)
        return nullptr;
    THitContext context = c->HitContext();
    // queryKeyboardModifiers asks for the keys as they are now, while keyboardModifiers would give
    // the state of the last event Qt received; this call need not come from inside an event.
    Qt::KeyboardModifiers keys = QGuiApplication::queryKeyboardModifiers();
    context.shift = (keys & Qt::ShiftModifier) != 0;
    context.ctrl = (keys & Qt::ControlModifier) != 0;
    c->layout.HitTest(x, y, c->notif, context);
    // The bit is added after HitTest has been given the record, so the flags it left there are
    // kept.
    c->notif.flags |= NOTIF_CONVERTED;
    return &c->notif;
}

int NDC_MapNotifications(HWND window, UINT base)
{
    TTreeCtrl* c = Control(window);
    if (c == nullptr)
        return NDE_BADARG;
    // The caller must keep base to base + 4 free for these messages: 0x500 takes 0x500 to 0x504.
    for (UINT i = 0; i < 5; ++i)
        c->messages[i] = base + i;
    return 0;
}

namespace {

int Flag(HWND window, std::uint32_t bit)
{
    TTreeCtrl* c = Control(window);
    return c && (c->notif.flags & bit) != 0 ? 1 : 0;
}

}  // namespace

int NDC_NotifIsTextHit(HWND window)
{
    return Flag(window, NOTIF_TEXT);
}

int NDC_NotifIsSelected(HWND window)
{
    return Flag(window, NOTIF_SELECTED);
}

int NDC_NotifIsMultiSelection(HWND window)
{
    return Flag(window, NOTIF_MULTISEL);
}

int NDC_NotifIsKeyboardHit(HWND window)
{
    return Flag(window, NOTIF_KEYBOARD);
}

int NDC_NotifIsShiftKeyPressed(HWND window)
{
    return Flag(window, NOTIF_SHIFT);
}

int NDC_NotifIsCtrlKeyPressed(HWND window)
{
    return Flag(window, NOTIF_CTRL);
}

int NDC_NotifIsRightMouseButtonDown(HWND window)
{
    return Flag(window, NOTIF_RBUTTON);
}

int NDC_NotifIsNodeOpened(HWND window)
{
    return Flag(window, NOTIF_OPENED);
}

int NDC_NotifIsNodeGrayed(HWND window)
{
    return Flag(window, NOTIF_NODEGRAYED);
}

int NDC_NotifIsTextGrayed(HWND window)
{
    return Flag(window, NOTIF_TEXTGRAYED);
}

int NDC_NotifIsMicroBitmapHit(HWND window)
{
    return Flag(window, NOTIF_MICRO);
}

int NDC_NotifIsPushButtonHit(HWND window)
{
    return Flag(window, NOTIF_PUSHBUTTON);
}

int NDC_NotifIsConvertPoint(HWND window)
{
    return Flag(window, NOTIF_CONVERTED);
}

int NDC_NotifIsShiftF8Mode(HWND window)
{
    return Flag(window, NOTIF_ADDMODE);
}

int NDC_NotifIsBitmapSpaceHit(HWND window, int space)
{
    TTreeCtrl* c = Control(window);
    return Flag(window, NOTIF_SPACE) && c->notif.space == space ? 1 : 0;
}

int NDC_NotifIsColumnHit(HWND window, int column)
{
    TTreeCtrl* c = Control(window);
    return Flag(window, NOTIF_COLUMN) && c->notif.column == column ? 1 : 0;
}

int NDC_NotifGetBitmapSpaceHit(HWND window)
{
    // A result of 1 from Flag proves that Control found the window, so the second call to it is
    // not checked for null.
    return Flag(window, NOTIF_SPACE) ? Control(window)->notif.space : -1;
}

int NDC_NotifGetColumnHit(HWND window)
{
    return Flag(window, NOTIF_COLUMN) ? Control(window)->notif.column : -1;
}

unsigned NDC_NotifGetKeyUsedInKeyboardHit(HWND window)
{
    return Flag(window, NOTIF_KEYBOARD) ? Control(window)->notif.key : 0;
}

int NDC_NotifGetBitmapID(HWND window)
{
    TTreeCtrl* c = Control(window);
    return c ? c->notif.bitmapId : -1;
}

TreeNodeTag* NDC_NotifGetNode(HWND window)
{
    TTreeCtrl* c = Control(window);
    return c ? c->notif.node : nullptr;
}

int NDC_NotifGetIndex(HWND window)
{
    TTreeCtrl* c = Control(window);
    // The node may have left the tree since the hit, so rows is asked before the pointer is
    // followed; a node no longer there gives -1.
    return c && c->rows.Contains(c->notif.node) ? c->notif.node->row : -1;
}

void* NDC_NotifGetUserData(HWND window)
{
    TTreeCtrl* c = Control(window);
    return c && c->rows.Contains(c->notif.node) ? c->notif.node->userData : nullptr;
}

int NDC_NotifGetTopIndex(HWND window)
{
    TTreeCtrl* c = Control(window);
    return c ? c->notif.topIndex : -1;
}

// --- drag and drop ---

void NDC_EnableDragDrop(HWND window, int flag)
{
    if (TTreeCtrl* c = Control(window))
        c->dragEnabled = flag != 0;
}

void NDC_DragAcceptFiles(HWND window, int flag)
{
    if (TTreeCtrl* c = Control(window)) {
        c->dropFiles = flag != 0;
        if (QWidget* viewport = c->Viewport())
            viewport->setAcceptDrops(flag != 0);
    }
}

void NDC_SetDragDist(HWND window, int x, int y)
{
    if (TTreeCtrl* c = Control(window)) {
        c->dragDistX = x;
        c->dragDistY = y;
    }
}

void NDC_SetDragStartTimeout(HWND window, DWORD milliseconds)
{
    // The value is capped before the cast: 0xFFFFFFFF would otherwise turn into -1.
    if (TTreeCtrl* c = Control(window))
        c->dragTimeout = static_cast<int>(std::min<DWORD>(milliseconds, 0x7FFFFFFF));
}

int NDC_SetNodeDropTrackingRect(HWND window, TreeNodeTag* node, int)
{
    TTreeCtrl* c = Control(window);
    if (c == nullptr)
        return NDE_BADARG;
    if (node != nullptr && !c->rows.Contains(node))
        return NDE_BADINDEX;
    // The row is invalidated before and after the change, because dropTarget names the old row
    // first and the new one afterwards. Without the first call the old mark could stay on screen.
    c->InvalidateRow(c->rows.dropTarget);
    // Row -1 stands for no target, so a null node removes the mark.
    c->rows.SetDropTarget(node ? node->row : -1);
    c->InvalidateRow(c->rows.dropTarget);
    return 0;
}

int NDC_SetItemDropTrackingRect(HWND window, int index, int focusLook)
{
    TTreeCtrl* c = Control(window);
    if (c == nullptr)
        return NDE_BADARG;
    // If Node gives null for the index, the call removes the current target.
    return NDC_SetNodeDropTrackingRect(window, c->rows.Node(index), focusLook);
}

// --- callbacks ---

namespace {

// Stores a callback and its user value.
template <class Proc>
int SetCallBack(
    HWND window, Proc TTreeCtrl::TCallbacks::*proc, LPARAM TTreeCtrl::TCallbacks::*user, Proc callback, LPARAM value)
{
    // The two pointers to members name the slots for the callback and its value, and both are set
    // in one call so that they stay a pair. Each slot holds one callback; a later call replaces
    // it.
    TTreeCtrl* c = Control(window);
    if (c == nullptr)
        return NDE_BADARG;
    c->callbacks.*proc = callback;
    c->callbacks.*user = value;
    return 0;
}

}  // namespace

int NDC_SetNotificationCallBack(HWND window, NDC_NOTIFYPROC callback, LPARAM user)
{
    return SetCallBack(window, &TTreeCtrl::TCallbacks::notify, &TTreeCtrl::TCallbacks::notifyUser, callback, user);
}

int NDC_SetDeleteNodeCallBack(HWND window, NDC_DELETEPROC callback, LPARAM user)
{
    return SetCallBack(window, &TTreeCtrl::TCallbacks::remove, &TTreeCtrl::TCallbacks::removeUser, callback, user);
}

int NDC_SetHScrollPosChgCallBack(HWND window, NDC_POSPROC callback, LPARAM user)
{
    return SetCallBack(window, &TTreeCtrl::TCallbacks::hscroll, &TTreeCtrl::TCallbacks::hscrollUser, callback, user);
}

int NDC_SetTopIndexChangeCallBack(HWND window, NDC_POSPROC callback, LPARAM user)
{
    return SetCallBack(window, &TTreeCtrl::TCallbacks::topIndex, &TTreeCtrl::TCallbacks::topIndexUser, callback, user);
}

// Setting this also changes what SetNodeImage stores for a node. Values already in the nodes are
// not converted, so install it before any images are assigned.
int NDC_SetBitmapOwnerDrawCallBack(HWND window, NDC_OWNERDRAWPROC callback, LPARAM user)
{
    return SetCallBack(
        window, &TTreeCtrl::TCallbacks::ownerDraw, &TTreeCtrl::TCallbacks::ownerDrawUser, callback, user);
}

int NDC_SetDelayNodeDefCallBack(HWND window, NDC_DELAYPROC callback, DWORD flags, LPARAM user)
{
    // Written out and not sent through SetCallBack, since this callback has flags to store besides
    // its user value.
    TTreeCtrl* c = Control(window);
    if (c == nullptr)
        return NDE_BADARG;
    c->callbacks.delay = callback;
    c->callbacks.delayFlags = flags;
    c->callbacks.delayUser = user;
    return 0;
}
