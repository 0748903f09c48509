// The byte tables of the CUA module: its export list and message table 1005
// are read back whole from their bytes, and damaged bytes are refused.
#include "keymaps/cuaresources.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "keymaps/cua.h"

namespace {

// Checks the encoded tables at two levels: Word picks header fields straight out of the bytes, low
// byte first, so 05 80 reads as 0x8005, and the module's own readers then decode the whole table
// for comparison with CuaExports and CuaMessages. Word uses at(), so a table too short for its
// header throws instead of being read past its end. The damage tests change a fresh copy of the
// bytes and expect the readers to return false.
std::uint16_t Word(const std::vector<std::uint8_t>& bytes, std::size_t at)
{
    return static_cast<std::uint16_t>(bytes.at(at) | (bytes.at(at + 1) << 8));
}

TEST(CuaResources, TheExportListNamesEveryExportInOrder)
{
    const std::vector<std::uint8_t> bytes = CuaExportListBytes();
    EXPECT_EQ(Word(bytes, 0), 0x8005);
    EXPECT_EQ(Word(bytes, 2), CuaExports().size());
    // The third word counts the bytes after the six-byte header, not the whole table.
    EXPECT_EQ(Word(bytes, 4), bytes.size() - 6);
    std::vector<std::string> prototypes;
    ASSERT_TRUE(CuaReadExportList(bytes, prototypes));
    // Asserted, because the loop below indexes both lists by the same i.
    ASSERT_EQ(prototypes.size(), CuaExports().size());
    for (std::size_t i = 0; i < prototypes.size(); ++i)
        EXPECT_EQ(prototypes[i], CuaExports()[i].prototype);
    EXPECT_NE(std::find(prototypes.begin(), prototypes.end(), "int nv_MovUp long"), prototypes.end());
    EXPECT_NE(std::find(prototypes.begin(), prototypes.end(), "DWORD CUA_flags DWORD int"), prototypes.end());
}

TEST(CuaResources, MessageTable1005RoundTripsItsTexts)
{
    const std::vector<std::uint8_t> bytes = CuaMessageTableBytes();
    EXPECT_EQ(Word(bytes, 0), 0x8001);
    EXPECT_EQ(Word(bytes, 2), 74);
    std::vector<std::pair<int, std::string>> messages;
    ASSERT_TRUE(CuaReadMessageTable(bytes, messages));
    ASSERT_EQ(messages.size(), 74u);
    for (std::size_t i = 0; i < messages.size(); ++i) {
        // Ids have gaps and cannot be computed from the index: the last of the 74 entries has
        // index 73, yet its id is 0x104f, not 0x1049.
        EXPECT_EQ(messages[i].first, CuaMessages()[i].id);
        EXPECT_EQ(messages[i].second, CuaMessages()[i].text);
    }
    EXPECT_EQ(messages.front(), std::make_pair(0x1000, std::string("Loading CUA keymap...")));
    EXPECT_EQ(messages.back(), std::make_pair(0x104f, std::string("yYnNwW")));
    EXPECT_EQ(CuaMessageText(0x1030), "(Forward) Search for: ");
    EXPECT_EQ(CuaMessageText(0x1041), "Cannot modify read-only document.");
    EXPECT_EQ(CuaMessageText(0x1022), "") << "an id the table leaves out";
}

TEST(CuaResources, DamagedTablesAreRefused)
{
    struct Case {
        const char* name;
        std::function<void(std::vector<std::uint8_t>&)> damage;
    } cases[] = {
        {"wrong magic", [](auto& b) { b[0] ^= 1; }},
        {"cut short", [](auto& b) { b.resize(b.size() - 1); }},
        {"one byte more", [](auto& b) { b.push_back(0); }},
        {"empty", [](auto& b) { b.clear(); }},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> exports = CuaExportListBytes();
        c.damage(exports);
        // The stale entry shows that a refused read also empties its output.
        std::vector<std::string> prototypes{"stale"};
        EXPECT_FALSE(CuaReadExportList(exports, prototypes)) << c.name;
        EXPECT_TRUE(prototypes.empty()) << c.name;
    }
    std::vector<std::uint8_t> messages = CuaMessageTableBytes();
    // The size stays right here, so the length check alone cannot catch this damage.
    messages.back() = 'x';
    std::vector<std::pair<int, std::string>> read;
    EXPECT_FALSE(CuaReadMessageTable(messages, read)) << "the last text lost its NUL";
    // Starts again from whole bytes, so that the zeroed offset is the one fault left to find.
    messages = CuaMessageTableBytes();
    messages[6] = 0;
    messages[7] = 0;
    EXPECT_FALSE(CuaReadMessageTable(messages, read)) << "an offset inside the index";
}

}  // namespace
