// The OWL declarations that generated OWL classes use, as small stand-ins
// for a syntax check.
#pragma once
#include "zrvn_stub.h"

// Gives OWL-style window classes bases to derive from and turns their response tables into
// constant arrays of ids. The class declares the array, a DEFINE macro opens its definition
// outside the class, the EV macros fill it, and the END macro closes it. No event is dispatched
// through these tables.
class TEventHandler {
public:
    virtual ~TEventHandler() {}
};
class TWindow : public TEventHandler {};
class TFrameWindow : public TWindow {};
class TClipboardViewer {};
struct TResponseTableEntry {
    int id;
};
// Has no semicolon and no access specifier: the user writes the semicolon, and the table takes the
// access in force there.
#define DECLARE_RESPONSE_TABLE(c) static const TResponseTableEntry __entries[]
#define DEFINE_RESPONSE_TABLE(c) const TResponseTableEntry c::__entries[] = {
// The base is accepted but unused; the digit in the name only fixes how many bases must be passed.
#define DEFINE_RESPONSE_TABLE1(c, b1) const TResponseTableEntry c::__entries[] = {
#define DEFINE_RESPONSE_TABLE2(c, b1, b2) const TResponseTableEntry c::__entries[] = {
#define DEFINE_RESPONSE_TABLE3(c, b1, b2, b3) const TResponseTableEntry c::__entries[] = {
// The zero entry comes last, so EV_WM_PAINT before it gives {15}, {0}. The semicolon is left to
// the user.
#define END_RESPONSE_TABLE                                                                                             \
    {                                                                                                                  \
        0                                                                                                              \
    }                                                                                                                  \
    }
// Carries no trailing comma, unlike the MFC entries, so the table's author writes one after each
// entry.
#define EV_WM_PAINT                                                                                                    \
    {                                                                                                                  \
        15                                                                                                             \
    }
#define EV_COMMAND(id, f)                                                                                              \
    {                                                                                                                  \
        273                                                                                                            \
    }
