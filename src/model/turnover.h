// Turnover: moving classes through their life-cycle stages (new,
// development, test, production, old).
//
// `TTurnoverOptions` holds the target stage and the three checks of the
// turnover tool (section 16 of the profiles). `TTurnoverEngine` is the batch
// engine that moves each class of a list to the target stage.
#pragma once

#include <vector>

#include "kernel/profile.h"
#include "kernel/types.h"
#include "model/enums.h"

class TTurnoverOptions : public TAbsOptions {
public:
    enum {
        Section = 16,
        KeyTargetStage = 80,
        KeyVerifyStageSequence = 86,
        KeyVerifyVersionOnDemotion = 87,
        KeyVerifyVersionOnPromotion = 88
    };

    TTurnoverOptions();
    TTurnoverOptions(const TTurnoverOptions&) = default;
    TTurnoverOptions& operator=(const TTurnoverOptions&) = default;
    ~TTurnoverOptions() override;

    // Resets, then reads the items (all as enumeration words); a read that
    // leaves a failure in the profile answers 0 at once.
    int Load(TProfile* profile) override;
    void Reset() override;
    // Stops at the first failed write.
    int Save(TProfile* profile) override;

    STAGE TargetStage = STAGE_DEVELOPMENT;
    // Warn about a move outside the usual sequence of stages.
    LONG32 VerifyStageSequence = 1;
    // Warn about demoting (promoting) a class not checked in since it changed.
    LONG32 VerifyVersionOnDemotion = 1;
    LONG32 VerifyVersionOnPromotion = 0;

private:
    std::vector<TOptionItem> Items();
};
