// The command line of zrvnzao, words separated by line feeds.
//
// Promises checked: a failure gives a reason, which repeats no control
// character of the words; a call read names an object
// and a method of the tables, with as many arguments as the method takes,
// each of the kind its table wants, a number written again giving its word
// back (an optional '+' and leading zeros aside) and a text its word
// unchanged, every number fitting 32 bits; registration is read only from its option alone.
// Points the seeds reach: a call with a number, a call with a text,
// registration, a word refused where a number is wanted.
#include <cstdint>
#include <string>
#include <vector>

#include "automation/zaocommandline.h"
#include "automation/zaoobjects.h"
#include "support/fuzzsupport.h"

namespace {

TFuzzPoint numberRead("a call with a number is read");
TFuzzPoint textRead("a call with a text is read");
TFuzzPoint registration("registration is read");
TFuzzPoint numberRefused("a word is refused where a number is wanted");

void CheckCall(const std::vector<std::string>& words, const TZaoCommandLine& line)
{
    const std::vector<TZaoMethodName> methods = ZaoMethodNames(line.object.c_str());
    const TZaoMethodName* method = nullptr;
    for (const TZaoMethodName& m : methods)
        if (line.method == m.name)
            method = &m;
    FUZZ_CHECK(method != nullptr, "a method of the tables");
    FUZZ_CHECK(line.args.size() == method->parameters.size(), "as many arguments as the method takes");
    FUZZ_CHECK(words.size() == line.args.size() + 2, "every word read");
    for (std::size_t i = 0; i < line.args.size(); ++i) {
        const TZaoValue& arg = line.args[i];
        FUZZ_CHECK(arg.kind == method->parameters[i], "the kind the table wants");
        if (arg.kind == TZaoValue::Kind::Text) {
            FUZZ_CHECK(arg.text == words[i + 2], "a text as it was given");
            textRead.Reach();
        } else {
            FUZZ_CHECK(std::stol(words[i + 2]) == arg.number, "a number as it was given");
            FUZZ_CHECK(arg.number >= INT32_MIN && arg.number <= INT32_MAX, "a number that fits 32 bits");
            numberRead.Reach();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TFuzzInput in(data, size);
    std::vector<std::string> words = FuzzWords("zrvnzao", in.Rest(), '\n');
    words.erase(words.begin());
    TZaoCommandLine line;
    std::string error;
    if (!ZaoReadCommandLine(words, line, error)) {
        FuzzCheckReason(error);
        numberRefused.ReachIf(error.find("not a number") != std::string::npos);
        return 0;
    }
    if (line.action != TZaoCommandLine::Action::Call) {
        FUZZ_CHECK(words.size() == 1 && words[0].rfind("--", 0) == 0, "registration from its option alone");
        registration.Reach();
        return 0;
    }
    CheckCall(words, line);
    return 0;
}
