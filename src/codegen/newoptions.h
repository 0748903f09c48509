// The options of the template generator and of the Auxiliary File Generator,
// which shows them on its options sheet (pages "General" and "Files").
//
// The generator reads the template search path, the output directory and the
// two No/Yes/Prompt settings of its output files; the wizard reads the flags.
// Engines that expand a template for their own output build one, load it from
// the project profile (the user profile when no project is open) and hand it
// to a `TNewEngine`. All items lie in profile section 6. Loading and saving
// follow `TAbsOptions::LoadItems` and `SaveItems`: an empty profile gives the
// defaults of `Reset`, a read that leaves a failure in the profile answers 0
// at once, a text is cut to 255 characters.
#pragma once

#include <vector>

#include "kernel/nyp.h"
#include "kernel/profile.h"
#include "kernel/string.h"
#include "kernel/types.h"

class TNewOptions : public TItemOptions {
public:
    enum {
        Section = 6,
        KeyCreateOutputDir = 14,
        KeyOverwriteExisting = 33,
        KeyCloseAfterGenerating = 42,
        KeyEditAfterGenerating = 43,
        KeyGeneratorFlag = 44,
        KeyAutoSelectTemplate = 45,
        KeyOutputDir = 46,
        KeyGeneratorText = 47,
        KeyTemplatePath = 49,
        KeyAlwaysOnTop = 112,
        KeyMinimizeAfterGenerating = 113
    };

    TNewOptions();
    TNewOptions(const TNewOptions&) = default;
    TNewOptions& operator=(const TNewOptions&) = default;
    ~TNewOptions() override;

    void Reset() override;

    LONG32 EditAfterGenerating = 1;      // General: "&Edit after generating"
    LONG32 CloseAfterGenerating = 0;     // General: "&Close after generating"
    LONG32 GeneratorFlag = 0;            // item 3044: kept, read by nothing
    LONG32 AutoSelectTemplate = 0;       // General: "Automatically &select template"
    LONG32 MinimizeAfterGenerating = 0;  // General: "&Minimize after generating"
    LONG32 AlwaysOnTop = 0;              // General: "Always on &top"
    NYP CreateOutputDir = Prompt;        // Files: create output directories
    NYP OverwriteExisting = Prompt;      // Files: overwrite existing files
    String TemplatePath;                 // first folder searched for templates and their includes
    String GeneratorText;                // item 3047: kept, read by nothing
    String OutputDir;                    // where a relative output file name is placed

private:
    // The enumerations 3043, 3064, 3042, 3044, 3045, 3113, 3112, 3014, 3033,
    // then the texts 3049, 3047, 3046.
    std::vector<TOptionItem> Items() override;
};
