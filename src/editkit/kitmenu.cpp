/*
 * Turns a menu file's text into a map from command id to call text and help. KitReadMenu cuts the
 * text into lines and hands those that are neither blank nor comments to ReadLine, which takes the
 * id and the help off the front and treats the remainder as the call. The call is parsed only to
 * check it; the map keeps its text. The first malformed line empties the map and ends the reading.
 */
#include "editkit/kitmenu.h"

#include "editkit/funccall.h"
#include "platform/ascii.h"

namespace {

constexpr std::int32_t kHelpMax = 0x7FFFFFFF;

// The next field up to a blank; the rest stays in `text`.
std::string_view TakeField(std::string_view& text)
{
    // A line that has run out gives an empty field, which ReadDecimal refuses, so a missing id or
    // help is an error.
    text = SceAsciiTrimBlanks(text);
    std::size_t end = 0;
    while (end < text.size() && !SceAsciiIsBlank(text[end]))
        ++end;
    std::string_view field = text.substr(0, end);
    text.remove_prefix(end);
    return field;
}

// Decimal digits only, at most `max`.
bool ReadDecimal(std::string_view field, std::int32_t max, std::int32_t& value)
{
    if (field.empty())
        return false;
    std::int64_t number = 0;
    for (char c : field) {
        if (c < '0' || c > '9')
            return false;
        // The limit is tested after each digit, so the number is at most `max` before this step
        // and cannot overflow 64 bits, however long the field.
        number = number * 10 + (c - '0');
        if (number > max)
            return false;
    }
    value = static_cast<std::int32_t>(number);
    return true;
}

// Reads one line that is not a comment; an empty text on success, else what
// is wrong with it.
std::string ReadLine(std::string_view line, TKitMenu& menu)
{
    std::int32_t id = 0;
    if (!ReadDecimal(TakeField(line), ID_KIT_MENU_LAST, id) || id < static_cast<std::int32_t>(ID_KIT_MENU_FIRST))
        return "no command id from " + std::to_string(ID_KIT_MENU_FIRST) + " to " + std::to_string(ID_KIT_MENU_LAST);
    if (menu.count(id) != 0)
        return "command " + std::to_string(id) + " given twice";
    const std::string_view helpField = TakeField(line);
    TKitMenuEntry entry;
    if (helpField == "-")
        entry.help = id;
    else if (!ReadDecimal(helpField, kHelpMax, entry.help))
        return "no help (\"-\" or a number)";
    const std::string_view call = SceAsciiTrimBlanks(line);
    TKitCall parsed;
    std::string why;
    if (!KitParseCall(call, parsed, &why))
        return "no call text (" + why + ")";
    entry.call = std::string(call);
    menu[id] = std::move(entry);
    return {};
}

}  // namespace

bool KitReadMenu(std::string_view text, TKitMenu& menu, std::string* error)
{
    menu.clear();
    int number = 0;
    while (!text.empty()) {
        ++number;
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // Drops the newline with the line; a last line without one empties the text, which ends
        // the loop.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        line = SceAsciiTrimBlanks(line);
        if (line.empty() || line.front() == ';' || line.front() == '#')
            continue;
        const std::string why = ReadLine(line, menu);
        if (!why.empty()) {
            menu.clear();
            if (error != nullptr)
                *error = "line " + std::to_string(number) + ": " + why;
            return false;
        }
    }
    return true;
}
