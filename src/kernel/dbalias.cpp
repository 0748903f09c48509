#include "kernel/dbalias.h"

#include <cstdio>

#include "kernel/ascii.h"
#include "kernel/inifile.h"
#include "kernel/literals.h"
#include "kernel/pathname.h"

namespace {

// The text from `text` to the next ',' (or the end), trimmed; `text` is left
// at the ',' or the end.
String Field(const char*& text)
{
    const char* start = text;
    while (*text && *text != ',')
        ++text;
    const char* end = text;
    SceAsciiTrim(start, end);
    return String(start, static_cast<unsigned>(end - start));
}

// The comment in double quotes with the escapes that SceParseString reads.
// Besides the backslash and the quote, control characters are escaped too,
// so that a comment never breaks the INI line that holds it.
String QuoteComment(const char* text)
{
    String out("\"");
    for (const char* p = text; *p; ++p) {
        unsigned char c = static_cast<unsigned char>(*p);
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '"':
            out += "\\\"";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            if (c < 0x20 || c == 0x7f) {
                char hex[8];
                std::snprintf(hex, sizeof hex, "\\x%02x", c);
                out += hex;
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    out += '"';
    return out;
}

}  // namespace

const char TDbAlias::szAliasSection[] = "Database Alias";

int TDbAlias::Load(TIniFile* ini)
{
    char value[256];
    ini->GetString(szAliasSection, strName, value, sizeof value, "");
    return ParseProperties(value);
}

int TDbAlias::Save(TIniFile* ini)
{
    return ini->WriteString(szAliasSection, strName, FormatProperties());
}

int TDbAlias::Delete(TIniFile* ini)
{
    return ini->WriteString(szAliasSection, strName, nullptr);
}

String TDbAlias::FormatProperties() const
{
    String out(strDatabaseDir);
    if (strVcsDir.Len() || strComment.Len()) {
        out += ',';
        out += strVcsDir;
    }
    if (strComment.Len()) {
        out += ',';
        out += QuoteComment(strComment);
    }
    return out;
}

int TDbAlias::ParseProperties(const char* text)
{
    strDatabaseDir = "";
    strVcsDir = "";
    strComment = "";
    if (!text)
        return 1;
    while (SceAsciiIsSpace(*text))
        ++text;
    strDatabaseDir = Field(text);
    if (*text != ',')
        return 1;
    ++text;
    while (SceAsciiIsSpace(*text))
        ++text;
    strVcsDir = Field(text);
    if (*text != ',')
        return 1;
    ++text;
    char comment[256];
    if (!SceParseString(text, comment, sizeof comment, SCE_PS_ESCAPES | SCE_PS_SKIPSPACE, nullptr))
        return 0;
    strComment = comment;
    strComment.Trim(TrimBoth);
    return 1;
}

String TDbAlias::GetVcsDir() const
{
    TPathname dir(strDatabaseDir);
    if (strVcsDir.Len()) {
        TPathname vcs(strVcsDir);
        if (vcs.IsRelative(0))
            dir.AddFile(vcs);
        else
            dir = vcs;
    }
    if (dir.Len())
        dir.Fullpath();
    return String(dir.Path());
}
