// One row of a project window as the repository gives it: what a project
// shows of a class (read without a lock), and the texts of its columns.
// Headless: the project window's row object (foundry/projectitem.h) takes
// its keys and texts from here, and readers of project files without a
// window (the fuzz target) read rows the same way.
#pragma once

#include "kernel/string.h"
#include "kernel/types.h"
#include "model/enums.h"

class TDatabaseUser;
class TIntlInfo;
class TProfile;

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
