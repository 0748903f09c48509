#include "codegen/parmdecl.h"

#include <cstring>

#include "kernel/ascii.h"
#include "model/declnorm.h"

namespace {

// The text with every "/* ... */" made blanks: the splitter knows no comments
// and would take a word of one for the name ("int x /* count */").
String WithoutComments(const char* text)
{
    String out(text);
    char* p = out.C_Str();
    while ((p = std::strstr(p, "/*")) != nullptr) {
        char* close = std::strstr(p + 2, "*/");
        char* end = close ? close + 2 : p + std::strlen(p);
        while (p < end)
            *p++ = ' ';
    }
    return out;
}

}  // namespace

// ------------------------------------------------------------------- parsing

void TParmDecl::Reset()
{
    input = "";
    name = "";
    decl = "";
    defn = "";
    type = "";
    declBuilt = defnBuilt = typeBuilt = false;
    nameGiven = false;
    markers = -1;
    position = 0;
    tokenCount = 0;
    inComment = 0;
    defaultIndex = -1;
}

int TParmDecl::Parse(const char* text, const char* givenName)
{
    Reset();
    input = text;
    // Every trailing ';' goes, blanks between them too ("int x = 0 ; ;").
    for (;;) {
        input.Trim(TrimBoth, 0);
        if (input.Len() == 0 || input.Char(input.Len() - 1) != ';')
            break;
        input.Left(static_cast<unsigned>(input.Len() - 1));
    }

    nameGiven = givenName != nullptr && *givenName != '\0';
    if (nameGiven)
        name = givenName;
    else
        name = GetNameFromDataDecl(WithoutComments(input));
    defaultIndex = GetInitializerIndex(input);

    TOKEN_TYPE last;
    do
        last = GetToken();
    while (last != TOKEN_END && last != TOKEN_FULL);
    if (last != TOKEN_END || !HasRoomForMarker())
        return 0;
    SkipWhite();
    return position >= input.Len() ? 1 : 0;
}

// The type form of a text without its name ends in a '$' marker: a full
// table would leave that form unreadable, so such a text is too long.
bool TParmDecl::HasRoomForMarker() const
{
    if (tokenCount < MaxTokens)
        return true;
    for (int i = 0; i < tokenCount; ++i)
        if (tokens[i].type == TOKEN_NAME)
            return true;
    return false;
}

int TParmDecl::Record(TOKEN_TYPE tokenType, int start, int length)
{
    if (tokenCount >= MaxTokens)
        return 0;
    tokens[tokenCount++] = TOKEN{tokenType, start, length, blankBeforeToken};
    return 1;
}

TParmDecl::TOKEN_TYPE TParmDecl::GetToken()
{
    if (tokenCount >= MaxTokens)
        return TOKEN_FULL;
    SkipWhite();
    const int start = position;
    blankBeforeToken = start > 0 && SceAsciiIsSpace(static_cast<unsigned char>(input.Char(start - 1)));
    const int c = GetChar();

    if (c == 0 || c == ';') {
        Record(TOKEN_END, start, c == 0 ? 0 : 1);
        return TOKEN_END;
    }
    if (IsIdentFirstChar(static_cast<char>(c))) {
        while (IsIdentChar(static_cast<char>(Look())))
            GetChar();
        const int length = position - start;
        const char* text = static_cast<const char*>(input) + start;
        const bool isName =
            text[0] == '$' || (name.Len() == length && std::strncmp(text, name, static_cast<size_t>(length)) == 0);
        Record(isName ? TOKEN_NAME : TOKEN_IDENT, start, length);
        return isName ? TOKEN_NAME : TOKEN_IDENT;
    }
    if (c == '/' && Look() == '*') {
        GetChar();
        inComment = 1;
        Record(TOKEN_OPENCMT, start, 2);
        return TOKEN_OPENCMT;
    }
    if (c == '*' && inComment && Look() == '/') {
        GetChar();
        inComment = 0;
        Record(TOKEN_CLOSECMT, start, 2);
        return TOKEN_CLOSECMT;
    }
    // Outside a comment only the '=' before the default value begins it; any
    // other stands in template arguments, brackets or a comparison.
    if (c == '=' && (inComment || start == defaultIndex)) {
        Record(TOKEN_EQUALS, start, 1);
        if (tokenCount >= MaxTokens)
            return TOKEN_FULL;
        ReadValue();
        return TOKEN_VALUE;
    }
    Record(TOKEN_CHAR, c, 1);
    return TOKEN_CHAR;
}

// The default value after '=': to the end of the text or the next ';', or,
// inside a comment, to the comment's end (or to the last character of the
// text when the comment is never closed).
void TParmDecl::ReadValue()
{
    SkipWhite();
    const char* text = input;
    const int start = position;
    int end;
    if (inComment) {
        const char* close = std::strstr(text + start, "*/");
        end = close ? static_cast<int>(close - text) : input.Len() - 1;
        if (end < start)
            end = start;
    } else {
        end = start;
        while (text[end] != '\0' && text[end] != ';')
            ++end;
        position = end;
        // The blanks before a ';' are no part of the value.
        while (end > start && SceAsciiIsSpace(static_cast<unsigned char>(text[end - 1])))
            --end;
        Record(TOKEN_VALUE, start, end - start);
        return;
    }
    position = end;
    Record(TOKEN_VALUE, start, end - start);
}

int TParmDecl::GetChar()
{
    if (position >= input.Len())
        return 0;
    return static_cast<unsigned char>(input.Char(position++));
}

int TParmDecl::Look() const
{
    return position < input.Len() ? static_cast<unsigned char>(input.Char(position)) : 0;
}

void TParmDecl::SkipWhite()
{
    while (position < input.Len() && SceAsciiIsSpace(static_cast<unsigned char>(input.Char(position))))
        ++position;
}

bool TParmDecl::IsIdentChar(char c)
{
    return SceAsciiIsIdentChar(static_cast<unsigned char>(c)) || c == '$';
}

bool TParmDecl::IsIdentFirstChar(char c)
{
    return SceAsciiIsIdentStart(static_cast<unsigned char>(c)) || c == '$';
}

// --------------------------------------------------------------------- forms

const char* TParmDecl::GetName() const
{
    const char* text = name;
    return text[0] == '$' ? text + 1 : text;
}

const char* TParmDecl::GetDecl() const
{
    if (!declBuilt) {
        Build(decl, TOKEN_END, 0, KeepsMarkers());
        declBuilt = true;
    }
    return decl;
}

const char* TParmDecl::GetDefn() const
{
    if (!defnBuilt) {
        Build(defn, TOKEN_EQUALS, 0, KeepsMarkers());
        defnBuilt = true;
    }
    return defn;
}

const char* TParmDecl::GetType() const
{
    if (!typeBuilt) {
        Build(type, TOKEN_EQUALS, 1, 0);
        typeBuilt = true;
    }
    return type;
}

int TParmDecl::KeepsMarkers() const
{
    if (markers < 0) {
        // Without its markers the declaration may read back with another
        // name ("int $x __attribute__((unused))", two markers): then the
        // markers stay.
        String plain;
        Build(plain, TOKEN_END, 0, 0);
        TParmDecl again;
        again.Parse(plain, nameGiven ? static_cast<const char*>(name) : nullptr);
        String plainAgain, typeForm, typeAgain;
        again.Build(plainAgain, TOKEN_END, 0, 0);
        Build(typeForm, TOKEN_EQUALS, 1, 0);
        again.Build(typeAgain, TOKEN_EQUALS, 1, 0);
        markers = std::strcmp(again.GetName(), GetName()) != 0 || std::strcmp(plainAgain, plain) != 0 ||
                  std::strcmp(typeAgain, typeForm) != 0;
    }
    return markers;
}

String TParmDecl::GetTokenText(const TOKEN& token, int typeForm, int keepMarkers) const
{
    const char* text = static_cast<const char*>(input) + (token.type == TOKEN_CHAR ? 0 : token.start);
    switch (token.type) {
    case TOKEN_IDENT:
    case TOKEN_VALUE:
        return String(text, static_cast<unsigned>(token.length));
    case TOKEN_NAME:
        if (typeForm)
            return "$";
        if (keepMarkers)
            return String(text, static_cast<unsigned>(token.length));
        // A bare marker names nothing; it stays, so that the form reads
        // back the same.
        if (text[0] == '$' && token.length > 1)
            return String(text + 1, static_cast<unsigned>(token.length - 1));
        return String(text, static_cast<unsigned>(token.length));
    case TOKEN_OPENCMT:
        return "/* ";
    case TOKEN_CLOSECMT:
        return "*/";
    case TOKEN_EQUALS:
        return "=";
    case TOKEN_CHAR:
        return token.start == ',' ? String(", ") : String(static_cast<char>(token.start), 1);
    default:
        return "";
    }
}

void TParmDecl::Append(String& out, const char* text, int blankBefore)
{
    // An empty default ("int x =") leaves no blank either.
    if (*text == '\0')
        return;
    // A blank after '(' or '<' is left out, unless it keeps two tokens apart
    // (2: "< =" must not read back as "<=").
    if (blankBefore && !out.IsNull()) {
        const char last = out.Char(out.Len() - 1);
        if (last != ' ' && (blankBefore == 2 || (last != '(' && last != '<')))
            out += ' ';
    }
    out += text;
}

bool TParmDecl::WouldJoin(const String& out, TOKEN_TYPE previous, const char* text)
{
    if (out.IsNull() || *text == '\0')
        return false;
    const char last = out.Char(out.Len() - 1);
    const bool word = previous == TOKEN_IDENT || previous == TOKEN_NAME;
    return (word && IsIdentChar(*text)) || (last == '/' && *text == '*') || (last == '*' && *text == '/');
}

// A quote that stood apart from what came before keeps its blank: written
// right after a word or number it would make a prefixed literal ("L 'x'" as
// "L'x'") or a digit separator ("1 '2'"), after a backslash an escape.
bool TParmDecl::SeparatesQuote(const String& out, const char* text)
{
    return !out.IsNull() && (*text == '\'' || *text == '"');
}

// A character that stood apart, written right after the last one of `out`,
// would pair with it into one operator that the readers tell from two: '='
// after '=', '!', '<' or '>' ("! =" as "!=") moves or hides the start of the
// default, ':' after ':' (": :" as "::") makes a parameter list look like a
// declarator in parentheses, which moves the name.
bool TParmDecl::WouldPair(const String& out, const char* text)
{
    if (out.IsNull())
        return false;
    const char last = out.Char(out.Len() - 1);
    if (*text == '=')
        return last == '=' || last == '!' || last == '<' || last == '>';
    return *text == ':' && last == ':';
}

void TParmDecl::Build(String& out, TOKEN_TYPE stop, int typeForm, int keepMarkers) const
{
    out = "";
    bool nameKept = false;
    bool skipping = false;
    bool commented = false;
    TOKEN_TYPE previous = TOKEN_END;
    for (int i = 0; i < tokenCount; ++i) {
        const TOKEN& token = tokens[i];
        if (typeForm && skipping) {
            if (token.type == TOKEN_CLOSECMT)
                skipping = false;
            continue;
        }
        if (typeForm && token.type == TOKEN_OPENCMT) {
            skipping = true;
            continue;
        }
        if (token.type == TOKEN_END)
            break;
        // An '=' inside a comment ("/* is_array = */ false_type") is no
        // default: cutting there would leave the comment open.
        if (token.type == stop && !(token.type == TOKEN_EQUALS && commented))
            break;
        if (token.type == TOKEN_OPENCMT)
            commented = true;
        else if (token.type == TOKEN_CLOSECMT)
            commented = false;
        bool blank = token.type == TOKEN_IDENT || token.type == TOKEN_NAME || previous == TOKEN_CLOSECMT ||
                     (token.type == TOKEN_CHAR && token.start == '(' && !nameKept);
        // An identifier that follows a digit directly is the suffix of a
        // number ("0x10", "8u"): a blank would change the number. Any other
        // two tokens that would read back as one, or as a comment mark
        // ("r 1", "/ *"), keep a blank between them.
        const String text = GetTokenText(token, typeForm, keepMarkers);
        bool apart = false;
        if ((token.type == TOKEN_IDENT || token.type == TOKEN_NAME) && token.start > 0 &&
            SceAsciiIsDigit(static_cast<unsigned char>(input.Char(token.start - 1))))
            blank = false;
        else if (WouldJoin(out, previous, text) || (previous == TOKEN_EQUALS && *text == '=') ||
                 (token.type == TOKEN_CHAR && token.blankBefore && SeparatesQuote(out, text)) ||
                 (token.blankBefore && WouldPair(out, text)))
            apart = true;
        Append(out, text, apart ? 2 : blank ? 1 : 0);
        if (token.type == TOKEN_NAME)
            nameKept = true;
        previous = token.type;
    }
    if (typeForm && !nameKept)
        Append(out, "$", 1);
}

int TParmDecl::operator==(const TParmDecl& other) const
{
    return std::strcmp(input, other.input) == 0 ? 1 : 0;
}

int TParmDecl::operator<(const TParmDecl& other) const
{
    return std::strcmp(input, other.input) < 0 ? 1 : 0;
}
