// The lists that wizard pages take in one edit (parameters, exceptions,
// template arguments), as a user types or pastes them.
//
// Promises checked: the DX form and the display form have one line per item,
// the same number; each DX line is two quoted DX strings separated by a
// comma, each quoted exactly as the DX writer quotes its text; the display
// line is the declaration, followed by a tab, "// " and the comment when
// there is one; no declaration is empty or holds a line break; the names
// are identifiers, at most one per item and in the items' order, each a
// whole word of its item's declaration.
// Points the seeds reach: a list without items, an item with a comment,
// several items, an item holding a string or character literal, a named
// item.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "kernel/literals.h"
#include "support/fuzzsupport.h"
#include "wizards/listparser.h"

namespace {

TFuzzPoint noItems("a list without items");
TFuzzPoint commented("an item with a comment");
TFuzzPoint several("several items");
TFuzzPoint literal("an item holding a literal");
TFuzzPoint named("a named item");

// The lines of a form, which separates its items by line feeds; an empty
// form has none.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    if (text.empty())
        return lines;
    std::size_t start = 0;
    for (std::size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    lines.push_back(text.substr(start));
    return lines;
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Reads one quoted DX string at `pos` of `line` in the writer's own forms
// (\\, \" and \x with two lower-case hex digits) and moves `pos` past it.
std::string ReadQuoted(const std::string& line, std::size_t& pos)
{
    FUZZ_CHECK(pos < line.size() && line[pos] == '"', "a DX string opens with a quote");
    std::string text;
    for (++pos; pos < line.size() && line[pos] != '"'; ++pos) {
        if (line[pos] != '\\') {
            text += line[pos];
            continue;
        }
        FUZZ_CHECK(pos + 1 < line.size(), "an escape is complete");
        const char next = line[++pos];
        if (next == 'x') {
            FUZZ_CHECK(pos + 2 < line.size(), "a hex escape has two digits");
            const int high = HexDigit(line[pos + 1]);
            const int low = HexDigit(line[pos + 2]);
            FUZZ_CHECK(high >= 0 && low >= 0, "a hex escape has two lower-case hex digits");
            text += static_cast<char>(high * 16 + low);
            pos += 2;
        } else {
            text += next;
        }
    }
    FUZZ_CHECK(pos < line.size(), "a DX string closes with a quote");
    ++pos;
    return text;
}

bool IdentChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// Whether `name` is a whole word of `decl`.
bool HasWord(const std::string& decl, const std::string& name)
{
    for (std::size_t at = decl.find(name); at != std::string::npos; at = decl.find(name, at + 1)) {
        const bool before = at == 0 || !IdentChar(decl[at - 1]);
        const bool after = at + name.size() == decl.size() || !IdentChar(decl[at + name.size()]);
        if (before && after)
            return true;
    }
    return false;
}

void CheckNames(const std::vector<std::string>& names, const std::vector<std::string>& decls)
{
    FUZZ_CHECK(names.size() <= decls.size(), "at most one name per item");
    std::size_t item = 0;
    for (const std::string& name : names) {
        FUZZ_CHECK(!name.empty() && !(name[0] >= '0' && name[0] <= '9'), "a name does not begin with a digit");
        for (char c : name)
            FUZZ_CHECK(IdentChar(c), "a name is an identifier");
        while (item < decls.size() && !HasWord(decls[item], name))
            ++item;
        FUZZ_CHECK(item < decls.size(), "each name is a word of a later item's declaration");
        ++item;
        named.Reach();
    }
}

// Checks one item's two lines; its declaration.
std::string CheckItem(const std::string& dx, const std::string& display)
{
    std::size_t pos = 0;
    const std::string decl = ReadQuoted(dx, pos);
    FUZZ_CHECK(pos < dx.size() && dx[pos] == ',', "the two DX strings are separated by a comma");
    ++pos;
    const std::string comment = ReadQuoted(dx, pos);
    FUZZ_CHECK(pos == dx.size(), "a DX line holds two strings and nothing else");
    FUZZ_CHECK(dx == SceQuoteString(decl) + "," + SceQuoteString(comment), "quoted as the DX writer quotes");
    FUZZ_CHECK(!decl.empty(), "no declaration is empty");
    FUZZ_CHECK(decl.find('\n') == std::string::npos, "a line break inside an item is a blank");
    FUZZ_CHECK(display == (comment.empty() ? decl : decl + "\t// " + comment), "the display line matches");
    if (!comment.empty())
        commented.Reach();
    if (decl.find_first_of("\"'") != std::string::npos)
        literal.Reach();
    return decl;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The reader takes a view: it is handed libFuzzer's own bytes.
    const std::string_view text = FuzzView(data, size);
    const TZWizParsedList list = ZWizParseList(text);
    const std::vector<std::string> dx = Lines(list.dx);
    const std::vector<std::string> display = Lines(list.display);
    FUZZ_CHECK(dx.size() == display.size(), "both forms have one line per item");
    std::vector<std::string> decls;
    for (std::size_t i = 0; i < dx.size(); ++i)
        decls.push_back(CheckItem(dx[i], display[i]));
    CheckNames(Lines(list.names), decls);
    if (dx.empty())
        noItems.Reach();
    if (dx.size() > 1)
        several.Reach();
    return 0;
}
