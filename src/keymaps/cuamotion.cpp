// The CUA module's motions (keymaps/cua.h). With the virtual-space bit set
// the cursor may stand past a line's end; with it clear the motions keep it
// on real text, and vertical motions return to the column they started
// from, which the buffer's data slot of the module remembers.
#include <algorithm>
#include <cctype>

#include "keymaps/cua.h"

namespace {

using TArgs = std::vector<TKitArg>;

// The module's data of a buffer: the line and column where a vertical motion
// last put the cursor, and the column it started from.
struct TBufferData {
    std::int32_t line;
    std::int32_t remembered;
    std::int32_t placed;
};
static_assert(sizeof(TBufferData) == 12);

bool Virtual()
{
    return (CuaState().flags & CUA_VIRTUAL_SPACE) != 0;
}

int LineEnd(TKitApi& kit, int line)
{
    return static_cast<int>(kit.BufQLineText(line).size()) + 1;
}

int Count(const TArgs& args)
{
    return !args.empty() && args[0].kind == TKitArg::Number && args[0].number > 0 ? args[0].number : 1;
}

// Moves `lines` up (negative) or down, to the remembered column.
int MoveVertically(int lines)
{
    TKitApi& kit = KitApi();
    const int line = kit.BufQCurrentLine();
    const int column = kit.BufQCurrentCol();
    const int target = std::clamp(line + lines, 1, kit.BufQLineCount());
    if (target == line)
        return 0;
    if (Virtual())
        return kit.MovToPos(target, column);
    auto* data = static_cast<TBufferData*>(kit.BufQBufferData(CuaState().bufferSlot));
    int remembered = column;
    // A cursor where the last vertical motion left it goes on from the
    // column that motion started from.
    if (data != nullptr && data->line == line && data->placed == column && data->remembered > 0)
        remembered = data->remembered;
    const int placed = std::min(remembered, LineEnd(kit, target));
    if (data != nullptr)
        *data = TBufferData{target, remembered, placed};
    return kit.MovToPos(target, placed);
}

// Keeps the cursor on real text when virtual space is off.
int RealSpace(const TArgs& = {})
{
    TKitApi& kit = KitApi();
    const int line = kit.BufQCurrentLine();
    if (Virtual() || kit.BufQCurrentCol() <= LineEnd(kit, line))
        return 1;
    return kit.MovToPos(line, LineEnd(kit, line));
}

int Left(const TArgs& args)
{
    TKitApi& kit = KitApi();
    RealSpace();
    for (int i = Count(args); i > 0; --i) {
        const int line = kit.BufQCurrentLine();
        const int column = kit.BufQCurrentCol();
        if (column > 1)
            kit.MovToPos(line, column - 1);
        else if (line > 1)
            kit.MovToPos(line - 1, LineEnd(kit, line - 1));
        else
            return 0;
    }
    return 1;
}

int Right(const TArgs& args)
{
    TKitApi& kit = KitApi();
    for (int i = Count(args); i > 0; --i) {
        const int line = kit.BufQCurrentLine();
        const int column = kit.BufQCurrentCol();
        if (Virtual() || column < LineEnd(kit, line))
            kit.MovToPos(line, column + 1);
        else if (line < kit.BufQLineCount())
            kit.MovToPos(line + 1, 1);
        else
            return 0;
    }
    return 1;
}

int Home(const TArgs&)
{
    TKitApi& kit = KitApi();
    return kit.MovToPos(kit.BufQCurrentLine(), 1);
}

int EndOfLine(const TArgs&)
{
    TKitApi& kit = KitApi();
    const int line = kit.BufQCurrentLine();
    return kit.MovToPos(line, LineEnd(kit, line));
}

int Page(bool down)
{
    TKitApi& kit = KitApi();
    const int done = down ? kit.MovPageDown() : kit.MovPageUp();
    RealSpace();
    return done;
}

// The motions of Shift with the arrows, Home and End: 1 up, 2 down, 3 the
// line's start, 4 its end.
int ViewRelMotion(const TArgs& args)
{
    switch (args.empty() ? 0 : args[0].number) {
    case 1:
        return MoveVertically(-1);
    case 2:
        return MoveVertically(1);
    case 3:
        return Home(args);
    case 4:
        return EndOfLine(args);
    default:
        return 0;
    }
}

// ---- Word motions. A word is a run of letters, digits and underscores;
// the option word adds stops: at runs of other printable characters
// (delimiters), at line beginnings and ends, and (while a selection is open)
// at word ends.

enum class TCharClass { Blank, Word, Delimiter, LineBreak, BufferEnd };

struct TWordStops {
    bool delimiters, lineEnds, wordEnds;
};

TWordStops StopsNow(TKitApi& kit)
{
    const std::uint32_t flags = CuaState().flags;
    if (kit.SelQMode() != TKitSelection::None && !kit.SelQClosed())
        return {(flags & CUA_STOP_DELIMITERS_SELECTION) != 0, (flags & CUA_STOP_LINE_ENDS_SELECTION) != 0,
            (flags & CUA_STOP_WORD_ENDS_SELECTION) != 0};
    return {(flags & CUA_STOP_DELIMITERS_MOTION) != 0, (flags & CUA_STOP_LINE_ENDS_MOTION) != 0, false};
}

struct TPos {
    int line, column;
    bool operator==(const TPos&) const = default;
};

// The class of the character at a position; a line's end is its break.
TCharClass ClassAt(TKitApi& kit, TPos at)
{
    const std::string text = kit.BufQLineText(at.line);
    if (at.column > static_cast<int>(text.size()))
        return at.line < kit.BufQLineCount() ? TCharClass::LineBreak : TCharClass::BufferEnd;
    const auto c = static_cast<unsigned char>(text[static_cast<std::size_t>(at.column - 1)]);
    if (c == ' ' || c == '\t')
        return TCharClass::Blank;
    return std::isalnum(c) || c == '_' ? TCharClass::Word : TCharClass::Delimiter;
}

bool StepForward(TKitApi& kit, TPos& at)
{
    if (at.column <= static_cast<int>(kit.BufQLineText(at.line).size()))
        ++at.column;
    else if (at.line < kit.BufQLineCount())
        at = {at.line + 1, 1};
    else
        return false;
    return true;
}

bool StepBack(TKitApi& kit, TPos& at)
{
    if (at.column > 1)
        --at.column;
    else if (at.line > 1)
        at = {at.line - 1, LineEnd(kit, at.line - 1)};
    else
        return false;
    return true;
}

// The class of the character before a position (BufferEnd at the start).
TCharClass ClassBefore(TKitApi& kit, TPos at)
{
    return StepBack(kit, at) ? ClassAt(kit, at) : TCharClass::BufferEnd;
}

TPos NextWordStop(TKitApi& kit, TPos from, const TWordStops& stops)
{
    const auto wordLike = [&](TCharClass c) {
        return c == TCharClass::Word || (c == TCharClass::Delimiter && stops.delimiters);
    };
    TPos at = from;
    const TCharClass start = ClassAt(kit, at);
    if (wordLike(start)) {
        while (ClassAt(kit, at) == start && StepForward(kit, at)) {}
        if (stops.wordEnds)
            return at;
    }
    for (TCharClass c = ClassAt(kit, at); !wordLike(c); c = ClassAt(kit, at)) {
        if (c == TCharClass::LineBreak && stops.lineEnds) {
            // The end of the line is a stop, and from there its next line's
            // beginning.
            if (at == from)
                StepForward(kit, at);
            return at;
        }
        if (!StepForward(kit, at))
            break;
    }
    return at;
}

TPos PrevWordStop(TKitApi& kit, TPos from, const TWordStops& stops)
{
    const auto wordLike = [&](TCharClass c) {
        return c == TCharClass::Word || (c == TCharClass::Delimiter && stops.delimiters);
    };
    TPos at = from;
    for (TCharClass c = ClassBefore(kit, at); !wordLike(c); c = ClassBefore(kit, at)) {
        if (c == TCharClass::BufferEnd)
            return at;
        if (c == TCharClass::LineBreak && stops.lineEnds) {
            if (at == from)
                StepBack(kit, at);
            return at;
        }
        StepBack(kit, at);
    }
    if (stops.wordEnds && !(at == from))
        return at;
    const TCharClass run = ClassBefore(kit, at);
    while (ClassBefore(kit, at) == run)
        StepBack(kit, at);
    return at;
}

// Moves to the next word stop, or back to the one before; 0 when the cursor
// stays.
int MoveWord(bool backward)
{
    TKitApi& kit = KitApi();
    RealSpace();
    const TPos from{kit.BufQCurrentLine(), kit.BufQCurrentCol()};
    const TWordStops stops = StopsNow(kit);
    const TPos to = backward ? PrevWordStop(kit, from, stops) : NextWordStop(kit, from, stops);
    return to == from ? 0 : kit.MovToPos(to.line, to.column);
}

// Ends (persistent selections) or removes the selection, then moves.
int Motion(const TArgs& args)
{
    if (!CuaWindowReady())
        return 0;
    TKitApi& kit = KitApi();
    if (kit.SelQMode() != TKitSelection::None) {
        if (!(CuaState().flags & CUA_PERSISTENT_SELECTIONS))
            kit.MarkRemoveSel();
        else if (!kit.SelQClosed())
            kit.MarkEndSel();
    }
    return CuaRunCommand(args);
}

// Moves while extending the selection, starting one where there is none
// (or only an ended one).
int Selection(const TArgs& args)
{
    if (!CuaWindowReady())
        return 0;
    TKitApi& kit = KitApi();
    if (kit.SelQMode() == TKitSelection::None || kit.SelQClosed()) {
        kit.MarkRemoveSel();
        kit.MarkBeginSel(TKitSelection::Exclusive);
    }
    return CuaRunCommand(args);
}

// Pages sideways: the window and the cursor move by the window's width, to
// the right (1) or to the left (-1), never before the first column.
int ShiftPage(const TArgs& args)
{
    TKitApi& kit = KitApi();
    const int direction = !args.empty() && args[0].number < 0 ? -1 : 1;
    const int width = kit.WinQTextWidth();
    const int left = kit.WinQLeftColumn();
    const int newLeft = std::max(1, left + direction * width);
    if (newLeft == left)
        return 0;
    kit.WinSetLeftColumn(newLeft);
    kit.MovToPos(kit.BufQCurrentLine(), std::max(1, kit.BufQCurrentCol() + newLeft - left));
    RealSpace();
    return 1;
}

// The window's edges on the cursor's line and column.
int TopOfWindow(const TArgs&)
{
    TKitApi& kit = KitApi();
    kit.MovToPos(kit.WinQTopLine(), kit.BufQCurrentCol());
    return RealSpace();
}

int EndOfWindow(const TArgs&)
{
    TKitApi& kit = KitApi();
    const int last = std::min(kit.BufQLineCount(), kit.WinQTopLine() + kit.WinQTextHeight() - 1);
    kit.MovToPos(last, kit.BufQCurrentCol());
    return RealSpace();
}

int SideOfWindow(bool right)
{
    TKitApi& kit = KitApi();
    const int left = kit.WinQLeftColumn();
    kit.MovToPos(kit.BufQCurrentLine(), right ? left + kit.WinQTextWidth() - 1 : left);
    return RealSpace();
}

// A left button press: the selection goes and the cursor moves to the
// click, onto real text unless virtual space is on. A press outside the
// text (the kit tells no position) does nothing.
int MouseLeftDown(const TArgs&)
{
    TKitApi& kit = KitApi();
    int line = 0, column = 0;
    if (!kit.MouseQPos(line, column))
        return 0;
    kit.MarkRemoveSel();
    line = std::clamp(line, 1, kit.BufQLineCount());
    if (!Virtual())
        column = std::min(column, LineEnd(kit, line));
    return kit.MovToPos(line, column);
}

}  // namespace

void CuaAddMotionExports(std::vector<TCuaExport>& exports)
{
    const TCuaExport motions[] = {
        {"int CUA_motion LPSTR", Motion},
        {"int CUA_selection LPSTR", Selection},
        {"int CUA_left int", Left},
        {"int CUA_right int", Right},
        {"int CUA_move_word int", [](const TArgs& args) { return MoveWord(!args.empty() && args[0].number != 0); }},
        {"int nv_MovUp long", [](const TArgs& args) { return MoveVertically(-Count(args)); }},
        {"int nv_MovDn long", [](const TArgs& args) { return MoveVertically(Count(args)); }},
        {"int nv_MovHome", Home},
        {"int nv_MovEOL", EndOfLine},
        {"int nv_PageUp", [](const TArgs&) { return Page(false); }},
        {"int nv_PageDn", [](const TArgs&) { return Page(true); }},
        {"int nv_ViewRelMotion int", ViewRelMotion},
        {"int MovRealSpace", RealSpace},
        {"int CUA_shiftpage int", ShiftPage},
        {"int CUA_top_of_window", TopOfWindow},
        {"int CUA_end_of_window", EndOfWindow},
        {"int CUA_left_side", [](const TArgs&) { return SideOfWindow(false); }},
        {"int CUA_right_side", [](const TArgs&) { return SideOfWindow(true); }},
        {"int nv_MouseLeftDown LPSTR int int", MouseLeftDown},
        {"int CUA_top_of_buffer", [](const TArgs&) { return KitApi().MovToPos(1, 1); }},
        {"int CUA_end_of_buffer",
            [](const TArgs&) {
                TKitApi& kit = KitApi();
                const int last = kit.BufQLineCount();
                return kit.MovToPos(last, LineEnd(kit, last));
            }},
    };
    exports.insert(exports.end(), std::begin(motions), std::end(motions));
}
