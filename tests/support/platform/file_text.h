// Whole files as text for tests: read, written, split into lines, and the
// reviewed golden files that outputs are compared with.
#pragma once

#include <string>
#include <vector>

// The bytes of the file as they are; empty when it cannot be read.
std::string ReadText(const std::string& path);
// Replaces the file with the bytes of `text`, making its folder first when
// it is missing; a failure shows only in what a later read finds.
void WriteText(const std::string& path, const std::string& text);
// The lines of `text` without their line feeds; a last line without one
// counts, an empty text has none.
std::vector<std::string> TextLines(const std::string& text);
// The text of the reviewed golden file `path` to compare `actual` with.
// With ZRVN_UPDATE_GOLDENS set, the golden file is first rewritten with
// `actual` (review the difference before committing it).
std::string GoldenText(const std::string& path, const std::string& actual);
// What Python's configparser reads in the INI file `path` (interpolation
// off, names kept as written): one "section|key|value" line per value, or
// configparser's complaint.
std::string ReadWithConfigParser(const std::string& path);
