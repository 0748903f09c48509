// Command strings: the short texts with which the suite's programs drive
// each other ("[Open(\"Shape\")][Show(3)]").
//
// A command string is a sequence of commands, each optionally preceded by
// white space: '[', a name of letters and digits (possibly none), optionally
// '(' a parameter ')', and ']'. A parameter is numeric (a sign or a digit,
// then digits) or a text in double quotes, which holds no double quote.
//
// `TDdeCommand` reads the commands one by one; `TZorvaneDdeCommand` maps the
// names onto the suite's command set; `TZorvaneDdeCommandHandler` runs a
// whole string through its virtual `ExecZorvaneDdeCommand`, which each
// program's frame overrides for the commands it executes. The names say DDE
// for history only: the strings travel over the channel of
// platform/channel.h.
#pragma once

#include <memory>

#include "kernel/esp.h"
#include "kernel/string.h"

class TDdeCommand {
public:
    TDdeCommand() = default;
    explicit TDdeCommand(const char* text) { Init(text); }
    TDdeCommand(const TDdeCommand&) = default;
    TDdeCommand& operator=(const TDdeCommand&) = default;
    virtual ~TDdeCommand() = default;

    // Starts reading `text` (null: empty) from its beginning.
    void Init(const char* text);
    // Reads the next command: 1 when one was read, 0 at the end of the text
    // or on a syntax error (then `Error` is set and the position stays where
    // the error was found).
    int NextCmd();

    // The current command's name; empty after a syntax error or without one.
    String GetCmd() const;
    // The current parameter without the quotes of a text; empty after a
    // syntax error or without one.
    String GetParm() const;
    // atoi of the parameter text ("-" alone gives 0).
    int GetNumericParm() const;

    int HasCmd() const { return !error && cmdLength > 0; }
    // A parameter of at least one character: an empty quoted text counts as
    // none.
    int HasParm() const { return parmLength > 0; }
    int HasNumericParm() const { return HasParm() && numeric; }
    int HasStringParm() const { return HasParm() && !numeric; }
    int Error() const { return error; }
    int IsEos() const { return position >= length; }

private:
    char ch() const { return position < length ? text.Char(static_cast<int>(position)) : '\0'; }
    unsigned next() { return ++position; }
    void span();
    int syntax_error()
    {
        error = 1;
        return 0;
    }
    int ReadParameter();

    String text;
    unsigned length = 0;
    unsigned position = 0;
    unsigned cmdStart = 0;
    unsigned cmdLength = 0;
    unsigned parmStart = 0;
    unsigned parmLength = 0;
    int numeric = 0;
    int error = 0;
};

// The suite's command set.
class TZorvaneDdeCommand : public TDdeCommand {
public:
    enum CMD {
        Open = 0,
        New = 1,
        Close = 2,
        Quit = 3,
        ClassInfo = 4,
        QuickDoc = 5,
        StartMinimized = 6,
        StartMaximized = 7,
        Edit = 8,
        OpenFromFile = 9,
        Restore = 10,
        Minimize = 11,
        Maximize = 12,
        Show = 13,
        ChDir = 14,
        Import = 15,
        AppWizard = 16,
        OpenAndCapture = 17,
        SetActiveProject = 18,
    };
    // What `GetZorvaneCmd` answers besides a CMD value.
    enum { NotInTable = -1, SyntaxError = -2, NoName = -3 };

    using TDdeCommand::TDdeCommand;

    // The CMD value of the current command's name (any letter case), or
    // NotInTable, SyntaxError, NoName.
    int GetZorvaneCmd() const;
};

// Runs command strings.
class TDdeCommandHandler : public virtual ESP {
public:
    virtual ~TDdeCommandHandler() = default;
    // 1 when every command of `text` ran; else 0 with the failure recorded.
    virtual int ExecDdeCommand(char* text) = 0;
};

class TZorvaneDdeCommandHandler : public TDdeCommandHandler {
public:
    // Runs the commands in order and stops at the first that fails; a syntax
    // error after the commands that ran fails with status 2400. Re-entrant: a
    // string run while a command of another runs (inside that command's
    // nested event loop) has its own parser state, and the other string goes
    // on afterwards where it was. When a command destroys the handler (its
    // window closed inside the command's loop), the string ends there with
    // the command's result and nothing of the handler is read again.
    int ExecDdeCommand(char* text) override;

protected:
    // Runs the current command (`command`); non-zero on success. This one
    // knows none: status 2401 with the command's name.
    virtual int ExecZorvaneDdeCommand();

    TZorvaneDdeCommand command;

private:
    // Each running string holds it weakly and finds it expired once the
    // handler is gone. A copy of a handler gets one of its own.
    struct TAlive {
        std::shared_ptr<const bool> token = std::make_shared<const bool>(true);
        TAlive() = default;
        TAlive(const TAlive&) {}
        TAlive& operator=(const TAlive&) { return *this; }
    } alive;
};
