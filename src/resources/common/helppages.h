// Writing the HTML help folders of the resource libraries: the pieces that
// every help builder of the build shares (escaping, the page frame, writing
// a page). A help folder holds the contents page and one page per topic
// (kernel/helpfile.h names them).
#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "kernel/types.h"

namespace helppages {

// `text` with the characters that HTML reserves written as entities.
std::string Escape(const char* text);
// The start of a page up to the opening of its body, and its end.
void Head(std::ostream& out, const std::string& title);
void Tail(std::ostream& out);
// A contents page: its title as heading, the paragraph `intro` (HTML; none
// when empty) and a list of links, one per (help context, title) entry.
std::string ContentsPage(
    const std::string& title, const std::string& intro, const std::vector<std::pair<ULONG32, std::string>>& entries);
// Writes `text` to `file`; false with a line on standard error (naming
// `program`) when it cannot.
bool Write(const char* program, const std::filesystem::path& file, const std::string& text);
// Removes the folder and makes it afresh, so that a topic that left the
// tables leaves no page behind; false with a line on standard error.
bool MakeFreshFolder(const char* program, const std::filesystem::path& folder);

}  // namespace helppages
