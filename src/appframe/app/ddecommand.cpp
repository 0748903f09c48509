#include "appframe/app/ddecommand.h"

#include <cctype>
#include <cstdlib>

#include "kernel/ascii.h"
#include "kernel/status.h"

namespace {

struct TCommandRow {
    const char* name;
    int value;
};

// Searched in this order; the first name that matches wins.
const TCommandRow kCommandTable[] = {
    {"AppWizard", TZorvaneDdeCommand::AppWizard},
    {"ChDir", TZorvaneDdeCommand::ChDir},
    {"ClassInfo", TZorvaneDdeCommand::ClassInfo},
    {"Close", TZorvaneDdeCommand::Close},
    {"Edit", TZorvaneDdeCommand::Edit},
    {"Import", TZorvaneDdeCommand::Import},
    {"Maximize", TZorvaneDdeCommand::Maximize},
    {"Minimize", TZorvaneDdeCommand::Minimize},
    {"New", TZorvaneDdeCommand::New},
    {"Open", TZorvaneDdeCommand::Open},
    {"OpenAndCapture", TZorvaneDdeCommand::OpenAndCapture},
    {"OpenFromFile", TZorvaneDdeCommand::OpenFromFile},
    {"QuickDoc", TZorvaneDdeCommand::QuickDoc},
    {"Quit", TZorvaneDdeCommand::Quit},
    {"Restore", TZorvaneDdeCommand::Restore},
    {"Show", TZorvaneDdeCommand::Show},
    {"StartMinimized", TZorvaneDdeCommand::StartMinimized},
    {"StartMaximized", TZorvaneDdeCommand::StartMaximized},
    {"SetActiveProject", TZorvaneDdeCommand::SetActiveProject},
};

bool IsDigit(char c)
{
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

}  // namespace

void TDdeCommand::Init(const char* s)
{
    text = s;
    length = static_cast<unsigned>(text.Length());
    position = cmdStart = cmdLength = parmStart = parmLength = 0;
    numeric = error = 0;
}

void TDdeCommand::span()
{
    while (position < length && std::isspace(static_cast<unsigned char>(ch())))
        next();
}

int TDdeCommand::NextCmd()
{
    cmdLength = parmLength = 0;
    numeric = 0;
    span();
    if (IsEos())
        return 0;
    if (ch() != '[')
        return syntax_error();
    cmdStart = next();
    while (position < length && std::isalnum(static_cast<unsigned char>(ch())))
        next();
    cmdLength = position - cmdStart;
    if (ch() == '(' && !ReadParameter())
        return 0;
    if (ch() != ']')
        return syntax_error();
    next();
    return 1;
}

// The parameter from its '(' to past its ')'.
int TDdeCommand::ReadParameter()
{
    parmStart = next();
    char c = ch();
    if (c == '-' || c == '+' || IsDigit(c)) {
        numeric = 1;
        next();
        while (position < length && IsDigit(ch()))
            next();
        parmLength = position - parmStart;
    } else if (c == '"') {
        parmStart = next();
        while (position < length && ch() != '"')
            next();
        parmLength = position - parmStart;
        if (ch() != '"')
            return syntax_error();
        next();
    } else {
        return syntax_error();
    }
    if (ch() != ')')
        return syntax_error();
    next();
    return 1;
}

String TDdeCommand::GetCmd() const
{
    if (error || cmdLength == 0)
        return String();
    return String(text.c_str() + cmdStart, cmdLength);
}

String TDdeCommand::GetParm() const
{
    if (error || parmLength == 0)
        return String();
    return String(text.c_str() + parmStart, parmLength);
}

int TDdeCommand::GetNumericParm() const
{
    return std::atoi(GetParm().c_str());
}

int TZorvaneDdeCommand::GetZorvaneCmd() const
{
    if (Error())
        return SyntaxError;
    String name = GetCmd();
    if (name.Length() == 0)
        return NoName;
    for (const TCommandRow& row : kCommandTable)
        if (SceAsciiCompareNoCase(name.c_str(), row.name) == 0)
            return row.value;
    return NotInTable;
}

// A command may run a nested event loop (a modal dialog) in which another
// string reaches the same handler: that string is read with a parser of its
// own, and the current command, with the position in the first string, is
// the first string's again once it returns (or throws). A command may also
// destroy the handler (a string served inside its loop closed the window
// that executes them): then the string ends without touching it.
int TZorvaneDdeCommandHandler::ExecDdeCommand(char* text)
{
    struct TOuterCommand {
        TZorvaneDdeCommand& current;
        TZorvaneDdeCommand saved;
        std::weak_ptr<const bool> handler;
        ~TOuterCommand()
        {
            if (!handler.expired())
                current = saved;
        }
    } outer{command, command, alive.token};
    command.Init(text);
    while (command.NextCmd()) {
        const int ran = ExecZorvaneDdeCommand();
        if (outer.handler.expired())
            return ran;
        if (!ran)
            return 0;
    }
    if (command.Error())
        return Fail(ESP_COMMAND_SYNTAX);
    return 1;
}

int TZorvaneDdeCommandHandler::ExecZorvaneDdeCommand()
{
    return Fail(ESP_BAD_COMMAND, command.GetCmd().c_str());
}
