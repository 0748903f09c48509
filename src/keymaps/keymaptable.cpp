/*
 * Reads keymap tables from text into lists of key entries, and turns keys and commands back into
 * text. KeymapLoadTable finds and reads the file, then KeymapReadTable takes it line by line:
 * KeyEnd cuts off the key, ParseEntryKey decodes it and KeymapParseCommand splits the rest into a
 * function name and arguments. A bad line is recorded in the table's refused list and reading goes
 * on, so a caller can get false together with a table that holds the accepted entries.
 */
#include "keymaps/keymaptable.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iterator>
#include <map>
#include <set>

#include "kernel/pathname.h"
#include "platform/ascii.h"
#include "platform/fileio.h"

namespace {

// Named keys; a single printable character is its own name.
const std::map<std::string, TKitKey>& NamedKeys()
{
    // Built once, on first use. The names must be lower case here, because ParseBracketed lowers a
    // name before it looks it up. Several names may share one code.
    static const std::map<std::string, TKitKey> keys = [] {
        std::map<std::string, TKitKey> named{{"esc", KitKeys::Escape}, {"escape", KitKeys::Escape},
            {"tab", KitKeys::Tab}, {"backspace", KitKeys::Backspace}, {"enter", KitKeys::Return},
            {"insert", KitKeys::Insert}, {"ins", KitKeys::Insert}, {"delete", KitKeys::Delete},
            {"del", KitKeys::Delete}, {"home", KitKeys::Home}, {"end", KitKeys::End}, {"left", KitKeys::Left},
            {"up", KitKeys::Up}, {"right", KitKeys::Right}, {"down", KitKeys::Down}, {"pageup", KitKeys::PageUp},
            {"pagedown", KitKeys::PageDown}, {"space", KitKeys::Space}, {"minus", KitKeys::Char('-')},
            {"mouse_left_down", KitKeys::MouseLeftDown}, {"mouse_left_up", KitKeys::MouseLeftUp},
            {"mouse_left_click", KitKeys::MouseLeftClick}, {"mouse_left_dblclick", KitKeys::MouseLeftDoubleClick},
            {"mouse_right_down", KitKeys::MouseRightDown}, {"mouse_right_up", KitKeys::MouseRightUp},
            {"mouse_right_click", KitKeys::MouseRightClick}, {"mouse_right_dblclick", KitKeys::MouseRightDoubleClick}};
        // Names count from 1 and codes from F1 itself, so "f3" is F1 + 2.
        for (int i = 0; i < KitKeys::FunctionKeyCount; ++i)
            named["f" + std::to_string(i + 1)] = KitKeys::F1 + i;
        return named;
    }();
    return keys;
}

std::string Lower(std::string_view text)
{
    std::string lower(text);
    for (char& c : lower)
        c = static_cast<char>(SceAsciiLower(static_cast<unsigned char>(c)));
    return lower;
}

// A number of the command texts and raw key codes: an optional sign, then
// decimal digits or "0x" and hexadecimal digits, within 32 bits.
bool ReadNumber(std::string_view text, std::int64_t& value)
{
    std::size_t at = 0;
    const bool negative = !text.empty() && (text[0] == '-' || text[0] == '+') && text[0] == '-';
    if (!text.empty() && (text[0] == '-' || text[0] == '+'))
        ++at;
    int base = 10;
    // The prefix counts only when a character follows it: "0x" alone stays decimal and fails at
    // the 'x', while "-0x10" gives -16.
    if (text.size() > at + 2 && text[at] == '0' && (text[at + 1] == 'x' || text[at + 1] == 'X')) {
        base = 16;
        at += 2;
    }
    if (at >= text.size())
        return false;
    std::int64_t number = 0;
    for (; at < text.size(); ++at) {
        const int digit = base == 16 ? SceHexValue(static_cast<unsigned char>(text[at]))
                          : SceAsciiIsDigit(static_cast<unsigned char>(text[at])) ? text[at] - '0'
                                                                                  : -1;
        if (digit < 0)
            return false;
        number = number * base + digit;
        // Testing after each digit keeps the 64-bit number from overflowing, however long the text
        // is.
        if (number > 0xFFFFFFFFLL)
            return false;
    }
    value = negative ? -number : number;
    // Accepted values run from -0x80000000 to 0xFFFFFFFF, so a 32-bit value can be written signed
    // or unsigned.
    return value >= -0x80000000LL;
}

// The key of a name between angle brackets, without them.
bool ParseBracketed(std::string_view body, TKitKey& key)
{
    TKitKey modifiers = 0;
    static const std::pair<const char*, TKitKey> modifierNames[] = {
        {"ctrl-", KitKeys::Ctrl}, {"shift-", KitKeys::Shift}, {"alt-", KitKeys::Alt}, {"keypad-", KitKeys::Keypad}};
    // Strips modifier prefixes in any order and letter case until a pass finds none. A modifier
    // named twice refuses the key.
    for (bool found = true; found;) {
        found = false;
        for (const auto& [name, bit] : modifierNames) {
            const std::size_t length = std::strlen(name);
            // Something must remain after the prefix: in "ctrl--" the last '-' is the key, while
            // "ctrl-" alone is not stripped and then fails as an unknown name.
            if (body.size() > length && Lower(body.substr(0, length)) == name) {
                if (modifiers & bit)
                    return false;
                modifiers |= bit;
                body.remove_prefix(length);
                found = true;
            }
        }
    }
    std::string name;
    // A backslash makes the next character literal, so "\>" is the key '>'. A backslash at the
    // very end stands for itself.
    for (std::size_t i = 0; i < body.size(); ++i)
        name += body[i] == '\\' && i + 1 < body.size() ? body[++i] : body[i];
    TKitKey code = 0;
    // A single printable character is passed on in the case it was written; only longer names are
    // looked up without regard to case.
    if (name.size() == 1 && name[0] > 0x20 && name[0] < 0x7F) {
        code = KitKeys::Char(name[0]);
    } else {
        const auto found = NamedKeys().find(Lower(name));
        if (found == NamedKeys().end())
            return false;
        code = found->second;
    }
    // Shift with Tab arrives as the back-tab key.
    if (code == KitKeys::Tab && (modifiers & KitKeys::Shift))
        code = KitKeys::Backtab;
    // The Shift bit stays set beside the back-tab code. The caller's key is written only here, so
    // a refused name leaves it unchanged.
    key = code | modifiers;
    return true;
}

// The name of a key code without modifiers; empty for none.
std::string NameOfCode(TKitKey code)
{
    if (code == KitKeys::Backtab)
        return "Tab";
    if (code > 0x20 && code < 0x7F) {
        const char c = static_cast<char>(code);
        // Letters are shown in lower case, so the codes of 'A' and 'a' get the same name.
        const std::string letter(1, c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
        // These three have a meaning in the bracket syntax; the backslash lets KeyEnd and
        // ParseBracketed read the name back.
        return c == '<' || c == '>' || c == '\\' ? "\\" + letter : letter;
    }
    // The shortest of a key's names ("Esc" before "escape").
    std::string best;
    // The strict comparison keeps the alphabetically first name when two are equally short.
    for (const auto& [name, key] : NamedKeys())
        if (key == code && (best.empty() || name.size() < best.size()))
            best = name;
    // The names in the map begin with a lower-case letter, so this arithmetic capitalizes them.
    // Lookup ignores case, and the result can still be parsed.
    if (!best.empty())
        best[0] = static_cast<char>(best[0] - 'a' + 'A');
    return best;
}

}  // namespace

// Builds the bracketed name of a key, with modifiers in the fixed order Ctrl, Shift, Alt, Keypad:
// Home with Alt and Ctrl is "<Ctrl-Alt-Home>". A code without a name, whatever its modifiers,
// gives an empty string.
std::string KeymapKeyName(TKitKey key)
{
    std::string name = NameOfCode(key & ~KitKeys::ModifierMask);
    if (name.empty())
        return name;
    // Shift with Tab is the back-tab key itself.
    TKitKey modifiers = key & KitKeys::ModifierMask;
    // NameOfCode calls this code "Tab", so Shift has to be added for the name to differ from plain
    // Tab. With or without its own Shift bit, the key gives the same text.
    if ((key & ~KitKeys::ModifierMask) == KitKeys::Backtab)
        modifiers |= KitKeys::Shift;
    std::string prefix;
    if (modifiers & KitKeys::Ctrl)
        prefix += "Ctrl-";
    if (modifiers & KitKeys::Shift)
        prefix += "Shift-";
    if (modifiers & KitKeys::Alt)
        prefix += "Alt-";
    if (modifiers & KitKeys::Keypad)
        prefix += "Keypad-";
    return "<" + prefix + name + ">";
}

namespace {

// Splits a command text into words; quoted words are kept with their quotes.
bool SplitWords(std::string_view text, std::vector<std::string>& words, std::string& error)
{
    // A line break or another control character (a tab separates words)
    // would not survive a command's text.
    for (std::size_t i = 0; i < text.size(); ++i)
        if (SceAsciiIsControl(static_cast<unsigned char>(text[i])) && text[i] != '\t') {
            // Columns count from 1 within the text passed in; for a table entry that text starts
            // right after the '='.
            error = "a control character at column " + std::to_string(i + 1);
            return false;
        }
    std::size_t at = 0;
    while (at < text.size()) {
        if (SceAsciiIsBlank(static_cast<unsigned char>(text[at]))) {
            ++at;
            continue;
        }
        const char quote = text[at];
        if (quote == '\'' || quote == '"') {
            // Only the same kind of quote closes the word, and there is no escape: a text may hold
            // the other kind but not its own.
            const std::size_t end = text.find(quote, at + 1);
            if (end == std::string_view::npos) {
                error = "unterminated quote at column " + std::to_string(at + 1);
                return false;
            }
            // The quotes stay on so that KeymapParseCommand can tell '42', a string, from 42, a
            // number. They also keep an empty string from becoming an empty word.
            words.emplace_back(text.substr(at, end - at + 1));
            at = end + 1;
            // A closing quote must end the word; otherwise 'a'b would silently become two
            // arguments.
            if (at < text.size() && !SceAsciiIsBlank(static_cast<unsigned char>(text[at]))) {
                error = "a quote is followed by more text at column " + std::to_string(at + 1);
                return false;
            }
            continue;
        }
        std::size_t end = at;
        while (end < text.size() && !SceAsciiIsBlank(static_cast<unsigned char>(text[end]))) {
            if (text[end] == '\'' || text[end] == '"') {
                error = "a quote inside a word at column " + std::to_string(end + 1);
                return false;
            }
            ++end;
        }
        words.emplace_back(text.substr(at, end - at));
        at = end;
    }
    return true;
}

// Returns false so that a caller can report and leave in one statement; a null error drops the
// text.
bool Fail(std::string* error, const std::string& text)
{
    if (error != nullptr)
        *error = text;
    return false;
}

// True for a raw key code of the kit ("#8" read).
bool IsRawKey(TKitKey key)
{
    return key >= KitKeys::Raw(0) && key <= KitKeys::Raw(KitKeys::RawLastCode);
}

// Reads the key part of an entry: a key, a range of raw key codes or the
// typeable keys.
bool ParseEntryKey(std::string_view text, TKeymapEntry& entry, std::string& error)
{
    // Tested before the general key syntax, where this word would be refused as an unknown key. An
    // entry of this kind gets neither key nor last.
    if (Lower(text) == "<typeable>") {
        entry.kind = TKeymapEntry::Typeables;
        return true;
    }
    const std::size_t dots = text.find("..");
    // Only a text starting with '#' can be a range, so dots within a bracketed name stay part of
    // that name. "#10..#20" is split into "#10" and "#20".
    if (!text.empty() && text[0] == '#' && dots != std::string_view::npos) {
        entry.kind = TKeymapEntry::Range;
        const std::string_view first = text.substr(0, dots);
        const std::string_view last = text.substr(dots + 2);
        // A range holds raw key codes only: a named or modified end would
        // span every code between the raw block and the modifier bits.
        if (!KeymapParseKey(first, entry.key) || !IsRawKey(entry.key) || last.empty() || last[0] != '#' ||
            !KeymapParseKey(last, entry.last) || !IsRawKey(entry.last)) {
            error = "a range ends in raw key codes (#0 to #0xFFFF), not " + std::string(text);
            return false;
        }
        if (entry.key > entry.last) {
            error = "a range runs backward: " + std::string(text);
            return false;
        }
        return true;
    }
    entry.kind = TKeymapEntry::Key;
    if (!KeymapParseKey(text, entry.key)) {
        error = "unknown key " + std::string(text);
        return false;
    }
    return true;
}

// The end of an entry's key: after the closing '>' of a key name, or at the
// first blank or '=' of a raw code.
std::size_t KeyEnd(std::string_view line)
{
    // A key that does not start with '<' ends before the '=' or blank: for "#8=cmd" the result is
    // 2. A line starting with '=' gives 0, which ReadEntry refuses.
    if (line.empty() || line[0] != '<') {
        std::size_t end = 0;
        while (end < line.size() && line[end] != '=' && !SceAsciiIsBlank(static_cast<unsigned char>(line[end])))
            ++end;
        return end;
    }
    for (std::size_t i = 1; i < line.size(); ++i) {
        // Skips the escaped character, so the '>' in "<\>>" does not end the name.
        if (line[i] == '\\') {
            ++i;
            continue;
        }
        // A '>' directly after the '<' is the key itself, so "<>>" needs no backslash. After a
        // modifier it does: "<Ctrl-\>>".
        if (line[i] == '>' && i > 1)
            return i + 1;
    }
    // No closing bracket was found; ReadEntry must test for this before it cuts the line.
    return std::string_view::npos;
}

// Narrows the view without copying, so the result is valid only as long as the text it points
// into.
std::string_view Trimmed(std::string_view text)
{
    while (!text.empty() && SceAsciiIsSpace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && SceAsciiIsSpace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    return text;
}

// Reads one entry line into the last list.
bool ReadEntry(std::string_view line, TKeymapEntry& entry, std::string& error)
{
    // Fills only the entry passed in; KeymapReadTable adds it to a list after its own checks. On
    // failure the entry may be partly filled.
    const std::size_t keyEnd = KeyEnd(line);
    if (keyEnd == std::string_view::npos || keyEnd == 0) {
        error = "no key name";
        return false;
    }
    if (!ParseEntryKey(line.substr(0, keyEnd), entry, error))
        return false;
    // Blanks may stand on either side of the '=', but any other text between it and the key
    // refuses the line.
    std::string_view rest = Trimmed(line.substr(keyEnd));
    if (rest.empty() || rest[0] != '=') {
        error = "no '=' after the key";
        return false;
    }
    return KeymapParseCommand(rest.substr(1), entry.call, &error);
}

// The keys bound by one list, as disjoint runs of codes (first, last): a
// range is one run, whatever its width.
class TBoundKeys {
public:
    // Adds the keys of `entry`; false when one of them is bound already.
    bool Add(const TKeymapEntry& entry)
    {
        // Typeable entries are not tracked, so they never clash with a key, a range or one
        // another.
        if (entry.kind == TKeymapEntry::Typeables)
            return true;
        const TKitKey first = entry.key;
        const TKitKey last = entry.kind == TKeymapEntry::Range ? entry.last : entry.key;
        // The runs are disjoint and sorted, so only two neighbours can overlap: the first run that
        // starts after `first`, and the one before it. With 10 to 20 bound, 5 to 12 fails on the
        // former test and 15 on the latter.
        auto next = runs.upper_bound(first);
        if (next != runs.end() && next->first <= last)
            return false;
        if (next != runs.begin() && std::prev(next)->second >= first)
            return false;
        runs.emplace_hint(next, first, last);
        return true;
    }
    void Clear() { runs.clear(); }

private:
    // Maps the first code of each run to its last, both inclusive. Add keeps the runs from
    // overlapping.
    std::map<TKitKey, TKitKey> runs;
};

// The count of keys an entry binds.
long long KeyCount(const TKeymapEntry& entry)
{
    switch (entry.kind) {
    case TKeymapEntry::Typeables:
        // Typeable entries use up nothing of the table's key limit.
        return 0;
    case TKeymapEntry::Range:
        // Both ends are included: #0 to #0xFFFF counts 65536 keys.
        return static_cast<long long>(entry.last) - entry.key + 1;
    case TKeymapEntry::Key:
        break;
    }
    return 1;
}

// The longest table file read.
constexpr std::size_t kMostTableBytes = 4u << 20;

// The longest reason a refused line is given, with the text it quotes.
constexpr std::size_t kLongestReason = 120;

// A reason as a message shows it: control characters of the quoted text as
// '?', cut to a readable length.
std::string Readable(std::string why)
{
    // The dots are part of the limit: 117 bytes of the reason and "..." make 120.
    if (why.size() > kLongestReason)
        why = why.substr(0, kLongestReason - 3) + "...";
    for (char& c : why)
        if (SceAsciiIsControl(static_cast<unsigned char>(c)))
            c = '?';
    return why;
}

}  // namespace

// Counts entries for single keys; ranges and typeable entries add nothing, however many keys they
// cover.
int TKeymapList::BindingCount() const
{
    int count = 0;
    for (const TKeymapEntry& entry : entries)
        count += entry.kind == TKeymapEntry::Key ? 1 : 0;
    return count;
}

// Compares names without regard to ASCII case and returns null when none matches. The pointer
// refers into this table's lists, so it must not be used after they change.
const TKeymapList* TKeymapTable::List(std::string_view name) const
{
    for (const TKeymapList& list : lists)
        if (Lower(list.name) == Lower(name))
            return &list;
    return nullptr;
}

bool KeymapParseKey(std::string_view name, TKitKey& key)
{
    if (name.size() >= 2 && name[0] == '#') {
        std::int64_t code = 0;
        // ReadNumber would accept a sign, so it is refused here first; the code then cannot be
        // negative and only the upper bound is tested.
        if (name[1] == '-' || name[1] == '+' || !ReadNumber(name.substr(1), code) || code > KitKeys::RawLastCode)
            return false;
        key = KitKeys::Raw(static_cast<int>(code));
        return true;
    }
    if (name.size() < 3 || name.front() != '<' || name.back() != '>')
        return false;
    return ParseBracketed(name.substr(1, name.size() - 2), key);
}

// Splits the text into a function name and arguments. The call is emptied first and filled only
// after every word has been read, so a failure leaves it empty. The error may be null.
bool KeymapParseCommand(std::string_view text, TKitCall& call, std::string* error)
{
    call = TKitCall{};
    std::vector<std::string> words;
    std::string why;
    if (!SplitWords(text, words, why))
        return Fail(error, why);
    if (words.empty())
        return Fail(error, "no command");
    if (!KitIsFunctionName(words[0]))
        return Fail(error, "no function name: " + words[0]);
    TKitCall read{words[0], {}};
    for (std::size_t i = 1; i < words.size(); ++i) {
        const std::string& word = words[i];
        std::int64_t number = 0;
        // A quoted word is a string even when it looks like a number. An unquoted word is a number
        // if ReadNumber accepts it, and otherwise a string as it stands.
        if (word[0] == '\'' || word[0] == '"')
            read.args.push_back(TKitArg::Str(word.substr(1, word.size() - 2)));
        else if (ReadNumber(word, number))
            read.args.push_back(TKitArg::Num(static_cast<std::int32_t>(static_cast<std::uint32_t>(number))));
        else
            read.args.push_back(TKitArg::Str(word));
    }
    call = std::move(read);
    return true;
}

// Writes a call in the syntax KeymapParseCommand reads. Strings are quoted even when they are
// plain words, so that the string "42" does not come back as a number. An empty result means that
// an argument cannot be written.
std::string KeymapFormatCommand(const TKitCall& call)
{
    std::string text = call.name;
    for (const TKitArg& arg : call.args) {
        if (arg.kind == TKitArg::Number) {
            text += " " + std::to_string(arg.number);
            continue;
        }
        if (arg.text.find_first_of("\r\n") != std::string::npos)
            return {};
        // Single quotes are preferred and double quotes used when the text holds a single one. A
        // text with both kinds has no spelling, since quotes can't be escaped.
        const char quote = arg.text.find('\'') == std::string::npos ? '\'' : '"';
        if (arg.text.find(quote) != std::string::npos)
            return {};
        text += std::string(" ") + quote + arg.text + quote;
    }
    return text;
}

// Parses a whole table and replaces the caller's even when lines were refused. False means that at
// least one line was refused; the other entries are in the table.
bool KeymapReadTable(std::string_view text, TKeymapTable& table, std::string* error)
{
    TKeymapTable read;
    std::set<std::string> sections;
    // Duplicates are judged within one list, so this is cleared at each new heading, while `keys`
    // adds up over the whole table.
    TBoundKeys bound;
    long long keys = 0;
    // False after a list name that was refused: its entries have no list.
    bool inList = false;
    int number = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view line = Trimmed(text.substr(at, end - at));
        at = end + 1;
        // Counted before blank lines and comments are skipped, so the numbers in messages match
        // the lines of the text.
        ++number;
        const auto refuse = [&](const std::string& why) {
            read.refused.push_back("line " + std::to_string(number) + ": " + Readable(why));
        };
        if (line.empty() || line[0] == ';')
            continue;
        if (line[0] == '[') {
            // Cleared before the heading is checked, so that entries below a refused heading do
            // not end up in the list above it.
            inList = false;
            // The closing bracket is still on the name here: "[ cua ]" gives "cua ]", and the
            // section below is "cua". For "[ ]" only the bracket is left, which the size test
            // refuses.
            const std::string_view name = Trimmed(line.substr(1, line.size() - 1));
            if (line.back() != ']' || line.size() < 3 || name.size() < 2) {
                refuse("a list name in brackets is expected");
                continue;
            }
            const std::string section(Trimmed(name.substr(0, name.size() - 1)));
            // Names are compared in lower case, so "[CUA]" after "[cua]" is refused. The first
            // list of that name stays.
            if (section.empty() || !sections.insert(Lower(section)).second) {
                refuse("the list " + section + " is named twice or is empty");
                continue;
            }
            read.lists.push_back(TKeymapList{section, {}});
            bound.Clear();
            inList = true;
            continue;
        }
        if (!inList) {
            refuse(read.lists.empty() ? "an entry outside a list" : "an entry of a list that was refused");
            continue;
        }
        TKeymapEntry entry;
        std::string why;
        if (!ReadEntry(line, entry, why)) {
            refuse(why);
            continue;
        }
        // Must come before bound.Add, which records the keys: an entry refused for the limit would
        // otherwise block a later one as a duplicate.
        if (keys + KeyCount(entry) > kKeymapMostKeys) {
            refuse("the table binds more than " + std::to_string(kKeymapMostKeys) + " keys");
            continue;
        }
        // The first binding of a key wins. A range that overlaps an earlier entry is refused
        // whole, not trimmed.
        if (!bound.Add(entry)) {
            refuse("a key bound twice in the list " + read.lists.back().name);
            continue;
        }
        keys += KeyCount(entry);
        entry.line = number;
        read.lists.back().entries.push_back(std::move(entry));
    }
    table = std::move(read);
    if (table.refused.empty())
        return true;
    if (error != nullptr)
        *error = KeymapRefusedReport(table);
    return false;
}

// Joins the first refused lines with "; " and gives the rest as a count, so the message stays
// short for a badly broken table. Empty when nothing was refused.
std::string KeymapRefusedReport(const TKeymapTable& table)
{
    std::string report;
    for (std::size_t i = 0; i < table.refused.size() && i < kKeymapReportedLines; ++i)
        report += (i == 0 ? "" : "; ") + table.refused[i];
    if (table.refused.size() > kKeymapReportedLines) {
        const std::size_t more = table.refused.size() - kKeymapReportedLines;
        report += "; and " + std::to_string(more) + (more == 1 ? " more line refused" : " more lines refused");
    }
    return report;
}

// A file in the user's folder takes the place of the system one; the two are not merged. The
// system path is returned without testing that the file exists, so a missing table shows up when
// it is opened.
std::string KeymapTablePath(const std::string& fileName)
{
    TPathname dir;
    if (SceGetUserDir(dir, 0) && dir.AddFile(fileName.c_str()) && access(dir.Path(), F_OK) == 0)
        return dir.Path();
    if (!SceGetSystemDir(dir) || !dir.AddFile(fileName.c_str()))
        return {};
    return dir.Path();
}

// Empties the table first, so it stays empty when the file can't be found or opened or is too
// long. When only some lines are refused, it returns false but the table keeps the accepted
// entries.
bool KeymapLoadTable(const std::string& fileName, TKeymapTable& table, std::string* error)
{
    table = TKeymapTable{};
    const std::string path = KeymapTablePath(fileName);
    if (path.empty())
        return Fail(error, "no folder for " + fileName);
    const int fd = SceOpenRegularFile(path.c_str());
    if (fd < 0)
        return Fail(error, "can't read " + path + ": " + std::strerror(errno));
    std::string text;
    char chunk[16384];
    for (;;) {
        const ssize_t got = read(fd, chunk, sizeof chunk);
        // A read interrupted by a signal is repeated, not taken as the end.
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        text.append(chunk, static_cast<std::size_t>(got));
        // Checked after each chunk, so at most one chunk beyond the limit is ever held in memory.
        if (text.size() > kMostTableBytes) {
            close(fd);
            return Fail(error, path + " refused, longer than " + std::to_string(kMostTableBytes) + " bytes");
        }
    }
    close(fd);
    std::string why;
    if (!KeymapReadTable(text, table, &why))
        return Fail(error, path + " lines refused, " + why);
    return true;
}

// Puts the value in place of one conversion and returns the text unchanged if it has none. The
// list order decides, not the position: in "%d of %s" the "%s" is filled and "%d" stays. The value
// is inserted as it is, so a '%' in it has no effect.
std::string KeymapMessageFill(std::string text, const std::string& value)
{
    for (const char* conversion : {"%s", "%ld", "%d", "%u"}) {
        const std::size_t at = text.find(conversion);
        if (at != std::string::npos)
            return text.replace(at, std::char_traits<char>::length(conversion), value);
    }
    return text;
}
