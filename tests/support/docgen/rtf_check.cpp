/*
 * Scans RTF text in two separate ways that share ReadWord, the reader of control words. CheckRtf
 * first looks at the physical lines through CheckLines, then walks the characters once, counting
 * open groups and collecting faults. RtfPlainText walks the characters with a stack of skip flags,
 * one per open group, and lets EscapeText turn each backslash sequence into the text it shows. It
 * reports no faults itself, so malformed input belongs in CheckRtf first.
 */
#include "support/docgen/rtf_check.h"

#include <cctype>
#include <set>

namespace {

// The control words of the documentation tool's RTF (without their numbers).
const std::set<std::string> kKnownWords = {
    "rtf",
    "ansi",
    "deff",
    "f",
    "fs",
    "cf",
    "fi",
    "li",
    "ri",
    "sa",
    "sb",
    "tx",
    "v",
    "b",
    "b0",
    "i",
    "i0",
    "box",
    "brdrs",
    "keep",
    "pard",
    "strike",
    "tab",
    "ul",
    "uldb",
    "windows",
    "line",
    "page",
    "par",
    "colortbl",
    "red",
    "green",
    "blue",
    "fonttbl",
    "footnote",
    "u",
    "fswiss",
    "fmodern",
    "froman",
    "fscript",
    "fdecor",
    "ftech",
    "fnil",
};

// The control word at `pos` (just after its backslash): letters, then an
// optional signed number; `pos` ends after it and its delimiting blank.
std::string ReadWord(const std::string& text, size_t& pos, std::string* number)
{
    // For "fs20 Text" the word is "fs", the number "20", and pos ends on the "T". Only one blank
    // is taken as the delimiter; a second one is text.
    std::string word;
    while (pos < text.size() && std::isalpha(static_cast<unsigned char>(text[pos])))
        word += text[pos++];
    std::string digits;
    if (pos < text.size() && (text[pos] == '-' || std::isdigit(static_cast<unsigned char>(text[pos]))))
        digits += text[pos++];
    while (pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos])))
        digits += text[pos++];
    if (number != nullptr)
        *number = digits;
    if (pos < text.size() && text[pos] == ' ')
        ++pos;
    return word;
}

bool IsHex(char c)
{
    return std::isxdigit(static_cast<unsigned char>(c)) != 0;
}

void CheckLines(const std::string& document, std::vector<std::string>& faults)
{
    size_t start = 0;
    int number = 1;
    while (start < document.size()) {
        size_t end = document.find('\n', start);
        if (end == std::string::npos)
            end = document.size();
        // The line feed is not counted, so 256 characters pass and 257 are a fault. A last line
        // without a line feed is checked too.
        const std::string line = document.substr(start, end - start);
        if (line.size() > 256)
            faults.push_back("line " + std::to_string(number) + " is longer than 256 characters");
        // Backslashes at the end pair up from the left as escaped backslashes. Two are complete,
        // but with three the last one would reach over the line end and take the next character as
        // its own.
        size_t slashes = 0;
        while (slashes < line.size() && line[line.size() - 1 - slashes] == '\\')
            ++slashes;
        if (slashes % 2 != 0)
            faults.push_back("line " + std::to_string(number) + " ends in an unpaired backslash");
        start = end + 1;
        ++number;
    }
}

// Appends cp in one to four bytes, six bits in each byte after the first. For example, 0xE9
// becomes C3 A9 and 0x2019 becomes E2 80 99.
void AppendUtf8(std::string& out, unsigned long cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

}  // namespace

std::vector<std::string> CheckRtf(const std::string& document)
{
    std::vector<std::string> faults;
    if (document.compare(0, 6, "{\\rtf1") != 0)
        faults.push_back("the document does not open with {\\rtf1");
    CheckLines(document, faults);
    int depth = 0;
    bool closed = false;
    for (size_t pos = 0; pos < document.size();) {
        const char c = document[pos];
        // Set once the depth returns to 0, so a second group after the first is reported here as
        // well as stray text.
        if (closed && c != '\n' && c != '\r') {
            faults.push_back("text after the document's last brace at offset " + std::to_string(pos));
            break;
        }
        if (c == '{') {
            ++depth;
            ++pos;
        } else if (c == '}') {
            // Scanning stops here because a negative depth would make the later group counts
            // meaningless.
            if (--depth < 0) {
                faults.push_back("a brace closes no group at offset " + std::to_string(pos));
                break;
            }
            closed = depth == 0;
            ++pos;
        } else if (c == '\\') {
            ++pos;
            // The group count below still runs after this break: a document of just "{\" gets this
            // fault and one for its open group.
            if (pos >= document.size()) {
                faults.push_back("the document ends in a backslash");
                break;
            }
            const char next = document[pos];
            // Stepping over the escaped character here keeps "\{" and "\}" out of the depth count.
            if (next == '\\' || next == '{' || next == '}') {
                ++pos;
            } else if (next == '\'') {
                if (pos + 2 >= document.size() || !IsHex(document[pos + 1]) || !IsHex(document[pos + 2]))
                    faults.push_back("a bad hexadecimal escape at offset " + std::to_string(pos));
                // Moves past the apostrophe and two digits even when they are bad. This may pass
                // the end of the text, which the loop condition handles.
                pos += 3;
            } else if (std::isalpha(static_cast<unsigned char>(next))) {
                const std::string word = ReadWord(document, pos, nullptr);
                if (kKnownWords.count(word) == 0)
                    faults.push_back("unknown control word \\" + word);
            } else {
                faults.push_back(std::string("unknown control symbol \\") + next);
                ++pos;
            }
        } else {
            ++pos;
        }
    }
    if (depth > 0)
        faults.push_back(std::to_string(depth) + " groups are not closed");
    return faults;
}

namespace {

// The text of the escape or control word at `pos` (just after its
// backslash): an escaped character, a byte, a line end or a tab, or a
// character of `\u` (whose fallback the caller then skips: `fallback` 1). A
// table, a footnote or hidden text sets `skip` for the rest of its group.
std::string EscapeText(const std::string& document, size_t& pos, bool& skip, int& fallback)
{
    // A backslash at the very end gives '\0', which matches no case, so the result is empty text.
    const char next = pos < document.size() ? document[pos] : '\0';
    if (next == '\\' || next == '{' || next == '}') {
        ++pos;
        return std::string(1, next);
    }
    if (next == '\'') {
        // Needs hexadecimal digits after the apostrophe, as std::stoi throws when it finds none.
        // The byte is returned as it stands, not converted to UTF-8.
        const std::string byte(1, static_cast<char>(std::stoi(document.substr(pos + 1, 2), nullptr, 16)));
        pos += 3;
        return byte;
    }
    std::string number;
    const std::string word = ReadWord(document, pos, &number);
    if (word == "fonttbl" || word == "colortbl" || word == "footnote" || word == "v")
        skip = true;
    else if (word == "par" || word == "line" || word == "page")
        return "\n";
    else if (word == "tab")
        return "\t";
    else if (word == "u") {
        // RTF writes the number as a signed 16-bit value, so units above 32767 come out negative:
        // -3 stands for 65533.
        long unit = std::stol(number);
        if (unit < 0)
            unit += 0x10000;
        std::string text;
        AppendUtf8(text, static_cast<unsigned long>(unit));
        // The -1 tells the caller that this piece is the character itself, so that it is not
        // dropped as its own fallback.
        fallback = -1;
        return text;
    }
    return "";
}

}  // namespace

std::string RtfPlainText(const std::string& document)
{
    std::string out;
    // Per open group: whether its text is left out.
    std::vector<bool> skip{false};
    int fallback = 0;
    for (size_t pos = 0; pos < document.size();) {
        const char c = document[pos++];
        if (c == '{') {
            // A nested group inherits the flag, so groups inside a font table stay hidden; closing
            // a group brings back the flag of the outer one. In "{a{\v b}c}" only "ac" is shown.
            skip.push_back(skip.back());
            continue;
        }
        if (c == '}') {
            // The bottom entry stands for text outside any group and is never popped, which keeps
            // skip.back() valid when there are too many closing braces.
            if (skip.size() > 1)
                skip.pop_back();
            continue;
        }
        if (c == '\n' || c == '\r')
            continue;
        bool skipGroup = skip.back();
        std::string piece = c == '\\' ? EscapeText(document, pos, skipGroup, fallback) : std::string(1, c);
        skip.back() = skipGroup;
        if (fallback < 0) {
            // The character of \u is shown; the one that follows is its fallback.
            fallback = 1;
        } else if (fallback > 0 && !piece.empty() && piece != "\n" && piece != "\t") {
            --fallback;
            continue;
        }
        if (!skip.back())
            out += piece;
    }
    return out;
}
