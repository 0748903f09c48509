// The CUA module's editing commands: their guards, selections, clipboard and
// scrap, text entry and the commands the suite does not offer
// (keymaps/cua.h).
#include <algorithm>
#include <functional>

#include "keymaps/cua.h"
#include "keymaps/keymaptable.h"
#include "keymaps/keystrokemacro.h"

namespace {

using TArgs = std::vector<TKitArg>;

constexpr int MSG_USING_CLIPBOARD = 0x1003;
constexpr int MSG_USING_SCRAP = 0x1004;
constexpr int MSG_COPIED_TO_CLIPBOARD = 0x1005;
constexpr int MSG_COPIED_TO_SCRAP = 0x100B;
constexpr int MSG_CUT_TO_CLIPBOARD = 0x1012;
constexpr int MSG_CUT_TO_SCRAP = 0x1018;
constexpr int MSG_TABS_ON = 0x103D;
constexpr int MSG_TABS_OFF = 0x103E;
constexpr int MSG_AUTO_INDENT_ON = 0x103F;
constexpr int MSG_AUTO_INDENT_OFF = 0x1040;
constexpr int MSG_READ_ONLY = 0x1041;
constexpr int MSG_CANCELLED = 0x1021;
constexpr int MSG_PLAYING = 0x1025;
constexpr int MSG_PLAYED = 0x1026;
constexpr int MSG_NOTHING_TO_PLAY = 0x1027;
constexpr int MSG_PLAY_WHILE_RECORDING = 0x1028;
constexpr int MSG_DEFINING = 0x1029;
constexpr int MSG_DEFINED = 0x102A;
constexpr int MSG_OVERWRITE_MACRO = 0x104D;
constexpr int MSG_OVERWRITE_ANSWERS = 0x104E;
constexpr int MSG_NO_EDIT = 0x1042;
constexpr const char* kNotAvailable = "CUA editing command not available in Zorvane.";
// The system flag of a command line in the kit's window.
constexpr std::uint32_t kCommandLineFlag = 0x10;

// What a copy or cut took, in the order of the messages of each group:
// column, line, columns, lines, block, nothing.
enum class TTaken { Column, Line, Columns, Lines, Block, Nothing };

TTaken TakenOf(TKitApi& kit, const std::string& text)
{
    if (text.empty())
        return TTaken::Nothing;
    int firstLine = 0, firstColumn = 0, lastLine = 0, lastColumn = 0;
    kit.SelQBounds(firstLine, firstColumn, lastLine, lastColumn);
    switch (kit.SelQMode()) {
    case TKitSelection::Line:
        return firstLine == lastLine ? TTaken::Line : TTaken::Lines;
    case TKitSelection::Column:
        return firstColumn == lastColumn ? TTaken::Column : TTaken::Columns;
    default:
        return TTaken::Block;
    }
}

bool UsesClipboard(TKitApi& kit)
{
    return (kit.SysQFlags() & KIT_SYSTEM_CLIPBOARD) != 0;
}

// Puts the selection (the current line without one) on the clipboard or the
// scrap and shows what was taken; the selection stays for the caller.
std::string Take(TKitApi& kit, int clipboardMessage, int scrapMessage)
{
    if (kit.SelQMode() == TKitSelection::None)
        kit.MarkBeginSel(TKitSelection::Line);
    const std::string text = kit.SelQText();
    const int taken = static_cast<int>(TakenOf(kit, text));
    if (UsesClipboard(kit)) {
        if (!text.empty())
            kit.ClipboardSetSelection(text, kit.SelQMode());
        CuaMessage(clipboardMessage + taken);
    } else {
        if (!text.empty())
            kit.ScrapSet(text, kit.SelQMode());
        CuaMessage(scrapMessage + taken);
    }
    return text;
}

int Copy(const TArgs&)
{
    if (!CuaWindowReady())
        return 0;
    TKitApi& kit = KitApi();
    Take(kit, MSG_COPIED_TO_CLIPBOARD, MSG_COPIED_TO_SCRAP);
    kit.MarkRemoveSel();
    return 1;
}

// Copies and keeps an existing selection, marked again from its begin (and
// to its end when it was ended).
int CopySelection(const TArgs&)
{
    if (!CuaWindowReady())
        return 0;
    TKitApi& kit = KitApi();
    const TKitSelection kind = kit.SelQMode();
    const bool closed = kit.SelQClosed();
    int firstLine = 0, firstColumn = 0, lastLine = 0, lastColumn = 0;
    if (kind != TKitSelection::None)
        kit.SelQBounds(firstLine, firstColumn, lastLine, lastColumn);
    Take(kit, MSG_COPIED_TO_CLIPBOARD, MSG_COPIED_TO_SCRAP);
    if (kind == TKitSelection::None) {
        kit.MarkRemoveSel();
        return 1;
    }
    const int line = kit.BufQCurrentLine();
    const int column = kit.BufQCurrentCol();
    kit.MovToPos(firstLine, firstColumn);
    kit.MarkBeginSel(kind);
    kit.MovToPos(lastLine, lastColumn);
    if (closed)
        kit.MarkEndSel();
    kit.MovToPos(line, column);
    return 1;
}

int Cut(const TArgs&)
{
    if (!CuaWindowReady() || !CuaMayModify())
        return 0;
    TKitApi& kit = KitApi();
    Take(kit, MSG_CUT_TO_CLIPBOARD, MSG_CUT_TO_SCRAP);
    return kit.SelDelete();
}

// Deletes the selection when there is one; true when it did.
bool DeleteSelection(TKitApi& kit)
{
    return kit.SelQMode() != TKitSelection::None && kit.SelDelete() != 0;
}

int Delete(const TArgs&)
{
    if (!CuaWindowReady() || !CuaMayModify())
        return 0;
    TKitApi& kit = KitApi();
    return DeleteSelection(kit) ? 1 : kit.BufDelChar(1);
}

int Backspace(const TArgs&)
{
    if (!CuaWindowReady() || !CuaMayModify())
        return 0;
    TKitApi& kit = KitApi();
    return DeleteSelection(kit) ? 1 : kit.BufDelPrevChar();
}

// Removes the selection, then runs the deletion command.
int Deletion(const TArgs& args)
{
    if (!CuaWindowReady() || !CuaMayModify())
        return 0;
    DeleteSelection(KitApi());
    return CuaRunCommand(args);
}

int ToggleClipScrap(const TArgs&)
{
    TKitApi& kit = KitApi();
    kit.SysSetFlags(kit.SysQFlags() ^ KIT_SYSTEM_CLIPBOARD);
    CuaMessage(UsesClipboard(kit) ? MSG_USING_CLIPBOARD : MSG_USING_SCRAP);
    return 1;
}

// Starts a selection of the kind named, ends an open one, or removes an
// ended one.
int Mark(const TArgs& args)
{
    if (!CuaWindowReady())
        return 0;
    TKitApi& kit = KitApi();
    const TKitSelection kind = args.empty() ? TKitSelection::Exclusive : KitSelectionOfName(args[0].text);
    if (kind == TKitSelection::None)
        return 0;
    if (kit.SelQMode() == TKitSelection::None)
        return kit.MarkBeginSel(kind);
    if (!kit.SelQClosed())
        return kit.MarkEndSel();
    kit.MarkRemoveSel();
    return 1;
}

// Attaches the selection to the cursor again, or detaches it: an open
// selection is ended where it is, an ended one follows the cursor again.
int Attach(const TArgs&)
{
    if (!CuaWindowReady())
        return 0;
    TKitApi& kit = KitApi();
    if (kit.SelQMode() == TKitSelection::None)
        return 0;
    return kit.SelQClosed() ? kit.MarkResumeSel() : kit.MarkEndSel();
}

// Extends the selection to the cursor, starting one of the kind named.
int MouseSelExtend(const TArgs& args)
{
    TKitApi& kit = KitApi();
    if (kit.SelQMode() == TKitSelection::None && !args.empty())
        kit.MarkBeginSel(KitSelectionOfName(args[0].text));
    return 1;
}

// Types the text that `typed` gives once a selection that is not persistent
// was replaced.
int Type(const std::function<std::string(TKitApi&)>& typed)
{
    if (!CuaWindowReady() || !CuaMayModify())
        return 0;
    TKitApi& kit = KitApi();
    if (!(CuaState().flags & CUA_PERSISTENT_SELECTIONS))
        DeleteSelection(kit);
    const std::string text = typed(kit);
    return text.empty() ? 0 : kit.BufInsertStr(text);
}

int InsertCharacter(int character)
{
    if (character <= 0)
        return 0;
    return Type([character](TKitApi&) { return std::string(1, static_cast<char>(character)); });
}

int SelfInsert(const TArgs&)
{
    return InsertCharacter(KitApi().KeyQCharacter());
}

// The character of the argument, else of the key.
int CharacterOf(const TArgs& args)
{
    return !args.empty() && args[0].kind == TKitArg::Number ? args[0].number : KitApi().KeyQCharacter();
}

// A line break, followed with auto-indent by the blanks that open the
// line it breaks (as far as the cursor).
std::string LineBreak(TKitApi& kit)
{
    if (!kit.BufQAutoIndent())
        return "\n";
    const std::string text = kit.BufQLineText(kit.BufQCurrentLine());
    const std::size_t before = std::min<std::size_t>(text.size(), static_cast<std::size_t>(kit.BufQCurrentCol() - 1));
    const std::size_t blanks = std::min(text.find_first_not_of(" \t"), before);
    return "\n" + text.substr(0, blanks);
}

int Enter(const TArgs&)
{
    return Type(LineBreak);
}

int OpenLine(const TArgs&)
{
    if (!CuaWindowReady() || !CuaMayModify())
        return 0;
    TKitApi& kit = KitApi();
    const int line = kit.BufQCurrentLine();
    kit.MovToPos(line, static_cast<int>(kit.BufQLineText(line).size()) + 1);
    return kit.BufInsertStr(LineBreak(kit));
}

// The screen column of a character column of `text`, tabs expanded.
int ScreenColumn(const std::string& text, int column, int width)
{
    int screen = 1;
    for (int at = 1; at < column; ++at)
        screen = at <= static_cast<int>(text.size()) && text[static_cast<std::size_t>(at - 1)] == '\t'
                     ? ((screen - 1) / width + 1) * width + 1
                     : screen + 1;
    return screen;
}

int TabWidth(TKitApi& kit)
{
    return std::max(1, kit.BufQTabWidth());
}

// A tab, or without tab usage the blanks up to the next tab stop.
int Tab(const TArgs& args)
{
    const int character = CharacterOf(args);
    return Type([character](TKitApi& kit) {
        if (kit.BufQTabUse())
            return std::string(1, static_cast<char>(character));
        const int width = TabWidth(kit);
        const int screen = ScreenColumn(kit.BufQLineText(kit.BufQCurrentLine()), kit.BufQCurrentCol(), width);
        return std::string(static_cast<std::size_t>(width - (screen - 1) % width), ' ');
    });
}

// Moves the cursor back to the tab stop before it.
int BackTab(const TArgs&)
{
    if (!CuaWindowReady())
        return 0;
    TKitApi& kit = KitApi();
    const int line = kit.BufQCurrentLine();
    const std::string text = kit.BufQLineText(line);
    const int width = TabWidth(kit);
    int column = kit.BufQCurrentCol();
    const int screen = ScreenColumn(text, column, width);
    if (screen == 1)
        return 0;
    const int stop = (screen - 2) / width * width + 1;
    while (column > 1 && ScreenColumn(text, column, width) > stop)
        --column;
    return kit.MovToPos(line, column);
}

// Toggles one of the buffer's settings and says which way it went.
int Toggle(bool (TKitApi::*query)(), void (TKitApi::*set)(bool), int onMessage, int offMessage)
{
    TKitApi& kit = KitApi();
    const bool on = !(kit.*query)();
    (kit.*set)(on);
    CuaMessage(on ? onMessage : offMessage);
    return 1;
}

int Escape(const TArgs&)
{
    KitApi().MarkRemoveSel();
    return 1;
}

int NotAvailable(const TArgs&)
{
    TKitApi& kit = KitApi();
    kit.MsgWarning(kNotAvailable);
    kit.MessageBeep(CUA_BEEP_INFORMATION);
    return 0;
}

// Sets (1) or clears (0) a bit of the option word, or toggles it without
// an argument; answers the bit as it was.
int SetOption(std::uint32_t bit, const TArgs& args)
{
    const std::uint32_t was = CuaState().flags & bit;
    if (args.empty())
        CuaFlags(bit, 4);
    else
        CuaFlags(bit, args[0].number != 0 ? 2 : 3);
    return was != 0 ? 1 : 0;
}

int OptionSet(std::uint32_t bit)
{
    return (CuaState().flags & bit) != 0 ? 1 : 0;
}

// 1 when a selection holds text (a line or column selection always does).
int BlockSelected(const TArgs&)
{
    TKitApi& kit = KitApi();
    return kit.SelQMode() != TKitSelection::None && !kit.SelQText().empty() ? 1 : 0;
}

// Goes to where the buffer's last edit began; the selection goes as in
// any motion.
int GotoEdit(const TArgs&)
{
    if (!CuaWindowReady())
        return 0;
    TKitApi& kit = KitApi();
    int line = 0, column = 0;
    if (!kit.BufQLastEdit(line, column))
        return 0;
    if (kit.SelQMode() != TKitSelection::None && !(CuaState().flags & CUA_PERSISTENT_SELECTIONS))
        kit.MarkRemoveSel();
    return kit.MovToPos(line, column);
}

const TKeystrokeMacroTexts& MacroTexts()
{
    static const TKeystrokeMacroTexts texts{CuaMessageText(MSG_DEFINING), CuaMessageText(MSG_DEFINED),
        CuaMessageText(MSG_OVERWRITE_MACRO), CuaMessageText(MSG_OVERWRITE_ANSWERS), CuaMessageText(MSG_CANCELLED),
        CuaMessageText(MSG_PLAYING), CuaMessageText(MSG_PLAYED), CuaMessageText(MSG_NOTHING_TO_PLAY),
        CuaMessageText(MSG_PLAY_WHILE_RECORDING)};
    return texts;
}

int Remember(const TArgs&)
{
    return CuaWindowReady() ? KeystrokeRemember(KitApi(), MacroTexts()) : 0;
}

int Playback(const TArgs&)
{
    return CuaWindowReady() ? KeystrokePlayback(KitApi(), MacroTexts()) : 0;
}

int UndoEdit(const TArgs&)
{
    if (!CuaWindowReady())
        return 0;
    if (KitApi().BufUndo())
        return 1;
    CuaMessage(MSG_NO_EDIT);
    return 0;
}

}  // namespace

bool CuaWindowReady()
{
    TKitApi& kit = KitApi();
    if (!kit.WinQMinimized())
        return true;
    kit.SysBeep();
    return false;
}

bool CuaMayModify()
{
    TKitApi& kit = KitApi();
    if (!(kit.BufQSysFlags() & KIT_BUFFER_READ_ONLY))
        return true;
    int answer = 1;
    if (kit.EventQHandlerExists(CUA_EVENT_MAY_EDIT))
        answer = kit.EventTrigger(CUA_EVENT_MAY_EDIT, 0);
    if (answer != 0)
        kit.EventTrigger(CUA_EVENT_READ_ONLY_EDIT, 0);
    if (!(kit.BufQSysFlags() & KIT_BUFFER_READ_ONLY))
        return true;
    CuaMessage(MSG_READ_ONLY);
    return false;
}

int CuaRunCommand(const std::vector<TKitArg>& args)
{
    if (args.empty() || args[0].kind != TKitArg::Text)
        return 0;
    TKitCall call;
    if (!KeymapParseCommand(args[0].text, call))
        return 0;
    call.args.insert(call.args.end(), args.begin() + 1, args.end());
    return KitApi().LibFunctionExecArgs(call.name.c_str(), call.args);
}

void CuaAddCommandExports(std::vector<TCuaExport>& exports)
{
    const TCuaExport commands[] = {
        {"int CUA_copy", Copy},
        {"int CUA_copy_sel", CopySelection},
        {"int CUA_cut", Cut},
        {"int CUA_delete", Delete},
        {"int CUA_backspace", Backspace},
        {"int CUA_deletion LPSTR", Deletion},
        {"int CUA_toggle_clipscrap", ToggleClipScrap},
        {"int CUA_mark LPSTR", Mark},
        {"int CUA_attach", Attach},
        {"int CUA_mouse LPSTR", CuaRunCommand},
        {"int CUA_mouse_selextend LPSTR", MouseSelExtend},
        {"int CUA_self_insert", SelfInsert},
        {"int CUA_space int", [](const TArgs& args) { return InsertCharacter(CharacterOf(args)); }},
        {"int CUA_tab int", Tab},
        {"int CUA_back_tab", BackTab},
        {"int CUA_tab_use",
            [](const TArgs&) {
                return Toggle(&TKitApi::BufQTabUse, &TKitApi::BufSetTabUse, MSG_TABS_ON, MSG_TABS_OFF);
            }},
        {"int CUA_auto_indent",
            [](const TArgs&) {
                return Toggle(
                    &TKitApi::BufQAutoIndent, &TKitApi::BufSetAutoIndent, MSG_AUTO_INDENT_ON, MSG_AUTO_INDENT_OFF);
            }},
        {"int CUA_quote", SelfInsert},
        {"int CUA_enter int", Enter},
        {"int CUA_open_line", OpenLine},
        {"int CUA_esc", Escape},
        {"int CUA_edit_file", NotAvailable},
        {"int CUA_write_and_exit", NotAvailable},
        {"int CUA_exit", NotAvailable},
        {"int CUA_enable_virtual int", [](const TArgs& args) { return SetOption(CUA_VIRTUAL_SPACE, args); }},
        {"int CUA_is_virtual_enabled", [](const TArgs&) { return OptionSet(CUA_VIRTUAL_SPACE); }},
        {"int CUA_sel_persist int", [](const TArgs& args) { return SetOption(CUA_PERSISTENT_SELECTIONS, args); }},
        {"int CUA_QPersistSel", [](const TArgs&) { return OptionSet(CUA_PERSISTENT_SELECTIONS); }},
        {"int CUA_block_selected", BlockSelected},
        {"int CUA_goto_edit", GotoEdit},
        {"int CUA_is_command_line",
            [](const TArgs&) { return (KitApi().SysQFlags() & kCommandLineFlag) != 0 ? 1 : 0; }},
        {"int CUA_undo_edit", UndoEdit},
        {"int CUA_remember", Remember},
        {"int CUA_playback", Playback},
    };
    exports.insert(exports.end(), std::begin(commands), std::end(commands));
}
