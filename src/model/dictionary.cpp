#include "model/dictionary.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "kernel/ascii.h"
#include "kernel/clock.h"
#include "kernel/literals.h"
#include "kernel/pathname.h"
#include "kernel/profile.h"
#include "kernel/status.h"
#include "kernel/vectors.h"

namespace {

// A format selector holds at most 2047 characters.
constexpr int kFormatSize = 2048;
// Profile values and section names are read with as many characters as a
// path may have: a variable often names a folder.
constexpr int kProfileValueSize = SCE_MAX_PATH + 1;

const char* const kDayNames[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const char* const kMonthNames[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Where the next escape, protected character or reference of `text` is, from
// `from` on; the text's size when none is left. With `backticks` unset a
// backtick does not count.
size_t NextSpecial(const std::string& text, size_t from, bool backticks = true)
{
    const size_t n = text.size();
    for (size_t i = from; i < n; ++i) {
        const char c = text[i];
        if (c == '$' || c == '\\' || (c == '`' && backticks))
            return i;
    }
    return n;
}

std::string TwoDigits(int value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%02d", value);
    return text;
}

}  // namespace

void TGenDictionary::Set(const char* name, std::string_view value, bool literal)
{
    const std::string_view key = String::NullConvert(name);
    auto found = variables.find(key);
    if (found == variables.end())
        found = variables.emplace(std::string(key), TValue{}).first;
    found->second.text.assign(value);
    found->second.literal = literal;
}

void TGenDictionary::Add(const char* name, const char* value)
{
    Set(name, String::NullConvert(value), false);
}

void TGenDictionary::AddLiteral(const char* name, const char* value)
{
    const char* text = String::NullConvert(value);
    const size_t length = std::strlen(text);
    if (std::strpbrk(text, "`\\$") == nullptr) {
        Set(name, std::string_view(text, length), true);
        return;
    }
    protectedValue.clear();
    for (const char* p = text; *p != '\0'; ++p) {
        if (*p == '`' || *p == '\\' || *p == '$')
            protectedValue += '`';
        protectedValue += *p;
    }
    Set(name, protectedValue, true);
}

void TGenDictionary::Flush()
{
    variables.clear();
    lastFile.path.clear();
}

int TGenDictionary::LookupLiteral(const char* name, String& value)
{
    if (!Lookup(name, value))
        return 0;
    std::string key = String::NullConvert(name);
    key.erase(std::remove(key.begin(), key.end(), '`'), key.end());
    const auto found = variables.find(key);
    if (found == variables.end() || !found->second.literal)
        return 1;
    // Each character of a literal value that expansion would touch carries a
    // backtick before it.
    std::string given;
    for (const char* p = value; *p != '\0'; ++p) {
        if (*p == '`' && p[1] != '\0')
            ++p;
        given += *p;
    }
    value = given.c_str();
    return 1;
}

int TGenDictionary::Lookup(const char* name, String& value)
{
    std::string key = String::NullConvert(name);
    bool environmentOnly = !key.empty() && key[0] == '?';
    if (environmentOnly)
        key.erase(0, 1);
    key.erase(std::remove(key.begin(), key.end(), '`'), key.end());

    if (!environmentOnly) {
        auto found = variables.find(key);
        if (found != variables.end()) {
            value = found->second.text.c_str();
            return 1;
        }
    }
    const char* environment = key.empty() || !useEnvironment ? nullptr : std::getenv(key.c_str());
    if (environment == nullptr)
        return Fail(ESP_VARIABLE_NOT_DEFINED, key.c_str());
    // The next pass takes each backslash of the value as an escape.
    std::string doubled;
    for (const char* p = environment; *p != '\0'; ++p) {
        if (*p == '\\')
            doubled += '\\';
        doubled += *p;
    }
    value += doubled.c_str();
    return 1;
}

int TGenDictionary::Expand(const char* text, String& result)
{
    result = text;
    return Expand(result);
}

int TGenDictionary::ExpandFilename(String& path)
{
    String protectedPath;
    for (const char* p = path; *p != '\0'; ++p) {
        if (*p == '\\' || *p == '`')
            protectedPath += '`';
        protectedPath += *p;
    }
    if (!Expand(protectedPath))
        return 0;
    path = protectedPath;
    return 1;
}

int TGenDictionary::Expand(String& text)
{
    continued = 0;
    // A text without a reference, an escape or a protected character comes
    // out as it is.
    if (std::strpbrk(text.c_str(), "$`\\") == nullptr)
        return 1;
    std::string current = text.c_str();
    const int expanded = Expand(current);
    text = current.c_str();
    return expanded;
}

int TGenDictionary::Expand(std::string& current)
{
    continued = 0;
    if (std::strpbrk(current.c_str(), "$`\\") == nullptr)
        return 1;
    std::string next;
    int substituted = 0;  // over all passes
    size_t written = 0;   // over all passes
    for (int passes = 0;; ++passes) {
        next.clear();
        next.reserve(current.size());
        const int before = substituted;
        std::string lastName;
        if (!ExpandPass(current, next, substituted, lastName))
            return 0;
        if (substituted == before) {
            current.swap(next);
            break;
        }
        // A value that refers to itself is substituted again in every pass;
        // stop it rather than loop (or grow) without end.
        written += next.size();
        if (passes + 1 >= kMaxPasses || next.size() > static_cast<size_t>(kMaxExpansion) ||
            written > static_cast<size_t>(kMaxWork))
            return Fail(ESP_VARIABLE_SYNTAX, lastName.c_str());
        current.swap(next);
        // A pass over a text without a reference or an escape would give it
        // back as it is, substituting nothing: this one was the last.
        if (NextSpecial(current, 0, false) == current.size())
            break;
    }

    // The final step: a backtick has protected its character long enough.
    if (current.find('`') == std::string::npos)
        return 1;
    std::string result;
    result.reserve(current.size());
    for (size_t i = 0; i < current.size(); ++i) {
        if (current[i] == '`') {
            if (++i >= current.size())
                break;
        }
        result += current[i];
    }
    current.swap(result);
    return 1;
}

int TGenDictionary::ExpandPass(const std::string& text, std::string& out, int& substituted, std::string& lastName)
{
    const size_t n = text.size();
    size_t i = 0;
    while (i < n) {
        // The characters up to the next escape, protection or reference go
        // over as they are.
        const size_t plainEnd = NextSpecial(text, i);
        if (plainEnd > i) {
            out.append(text, i, plainEnd - i);
            i = plainEnd;
            if (i >= n)
                break;
        }
        const char c = text[i];
        if (c == '\\') {
            if (i + 1 < n)
                out += text[i + 1];
            i += 2;
        } else if (c == '`') {
            out += c;
            if (i + 1 < n)
                out += text[i + 1];
            i += 2;
        } else if (i + 2 == n && text[i + 1] == '\\') {
            continued = 1;
            i += 2;
        } else {
            std::string name;
            if (i + 1 < n && text[i + 1] == '(') {
                size_t pos = i + 2;
                if (!ExpandReference(text, pos, out, name))
                    return 0;
                i = pos;
            } else {
                // "$x" names the variable "x"; a "$" at the end names "".
                if (i + 1 < n)
                    name = text.substr(i + 1, 1);
                i += 2;
                String found;
                if (!Lookup(name.c_str(), found))
                    return 0;
                out += found.c_str();
            }
            ++substituted;
            lastName.swap(name);
            if (out.size() > static_cast<size_t>(kMaxExpansion) || substituted > kMaxSubstitutions)
                return Fail(ESP_VARIABLE_SYNTAX, lastName.c_str());
        }
    }
    return 1;
}

namespace {

// What the brackets after a variable's name select: a format, or a start
// and a length of its value.
struct TSelector {
    bool hasFormat = false;
    std::string format;
    LONG32 start = 0;
    ULONG32 length = 0;
    bool hasLength = false;
};

// Reads "[\"format\"]" or "[start]" or "[start:length]" at `pos`, if there,
// and moves `pos` past it; false on a syntax error.
bool ParseSelector(const std::string& text, size_t& pos, TSelector& selector)
{
    const size_t n = text.size();
    if (pos >= n || text[pos] != '[')
        return true;
    ++pos;
    while (pos < n && SceAsciiIsSpace(static_cast<unsigned char>(text[pos])))
        ++pos;
    const char* cursor = text.c_str() + pos;
    if (*cursor == '"') {
        char buffer[kFormatSize];
        if (!SceParseString(cursor, buffer, sizeof buffer, SCE_PS_ESCAPES, nullptr))
            return false;
        selector.format = buffer;
        selector.hasFormat = true;
    } else {
        if (!SceParseNumber(cursor, selector.start))
            return false;
        if (*cursor == ':') {
            ++cursor;
            if (!SceParseNumber(cursor, selector.length))
                return false;
            selector.hasLength = true;
        }
    }
    pos = static_cast<size_t>(cursor - text.c_str());
    if (pos >= n || text[pos] != ']')
        return false;
    ++pos;
    return true;
}

}  // namespace

int TGenDictionary::ExpandReference(const std::string& text, size_t& pos, std::string& out, std::string& name)
{
    const size_t n = text.size();
    int caseMark = 0;
    if (pos < n && (text[pos] == '+' || text[pos] == '-'))
        caseMark = text[pos++] == '+' ? 1 : -1;
    const size_t nameStart = pos;
    while (pos < n && text[pos] != '[' && text[pos] != ')')
        ++pos;
    name = text.substr(nameStart, pos - nameStart);

    TSelector selector;
    if (!ParseSelector(text, pos, selector))
        return Fail(ESP_VARIABLE_SYNTAX, name.c_str());
    if (pos >= n || text[pos] != ')')
        return Fail(ESP_VARIABLE_SYNTAX, name.c_str());
    ++pos;

    if (!selector.hasFormat && !selector.hasLength && selector.start == 0 && caseMark == 0) {
        if (const std::string* stored = StoredValue(name)) {
            out.append(stored->c_str());
            return 1;
        }
    }
    String value;
    if (!Lookup(name.c_str(), value))
        return 0;
    if (!selector.hasFormat) {
        // Without a length the rest of the value is taken, however long it is.
        unsigned count = selector.hasLength ? selector.length : static_cast<unsigned>(value.Len());
        value = value(selector.start, count);
    }
    if (caseMark > 0)
        value.Upper();
    else if (caseMark < 0)
        value.Lower();
    if (!selector.hasFormat) {
        out.append(value.c_str());
        return 1;
    }
    std::string formatted = value.c_str();
    ApplyFmtSpec(selector.format, formatted);
    out += formatted;
    return 1;
}

const std::string* TGenDictionary::StoredValue(std::string_view name) const
{
    if (name.empty() || name[0] == '?' || name.find('`') != std::string_view::npos)
        return nullptr;
    const auto found = variables.find(name);
    return found != variables.end() ? &found->second.text : nullptr;
}

void TGenDictionary::ApplyFmtSpec(const std::string& format, std::string& value)
{
    if (format.empty() || value.empty())
        return;
    std::string result;
    size_t lineStart = 0;
    // Beyond the bound the pass fails; formatting on would only cost.
    while (lineStart < value.size() && result.size() <= static_cast<size_t>(kMaxExpansion)) {
        size_t lineEnd = value.find('\n', lineStart);
        size_t next = lineEnd == std::string::npos ? value.size() : lineEnd + 1;
        if (lineEnd == std::string::npos)
            lineEnd = value.size();
        else if (lineEnd > lineStart && value[lineEnd - 1] == '\r')
            --lineEnd;
        const std::string line = value.substr(lineStart, lineEnd - lineStart);
        for (size_t i = 0; i < format.size(); ++i) {
            if (format[i] == '%' && i + 1 < format.size() && format[i + 1] == 's') {
                result += line;
                ++i;
            } else {
                result += format[i];
            }
        }
        lineStart = next;
    }
    value.swap(result);
}

void TGenDictionary::AddDefaultInclusionSymbolVariables()
{
    Add("_IncSymbolZorvane1", "$(+_primary)_INCLUDED");
    Add("_IncSymbolZorvane2", "$(+_primary)_$(+_ext[1])_INCLUDED");
    Add("_IncSymbolBorland", "__$(+_primary)_H");
    Add("_IncSymbolMicrosoft", "_INC_$(+_primary)");
    Add("_IncSymbolCustom1", "_$(+_primary)_INCLUDED");
    Add("_IncSymbolCustom2", "$(+_primary)_H");
}

namespace {

// An absolute path that a path's reading (separators, blanks, the full path
// and its "." and ".." parts) leaves as it is: no backslash, no ASCII
// white space, no empty, "." or ".." part and no separator at the end.
bool IsPlainFullPath(const char* path)
{
    if (path[0] != '/' || std::strlen(path) > static_cast<std::size_t>(SCE_MAX_PATH))
        return false;
    for (const char* p = path + 1;; ++p) {
        const char* start = p;
        for (; *p != '\0' && *p != '/'; ++p)
            if (*p == '\\' || SceAsciiIsSpace(*p))
                return false;
        const std::size_t length = static_cast<std::size_t>(p - start);
        if (length == 0 || (start[0] == '.' && (length == 1 || (length == 2 && start[1] == '.'))))
            return false;
        if (*p == '\0')
            return true;
    }
}

}  // namespace

int TGenDictionary::AddFileVariables(const char* path)
{
    // The header and the footer of a page ask for the same file: while the
    // variables still hold what they were given, they stay. (Only for an
    // absolute path: a relative one depends on the current folder.)
    const char* given = String::NullConvert(path);
    if (given[0] == '/' && lastFile.path == given && FileVariablesKept())
        return 1;
    std::string fullText, file, ext;
    if (IsPlainFullPath(given)) {
        // What the path's reading below gives back unchanged.
        fullText = given;
        file = fullText.substr(fullText.rfind('/') + 1);
        const std::size_t dot = file.rfind('.');
        if (dot != std::string::npos)
            ext = file.substr(dot);
    } else {
        TPathname full(path);
        if (!full.Fullpath())
            return TheFailure(full);
        full.Normalize();
        fullText = full.Path();
        file = full.File();
        ext = full.Ext();
    }
    AddLiteral("_fullpath", fullText.c_str());
    AddLiteral("_path", path);
    AddLiteral("_drive", "");  // paths have no drives
    AddLiteral("_dir", fullText.substr(0, fullText.size() - file.size()).c_str());
    AddLiteral("_primary", file.substr(0, file.size() - ext.size()).c_str());
    AddLiteral("_ext", ext.c_str());
    AddLiteral("_file", file.c_str());
    lastFile.path = given;
    for (size_t i = 0; i < kFileVariables; ++i)
        lastFile.values[i] = variables.find(kFileVariableNames[i])->second.text;
    return 1;
}

bool TGenDictionary::FileVariablesKept() const
{
    for (size_t i = 0; i < kFileVariables; ++i) {
        const auto found = variables.find(kFileVariableNames[i]);
        if (found == variables.end() || !found->second.literal || found->second.text != lastFile.values[i])
            return false;
    }
    return true;
}

void TGenDictionary::AddTimeVariables(LONG32 time)
{
    if (time == 0)
        time = SceCurrentTime();
    const std::time_t when = time;
    std::tm local{};
    localtime_r(&when, &local);
    char text[32];
    Add("_ss", TwoDigits(local.tm_sec).c_str());
    Add("_mm", TwoDigits(local.tm_min).c_str());
    Add("_hh", TwoDigits(local.tm_hour).c_str());
    Add("_DD", TwoDigits(local.tm_mday).c_str());
    Add("_MM", TwoDigits(local.tm_mon + 1).c_str());
    Add("_YY", TwoDigits((local.tm_year + 1900) % 100).c_str());
    std::snprintf(text, sizeof text, "%04d", local.tm_year + 1900);
    Add("_YYYY", text);
    Add("_hextime", SceFormatHex8(static_cast<ULONG32>(time)).c_str());
    Add("_day", kDayNames[local.tm_wday % 7]);
    Add("_month", kMonthNames[local.tm_mon % 12]);
}

int TGenDictionary::AddProfileVariables(TProfile& profile, int sectionId)
{
    char section[kProfileValueSize];
    if (!profile.LookupSection(sectionId, section, sizeof section))
        return TheFailure(profile);
    return AddProfileVariables(profile, section);
}

int TGenDictionary::AddProfileVariables(TProfile& profile, const char* section)
{
    TArgv keys;
    profile.GetSectionKeywords(section, keys);
    for (int i = 0; keys[i] != nullptr; ++i) {
        char raw[kProfileValueSize];
        profile.GetString(section, keys[i], raw, sizeof raw);
        char value[kProfileValueSize];
        const char* cursor = raw;
        const short flags = SCE_PS_SKIPSPACE | SCE_PS_BLANKS | SCE_PS_ESCAPES | SCE_PS_TRUNCATE;
        // A value that is not a valid token (an open quote) is taken as read.
        Add(keys[i], SceParseString(cursor, value, sizeof value, flags, nullptr) ? value : raw);
    }
    return 1;
}
