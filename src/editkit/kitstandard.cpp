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
        {"CWSearchForKwd", [](TKitApi& kit, const TArgs&) { return KitNotAvailable(kit, "Keyword help"); }},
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
