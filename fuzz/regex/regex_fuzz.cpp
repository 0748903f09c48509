// The pattern language: compiling and matching typed patterns.
//
// Promises, for any pattern against any text: a failed compile records status 70 and
// leaves nothing compiled; a match is reported at a position inside the
// text (its end for a whole match), a miss with status 60; a pattern that
// matches the whole text also matches a prefix of it; a captured variable is
// copied bounded and terminated; showing the tree never fails. A text written
// as a pattern with every character escaped matches itself whole (in other
// case as well when case does not matter), and "*" matches anything.
// Points the seeds reach: a pattern refused, a whole match with a variable
// looked up, a miss, a text matching itself escaped.
#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "kernel/regex.h"
#include "kernel/status.h"
#include "support/fuzzsupport.h"

namespace {

constexpr std::uint64_t kSteps = 200000;

TFuzzPoint refused("a pattern is refused");
TFuzzPoint matched("a whole match has its variable looked up");
TFuzzPoint missed("a pattern misses");
TFuzzPoint matchedSelf("a text matches itself escaped");

void CheckVariable(TRegEx& re, const std::string& name, unsigned short size)
{
    std::vector<char> area(size + 32u, '\x7e');
    char* buffer = area.data() + 16;
    const int found = re.FindVariable(name.c_str(), buffer, size);
    // Size 0 asks for the size needed, written into the first two bytes.
    const std::size_t room = size == 0 ? 2 : size;
    for (std::size_t i = 0; i < 16; ++i) {
        FUZZ_CHECK(area[i] == '\x7e', "nothing is written before the buffer");
        FUZZ_CHECK(
            room + 16 + i >= area.size() || area[16 + room + i] == '\x7e', "nothing is written after the buffer");
    }
    if (found && size > 0)
        FUZZ_CHECK(std::memchr(buffer, '\0', size) != nullptr, "a captured text is terminated");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TFuzzInput in(data, size);
    const std::uint8_t flags = in.Byte();
    const std::string pattern = in.Text('\n');
    const std::string variable = in.Text('\n');
    const std::string text = in.Rest();

    TRegEx re;
    re.SetStepLimit(kSteps);
    re.CaseSensitive(flags & 1);
    if (!re.Compile(pattern.c_str())) {
        FUZZ_CHECK(re.Status() == ESP_REGEX_SYNTAX && !re.IsCompiled(), "a syntax error compiles nothing");
        refused.Reach();
    } else {
        FUZZ_CHECK(re.IsCompiled() && pattern == re.GetExpr().c_str(), "the expression is kept");
        std::ostringstream shown;
        re.Display(shown);

        re.ClearError();
        const int whole = re.Match(text.c_str(), 1);
        if (whole) {
            FUZZ_CHECK(*re.GetMatchPos() == '\0', "a whole match ends at the end of the text");
            CheckVariable(re, variable, static_cast<unsigned short>(flags >> 2));
            matched.Reach();
        } else {
            FUZZ_CHECK(re.Status() == ESP_REGEX_NO_MATCH, "a miss is status 60");
            missed.Reach();
        }
        const bool exhausted = !whole && re.DiagMsg() && *re.DiagMsg();
        re.ClearError();
        const int prefix = re.Match(text.c_str(), 0);
        if (prefix) {
            const char* subject = re.GetMatch();
            FUZZ_CHECK(re.GetMatchPos() >= subject && re.GetMatchPos() <= subject + text.size(),
                "a match ends inside the text");
            CheckVariable(re, variable, static_cast<unsigned short>(flags >> 2));
        }
        if (whole)
            FUZZ_CHECK(prefix, "a whole match is also a prefix match");
        (void)exhausted;
        FUZZ_CHECK(re.Recompile() && pattern == re.GetExpr().c_str(), "a pattern compiles again");
    }

    // The text as a pattern of escaped characters matches itself (an empty
    // pattern is no pattern).
    if (text.empty())
        return 0;
    std::string literal;
    for (char c : text) {
        literal += '`';
        literal += c;
    }
    TRegEx self;
    self.SetStepLimit(kSteps);
    self.CaseSensitive(flags & 2);
    FUZZ_CHECK(self.Compile(literal.c_str()), "escaped characters always compile");
    FUZZ_CHECK(self.Match(text.c_str(), 1), "a text matches itself escaped");
    if (!(flags & 2)) {
        std::string other = text;
        for (char& c : other)
            c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c >= 'A' && c <= 'Z' ? c + 32 : c);
        FUZZ_CHECK(self.Match(other.c_str(), 1), "case does not matter unless asked");
    }
    TRegEx any("*");
    FUZZ_CHECK(any.Match(text.c_str(), 1), "* matches anything");
    matchedSelf.Reach();
    return 0;
}
