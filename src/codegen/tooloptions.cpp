#include "codegen/tooloptions.h"

#include "kernel/system.h"

namespace {

constexpr const char* kDefaultCaptureFile = "_capture.dx";

// The capture tool switch is read by its literal names: it is not an item of
// the options sheet.
constexpr const char* kCaptureSection = "Capture Options";
constexpr const char* kUseFleetIntakeTool = "UseFleetIntakeTool";

// Enumeration lists of the profile map.
constexpr int kListFlag = 0;
constexpr int kListNYP = 1;
constexpr int kListPathFormat = 4;

using Item = TOptionItem;

}  // namespace

// ---- TCaptureOptions

TCaptureOptions::TCaptureOptions()
{
    section = Section;
    Reset();
}

TCaptureOptions::~TCaptureOptions() = default;

void TCaptureOptions::Reset()
{
    saveSettings = 1;
    CreateOutputDir = Prompt;
    OverwriteExisting = Prompt;
    CaptureHeader = 1;
    CaptureSource = 1;
    DeleteOnImport = 1;
    ImportIntoDatabase = 1;
    ModifiedOnly = 1;
    UpdateTimestamps = 1;
    CaptureFile = kDefaultCaptureFile;
}

std::vector<TOptionItem> TCaptureOptions::Items()
{
    return {
        Item::EnumItem(SaveSettingsKey, kListFlag, saveSettings),
        Item::EnumItem(KeyCreateOutputDir, kListNYP, CreateOutputDir),
        Item::EnumItem(KeyOverwriteExisting, kListNYP, OverwriteExisting),
        Item::EnumItem(KeyCaptureHeader, kListFlag, CaptureHeader),
        Item::EnumItem(KeyCaptureSource, kListFlag, CaptureSource),
        Item::EnumItem(KeyDeleteOnImport, kListFlag, DeleteOnImport),
        Item::EnumItem(KeyImportIntoDatabase, kListFlag, ImportIntoDatabase),
        Item::EnumItem(KeyModifiedOnly, kListFlag, ModifiedOnly),
        Item::EnumItem(KeyUpdateTimestamps, kListFlag, UpdateTimestamps),
        Item::TextItem(KeyCaptureFile, CaptureFile),
    };
}

int TCaptureOptions::UseFleetIntakeTool(TSystem* system)
{
    LONG32 value = 1;
    TProfile* profile = system != nullptr ? system->GetUserProfile(1) : nullptr;
    if (profile == nullptr)
        return 1;
    if (!profile->GetNumber(kCaptureSection, kUseFleetIntakeTool, value, 1)) {
        // The failure is taken out of the profile before it is shown: left
        // there, it would fail the message options that showing it loads from
        // that same profile (and every later options load from it).
        ESP failure;
        failure.TheFailure(*profile);
        system->InfoMsg(failure);
        value = 1;
    }
    return value != 0;
}

// ---- TClassComposerOptions

TClassComposerOptions::TClassComposerOptions()
{
    section = Section;
    Reset();
}

TClassComposerOptions::~TClassComposerOptions() = default;

void TClassComposerOptions::Reset()
{
    saveSettings = 1;
    RestoreDesktop = 1;
    SaveDesktop = 1;
    AdvancedInspectorMenus = 0;
    BypassCommandOptions = 0;
    ProcessAllOpenClasses = 0;
    SyncExternalEdits = 1;
    TreeExpansion = ExpandNone;
}

std::vector<TOptionItem> TClassComposerOptions::Items()
{
    return {
        Item::EnumItem(SaveSettingsKey, kListFlag, saveSettings),
        Item::EnumItem(KeyRestoreDesktop, kListFlag, RestoreDesktop),
        Item::EnumItem(KeySaveDesktop, kListFlag, SaveDesktop),
        Item::EnumItem(KeyAdvancedInspectorMenus, kListFlag, AdvancedInspectorMenus),
        Item::EnumItem(KeyBypassCommandOptions, kListFlag, BypassCommandOptions),
        Item::EnumItem(KeyProcessAllOpenClasses, kListFlag, ProcessAllOpenClasses),
        Item::EnumItem(KeySyncExternalEdits, kListFlag, SyncExternalEdits),
        Item::NumberItem(KeyTreeExpansion, TreeExpansion),
    };
}

// ---- TEditorOptions

TEditorOptions::TEditorOptions()
{
    section = Section;
    Reset();
}

TEditorOptions::~TEditorOptions() = default;

void TEditorOptions::Reset()
{
    saveSettings = 1;
    HeaderFiles = 1;
    SourceFiles = 1;
    CheckTimestamps = 1;
    WarnMissing = 1;
    MaxFilesNoWarning = 20;
}

std::vector<TOptionItem> TEditorOptions::Items()
{
    return {
        Item::EnumItem(SaveSettingsKey, kListFlag, saveSettings),
        Item::EnumItem(KeyCheckTimestamps, kListFlag, CheckTimestamps),
        Item::EnumItem(KeyHeaderFiles, kListFlag, HeaderFiles),
        Item::EnumItem(KeySourceFiles, kListFlag, SourceFiles),
        Item::EnumItem(KeyWarnMissing, kListFlag, WarnMissing),
        Item::NumberItem(KeyMaxFilesNoWarning, MaxFilesNoWarning),
    };
}

// ---- TFileListOptions

TFileListOptions::TFileListOptions()
{
    section = Section;
    Reset();
}

TFileListOptions::~TFileListOptions() = default;

void TFileListOptions::Reset()
{
    saveSettings = 1;
    OutputFile = "";
    PathFormat = PATHFMT_FULL_PATH;
    CreateOutputDir = Prompt;
    OverwriteOutput = Prompt;
    IncludeComments = 0;
    IncludeDxFiles = 0;
    IncludeHeaderFiles = 0;
    IncludeSourceFiles = 0;
}

std::vector<TOptionItem> TFileListOptions::Items()
{
    return {
        Item::EnumItem(SaveSettingsKey, kListFlag, saveSettings),
        Item::TextItem(KeyOutputFile, OutputFile),
        Item::EnumItem(KeyPathFormat, kListPathFormat, PathFormat),
        Item::EnumItem(KeyCreateOutputDir, kListNYP, CreateOutputDir),
        Item::EnumItem(KeyOverwriteOutput, kListNYP, OverwriteOutput),
        Item::EnumItem(KeyIncludeComments, kListFlag, IncludeComments),
        Item::EnumItem(KeyIncludeDxFiles, kListFlag, IncludeDxFiles),
        Item::EnumItem(KeyIncludeHeaderFiles, kListFlag, IncludeHeaderFiles),
        Item::EnumItem(KeyIncludeSourceFiles, kListFlag, IncludeSourceFiles),
    };
}
