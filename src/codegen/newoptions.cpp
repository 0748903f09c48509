/*
 * Gives the template generator's options their defaults and describes each one as a keyed item, so
 * that the inherited option code can work through the list without knowing the fields.
 */
#include "codegen/newoptions.h"

TNewOptions::TNewOptions()
{
    section = Section;
    // Within a constructor this virtual call runs this class's own version, even when a derived
    // object is being built.
    Reset();
}

TNewOptions::~TNewOptions() = default;

// Leaves `section` alone, so a reset object still belongs to the same profile section.
void TNewOptions::Reset()
{
    saveSettings = 1;
    EditAfterGenerating = 1;
    CloseAfterGenerating = 0;
    GeneratorFlag = 0;
    AutoSelectTemplate = 0;
    MinimizeAfterGenerating = 0;
    AlwaysOnTop = 0;
    CreateOutputDir = Prompt;
    OverwriteExisting = Prompt;
    TemplatePath = "";
    GeneratorText = "";
    OutputDir = "";
}

// An option added to the class needs an entry here and a default in `Reset`, or a reset would keep
// its old value.
std::vector<TOptionItem> TNewOptions::Items()
{
    using Item = TOptionItem;
    return {
        Item::EnumItem(KeyEditAfterGenerating, ENUMLIST_FLAG, EditAfterGenerating),
        Item::EnumItem(SaveSettingsKey, ENUMLIST_FLAG, saveSettings),
        Item::EnumItem(KeyCloseAfterGenerating, ENUMLIST_FLAG, CloseAfterGenerating),
        Item::EnumItem(KeyGeneratorFlag, ENUMLIST_FLAG, GeneratorFlag),
        Item::EnumItem(KeyAutoSelectTemplate, ENUMLIST_FLAG, AutoSelectTemplate),
        Item::EnumItem(KeyMinimizeAfterGenerating, ENUMLIST_FLAG, MinimizeAfterGenerating),
        Item::EnumItem(KeyAlwaysOnTop, ENUMLIST_FLAG, AlwaysOnTop),
        Item::EnumItem(KeyCreateOutputDir, ENUMLIST_NYP, CreateOutputDir),
        Item::EnumItem(KeyOverwriteExisting, ENUMLIST_NYP, OverwriteExisting),
        Item::TextItem(KeyTemplatePath, TemplatePath),
        Item::TextItem(KeyGeneratorText, GeneratorText),
        Item::TextItem(KeyOutputDir, OutputDir),
    };
}
