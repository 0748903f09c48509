// What the CUA keymap does with a folder's configuration (ConfigForDir: the
// "[Editor]" section of the folder's settings file, as the editor kit reads
// it): any bytes as the file, run through the module over the kit in memory
// of the keymap tests.
//
// Promises: the module's option word afterwards is what the folder's
// "CUA_flags" lines (a word and an operation: 0 asks, 1 sets, 2 adds, 3
// takes away, 4 flips; none without a word) and "CUA_enable_virtual" lines
// (on, off, or flipped without a value) make of it, in their order; no other
// line runs anything of the kit; the messages are the reading's, and, when
// other lines were passed over, one that names each of them once, in the
// order of the file, as text (SceEchoText) whatever bytes the key holds. Points the seeds reach: a CUA_flags line run, a
// CUA_enable_virtual line run, a line passed over.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "editkit/kit.h"
#include "kernel/echotext.h"
#include "keymaps/cua.h"
#include "support/fuzzqt.h"
#include "support/fuzzsupport.h"
#include "support/keymaps/fake_kit.h"

namespace {

TFuzzPoint flagsRun("a CUA_flags line runs");
TFuzzPoint virtualRun("a CUA_enable_virtual line runs");
TFuzzPoint passedOver("a line is passed over");

// The option word after one operation of CUA_flags.
std::uint32_t Apply(std::uint32_t word, std::uint32_t value, int operation)
{
    switch (operation) {
    case 1:
        return value;
    case 2:
        return word | value;
    case 3:
        return word & ~value;
    case 4:
        return word ^ value;
    default:
        return word;
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    FuzzStartQt(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TFuzzScratch::Write("cwright.ini", FuzzView(data, size));
    TKitApi::TConfigLines lines;
    if (!TEditKit::Instance().ConfigReadDir(TFuzzScratch::Dir(), lines))
        return 0;

    TFakeKit kit;
    FUZZ_CHECK(CuaInit() == 1, "the module starts");
    CUA_flags(CUA_INITIAL_FLAGS, 1);
    kit.cwd = "/project";
    kit.dirConfigs["/project"] = lines;
    const std::size_t messagesBefore = kit.messages.size();
    FUZZ_CHECK(kit.Exec("ConfigForDir()") == 1, "the folder's configuration is read");

    std::uint32_t word = CUA_INITIAL_FLAGS;
    std::vector<std::string> ignored;
    for (const auto& [key, args] : lines) {
        if (key == "CUA_flags") {
            if (!args.empty())
                word = Apply(word, static_cast<std::uint32_t>(args[0].number), args.size() > 1 ? args[1].number : 0);
            flagsRun.Reach();
        } else if (key == "CUA_enable_virtual") {
            word = args.empty()          ? word ^ CUA_VIRTUAL_SPACE
                   : args[0].number != 0 ? word | CUA_VIRTUAL_SPACE
                                         : word & ~CUA_VIRTUAL_SPACE;
            virtualRun.Reach();
        } else if (std::find(ignored.begin(), ignored.end(), key) == ignored.end()) {
            ignored.push_back(key);
        }
    }
    FUZZ_CHECK(CuaState().flags == word, "the option word is what the folder's lines make of it");
    FUZZ_CHECK(kit.kitCalls.empty(), "no other line runs anything of the kit");

    const std::vector<std::string> messages(
        kit.messages.begin() + static_cast<std::ptrdiff_t>(messagesBefore), kit.messages.end());
    FUZZ_CHECK(
        !messages.empty() && messages[0] == "Reading configuration for directory /project...", "the reading is told");
    FUZZ_CHECK(messages.size() == (ignored.empty() ? 1u : 2u), "at most one message of lines passed over");
    if (!ignored.empty()) {
        std::string names;
        for (const std::string& key : ignored)
            names += (names.empty() ? "" : ", ") + SceEchoText(key);
        FUZZ_CHECK(messages[1].find(": " + names + " (") != std::string::npos, "each passed over once, in order");
        passedOver.Reach();
    }
    return 0;
}
