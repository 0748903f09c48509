#include "kernel/timestamp.h"

#include <cstdint>
#include <cstring>

#include "kernel/ascii.h"
#include "kernel/fmtbuf.h"
#include "kernel/inifile.h"
#include "kernel/literals.h"
#include "kernel/string.h"

namespace {

const char* const kShortDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const char* const kLongDays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
const char* const kShortMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const char* const kLongMonths[] = {"January", "February", "March", "April", "May", "June", "July", "August",
    "September", "October", "November", "December"};

// True when text begins with prefix, ASCII case folded.
bool StartsWithNoCase(const char* text, const char* prefix)
{
    return SceAsciiCompareNoCaseN(text, prefix, std::strlen(prefix)) == 0;
}

void CopyField(char* field, int size, const char* value)
{
    StrBufCopy(field, value, size);
}

// The local time of a time stamp; false when the runtime cannot represent it.
bool ToLocal(LONG32 value, struct tm& out)
{
    const time_t t = static_cast<time_t>(value);
    return localtime_r(&t, &out) != nullptr;
}

// A syntax or range error of the time parser, raised at `position`. It never
// leaves TTimestamp::Parse.
struct TimeSyntaxError {
    const char* position;
};

// The recursive-descent parser of typed dates and times.
class TimeParser {
public:
    TimeParser(const char* text, const TIntlInfo& intl) : start(text), cursor(text), intl(intl) { Clear(); }

    // The six fields of the text (the rest of `fields` zero, DST left to the
    // runtime); false on any error.
    bool Run(struct tm& fields);

private:
    void Clear();
    void SkipSpace();
    bool RemainsText();
    [[noreturn]] void Fail() { throw TimeSyntaxError{cursor}; }

    int Number();
    void Time();
    void Hour();
    bool TimeSeparator();
    void Marker();
    void Date();
    bool DateSeparator();
    void RequireDateSeparator();
    void Day();
    void Month();
    void Year();

    const char* const start;
    const char* cursor;
    const TIntlInfo& intl;
    struct tm tmFields;
};

void TimeParser::Clear()
{
    std::memset(&tmFields, 0, sizeof tmFields);
    tmFields.tm_year = tmFields.tm_mon = tmFields.tm_mday = -1;
    tmFields.tm_hour = tmFields.tm_min = tmFields.tm_sec = -1;
    tmFields.tm_isdst = -1;
}

void TimeParser::SkipSpace()
{
    while (*cursor && SceAsciiIsSpace(*cursor))
        ++cursor;
}

bool TimeParser::RemainsText()
{
    SkipSpace();
    return *cursor != '\0';
}

bool TimeParser::Run(struct tm& fields)
{
    try {
        Time();
        if (RemainsText())
            Date();
    } catch (const TimeSyntaxError&) {
        Clear();
        cursor = start;
        try {
            Date();
            if (RemainsText())
                Time();
        } catch (const TimeSyntaxError&) {
            return false;
        }
    }
    if (RemainsText())
        return false;
    fields = tmFields;
    return true;
}

int TimeParser::Number()
{
    SkipSpace();
    LONG32 value = 0;
    if (!SceParseNumber(cursor, value))
        Fail();
    return value;
}

void TimeParser::Time()
{
    Hour();
    if (TimeSeparator()) {
        const int minute = Number();
        if (minute < 0 || minute > 59)
            Fail();
        tmFields.tm_min = minute;
        if (TimeSeparator()) {
            const int second = Number();
            if (second < 0 || second > 59)
                Fail();
            tmFields.tm_sec = second;
        }
    }
    Marker();
}

void TimeParser::Hour()
{
    int hour = Number();
    if (intl.iTime == 0) {
        if (hour < 1 || hour > 12)
            Fail();
        if (hour == 12)
            hour = 0;
    } else if (hour < 0 || hour > 23) {
        Fail();
    }
    tmFields.tm_hour = hour;
}

bool TimeParser::TimeSeparator()
{
    SkipSpace();
    // An empty separator never matches (it would match the end of the text).
    if (intl.sTime[0] == '\0' || *cursor != intl.sTime[0])
        return false;
    ++cursor;
    return true;
}

void TimeParser::Marker()
{
    SkipSpace();
    // Empty markers are not looked for: an empty one would match anywhere and
    // turn every hour into an afternoon hour.
    if (intl.s2359[0] && StartsWithNoCase(cursor, intl.s2359)) {
        cursor += std::strlen(intl.s2359);
        if (intl.iTime == 0)
            tmFields.tm_hour += 12;
    } else if (intl.iTime == 0 && intl.s1159[0] && StartsWithNoCase(cursor, intl.s1159)) {
        cursor += std::strlen(intl.s1159);
    }
}

void TimeParser::Date()
{
    switch (intl.iDate) {
    case 1:
        Day();
        RequireDateSeparator();
        Month();
        if (DateSeparator())
            Year();
        break;
    case 2:
        Year();
        RequireDateSeparator();
        Month();
        RequireDateSeparator();
        Day();
        break;
    default:
        Month();
        RequireDateSeparator();
        Day();
        if (DateSeparator())
            Year();
        break;
    }
}

// A date separator must follow its number directly (no white space).
bool TimeParser::DateSeparator()
{
    // An empty sDate is skipped: matching it without consuming anything would
    // shadow "/" and "-" and make every date with a separator fail.
    for (const char* separator : {static_cast<const char*>(intl.sDate), "/", "-"}) {
        if (separator[0] && StartsWithNoCase(cursor, separator)) {
            cursor += std::strlen(separator);
            return true;
        }
    }
    return false;
}

void TimeParser::RequireDateSeparator()
{
    if (!DateSeparator())
        Fail();
}

void TimeParser::Day()
{
    const int day = Number();
    if (day < 1 || day > 31)
        Fail();
    tmFields.tm_mday = day;
}

void TimeParser::Month()
{
    const int month = Number();
    if (month < 1 || month > 12)
        Fail();
    tmFields.tm_mon = month - 1;
}

void TimeParser::Year()
{
    int year = Number();
    if (year >= 0 && year <= 40)
        year += 2000;
    else if (year >= 70 && year <= 99)
        year += 1900;
    else if (year < 1970 || year > 2040)
        Fail();
    tmFields.tm_year = year - 1900;
}

// A quoted part of a date pattern stands as it is, without its quotes (a
// missing closing quote ends it at the end of the pattern). Returns the
// position after it.
const char* CopyQuoted(TFmtBuf& out, const char* p)
{
    const char quote = *p++;
    while (*p && *p != quote)
        out << *p++;
    return *p ? p + 1 : p;
}

// The length of the run of `letter` (either case) at `p`, which moves past it.
int TakeRun(const char*& p, char letter)
{
    int run = 0;
    for (; SceAsciiLower(static_cast<unsigned char>(*p)) == letter; ++p)
        ++run;
    return run;
}

// The day and the month share one scheme: one letter the number, two the
// number with a leading zero, three the short name, more the long name.
void FormatNumberOrName(TFmtBuf& out, int run, int number, const char* shortName, const char* longName)
{
    if (run == 1)
        out.Printf("%d", number);
    else if (run == 2)
        out.Printf("%02d", number);
    else
        out << (run == 3 ? shortName : longName);
}

// Two letters give the year's last two digits, any other run the whole year.
void FormatYear(TFmtBuf& out, int run, int year)
{
    out.Printf(run == 2 ? "%02d" : "%d", run == 2 ? year % 100 : year);
}

// Writes the date pattern with its d, m and y runs replaced.
void FormatDate(TFmtBuf& out, const struct tm& local, const char* pattern)
{
    for (const char* p = pattern; *p;) {
        switch (SceAsciiLower(static_cast<unsigned char>(*p))) {
        case '\'':
        case '"':
            p = CopyQuoted(out, p);
            break;
        case 'd':
            FormatNumberOrName(
                out, TakeRun(p, 'd'), local.tm_mday, kShortDays[local.tm_wday], kLongDays[local.tm_wday]);
            break;
        case 'm':
            FormatNumberOrName(
                out, TakeRun(p, 'm'), local.tm_mon + 1, kShortMonths[local.tm_mon], kLongMonths[local.tm_mon]);
            break;
        case 'y':
            FormatYear(out, TakeRun(p, 'y'), local.tm_year + 1900);
            break;
        default:
            out << *p++;
        }
    }
}

void FormatTime(TFmtBuf& out, const struct tm& local, const TIntlInfo& intl)
{
    int hour = local.tm_hour;
    if (intl.iTime == 0) {
        hour %= 12;
        if (hour == 0)
            hour = 12;
    }
    out.Printf(intl.iTLZero ? "%02d" : "%d", hour);
    out.Printf("%s%02d%s%02d", intl.sTime, local.tm_min, intl.sTime, local.tm_sec);
    const char* marker = (intl.iTime == 0 && local.tm_hour < 12) ? intl.s1159 : intl.s2359;
    if (marker[0])
        out << ' ' << marker;
}

}  // namespace

// ---------------------------------------------------------------------------
// TIntlInfo

TIntlInfo::TIntlInfo()
{
    Refresh();
}

void TIntlInfo::SetDefaults()
{
    iCountry = 1;
    iTime = 0;
    CopyField(sTime, sizeof sTime, ":");
    CopyField(s1159, sizeof s1159, "am");
    CopyField(s2359, sizeof s2359, "pm");
    iTLZero = 0;
    iDate = 0;
    CopyField(sDate, sizeof sDate, "/");
    CopyField(sShortDate, sizeof sShortDate, "m/d/yy");
    CopyField(sLongDate, sizeof sLongDate, "dddd mmmm d, yyyy");
}

void TIntlInfo::Refresh()
{
    SetDefaults();
    TIniFile win("win.ini");
    const char* const section = "Intl";
    // A value that is no number keeps the default (the status is not kept).
    auto number = [&](const char* key, int& field) {
        LONG32 value = field;
        if (win.GetNumber(section, key, value, field))
            field = value;
    };
    auto text = [&](const char* key, char* field, int size) {
        char buffer[64];
        win.GetString(section, key, buffer, sizeof buffer, field);
        CopyField(field, size, buffer);
    };
    number("iCountry", iCountry);
    number("iTime", iTime);
    text("sTime", sTime, sizeof sTime);
    text("s1159", s1159, sizeof s1159);
    text("s2359", s2359, sizeof s2359);
    number("iTLZero", iTLZero);
    number("iDate", iDate);
    text("sDate", sDate, sizeof sDate);
    text("sShortDate", sShortDate, sizeof sShortDate);
    text("sLongDate", sLongDate, sizeof sLongDate);
}

// ---------------------------------------------------------------------------
// TTimestamp

TTimestamp::TTimestamp() : time(0)
{
    Set();
}

TTimestamp::TTimestamp(struct tm* t) : time(0)
{
    Set(t, 0);
}

int TTimestamp::Set()
{
    const time_t now = std::time(nullptr);
    if (now < INT32_MIN || now > INT32_MAX) {
        time = -1;
        return 0;
    }
    time = static_cast<LONG32>(now);
    return 1;
}

int TTimestamp::Set(struct tm* t, int endOfPeriod)
{
    if (t->tm_year == -1 || t->tm_mon == -1 || t->tm_mday == -1) {
        struct tm today;
        const time_t now = std::time(nullptr);
        if (!localtime_r(&now, &today)) {
            time = -1;
            return 0;
        }
        if (t->tm_year == -1)
            t->tm_year = today.tm_year;
        if (t->tm_mon == -1)
            t->tm_mon = today.tm_mon;
        if (t->tm_mday == -1)
            t->tm_mday = today.tm_mday;
    }
    if (t->tm_hour == -1)
        t->tm_hour = endOfPeriod ? 23 : 0;
    if (t->tm_min == -1)
        t->tm_min = endOfPeriod ? 59 : 0;
    if (t->tm_sec == -1)
        t->tm_sec = endOfPeriod ? 59 : 0;
    const time_t converted = std::mktime(t);
    // Seconds beyond the 32-bit range fail rather than wrap.
    if (converted == static_cast<time_t>(-1) || converted < INT32_MIN || converted > INT32_MAX) {
        time = -1;
        return 0;
    }
    time = static_cast<LONG32>(converted);
    return 1;
}

int TTimestamp::Parse(const char* text, const TIntlInfo& intl, int endOfPeriod)
{
    struct tm fields;
    TimeParser parser(text ? text : "", intl);
    if (!parser.Run(fields))
        return 0;
    return Set(&fields, endOfPeriod);
}

void TTimestamp::Format(TFmtBuf& out, const TIntlInfo& intl, short flags) const
{
    if (flags == 0)
        flags = kFmtShortDate | kFmtTime;
    struct tm local;
    if (!ToLocal(time, local))
        return;  // nothing that could be shown
    const bool date = (flags & (kFmtShortDate | kFmtLongDate)) != 0;
    const bool clock = (flags & kFmtTime) != 0;
    const char* pattern = (flags & kFmtShortDate) ? intl.sShortDate : intl.sLongDate;
    if (clock && (flags & kFmtTimeFirst)) {
        FormatTime(out, local, intl);
        if (date) {
            out << ' ';
            FormatDate(out, local, pattern);
        }
        return;
    }
    if (date)
        FormatDate(out, local, pattern);
    if (clock) {
        if (date)
            out << ' ';
        FormatTime(out, local, intl);
    }
}

namespace {

// Runs a formatter into a caller's buffer of `size` bytes: the text is cut to
// size - 1 characters and terminated.
template <typename Write> void FormatInto(char* buffer, int size, Write write)
{
    if (!buffer || size < 1)
        return;
    TFmtBuf out(buffer, size - 1);
    write(out);
    out.flush();
    int n = out.pcount();
    if (n > size - 1)
        n = size - 1;
    buffer[n < 0 ? 0 : n] = '\0';
}

}  // namespace

void TTimestamp::Format(char* buffer, int size, const TIntlInfo& intl, short flags) const
{
    FormatInto(buffer, size, [&](TFmtBuf& out) { Format(out, intl, flags); });
}

// ---------------------------------------------------------------------------
// TTimestampRange

TTimestampRange::TTimestampRange() : from(), to(from) {}

int TTimestampRange::Parse(const char* text, const TIntlInfo& intl)
{
    if (!text)
        text = "";
    TTimestamp first(0);
    TTimestamp last(0);
    const char* dots = std::strstr(text, "...");
    if (!dots) {
        // A single date or time covers its whole period.
        if (!first.Parse(text, intl, 0) || !last.Parse(text, intl, 1))
            return 0;
    } else {
        auto trimmed = [](const char* begin, const char* end) {
            SceAsciiTrim(begin, end);
            return String(begin, static_cast<unsigned>(end - begin));
        };
        const String left = trimmed(text, dots);
        const String right = trimmed(dots + 3, dots + std::strlen(dots));
        if (left.Len() == 0)
            first.Set(0);
        else if (!first.Parse(left, intl, 0))
            return 0;
        if (right.Len() == 0)
            last.Set(kOpenEnd);
        else if (!last.Parse(right, intl, 1))
            return 0;
    }
    from = first;
    to = last;
    return 1;
}

void TTimestampRange::Format(TFmtBuf& out, const TIntlInfo& intl, short flags) const
{
    from.Format(out, intl, flags);
    if (to.time != from.time) {
        out << "...";
        to.Format(out, intl, flags);
    }
}

void TTimestampRange::Format(char* buffer, int size, const TIntlInfo& intl, short flags) const
{
    FormatInto(buffer, size, [&](TFmtBuf& out) { Format(out, intl, flags); });
}
