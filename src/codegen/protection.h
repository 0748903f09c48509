// Access sections of a generated class body.
//
// `TProtectionContext` writes an access label ("public:", "protected:",
// "private:") only when the section of the next written item differs from
// the one in force in the output, or when a label is forced. The C++ engine
// holds one for its whole life and calls `SyncProtContext` before every write
// (its `SyncOut`), so a section in which nothing is written leaves no label.
// Outside a class body (and in a function group) the states are "no access
// context" and no label is ever written. The tabber is not owned; with none
// attached nothing is written, but the states change as if it were.
//
// `TMemberItemInfo` (codegen/memberinfo.h) selects the items of one section.
#pragma once

#include "model/enums.h"

class TStreamTabber;

// The state of the access-section writer: the first three are `ACCESS`.
enum PROTSTATE : int {
    PROT_PRIVATE = 0,
    PROT_PROTECTED = 1,
    PROT_PUBLIC = 2,
    PROT_NONE = 3,     // outside a class body, or a function group
    PROT_DEFAULT = 4,  // as an argument only: the default of the current object
    PROT_UNKNOWN = 5   // forces the next synchronisation to write a label
};

class TProtectionContext {
public:
    explicit TProtectionContext(TStreamTabber* tabber = nullptr) : tabber(tabber) {}

    void SetOutputTabber(TStreamTabber* t) { tabber = t; }
    // A class body begins: a class defaults to private, a struct or union to
    // public, a function group has no access. The first item written gets a
    // label even in the default section.
    int EnterObjectContext(CLASSTYPE type);
    int LeaveObjectContext();
    // The section of the items written next; PROT_DEFAULT means the object's.
    int SetCurrentProtectionState(PROTSTATE state);
    PROTSTATE GetCurrentProtectionState() const { return current; }
    void ForceProtSync(int on) { forced = on; }
    void SetUnknownContext() { lastWritten = PROT_UNKNOWN; }

    // Writes the label that is due, if any.
    void SyncProtContext(int indentSize);
    // Whether `SyncProtContext` would write a label now.
    int SyncWillOutput() const;

    // Writes "private", "protected" or "public" (nothing for another value).
    void GenAccessName(ACCESS access);

    static ACCESS TranslateAccess(PROTSTATE state);

private:
    bool Due() const { return forced || current != lastWritten; }
    static bool IsLabel(PROTSTATE state) { return state >= PROT_PRIVATE && state <= PROT_PUBLIC; }
    void GenAccessName(PROTSTATE state);
    // Ends the line (an empty line at column 0), writes the label at column
    // max(indentSize / 2, 1) and ends that line.
    int GenProtection(PROTSTATE state, int indentSize);

    PROTSTATE current = PROT_NONE;
    int forced = 0;
    TStreamTabber* tabber;
    PROTSTATE objectDefault = PROT_NONE;
    PROTSTATE lastWritten = PROT_NONE;
};
