#include "kernel/dxtoken.h"

#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "kernel/ascii.h"
#include "kernel/literals.h"

namespace {

constexpr int kKeywordCount = tokLastKeyword - tokFirstKeyword + 1;

// The keyword texts in id order, from id 6. The ids belong to the DX format:
// never reorder or insert here.
const char* const kKeywords[kKeywordCount] = {
    "Access", "ArchiveStatus", "Basic", "BaseClass", "Borland", "BuildTag",              // 6-11
    "CallType", "Class", "ClassType", "ClassWiz", "Code", "Comment", "Const",            // 12-18
    "Create", "CreateTime", "Creator", "Current", "Custom", "Custom1", "Custom2",        // 19-25
    "DDX", "DXLevel", "Data", "Declare", "Default", "Define", "Delete", "Description",   // 26-33
    "Dev", "Dispatch", "DynCreate", "Dynamic", "EndClass", "EndData", "EndFunction",     // 34-40
    "Error", "Event", "Exception", "Exclusive", "Explicit", "ExternC", "Field",          // 41-47
    "FnGroup", "FnType", "Friend", "Function", "Zorvane", "Global", "GlobalData",        // 48-54
    "H0", "H1", "H2", "H3", "HeaderFile", "History", "Hold",                             // 55-61
    "Ignore", "Include", "InitializerOverride", "InitializerParm", "Inline",             // 62-66
    "ItemDescription", "Keywords", "Locked", "LockOwner", "LockStatus", "MFC",           // 67-72
    "Message", "Microsoft", "Modifier", "ModifyTime", "MsgMap", "Name", "New", "No",     // 73-80
    "NoClassWiz", "NoMessage", "None", "NoResponseTable", "Normal", "NoStdAfx", "Old",   // 81-87
    "OWL", "Owner",                                                                      // 88-89
    "Parm", "Private", "Prod", "Protected", "Public", "PureVirtual", "Replace",          // 90-96
    "ResponseTable", "ReturnType", "S0", "S1", "SampleCode", "Serial", "SourceFile",     // 97-103
    "SourceInclude", "Stage", "Static", "StaticInitializer", "StdAfx", "Struct", "Sys",  // 104-110
    "TemplateParm", "Test", "Union", "Update", "UpdateTimestamp", "Virtual", "Yes",      // 111-117
};

// The keywords by their first letter and length: every word a line starts
// with is looked up, and a word finds at most five keywords of its letter
// and length to compare with ("Comment" to "Custom2"; the list is fixed by
// the format). Built once per process.
constexpr std::size_t kLongestKeyword = 31;
constexpr int kMostPerBucket = 5;

struct KeywordBuckets {
    // Keyword indexes, in id order, per letter and length; -1 ends a bucket.
    std::int8_t at[128][kLongestKeyword + 1][kMostPerBucket + 1];
    KeywordBuckets()
    {
        std::memset(at, -1, sizeof at);
        for (int i = 0; i < kKeywordCount; ++i) {
            const std::size_t length = std::strlen(kKeywords[i]);
            std::int8_t* bucket = at[static_cast<unsigned char>(kKeywords[i][0])][length];
            int n = 0;
            while (bucket[n] >= 0)
                ++n;
            bucket[n] = static_cast<std::int8_t>(i);
        }
    }
};

TOKENTYPE FindKeyword(std::string_view word)
{
    static const KeywordBuckets buckets;
    if (word.empty() || word.size() > kLongestKeyword || static_cast<unsigned char>(word[0]) >= 128)
        return tokString;
    const std::int8_t* bucket = buckets.at[static_cast<unsigned char>(word[0])][word.size()];
    for (int n = 0; bucket[n] >= 0; ++n) {
        // The first letter is the bucket's; the rest are a few bytes.
        const char* keyword = kKeywords[bucket[n]];
        std::size_t i = 1;
        while (i < word.size() && keyword[i] == word[i])
            ++i;
        if (i == word.size())
            return static_cast<TOKENTYPE>(tokFirstKeyword + bucket[n]);
    }
    return tokString;
}

}  // namespace

const char* TDXToken::Str() const
{
    if (type >= tokFirstKeyword && type <= tokLastKeyword)
        return kKeywords[type - tokFirstKeyword];
    if (type == tokColon)
        return ":";
    if (type == tokComma)
        return ",";
    return text.c_str();
}

void TDXToken::Reset()
{
    type = tokError;
    text = "";
    number = 0;
}

void TDXDirective::Init(const char* text)
{
    if (!text)
        text = "";
    if (*text == '+')
        ++text;
    line = text;
    position = 0;
}

void TDXDirective::Init(std::string_view text)
{
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    line.assign(text);
    position = 0;
}

const char* TDXDirective::MapToken(TOKENTYPE type)
{
    if (type < tokFirstKeyword || type > tokLastKeyword)
        return nullptr;
    return kKeywords[type - tokFirstKeyword];
}

TOKENTYPE TDXDirective::LookupKeyword(const char* word)
{
    if (!word)
        return tokString;
    return FindKeyword(word);
}

TOKENTYPE TDXDirective::LookupKeyword(std::string_view word)
{
    return FindKeyword(word);
}

TOKENTYPE TDXDirective::GetToken(TDXToken& token, int lookup)
{
    // Each reader writes the token's text in place: the token keeps its room
    // from token to token.
    token.text.clear();
    token.number = 0;
    while (position < line.size() && SceAsciiIsSpace(line[position]))
        ++position;

    TOKENTYPE type;
    if (position >= line.size()) {
        type = tokEOL;
    } else {
        char c = line[position];
        if (c == '"' || c == '\'') {
            type = ReadQuoted(token);
        } else if (c == ',' || c == ':') {
            ++position;
            type = c == ',' ? tokComma : tokColon;
        } else if (SceAsciiIsAlpha(c)) {
            type = ReadWord(token, lookup);
        } else if (SceAsciiIsDigit(c)) {
            type = ReadNumber(token);
        } else {
            type = tokError;  // nothing is consumed
        }
    }
    token.type = type;
    return type;
}

TOKENTYPE TDXDirective::ReadQuoted(TDXToken& token)
{
    // Most strings hold no escape: their content is the bytes up to the
    // closing quote, taken in one copy.
    const char quote = line[position];
    const std::size_t start = position + 1;
    std::size_t end = start;
    while (end < line.size() && line[end] != quote && line[end] != '\\')
        ++end;
    if (end < line.size() && line[end] == quote) {
        token.text.assign(line, start, end - start);
        position = end + 1;
        return tokString;
    }
    // The content is never longer than the rest of the line.
    quoted.resize(line.size() - position + 1);
    const char* cursor = line.c_str() + position;
    if (!SceParseString(cursor, quoted.data(), static_cast<int>(quoted.size()), SCE_PS_ESCAPES, nullptr))
        return tokError;  // the position stays at the quote
    position = static_cast<size_t>(cursor - line.c_str());
    token.text = quoted.data();
    return tokString;
}

TOKENTYPE TDXDirective::ReadWord(TDXToken& token, int lookup)
{
    size_t end = position;
    while (end < line.size() && SceAsciiIsAlnum(line[end]))
        ++end;
    const std::string_view word(line.data() + position, end - position);
    if (lookup) {
        const TOKENTYPE id = FindKeyword(word);
        if (id != tokString) {
            position = end;
            return id;
        }
    }
    std::string& text = token.text;
    text.assign(word);
    position = end;
    // Not a keyword: the word runs on to the end of the line or the next ","
    // or ":", with every run of blanks written as one blank.
    while (position < line.size() && line[position] != ',' && line[position] != ':') {
        char c = line[position];
        if (SceAsciiIsBlank(c)) {
            while (position < line.size() && SceAsciiIsSpace(line[position]))
                ++position;
            text += ' ';
        } else {
            text += c;
            ++position;
        }
    }
    return tokString;
}

TOKENTYPE TDXDirective::ReadNumber(TDXToken& token)
{
    const char* start = line.c_str() + position;
    const char* cursor = start;
    ULONG32 value = 0;
    if (!SceParseNumber(cursor, value))
        return tokError;  // beyond 32 bits, or a prefix without digits
    token.text.assign(start, static_cast<size_t>(cursor - start));
    position += static_cast<size_t>(cursor - start);
    token.number = value;
    return tokNumber;
}
