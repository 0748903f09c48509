// The C interface: the bitmaps of a node and the definition tables of
// bitmaps, micro bitmaps and fonts that nodes refer to by index.
#include "treectrl/nodectrlapi.h"

#include <QFontMetrics>
#include <algorithm>

#include "treectrl/nodectrlapi_impl.h"
#include "ui/qt/gdiqt.h"

using namespace treeapi;

namespace {

// After a node's bitmaps changed: last space, width, repaint.
int BitmapsChanged(TTreeCtrl& c, TreeNodeTag& n)
{
    TTreeRows::RecomputeLastSpace(n);
    c.Remeasure(n);
    return 0;
}

// Shared by the three node setters below, which pass null for the handles they do not take. The
// slot it fills is a number: 0 for no bitmap, otherwise what the branches below choose. Each
// failure returns before the slot is written, so the node keeps its old bitmap.
int SetNodeImage(HWND window, int space, TreeNodeTag* node, HBITMAP bitmap, HBITMAP hilight, HICON icon)
{
    return OnNode(window, node, [&](TTreeCtrl& c, TreeNodeTag& n) {
        if (space < 0 || space > 3)
            return static_cast<int>(NDE_BADSPACE);
        // With an owner-draw callback installed the slot carries a number made from the handle
        // itself, not a reference into the definition table. An icon wins over a bitmap, and the
        // hilight bitmap is not used in this mode.
        if (c.callbacks.ownerDraw != nullptr) {
            const void* handle = icon ? static_cast<const void*>(icon) : static_cast<const void*>(bitmap);
            n.bitmaps[space] = static_cast<int>(reinterpret_cast<std::intptr_t>(handle));
        } else if (bitmap == nullptr && icon == nullptr) {
            // Both handles null clears the space. The hilight bitmap is not looked at, so passing
            // it alone clears the space as well.
            n.bitmaps[space] = 0;
        } else {
            int value = c.DefinitionForHandle(bitmap, hilight, icon);
            // Zero already means "no bitmap" in a slot, so it can serve here as the sign that no
            // definition could be had for the handles.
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
    // Runs before the table grows, so a refused index leaves the table untouched. Callers tell an
    // error from a usable index by testing for a value below zero.
    if (index >= kTreeMaxDefinitions || index < -1)
        return NDE_BADTABLEINDEX;
    if (index == -1)
        index = static_cast<int>(table.size());
    // With 2 entries, -1 becomes index 2 and the table grows to 3. Index 5 grows it to 6, and
    // entries 2 to 4 are then empty ones in between.
    if (index >= static_cast<int>(table.size()))
        table.resize(static_cast<std::size_t>(index) + 1);
    // An entry that already existed is wiped too, so nothing of an earlier definition survives if
    // the caller fills in just some fields or none.
    table[static_cast<std::size_t>(index)] = Entry{};
    return index;
}

// Common end of the bitmap and micro setters: picks the table, lets TableIndex find or make the
// entry, and returns the index used, which is how a caller passing -1 learns where its definition
// went.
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
    // A definition in the bitmap table ends handle mode; one in the micro table leaves the flag as
    // it was.
    if (!micro)
        c->handleMode = false;
    // Nodes refer to definitions by index, so replacing one entry can change the look of many rows
    // without any node being touched. Hence the whole window is repainted, not a single row.
    c->ClearImages();
    c->InvalidateAll();
    return used;
}

BitmapDefTag BitmapKind(int id, int kind, DWORD flags)
{
    BitmapDefTag def;
    def.id = id;
    // The transparency bit is the one caller flag that gets through, packed into the same field as
    // the kind. Code that compares kinds has to allow for that bit.
    def.kind = kind | static_cast<int>(flags & BDK_TRANSPARENT);
    return def;
}

BitmapDefTag OpenClose(int id, HBITMAP opened, HBITMAP openedGray, HBITMAP closed, HBITMAP closedGray, DWORD flags)
{
    // The order of the sources is fixed: opened, opened gray, closed, closed gray. Single relies
    // on the same layout.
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

BitmapDefTag Single(int id, HBITMAP bitmap, HBITMAP gray, DWORD flags)
{
    // A plain bitmap sits in the closed pair, slots 2 and 3, and leaves the opened pair at its
    // default.
    BitmapDefTag def = BitmapKind(id, BDK_BITMAP, flags);
    def.source[2] = bitmap;
    def.source[3] = gray;
    return def;
}

// Changes the id of an existing entry and leaves its images alone, so nothing is repainted. Unlike
// the definition setters it does not append: -1 is refused, with the same code as a missing
// control.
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

int NDC_SetItemBitmap(HWND window, int space, int index, HBITMAP bitmap)
{
    // The item functions turn the index into a node and hand over to the node function, which
    // looks up the control and checks the node again. A bad index is therefore reported before a
    // bad space.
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
        // A bad space and a bad definition share one code here. The item version tests the space
        // beforehand to give it a code of its own.
        if (space < 0 || space > 3 || definition < 0 || definition >= static_cast<int>(c.bitmaps.size()))
            return static_cast<int>(NDE_BADINDEX);
        // Stored one higher than the table index, since 0 means no bitmap: definition 0 becomes 1,
        // definition 4 becomes 5.
        n.bitmaps[space] = definition + 1;
        return BitmapsChanged(c, n);
    });
}

int NDC_SetItemBitmapDef(HWND window, int index, int space, int definition, DWORD ignored)
{
    // Tested ahead of the control and the index, so a bad space is what gets reported even when
    // the window has no control.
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
        // One higher than the table index, as with the bitmap slots.
        n.micro = definition + 1;
        // The gray state is set afresh on each call: without bit 0x8 an earlier gray mark is
        // removed.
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

int NDC_BitmapDefSetIcon(HWND window, int index, int id, HICON icon, HICON gray, DWORD)
{
    // The caller's flags are ignored for icons, so an icon definition never carries the
    // transparency bit.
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
        // The numbers stored in the nodes are not reset. A definition added later at the same
        // index is what those numbers then refer to.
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

// Returns the index used, like the bitmap setters. A null font is accepted: TableIndex has already
// emptied the entry, so this removes a font while the indices of the others stay put.
int NDC_FontDefSetFont(HWND window, int index, HFONT font, DWORD)
{
    TTreeCtrl* c = Control(window);
    if (c == nullptr)
        return NDE_BADARG;
    int used = TableIndex(c->fonts, index);
    if (used < 0)
        return used;
    if (font != nullptr) {
        QFontMetrics metrics(FontFromRecord(*font));
        // Measured once here and kept beside the handle. A negative leading counts as 0: height 14
        // with leading 1 gives 15, with leading -1 it gives 14.
        c->fonts[static_cast<std::size_t>(used)] =
            FontDefTag{font, metrics.averageCharWidth(), metrics.height() + std::max(0, metrics.leading())};
    }
    // The whole table is searched because the entry just replaced may have been the tallest, in
    // which case the height has to shrink. A tallest font of 15 gives 17; a table without fonts
    // gives 0.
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
        // Cleared before the row height is recomputed, so that the freed fonts no longer have a
        // say in it.
        c->fontRowHeight = 0;
        c->RecomputeRowHeight();
        Repaint(*c);
    }
}

namespace {

bool FontExists(const TTreeCtrl& c, int font)
{
    // Being within the table is not enough: entries skipped when the table grew, or set with a
    // null font, have no handle and count as missing.
    return font >= 0 && font < static_cast<int>(c.fonts.size()) && c.fonts[static_cast<std::size_t>(font)].font;
}

}  // namespace

int NDC_SetNodeFontDef(HWND window, TreeNodeTag* node, int font, DWORD)
{
    return OnNode(window, node, [&](TTreeCtrl& c, TreeNodeTag& n) {
        if (!FontExists(c, font))
            return static_cast<int>(NDE_BADINDEX);
        // One higher than the table index; 0 stands for no font of its own, which is what
        // NDC_ClearNodeFontDef stores.
        n.font = font + 1;
        c.Remeasure(n);
        return 0;
    });
}

int NDC_ClearNodeFontDef(HWND window, TreeNodeTag* node)
{
    return OnNode(window, node, [](TTreeCtrl& c, TreeNodeTag& n) {
        n.font = 0;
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
    // An unknown font is more than an error: the focus font is reset to 0 and the rows are
    // remeasured and repainted before NDE_BADINDEX is returned. Passing -1 thus removes the focus
    // font.
    bool known = FontExists(*c, font);
    c->focusFont = known ? font + 1 : 0;
    c->RemeasureAll();
    Repaint(*c);
    return known ? 0 : NDE_BADINDEX;
}
