// A strict checker of the RTF that the documentation tool writes, for the
// tests of the documentation area.
//
// `CheckRtf` reads a whole document and answers the faults it finds, empty
// when there is none:
//   - the text is one group: it opens with "{\rtf1", every group is closed,
//     no "}" closes a group that is not open, nothing but line ends follows
//     the last "}";
//   - every control word is one the writer knows (`\par`, `\fs20`, `\u233`,
//     the font families of the font table ...), every control symbol is an
//     escaped brace or backslash or a hexadecimal byte `\'xx`;
//   - no line is longer than 256 characters and none ends in an odd run of
//     backslashes.
// `RtfPlainText` gives the text a reader shows: escapes resolved (`\u` to
// UTF-8, its fallback skipped), `\par` and `\line` as line ends, `\tab` as a
// tab, the font and colour tables and footnote marks' groups left out.
#pragma once

#include <string>
#include <vector>

std::vector<std::string> CheckRtf(const std::string& document);
std::string RtfPlainText(const std::string& document);
