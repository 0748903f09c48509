/*
 * Takes each class the run loop hands over to the stage named in the options, or leaves it as it
 * was. All checks run first and only read the loaded class row; a check that finds something asks
 * through one shared warning routine, and a refusal ends the class there. Only then is the row
 * opened for update, given its new stage and stored. The options object is shared by pointer, so
 * the target and the check switches are read afresh for each class.
 */
#include "model/turnover.h"

#include "kernel/status.h"
#include "kernel/system.h"
#include "kernel/uistrings.h"
#include "model/dbuser.h"

namespace {

// The owner test of a class at the stage new: its creator or one of its
// owners.
constexpr unsigned short kOwnerCreatorOrOwner = 3;
// The room of a stage's name.
constexpr int kStageNameSize = 33;

struct TStageMove {
    STAGE from;
    STAGE to;
};
// The moves of the usual life of a class.
constexpr TStageMove kUsualMoves[] = {
    {STAGE_NEW, STAGE_DEVELOPMENT},
    {STAGE_DEVELOPMENT, STAGE_TEST},
    {STAGE_TEST, STAGE_PRODUCTION},
    {STAGE_TEST, STAGE_DEVELOPMENT},
    {STAGE_PRODUCTION, STAGE_DEVELOPMENT},
};

using Item = TOptionItem;

}  // namespace

// ---- TTurnoverOptions

TTurnoverOptions::TTurnoverOptions()
{
    section = Section;
    // Inside a constructor this call resolves to this class's own `Reset`, not to an override
    // further down.
    Reset();
}

TTurnoverOptions::~TTurnoverOptions() = default;

void TTurnoverOptions::Reset()
{
    saveSettings = 1;
    TargetStage = STAGE_DEVELOPMENT;
    VerifyStageSequence = 1;
    VerifyVersionOnDemotion = 1;
    VerifyVersionOnPromotion = 0;
}

std::vector<TOptionItem> TTurnoverOptions::Items()
{
    return {
        Item::EnumItem(SaveSettingsKey, ENUMLIST_FLAG, saveSettings),
        Item::EnumItem(KeyTargetStage, ENUMLIST_STAGE, TargetStage),
        Item::EnumItem(KeyVerifyStageSequence, ENUMLIST_FLAG, VerifyStageSequence),
        Item::EnumItem(KeyVerifyVersionOnDemotion, ENUMLIST_FLAG, VerifyVersionOnDemotion),
        Item::EnumItem(KeyVerifyVersionOnPromotion, ENUMLIST_FLAG, VerifyVersionOnPromotion),
    };
}

// ---- TTurnoverEngine

TTurnoverEngine::TTurnoverEngine(
    TZorvaneDatabase* database, TTurnoverOptions* options, TStatusDialog* dialog, short flags)
    : TAbsEngine(database, options, dialog, flags), TUpdateEngine(database), turnoverOptions(options)
{
    SetLockStatusFlags(LockNone | LockOwnEdit, 0);
    nNumStatusLines = 1;
}

TTurnoverEngine::~TTurnoverEngine() = default;

void TTurnoverEngine::InitStatusDialog()
{
    StatStatus(IDS_TURNOVER_STATUS, 0);
    StatStatus(IDS_CLASS_LABEL, -1);
}

int TTurnoverEngine::ProcessClass()
{
    TClassRecord& cls = ClassRecord();
    StatStatus(static_cast<const char*>(cls.QualifiedName()), 1);
    const STAGE target = turnoverOptions->TargetStage;
    // Leaving here keeps the row unwritten and its versioned mark intact. It also means the checks
    // below see two different stages, so "not a promotion" there means a demotion.
    if (cls.Stage() == target)
        return 1;
    if (cls.IsNew() || target == STAGE_NEW) {
        TSystem& system = System();
        if (!CheckClassOwnership(&system, &cls, nullptr, kOwnerCreatorOrOwner))
            return TheFailure(system);
    }
    // These must come before `ProcessOldClass`, which clears the versioned mark, and before
    // `Stage`, which overwrites the stage they compare with the target.
    if (!VerifySequence() || !VerifyDemotion() || !VerifyPromotion())
        return 0;
    // Touch 0 keeps the modification time; `EXIST_UPDATE` keeps the members, data and texts, where
    // `EXIST_REPLACE` would delete them.
    if (!ProcessOldClass(EXIST_UPDATE, 0))
        return 0;
    if (!Stage(target)) {
        EndOfUpdate();  // rolls the class back; the failure stays
        return 0;
    }
    ClassRecord().Versioned(0);
    return EndClass(nullptr);
}

int TTurnoverEngine::IsPromotion() const
{
    // Relies on the `STAGE` values rising in life-cycle order.
    return ClassRecord().Stage() < turnoverOptions->TargetStage ? 1 : 0;
}

int TTurnoverEngine::VerifySequence()
{
    if (!turnoverOptions->VerifyStageSequence)
        return 1;
    const STAGE from = ClassRecord().Stage();
    // Both ends must match one entry: test to production passes, while production to test, or new
    // straight to test, falls through to the warning.
    for (const TStageMove& move : kUsualMoves)
        if (move.from == from && move.to == turnoverOptions->TargetStage)
            return 1;
    return Warning(ESP_UNUSUAL_TURNOVER);
}

int TTurnoverEngine::VerifyDemotion()
{
    if (turnoverOptions->VerifyVersionOnDemotion && !IsPromotion())
        return CheckVersion(1, ESP_UNVERSIONED_DEMOTED);
    return 1;
}

int TTurnoverEngine::VerifyPromotion()
{
    if (turnoverOptions->VerifyVersionOnPromotion && IsPromotion())
        return CheckVersion(1, ESP_UNVERSIONED_PROMOTED);
    return 1;
}

int TTurnoverEngine::CheckVersion(int check, int status)
{
    if (!check || ClassRecord().Versioned())
        return 1;
    return Warning(status);
}

int TTurnoverEngine::Warning(int status)
{
    TProfile* profile = System().GetUserProfile(1);
    char from[kStageNameSize] = "";
    char to[kStageNameSize] = "";
    if (profile == nullptr)
        return Fail(ESP_PRECONDITION_FAILURE, "no user profile");
    if (!profile->MapEnum(ENUMLIST_STAGE, ClassRecord().Stage(), from, sizeof from) ||
        !profile->MapEnum(ENUMLIST_STAGE, turnoverOptions->TargetStage, to, sizeof to))
        return TheFailure(*profile);
    String diagnostic(from);
    diagnostic << " -> " << to;
    // The user's answer becomes the check's result: 0 makes `ProcessClass` return before anything
    // is opened or written.
    return Warn(status, diagnostic, ClassRecord().QualifiedName());
}
