// Class filters: which class rows a class window shows or a selection command
// picks.
//
// A filter holds patterns for the qualified name, the creator and the owner,
// wanted keywords, ranges of creation and modification times, and the class
// types, stages and version states it accepts; its settings are options
// (`TAbsOptions`) kept in the profile section of its kind:
//   TClassAddFilter 11 (add-classes dialog), TClassDeselectFilter 12,
//   TClassSelectFilter 13, TClassOpenFilter 24 (open-class dialog).
// The class types are not stored.
//
// `Open` compiles the settings (patterns as `TRegEx` expressions in
// regular-expression mode; keywords always, escaped in plain mode; time
// ranges in the user's date style); `Match` then tests one class row; `Close`
// (and the destructor) drops what `Open` compiled. Without regular
// expressions a pattern must equal the text (letter case as `bCaseSensitive`
// says), and an empty pattern or setting tests nothing. `bExceptionsOnly`
// inverts every result.
//
// `Open` reports the first pattern (70, with its "Near column" location) or
// range (1037) that cannot be compiled in the caller's ESP and leaves the
// filter closed. `Match` reports nothing.
#pragma once

#include <vector>

#include "kernel/profile.h"
#include "kernel/string.h"
#include "model/classrecord.h"

class TIntlInfo;
class TRegEx;
class TSystem;
class TTimestampRange;

class TClassFilterBase : public TItemOptions {
public:
    // Profile item keys of the settings.
    enum {
        KeyCreateTimes = 71,
        KeyModifyTimes = 72,
        KeyCaseSensitive = 74,
        KeyCreatorPattern = 75,
        KeyKeywords = 76,
        KeyNamePattern = 77,
        KeyOwnerPattern = 78,
        KeyRegEx = 79,
        KeyStages = 80,
        KeyVersionStatus = 81,
        KeyExceptionsOnly = 82
    };
    // The version states, in `bVersionStatus` order.
    enum { VersionNew = 0, VersionVersioned = 1, VersionModified = 2 };

    explicit TClassFilterBase(int section);
    // A copy of the settings; the copy starts closed.
    TClassFilterBase(const TClassFilterBase& other);
    TClassFilterBase& operator=(const TClassFilterBase& other);
    ~TClassFilterBase() override;

    // Every stage but old, every version state and class type; no patterns.
    void Reset() override;

    // Compiles the filter for matching; `intl` null takes the user's settings.
    int Open(ESP& esp, TIntlInfo* intl);
    // 1 when the class row passes (needs `Open`). A new class that `system`'s
    // current user may not access never passes (before the inversion).
    int Match(TSystem* system, TClassRecord* cls);
    void Close();
    int IsOpen() const { return bOpen; }

    String strCreateTimes;
    String strCreatorPattern;
    String strKeywords;  // ';'-separated
    String strModifyTimes;
    String strNamePattern;
    String strOwnerPattern;
    int bStages[5];         // in `STAGE` order
    int bVersionStatus[3];  // new (no archive), versioned, modified
    int bRegEx;
    int bCaseSensitive;
    int bExceptionsOnly;
    int bClassTypes[4];  // in `CLASSTYPE` order

private:
    // The stored settings, in the order they are read and written.
    std::vector<TOptionItem> Items() override;
    int MatchAll(TSystem* system, TClassRecord* cls);
    int MatchPattern(TRegEx* expr, const String& pattern, const char* text) const;
    int MatchKeywords(const char* keywords) const;
    // Compiles one expression (none for an empty pattern); 0 closes the
    // filter with the failure in `esp`.
    int CompileExpr(ESP& esp, const String& pattern, TRegEx*& expr);
    int CompileRange(ESP& esp, const String& text, const TIntlInfo& intl, TTimestampRange*& range);
    void CopySettings(const TClassFilterBase& other);

    int bOpen = 0;
    TRegEx* creatorExpr = nullptr;
    TRegEx* keywordExpr = nullptr;
    TRegEx* nameExpr = nullptr;
    TRegEx* ownerExpr = nullptr;
    TTimestampRange* createRange = nullptr;
    TTimestampRange* modifyRange = nullptr;
};

// The add-classes dialog's filter (section 11).
class TClassAddFilter : public TClassFilterBase {
public:
    TClassAddFilter() : TClassFilterBase(11) {}
};

// The deselect-classes command's filter (section 12).
class TClassDeselectFilter : public TClassFilterBase {
public:
    TClassDeselectFilter() : TClassFilterBase(12) {}
};

// The select-classes command's filter (section 13).
class TClassSelectFilter : public TClassFilterBase {
public:
    TClassSelectFilter() : TClassFilterBase(13) {}
};

// The open-class dialog's filter (section 24).
class TClassOpenFilter : public TClassFilterBase {
public:
    TClassOpenFilter() : TClassFilterBase(24) {}
};
