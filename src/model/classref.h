// Class references and lists of them: how the suite names a class outside the
// repository (project files, the lists handed to batch tools, class windows).
//
// A reference text is an optional mark ('+' selected, '-' not), the class
// name as users write it, optionally '@' (or TAB) and the class id, and
// optionally ';' with the position of the class's item in a list window:
//     +Widget@26;40,120        -Outer::Inner@0x1a        Widget
// A '@', TAB or ';' that is not followed by a decimal digit belongs to the
// name. `TClassRef` parses and writes such texts; `TClassRefList` is a list of
// them (a `TArgv`), the unit of selection of every batch engine, with look-up
// by name or class id and storage in a profile section.
//
// Parsing reports only through its result; the callers that walk a list
// report a bad entry themselves (status 1029). Profile failures are recorded
// in the profile.
#pragma once

#include "kernel/string.h"
#include "kernel/types.h"
#include "kernel/vectors.h"

class TFmtBuf;
class TProfile;

class TClassRef {
public:
    // A new reference (empty name, no class id, selected, no position),
    // parsed from `text` when one is given; the parse result is not kept.
    explicit TClassRef(const char* text = nullptr);
    TClassRef(const TClassRef&) = default;
    TClassRef& operator=(const TClassRef&) = default;
    virtual ~TClassRef() = default;

    // 1 when the whole text was read. The name, class id and position are
    // reset first; without a mark the reference reads as not selected.
    // 0 at a bad number, a ';' without two numbers separated by ',', or
    // characters after the last part (the fields then hold what was read).
    int Parse(const char* text);
    // Writes the reference: the mark (with `withMark`), the name, the
    // separator and the class id when it is not 0, and the position when
    // both coordinates are given. `Unparse(String&, ...)` replaces the text.
    void Unparse(TFmtBuf& out, char separator, int withMark) const;
    void Unparse(String& out, char separator, int withMark) const;
    // 1 when `name` reads back whole from the references the suite writes
    // for it: the name alone, and the name with '@' and a class id. A name
    // holding '@', TAB or ';' before a digit, or beginning with a blank or a
    // mark, would read back as another name (or as a class id).
    static int CarriesName(const char* name);

    String strClassName;  // qualified, with "::"
    ULONG32 cid = 0;      // 0: not given
    int bSelected = 1;
    int nPosX = -1;  // -1: not given
    int nPosY = -1;
};

class TClassRefList : public TArgv {
public:
    // The profile section of a stored list and the item of its entry count.
    enum { DefaultSection = 10, DefaultCountItem = 73 };

    TClassRefList(int capacity = 200, int expand = -50);

    using TArgv::Find;
    // The index of the first entry whose name equals `name` exactly (case
    // matters), or -1.
    int Find(const char* name) const;
    // The index of the first entry with the class id, or -1.
    int Find(ULONG32 classId) const;

    // Replaces the list with the entries stored in section `nSection`: the
    // count at item `nCountItem`, the entries under the keys "0", "1", ...
    // (at most 255 characters each; empty ones are skipped). A missing count
    // is an empty list. 0 on a bad count or an unnamed section.
    int Load(TProfile* profile);
    // Replaces the section with the list (a TAB in an entry is written as
    // '@'). 0 when the section has no name or a write fails (status 27 with
    // the profile's path, recorded in the profile).
    int Save(TProfile* profile);
    // Sorts the entries by their text without the mark, in the suite's name
    // order (letter case decides only between otherwise equal texts).
    void Sort();

    int nSection = DefaultSection;
    int nCountItem = DefaultCountItem;
};
