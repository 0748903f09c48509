// The keymap table files: the binding lists of a keymap module as data.
//
// A table is an INI-like text: a section per list ("[Common]"), then the
// list's entries in order, one a line, each a key and a command text:
//
//     <Ctrl-Shift-F10> = MenuCmnd 'Project' 'Compile'
//     #8 = CUA_backspace                  ; a raw key code of the kit
//     #0x530..#0x539 = BufInsertChar      ; every code of a range
//     <typeable> = CUA_self_insert        ; every key that types a character
//
// A key name is modifiers (Ctrl, Shift, Alt, Keypad) and a key, joined by
// '-' in angle brackets, any case: a named key (up, Pagedown, F10, Enter,
// Minus, mouse_left_down...) or one printable character ('\' escapes one:
// `<Ctrl-\>>`). A command text is a function name and its arguments,
// separated by blanks: bare words, numbers (decimal or 0x hexadecimal,
// within 32 bits) and texts in single or double quotes, which run to the
// same quote with no escapes. Nothing is evaluated. Lines that begin with
// ';' and blank lines are skipped; LF and CRLF are read.
//
// The system directory holds the shipped table; a copy of the same name in
// the per-user folder replaces it whole.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "editkit/funccall.h"
#include "editkit/kitkeys.h"

struct TKeymapEntry {
    enum Kind { Key, Range, Typeables };
    Kind kind = Key;
    TKitKey key = 0;
    // The last key of a range: both ends are raw key codes.
    TKitKey last = 0;
    TKitCall call;
    int line = 0;
};

struct TKeymapList {
    std::string name;
    std::vector<TKeymapEntry> entries;
    // The entries of single keys.
    int BindingCount() const;
};

struct TKeymapTable {
    std::vector<TKeymapList> lists;
    // The lines that were not read, each "line N: why", in order.
    std::vector<std::string> refused;
    // The list of a name (any case); null when the table has none.
    const TKeymapList* List(std::string_view name) const;
};

// The most keys the entries of one table may bind, over all its lists.
constexpr long long kKeymapMostKeys = 1LL << 20;

// Reads a table; false when a line is not exactly this shape (an unknown
// key name, a key twice in one list, a range with an end that is not a raw
// key code, an unterminated quote, a line outside a list, a key beyond the
// table's most keys...). A refused line is left out and named in
// `table.refused`, and the lines after it are read: the table holds every
// line that was right. `error` (when given) gets `KeymapRefusedReport`.
// A refused list name leaves its entries out too, each named.
bool KeymapReadTable(std::string_view text, TKeymapTable& table, std::string* error = nullptr);

// The refused lines of a table in one text for a message: the first
// `kKeymapReportedLines`, each with why, then the count of the rest; empty
// when none was refused.
inline constexpr std::size_t kKeymapReportedLines = 8;
std::string KeymapRefusedReport(const TKeymapTable& table);

// Reads one key name with its angle brackets ("<Ctrl-Shift-F10>") or a raw
// key code ("#8", "#0x1008").
bool KeymapParseKey(std::string_view name, TKitKey& key);

// The name of a key as a table writes it ("<Ctrl-Shift-F10>", "<Alt-a>"
// for a letter, which reads back as the same key); empty for a key without
// a name (a raw key code, a code outside the kit's keys).
std::string KeymapKeyName(TKitKey key);

// A text of a keymap module's message table with its one conversion (%s,
// %ld, %d or %u, the first found in that order) replaced by `value`.
std::string KeymapMessageFill(std::string text, const std::string& value);

// Reads one command text; false with `error` (when given) for a malformed
// one.
bool KeymapParseCommand(std::string_view text, TKitCall& call, std::string* error = nullptr);

// The command text that reads back as `call` (texts always quoted); empty
// for a text that holds both kinds of quote, or a line break.
std::string KeymapFormatCommand(const TKitCall& call);

// The path of a table file: the per-user folder's copy when there is one,
// else the system directory's; empty when neither folder is known.
std::string KeymapTablePath(const std::string& fileName);

// Reads the table file `fileName` (KeymapTablePath); false with `error`
// naming the file when it cannot be read (the table is empty then) or a
// line of it is refused (the table holds the lines read).
bool KeymapLoadTable(const std::string& fileName, TKeymapTable& table, std::string* error = nullptr);
