// The keymap table files of the keymap modules, as a user's copy in the
// per-user folder may hold them.
//
// Promises checked: a table read names every list, once; each of its
// entries has a well-formed function name, lies on a later line than the
// one before, and binds keys that no other entry of its list binds; each
// command, formatted again, reads back the same. A refused table is left
// empty and says which line, within the text, was wrong.
// Points the seeds reach: a table refused, a table read, a range or the
// typeable keys read, a command read back.
#include <algorithm>
#include <cstdint>
#include <set>
#include <string>

#include "keymaps/keymaptable.h"
#include "support/fuzzsupport.h"

namespace {

TFuzzPoint refused("a table is refused");
TFuzzPoint tableRead("a table is read");
TFuzzPoint wholeLists("a range or the typeable keys are read");
TFuzzPoint readBack("a command is read back");

void CheckList(const TKeymapList& list)
{
    std::set<TKitKey> keys;
    int line = 0;
    for (const TKeymapEntry& entry : list.entries) {
        FUZZ_CHECK(KitIsFunctionName(entry.call.name), "a well-formed function name");
        FUZZ_CHECK(entry.line > line, "entries keep their order");
        line = entry.line;
        if (entry.kind != TKeymapEntry::Key) {
            wholeLists.Reach();
            if (entry.kind == TKeymapEntry::Typeables)
                continue;
        }
        const TKitKey last = entry.kind == TKeymapEntry::Range ? entry.last : entry.key;
        for (TKitKey key = entry.key; key <= last; ++key)
            FUZZ_CHECK(keys.insert(key).second, "no key twice in a list");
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
    const std::string text(reinterpret_cast<const char*>(data), size);
    TKeymapTable table;
    std::string error;
    if (!KeymapReadTable(text, table, &error)) {
        FUZZ_CHECK(table.lists.empty(), "a refused table is left empty");
        const std::size_t lines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
        const std::size_t line = error.rfind("line ", 0) == 0 ? std::stoul(error.substr(5)) : 0;
        FUZZ_CHECK(line >= 1 && line <= lines, "a refused table names a line of the text");
        refused.Reach();
        return 0;
    }
    std::set<std::string> names;
    for (const TKeymapList& list : table.lists) {
        FUZZ_CHECK(!list.name.empty(), "every list is named");
        std::string lower = list.name;
        for (char& c : lower)
            c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        FUZZ_CHECK(names.insert(lower).second, "a list is named once");
        CheckList(list);
    }
    tableRead.Reach();
    return 0;
}
