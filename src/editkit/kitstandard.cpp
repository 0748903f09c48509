// The kit's own editing functions that the binding lists of keymap modules
// name (kitapi.h), written once over the interface, so that the editor kit
// and the in-memory kit of the tests run the same ones.
#include <algorithm>
#include <map>

#include "editkit/kitapi.h"
#include "editkit/kitstandardedit.h"

namespace {

using TArgs = std::vector<TKitArg>;
using TStandard = int (*)(TKitApi& kit, const TArgs& args);

int MovePrevChar(TKitApi& kit, const TArgs&)
{
    const int line = kit.BufQCurrentLine();
    const int column = kit.BufQCurrentCol();
    if (column > 1)
        return kit.MovToPos(line, column - 1);
    if (line == 1)
        return 0;
    return kit.MovToPos(line - 1, static_cast<int>(kit.BufQLineText(line - 1).size()) + 1);
}

int MoveNextChar(TKitApi& kit, const TArgs&)
{
    const int line = kit.BufQCurrentLine();
    const int column = kit.BufQCurrentCol();
    if (column <= static_cast<int>(kit.BufQLineText(line).size()))
        return kit.MovToPos(line, column + 1);
    if (line >= kit.BufQLineCount())
        return 0;
    return kit.MovToPos(line + 1, 1);
}

// Inserts the clipboard's text, or the scrap's while the kit uses its scrap.
// Whole lines go in at the start of the cursor's line, above it, and the
// cursor stays where it was in the text.
int Paste(TKitApi& kit, const TArgs&)
{
    const bool clipboard = (kit.SysQFlags() & KIT_SYSTEM_CLIPBOARD) != 0;
    const std::string text = clipboard ? kit.ClipboardQText() : kit.ScrapQText();
    if (text.empty())
        return 0;
    const TKitSelection kind = clipboard ? kit.ClipboardQKind() : kit.ScrapQKind();
    if (kind != TKitSelection::Line)
        return kit.BufInsertStr(text);
    const int line = kit.BufQCurrentLine();
    const int column = kit.BufQCurrentCol();
    kit.MovToPos(line, 1);
    if (!kit.BufInsertStr(text)) {
        kit.MovToPos(line, column);
        return 0;
    }
    const auto added = static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    return kit.MovToPos(line + added, column);
}

// The character of the key being handled, or the argument's.
int InsertChar(TKitApi& kit, const TArgs& args)
{
    const int character = !args.empty() && args[0].kind == TKitArg::Number ? args[0].number : kit.KeyQCharacter();
    return character > 0 ? kit.BufInsertChar(character) : 0;
}

// Deletes from the cursor to the next word's start (or back to the word's
// start before it), as one exclusive selection.
int DeleteWord(TKitApi& kit, bool forward)
{
    kit.MarkBeginSel(TKitSelection::Exclusive);
    if (!(forward ? kit.MovNextWord() : kit.MovPrevWord())) {
        kit.MarkRemoveSel();
        return 0;
    }
    return kit.SelDelete();
}

// The file name alone: the frame of the suite keeps the kit's "File: "
// messages off its status bar.
int DisplayFileName(TKitApi& kit, const TArgs&)
{
    kit.MsgMessage(kit.BufQFileName().c_str());
    return 1;
}

// Motions relative to the view: 1 a line up, 2 a line down (each to the
// same column, on real text), 3 the line's start, 4 its end.
int MoveViewRelative(TKitApi& kit, const TArgs& args)
{
    const int line = kit.BufQCurrentLine();
    const int column = kit.BufQCurrentCol();
    const auto end = [&kit](int at) { return static_cast<int>(kit.BufQLineText(at).size()) + 1; };
    switch (args.empty() ? 0 : args[0].number) {
    case 1:
        return line > 1 ? kit.MovToPos(line - 1, std::min(column, end(line - 1))) : 0;
    case 2:
        return line < kit.BufQLineCount() ? kit.MovToPos(line + 1, std::min(column, end(line + 1))) : 0;
    case 3:
        return kit.MovToPos(line, 1);
    case 4:
        return kit.MovToPos(line, end(line));
    default:
        return 0;
    }
}

// Blanks typed `count` times (one without an argument).
int TypeSpaces(TKitApi& kit, const TArgs& args)
{
    if (kit.BufQSysFlags() & KIT_BUFFER_READ_ONLY)
        return 0;
    const int count = !args.empty() && args[0].kind == TKitArg::Number && args[0].number > 0 ? args[0].number : 1;
    return kit.BufInsertStr(std::string(static_cast<std::size_t>(count), ' '));
}

// Back to the tab stop before the cursor.
int BackTab(TKitApi& kit, const TArgs&)
{
    const int width = std::max(1, kit.BufQTabWidth());
    const int column = kit.BufQCurrentCol();
    if (column == 1)
        return 0;
    return kit.MovToPos(kit.BufQCurrentLine(), ((column - 2) / width) * width + 1);
}

// The fill margin of WrapParagraph: the window's wrap column, else the
// kit's usual right margin.
constexpr int kDefaultMargin = 72;

int WrapParagraph(TKitApi& kit, const TArgs&)
{
    const int wrap = kit.WinQWrapColumn();
    return KitWrapParagraph(kit, wrap > 0 ? wrap : kDefaultMargin);
}

const std::map<std::string, TStandard>& Standards()
{
    static const std::map<std::string, TStandard> standards{
        {"MovPrevChar", MovePrevChar},
        {"MovNextChar", MoveNextChar},
        {"MovPageDown", [](TKitApi& kit, const TArgs&) { return kit.MovPageDown(); }},
        {"MovPageUp", [](TKitApi& kit, const TArgs&) { return kit.MovPageUp(); }},
        {"NextWord", [](TKitApi& kit, const TArgs&) { return kit.MovNextWord(); }},
        {"PrevWord", [](TKitApi& kit, const TArgs&) { return kit.MovPrevWord(); }},
        {"BufDelLine", [](TKitApi& kit, const TArgs&) { return kit.BufDelLine(); }},
        {"BufDelToEOL", [](TKitApi& kit, const TArgs&) { return kit.BufDelToEOL(); }},
        {"BufInsertChar", InsertChar},
        {"BufUndo", [](TKitApi& kit, const TArgs&) { return kit.BufUndo(); }},
        {"Paste", Paste},
        {"BufWrite", [](TKitApi& kit, const TArgs&) { return kit.BufWrite(); }},
        // A buffer is the document of one window: the next buffer is the
        // next window's.
        {"EditNextBuffer", [](TKitApi& kit, const TArgs&) { return kit.WinSwitch(true); }},
        {"EditPrevBuffer", [](TKitApi& kit, const TArgs&) { return kit.WinSwitch(false); }},
        {"DeleteNextWord", [](TKitApi& kit, const TArgs&) { return DeleteWord(kit, true); }},
        // The word before the cursor, whatever the flags of the call.
        {"DeleteWord", [](TKitApi& kit, const TArgs&) { return DeleteWord(kit, false); }},
        {"MovViewRel", MoveViewRelative},
        {"MovLeft", MovePrevChar},
        {"MovRight", MoveNextChar},
        {"Space", TypeSpaces},
        {"BackTab", BackTab},
        {"WriteBuffer", [](TKitApi& kit, const TArgs&) { return kit.BufWrite(); }},
        {"WinDelWindow", [](TKitApi& kit, const TArgs&) { return kit.WinDelete(); }},
        {"DeletePrevWord", [](TKitApi& kit, const TArgs&) { return DeleteWord(kit, false); }},
        {"DisplayFileName", DisplayFileName},
        {"BraceMatch", [](TKitApi& kit, const TArgs&) { return KitBraceMatch(kit); }},
        {"BraceFind", [](TKitApi& kit, const TArgs&) { return KitBraceFind(kit); }},
        {"WrapParagraph", WrapParagraph},
        {"SearchQuick", [](TKitApi& kit, const TArgs&) { return KitSearchQuick(kit); }},
        {"ISearch", [](TKitApi& kit, const TArgs&) { return KitISearch(kit); }},
        // Text is the only display of the kit's windows: no hex or compact
        // view over QScintilla, and no keyword index
        // of the kit's help.
        {"BufSetAscii", [](TKitApi&, const TArgs&) { return 1; }},
        {"BufSetHexBinary", [](TKitApi& kit, const TArgs&) { return KitNotAvailable(kit, "Hex display"); }},
        {"BufSetCompact", [](TKitApi& kit, const TArgs&) { return KitNotAvailable(kit, "Compact display"); }},
        {"BufSetHexAscii", [](TKitApi& kit, const TArgs&) { return KitNotAvailable(kit, "Hex display"); }},
        {"CWSearchForKwd", [](TKitApi& kit, const TArgs&) { return KitNotAvailable(kit, "Keyword help"); }},
        {"ExecuteMacro", [](TKitApi& kit, const TArgs&) { return KitExecuteMacro(kit); }},
        {"OutputFile", [](TKitApi& kit, const TArgs&) { return KitOutputFile(kit); }},
        {"SlideInPrompt", [](TKitApi& kit, const TArgs&) { return KitSlidePrompt(kit, true); }},
        {"SlideOutPrompt", [](TKitApi& kit, const TArgs&) { return KitSlidePrompt(kit, false); }},
        {"MultiBufSearchAgain", [](TKitApi& kit, const TArgs&) { return KitMultiBufSearchAgain(kit); }},
        {"MouseCopyMove",
            [](TKitApi& kit, const TArgs& args) {
                return KitMouseCopyMove(kit, args.empty() || args[0].kind != TKitArg::Number || args[0].number != 0);
            }},
        {"MouseRightDown", [](TKitApi& kit, const TArgs&) { return KitMouseRightDown(kit); }},
        {"MenuCommand", KitMenuCommand},
        {"MenuCmnd", KitMenuCmnd},
        {"StoreRecStr", KitStoreRecording},
        {"PlaybackRecStr", KitPlaybackStored},
        {"Visibles", [](TKitApi& kit, const TArgs&) { return KitToggleVisibles(kit); }},
        {"DlgSelectCurrentBuffer", [](TKitApi& kit, const TArgs&) { return KitSelectCurrentBuffer(kit); }},
        {"EditPathFile", [](TKitApi& kit, const TArgs&) { return KitEditPathFile(kit); }},
        {"ExecCommand", [](TKitApi& kit, const TArgs&) { return KitExecCommand(kit); }},
        {"MouseLeftDown", [](TKitApi& kit, const TArgs&) { return KitMouseLeftDown(kit); }},
        {"Repeat", [](TKitApi& kit, const TArgs&) { return KitRepeat(kit); }},
        {"ResizeWindow", [](TKitApi& kit, const TArgs&) { return KitResizeWindow(kit); }},
        {"EdVersion",
            [](TKitApi& kit, const TArgs&) {
                kit.MsgMessage("Zorvane editor kit over QScintilla.");
                return 1;
            }},
        // What the kit's own frame did (builds, compiler output, printing,
        // outlining, routine lists, macro files, leaving the editor) belongs
        // to this system's programs, not to their editor windows.
        {"ExecCompile", [](TKitApi& kit, const TArgs&) { return KitNotAvailable(kit, "Compiling"); }},
        {"ExecMake", [](TKitApi& kit, const TArgs&) { return KitNotAvailable(kit, "Building"); }},
        {"ErrorNext", [](TKitApi& kit, const TArgs&) { return KitNotAvailable(kit, "Compiler output"); }},
        {"Print", [](TKitApi& kit, const TArgs&) { return KitNotAvailable(kit, "Printing"); }},
        {"ExpandCollapse", [](TKitApi& kit, const TArgs&) { return KitNotAvailable(kit, "Outlining"); }},
        {"Routines", [](TKitApi& kit, const TArgs&) { return KitNotAvailable(kit, "The routine list"); }},
        {"BlkFormatColumns", [](TKitApi& kit, const TArgs&) { return KitNotAvailable(kit, "Column formatting"); }},
        {"KeyFileRead", [](TKitApi& kit, const TArgs&) { return KitNotAvailable(kit, "Reading keystroke files"); }},
        {"KeyFileWrite", [](TKitApi& kit, const TArgs&) { return KitNotAvailable(kit, "Writing keystroke files"); }},
        {"SysQuit", [](TKitApi& kit, const TArgs&) { return KitNotAvailable(kit, "Leaving the editor"); }},
    };
    return standards;
}

}  // namespace

std::vector<std::string> KitStandardFunctionNames()
{
    std::vector<std::string> names;
    for (const auto& entry : Standards())
        names.push_back(entry.first);
    return names;
}

bool KitRunStandardFunction(TKitApi& kit, const std::string& name, const std::vector<TKitArg>& args, int& result)
{
    const auto found = Standards().find(name);
    if (found == Standards().end())
        return false;
    result = found->second(kit, args);
    return true;
}
