// The rows of a project window: the list's row object and how two rows
// compare for each sort key.
//
// `TProjectItem` keeps the sort keys beside the eight column texts of its
// `TListViewItem` base (string atoms of the frame's shared table), taken
// from a `TProjectRow` (foundry/projectrow.h, what the repository gives for
// one class). It is plain C++ so that the rules are tested without a window.
#pragma once

#include <cstdint>
#include <vector>

#include "appframe/views/listview.h"
#include "foundry/projectrow.h"
#include "kernel/regtext.h"
#include "kernel/string.h"
#include "kernel/types.h"
#include "model/enums.h"

// The column headings and widths (tenths of an inch).
const COLUMNDESC* ProjectColumns();

class TProjectItem : public TListViewItem {
public:
    explicit TProjectItem(ULONG32 classId) : cid(classId) {}

    // Takes the row's keys and replaces the column texts in `atoms`.
    void Assign(const TProjectRow& row, TStringAtomTable& atoms);

    ULONG32 cid;
    STAGE stage = STAGE_NEW;
    LONG32 modifyTime = 0;
    LONG32 createTime = 0;
};

// The order of two rows by sort key `key` (the list view's: -3 status and -2
// selection by the selection flag, -1 by class type, 0 to 5 by the column's
// text ignoring letter case, 6 and 7 by the stored seconds). Ties of a
// numeric key and of columns 1 to 5 go by the Name text; Name ties stay.
// Texts compare in the suite's one name order.
int CompareProjectItems(const TProjectItem& a, const TProjectItem& b, int key, const TStringAtomTable& atoms);

// The ranks of the names of a list's rows by atom, kept from one sort to the
// next: they stand while the atom table has made no atom since and every row's
// name atom was ranked.
struct TProjectNameRanks {
    unsigned long atomsMade = 0;
    std::vector<std::uint32_t> rankOf;  // by atom, kInvalidAtom + 1 of them
    std::vector<char> ranked;           // by atom: 1 where rankOf holds a rank
};

// The order of a stable sort of `items` by `CompareProjectItems` for `key`
// (with `reversed`, by it with the two rows swapped): the indices of
// `items`, first row first. Each text is folded once and ranked among its
// column's texts, so the sort itself compares numbers; with `names`, the
// names' ranks of the last sort are used again while they stand.
std::vector<int> ProjectSortOrder(const std::vector<const TProjectItem*>& items, int key, bool reversed,
    const TStringAtomTable& atoms, TProjectNameRanks* names = nullptr);
