// The fleet intake capture options read from a profile: the section "Fleet
// Intake Options" of an INI file, with its enumeration words, texts and
// numbers.
//
// The input is the INI file (it may hold other sections). What must hold:
// `Load` answers 1, or 0 with a failure left in the profile; a load that
// answers 1 leaves every enumeration within its list, every flag 0 or 1 and
// neither the indent nor the tab size 0; and the options it read, saved into
// a new profile, load again to the same values. A lone carriage return inside
// a line is part of a value the reader gives, but the INI writer refuses it
// (some editors take it for a line break): a text holding one fails the save
// with the failure in the profile.
// Points the seeds reach: a load that fails, options saved and read back, a
// save refused.
#include <cstdint>
#include <string>

#include "capture/ficaptureoptions.h"
#include "kernel/profile.h"
#include "support/capture/ficaptureoptions_text.h"
#include "support/fuzzsupport.h"
#include "support/fuzzsystem.h"

namespace {

TFuzzPoint loadFailed("a load fails with its failure in the profile");
TFuzzPoint savedBack("loaded options save and load back");
TFuzzPoint saveRefused("a text the writer refuses fails the save");

bool Flag(LONG32 value)
{
    return value == 0 || value == 1;
}

void CheckLoaded(const TFICaptureOptions& o)
{
    FUZZ_CHECK(Flag(o.saveSettings) && Flag(o.DeleteDxFile) && Flag(o.KeepSystemIncludes) && Flag(o.LookForClass) &&
                   Flag(o.PreserveClassIds) && Flag(o.ExportSkeletons) && Flag(o.CreateFunctionGroups),
        "flags are 0 or 1");
    FUZZ_CHECK(o.ProcessingStyle >= 0 && o.ProcessingStyle <= TFICaptureOptions::PROCESS_DX_ONLY,
        "the processing style is one of its list");
    FUZZ_CHECK(o.IncludeStyle >= 0 && o.IncludeStyle <= TFICaptureOptions::INC_AS_BUILD_TAG,
        "the include style is one of its list");
    FUZZ_CHECK(
        o.GuardStyle >= 0 && o.GuardStyle <= TFICaptureOptions::GUARD_NONE, "the guard style is one of its list");
    FUZZ_CHECK(o.HeaderNameStyle >= 0 && o.HeaderNameStyle <= TFICaptureOptions::NAME_EXPRESSION &&
                   o.SourceNameStyle >= 0 && o.SourceNameStyle <= TFICaptureOptions::NAME_EXPRESSION,
        "the file name styles are of their list");
    FUZZ_CHECK(o.ExistAction >= EXIST_REPLACE && o.ExistAction <= EXIST_ERROR, "the exist action is one of its list");
    FUZZ_CHECK(o.NoExistAction >= NOEXIST_CREATE && o.NoExistAction <= NOEXIST_ERROR,
        "the no-exist action is one of its list");
    FUZZ_CHECK(o.PredefinedStyle >= COND_NONE && o.PredefinedStyle <= COND_CUSTOM2, "the predefined style is a style");
    FUZZ_CHECK(o.IndentSize != 0 && o.TabSize != 0, "no size is 0");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TFuzzInput in(data, size);
    const std::string text = in.Rest('_');
    TProfileMap* map = TFuzzSystem::Get().GetUserProfile(0)->GetMap();
    TProfile profile(TFuzzScratch::Write("options.ini", text).c_str());
    profile.SetMap(map);

    TFICaptureOptions options;
    if (!options.Load(&profile)) {
        FUZZ_CHECK(profile.Error(), "a failed load leaves its failure in the profile");
        loadFailed.Reach();
        return 0;
    }
    CheckLoaded(options);

    TProfile saved(TFuzzScratch::Write("saved.ini", "").c_str());
    saved.SetMap(map);
    std::string texts;
    for (const String* text : {&options.HeaderNameExpr, &options.SourceNameExpr, &options.Keywords, &options.Owner})
        texts += static_cast<const char*>(*text);
    if (texts.find('\r') != std::string::npos) {
        FUZZ_CHECK(options.Save(&saved) == 1 || saved.Error(), "a refused save leaves its failure in the profile");
        saveRefused.Reach();
        return 0;
    }
    FUZZ_CHECK(options.Save(&saved) == 1, "the options save");
    TFICaptureOptions again;
    again.Keywords = "changed";
    FUZZ_CHECK(again.Load(&saved) == 1, "saved options load");
    FUZZ_CHECK(FICaptureOptionsText(again) == FICaptureOptionsText(options), "saved options load to the same values");
    savedBack.Reach();
    return 0;
}
