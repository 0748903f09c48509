// The editor kit's menu file, as the user or the suite writes it.
//
// Promises checked: a refused file leaves the menu empty and names the line;
// every command read is within the kit's range, with a call text that reads
// as a call; and the file written again from the menu reads back the same.
// Points the seeds reach: a file refused, a command read, a menu read back.
#include <cstdint>
#include <string>

#include "editkit/funccall.h"
#include "editkit/kitmenu.h"
#include "support/fuzzsupport.h"

namespace {

TFuzzPoint refused("a file is refused");
TFuzzPoint commandRead("a command is read");
TFuzzPoint readBack("a menu is read back");

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The reader takes a view: it is handed libFuzzer's own bytes.
    const std::string_view text = FuzzView(data, size);
    TKitMenu menu;
    std::string error;
    if (!KitReadMenu(text, menu, &error)) {
        FUZZ_CHECK(menu.empty(), "a refused file leaves the menu empty");
        FUZZ_CHECK(error.rfind("line ", 0) == 0, "a refused file names the line");
        refused.Reach();
        return 0;
    }
    std::string again;
    for (const auto& [id, entry] : menu) {
        FUZZ_CHECK(
            id >= static_cast<std::int32_t>(ID_KIT_MENU_FIRST) && id <= static_cast<std::int32_t>(ID_KIT_MENU_LAST),
            "a command of the kit's range");
        TKitCall call;
        FUZZ_CHECK(KitParseCall(entry.call, call), "a call text that reads");
        again += std::to_string(id) + " " + std::to_string(entry.help) + " " + entry.call + "\n";
        commandRead.Reach();
    }
    TKitMenu reread;
    FUZZ_CHECK(KitReadMenu(again, reread), "the menu written again reads");
    FUZZ_CHECK(reread.size() == menu.size(), "the menu written again reads back the same");
    for (const auto& [id, entry] : menu)
        FUZZ_CHECK(reread[id].call == entry.call && reread[id].help == entry.help,
            "the menu written again reads back the same");
    readBack.Reach();
    return 0;
}
