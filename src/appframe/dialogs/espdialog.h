// The message dialog of the suite: how errors, warnings, information and
// one-line questions reach the user.
//
// `TZorvaneESPDialog` is the system's registered `TESPDialog`
// (`RegisterZorvaneESPDialog` installs it at start-up). Each message is one
// `TESPMessageDialog`, which does all its work in its constructor:
//   - it decides from the message options whether the message is shown at all
//     (quiet mode, the information and warning levels, and in quiet mode a
//     warning's own level from section "ESP Options" of the profile, keyed by
//     its status number) and whether it is logged;
//   - shows it modally over the main window (template 139 error, 140 warning
//     with Yes and No, 141 information), with "Details" exactly for statuses
//     that the message library's help map knows;
//   - appends "time;header;body" to the message log when logging is on (a
//     change made through "&Options..." while it is open counts for this
//     message already);
//   - leaves the message cleared, or failed with status 1024 when the user
//     answered No or Cancel.
// Cancel is there for errors and warnings only while a batch runs, and then
// stops the batch at its next failure (the batch's error level becomes 0).
//
// `TInputDialog` asks for one line of text, in an edit or over a history.
//
// Everything runs on the user-interface thread and returns once the user has
// answered.
#pragma once

#include <functional>
#include <memory>

#include "appframe/dialogs/dialogbase.h"
#include "kernel/esp.h"
#include "kernel/string.h"
#include "ui/gdiobjects.h"

class TArgv;
class TESPOptions;
class TSystem;

class TZorvaneESPDialog : public TESPDialog {
public:
    explicit TZorvaneESPDialog(TSystem* system) : system(system) {}

    // A status 1024 is shown as information; answers 0.
    int ErrorMsg(ESP& status) override;
    void InfoMsg(ESP& status) override;
    // 1 with `value` set when the user confirmed; 0 leaves `value` alone.
    int InputString(const char* prompt, String& value, const char* historyName) override;
    // 1 when the message carries no failure afterwards (the user answered
    // Yes, or the warning was not shown).
    int WarningMsg(ESP& status) override;

private:
    // The main window of the program, or null.
    static CWnd* GetParentWindow();
    // Shows one message in `mode`, giving the focus back afterwards.
    void Show(ESP& status, int mode);

    TSystem* system;
};

// Makes a `TZorvaneESPDialog` for `system` and registers it as the system's
// message dialog. `UnregisterZorvaneESPDialog` takes it back and deletes it
// (another dialog registered since stays).
TZorvaneESPDialog* RegisterZorvaneESPDialog(TSystem* system);
void UnregisterZorvaneESPDialog(TSystem* system);

class TESPMessageDialog : public TZorvaneDialog {
public:
    enum Mode { ModeError = 0, ModeWarning = 1, ModeInfo = 2 };

    // Decides, shows, logs and finishes the message (see the file comment).
    TESPMessageDialog(CWnd* parent, TSystem* system, ESP* message, int mode);
    ~TESPMessageDialog() override;

    // The header "Error #n", "Warning #n" or "Info #n", made on first use.
    String& GetHeader();
    // The message library's text of the message, or "Loc=...; Diag=..."
    // without the library; made on first use.
    String& GetBody();
    // The first call clears the message and, with a non-zero `status`, fails
    // it with that status; later calls do nothing.
    void Finish(int status);

    int GetMode() const { return mode; }
    // Whether the message was shown, and logged.
    int WasShown() const { return shown; }
    int WasLogged() const { return logged; }

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnNo();
    void OnOptions();

    // Help: the message's topic in the message library's help file.
    ULONG32 GetHelpContextId() override;
    int GetHelpContextType() override { return 3; }
    THelpfile* GetHelpfile() const override;

    // Runs the message-options sheet over `options` for "&Options..." with
    // `parent` as its parent and `flags` (16 during a batch, else 0); the
    // options sheets install it. Without one the button does nothing.
    using TOptionsSheet = std::function<int(CWnd* parent, TSystem* system, TESPOptions* options, int flags)>;
    static TOptionsSheet SetOptionsSheet(TOptionsSheet sheet);

protected:
    DECLARE_MESSAGE_MAP()

private:
    void Decide();
    void ApplyWarningLevel();
    // The warning level of the message's own status in quiet mode (Log when
    // the profile has none for it).
    int QuietWarningLevel();
    void AppendToLog();
    void SetIcon();
    void BoldQuestionLine();

    int mode;
    ESP* message;
    // The message as it came in: texts and help are made from it even after
    // the message was cleared.
    ESP original;
    TESPOptions* options;
    String header;
    String body;
    int finished = 0;
    CFont boldFont;
    int shown = 0;
    int logged = 0;
};

class TInputDialog : public TZorvaneDialog {
public:
    // Edit mode, starting with `value`.
    TInputDialog(CWnd* parent, TSystem* system, const char* prompt, const char* value);
    // History mode over `history` (may be null), starting with its newest
    // entry; a confirmed value is added to it.
    TInputDialog(CWnd* parent, TSystem* system, const char* prompt, TArgv* history);
    ~TInputDialog() override;

    BOOL OnInitDialog() override;
    const String& GetValue() const { return value; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    String value;
    String prompt;
    TArgv* history = nullptr;
    int historyMode = 0;
};
