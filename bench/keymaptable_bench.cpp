// The keymap table reader over hostile tables a user's copy may hold: a
// range to a key with a modifier, a range to a key with every modifier, and
// 16 and 3,000 lists of the widest lawful range (the table's most keys
// reached, then passed), each beside a table of the same
// count of lines that binds single keys only, read in the same run. The
// reading time must grow with the table's lines, not with the width of its
// ranges: each hostile table costs about what its baseline costs, and all
// stay under 100 ms. Both sides print what the reader kept (lists, entries,
// keys bound) and refused, so a table read into nothing shows; a small
// table is read many times over per round, the same count for both sides,
// so that its time is above the clock's grain.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

#include "keymaps/keymaptable.h"

namespace {

constexpr int kRounds = 5;
constexpr double kBudgetMs = 100.0;
// The characters read per round at least, over the repetitions of a table.
constexpr std::size_t kRoundChars = 1'000'000;

std::string Lists(int count, const char* entry)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += "[L" + std::to_string(i) + "]\n" + entry + " = f\n";
    return text;
}

// What a read kept and left out.
struct TKept {
    std::size_t lists = 0, entries = 0, refused = 0;
    long long keys = 0;
};

TKept KeptOf(const TKeymapTable& table)
{
    TKept kept;
    kept.lists = table.lists.size();
    kept.refused = table.refused.size();
    for (const TKeymapList& list : table.lists)
        for (const TKeymapEntry& entry : list.entries) {
            ++kept.entries;
            kept.keys += entry.kind == TKeymapEntry::Range ? static_cast<long long>(entry.last - entry.key) + 1 : 1;
        }
    return kept;
}

// Milliseconds per read of `text` read `repeats` times; `kept` what one
// read kept.
double ReadMs(const std::string& text, int repeats, TKept& kept)
{
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < repeats; ++i) {
        TKeymapTable table;
        KeymapReadTable(text, table);
        if (i == 0)
            kept = KeptOf(table);
    }
    const auto stop = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::milli>(stop - start).count() / repeats;
}

void PrintSide(const char* side, double ms, const TKept& kept)
{
    std::printf("  %-9s %10.4f ms  lists %5zu  entries %5zu  keys %8lld  refused %5zu\n", side, ms, kept.lists,
        kept.entries, kept.keys, kept.refused);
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
        // As many ranges as a table may hold, each kept, then past them: the
        // rest refused for the table's most keys.
        {"16 lists of #0..#0xFFFF", Lists(16, "#0..#0xFFFF"), Lists(16, "#0")},
        {"3,000 lists of #0..#0xFFFF", Lists(3000, "#0..#0xFFFF"), Lists(3000, "#0")},
    };
    bool within = true, empty = false;
    for (const TCase& c : cases) {
        const int repeats = static_cast<int>(std::max<std::size_t>(1, kRoundChars / c.text.size()));
        TKept kept, baselineKept;
        // The rounds of the two tables alternate and each keeps its fastest,
        // so that a busy machine weighs on both alike.
        double ms = 1e30, baseline = 1e30;
        for (int round = 0; round < kRounds; ++round) {
            ms = std::min(ms, ReadMs(c.text, repeats, kept));
            baseline = std::min(baseline, ReadMs(c.baseline, repeats, baselineKept));
        }
        std::printf("%s (%zu lines, read %d times a round)\n", c.name,
            static_cast<std::size_t>(std::count(c.text.begin(), c.text.end(), '\n')), repeats);
        PrintSide("hostile", ms, kept);
        PrintSide("baseline", baseline, baselineKept);
        std::printf("  ratio     %10.2f\n", baseline > 0 ? ms / baseline : 0.0);
        within = within && ms < kBudgetMs;
        // Every table read must keep or refuse each of its lines.
        empty = empty || kept.entries + kept.refused == 0 || baselineKept.entries == 0;
    }
    std::printf("every table read within %.0f ms: %s\n", kBudgetMs, within ? "yes" : "no");
    if (empty)
        std::printf("a table was read into nothing: the figures are not a comparison\n");
    return within && !empty ? 0 : 1;
}
