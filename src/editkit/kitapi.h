// The editor kit as keymap modules see it: the functions that a module
// calls by name, grouped by family (Kmap, Lib, Event, Sys, Buf, Mov, Mark,
// Win, Srch, Clipboard, Scrap, Key with its keystroke macros, Msg; tabs and
// indenting are of Buf), and the roles of the kit's start-up
// library, each a call of its own.
//
// A module sees the kit only through `KitApi()`: the editor kit itself
// (TEditKit, over QScintilla) unless a test installed another one (the
// in-memory kit of the tests). Positions are 1-based lines and columns; a
// column past a line's end is virtual space, which only the module's own
// motions keep off. "The buffer", "the cursor" and "the selection" are those
// of the current window. Every call runs on the user-interface thread.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "editkit/funccall.h"
#include "editkit/kitkeys.h"
#include "editkit/kitsearch.h"

// The kinds of a selection.
enum class TKitSelection { None, Exclusive, Inclusive, Line, Column };

// The kind that a command text names ("SELECTION_LINE"); None for no name.
TKitSelection KitSelectionOfName(const std::string& name);

// The text of a selection of `kind` from its first to its last position
// over the lines that `lineOf` gives (1-based, without line breaks): whole
// lines and columns end each line with a line break.
using TKitLineSource = std::function<std::string(int line)>;
std::string KitSelectionText(
    TKitSelection kind, int firstLine, int firstColumn, int lastLine, int lastColumn, const TKitLineSource& lineOf);

// A rectangle of a window's host, its right and bottom edge outside it.
struct TKitRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool operator==(const TKitRect&) const = default;
};

// Bits of the buffer's system flags.
constexpr std::uint32_t KIT_BUFFER_READ_ONLY = 0x100;
// Long lines of the buffer's window wrap at words (the kit's WordWrap).
constexpr std::uint32_t KIT_BUFFER_WORD_WRAP = 0x100000;
// A buffer of the kit's own (not a document of the user's).
constexpr std::uint32_t KIT_BUFFER_SYSTEM = 0x80000000;
// The kit's default (SysQDefault) that holds the column at which
// "WrapParagraph" wraps; 0 wraps at column 72.
constexpr int KIT_DEFAULT_WRAP_MARGIN = 0x57524150;
// Bit of the system flags: clipboard (set) or the kit's scrap (clear).
constexpr std::uint32_t KIT_SYSTEM_CLIPBOARD = 0x100;

// A function that a module exports to the kit's interpreter: it gets the
// call's arguments as they came (ArgCount tells how many) and answers its
// result.
using TKitExport = std::function<std::int32_t(const std::vector<TKitArg>& args)>;

// The exported name of a prototype text: its return type, when it has one,
// stands before the name, its argument types after it ("int nv_MovUp
// long"); empty for a text of types alone.
std::string KitExportName(const char* prototype);

class TKitApi {
public:
    virtual ~TKitApi() = default;

    // ---- Key maps and menus. A keymap handle is positive; the bindings go
    // to the current keymap.
    virtual int KmapCreate(const char* name) = 0;
    virtual int KmapSetCurrent(int keymap) = 0;
    virtual int KmapQIsValidHandle(int keymap) = 0;
    virtual int KmapAssign(TKitKey key, const TKitCall& call) = 0;
    // Binds every key from `first` to `last` to the function alone.
    virtual int KmapAssignRange(TKitKey first, TKitKey last, const char* function) = 0;
    // Binds every typeable key (KitKeys::IsTypeable) to the function alone.
    virtual int KmapAssignTypeablesEx(const char* function) = 0;
    // The accelerator text shown beside a menu command; empty clears it.
    virtual int MenuAddKeyString(int command, const char* text) = 0;
    // The call text bound to `key` in the current keymap; empty when none.
    virtual std::string KmapQAssignment(TKitKey key) = 0;
    // Runs a command of the kit's menu by its id; 0 when the menu has none.
    virtual int MenuExecCommand(int command) = 0;

    // ---- Exports and events.
    // Makes `function` callable by the name of its prototype text
    // ("int nv_MovUp long": the name is the word before the argument types).
    virtual int LibExport(const char* prototype, TKitExport function) = 0;
    virtual int LibFunctionExecArgs(const char* name, const std::vector<TKitArg>& args) = 0;
    // The number of arguments of the exported function running now.
    virtual int ArgCount() = 0;
    virtual int EventRegister(int event, int flags, const char* function) = 0;
    virtual int EventQHandlerExists(int event) = 0;
    // Runs the event's handlers; the last handler's answer, 1 without one.
    virtual int EventTrigger(int event, int arg) = 0;

    // ---- System settings.
    virtual std::uint32_t SysQFlags() = 0;
    virtual void SysSetFlags(std::uint32_t flags) = 0;
    virtual void SysClrSystemFlags(std::uint32_t mask) = 0;
    virtual std::uint32_t SysQDefault(int which) = 0;
    virtual void SysSetDefault(int which, std::uint32_t value) = 0;
    virtual std::uint32_t SysQVariant() = 0;
    // The caret of kind 1 to 4 (insert, overwrite, each in real and
    // virtual space), in per cent of the character cell.
    virtual void SysCaretHeight(int kind, int percent) = 0;
    virtual void SysCaretWidth(int kind, int percent) = 0;
    virtual void SysBeep() = 0;
    // The sound of a message-box kind (0x40 information).
    virtual void MessageBeep(std::uint32_t type) = 0;
    virtual std::string SysQCwd() = 0;
    virtual std::uint32_t SrchQFlags() = 0;
    virtual void SrchSetFlags(std::uint32_t flags) = 0;
    // Moves the cursor to the next match of `pattern` from the cursor on
    // (KIT_SEARCH_FORWARD) or back, read as the other search flags say
    // (case, regular expression: editkit/kitsearch.h); 0 when there is none.
    virtual int SrchFind(const std::string& pattern, std::uint32_t flags) = 0;
    // Replaces every match of `pattern` (a plain text) that lies between the
    // two positions with `replacement`, as one edit, and answers how many it
    // replaced; the cursor then stands after the last replacement.
    virtual int SrchTranslate(const std::string& pattern, const std::string& replacement, int firstLine,
        int firstColumn, int lastLine, int lastColumn) = 0;

    // ---- The buffer.
    virtual std::uint32_t BufQSysFlags() = 0;
    // The kit's buffers (one a window, in the window list's order) and the
    // system flags of each; a buffer's bits KIT_BUFFER_READ_ONLY and
    // KIT_BUFFER_WORD_WRAP are its document's and its window's.
    virtual int BufQCount() = 0;
    virtual std::uint32_t BufQSysFlagsAt(int index) = 0;
    virtual void BufSetSysFlagsAt(int index, std::uint32_t flags) = 0;
    // A slot of `size` bytes (zeroed) in every buffer; its id, or -1.
    virtual int BufAllocBufferData(int buffer, int size, int flags) = 0;
    // The current buffer's bytes of a slot; null without a buffer.
    virtual void* BufQBufferData(int slot) = 0;
    virtual int BufQLineCount() = 0;
    // A line's text without its line break; empty past the end.
    virtual std::string BufQLineText(int line) = 0;
    virtual int BufInsertChar(int character) = 0;
    virtual int BufInsertStr(const std::string& text) = 0;
    // Deletes `count` characters at the cursor (joining lines at an end).
    virtual int BufDelChar(int count) = 0;
    virtual int BufDelPrevChar() = 0;
    virtual int BufDelLine() = 0;
    virtual int BufDelToEOL() = 0;
    virtual int BufUndo() = 0;
    // Where the buffer's last edit began (the first changed position); false
    // while it has none.
    virtual bool BufQLastEdit(int& line, int& column) = 0;
    // Whether a line is shown, not hidden by the window's outlining (a
    // folded block); false past the end.
    virtual bool BufQLineShown(int line) = 0;

    // ---- The buffer's file. A buffer is the document of one window.
    virtual bool BufQModified() = 0;
    // The buffer's file name; empty for a buffer without a file.
    virtual std::string BufQFileName() = 0;
    // Writes the buffer to its file; 0 when it cannot.
    virtual int BufWrite() = 0;
    // Inserts a file's bytes at the cursor, which stays before them; 0 when
    // the file cannot be read (the buffer is unchanged then).
    virtual int BufInsertFile(const std::string& path) = 0;
    // Writes the buffer to `path`, which becomes its file; 0 when it cannot.
    virtual int BufWriteAs(const std::string& path) = 0;

    // ---- Tabs and indenting of the buffer: whether indenting types tabs
    // (else spaces), whether a new line takes the indent of the line before,
    // and the distance of the tab stops.
    virtual bool BufQTabUse() = 0;
    virtual void BufSetTabUse(bool on) = 0;
    virtual bool BufQAutoIndent() = 0;
    virtual void BufSetAutoIndent(bool on) = 0;
    virtual int BufQTabWidth() = 0;

    // ---- The cursor.
    virtual int BufQCurrentLine() = 0;
    virtual int BufQCurrentCol() = 0;
    // Moves the cursor; a line past the end is the last one.
    virtual int MovToPos(int line, int column) = 0;
    virtual int MovPageDown() = 0;
    virtual int MovPageUp() = 0;
    virtual int MovNextWord() = 0;
    virtual int MovPrevWord() = 0;

    // ---- Marks: the selection runs from its anchor to the cursor, or to
    // where it was ended.
    virtual int MarkBeginSel(TKitSelection kind) = 0;
    // Ends the selection at the cursor: later motions leave it as it is.
    virtual int MarkEndSel() = 0;
    virtual int MarkRemoveSel() = 0;
    // Resumes an ended selection: the cursor's motions move its end again; 0
    // without an ended selection.
    virtual int MarkResumeSel() = 0;
    // Swaps the selection's anchor and the cursor; 0 without a selection.
    virtual int MarkSwapSel() = 0;
    virtual TKitSelection SelQMode() = 0;
    // True once the selection was ended.
    virtual bool SelQClosed() = 0;
    // The selection's first and last position, in buffer order.
    virtual void SelQBounds(int& firstLine, int& firstColumn, int& lastLine, int& lastColumn) = 0;
    virtual std::string SelQText() = 0;
    // Deletes the selected text and removes the selection.
    virtual int SelDelete() = 0;

    // ---- Windows.
    // True when the current window's child or the kit's frame is minimised.
    virtual bool WinQMinimized() = 0;
    // The wrap column of the current window; 0 when it does not wrap.
    virtual int WinQWrapColumn() = 0;
    // The number of the kit's windows.
    virtual int WinQCount() = 0;
    // Makes the next window of the kit's list current (or the one before),
    // round the list; 0 when there is no other.
    virtual int WinSwitch(bool forward) = 0;
    // Closes the current window with its buffer, unsaved changes and all;
    // another window becomes current.
    virtual int WinDelete() = 0;
    virtual int WinMinimize() = 0;
    // Shows the current window's child (and the kit's frame) as before it
    // was minimised.
    virtual int WinRestore() = 0;
    // The view of the current window: its first shown line and column, and
    // how many lines and columns of text it shows.
    virtual int WinQTopLine() = 0;
    virtual int WinQLeftColumn() = 0;
    virtual int WinQTextHeight() = 0;
    virtual int WinQTextWidth() = 0;
    // Scrolls the window sideways so that `column` is its first shown one.
    virtual int WinSetLeftColumn(int column) = 0;
    // Whether the window shows blanks, tabs and line ends as visible marks.
    virtual bool WinQVisibles() = 0;
    virtual void WinSetVisibles(bool on) = 0;

    // ---- Window geometry. Each window has a part of its host's client area,
    // in the client's units (pixels), with its right and bottom edge outside
    // it; windows side by side share an edge.
    // The current window's part (the whole client area while its child is
    // maximised); false without a current window.
    virtual bool WinQRect(TKitRect& rect) = 0;
    // Places the current window on `rect`; 0 when it cannot.
    virtual int WinSetRect(const TKitRect& rect) = 0;
    // Opens a new window on the current window's buffer, on `rect`, and makes
    // it current; 0 when it cannot.
    virtual int WinCreateOn(const TKitRect& rect) = 0;
    // The index (in the window list's order) of the current window, and of
    // the window that shares its edge on a side (1 up, 2 right, 3 down, 4
    // left) along part of that edge; -1 for none.
    virtual int WinQCurrentIndex() = 0;
    virtual int WinQAdjacent(int direction) = 0;
    // Makes the window of an index current; 0 for no such window.
    virtual int WinSetCurrent(int index) = 0;
    // A buffer's name (its file's path, else the name its host gave it).
    virtual std::string BufQNameAt(int index) = 0;
    // Opens a file in a new window, which becomes current; 0 when it cannot
    // be read.
    virtual int BufEditFile(const std::string& path) = 0;
    // Opens a new window on a new buffer that holds `text` and whose file is
    // `path` (nothing is written yet); it becomes current. 0 when it cannot.
    virtual int BufCreateFile(const std::string& path, const std::string& text) = 0;
    // The next window that the kit opens for a file (BufEditFile,
    // BufCreateFile) takes `rect` instead of a place of its host's; once.
    virtual void WinSetNextRect(const TKitRect& rect) = 0;

    // ---- Clipboard and scrap (the kit's own clipboard, which keeps the
    // kind of what was put there).
    virtual void ClipboardSetText(const std::string& text) = 0;
    virtual std::string ClipboardQText() = 0;
    // Puts a selection's text on the clipboard with its kind; the kind holds
    // while the clipboard keeps that text (another program's text, or plain
    // ClipboardSetText, is Exclusive).
    virtual void ClipboardSetSelection(const std::string& text, TKitSelection kind) = 0;
    virtual TKitSelection ClipboardQKind() = 0;
    virtual void ScrapSet(const std::string& text, TKitSelection kind) = 0;
    virtual std::string ScrapQText() = 0;
    virtual TKitSelection ScrapQKind() = 0;

    // ---- Keys: the character of the key being handled (0 for none).
    virtual int KeyQCharacter() = 0;
    // The key being handled and the one handled before it (0 for none).
    virtual TKitKey KeyQCurrent() = 0;
    virtual TKitKey KeyQLast() = 0;
    // Takes the next key typed, with the character it types (0 for none),
    // for a command that reads keys itself: a key typed ahead first, else
    // the kit waits for one (the user's interface goes on meanwhile).
    // Escape when there is no window to type into.
    virtual TKitKey KeyGetVKey(int& character) = 0;
    // Presses a key as if it were typed, with the character it types (0 for
    // none): its binding in the current keymap runs, else the editor takes it.
    virtual int KeyPress(TKitKey key, int character) = 0;

    // ---- Keystroke macros. While the kit records, every key pressed goes
    // into the macro after it ran, except the key that starts the recording
    // and the one that ends it; playing the macro back presses its keys
    // again, each as its binding in the current keymap says.
    // 1 while the kit records, else 0.
    virtual int KeyQRecording() = 0;
    // Starts a recording (the old macro goes) or ends it.
    virtual void KeyRecord(bool on) = 0;
    // The number of keys in the macro; 0 when there is none.
    virtual int KeyQRecordLength() = 0;
    // Presses the macro's keys again; 0 without a macro, while recording or
    // while a playback runs.
    virtual int KeyPlayback() = 0;
    // Numbered keystroke macros 1 to 9: the macro stored under a number (a
    // copy; 0 without a macro or while recording), and a stored one pressed
    // again (0 for a number never stored, while recording or playing).
    virtual int KeyStoreRecording(int number) = 0;
    virtual int KeyPlaybackStored(int number) = 0;
    // The buffer position of the mouse event being handled; false when
    // there is none (the editor handles its own clicks).
    virtual bool MouseQPos(int& line, int& column) = 0;

    // ---- Messages.
    virtual void MsgMessage(const char* text) = 0;
    virtual void MsgWarning(const char* text) = 0;
    // A message the user must not miss (a table of theirs read in part): on
    // the message line, where the next message takes its place, and in a
    // box of the host's. A text is told once a process.
    virtual void MsgAlert(const char* text) = 0;
    // Asks the user for a line of text after `prompt`, offering the earlier
    // answers of the named history; 0 when the user cancelled.
    virtual int MsgPrompt(const char* prompt, const char* history, std::string& answer) = 0;
    // Asks the user to pick one of `items` in a list titled `title`, the
    // item `selected` picked when the list opens; the index picked, -1 when
    // the user cancelled.
    virtual int MsgChoose(const char* title, const std::vector<std::string>& items, int selected = 0) = 0;

    // ---- The start-up library's roles.
    // The characters that make words, as a class body ("a-zA-Z_0-9").
    virtual std::string StartupWordChars() = 0;
    // The newest answer of a prompt history; false when it has none.
    virtual bool StartupLastHistory(const char* history, std::string& entry) = 0;
    // Told after a module made its keymap current.
    virtual void StartupKeymapMade() = 0;
    // A key and command registered beside the keymap (the keys of the
    // kit's own menus and bars).
    virtual void StartupAssignKey(TKitKey key, const TKitCall& call) = 0;
    // Bookmarks 1 to 10: one dropped at the cursor replaces the one of its
    // number; going to one makes its window current. 0 for another number
    // or one never dropped (or whose window went).
    virtual int StartupDropBookmark(int number) = 0;
    virtual int StartupGotoBookmark(int number) = 0;
    // Editing of the kit's settings file: a section is opened for writing,
    // keys are removed or written, and the edits are committed at once.
    virtual int ConfigOpenSection(const char* section) = 0;
    virtual int ConfigDeleteKey(const char* key) = 0;
    virtual int ConfigWriteKey(const char* key, const char* value) = 0;
    virtual int ConfigCommit() = 0;
    // A folder's configuration: the lines of the section "[Editor]" of the
    // settings file of the kit's own name in `dir`, in order, each key with
    // its arguments read as the kit's start reads its own ("CUA_flags=
    // 0x1001,1" gives CUA_flags with two numbers); false when the folder has
    // no such file. Nothing of it runs: the caller decides.
    using TConfigLines = std::vector<std::pair<std::string, std::vector<TKitArg>>>;
    virtual bool ConfigReadDir(const std::string& dir, TConfigLines& lines) = 0;
};

// The kit's own editing functions that binding lists name (MovPrevChar,
// Paste, BufInsertChar...), the same in every kit: the names, and the run
// of one over `kit` (false for a name that is not one of them).
std::vector<std::string> KitStandardFunctionNames();
bool KitRunStandardFunction(TKitApi& kit, const std::string& name, const std::vector<TKitArg>& args, int& result);

// The kit that modules call: the installed one, else the editor kit.
TKitApi& KitApi();
// Installs `api` in place of the editor kit; null restores it.
void KitSetApi(TKitApi* api);
