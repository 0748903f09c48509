// Message-map and response-table entries ("ON_COMMAND(id, memberFxn)",
// "EV_WM_PAINT"), as class models and message data files carry them.
//
// Promises: `Parse` answers 0 or 1; reading the name alone succeeds when the
// whole entry does, with the same name; an entry that parses is formatted
// into a text that parses into the same words and is formatted the same
// again. Points the seeds reach: an entry refused, an entry formatted and
// read back.
#include <cstdint>
#include <string>
#include <vector>

#include "kernel/mapentry.h"
#include "support/fuzzsupport.h"

namespace {

TFuzzPoint refused("an entry is refused");
TFuzzPoint readBack("an entry is formatted and read back");

std::vector<std::string> Words(const TMapEntryArgv& entry)
{
    std::vector<std::string> words;
    for (int i = 0; i < entry.Argc(); ++i)
        words.push_back(entry[i]);
    return words;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TFuzzInput input(data, size);
    const std::string text = input.Rest();
    TMapEntryArgv entry;
    const int result = entry.Parse(text.c_str(), 1);
    FUZZ_CHECK(result == 0 || result == 1, "a parse answers 0 or 1");
    if (refused.ReachIf(result == 0))
        return 0;
    FUZZ_CHECK(entry.Argc() >= 1, "an entry has its name");

    TMapEntryArgv name;
    FUZZ_CHECK(name.Parse(text.c_str(), 0) == 1 && name.Argc() == 1, "the name alone reads");
    FUZZ_CHECK(std::string(name[0]) == entry[0], "the same name");

    const String formatted = entry.Format();
    TMapEntryArgv again;
    FUZZ_CHECK(again.Parse(formatted, 1) == 1, "the formatted entry parses");
    FUZZ_CHECK(Words(again) == Words(entry), "into the same words");
    FUZZ_CHECK(std::string(again.Format().c_str()) == formatted.c_str(), "and is formatted the same");
    readBack.Reach();
    return 0;
}
