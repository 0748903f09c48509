// The CUA module's search and translate commands (keymaps/cua.h). The
// prompts are those of a search with regular expressions off, so the
// patterns are plain text. The last pattern, replacement and direction stay for the
// commands that search or translate again.
#include <string>

#include "keymaps/cua.h"

namespace {

using TArgs = std::vector<TKitArg>;

constexpr int MSG_NOT_FOUND = 0x102F;
constexpr int MSG_SEARCH_FORWARD = 0x1032;
constexpr int MSG_SEARCH_BACKWARD = 0x1033;
constexpr int MSG_NO_PATTERN = 0x1034;
constexpr int MSG_TRANSLATED_ONE = 0x1035;
constexpr int MSG_TRANSLATED = 0x1036;
constexpr int MSG_PATTERN_NOT_FOUND = 0x1037;
constexpr int MSG_PATTERN_FORWARD = 0x1038;
constexpr int MSG_PATTERN_BACKWARD = 0x1039;
constexpr int MSG_REPLACEMENT = 0x103C;
constexpr const char* kSearchHistory = "SEARCH";
constexpr const char* kReplaceHistory = "REPLACE";

// What the last search or translation looked for.
struct TLastSearch {
    std::string pattern;
    std::string replacement;
    bool forward = true;
};

TLastSearch& Last()
{
    static TLastSearch last;
    return last;
}

// Asks with a message of the table; false when the user cancelled.
bool Ask(int message, const char* history, std::string& answer)
{
    return KitApi().MsgPrompt(CuaMessageText(message).c_str(), history, answer) != 0;
}

// Searches for the last pattern in the last direction.
int SearchAgain(const TArgs& = {})
{
    if (!CuaWindowReady())
        return 0;
    TKitApi& kit = KitApi();
    if (Last().pattern.empty()) {
        CuaMessage(MSG_NO_PATTERN);
        return 0;
    }
    kit.MarkRemoveSel();
    // The prompts say regular expressions are off; case follows the kit.
    const std::uint32_t flags = (kit.SrchQFlags() & KIT_SEARCH_IGNORE_CASE) | (Last().forward ? KIT_SEARCH_FORWARD : 0);
    if (kit.SrchFind(Last().pattern, flags))
        return 1;
    CuaMessage(MSG_NOT_FOUND);
    return 0;
}

int Search(bool forward)
{
    if (!CuaWindowReady())
        return 0;
    std::string pattern;
    if (!Ask(forward ? MSG_SEARCH_FORWARD : MSG_SEARCH_BACKWARD, kSearchHistory, pattern))
        return 0;
    if (pattern.empty()) {
        CuaMessage(MSG_NO_PATTERN);
        return 0;
    }
    Last().pattern = pattern;
    Last().forward = forward;
    return SearchAgain();
}

// Replaces the last pattern within the selection, else from the cursor to
// the buffer's end (forward) or from its start to the cursor, and says how
// many it replaced.
int TranslateAgain(const TArgs& = {})
{
    if (!CuaWindowReady() || !CuaMayModify())
        return 0;
    TKitApi& kit = KitApi();
    if (Last().pattern.empty()) {
        CuaMessage(MSG_NO_PATTERN);
        return 0;
    }
    const int last = kit.BufQLineCount();
    int firstLine = 1, firstColumn = 1;
    int lastLine = last, lastColumn = static_cast<int>(kit.BufQLineText(last).size()) + 1;
    if (kit.SelQMode() != TKitSelection::None) {
        kit.SelQBounds(firstLine, firstColumn, lastLine, lastColumn);
        if (kit.SelQMode() == TKitSelection::Line) {
            firstColumn = 1;
            lastColumn = static_cast<int>(kit.BufQLineText(lastLine).size()) + 1;
        }
        kit.MarkRemoveSel();
    } else if (Last().forward) {
        firstLine = kit.BufQCurrentLine();
        firstColumn = kit.BufQCurrentCol();
    } else {
        lastLine = kit.BufQCurrentLine();
        lastColumn = kit.BufQCurrentCol();
    }
    const int count =
        kit.SrchTranslate(Last().pattern, Last().replacement, firstLine, firstColumn, lastLine, lastColumn);
    if (count == 0) {
        CuaMessage(MSG_PATTERN_NOT_FOUND);
        return 0;
    }
    kit.MsgMessage(CuaMessageWith(count == 1 ? MSG_TRANSLATED_ONE : MSG_TRANSLATED, std::to_string(count)).c_str());
    return 1;
}

int Translate(bool forward)
{
    if (!CuaWindowReady())
        return 0;
    std::string pattern, replacement;
    if (!Ask(forward ? MSG_PATTERN_FORWARD : MSG_PATTERN_BACKWARD, kSearchHistory, pattern))
        return 0;
    if (pattern.empty()) {
        CuaMessage(MSG_NO_PATTERN);
        return 0;
    }
    if (!Ask(MSG_REPLACEMENT, kReplaceHistory, replacement))
        return 0;
    Last() = TLastSearch{pattern, replacement, forward};
    return TranslateAgain();
}

}  // namespace

void CuaAddSearchExports(std::vector<TCuaExport>& exports)
{
    const TCuaExport commands[] = {
        {"int CUA_search", [](const TArgs&) { return Search(true); }},
        {"int CUA_search_fwd", [](const TArgs&) { return Search(true); }},
        {"int CUA_search_back", [](const TArgs&) { return Search(false); }},
        {"int CUA_search_again", SearchAgain},
        {"int CUA_search_again_buf", SearchAgain},
        {"int CUA_translate", [](const TArgs&) { return Translate(true); }},
        {"int CUA_translate_fwd", [](const TArgs&) { return Translate(true); }},
        {"int CUA_translate_back", [](const TArgs&) { return Translate(false); }},
        {"int CUA_translate_again", TranslateAgain},
    };
    exports.insert(exports.end(), std::begin(commands), std::end(commands));
}

void CuaForgetSearch()
{
    Last() = TLastSearch{};
}
