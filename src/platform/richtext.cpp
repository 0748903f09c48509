/*
 * Turns RTF bytes into paragraphs of formatted UTF-8 runs in one forward pass, followed by two
 * clean-up passes over the result. The read loop handles braces and plain characters itself and
 * hands each backslash to the control-word parser, which changes the state of the innermost group
 * or emits a character. Group states sit on a stack: an opening brace copies the top entry and a
 * closing brace drops it, which is how formats end with their group. Text gathers in one pending
 * paragraph, which takes its paragraph formats only when it is ended. The clean-up must run in
 * order, references first and joining second, because removing text can bring equal runs together.
 */
#include "platform/richtext.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace {

// Windows-1252 in the range 0x80-0x9F; the rest of the code page is Latin-1.
constexpr std::array<std::uint16_t, 32> kCp1252High = {0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};

void AppendUtf8(std::string& out, std::uint32_t code)
{
    if (code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        code = 0xFFFD;
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        // U+20AC takes this branch: 0xE0 | 2, 0x80 | 2 and 0x80 | 0x2C give the bytes E2 82 AC.
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// Only 0x80-0x9F goes through the table; other bytes are their own code point. Byte 0x96 reads
// index 22, U+2013, while 0xE9 stays U+00E9.
std::uint32_t FromCodePage(unsigned char byte)
{
    return byte >= 0x80 && byte < 0xA0 ? kCp1252High[byte - 0x80] : byte;
}

// What a group reads into.
enum class TDestination { Text, Skip, ColourTable };

// The paragraph formats in effect: a paragraph takes them at its end.
struct TParagraphFormat {
    int indentTwips = 0;
    int firstLineTwips = 0;
    std::vector<int> tabStopsTwips;
};

// Clamps while the value is still a `long`: a ten-digit parameter can exceed an `int`, so
// narrowing first could change its size or sign.
int HeldTwips(long twips)
{
    return static_cast<int>(std::clamp<long>(twips, -kRtfMaxTwips, kRtfMaxTwips));
}

// Everything that a closing brace must restore belongs here. What has to outlive a group, such as
// the pending paragraph or the colour table, is a member of the reader instead.
struct TGroupState {
    TDestination destination = TDestination::Text;
    TRichRun format;
    TParagraphFormat paragraphFormat;
    // Kept apart from `destination` so that `\v0` or `\plain` can bring text back within the same
    // group, which a skipped destination does not allow.
    bool hidden = false;
    int unicodeSkip = 1;
};

// Serves one read. It holds only a view of the input and a reference to the result, so both must
// outlive it. `at` is the next unread byte throughout.
class TRtfReader {
public:
    TRtfReader(std::string_view rtf, TRichText& text) : in(rtf), out(text) {}

    bool Read(std::string& error);

private:
    bool ControlWord(std::string& error);
    void Word(const std::string& name, bool hasParameter, long parameter);
    void Emit(std::uint32_t code);
    void EndParagraph();
    void SkipFallback();
    void DropFootnoteMark();
    TGroupState& State() { return stack.back(); }

    std::string_view in;
    std::size_t at = 0;
    TRichText& out;
    // The bottom entry is a base state outside all groups. `State()` needs a non-empty stack, and
    // its reference must not be used after a push or pop.
    std::vector<TGroupState> stack;
    TRichParagraph paragraph;
    bool pageNext = false;
    // The colour table so far and the colour being read.
    std::vector<std::uint32_t> colours;
    std::uint32_t red = 0, green = 0, blue = 0;
    // Tells an entry without components, the automatic colour, from an explicit black, as both
    // leave red, green and blue at 0.
    bool colourSet = false;
    // Where in the input the last character of text was read, and the
    // position of the group just opened (a footnote's mark stands right
    // before it).
    std::size_t lastTextAt = std::string_view::npos;
    std::size_t groupOpenedAt = std::string_view::npos;
    // Set by an opening brace and cleared by the first thing read after it, except `\*`, so
    // `{\*\footnote` still counts as a group that begins with `\footnote`.
    bool firstWordOfGroup = false;
};

// Starts a new run only when the format differs from the last run's, so format changes with no
// text between them leave no empty runs behind.
void TRtfReader::Emit(std::uint32_t code)
{
    const TGroupState& state = State();
    if (state.destination != TDestination::Text || state.hidden)
        return;
    if (paragraph.runs.empty() || !paragraph.runs.back().SameFormat(state.format)) {
        paragraph.runs.push_back(state.format);
        paragraph.runs.back().text.clear();
    }
    AppendUtf8(paragraph.runs.back().text, code);
}

// Also accepts a paragraph without runs: two `\par` in a row give a blank paragraph. Callers that
// only want to flush leftover text test `paragraph.runs` first.
void TRtfReader::EndParagraph()
{
    const TParagraphFormat& format = State().paragraphFormat;
    paragraph.indentTwips = format.indentTwips;
    paragraph.firstLineTwips = format.firstLineTwips;
    paragraph.tabStopsTwips = format.tabStopsTwips;
    paragraph.pageBefore = pageNext;
    pageNext = false;
    out.paragraphs.push_back(std::move(paragraph));
    paragraph = TRichParagraph();
}

// After `\uN`, the fallback of `\ucN` characters: each a text byte or a
// `\'hh`.
void TRtfReader::SkipFallback()
{
    for (int left = State().unicodeSkip; left > 0 && at < in.size(); --left) {
        // The brace stays unread so that the main loop still sees it and the group stack stays
        // balanced.
        if (in[at] == '{' || in[at] == '}')
            return;
        if (in[at] == '\\') {
            // A `\'hh` counts as one fallback character although it is four bytes long. Any other
            // control ends the fallback and is then read normally.
            if (at + 1 < in.size() && in[at + 1] == '\'')
                at = at + 4 <= in.size() ? at + 4 : in.size();
            else
                return;
        } else {
            ++at;
        }
    }
}

// A WinHelp footnote's mark ('#', '$', 'K', ...) is written right before its
// group: it is part of the footnote, not of the text.
void TRtfReader::DropFootnoteMark()
{
    // The mark must touch the brace: in `#{\footnote` with '#' at 10 and the brace at 11, 10 + 1
    // matches. Any byte in between, even a line break, keeps the character.
    if (groupOpenedAt == std::string_view::npos || lastTextAt + 1 != groupOpenedAt || paragraph.runs.empty())
        return;
    std::string& text = paragraph.runs.back().text;
    // Only a one-byte character may be popped; removing one byte of a longer UTF-8 sequence would
    // leave broken text. A space is ordinary text before the note, not a mark.
    if (!text.empty() && static_cast<unsigned char>(text.back()) < 0x80 && text.back() != ' ')
        text.pop_back();
    if (text.empty())
        paragraph.runs.pop_back();
}

// The order of the tests matters. Words that open a destination come first and act in any group;
// then colour-table and skipped groups swallow the remaining words, so formatting and text words
// below run only in text groups.
void TRtfReader::Word(const std::string& name, bool hasParameter, long parameter)
{
    TGroupState& state = State();
    const bool first = firstWordOfGroup;
    firstWordOfGroup = false;
    // A switch word without a parameter turns its format on: `\b` and `\b1` set bold, `\b0` clears
    // it.
    const bool on = !hasParameter || parameter != 0;
    if (name == "fonttbl" || name == "stylesheet" || name == "info" || name == "pict" || name == "header" ||
        name == "footer" || name == "object" || name == "listtable" || name == "themedata") {
        state.destination = TDestination::Skip;
    } else if (name == "footnote") {
        if (first)
            DropFootnoteMark();
        state.destination = TDestination::Skip;
    } else if (name == "colortbl") {
        state.destination = TDestination::ColourTable;
        // `\cf` looks its colour up at the moment it is read, so the table has to come before the
        // text that uses it. A later table replaces the entries but not the colours already taken.
        colours.clear();
    } else if (state.destination == TDestination::ColourTable) {
        const auto value = static_cast<std::uint32_t>(parameter < 0 ? 0 : parameter > 255 ? 255 : parameter);
        if (name == "red")
            red = value, colourSet = true;
        else if (name == "green")
            green = value, colourSet = true;
        else if (name == "blue")
            blue = value, colourSet = true;
    } else if (state.destination == TDestination::Skip) {
        return;
    } else if (name == "par") {
        EndParagraph();
    } else if (name == "line") {
        Emit('\n');
    } else if (name == "tab") {
        Emit('\t');
    } else if (name == "page") {
        // Flushes pending text before setting the flag, because `EndParagraph` consumes the flag;
        // the other order would put the page break before the text that precedes `\page`.
        if (!paragraph.runs.empty())
            EndParagraph();
        pageNext = true;
    } else if (name == "pard") {
        state.paragraphFormat = TParagraphFormat();
    } else if (name == "li") {
        state.paragraphFormat.indentTwips = hasParameter ? HeldTwips(parameter) : 0;
    } else if (name == "fi") {
        state.paragraphFormat.firstLineTwips = hasParameter ? HeldTwips(parameter) : 0;
    } else if (name == "tx") {
        std::vector<int>& stops = state.paragraphFormat.tabStopsTwips;
        // A stop out of range is dropped, not clamped as indents are. Inserting at the lower bound
        // keeps the list sorted and free of duplicates: 1440, 720, 1440 gives 720, 1440. The local
        // `at` here hides the input position.
        if (hasParameter && parameter >= 0 && parameter <= kRtfMaxTwips) {
            const auto at = std::lower_bound(stops.begin(), stops.end(), static_cast<int>(parameter));
            if ((at == stops.end() || *at != parameter) && stops.size() < kRtfMaxTabStops)
                stops.insert(at, static_cast<int>(parameter));
        }
    } else if (name == "plain") {
        state.format = TRichRun();
        state.hidden = false;
    } else if (name == "b") {
        state.format.bold = on;
    } else if (name == "i") {
        state.format.italic = on;
    } else if (name == "ul" || name == "uldb") {
        state.format.underline = on;
    } else if (name == "ulnone") {
        state.format.underline = false;
    } else if (name == "v") {
        // Hidden text (a help link's target) is not shown.
        state.hidden = on;
    } else if (name == "fs") {
        // Sizes are in half points, so `\fs20` is 10 points; a missing or out-of-range size falls
        // back to 24, the default run size.
        state.format.halfPoints = hasParameter && parameter > 0 && parameter <= 3276 ? static_cast<int>(parameter) : 24;
    } else if (name == "cf") {
        // Entry 0 of the table is the automatic colour.
        state.format.colour = hasParameter && parameter >= 0 && static_cast<std::size_t>(parameter) < colours.size()
                                  ? colours[static_cast<std::size_t>(parameter)]
                                  : kRichNoColour;
    } else if (name == "uc") {
        state.unicodeSkip = hasParameter && parameter >= 0 && parameter <= 16 ? static_cast<int>(parameter) : 1;
    } else if (name == "u" && hasParameter) {
        Emit(static_cast<std::uint32_t>(parameter < 0 ? parameter + 65536 : parameter));
        SkipFallback();
    } else if (name == "bin" && hasParameter) {
        const std::size_t skip = parameter > 0 ? static_cast<std::size_t>(parameter) : 0;
        at = skip < in.size() - at ? at + skip : in.size();
    }
}

// Reads one control, either a single non-letter or a word with an optional number, and leaves `at`
// behind it. False always comes with `error` set and ends the whole read.
bool TRtfReader::ControlWord(std::string& error)
{
    // `at` is past the backslash.
    if (at >= in.size()) {
        error = "a backslash ends the text";
        return false;
    }
    const char c = in[at];
    if (!std::isalpha(static_cast<unsigned char>(c))) {
        ++at;
        firstWordOfGroup = firstWordOfGroup && c == '*';
        switch (c) {
        case '\\':
        case '{':
        case '}':
            // `at` is already past the escaped character, so this records where that character
            // itself stands, as the main loop does for plain text.
            lastTextAt = at - 1;
            Emit(static_cast<unsigned char>(c));
            break;
        case '~':
            Emit(0xA0);
            break;
        case '_':
            Emit(0x2011);
            break;
        case '*':
            State().destination = TDestination::Skip;
            break;
        case '\'': {
            // Both digits are checked before the conversion, as `std::stoi` throws when it finds
            // no number and would accept a single digit.
            if (at + 2 > in.size() || !std::isxdigit(static_cast<unsigned char>(in[at])) ||
                !std::isxdigit(static_cast<unsigned char>(in[at + 1]))) {
                error = "\\' without two hexadecimal digits";
                return false;
            }
            const auto byte = static_cast<unsigned char>(std::stoi(std::string(in.substr(at, 2)), nullptr, 16));
            at += 2;
            Emit(FromCodePage(byte));
            break;
        }
        case '\n':
        case '\r':
            EndParagraph();
            break;
        default:
            break;
        }
        return true;
    }
    std::string name;
    while (at < in.size() && std::isalpha(static_cast<unsigned char>(in[at]))) {
        // Tested before appending, so a name of exactly 32 letters passes and the 33rd fails.
        if (name.size() == 32) {
            error = "a control word longer than 32 letters";
            return false;
        }
        name += in[at++];
    }
    bool negative = false;
    if (at < in.size() && in[at] == '-') {
        negative = true;
        ++at;
    }
    long parameter = 0;
    int digits = 0;
    while (at < in.size() && std::isdigit(static_cast<unsigned char>(in[at]))) {
        if (++digits > 10) {
            error = "a parameter longer than 10 digits";
            return false;
        }
        parameter = parameter * 10 + (in[at++] - '0');
    }
    if (negative && digits == 0) {
        error = "a minus sign without digits";
        return false;
    }
    // One space only ends the control word and is not text; a second one is. `\b  x` therefore
    // emits " x".
    if (at < in.size() && in[at] == ' ')
        ++at;
    Word(name, digits > 0, negative ? -parameter : parameter);
    return true;
}

bool TRtfReader::Read(std::string& error)
{
    if (in.size() > kRtfMaxBytes) {
        error = "the text is too long";
        return false;
    }
    if (in.substr(0, 5) != "{\\rtf") {
        error = "the text does not start with {\\rtf";
        return false;
    }
    // This base state keeps `State()` valid after the outermost group closes, and a stack of size
    // 1 means that no group is open.
    stack.push_back(TGroupState());
    while (at < in.size()) {
        const char c = in[at++];
        if (c == '{') {
            // The base state counts in the size: with 63 groups open it is 64 and one more is
            // accepted, with 64 open it is 65 and the next brace fails.
            if (static_cast<int>(stack.size()) > kRtfMaxDepth) {
                error = "groups nested too deep";
                return false;
            }
            const TGroupState outer = State();
            stack.push_back(outer);
            groupOpenedAt = at - 1;
            firstWordOfGroup = true;
            continue;
        }
        // A backslash leaves the flag alone here, since `ControlWord` and `Word` still need its
        // value.
        if (c != '\\')
            firstWordOfGroup = false;
        if (c == '}') {
            // Keeps a last colour that has no ';' before the closing brace.
            if (State().destination == TDestination::ColourTable && colourSet)
                colours.push_back(red << 16 | green << 8 | blue);
            if (stack.size() == 1) {
                error = "a closing brace without its group";
                return false;
            }
            // A last paragraph without \par takes the document's formats.
            if (stack.size() == 2 && !paragraph.runs.empty())
                EndParagraph();
            stack.pop_back();
            groupOpenedAt = std::string_view::npos;
            continue;
        }
        if (c == '\\') {
            if (!ControlWord(error))
                return false;
            continue;
        }
        if (c == '\r' || c == '\n')
            continue;
        if (State().destination == TDestination::ColourTable) {
            if (c == ';') {
                // In `{\colortbl;\red255\green0\blue0;}` the first ';' adds the automatic colour
                // as entry 0 and the second adds 0xFF0000 as entry 1, which `\cf1` selects.
                colours.push_back(colourSet ? (red << 16 | green << 8 | blue) : kRichNoColour);
                red = green = blue = 0;
                colourSet = false;
            }
            continue;
        }
        lastTextAt = at - 1;
        Emit(static_cast<unsigned char>(c) < 0x80 ? static_cast<unsigned char>(c)
                                                  : FromCodePage(static_cast<unsigned char>(c)));
    }
    if (stack.size() != 1) {
        error = "a group is not closed";
        return false;
    }
    // Catches text that follows the outermost group; it is read under the base state and so has
    // default formats.
    if (!paragraph.runs.empty())
        EndParagraph();
    return true;
}

// The help compiler's bitmap references, "{bml name}", "{bmc name}" and
// "{bmr name}" in running text, name pictures that are not part of the text.
void DropBitmapReferences(TRichText& text)
{
    for (TRichParagraph& paragraph : text.paragraphs) {
        for (TRichRun& run : paragraph.runs) {
            std::size_t from = 0;
            while ((from = run.text.find("{bm", from)) != std::string::npos) {
                const std::size_t end = run.text.find('}', from);
                const char kind = from + 3 < run.text.size() ? run.text[from + 3] : '\0';
                // Steps past the "{bm" that is no reference, or the search would find the same
                // place forever.
                if (end == std::string::npos || (kind != 'l' && kind != 'c' && kind != 'r')) {
                    from += 3;
                    continue;
                }
                // `from` stays put, so a reference directly after the erased one is found too:
                // "a{bml x.bmp}b" becomes "ab".
                run.text.erase(from, end + 1 - from);
            }
        }
        std::erase_if(paragraph.runs, [](const TRichRun& run) { return run.text.empty(); });
    }
}

// A run dropped (a reference, a footnote's mark) can leave two runs of one
// format side by side: they become one.
void JoinEqualRuns(TRichText& text)
{
    for (TRichParagraph& paragraph : text.paragraphs) {
        std::vector<TRichRun> joined;
        for (TRichRun& run : paragraph.runs) {
            if (!joined.empty() && joined.back().SameFormat(run))
                joined.back().text += run.text;
            else
                joined.push_back(std::move(run));
        }
        paragraph.runs = std::move(joined);
    }
}

}  // namespace

std::string TRichParagraph::PlainText() const
{
    std::string text;
    for (const TRichRun& run : runs)
        text += run.text;
    return text;
}

std::string TRichText::PlainText() const
{
    std::string text;
    for (const TRichParagraph& paragraph : paragraphs)
        text += paragraph.PlainText() + "\n";
    return text;
}

// `rtf` must not view a string inside `text`, which is cleared before reading starts. Finished
// paragraphs go straight into `text`, so a failure has to clear it again.
bool RtfReadRichText(std::string_view rtf, TRichText& text, std::string& error)
{
    text = TRichText();
    error.clear();
    TRtfReader reader(rtf, text);
    if (!reader.Read(error)) {
        text = TRichText();
        return false;
    }
    // Bold "a", plain "{bmc x}" and bold "b" first lose the middle run and then join into one bold
    // "ab".
    DropBitmapReferences(text);
    JoinEqualRuns(text);
    return true;
}
