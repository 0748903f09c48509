// The parser of the lists that wizard pages take in one edit: parameters,
// exceptions and template arguments, typed one per line or separated by
// commas, each item with an optional `//` comment.
//
// The parser gives two texts with one line per item: the DX form, in which
// each item is the declaration and the comment as two quoted DX strings
// ("decl","comment") that a template pastes into DX text, and the display
// form, `decl<TAB>// comment` (or the declaration alone), for summaries;
// and the names that the items' declarations give, one per line (an item
// that names nothing, such as a type alone, has none), for the bodies that
// must mention every parameter.
//
// Rules a caller can rely on:
//   - an item ends at a comma outside parentheses and angle brackets; a
//     comment written after that comma on the same line still belongs to
//     the item before it, and the line feed after a comma is part of the
//     separator;
//   - after an "=" (a default value) angle brackets no longer count, so
//     `bool f = a > b` keeps its depth;
//   - a line break inside an item becomes one blank;
//   - string and character literals are opaque: commas, brackets and
//     slashes inside "..." or '...' belong to the literal;
//   - empty items are dropped;
//   - the DX strings are quoted as the DX writer quotes them
//     (kernel/literals.h), so a declaration holding `"` or `\` stays one DX
//     string.
#pragma once

#include <string>
#include <string_view>

struct TZWizParsedList {
    std::string dx;       // one `"decl","comment"` per line
    std::string display;  // one `decl` or `decl\t// comment` per line
    std::string names;    // one name per line, for the items that are named
};

TZWizParsedList ZWizParseList(std::string_view text);
