// The CUA module's bookmarks, its switching and closing of windows and
// buffers, and the reading of a file into a buffer (keymaps/cua.h). In the kit a buffer is the document of one
// window: closing either closes both, after the question whether a
// modified buffer is to be written first.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "kernel/echotext.h"
#include "keymaps/cua.h"

namespace {

using TArgs = std::vector<TKitArg>;

constexpr int MSG_WRITING = 0x101E;
constexpr int MSG_WRITTEN = 0x101F;
constexpr int MSG_WRITE_FAILED = 0x1020;
constexpr int MSG_CANCELLED = 0x1021;
constexpr int MSG_READING = 0x102B;
constexpr int MSG_FILE_NOT_FOUND = 0x102C;
constexpr int MSG_FILE_READ = 0x102D;
constexpr int MSG_FILE_TO_READ = 0x1048;
constexpr const char* kFileHistory = "EDITFILE";
constexpr int MSG_SAVE_QUESTION = 0x1049;
constexpr int MSG_SAVE_ANSWERS = 0x104F;
constexpr int MSG_READING_CONFIG = 0x1043;
// The number that Ctrl-0 drops.
constexpr int kLastBookmark = 10;
// The kit's history of bookmark numbers.
constexpr const char* kBookmarkHistory = "BOOKMARK";
constexpr const char* kBookmarkPrompt = "Go to bookmark: ";

int DropBookmark(const TArgs& args)
{
    if (!CuaWindowReady())
        return 0;
    const int number = args.empty() || args[0].kind != TKitArg::Number ? 0 : args[0].number;
    return KitApi().StartupDropBookmark(number);
}

// Asks for the number of the bookmark (0 is the tenth) and goes there.
int GotoBookmark(const TArgs& args)
{
    if (!CuaWindowReady())
        return 0;
    TKitApi& kit = KitApi();
    int number = !args.empty() && args[0].kind == TKitArg::Number ? args[0].number : -1;
    std::string answer;
    if (number < 0) {
        if (!kit.MsgPrompt(kBookmarkPrompt, kBookmarkHistory, answer) || answer.size() != 1 || answer[0] < '0' ||
            answer[0] > '9') {
            CuaMessage(MSG_CANCELLED);
            return 0;
        }
        number = answer[0] == '0' ? kLastBookmark : answer[0] - '0';
    }
    if (number == 0)
        number = kLastBookmark;
    if (kit.StartupGotoBookmark(number))
        return 1;
    kit.SysBeep();
    return 0;
}

// Writes the buffer, saying so; false when it could not.
bool Write(TKitApi& kit)
{
    kit.MsgMessage(CuaMessageWith(MSG_WRITING, kit.BufQFileName()).c_str());
    if (kit.BufWrite()) {
        CuaMessage(MSG_WRITTEN);
        return true;
    }
    kit.MsgMessage(CuaMessageWith(MSG_WRITE_FAILED, kit.BufQFileName()).c_str());
    return false;
}

// True when the current buffer may go: unmodified, or written or given up
// by the user's answer (y or w write it, n leaves it; anything else, or
// Esc, cancels).
bool MayClose(TKitApi& kit)
{
    if (!kit.BufQModified())
        return true;
    std::string answer;
    const std::string answers = CuaMessageText(MSG_SAVE_ANSWERS);
    if (!kit.MsgPrompt(CuaMessageText(MSG_SAVE_QUESTION).c_str(), "", answer) || answer.size() != 1 ||
        answers.find(answer[0]) == std::string::npos) {
        CuaMessage(MSG_CANCELLED);
        return false;
    }
    return answer[0] == 'n' || answer[0] == 'N' || Write(kit);
}

int DeleteCurrentBuffer(const TArgs&)
{
    if (!CuaWindowReady())
        return 0;
    TKitApi& kit = KitApi();
    return MayClose(kit) ? kit.WinDelete() : 0;
}

// The last window stays: closing it would close the editor.
int DeleteCurrentWindow(const TArgs&)
{
    if (!CuaWindowReady())
        return 0;
    TKitApi& kit = KitApi();
    if (kit.WinQCount() < 2) {
        kit.SysBeep();
        return 0;
    }
    return MayClose(kit) ? kit.WinDelete() : 0;
}

// Asks for a file and inserts it at the cursor.
int ReadFile(const TArgs&)
{
    if (!CuaWindowReady())
        return 0;
    TKitApi& kit = KitApi();
    std::string path;
    if (!kit.MsgPrompt(CuaMessageText(MSG_FILE_TO_READ).c_str(), kFileHistory, path) || path.empty() || !CuaMayModify())
        return 0;
    CuaMessage(MSG_READING);
    if (!kit.BufInsertFile(path)) {
        CuaMessage(MSG_FILE_NOT_FOUND);
        return 0;
    }
    CuaMessage(MSG_FILE_READ);
    return 1;
}

int SwitchWindow(bool forward)
{
    if (!CuaWindowReady())
        return 0;
    TKitApi& kit = KitApi();
    kit.MarkRemoveSel();
    return kit.WinSwitch(forward);
}

// Reads the kit's configuration of the current folder. Of a folder's file
// only the module's own option lines run, so a folder cannot make the kit
// run commands; the lines passed over are named, each once, in one message
// that stays on the message line.
int ConfigForDir(const TArgs&)
{
    TKitApi& kit = KitApi();
    const std::string dir = kit.SysQCwd();
    kit.MsgMessage(CuaMessageWith(MSG_READING_CONFIG, dir).c_str());
    TKitApi::TConfigLines lines;
    if (!kit.ConfigReadDir(dir, lines))
        return 0;
    std::vector<std::string> ignored;
    for (const auto& [key, args] : lines)
        if (key == "CUA_flags" || key == "CUA_enable_virtual")
            kit.LibFunctionExecArgs(key.c_str(), args);
        else if (std::find(ignored.begin(), ignored.end(), key) == ignored.end())
            ignored.push_back(key);
    if (!ignored.empty()) {
        std::string names;
        // A folder's file is anybody's: its keys are shown as text, whatever
        // bytes they hold, and a NUL does not end the message.
        for (const std::string& key : ignored)
            names += (names.empty() ? "" : ", ") + SceEchoText(key);
        kit.MsgMessage(("Not run from the configuration of " + dir + ": " + names +
                        " (a folder's configuration runs only CUA_flags and CUA_enable_virtual).")
                           .c_str());
    }
    return 1;
}

// The handler of the kit's window events: the next window the kit opens
// takes the current window's place. Answers 0, as every handler does.
int SetNextWinPos(const TArgs&)
{
    TKitApi& kit = KitApi();
    TKitRect rect;
    if (kit.WinQRect(rect))
        kit.WinSetNextRect(rect);
    return 0;
}

// The table of contents of an outline: the lines shown, in a new buffer
// named after the current one ("%b.toc": its file's name without the
// extension, beside it; a buffer without a file names it in the current
// folder), which is written.
int GrabVisibleLines(const TArgs&)
{
    if (!CuaWindowReady())
        return 0;
    TKitApi& kit = KitApi();
    std::string name = kit.BufQFileName();
    if (name.empty())
        name = kit.BufQNameAt(kit.WinQCurrentIndex());
    const std::filesystem::path from(name);
    if (from.stem().empty())
        return 0;
    const std::filesystem::path folder = from.has_parent_path() && !kit.BufQFileName().empty()
                                             ? from.parent_path()
                                             : std::filesystem::path(kit.SysQCwd());
    std::string text;
    for (int line = 1; line <= kit.BufQLineCount(); ++line)
        if (kit.BufQLineShown(line))
            text += kit.BufQLineText(line) + "\n";
    const std::string toc = (folder / (from.stem().string() + ".toc")).string();
    if (!kit.BufCreateFile(toc, text))
        return 0;
    kit.MsgMessage(CuaMessageWith(MSG_WRITING, toc).c_str());
    if (!kit.BufWrite()) {
        kit.MsgMessage(CuaMessageWith(MSG_WRITE_FAILED, toc).c_str());
        return 0;
    }
    CuaMessage(MSG_WRITTEN);
    return 1;
}

}  // namespace

void CuaAddWindowExports(std::vector<TCuaExport>& exports)
{
    const TCuaExport commands[] = {
        {"int CUA_drop_bookmark int", DropBookmark},
        {"int CUA_goto_bookmark int", GotoBookmark},
        {"int CUA_delete_curr_buffer", DeleteCurrentBuffer},
        {"int CUA_delete_curr_window", DeleteCurrentWindow},
        {"int CUA_next_winbuf", [](const TArgs&) { return SwitchWindow(true); }},
        {"int CUA_edit_next_window", [](const TArgs&) { return SwitchWindow(true); }},
        {"int CUA_edit_prev_window", [](const TArgs&) { return SwitchWindow(false); }},
        {"int CUA_read_file", ReadFile},
        {"int CUA_make_window_icon", [](const TArgs&) { return CuaWindowReady() ? KitApi().WinMinimize() : 0; }},
        {"int ConfigForDir", ConfigForDir},
        {"int SetNextWinPosEH long long", SetNextWinPos},
        {"int GrabVisibleLines", GrabVisibleLines},
    };
    exports.insert(exports.end(), std::begin(commands), std::end(commands));
}
