// The editor kit as keymap modules call it (editkit/kitapi.h): key maps,
// exports and events, the system settings, and the buffer, cursor and
// selection of the current window over its QScintilla editor.
#include <dlfcn.h>
#include <unistd.h>

#include <QApplication>
#include <QClipboard>
#include <QInputDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "editkit/kit.h"
#include "editkit/kitwindow.h"
#include "editkit/qt/kitwindowqt.h"
#include "kernel/pathname.h"
#include "platform/profileapi.h"

namespace {

// The editor of the current window, or null.
TKitEditor* EditorOf(TKitWindow* window)
{
    return window != nullptr ? KitEditorOf(window) : nullptr;
}

// Each bookmark is a marker of the editor, numbered after the markers the
// kit's colouring may use.
constexpr int kBookmarkMarkerBase = 10;
// StartupDropBookmark takes the numbers 1 to kBookmarkCount, both included.
constexpr int kBookmarkCount = 10;

// With the base of 10, bookmark 1 is marker 11 and bookmark 10 is marker 20. The marker number
// must stay below 32, because StartupGotoBookmark turns it into a bit of Scintilla's 32-bit marker
// mask.
int BookmarkMarker(int number)
{
    return kBookmarkMarkerBase + number;
}

// The caption of the kit's own prompt and list dialogs.
const QString kPromptCaption = QStringLiteral("Editor");

// Runs a prompt of the kit modally, activated as it is shown, and gives the
// keyboard back to the window of its editor when it closes: without a
// window manager (a bare X server) nobody else moves the keyboard, and the
// keys typed for the prompt would go to the frame that the modal prompt
// blocks. The prompt is a child of the editor, so it goes when a command
// served meanwhile closes the editor's window: false then, as for Cancel.
bool RunActivated(const QPointer<QInputDialog>& dialog)
{
    dialog->setModal(true);
    dialog->show();
    dialog->activateWindow();
    // exec runs a nested event loop, so commands can run, and the editor and the dialog can go,
    // before it returns. The result is kept in a local for that reason, and the dialog is looked
    // at again only through the QPointer, which turns null when the dialog is deleted.
    const bool ok = dialog->exec() == QDialog::Accepted;
    if (dialog.isNull())
        return false;
    // The owner is the editor the dialog was created on. A prompt opened without a current editor
    // has no parent, and then there is no window to activate.
    if (QWidget* owner = dialog->parentWidget())
        owner->window()->activateWindow();
    return ok;
}

// How many answers a prompt's history keeps.
constexpr std::size_t kHistoryLength = 20;

}  // namespace

// Puts the kit back to the state before a module was loaded. Besides clearing the containers it
// has to undo what modules left in shared places: exports among the functions, key maps among the
// registered ones, and bookmark markers inside the editors. Those are removed with the help of
// keymapHandles and bookmarks, so both lists are walked before they are cleared.
void TEditKit::ResetModuleState()
{
    // LibExport marks its entries with anyArguments, which is how a module's exports are told from
    // the rest here. An export replaces a function of the same name, so erasing it can leave that
    // name without a function until the registrations below put it back.
    std::erase_if(functions, [](const auto& entry) { return entry.second.anyArguments; });
    // The host's functions of the same names (WrapParagraph with the host's
    // margin, the brace commands) stay over the standard ones, as at start.
    RegisterStandardFunctions();
    RegisterHostFunctions();
    // Key maps made through KmapCreate go with their handles. The names CUA and Brief are spared
    // even when a module created a map under them, so the map registered under such a name stays
    // as it is.
    for (const std::string& name : keymapHandles)
        if (name != "CUA" && name != "Brief")
            keymaps.erase(name);
    // Handles are positions in this list, so numbering starts again at 1 and handles given out
    // earlier no longer pass KmapQIsValidHandle until new maps are created.
    keymapHandles.clear();
    // A module stays loaded, but its exports went: the next load runs its
    // `_init` again.
    keymapModules.clear();
    activeModule.clear();
    typeables.clear();
    menuKeyStrings.clear();
    eventHandlers.clear();
    systemFlags = KIT_SYSTEM_CLIPBOARD;
    searchFlags = 0;
    variant = 0x2;
    defaults.clear();
    carets.clear();
    slotSizes.clear();
    bufferData.clear();
    selection = TSelectionState{};
    scrap.clear();
    scrapKind = TKitSelection::None;
    macro.clear();
    storedMacros.clear();
    recording = false;
    histories.clear();
    // The markers live in the editors and not in the map, so they must be deleted while the map
    // still says which window holds which number.
    for (const auto& [number, mark] : bookmarks)
        if (TKitEditor* editor = EditorOf(mark.window))
            editor->markerDeleteAll(BookmarkMarker(number));
    bookmarks.clear();
    clipboardKind = TKitSelection::Exclusive;
    clipboardKindText.clear();
    startupKeys.clear();
    settingsFile.clear();
    nextWindowRect.reset();
    configSection.clear();
    configEdits.clear();
    argCount = 0;
    keyCharacter = 0;
}

// ---- Keymap modules

int TEditKit::LoadKeymap(const std::string& name)
{
    TPathname path;
    if (!KitIsFunctionName(name) || !SceGetSystemDir(path) || !path.AddFile(("lib" + name + ".so").c_str()) ||
        access(path.Path(), F_OK) != 0) {
        // No module stands behind a key map selected this way, so activeModule is emptied. If the
        // selection fails, the earlier module stays the active one.
        const int selected = SelectKeymap(name);
        if (selected)
            activeModule.clear();
        return selected;
    }
    // The lookup creates a null entry for a name seen for the first time. Null therefore means not
    // yet initialized, and the failure path below erases the entry so that a later call tries
    // again.
    void*& module = keymapModules[name];
    if (module == nullptr) {
        // A module stays loaded for the process: its exports are the kit's.
        void* loaded = dlopen(path.Path(), RTLD_NOW);
        // RTLD_NOW resolves the module's symbols at once, so a missing one makes dlopen fail here
        // and not in the middle of a later command.
        auto init = loaded != nullptr ? reinterpret_cast<int (*)()>(dlsym(loaded, "_init_keymap")) : nullptr;
        if (init == nullptr || init() == 0) {
            // dlerror is asked only when dlopen itself failed. A module without an init function,
            // or whose init answers 0, gets the message without a reason.
            DisplayMessage(
                ("Can't load the keymap " + name + (loaded == nullptr ? ": " + std::string(dlerror()) : "")).c_str());
            keymapModules.erase(name);
            return 0;
        }
        // The handle is stored before the settings lines run, so a line that loads the same keymap
        // again finds it initialized and does not call its init a second time. The lines come
        // after init because they can call functions that init exported; run earlier, those lines
        // would be skipped as unknown.
        module = loaded;
        RunSettingsLines();
    }
    std::string entry = name;
    // The cast to unsigned char is needed because std::tolower is undefined for negative values
    // other than EOF, which a plain char can hold.
    for (char& c : entry)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    auto build = reinterpret_cast<int (*)()>(dlsym(module, entry.c_str()));
    const int built = build != nullptr ? build() : 0;
    // When the build function is absent or answers 0, activeModule keeps its former name although
    // the module stays loaded.
    if (built)
        activeModule = name;
    return built;
}

// Treats the Editor section of the settings file as a list of calls: the key is the function's
// name and the value its arguments, separated by commas. Lines whose key names no known function
// are passed over without a message, and the result of a call is not looked at.
void TEditKit::RunSettingsLines()
{
    const std::string file = SettingsFile();
    std::vector<std::string> keys;
    if (file.empty() || !ProfileKeyNames(file.c_str(), "Editor", keys))
        return;
    for (const std::string& key : keys) {
        std::string value;
        if (!HasFunction(key) || !ProfileReadValue(file.c_str(), "Editor", key.c_str(), value))
            continue;
        LibFunctionExecArgs(key.c_str(), SettingsArgs(value));
    }
}

// Splits a settings value at its commas and decides for each part whether it is a number or a
// string. An empty value gives no arguments, and a comma at the very end adds none. Commas inside
// quotes split as well, since the text is cut before it is parsed.
std::vector<TKitArg> TEditKit::SettingsArgs(const std::string& value)
{
    std::vector<TKitArg> args;
    std::istringstream parts(value);
    for (std::string part; std::getline(parts, part, ',');) {
        TKitCall number;
        // The part is wrapped as the argument of a made-up call, so numbers follow the same syntax
        // as in key assignments. For "4,left" the parser sees "n(4)" and then "n(left)". What does
        // not come back as exactly one number, an empty part included, is passed on as the
        // unchanged text, with its spaces.
        if (KitParseCall("n(" + part + ")", number) && number.args.size() == 1 &&
            number.args[0].kind == TKitArg::Number)
            args.push_back(number.args[0]);
        else
            args.push_back(TKitArg::Str(part));
    }
    return args;
}

// Reads the Editor section of the settings file in the given directory without running it, unlike
// RunSettingsLines. False means that there is no such file; a file without the section gives true
// and no lines. The lines are emptied first, so nothing from an earlier call survives a failure.
bool TEditKit::ConfigReadDir(const std::string& dir, TConfigLines& lines)
{
    lines.clear();
    // Only the file name of the mapped name is used, because the directory comes from the caller.
    const std::string name = std::filesystem::path(MappedName("cwright.ini")).filename().string();
    if (dir.empty() || name.empty())
        return false;
    const std::string file = (std::filesystem::path(dir) / name).string();
    std::error_code error;
    std::vector<std::string> keys;
    // The overload with an error code does not throw when the directory is missing or unreadable;
    // it answers false.
    if (!std::filesystem::is_regular_file(file, error))
        return false;
    // A file without the section has no line of it.
    if (!ProfileKeyNames(file.c_str(), "Editor", keys))
        return true;
    for (const std::string& key : keys) {
        // A line without a key names nothing.
        std::string value;
        if (!key.empty() && ProfileReadValue(file.c_str(), "Editor", key.c_str(), value))
            lines.emplace_back(key, SettingsArgs(value));
    }
    return true;
}

// ---- Key maps and menus

int TEditKit::KmapCreate(const char* name)
{
    if (name == nullptr || *name == '\0')
        return 0;
    // The map is registered empty, and a typeables function left from an earlier map of this name
    // is dropped, so the new map starts without bindings.
    RegisterKeymap(name, {});
    typeables.erase(name);
    keymapHandles.emplace_back(name);
    // The handle is the position in keymapHandles counted from 1, which leaves 0 free for failure:
    // the first map gets 1. Creating a name twice gives two handles that lead to the same map.
    return static_cast<int>(keymapHandles.size());
}

int TEditKit::KmapSetCurrent(int keymap)
{
    return KmapQIsValidHandle(keymap) ? SelectKeymap(keymapHandles[keymap - 1]) : 0;
}

// A handle needs both a place in the list and a key map still registered under the name found
// there. The range is checked first, since the name is read from the list at keymap - 1.
int TEditKit::KmapQIsValidHandle(int keymap)
{
    return keymap >= 1 && keymap <= static_cast<int>(keymapHandles.size()) &&
                   keymaps.count(keymapHandles[keymap - 1]) != 0
               ? 1
               : 0;
}

// Binds the key in the current key map, replacing an earlier binding. The call is stored as text
// in the form KitFormatCall gives it, and a call whose name is not a function name is refused.
// Whether the function exists is not checked here.
int TEditKit::KmapAssign(TKitKey key, const TKitCall& call)
{
    const auto map = keymaps.find(keymapName);
    if (map == keymaps.end() || !KitIsFunctionName(call.name))
        return 0;
    map->second[key] = KitFormatCall(call);
    return 1;
}

// Both ends belong to the range, so 65 to 67 binds three keys. KmapAssign refuses because of the
// current map or the function name, neither of which changes in the loop, so a failure comes at
// the first key and leaves no half-bound range.
int TEditKit::KmapAssignRange(TKitKey first, TKitKey last, const char* function)
{
    if (function == nullptr || first > last)
        return 0;
    for (TKitKey key = first; key <= last; ++key)
        if (!KmapAssign(key, TKitCall{function, {}}))
            return 0;
    return 1;
}

// Names one function for the typeable keys of the current key map. It is kept beside the map and
// not as one entry per key, so bindings made with KmapAssign are not touched by it.
int TEditKit::KmapAssignTypeablesEx(const char* function)
{
    if (function == nullptr || !KitIsFunctionName(function) || keymaps.count(keymapName) == 0)
        return 0;
    typeables[keymapName] = function;
    return 1;
}

// A null or empty text removes the key string of the command, after which MenuKeyString answers an
// empty string for it.
int TEditKit::MenuAddKeyString(int command, const char* text)
{
    if (text == nullptr || *text == '\0')
        menuKeyStrings.erase(command);
    else
        menuKeyStrings[command] = text;
    return 1;
}

std::string TEditKit::MenuKeyString(int command) const
{
    const auto found = menuKeyStrings.find(command);
    return found != menuKeyStrings.end() ? found->second : std::string();
}

// ---- Exports and events

int TEditKit::LibExport(const char* prototype, TKitExport function)
{
    // The function is registered under the name taken from its prototype. The parameters in the
    // prototype are not checked against later calls; anyArguments lets them through and the export
    // receives the argument list as it is.
    const std::string name = KitExportName(prototype);
    if (!KitIsFunctionName(name) || !function)
        return 0;
    TFunctionEntry entry;
    entry.anyArguments = true;
    // The adapter owns the export and drops the window that the kit passes to its functions, as an
    // export takes arguments alone.
    entry.function = [function = std::move(function)](
                         TKitWindow*, const std::vector<TKitArg>& args) { return static_cast<int>(function(args)); };
    functions[name] = std::move(entry);
    return 1;
}

// Handlers are kept by name and run in the order of registration. The name is looked up when the
// event is triggered, so a handler can be registered before its function is exported. Registering
// the same name twice makes it run twice.
int TEditKit::EventRegister(int event, int, const char* function)
{
    if (function == nullptr || !KitIsFunctionName(function))
        return 0;
    eventHandlers[event].emplace_back(function);
    return 1;
}

int TEditKit::EventQHandlerExists(int event)
{
    const auto found = eventHandlers.find(event);
    return found != eventHandlers.end() && !found->second.empty() ? 1 : 0;
}

// Calls the handlers of the event one after the other with the event and its argument. The answer
// is that of the last handler; an earlier 0 does not stop the rest and is overwritten. Without
// handlers the answer is 1.
int TEditKit::EventTrigger(int event, int arg)
{
    const auto found = eventHandlers.find(event);
    if (found == eventHandlers.end())
        return 1;
    // A copy: a handler may register another.
    const std::vector<std::string> handlers = found->second;
    int answer = 1;
    for (const std::string& handler : handlers)
        answer = LibFunctionExecArgs(handler.c_str(), {TKitArg::Num(event), TKitArg::Num(arg)});
    return answer;
}

// ---- System settings

std::uint32_t TEditKit::SysQDefault(int which)
{
    const auto found = defaults.find(which);
    return found != defaults.end() ? found->second : 0;
}

// The height is kept only for CaretShape to report; unlike the width, it changes nothing in the
// editor.
void TEditKit::SysCaretHeight(int kind, int percent)
{
    carets[kind].first = percent;
}

void TEditKit::SysCaretWidth(int kind, int percent)
{
    carets[kind].second = percent;
    // The editor draws its caret in pixels: the insert caret's width in per
    // cent of a character cell, at least one pixel.
    if (kind != 1)
        return;
    for (TKitWindow* window : windows) {
        TKitEditor* editor = KitEditorOf(window);
        const int cell = editor->fontMetrics().horizontalAdvance(QLatin1Char('m'));
        // With a cell of 8 pixels, 50 per cent gives 4 pixels, and 10 per cent gives 0 by integer
        // division, which is raised to 1 because Scintilla shows no caret at width 0.
        editor->setCaretWidth(std::max(1, cell * percent / 100));
    }
}

std::pair<int, int> TEditKit::CaretShape(int kind) const
{
    const auto found = carets.find(kind);
    return found != carets.end() ? found->second : std::pair<int, int>{0, 0};
}

void TEditKit::SysBeep()
{
    QApplication::beep();
}

void TEditKit::MessageBeep(std::uint32_t)
{
    QApplication::beep();
}

std::string TEditKit::SysQCwd()
{
    std::error_code error;
    // The overload with an error code keeps a deleted working directory from throwing; the result
    // is then an empty string.
    return std::filesystem::current_path(error).string();
}

// Searches from the cursor over the text of the lines, using the kit's own matcher and not the
// editor's search. A hit goes through MovToPos, so an open selection stretches to it; without a
// hit the cursor stays where it is.
int TEditKit::SrchFind(const std::string& pattern, std::uint32_t flags)
{
    if (EditorOf(current) == nullptr)
        return 0;
    const std::optional<TKitFound> found = KitSearchLines([this](int line) { return BufQLineText(line); },
        BufQLineCount(), BufQCurrentLine(), BufQCurrentCol(), pattern, flags);
    return found ? MovToPos(found->line, found->column) : 0;
}

// Replaces the pattern, taken literally and with its case, between two positions given as lines
// and columns from 1. The end position itself is excluded. The result is the number of
// replacements, and they form one undo step.
int TEditKit::SrchTranslate(const std::string& pattern, const std::string& replacement, int firstLine, int firstColumn,
    int lastLine, int lastColumn)
{
    TKitEditor* editor = EditorOf(current);
    if (editor == nullptr || current->IsReadOnly() || pattern.empty())
        return 0;
    // Turns a line and column into a position of the document. A line outside the buffer becomes
    // the nearest one and a column past the end of its line becomes that end, so a caller can pass
    // large numbers to mean the end.
    const auto position = [&](int line, int column) {
        line = std::clamp(line, 1, editor->lines());
        column = std::min<int>(column, static_cast<int>(BufQLineText(line).size()) + 1);
        return static_cast<long>(editor->positionFromLineIndex(line - 1, column - 1));
    };
    long from = position(firstLine, firstColumn);
    long end = position(lastLine, lastColumn);
    const auto length = static_cast<long>(replacement.size());
    int count = 0;
    editor->SendScintilla(QsciScintillaBase::SCI_SETSEARCHFLAGS, QsciScintillaBase::SCFIND_MATCHCASE);
    editor->beginUndoAction();
    while (from < end) {
        // The target must be set again on each round, because a search moves it onto the match and
        // the replacement moves it onto the new text.
        editor->SendScintilla(QsciScintillaBase::SCI_SETTARGETSTART, from);
        editor->SendScintilla(QsciScintillaBase::SCI_SETTARGETEND, end);
        const long found = editor->SendScintilla(
            QsciScintillaBase::SCI_SEARCHINTARGET, static_cast<unsigned long>(pattern.size()), pattern.c_str());
        if (found < 0)
            break;
        editor->SendScintilla(QsciScintillaBase::SCI_REPLACETARGET, replacement.size(), replacement.c_str());
        // The end moves with the change in length so that it keeps marking the same text.
        // Replacing "a" by "aa" in the range 0 to 3 makes the end 4 after the first hit, and the
        // search goes on from position 2, behind the replacement. Without that step the new text
        // would be found again and the loop would not end.
        end += length - static_cast<long>(pattern.size());
        from = found + length;
        ++count;
    }
    editor->endUndoAction();
    if (count > 0) {
        // At this point from lies just behind the last replacement, and the cursor is left there.
        // Without a replacement the cursor does not move.
        editor->SendScintilla(QsciScintillaBase::SCI_GOTOPOS, from);
        ShowSelection();
    }
    return count;
}

// ---- The buffer

std::uint32_t TEditKit::BufQSysFlags()
{
    const auto at = std::find(windows.begin(), windows.end(), current);
    return at == windows.end() ? 0 : BufQSysFlagsAt(static_cast<int>(at - windows.begin()));
}

// The read-only and word-wrap bits are asked of the window at each call, since they can change
// without the kit's flags being set. The other bits have no meaning to the window and come from
// bufferFlags.
std::uint32_t TEditKit::BufQSysFlagsAt(int index)
{
    if (index < 0 || index >= static_cast<int>(windows.size()))
        return 0;
    TKitWindow* window = windows[static_cast<std::size_t>(index)];
    const auto found = bufferFlags.find(window);
    const std::uint32_t kept = found != bufferFlags.end() ? found->second : 0;
    return kept | (window->IsReadOnly() ? KIT_BUFFER_READ_ONLY : 0) |
           (window->IsWordWrapped() ? KIT_BUFFER_WORD_WRAP : 0);
}

void TEditKit::BufSetSysFlagsAt(int index, std::uint32_t flags)
{
    if (index < 0 || index >= static_cast<int>(windows.size()))
        return;
    TKitWindow* window = windows[static_cast<std::size_t>(index)];
    window->SetBufferReadOnly((flags & KIT_BUFFER_READ_ONLY) != 0);
    window->SetWordWrap((flags & KIT_BUFFER_WORD_WRAP) != 0);
    // The two bits the window answers for are removed before storing. A stored copy would be
    // joined into later answers and keep reporting read-only after the window had stopped being
    // so.
    bufferFlags[window] = flags & ~(KIT_BUFFER_READ_ONLY | KIT_BUFFER_WORD_WRAP);
}

// Reserves a slot number and remembers its size, without memory so far. The number holds for all
// buffers; BufQBufferData creates the bytes for the window and slot when they are first asked for.
// A size of 0 or less gives -1.
int TEditKit::BufAllocBufferData(int, int size, int)
{
    if (size <= 0)
        return -1;
    slotSizes.push_back(size);
    return static_cast<int>(slotSizes.size()) - 1;
}

void* TEditKit::BufQBufferData(int slot)
{
    if (current == nullptr || slot < 0 || slot >= static_cast<int>(slotSizes.size()))
        return nullptr;
    std::vector<unsigned char>& bytes = bufferData[{current, slot}];
    // The first call for a window and slot fills the bytes with zeros. Later calls ask for the
    // same size, which leaves the contents and their address alone, so a module finds again what
    // it stored.
    bytes.resize(static_cast<std::size_t>(slotSizes[static_cast<std::size_t>(slot)]));
    return bytes.data();
}

int TEditKit::BufQLineCount()
{
    TKitEditor* editor = EditorOf(current);
    return editor != nullptr ? editor->lines() : 0;
}

// Lines count from 1, and a line outside the buffer gives an empty string. The editor returns a
// line with its line end, which is taken off here, so the size of the result can serve as the last
// column by those who clamp columns.
std::string TEditKit::BufQLineText(int line)
{
    TKitEditor* editor = EditorOf(current);
    if (editor == nullptr || line < 1 || line > editor->lines())
        return {};
    std::string text = editor->text(line - 1).toStdString();
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    return text;
}

int TEditKit::BufInsertChar(int character)
{
    return BufInsertStr(std::string(1, static_cast<char>(character)));
}

int TEditKit::BufInsertStr(const std::string& text)
{
    TKitEditor* editor = EditorOf(current);
    if (editor == nullptr || current->IsReadOnly())
        return 0;
    // SCI_ADDTEXT takes the length and so also inserts zero bytes. It leaves the caret behind the
    // inserted text, so consecutive calls append in order.
    editor->SendScintilla(QsciScintillaBase::SCI_ADDTEXT, text.size(), text.c_str());
    return 1;
}

int TEditKit::BufDelChar(int count)
{
    TKitEditor* editor = EditorOf(current);
    if (editor == nullptr || current->IsReadOnly() || count < 1)
        return 0;
    const long position = editor->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
    const long length = editor->SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
    // The range is cut at the end of the buffer: at position 8 of a buffer of length 10, a count
    // of 5 deletes 2. At the very end nothing is left to delete and the answer is 0. Line ends
    // count like other text, so deleting there joins lines.
    const long end = std::min(length, position + count);
    if (end <= position)
        return 0;
    editor->SendScintilla(QsciScintillaBase::SCI_DELETERANGE, position, end - position);
    return 1;
}

int TEditKit::BufDelPrevChar()
{
    TKitEditor* editor = EditorOf(current);
    if (editor == nullptr || current->IsReadOnly())
        return 0;
    const long position = editor->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
    if (position == 0)
        return 0;
    // This variant of deleting backwards leaves the line break alone at the start of a line, so
    // lines are not joined.
    editor->SendScintilla(QsciScintillaBase::SCI_DELETEBACKNOTLINE);
    return 1;
}

int TEditKit::BufDelLine()
{
    TKitEditor* editor = EditorOf(current);
    if (editor == nullptr || current->IsReadOnly())
        return 0;
    editor->SendScintilla(QsciScintillaBase::SCI_LINEDELETE);
    return 1;
}

int TEditKit::BufDelToEOL()
{
    TKitEditor* editor = EditorOf(current);
    if (editor == nullptr || current->IsReadOnly())
        return 0;
    editor->SendScintilla(QsciScintillaBase::SCI_DELLINERIGHT);
    return 1;
}

int TEditKit::BufUndo()
{
    TKitEditor* editor = EditorOf(current);
    // Undo is asked for first, so the caller can tell by the 0 that there was nothing to take
    // back.
    if (editor == nullptr || !editor->isUndoAvailable())
        return 0;
    editor->undo();
    return 1;
}

// ---- The buffer's file

bool TEditKit::BufQModified()
{
    return current != nullptr && current->IsModified();
}

std::string TEditKit::BufQFileName()
{
    return current != nullptr ? current->FileName() : std::string();
}

int TEditKit::BufWrite()
{
    return current != nullptr && current->Save() ? 1 : 0;
}

int TEditKit::BufInsertFile(const std::string& path)
{
    TKitEditor* editor = EditorOf(current);
    std::string bytes;
    if (editor == nullptr || current->IsReadOnly() || !KitReadWholeFile(path.c_str(), bytes))
        return 0;
    const long position = editor->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
    // SCI_INSERTTEXT leaves the caret in front of the inserted text, unlike SCI_ADDTEXT in
    // BufInsertStr, which moves it behind.
    editor->SendScintilla(QsciScintillaBase::SCI_INSERTTEXT, static_cast<unsigned long>(position), bytes.c_str());
    return 1;
}

int TEditKit::BufWriteAs(const std::string& path)
{
    return current != nullptr && !path.empty() && current->SaveAs(path.c_str()) ? 1 : 0;
}

// ---- Tabs and indenting: the editor's own settings, each window's

bool TEditKit::BufQTabUse()
{
    TKitEditor* editor = EditorOf(current);
    return editor != nullptr && editor->indentationsUseTabs();
}

void TEditKit::BufSetTabUse(bool on)
{
    if (TKitEditor* editor = EditorOf(current))
        editor->setIndentationsUseTabs(on);
}

bool TEditKit::BufQAutoIndent()
{
    TKitEditor* editor = EditorOf(current);
    return editor != nullptr && editor->autoIndent();
}

void TEditKit::BufSetAutoIndent(bool on)
{
    if (TKitEditor* editor = EditorOf(current))
        editor->setAutoIndent(on);
}

int TEditKit::BufQTabWidth()
{
    TKitEditor* editor = EditorOf(current);
    // Without an editor the answer is 8, so callers that divide by the tab width do not meet a
    // zero.
    return editor != nullptr ? editor->tabWidth() : 8;
}

// ---- The cursor

int TEditKit::BufQCurrentLine()
{
    TKitEditor* editor = EditorOf(current);
    int line = 0, index = 0;
    if (editor != nullptr)
        editor->getCursorPosition(&line, &index);
    return line + 1;
}

int TEditKit::BufQCurrentCol()
{
    TKitEditor* editor = EditorOf(current);
    int line = 0, index = 0;
    if (editor != nullptr)
        editor->getCursorPosition(&line, &index);
    return index + 1;
}

// A negative LastEdit stands for no edit so far. In that case, and without an editor, the two
// results are left unchanged, so they must not be read after false.
bool TEditKit::BufQLastEdit(int& line, int& column)
{
    TKitEditor* editor = EditorOf(current);
    if (editor == nullptr || editor->LastEdit() < 0)
        return false;
    int at = 0, index = 0;
    editor->lineIndexFromPosition(static_cast<int>(editor->LastEdit()), &at, &index);
    line = at + 1;
    column = index + 1;
    return true;
}

// A line inside a closed fold exists but is not visible. False therefore covers both a hidden line
// and a number outside the buffer.
bool TEditKit::BufQLineShown(int line)
{
    TKitEditor* editor = EditorOf(current);
    if (editor == nullptr || line < 1 || line > editor->lines())
        return false;
    return editor->SendScintilla(QsciScintillaBase::SCI_GETLINEVISIBLE, static_cast<unsigned long>(line - 1)) != 0;
}

// The editor keeps its cursor on real text: a column past a line's end is
// that end.
int TEditKit::MovToPos(int line, int column)
{
    TKitEditor* editor = EditorOf(current);
    if (editor == nullptr || line < 1 || column < 1)
        return 0;
    line = std::min(line, editor->lines());
    // On a line of 12 characters, column 50 becomes 13, the place behind the last character. The
    // line is clamped first, because its text decides the limit of the column.
    column = std::min<int>(column, static_cast<int>(BufQLineText(line).size()) + 1);
    editor->setCursorPosition(line - 1, column - 1);
    // Setting the cursor drops the editor's own selection, so the kit's selection is drawn again,
    // now reaching to the new cursor. The other movements do the same after their Scintilla
    // command.
    ShowSelection();
    return 1;
}

int TEditKit::MovPageDown()
{
    TKitEditor* editor = EditorOf(current);
    if (editor == nullptr)
        return 0;
    editor->SendScintilla(QsciScintillaBase::SCI_PAGEDOWN);
    ShowSelection();
    return 1;
}

int TEditKit::MovPageUp()
{
    TKitEditor* editor = EditorOf(current);
    if (editor == nullptr)
        return 0;
    editor->SendScintilla(QsciScintillaBase::SCI_PAGEUP);
    ShowSelection();
    return 1;
}

int TEditKit::MovNextWord()
{
    TKitEditor* editor = EditorOf(current);
    if (editor == nullptr)
        return 0;
    editor->SendScintilla(QsciScintillaBase::SCI_WORDRIGHT);
    ShowSelection();
    return 1;
}

int TEditKit::MovPrevWord()
{
    TKitEditor* editor = EditorOf(current);
    if (editor == nullptr)
        return 0;
    editor->SendScintilla(QsciScintillaBase::SCI_WORDLEFT);
    ShowSelection();
    return 1;
}

// ---- Marks

int TEditKit::MarkBeginSel(TKitSelection kind)
{
    if (current == nullptr || kind == TKitSelection::None)
        return 0;
    selection = TSelectionState{kind, BufQCurrentLine(), BufQCurrentCol(), false, 0, 0};
    ShowSelection();
    return 1;
}

// Fixes the far end at the cursor. From then on SelQBounds uses the stored end, and moving the
// cursor no longer changes what is copied or deleted, until MarkResumeSel opens the selection
// again.
int TEditKit::MarkEndSel()
{
    if (selection.kind == TKitSelection::None)
        return 0;
    selection.closed = true;
    selection.endLine = BufQCurrentLine();
    selection.endColumn = BufQCurrentCol();
    return 1;
}

int TEditKit::MarkRemoveSel()
{
    if (selection.kind == TKitSelection::None)
        return 0;
    selection = TSelectionState{};
    ShowSelection();
    return 1;
}

int TEditKit::MarkSwapSel()
{
    if (selection.kind == TKitSelection::None)
        return 0;
    // The cursor is read before the anchor is overwritten and before MovToPos moves it. The anchor
    // must be stored before the move, because MovToPos draws the selection from it.
    const int line = BufQCurrentLine();
    const int column = BufQCurrentCol();
    const int anchorLine = selection.anchorLine;
    const int anchorColumn = selection.anchorColumn;
    selection.anchorLine = line;
    selection.anchorColumn = column;
    return MovToPos(anchorLine, anchorColumn);
}

int TEditKit::MarkResumeSel()
{
    if (selection.kind == TKitSelection::None || !selection.closed)
        return 0;
    selection.closed = false;
    ShowSelection();
    return 1;
}

void TEditKit::SelQBounds(int& firstLine, int& firstColumn, int& lastLine, int& lastColumn)
{
    int line = selection.closed ? selection.endLine : BufQCurrentLine();
    int column = selection.closed ? selection.endColumn : BufQCurrentCol();
    const bool anchorFirst =
        selection.anchorLine < line || (selection.anchorLine == line && selection.anchorColumn <= column);
    firstLine = anchorFirst ? selection.anchorLine : line;
    firstColumn = anchorFirst ? selection.anchorColumn : column;
    lastLine = anchorFirst ? line : selection.anchorLine;
    lastColumn = anchorFirst ? column : selection.anchorColumn;
}

// Reads the text through BufQLineText, so the pieces arrive without line ends, and
// KitSelectionText joins them according to the kind of selection.
std::string TEditKit::SelQText()
{
    int firstLine = 0, firstColumn = 0, lastLine = 0, lastColumn = 0;
    SelQBounds(firstLine, firstColumn, lastLine, lastColumn);
    return KitSelectionText(
        selection.kind, firstLine, firstColumn, lastLine, lastColumn, [this](int line) { return BufQLineText(line); });
}

int TEditKit::SelDelete()
{
    TKitEditor* editor = EditorOf(current);
    if (editor == nullptr || current->IsReadOnly() || selection.kind == TKitSelection::None)
        return 0;
    int firstLine = 0, firstColumn = 0, lastLine = 0, lastColumn = 0;
    SelQBounds(firstLine, firstColumn, lastLine, lastColumn);
    const TKitSelection kind = selection.kind;
    // The selection is given up before the text changes, since its lines and columns would no
    // longer fit afterwards. The bounds and the kind are already in locals.
    selection = TSelectionState{};
    editor->beginUndoAction();
    if (kind == TKitSelection::Column) {
        // Each line loses its columns, from the last line up.
        const int left = std::min(firstColumn, lastColumn);
        // The corners are ordered by line, so a block drawn from the upper right to the lower left
        // arrives with its columns reversed.
        const int right = std::max(firstColumn, lastColumn);
        for (int line = lastLine; line >= firstLine; --line) {
            // The right column belongs to the block. Counted from 1, it equals the exclusive end
            // counted from 0: columns 3 to 5 select indices 2 to 5, three characters. On a line of
            // 4 characters the end becomes 4 and two go; on a line of 2 it is below the left
            // column and the line is skipped.
            const int end = std::min<int>(right, static_cast<int>(BufQLineText(line).size()));
            if (end >= left)
                editor->setSelection(line - 1, left - 1, line - 1, end);
            if (end >= left)
                editor->removeSelectedText();
        }
        editor->setCursorPosition(firstLine - 1, left - 1);
    } else {
        if (kind == TKitSelection::Line) {
            firstColumn = 1;
            lastColumn = 1;
            ++lastLine;
        } else if (kind == TKitSelection::Inclusive) {
            ++lastColumn;
        }
        const long from = editor->positionFromLineIndex(firstLine - 1, firstColumn - 1);
        const long to = lastLine > editor->lines()
                            ? editor->SendScintilla(QsciScintillaBase::SCI_GETLENGTH)
                            : editor->positionFromLineIndex(lastLine - 1,
                                  std::min<int>(lastColumn, static_cast<int>(BufQLineText(lastLine).size()) + 1) - 1);
        editor->SendScintilla(QsciScintillaBase::SCI_DELETERANGE, from, to - from);
        editor->SendScintilla(QsciScintillaBase::SCI_GOTOPOS, from);
    }
    editor->endUndoAction();
    return 1;
}

// Shows the kit's selection in the editor; the editor's cursor stays where
// it is.
void TEditKit::ShowSelection()
{
    TKitEditor* editor = EditorOf(current);
    if (editor == nullptr)
        return;
    const long caret = editor->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
    if (selection.kind == TKitSelection::None) {
        // An empty selection at the caret removes the highlight and, unlike SCI_SETSEL, does not
        // scroll.
        editor->SendScintilla(QsciScintillaBase::SCI_SETEMPTYSELECTION, caret);
        return;
    }
    // The anchor is stored as line and column, and the line can have become shorter since, so the
    // column is clamped before it is turned into a position.
    const long anchor = editor->positionFromLineIndex(selection.anchorLine - 1,
        std::min<int>(selection.anchorColumn, static_cast<int>(BufQLineText(selection.anchorLine).size()) + 1) - 1);
    if (selection.kind == TKitSelection::Column) {
        editor->SendScintilla(QsciScintillaBase::SCI_SETRECTANGULARSELECTIONANCHOR, anchor);
        editor->SendScintilla(QsciScintillaBase::SCI_SETRECTANGULARSELECTIONCARET, caret);
        return;
    }
    // The caret is passed as the second end because SCI_SETSEL leaves the cursor there; with the
    // ends exchanged the cursor would jump to the anchor.
    editor->SendScintilla(QsciScintillaBase::SCI_SETSEL, anchor, caret);
}

// ---- Windows

bool TEditKit::WinQMinimized()
{
    TKitEditor* editor = EditorOf(current);
    for (QWidget* widget = editor; widget != nullptr; widget = widget->parentWidget())
        if (widget->isMinimized())
            return true;
    return false;
}

int TEditKit::WinQWrapColumn()
{
    return 0;
}

int TEditKit::WinSwitch(bool forward)
{
    const auto count = static_cast<long>(windows.size());
    const auto at = std::find(windows.begin(), windows.end(), current) - windows.begin();
    if (count < 2 || at == count)
        return 0;
    // Going back adds count - 1 instead of subtracting 1, which keeps the sum from becoming
    // negative: from index 0 of three windows, (0 + 2) % 3 gives 2, the last one. The earlier
    // check covers a current window that is not in the list.
    TKitWindow* next = windows[static_cast<std::size_t>((at + (forward ? 1 : count - 1)) % count)];
    SetCurrent(next);
    KitEditorOf(next)->setFocus();
    return 1;
}

int TEditKit::WinDelete()
{
    TKitWindow* window = current;
    if (window == nullptr)
        return 0;
    // A host that installed a closer decides about the window and its answer is passed on; the kit
    // destroys the window itself only when there is none.
    if (windowCloser)
        return windowCloser(window);
    // The window deletes itself with its widget and leaves the kit's list.
    return window->DestroyWindow() ? 1 : 0;
}

int TEditKit::WinMinimize()
{
    TKitEditor* editor = EditorOf(current);
    if (editor == nullptr)
        return 0;
    // This minimizes the top-level window. For an editor in an MDI child that is the surrounding
    // frame, because Qt does not count an MDI child as a window here.
    editor->QWidget::window()->showMinimized();
    return 1;
}

namespace {

// The width of a character of the editor's default style, in pixels.
int CharacterWidth(TKitEditor& editor)
{
    const long width = editor.SendScintilla(QsciScintillaBase::SCI_TEXTWIDTH, QsciScintillaBase::STYLE_DEFAULT, "W");
    // The result is used as a divisor, so a width of 0 or less is replaced by 1.
    return width > 0 ? static_cast<int>(width) : 1;
}

}  // namespace

// Restores each minimized widget from the editor up to the frame, as either the MDI child or the
// frame can be the minimized one. The answer is 1 also when none was.
int TEditKit::WinRestore()
{
    TKitEditor* editor = EditorOf(current);
    if (editor == nullptr)
        return 0;
    for (QWidget* widget = editor; widget != nullptr; widget = widget->parentWidget())
        if (widget->isMinimized())
            widget->showNormal();
    return 1;
}

int TEditKit::WinQTopLine()
{
    TKitEditor* editor = EditorOf(current);
    return editor != nullptr ? editor->firstVisibleLine() + 1 : 1;
}

int TEditKit::WinQLeftColumn()
{
    TKitEditor* editor = EditorOf(current);
    if (editor == nullptr)
        return 1;
    // The horizontal offset is in pixels: an offset of 24 with characters 8 pixels wide is column
    // 4. WinSetLeftColumn does the reverse, from column 4 to offset 24.
    return static_cast<int>(editor->SendScintilla(QsciScintillaBase::SCI_GETXOFFSET)) / CharacterWidth(*editor) + 1;
}

int TEditKit::WinQTextHeight()
{
    TKitEditor* editor = EditorOf(current);
    // At least 1 is answered even for a window too small to show a full line, so that callers can
    // page or divide by it.
    return editor != nullptr
               ? std::max(1, static_cast<int>(editor->SendScintilla(QsciScintillaBase::SCI_LINESONSCREEN)))
               : 1;
}

int TEditKit::WinQTextWidth()
{
    TKitEditor* editor = EditorOf(current);
    return editor != nullptr ? std::max(1, editor->viewport()->width() / CharacterWidth(*editor)) : 1;
}

int TEditKit::WinSetLeftColumn(int column)
{
    TKitEditor* editor = EditorOf(current);
    if (editor == nullptr || column < 1)
        return 0;
    editor->SendScintilla(
        QsciScintillaBase::SCI_SETXOFFSET, static_cast<unsigned long>((column - 1) * CharacterWidth(*editor)));
    return 1;
}

bool TEditKit::WinQVisibles()
{
    TKitEditor* editor = EditorOf(current);
    return editor != nullptr && editor->whitespaceVisibility() != QsciScintilla::WsInvisible;
}

void TEditKit::WinSetVisibles(bool on)
{
    if (TKitEditor* editor = EditorOf(current)) {
        editor->setWhitespaceVisibility(on ? QsciScintilla::WsVisible : QsciScintilla::WsInvisible);
        editor->setEolVisibility(on);
    }
}

// ---- Window geometry

namespace {

// The widget that holds a window's part of the client area: its MDI child,
// else (a window no host took) the editor's own top-level widget.
QWidget* PartOf(TKitWindow* window)
{
    TKitEditor* editor = EditorOf(window);
    for (QWidget* widget = editor; widget != nullptr; widget = widget->parentWidget())
        if (auto* child = qobject_cast<QMdiSubWindow*>(widget))
            return child;
    return editor != nullptr ? editor->QWidget::window() : nullptr;
}

TKitRect RectOf(TKitWindow* window)
{
    QWidget* part = PartOf(window);
    if (part == nullptr)
        return TKitRect{};
    // A maximized child covers the visible part of the MDI area, so that part is taken as its
    // rectangle, starting at 0, 0. For the others the geometry in the parent's coordinates is
    // used.
    auto* child = qobject_cast<QMdiSubWindow*>(part);
    const QRect area = child != nullptr && child->isMaximized() && child->mdiArea() != nullptr
                           ? child->mdiArea()->viewport()->rect()
                           : part->geometry();
    // The right and bottom edges are exclusive. QRect::right() would give left + width - 1, and
    // two windows side by side would then differ by one where WinQAdjacent expects equal edges.
    return TKitRect{area.left(), area.top(), area.left() + area.width(), area.top() + area.height()};
}

// Whether two runs [from, to) share a stretch.
bool Overlap(int from, int to, int otherFrom, int otherTo)
{
    return from < otherTo && otherFrom < to;
}

}  // namespace

bool TEditKit::WinQRect(TKitRect& rect)
{
    if (EditorOf(current) == nullptr)
        return false;
    rect = RectOf(current);
    return true;
}

int TEditKit::WinSetRect(const TKitRect& rect)
{
    QWidget* part = PartOf(current);
    if (part == nullptr || rect.Width() <= 0 || rect.Height() <= 0)
        return 0;
    // The window is brought back to its normal state first, since a rectangle applies to that
    // state and a maximized or minimized window would not keep to it.
    if (part->isMaximized() || part->isMinimized())
        part->showNormal();
    part->setGeometry(rect.left, rect.top, rect.Width(), rect.Height());
    return 1;
}

int TEditKit::WinCreateOn(const TKitRect& rect)
{
    TKitWindow* from = current;
    if (EditorOf(from) == nullptr || rect.Width() <= 0 || rect.Height() <= 0)
        return 0;
    auto* window = new TKitWindow();
    // The new window shows the same buffer as the current one, so it is a second view and not a
    // copy of the text.
    window->ShareBufferOf(*from);
    // A host puts the window into a child of its own; without one it stays
    // a top-level window, which deletes itself when it is destroyed.
    if (windowHost && windowHost(window) == 0) {
        // A host that answers 0 has not taken the window, so it still belongs to this method and
        // is deleted here. The current window has not been changed at this point.
        delete window;
        return 0;
    }
    // WinSetRect works on the current window, so the new one has to become current before the
    // rectangle is set.
    SetCurrent(window);
    WinSetRect(rect);
    if (TKitEditor* editor = EditorOf(window)) {
        QWidget* part = PartOf(window);
        part->show();
        editor->setFocus();
    }
    return 1;
}

int TEditKit::WinQCurrentIndex()
{
    const auto at = std::find(windows.begin(), windows.end(), current);
    return at == windows.end() ? -1 : static_cast<int>(at - windows.begin());
}

// Finds a window that touches the current one on the given side: 1 is above, 2 right, 3 below and
// 4 left. The edges must meet exactly, without a gap, and the two must share a stretch along that
// edge, so a window that touches just at a corner does not count. Of several the first in the list
// is taken; -1 means none, also for another direction.
int TEditKit::WinQAdjacent(int direction)
{
    if (EditorOf(current) == nullptr)
        return -1;
    const TKitRect here = RectOf(current);
    for (std::size_t i = 0; i < windows.size(); ++i) {
        if (windows[i] == current || EditorOf(windows[i]) == nullptr)
            continue;
        const TKitRect there = RectOf(windows[i]);
        const bool across = Overlap(here.left, here.right, there.left, there.right);
        const bool along = Overlap(here.top, here.bottom, there.top, there.bottom);
        if ((direction == 1 && across && there.bottom == here.top) ||
            (direction == 2 && along && there.left == here.right) ||
            (direction == 3 && across && there.top == here.bottom) ||
            (direction == 4 && along && there.right == here.left))
            return static_cast<int>(i);
    }
    return -1;
}

int TEditKit::WinSetCurrent(int index)
{
    if (index < 0 || index >= static_cast<int>(windows.size()))
        return 0;
    SetCurrent(windows[static_cast<std::size_t>(index)]);
    if (TKitEditor* editor = EditorOf(current))
        editor->setFocus();
    return 1;
}

std::string TEditKit::BufQNameAt(int index)
{
    if (index < 0 || index >= static_cast<int>(windows.size()))
        return std::string();
    const TKitWindow* window = windows[static_cast<std::size_t>(index)];
    // A buffer that has no file yet is reported by its buffer name.
    return window->FileName().empty() ? window->BufferName() : window->FileName();
}

// ---- Clipboard and scrap

void TEditKit::ClipboardSetText(const std::string& text)
{
    QGuiApplication::clipboard()->setText(QString::fromStdString(text));
}

std::string TEditKit::ClipboardQText()
{
    return QGuiApplication::clipboard()->text().toStdString();
}

// Remembers the kind beside the text, as the clipboard carries plain text alone. The copy of the
// text lets ClipboardQKind notice later that something else was copied; the kind then falls back
// to Exclusive.
void TEditKit::ClipboardSetSelection(const std::string& text, TKitSelection kind)
{
    ClipboardSetText(text);
    clipboardKind = kind;
    clipboardKindText = text;
}

// The clipboard may have changed hands since: the kind holds only for the
// text the kit put there.
TKitSelection TEditKit::ClipboardQKind()
{
    return ClipboardQText() == clipboardKindText ? clipboardKind : TKitSelection::Exclusive;
}

void TEditKit::ScrapSet(const std::string& text, TKitSelection kind)
{
    scrap = text;
    scrapKind = kind;
}

// ---- Prompts

int TEditKit::MsgPrompt(const char* prompt, const char* history, std::string& answer)
{
    // Prompts without a history name share the one under the empty name. The list is passed to the
    // prompter, or its newest entry is offered as the dialog's first text.
    std::vector<std::string>& earlier = histories[history != nullptr ? history : ""];
    std::string given;
    int done = 0;
    if (prompter) {
        done = prompter(prompt != nullptr ? prompt : "", earlier, given);
    } else {
        const QPointer<QInputDialog> dialog = new QInputDialog(EditorOf(current));
        dialog->setWindowTitle(kPromptCaption);
        dialog->setLabelText(QString::fromUtf8(prompt));
        dialog->setTextValue(earlier.empty() ? QString() : QString::fromStdString(earlier.front()));
        done = RunActivated(dialog) ? 1 : 0;
        if (done)
            given = dialog->textValue().toStdString();
        // If the dialog went together with its editor, the QPointer is null and the delete does
        // nothing.
        delete dialog.data();
    }
    if (done == 0)
        return 0;
    // The answer moves to the front and an older equal one goes: with a, b, c in the history,
    // answering c gives c, a, b. Since one entry is added at a time, removing one from the end is
    // enough to keep the limit. A cancelled prompt returns before this and changes neither the
    // history nor the answer.
    std::erase(earlier, given);
    earlier.insert(earlier.begin(), given);
    if (earlier.size() > kHistoryLength)
        earlier.pop_back();
    answer = given;
    return 1;
}

void TEditKit::MsgAlert(const char* text)
{
    if (text == nullptr)
        return;
    DisplayMessage(text);
    // The message is shown at each call, but the alerter gets a given text once, as insert reports
    // whether the text is new. The alerter is tested first, so a text that comes before one is
    // installed is not marked as reported.
    if (alerter && alerted.insert(text).second)
        alerter(text);
}

// Lets the user pick one of the items and gives its index from 0, or -1 on cancel or for an empty
// list. A chooser installed by the host replaces the dialog. A preselection out of range becomes
// the first item, which also keeps the access to the names below within bounds.
int TEditKit::MsgChoose(const char* title, const std::vector<std::string>& items, int selected)
{
    if (items.empty())
        return -1;
    if (selected < 0 || selected >= static_cast<int>(items.size()))
        selected = 0;
    if (chooser)
        return chooser(title != nullptr ? title : "", items, selected);
    QStringList names;
    for (const std::string& item : items)
        names << QString::fromStdString(item);
    const QPointer<QInputDialog> dialog = new QInputDialog(EditorOf(current));
    dialog->setWindowTitle(kPromptCaption);
    dialog->setLabelText(QString::fromUtf8(title));
    dialog->setComboBoxItems(names);
    dialog->setComboBoxEditable(false);
    dialog->setTextValue(names.at(selected));
    // The dialog returns the text and not the position, so the index is looked up by it; of two
    // equal items the first is reported.
    const int picked = RunActivated(dialog) ? static_cast<int>(names.indexOf(dialog->textValue())) : -1;
    delete dialog.data();
    return picked;
}

// ---- The start-up library's roles

bool TEditKit::StartupLastHistory(const char* history, std::string& entry)
{
    // The lookup uses find and not the index operator, so asking for an unknown history does not
    // create it.
    const auto found = histories.find(history != nullptr ? history : "");
    if (found == histories.end() || found->second.empty())
        return false;
    entry = found->second.front();
    return true;
}

int TEditKit::StartupDropBookmark(int number)
{
    TKitEditor* editor = EditorOf(current);
    if (editor == nullptr || number < 1 || number > kBookmarkCount)
        return 0;
    const auto old = bookmarks.find(number);
    if (old != bookmarks.end())
        if (TKitEditor* before = EditorOf(old->second.window))
            before->markerDeleteAll(BookmarkMarker(number));
    // The marker is defined as invisible because it serves to follow the line: the editor moves it
    // as lines above are inserted or deleted. The column is only stored, and so stays as it was.
    editor->markerDefine(QsciScintilla::Invisible, BookmarkMarker(number));
    editor->markerAdd(BufQCurrentLine() - 1, BookmarkMarker(number));
    bookmarks[number] = TBookmark{current, BufQCurrentCol()};
    return 1;
}

int TEditKit::StartupGotoBookmark(int number)
{
    const auto found = bookmarks.find(number);
    if (found == bookmarks.end())
        return 0;
    TKitWindow* window = found->second.window;
    // The search takes a mask with one bit per marker, so bookmark 2 is asked for as 1 << 12. It
    // starts at the top of the buffer and gives -1 when the marker is gone.
    const int line = KitEditorOf(window)->markerFindNext(0, 1 << BookmarkMarker(number));
    if (line < 0)
        return 0;
    if (window != current) {
        // MovToPos moves the cursor of the current window, so the bookmark's window has to be made
        // current before it is called.
        SetCurrent(window);
        KitEditorOf(window)->setFocus();
    }
    return MovToPos(line + 1, found->second.column);
}

// Collects the assignment in startupKeys without binding it in a key map. A key assigned twice is
// in the list twice, in the order of the calls.
void TEditKit::StartupAssignKey(TKitKey key, const TKitCall& call)
{
    startupKeys.emplace_back(key, KitFormatCall(call));
}

// A file set explicitly has precedence over the one in the user's directory. An empty result means
// that no such directory could be found, and callers treat it as having no settings.
std::string TEditKit::SettingsFile() const
{
    if (!settingsFile.empty())
        return settingsFile;
    TPathname dir;
    if (!SceGetUserDir(dir))
        return {};
    return std::string(dir.Path()) + "/" + MappedName("cwright.ini");
}

// Begins a set of changes to one section. ConfigDeleteKey and ConfigWriteKey just collect them,
// and the file is not written before ConfigCommit. Opening a section again discards changes that
// were not committed.
int TEditKit::ConfigOpenSection(const char* section)
{
    if (section == nullptr || *section == '\0' || SettingsFile().empty())
        return 0;
    configSection = section;
    configEdits.clear();
    return 1;
}

int TEditKit::ConfigDeleteKey(const char* key)
{
    if (configSection.empty() || key == nullptr)
        return 0;
    // An entry without a value stands for a deletion, which keeps it apart from writing an empty
    // text.
    configEdits.emplace_back(key, std::nullopt);
    return 1;
}

int TEditKit::ConfigWriteKey(const char* key, const char* value)
{
    if (configSection.empty() || key == nullptr || value == nullptr)
        return 0;
    configEdits.emplace_back(key, value);
    return 1;
}

// Applies the collected changes in the order they were made, so a later change to the same key
// wins. A failed write makes the answer 0 but does not stop the rest. The section is closed in
// either case, and further changes need ConfigOpenSection again.
int TEditKit::ConfigCommit()
{
    if (configSection.empty())
        return 0;
    const std::string file = SettingsFile();
    int done = 1;
    for (const auto& [key, value] : configEdits)
        if (!ProfileWriteString(configSection.c_str(), key.c_str(), value ? value->c_str() : nullptr, file.c_str()) &&
            value)
            done = 0;
    configSection.clear();
    configEdits.clear();
    return done;
}
