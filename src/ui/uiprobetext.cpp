// The probe's protocol as text (ui/uiprobe.h): request lines, record lines,
// escapes. No Qt here, so that the probe's clients and its fuzz target use
// the same reader as the probe itself.
#include "ui/uiprobe.h"

#include <algorithm>
#include <charconv>
#include <cstring>

// Defined here, out of line, so that the class has one home for its virtual table, which the
// dynamic_cast to it relies on.
IProbeItems::~IProbeItems() = default;

// Takes one line per call and leaves the bytes after it in `pending`, so a caller that got several
// requests at once calls again until the result is no longer Line.
TProbeLineResult ProbeTakeLine(std::string& pending, std::string& line)
{
    // One byte more than the limit, to leave room for the line feed: a line of 4096 bytes has its
    // feed at index 4096 and still passes. A longer line is refused even when its feed has already
    // come, because the search stops before it.
    const std::size_t looked = std::min(pending.size(), kProbeMaxLine + 1);
    const void* feed = std::memchr(pending.data(), '\n', looked);
    if (feed == nullptr)
        return pending.size() > kProbeMaxLine ? TProbeLineResult::TooLong : TProbeLineResult::NeedMore;
    const auto length = static_cast<std::size_t>(static_cast<const char*>(feed) - pending.data());
    line.assign(pending, 0, length);
    pending.erase(0, length + 1);
    return TProbeLineResult::Line;
}

namespace {

struct TVerbName {
    TProbeVerb verb;
    const char* name;
};
// Read in both directions, by VerbName to write and by ParseProbeRequest to read. A verb without a
// row here would be written as an empty word and refused as unknown.
constexpr TVerbName kVerbs[] = {
    {TProbeVerb::Windows, "windows"},
    {TProbeVerb::Controls, "controls"},
    {TProbeVerb::Items, "items"},
    {TProbeVerb::Focus, "focus"},
    {TProbeVerb::Input, "input"},
    {TProbeVerb::Commands, "commands"},
    {TProbeVerb::WaitInput, "wait-input"},
    {TProbeVerb::WaitWindow, "wait-window"},
    {TProbeVerb::WaitModal, "wait-modal"},
};

const char* VerbName(TProbeVerb verb)
{
    for (const TVerbName& v : kVerbs)
        if (v.verb == verb)
            return v.name;
    return "";
}

// The words of `text` split at single spaces; an empty word (two spaces, a
// space at either end) makes the split fail.
bool SplitWords(const std::string& text, std::vector<std::string>& words)
{
    // Success means at least one word and none empty, which lets ParseArguments subtract one from
    // the count. An empty line gives one empty word and fails, as does "items 5 " for the blank at
    // its end.
    words.clear();
    std::size_t start = 0;
    for (;;) {
        const std::size_t space = text.find(' ', start);
        words.push_back(text.substr(start, space == std::string::npos ? std::string::npos : space - start));
        if (words.back().empty())
            return false;
        if (space == std::string::npos)
            return true;
        start = space + 1;
    }
}

// Digits only: no sign, no blank, no base prefix.
template <typename T> bool ParseDigits(const std::string& text, T& value)
{
    // The digits are checked first because from_chars alone would take a minus sign for a signed
    // type. A number too big for T fails below with a range error, so 4294967296 is no window id.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

// A control id (decimal, maybe negative) or a widget's ref (0x and hex digits).
bool IsOwner(const std::string& text)
{
    // 18 characters are "0x" and 16 hex digits, a 64-bit value; the digits must be lower case. A
    // bare "0x" falls through to the decimal check and fails there.
    if (text.size() > 2 && text.compare(0, 2, "0x") == 0)
        return text.size() <= 18 && text.find_first_not_of("0123456789abcdef", 2) == std::string::npos;
    int id = 0;
    // ParseDigits takes no sign, so one leading minus is cut off first. A lone "-" is kept whole
    // and fails as a non-digit.
    return ParseDigits(text.substr(text.size() > 1 && text[0] == '-' ? 1 : 0), id);
}

// Expects words[0] to be the name of request.verb. The words after it are checked for number and
// form and stored in the fields of that verb.
bool ParseArguments(TProbeRequest& request, const std::vector<std::string>& words, std::string& why)
{
    const std::size_t arguments = words.size() - 1;
    switch (request.verb) {
    case TProbeVerb::Windows:
    case TProbeVerb::Focus:
    case TProbeVerb::Input:
    case TProbeVerb::Commands:
        if (arguments == 0)
            return true;
        why = std::string(words[0]) + " takes no argument";
        return false;
    case TProbeVerb::Controls:
    case TProbeVerb::Items:
    case TProbeVerb::WaitModal:
        // The count is tested before words[1] is read, so a request without arguments never
        // reaches past the end of the words.
        if (arguments < 1 || arguments > (request.verb == TProbeVerb::Items ? 2u : 1u) ||
            !ParseDigits(words[1], request.window)) {
            why = words[0] +
                  (request.verb == TProbeVerb::Items ? " takes a window id and maybe an owner" : " takes a window id");
            return false;
        }
        // Only `items` gets here with two arguments; the check above has refused them for the
        // other verbs.
        if (arguments == 2) {
            if (!IsOwner(words[2])) {
                why = "an owner is a control id or a ref";
                return false;
            }
            request.owner = words[2];
        }
        return true;
    case TProbeVerb::WaitInput:
        if (arguments == 1 && ParseDigits(words[1], request.count))
            return true;
        why = "wait-input takes a count";
        return false;
    case TProbeVerb::WaitWindow:
        // ParseProbeRequest answers this verb itself, since its pattern is not made of words.
        break;
    }
    return false;
}

}  // namespace

bool ParseProbeRequest(const std::string& line, TProbeRequest& request, std::string& why)
{
    // Clears what an earlier request left. After a failure the request may be half filled: "items
    // 5 x" leaves the verb and window 5 set, so use it only on true.
    request = TProbeRequest();
    const std::string waitWindow = "wait-window ";
    // Tested before the split, because a pattern may hold blanks, also several in a row, which
    // SplitWords would refuse.
    if (line.compare(0, waitWindow.size(), waitWindow) == 0) {
        request.verb = TProbeVerb::WaitWindow;
        request.pattern = line.substr(waitWindow.size());
        return true;
    }
    std::vector<std::string> words;
    if (!SplitWords(line, words)) {
        why = "words are separated by single spaces";
        return false;
    }
    for (const TVerbName& v : kVerbs) {
        if (words[0] == v.name) {
            request.verb = v.verb;
            // Reached only by the bare word: with a blank after it the line was taken above, even
            // if the pattern is then empty.
            if (request.verb == TProbeVerb::WaitWindow) {
                why = "wait-window takes a pattern";
                return false;
            }
            return ParseArguments(request, words, why);
        }
    }
    why = "unknown request";
    return false;
}

// Checks nothing and drops the fields its verb does not use. To be read back as the same request,
// the owner must be one IsOwner accepts and the pattern must hold no line feed.
std::string FormatProbeRequest(const TProbeRequest& request)
{
    std::string line = VerbName(request.verb);
    switch (request.verb) {
    case TProbeVerb::Controls:
    case TProbeVerb::Items:
    case TProbeVerb::WaitModal:
        line += " " + std::to_string(request.window);
        if (request.verb == TProbeVerb::Items && !request.owner.empty())
            line += " " + request.owner;
        break;
    case TProbeVerb::WaitInput:
        line += " " + std::to_string(request.count);
        break;
    case TProbeVerb::WaitWindow:
        line += " " + request.pattern;
        break;
    default:
        break;
    }
    return line;
}

TProbeRecord& TProbeRecord::Text(const char* name, const std::string& value)
{
    // Appends without looking for the same name; of two equal names Find returns the first. The
    // value is kept raw, as FormatProbeRecord escapes it.
    fields.emplace_back(name, value);
    return *this;
}

TProbeRecord& TProbeRecord::Number(const char* name, long long value)
{
    return Text(name, std::to_string(value));
}

TProbeRecord& TProbeRecord::Flag(const char* name, bool value)
{
    return Text(name, value ? "1" : "0");
}

TProbeRecord& TProbeRecord::Rect(const char* name, const TProbeRect& value)
{
    return Text(name, FormatProbeRect(value));
}

// The pointer leads into `fields`, so it is good only until the fields change or the record goes.
const std::string* TProbeRecord::Find(const std::string& name) const
{
    for (const auto& [key, value] : fields)
        if (key == name)
            return &value;
    return nullptr;
}

long long TProbeRecord::NumberOf(const std::string& name, long long fallback) const
{
    const std::string* text = Find(name);
    long long value = 0;
    if (text == nullptr)
        return fallback;
    // The whole text must be the number: "12px" gives the fallback. Unlike ParseDigits this takes
    // a minus sign, which control ids and coordinates may have.
    const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value);
    return error == std::errc() && end == text->data() + text->size() ? value : fallback;
}

bool TProbeRecord::FlagOf(const std::string& name, bool fallback) const
{
    const std::string* text = Find(name);
    if (text == nullptr || (*text != "0" && *text != "1"))
        return fallback;
    return *text == "1";
}

// A missing or malformed field reads as 0,0,0,0, the same as a real empty rectangle; Find tells
// the two apart.
TProbeRect TProbeRecord::RectOf(const std::string& name) const
{
    TProbeRect rect;
    const std::string* text = Find(name);
    if (text == nullptr || !ParseProbeRect(*text, rect))
        return TProbeRect();
    return rect;
}

// Leaves no raw tab or line feed in a value, so these can separate fields and records. An equals
// sign needs no escape, since the reader splits a field at its first one.
std::string ProbeEscape(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// `out` is emptied before `text` is read, so the two must be different strings. On false it holds
// the part decoded so far.
bool ProbeUnescape(const std::string& text, std::string& out)
{
    out.clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        // Steps to the character after the backslash; a backslash that ends the text has none and
        // fails.
        if (++i == text.size())
            return false;
        switch (text[i]) {
        case '\\':
            out += '\\';
            break;
        case 't':
            out += '\t';
            break;
        case 'n':
            out += '\n';
            break;
        case 'r':
            out += '\r';
            break;
        default:
            return false;
        }
    }
    return true;
}

// Only values are escaped. The kind and the field names go out as they are, so they must hold no
// tab, line feed, backslash or equals sign.
std::string FormatProbeRecord(const TProbeRecord& record)
{
    std::string line = record.kind;
    for (const auto& [name, value] : record.fields)
        line += "\t" + name + "=" + ProbeEscape(value);
    return line + "\n";
}

bool ParseProbeRecord(const std::string& line, TProbeRecord& record)
{
    record = TProbeRecord();
    std::size_t start = line.find('\t');
    record.kind = line.substr(0, start);
    if (record.kind.empty() || record.kind.find_first_of("=\\\n") != std::string::npos)
        return false;
    // `start` is the tab before the current field. In "input\tcount=3" it is 5 and no tab follows,
    // so the field is the rest, "count=3". A tab at the end of the line gives an empty field,
    // which fails.
    while (start != std::string::npos) {
        const std::size_t next = line.find('\t', start + 1);
        const std::string field =
            line.substr(start + 1, next == std::string::npos ? std::string::npos : next - start - 1);
        const std::size_t equals = field.find('=');
        std::string value;
        // Backslashes and line feeds are refused only before the equals sign, in the name; npos is
        // greater than any position, so a clean name passes. A value may hold further equals
        // signs: "title=a=b" has the value "a=b".
        if (equals == 0 || equals == std::string::npos || field.find_first_of("\\\n") < equals ||
            !ProbeUnescape(field.substr(equals + 1), value))
            return false;
        record.fields.emplace_back(field.substr(0, equals), std::move(value));
        start = next;
    }
    return true;
}

std::string FormatProbeRect(const TProbeRect& rect)
{
    return std::to_string(rect.x) + "," + std::to_string(rect.y) + "," + std::to_string(rect.width) + "," +
           std::to_string(rect.height);
}

bool ParseProbeRect(const std::string& text, TProbeRect& rect)
{
    TProbeRect read;
    // The same order as FormatProbeRect writes.
    int* parts[] = {&read.x, &read.y, &read.width, &read.height};
    const char* at = text.data();
    const char* end = at + text.size();
    for (int* part : parts) {
        // Each number but the first needs a comma before it; the end is tested before the
        // character is read.
        if (part != parts[0] && (at == end || *at++ != ','))
            return false;
        const auto [next, error] = std::from_chars(at, end, *part);
        if (error != std::errc())
            return false;
        at = next;
    }
    // Refuses anything after the fourth number, as in "1,2,3,4,5". `rect` is written only after
    // this, so a failure leaves it as it was.
    if (at != end)
        return false;
    rect = read;
    return true;
}
