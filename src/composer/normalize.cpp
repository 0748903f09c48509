// The composer pages' input rules (composer/normalize.h).
#include "composer/normalize.h"

#include <cstring>
#include <string>
#include <vector>

#include "composer/pageids.h"
#include "kernel/pathname.h"
#include "model/classref.h"
#include "model/declnorm.h"

namespace {

// Cleans typed text in std::string copies, where a null pointer counts as empty text. TrimIf drops
// characters from the ends by a predicate, and Normalized hands inner white space to
// NormalizeIdentifier. The public functions chain these two steps, and the order of the chain
// decides the result. They share no state, so each call stands alone.
bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

std::string TrimIf(std::string text, bool (*drop)(char), bool leading, bool trailing)
{
    std::size_t begin = 0;
    std::size_t end = text.size();
    // Text made only of dropped characters ends with begin == end, so the result is empty and
    // neither loop reads outside the text.
    while (leading && begin < end && drop(text[begin]))
        ++begin;
    while (trailing && end > begin && drop(text[end - 1]))
        --end;
    return text.substr(begin, end - begin);
}

std::string TrimBlanks(const std::string& text)
{
    return TrimIf(text, IsBlank, true, true);
}

// NormalizeIdentifier over a copy; it never lengthens its text.
std::string Normalized(const std::string& text, char separator)
{
    // NormalizeIdentifier edits in place, and this buffer has room for just the text and its
    // terminator.
    std::vector<char> buffer(text.begin(), text.end());
    buffer.push_back('\0');
    NormalizeIdentifier(buffer.data(), separator);
    return buffer.data();
}

std::string Text(const char* typed)
{
    return typed != nullptr ? typed : "";
}

}  // namespace

String NormalizeClassName(const char* typed)
{
    return Normalized(Text(typed), ' ').c_str();
}

String NormalizeNamespace(const char* typed)
{
    auto blankOrColon = [](char c) { return IsBlank(c) || c == ':'; };
    // Trimming comes first, so that outer blanks do not turn into '_': " ::a b:: " becomes "a b",
    // then "a_b".
    return Normalized(TrimIf(Text(typed), blankOrColon, true, true), '_').c_str();
}

CLASSNAMECHECK CheckClassName(const char* typed)
{
    std::string text = Text(typed);
    // The raw text is searched, so "@" alone is refused as a separator and not as an empty name.
    if (text.find_first_of("@;") != std::string::npos)
        return CLASSNAME_SEPARATOR;
    String name = NormalizeClassName(typed);
    if (name.IsNull())
        return CLASSNAME_EMPTY;
    return TClassRef::CarriesName(name.c_str()) ? CLASSNAME_OK : CLASSNAME_NOT_READ_BACK;
}

String NormalizeDataName(const char* typed, int normalize)
{
    std::string text = TrimBlanks(Text(typed));
    // Dropping the semicolons can bare a blank, hence the second trim: "n ; " goes to "n ;", "n "
    // and "n". There is one round only, so "n; ;" keeps its first semicolon.
    text = TrimBlanks(TrimIf(
        text, [](char c) { return c == ';'; }, false, true));
    return (normalize ? Normalized(text, ' ') : text).c_str();
}

String NormalizeLineComment(const char* typed, int normalize)
{
    std::string text = TrimBlanks(Text(typed));
    // Only the first run of slashes goes: "// /x" gives "/x".
    text = TrimBlanks(TrimIf(
        text, [](char c) { return c == '/'; }, true, false));
    return (normalize ? Normalized(text, ' ') : text).c_str();
}

const char* FunctionNamePrefix(int typeId)
{
    switch (typeId) {
    case NODEKIND_CONSTRUCTOR:
        return "*";
    case NODEKIND_DESTRUCTOR:
        return "~";
    case NODEKIND_OPERATOR:
    case NODEKIND_GLOBAL_OPERATOR:
        return "operator ";
    default:
        return "";
    }
}

String NormalizeFunctionName(const char* typed, const char* prefix)
{
    std::string name = Normalized(Text(typed), ' ');
    std::string lead = Text(prefix);
    // The first normalisation lets "operator   +" match the prefix "operator ", leaving "+". One
    // copy is removed, so "~~A" with "~" leaves "~A".
    if (!lead.empty() && name.compare(0, lead.size(), lead) == 0)
        name.erase(0, lead.size());
    // The exception keeps the call operator: "operator ()" has become "()" by now and must not end
    // up empty.
    if (name != "()" && name.size() >= 2 && name.compare(name.size() - 2, 2, "()") == 0)
        name.erase(name.size() - 2);
    // Both removals can bare a blank, as in "~ A" or "Run ()".
    return Normalized(name, ' ').c_str();
}

String ApplyStringCodes(const char* value, const char* codes)
{
    std::string text = Text(value);
    // Each code works on the result of the one before: for "x; " the codes "W;" give "x", but ";W"
    // gives "x;".
    for (const char* code = codes != nullptr ? codes : ""; *code != '\0'; ++code) {
        switch (*code) {
        case 'F':
            text = TPathname(text.c_str()).Path();
            break;
        case 'K': {
            std::vector<char> buffer(text.begin(), text.end());
            buffer.push_back('\0');
            NormalizeKeywords(buffer.data());
            text = buffer.data();
            break;
        }
        case 'W':
            text = TrimBlanks(text);
            break;
        case ';':
            text = TrimIf(
                text, [](char c) { return c == ';'; }, false, true);
            break;
        case '/':
            text = TrimIf(
                text, [](char c) { return c == '/'; }, true, false);
            break;
        default:
            break;
        }
    }
    return text.c_str();
}

int BuildTagTextFits(const char* text)
{
    // The terminator is not counted: 14 characters fit, 15 do not, and null fits as empty text.
    return std::strlen(text != nullptr ? text : "") <= static_cast<std::size_t>(kBuildTagTextMaxChars) ? 1 : 0;
}
