// Search lists and `$(NAME)` values taken from the environment: a file found
// along a list that an environment variable holds, and an environment
// variable's value put in place of a reference by the generator dictionary.
//
// The input is split at its first two bytes 0x01 into the list, the name
// searched and the value (zeros become blanks: the environment holds C
// strings); in the list, byte 0x03 stands for the scratch folder, which holds
// the files "found" and "sub/found". The list goes to ZRVN_FUZZ_LIST, the
// value to ZRVN_FUZZ_VALUE.
//
// Promises: a search that succeeds names a file that exists, whose file part
// is the name's; one that fails leaves the name as it was, with the status
// "file not found" or "file name required"; an empty list finds nothing. A
// reference to the variable expands to the value exactly when the value
// holds no '$' and no backtick; the environment look-up gives the value with
// each backslash doubled; any expansion ends, within its bound. Points the
// seeds reach: a file found along the list, a search that fails, a value
// expanded exactly, a value that refers on.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "kernel/pathname.h"
#include "kernel/status.h"
#include "model/dictionary.h"
#include "support/fuzzsupport.h"

namespace {

TFuzzPoint found("a file is found along the list");
TFuzzPoint notFound("a search fails");
TFuzzPoint exact("a value is expanded exactly");
TFuzzPoint refersOn("a value refers on");

std::string Scratch()
{
    static const std::string dir = [] {
        const std::string scratch = TFuzzScratch::Dir();
        TFuzzScratch::Write("found", "");
        ::mkdir((scratch + "/sub").c_str(), 0700);
        TFuzzScratch::Write("sub/found", "");
        return scratch;
    }();
    return dir;
}

std::string Doubled(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (c == '\\')
            out += '\\';
        out += c;
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string scratch = Scratch();
    TFuzzInput input(data, size);
    std::string list;
    for (char c : input.Text('\x01'))
        list += c == '\x03' ? scratch : std::string(1, c);
    const std::string name = input.Text('\x01');
    const std::string value = input.Rest();

    FUZZ_CHECK(::setenv("ZRVN_FUZZ_LIST", list.c_str(), 1) == 0, "the list is set");
    TPathname path(name.c_str());
    const std::string before = path.Path();
    if (path.Search("?ZRVN_FUZZ_LIST", 1)) {
        FUZZ_CHECK(path.Exists(), "a file found exists");
        FUZZ_CHECK(std::string(path.File()) == TPathname(name.c_str()).File(), "the file found is the name's");
        found.ReachIf(path.IsRelative(1) == 0 && TPathname(name.c_str()).IsRelative(1));
    } else {
        FUZZ_CHECK(
            path.Status() == ESP_FILE_NOT_FOUND || path.Status() == ESP_FILENAME_REQUIRED, "a failed search says why");
        FUZZ_CHECK(before == path.Path(), "a failed search keeps the name");
        FUZZ_CHECK(!list.empty() || path.Status() != 0, "an empty list finds nothing");
        notFound.Reach();
    }

    FUZZ_CHECK(::setenv("ZRVN_FUZZ_VALUE", value.c_str(), 1) == 0, "the value is set");
    TGenDictionary dictionary;
    String looked;
    FUZZ_CHECK(dictionary.Lookup("?ZRVN_FUZZ_VALUE", looked) && Doubled(value) == looked.c_str(),
        "the environment's value comes with its backslashes doubled");
    String expanded;
    const int result = dictionary.Expand("$(ZRVN_FUZZ_VALUE)", expanded);
    FUZZ_CHECK(expanded.Len() <= TGenDictionary::kMaxExpansion + static_cast<int>(value.size()) + 32,
        "an expansion stays within its bound");
    if (value.find_first_of("$`") == std::string::npos) {
        FUZZ_CHECK(result == 1 && value == expanded.c_str(), "a plain value is expanded exactly");
        exact.Reach();
    } else {
        refersOn.Reach();
    }
    return 0;
}
