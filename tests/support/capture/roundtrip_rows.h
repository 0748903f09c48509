// The rows of a repository dump (support/model/repository_rows.h) as
// records a round-trip test can change field by field: the rows a capture
// is expected to give back are the rows before it with the changes the
// capture is designed to make, and the two dumps then compare as text.
//
// `TDumpRows` parses a dump and prints it back in the same form. The lists
// the import rebuilds (base classes, includes, friends, access sections,
// template parameters, and a function's parameters, exceptions,
// initializers and messages) get fresh item ids; `AdoptFreshIds` checks
// those ids and carries them into the expected rows.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "kernel/types.h"

namespace roundtrip {

using TKey = std::pair<ULONG32, ULONG32>;  // class id, item id

// The class row's item-id fields, by position in the dump.
enum ClassId : int {
    kDescription = 0,
    kHistory = 1,
    kBaseList = 2,
    kHeaderIncludes = 3,
    kSourceIncludes = 4,
    kMemberData = 5,
    kGlobalData = 6,
    kFriends = 7,
    kAccessSpecs = 8,
    kTemplateParms = 9,
    kCustomH0 = 10,
    kNextMember = 20,
    kNextData = 21,
    kNextText = 22,
    kClassIds = 23
};

// The member row's item-id fields, by position in the dump.
enum MemberId : int {
    kComment = 0,
    kCode = 1,
    kSample = 2,
    kParms = 3,
    kExceptions = 4,
    kInitializers = 5,
    kMessages = 6,
    kExtra = 7,
    kMemberIds = 8
};

struct TClassRow {
    std::string head;  // the line up to "flags "
    ULONG32 flags = 0;
    std::vector<ULONG32> ids;
};

struct TDataRow {
    std::string name, tag, comment;
    ULONG32 flags = 0, next = 0, text = 0, parms = 0, extra = 0;
};

struct TMemberRow {
    std::string name, tag, returns, call;
    ULONG32 flags = 0;
    std::vector<ULONG32> ids;
};

struct TTextRow {
    ULONG32 flags = 0;
    std::string text;
};

class TDumpRows {
public:
    // Fails the calling test (and leaves the rows empty) on a line it does
    // not know.
    explicit TDumpRows(const std::string& dump);

    std::string Print() const;

    std::map<ULONG32, TClassRow> classes;
    std::map<TKey, TDataRow> data;
    std::map<TKey, TMemberRow> members;
    std::map<TKey, TTextRow> texts;

    // The data rows of the list that begins at `head`, in list order.
    std::vector<ULONG32> List(ULONG32 cid, ULONG32 head) const;
};

// Carries the fresh ids of the rebuilt lists of `actual` into `expected`:
// each rebuilt list of `expected` (found from the same class and member
// rows) is walked beside its counterpart in `actual`, row for row, and the
// rows, the argument lists of initializers and the texts hanging off the
// rows take the ids `actual` gave them; so do the texts of data rows'
// `extra` fields that `previous` lacks. Fails the calling test unless each class's fresh ids are
// new (at or past the class's counter in `previous`), grow in list order,
// and stay below the class's counter in `actual`; the data and text
// counters of `expected` then take those of `actual`.
void AdoptFreshIds(TDumpRows& expected, const TDumpRows& actual, const TDumpRows& previous);

// A parameter named by both a declaration and a definition of a function is
// stored as the definition's text with "=" and the declaration's default
// appended, without blanks around the "=". A parameter the first capture
// read from a function defined in its class (one declarator) kept the
// blanks it was written with; once the generator has written that function
// as a declaration and a definition, the capture back joins the two. Each
// row of `expected` whose text differs from the same row of `actual` only
// so ("int b = 1" against "int b=1") takes the joined text.
void AdoptJoinedDefaults(TDumpRows& expected, const TDumpRows& actual);

}  // namespace roundtrip
