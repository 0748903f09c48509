// Styled text read from Rich Text Format, as a rich-edit control streams RTF
// in: paragraphs of runs with their character formats, for a window to show.
//
// `RtfReadRichText` reads the subset that the suite's own documentation
// writer produces (docgen/rtfwriter.h) and passes over the rest:
// - groups with bold, italic, underline (`\ul`, `\uldb`), size (`\fs`),
//   colour (`\cf` into the colour table) and hidden text (`\v`, dropped);
// - `\par` ends a paragraph, `\line` and `\tab` give '\n' and '\t' in a run,
//   `\page` marks the next paragraph as starting a page;
// - paragraph formats: `\li` (left indent), `\fi` (first-line indent) and
//   `\tx` (a tab stop), kept as RTF keeps them: they hold for every
//   paragraph until `\pard` clears them, and a group's changes end with the
//   group; a paragraph takes the formats in effect at its end;
// - `\'hh` is a Windows-1252 byte, `\uN` a Unicode character (its `\ucN`
//   fallback skipped); the text of a run is UTF-8;
// - the font, colour and style tables, `\info`, pictures, `\*` groups and
//   footnotes are not text; a WinHelp footnote's mark character written
//   right before its group is dropped with it, and so are the help
//   compiler's bitmap references ("{bml name}", "{bmc ...}", "{bmr ...}").
//
// The input is outside input and bounded: at most `kRtfMaxBytes` bytes and
// `kRtfMaxDepth` nested groups; a control word's name has at most 32
// letters and its parameter at most 10 digits. Anything beyond, an
// unbalanced brace or a text that does not start with "{\rtf" fails with a
// reason and leaves `text` empty. A paragraph keeps at most
// `kRtfMaxTabStops` tab stops (later ones are passed over) and none outside
// 0..`kRtfMaxTwips`; its indents are held within +-`kRtfMaxTwips`.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

inline constexpr std::size_t kRtfMaxBytes = 16u * 1024u * 1024u;
inline constexpr int kRtfMaxDepth = 64;
inline constexpr std::size_t kRtfMaxTabStops = 32;
// 22 inches, the widest page a word processor lays out.
inline constexpr int kRtfMaxTwips = 31680;
// A run's colour when the text sets none.
inline constexpr std::uint32_t kRichNoColour = 0xFFFFFFFFu;

struct TRichRun {
    std::string text;  // UTF-8; '\n' a line break, '\t' a tab
    bool bold = false;
    bool italic = false;
    bool underline = false;
    int halfPoints = 24;                   // the font size in half points
    std::uint32_t colour = kRichNoColour;  // 0xRRGGBB

    bool SameFormat(const TRichRun& other) const
    {
        return bold == other.bold && italic == other.italic && underline == other.underline &&
               halfPoints == other.halfPoints && colour == other.colour;
    }
};

struct TRichParagraph {
    std::vector<TRichRun> runs;  // each with text; neighbours differ in format
    int indentTwips = 0;         // of every line, from the left margin
    int firstLineTwips = 0;      // of the first line, from the indent (negative: hanging)
    // The tab stops, ascending and each once, from the left margin (as the
    // indent); without any a tab goes to the next default stop.
    std::vector<int> tabStopsTwips;
    bool pageBefore = false;

    // The text of the runs, one after the other.
    std::string PlainText() const;
};

struct TRichText {
    std::vector<TRichParagraph> paragraphs;

    // The paragraphs' texts, each ended by '\n'.
    std::string PlainText() const;
};

// Reads `rtf` into `text`; false with `error` set (and `text` empty) when the
// input is not RTF or breaks a bound.
bool RtfReadRichText(std::string_view rtf, TRichText& text, std::string& error);
