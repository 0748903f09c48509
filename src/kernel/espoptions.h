// The message options: how failures, warnings and information are reported.
//
// The framework's message dialog reads them to decide whether a message is
// shown, logged or ignored, and the batch engines read the error level to
// decide whether a failing class ends the run. They live in profile section
// 26 ("ESP Options") and are loaded by the system object
// (`TSystem::GetESPOptions`).
//
// Each level exists twice: the interactive value, which is loaded, saved and
// edited, and a batch copy, which is in force while a batch runs
// (`BeginBatch` .. `EndBatch`). The outermost `BeginBatch` copies the
// interactive values into the batch copies; a change through `ErrorLevel()`
// during a batch (an engine's cancel sets it to 0) lasts until then.
#pragma once

#include <vector>

#include "kernel/profile.h"
#include "kernel/string.h"
#include "kernel/types.h"

// Enumeration list 17 of the profile map.
enum ERRORLEVEL : LONG32 { ERRORLEVEL_STOP = 0, ERRORLEVEL_CONTINUE = 1 };
// Enumeration list 18.
enum INFOLEVEL : LONG32 { INFOLEVEL_IGNORE = 0, INFOLEVEL_LOG = 1, INFOLEVEL_DISPLAY = 2 };
// Enumeration list 19.
enum WARNINGLEVEL : LONG32 {
    WARNINGLEVEL_IGNORE = 0,
    WARNINGLEVEL_LOG = 1,
    WARNINGLEVEL_DISPLAY = 2,
    WARNINGLEVEL_CONFIRM = 3
};

class TESPOptions : public TItemOptions {
public:
    // Profile section and item keys (item = section * 500 + key).
    enum {
        Section = 26,
        KeyErrorLevel = 119,
        KeyInfoLevel = 120,
        KeyLogToFile = 121,
        KeyLogFile = 122,
        KeyWarningLevel = 123,
        KeyQuietMode = 124
    };
    TESPOptions();
    TESPOptions(const TESPOptions&) = default;
    TESPOptions& operator=(const TESPOptions&) = default;
    ~TESPOptions() override;

    // Resets, then reads the items in the order 13064, 13124, 13121, 13122,
    // 13119, 13120, 13123; a missing item keeps its default. A read that
    // leaves a failure in `profile` answers 0 at once (the failure stays
    // there). Ends by copying the interactive levels into the batch copies.
    int Load(TProfile* profile) override;
    // The defaults of a new object: every option and level, and no batch
    // open.
    void Reset() override;
    // Writes the items in the same order; the first failed write answers 0.
    // Outside a batch it ends by copying the levels into the batch copies;
    // during one the batch keeps its own.
    int Save(TProfile* profile) override;

    // 1 while a batch is open.
    int IsBatchMode() const { return batchDepth > 0; }
    void BeginBatch();
    // Closes one batch, never going below 0.
    void EndBatch();
    int BatchDepth() const { return batchDepth; }

    // The level in force: the batch copy in batch mode, else the interactive
    // value. Assigning through the reference changes that one.
    LONG32& InfoLevel() { return IsBatchMode() ? batchInfoLevel : infoLevel; }
    LONG32& WarningLevel() { return IsBatchMode() ? batchWarningLevel : warningLevel; }
    LONG32& ErrorLevel() { return IsBatchMode() ? batchErrorLevel : errorLevel; }

    // A batch's stop asked by the user (Cancel of a question or of the
    // status): the error level in force becomes ERRORLEVEL_STOP and the
    // batch remembers that the user, not the level, ends the run. Forgotten
    // at the next outermost `BeginBatch`.
    void StopBatch();
    int IsBatchStopped() const { return IsBatchMode() && batchStopped; }

    // The interactive values, which are loaded, saved and edited.
    LONG32& InteractiveInfoLevel() { return infoLevel; }
    LONG32& InteractiveWarningLevel() { return warningLevel; }
    LONG32& InteractiveErrorLevel() { return errorLevel; }

    // Deletes the log file; failures are ignored.
    void PurgeLog();

    LONG32 QuietMode = 0;  // messages are not displayed
    LONG32 LogToFile = 0;  // messages are logged to `LogFile`
    String LogFile;        // "_esp.log"

private:
    // The stored items in the order they are read and written.
    std::vector<TOptionItem> Items() override;
    void CopyLevelsToBatch();

    int batchDepth = 0;
    LONG32 infoLevel = INFOLEVEL_DISPLAY;
    LONG32 batchInfoLevel = INFOLEVEL_DISPLAY;
    LONG32 warningLevel = WARNINGLEVEL_DISPLAY;
    LONG32 batchWarningLevel = WARNINGLEVEL_DISPLAY;
    LONG32 errorLevel = ERRORLEVEL_STOP;
    LONG32 batchErrorLevel = ERRORLEVEL_STOP;
    int batchStopped = 0;
};
