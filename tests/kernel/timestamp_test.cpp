// Tests of TTimestamp, TTimestampRange and TIntlInfo: the settings read from
// win.ini, the forgiving parser, the formatter, the 32-bit limit, and both
// checked against GNU date in UTC and in a zone with daylight-saving changes.
#include "kernel/timestamp.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "kernel/fmtbuf.h"
#include "support/platform/scratch.h"

namespace {

namespace fs = std::filesystem;

// Each test runs with its own, empty per-user folder and a chosen time zone;
// both are restored afterwards.
class TimestampTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // With an empty path WriteWinIni would write below the root directory. A fatal failure
        // here keeps the test body from running.
        ASSERT_FALSE(configHome.empty());
        UseZone("UTC");
    }

    void TearDown() override
    {
        // The zone in force must be read again once TZ has its old value.
        tz.Restore();
        tzset();
    }

    void UseZone(const char* zone)
    {
        tz.Set(zone);
        // localtime_r need not look at TZ again by itself, so a changed zone takes effect reliably
        // only after this call.
        tzset();
    }

    void WriteWinIni(const std::string& intlLines)
    {
        fs::create_directories(configHome + "/zorvane");
        // Each call replaces the whole file. The iTime=1 under [Other] is a decoy: a reader that
        // ignored sections would switch to the 24-hour clock even when the lines given do not ask
        // for it.
        std::ofstream(configHome + "/zorvane/win.ini") << "[Other]\niTime=1\n[Intl]\n" << intlLines;
    }

    // Today (local) at the given time, as mktime sees it.
    static LONG32 TodayAt(int hour, int minute, int second)
    {
        time_t now = std::time(nullptr);
        struct tm t;
        localtime_r(&now, &t);
        t.tm_hour = hour;
        t.tm_min = minute;
        t.tm_sec = second;
        // The flag copied from the present moment may be wrong for the requested hour on a day
        // when the clocks change; -1 lets mktime decide.
        t.tm_isdst = -1;
        return static_cast<LONG32>(std::mktime(&t));
    }

    // mktime reads the fields in the zone last set by UseZone, so the same arguments give
    // different instants in UTC and Berlin.
    static LONG32 LocalTime(int year, int month, int day, int hour, int minute, int second)
    {
        struct tm t = {};
        t.tm_year = year - 1900;
        t.tm_mon = month - 1;
        t.tm_mday = day;
        t.tm_hour = hour;
        t.tm_min = minute;
        t.tm_sec = second;
        t.tm_isdst = -1;
        return static_cast<LONG32>(std::mktime(&t));
    }

    static std::string Formatted(const TTimestamp& ts, const TIntlInfo& intl, short flags)
    {
        char buffer[128];
        ts.Format(buffer, sizeof buffer, intl, flags);
        return buffer;
    }

    // GNU date under the current TZ and the C locale: each input (a text for
    // its -d option) converted with `format`, one output line per input.
    std::vector<std::string> RunDate(const std::vector<std::string>& inputs, const std::string& format) const
    {
        const std::string list = configHome + "/dates.txt";
        {
            // The enclosing block closes the file, and so flushes it, before date is started to
            // read it.
            std::ofstream file(list);
            for (const std::string& input : inputs)
                file << input << '\n';
        }
        // The C locale fixes the English day and month names. Inputs that date cannot read yield
        // no line, since errors are discarded, so callers compare the number of lines before they
        // index the result.
        const std::string command = "LC_ALL=C date -f '" + list + "' '+" + format + "' 2>/dev/null";
        std::vector<std::string> lines;
        FILE* pipe = popen(command.c_str(), "r");
        if (!pipe)
            return lines;
        char line[512];
        while (std::fgets(line, sizeof line, pipe)) {
            std::string text = line;
            while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
                text.pop_back();
            // The line ends are stripped first, so that results compare equal to plain strings.
            lines.push_back(text);
        }
        pclose(pipe);
        return lines;
    }

    // The order of these members matters: configHome refers into scratch and xdg copies or uses
    // configHome, so scratch must be constructed first. TZ gets its value only when SetUp calls
    // UseZone.
    TScratchDir scratch{"zrvn-timestamp"};
    const std::string& configHome = scratch.Path();
    TEnvOverride xdg{"XDG_CONFIG_HOME", configHome};
    TEnvOverride tz{"TZ"};
};

TEST_F(TimestampTest, IntlDefaultsWithoutWinIni)
{
    // The constructor reads the settings itself; with an empty folder each field keeps its
    // built-in default.
    TIntlInfo intl;
    EXPECT_EQ(intl.iCountry, 1);
    EXPECT_EQ(intl.iTime, 0);
    EXPECT_STREQ(intl.sTime, ":");
    EXPECT_STREQ(intl.s1159, "am");
    EXPECT_STREQ(intl.s2359, "pm");
    EXPECT_EQ(intl.iTLZero, 0);
    EXPECT_EQ(intl.iDate, 0);
    EXPECT_STREQ(intl.sDate, "/");
    EXPECT_STREQ(intl.sShortDate, "m/d/yy");
    EXPECT_STREQ(intl.sLongDate, "dddd mmmm d, yyyy");
}

TEST_F(TimestampTest, IntlReadsSectionIntlOfWinIni)
{
    WriteWinIni("iCountry=49\niTime=1\nsTime=.\ns1159=vorm.\ns2359=nachmittags\niTLZero=1\n"
                "iDate=1\nsDate=-.\nsShortDate=dd.MM.yyyy\n");
    TIntlInfo intl;
    EXPECT_EQ(intl.iCountry, 49);
    EXPECT_EQ(intl.iTime, 1);
    EXPECT_STREQ(intl.sTime, ".");
    EXPECT_STREQ(intl.s1159, "vorm.");
    EXPECT_STREQ(intl.s2359, "nachm");  // cut to its field
    EXPECT_EQ(intl.iTLZero, 1);
    EXPECT_EQ(intl.iDate, 1);
    // The file says "-."; only the first character fits, just as s2359 above is cut to five.
    EXPECT_STREQ(intl.sDate, "-");
    EXPECT_STREQ(intl.sShortDate, "dd.MM.yyyy");
    EXPECT_STREQ(intl.sLongDate, "dddd mmmm d, yyyy");  // missing key: default

    // Refresh follows a changed file.
    WriteWinIni("iDate=2\n");
    intl.Refresh();
    EXPECT_EQ(intl.iDate, 2);
    // The new file has no iTime under [Intl], so the value goes back to its default 0 instead of
    // keeping the 1 read before. Refresh starts afresh and does not merge.
    EXPECT_EQ(intl.iTime, 0);
}

TEST_F(TimestampTest, ParseWithDefaultSettings)
{
    for (const char* zone : {"UTC", "Europe/Berlin"}) {
        UseZone(zone);
        TIntlInfo intl;
        struct Case {
            const char* text;
            LONG32 expected;
        };
        // The expected values are computed after UseZone, so they belong to the zone under test.
        // On the 12-hour clock a bare 12 means midnight. Days up to 31 pass for any month and are
        // then normalised: February 1999 has 28 days, so 2/31/99 becomes 3 March. The prefixes 0x
        // and 0d mark hexadecimal and decimal numbers, so 0x0c is month 12. In Berlin, 1/1/70 is
        // -3600, a negative time that is still a success.
        const Case cases[] = {
            {"9", TodayAt(9, 0, 0)},
            {"12", TodayAt(0, 0, 0)},
            {"12 pm", TodayAt(12, 0, 0)},
            {"12 am", TodayAt(0, 0, 0)},
            {"9 : 30", TodayAt(9, 30, 0)},
            {"11:05:07 PM", TodayAt(23, 5, 7)},
            {"10/5/98", LocalTime(1998, 10, 5, 0, 0, 0)},
            {"10-5-1998", LocalTime(1998, 10, 5, 0, 0, 0)},
            {"  10/5/98  ", LocalTime(1998, 10, 5, 0, 0, 0)},
            {"12/25/98 12:30 pm", LocalTime(1998, 12, 25, 12, 30, 0)},
            {"12:30 pm 12/25/98", LocalTime(1998, 12, 25, 12, 30, 0)},
            {"2/31/99", LocalTime(1999, 3, 3, 0, 0, 0)},
            {"1/1/0", LocalTime(2000, 1, 1, 0, 0, 0)},
            {"1/1/70", LocalTime(1970, 1, 1, 0, 0, 0)},
            {"0x0c/0d25/98", LocalTime(1998, 12, 25, 0, 0, 0)},
            {"3/31/24 3:30", LocalTime(2024, 3, 31, 3, 30, 0)},
        };
        for (const Case& c : cases) {
            // The starting value differs from the expected ones, so a parser that reports success
            // without storing a result is caught.
            TTimestamp ts(12345);
            EXPECT_EQ(ts.Parse(c.text, intl, 0), 1) << zone << " " << c.text;
            EXPECT_EQ(ts.time, c.expected) << zone << " " << c.text;
        }

        // A date of this year and a time of today.
        time_t now = std::time(nullptr);
        struct tm today;
        localtime_r(&now, &today);
        TTimestamp ts;
        ASSERT_TRUE(ts.Parse("10/5", intl, 0));
        // A date without a year takes the current local year, and without a time it starts at
        // midnight.
        EXPECT_EQ(ts.time, LocalTime(today.tm_year + 1900, 10, 5, 0, 0, 0));

        // Blanks may surround a colon but not a date separator, so "10 / 5" fails although "9 :
        // 30" passes above. Hours 0 and 13 do not exist on the 12-hour clock, years have no
        // three-digit form, and a second date is not accepted.
        for (const char* bad : {"10/5/41", "13/5/98", "10 / 5", "0", "13", "9:60", "9:30:60", "10/32/98", "10/0/98",
                 "10/5/1969", "10/5/2041", "10/5/100", "10/5/98 x", "x", "10/5/98 13:00", "-1/5/98", "", "   ",
                 "9:", "12/25/98 12/25/98"}) {
            // A text refused by these checks leaves the old time in place. A date that reads well
            // but does not fit in 32 bits sets it to -1 instead, as a later test shows.
            TTimestamp unchanged(777);
            EXPECT_EQ(unchanged.Parse(bad, intl, 0), 0) << zone << " '" << bad << "'";
            EXPECT_EQ(unchanged.time, 777) << bad;
        }
    }
}

TEST_F(TimestampTest, ParseEndOfPeriodAndOtherOrders)
{
    TIntlInfo intl;
    TTimestamp ts;
    // With a last argument of 1, missing parts are filled with their highest values: a date alone
    // runs to 23:59:59, and 9:05 to 9:05:59.
    ASSERT_TRUE(ts.Parse("12/25/98", intl, 1));
    EXPECT_EQ(ts.time, LocalTime(1998, 12, 25, 23, 59, 59));
    ASSERT_TRUE(ts.Parse("12/25/98 9:05", intl, 1));
    EXPECT_EQ(ts.time, LocalTime(1998, 12, 25, 9, 5, 59));

    // Parse takes the settings from the object on each call, so changing a field is enough and no
    // file is needed.
    intl.iTime = 1;
    ASSERT_TRUE(ts.Parse("13:00", intl, 0));
    EXPECT_EQ(ts.time, TodayAt(13, 0, 0));
    ASSERT_TRUE(ts.Parse("0:15 pm", intl, 0)) << "pm is read, and ignored, with the 24-hour clock";
    EXPECT_EQ(ts.time, TodayAt(0, 15, 0));
    // The 24-hour clock knows only the s2359 marker, so "am" is left over as unread text and the
    // parse fails.
    EXPECT_FALSE(ts.Parse("1:00 am", intl, 0));
    EXPECT_FALSE(ts.Parse("24:00", intl, 0));

    intl.iDate = 1;
    ASSERT_TRUE(ts.Parse("25/12/98", intl, 0));
    EXPECT_EQ(ts.time, LocalTime(1998, 12, 25, 0, 0, 0));
    // With the day first, 25 lands in the month's place and is out of range.
    EXPECT_FALSE(ts.Parse("12/25/98", intl, 0));

    intl.iDate = 2;
    std::strcpy(intl.sDate, ".");
    ASSERT_TRUE(ts.Parse("1998.12.25 17:45:10", intl, 0));
    EXPECT_EQ(ts.time, LocalTime(1998, 12, 25, 17, 45, 10));
    // The configured separator is accepted in addition to "/" and "-", not in their place.
    ASSERT_TRUE(ts.Parse("98/12/25", intl, 0));
    EXPECT_FALSE(ts.Parse("98.12", intl, 0)) << "year/month/day needs all three";

    // An empty date separator does not hide "/" and "-".
    intl.sDate[0] = '\0';
    EXPECT_TRUE(ts.Parse("98-12-25", intl, 0));
    // Empty markers are not looked for.
    TIntlInfo noMarkers;
    // If the empty marker counted as found, 9:00 would be taken as afternoon and become 21:00.
    noMarkers.s2359[0] = '\0';
    ASSERT_TRUE(ts.Parse("9:00", noMarkers, 0));
    EXPECT_EQ(ts.time, TodayAt(9, 0, 0));
}

TEST_F(TimestampTest, TimesThatDoNotFitIn32BitsFail)
{
    TIntlInfo intl;
    TTimestamp ts;
    // SetUp chose UTC, so this is exactly the last second a signed 32-bit time can hold,
    // 2147483647; one second more must fail.
    ASSERT_TRUE(ts.Parse("1/19/2038 3:14:07 am", intl, 0));
    EXPECT_EQ(ts.time, 2147483647);
    EXPECT_FALSE(ts.Parse("1/19/2038 3:14:08 am", intl, 0));
    EXPECT_EQ(ts.time, -1);
    EXPECT_FALSE(ts.Parse("6/1/40", intl, 0));

    // Set has the same limit when it is called directly: the first of January 2039 lies beyond it.
    struct tm far = {};
    far.tm_year = 2039 - 1900;
    far.tm_mday = 1;
    far.tm_isdst = -1;
    EXPECT_EQ(ts.Set(&far, 0), 0);
    EXPECT_EQ(ts.time, -1);

    // Set completes and normalises the broken-down time in place.
    struct tm t;
    std::memset(&t, 0, sizeof t);
    t.tm_year = 99;
    t.tm_mon = 1;
    t.tm_mday = 31;
    // Here -1 marks a part as missing, and the second argument of Set chooses how it is filled: 1
    // gives 23:59:59. 31 February 1999 then moves on to 3 March, and the caller's structure shows
    // the corrected fields.
    t.tm_hour = t.tm_min = t.tm_sec = -1;
    t.tm_isdst = -1;
    ASSERT_EQ(ts.Set(&t, 1), 1);
    EXPECT_EQ(t.tm_mon, 2);
    EXPECT_EQ(t.tm_mday, 3);
    EXPECT_EQ(t.tm_hour, 23);
    EXPECT_EQ(t.tm_sec, 59);
    EXPECT_EQ(ts.time, LocalTime(1999, 3, 3, 23, 59, 59));
}

TEST_F(TimestampTest, FormatFlagsAndPatterns)
{
    TIntlInfo intl;
    const TTimestamp ts(LocalTime(1998, 12, 25, 9, 5, 0));
    // Without flags both the short date and the time are written.
    EXPECT_EQ(Formatted(ts, intl, 0), "12/25/98 9:05:00 am");
    EXPECT_EQ(Formatted(ts, intl, kFmtLongDate), "Friday December 25, 1998");
    // When both date flags are set, the short form wins.
    EXPECT_EQ(Formatted(ts, intl, kFmtLongDate | kFmtShortDate), "12/25/98");
    EXPECT_EQ(Formatted(ts, intl, kFmtTime), "9:05:00 am");
    EXPECT_EQ(Formatted(ts, intl, kFmtTime | kFmtTimeFirst | kFmtShortDate), "9:05:00 am 12/25/98");
    EXPECT_EQ(Formatted(ts, intl, kFmtTimeFirst), "") << "bit 8 alone writes nothing";

    struct PatternCase {
        const char* pattern;
        const char* expected;
    };
    // A run of equal letters forms one field, and its length picks the form: three d's give the
    // short day name, four or more the full one. Only a run of two y's gives two digits; other
    // lengths give the full year. Quoted text is copied without its quotes, and an unclosed quote
    // reaches to the end of the pattern.
    const PatternCase patterns[] = {
        {"d dd ddd dddd ddddd", "25 25 Fri Friday Friday"}, {"M MM MMM MMMM", "12 12 Dec December"},
        {"y yy yyy yyyy", "1998 98 1998 1998"}, {"'day' d \"of\" mmm", "day 25 of Dec"}, {"dd-mm 'open", "25-12 open"},
        {"DddMmYy", "Fri1298"},  // runs fold case: Ddd is one run of three
    };
    for (const PatternCase& p : patterns) {
        std::strcpy(intl.sShortDate, p.pattern);
        EXPECT_EQ(Formatted(ts, intl, kFmtShortDate), p.expected) << p.pattern;
    }
    // The checks further down expect the default short date, so the last pattern must not stay in
    // place.
    std::strcpy(intl.sShortDate, "m/d/yy");

    // Hour 0 is shown as 12 on the 12-hour clock, and hour 21 as 9.
    const TTimestamp morning(LocalTime(2001, 2, 3, 0, 7, 9));
    const TTimestamp evening(LocalTime(2001, 2, 3, 21, 7, 9));
    EXPECT_EQ(Formatted(morning, intl, kFmtTime), "12:07:09 am");
    EXPECT_EQ(Formatted(evening, intl, kFmtTime), "9:07:09 pm");
    intl.iTLZero = 1;
    EXPECT_EQ(Formatted(evening, intl, kFmtTime), "09:07:09 pm");
    intl.iTime = 1;
    std::strcpy(intl.sTime, ".");
    // With an empty marker the blank before it is left out too.
    std::strcpy(intl.s2359, "");
    EXPECT_EQ(Formatted(evening, intl, kFmtTime), "21.07.09");
    EXPECT_EQ(Formatted(morning, intl, kFmtTime), "00.07.09");
    std::strcpy(intl.s2359, "h");
    EXPECT_EQ(Formatted(morning, intl, kFmtTime), "00.07.09 h") << "24-hour clock: always s2359";

    // Into a caller's buffer: cut to fit and terminated.
    char small[6];
    // The filling would make a missing terminator show up: of the six bytes, five take text and
    // the last must be the null.
    std::memset(small, 'X', sizeof small);
    ts.Format(small, sizeof small, intl, 0);
    EXPECT_STREQ(small, "12/25");

    TFmtBuf out;
    ts.Format(out, intl, kFmtShortDate);
    // The character must follow directly after the text, which shows that Format appends to the
    // buffer and leaves no terminator in between.
    out << '|';
    EXPECT_STREQ(out.Str(), "12/25/98|");
}

TEST_F(TimestampTest, RangesParseAndFormat)
{
    TIntlInfo intl;
    TTimestampRange range;
    // A single date covers its whole day: the start is read as the beginning of the period and the
    // end as its last second. Both ends belong to the range.
    ASSERT_TRUE(range.Parse("12/25/98", intl));
    EXPECT_EQ(range.from.time, LocalTime(1998, 12, 25, 0, 0, 0));
    EXPECT_EQ(range.to.time, LocalTime(1998, 12, 25, 23, 59, 59));
    EXPECT_TRUE(range.InRange(range.from));
    EXPECT_TRUE(range.InRange(range.to));
    EXPECT_FALSE(range.InRange(range.to + 1));
    EXPECT_FALSE(range.InRange(range.from - 1));

    ASSERT_TRUE(range.Parse("12/25/98...", intl));
    EXPECT_EQ(range.from.time, LocalTime(1998, 12, 25, 0, 0, 0));
    // A side left out becomes the limit of the type: 0 for the start, the largest 32-bit value for
    // the end.
    EXPECT_EQ(range.to.time, 2147483647);
    ASSERT_TRUE(range.Parse(" ... 12/25/98 ", intl));
    EXPECT_EQ(range.from.time, 0);
    EXPECT_EQ(range.to.time, LocalTime(1998, 12, 25, 23, 59, 59));
    ASSERT_TRUE(range.Parse("1/1/98 9:00 ... 12/25/98 5:30 pm", intl));
    EXPECT_EQ(range.from.time, LocalTime(1998, 1, 1, 9, 0, 0));
    // The end has minutes but no seconds, so it runs to second 59, while the start stays at
    // 9:00:00.
    EXPECT_EQ(range.to.time, LocalTime(1998, 12, 25, 17, 30, 59));
    ASSERT_TRUE(range.Parse("...", intl));
    EXPECT_EQ(range.from.time, 0);
    EXPECT_EQ(range.to.time, 2147483647);

    const TTimestampRange kept = range;
    // In "12/25/98...x" the first half is good, yet neither end may change, so a result must not
    // be stored before both halves are read. With four dots, the last one is left over as bad
    // text.
    for (const char* bad : {"12/25/98 x", "x...12/25/98", "12/25/98...x", "12/25/98....", ""}) {
        EXPECT_FALSE(range.Parse(bad, intl)) << bad;
        EXPECT_EQ(range.from.time, kept.from.time) << bad;
        EXPECT_EQ(range.to.time, kept.to.time) << bad;
    }

    ASSERT_TRUE(range.Parse("12/24/98...12/25/98", intl));
    char buffer[80];
    range.Format(buffer, sizeof buffer, intl, kFmtShortDate);
    EXPECT_STREQ(buffer, "12/24/98...12/25/98");
    // Equal ends are written once, without the dots.
    range.to = range.from;
    range.Format(buffer, sizeof buffer, intl, kFmtShortDate);
    EXPECT_STREQ(buffer, "12/24/98");
}

// The formatter and the parser agree with GNU date in UTC and in a zone with
// daylight-saving changes, for instants around the changes and at the limits.
TEST_F(TimestampTest, AgreesWithGnuDate)
{
    // This probe also covers a date command that lacks the -f option or the "@" form: the output
    // then differs from "0" and the test is skipped.
    if (RunDate({"@0"}, "%s") != std::vector<std::string>{"0"})
        GTEST_SKIP() << "GNU date is not available";

    // Among these are the first and last second of a day, the turn of the year 2000, 29 February
    // 1972 and 2000 (68169600 is 789 whole days), and the 32-bit limit.
    std::vector<LONG32> instants = {
        0, 1, 86399, 68169600, 946684799, 946684800, 951782400, 1000000000, 2147483647, 2147483647 - 86400 * 365};
    // Berlin's changes in 2024 (01:00 UTC on 31 March and 27 October) and 1998.
    for (LONG32 change : {1711846800, 1729990800, 890960400, 909277200})
        for (int offset : {-7200, -3601, -3600, -1, 0, 1, 1800, 3599, 3600, 7200})
            instants.push_back(change + offset);
    std::vector<std::string> atInstants;
    for (LONG32 instant : instants)
        atInstants.push_back("@" + std::to_string(instant));

    for (const char* zone : {"UTC", "Europe/Berlin"}) {
        // The C library falls back to UTC for a zone it does not know, so the checks on Berlin's
        // changes would fail for the wrong reason.
        if (!fs::exists(std::string("/usr/share/zoneinfo/") + zone))
            GTEST_SKIP() << "time zone data is missing: " << zone;
        UseZone(zone);

        TIntlInfo twelve;  // the defaults: m/d/yy, 12-hour clock
        TIntlInfo iso;
        iso.iTime = 1;
        iso.iTLZero = 1;
        iso.iDate = 2;
        std::strcpy(iso.sDate, "-");
        std::strcpy(iso.sShortDate, "yyyy-mm-dd");
        std::strcpy(iso.sLongDate, "ddd mmm dd yyyy");
        // An empty marker makes the 24-hour time end after the seconds, as the expected %H:%M:%S
        // does.
        iso.s2359[0] = '\0';

        // The four parts between the bars stand in the order of the four Formatted calls below.
        // The dash in %-m, %-d and %-I drops the leading zero, as the default settings do.
        const std::vector<std::string> expected =
            RunDate(atInstants, "%-m/%-d/%y %-I:%M:%S %P|%A %B %-d, %Y|%Y-%m-%d %H:%M:%S|%a %b %d %Y");
        ASSERT_EQ(expected.size(), instants.size());
        std::vector<std::string> localTexts;
        std::vector<LONG32> parsedTimes;
        for (std::size_t i = 0; i < instants.size(); ++i) {
            const LONG32 instant = instants[i];
            const TTimestamp ts(instant);
            const std::string ours = Formatted(ts, twelve, 0) + "|" + Formatted(ts, twelve, kFmtLongDate) + "|" +
                                     Formatted(ts, iso, 0) + "|" + Formatted(ts, iso, kFmtLongDate);
            EXPECT_EQ(ours, expected[i]) << zone << " @" << instant;

            // Parsing the local text gives the instant back; in the hour that
            // a change back to standard time repeats, the other instant of
            // the same local time may come back.
            const std::string local = Formatted(ts, iso, 0);
            TTimestamp parsed(0);
            ASSERT_TRUE(parsed.Parse(local.c_str(), iso, 0)) << zone << " " << local;
            EXPECT_EQ(Formatted(parsed, iso, 0), local) << zone;
            if (parsed.time != instant) {
                EXPECT_EQ(std::labs(static_cast<long>(parsed.time) - instant), 3600) << zone << " " << local;
            }
            localTexts.push_back(local);
            parsedTimes.push_back(parsed.time);

            // A twelve-hour text names the same local second as well.
            TTimestamp twelveParsed(0);
            // The two-digit year survives the round trip because the instants lie between 1970 and
            // 2038: 70 is read as 1970 and 38 as 2038.
            const std::string twelveText = Formatted(ts, twelve, 0);
            ASSERT_TRUE(twelveParsed.Parse(twelveText.c_str(), twelve, 0)) << zone << " " << twelveText;
            EXPECT_EQ(Formatted(twelveParsed, twelve, 0), twelveText);
        }

        // GNU date reads the same local texts as the same seconds, except
        // that it may pick the other instant of a repeated hour.
        const std::vector<std::string> dateSays = RunDate(localTexts, "%s");
        ASSERT_EQ(dateSays.size(), localTexts.size());
        for (std::size_t i = 0; i < localTexts.size(); ++i) {
            if (dateSays[i] != std::to_string(parsedTimes[i])) {
                EXPECT_EQ(std::labs(std::stol(dateSays[i]) - parsedTimes[i]), 3600)
                    << zone << " " << localTexts[i] << " date says " << dateSays[i];
            }
        }

        if (std::string(zone) == "Europe/Berlin") {
            // A local time that the change to summer time skips is moved by
            // the runtime, not refused.
            TTimestamp skipped(0);
            ASSERT_TRUE(skipped.Parse("2024-03-31 02:30:00", iso, 0));
            // The clocks jump at 1711846800, which is 02:00 standard time. Read with the standard
            // offset, 02:30 is 1800 seconds after the jump; read with the summer offset, it is
            // 1800 seconds before. Either answer is accepted.
            EXPECT_TRUE(skipped.time == 1711846800 + 1800 || skipped.time == 1711846800 - 1800) << skipped.time;
            TTimestamp summer(0);
            ASSERT_TRUE(summer.Parse("2024-07-01 12:00:00", iso, 0));
            EXPECT_EQ(std::vector<std::string>{std::to_string(summer.time)}, RunDate({"2024-07-01 12:00:00"}, "%s"));
            EXPECT_EQ(summer.time, 1719828000);  // 10:00 UTC: summer time applies
        }
    }
}

}  // namespace
