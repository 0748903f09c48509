/*
 * Holds the defaults of the RTF tool's options and moves them between the object and a profile.
 * FileItems and ContentsItems describe the plain fields as tables that Load and Save share, so the
 * two directions cannot drift apart; fonts and filters have their own steps. Load resets first,
 * then reads file items, fonts, contents texts and filters, and Save writes in the same order.
 * Either stops at the first step that fails and leaves what was already done in place.
 */
#include "docgen/rtfoptions.h"

#include "kernel/fmtbuf.h"
#include "kernel/status.h"

namespace {

// The font items in the order they are read and written, with their elements.
struct FontItem {
    // `element` indexes `fonts` and kPointSizes, `key` is the profile item. The table's order
    // differs from the element order, so its position must not be used as an index.
    int element;
    int key;
};
constexpr FontItem kFontItems[] = {
    {TRTFOptions::CodeText, TRTFOptions::KeyCodeFont},
    {TRTFOptions::SectionHeading, TRTFOptions::KeySectionHeadingFont},
    {TRTFOptions::NormalText, TRTFOptions::KeyNormalTextFont},
    {TRTFOptions::SectionSubheading, TRTFOptions::KeySubheadingFont},
    {TRTFOptions::TopicTitle, TRTFOptions::KeyTopicTitleFont},
};

// Point sizes of the elements, in element order.
constexpr LONG32 kPointSizes[TRTFOptions::ElementCount] = {10, 14, 12, 11, 10};
// The topic title's colour: blue 192 (a Windows colour value, red in the low byte).
constexpr ULONG32 kTitleColour = 0xC00000;

// A font text is read into this many bytes.
constexpr int kFontTextSize = 256;

// A text is assigned what the profile chain gives, empty when nothing;
// reading one never ends the load, but a failed write of one ends the save.
unsigned TextRules(bool forSave)
{
    return forSave ? TOptionItem::AbsentIsEmpty : TOptionItem::AbsentIsEmpty | TOptionItem::IgnoreResult;
}

}  // namespace

TRTFOptions::TRTFOptions()
{
    // Set once here because Reset leaves the section alone.
    section = Section;
    Reset();
}

TRTFOptions::~TRTFOptions() = default;

// Load relies on this to clear earlier values, so a new option field needs its default here too,
// or a reload would keep the old value.
void TRTFOptions::Reset()
{
    outputName = "";
    overwriteExisting = Prompt;
    createOutputDir = Prompt;
    onlineTarget = 1;
    genRTF = 1;
    genHelpProject = 1;
    compileHelp = 1;
    invokeWinHelp = 0;
    invokeWordProcessor = 0;
    preambleFile = "";
    aboutDocTemplate = "About Doc (Standard Notice)";
    helpProjectTemplate = "Zorvane Help Project (Testing)";
    helpCompiler = "hc.pif";
    wordProcessor = "winword.exe";
    // Filters start switched on and the two exceptions are cleared afterwards, so a flag added to
    // the set is on unless it is named here.
    for (int k = 0; k < FilterCount; ++k)
        filters[k] = 1;
    filters[CustomCode] = 0;
    filters[FunctionCode] = 0;
    // TDocumentFont::Reset must come before the size is assigned, and the title colour and code
    // face must follow the loop, since it resets each font.
    for (int e = 0; e < ElementCount; ++e) {
        fonts[e].Reset();
        fonts[e].PointSize = kPointSizes[e];
    }
    fonts[TopicTitle].Color = kTitleColour;
    fonts[CodeText].Family = "modern";
    fonts[CodeText].FaceName = "Courier";
    contentsTitle = "Table of Contents";
    contentsContext = "Contents";
    contentsKeywords = "Contents";
    contentsBrowse = "";
}

// The items refer to the fields of this object: Load reads through a temporary list and copies
// nothing back. A list must therefore not outlive the object. `forSave` changes only the rules of
// the text items.
std::vector<TOptionItem> TRTFOptions::FileItems(bool forSave)
{
    using Item = TOptionItem;
    const unsigned textRules = TextRules(forSave);
    return {
        Item::EnumItem(SaveSettingsKey, ENUMLIST_FLAG, saveSettings),
        Item::EnumItem(KeyCreateOutputDir, ENUMLIST_NYP, createOutputDir),
        Item::EnumItem(KeyOverwriteExisting, ENUMLIST_NYP, overwriteExisting),
        Item::EnumItem(KeyOnlineTarget, ENUMLIST_FLAG, onlineTarget),
        Item::EnumItem(KeyGenRTF, ENUMLIST_FLAG, genRTF),
        Item::EnumItem(KeyGenHelpProject, ENUMLIST_FLAG, genHelpProject),
        Item::EnumItem(KeyCompileHelp, ENUMLIST_FLAG, compileHelp),
        Item::EnumItem(KeyInvokeWinHelp, ENUMLIST_FLAG, invokeWinHelp),
        Item::EnumItem(KeyInvokeWordProcessor, ENUMLIST_FLAG, invokeWordProcessor),
        Item::TextItem(KeyOutputFile, outputName).With(textRules),
        Item::TextItem(KeyPreambleFile, preambleFile).With(textRules),
        Item::TextItem(KeyAboutDocTemplate, aboutDocTemplate).With(textRules),
        Item::TextItem(KeyHelpProjectTemplate, helpProjectTemplate).With(textRules),
        Item::TextItem(KeyHelpCompiler, helpCompiler).With(textRules),
        Item::TextItem(KeyWordProcessor, wordProcessor).With(textRules),
    };
}

std::vector<TOptionItem> TRTFOptions::ContentsItems(bool forSave)
{
    using Item = TOptionItem;
    const unsigned textRules = TextRules(forSave);
    return {
        Item::TextItem(KeyContentsContext, contentsContext).With(textRules),
        Item::TextItem(KeyContentsBrowse, contentsBrowse).With(textRules),
        Item::TextItem(KeyContentsKeywords, contentsKeywords).With(textRules),
        Item::TextItem(KeyContentsTitle, contentsTitle).With(textRules),
    };
}

// The reset precedes the null test, so even a call without a profile leaves the defaults in place
// before it answers 0.
int TRTFOptions::Load(TProfile* profile)
{
    Reset();
    if (profile == nullptr || !LoadItems(profile, FileItems(false)))
        return 0;
    for (const FontItem& font : kFontItems)
        if (!LoadFont(profile, font.element, font.key))
            return 0;
    if (!LoadItems(profile, ContentsItems(false)))
        return 0;
    return LoadEnumSet(profile, MakePI(KeyFilters), ENUMLIST_DOCFILTERS, filters, FilterCount);
}

// An empty text counts as missing and keeps the font that Reset gave. The error is cleared in that
// case, so that an optional item does not leave the profile in a failed state; a text that does
// not parse is recorded as a failure and ends the load.
int TRTFOptions::LoadFont(TProfile* profile, int element, int item)
{
    char text[kFontTextSize];
    if (profile->GetString(MakePI(item), text, sizeof text) <= 0) {
        // A missing item is no failure; an id without names leaves none.
        profile->ClearError();
        return 1;
    }
    if (fonts[element].Parse(text))
        return 1;
    profile->Fail(ESP_BAD_DOCUMENT_FONT, text);
    return 0;
}

// Nothing is rolled back here when a write fails: the items before it have already been handed to
// the profile.
int TRTFOptions::Save(TProfile* profile)
{
    if (profile == nullptr || !SaveItems(profile, FileItems(true)))
        return 0;
    for (const FontItem& font : kFontItems)
        if (!SaveFont(profile, font.element, font.key))
            return 0;
    if (!SaveItems(profile, ContentsItems(true)))
        return 0;
    return SaveEnumSet(profile, MakePI(KeyFilters), ENUMLIST_DOCFILTERS, filters, FilterCount);
}

// The font is written even when it equals the default, in the text form that LoadFont parses.
int TRTFOptions::SaveFont(TProfile* profile, int element, int item)
{
    TFmtBuf text;
    fonts[element].Unparse(text);
    return profile->WriteString(MakePI(item), text.Str());
}
