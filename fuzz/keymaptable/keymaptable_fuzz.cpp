// The keymap table files of the keymap modules, as a user's copy in the
// per-user folder may hold them.
//
// Promises checked: a table read names every list, once; each of its
// entries has a well-formed function name, lies on a later line than the
// one before, and binds keys that no other entry of its list binds; a range
// runs between two raw key codes; the table binds at most its bound of
// keys; each command, formatted again, reads back the same. A refused line
// is named by a line of the text, in order, and the table keeps the rest.
// Points the seeds reach: a line refused, a table read, a range or the
// typeable keys read, a command read back.
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "keymaps/keymaptable.h"
#include "support/fuzzsupport.h"

namespace {

TFuzzPoint refused("a line is refused");
TFuzzPoint tableRead("a table is read");
TFuzzPoint wholeLists("a range or the typeable keys are read");
TFuzzPoint readBack("a command is read back");

bool IsRaw(TKitKey key)
{
    return key >= KitKeys::Raw(0) && key <= KitKeys::Raw(KitKeys::RawLastCode);
}

// The keys of a list's entries as runs (first, last); adds them to `keys`.
void CheckList(const TKeymapList& list, long long& keys)
{
    std::map<TKitKey, TKitKey> runs;
    int line = 0;
    for (const TKeymapEntry& entry : list.entries) {
        FUZZ_CHECK(KitIsFunctionName(entry.call.name), "a well-formed function name");
        FUZZ_CHECK(entry.line > line, "entries keep their order");
        line = entry.line;
        if (entry.kind != TKeymapEntry::Key) {
            wholeLists.Reach();
            if (entry.kind == TKeymapEntry::Typeables)
                continue;
            FUZZ_CHECK(IsRaw(entry.key) && IsRaw(entry.last) && entry.key <= entry.last, "a range of raw codes");
        }
        const TKitKey last = entry.kind == TKeymapEntry::Range ? entry.last : entry.key;
        const auto next = runs.upper_bound(entry.key);
        FUZZ_CHECK(next == runs.end() || next->first > last, "no key twice in a list");
        FUZZ_CHECK(next == runs.begin() || std::prev(next)->second < entry.key, "no key twice in a list");
        runs.emplace_hint(next, entry.key, last);
        keys += static_cast<long long>(last) - entry.key + 1;
        const std::string text = KeymapFormatCommand(entry.call);
        TKitCall again;
        FUZZ_CHECK(!text.empty() && KeymapParseCommand(text, again), "a command formats and reads");
        FUZZ_CHECK(again.name == entry.call.name && again.args == entry.call.args, "a command reads back the same");
        readBack.Reach();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The reader is handed libFuzzer's own bytes: a read past the input's
    // end is one past the buffer the sanitizer watches.
    const std::string_view text = FuzzView(data, size);
    TKeymapTable table;
    std::string error;
    const bool whole = KeymapReadTable(text, table, &error);
    FUZZ_CHECK(whole == table.refused.empty(), "a table is read whole when no line is refused");
    if (!whole) {
        FUZZ_CHECK(!error.empty() && error.rfind(table.refused.front(), 0) == 0, "the report names the first line");
        const std::size_t lines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
        std::size_t previous = 0;
        for (const std::string& why : table.refused) {
            const std::size_t line = why.rfind("line ", 0) == 0 ? std::stoul(why.substr(5)) : 0;
            FUZZ_CHECK(line > previous && line <= lines, "a refused line is a later line of the text");
            previous = line;
        }
        refused.Reach();
    }
    std::set<std::string> names;
    long long keys = 0;
    for (const TKeymapList& list : table.lists) {
        FUZZ_CHECK(!list.name.empty(), "every list is named");
        std::string lower = list.name;
        for (char& c : lower)
            c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        FUZZ_CHECK(names.insert(lower).second, "a list is named once");
        CheckList(list, keys);
    }
    FUZZ_CHECK(keys <= kKeymapMostKeys, "a table binds at most its bound of keys");
    if (whole)
        tableRead.Reach();
    return 0;
}
