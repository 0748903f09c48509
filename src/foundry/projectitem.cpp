// The rows of a project window: texts, reading a class, the sort order.
#include "foundry/projectitem.h"

#include "kernel/profile.h"
#include "kernel/regtext.h"
#include "kernel/timestamp.h"
#include "model/classrecord.h"
#include "model/dbuser.h"
#include "platform/ascii.h"

namespace {

// The room of a stage name and of a formatted time.
constexpr int kStageNameRoom = 40;
constexpr int kTimeRoom = 128;

const COLUMNDESC kColumns[ProjectColumnCount] = {
    {"Name", 20},
    {"Stage", 5},
    {"Owner", 8},
    {"Lock", 4},
    {"Lock Owner", 8},
    {"Keywords", 30},
    {"Modify Time", 16},
    {"Create Time", 16},
};

int CompareNumbers(long a, long b)
{
    return a == b ? 0 : (a < b ? -1 : 1);
}

int CompareColumn(const TProjectItem& a, const TProjectItem& b, int column, const TStringAtomTable& atoms)
{
    return SceCompareNames(atoms.GetSafeAtomValue(a.GetAtom(column)), atoms.GetSafeAtomValue(b.GetAtom(column)));
}

}  // namespace

const COLUMNDESC* ProjectColumns()
{
    return kColumns;
}

const char* ProjectLockText(LOCKSTATE state)
{
    switch (state) {
    case LOCK_LOCKED:
        return "Edit";
    case LOCK_EXCLUSIVE:
        return "Exclusive";
    case LOCK_HOLD:
        return "Edit*";
    default:
        return "";
    }
}

String ProjectTimeText(LONG32 time, const TIntlInfo& intl)
{
    if (time == 0)
        return String();
    char text[kTimeRoom] = "";
    TTimestamp(time).Format(text, sizeof text, intl, 0);
    return String(text);
}

int ReadProjectRow(TDatabaseUser& user, TProfile& names, const TIntlInfo& intl, ULONG32 cid, TProjectRow& row)
{
    if (!user.LoadClass(cid, 0))
        return 0;
    const TClassRecord& cls = user.ClassRecord();
    row.cid = cid;
    row.type = cls.ClassType();
    row.stage = cls.Stage();
    row.modifyTime = cls.tsModifyTime;
    row.createTime = cls.tsCreateTime;
    char stage[kStageNameRoom + 1] = "";
    int answer = names.MapEnum(ENUMLIST_STAGE, static_cast<int>(row.stage), stage, sizeof stage) ? 1 : 2;
    if (answer != 1)
        stage[0] = '\0';
    row.texts[ColName] = cls.QualifiedName();
    row.texts[ColStage] = stage;
    row.texts[ColOwner] = cls.szOwner;
    row.texts[ColLock] = ProjectLockText(cls.Lock());
    row.texts[ColLockOwner] = cls.szLockOwner;
    row.texts[ColKeywords] = cls.szKeywords;
    row.texts[ColModifyTime] = ProjectTimeText(row.modifyTime, intl);
    row.texts[ColCreateTime] = ProjectTimeText(row.createTime, intl);
    return answer;
}

void TProjectItem::Assign(const TProjectRow& row, TStringAtomTable& atoms)
{
    kind = static_cast<unsigned long>(row.type);
    stage = row.stage;
    modifyTime = row.modifyTime;
    createTime = row.createTime;
    for (int column = 0; column < ProjectColumnCount; ++column) {
        atoms.DeleteSafeAtom(GetAtom(column));
        SetAtom(column, atoms.AddAtomA(row.texts[column].c_str()));
    }
}

int CompareProjectItems(const TProjectItem& a, const TProjectItem& b, int key, const TStringAtomTable& atoms)
{
    int result = 0;
    if (key == TZorvaneMDIListView::SortByStatus || key == TZorvaneMDIListView::SortBySelection)
        result = CompareNumbers(static_cast<long>(a.flag), static_cast<long>(b.flag));
    else if (key == TZorvaneMDIListView::SortByType)
        result = CompareNumbers(static_cast<long>(a.kind), static_cast<long>(b.kind));
    else if (key == ColModifyTime)
        result = CompareNumbers(a.modifyTime, b.modifyTime);
    else if (key == ColCreateTime)
        result = CompareNumbers(a.createTime, b.createTime);
    else if (key >= ColName && key < ColModifyTime)
        result = CompareColumn(a, b, key, atoms);
    if (result != 0 || key == ColName)
        return result;
    return CompareColumn(a, b, ColName, atoms);
}
