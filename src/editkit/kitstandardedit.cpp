// The kit's own functions for braces, paragraphs and quick searches that
// the binding lists name (BraceMatch, BraceFind, WrapParagraph,
// SearchQuick, ISearch), and the display modes and help of the kit that
// this system has no counterpart for: written once over the interface
// (kitapi.h), so that every kit runs the same ones. kitstandard.cpp lists
// them with the others.
#include "editkit/kitstandardedit.h"

#include <algorithm>
#include <cctype>
#include <sstream>
#include <vector>

namespace {

// A place in the buffer, 1-based, with the text of every line read once.
struct TTextWalk {
    std::vector<std::string> lines;
    int line = 1;
    int column = 1;

    explicit TTextWalk(TKitApi& kit)
    {
        for (int at = 1; at <= kit.BufQLineCount(); ++at)
            lines.push_back(kit.BufQLineText(at));
        line = kit.BufQCurrentLine();
        column = kit.BufQCurrentCol();
    }
    const std::string& Text() const { return lines[static_cast<std::size_t>(line - 1)]; }
    // The character at the place; 0 past a line's end.
    char At() const
    {
        const std::string& text = Text();
        return column <= static_cast<int>(text.size()) ? text[static_cast<std::size_t>(column - 1)] : '\0';
    }
    // One character on or back, over line ends; false at the buffer's edge.
    bool Step(bool forward)
    {
        if (forward) {
            if (column <= static_cast<int>(Text().size())) {
                ++column;
                return true;
            }
            if (line >= static_cast<int>(lines.size()))
                return false;
            ++line;
            column = 1;
            return true;
        }
        if (column > 1) {
            column = std::min(column - 1, static_cast<int>(Text().size()) + 1);
            return true;
        }
        if (line <= 1)
            return false;
        --line;
        column = static_cast<int>(Text().size()) + 1;
        return true;
    }
};

constexpr const char* kOpening = "([{";
constexpr const char* kClosing = ")]}";

int BraceIndex(const char* braces, char c)
{
    for (int at = 0; braces[at] != '\0'; ++at)
        if (braces[at] == c)
            return at;
    return -1;
}

// Walks from the place in the given direction to the brace that closes the
// pairs opened on the way (depth 0); true when found.
bool WalkToPartner(TTextWalk& walk, bool forward, int depth)
{
    const char* opens = forward ? kOpening : kClosing;
    const char* closes = forward ? kClosing : kOpening;
    while (walk.Step(forward)) {
        const char c = walk.At();
        if (BraceIndex(opens, c) >= 0)
            ++depth;
        else if (BraceIndex(closes, c) >= 0 && depth-- == 0)
            return true;
    }
    return false;
}

bool IsWordCharacter(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
}

// The words of a paragraph's lines, each once, in order.
std::vector<std::string> WordsOf(const std::vector<std::string>& lines, int first, int last)
{
    std::vector<std::string> words;
    for (int at = first; at <= last; ++at) {
        std::istringstream in(lines[static_cast<std::size_t>(at - 1)]);
        for (std::string word; in >> word;)
            words.push_back(word);
    }
    return words;
}

bool IsBlank(const std::string& line)
{
    return line.find_first_not_of(" \t") == std::string::npos;
}

}  // namespace

int KitBraceMatch(TKitApi& kit)
{
    TTextWalk walk(kit);
    const char c = walk.At();
    const bool opening = BraceIndex(kOpening, c) >= 0;
    if (!opening && BraceIndex(kClosing, c) < 0)
        return 0;
    if (!WalkToPartner(walk, opening, 0))
        return 0;
    return kit.MovToPos(walk.line, walk.column);
}

int KitBraceFind(TKitApi& kit)
{
    TTextWalk walk(kit);
    if (!WalkToPartner(walk, false, 0))
        return 0;
    return kit.MovToPos(walk.line, walk.column);
}

int KitWrapParagraph(TKitApi& kit, int margin)
{
    if (kit.BufQSysFlags() & KIT_BUFFER_READ_ONLY)
        return 0;
    TTextWalk walk(kit);
    const auto blank = [&walk](int at) { return IsBlank(walk.lines[static_cast<std::size_t>(at - 1)]); };
    int first = walk.line, last = walk.line;
    if (blank(first))
        return 0;
    while (first > 1 && !blank(first - 1))
        --first;
    while (last < static_cast<int>(walk.lines.size()) && !blank(last + 1))
        ++last;
    const std::string& head = walk.lines[static_cast<std::size_t>(first - 1)];
    const std::string indent = head.substr(0, head.find_first_not_of(" \t"));
    std::string wrapped = indent, row = indent;
    bool rowHasWord = false;
    for (const std::string& word : WordsOf(walk.lines, first, last)) {
        if (rowHasWord && static_cast<int>(row.size() + 1 + word.size()) > margin) {
            wrapped += "\n" + indent;
            row = indent;
            rowHasWord = false;
        }
        const std::string piece = rowHasWord ? " " + word : word;
        wrapped += piece;
        row += piece;
        rowHasWord = true;
    }
    const int lastColumn = static_cast<int>(walk.lines[static_cast<std::size_t>(last - 1)].size()) + 1;
    kit.MarkRemoveSel();
    kit.MovToPos(first, 1);
    kit.MarkBeginSel(TKitSelection::Exclusive);
    kit.MovToPos(last, lastColumn);
    kit.SelDelete();
    return kit.BufInsertStr(wrapped);
}

std::string KitWordAtCursor(TKitApi& kit)
{
    const std::string text = kit.BufQLineText(kit.BufQCurrentLine());
    std::size_t begin = static_cast<std::size_t>(kit.BufQCurrentCol() - 1);
    if (begin >= text.size() || !IsWordCharacter(text[begin]))
        return {};
    while (begin > 0 && IsWordCharacter(text[begin - 1]))
        --begin;
    std::size_t end = begin;
    while (end < text.size() && IsWordCharacter(text[end]))
        ++end;
    return text.substr(begin, end - begin);
}

int KitSearchQuick(TKitApi& kit)
{
    const std::string word = KitWordAtCursor(kit);
    if (word.empty())
        return 0;
    const std::uint32_t flags = (kit.SrchQFlags() & KIT_SEARCH_IGNORE_CASE) | KIT_SEARCH_FORWARD;
    if (kit.SrchFind(word, flags))
        return 1;
    kit.MsgMessage(("\"" + word + "\" not found.").c_str());
    return 0;
}

int KitISearch(TKitApi& kit)
{
    std::string pattern;
    if (!kit.MsgPrompt("I-search: ", "SEARCH", pattern) || pattern.empty())
        return 0;
    const std::uint32_t flags = (kit.SrchQFlags() & ~KIT_SEARCH_FORWARD) | KIT_SEARCH_FORWARD;
    if (kit.SrchFind(pattern, flags))
        return 1;
    kit.MsgMessage(("\"" + pattern + "\" not found.").c_str());
    return 0;
}

int KitNotAvailable(TKitApi& kit, const std::string& what)
{
    kit.MsgWarning((what + " is not available in Zorvane.").c_str());
    kit.MessageBeep(0x40);
    return 0;
}
