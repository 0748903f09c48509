// The build-tag data files: "name=expression" lines, comments after ";",
// blank lines, read by the build-tag database of a program at start-up.
//
// The input is the data file named by the profile's "BuildTagData0".
//
// Promises: loading ends with the definitions read, or with a failure the
// database knows (a line without a name or an expression, a NUL byte); every
// definition has a trimmed, non-empty name without "=" and a trimmed,
// non-empty expression, both taken from the file; and the definitions written
// back by the database's own writer into a new data file load again as the
// same definitions. The writer refuses a carriage return in a name or an
// expression (some editors take a lone one for a line break). Points the
// seeds reach: a file refused, a definition read, definitions written back
// and loaded again, a carriage return refused by the writer.
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>

#include "kernel/profile.h"
#include "kernel/status.h"
#include "kernel/system.h"
#include "model/buildtagdb.h"
#include "support/fuzzsupport.h"
#include "support/fuzzsystem.h"

namespace {

using Definitions = std::map<std::string, std::string>;

TFuzzPoint refused("a file is refused");
TFuzzPoint definitionRead("a definition is read");
TFuzzPoint reloaded("definitions written back load again");
TFuzzPoint returnRefused("the writer refuses a carriage return");

std::string theData;     // the file the profile names
std::string theWritten;  // where the definitions are written back

bool KnownFailure(int status)
{
    return status == ESP_BAD_TAG_DATA || status == ESP_INVALID_INPUT;
}

bool Trimmed(const std::string& text)
{
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    return !text.empty() && !blank(text.front()) && !blank(text.back());
}

int Collect(const char* name, const char* expression, void* data)
{
    (*static_cast<Definitions*>(data))[name] = expression;
    return 1;
}

Definitions Load(TSystem& system)
{
    TBuildTagDatabase db(&system);
    // Stops at the first file that fails. The data file comes first; after
    // it, the common folder's "ZrvnTags.dat", which the fuzz system's
    // scratch common folder lacks.
    if (!db.LoadBuildTagData(0)) {
        FUZZ_CHECK(
            KnownFailure(db.Status()) || db.Status() == ESP_CANT_OPEN_FILE, "a failed load holds a known status");
        refused.ReachIf(KnownFailure(db.Status()));
    }
    Definitions definitions;
    db.EnumBuildTags(Collect, &definitions);
    return definitions;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    TSystem& system = TFuzzSystem::Get();
    theData = TFuzzScratch::Write("tags.dat", "");
    theWritten = TFuzzScratch::Dir() + "/written.dat";
    TProfile* user = system.GetUserProfile(0);
    FuzzSetUp(
        user != nullptr && user->WriteString("Options", "BuildTagData0", theData.c_str()), "the data file is entered");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TSystem& system = TFuzzSystem::Get();
    // The reader takes the file; it is written from libFuzzer's own bytes.
    const std::string_view text = FuzzView(data, size);
    TFuzzScratch::Write("tags.dat", text);
    const Definitions read = Load(system);

    std::remove(theWritten.c_str());
    TBuildTagDatabase writer(nullptr);
    Definitions written;
    for (const auto& [name, expression] : read) {
        FUZZ_CHECK(Trimmed(name) && name.find('=') == std::string::npos, "a name is trimmed and holds no =");
        FUZZ_CHECK(Trimmed(expression), "an expression is trimmed");
        FUZZ_CHECK(text.find(name) != std::string::npos && text.find(expression) != std::string::npos,
            "a definition comes from the file");
        String chosen(name.c_str());
        if (name.find('\r') != std::string::npos || expression.find('\r') != std::string::npos) {
            FUZZ_CHECK(!writer.UICreateNewBuildTag(chosen, expression.c_str(), theWritten.c_str()) &&
                           writer.Status() == ESP_BAD_TAG_DATA,
                "a carriage return is not written");
            writer.ClearError();
            returnRefused.Reach();
            continue;
        }
        FUZZ_CHECK(writer.UICreateNewBuildTag(chosen, expression.c_str(), theWritten.c_str()),
            "a definition read is written back");
        written[name] = expression;
        definitionRead.Reach();
    }
    if (written.empty())
        return 0;
    TFuzzScratch::Write("tags.dat", TFuzzScratch::Read(theWritten));
    FUZZ_CHECK(Load(system) == written, "what is written back loads as the same definitions");
    reloaded.Reach();
    return 0;
}
