// The fleet intake capture options: defaults, and the items in their reading
// and writing orders.
#include "capture/ficaptureoptions.h"

#include <algorithm>

namespace {


// Shared by Reset and SanityCheck, so a size of 0 falls back to the same value as a missing one.
constexpr LONG32 kDefaultSize = 4;

using Item = TOptionItem;

}  // namespace

TFICaptureOptions::TFICaptureOptions()
{
    section = Section;
    // A virtual call in a constructor runs this class's own version, so the Reset of a class
    // derived from this one would not run here.
    Reset();
}

TFICaptureOptions::~TFICaptureOptions() = default;

// The constructor and Load both start from these values, which override the field initialisers in
// the class. A changed default has to be changed in both places; the "*" of SourceNameExpr is set
// only here.
void TFICaptureOptions::Reset()
{
    saveSettings = 1;
    ProcessingStyle = PROCESS_IMPORT_TO_STAR_PROJECT;
    DeleteDxFile = 1;
    IncludeStyle = INC_BEST_MATCH;
    PredefinedStyle = COND_DEFAULT;
    GuardStyle = GUARD_STRUCTURE;
    KeepSystemIncludes = 1;
    IndentSize = kDefaultSize;
    TabSize = kDefaultSize;
    LookForClass = 0;
    ExistAction = EXIST_REPLACE;
    NoExistAction = NOEXIST_CREATE;
    PreserveClassIds = 0;
    HeaderNameStyle = NAME_CAPTURED;
    SourceNameStyle = NAME_CAPTURED;
    HeaderNameExpr = "";
    SourceNameExpr = "*";
    Keywords = "";
    Owner = "";
    DxLevel = 32767;
    ExportSkeletons = 0;
    CreateFunctionGroups = 0;
}

// Ties each key to its field and, for enumerations, to the list of its words. Load hands this list
// over as a temporary and then works on the fields, so the entries stand for the fields of this
// object. A new option needs an entry here, a key in SaveOrder and a default in Reset.
std::vector<TOptionItem> TFICaptureOptions::Items()
{
    return {
        Item::EnumItem(SaveSettingsKey, ENUMLIST_FLAG, saveSettings),
        Item::EnumItem(KeyProcessingStyle, ENUMLIST_PROCESSINGSTYLE, ProcessingStyle),
        Item::EnumItem(KeyDeleteDxFile, ENUMLIST_FLAG, DeleteDxFile),
        Item::EnumItem(KeyIncludeStyle, ENUMLIST_INCSTYLE, IncludeStyle),
        Item::EnumItem(KeyPredefinedStyle, ENUMLIST_CONDSTYLE, PredefinedStyle),
        Item::EnumItem(KeyGuardStyle, ENUMLIST_GUARDSTYLE, GuardStyle),
        Item::EnumItem(KeyKeepSystemIncludes, ENUMLIST_FLAG, KeepSystemIncludes),
        Item::EnumItem(KeyLookForClass, ENUMLIST_FLAG, LookForClass),
        Item::EnumItem(KeyExistAction, ENUMLIST_EXISTACTION, ExistAction),
        Item::EnumItem(KeyNoExistAction, ENUMLIST_NOEXISTACTION, NoExistAction),
        Item::EnumItem(KeyPreserveClassIds, ENUMLIST_FLAG, PreserveClassIds),
        Item::EnumItem(KeyHeaderNameStyle, ENUMLIST_GENFILENAMESTYLE, HeaderNameStyle),
        Item::EnumItem(KeySourceNameStyle, ENUMLIST_GENFILENAMESTYLE, SourceNameStyle),
        Item::EnumItem(KeyExportSkeletons, ENUMLIST_FLAG, ExportSkeletons),
        Item::EnumItem(KeyCreateFunctionGroups, ENUMLIST_FLAG, CreateFunctionGroups),
        Item::TextItem(KeyHeaderNameExpr, HeaderNameExpr),
        Item::TextItem(KeySourceNameExpr, SourceNameExpr),
        Item::TextItem(KeyKeywords, Keywords),
        Item::TextItem(KeyOwner, Owner),
        Item::NumberItem(KeyIndentSize, IndentSize),
        Item::NumberItem(KeyTabSize, TabSize),
        Item::NumberItem(KeyDxLevel, DxLevel),
    };
}

std::vector<TOptionItem> TFICaptureOptions::SaveOrder()
{
    static const int kKeys[] = {SaveSettingsKey, KeyProcessingStyle, KeyDeleteDxFile, KeyIncludeStyle,
        KeyPredefinedStyle, KeyGuardStyle, KeyLookForClass, KeyExistAction, KeyNoExistAction, KeyPreserveClassIds,
        KeyHeaderNameStyle, KeySourceNameStyle, KeyExportSkeletons, KeyKeepSystemIncludes, KeyCreateFunctionGroups,
        KeyHeaderNameExpr, KeySourceNameExpr, KeyKeywords, KeyOwner, KeyDxLevel, KeyIndentSize, KeyTabSize};
    const std::vector<TOptionItem> items = Items();
    std::vector<TOptionItem> ordered;
    // The search result is dereferenced at once, so each key in kKeys must have an entry in Items.
    // An item whose key is not in kKeys is loaded but not saved.
    for (int key : kKeys)
        ordered.push_back(
            *std::find_if(items.begin(), items.end(), [key](const TOptionItem& item) { return item.Key() == key; }));
    return ordered;
}

void TFICaptureOptions::SanityCheck()
{
    // Only 0 is replaced; other values stay as they are.
    if (IndentSize == 0)
        IndentSize = kDefaultSize;
    if (TabSize == 0)
        TabSize = kDefaultSize;
}

int TFICaptureOptions::Load(TProfile* profile)
{
    Reset();
    // A 0 from LoadItems counts as failure only with a null profile or an error held in it;
    // otherwise the load goes on with what was read. The null test must come first, as Error is
    // called through the pointer. The early return skips SanityCheck.
    if (!LoadItems(profile, Items()) && (profile == nullptr || profile->Error()))
        return 0;
    SanityCheck();
    return 1;
}

int TFICaptureOptions::Save(TProfile* profile)
{
    // Corrects the fields themselves, so after saving an IndentSize of 0 this object holds 4 too.
    SanityCheck();
    return SaveItems(profile, SaveOrder());
}
