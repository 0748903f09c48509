// The template generator over any template: its directives, $(...)
// expansion, build-tag conditions and include lines.
//
// The first byte of the input sets the scene, the rest is split at its first
// zero byte into the template and the file "inc.tpl" that it may include
// (found along the template path, the scratch folder):
//   bit 0     the template is generated into a file (`GenerateFile`) over an
//             existing target, else into a stream (`Generate`);
//   bit 1     the engine is reset before the run (else the dictionary of the
//             last run stays, as one generator's does);
//   bit 2     the template is generated into a stream twice within one
//             read-once run (the second time from the lines kept) by a reset
//             engine, and twice outside a run by another reset engine.
// No dialog answers %input, so it cancels.
//
// Promises: the generation answers 1 exactly when the engine holds no
// failure, and the failure is one the generator knows; a failed
// `GenerateFile` leaves the target as it was; no output line is longer than
// an expansion may be; a template kept for a run expands as its reader does
// (the same output, result, status, diagnostic and location). Points the
// seeds reach: a generation into a stream, one into a file, a generation
// failing with a known failure, an include read, a kept template expanded.
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "codegen/newengine.h"
#include "codegen/newoptions.h"
#include "kernel/profile.h"
#include "kernel/status.h"
#include "kernel/system.h"
#include "model/dictionary.h"
#include "platform/filecache.h"
#include "support/fuzzsupport.h"
#include "support/fuzzsystem.h"

namespace {

// What a target holds before a generation into it.
constexpr const char* kOldTarget = "old target\n";

TNewOptions theOptions;
TNewEngine* theEngine = nullptr;
// The engine that reads the template every time, beside one that keeps it.
TNewEngine* theReadingEngine = nullptr;

TFuzzPoint streamWritten("a template is generated into a stream");
TFuzzPoint fileWritten("a template is generated into a file");
TFuzzPoint failed("a generation fails with a failure the generator knows");
TFuzzPoint included("an included file's line is written");
TFuzzPoint keptExpanded("a template kept for a run is expanded again");

// What one generation into a stream gave.
struct TExpansion {
    int ok = 0;
    std::string output;
    int status = 0;
    std::string diagnostic;
    std::string location;
    bool operator==(const TExpansion&) const = default;
};

TExpansion Expand(TNewEngine& engine)
{
    TExpansion e;
    engine.ClearError();
    std::ostringstream out;
    e.ok = engine.Generate("fuzz.tpl", out);
    e.output = out.str();
    e.status = engine.Status();
    e.diagnostic = engine.DiagMsg() ? engine.DiagMsg() : "";
    e.location = engine.LocMsg() ? engine.LocMsg() : "";
    return e;
}

// Twice within a run and twice outside one, each pair from a reset engine.
void ExpandKeptAndRead()
{
    FUZZ_CHECK(theEngine->Reset() && theReadingEngine->Reset(), "the engines reset");
    TExpansion kept[2];
    {
        TReadOnceRun run;
        kept[0] = Expand(*theEngine);
        kept[1] = Expand(*theEngine);
    }
    const TExpansion first = Expand(*theReadingEngine);
    const TExpansion second = Expand(*theReadingEngine);
    FUZZ_CHECK(kept[0] == first, "a template read in a run expands as outside one");
    FUZZ_CHECK(kept[1] == second, "a kept template expands as its reader does");
    keptExpanded.ReachIf(kept[0].ok);
}

bool KnownFailure(int status)
{
    switch (status) {
    case ESP_TEMPLATE_COMMAND_SYNTAX:
    case ESP_VARIABLE_NOT_DEFINED:
    case ESP_VARIABLE_SYNTAX:
    case ESP_CANT_OPEN_FILE:     // a %getstr file that is no regular file
    case ESP_CANT_OPEN_INCLUDE:  // an include that cannot be read
    case ESP_CIRCULAR_INCLUDE:
    case ESP_INVALID_INPUT:  // a NUL byte in an included line
    case ESP_CANCELED:       // %input without a dialog
        return true;
    default:
        return false;
    }
}

// No line of `text` is longer than one expansion (a continued line joins
// the expansions of its lines: each counts).
void CheckLines(const std::string& text, std::size_t lines)
{
    const std::size_t bound = (TGenDictionary::kMaxExpansion + 1) * (lines + 1);
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        FUZZ_CHECK(end - start <= bound, "an output line is bounded");
    FUZZ_CHECK(text.size() - start <= bound, "the last output line is bounded");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    TSystem& system = TFuzzSystem::Get();
    const std::string tpl = TFuzzScratch::Write("fuzz.tpl", "");
    TProfile* user = system.GetUserProfile(0);
    FuzzSetUp(user != nullptr && user->WriteString("Templates", "fuzz.tpl", tpl.c_str()), "the template is entered");
    system.UnloadTemplateCache();
    theOptions.TemplatePath = TFuzzScratch::Dir().c_str();
    theOptions.OutputDir = TFuzzScratch::Dir().c_str();
    theOptions.OverwriteExisting = Yes;
    theEngine = new TNewEngine(&system, &theOptions);
    FuzzSetUp(!theEngine->Error(), "the template engine starts");
    theReadingEngine = new TNewEngine(&system, &theOptions);
    FuzzSetUp(!theReadingEngine->Error(), "the second template engine starts");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TFuzzInput input(data, size);
    const int scene = input.Byte();
    const std::string text = input.Text('\0');
    const std::string include = input.Rest('\0');
    TFuzzScratch::Write("fuzz.tpl", text);
    TFuzzScratch::Write("inc.tpl", include);
    std::size_t lines = 1;
    for (char c : text + include)
        lines += c == '\n';

    if (scene & 4) {
        ExpandKeptAndRead();
        return 0;
    }
    TNewEngine& engine = *theEngine;
    engine.ClearError();
    if (scene & 2)
        FUZZ_CHECK(engine.Reset(), "the engine resets");
    int ok = 0;
    std::string output;
    if (scene & 1) {
        const std::string target = TFuzzScratch::Write("out.txt", kOldTarget);
        ok = engine.GenerateFile("fuzz.tpl", target.c_str());
        output = TFuzzScratch::Read(target);
        if (!ok)
            FUZZ_CHECK(output == kOldTarget, "a failed generation leaves the target as it was");
    } else {
        std::ostringstream out;
        ok = engine.Generate("fuzz.tpl", out);
        output = out.str();
    }
    FUZZ_CHECK(ok == !engine.Error(), "success exactly without a failure");
    if (!ok)
        FUZZ_CHECK(KnownFailure(engine.Status()), "a failure the generator knows");
    CheckLines(output, lines);
    failed.ReachIf(!ok);
    if (ok) {
        ((scene & 1) ? fileWritten : streamWritten).Reach();
        // The included file's first line, when it is plain text, is written.
        const std::string first = include.substr(0, include.find('\n'));
        included.ReachIf(first.size() > 3 && first.find_first_of("%$@\r") == std::string::npos &&
                         output.find(first) != std::string::npos && text.find(first) == std::string::npos);
    }
    return 0;
}
