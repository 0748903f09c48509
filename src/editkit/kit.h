// The editor kit: one per process, the state behind every kit window.
//
// - Functions are called by name, from a call text (`LibFunctionExec`, see
//   funccall.h for the grammar) or from a name and its arguments
//   (`LibFunctionExecArgs`, which passes texts whole, so a value never
//   becomes part of a call text). Each function declares the kinds of its
//   arguments; a call whose arguments do not match runs nothing.
// - Key maps are tables from a key (editkit/kitkeys.h) to a call text; one
//   is selected at a time ("DefaultKeymap"). The keys of a kit window go
//   through a queue: a mapped key runs its call, any other key goes on to
//   the editor. (editkit/qt/kitqt.h makes keys and key presses of the
//   toolkit's key events.)
// - The kit is the interface that keymap modules call (editkit/kitapi.h);
//   that part of the class is in kitapi.cpp.
// - The menu commands ID_KIT_MENU_FIRST to ID_KIT_MENU_LAST map to call
//   texts, as the kit's menu file says (kitmenu.h). The kit knows its
//   configuration files by its own names ("cwright.mnu"); its host maps them
//   to the files of its own (`SysSetMapName`) and says where to look for
//   them.
// - The status displays (message, line, column, read-only, overwrite) are
//   callbacks of the host. A message goes first to the editor bridge, when
//   one is loaded and a frame listens to it.
// - The kit loads the editor bridge (`LibPreLoad`) and attaches itself to it.
//
// Everything runs on the user-interface thread.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "editkit/funccall.h"
#include "editkit/kitapi.h"
#include "editkit/kitkeys.h"
#include "editkit/kitmenu.h"
#include "platform/window.h"

class TKitWindow;

// The kit's function: runs on the current window (null when there is none)
// with arguments of the declared kinds; non-zero on success.
using TKitFunction = std::function<int(TKitWindow* window, const std::vector<TKitArg>& args)>;

struct TKitDisplays {
    std::function<void(const char* text)> message;
    std::function<void(int line)> line;
    std::function<void(int column)> column;
    std::function<void(int readOnly)> readOnly;
    std::function<void(int overwrite)> overwrite;
};

// A key map: the call text of each key.
using TKitKeymap = std::map<TKitKey, std::string>;

// A key pressed in a kit window: the key with its modifiers, the text it
// types, whether it is an automatic repeat and how many presses it stands for.
struct TKitKeyPress {
    TKitKey key = 0;
    std::string text;
    bool autoRepeat = false;
    int count = 1;
};

class TEditKit : public TKitApi {
public:
    static TEditKit& Instance();

    // Functions.
    void RegisterFunction(const std::string& name, std::vector<TKitArg::Kind> kinds, TKitFunction function);
    bool HasFunction(const std::string& name) const;
    int LibFunctionExec(const char* text);
    int LibFunctionExecArgs(const char* name, const std::vector<TKitArg>& args) override;

    // Key maps. Registering a map of a known name replaces it.
    // `LoadKeymap` selects the keymap of a name: the keymap module
    // lib<name>.so of the system directory when there is one (loaded once,
    // its `_init` run, then its settings lines, see RunSettingsLines), whose
    // entry of the name in lower case builds it; else the kit's own map.
    int LoadKeymap(const std::string& name);
    // Runs the lines of the section "[Editor]" of the kit's settings file
    // whose key names a function ("CUA_flags=0x00001001,1" calls CUA_flags
    // with the numbers, or texts, after '=', separated by commas).
    void RunSettingsLines();
    // The keymap that the kit's settings file keeps ([DefaultKeymap]
    // DefaultKeymap, which Select Keymap writes), taken at the kit's start;
    // 0 when none is kept or it cannot be loaded.
    int LoadDefaultKeymap();
    // The keymap modules of the system directory: each lib<name>.so beside
    // its binding table <name>Keys.ini; their names, sorted.
    static std::vector<std::string> InstalledKeymaps();
    // A key as the Bindings list shows it ("Ctrl+Shift+F10", "#8").
    static std::string KeyText(TKitKey key);
    void RegisterKeymap(const std::string& name, TKitKeymap keys);
    int SelectKeymap(const std::string& name);
    const std::string& KeymapName() const { return keymapName; }
    // The call text of `key` in the selected map, else "CompleteWord" for
    // Ctrl+Space; empty when unmapped.
    std::string KeyFunction(TKitKey key) const;

    // Configuration files: the kit's own name of a file ("cwright.mnu")
    // mapped to the host's; an empty name removes the mapping. A name without
    // a mapping is itself.
    void SysSetMapName(const char* kitName, const char* fileName);
    std::string MappedName(const char* kitName) const;

    // Menu commands: reads the menu file (the mapped "cwright.mnu", from the
    // first of `dirs` that holds it unless the name has a folder) in place of
    // the commands known so far. 0 with a message on the message display when
    // it is not found or is refused; no command is mapped then.
    int LoadMenu(const std::vector<std::string>& dirs);
    // The call text of `id` (null when unmapped), its help (0 the contents,
    // 0xFFFF help on help, else a context) and its execution.
    const char* MapMenuCommand(int id) const;
    int MapMenuHelp(int id) const;
    int ExecuteMenuCommand(int id);

    // Windows.
    void AddWindow(TKitWindow* window);
    void RemoveWindow(TKitWindow* window);
    const std::vector<TKitWindow*>& Windows() const { return windows; }
    TKitWindow* WinQHCurrent() const { return current; }
    void SetCurrent(TKitWindow* window);
    // Who shows the kit's new windows (the frame puts each in a child of its
    // own); a new window that the host refuses is deleted.
    void SetWindowHost(std::function<int(TKitWindow*)> host) { windowHost = std::move(host); }
    // Who closes a window that a module deletes (the frame closes its child);
    // without one the kit destroys the window itself.
    void SetWindowCloser(std::function<int(TKitWindow*)> closer) { windowCloser = std::move(closer); }
    // Who asks the user for a line of text (MsgPrompt): the prompt, the
    // history's earlier answers (newest first) and the answer; 0 for a
    // cancel. Without one the kit asks in a dialog of its own.
    using TKitPrompter =
        std::function<int(const std::string& prompt, const std::vector<std::string>& history, std::string& answer)>;
    void SetPrompter(TKitPrompter ask) { prompter = std::move(ask); }
    // Who asks the user to pick from a list (MsgChoose): the title and the
    // items and the one picked when the list opens; the index picked, -1 for
    // a cancel. Without one the kit asks in a dialog of its own.
    using TKitChooser =
        std::function<int(const std::string& title, const std::vector<std::string>& items, int selected)>;
    void SetChooser(TKitChooser choose) { chooser = std::move(choose); }
    // Who shows an alert (MsgAlert) in a box; without one an alert stays on
    // the message line only.
    void SetAlerter(std::function<void(const char* text)> show) { alerter = std::move(show); }
    // Opens `path` in a new window given to the host; null on failure, with a
    // message on the message display.
    TKitWindow* OpenFile(const char* path);

    // Keys. `ProcessKey` queues a key pressed in `window` and answers 1 (0
    // without a window, or while the kit hands a key to an editor itself);
    // `ProcessKeys` handles the oldest queued key.
    int ProcessKey(TKitWindow* window, const TKitKeyPress& key);
    void ProcessKeys();
    int KeyQPressed() const { return keys.empty() ? 0 : 1; }
    int IsInCWWindow() const { return inKitWindow && current != nullptr ? 1 : 0; }
    void SetInCWWindow(int in) { inKitWindow = in != 0; }
    void ShowCaret();
    void HideCaret();

    // Watches over the whole application, for the frame that hosts the kit.
    // The key hook sees every key press before its target does, with the kit
    // window it is meant for (null outside the kit's windows), and consumes
    // it by answering non-zero; the focus handler hears each move of the
    // keyboard focus, with the kit window that holds it now or null. An
    // empty one removes its watch; `Cleanup` removes both. They need the
    // application object, which every program makes before its frame.
    using TKitKeyHook = std::function<int(TKitWindow* window, const TKitKeyPress& key)>;
    void SetKeyHook(TKitKeyHook hook);
    void SetFocusHandler(std::function<void(TKitWindow* now)> handler);

    // Displays.
    void SetDisplays(TKitDisplays displays);
    void DisplayMessage(const char* text);
    void UpdateDisplays(TKitWindow* window);

    // Help: the host's handler of "CWHelp" (context, WinHelp command 1, 3 or 4).
    void SetHelpHandler(std::function<int(int context, int command)> handler) { helpHandler = std::move(handler); }
    // The user dictionary that "SpellSetUserDictionary" set.
    const std::string& UserDictionary() const { return userDictionary; }

    // What the editor bridge hands on to the host of a text window
    // (kithost.cpp): a buffer turned modified or unmodified; a buffer about
    // to be saved, true when the host took it (the kit then writes no file);
    // a macro call of the host ("ZrvnExecMacro"), true when one heard it.
    void NotifyBufferChange(TKitWindow* window);
    bool PrepareToSave(TKitWindow* window);
    bool ExecHostMacro(const std::string& text);

    // The editor commands that a host's menu reaches by its command ids
    // (ID_KIT_API_FIRST to ID_KIT_API_LAST): the name of the kit function of
    // an id (null for another id); running one on the current window (0
    // without a window, or when it did nothing).
    static const char* ApiCommandName(int id);
    int ExecuteApiCommand(int id);

    // Word completion: one provider at a time (null removes it), called
    // with a cookie and the prefix (null: every word); it reports each
    // candidate with `ReportCompletion` and the cookie. `CompletionCandidates`
    // asks the provider and answers what it reported, in its order;
    // "CompleteWord" shows them in the current window's completion list for
    // the word before the caret.
    using TKitCompletionProvider = int (*)(void* context, void* cookie, const char* prefix);
    void SetCompletionProvider(TKitCompletionProvider provider, void* context);
    static void ReportCompletion(void* cookie, const char* word);
    std::vector<std::string> CompletionCandidates(const char* prefix);
    int HasCompletionProvider() const { return completionProvider != nullptr ? 1 : 0; }

    // Loads a library for the kit (the editor bridge): -1 when it cannot be
    // loaded, else its handle number. A bridge is attached to the kit.
    int LibPreLoad(const char* path);
    // An entry of the preloaded libraries, newest first; null when none has it.
    void* LibProcAddress(const char* name) const;
    // Detaches the kit from its bridges and forgets keys, displays and hosts.
    void Cleanup();

    // ---- The interface of keymap modules (kitapi.cpp).
    int KmapCreate(const char* name) override;
    int KmapSetCurrent(int keymap) override;
    int KmapQIsValidHandle(int keymap) override;
    int KmapAssign(TKitKey key, const TKitCall& call) override;
    int KmapAssignRange(TKitKey first, TKitKey last, const char* function) override;
    int KmapAssignTypeablesEx(const char* function) override;
    int MenuAddKeyString(int command, const char* text) override;
    int MenuExecCommand(int command) override { return ExecuteMenuCommand(command); }
    std::string KmapQAssignment(TKitKey key) override { return KeyFunction(key); }
    int LibExport(const char* prototype, TKitExport function) override;
    int ArgCount() override { return argCount; }
    int EventRegister(int event, int flags, const char* function) override;
    int EventQHandlerExists(int event) override;
    int EventTrigger(int event, int arg) override;
    std::uint32_t SysQFlags() override { return systemFlags; }
    void SysSetFlags(std::uint32_t flags) override { systemFlags = flags; }
    void SysClrSystemFlags(std::uint32_t mask) override { systemFlags &= ~mask; }
    std::uint32_t SysQDefault(int which) override;
    void SysSetDefault(int which, std::uint32_t value) override { defaults[which] = value; }
    std::uint32_t SysQVariant() override { return variant; }
    void SysCaretHeight(int kind, int percent) override;
    void SysCaretWidth(int kind, int percent) override;
    void SysBeep() override;
    void MessageBeep(std::uint32_t type) override;
    std::string SysQCwd() override;
    std::uint32_t SrchQFlags() override { return searchFlags; }
    void SrchSetFlags(std::uint32_t flags) override { searchFlags = flags; }
    int SrchFind(const std::string& pattern, std::uint32_t flags) override;
    int SrchTranslate(const std::string& pattern, const std::string& replacement, int firstLine, int firstColumn,
        int lastLine, int lastColumn) override;
    std::uint32_t BufQSysFlags() override;
    int BufQCount() override { return static_cast<int>(windows.size()); }
    std::uint32_t BufQSysFlagsAt(int index) override;
    void BufSetSysFlagsAt(int index, std::uint32_t flags) override;
    int BufAllocBufferData(int buffer, int size, int flags) override;
    void* BufQBufferData(int slot) override;
    int BufQLineCount() override;
    std::string BufQLineText(int line) override;
    int BufInsertChar(int character) override;
    int BufInsertStr(const std::string& text) override;
    int BufDelChar(int count) override;
    int BufDelPrevChar() override;
    int BufDelLine() override;
    int BufDelToEOL() override;
    int BufUndo() override;
    bool BufQLastEdit(int& line, int& column) override;
    bool BufQLineShown(int line) override;
    bool BufQModified() override;
    std::string BufQFileName() override;
    int BufWrite() override;
    int BufInsertFile(const std::string& path) override;
    int BufWriteAs(const std::string& path) override;
    bool BufQTabUse() override;
    void BufSetTabUse(bool on) override;
    bool BufQAutoIndent() override;
    void BufSetAutoIndent(bool on) override;
    int BufQTabWidth() override;
    int BufQCurrentLine() override;
    int BufQCurrentCol() override;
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
    TKitSelection SelQMode() override { return selection.kind; }
    bool SelQClosed() override { return selection.closed; }
    void SelQBounds(int& firstLine, int& firstColumn, int& lastLine, int& lastColumn) override;
    std::string SelQText() override;
    int SelDelete() override;
    bool WinQMinimized() override;
    int WinQWrapColumn() override;
    int WinQCount() override { return static_cast<int>(windows.size()); }
    int WinSwitch(bool forward) override;
    int WinDelete() override;
    int WinMinimize() override;
    int WinRestore() override;
    int WinQTopLine() override;
    int WinQLeftColumn() override;
    int WinQTextHeight() override;
    int WinQTextWidth() override;
    int WinSetLeftColumn(int column) override;
    bool WinQVisibles() override;
    void WinSetVisibles(bool on) override;
    bool WinQRect(TKitRect& rect) override;
    int WinSetRect(const TKitRect& rect) override;
    int WinCreateOn(const TKitRect& rect) override;
    int WinQCurrentIndex() override;
    int WinQAdjacent(int direction) override;
    int WinSetCurrent(int index) override;
    std::string BufQNameAt(int index) override;
    int BufEditFile(const std::string& path) override { return OpenFile(path.c_str()) != nullptr ? 1 : 0; }
    int BufCreateFile(const std::string& path, const std::string& text) override;
    void WinSetNextRect(const TKitRect& rect) override { nextWindowRect = rect; }
    void ClipboardSetText(const std::string& text) override;
    std::string ClipboardQText() override;
    void ClipboardSetSelection(const std::string& text, TKitSelection kind) override;
    TKitSelection ClipboardQKind() override;
    void ScrapSet(const std::string& text, TKitSelection kind) override;
    std::string ScrapQText() override { return scrap; }
    TKitSelection ScrapQKind() override { return scrapKind; }
    int KeyQCharacter() override { return keyCharacter; }
    TKitKey KeyQCurrent() override { return currentKey; }
    TKitKey KeyQLast() override { return lastKey; }
    TKitKey KeyGetVKey(int& character) override;
    int KeyPress(TKitKey key, int character) override;
    int KeyQRecording() override { return recording ? 1 : 0; }
    void KeyRecord(bool on) override;
    int KeyQRecordLength() override { return static_cast<int>(macro.size()); }
    int KeyPlayback() override;
    int KeyStoreRecording(int number) override;
    int KeyPlaybackStored(int number) override;
    // The kit leaves mouse clicks to the editor: no mouse event reaches a
    // keymap.
    bool MouseQPos(int&, int&) override { return false; }
    void MsgMessage(const char* text) override { DisplayMessage(text); }
    void MsgWarning(const char* text) override { DisplayMessage(text); }
    void MsgAlert(const char* text) override;
    int MsgPrompt(const char* prompt, const char* history, std::string& answer) override;
    int MsgChoose(const char* title, const std::vector<std::string>& items, int selected = 0) override;
    void StartupKeymapMade() override {}
    bool StartupLastHistory(const char* history, std::string& entry) override;
    std::string StartupWordChars() override { return "a-zA-Z_0-9"; }
    int StartupDropBookmark(int number) override;
    int StartupGotoBookmark(int number) override;
    void StartupAssignKey(TKitKey key, const TKitCall& call) override;
    int ConfigOpenSection(const char* section) override;
    int ConfigDeleteKey(const char* key) override;
    int ConfigWriteKey(const char* key, const char* value) override;
    int ConfigCommit() override;
    bool ConfigReadDir(const std::string& dir, TConfigLines& lines) override;

    // What the modules set that the kit's host shows: the kit's variant
    // (bit 0x2 the suite's programs, 0x4 the client window), the
    // accelerator text of a menu command, a caret's shape (height, width),
    // the keys registered beside the keymap, and the kit's settings file
    // (the mapped "cwright.ini" of the per-user folder unless one is set).
    void SetVariant(std::uint32_t bits) { variant = bits; }
    std::string MenuKeyString(int command) const;
    std::pair<int, int> CaretShape(int kind) const;
    const std::vector<std::pair<TKitKey, std::string>>& StartupKeys() const { return startupKeys; }
    void SetSettingsFile(std::string path) { settingsFile = std::move(path); }
    std::string SettingsFile() const;

private:
    TEditKit();
    ~TEditKit();
    TEditKit(const TEditKit&) = delete;
    TEditKit& operator=(const TEditKit&) = delete;
    // An exported function takes any arguments, an own one the kinds given.
    struct TFunctionEntry {
        std::vector<TKitArg::Kind> kinds;
        TKitFunction function;
        bool anyArguments = false;
    };
    // The selection of the current window, in the kit's own terms: the
    // editor shows it (ShowSelection).
    struct TSelectionState {
        TKitSelection kind = TKitSelection::None;
        int anchorLine = 0, anchorColumn = 0;
        bool closed = false;
        int endLine = 0, endColumn = 0;
    };
    void ShowSelection();
    void ResetModuleState();
    // A queued key keeps its window's handle: the window may go meanwhile.
    struct TQueuedKey {
        HWND window;
        TKitKeyPress key;
    };
    void RegisterBuiltins();
    void RegisterEditingFunctions();
    void RegisterSetupFunctions();
    void RegisterStandardFunctions();
    void RegisterBuiltinKeymaps();
    void RegisterHostFunctions();
    void RegisterKeyCommands();
    int Run(const TKitCall& call);
    // Runs a key's binding in its window, or hands it to the editor; a key
    // of a recording goes into the macro.
    void HandleKey(const TQueuedKey& key);
    void Forward(TKitWindow* window, const TKitKeyPress& key);
    void DropQueuedKeys();
    // Gives a window that the kit made for a file to its host and makes it
    // current, at the place WinSetNextRect set; false (the window deleted)
    // when the host refuses it.
    bool HostFileWindow(TKitWindow* window);
    // The arguments of a settings line's value, as RunSettingsLines reads them.
    static std::vector<TKitArg> SettingsArgs(const std::string& value);
    // Presses the keys of a macro again; 0 while recording or playing.
    int PlayKeys(const std::vector<TKitKeyPress>& keysOfMacro);

    std::map<std::string, TFunctionEntry> functions;
    std::map<std::string, TKitKeymap> keymaps;
    std::string keymapName;
    std::map<std::string, std::string> mappedNames;
    TKitMenu menu;
    std::vector<TKitWindow*> windows;
    TKitWindow* current = nullptr;
    std::function<int(TKitWindow*)> windowHost;
    std::function<int(TKitWindow*)> windowCloser;
    TKitPrompter prompter;
    TKitChooser chooser;
    std::function<void(const char* text)> alerter;
    // The alerts told in this process, each once.
    std::set<std::string> alerted;
    // The answers of each prompt history, newest first.
    std::map<std::string, std::vector<std::string>> histories;
    // Each bookmark's window and column; its line is an editor marker's,
    // which moves with the text.
    struct TBookmark {
        TKitWindow* window;
        int column;
    };
    std::map<int, TBookmark> bookmarks;
    std::deque<TQueuedKey> keys;
    // The keystroke macro, whether it is being recorded, and whether it is
    // being played back.
    std::vector<TKitKeyPress> macro;
    bool recording = false;
    bool playing = false;
    // The numbered keystroke macros.
    std::map<int, std::vector<TKitKeyPress>> storedMacros;
    bool inKitWindow = false;
    bool forwarding = false;
    // True while a command waits for a key of its own (KeyGetVKey): the
    // keys typed then are its, not the keymap's.
    bool readingKey = false;
    TKitDisplays displays;
    struct TShown {
        int line = -1, column = -1, readOnly = -1, overwrite = -1;
    } shown;
    std::function<int(int, int)> helpHandler;
    std::string userDictionary;
    std::vector<void*> libraries;
    TKitCompletionProvider completionProvider = nullptr;
    void* completionContext = nullptr;
    std::map<std::string, void*> keymapModules;
    // The module whose keymap is in effect; empty for one of the kit's own.
    std::string activeModule;
    // The application filter and focus connection behind the two watches.
    struct TAppWatch;
    std::unique_ptr<TAppWatch> appWatch;

    // The state behind the modules' interface.
    int argCount = 0;
    int keyCharacter = 0;
    TKitKey currentKey = 0, lastKey = 0;
    // The system flags of each window's buffer but its read-only bit.
    std::map<TKitWindow*, std::uint32_t> bufferFlags;
    std::vector<std::string> keymapHandles;
    std::map<std::string, std::string> typeables;
    std::map<int, std::string> menuKeyStrings;
    std::map<int, std::vector<std::string>> eventHandlers;
    std::uint32_t systemFlags = KIT_SYSTEM_CLIPBOARD;
    std::uint32_t searchFlags = 0;
    std::uint32_t variant = 0x2;
    std::map<int, std::uint32_t> defaults;
    std::map<int, std::pair<int, int>> carets;
    std::vector<int> slotSizes;
    std::map<std::pair<TKitWindow*, int>, std::vector<unsigned char>> bufferData;
    TSelectionState selection;
    std::string scrap;
    TKitSelection scrapKind = TKitSelection::None;
    // The kind of the text the kit last put on the clipboard, and that text.
    TKitSelection clipboardKind = TKitSelection::Exclusive;
    std::string clipboardKindText;
    std::vector<std::pair<TKitKey, std::string>> startupKeys;
    std::string settingsFile;
    std::optional<TKitRect> nextWindowRect;
    std::string configSection;
    // A key and its new value; no value removes the key.
    std::vector<std::pair<std::string, std::optional<std::string>>> configEdits;
};
