#include "model/turnover.h"

namespace {

// Enumeration lists of the profile map.
constexpr int kListFlag = 0;
constexpr int kListStage = 11;

using Item = TOptionItem;

}  // namespace

// ---- TTurnoverOptions

TTurnoverOptions::TTurnoverOptions()
{
    section = Section;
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
        Item::EnumItem(SaveSettingsKey, kListFlag, saveSettings),
        Item::EnumItem(KeyTargetStage, kListStage, TargetStage),
        Item::EnumItem(KeyVerifyStageSequence, kListFlag, VerifyStageSequence),
        Item::EnumItem(KeyVerifyVersionOnDemotion, kListFlag, VerifyVersionOnDemotion),
        Item::EnumItem(KeyVerifyVersionOnPromotion, kListFlag, VerifyVersionOnPromotion),
    };
}

int TTurnoverOptions::Load(TProfile* profile)
{
    Reset();
    return LoadItems(profile, Items());
}

int TTurnoverOptions::Save(TProfile* profile)
{
    return SaveItems(profile, Items());
}
