// The kit's own commands that binding lists name beside the editing ones
// (editkit/kitstandardedit.h): the command line, writing under another name,
// sliding lines by a text, searching on through the other windows, the
// mouse's copy and move, menu commands by id, numbered keystroke macros and
// the visible blanks.
#include <algorithm>

#include "editkit/kitstandardedit.h"

namespace {

int NumberOf(const std::vector<TKitArg>& args, std::size_t at, int otherwise)
{
    return args.size() > at && args[at].kind == TKitArg::Number ? args[at].number : otherwise;
}

bool ReadOnly(TKitApi& kit)
{
    return (kit.BufQSysFlags() & KIT_BUFFER_READ_ONLY) != 0;
}

// The lines that a command on "the selected lines" works on: the
// selection's, else the cursor's.
void SelectedLines(TKitApi& kit, int& first, int& last)
{
    if (kit.SelQMode() == TKitSelection::None) {
        first = last = kit.BufQCurrentLine();
        return;
    }
    int firstColumn = 0, lastColumn = 0;
    kit.SelQBounds(first, firstColumn, last, lastColumn);
}

// Searches a buffer from its start: a forward search finds only places
// after the cursor, so a match at the very start is looked for back from
// the second column.
bool FindFromStart(TKitApi& kit, const std::string& pattern, std::uint32_t flags)
{
    kit.MovToPos(1, 2);
    if (kit.SrchFind(pattern, flags & ~KIT_SEARCH_FORWARD) && kit.BufQCurrentLine() == 1 && kit.BufQCurrentCol() == 1)
        return true;
    kit.MovToPos(1, 1);
    return kit.SrchFind(pattern, flags) != 0;
}

}  // namespace

int KitExecuteMacro(TKitApi& kit)
{
    std::string text;
    if (!kit.MsgPrompt("Command: ", "EXECMACRO", text) || text.empty())
        return 0;
    TKitCall call;
    std::string error;
    if (!KitParseCall(text, call, &error)) {
        kit.MsgMessage(("Bad command: " + error).c_str());
        return 0;
    }
    return kit.LibFunctionExecArgs(call.name.c_str(), call.args);
}

int KitOutputFile(TKitApi& kit)
{
    std::string path;
    if (!kit.MsgPrompt("Output file: ", "EDITFILE", path) || path.empty())
        return 0;
    if (!kit.BufWriteAs(path)) {
        kit.MsgMessage(("Unable to write file: \"" + path + "\"").c_str());
        return 0;
    }
    kit.MsgMessage("Write successful.");
    return 1;
}

int KitSlidePrompt(TKitApi& kit, bool in)
{
    if (ReadOnly(kit))
        return 0;
    std::string text;
    if (!kit.MsgPrompt(in ? "Slide in with: " : "Slide out: ", "SLIDE", text) || text.empty())
        return 0;
    int first = 0, last = 0;
    SelectedLines(kit, first, last);
    const int line = kit.BufQCurrentLine();
    const int column = kit.BufQCurrentCol();
    const TKitSelection kind = kit.SelQMode();
    // The selection would follow each edit's cursor: it goes, and the lines
    // are edited one by one from their starts.
    kit.MarkRemoveSel();
    int changed = 0;
    for (int at = first; at <= last; ++at) {
        if (in) {
            kit.MovToPos(at, 1);
            changed += kit.BufInsertStr(text) ? 1 : 0;
        } else if (kit.BufQLineText(at).compare(0, text.size(), text) == 0) {
            kit.MovToPos(at, 1);
            changed += kit.BufDelChar(static_cast<int>(text.size())) ? 1 : 0;
        }
    }
    const int shift = in ? static_cast<int>(text.size()) : 0;
    kit.MovToPos(line, std::max(1, column + shift));
    if (kind != TKitSelection::None && changed == 0)
        kit.MarkBeginSel(kind);
    return changed > 0 ? 1 : 0;
}

int KitMultiBufSearchAgain(TKitApi& kit)
{
    std::string pattern;
    if (!kit.StartupLastHistory("SEARCH", pattern) || pattern.empty()) {
        kit.MsgMessage("No previous search pattern.");
        return 0;
    }
    const std::uint32_t flags = kit.SrchQFlags() | KIT_SEARCH_FORWARD;
    if (kit.SrchFind(pattern, flags))
        return 1;
    // On through the other windows, each from its start.
    const int others = kit.WinQCount() - 1;
    for (int i = 0; i < others && kit.WinSwitch(true); ++i) {
        const int line = kit.BufQCurrentLine();
        const int column = kit.BufQCurrentCol();
        if (FindFromStart(kit, pattern, flags))
            return 1;
        kit.MovToPos(line, column);
    }
    if (others > 0)
        kit.WinSwitch(true);
    kit.MsgMessage(("\"" + pattern + "\" not found.").c_str());
    return 0;
}

int KitMouseCopyMove(TKitApi& kit, bool copy)
{
    const TKitSelection kind = kit.SelQMode();
    int toLine = 0, toColumn = 0;
    if (kind == TKitSelection::None || !kit.MouseQPos(toLine, toColumn) || (!copy && ReadOnly(kit)))
        return 0;
    if (!kit.SelQClosed())
        kit.MarkEndSel();
    int firstLine = 0, firstColumn = 0, lastLine = 0, lastColumn = 0;
    kit.SelQBounds(firstLine, firstColumn, lastLine, lastColumn);
    toLine = std::clamp(toLine, 1, kit.BufQLineCount());
    toColumn = std::min<int>(toColumn, static_cast<int>(kit.BufQLineText(toLine).size()) + 1);
    if (kind == TKitSelection::Line)
        toColumn = 1;
    const auto before = [](int l1, int c1, int l2, int c2) { return l1 < l2 || (l1 == l2 && c1 < c2); };
    const bool beforeSelection = before(toLine, toColumn, firstLine, firstColumn);
    const bool afterSelection =
        kind == TKitSelection::Line ? toLine > lastLine : !before(toLine, toColumn, lastLine, lastColumn);
    // A drop inside the selection leaves everything as it is.
    if (!beforeSelection && !afterSelection)
        return 0;
    const std::string text = kit.SelQText();
    if (!copy && beforeSelection) {
        kit.SelDelete();
        kit.MovToPos(toLine, toColumn);
        return kit.BufInsertStr(text);
    }
    // Text inserted after the selection leaves the selection where it is.
    kit.MovToPos(toLine, toColumn);
    if (!kit.BufInsertStr(text))
        return 0;
    if (copy)
        return kit.MarkRemoveSel();
    return kit.SelDelete();
}

int KitMouseRightDown(TKitApi& kit)
{
    int line = 0, column = 0;
    if (!kit.MouseQPos(line, column))
        return 0;
    line = std::clamp(line, 1, kit.BufQLineCount());
    return kit.MovToPos(line, std::min<int>(column, static_cast<int>(kit.BufQLineText(line).size()) + 1));
}

int KitMenuCommand(TKitApi& kit, const std::vector<TKitArg>& args)
{
    if (args.empty())
        return 0;
    if (args[0].kind == TKitArg::Text) {
        if (args[0].text == "IDM_EDIT_SELECT_ALL") {
            const int last = kit.BufQLineCount();
            kit.MarkRemoveSel();
            kit.MovToPos(1, 1);
            kit.MarkBeginSel(TKitSelection::Exclusive);
            return kit.MovToPos(last, static_cast<int>(kit.BufQLineText(last).size()) + 1);
        }
        return KitNotAvailable(kit, "Menu command " + args[0].text);
    }
    if (kit.MenuExecCommand(args[0].number))
        return 1;
    return KitNotAvailable(kit, "Menu command " + std::to_string(args[0].number));
}

int KitMenuCmnd(TKitApi& kit, const std::vector<TKitArg>& args)
{
    // The menus of the kit's own frame (Project, Search, Window) are not
    // those of this system's programs.
    std::string item;
    for (const TKitArg& arg : args)
        if (arg.kind == TKitArg::Text)
            item += (item.empty() ? "" : "|") + arg.text;
    return KitNotAvailable(kit, "Menu command " + item);
}

int KitStoreRecording(TKitApi& kit, const std::vector<TKitArg>& args)
{
    const int number = NumberOf(args, 0, 0);
    if (!kit.KeyStoreRecording(number)) {
        kit.MsgMessage("No keystroke macro to store.");
        return 0;
    }
    kit.MsgMessage(("Keystroke macro stored as " + std::to_string(number) + ".").c_str());
    return 1;
}

int KitPlaybackStored(TKitApi& kit, const std::vector<TKitArg>& args)
{
    if (kit.KeyPlaybackStored(NumberOf(args, 0, 0)))
        return 1;
    kit.MsgMessage("Nothing to play back.");
    return 0;
}

int KitToggleVisibles(TKitApi& kit)
{
    kit.WinSetVisibles(!kit.WinQVisibles());
    return 1;
}
