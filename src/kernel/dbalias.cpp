#include "kernel/dbalias.h"

#include <cstring>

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
    // Read whole: the folder may be as long as a path may be.
    std::string value;
    ini->GetString(szAliasSection, strName, value, "");
    return ParseProperties(value.c_str());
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

bool TDbAlias::IsServerConnect(const char* dir)
{
    if (dir == nullptr)
        return false;
    while (*dir == ' ' || *dir == '\t')
        ++dir;
    if (std::strncmp(dir, "postgresql://", 13) == 0 || std::strncmp(dir, "postgres://", 11) == 0)
        return true;
    const char* p = dir;
    while ((*p >= 'a' && *p <= 'z') || (*p >= 'A' && *p <= 'Z') || *p == '_')
        ++p;
    if (p == dir)
        return false;
    while (*p == ' ')
        ++p;
    return *p == '=';
}

String TDbAlias::GetVcsDir() const
{
    // A server is no folder that a relative shared folder could lie in.
    if (NamesServer()) {
        TPathname vcs(strVcsDir);
        return String(strVcsDir.Len() && !vcs.IsRelative(0) ? vcs.Path() : "");
    }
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
