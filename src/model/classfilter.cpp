/*
 * Holds the settings of a class filter, compiles them into expression and time-range objects, and
 * tests class rows against them. Open builds the compiled objects, Match reads them, and Close
 * deletes them; a null pointer means that its setting tests nothing. The tick arrays, the plain
 * patterns and the mode flags are read directly at match time, so after changing a pattern, a
 * range or bRegEx the filter must be opened again for both halves to agree.
 */
#include "model/classfilter.h"

#include <cstring>
#include <string>

#include "kernel/ascii.h"
#include "kernel/regex.h"
#include "kernel/status.h"
#include "kernel/system.h"
#include "kernel/timestamp.h"
#include "kernel/vectors.h"
#include "model/dbuser.h"
#include "model/declnorm.h"

namespace {

using Item = TOptionItem;

// The escape character of the pattern language.
constexpr char kRegExEscape = '`';

// The keyword list in its normal form.
std::string Normalized(const char* keywords)
{
    // The normaliser edits its buffer in place, so it gets a private copy; null reads as an empty
    // list.
    std::string text(keywords ? keywords : "");
    text.push_back('\0');
    NormalizeKeywords(text.data());
    // Rebuilt from the C string to drop the added terminator and whatever lies behind a shortened
    // list.
    return std::string(text.c_str());
}

// Lets callers treat a set with nothing ticked as no restriction.
int AnyTicked(const int* flags, int count)
{
    for (int i = 0; i < count; ++i)
        if (flags[i])
            return 1;
    return 0;
}

// A whole-text match that leaves no status behind (a miss records one).
int MatchesWhole(TRegEx& expr, const char* text)
{
    int matched = expr.Match(text, 1);
    expr.ClearError();
    return matched;
}

}  // namespace

TClassFilterBase::TClassFilterBase(int filterSection)
{
    section = filterSection;
    // During construction this virtual call runs the version in this class, not an override in a
    // derived one.
    Reset();
}

TClassFilterBase::TClassFilterBase(const TClassFilterBase& other) : TItemOptions(other)
{
    // The compiled pointers keep their null initialisers, so two filters never own the same
    // object.
    CopySettings(other);
}

TClassFilterBase& TClassFilterBase::operator=(const TClassFilterBase& other)
{
    if (this != &other) {
        // The compiled objects belong to the old settings. After an assignment the filter is
        // closed and needs Open again.
        Close();
        TItemOptions::operator=(other);
        CopySettings(other);
    }
    return *this;
}

TClassFilterBase::~TClassFilterBase()
{
    Close();
}

// Leaves out bOpen and the compiled pointers, which each filter owns alone. A new setting must be
// added here as well as in Reset.
void TClassFilterBase::CopySettings(const TClassFilterBase& other)
{
    strCreateTimes = other.strCreateTimes;
    strCreatorPattern = other.strCreatorPattern;
    strKeywords = other.strKeywords;
    strModifyTimes = other.strModifyTimes;
    strNamePattern = other.strNamePattern;
    strOwnerPattern = other.strOwnerPattern;
    std::memcpy(bStages, other.bStages, sizeof bStages);
    std::memcpy(bVersionStatus, other.bVersionStatus, sizeof bVersionStatus);
    bRegEx = other.bRegEx;
    bCaseSensitive = other.bCaseSensitive;
    bExceptionsOnly = other.bExceptionsOnly;
    std::memcpy(bClassTypes, other.bClassTypes, sizeof bClassTypes);
}

void TClassFilterBase::Reset()
{
    saveSettings = 1;
    strCreateTimes = strCreatorPattern = strKeywords = strModifyTimes = strNamePattern = strOwnerPattern = "";
    for (int i = 0; i < 5; ++i)
        bStages[i] = i != STAGE_OLD;
    for (int& status : bVersionStatus)
        status = 1;
    bRegEx = bCaseSensitive = bExceptionsOnly = 0;
    for (int& type : bClassTypes)
        type = 1;
}

std::vector<TOptionItem> TClassFilterBase::Items()
{
    return {
        Item::EnumItem(SaveSettingsKey, ENUMLIST_FLAG, saveSettings),
        Item::TextItem(KeyCreateTimes, strCreateTimes),
        Item::TextItem(KeyCreatorPattern, strCreatorPattern),
        Item::TextItem(KeyKeywords, strKeywords),
        Item::TextItem(KeyModifyTimes, strModifyTimes),
        Item::TextItem(KeyNamePattern, strNamePattern),
        Item::TextItem(KeyOwnerPattern, strOwnerPattern),
        Item::SetItem(KeyStages, ENUMLIST_STAGES, bStages, 5),
        Item::SetItem(KeyVersionStatus, ENUMLIST_VERSIONSTATUS, bVersionStatus, 3),
        Item::EnumItem(KeyRegEx, ENUMLIST_FLAG, bRegEx),
        Item::EnumItem(KeyCaseSensitive, ENUMLIST_FLAG, bCaseSensitive),
        Item::EnumItem(KeyExceptionsOnly, ENUMLIST_FLAG, bExceptionsOnly),
    };
}

// ---------------------------------------------------------------------------
// Compiling

int TClassFilterBase::CompileExpr(ESP& esp, const String& pattern, TRegEx*& expr)
{
    String text(pattern);
    text.Trim(TrimBoth, 0);
    if (text.IsNull())
        return 1;
    // Stored in the caller's member before compiling, so that Close can delete it on failure.
    expr = new TRegEx;
    expr->CaseSensitive(bCaseSensitive);
    if (expr->Compile(text))
        return 1;
    // Must come before Close, which deletes the expression that the failure is taken from.
    esp.TheFailure(*expr);
    Close();
    return 0;
}

int TClassFilterBase::CompileRange(ESP& esp, const String& text, const TIntlInfo& intl, TTimestampRange*& range)
{
    String trimmed(text);
    trimmed.Trim(TrimBoth, 0);
    if (trimmed.IsNull())
        return 1;
    range = new TTimestampRange;
    if (range->Parse(trimmed, intl))
        return 1;
    // Drops the expressions and any earlier range too. The message uses the local copy of the
    // text, which outlives this.
    Close();
    return esp.Fail(ESP_INVALID_TIMESTAMP, trimmed);
}

int TClassFilterBase::Open(ESP& esp, TIntlInfo* intl)
{
    Close();
    // Set before anything is compiled: Close does nothing while this is 0, so a failure halfway
    // would otherwise leak the objects built so far.
    bOpen = 1;

    std::string keywords = Normalized(strKeywords);
    if (!keywords.empty()) {
        // Plain keywords are literal text: every character but the
        // separator is escaped. The separators become alternatives.
        String pattern;
        // With E for the escape character, ab;c becomes EaEb|Ec in plain mode and ab|c in
        // regular-expression mode.
        for (char c : keywords) {
            if (c == ';') {
                pattern += '|';
                continue;
            }
            if (!bRegEx)
                pattern += kRegExEscape;
            pattern += c;
        }
        if (!CompileExpr(esp, pattern, keywordExpr))
            return 0;
    }
    // In plain mode these three stay null and MatchPattern compares the texts itself. A failing
    // call has already closed the filter.
    if (bRegEx && (!CompileExpr(esp, strCreatorPattern, creatorExpr) || !CompileExpr(esp, strNamePattern, nameExpr) ||
                      !CompileExpr(esp, strOwnerPattern, ownerExpr)))
        return 0;

    // Declared at this level because settings may refer to it until both ranges are parsed.
    TIntlInfo defaults;
    const TIntlInfo& settings = intl ? *intl : defaults;
    return CompileRange(esp, strCreateTimes, settings, createRange) &&
           CompileRange(esp, strModifyTimes, settings, modifyRange);
}

void TClassFilterBase::Close()
{
    if (!bOpen)
        return;
    // Goes through the addresses of the members so that they are reset themselves. Deleting null
    // is harmless, so a partly compiled filter closes the same way.
    for (TRegEx** expr : {&creatorExpr, &keywordExpr, &nameExpr, &ownerExpr}) {
        delete *expr;
        *expr = nullptr;
    }
    for (TTimestampRange** range : {&createRange, &modifyRange}) {
        delete *range;
        *range = nullptr;
    }
    bOpen = 0;
}

// ---------------------------------------------------------------------------
// Matching

int TClassFilterBase::MatchPattern(TRegEx* expr, const String& pattern, const char* text) const
{
    if (bRegEx)
        return expr == nullptr || MatchesWhole(*expr, text);
    if (pattern.IsNull())
        return 1;
    // Compares the setting as it stands; the trimming in CompileExpr touches only its own copy.
    return (bCaseSensitive ? std::strcmp(pattern, text) : SceAsciiCompareNoCase(pattern, text)) == 0;
}

int TClassFilterBase::MatchKeywords(const char* keywords) const
{
    if (keywordExpr == nullptr)
        return 1;
    std::string text = Normalized(keywords);
    TArgv parts;
    // A class without keywords is still tested, as the empty text, so it passes only if the
    // expression accepts that.
    if (parts.Split(text.c_str(), ';') < 2)
        return MatchesWhole(*keywordExpr, text.c_str());
    // One hit is enough: wanted a;b accepts a class with b;c through its part b.
    for (int i = 0; i < parts.Argc(); ++i)
        if (MatchesWhole(*keywordExpr, parts[i]))
            return 1;
    return 0;
}

int TClassFilterBase::MatchAll(TSystem* system, TClassRecord* cls)
{
    CLASSTYPE type = cls->ClassType();
    // The type comes from a four-bit field and can exceed the four entries, so the range test must
    // precede the indexing.
    if (AnyTicked(bClassTypes, 4) && !(type >= CLASSTYPE_CLASS && type <= CLASSTYPE_FNGROUP && bClassTypes[type]))
        return 0;
    // The String returned by QualifiedName lives until the whole condition is evaluated, so its
    // text stays valid during the match.
    if (!MatchPattern(creatorExpr, strCreatorPattern, cls->szCreator) ||
        !MatchPattern(nameExpr, strNamePattern, cls->QualifiedName()) ||
        !MatchPattern(ownerExpr, strOwnerPattern, cls->szOwner))
        return 0;
    if (!MatchKeywords(cls->szKeywords))
        return 0;
    if ((createRange && !createRange->InRange(cls->tsCreateTime)) ||
        (modifyRange && !modifyRange->InRange(cls->tsModifyTime)))
        return 0;

    STAGE stage = cls->Stage();
    // Runs whatever stages are ticked, but only for new classes. The error is cleared because a
    // rejected row is a normal outcome here.
    if (stage == STAGE_NEW && !CheckClassOwnership(system, cls, nullptr, 3)) {
        system->ClearError();
        return 0;
    }
    // The stage field has three bits, so values 5 to 7 are possible and must not index the five
    // entries.
    if (AnyTicked(bStages, 5) && !(stage >= STAGE_NEW && stage <= STAGE_OLD && bStages[stage]))
        return 0;

    if (!AnyTicked(bVersionStatus, 3))
        return 1;
    // Tested first, so without an archive the versioned flag is not consulted.
    if (!cls->HasArchive())
        return bVersionStatus[VersionNew];
    return cls->Versioned() ? bVersionStatus[VersionVersioned] : bVersionStatus[VersionModified];
}

int TClassFilterBase::Match(TSystem* system, TClassRecord* cls)
{
    int passed = MatchAll(system, cls) ? 1 : 0;
    // With the inversion a row that fails a single test gives 1, and a row that passes them all
    // gives 0.
    return bExceptionsOnly ? !passed : passed;
}
