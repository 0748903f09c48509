// The rows of a project window: what one row knows of its class, how its
// texts are made from the class row of the repository, and how two rows
// compare for each sort key.
//
// `TProjectRow` is what the repository gives for one class (read without a
// lock); `TProjectItem` is the list's row object, which keeps the sort keys
// beside the eight column texts of its `TListViewItem` base (string atoms of
// the frame's shared table). Both are plain C++ so that the rules are tested
// without a window.
#pragma once

#include "appframe/views/listview.h"
#include "kernel/string.h"
#include "kernel/types.h"
#include "model/enums.h"

class TDatabaseUser;
class TIntlInfo;
class TProfile;
class TStringAtomTable;

// The columns of a project window.
enum TProjectColumn {
    ColName = 0,
    ColStage = 1,
    ColOwner = 2,
    ColLock = 3,
    ColLockOwner = 4,
    ColKeywords = 5,
    ColModifyTime = 6,
    ColCreateTime = 7,
    ProjectColumnCount = 8,
};

// The column headings and widths (tenths of an inch).
const COLUMNDESC* ProjectColumns();

// One class as the project window shows it.
struct TProjectRow {
    ULONG32 cid = 0;
    CLASSTYPE type = CLASSTYPE_CLASS;
    STAGE stage = STAGE_NEW;
    LONG32 modifyTime = 0;
    LONG32 createTime = 0;
    String texts[ProjectColumnCount];
};

// The text of a lock state: "", "Edit", "Exclusive", "Edit*".
const char* ProjectLockText(LOCKSTATE state);
// A time as the row shows it: empty for 0, else formatted with `intl`.
String ProjectTimeText(LONG32 time, const TIntlInfo& intl);

// Reads class `cid` through `user` (no lock) into `row`. The stage's name
// comes from enumeration 11 of `names`' map; when it has none the name stays
// empty and 2 is answered with the failure left in `names`. 0 when the class
// cannot be read (the failure in `user`), else 1.
int ReadProjectRow(TDatabaseUser& user, TProfile& names, const TIntlInfo& intl, ULONG32 cid, TProjectRow& row);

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
