// Turnover: moving classes through their life-cycle stages (new,
// development, test, production, old).
//
// `TTurnoverOptions` holds the target stage and the three checks of the
// turnover tool (section 16 of the profiles). `TTurnoverEngine` is the batch
// engine that moves each class of a list to the target stage: a `TAbsEngine`
// whose run loop hands it each class loaded and locked, and a
// `TUpdateEngine` through which it stores the class row.
//
// Before a class moves: a move from or to the stage new needs the current
// user to own the class (its creator or one of its owners, or an
// administrator; refused with 2001); a move outside the usual sequence
// (new -> development -> test -> production, and back from test or
// production to development) is warned about (1700) when the sequence check
// is on; demoting (promoting) a class that is not versioned, that is not
// checked in since it last changed, is warned about (1701, 1702) when that
// check is on. A warning that the user declines, or that no message dialog
// answers, leaves the class as it was with the status recorded. A class moved
// keeps its modification time and counts as not versioned. A class already
// at the target stage is left alone.
//
// The engine locks out a class that another user is editing or that is held
// exclusively (lock masks: allowed not locked or locked for editing by this
// user).
#pragma once

#include <vector>

#include "kernel/profile.h"
#include "kernel/types.h"
#include "model/absengine.h"
#include "model/enums.h"
#include "model/updateengine.h"

class TTurnoverOptions : public TItemOptions {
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

    void Reset() override;

    STAGE TargetStage = STAGE_DEVELOPMENT;
    // Warn about a move outside the usual sequence of stages.
    LONG32 VerifyStageSequence = 1;
    // Warn about demoting (promoting) a class not checked in since it changed.
    LONG32 VerifyVersionOnDemotion = 1;
    LONG32 VerifyVersionOnPromotion = 0;

private:
    // All stored as enumeration words.
    std::vector<TOptionItem> Items() override;
};

class TTurnoverEngine : public TAbsEngine, public TUpdateEngine {
public:
    // The options are not owned unless `flags` says so (`TAbsEngine`).
    TTurnoverEngine(TZorvaneDatabase* database, TTurnoverOptions* options, TStatusDialog* dialog, short flags);
    ~TTurnoverEngine() override;

protected:
    void InitStatusDialog() override;
    int ProcessClass() override;

    // The target stage is above the class's stage.
    int IsPromotion() const;
    int VerifySequence();
    int VerifyDemotion();
    int VerifyPromotion();
    // 1 when `check` is off or the class is versioned, else `Warning(status)`.
    int CheckVersion(int check, int status);
    // Records `status` ("<stage> -> <target>", at the class's qualified name)
    // and asks the user; 1 when the user goes on.
    int Warning(int status);

    TTurnoverOptions* turnoverOptions;
};
