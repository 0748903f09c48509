// A message-map ('ON_COMMAND(ID_FILE_OPEN, OnFileOpen)') or response-table
// ('EV_WM_PAINT') entry as a word vector: the macro name, then its arguments,
// each trimmed; formatted back by `Format`. The message database keys its
// handler prototypes by these entries; the class model stores them.
#pragma once

#include "kernel/string.h"
#include "kernel/textrange.h"
#include "kernel/vectors.h"

class TMapEntryArgv : public TArgv {
public:
    // Token kinds of the entry scanner.
    enum TOKEN {
        TokError = 0,  // a quoted string not closed before the end
        TokEnd = 1,
        TokOpen = 2,   // '('
        TokClose = 3,  // ')'
        TokComma = 4,  // ','
        TokWord = 5,   // a run up to '(', ')', ',', '"' or the end (blanks included)
        TokString = 6  // a string in double quotes, both quotes included
    };

    TMapEntryArgv() : TArgv(8, -33) {}
    // Parse(text, 1); the result is dropped.
    explicit TMapEntryArgv(const char* text) : TArgv(8, -33) { Parse(text, 1); }
    ~TMapEntryArgv() override;

    using TArgv::Parse;
    // 1 when text is a well-formed entry, else 0 (the entries read before the
    // failure stay). With withArgs 0 only the macro name is read. A null text
    // gives 1 and an empty vector.
    int Parse(const char* text, int withArgs);
    // "NAME(arg1, arg2)"; an "EV_" entry without arguments is its name alone.
    String Format();

    int IsMfc() const;
    int IsOwl() const;

private:
    static TOKEN Lex(const char*& cursor, TTextRange& range);
    void add(const TTextRange& range);
};
