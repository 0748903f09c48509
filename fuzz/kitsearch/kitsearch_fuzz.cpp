// The editor kit's search patterns, as a user types them into a search
// prompt or a log window's find box, searched over a few fixed lines.
//
// The first byte chooses the search flags, the rest is the pattern.
// Promises checked: a plain-text pattern is never refused; a pattern that
// is refused finds nothing; a place found lies on a line of the buffer, at
// most one past its end, after the cursor forward and before it backward.
// Points the seeds reach: a pattern refused, a place found.
#include <cstdint>
#include <string>
#include <vector>

#include "editkit/kitsearch.h"
#include "support/fuzzsupport.h"

namespace {

TFuzzPoint refused("a pattern is refused");
TFuzzPoint found("a place is found");

const std::vector<std::string> kLines{"int main(void) {", "\tfoo_bar = a\\nb; // [x]", "", "}  end"};
constexpr int kLine = 2;
constexpr int kColumn = 5;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::uint32_t flags = data[0];
    const std::string pattern(reinterpret_cast<const char*>(data) + 1, size - 1);
    const bool regex = (flags & KIT_SEARCH_REGEX) != 0;
    const bool readable = KitRegexOfPattern(pattern, regex).has_value();
    FUZZ_CHECK(regex || readable, "plain text is never refused");
    const auto lineOf = [](int line) { return kLines[static_cast<std::size_t>(line - 1)]; };
    const auto place = KitSearchLines(lineOf, static_cast<int>(kLines.size()), kLine, kColumn, pattern, flags);
    if (!readable) {
        FUZZ_CHECK(!place, "a refused pattern finds nothing");
        refused.Reach();
        return 0;
    }
    if (!place)
        return 0;
    FUZZ_CHECK(place->line >= 1 && place->line <= static_cast<int>(kLines.size()), "on a line of the buffer");
    FUZZ_CHECK(place->column >= 1 &&
                   place->column <= static_cast<int>(kLines[static_cast<std::size_t>(place->line - 1)].size()) + 1,
        "within the line or just past it");
    const bool after = place->line > kLine || (place->line == kLine && place->column > kColumn);
    const bool before = place->line < kLine || (place->line == kLine && place->column < kColumn);
    FUZZ_CHECK((flags & KIT_SEARCH_FORWARD) ? after : before, "beyond the cursor in the search's direction");
    found.Reach();
    return 0;
}
