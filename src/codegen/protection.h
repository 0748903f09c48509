// Access labels of a generated class body, written only when they change.
//
// `TProtectionContext` is the access-section writer of the C++ generator.
// The generator tells it which section the next item belongs to
// (`SetCurrentProtectionState`); the label ("public:", "protected:",
// "private:") is written lazily, by the generator's synchronised output
// (`TCppEngine::SyncOut` calls `SyncProtContext` before every write), and
// only when the section differs from the one whose label is in force. So a
// section in which nothing is written leaves no label. Entering a class body
// makes the state undetermined, so that the first item of the body gets the
// label of its section even when it is the class key's default.
//
// A label starts on a line of its own (the current line is ended first, which
// at column 0 makes an empty line) at column max(indent size / 2, 1). Outside
// a class body (and in a function group) the state is "no access context" and
// nothing is ever written. Without a tabber nothing is written either.
#pragma once

#include "model/enums.h"

class TStreamTabber;

// The state of the access-section writer: the three sections (with the
// numbers of `ACCESS`), no access context, the default of the current object
// (as an argument only), and undetermined.
enum PROTSTATE : int {
    PROT_PRIVATE = 0,
    PROT_PROTECTED = 1,
    PROT_PUBLIC = 2,
    PROT_NONE = 3,
    PROT_OBJECT_DEFAULT = 4,
    PROT_UNDETERMINED = 5
};

class TProtectionContext {
public:
    explicit TProtectionContext(TStreamTabber* tabber = nullptr) : tabber(tabber) {}

    // Where labels go (not owned; null while no file is open).
    void SetOutputTabber(TStreamTabber* newTabber) { tabber = newTabber; }

    // Enters the body of an object of the class type: its default section
    // (private for a class, public for a struct or union, none for a function
    // group) becomes current, and the next synchronisation writes a label.
    int EnterObjectContext(CLASSTYPE type);
    // Leaves the body: no access context.
    int LeaveObjectContext();
    // The section of the next item; `PROT_OBJECT_DEFAULT` stands for the
    // object's default.
    int SetCurrentProtectionState(PROTSTATE state);
    PROTSTATE GetCurrentProtectionState() const { return current; }
    // Makes the next synchronisation write the label even without a change.
    void ForceProtSync(int on) { forced = on; }
    // Forgets which label is in force.
    void SetUnknownContext() { lastWritten = PROT_UNDETERMINED; }

    // Writes the label when it is due.
    void SyncProtContext(int indentSize);
    // Whether `SyncProtContext` would write a label now.
    int SyncWillOutput() const;

    // "private", "protected" or "public"; nothing for any other value.
    void GenAccessName(ACCESS access);
    static ACCESS TranslateAccess(PROTSTATE state);

private:
    void GenAccessName(PROTSTATE state);
    int GenProtection(PROTSTATE state, int indentSize);

    PROTSTATE current = PROT_NONE;
    int forced = 0;
    TStreamTabber* tabber;
    PROTSTATE objectDefault = PROT_NONE;
    PROTSTATE lastWritten = PROT_NONE;
};
