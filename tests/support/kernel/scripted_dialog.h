// A message dialog for tests: records every message it is given and answers
// from a queue of scripted answers.
//
// Register it with `TSystem::SetESPDialog` (or hand it to any code that takes
// a `TESPDialog`). Each call is recorded as a `Message`: its kind, the status
// number, diagnostic and location texts, and the text the user would read,
// formatted by the system's message library when one is given and loaded
// ("location: text: diagnostic", as `TESPSubSystem::PrintStatus` writes it),
// else "location: #status: diagnostic". The dialog never loads the library
// itself: a failed load would overwrite the status being shown when that is
// the system's own.
//
// Answers: `WarningMsg` and `InputString` take the next scripted answer
// (`Answer`, `AnswerInput`); with none left the user declines (0). A warning
// answered non-zero clears the failure, as the real dialog does when the user
// goes on (`LeaveFailureOnAccept` turns that off, to show that a caller does
// not depend on it). `ErrorMsg` answers 0 and `InfoMsg` nothing, as the
// contract says.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "kernel/esp.h"
#include "kernel/string.h"

class TSystem;

class TScriptedDialog : public TESPDialog {
public:
    enum Kind { Error, Warning, Info, Input };

    struct Message {
        Kind kind;
        int status = 0;
        std::string diagnostic;
        std::string location;
        std::string text;     // the formatted message
        std::string prompt;   // InputString only
        std::string history;  // InputString only
    };

    // `system` (may be null) supplies the message texts.
    explicit TScriptedDialog(TSystem* system = nullptr) : system(system) {}

    // The next answer of WarningMsg or InputString.
    void Answer(int answer) { answers.push_back({answer, {}, false}); }
    // The next answer of InputString, and the text it enters.
    void AnswerInput(int answer, const char* text) { answers.push_back({answer, text ? text : "", true}); }
    int PendingAnswers() const { return static_cast<int>(answers.size()); }
    // When set, an accepted warning leaves the failure recorded.
    void LeaveFailureOnAccept(bool on) { leaveFailure = on; }

    const std::vector<Message>& Messages() const { return messages; }
    int Count() const { return static_cast<int>(messages.size()); }
    const Message& Last() const { return messages.back(); }
    void Clear() { messages.clear(); }

    int ErrorMsg(ESP& status) override;
    void InfoMsg(ESP& status) override;
    int InputString(const char* prompt, String& value, const char* historyName) override;
    int WarningMsg(ESP& status) override;

private:
    struct ScriptedAnswer {
        int answer;
        std::string text;
        bool hasText;
    };
    Message Record(Kind kind, ESP& status);
    ScriptedAnswer NextAnswer();

    TSystem* system;
    std::deque<ScriptedAnswer> answers;
    std::vector<Message> messages;
    bool leaveFailure = false;
};
