// The class composer's recent-class list: entries matched by class id, the
// tenth falling off, references without an id not recorded, the menu texts
// (class name, '&' doubled, " (r/o)"), the profile keys Class1..Class9 and
// malformed entries of a hand-edited profile dropped.
#include "edit/recentclasses.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kernel/profile.h"
#include "platform/uiids.h"
#include "support/platform/scratch.h"

namespace {

// Reads from the front and stops at the first empty entry, so the nine fixed slots compare as just
// the filled ones. An entry behind an empty slot would not show up here.
std::vector<std::string> Entries(const TRecentClassList& list)
{
    std::vector<std::string> entries;
    for (int i = 0; i < list.GetSize() && list[i].Length() > 0; ++i)
        entries.emplace_back(list[i].c_str());
    return entries;
}

// Adds in the order given. The newest goes to the front, so an expected list reads in reverse:
// "+A@1", "+B@2" gives "+B@2", "+A@1".
void AddAll(TRecentClassList& list, const std::vector<const char*>& references)
{
    for (const char* reference : references)
        list.Add(reference);
}

TEST(RecentClassList, AddMatchesByClassIdAndKeepsNineEntries)
{
    struct Case {
        const char* name;
        std::vector<const char*> added;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"newest first", {"+A@1", "+B@2"}, {"+B@2", "+A@1"}},
        {"same id, other name and mark, replaces", {"+A@1", "+B@2", "-Renamed@1"}, {"-Renamed@1", "+B@2"}},
        {"no class id is not recorded", {"+A@1", "+New", "@0", "Class?"}, {"+A@1"}},
        {"malformed text is not recorded", {"+A@1", "A@1;x"}, {"+A@1"}},
        {"the tenth falls off",
            {"+C1@1", "+C2@2", "+C3@3", "+C4@4", "+C5@5", "+C6@6", "+C7@7", "+C8@8", "+C9@9", "+C10@10"},
            {"+C10@10", "+C9@9", "+C8@8", "+C7@7", "+C6@6", "+C5@5", "+C4@4", "+C3@3", "+C2@2"}},
        {"a match in the last place falls off like any last entry",
            {"+C1@1", "+C2@2", "+C3@3", "+C4@4", "+C5@5", "+C6@6", "+C7@7", "+C8@8", "+C9@9", "-C1@1"},
            {"-C1@1", "+C9@9", "+C8@8", "+C7@7", "+C6@6", "+C5@5", "+C4@4", "+C3@3", "+C2@2"}},
        {"a match in the middle moves up", {"+A@1", "+B@2", "+C@3", "+B@2"}, {"+B@2", "+C@3", "+A@1"}},
    };
    for (const Case& c : cases) {
        TRecentClassList list;
        // The size is the number of slots, 9 even for a list without entries, which is why Entries
        // also has to look at the length of each one.
        EXPECT_EQ(list.GetSize(), 9);
        AddAll(list, c.added);
        EXPECT_EQ(Entries(list), c.expected) << c.name;
    }
}

TEST(RecentClassList, TheMenuShowsClassNamesWithTheirAmpersandsAndTheReadOnlyMark)
{
    TRecentClassList list;
    AddAll(list, {"+geo::Line@2", "-A&B@7"});
    // "-A&B@7" was added last and comes first. Its '-' turns into " (r/o)" and its '&' is doubled,
    // since a single one would mark a menu shortcut; the '+' entry gets no suffix.
    const TRecentFileList::TMenuEntries expected = {
        {"&1 A&&B (r/o)", ID_FILE_MRU_FIRST}, {"&2 geo::Line", ID_FILE_MRU_FIRST + 1}};
    EXPECT_EQ(list.MenuEntries(ID_FILE_MRU_FIRST), expected);
    EXPECT_TRUE(TRecentClassList().MenuEntries(ID_FILE_MRU_FIRST).empty());
}

TEST(RecentClassList, TheProfileHoldsClass1ToClass9AndMalformedEntriesAreDropped)
{
    TScratchDir scratch("zrvn-recentclasses");
    TProfile profile(scratch.At("user.ini").c_str());
    {
        // The writing list goes out of scope before the reading one is made, so only the profile
        // carries the entries over.
        TRecentClassList list;
        AddAll(list, {"+A@1", "-B@2"});
        ASSERT_TRUE(list.WriteList(&profile));
    }
    char value[64];
    profile.GetString("Recent Classes", "Class1", value, sizeof value, "");
    EXPECT_STREQ(value, "-B@2");
    profile.GetString("Recent Classes", "Class2", value, sizeof value, "");
    EXPECT_STREQ(value, "+A@1");
    // The default "none" tells a missing key from one that was written with an empty value.
    profile.GetString("Recent Classes", "Class3", value, sizeof value, "none");
    EXPECT_STREQ(value, "none") << "empty entries are not written";

    // A hand-edited section: entries without an id or that do not parse go.
    ASSERT_TRUE(profile.WriteString("Recent Classes", "Class3", "NoId"));
    ASSERT_TRUE(profile.WriteString("Recent Classes", "Class4", "+C@3"));
    ASSERT_TRUE(profile.WriteString("Recent Classes", "Class5", "D@4;1"));
    // Class6 to Class8 stay unset, so this entry stands behind a gap.
    ASSERT_TRUE(profile.WriteString("Recent Classes", "Class9", "+E@5"));
    TRecentClassList read;
    ASSERT_TRUE(read.ReadList(&profile));
    // Class3 and Class5 count as dropped, the empty slots do not. The rest must have closed up,
    // with "+E@5" moving from the ninth slot to the fourth, because Entries would stop at a gap.
    EXPECT_EQ(read.DropMalformed(), 2);
    EXPECT_EQ(Entries(read), (std::vector<std::string>{"-B@2", "+A@1", "+C@3", "+E@5"}));
}

}  // namespace
