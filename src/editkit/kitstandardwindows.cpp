// The kit's own commands for buffers, files, outside programs, the mouse,
// repeated keys and window edges (kitstandardedit.h), written over the
// interface of keymap modules so that every kit runs the same ones.
#include <algorithm>
#include <cctype>
#include <vector>

#include "editkit/kitstandardedit.h"
#include "platform/spawn.h"

namespace {

// How far one arrow key moves a window's edge, in the client's units.
constexpr int kResizeStep = 10;
// A window keeps at least this much of its height and width.
constexpr int kSmallestWindow = 20;
// The most presses a repeat makes.
constexpr int kMostRepeats = 32767;

bool IsAbsolute(const std::string& path)
{
    return !path.empty() && path.front() == '/';
}

// The direction of an arrow key: 1 up, 2 right, 3 down, 4 left; 0 for
// another key.
int DirectionOf(TKitKey key)
{
    switch (key & ~KitKeys::ModifierMask) {
    case KitKeys::Up:
        return 1;
    case KitKeys::Right:
        return 2;
    case KitKeys::Down:
        return 3;
    case KitKeys::Left:
        return 4;
    default:
        return 0;
    }
}

bool IsEscape(TKitKey key, int character)
{
    return character == 27 || (key & ~KitKeys::ModifierMask) == KitKeys::Escape;
}

bool IsEnter(TKitKey key, int character)
{
    const TKitKey bare = key & ~KitKeys::ModifierMask;
    return character == '\r' || bare == KitKeys::Return || bare == KitKeys::Enter;
}

// Moves the edge of `rect` on the side of `direction` by `by` (right and
// down are positive).
void MoveEdge(TKitRect& rect, int direction, int by)
{
    switch (direction) {
    case 1:
        rect.top += by;
        break;
    case 2:
        rect.right += by;
        break;
    case 3:
        rect.bottom += by;
        break;
    default:
        rect.left += by;
        break;
    }
}

int Opposite(int direction)
{
    return (direction + 1) % 4 + 1;
}

}  // namespace

std::vector<std::string> KitCommandWords(const std::string& text)
{
    std::vector<std::string> words;
    std::string word;
    bool inWord = false;
    char quote = 0;
    for (const char c : text) {
        if (quote != 0) {
            if (c == quote)
                quote = 0;
            else
                word += c;
        } else if (c == '"' || c == '\'') {
            quote = c;
            inWord = true;
        } else if (std::isspace(static_cast<unsigned char>(c))) {
            if (inWord)
                words.push_back(word);
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord)
        words.push_back(word);
    return words;
}

int KitSelectCurrentBuffer(TKitApi& kit)
{
    std::vector<std::string> names;
    for (int i = 0; i < kit.WinQCount(); ++i) {
        const std::string name = kit.BufQNameAt(i);
        names.push_back(name.empty() ? "(untitled)" : name);
    }
    const int picked = kit.MsgChoose("Select Buffer", names);
    return picked >= 0 ? kit.WinSetCurrent(picked) : 0;
}

int KitEditPathFile(TKitApi& kit)
{
    std::string path;
    if (!kit.MsgPrompt("File to edit: ", "EDITFILE", path) || path.empty())
        return 0;
    if (!IsAbsolute(path)) {
        const std::string folder = kit.SysQCwd();
        if (!folder.empty())
            path = folder + (folder.back() == '/' ? "" : "/") + path;
    }
    if (!kit.BufEditFile(path)) {
        kit.MsgMessage(("Unable to open file: \"" + path + "\"").c_str());
        return 0;
    }
    return 1;
}

// The program runs by argument vector, never through a shell: its words are
// the arguments as typed, so pipes, redirections and variables are not
// interpreted.
int KitExecCommand(TKitApi& kit)
{
    std::string text;
    if (!kit.MsgPrompt("Execute command: ", "EXECCOMMAND", text))
        return 0;
    const std::vector<std::string> words = KitCommandWords(text);
    if (words.empty())
        return 0;
    std::string program = words.front();
    if (program.find('/') == std::string::npos && !platform::FindProgramOnPath(program, program)) {
        kit.MsgMessage(("Command not found: " + words.front()).c_str());
        return 0;
    }
    std::vector<const char*> argv;
    for (const std::string& word : words)
        argv.push_back(word.c_str());
    argv.push_back(nullptr);
    const std::string folder = kit.SysQCwd();
    pid_t pid = 0;
    if (platform::SpawnProcess(program.c_str(), argv.data(), nullptr, platform::TSpawnStdio{}, pid,
            folder.empty() ? nullptr : folder.c_str()) != 0) {
        kit.MsgMessage(("Unable to run: " + words.front()).c_str());
        return 0;
    }
    const int status = platform::WaitProcess(pid);
    kit.MsgMessage(("Command exited with status " + std::to_string(status) + ".").c_str());
    return status == 0 ? 1 : 0;
}

// A press of the left button: the selection goes and the cursor moves to the
// press, onto real text. A press outside the text (the kit tells no
// position) does nothing.
int KitMouseLeftDown(TKitApi& kit)
{
    int line = 0, column = 0;
    if (!kit.MouseQPos(line, column))
        return 0;
    kit.MarkRemoveSel();
    line = std::clamp(line, 1, kit.BufQLineCount());
    column = std::clamp(column, 1, static_cast<int>(kit.BufQLineText(line).size()) + 1);
    return kit.MovToPos(line, column);
}

int KitRepeat(TKitApi& kit)
{
    std::string text;
    if (!kit.MsgPrompt("Repeat count: ", "REPEAT", text))
        return 0;
    const bool digits = !text.empty() && text.size() <= 5 &&
                        std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    const int count = digits ? std::stoi(text) : 0;
    if (count < 1 || count > kMostRepeats) {
        kit.MsgMessage("Invalid repeat count.");
        return 0;
    }
    kit.MsgMessage("Press the key to repeat.");
    int character = 0;
    const TKitKey key = kit.KeyGetVKey(character);
    kit.MsgMessage("");
    if (IsEscape(key, character))
        return 0;
    for (int i = 0; i < count; ++i)
        kit.KeyPress(key, character);
    return 1;
}

// Asks for an edge of the current window with the arrow keys, then moves it
// with them until Enter; the neighbour that shares the edge gives or takes
// what the window takes or gives. Escape leaves both as they were.
int KitResizeWindow(TKitApi& kit)
{
    TKitRect here;
    if (!kit.WinQRect(here))
        return 0;
    int direction = 0;
    for (;;) {
        kit.MsgMessage("Select an edge to move (use arrow keys).");
        int character = 0;
        const TKitKey key = kit.KeyGetVKey(character);
        if (IsEscape(key, character)) {
            kit.MsgMessage("Command cancelled.");
            return 0;
        }
        direction = DirectionOf(key);
        if (direction != 0)
            break;
        kit.SysBeep();
    }
    const int self = kit.WinQCurrentIndex();
    const int neighbour = kit.WinQAdjacent(direction);
    TKitRect other;
    if (neighbour >= 0) {
        kit.WinSetCurrent(neighbour);
        kit.WinQRect(other);
        kit.WinSetCurrent(self);
    }
    const bool sideways = direction == 2 || direction == 4;
    int moved = 0;
    for (;;) {
        kit.MsgMessage("Move to new edge position and press Enter.");
        int character = 0;
        const TKitKey key = kit.KeyGetVKey(character);
        if (IsEscape(key, character)) {
            kit.MsgMessage("Command cancelled.");
            return 0;
        }
        if (IsEnter(key, character))
            break;
        const int arrow = DirectionOf(key);
        const bool along = arrow != 0 && ((arrow == 2 || arrow == 4) == sideways);
        int by = (arrow == 2 || arrow == 3) ? kResizeStep : -kResizeStep;
        TKitRect mine = here, theirs = other;
        MoveEdge(mine, direction, moved + by);
        MoveEdge(theirs, Opposite(direction), moved + by);
        const bool fits = mine.Width() >= kSmallestWindow && mine.Height() >= kSmallestWindow &&
                          (neighbour < 0 || (theirs.Width() >= kSmallestWindow && theirs.Height() >= kSmallestWindow));
        if (!along || !fits) {
            kit.SysBeep();
            by = 0;
        }
        moved += by;
    }
    kit.MsgMessage("");
    if (moved == 0)
        return 1;
    MoveEdge(here, direction, moved);
    if (neighbour >= 0) {
        MoveEdge(other, Opposite(direction), moved);
        kit.WinSetCurrent(neighbour);
        kit.WinSetRect(other);
        kit.WinSetCurrent(self);
    }
    return kit.WinSetRect(here);
}
