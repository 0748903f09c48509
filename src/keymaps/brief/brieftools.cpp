// The Brief module's keystroke macros, backups, buffer deletion, writing,
// key query, window prompts, libraries, file reading, printing and the
// commands this system does not offer (keymaps/brief/brief.h).
#include <cstdio>

#include "keymaps/brief/brief.h"
#include "keymaps/keymaptable.h"
#include "keymaps/keystrokemacro.h"

namespace {

using TArgs = std::vector<TKitArg>;

// Implements a group of editor commands as functions that take the kit's argument list and answer
// an int, 0 where a command refuses, is cancelled or has nothing to do. BriefAddToolExports at the
// end pairs them with their "BR_" names, and that table is how they are reached. They keep no
// editing state of their own: buffers, windows, selection and settings live in the kit behind
// KitApi(), and calls mostly act on its current window or buffer. Code that makes another window
// current must therefore return to the right one before it goes on.
constexpr int MSG_CANCELLED = 0x1003;
constexpr int MSG_BACKUPS_OFF = 0x1004;
constexpr int MSG_BACKUPS_ON = 0x1005;
constexpr int MSG_POINT_TO_DESTINATION = 0x1018;
constexpr int MSG_NO_OTHER_BUFFERS = 0x1033;
constexpr int MSG_WRITING = 0x1034;
constexpr int MSG_WRITTEN = 0x1035;
constexpr int MSG_UNABLE_TO_WRITE = 0x1036;
constexpr int MSG_UNABLE_TO_UNLOAD = 0x1037;
constexpr int MSG_UNABLE_TO_LOAD = 0x1038;
constexpr int MSG_NO_ADJACENT_WINDOW = 0x1039;
constexpr int MSG_KEY_QUERY = 0x1041;
constexpr int MSG_NOT_ASSIGNED = 0x1042;
constexpr int MSG_READING = 0x1043;
constexpr int MSG_FILE_NOT_FOUND = 0x1044;
constexpr int MSG_FILE_READ = 0x1045;
constexpr int MSG_SELECT_WINDOW = 0x104e;
constexpr int MSG_UNLOAD_PROMPT = 0x104f;
constexpr int MSG_LOAD_PROMPT = 0x1050;
constexpr int MSG_READ_PROMPT = 0x1053;
constexpr int MSG_DELETE_QUESTION = 0x1054;
constexpr int MSG_DELETE_ANSWERS = 0x105a;

// The character of Escape.
constexpr int kEscape = 27;

const char* const kNotAvailable = "Brief editing command not available in Zorvane.";

// Shared by the table entries that should tell the user they are missing; the entries bound to
// `nothing` answer 0 silently instead.
int NotAvailable(const TArgs&)
{
    TKitApi& kit = KitApi();
    kit.MsgWarning(kNotAvailable);
    kit.MessageBeep(BRIEF_BEEP_INFORMATION);
    return 0;
}

const TKeystrokeMacroTexts& MacroTexts()
{
    // The initialiser is positional, so the texts must stay in the field order of
    // TKeystrokeMacroTexts. The static is filled on the first call and then reused.
    static const TKeystrokeMacroTexts texts{BriefMessageText(0x104a), BriefMessageText(0x104b),
        BriefMessageText(0x1058), BriefMessageText(0x1059), BriefMessageText(MSG_CANCELLED), BriefMessageText(0x103d),
        BriefMessageText(0x103e), BriefMessageText(0x103f), BriefMessageText(0x1040)};
    return texts;
}

// ---- Backups

int SetBackup(const TArgs&)
{
    TKitApi& kit = KitApi();
    const std::uint32_t old = kit.SysQDefault(BRIEF_DEFAULT_BACKUP);
    // The new state is the opposite of the default's bit, not of the current buffer's.
    const bool on = !(old & BRIEF_BACKUP_BIT);
    BriefMessage(on ? MSG_BACKUPS_ON : MSG_BACKUPS_OFF);
    kit.SysSetDefault(BRIEF_DEFAULT_BACKUP, on ? old | BRIEF_BACKUP_BIT : old & ~BRIEF_BACKUP_BIT);
    for (int index = 0; index < kit.BufQCount(); ++index) {
        // Existing buffers are set to the new state rather than toggled one by one, so buffers
        // that differed before end up alike. System buffers keep their flags.
        const std::uint32_t flags = kit.BufQSysFlagsAt(index);
        if (!(flags & KIT_BUFFER_SYSTEM))
            kit.BufSetSysFlagsAt(index, on ? flags | BRIEF_BACKUP_BIT : flags & ~BRIEF_BACKUP_BIT);
    }
    return 1;
}

// ---- Buffers

// The buffer's name for the messages: its file's, else empty.
std::string BufferName(TKitApi& kit)
{
    return kit.BufQFileName();
}

// Writes the current buffer with its messages; true when it was written.
bool WriteBuffer(TKitApi& kit)
{
    // Taken once, so the progress and failure messages show the same name.
    const std::string name = BufferName(kit);
    kit.MsgMessage(BriefMessageWith(MSG_WRITING, name).c_str());
    if (!kit.BufWrite()) {
        kit.MsgMessage(BriefMessageWith(MSG_UNABLE_TO_WRITE, name).c_str());
        return false;
    }
    BriefMessage(MSG_WRITTEN);
    return true;
}

// Refuses unless at least two non-system buffers exist. An unmodified buffer goes without a
// question; a modified one needs a one-character answer first.
int DeleteCurrentBuffer(const TArgs&)
{
    TKitApi& kit = KitApi();
    if (kit.BufQCount() == 0)
        return 0;
    int users = 0;
    // System buffers are left out of the count: three buffers of which two are system ones give
    // users = 1, and the command refuses.
    for (int index = 0; index < kit.BufQCount(); ++index)
        users += (kit.BufQSysFlagsAt(index) & KIT_BUFFER_SYSTEM) ? 0 : 1;
    if (users <= 1) {
        BriefMessage(MSG_NO_OTHER_BUFFERS);
        return 0;
    }
    if (kit.BufQModified()) {
        std::string answer;
        if (!kit.MsgPrompt(BriefMessageText(MSG_DELETE_QUESTION).c_str(), "", answer) || answer.size() != 1)
            return 0;
        // The position of the answer in the answers text decides, so that text and the numbers
        // below must change together. Positions 2 and 3 cancel, 4 and 5 write first, and any other
        // position found deletes without writing.
        const std::size_t at = BriefMessageText(MSG_DELETE_ANSWERS).find(answer[0]);
        if (at == std::string::npos)
            return 0;
        if (at == 2 || at == 3) {
            BriefMessage(MSG_CANCELLED);
            return 0;
        }
        // A failed write keeps the buffer, so changes the user asked to save are not dropped.
        if ((at == 4 || at == 5) && !WriteBuffer(kit))
            return 0;
    }
    return kit.WinDelete();
}

// Writes modified non-system buffers while stepping through the windows, then hands over to the
// kit's SysQuit command and returns its answer.
int WriteAndExit(const TArgs&)
{
    TKitApi& kit = KitApi();
    // Round the window list once, back to the window it started from.
    const int count = kit.BufQCount();
    for (int i = 0; i < count; ++i) {
        if (!(kit.BufQSysFlags() & KIT_BUFFER_SYSTEM) && kit.BufQModified())
            WriteBuffer(kit);
        // With a single buffer there is no other to go to, so no switch is made.
        if (count > 1)
            kit.WinSwitch(true);
    }
    // The programs of this system close their editor windows themselves.
    return kit.LibFunctionExecArgs("SysQuit", {});
}

// ---- Files and libraries

int ReadFile(const TArgs&)
{
    // Both guards run before the prompt, so no path is asked for when the text could not be
    // inserted anyway.
    if (!BriefWindowReady() || !BriefMayModify())
        return 0;
    TKitApi& kit = KitApi();
    std::string path;
    if (!kit.MsgPrompt(BriefMessageText(MSG_READ_PROMPT).c_str(), "EDITFILE", path))
        return 0;
    // An empty path counts as giving up: the message line is blanked and nothing is read.
    if (path.empty()) {
        kit.MsgMessage("");
        return 0;
    }
    BriefMessage(MSG_READING);
    if (kit.BufInsertFile(path)) {
        BriefMessage(MSG_FILE_READ);
        return 1;
    }
    BriefMessage(MSG_FILE_NOT_FOUND);
    return 0;
}

// Macro libraries of the kit's own language do not exist here: a library
// named at the prompt is refused with the module's message.
int Library(bool load)
{
    TKitApi& kit = KitApi();
    std::string name;
    // The name is tested for emptiness and not used further; `load` merely picks the prompt and
    // the refusal.
    if (!kit.MsgPrompt(BriefMessageText(load ? MSG_LOAD_PROMPT : MSG_UNLOAD_PROMPT).c_str(), "MACLOAD", name) ||
        name.empty())
        return 0;
    BriefMessage(load ? MSG_UNABLE_TO_LOAD : MSG_UNABLE_TO_UNLOAD);
    return 0;
}

int Print(const TArgs&)
{
    TKitApi& kit = KitApi();
    // Read before printing, so the removal below depends on the selection that stood when the
    // command began.
    const bool selected = kit.SelQMode() != TKitSelection::None;
    const int done = kit.LibFunctionExecArgs("Print", {});
    if (selected)
        kit.MarkRemoveSel();
    return done;
}

// ---- Key query

int QueryKeys(const TArgs&)
{
    // Shows key number, key name and assigned command for one key after another. Escape ends the
    // loop, but its own line is shown first because the test comes after the message.
    TKitApi& kit = KitApi();
    BriefMessage(MSG_KEY_QUERY);
    for (;;) {
        int character = 0;
        const TKitKey key = kit.KeyGetVKey(character);
        std::string name = KeymapKeyName(key);
        std::string command = kit.KmapQAssignment(key);
        char line[512];
        // snprintf cuts a line longer than the array. The temporary from BriefMessageText lives
        // until this whole call ends, so its c_str() stays valid while it is read.
        std::snprintf(line, sizeof line, "%u => %s => %s", static_cast<unsigned>(key),
            name.empty() ? "NULL" : name.c_str(),
            command.empty() ? BriefMessageText(MSG_NOT_ASSIGNED).c_str() : command.c_str());
        kit.MsgMessage(line);
        if (character == kEscape || key == KitKeys::Escape)
            return 1;
    }
}

// ---- Windows

// Asks for a direction with the arrow keys: 1 up, 2 right, 3 down, 4 left,
// 0 for Escape; any other key beeps and asks again.
int AskDirection(int prompt, bool cancelMessage)
{
    TKitApi& kit = KitApi();
    for (;;) {
        BriefMessage(prompt);
        int character = 0;
        // Modifier bits are masked off, so Shift+Up counts as Up.
        const TKitKey key = kit.KeyGetVKey(character) & ~KitKeys::ModifierMask;
        // -1 marks an unknown key, which keeps it apart from the 0 of Escape.
        int direction = -1;
        if (key == KitKeys::Escape || character == kEscape)
            direction = 0;
        else if (key == KitKeys::Up)
            direction = 1;
        else if (key == KitKeys::Right)
            direction = 2;
        else if (key == KitKeys::Down)
            direction = 3;
        else if (key == KitKeys::Left)
            direction = 4;
        if (direction < 0) {
            kit.SysBeep();
            continue;
        }
        // Without cancelMessage, Escape blanks the prompt just as an arrow key does.
        if (direction == 0 && cancelMessage)
            BriefMessage(MSG_CANCELLED);
        else
            kit.MsgMessage("");
        return direction;
    }
}

// Takes the direction from the first argument, or asks for it when there is none.
int AdjacentWindow(const TArgs& args)
{
    if (!BriefWindowReady())
        return 0;
    const int direction = args.empty() ? AskDirection(MSG_SELECT_WINDOW, false) : args[0].number;
    // Stops both the 0 of Escape and an argument outside 1 to 4.
    if (direction < 1 || direction > 4)
        return 0;
    TKitApi& kit = KitApi();
    const int neighbour = kit.WinQAdjacent(direction);
    // Index 0 is a valid window, so only a negative answer means there is no neighbour.
    return neighbour >= 0 ? kit.WinSetCurrent(neighbour) : 0;
}

// A new window narrower (or lower) than this is not made.
constexpr int kSmallestEdgeWindow = 50;
// The kit's variant bit of a host whose windows are the kit's own client
// window's children.
constexpr std::uint32_t kVariantClientWindow = 0x4;

// Splits the current window in two across the side of `direction`: the
// current window keeps one half, a new window on the same buffer gets the
// other and becomes current.
int CreateEdge(int direction)
{
    TKitApi& kit = KitApi();
    TKitRect area;
    if (!kit.WinQRect(area))
        return 0;
    const bool clientWindow = (kit.SysQVariant() & kVariantClientWindow) != 0;
    const int halfHeight = area.Height() / 2;
    const int halfWidth = area.Width() / 2;
    TKitRect keep = area;
    TKitRect part = area;
    switch (direction) {
    case 1:
        // In the client-window variant an upward split gives the new window the lower half, just
        // as direction 3 does.
        if (clientWindow) {
            keep.bottom = area.bottom - halfHeight;
            part.top = keep.bottom;
        } else {
            keep.top = area.top + halfHeight;
            part.bottom = keep.top;
        }
        break;
    case 2:
        keep.right = area.right - halfWidth;
        part.left = keep.right;
        break;
    case 3:
        keep.bottom = area.bottom - halfHeight;
        part.top = keep.bottom;
        break;
    default:
        keep.left = area.left + halfWidth;
        part.right = keep.left;
        break;
    }
    const bool sideways = direction == 2 || direction == 4;
    // `part` gets the half rounded down, so a height of 101 gives 50 and is refused, while 102
    // gives 51 and passes. The test comes before any window is touched.
    if ((sideways ? part.Width() : part.Height()) <= kSmallestEdgeWindow)
        return 0;
    if (clientWindow) {
        kit.WinRestore();
        kit.WinSetRect(keep);
        return kit.WinCreateOn(part);
    }
    // Here the new window is made first and the old one shrunk afterwards, so a failed creation
    // leaves the old size alone. Both indices are needed because WinSetRect works on the current
    // window.
    const int old = kit.WinQCurrentIndex();
    if (!kit.WinCreateOn(part))
        return 0;
    const int made = kit.WinQCurrentIndex();
    kit.WinSetCurrent(old);
    kit.WinSetRect(keep);
    return kit.WinSetCurrent(made);
}

// Joins the current window with its neighbour on the side of `direction`:
// the neighbour goes and the current window takes its place too.
int DeleteEdge(int direction)
{
    TKitApi& kit = KitApi();
    TKitRect area;
    if (!kit.WinQRect(area))
        return 0;
    const int neighbour = kit.WinQAdjacent(direction);
    if (neighbour < 0) {
        BriefMessage(MSG_NO_ADJACENT_WINDOW);
        return 0;
    }
    int here = kit.WinQCurrentIndex();
    // The neighbour must be current for its rectangle to be read and for WinDelete to remove it.
    kit.WinSetCurrent(neighbour);
    TKitRect gone;
    kit.WinQRect(gone);
    // Only the side facing the neighbour moves. A window from 100 to 200 joined upwards with one
    // from 0 to 100 gets top 0 and then spans 0 to 200.
    switch (direction) {
    case 1:
        area.top = gone.top;
        break;
    case 2:
        area.right = gone.right;
        break;
    case 3:
        area.bottom = gone.bottom;
        break;
    default:
        area.left = gone.left;
        break;
    }
    kit.WinDelete();
    // Deleting a window moves the later ones down by one index: with the neighbour at 1 and this
    // window at 3, it is now at 2. A neighbour with a higher index changes nothing.
    if (neighbour < here)
        --here;
    kit.WinSetCurrent(here);
    return kit.WinSetRect(area);
}

// Common front of both edge commands. The arguments are ignored and the direction is asked for,
// with a cancel message on Escape.
int Edge(const TArgs&, bool create)
{
    if (!BriefWindowReady())
        return 0;
    const int direction = AskDirection(MSG_POINT_TO_DESTINATION, true);
    if (direction < 1 || direction > 4)
        return 0;
    return create ? CreateEdge(direction) : DeleteEdge(direction);
}

// Marks from the far end back: the word motion finds where to stop, the selection begins there,
// and returning to the saved position spans the text to delete.
int DeleteNextWord(const TArgs&)
{
    if (!BriefMayModify())
        return 0;
    TKitApi& kit = KitApi();
    const int line = kit.BufQCurrentLine();
    const int column = kit.BufQCurrentCol();
    // An earlier selection is dropped first, so it can't become part of what is deleted.
    kit.MarkRemoveSel();
    kit.LibFunctionExecArgs("BR_next_word", {TKitArg::Num(1)});
    kit.MarkBeginSel(TKitSelection::Exclusive);
    kit.MovToPos(line, column);
    return kit.SelDelete();
}

}  // namespace

// Appends to the list and leaves the entries already in it untouched. A new command of this group
// needs its row here to be callable by name.
void BriefAddToolExports(std::vector<TBriefExport>& exports)
{
    constexpr std::uint8_t none = BRIEF_TYPE_NONE;
    const auto nothing = [](const TArgs&) { return 0; };
    std::vector<TBriefExport> commands{
        {"BR_remember", none, {},
            [](const TArgs&) { return BriefWindowReady() ? KeystrokeRemember(KitApi(), MacroTexts()) : 0; }},
        {"BR_playback", none, {},
            [](const TArgs&) { return BriefWindowReady() ? KeystrokePlayback(KitApi(), MacroTexts()) : 0; }},
        {"BR_load_macro", none, {}, [](const TArgs&) { return Library(true); }},
        {"BR_delete_macro", none, {}, [](const TArgs&) { return Library(false); }},
        {"BR_read_file", none, {}, ReadFile},
        {"BR_print", none, {}, Print},
        {"BR_set_backup", none, {}, SetBackup},
        {"BR_delete_curr_buffer", none, {}, DeleteCurrentBuffer},
        {"BR_write_and_exit", none, {}, WriteAndExit},
        {"BR_qkey", none, {}, QueryKeys},
        {"BR_adjacent_window", none, {BRIEF_TYPE_INT}, AdjacentWindow},
        {"BR_create_edge", none, {}, [](const TArgs& args) { return Edge(args, true); }},
        {"BR_delete_edge", none, {}, [](const TArgs& args) { return Edge(args, false); }},
        {"BR_delete_next_word", none, {}, DeleteNextWord},
        {"BR_borders", none, {}, NotAvailable},
        {"BR_exit", none, {}, NotAvailable},
        {"BR_edit_file", none, {}, NotAvailable},
        {"BR_load_keystroke_macro", none, {}, nothing},
        {"BR_save_keystroke_macro", none, {}, nothing},
        {"BR_move_edge", none, {}, nothing},
    };
    exports.insert(exports.end(), commands.begin(), commands.end());
}
