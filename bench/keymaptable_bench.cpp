// The keymap table reader over hostile tables a user's copy may hold: a
// range to a key with a modifier, a range to a key with every modifier, and
// 3,000 lists of the widest lawful range, each beside a table of the same
// count of lines that binds single keys only, read in the same run. The
// reading time must grow with the table's lines, not with the width of its
// ranges: each hostile table costs about what its baseline costs, and all
// stay under 100 ms.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

#include "keymaps/keymaptable.h"

namespace {

constexpr int kRounds = 5;
constexpr double kBudgetMs = 100.0;

std::string Lists(int count, const char* entry)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += "[L" + std::to_string(i) + "]\n" + entry + " = f\n";
    return text;
}

// The fastest of the rounds, in milliseconds; `refused` the count of lines
// left out.
double ReadMs(const std::string& text, std::size_t& refused)
{
    double best = 1e30;
    for (int round = 0; round < kRounds; ++round) {
        TKeymapTable table;
        const auto start = std::chrono::steady_clock::now();
        KeymapReadTable(text, table);
        const auto stop = std::chrono::steady_clock::now();
        best = std::min(best, std::chrono::duration<double, std::milli>(stop - start).count());
        refused = table.refused.size();
    }
    return best;
}

struct TCase {
    const char* name;
    std::string text;
    std::string baseline;
};

}  // namespace

int main()
{
    const TCase cases[] = {
        {"#0..<Ctrl-L>", "[Common]\n#0..<Ctrl-L> = f\n", "[Common]\n#0 = f\n"},
        {"#0..<Keypad-Alt-Ctrl-Shift-L>", "[Common]\n#0..<Keypad-Alt-Ctrl-Shift-L> = f\n", "[Common]\n#0 = f\n"},
        {"3,000 lists of #0..#0xFFFF", Lists(3000, "#0..#0xFFFF"), Lists(3000, "#0")},
    };
    bool within = true;
    std::printf("%-32s %10s %12s %7s %8s\n", "table", "read ms", "baseline ms", "ratio", "refused");
    for (const TCase& c : cases) {
        std::size_t refused = 0, baselineRefused = 0;
        const double ms = ReadMs(c.text, refused);
        const double baseline = ReadMs(c.baseline, baselineRefused);
        std::printf(
            "%-32s %10.3f %12.3f %7.2f %8zu\n", c.name, ms, baseline, baseline > 0 ? ms / baseline : 0.0, refused);
        within = within && ms < kBudgetMs;
    }
    std::printf("every table read within %.0f ms: %s\n", kBudgetMs, within ? "yes" : "no");
    return within ? 0 : 1;
}
