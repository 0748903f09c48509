/*
 * Turns each status or prompt given to the dialog into a stored message and takes the reply from
 * the front of a queue. A message is stored before its answer is drawn and before a warning's
 * status is cleared, so the record keeps the failure as it was shown.
 */
#include "support/kernel/scripted_dialog.h"

#include <sstream>

#include "kernel/subsystem.h"
#include "kernel/system.h"

namespace {

std::string Text(const char* s)
{
    return s ? s : "";
}

}  // namespace

TScriptedDialog::Message TScriptedDialog::Record(Kind kind, ESP& status)
{
    Message m;
    m.kind = kind;
    m.status = status.Status();
    m.diagnostic = Text(status.DiagMsg());
    m.location = Text(status.LocMsg());
    TESPSubSystem* texts = system != nullptr ? system->GetESPSubSystem(0) : nullptr;
    std::ostringstream out;
    if (texts != nullptr) {
        texts->PrintStatus(out, status);
    } else {
        // An empty location is left out with its colon and an empty diagnostic becomes a dot, so
        // status 5 alone reads "#5: .".
        if (!m.location.empty())
            out << m.location << ": ";
        out << '#' << m.status << ": " << (m.diagnostic.empty() ? "." : m.diagnostic);
    }
    m.text = out.str();
    return m;
}

TScriptedDialog::ScriptedAnswer TScriptedDialog::NextAnswer()
{
    if (answers.empty())
        return {0, {}, false};
    ScriptedAnswer a = answers.front();
    answers.pop_front();
    return a;
}

int TScriptedDialog::ErrorMsg(ESP& status)
{
    messages.push_back(Record(Error, status));
    return 0;
}

void TScriptedDialog::InfoMsg(ESP& status)
{
    messages.push_back(Record(Info, status));
}

int TScriptedDialog::WarningMsg(ESP& status)
{
    messages.push_back(Record(Warning, status));
    int answer = NextAnswer().answer;
    if (answer && !leaveFailure)
        status.ClearError();
    return answer;
}

int TScriptedDialog::InputString(const char* prompt, String& value, const char* historyName)
{
    Message m;
    m.kind = Input;
    m.prompt = Text(prompt);
    m.history = Text(historyName);
    m.text = Text(value);
    messages.push_back(m);
    ScriptedAnswer a = NextAnswer();
    // A refusal, or an answer queued without text, leaves the caller's value as it was passed in.
    if (a.answer && a.hasText)
        value = a.text.c_str();
    return a.answer;
}
