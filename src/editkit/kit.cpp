#include "editkit/kit.h"

#include <dlfcn.h>

#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QPointer>

#include <cerrno>
#include <cstring>

#include "editkit/kitwindow.h"
#include "editkit/qt/kitqt.h"
#include "editkit/qt/kitwindowqt.h"
#include "resources/editorbridge/editorbridge.h"
#include "ui/qt/wndqt.h"

// The kit's keys are the toolkit's numbers.
static_assert(KitKeys::Shift == Qt::ShiftModifier && KitKeys::Ctrl == Qt::ControlModifier &&
              KitKeys::Alt == Qt::AltModifier && KitKeys::Keypad == Qt::KeypadModifier);
static_assert(KitKeys::Escape == Qt::Key_Escape && KitKeys::Tab == Qt::Key_Tab && KitKeys::Backtab == Qt::Key_Backtab &&
              KitKeys::Backspace == Qt::Key_Backspace && KitKeys::Return == Qt::Key_Return &&
              KitKeys::Enter == Qt::Key_Enter && KitKeys::Insert == Qt::Key_Insert &&
              KitKeys::Delete == Qt::Key_Delete);
static_assert(KitKeys::Home == Qt::Key_Home && KitKeys::End == Qt::Key_End && KitKeys::Left == Qt::Key_Left &&
              KitKeys::Up == Qt::Key_Up && KitKeys::Right == Qt::Key_Right && KitKeys::Down == Qt::Key_Down &&
              KitKeys::PageUp == Qt::Key_PageUp && KitKeys::PageDown == Qt::Key_PageDown);
static_assert(KitKeys::F1 == Qt::Key_F1 && KitKeys::F1 + KitKeys::FunctionKeyCount - 1 == Qt::Key_F24 &&
              KitKeys::Space == Qt::Key_Space && KitKeys::Char('a') == Qt::Key_A &&
              KitKeys::Char('/') == Qt::Key_Slash);
// The kit's own keys lie between the last character and the first key that
// types none.
static_assert(KitKeys::RawFirst > 0x10FFFF && KitKeys::MouseFirst > KitKeys::Raw(KitKeys::RawLastCode) &&
              KitKeys::MouseRightDoubleClick < KitKeys::Escape);

namespace {

// The kit window of a handle, or null when it is gone.
TKitWindow* WindowOf(HWND handle)
{
    return dynamic_cast<TKitWindow*>(CWnd::FromHandle(handle));
}

// The entries by which the bridge reaches the kit.
int BridgeExecuteMenuCommand(int id)
{
    return TEditKit::Instance().ExecuteMenuCommand(id);
}
int BridgeMapMenuCommand(int id)
{
    return TEditKit::Instance().MapMenuCommand(id) != nullptr ? 1 : 0;
}
int BridgeMapMenuHelp(int id)
{
    return TEditKit::Instance().MapMenuHelp(id);
}
int BridgeExecuteApiCommand(int id)
{
    return TEditKit::Instance().ExecuteApiCommand(id);
}
int BridgeMapApiCommand(int id)
{
    return TEditKit::ApiCommandName(id) != nullptr && TEditKit::Instance().WinQHCurrent() != nullptr ? 1 : 0;
}

}  // namespace

TEditKit& TEditKit::Instance()
{
    static TEditKit kit;
    return kit;
}

// The application-wide watches: an event filter on the application object
// for the key hook, a connection to its focus signal for the focus handler.
struct TEditKit::TAppWatch : QObject {
    TKitKeyHook keyHook;
    std::function<void(TKitWindow*)> focusHandler;
    QMetaObject::Connection focusConnection;

    bool eventFilter(QObject* target, QEvent* event) override
    {
        if (keyHook && event->type() == QEvent::ShortcutOverride)
            return ClaimBoundKey(target, static_cast<QKeyEvent*>(event));
        if (!keyHook || event->type() != QEvent::KeyPress)
            return false;
        // A copy: the hook may replace itself while it runs.
        const TKitKeyHook hook = keyHook;
        return hook(KitWindowOf(target), KitKeyPressOf(static_cast<QKeyEvent*>(event))) != 0;
    }

    // A key that the keymap binds, pressed in a kit window that has the
    // input, is the kit's: claimed before the shortcuts run, it reaches the
    // key hook as a key press instead of opening a menu of the program's menu
    // bar by its mnemonic (Alt+W of "&Window" where the keymap writes the
    // buffer). The frame's accelerators still see the press first.
    static bool ClaimBoundKey(QObject* target, QKeyEvent* key)
    {
        TEditKit& kit = TEditKit::Instance();
        if (!kit.IsInCWWindow() || KitWindowOf(target) == nullptr ||
            kit.KeyFunction(key->keyCombination().toCombined()).empty())
            return false;
        key->accept();
        return true;
    }
};

TEditKit::TEditKit() : appWatch(std::make_unique<TAppWatch>())
{
    RegisterBuiltins();
    RegisterBuiltinKeymaps();
}

TEditKit::~TEditKit() = default;

void TEditKit::SetKeyHook(TKitKeyHook hook)
{
    appWatch->keyHook = std::move(hook);
    if (qApp == nullptr)
        return;
    // Removing first keeps the filter installed once.
    qApp->removeEventFilter(appWatch.get());
    if (appWatch->keyHook)
        AfxInstallAppEventFilter(appWatch.get());
}

void TEditKit::SetFocusHandler(std::function<void(TKitWindow* now)> handler)
{
    QObject::disconnect(appWatch->focusConnection);
    appWatch->focusHandler = std::move(handler);
    if (!appWatch->focusHandler || qApp == nullptr)
        return;
    appWatch->focusConnection = QObject::connect(
        qApp, &QApplication::focusChanged, appWatch.get(), [watch = appWatch.get()](QWidget*, QWidget* now) {
            if (watch->focusHandler)
                watch->focusHandler(KitWindowOf(now));
        });
}

// ---- Functions

void TEditKit::RegisterFunction(const std::string& name, std::vector<TKitArg::Kind> kinds, TKitFunction function)
{
    functions[name] = TFunctionEntry{std::move(kinds), std::move(function)};
}

bool TEditKit::HasFunction(const std::string& name) const
{
    return functions.count(name) != 0;
}

int TEditKit::LibFunctionExec(const char* text)
{
    TKitCall call;
    if (text == nullptr || !KitParseCall(text, call))
        return 0;
    return Run(call);
}

int TEditKit::LibFunctionExecArgs(const char* name, const std::vector<TKitArg>& args)
{
    if (name == nullptr || !KitIsFunctionName(name))
        return 0;
    return Run(TKitCall{name, args});
}

int TEditKit::Run(const TKitCall& call)
{
    const auto found = functions.find(call.name);
    if (found == functions.end())
        return 0;
    const std::vector<TKitArg::Kind>& kinds = found->second.kinds;
    if (found->second.anyArguments) {
        // An exported function answers its own result; the count of its
        // arguments is its caller's again when it returns.
        const TKitFunction function = found->second.function;
        const int outer = argCount;
        argCount = static_cast<int>(call.args.size());
        const int result = function(current, call.args);
        argCount = outer;
        UpdateDisplays(current);
        return result;
    }
    if (call.args.size() != kinds.size())
        return 0;
    for (std::size_t i = 0; i < kinds.size(); ++i)
        if (call.args[i].kind != kinds[i])
            return 0;
    // The function may replace itself; it runs from a copy.
    const TKitFunction function = found->second.function;
    const int done = function(current, call.args) != 0 ? 1 : 0;
    UpdateDisplays(current);
    return done;
}

// ---- Key maps

void TEditKit::RegisterKeymap(const std::string& name, TKitKeymap map)
{
    keymaps[name] = std::move(map);
}

int TEditKit::SelectKeymap(const std::string& name)
{
    if (keymaps.count(name) == 0)
        return 0;
    keymapName = name;
    return 1;
}

std::string TEditKit::KeyFunction(TKitKey key) const
{
    const auto map = keymaps.find(keymapName);
    if (map == keymaps.end())
        return {};
    const auto entry = map->second.find(key);
    if (entry != map->second.end())
        return entry->second;
    // Word completion has a key in every keymap that leaves Ctrl+Space free.
    if (key == (TKitKey(Qt::ControlModifier) | Qt::Key_Space))
        return "CompleteWord";
    const auto typeable = typeables.find(keymapName);
    return typeable != typeables.end() && KitKeys::IsTypeable(key) ? typeable->second : std::string();
}

void TEditKit::RegisterBuiltinKeymaps()
{
    const TKitKey ctrl = Qt::ControlModifier;
    const TKitKey shift = Qt::ShiftModifier;
    const TKitKey alt = Qt::AltModifier;
    RegisterKeymap("CUA", {{ctrl | Qt::Key_Z, "Undo"}, {ctrl | Qt::Key_Y, "Redo"}, {ctrl | Qt::Key_S, "Save"},
                              {ctrl | shift | Qt::Key_U, "UpperCase"}, {ctrl | shift | Qt::Key_L, "LowerCase"}});
    RegisterKeymap("Brief", {{alt | Qt::Key_U, "Undo"}, {ctrl | Qt::Key_U, "Redo"}, {alt | Qt::Key_W, "Save"},
                                {alt | Qt::Key_I, "SlideIn"}});
    SelectKeymap("CUA");
}

// ---- Menu commands

void TEditKit::SysSetMapName(const char* kitName, const char* fileName)
{
    if (kitName == nullptr)
        return;
    if (fileName == nullptr || *fileName == '\0')
        mappedNames.erase(kitName);
    else
        mappedNames[kitName] = fileName;
}

std::string TEditKit::MappedName(const char* kitName) const
{
    const auto found = mappedNames.find(kitName ? kitName : "");
    return found != mappedNames.end() ? found->second : std::string(kitName ? kitName : "");
}

int TEditKit::LoadMenu(const std::vector<std::string>& dirs)
{
    menu.clear();
    const std::string name = MappedName("cwright.mnu");
    std::vector<std::string> candidates;
    if (name.find('/') != std::string::npos)
        candidates.push_back(name);
    else
        for (const std::string& dir : dirs)
            candidates.push_back(dir + "/" + name);
    for (const std::string& path : candidates) {
        std::string text;
        if (!KitReadWholeFile(path.c_str(), text)) {
            if (errno == ENOENT)
                continue;
            DisplayMessage(("Can't read " + path + ": " + std::strerror(errno)).c_str());
            return 0;
        }
        std::string error;
        if (KitReadMenu(text, menu, &error))
            return 1;
        DisplayMessage(("Menu file " + path + " refused, " + error).c_str());
        return 0;
    }
    DisplayMessage(("Can't find the menu file " + name).c_str());
    return 0;
}

const char* TEditKit::MapMenuCommand(int id) const
{
    const auto entry = menu.find(id);
    return entry != menu.end() ? entry->second.call.c_str() : nullptr;
}

int TEditKit::MapMenuHelp(int id) const
{
    const auto entry = menu.find(id);
    return entry != menu.end() ? entry->second.help : 0;
}

int TEditKit::ExecuteMenuCommand(int id)
{
    const char* call = MapMenuCommand(id);
    return call != nullptr ? LibFunctionExec(call) : 0;
}

// ---- Windows

void TEditKit::AddWindow(TKitWindow* window)
{
    windows.push_back(window);
    TKitEditor* editor = KitEditorOf(window);
    QObject::connect(
        editor, &QsciScintilla::cursorPositionChanged, editor, [this, window](int, int) { UpdateDisplays(window); });
    if (current == nullptr)
        current = window;
}

void TEditKit::RemoveWindow(TKitWindow* window)
{
    std::erase(windows, window);
    std::erase_if(bufferData, [window](const auto& slot) { return slot.first.first == window; });
    bufferFlags.erase(window);
    std::erase_if(bookmarks, [window](const auto& mark) { return mark.second.window == window; });
    if (current == window)
        current = windows.empty() ? nullptr : windows.back();
}

void TEditKit::SetCurrent(TKitWindow* window)
{
    // The selection is the current window's: another window starts without.
    if (window != current)
        selection = TSelectionState{};
    current = window;
    UpdateDisplays(window);
}

TKitWindow* TEditKit::OpenFile(const char* path)
{
    auto* window = new TKitWindow();
    if (!window->Load(path)) {
        const std::string text = std::string("Can't open ") + (path ? path : "") + ": " + std::strerror(errno);
        delete window;
        DisplayMessage(text.c_str());
        return nullptr;
    }
    if (!HostFileWindow(window))
        return nullptr;
    DisplayMessage((std::string("File: ") + path).c_str());
    return window;
}

bool TEditKit::HostFileWindow(TKitWindow* window)
{
    const std::optional<TKitRect> rect = nextWindowRect;
    nextWindowRect.reset();
    if (!windowHost || windowHost(window) == 0) {
        delete window;
        return false;
    }
    SetCurrent(window);
    if (rect)
        WinSetRect(*rect);
    return true;
}

int TEditKit::BufCreateFile(const std::string& path, const std::string& text)
{
    if (path.empty())
        return 0;
    auto* window = new TKitWindow();
    window->SetText(text);
    window->SetFile(path.c_str());
    return HostFileWindow(window) ? 1 : 0;
}

// ---- Keys

TKitKeyPress KitKeyPressOf(const QKeyEvent* event)
{
    TKitKeyPress press;
    press.key = event->keyCombination().toCombined();
    press.text = event->text().toStdString();
    press.autoRepeat = event->isAutoRepeat();
    press.count = event->count();
    return press;
}

int KitProcessMessage(QObject* target, QEvent* event)
{
    if (event == nullptr || event->type() != QEvent::KeyPress)
        return 0;
    TKitWindow* window = KitWindowOf(target);
    if (window == nullptr)
        return 0;
    return TEditKit::Instance().ProcessKey(window, KitKeyPressOf(static_cast<QKeyEvent*>(event)));
}

int TEditKit::ProcessKey(TKitWindow* window, const TKitKeyPress& key)
{
    if (forwarding || window == nullptr)
        return 0;
    keys.push_back(TQueuedKey{window->m_hWnd, key});
    return 1;
}

void TEditKit::ProcessKeys()
{
    if (forwarding || readingKey || keys.empty())
        return;
    TQueuedKey key = std::move(keys.front());
    keys.pop_front();
    HandleKey(key);
}

void TEditKit::HandleKey(const TQueuedKey& key)
{
    const bool recorded = recording;
    TKitWindow* window = WindowOf(key.window);
    if (window == nullptr)
        return;
    const std::string function = KeyFunction(key.key.key);
    if (!function.empty()) {
        TKitWindow* before = current;
        current = window;
        keyCharacter = key.key.text.size() == 1 ? static_cast<unsigned char>(key.key.text[0]) : 0;
        lastKey = currentKey;
        currentKey = key.key.key;
        LibFunctionExec(function.c_str());
        keyCharacter = 0;
        // The function may have made another window current (a window
        // switch, a bookmark in another window): that choice stands. Only
        // when the key's window went does the window of before come back.
        if (WindowOf(key.window) == nullptr && before != nullptr && std::count(windows.begin(), windows.end(), before))
            current = before;
        window = current;
    } else {
        lastKey = currentKey;
        currentKey = key.key.key;
        Forward(window, key.key);
        window = WindowOf(key.window);
    }
    if (recorded && recording)
        macro.push_back(key.key);
    if (window != nullptr)
        UpdateDisplays(window);
}

namespace {

// Catches the key presses anywhere in the application while a command waits
// for a key of its own, and ends the wait at the first. The presses that
// the same pass of the event loop delivers after it are caught too: they
// were typed ahead. A modifier pressed alone is no key: it only changes the
// key that follows.
class TKeyWait : public QObject {
public:
    explicit TKeyWait(QEventLoop& loop) : loop(loop) {}
    std::vector<TKitKeyPress> presses;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        const bool shortcut = event->type() == QEvent::ShortcutOverride;
        if (!shortcut && event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        switch (key->key()) {
        case Qt::Key_Shift:
        case Qt::Key_Control:
        case Qt::Key_Alt:
        case Qt::Key_AltGr:
        case Qt::Key_Meta:
        case Qt::Key_Super_L:
        case Qt::Key_Super_R:
        case Qt::Key_CapsLock:
        case Qt::Key_NumLock:
            return false;
        default:
            break;
        }
        // Claimed before it reaches a shortcut of the program's menus.
        if (shortcut) {
            event->accept();
            return true;
        }
        presses.push_back(KitKeyPressOf(key));
        loop.quit();
        return true;
    }

private:
    QEventLoop& loop;
};

}  // namespace

// A key typed ahead (queued behind the command's own) comes first. Else the
// kit runs a nested event loop until a key is pressed: the key goes to the
// command, not to the keymap or the editor. Closing the window ends the
// wait with Escape.
TKitKey TEditKit::KeyGetVKey(int& character)
{
    TKitKeyPress press;
    if (!keys.empty()) {
        press = keys.front().key;
        keys.pop_front();
    } else {
        TKitEditor* editor = current != nullptr ? KitEditorOf(current) : nullptr;
        if (editor == nullptr || qApp == nullptr || readingKey) {
            character = 27;
            return KitKeys::Escape;
        }
        QEventLoop loop;
        TKeyWait wait(loop);
        const QPointer<TKitEditor> watched(editor);
        const QMetaObject::Connection gone = QObject::connect(editor, &QObject::destroyed, &loop, &QEventLoop::quit);
        AfxInstallAppEventFilter(&wait);
        readingKey = true;
        loop.exec();
        readingKey = false;
        qApp->removeEventFilter(&wait);
        QObject::disconnect(gone);
        if (wait.presses.empty() || watched.isNull()) {
            character = 27;
            return KitKeys::Escape;
        }
        press = wait.presses.front();
        // The keys typed ahead wait in the queue, before any queued later.
        for (auto ahead = wait.presses.rbegin(); ahead + 1 != wait.presses.rend(); ++ahead)
            keys.push_front(TQueuedKey{current->m_hWnd, *ahead});
    }
    character = press.text.size() == 1 ? static_cast<unsigned char>(press.text[0]) : 0;
    return press.key;
}

int TEditKit::KeyPress(TKitKey key, int character)
{
    if (current == nullptr)
        return 0;
    TKitKeyPress press;
    press.key = key;
    if (character > 0 && character < 0x80)
        press.text = std::string(1, static_cast<char>(character));
    HandleKey(TQueuedKey{current->m_hWnd, press});
    return 1;
}

void TEditKit::KeyRecord(bool on)
{
    if (on && !recording)
        macro.clear();
    recording = on;
}

int TEditKit::KeyPlayback()
{
    if (macro.empty())
        return 0;
    // A copy: a key of the macro may start a new recording.
    return PlayKeys(std::vector<TKitKeyPress>(macro));
}

int TEditKit::KeyStoreRecording(int number)
{
    if (number < 1 || number > 9 || macro.empty() || recording)
        return 0;
    storedMacros[number] = macro;
    return 1;
}

int TEditKit::KeyPlaybackStored(int number)
{
    const auto found = storedMacros.find(number);
    if (found == storedMacros.end())
        return 0;
    return PlayKeys(std::vector<TKitKeyPress>(found->second));
}

int TEditKit::PlayKeys(const std::vector<TKitKeyPress>& keysOfMacro)
{
    if (keysOfMacro.empty() || recording || playing)
        return 0;
    playing = true;
    for (const TKitKeyPress& press : keysOfMacro) {
        if (current == nullptr)
            break;
        HandleKey(TQueuedKey{current->m_hWnd, press});
    }
    playing = false;
    return 1;
}

void TEditKit::Forward(TKitWindow* window, const TKitKeyPress& key)
{
    // The key goes to the editor itself; the application's filters see it
    // again and leave it alone.
    QKeyCombination combination = QKeyCombination::fromCombined(key.key);
    QKeyEvent event(QEvent::KeyPress, combination.key(), combination.keyboardModifiers(),
        QString::fromStdString(key.text), key.autoRepeat, static_cast<quint16>(key.count));
    forwarding = true;
    QApplication::sendEvent(KitEditorOf(window), &event);
    forwarding = false;
}

void TEditKit::DropQueuedKeys()
{
    keys.clear();
}

void TEditKit::ShowCaret()
{
    if (current != nullptr)
        current->SetCaretShown(true);
}

void TEditKit::HideCaret()
{
    if (current != nullptr)
        current->SetCaretShown(false);
}

// ---- Displays

void TEditKit::SetDisplays(TKitDisplays newDisplays)
{
    displays = std::move(newDisplays);
    shown = TShown{};
}

void TEditKit::DisplayMessage(const char* text)
{
    if (text == nullptr)
        return;
    for (auto it = libraries.rbegin(); it != libraries.rend(); ++it) {
        auto display = reinterpret_cast<ZCWDISPLAYMESSAGEPROC>(dlsym(*it, "ZcwDisplayMessage"));
        if (display != nullptr && display(text) != 0)
            return;
    }
    if (displays.message)
        displays.message(text);
}

void TEditKit::UpdateDisplays(TKitWindow* window)
{
    if (window == nullptr || window != current)
        return;
    TKitEditor* editor = KitEditorOf(window);
    int line = 0;
    int index = 0;
    editor->getCursorPosition(&line, &index);
    const auto report = [](int& last, int value, const std::function<void(int)>& display) {
        if (last == value || !display)
            return;
        last = value;
        display(value);
    };
    report(shown.line, line + 1, displays.line);
    report(shown.column, index + 1, displays.column);
    report(shown.readOnly, editor->isReadOnly() ? 1 : 0, displays.readOnly);
    report(shown.overwrite, editor->overwriteMode() ? 1 : 0, displays.overwrite);
}

// ---- Libraries

int TEditKit::LibPreLoad(const char* path)
{
    if (path == nullptr)
        return -1;
    void* library = dlopen(path, RTLD_NOW);
    if (library == nullptr)
        return -1;
    if (auto attach = reinterpret_cast<ZCWATTACHKITPROC>(dlsym(library, "ZcwAttachKit"))) {
        const ZCW_KitEntries entries{sizeof(ZCW_KitEntries), BridgeExecuteMenuCommand, BridgeMapMenuCommand,
            BridgeMapMenuHelp, BridgeExecuteApiCommand, BridgeMapApiCommand};
        attach(&entries);
    }
    libraries.push_back(library);
    return static_cast<int>(libraries.size()) - 1;
}

void* TEditKit::LibProcAddress(const char* name) const
{
    for (auto it = libraries.rbegin(); it != libraries.rend(); ++it)
        if (void* entry = dlsym(*it, name))
            return entry;
    return nullptr;
}

void TEditKit::Cleanup()
{
    // The libraries stay loaded: the kernel may hold the bridge too.
    for (void* library : libraries)
        if (auto attach = reinterpret_cast<ZCWATTACHKITPROC>(dlsym(library, "ZcwAttachKit")))
            attach(nullptr);
    libraries.clear();
    DropQueuedKeys();
    SetKeyHook(nullptr);
    SetFocusHandler(nullptr);
    displays = TKitDisplays{};
    shown = TShown{};
    windowHost = nullptr;
    windowCloser = nullptr;
    prompter = nullptr;
    chooser = nullptr;
    helpHandler = nullptr;
    inKitWindow = false;
    mappedNames.clear();
    menu.clear();
    ResetModuleState();
}
