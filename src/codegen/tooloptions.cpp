/*
 * Gives four option classes their defaults and the tables that tie profile keys to fields. Each
 * constructor sets its section number and then runs Reset; Items pairs the keys with their fields
 * and kinds of value for the shared code of TItemOptions. A new option therefore needs an entry in
 * both methods. One capture switch stays outside this scheme and is read from the profile directly
 * by name.
 */
#include "codegen/tooloptions.h"

#include "kernel/system.h"

namespace {

constexpr const char* kDefaultCaptureFile = "_capture.dx";

// The capture tool switch is read by its literal names: it is not an item of
// the options sheet.
constexpr const char* kCaptureSection = "Capture Options";
constexpr const char* kUseFleetIntakeTool = "UseFleetIntakeTool";

using Item = TOptionItem;

}  // namespace

// ---- TCaptureOptions

TCaptureOptions::TCaptureOptions()
{
    section = Section;
    // Inside a constructor this call reaches the class's own Reset, even if a further derived
    // class overrides it; the TItemOptions constructor could not have reached it.
    Reset();
}

TCaptureOptions::~TCaptureOptions() = default;

void TCaptureOptions::Reset()
{
    // These values replace the initialisers in the class, which run first, so a new default has to
    // be changed in both places.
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
    // Ids are built from section and key: KeyCreateOutputDir is 25 * 500 + 103 = 12603 here, while
    // the key of the same name in the file list options is 27 * 500 + 14 = 13514.
    return {
        Item::EnumItem(SaveSettingsKey, ENUMLIST_FLAG, saveSettings),
        Item::EnumItem(KeyCreateOutputDir, ENUMLIST_NYP, CreateOutputDir),
        Item::EnumItem(KeyOverwriteExisting, ENUMLIST_NYP, OverwriteExisting),
        Item::EnumItem(KeyCaptureHeader, ENUMLIST_FLAG, CaptureHeader),
        Item::EnumItem(KeyCaptureSource, ENUMLIST_FLAG, CaptureSource),
        Item::EnumItem(KeyDeleteOnImport, ENUMLIST_FLAG, DeleteOnImport),
        Item::EnumItem(KeyImportIntoDatabase, ENUMLIST_FLAG, ImportIntoDatabase),
        Item::EnumItem(KeyModifiedOnly, ENUMLIST_FLAG, ModifiedOnly),
        Item::EnumItem(KeyUpdateTimestamps, ENUMLIST_FLAG, UpdateTimestamps),
        Item::TextItem(KeyCaptureFile, CaptureFile),
    };
}

int TCaptureOptions::UseFleetIntakeTool(TSystem* system)
{
    LONG32 value = 1;
    TProfile* profile = system != nullptr ? system->GetUserProfile(1) : nullptr;
    // No system and no profile both count as switched on, without a message.
    if (profile == nullptr)
        return 1;
    if (!profile->GetNumber(kCaptureSection, kUseFleetIntakeTool, value, 1)) {
        // The failure is taken out of the profile before it is shown: left
        // there, it would fail the message options that showing it loads from
        // that same profile (and every later options load from it).
        ESP failure;
        failure.TheFailure(*profile);
        system->InfoMsg(failure);
        // Set again because value was handed to the failed read and may no longer hold the
        // default.
        value = 1;
    }
    // Any non-zero number turns the tool on: 0 gives 0, while 1 and 5 both give 1.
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
    // TreeExpansion has three settings, so it is a number item, while the two-way switches use the
    // words of ENUMLIST_FLAG.
    return {
        Item::EnumItem(SaveSettingsKey, ENUMLIST_FLAG, saveSettings),
        Item::EnumItem(KeyRestoreDesktop, ENUMLIST_FLAG, RestoreDesktop),
        Item::EnumItem(KeySaveDesktop, ENUMLIST_FLAG, SaveDesktop),
        Item::EnumItem(KeyAdvancedInspectorMenus, ENUMLIST_FLAG, AdvancedInspectorMenus),
        Item::EnumItem(KeyBypassCommandOptions, ENUMLIST_FLAG, BypassCommandOptions),
        Item::EnumItem(KeyProcessAllOpenClasses, ENUMLIST_FLAG, ProcessAllOpenClasses),
        Item::EnumItem(KeySyncExternalEdits, ENUMLIST_FLAG, SyncExternalEdits),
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

// Load runs this first, so a field left out here would keep its earlier value when the profile has
// no entry for it.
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
        Item::EnumItem(SaveSettingsKey, ENUMLIST_FLAG, saveSettings),
        Item::EnumItem(KeyCheckTimestamps, ENUMLIST_FLAG, CheckTimestamps),
        Item::EnumItem(KeyHeaderFiles, ENUMLIST_FLAG, HeaderFiles),
        Item::EnumItem(KeySourceFiles, ENUMLIST_FLAG, SourceFiles),
        Item::EnumItem(KeyWarnMissing, ENUMLIST_FLAG, WarnMissing),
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
    // The Include flags start at 0, unlike the capture switches, so each has to be turned on by
    // the profile, the options sheet or the calling code.
    IncludeComments = 0;
    IncludeDxFiles = 0;
    IncludeHeaderFiles = 0;
    IncludeSourceFiles = 0;
}

std::vector<TOptionItem> TFileListOptions::Items()
{
    // PathFormat has a word list of its own; a profile word outside that list makes Load answer 0,
    // as a bad flag word does.
    return {
        Item::EnumItem(SaveSettingsKey, ENUMLIST_FLAG, saveSettings),
        Item::TextItem(KeyOutputFile, OutputFile),
        Item::EnumItem(KeyPathFormat, ENUMLIST_PATHFORMAT, PathFormat),
        Item::EnumItem(KeyCreateOutputDir, ENUMLIST_NYP, CreateOutputDir),
        Item::EnumItem(KeyOverwriteOutput, ENUMLIST_NYP, OverwriteOutput),
        Item::EnumItem(KeyIncludeComments, ENUMLIST_FLAG, IncludeComments),
        Item::EnumItem(KeyIncludeDxFiles, ENUMLIST_FLAG, IncludeDxFiles),
        Item::EnumItem(KeyIncludeHeaderFiles, ENUMLIST_FLAG, IncludeHeaderFiles),
        Item::EnumItem(KeyIncludeSourceFiles, ENUMLIST_FLAG, IncludeSourceFiles),
    };
}
