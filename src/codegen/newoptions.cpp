#include "codegen/newoptions.h"

TNewOptions::TNewOptions()
{
    section = Section;
    Reset();
}

TNewOptions::~TNewOptions() = default;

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

std::vector<TOptionItem> TNewOptions::Items()
{
    using Item = TOptionItem;
    return {
        Item::EnumItem(KeyEditAfterGenerating, ListFlag, EditAfterGenerating),
        Item::EnumItem(SaveSettingsKey, ListFlag, saveSettings),
        Item::EnumItem(KeyCloseAfterGenerating, ListFlag, CloseAfterGenerating),
        Item::EnumItem(KeyGeneratorFlag, ListFlag, GeneratorFlag),
        Item::EnumItem(KeyAutoSelectTemplate, ListFlag, AutoSelectTemplate),
        Item::EnumItem(KeyMinimizeAfterGenerating, ListFlag, MinimizeAfterGenerating),
        Item::EnumItem(KeyAlwaysOnTop, ListFlag, AlwaysOnTop),
        Item::EnumItem(KeyCreateOutputDir, ListNYP, CreateOutputDir),
        Item::EnumItem(KeyOverwriteExisting, ListNYP, OverwriteExisting),
        Item::TextItem(KeyTemplatePath, TemplatePath),
        Item::TextItem(KeyGeneratorText, GeneratorText),
        Item::TextItem(KeyOutputDir, OutputDir),
    };
}
