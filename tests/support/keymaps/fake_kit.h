// An editor kit in memory for the tests of keymap modules: the interface of
// editkit/kitapi.h over plain lines, with every effect a module may have
// kept where a test can read it (key maps, exports, flags, carets, the
// selection, clipboard and scrap, messages, warnings and beeps, the calls of
// the kit's own functions, the settings file's edits).
//
// Installed as the modules' kit while it lives. Columns past a line's end
// are virtual space: the fake keeps them, as the kit does with virtual
// space on.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "editkit/kitapi.h"

class TFakeKit : public TKitApi {
public:
    TFakeKit();
    ~TFakeKit() override;
    TFakeKit(const TFakeKit&) = delete;
    TFakeKit& operator=(const TFakeKit&) = delete;

    // ---- What a test sets.
    void SetText(const std::string& text);
    std::string Text() const;
    void SetCursor(int line, int column);
    // Presses a key of the current keymap with the character it types; false
    // when the key is unmapped.
    bool PressKey(TKitKey key, int character = 0);
    // Runs a call text of the kit's grammar, as a key map does.
    int Exec(const std::string& callText);

    // Opens another window on a buffer of its own (not current); its index.
    int AddWindow(const std::string& name, const std::string& text);
    // The index of the current window, and a window's text.
    int CurrentWindow() const { return current; }
    std::string WindowText(int index) const;
    // A window's part of the client area; the current one's is set too.
    TKitRect WindowRect(int index) const { return windows.at(static_cast<std::size_t>(index)).rect; }
    void SetWindowRect(int index, const TKitRect& rect) { windows.at(static_cast<std::size_t>(index)).rect = rect; }

    // ---- What a test reads.
    struct TKeymap {
        std::string name;
        std::map<TKitKey, std::string> keys;
        std::string typeables;
    };
    std::vector<TKeymap> keymaps;
    int currentKeymap = 0;
    // The call text bound to `key` in the current keymap; empty when none.
    std::string Binding(TKitKey key) const;
    std::map<std::string, TKitExport> exports;
    std::vector<std::string> prototypes;
    // Calls of the kit's own functions (not exported by a module), as texts.
    std::vector<std::string> kitCalls;
    std::map<int, std::vector<std::string>> eventHandlers;
    std::vector<int> triggered;
    std::uint32_t systemFlags = 0;
    std::uint32_t searchFlags = 0;
    std::uint32_t variant = 0x2;
    std::uint32_t bufferFlags = 0;
    std::map<int, std::uint32_t> defaults;
    std::map<int, std::pair<int, int>> carets;
    std::map<int, std::string> menuKeyStrings;
    std::vector<int> slotSizes;
    std::map<int, std::vector<unsigned char>> bufferData;
    std::vector<std::string> lines{""};
    int line = 1, column = 1;
    TKitSelection selection = TKitSelection::None;
    int anchorLine = 0, anchorColumn = 0;
    bool closed = false;
    int endLine = 0, endColumn = 0;
    std::string clipboard;
    // The kind of the clipboard's text while it is `clipboardKindText`.
    TKitSelection clipboardKind = TKitSelection::Exclusive;
    std::string clipboardKindText;
    std::string scrap;
    TKitSelection scrapKind = TKitSelection::None;
    std::vector<std::string> messages;
    std::vector<std::string> warnings;
    std::vector<std::string> alerts;
    int beeps = 0;
    std::vector<std::uint32_t> messageBeeps;
    // The current buffer's file and state.
    std::string fileName;
    bool modified = false;
    bool writeFails = false;
    // The file names of the buffers written, in order.
    std::vector<std::string> written;
    // The files that BufInsertFile finds, by path.
    std::map<std::string, std::string> files;
    // The answers that prompts get in turn (none: cancelled), and the prompts
    // with their histories.
    std::vector<std::optional<std::string>> answers;
    std::vector<std::pair<std::string, std::string>> prompts;
    // The picks that lists get in turn (none left: cancelled), and the lists
    // offered, each its title and items.
    std::vector<int> picks;
    std::vector<std::pair<std::string, std::vector<std::string>>> lists;
    // The kit's current folder.
    std::string cwd = "/work";
    // Windows that WinCreateOn and BufCreateFile may not open.
    bool createFails = false;
    // The answers given to each history, oldest first.
    std::map<std::string, std::vector<std::string>> histories;
    // Bookmarks by number: the window's id, line and column.
    struct TBookmark {
        int window, line, column;
    };
    std::map<int, TBookmark> bookmarks;
    bool tabUse = true;
    bool autoIndent = false;
    int tabWidth = 8;
    bool minimized = false;
    int wrapColumn = 0;
    int keymapMade = 0;
    std::vector<std::pair<TKitKey, std::string>> startupKeys;
    // The settings file: section, key and value; committed edits only.
    std::map<std::string, std::map<std::string, std::string>> settings;
    int character = 0;
    int argCount = 0;
    // The key being pressed and the one before it.
    TKitKey currentKey = 0, lastKey = 0;
    // The keys that commands reading keys get in turn, with their
    // characters; Escape once they are used up.
    std::vector<std::pair<TKitKey, int>> typedKeys;
    // The word characters of the start-up library, and the times the
    // window was restored.
    std::string wordChars = "a-zA-Z_0-9";
    int restored = 0;
    // The keystroke macro (each key with the character it typed) and
    // whether it is being recorded.
    std::vector<std::pair<TKitKey, int>> macro;
    bool recording = false;
    // The numbered macros.
    std::map<int, std::vector<std::pair<TKitKey, int>>> storedMacros;
    // The window's view: first shown line and column, its size in lines
    // and columns, and whether it shows blanks and tabs.
    int topLine = 1, leftColumn = 1;
    int textHeight = kPageLines, textWidth = 80;
    bool visibles = false;
    // The position of the mouse event being handled (none: line 0).
    int mouseLine = 0, mouseColumn = 0;
    // Menu commands run by id; those in `menuCommands` answer 1.
    std::vector<int> menuCalls;
    std::map<int, bool> menuCommands;
    // The lines that outlining hides; the last edit (line 0: none); the
    // place of the next window the kit opens for a file.
    std::set<int> hiddenLines;
    int editLine = 0, editColumn = 0;
    std::optional<TKitRect> nextRect;

    // ---- The interface.
    int KmapCreate(const char* name) override;
    int KmapSetCurrent(int keymap) override;
    int KmapQIsValidHandle(int keymap) override;
    int KmapAssign(TKitKey key, const TKitCall& call) override;
    int KmapAssignRange(TKitKey first, TKitKey last, const char* function) override;
    int KmapAssignTypeablesEx(const char* function) override;
    int MenuAddKeyString(int command, const char* text) override;
    int MenuExecCommand(int command) override;
    std::string KmapQAssignment(TKitKey key) override { return Binding(key); }
    int LibExport(const char* prototype, TKitExport function) override;
    int LibFunctionExecArgs(const char* name, const std::vector<TKitArg>& args) override;
    int ArgCount() override { return argCount; }
    int EventRegister(int event, int flags, const char* function) override;
    int EventQHandlerExists(int event) override;
    int EventTrigger(int event, int arg) override;
    std::uint32_t SysQFlags() override { return systemFlags; }
    void SysSetFlags(std::uint32_t flags) override { systemFlags = flags; }
    void SysClrSystemFlags(std::uint32_t mask) override { systemFlags &= ~mask; }
    std::uint32_t SysQDefault(int which) override { return defaults[which]; }
    void SysSetDefault(int which, std::uint32_t value) override { defaults[which] = value; }
    std::uint32_t SysQVariant() override { return variant; }
    void SysCaretHeight(int kind, int percent) override { carets[kind].first = percent; }
    void SysCaretWidth(int kind, int percent) override { carets[kind].second = percent; }
    void SysBeep() override { ++beeps; }
    void MessageBeep(std::uint32_t type) override { messageBeeps.push_back(type); }
    std::string SysQCwd() override { return cwd; }
    std::uint32_t SrchQFlags() override { return searchFlags; }
    void SrchSetFlags(std::uint32_t flags) override { searchFlags = flags; }
    int SrchFind(const std::string& pattern, std::uint32_t flags) override;
    int SrchTranslate(const std::string& pattern, const std::string& replacement, int firstLine, int firstColumn,
        int lastLine, int lastColumn) override;
    std::uint32_t BufQSysFlags() override { return bufferFlags; }
    int BufQCount() override { return WinQCount(); }
    std::uint32_t BufQSysFlagsAt(int index) override;
    void BufSetSysFlagsAt(int index, std::uint32_t flags) override;
    int BufAllocBufferData(int buffer, int size, int flags) override;
    void* BufQBufferData(int slot) override;
    bool BufQModified() override { return modified; }
    std::string BufQFileName() override { return fileName; }
    int BufWrite() override;
    int BufInsertFile(const std::string& path) override;
    int BufWriteAs(const std::string& path) override;
    int BufQLineCount() override { return static_cast<int>(lines.size()); }
    std::string BufQLineText(int line) override;
    int BufInsertChar(int character) override;
    int BufInsertStr(const std::string& text) override;
    int BufDelChar(int count) override;
    int BufDelPrevChar() override;
    int BufDelLine() override;
    int BufDelToEOL() override;
    int BufUndo() override;
    // Where the cursor stood at the last edit.
    bool BufQLastEdit(int& atLine, int& atColumn) override;
    bool BufQLineShown(int at) override { return at >= 1 && at <= BufQLineCount() && hiddenLines.count(at) == 0; }
    bool BufQTabUse() override { return tabUse; }
    void BufSetTabUse(bool on) override { tabUse = on; }
    bool BufQAutoIndent() override { return autoIndent; }
    void BufSetAutoIndent(bool on) override { autoIndent = on; }
    int BufQTabWidth() override { return tabWidth; }
    int BufQCurrentLine() override { return line; }
    int BufQCurrentCol() override { return column; }
    int MovToPos(int line, int column) override;
    int MovPageDown() override;
    int MovPageUp() override;
    int MovNextWord() override;
    int MovPrevWord() override;
    int MarkBeginSel(TKitSelection kind) override;
    int MarkEndSel() override;
    int MarkRemoveSel() override;
    int MarkResumeSel() override;
    int MarkSwapSel() override;
    TKitSelection SelQMode() override { return selection; }
    bool SelQClosed() override { return closed; }
    void SelQBounds(int& firstLine, int& firstColumn, int& lastLine, int& lastColumn) override;
    std::string SelQText() override;
    int SelDelete() override;
    bool WinQMinimized() override { return minimized; }
    int WinQWrapColumn() override { return wrapColumn; }
    int WinQCount() override { return static_cast<int>(windows.size()); }
    int WinSwitch(bool forward) override;
    int WinDelete() override;
    int WinMinimize() override;
    int WinRestore() override;
    int WinQTopLine() override { return topLine; }
    int WinQLeftColumn() override { return leftColumn; }
    int WinQTextHeight() override { return textHeight; }
    int WinQTextWidth() override { return textWidth; }
    int WinSetLeftColumn(int column) override;
    bool WinQVisibles() override { return visibles; }
    void WinSetVisibles(bool on) override { visibles = on; }
    bool WinQRect(TKitRect& rect) override;
    int WinSetRect(const TKitRect& rect) override;
    // The new window holds a copy of the current buffer.
    int WinCreateOn(const TKitRect& rect) override;
    int WinQCurrentIndex() override { return current; }
    int WinQAdjacent(int direction) override;
    int WinSetCurrent(int index) override;
    std::string BufQNameAt(int index) override;
    // Opens a file of `files`.
    int BufEditFile(const std::string& path) override;
    int BufCreateFile(const std::string& path, const std::string& text) override;
    void WinSetNextRect(const TKitRect& rect) override { nextRect = rect; }
    void ClipboardSetText(const std::string& text) override { ClipboardSetSelection(text, TKitSelection::Exclusive); }
    std::string ClipboardQText() override { return clipboard; }
    void ClipboardSetSelection(const std::string& text, TKitSelection kind) override;
    TKitSelection ClipboardQKind() override;
    void ScrapSet(const std::string& text, TKitSelection kind) override;
    std::string ScrapQText() override { return scrap; }
    TKitSelection ScrapQKind() override { return scrapKind; }
    int KeyQCharacter() override { return character; }
    TKitKey KeyQCurrent() override { return currentKey; }
    TKitKey KeyQLast() override { return lastKey; }
    TKitKey KeyGetVKey(int& typedCharacter) override;
    // An unmapped key types its character.
    int KeyPress(TKitKey key, int typedCharacter) override;
    int KeyQRecording() override { return recording ? 1 : 0; }
    void KeyRecord(bool on) override;
    int KeyQRecordLength() override { return static_cast<int>(macro.size()); }
    int KeyPlayback() override;
    int KeyStoreRecording(int number) override;
    int KeyPlaybackStored(int number) override;
    bool MouseQPos(int& atLine, int& atColumn) override;
    void MsgMessage(const char* text) override { messages.emplace_back(text ? text : ""); }
    int MsgChoose(const char* title, const std::vector<std::string>& items, int selected = 0) override;
    void MsgWarning(const char* text) override { warnings.emplace_back(text ? text : ""); }
    void MsgAlert(const char* text) override { alerts.emplace_back(text ? text : ""); }
    int MsgPrompt(const char* prompt, const char* history, std::string& answer) override;
    void StartupKeymapMade() override { ++keymapMade; }
    bool StartupLastHistory(const char* history, std::string& entry) override;
    std::string StartupWordChars() override { return wordChars; }
    int StartupDropBookmark(int number) override;
    int StartupGotoBookmark(int number) override;
    void StartupAssignKey(TKitKey key, const TKitCall& call) override;
    int ConfigOpenSection(const char* section) override;
    int ConfigDeleteKey(const char* key) override;
    int ConfigWriteKey(const char* key, const char* value) override;
    int ConfigCommit() override;
    // The folders' settings files: the [Editor] lines of each folder's.
    std::map<std::string, TConfigLines> dirConfigs;
    bool ConfigReadDir(const std::string& dir, TConfigLines& read) override;

    // The page height of MovPageDown and MovPageUp.
    static constexpr int kPageLines = 20;

private:
    // The cursor's offset in the text, and the position of an offset.
    std::size_t Offset(int line, int column) const;
    void PlaceAt(std::size_t offset);
    // Keeps the text and the cursor before an edit, for BufUndo.
    void Edited();

    // The text before an edit, and the cursor's offset in it.
    struct TUndo {
        std::string text;
        std::size_t offset;
    };
    std::vector<TUndo> undo;
    bool playing = false;
    // Every window, the current one's buffer as it was when another became
    // current (its live state is in the public fields).
    struct TWindow {
        int id;
        std::string name;
        std::vector<std::string> lines;
        int line, column;
        bool modified;
        std::uint32_t flags;
        TKitRect rect{0, 0, 640, 480};
    };
    std::vector<TWindow> windows;
    int current = 0;
    int nextWindowId = 1;
    void Store();
    void Load(int index);
    // Opens a window on `text` for the file `path` (at nextRect) and makes
    // it current.
    int OpenWindow(const std::string& path, const std::string& text);
    std::string configSection;
    std::vector<std::pair<std::string, std::optional<std::string>>> configEdits;
};
