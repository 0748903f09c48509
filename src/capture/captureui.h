// What a capture run asks of the user: the question before items that
// vanished from the sources are deleted, and the totals of a run whose log
// holds messages, with the log offered.
//
// The capture library has no windows: a program installs its own
// `TCaptureUI` (a message box with Yes, No and Cancel and the question icon,
// and its results dialog); tests install a scripted one. Without one
// installed, the question answers No (nothing is deleted) and the results
// are accepted. One instance per process, on the user-interface thread.
#pragma once

#include "kernel/string.h"

// The totals of a capture run.
struct TCaptureResults {
    int lines = 0;   // lines of code analysed
    int files = 0;   // files captured
    int errors = 0;  // entries logged over both phases, by severity
    int warnings = 0;
    int informational = 0;
    String logPath;  // the capture log
};

class TCaptureUI {
public:
    // Answers of `AskYesNoCancel` and `ShowResults` (the message-box codes).
    enum { AnswerOk = 1, AnswerCancel = 2, AnswerYes = 6, AnswerNo = 7 };

    virtual ~TCaptureUI() = default;

    // Asks the question: AnswerYes, AnswerNo or AnswerCancel.
    virtual int AskYesNoCancel(const char* text) = 0;
    // Shows the results modally: AnswerCancel when the user declines them.
    virtual int ShowResults(const TCaptureResults& results) = 0;

    // Installs `ui` for the process (null: none); answers the previous one.
    static TCaptureUI* SetInstance(TCaptureUI* ui);
    static TCaptureUI* GetInstance();

    // Through the installed instance, or the answers without one.
    static int Ask(const char* text);
    static int Show(const TCaptureResults& results);
};
