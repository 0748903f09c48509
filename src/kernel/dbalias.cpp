#include "kernel/dbalias.h"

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
        // Control characters are escaped too, so that a comment never breaks
        // the INI line that holds it.
        out += SceQuoteString(strComment).c_str();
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
