// The list parser of the wizard pages: one pass over the text, item by item.
#include "wizards/listparser.h"

#include <cstddef>

#include "kernel/literals.h"
#include "platform/ascii.h"

namespace {

// One item being read: its declaration and comment, the bracket depths and
// whether its separating comma was seen.
class TItemReader {
public:
    TItemReader(std::string_view text, std::size_t& pos) : text(text), pos(pos) {}

    // Reads up to the end of the item: past the line feed after its comma,
    // up to the first character after its comma, or to the end of the text.
    void Read();
    std::string_view Declaration() const { return SceAsciiTrimBlanks(decl); }
    const std::string& Comment() const { return comment; }

private:
    bool AtLineComment() const { return text[pos] == '/' && pos + 1 < text.size() && text[pos + 1] == '/'; }
    void ReadComment();
    // False when the item ended before the character (it is left for the
    // next item).
    bool Add(char c);
    bool AddLiteral();
    void Track(char c);

    std::string_view text;
    std::size_t& pos;
    std::string decl;
    std::string comment;
    int parens = 0;
    int angles = 0;
    bool equalsSeen = false;
    bool blankPending = false;
    bool pastComma = false;
};

void TItemReader::Read()
{
    while (pos < text.size()) {
        const char c = text[pos];
        if (c == '\r') {
            ++pos;
        } else if (c == '\n') {
            ++pos;
            if (pastComma)
                return;
            blankPending = true;
        } else if (SceAsciiIsBlank(c) && pastComma) {
            ++pos;
        } else if (AtLineComment()) {
            ReadComment();
        } else if (c == ',' && parens == 0 && angles == 0) {
            pastComma = true;
            ++pos;
        } else if (c == '"' || c == '\'') {
            if (!AddLiteral())
                return;
        } else {
            if (!Add(c))
                return;
            Track(c);
        }
    }
}

void TItemReader::ReadComment()
{
    const std::size_t start = pos + 2;
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos)
        end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    line = SceAsciiTrimBlanks(line);
    if (!line.empty()) {
        if (!comment.empty())
            comment += ' ';
        comment += line;
    }
    pos = end;
}

bool TItemReader::Add(char c)
{
    if (pastComma)
        return false;
    if (blankPending) {
        while (!decl.empty() && SceAsciiIsBlank(decl.back()))
            decl.pop_back();
        if (!decl.empty())
            decl += ' ';
        blankPending = false;
    }
    decl += c;
    ++pos;
    return true;
}

// A string or character literal up to its closing quote (a backslash
// escapes the next character), or to the end of its line when it is not
// closed, taken whole.
bool TItemReader::AddLiteral()
{
    const char quote = text[pos];
    if (!Add(quote))
        return false;
    while (pos < text.size() && text[pos] != '\n' && text[pos] != quote) {
        if (text[pos] == '\\' && pos + 1 < text.size() && text[pos + 1] != '\n')
            decl += text[pos++];
        decl += text[pos++];
    }
    if (pos < text.size() && text[pos] == quote)
        decl += text[pos++];
    return true;
}

void TItemReader::Track(char c)
{
    switch (c) {
    case '(':
        ++parens;
        break;
    case ')':
        if (parens > 0)
            --parens;
        break;
    case '<':
        if (!equalsSeen)
            ++angles;
        break;
    case '>':
        if (!equalsSeen && angles > 0)
            --angles;
        break;
    case '=':
        equalsSeen = true;
        break;
    default:
        break;
    }
}

// The name that a declaration gives its item ("int sides", "const T& t = T()",
// "char text[8]"), or "" when it names none: a type alone ("int", "unsigned
// long", "std::string"), a pack, or a declarator the reader does not take
// apart (a function pointer).
std::string DeclaredName(std::string_view decl)
{
    static const std::string_view kTypeWords[] = {"int", "char", "short", "long", "unsigned", "signed", "float",
        "double", "bool", "void", "auto", "wchar_t", "char8_t", "char16_t", "char32_t", "const", "volatile"};
    int depth = 0;
    std::size_t end = decl.size();
    for (std::size_t i = 0; i < decl.size(); ++i) {
        const char c = decl[i];
        if (c == '(' || c == '<' || c == '[' || c == '{')
            ++depth;
        else if (c == ')' || c == '>' || c == ']' || c == '}')
            --depth;
        else if (c == '=' && depth == 0) {
            end = i;
            break;
        }
    }
    std::string_view head = SceAsciiTrimBlanks(decl.substr(0, end));
    while (!head.empty() && head.back() == ']') {
        const std::size_t open = head.rfind('[');
        if (open == std::string_view::npos)
            return {};
        head = SceAsciiTrimBlanks(head.substr(0, open));
    }
    std::size_t start = head.size();
    while (start > 0 && SceAsciiIsIdentChar(static_cast<unsigned char>(head[start - 1])))
        --start;
    const std::string_view name = head.substr(start);
    if (name.empty() || SceAsciiIsDigit(static_cast<unsigned char>(name.front())))
        return {};
    std::string_view before = SceAsciiTrimBlanks(head.substr(0, start));
    if (before.empty() || before.back() == ':' || before.back() == '(' || before.ends_with("..."))
        return {};
    for (std::string_view word : kTypeWords)
        if (name == word)
            return {};
    return std::string(name);
}

void AppendLine(std::string& list, std::string_view line)
{
    if (!list.empty())
        list += '\n';
    list += line;
}

}  // namespace

TZWizParsedList ZWizParseList(std::string_view text)
{
    TZWizParsedList result;
    std::size_t pos = 0;
    while (pos < text.size()) {
        TItemReader item(text, pos);
        item.Read();
        const std::string_view decl = item.Declaration();
        if (decl.empty())
            continue;
        AppendLine(result.dx, SceQuoteString(decl) + "," + SceQuoteString(item.Comment()));
        std::string shown(decl);
        if (!item.Comment().empty())
            shown += "\t// " + item.Comment();
        AppendLine(result.display, shown);
        if (const std::string name = DeclaredName(decl); !name.empty())
            AppendLine(result.names, name);
    }
    return result;
}
