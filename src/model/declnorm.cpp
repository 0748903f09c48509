/*
 * Normalizes names and keyword lists in place, and takes C++ data declarations apart by scanning
 * characters rather than parsing. The split first looks for a '$' that marks the name; without one
 * it takes the last name outside braces and parameter lists. Both ways stop at the initializer,
 * which a scan with a stack of open brackets finds. `TNormalizedDeclaration` keeps a name apart
 * from a pattern in which '$' stands for it, and joins the two again on output.
 */
#include "model/declnorm.h"

#include <cstring>
#include <string>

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

// The index after the literal that starts at `i` (a quote), escapes
// skipped.
int SkipLiteral(const char* text, int i)
{
    const char quote = text[i++];
    // A backslash takes the next character with it unless the text ends there, so an unterminated
    // literal stops at the NUL and not beyond it.
    while (text[i] != '\0' && text[i] != quote)
        i += text[i] == '\\' && text[i + 1] != '\0' ? 2 : 1;
    return text[i] == quote ? i + 1 : i;
}

// The index after the ')' that closes the '(' at `i`, at most `end`.
int SkipParentheses(const char* text, int i, int end)
{
    int depth = 0;
    for (; i < end; ++i) {
        if (text[i] == '(')
            ++depth;
        else if (text[i] == ')' && --depth == 0)
            return i + 1;
    }
    return end;
}

// Whether the text after a '(' begins a declarator in parentheses (a
// pointer, reference or member pointer to a function or array) rather than
// a parameter list.
bool BeginsDeclaratorGroup(const char* text)
{
    const char* p = text;
    while (SceAsciiIsSpace(*p))
        ++p;
    if (*p == '*' || *p == '&' || *p == '^')
        return true;
    // Both `(TFoo::*pm)` and the parameter list `(int *p)` reach a '*' here; only the "::" before
    // it tells them apart.
    const char* start = p;
    while (IsNameChar(*p) || *p == ':' || SceAsciiIsSpace(*p))
        ++p;
    return *p == '*' && std::strstr(std::string(start, p).c_str(), "::") != nullptr;
}

// Closes the innermost open bracket that `closer` matches, and the
// template argument lists opened inside it.
void CloseBracket(std::string& open, char closer)
{
    const char opener = closer == ')' ? '(' : closer == ']' ? '[' : '{';
    // Cutting from the opener to the end also drops each '<' above it, so a less-than sign in
    // parentheses leaves nothing open. A closer without its opener changes nothing.
    const std::size_t at = open.rfind(opener);
    if (at != std::string::npos)
        open.erase(at);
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

// Sorts the ';' list and drops empty and repeated entries: "b; a  c;;b" becomes "a c;b". Answers 1
// when the text changed.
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
    // Fits the caller's buffer: no entry grows, and a ';' stands only between kept entries.
    std::memcpy(text, static_cast<const char*>(joined), static_cast<size_t>(joined.Len()) + 1);
    return 1;
}

// The index of the '$' before the name, or -1. A '$' inside a name such as `a$b` is no marker, nor
// is one in an array bound or initializer.
int GetSDDSMarkerIndex(const char* decl)
{
    if (decl == nullptr)
        return -1;
    const int initializer = GetInitializerIndex(decl);
    for (int i = 0; decl[i]; ++i) {
        char c = decl[i];
        if (i == initializer || c == '[')
            return -1;
        if (c == '$' && (i == 0 || !IsNameChar(decl[i - 1])))
            return i;
    }
    return -1;
}

// With a marker, "int $count = 5" gives "int ", "count" and " = 5", the '$' dropped. Without one
// the three parts joined are the declaration again, blanks included; if no name is found, all of
// it is in `rest`.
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

    int end = GetInitializerIndex(decl);
    if (end < 0)
        end = static_cast<int>(std::strlen(decl));
    int nameStart = -1;
    int nameEnd = -1;
    int depth = 0;
    for (int i = 0; i < end;) {
        const char c = decl[i];
        if (SceAsciiIsIdentStart(c) && (i == 0 || !IsNameChar(decl[i - 1]))) {
            int j = i;
            while (j < end && IsNameChar(decl[j]))
                ++j;
            // Each later name replaces the earlier one, so "unsigned long a[10]" ends with `a`.
            // Names within braces are members of an inline type and don't count.
            if (depth == 0) {
                nameStart = i;
                nameEnd = j;
            }
            i = j;
            continue;
        }
        if (c == '{') {
            ++depth;
        } else if (c == '}' && depth > 0) {
            --depth;
        } else if (c == '[' && depth == 0) {
            break;
        } else if (c == '(' && !BeginsDeclaratorGroup(decl + i + 1)) {
            // Parameter names must not replace the declared one: in "void (*pf)(int)" the first
            // group is entered and yields `pf`, the second is skipped.
            i = SkipParentheses(decl, i, end);
            continue;
        }
        ++i;
    }
    if (nameStart < 0) {
        rest = decl;
        return 1;
    }
    type.Assign(decl, static_cast<unsigned>(nameStart));
    name.Assign(decl + nameStart, static_cast<unsigned>(nameEnd - nameStart));
    rest = decl + nameEnd;
    return 1;
}

// The index of the '=' that starts the initializer, or -1. An '=' inside brackets or template
// arguments, as in a default argument, doesn't count. `decl` must not be null.
int GetInitializerIndex(const char* decl)
{
    std::string open;
    for (int i = 0; decl[i] != '\0'; ++i) {
        const char c = decl[i];
        const char next = decl[i + 1];
        if (c == '/' && next == '*') {
            const char* close = std::strstr(decl + i + 2, "*/");
            if (close == nullptr)
                return -1;
            // Left on the closing '/', so that the loop's own step moves past the comment.
            i = static_cast<int>(close - decl) + 1;
        } else if (c == '"' || (c == '\'' && (i == 0 || !SceAsciiIsIdentChar(decl[i - 1])))) {
            i = SkipLiteral(decl, i) - 1;  // a quote after a digit separates digits
        } else if (c == '(' || c == '[' || c == '{') {
            open += c;
        } else if (c == ')' || c == ']' || c == '}') {
            CloseBracket(open, c);
        } else if (c == '<' || c == '>' || c == '!' || c == '=') {
            if (next == '=') {
                ++i;  // a comparison
            } else if (c == '=') {
                if (open.empty())
                    return i;
            } else if (c == '<' && (open.empty() || open.back() == '<')) {
                // Inside other brackets '<' may be a comparison, so it opens a template list only
                // at the top level or within another such list.
                open += '<';
            } else if (c == '>' && !open.empty() && open.back() == '<') {
                open.pop_back();
            }
        }
    }
    return -1;
}

// Empty for a null text or when no name is found.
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
    // The blank belongs to the name, so an unnamed declaration leaves none where the '$' stood.
    if (!strDeclName.IsNull())
        namePart << " " << strDeclName;
    String filled;
    for (const char* p = strDeclPattern; *p; ++p) {
        if (*p == '$')
            filled += namePart;
        else
            filled += *p;
    }
    // Spacing comes after the name is filled in, so "int*$" with `p` gives "int* p" with a single
    // blank. At the end of the text a blank is added too: without a name the result is "int* ".
    String out;
    for (const char* p = filled; *p; ++p) {
        out += *p;
        if ((*p == '&' || *p == '*' || *p == ',') && p[1] != ' ')
            out += ' ';
    }
    return out;
}
