#include "kernel/dxtoken.h"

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

// The keywords by their first letter, each list in id order: every word a
// line starts with is looked up, and a letter's few keywords are told apart
// by their length before a byte is compared. Built once per process.
struct KeywordBuckets {
    struct Entry {
        std::string_view text;
        TOKENTYPE id;
    };
    std::vector<Entry> byLetter[128];
};

const KeywordBuckets& KeywordIds()
{
    static const KeywordBuckets buckets = [] {
        KeywordBuckets b;
        for (int i = 0; i < kKeywordCount; ++i) {
            std::string_view text = kKeywords[i];
            b.byLetter[static_cast<unsigned char>(text[0])].push_back(
                {text, static_cast<TOKENTYPE>(tokFirstKeyword + i)});
        }
        return b;
    }();
    return buckets;
}

TOKENTYPE FindKeyword(std::string_view word)
{
    if (word.empty() || static_cast<unsigned char>(word[0]) >= 128)
        return tokString;
    for (const KeywordBuckets::Entry& entry : KeywordIds().byLetter[static_cast<unsigned char>(word[0])]) {
        if (entry.text.size() == word.size() && std::memcmp(entry.text.data(), word.data(), word.size()) == 0)
            return entry.id;
    }
    return tokString;
}

}  // namespace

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

TOKENTYPE TDXDirective::GetToken(TDXToken& token, int lookup)
{
    buffer.clear();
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
            buffer = c;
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
    token.text.assign(buffer);
    return type;
}

TOKENTYPE TDXDirective::ReadQuoted(TDXToken&)
{
    // The content is never longer than the rest of the line.
    quoted.resize(line.size() - position + 1);
    const char* cursor = line.c_str() + position;
    if (!SceParseString(cursor, quoted.data(), static_cast<int>(quoted.size()), SCE_PS_ESCAPES, nullptr))
        return tokError;  // the position stays at the quote
    position = static_cast<size_t>(cursor - line.c_str());
    buffer = quoted.data();
    return tokString;
}

TOKENTYPE TDXDirective::ReadWord(TDXToken&, int lookup)
{
    size_t end = position;
    while (end < line.size() && SceAsciiIsAlnum(line[end]))
        ++end;
    buffer.assign(line, position, end - position);
    position = end;
    if (lookup) {
        TOKENTYPE id = FindKeyword(buffer);
        if (id != tokString)
            return id;
    }
    // Not a keyword: the word runs on to the end of the line or the next ","
    // or ":", with every run of blanks written as one blank.
    while (position < line.size() && line[position] != ',' && line[position] != ':') {
        char c = line[position];
        if (SceAsciiIsBlank(c)) {
            while (position < line.size() && SceAsciiIsSpace(line[position]))
                ++position;
            buffer += ' ';
        } else {
            buffer += c;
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
    buffer.assign(start, static_cast<size_t>(cursor - start));
    position += static_cast<size_t>(cursor - start);
    token.number = value;
    return tokNumber;
}
