// The user-interface probe's protocol as text, without a window: request
// lines read and written back, the line reader's limit, record lines with
// their escapes, rectangles.

#include "ui/uiprobe.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// `expected` counts only where `good` is true; refused rows leave it empty.
struct TRequestCase {
    const char* line;
    bool good;
    TProbeRequest expected;
};

// A row names just the fields its verb carries. The others stay 0 or empty, so comparing whole
// requests also catches a value read into the wrong field.
TProbeRequest Request(TProbeVerb verb, std::uint32_t window = 0, const char* owner = "", std::uint64_t count = 0,
    const char* pattern = "")
{
    TProbeRequest request;
    request.verb = verb;
    request.window = window;
    request.owner = owner;
    request.count = count;
    request.pattern = pattern;
    return request;
}

// The rows sit on both sides of each limit: window 4294967295 fits in 32 bits and 4294967296 does
// not, and the count is tried the same way at 64 bits. An owner stays text, either a decimal
// number that may be negative or 0x with lower-case digits; 17 hexadecimal digits are too many. A
// pattern is all that follows the first space, so a second space belongs to it, and "wait-window "
// has an empty pattern while "wait-window" has none and is refused.
const TRequestCase kRequests[] = {
    {"windows", true, Request(TProbeVerb::Windows)},
    {"focus", true, Request(TProbeVerb::Focus)},
    {"input", true, Request(TProbeVerb::Input)},
    {"commands", true, Request(TProbeVerb::Commands)},
    {"controls 4194317", true, Request(TProbeVerb::Controls, 4194317)},
    {"controls 4294967295", true, Request(TProbeVerb::Controls, 4294967295u)},
    {"items 12", true, Request(TProbeVerb::Items, 12)},
    {"items 12 1001", true, Request(TProbeVerb::Items, 12, "1001")},
    {"items 12 -1", true, Request(TProbeVerb::Items, 12, "-1")},
    {"items 12 0x55aa4236ceb0", true, Request(TProbeVerb::Items, 12, "0x55aa4236ceb0")},
    {"wait-input 0", true, Request(TProbeVerb::WaitInput, 0, "", 0)},
    {"wait-input 18446744073709551615", true, Request(TProbeVerb::WaitInput, 0, "", 18446744073709551615ull)},
    {"wait-window ^Open (Class|File)$", true, Request(TProbeVerb::WaitWindow, 0, "", 0, "^Open (Class|File)$")},
    {"wait-window  two  spaces ", true, Request(TProbeVerb::WaitWindow, 0, "", 0, " two  spaces ")},
    {"wait-window ", true, Request(TProbeVerb::WaitWindow)},
    {"wait-modal 4194311", true, Request(TProbeVerb::WaitModal, 4194311)},
    // Refused.
    {"", false, {}},
    {"window", false, {}},
    {"Windows", false, {}},
    {"windows 1", false, {}},
    {"commands 4194317", false, {}},
    {"commands ", false, {}},
    {"Commands", false, {}},
    {"windows ", false, {}},
    {" windows", false, {}},
    {"controls", false, {}},
    {"controls  12", false, {}},
    {"controls 12 1", false, {}},
    {"controls x12", false, {}},
    {"controls -12", false, {}},
    {"controls +12", false, {}},
    {"controls 4294967296", false, {}},
    {"items 12 1 2", false, {}},
    {"items 12 0x", false, {}},
    {"items 12 0xABC", false, {}},
    {"items 12 0x12345678901234567", false, {}},
    {"items 12 -", false, {}},
    {"items 12 1x", false, {}},
    {"items 12 99999999999", false, {}},
    {"wait-input", false, {}},
    {"wait-input -1", false, {}},
    {"wait-input 18446744073709551616", false, {}},
    {"wait-input 1 2", false, {}},
    {"wait-window", false, {}},
    {"wait-modal", false, {}},
    {"wait-modal ^Open$", false, {}},
};

TEST(UiProbeText, RequestLinesAreReadAndWrittenBack)
{
    for (const TRequestCase& c : kRequests) {
        SCOPED_TRACE(std::string("line \"") + c.line + "\"");
        TProbeRequest read;
        // A left-over value must not survive the reading: "windows" expects window 0, so the
        // parser has to reset the fields that its verb does not use.
        read.window = 99;
        std::string why;
        // A wrong verdict ends the whole test here, since the checks below would compare a request
        // that was never read properly.
        ASSERT_EQ(ParseProbeRequest(c.line, read, why), c.good) << why;
        if (!c.good) {
            // A refusal has to come with its reason in `why`.
            EXPECT_FALSE(why.empty());
            continue;
        }
        EXPECT_EQ(read, c.expected);
        // Each line of the table is in the form the writer makes.
        EXPECT_EQ(FormatProbeRequest(read), c.line);
    }
}

// The limit counts the characters before the line break. Exactly `kProbeMaxLine` of them without a
// break is still NeedMore, because the break may be the next byte. One more is TooLong at once,
// whether or not a break follows, as nothing that arrives later could make the line fit.
TEST(UiProbeText, TheLineReaderTakesLinesUpToItsLimit)
{
    const std::string longest(kProbeMaxLine, 'x');
    struct TCase {
        std::string pending;
        TProbeLineResult result;
        std::string line;
        std::string left;
    };
    const TCase cases[] = {
        {"windows\nfocus\n", TProbeLineResult::Line, "windows", "focus\n"},
        {"\nwindows", TProbeLineResult::Line, "", "windows"},
        {"windows", TProbeLineResult::NeedMore, "", "windows"},
        {"", TProbeLineResult::NeedMore, "", ""},
        {longest + "\nz", TProbeLineResult::Line, longest, "z"},
        {longest, TProbeLineResult::NeedMore, "", longest},
        {longest + "x", TProbeLineResult::TooLong, "", longest + "x"},
        {longest + "x\n", TProbeLineResult::TooLong, "", longest + "x\n"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE("pending of " + std::to_string(c.pending.size()) + " bytes");
        std::string pending = c.pending;
        // The old text shows that an empty line is really delivered: for "\nwindows" the reader
        // must replace it with "".
        std::string line = "old";
        ASSERT_EQ(ProbeTakeLine(pending, line), c.result);
        if (c.result == TProbeLineResult::Line) {
            EXPECT_EQ(line, c.line);
        }
        // A taken line leaves the buffer together with its break, so "focus\n" is ready for the
        // next call. With the other two results the buffer stays as it was.
        EXPECT_EQ(pending, c.left);
    }
}

TEST(UiProbeText, RecordsEscapeWhatWouldBreakTheirLine)
{
    TProbeRecord record("control");
    record.Number("xid", 4194317)
        .Text("text", "a\tb\\c\nd\re")
        .Text("empty", "")
        .Flag("enabled", true)
        .Rect("rect", {-3, 20, 641, 481});
    const std::string line = FormatProbeRecord(record);
    // Tabs part the fields and a line break ends the record, so inside a value both are written as
    // a backslash and a letter, as is the carriage return. The backslash is doubled to keep the
    // reading unambiguous. Fields keep the order in which they were added.
    EXPECT_EQ(line, "control\txid=4194317\ttext=a\\tb\\\\c\\nd\\re\tempty=\tenabled=1\trect=-3,20,641,481\n");

    TProbeRecord read;
    // The parser takes a record without its final line break, which the writer adds, so the last
    // character is cut off first.
    ASSERT_TRUE(ParseProbeRecord(line.substr(0, line.size() - 1), read));
    EXPECT_EQ(read, record);
    EXPECT_EQ(read.NumberOf("xid"), 4194317);
    EXPECT_EQ(*read.Find("text"), "a\tb\\c\nd\re");
    EXPECT_TRUE(read.FlagOf("enabled"));
    EXPECT_EQ(read.RectOf("rect"), (TProbeRect{-3, 20, 641, 481}));
    // A field that is missing or does not read as asked gives the fallback.
    EXPECT_EQ(read.Find("checked"), nullptr);
    // The field "text" exists but is no number, so the caller's -7 comes back.
    EXPECT_EQ(read.NumberOf("text", -7), -7);
    EXPECT_TRUE(read.FlagOf("xid", true));
    EXPECT_EQ(read.RectOf("xid"), TProbeRect());

    // A kind alone is a complete record. A tab after it would announce a field, which is why "k\t"
    // is refused in `BadRecordLinesAreRefused`.
    TProbeRecord bare;
    ASSERT_TRUE(ParseProbeRecord("input", bare));
    EXPECT_EQ(bare.kind, "input");
    EXPECT_TRUE(bare.fields.empty());
}

// The records a test reads which command ran: the program's count of the
// commands its frames took and the last one's id, and a menu item's id.
TEST(UiProbeText, CommandRecordsAndMenuItemIdsReadBack)
{
    struct TCase {
        const char* line;
        TProbeRecord record;
    };
    const TCase cases[] = {
        {"commands\tcount=0\tid=0\txid=0",
            TProbeRecord("commands").Number("count", 0).Number("id", 0).Number("xid", 0)},
        {"commands\tcount=17\tid=57665\txid=4194317",
            TProbeRecord("commands").Number("count", 17).Number("id", 57665).Number("xid", 4194317)},
        {"item\tkind=menu\ttext=Save\tshortcut=Ctrl+S\tid=57603", TProbeRecord("item")
                                                                      .Text("kind", "menu")
                                                                      .Text("text", "Save")
                                                                      .Text("shortcut", "Ctrl+S")
                                                                      .Number("id", 57603)},
    };
    // Each row is checked in both directions, so a change to the writer or to the parser alone
    // fails here.
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(FormatProbeRecord(c.record), std::string(c.line) + "\n");
        TProbeRecord read;
        ASSERT_TRUE(ParseProbeRecord(c.line, read));
        EXPECT_EQ(read, c.record);
    }
    TProbeRecord read;
    ASSERT_TRUE(ParseProbeRecord("commands\tcount=17\tid=57665\txid=4194317", read));
    EXPECT_EQ(read.NumberOf("count"), 17);
    EXPECT_EQ(read.NumberOf("id"), 57665);
    EXPECT_EQ(read.NumberOf("xid"), 4194317);
}

TEST(UiProbeText, BadRecordLinesAreRefused)
{
    // In order: no kind, a tab with no field after it, a field without "=", a field without a
    // name, an empty field between two tabs, a backslash at the end, an unknown escape, a
    // backslash in a name, and "=" or a backslash in the kind. An empty value, by contrast, is
    // allowed, as "empty=" shows above.
    for (const char* line : {"", "\tx=1", "k\t", "k\tx", "k\t=v", "k\tx=1\t\ty=2", "k\tx=a\\", "k\tx=a\\q", "k\ta\\b=1",
             "k=v\tx=1", "k\\\tx=1"}) {
        TProbeRecord record;
        EXPECT_FALSE(ParseProbeRecord(line, record)) << "line \"" << line << "\"";
    }
}

TEST(UiProbeText, RectanglesAreFourWholeNumbers)
{
    struct TCase {
        const char* text;
        bool good;
        TProbeRect rect;
    };
    // The form is strict: exactly four numbers, commas only, no blanks. 99999999999 is refused as
    // too large, not cut down to fit.
    const TCase cases[] = {
        {"1,2,3,4", true, {1, 2, 3, 4}},
        {"-5,-6,0,0", true, {-5, -6, 0, 0}},
        {"1,2,3", false, {}},
        {"1,2,3,4,", false, {}},
        {"1,2,3,4,5", false, {}},
        {" 1,2,3,4", false, {}},
        {"1;2;3;4", false, {}},
        {"a,b,c,d", false, {}},
        {"1,2,3,99999999999", false, {}},
        {"", false, {}},
    };
    for (const TCase& c : cases) {
        // "1,2,3" fails only after three good numbers. The nines reveal a parser that stores each
        // number as it goes instead of all four at the end.
        TProbeRect rect{9, 9, 9, 9};
        EXPECT_EQ(ParseProbeRect(c.text, rect), c.good) << c.text;
        const TProbeRect kept{9, 9, 9, 9};
        EXPECT_EQ(rect, c.good ? c.rect : kept) << c.text;
        if (c.good) {
            EXPECT_EQ(FormatProbeRect(rect), c.text);
        }
    }
}

}  // namespace
