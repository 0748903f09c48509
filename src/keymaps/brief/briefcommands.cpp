// The Brief module's editing, selection, clipboard and motion commands
// (keymaps/brief/brief.h).
#include <algorithm>

#include "keymaps/brief/brief.h"

namespace {

using TArgs = std::vector<TKitArg>;

// Messages of the commands.
constexpr int MSG_COLUMNS_DELETED = 0x1031;
constexpr int MSG_BLOCK_DELETED = 0x1032;
constexpr int MSG_USING_CLIPBOARD = 0x1046;
constexpr int MSG_USING_SCRAP = 0x1047;
// The first message of each copy or cut family: Column, Line, Columns,
// Lines, Block, Nothing follow in turn.
constexpr int MSG_COPY_CLIPBOARD = 0x1019;
// Each family is six messages long, one for each TCopied value, so the starts lie 6 apart: 0x1019
// + 6 = 0x101F, then 0x1025 and 0x102B.
constexpr int MSG_COPY_SCRAP = 0x101F;
constexpr int MSG_CUT_CLIPBOARD = 0x1025;
constexpr int MSG_CUT_SCRAP = 0x102B;
// The values are offsets that CopyOrCut adds to the first message of a family, so their order must
// follow the order of the messages.
enum TCopied { Column = 0, Line, Columns, Lines, Block, Nothing };

// The system flag under which a Tab on a block selection types a TAB.
constexpr std::uint32_t kTabOnBlocks = 0x1000000;
// Buffer flags of the kit's display modes.
constexpr std::uint32_t kHexBinary = 0x20000;
constexpr std::uint32_t kHexAscii = 0x10000;
// Covers both hex flags above (0x10000 and 0x20000), so Escape can test for any display mode at
// once.
constexpr std::uint32_t kDisplayModes = 0xF0000;
constexpr std::uint32_t kTabStops = 0x1;

// Reads the first argument if there is one and it is a number. A missing argument or one of
// another kind gives `otherwise`, so callers choose their own default.
int NumberOf(const TArgs& args, int otherwise)
{
    return !args.empty() && args[0].kind == TKitArg::Number ? args[0].number : otherwise;
}

// Columns count from 1, so the end of a line is the column just after its last character: "abc"
// gives 4 and an empty line gives 1.
int LineEnd(TKitApi& kit, int line)
{
    return static_cast<int>(kit.BufQLineText(line).size()) + 1;
}

int Insert(TKitApi& kit, const std::string& text)
{
    return kit.BufInsertStr(text);
}

int RunKit(const char* function, const TArgs& args = {})
{
    return KitApi().LibFunctionExecArgs(function, args);
}

// ---- Typing

int SelfInsert(const TArgs& args)
{
    // The window check must come first: in a minimised window it beeps and ends the command, and
    // BriefMayModify, which can trigger events for a read-only buffer, is not run.
    if (!BriefWindowReady() || !BriefMayModify())
        return 0;
    TKitApi& kit = KitApi();
    // A number passed with the call wins over the character of the key pressed. With neither, the
    // value is -1 and nothing is typed.
    const int character = NumberOf(args, kit.KeyQCharacter() > 0 ? kit.KeyQCharacter() : -1);
    if (character < 0)
        return 0;
    return kit.BufInsertChar(character);
}

// Stops at column 1, so a line is not joined to the one above it. With the cursor further right,
// the kit deletes the character before it.
int Backspace(const TArgs&)
{
    if (!BriefWindowReady() || !BriefMayModify())
        return 0;
    TKitApi& kit = KitApi();
    if (kit.BufQCurrentCol() == 1)
        return 0;
    return kit.BufDelPrevChar();
}

int Enter(const TArgs& args)
{
    // The window check has already beeped when it fails, and this press only restores the window.
    // A new line needs another press.
    TKitApi& kit = KitApi();
    if (!BriefWindowReady()) {
        // Enter in a minimised window brings it back.
        kit.WinRestore();
        return 0;
    }
    if (!BriefMayModify())
        return 0;
    (void)args;
    return Insert(kit, "\n");
}

// Goes to the end of the line before inserting, so the current line stays whole and the new one
// opens below it, wherever the cursor stood.
int OpenLine(const TArgs&)
{
    if (!BriefWindowReady() || !BriefMayModify())
        return 0;
    TKitApi& kit = KitApi();
    const int line = kit.BufQCurrentLine();
    kit.MovToPos(line, LineEnd(kit, line));
    return Insert(kit, "\n");
}

// Puts `text` before each line of the selection.
int IndentBlock(TKitApi& kit, const std::string& text)
{
    // The bounds, the kind and the cursor are read before the selection is removed, because the
    // loop moves the cursor and the selection is rebuilt from these values.
    int firstLine = 0, firstColumn = 0, lastLine = 0, lastColumn = 0;
    kit.SelQBounds(firstLine, firstColumn, lastLine, lastColumn);
    const TKitSelection kind = kit.SelQMode();
    const int line = kit.BufQCurrentLine();
    const int column = kit.BufQCurrentCol();
    kit.MarkRemoveSel();
    for (int at = firstLine; at <= lastLine; ++at) {
        kit.MovToPos(at, 1);
        kit.BufInsertStr(text);
    }
    kit.MovToPos(firstLine == line ? lastLine : firstLine, 1);
    kit.MarkBeginSel(kind);
    // The cursor's line has grown by the inserted text, so the column is shifted by that length to
    // stay on the same character. The move also stretches the new selection back over the lines.
    kit.MovToPos(line, column + static_cast<int>(text.size()));
    return 1;
}

int Tab(const TArgs&)
{
    if (!BriefWindowReady())
        return 0;
    TKitApi& kit = KitApi();
    const std::uint32_t flags = kit.BufQSysFlags();
    // The display modes and the tab stop motion are handled before BriefMayModify, since they
    // change no text and so also work in a read-only buffer.
    if (flags & kHexBinary)
        return RunKit("BufSetHexBinary");
    if (flags & kHexAscii)
        return RunKit("BufSetHexAscii");
    if (flags & kTabStops) {
        // At least 1, because the width is a divisor below.
        const int width = std::max(1, kit.BufQTabWidth());
        const int column = kit.BufQCurrentCol();
        // Goes to the next tab stop, even from a column that is already on one. With a width of 4,
        // column 3 gives (2 / 4 + 1) * 4 + 1 = 5, and column 5 gives 9.
        return kit.MovToPos(kit.BufQCurrentLine(), ((column - 1) / width + 1) * width + 1);
    }
    if (!BriefMayModify())
        return 0;
    const TKitSelection kind = kit.SelQMode();
    // The system flag matters for the two block kinds only. Line and column selections are
    // indented whether it is set or not.
    const bool block = kind == TKitSelection::Inclusive || kind == TKitSelection::Exclusive;
    if (kind == TKitSelection::None || (block && (kit.SysQFlags() & kTabOnBlocks)))
        return Insert(kit, "\t");
    return IndentBlock(kit, "\t");
}

// Takes the next key from the kit and inserts its character as it is, bypassing the commands bound
// to it. A key that gives 0 or less inserts nothing.
int Quote(const TArgs&)
{
    if (!BriefWindowReady() || !BriefMayModify())
        return 0;
    TKitApi& kit = KitApi();
    int character = 0;
    kit.KeyGetVKey(character);
    if (character <= 0)
        return 0;
    return kit.BufInsertStr(std::string(1, static_cast<char>(character)));
}

int Delete(const TArgs&)
{
    if (!BriefWindowReady() || !BriefMayModify())
        return 0;
    TKitApi& kit = KitApi();
    const TKitSelection kind = kit.SelQMode();
    // An exclusive block that was just begun holds no text yet. It counts as no selection, so the
    // mark is dropped and the character at the cursor is deleted, without a message.
    if (kind == TKitSelection::None || (kind == TKitSelection::Exclusive && kit.SelQText().empty())) {
        kit.MarkRemoveSel();
        return kit.BufDelChar(1);
    }
    // `kind` was read before this call because the message depends on what the selection was, not
    // on what is left after the deletion.
    const int done = kit.SelDelete();
    BriefMessage(kind == TKitSelection::Column ? MSG_COLUMNS_DELETED : MSG_BLOCK_DELETED);
    return done;
}

int DeleteToLineStart(const TArgs&)
{
    if (!BriefWindowReady() || !BriefMayModify())
        return 0;
    TKitApi& kit = KitApi();
    // An older selection is dropped first, so the new one is anchored at the cursor and covers
    // just the text between it and column 1. The character at the cursor stays, as the kind is
    // exclusive.
    kit.MarkRemoveSel();
    kit.MarkBeginSel(TKitSelection::Exclusive);
    kit.MovToPos(kit.BufQCurrentLine(), 1);
    return kit.SelDelete();
}

// ---- Selections

// The selection kind of a BR_mark argument: none and 1 a block that holds
// its last character, 2 columns, 3 lines, 4 a block without it.
TKitSelection KindOfMark(const TArgs& args)
{
    switch (NumberOf(args, 0)) {
    case 0:
    case 1:
        return TKitSelection::Inclusive;
    case 2:
        return TKitSelection::Column;
    case 3:
        return TKitSelection::Line;
    case 4:
        return TKitSelection::Exclusive;
    default:
        return TKitSelection::None;
    }
}

int Mark(const TArgs& args)
{
    if (!BriefWindowReady())
        return 0;
    TKitApi& kit = KitApi();
    const TKitSelection kind = KindOfMark(args);
    if (kind == TKitSelection::None)
        return 0;
    const TKitSelection current = kit.SelQMode();
    // Marking with the kind already in use switches the selection off, so the same key begins and
    // ends it.
    if (current == kind)
        return kit.MarkRemoveSel();
    if (current == TKitSelection::None)
        return kit.MarkBeginSel(kind);
    // Another kind keeps the anchor: the cursor goes there for the new
    // selection's start and comes back.
    const int line = kit.BufQCurrentLine();
    const int column = kit.BufQCurrentCol();
    // The order matters: the swap puts the cursor on the anchor while the old selection still
    // exists, and only then can it be removed and a new one begun there. The last move stretches
    // it back to the saved cursor.
    kit.MarkSwapSel();
    kit.MarkRemoveSel();
    kit.MarkBeginSel(kind);
    return kit.MovToPos(line, column);
}

int Attach(const TArgs&)
{
    if (!BriefWindowReady())
        return 0;
    TKitApi& kit = KitApi();
    if (kit.SelQMode() == TKitSelection::None)
        return 0;
    // Switches between a selection that follows the cursor and one that is closed: a closed one is
    // resumed, an open one is ended where it stands. Without a selection nothing happens.
    return kit.SelQClosed() ? kit.MarkResumeSel() : kit.MarkEndSel();
}

// ---- Copy and cut

// What a selection is, for the messages: both block kinds are a block.
TCopied CopiedOf(TKitApi& kit)
{
    int firstLine = 0, firstColumn = 0, lastLine = 0, lastColumn = 0;
    kit.SelQBounds(firstLine, firstColumn, lastLine, lastColumn);
    switch (kit.SelQMode()) {
    case TKitSelection::Inclusive:
    case TKitSelection::Exclusive:
        return Block;
    case TKitSelection::Line:
        // Bounds on one line, such as 3 to 3, are a single line; 3 to 4 are several.
        return lastLine > firstLine ? Lines : Line;
    case TKitSelection::Column:
        // The two columns may come in either order when the selection runs leftwards, so the
        // larger is compared with the smaller.
        return std::max(firstColumn, lastColumn) > std::min(firstColumn, lastColumn) ? Columns : Column;
    case TKitSelection::None:
        break;
    }
    return Nothing;
}

// Shared body of BR_copy and BR_cut. The text goes to the clipboard or the scrap, as the system
// flag says, together with the selection kind. Only a cut needs a buffer that may be modified, so
// copying works in a read-only one.
int CopyOrCut(bool cut)
{
    if (!BriefWindowReady() || (cut && !BriefMayModify()))
        return 0;
    TKitApi& kit = KitApi();
    const bool clipboard = (kit.SysQFlags() & BRIEF_SYSTEM_CLIPBOARD) != 0;
    // Stays 0 unless whole lines are taken. As columns start at 1, 0 later means that there is no
    // column to restore.
    int column = 0;
    if (kit.SelQMode() == TKitSelection::None) {
        // Without a selection the command works on the current line, by selecting it just before
        // the copy.
        kit.MarkBeginSel(TKitSelection::Line);
        column = kit.BufQCurrentCol();
    } else if (kit.SelQMode() == TKitSelection::Line) {
        column = kit.BufQCurrentCol();
    }
    const TCopied copied = CopiedOf(kit);
    bool ran = false;
    if (copied != Nothing) {
        // Text and kind must be read and stored before the selection is deleted or removed below.
        const std::string text = kit.SelQText();
        const TKitSelection kind = kit.SelQMode();
        clipboard ? kit.ClipboardSetSelection(text, kind) : kit.ScrapSet(text, kind);
        ran = true;
        if (cut)
            kit.SelDelete();
        else
            kit.MarkRemoveSel();
    } else {
        kit.MarkRemoveSel();
    }
    const int first =
        cut ? (clipboard ? MSG_CUT_CLIPBOARD : MSG_CUT_SCRAP) : (clipboard ? MSG_COPY_CLIPBOARD : MSG_COPY_SCRAP);
    // The id is the start of the family plus the offset: cutting several lines to the clipboard
    // gives 0x1025 + 3 = 0x1028.
    BriefMessage(first + (ran ? copied : Nothing));
    // After whole lines are cut, the cursor returns to its old column on the line that is now
    // current. Block and column cuts leave it where the deletion put it.
    if (cut && ran && column > 0)
        kit.MovToPos(kit.BufQCurrentLine(), column);
    return ran ? 1 : 0;
}

int ToggleClipScrap(const TArgs&)
{
    TKitApi& kit = KitApi();
    // The exclusive or flips this one bit and keeps the other system flags. CopyOrCut reads the
    // flag at each call, so the change counts from the next copy or cut.
    const std::uint32_t flags = kit.SysQFlags() ^ BRIEF_SYSTEM_CLIPBOARD;
    kit.SysSetFlags(flags);
    BriefMessage((flags & BRIEF_SYSTEM_CLIPBOARD) ? MSG_USING_CLIPBOARD : MSG_USING_SCRAP);
    return 1;
}

// ---- Motions

int TopOfWindow()
{
    TKitApi& kit = KitApi();
    return kit.MovToPos(kit.WinQTopLine(), kit.WinQLeftColumn());
}

int EndOfWindow()
{
    TKitApi& kit = KitApi();
    const int last = std::min(kit.BufQLineCount(), kit.WinQTopLine() + kit.WinQTextHeight() - 1);
    return kit.MovToPos(last, LineEnd(kit, last));
}

int TopOfBuffer()
{
    return KitApi().MovToPos(1, 1);
}

int EndOfBuffer()
{
    TKitApi& kit = KitApi();
    const int last = kit.BufQLineCount();
    return kit.MovToPos(last, LineEnd(kit, last));
}

// Home and End count their presses in a row: the line, then the window,
// then the buffer, then the window and the buffer by turns.
int CountedPress(int& presses, int (*line)(TKitApi&), int (*window)(), int (*buffer)())
{
    if (!BriefWindowReady())
        return 0;
    TKitApi& kit = KitApi();
    // Any other key in between, or no earlier key, starts the row again with the line motion.
    if (kit.KeyQLast() == 0 || kit.KeyQLast() != kit.KeyQCurrent()) {
        presses = 0;
        return line(kit);
    }
    // The second press makes the count 1 and goes to the window. The third makes it 2, sets it
    // back to 0 and goes to the buffer, so a fourth press is a window press again.
    if (++presses == 1)
        return window();
    presses = 0;
    return buffer();
}

int LineStart(TKitApi& kit)
{
    return kit.MovToPos(kit.BufQCurrentLine(), 1);
}

int LineEndOf(TKitApi& kit)
{
    const int line = kit.BufQCurrentLine();
    return kit.MovToPos(line, LineEnd(kit, line));
}

int Side(bool right)
{
    if (!BriefWindowReady())
        return 0;
    TKitApi& kit = KitApi();
    const int left = kit.WinQLeftColumn();
    // With the left column at 1 and a width of 80, the right side is column 80. The column depends
    // on the window alone, not on the length of the line.
    return kit.MovToPos(kit.BufQCurrentLine(), right ? left + kit.WinQTextWidth() - 1 : left);
}

int Right(const TArgs& args)
{
    TKitApi& kit = KitApi();
    // Moves by at least one column: a missing, zero or negative count becomes 1.
    return kit.MovToPos(kit.BufQCurrentLine(), kit.BufQCurrentCol() + std::max(1, NumberOf(args, 1)));
}

int Escape(const TArgs&)
{
    if (!BriefWindowReady())
        return 0;
    TKitApi& kit = KitApi();
    // In a display mode the key only returns to the ASCII display; the selection is left for
    // another press.
    if (kit.BufQSysFlags() & kDisplayModes)
        return RunKit("BufSetAscii");
    if (!BriefMayModify())
        return 0;
    return kit.MarkRemoveSel();
}

int SetMode(const TArgs& args)
{
    if (!BriefWindowReady())
        return 0;
    // Without an argument the number is 0, which falls to the default and changes nothing.
    switch (NumberOf(args, 0)) {
    case 1:
        return RunKit("BufSetAscii");
    case 2:
        return RunKit("BufSetCompact");
    case 3:
        // Stays with the ASCII form of the hex display if the buffer is already in it, and takes
        // the binary form otherwise.
        return RunKit((KitApi().BufQSysFlags() & kHexAscii) ? "BufSetHexAscii" : "BufSetHexBinary");
    default:
        return 0;
    }
}

// Gives a plain motion the signature of an export and adds the window check. The motions
// themselves have none, because CountedPress calls them after its own check and a second one would
// be needless.
template <int (*Motion)()> int Guarded(const TArgs&)
{
    return BriefWindowReady() ? Motion() : 0;
}

}  // namespace

// Appends the commands to the list that BriefExports gathers. That function sorts the whole list
// by name afterwards, so the order here has no effect. The name is the key by which BriefInit
// finds the function.
void BriefAddCommandExports(std::vector<TBriefExport>& exports)
{
    constexpr std::uint8_t none = BRIEF_TYPE_NONE;
    constexpr std::uint8_t i = BRIEF_TYPE_INT;
    constexpr std::uint8_t l = BRIEF_TYPE_LONG;
    std::vector<TBriefExport> commands{
        {"BR_self_insert", none, {i}, SelfInsert},
        {"BR_backspace", none, {}, Backspace},
        {"BR_enter", none, {i}, Enter},
        {"BR_open_line", none, {}, OpenLine},
        {"BR_tab", none, {}, Tab},
        {"BR_quote", none, {}, Quote},
        {"BR_delete", none, {}, Delete},
        {"BR_del_to_BOL", none, {}, DeleteToLineStart},
        {"BR_mark", none, {i}, Mark},
        {"BR_attach", none, {}, Attach},
        {"BR_copy", none, {}, [](const TArgs&) { return CopyOrCut(false); }},
        {"BR_cut", none, {}, [](const TArgs&) { return CopyOrCut(true); }},
        {"BR_toggle_clipscrap", none, {}, ToggleClipScrap},
        {"BR_home_key", none, {},
            [](const TArgs&) { return CountedPress(BriefState().homePresses, LineStart, TopOfWindow, TopOfBuffer); }},
        {"BR_end_key", none, {},
            [](const TArgs&) { return CountedPress(BriefState().endPresses, LineEndOf, EndOfWindow, EndOfBuffer); }},
        {"BR_beginning_of_line", none, {}, [](const TArgs&) { return BriefWindowReady() ? LineStart(KitApi()) : 0; }},
        {"BR_end_of_line", none, {}, [](const TArgs&) { return BriefWindowReady() ? LineEndOf(KitApi()) : 0; }},
        {"BR_top_of_window", none, {}, Guarded<TopOfWindow>},
        {"BR_end_of_window", none, {}, Guarded<EndOfWindow>},
        {"BR_top_of_buffer", none, {}, Guarded<TopOfBuffer>},
        {"BR_end_of_buffer", none, {}, Guarded<EndOfBuffer>},
        {"BR_left_side", none, {}, [](const TArgs&) { return Side(false); }},
        {"BR_right_side", none, {}, [](const TArgs&) { return Side(true); }},
        {"BR_right", none, {l}, Right},
        {"BR_esc", none, {}, Escape},
        {"BR_set_mode", none, {i}, SetMode},
        {"BR_drop_bookmark", none, {i},
            [](const TArgs& args) { return BriefWindowReady() ? KitApi().StartupDropBookmark(NumberOf(args, 0)) : 0; }},
        {"BR_goto_bookmark", none, {l},
            [](const TArgs& args) { return BriefWindowReady() ? KitApi().StartupGotoBookmark(NumberOf(args, 0)) : 0; }},
    };
    exports.insert(exports.end(), commands.begin(), commands.end());
}
