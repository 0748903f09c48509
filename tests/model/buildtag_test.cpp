// The build-tag field of a repository row.
#include "model/buildtag.h"

#include <gtest/gtest.h>

namespace {

// Checks how a tag packs a style digit and a short text into one string, and which raw fields
// count as set.
TEST(BuildTag, FieldLayoutAndStyleBits)
{
    TBuildTag tag;
    EXPECT_TRUE(tag.IsClear());
    EXPECT_FALSE(tag.IsSet());

    tag.Set('0', "ABCDEFGHIJKLMNOPQ");  // text cut to 14 characters
    EXPECT_STREQ(tag.GetValue(), "ABCDEFGHIJKLMN");
    EXPECT_EQ(tag.GetStyle(), '0');
    EXPECT_TRUE(tag.IsSet());
    EXPECT_EQ(TBuildTag::GetValueSize(), 15);

    // Style is '0' plus bits: invert adds 4 and ifdef 2, giving '6'; toggling invert off leaves
    // '2'.
    tag.SetInvert(1);
    tag.SetIfdef(1);
    EXPECT_EQ(tag.GetStyle(), '6');
    EXPECT_TRUE(tag.IsInvert());
    EXPECT_TRUE(tag.IsIfdef());
    EXPECT_FALSE(tag.IsLookup());
    tag.ToggleInvert();
    EXPECT_EQ(tag.GetStyle(), '2');

    TBuildTag copy(static_cast<const char*>(tag));
    EXPECT_STREQ(copy.GetValue(), "ABCDEFGHIJKLMN");
    EXPECT_EQ(copy.GetStyle(), '2');

    TBuildTag fresh;
    fresh.SetValue("X");  // a value makes the style a digit
    EXPECT_EQ(fresh.GetStyle(), '0');

    struct Case {
        const char* field;
        int set;
    };
    // A set field needs a digit from '0' to '7' and text after it; '/' and '8' are the characters
    // just outside that range.
    const Case cases[] = {{nullptr, 0}, {"", 0}, {"0", 0}, {"0X", 1}, {"7X", 1}, {"8X", 0}, {"/X", 0}};
    for (const Case& c : cases)
        EXPECT_EQ(TBuildTag::IsSet(c.field), c.set) << (c.field ? c.field : "(null)");
}

}  // namespace
