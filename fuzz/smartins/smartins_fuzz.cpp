// "SmartIns.ini", the user's snippets of the class composer's smart-insert
// menu, as the menu reads them.
//
// Promises, for any file: building the menu ends; it holds at most 120
// items with ids 9131 to 9250, each id once, and each id has its text; every
// label of a snippet item is a key name of the file and every submenu a
// section of it, and no submenu is empty. Points the seeds reach: a snippet
// item, a separator from an empty value, a menu cut at the last id.
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "edit/smartinsert.h"
#include "platform/profileapi.h"
#include "support/fuzzsupport.h"

namespace {

TFuzzPoint snippetItem("a snippet becomes an item");
TFuzzPoint separator("an empty value becomes a separator");
TFuzzPoint full("the menu is cut at its last id");

struct TChecked {
    std::set<std::uint32_t> ids;
    int items = 0;
};

void Check(const TSmartInsertMenu& menu, const std::vector<TSmartInsertItem>& items, const std::set<std::string>& keys,
    const std::set<std::string>& sections, bool top, TChecked& seen)
{
    for (const TSmartInsertItem& item : items) {
        switch (item.kind) {
        case TSmartInsertItem::Text:
            FUZZ_CHECK(item.id >= ID_SMART_INSERT_FIRST && item.id <= ID_SMART_INSERT_LAST, "ids lie in 9131-9250");
            FUZZ_CHECK(seen.ids.insert(item.id).second, "each id is given once");
            FUZZ_CHECK(menu.TextOf(item.id) != nullptr && !menu.TextOf(item.id)->empty(), "an item has its text");
            FUZZ_CHECK(!top && keys.count(item.caption) == 1, "a snippet's label is a key of the file");
            ++seen.items;
            snippetItem.Reach();
            break;
        case TSmartInsertItem::Separator:
            if (!top)
                separator.Reach();
            break;
        case TSmartInsertItem::Submenu:
            FUZZ_CHECK(top && sections.count(item.caption) == 1, "a submenu is a section of the file");
            FUZZ_CHECK(!item.items.empty(), "no submenu is empty");
            Check(menu, item.items, keys, sections, false, seen);
            break;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TFuzzInput in(data, size);
    const std::string path = TFuzzScratch::Write("SmartIns.ini", in.Rest());

    std::set<std::string> sections, keys;
    std::vector<std::string> names, keyNames;
    ProfileSectionNames(path.c_str(), names);
    for (const std::string& section : names) {
        sections.insert(section);
        ProfileKeyNames(path.c_str(), section.c_str(), keyNames);
        keys.insert(keyNames.begin(), keyNames.end());
    }

    TSmartInsertSources sources;
    sources.snippetsFile = path;
    TSmartInsertMenu menu;
    menu.Build(sources);
    TChecked seen;
    Check(menu, menu.Items(), keys, sections, true, seen);
    FUZZ_CHECK(seen.items == menu.Count(), "every id given out is an item of the menu");
    FUZZ_CHECK(menu.Count() <= 120, "at most 120 items");
    if (menu.Count() == 120)
        full.Reach();
    return 0;
}
