// Time stamps, time ranges and the international date and time settings.
//
// `TTimestamp` is a point in time as seconds since 1 January 1970 UTC, kept in
// 32 bits (LONG32): a date that does not fit fails, it never wraps. It parses
// what users type ("9", "12:30 pm", "10/5/98", "12/25/98 9:05") under the
// user's settings and formats itself as local time with them.
//
// `TTimestampRange` is a closed interval "from...to"; either end may be left
// open ("12/25/98...", "...12/25/98"), and a single date covers its whole day.
//
// `TIntlInfo` holds the settings of section "Intl" of WIN.INI (on this
// platform `win.ini` in the per-user folder, see `SceGetUserDir`); missing keys
// keep their defaults (12-hour clock, month/day/year, "/" and ":").
//
// Month and weekday names are English and fixed. Parsing reports failure only
// by returning 0 and records no status. Conversions between local time and
// seconds use the C runtime and the process's time zone (TZ); daylight-saving
// time is decided by the runtime for the parsed local time.
#pragma once

#include <ctime>

#include "kernel/types.h"

class TFmtBuf;

class TIntlInfo {
public:
    // Reads the settings (`Refresh`).
    TIntlInfo();

    // Reads every field from section "Intl" of WIN.INI; a missing key (or a
    // missing file) keeps the default, a text too long for its field is cut.
    void Refresh();
    // Sets every field to its default.
    void SetDefaults();

    int iCountry;   // read and kept, used by nothing here
    int iTime;      // 0: 12-hour clock; otherwise 24-hour clock
    char sTime[2];  // time separator
    char s1159[6];  // marker of times before noon
    char s2359[6];  // marker of times after noon
    int iTLZero;    // non-zero: hours with a leading zero
    int iDate;      // 0: month/day/year, 1: day/month/year, 2: year/month/day
    char sDate[2];  // date separator
    char sShortDate[20];
    char sLongDate[40];
};

// Bits of the `flags` of `Format` (0 means kFmtShortDate | kFmtTime).
enum : short {
    kFmtShortDate = 1,  // date in the pattern sShortDate
    kFmtLongDate = 2,   // date in the pattern sLongDate (when bit 1 is clear)
    kFmtTime = 4,       // the time
    kFmtTimeFirst = 8,  // the time before the date
};

class TTimestamp {
public:
    // The current time.
    TTimestamp();
    TTimestamp(LONG32 t) : time(t) {}
    // Completes and converts `t` as `Set(t, 0)` does.
    explicit TTimestamp(struct tm* t);

    // The current time; 0 (and the value -1) when it does not fit in 32 bits.
    int Set();
    void Set(LONG32 t) { time = t; }
    // Converts a broken-down local time. A field holding exactly -1 is unset:
    // an unset year, month or day is taken from today; an unset hour becomes
    // 0 (23 with `endOfPeriod`), an unset minute or second 0 (59). `t` is
    // completed and normalised in place (the 31st of February becomes a day
    // of March). 1 on success; 0 when the time cannot be converted or does not
    // fit in 32 bits, the value then being -1.
    int Set(struct tm* t, int endOfPeriod);

    // Parses a typed date and/or time (time first or date first, each part
    // optional in its attempt) and stores it through `Set`. 0 on a syntax or
    // range error (the value unchanged) or when the conversion fails.
    int Parse(const char* text, const TIntlInfo& intl, int endOfPeriod);

    // Writes the time stamp as local time (see the kFmt... flags).
    void Format(TFmtBuf& out, const TIntlInfo& intl, short flags) const;
    // The same into `buffer` of `size` bytes, cut to fit and always terminated.
    void Format(char* buffer, int size, const TIntlInfo& intl, short flags) const;

    operator LONG32() const { return time; }
    // The address of the value, for functions that fill in a time.
    // Explicit: an implicit pointer conversion would make comparisons with 0
    // ambiguous, and the C runtime's time functions take a 64-bit time_t here.
    explicit operator LONG32*() { return &time; }

    LONG32 time;
};

class TTimestampRange {
public:
    // The largest time stamp: the stored form of an open end.
    static constexpr LONG32 kOpenEnd = 2147483647;

    // Both ends the current time.
    TTimestampRange();

    // "from...to" (either side may be empty: an open end) or a single date
    // and/or time that covers its whole period. 1 when valid; on failure the
    // range is unchanged.
    int Parse(const char* text, const TIntlInfo& intl);
    // 1 when from <= t <= to.
    int InRange(LONG32 t) const { return from.time <= t && t <= to.time; }

    // `from`, then "..." and `to` when they differ.
    void Format(TFmtBuf& out, const TIntlInfo& intl, short flags) const;
    void Format(char* buffer, int size, const TIntlInfo& intl, short flags) const;

    TTimestamp from;
    TTimestamp to;
};
