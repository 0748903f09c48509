// Reading one class of a project from the repository into its row texts.
#include "foundry/projectrow.h"

#include "kernel/profile.h"
#include "kernel/timestamp.h"
#include "model/classrecord.h"
#include "model/dbuser.h"

namespace {

// The room of a stage name and of a formatted time.
constexpr int kStageNameRoom = 40;
// Room for the formatted time with its terminator, since `Format` gets `sizeof text` as its limit.
constexpr int kTimeRoom = 128;

}  // namespace

// LOCK_NONE and unlisted values give an empty text, not null, so the result can be assigned
// straight to a String.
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
    // A class that cannot be read ends here, before `row` is touched.
    if (!user.LoadClass(cid, 0))
        return 0;
    const TClassRecord& cls = user.ClassRecord();
    row.cid = cid;
    row.type = cls.ClassType();
    row.stage = cls.Stage();
    row.modifyTime = cls.tsModifyTime;
    row.createTime = cls.tsCreateTime;
    char stage[kStageNameRoom + 1] = "";
    // Answer 2 means that only the stage's name is missing. The row is still filled to its end,
    // and the project window uses it after showing the failure left in `names`.
    int answer = names.MapEnum(ENUMLIST_STAGE, static_cast<int>(row.stage), stage, sizeof stage) ? 1 : 2;
    // Drops whatever a failed lookup may have left in the buffer, so that the Stage column is
    // empty.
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
