#include "kernel/espoptions.h"

#include "kernel/pathname.h"

namespace {

constexpr const char* kDefaultLogFile = "_esp.log";

// A flag or level stored as a word of an enumeration list. A missing item
// keeps the value; only a failure recorded in the profile stops the load.
int ReadEnum(TProfile* profile, int id, int list, LONG32& value)
{
    int v = value;
    if (!profile->GetENUMString(id, list, v) && profile->Error())
        return 0;
    value = v;
    return 1;
}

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
    Reset();
    if (profile == nullptr)
        return 0;
    LONG32 save = saveSettings;
    if (!ReadEnum(profile, MakePI(SaveSettingsKey), ListFlag, save))
        return 0;
    saveSettings = save;
    if (!ReadEnum(profile, MakePI(KeyQuietMode), ListFlag, QuietMode) ||
        !ReadEnum(profile, MakePI(KeyLogToFile), ListFlag, LogToFile))
        return 0;
    // A text item is read into 256 bytes, so at most 255 characters.
    char buffer[256];
    profile->GetString(MakePI(KeyLogFile), buffer, sizeof buffer, LogFile);
    if (profile->Error())
        return 0;
    LogFile = buffer;
    if (!ReadEnum(profile, MakePI(KeyErrorLevel), ListErrorLevel, errorLevel) ||
        !ReadEnum(profile, MakePI(KeyInfoLevel), ListInfoLevel, infoLevel) ||
        !ReadEnum(profile, MakePI(KeyWarningLevel), ListWarningLevel, warningLevel))
        return 0;
    CopyLevelsToBatch();
    return 1;
}

int TESPOptions::Save(TProfile* profile)
{
    if (profile == nullptr)
        return 0;
    int ok = profile->WriteENUMString(MakePI(SaveSettingsKey), ListFlag, saveSettings) &&
             profile->WriteENUMString(MakePI(KeyQuietMode), ListFlag, QuietMode) &&
             profile->WriteENUMString(MakePI(KeyLogToFile), ListFlag, LogToFile) &&
             profile->WriteString(MakePI(KeyLogFile), LogFile) &&
             profile->WriteENUMString(MakePI(KeyErrorLevel), ListErrorLevel, errorLevel) &&
             profile->WriteENUMString(MakePI(KeyInfoLevel), ListInfoLevel, infoLevel) &&
             profile->WriteENUMString(MakePI(KeyWarningLevel), ListWarningLevel, warningLevel);
    CopyLevelsToBatch();
    return ok;
}

void TESPOptions::BeginBatch()
{
    if (batchDepth++ == 0)
        CopyLevelsToBatch();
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
