// The CUA module's motions (keymaps/cua.h). With the virtual-space bit set
// the cursor may stand past a line's end; with it clear the motions keep it
// on real text, and vertical motions return to the column they started
// from, which the buffer's data slot of the module remembers.
#include <algorithm>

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

}  // namespace

void CuaAddMotionExports(std::vector<TCuaExport>& exports)
{
    const TCuaExport motions[] = {
        {"int CUA_motion LPSTR", Motion},
        {"int CUA_selection LPSTR", Selection},
        {"int CUA_left int", Left},
        {"int CUA_right int", Right},
        {"int CUA_move_word int",
            [](const TArgs& args) {
                TKitApi& kit = KitApi();
                return !args.empty() && args[0].number != 0 ? kit.MovPrevWord() : kit.MovNextWord();
            }},
        {"int nv_MovUp long", [](const TArgs& args) { return MoveVertically(-Count(args)); }},
        {"int nv_MovDn long", [](const TArgs& args) { return MoveVertically(Count(args)); }},
        {"int nv_MovHome", Home},
        {"int nv_MovEOL", EndOfLine},
        {"int nv_PageUp", [](const TArgs&) { return Page(false); }},
        {"int nv_PageDn", [](const TArgs&) { return Page(true); }},
        {"int nv_ViewRelMotion int", ViewRelMotion},
        {"int MovRealSpace", RealSpace},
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
