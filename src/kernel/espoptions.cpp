#include "kernel/espoptions.h"

#include "kernel/pathname.h"

namespace {

constexpr const char* kDefaultLogFile = "_esp.log";

}  // namespace

TESPOptions::TESPOptions()
{
    section = Section;
    Reset();
}

TESPOptions::~TESPOptions() = default;

void TESPOptions::Reset()
{
    saveSettings = 1;
    QuietMode = 0;
    LogToFile = 0;
    LogFile = kDefaultLogFile;
    infoLevel = batchInfoLevel = INFOLEVEL_DISPLAY;
    warningLevel = batchWarningLevel = WARNINGLEVEL_DISPLAY;
    errorLevel = batchErrorLevel = ERRORLEVEL_STOP;
    // Back to the state of a new object, no batch open. The system object
    // reloads the options only outside a batch, so no running engine loses
    // its batch through a reload.
    batchDepth = 0;
}

int TESPOptions::Load(TProfile* profile)
{
    if (!TItemOptions::Load(profile))
        return 0;
    CopyLevelsToBatch();
    return 1;
}

int TESPOptions::Save(TProfile* profile)
{
    int ok = TItemOptions::Save(profile);
    // A level chosen in a message's Options during a run is the run's: the
    // sheet saves as it closes, and the stored values must not take it back.
    if (!IsBatchMode())
        CopyLevelsToBatch();
    return ok;
}

std::vector<TOptionItem> TESPOptions::Items()
{
    return {
        TOptionItem::EnumItem(SaveSettingsKey, ENUMLIST_FLAG, saveSettings),
        TOptionItem::EnumItem(KeyQuietMode, ENUMLIST_FLAG, QuietMode),
        TOptionItem::EnumItem(KeyLogToFile, ENUMLIST_FLAG, LogToFile),
        TOptionItem::TextItem(KeyLogFile, LogFile),
        TOptionItem::EnumItem(KeyErrorLevel, ENUMLIST_ERRORLEVEL, errorLevel),
        TOptionItem::EnumItem(KeyInfoLevel, ENUMLIST_INFOLEVEL, infoLevel),
        TOptionItem::EnumItem(KeyWarningLevel, ENUMLIST_WARNINGLEVEL, warningLevel),
    };
}

void TESPOptions::BeginBatch()
{
    if (batchDepth++ == 0) {
        CopyLevelsToBatch();
        batchStopped = 0;
    }
}

void TESPOptions::StopBatch()
{
    ErrorLevel() = ERRORLEVEL_STOP;
    if (IsBatchMode())
        batchStopped = 1;
}

void TESPOptions::EndBatch()
{
    if (batchDepth > 0)
        --batchDepth;
}

void TESPOptions::PurgeLog()
{
    TPathname log(LogFile);
    log.Delete();
}

void TESPOptions::CopyLevelsToBatch()
{
    batchInfoLevel = infoLevel;
    batchWarningLevel = warningLevel;
    batchErrorLevel = errorLevel;
}
