/*
 * Puts a status before the user as a modal message, a log line or both, and asks for single lines
 * of text. The registered dialog builds a TESPMessageDialog on the stack, and its constructor runs
 * the whole course: Decide settles showing and logging, DoModal asks, AppendToLog writes and
 * Finish stores the answer. That answer travels back in the caller's status, not in the result of
 * DoModal. Texts come from a copy taken on entry, because a button may have cleared the caller's
 * status before the log line is written.
 */
#include "appframe/dialogs/espdialog.h"

#include <fstream>
#include <sstream>

#include "appframe/app/appmodule.h"
#include "appframe/dialogs/ddx.h"
#include "appframe/dialogs/dialogfonts.h"
#include "kernel/childproc.h"
#include "kernel/espoptions.h"
#include "kernel/fmtbuf.h"
#include "kernel/profile.h"
#include "kernel/subsystem.h"
#include "kernel/system.h"
#include "kernel/timestamp.h"
#include "kernel/uistrings.h"
#include "kernel/vectors.h"
#include "ui/statictext.h"
#include "ui/winapp.h"

namespace {

// The templates of the three modes, and the controls they share.
constexpr int kTemplates[] = {139, 140, 141};
constexpr int kIconControl = 100;
constexpr int kHeaderControl = 101;
constexpr int kBodyControl = 102;
constexpr int kOptionsButton = 104;
constexpr int kQuestionLine = 105;
constexpr int kNoButton = 7;
constexpr int kYesButton = 6;

// Section of the per-status warning levels, and the format of the log's time.
constexpr const char* kESPOptionsSection = "ESP Options";
constexpr short kLogTimeFormat = kFmtShortDate | kFmtTime;
constexpr int kLogTimeSize = 60;

// Built on the first call, so a sheet can be installed even during static initialisation. Until
// then the function object is empty, which OnOptions tests for.
TESPMessageDialog::TOptionsSheet& OptionsSheet()
{
    static TESPMessageDialog::TOptionsSheet sheet;
    return sheet;
}

// Gives the focus back to the window that had it when it still exists. The
// handle is kept, not the window: the message may close that window.
class TFocusKeeper {
public:
    TFocusKeeper()
    {
        CWnd* window = CWnd::GetFocus();
        focus = window != nullptr ? window->GetSafeHwnd() : nullptr;
    }
    ~TFocusKeeper()
    {
        if (CWnd* window = CWnd::FromHandle(focus))
            window->SetFocus();
    }
    TFocusKeeper(const TFocusKeeper&) = delete;
    TFocusKeeper& operator=(const TFocusKeeper&) = delete;

private:
    HWND focus = nullptr;
};

}  // namespace

// --- TZorvaneESPDialog ----------------------------------------------------------

CWnd* TZorvaneESPDialog::GetParentWindow()
{
    return AfxGetMainWnd();
}

void TZorvaneESPDialog::Show(ESP& status, int mode)
{
    // Declared before the dialog and so destroyed after it: the focus goes back once the message
    // object is gone. No further call is needed, as the dialog's constructor does the work.
    TFocusKeeper focus;
    TESPMessageDialog dialog(GetParentWindow(), system, &status, mode);
}

int TZorvaneESPDialog::ErrorMsg(ESP& status)
{
    if (status.Status() == ESP_CANCELED)
        InfoMsg(status);
    else
        Show(status, TESPMessageDialog::ModeError);
    return 0;
}

void TZorvaneESPDialog::InfoMsg(ESP& status)
{
    Show(status, TESPMessageDialog::ModeInfo);
}

int TZorvaneESPDialog::WarningMsg(ESP& status)
{
    Show(status, TESPMessageDialog::ModeWarning);
    return status.Status() == 0 ? 1 : 0;
}

int TZorvaneESPDialog::InputString(const char* prompt, String& value, const char* historyName)
{
    TFocusKeeper focus;
    std::unique_ptr<TInputDialog> dialog;
    // With a history name the text in `value` is not offered, and the dialog starts from the
    // history's first entry instead. The type of the last argument picks the constructor.
    if (historyName != nullptr)
        dialog = std::make_unique<TInputDialog>(GetParentWindow(), system, prompt, system->GetHistory(historyName));
    else
        dialog = std::make_unique<TInputDialog>(GetParentWindow(), system, prompt, value.c_str());
    if (dialog->DoModal() != IDOK)
        return 0;
    value = dialog->GetValue();
    return 1;
}

TESPDialog* CreateZorvaneESPDialog(TSystem* system)
{
    return new TZorvaneESPDialog(system);
}

TZorvaneESPDialog* RegisterZorvaneESPDialog(TSystem* system)
{
    auto* dialog = new TZorvaneESPDialog(system);
    system->SetESPDialog(dialog);
    return dialog;
}

void UnregisterZorvaneESPDialog(TSystem* system)
{
    // The cast gives null both when nothing is registered and when another kind of dialog is, so
    // neither is touched. The system lets go of the pointer before the object is deleted.
    auto* ours = dynamic_cast<TZorvaneESPDialog*>(system->GetESPDialog());
    if (ours == nullptr)
        return;
    system->SetESPDialog(nullptr);
    delete ours;
}

// --- TESPMessageDialog ------------------------------------------------------------

BEGIN_MESSAGE_MAP(TESPMessageDialog, TZorvaneDialog)
ON_BN_CLICKED(kYesButton, OnOK)
ON_BN_CLICKED(kNoButton, OnNo)
ON_BN_CLICKED(kOptionsButton, OnOptions)
END_MESSAGE_MAP()

TESPMessageDialog::TOptionsSheet TESPMessageDialog::SetOptionsSheet(TOptionsSheet sheet)
{
    TOptionsSheet previous = std::move(OptionsSheet());
    OptionsSheet() = std::move(sheet);
    return previous;
}

// `mode` must be 0, 1 or 2. It picks the template here, before Decide may change it, so a warning
// raised to an error still uses template 140. `message` must outlive the object, which writes the
// answer through that pointer.
TESPMessageDialog::TESPMessageDialog(CWnd* parent, TSystem* system, ESP* message, int mode)
    : TZorvaneDialog(parent, system, kTemplates[mode], 0), mode(mode), message(message), original(*message),
      options(system->GetESPOptions(1))
{
    overview = 0;
    Decide();
    // The options sheet can change LogToFile while the message is open, and such a change
    // overrides Decide: going from 0 to 1 logs this message too. Without a change, a message that
    // Decide kept out of the log stays out.
    int logBefore = options->LogToFile;
    if (shown)
        DoModal();
    if (options->LogToFile != logBefore)
        logged = options->LogToFile != 0;
    if (logged)
        AppendToLog();
    // Does nothing after a button has stored its answer. For a message that was not shown it
    // clears the status, so a suppressed warning makes WarningMsg return 1.
    Finish(0);
}

TESPMessageDialog::~TESPMessageDialog()
{
    DestroyWindow();
}

void TESPMessageDialog::Decide()
{
    // The levels below can only take away from these two defaults. Log hides the message but does
    // not switch logging on, so with LogToFile at 0 the message is neither shown nor logged.
    shown = options->QuietMode == 0;
    logged = options->LogToFile != 0;
    if (mode == ModeWarning) {
        ApplyWarningLevel();
    } else if (mode == ModeInfo) {
        int level = options->InfoLevel();
        if (level == INFOLEVEL_IGNORE)
            shown = logged = 0;
        else if (level == INFOLEVEL_LOG)
            shown = 0;
    }
}

// A change of `mode` here also changes the header and the icon, which are looked up by it later,
// so this must run before GetHeader is first called.
void TESPMessageDialog::ApplyWarningLevel()
{
    int level = options->QuietMode ? QuietWarningLevel() : options->WarningLevel();
    switch (level) {
    case WARNINGLEVEL_IGNORE:
        shown = logged = 0;
        break;
    case WARNINGLEVEL_LOG:
        shown = 0;
        break;
    case WARNINGLEVEL_CONFIRM:
        // Shown (outside quiet mode) and treated as an error, in the warning's
        // own template.
        mode = ModeError;
        break;
    default:
        break;
    }
}

// A warning without a level of its own is a warning in quiet mode too: it is
// logged under its own header and the run goes on as if answered Yes. Only a
// level Confirm stored for its status makes it an error.
int TESPMessageDialog::QuietWarningLevel()
{
    TProfile* profile = GetSystem()->GetUserProfile(1);
    if (profile == nullptr)
        return WARNINGLEVEL_LOG;
    char text[256] = "";
    std::string key = std::to_string(original.Status());
    profile->GetString(kESPOptionsSection, key.c_str(), text, sizeof text, "");
    int level = WARNINGLEVEL_LOG;
    if (text[0] == '\0' || !profile->MapEnum(ENUMLIST_WARNINGLEVEL, text, level)) {
        // The lookup may have left an error in the profile; it is cleared so that falling back to
        // Log leaves no failure behind.
        profile->ClearError();
        return WARNINGLEVEL_LOG;
    }
    return level;
}

String& TESPMessageDialog::GetHeader()
{
    // An empty header has not been made yet. The string id is IDS_ERROR plus the mode, so the
    // three strings must keep consecutive ids in the order of Mode. Status 12 in mode 1 gives
    // "Warning #12" from the fallback.
    if (header.Length() == 0) {
        static const char* const kFallbacks[] = {"Error #%u", "Warning #%u", "Info #%u"};
        String format = GetSystem()->UIStringOr(static_cast<int>(IDS_ERROR) + mode, kFallbacks[mode]);
        TFmtBuf text;
        text.Printf(format, static_cast<unsigned>(original.Status()));
        header = text.Str();
    }
    return header;
}

String& TESPMessageDialog::GetBody()
{
    if (body.Length() > 0)
        return body;
    TSystem* system = GetSystem();
    // A library that does not load must not leave its failure in the system.
    ESP before(*system);
    TESPSubSystem* texts = system->GetESPSubSystem(1);
    if (texts == nullptr) {
        static_cast<ESP&>(*system) = before;
        const char* location = original.LocMsg();
        const char* diagnostic = original.DiagMsg();
        if (location != nullptr && *location != '\0')
            body = String("Loc=") + location;
        if (diagnostic != nullptr && *diagnostic != '\0') {
            // The separator follows a location only: "Loc=a; Diag=b" with both, "Diag=b" with the
            // diagnostic alone. With neither, the body stays empty and is built again on the next
            // call.
            if (body.Length() > 0)
                body += "; ";
            body += String("Diag=") + diagnostic;
        }
        return body;
    }
    std::ostringstream text;
    texts->PrintStatus(text, original);
    body = text.str().c_str();
    return body;
}

void TESPMessageDialog::Finish(int status)
{
    // The first answer wins. Without this guard the constructor's closing Finish(0) would wipe out
    // the ESP_CANCELED that OnNo stored.
    if (finished)
        return;
    finished = 1;
    message->ClearError();
    if (status != 0)
        message->Fail(status);
}

void TESPMessageDialog::AppendToLog()
{
    const char* name = options->LogFile.c_str();
    if (name == nullptr || *name == '\0')
        return;
    std::ofstream log(name, std::ios::app);
    if (!log)
        return;
    char time[kLogTimeSize] = "";
    TTimestamp now;
    now.Format(time, sizeof time, TIntlInfo(), kLogTimeFormat);
    log << time << ';' << GetHeader().c_str() << ';' << GetBody().c_str() << '\n';
}

ULONG32 TESPMessageDialog::GetHelpContextId()
{
    return static_cast<ULONG32>(original.Status());
}

THelpfile* TESPMessageDialog::GetHelpfile() const
{
    TESPSubSystem* texts = GetSystem() != nullptr ? GetSystem()->GetESPSubSystem(0) : nullptr;
    return texts != nullptr ? texts->GetHelpfile() : nullptr;
}

BOOL TESPMessageDialog::OnInitDialog()
{
    TZorvaneDialog::OnInitDialog();
    CWnd* main = AfxGetMainWnd();
    if (main != nullptr && main != this)
        SetWindowText(main->GetWindowText().c_str());
    else
        SetWindowText(GetSystem()->UIStringOr(static_cast<int>(IDS_ZORVANE), "Zorvane"));
    SetIcon();
    // Disabling the button also turns off Esc and the close box, because OnCancel checks its
    // state.
    if (mode != ModeInfo && !options->IsBatchMode())
        EnableChild(IDCANCEL, 0);
    SetDlgItemText(kHeaderControl, GetHeader());
    SetDlgItemText(kBodyControl, GetBody());
    BoldQuestionLine();
    return TRUE;
}

void TESPMessageDialog::SetIcon()
{
    // By mode: error, warning, information.
    static const char* const kIcons[] = {IDI_EXCLAMATION, IDI_QUESTION, IDI_ASTERISK};
    if (auto* picture = dynamic_cast<CStatic*>(GetDlgItem(kIconControl)))
        picture->SetIcon(CWinApp::LoadStandardIcon(kIcons[mode]));
}

void TESPMessageDialog::BoldQuestionLine()
{
    ShowInBold(GetDlgItem(kQuestionLine), boldFont);
}

void TESPMessageDialog::OnOK()
{
    Finish(0);
    EndDialog(IDOK);
}

void TESPMessageDialog::OnNo()
{
    // The dialog still ends with IDOK: the constructor ignores that result, and the refusal is
    // carried by the message's status.
    Finish(ESP_CANCELED);
    EndDialog(IDOK);
}

void TESPMessageDialog::OnCancel()
{
    if (mode == ModeInfo) {
        OnOK();
        return;
    }
    // Esc and the window's close box do nothing while Cancel is disabled.
    CWnd* cancel = GetDlgItem(IDCANCEL);
    if (cancel != nullptr && !cancel->IsWindowEnabled())
        return;
    if (options->IsBatchMode())
        options->StopBatch();
    OnNo();
}

void TESPMessageDialog::OnOptions()
{
    // The sheet gets the same options object that the constructor compares after DoModal, which is
    // how a new LogToFile is noticed.
    if (OptionsSheet())
        OptionsSheet()(this, GetSystem(), options, options->IsBatchMode() ? 16 : 0);
}

// --- TInputDialog -------------------------------------------------------------------

namespace {

constexpr int kInputDialog = 103;
constexpr int kPromptControl = 100;
constexpr int kEditControl = 101;
constexpr int kHistoryControl = 102;

}  // namespace

TInputDialog::TInputDialog(CWnd* parent, TSystem* system, const char* prompt, const char* value)
    : TZorvaneDialog(parent, system, kInputDialog, 0), value(value ? value : ""), prompt(prompt ? prompt : "")
{}

// `historyMode` is set even for a null or empty history, so the combo box is used and starts
// empty. The pointer is kept for the data exchange, so the history must outlive the dialog.
TInputDialog::TInputDialog(CWnd* parent, TSystem* system, const char* prompt, TArgv* history)
    : TZorvaneDialog(parent, system, kInputDialog, 0), prompt(prompt ? prompt : ""), history(history), historyMode(1)
{
    if (history != nullptr && history->Argc() > 0)
        value = (*history)[0];
}

TInputDialog::~TInputDialog()
{
    DestroyWindow();
    PeekMessageLoop();
}

void TInputDialog::DoDataExchange(CDataExchange* pDX)
{
    // Must address the same control that OnInitDialog shows, since the other one is disabled and
    // takes no answer.
    if (historyMode) {
        TDataExchange dx(pDX, GetSystem());
        DDX_CBStringWithHistory(dx, kHistoryControl, value, history, 1);
    } else {
        DDX_Text(pDX, kEditControl, value);
    }
}

BOOL TInputDialog::OnInitDialog()
{
    TZorvaneDialog::OnInitDialog();
    int active = historyMode ? kHistoryControl : kEditControl;
    int other = historyMode ? kEditControl : kHistoryControl;
    EnableChild(active, 1);
    ShowChild(active, SW_SHOW);
    EnableChild(other, 0);
    ShowChild(other, SW_HIDE);
    SetDlgItemText(kPromptControl, prompt);
    return TRUE;
}
