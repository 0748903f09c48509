#include "model/declnorm.h"

#include <cstring>

#include "kernel/ascii.h"

namespace {

// A '$' continues a name: it is the name marker of a data declaration.
bool IsNameChar(char c)
{
    return SceAsciiIsIdentChar(c) || c == '$';
}

// Copies text with each inner run of white space made one `separator`
// (dropped when it is NUL). The text is already trimmed.
String CollapseBlanks(const char* text, char separator)
{
    String out;
    for (const char* p = text; *p;) {
        if (SceAsciiIsSpace(*p)) {
            while (SceAsciiIsSpace(*p))
                ++p;
            if (separator != '\0')
                out += separator;
        } else {
            out += *p++;
        }
    }
    return out;
}

}  // namespace

// ------------------------------------------------------------ free functions

int NormalizeIdentifier(char* text, char separator)
{
    if (text == nullptr)
        return 0;
    String trimmed(text);
    trimmed.Trim(TrimBoth, 0);
    String result = CollapseBlanks(trimmed, separator);
    // Never longer than the given text, so the caller's buffer suffices.
    std::memcpy(text, static_cast<const char*>(result), static_cast<size_t>(result.Len()) + 1);
    return result != trimmed ? 1 : 0;
}

int NormalizeKeywords(char* text)
{
    if (text == nullptr)
        return 0;
    TArgv pieces;
    pieces.Split(text, ';');
    TSortedArgv keywords;
    for (int i = 0; i < pieces.Argc(); ++i) {
        String piece(pieces[i]);
        piece.Trim(TrimBoth, 0);
        String keyword = CollapseBlanks(piece, ' ');
        if (keyword.IsNull() || keywords.Find(keyword, 0) >= 0)
            continue;
        keywords.Add(static_cast<const char*>(keyword));
    }
    String joined;
    for (int i = 0; i < keywords.Argc(); ++i) {
        if (i > 0)
            joined += ';';
        joined += keywords[i];
    }
    if (joined == text)
        return 0;
    std::memcpy(text, static_cast<const char*>(joined), static_cast<size_t>(joined.Len()) + 1);
    return 1;
}

int GetSDDSMarkerIndex(const char* decl)
{
    if (decl == nullptr)
        return -1;
    for (int i = 0; decl[i]; ++i) {
        char c = decl[i];
        if (c == '=' || c == '[')
            return -1;
        if (c == '$' && (i == 0 || !IsNameChar(decl[i - 1])))
            return i;
    }
    return -1;
}

int SplitDataDecl(const char* decl, String& type, String& name, String& rest)
{
    type = "";
    name = "";
    rest = "";
    if (decl == nullptr)
        return 1;

    int marker = GetSDDSMarkerIndex(decl);
    if (marker >= 0) {
        type.Assign(decl, static_cast<unsigned>(marker));
        const char* p = decl + marker + 1;
        const char* start = p;
        while (IsNameChar(*p))
            ++p;
        name.Assign(start, static_cast<unsigned>(p - start));
        rest = p;
        return 1;
    }

    // Without a marker the name is the last identifier that begins outside
    // braces before the first '=' or '[' at depth 0.
    bool stop = false;
    int depth = 0;
    const char* p = decl;
    while (*p) {
        type += name;
        type += rest;
        name = "";
        rest = "";
        if (SceAsciiIsIdentStart(*p)) {
            const char* start = p;
            while (IsNameChar(*p))
                ++p;
            name.Assign(start, static_cast<unsigned>(p - start));
        }
        const char* start = p;
        for (; *p; ++p) {
            if (SceAsciiIsIdentStart(*p) && !stop && depth == 0)
                break;
            if (depth == 0 && (*p == '=' || *p == '['))
                stop = true;
            else if (*p == '{')
                ++depth;
            else if (*p == '}' && depth > 0)
                --depth;
        }
        rest.Assign(start, static_cast<unsigned>(p - start));
    }
    return 1;
}

String GetNameFromDataDecl(const char* decl)
{
    String type, name, rest;
    SplitDataDecl(decl, type, name, rest);
    return name;
}

// ---------------------------------------------------- TNormalizedDeclaration

void TNormalizedDeclaration::Reset()
{
    strDeclName = "";
    strDeclPattern = "";
}

int TNormalizedDeclaration::Parse(const char*)
{
    Reset();
    return 0;
}

String TNormalizedDeclaration::Unparse() const
{
    String namePart;
    if (!strDeclName.IsNull())
        namePart << " " << strDeclName;
    String filled;
    for (const char* p = strDeclPattern; *p; ++p) {
        if (*p == '$')
            filled += namePart;
        else
            filled += *p;
    }
    String out;
    for (const char* p = filled; *p; ++p) {
        out += *p;
        if ((*p == '&' || *p == '*' || *p == ',') && p[1] != ' ')
            out += ' ';
    }
    return out;
}
