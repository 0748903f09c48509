// The Log window of the fleet intake program (see the header).
#include "intake/filogwindow.h"

#include <sys/stat.h>

#include <cctype>
#include <optional>
#include <utility>

#include "appframe/frame/framedialogs.h"
#include "editkit/kit.h"
#include "editkit/kitsearch.h"
#include "editkit/kitwindow.h"
#include "intake/fimainframe.h"
#include "kernel/capturelog.h"
#include "kernel/childproc.h"
#include "kernel/pathname.h"
#include "kernel/status.h"
#include "kernel/subsystem.h"
#include "kernel/system.h"
#include "kernel/uistrings.h"
#include "kernel/vectors.h"
#include "platform/uiids.h"
#include "resources/editorbridge/editorbridge.h"
#include "ui/msgbox.h"

namespace {

// The modification time of `path` in nanoseconds, so that two writes within
// one second differ; 0 when it has none (no such file).
long long ModificationTime(const char* path)
{
    struct stat status;
    if (::stat(path, &status) != 0)
        return 0;
    // Seconds are scaled to nanoseconds in 64 bits before the fraction is added: 5 s and 20 ns
    // give 5000000020.
    return static_cast<long long>(status.st_mtim.tv_sec) * 1000000000LL + status.st_mtim.tv_nsec;
}

// The help context type of message numbers.
constexpr int kMessageHelpType = 3;

// The Log window that the kit's macro calls reach: the active one, or none.
TFILogWindow* activeLog = nullptr;

// The kit function by which the kit's menus and keys call the program's
// macros; made once, it answers 0 while no Log window is active.
void RegisterMacroFunction()
{
    TEditKit& kit = TEditKit::Instance();
    // One test covers both functions, because they are registered together below. A Log window
    // created later finds them present and leaves them alone.
    if (kit.HasFunction("ZcwExecMacro"))
        return;
    // Neither function captures a window. Each looks up `activeLog` when it is called, so the
    // registration outlives any one Log window and follows whichever is active.
    kit.RegisterFunction("ZcwExecMacro", {TKitArg::Text}, [](TKitWindow*, const std::vector<TKitArg>& args) {
        if (activeLog == nullptr || args.empty())
            return 0;
        return activeLog->ExecMacro(args[0].text);
    });
    kit.RegisterFunction("ZrvnFIHeadlines", {}, [](TKitWindow*, const std::vector<TKitArg>&) {
        if (activeLog == nullptr)
            return 0;
        activeLog->ShowHeadlines();
        return 1;
    });
}

// The keys of the Log window's commands: each a macro of the window, or the
// headline list.
void AssignLogKeys()
{
    TEditKit& kit = TEditKit::Instance();
    const auto macro = [](const char* name) { return TKitCall{"ZcwExecMacro", {TKitArg::Str(name)}}; };
    kit.KmapAssign(KitKeys::F1, macro("MessageHelp"));
    kit.KmapAssign(KitKeys::Ctrl | KitKeys::Char('E'), macro("EditSource"));
    kit.KmapAssign(KitKeys::Ctrl | KitKeys::Char('D'), macro("AddToDictionary"));
    kit.KmapAssign(KitKeys::Ctrl | KitKeys::Char('P'), macro("PrintLog"));
    kit.KmapAssign(KitKeys::Ctrl | KitKeys::Char('H'), TKitCall{"ZrvnFIHeadlines", {}});
}

// The longest text of a headline in the headline list.
constexpr std::size_t kHeadlineText = 96;

// Looks up a bridge function by name and casts it to `F`. Nothing checks the cast, so `F` must be
// the exact signature behind that name. The lookup can come back null, which is why each caller
// tests the result before calling it.
template <class F> F BridgeEntry(const char* name)
{
    return reinterpret_cast<F>(TEditKit::Instance().LibProcAddress(name));
}

// The bridge's macro callback: the macro reaches the window registered with
// it, the active Log window.
void OnBridgeMacro(ZCW_EventRecord* event)
{
    // The context is the `this` that `Activate` put into the registration, so the cast must name
    // the same class. The macro's answer goes back through `event->result`.
    auto* window = static_cast<TFILogWindow*>(event->context);
    const auto* text = static_cast<const char*>(event->argument);
    if (window == nullptr || text == nullptr)
        return;
    event->result = window->ExecMacro(text);
}

// A null `registration` detaches the callback; `Activate(0)` relies on that.
void SetBridgeMacroCallback(const ZCW_EventRegistrationInfo* registration)
{
    if (auto set = BridgeEntry<ZCWSETEVENTCALLBACKPROC>("ZcwSetZrvnExecMacroCallback"))
        set(registration);
}

}  // namespace

BEGIN_MESSAGE_MAP(TFILogWindow, TZorvaneMDIChild)
ON_MESSAGE(WM_MDIACTIVATE, OnMDIActivate)
ON_COMMAND(ID_INTAKE_EDIT_LOG, OnCmdEditLog)
ON_COMMAND(ID_INTAKE_PURGE_LOG, OnCmdPurgeLog)
ON_UPDATE_COMMAND_UI(ID_INTAKE_EDIT_LOG, OnUpdAlways)
ON_UPDATE_COMMAND_UI(ID_INTAKE_PURGE_LOG, OnUpdAlways)
ON_COMMAND(ID_INTAKE_COPY, OnCmdCopy)
ON_UPDATE_COMMAND_UI(ID_INTAKE_COPY, OnUpdAlways)
ON_COMMAND(ID_INTAKE_MESSAGE_HELP, OnCmdMessageHelp)
ON_UPDATE_COMMAND_UI(ID_INTAKE_MESSAGE_HELP, OnUpdAlways)
ON_COMMAND(ID_INTAKE_LOG_EDIT_SOURCE, OnCmdEditSource)
ON_UPDATE_COMMAND_UI(ID_INTAKE_LOG_EDIT_SOURCE, OnUpdAlways)
ON_COMMAND(ID_INTAKE_ADD_TO_DICTIONARY, OnCmdAddToDictionary)
ON_UPDATE_COMMAND_UI(ID_INTAKE_ADD_TO_DICTIONARY, OnUpdAlways)
ON_COMMAND(ID_INTAKE_HEADLINES, OnCmdHeadlines)
ON_UPDATE_COMMAND_UI(ID_INTAKE_HEADLINES, OnUpdAlways)
ON_COMMAND(ID_INTAKE_PRINT_LOG, OnCmdPrintLog)
ON_UPDATE_COMMAND_UI(ID_INTAKE_PRINT_LOG, OnUpdAlways)
ON_COMMAND_RANGE(ID_INTAKE_HEADLINE_FIRST, ID_INTAKE_HEADLINE_LAST, OnCmdHeadline)
ON_UPDATE_COMMAND_UI_RANGE(ID_INTAKE_HEADLINE_FIRST, ID_INTAKE_HEADLINE_LAST, OnUpdHeadline)
ON_COMMAND_RANGE(ID_KIT_MARK_BRACE, ID_KIT_WRAP_PARAGRAPH, OnCmdApi)
ON_UPDATE_COMMAND_UI_RANGE(ID_KIT_MARK_BRACE, ID_KIT_WRAP_PARAGRAPH, OnUpdApi)
END_MESSAGE_MAP()

TFILogWindow::TFILogWindow(TFIMainFrame* frame) : TZorvaneMDIChild(frame), frame(frame), kit(new TKitWindow())
{
    SetTitle("Log");
    acceleratorId = IDA_INTAKE_LOG;
    contextMenuId = static_cast<int>(IDM_INTAKE_LOG_POPUP);
    SetContent(kit);
}

void TFILogWindow::OnCmdEditLog()
{
    // The frame does the opening, so the error shown is the frame's, not the log's.
    if (!frame->Edit(frame->GetLog().GetName()) && GetSystem() != nullptr)
        GetSystem()->ErrorMsg(*frame);
}

void TFILogWindow::OnCmdPurgeLog()
{
    Purge();
}

void TFILogWindow::OnUpdAlways(CCmdUI* ui)
{
    ui->Enable(TRUE);
}

void TFILogWindow::OnCmdApi(UINT id)
{
    if (kit == nullptr)
        return;
    TEditKit& editor = TEditKit::Instance();
    // The bridge call below is given only the command id. This window's kit has to be made the
    // current one first, or the command would act on whichever kit window was current before.
    editor.SetCurrent(kit);
    if (auto execute = BridgeEntry<ZCWEXECUTEAPICOMMANDPROC>("ZcwExecuteApiCommand"))
        execute(static_cast<int>(id));
    kit->Invalidate();
    editor.ProcessKeys();
}

void TFILogWindow::OnUpdApi(CCmdUI* ui)
{
    auto get = BridgeEntry<ZCWGETAPICOMMANDPROC>("ZcwGetApiCommand");
    char buffer[4] = {};
    // Only the return value counts here: nonzero means the bridge knows the command. The text it
    // may put in `buffer` is not used.
    const bool known = get != nullptr && get(static_cast<int>(ui->m_nID), buffer, 2) != 0;
    ui->Enable(kit != nullptr && known ? TRUE : FALSE);
}

String TFILogWindow::GetRestoreName()
{
    return GetWindowDescription();
}

int TFILogWindow::AfterCreate()
{
    if (TZorvaneMDIChild::AfterCreate() <= 0)
        return 0;
    // The first load needs none of the registration below: `LoadDone` calls `ExecMacro` directly,
    // so colours and headlines are there before any key or kit function exists.
    Load(false);
    kit->MoveCursor(1, 1);
    RegisterMacroFunction();
    AssignLogKeys();
    // The kit reports a right click in its own client coordinates. The cursor must therefore move
    // before `ClientToScreen` changes `point` in place for the menu. The base class method is
    // called directly, because this class's `ContextMenu` expects screen coordinates and would
    // convert and move the cursor again.
    kit->SetContextMenuHandler([this](CPoint point) {
        kit->MoveCursorToPoint(point);
        kit->ClientToScreen(&point);
        TZorvaneMDIChild::ContextMenu(this, point);
        return true;
    });
    return 1;
}

int TFILogWindow::CanClose()
{
    // While a project is open and its windows are not being closed by the frame,
    // `HideInsteadOfClose` hides the window and answers 1, and the 0 returned here stops the
    // close. Otherwise the base class decides.
    return frame->HideInsteadOfClose(*this) ? 0 : TZorvaneMDIChild::CanClose();
}

void TFILogWindow::BeforeDestroy()
{
    // The frame drops its pointer first, so that `MakeWindows` can create a new Log window later.
    // `Activate(0)` then clears `activeLog` and the bridge callback, both of which would otherwise
    // keep pointing at a destroyed window.
    frame->ForgetWindow(this);
    Activate(0);
    TZorvaneMDIChild::BeforeDestroy();
}

LRESULT TFILogWindow::OnMDIActivate(WPARAM, LPARAM activated)
{
    // Windows sends this message both to the child losing activation and to the one gaining it,
    // with the gaining window's handle in the second parameter. Comparing that handle with our own
    // tells the two cases apart.
    const bool active = reinterpret_cast<HWND>(activated) == m_hWnd;
    if (active)
        frame->ShowMenuOf(GetType());
    Activate(active ? 1 : 0);
    return 0;
}

void TFILogWindow::ContextMenu(CWnd*, CPoint point)
{
    // The flag turns away a second request that arrives while the base class call below is still
    // running.
    if (kit == nullptr || inContextMenu)
        return;
    inContextMenu = true;
    // Windows passes (-1, -1) when the menu was asked for from the keyboard. There is no mouse
    // position then, so the caret's is used.
    const bool fromKeyboard = point.x == -1 && point.y == -1;
    if (fromKeyboard) {
        point = kit->CaretPoint();
        kit->ClientToScreen(&point);
    } else {
        // A copy is converted for the cursor, because `point` must stay in screen coordinates for
        // the menu.
        CPoint inKit = point;
        kit->ScreenToClient(&inKit);
        kit->MoveCursorToPoint(inKit);
    }
    TZorvaneMDIChild::ContextMenu(this, point);
    inContextMenu = false;
}

void TFILogWindow::OnCmdCopy()
{
    if (kit != nullptr)
        kit->CopySelection();
}

void TFILogWindow::OnCmdMessageHelp()
{
    ExecMacro("MessageHelp");
}

void TFILogWindow::OnCmdEditSource()
{
    ExecMacro("EditSource");
}

void TFILogWindow::OnCmdAddToDictionary()
{
    ExecMacro("AddToDictionary");
}

void TFILogWindow::OnCmdHeadlines()
{
    ShowHeadlines();
}

void TFILogWindow::OnCmdPrintLog()
{
    ExecMacro("PrintLog");
}

void TFILogWindow::ShowHeadlines()
{
    if (kit == nullptr)
        return;
    CMenu menu;
    if (!menu.CreatePopupMenu())
        return;
    listed.clear();
    // Both ends of the id range are usable, hence the + 1: ids 100 to 109 would give room for 10
    // entries. Further headlines are left out.
    const std::size_t room = ID_INTAKE_HEADLINE_LAST - ID_INTAKE_HEADLINE_FIRST + 1;
    for (int line : headlines) {
        if (listed.size() == room)
            break;
        std::string text = LineOf(line);
        if (text.empty())
            continue;
        // The cut comes before the '&' doubling below, so it can't split a doubled pair. A line of
        // 120 characters becomes 96 plus the three dots.
        if (text.size() > kHeadlineText)
            text = text.substr(0, kHeadlineText) + "...";
        // A '&' of the log is shown, not taken for a mnemonic.
        for (std::size_t at = text.find('&'); at != std::string::npos; at = text.find('&', at + 2))
            text.insert(at, 1, '&');
        // The id is taken before the line is pushed, so entry k has the id first + k and stands at
        // `listed[k]`, which is how `OnCmdHeadline` finds it again.
        menu.AppendMenu(MF_STRING, ID_INTAKE_HEADLINE_FIRST + static_cast<UINT>(listed.size()), text.c_str());
        listed.push_back(line);
    }
    if (listed.empty())
        return;
    CPoint at = kit->CaretPoint();
    kit->ClientToScreen(&at);
    // This window owns the menu, so the choice arrives as a command in the headline range and is
    // handled by `OnCmdHeadline`. `listed` must stay as it is until then.
    menu.TrackPopupMenu(0, at.x, at.y, this);
}

void TFILogWindow::OnCmdHeadline(UINT id)
{
    const std::size_t entry = id - ID_INTAKE_HEADLINE_FIRST;
    if (kit == nullptr || entry >= listed.size())
        return;
    kit->MoveCursor(listed[entry], 1);
    kit->SetFocus();
}

void TFILogWindow::OnUpdHeadline(CCmdUI* ui)
{
    ui->Enable(ui->m_nID - ID_INTAKE_HEADLINE_FIRST < listed.size() ? TRUE : FALSE);
}

std::string TFILogWindow::PrintName() const
{
    // The frame names the log after the project, so a log "fleet.log" is printed to "fleet.pdf" in
    // the same folder.
    TPathname name(frame->GetLog().GetName());
    name.Ext(".pdf");
    return static_cast<const char*>(name.Path());
}

int TFILogWindow::PrintLog()
{
    if (kit == nullptr)
        return 0;
    const std::string path = PrintName();
    // A print replaces its PDF file as a save over a file does: asked.
    if (TPathname(path.c_str()).Exists()) {
        TSystem* system = frame->GetSystem();
        ESP warning;
        warning.Fail(ESP_WILL_OVERWRITE_FILE, path.c_str());
        // With no system there is nobody to ask, and the existing file is kept just as when the
        // user declines.
        if (system == nullptr || !system->WarningMsg(warning))
            return 0;
    }
    ColorLines(-1, -1);
    if (!kit->PrintToPdf(path)) {
        AfxMessageBox(("The log could not be printed to \"" + path + "\".").c_str(), MB_OK | MB_ICONWARNING);
        return 0;
    }
    AfxMessageBox(("The log was printed to \"" + path + "\".").c_str(), MB_OK | MB_ICONINFORMATION);
    return 1;
}

void TFILogWindow::Activate(int flag)
{
    // Both branches test `activeLog`, so repeated calls change nothing. A window that does not
    // hold the macro calls can't release them either: if another Log window has already taken
    // over, a late `Activate(0)` from the old one has no effect.
    if (flag && activeLog != this) {
        frame->SetInCw(1);
        const ZCW_EventRegistrationInfo macro{OnBridgeMacro, this};
        SetBridgeMacroCallback(&macro);
        activeLog = this;
        TEditKit::Instance().SetCurrent(kit);
        kit->SetFocus();
    } else if (!flag && activeLog == this) {
        frame->SetInCw(0);
        SetBridgeMacroCallback(nullptr);
        activeLog = nullptr;
    }
}

int TFILogWindow::IsActiveLog() const
{
    return activeLog == this ? 1 : 0;
}

std::string TFILogWindow::LineOf(int line)
{
    return kit != nullptr ? kit->LineText(line) : std::string();
}

void TFILogWindow::Load(bool cursorAtEnd)
{
    if (kit == nullptr)
        return;
    const char* path = frame->GetLog().GetName();
    // The time is read before the contents. If the log is written to in between, the stored time
    // is the older one and the next `Refresh` loads again.
    const long long time = ModificationTime(path);
    // The buffer is made writable only while its text is replaced; both the loaded and the emptied
    // case pass the line that makes it read-only again.
    kit->SetBufferReadOnly(false);
    // A missing log is an empty buffer.
    if (time == 0 || !kit->Load(path))
        kit->SetText("");
    kit->SetBufferReadOnly(true);
    loadedTime = time == 0 ? -1 : time;
    if (cursorAtEnd)
        kit->MoveCursor(kit->LineCount(), 1);
    LoadDone();
}

void TFILogWindow::LoadDone()
{
    ColorLines(1, -1);
    // `ParseMacro` splits at the first ':', so the pattern is "^[^ \t]". It needs one character
    // that is neither blank nor tab, so an empty line is no headline.
    ExecMacro("Grep:^[^ \t]");
}

void TFILogWindow::Refresh()
{
    const long long time = ModificationTime(frame->GetLog().GetName());
    // Any difference counts, not just a later time, so a log replaced by an older copy is loaded
    // too.
    if (time == 0 || time != loadedTime)
        Load(true);
    TZorvaneMDIChild::Refresh();
}

void TFILogWindow::Purge()
{
    TCaptureLogfile& log = frame->GetLog();
    if (!log.Delete() && GetSystem() != nullptr)
        GetSystem()->ErrorMsg(log);
    // The error is cleared whether or not the deletion worked, so that it does not linger in the
    // log object shared with the frame. `Refresh` below then finds no file and empties the buffer;
    // if the file is still there unchanged, the text stays.
    log.ClearError();
    if (kit != nullptr)
        kit->MoveCursor(1, 1);
    Refresh();
}

void TFILogWindow::ColorLines(int first, int last)
{
    if (kit == nullptr)
        return;
    if (first < 0)
        first = 1;
    if (last < 0)
        last = kit->LineCount();
    const auto lineOf = [this](int line) { return LineOf(line); };
    for (const TLogColourRun& run : FILog::ColourLines(lineOf, first, last)) {
        TKitColour colour = TKitColour::Text;
        switch (run.colour) {
        case TLogColour::Keep:
            // This continues the loop, not the switch: the line is passed over and keeps the
            // colour it has.
            continue;
        case TLogColour::Text:
            colour = TKitColour::Text;
            break;
        case TLogColour::Comments:
            colour = TKitColour::Comments;
            break;
        case TLogColour::Alternate5:
            colour = TKitColour::Alternate5;
            break;
        case TLogColour::Alternate6:
            colour = TKitColour::Alternate6;
            break;
        case TLogColour::Alternate9:
            colour = TKitColour::Alternate9;
            break;
        }
        kit->ColourLine(run.line, run.length, colour);
    }
}

int TFILogWindow::Grep(const std::string& pattern)
{
    // The old list goes first, so a pattern that gives no result leaves no headlines behind. A
    // valid pattern without matches also leaves the list empty but answers 1.
    headlines.clear();
    const int count = kit != nullptr ? kit->LineCount() : 0;
    std::optional<std::vector<int>> found = KitGrepLines([this](int line) { return LineOf(line); }, count, pattern, 0);
    if (!found)
        return 0;
    headlines = std::move(*found);
    return 1;
}

int TFILogWindow::ExecMacro(const std::string& argument)
{
    const FILog::MacroCall call = FILog::ParseMacro(argument);
    if (call.name == "Grep") {
        // Grep recolours the whole log before searching. Without a parameter that is all it does,
        // and the headlines stay as they were.
        ColorLines(-1, -1);
        return call.hasParameter ? Grep(call.parameter) : 1;
    }
    if (call.name == "EditSource")
        return EditSource(call);
    if (call.name == "MessageHelp")
        return MessageHelp();
    if (call.name == "AddToDictionary")
        return AddToDictionary(call);
    if (call.name == "PrintLog")
        return PrintLog();
    AfxMessageBox(("Bad parameter for ZcwExecMacro():  " + argument).c_str(), MB_OK);
    return 0;
}

int TFILogWindow::EditSource(const FILog::MacroCall& call)
{
    if (kit == nullptr)
        return 0;
    const FILog::SourcePlace place = FILog::FindSource([this](int line) { return LineOf(line); }, kit->CursorLine());
    if (!place.found)
        return 0;
    TSystem* system = GetSystem();
    if (!call.hasParameter) {
        TKitWindow* window = TEditKit::Instance().OpenFile(place.file.c_str());
        if (window == nullptr)
            return 0;
        window->MoveCursor(place.line, 1);
        return 1;
    }
    TArgv words;
    for (const std::string& word : FILog::EditCommand(call.parameter, place.file, place.line))
        words.Add(word.c_str());
    if (words.Argc() == 0)
        return 0;
    TChildProc child;
    child.ForTheUser(1);
    if (!child.Exec(words, 0, nullptr)) {
        if (system != nullptr)
            system->ErrorMsg(child);
        return 0;
    }
    return 1;
}

int TFILogWindow::MessageHelp()
{
    if (kit == nullptr)
        return 0;
    const int number = FILog::FindMessageNumber([this](int line) { return LineOf(line); }, kit->CursorLine());
    TSystem* system = GetSystem();
    // 0 means that the cursor is on no numbered entry, so no help is opened.
    if (number <= 0 || system == nullptr)
        return 0;
    TESPSubSystem* texts = system->GetESPSubSystem(1);
    return system->HelpDisplay(kMessageHelpType, number, texts != nullptr ? texts->GetHelpfile() : nullptr);
}

std::string TFILogWindow::WordAtCursor()
{
    const std::string text = LineOf(kit->CursorLine());
    // The kit counts columns from 1, the string from 0. In "class Fleet_1;" column 9 gives index
    // 8; the loops below widen that to 6 up to 13, and the word is "Fleet_1". `kit` is not tested
    // here, so the caller must have done so.
    size_t at = static_cast<size_t>(kit->CursorColumn() - 1);
    // The cast matters: `isalnum` is undefined for negative values, which a plain `char` above 127
    // can have.
    const auto isWord = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
    if (at >= text.size() || !isWord(text[at]))
        return {};
    size_t begin = at;
    while (begin > 0 && isWord(text[begin - 1]))
        --begin;
    while (at < text.size() && isWord(text[at]))
        ++at;
    return text.substr(begin, at - begin);
}

int TFILogWindow::AddToDictionary(const FILog::MacroCall& call)
{
    TSystem* system = GetSystem();
    if (kit == nullptr || system == nullptr)
        return 0;
    const FILog::Dictionary dictionary = FILog::DictionaryOf(call);
    const std::string word = WordAtCursor();
    // An unknown dictionary name, or a cursor that is not on a word, ends here without a message.
    if (dictionary == FILog::Dictionary::None || word.empty())
        return 0;
    TProfile* profile = nullptr;
    int caption = 0;
    switch (dictionary) {
    case FILog::Dictionary::Project:
        profile = system->GetProjectProfile();
        caption = static_cast<int>(IDS_PROJECT_DICTIONARY);
        break;
    case FILog::Dictionary::System:
        profile = system->GetSystemProfile();
        caption = static_cast<int>(IDS_SYSTEM_DICTIONARY);
        break;
    case FILog::Dictionary::User:
        profile = system->GetUserProfile(0);
        caption = static_cast<int>(IDS_USER_DICTIONARY);
        break;
    case FILog::Dictionary::None:
        break;
    }
    FrameDialogs().captureDict(this, profile, caption, word.c_str());
    // The answer 1 says that the dialog was run, not that the word was added.
    return 1;
}

int TFILogWindow::FindFile(const std::string& path)
{
    if (kit == nullptr)
        return 0;
    // Lines count from 1, so a result of 0 can stand for "no such section" and fail the condition.
    if (const int line = FILog::FindFileLine([this](int at) { return LineOf(at); }, kit->LineCount(), path)) {
        kit->MoveCursor(line, 1);
        return 1;
    }
    TEditKit::Instance().DisplayMessage("File not found.");
    return 0;
}
