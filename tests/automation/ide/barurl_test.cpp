// The reader of the zorvane: URLs as a table: the three verbs with a decimal
// class id, no class for zero and negative ids, and every other text a page
// could fire refused with a reason.
#include <string>

#include <gtest/gtest.h>

#include "automation/ide/barurl.h"
#include "kernel/echotext.h"

namespace {

// Checks the URL reader, the verb names and the escaping of refused text. One loop takes the rows
// of kUrls through BarReadUrl and compares verb and id when a URL is read, or asks for some reason
// when it is refused. The last test checks SceEchoText by itself and then its result inside the
// reason for an unknown verb.
struct TUrlCase {
    const char* url;
    bool read;
    TBarVerb verb;
    unsigned long cid;
};

// The id is limited by value, not by length: 4294967295 is read even with three zeros before it,
// and 4294967296 is refused. A minus sign with digits gives 0, but a plus sign is refused.
// "%37%37" would decode to 77, so its refusal shows that escapes are not decoded. In refused rows
// the verb and id only fill the fields and are not compared.
const TUrlCase kUrls[] = {
    {"zorvane:EditClass?cid=77", true, TBarVerb::EditClass, 77},
    {"zorvane:ClassInfo?cid=1", true, TBarVerb::ClassInfo, 1},
    {"zorvane:QuickDoc?cid=4294967295", true, TBarVerb::QuickDoc, 4294967295UL},
    {"zorvane:QuickDoc?cid=0004294967295", true, TBarVerb::QuickDoc, 4294967295UL},
    {"zorvane:EditClass?cid=0", true, TBarVerb::EditClass, 0},
    {"zorvane:EditClass?cid=-5", true, TBarVerb::EditClass, 0},
    {"zorvane:EditClass?cid=4294967296", false, TBarVerb::EditClass, 0},
    {"zorvane:EditClass?cid=99999999999", false, TBarVerb::EditClass, 0},
    {"zorvane:EditClass?cid=12abc", false, TBarVerb::EditClass, 0},
    {"zorvane:EditClass?cid=0x10", false, TBarVerb::EditClass, 0},
    {"zorvane:EditClass?cid=1)][Quit][(", false, TBarVerb::EditClass, 0},
    {"zorvane:EditClass?cid=1&cid=2", false, TBarVerb::EditClass, 0},
    {"zorvane:EditClass?cid=%37%37", false, TBarVerb::EditClass, 0},
    {"zorvane:EditClass?cid=+7", false, TBarVerb::EditClass, 0},
    {"zorvane:EditClass?cid=-", false, TBarVerb::EditClass, 0},
    {"zorvane:EditClass?cid=", false, TBarVerb::EditClass, 0},
    {"zorvane:EditClass?cid=7#top", false, TBarVerb::EditClass, 0},
    {"zorvane:EditClass?cid= 7", false, TBarVerb::EditClass, 0},
    {"zorvane:EditClass?id=7", false, TBarVerb::EditClass, 0},
    {"zorvane:EditClass", false, TBarVerb::EditClass, 0},
    {"zorvane:Quit?cid=1", false, TBarVerb::EditClass, 0},
    {"zorvane:editclass?cid=1", false, TBarVerb::EditClass, 0},
    {"zorvane://EditClass?cid=1", false, TBarVerb::EditClass, 0},
    {"http:EditClass?cid=1", false, TBarVerb::EditClass, 0},
    {"", false, TBarVerb::EditClass, 0},
};

TEST(BarUrlTest, ReadsTheThreeVerbsWithADecimalClassIdAndRefusesEverythingElse)
{
    for (const TUrlCase& c : kUrls) {
        SCOPED_TRACE(c.url);
        // Made anew for each row, so that no reason or id from an earlier URL can satisfy a check.
        TBarRequest request;
        std::string error;
        const bool read = BarReadUrl(c.url, request, error);
        EXPECT_EQ(read, c.read) << error;
        if (read) {
            EXPECT_EQ(request.verb, c.verb);
            EXPECT_EQ(request.cid, c.cid);
        } else {
            EXPECT_FALSE(error.empty());
        }
    }
}

TEST(BarUrlTest, VerbNamesAreTheURLsSpelling)
{
    EXPECT_STREQ(BarVerbName(TBarVerb::EditClass), "EditClass");
    EXPECT_STREQ(BarVerbName(TBarVerb::ClassInfo), "ClassInfo");
    EXPECT_STREQ(BarVerbName(TBarVerb::QuickDoc), "QuickDoc");
}

// What a refusal repeats of a URL (or any argument): printable text as it
// is, everything else escaped, and no more than the limit.
TEST(BarUrlTest, ARefusalRepeatsItsTextEscapedAndCut)
{
    // The limit of 80 applies to the shown text, the count in brackets to the input. 79 x and an
    // escape byte are 80 bytes, but "\x1b" is shown as four characters, so the whole escape is
    // dropped rather than split. The bytes c2 9b are valid UTF-8 for a control character and are
    // still escaped, unlike the printable c3 bc.
    const struct {
        std::string text;
        std::string shown;
    } cases[] = {
        {"plain \xc3\xbc", "plain \xc3\xbc"},
        {"a\\b", "a\\\\b"},
        {"\t\n\r", "\\t\\n\\r"},
        {"\x1b[31m", "\\x1b[31m"},
        {"\x7f", "\\x7f"},
        {"\xc2\x9b", "\\xc2\\x9b"},
        {"\xff", "\\xff"},
        {std::string(100, 'x'), std::string(80, 'x') + "... (100 bytes)"},
        {std::string(79, 'x') + "\x1b", std::string(79, 'x') + "... (80 bytes)"},
        {std::string(80, 'x'), std::string(80, 'x')},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SceEchoText(c.text), c.shown) << c.shown;
    }
    TBarRequest request;
    std::string error;
    // The literal is split because a hex escape takes every hex digit that follows: without the
    // break, the "d" of "dit" would become part of \x07.
    EXPECT_FALSE(BarReadUrl("zorvane:E\x1b]0;x\x07"
                            "dit?cid=1",
        request, error));
    // The quoted verb is what stands between the colon and the question mark, with its control
    // bytes escaped.
    EXPECT_EQ(error, "unknown verb \"E\\x1b]0;x\\x07dit\"");
}

}  // namespace
