// The time-stamp reader under varied international settings.
//
// Promises, for any text under any settings: a failed parse leaves the value alone (or -1
// when only the conversion failed), a single date read as a range starts no
// later than it ends, and formatting into a small buffer stays inside it and
// terminates it. Under settings that a user can read back unambiguously
// (separators that are no digits, distinct markers), a time stamp that was
// read, formatted with its date and time, reads back as the same second.
// Points the seeds reach: a text refused, a range read, a time stamp read
// back as the same second.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "kernel/timestamp.h"
#include "support/fuzzsupport.h"

namespace {

TFuzzPoint refused("a text is refused");
TFuzzPoint rangeRead("a range is read");
TFuzzPoint readBack("a time stamp is formatted and read back");

void SetField(char* field, std::size_t size, const std::string& value)
{
    std::memset(field, 0, size);
    std::memcpy(field, value.data(), std::min(value.size(), size - 1));
}

void CheckFormatBounded(const TTimestamp& stamp, const TIntlInfo& intl, short flags, int size)
{
    std::vector<char> area(static_cast<std::size_t>(size) + 32, '\x7e');
    stamp.Format(area.data() + 16, size, intl, flags);
    for (int i = 0; i < 16; ++i) {
        FUZZ_CHECK(area[static_cast<std::size_t>(i)] == '\x7e', "nothing is written before the buffer");
        FUZZ_CHECK(area[static_cast<std::size_t>(16 + size + i)] == '\x7e', "nothing is written after the buffer");
    }
    FUZZ_CHECK(std::memchr(area.data() + 16, '\0', static_cast<std::size_t>(size)), "the text is terminated");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Local time is UTC, and the settings file is not the user's.
    setenv("TZ", "UTC0", 1);
    tzset();
    setenv("XDG_CONFIG_HOME", TFuzzScratch::Dir().c_str(), 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TFuzzInput in(data, size);
    const std::uint8_t a = in.Byte();
    const std::uint8_t b = in.Byte();

    // Settings taken from the input, field by field.
    TIntlInfo intl;
    intl.SetDefaults();
    intl.iDate = a % 3;
    intl.iTime = (a >> 2) & 1;
    intl.iTLZero = (a >> 3) & 1;
    const bool arbitrary = (a & 0x80) != 0;
    if (arbitrary) {
        SetField(intl.sDate, sizeof intl.sDate, in.Text('\n'));
        SetField(intl.sTime, sizeof intl.sTime, in.Text('\n'));
        SetField(intl.s1159, sizeof intl.s1159, in.Text('\n'));
        SetField(intl.s2359, sizeof intl.s2359, in.Text('\n'));
        SetField(intl.sShortDate, sizeof intl.sShortDate, in.Text('\n'));
        SetField(intl.sLongDate, sizeof intl.sLongDate, in.Text('\n'));
    } else {
        static const char* const kDateSeps[] = {"/", "-", ".", "/"};
        static const char* const kTimeSeps[] = {":", ".", ":", "h"};
        SetField(intl.sDate, sizeof intl.sDate, kDateSeps[(a >> 4) & 3]);
        SetField(intl.sTime, sizeof intl.sTime, kTimeSeps[(a >> 5) & 3]);
        if ((a >> 6) & 1) {
            SetField(intl.s1159, sizeof intl.s1159, "AM");
            SetField(intl.s2359, sizeof intl.s2359, "PM");
        }
    }
    const std::string text = in.Rest();

    TTimestamp stamp(0x12345678);
    const int ok = stamp.Parse(text.c_str(), intl, b & 1);
    if (!ok) {
        FUZZ_CHECK(stamp.time == 0x12345678 || stamp.time == -1, "a failed parse leaves the value alone");
        refused.Reach();
    }

    TTimestampRange range;
    range.from.Set(7);
    range.to.Set(9);
    if (range.Parse(text.c_str(), intl)) {
        if (!std::strstr(text.c_str(), "..."))
            FUZZ_CHECK(range.from.time <= range.to.time, "a single date starts no later than it ends");
        rangeRead.Reach();
    } else {
        FUZZ_CHECK(range.from.time == 7 && range.to.time == 9, "a failed range parse leaves the range alone");
    }

    const TTimestamp shown(ok ? stamp.time : static_cast<LONG32>(static_cast<ULONG32>(b) * 16777259u));
    CheckFormatBounded(shown, intl, static_cast<short>(b >> 1), 1 + (b % 48));
    {
        std::vector<char> area(1 + (b % 48u) + 32u, '\x7e');
        range.Format(area.data() + 16, 1 + (b % 48), intl, static_cast<short>(b >> 1));
        FUZZ_CHECK(std::memchr(area.data() + 16, '\0', 1 + (b % 48u)) && area[16 + 1 + (b % 48u)] == '\x7e',
            "a range is formatted inside its buffer");
    }

    if (ok && !arbitrary) {
        // The date in the order the settings read it, with a four-digit year.
        static const char* const kPatterns[] = {"m#d#yyyy", "d#m#yyyy", "yyyy#m#d"};
        std::string pattern = kPatterns[intl.iDate];
        for (char& c : pattern)
            if (c == '#')
                c = intl.sDate[0];
        SetField(intl.sShortDate, sizeof intl.sShortDate, pattern);
        char buffer[80];
        const short flags = static_cast<short>(kFmtShortDate | kFmtTime | ((b & 2) ? kFmtTimeFirst : 0));
        stamp.Format(buffer, sizeof buffer, intl, flags);
        TTimestamp back(0);
        FUZZ_CHECK(back.Parse(buffer, intl, 0), "a formatted time stamp reads back");
        if (back.time != stamp.time)
            std::fprintf(stderr, "read %d, wrote \"%s\", read back %d\n", stamp.time, buffer, back.time);
        FUZZ_CHECK(back.time == stamp.time, "a formatted time stamp reads back as the same second");
        readBack.Reach();
    }
    return 0;
}
