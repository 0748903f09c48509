// The Brief module's searches, translations, flag toggles and the next-word
// search (keymaps/brief/brief.h). The repeat flags of searches and of
// translations are kept here, beside the kit's search flags.
#include "keymaps/brief/brief.h"

namespace {

using TArgs = std::vector<TKitArg>;

constexpr int MSG_NO_SEARCH_STRING = 0x1008;
constexpr int MSG_STRING_NOT_FOUND = 0x1009;
constexpr int MSG_PATTERN_NOT_FOUND = 0x100a;
// The four prompts must keep this order, since PromptOf works out the id from the flags.
constexpr int MSG_SEARCH_PROMPT = 0x100c;  // then backward, regex forward, regex backward
constexpr int MSG_TRANSLATE_PROMPT = 0x1010;
constexpr int MSG_REPLACEMENT = 0x1014;
constexpr int MSG_ONE_CHANGED = 0x1015;
constexpr int MSG_CHANGED = 0x1016;
constexpr int MSG_CASE_OFF = 0x1006;
constexpr int MSG_CASE_ON = 0x1007;
constexpr int MSG_REGEX_ON = 0x1048;
constexpr int MSG_REGEX_OFF = 0x1049;
constexpr int MSG_NO_PREVIOUS_SEARCH = 0x104c;
constexpr int MSG_NO_PREVIOUS_REPLACEMENT = 0x104d;

// The repeat flags: of the last search, and of the last translation.
struct TRepeatFlags {
    // Set by a new search, changed by the flag toggles and read by SearchAgain.
    std::uint32_t search = 0;
    std::uint32_t translation = 0;
};
TRepeatFlags& Repeat()
{
    static TRepeatFlags flags;
    return flags;
}

// The prompt of a search or translation family for the flags.
int PromptOf(int first, std::uint32_t flags)
{
    const bool forward = (flags & KIT_SEARCH_FORWARD) != 0;
    const bool regex = (flags & KIT_SEARCH_REGEX) != 0;
    // The regex prompts lie 2 further on and the backward ones 1 further on. A backward regex
    // search gives 0x100c + 2 + 1 = 0x100f.
    return first + (regex ? 2 : 0) + (forward ? 0 : 1);
}

// An empty pattern means that the user is asked for one. A cancelled prompt ends quietly, while an
// empty answer is told in a message. The result is 1 when the pattern is found.
int Search(std::uint32_t flags, std::string pattern, bool again)
{
    TKitApi& kit = KitApi();
    if (pattern.empty()) {
        std::string answer;
        if (!kit.MsgPrompt(BriefMessageText(PromptOf(MSG_SEARCH_PROMPT, flags)).c_str(), "SEARCH", answer))
            return 0;
        if (answer.empty()) {
            BriefMessage(MSG_NO_SEARCH_STRING);
            return 0;
        }
        pattern = answer;
    }
    // Stored before the search runs, so a search that finds nothing can still be repeated with its
    // own flags. A repeat has its flags from there already.
    if (!again)
        Repeat().search = flags;
    const int line = kit.BufQCurrentLine();
    const int column = kit.BufQCurrentCol();
    if (kit.SrchFind(pattern, flags))
        return 1;
    // A failed search leaves the cursor where it was before.
    kit.MovToPos(line, column);
    BriefMessage(MSG_STRING_NOT_FOUND);
    return 0;
}

// Takes the pattern from the history of the "SEARCH" prompt, which Translate shares, so the last
// translation pattern can be searched for as well. The flags come from the last search.
int SearchAgain()
{
    std::string pattern;
    if (!KitApi().StartupLastHistory("SEARCH", pattern) || pattern.empty()) {
        BriefMessage(MSG_NO_PREVIOUS_SEARCH);
        return 0;
    }
    return Search(Repeat().search, pattern, true);
}

// Replaces the pattern from the cursor on (forward) or up to it, or within
// the selection, and says how many places changed.
int TranslateRun(const std::string& pattern, const std::string& replacement, std::uint32_t flags, bool again)
{
    TKitApi& kit = KitApi();
    const int line = kit.BufQCurrentLine();
    const int column = kit.BufQCurrentCol();
    int firstLine = line, firstColumn = column;
    const int lastLine = kit.BufQLineCount();
    int toLine = lastLine, toColumn = static_cast<int>(kit.BufQLineText(lastLine).size()) + 1;
    if (kit.SelQMode() != TKitSelection::None) {
        kit.SelQBounds(firstLine, firstColumn, toLine, toColumn);
    } else if (!(flags & KIT_SEARCH_FORWARD)) {
        firstLine = 1;
        firstColumn = 1;
        toLine = line;
        toColumn = column;
    }
    const int changed = kit.SrchTranslate(pattern, replacement, firstLine, firstColumn, toLine, toColumn);
    if (!again)
        Repeat().translation = flags;
    // Zero places changed and a negative result are treated alike: the cursor goes back and the
    // pattern is reported as not found.
    if (changed <= 0) {
        kit.MovToPos(line, column);
        BriefMessage(MSG_PATTERN_NOT_FOUND);
        return 0;
    }
    // Both messages are filled with the number; a count of 1 has a message of its own.
    kit.MsgMessage(BriefMessageWith(changed == 1 ? MSG_ONE_CHANGED : MSG_CHANGED, std::to_string(changed)).c_str());
    return 1;
}

int Translate(std::uint32_t flags)
{
    // Checked before the prompts, so nobody types a pattern for a buffer that cannot be changed.
    if (!BriefWindowReady() || !BriefMayModify())
        return 0;
    TKitApi& kit = KitApi();
    std::string pattern, replacement;
    if (!kit.MsgPrompt(BriefMessageText(PromptOf(MSG_TRANSLATE_PROMPT, flags)).c_str(), "SEARCH", pattern))
        return 0;
    if (!kit.MsgPrompt(BriefMessageText(MSG_REPLACEMENT).c_str(), "REPLACE", replacement))
        return 0;
    return TranslateRun(pattern, replacement, flags, false);
}

int TranslateAgain()
{
    if (!BriefWindowReady() || !BriefMayModify())
        return 0;
    TKitApi& kit = KitApi();
    std::string pattern, replacement;
    // Both histories are needed. If either is missing, nothing is replaced.
    if (!kit.StartupLastHistory("SEARCH", pattern) || !kit.StartupLastHistory("REPLACE", replacement)) {
        BriefMessage(MSG_NO_PREVIOUS_REPLACEMENT);
        return 0;
    }
    return TranslateRun(pattern, replacement, Repeat().translation, true);
}

// Toggles a bit of the search flags and of both repeat flags; true when it
// is now set.
bool ToggleSearchFlag(std::uint32_t bit)
{
    TKitApi& kit = KitApi();
    // The kit's flags alone decide the new state. Both repeat flags are then set to it rather than
    // flipped, so all three agree on this bit even if they differed before.
    const bool set = !(kit.SrchQFlags() & bit);
    const auto apply = [&](std::uint32_t flags) { return set ? flags | bit : flags & ~bit; };
    kit.SrchSetFlags(apply(kit.SrchQFlags()));
    Repeat().search = apply(Repeat().search);
    Repeat().translation = apply(Repeat().translation);
    return set;
}

// The flags of the next-word search: forward, regular expressions.
constexpr std::uint32_t kNextWordFlags = 0x12;

int NextWord(const TArgs& args)
{
    TKitApi& kit = KitApi();
    const int flag = !args.empty() && args[0].kind == TKitArg::Number ? args[0].number : 0;
    const std::string wordChars = kit.StartupWordChars();
    // From beyond a line's text the search starts on its last character.
    const int line = kit.BufQCurrentLine();
    // One column past the last character. For "abc" this is 4, so a cursor at column 4 or beyond
    // goes back to 3, and on an empty line it goes to 1.
    const int end = static_cast<int>(kit.BufQLineText(line).size()) + 1;
    if (kit.BufQCurrentCol() >= end)
        kit.MovToPos(line, end > 1 ? end - 1 : 1);
    if (kit.SrchFind(BriefNextWordPattern(wordChars, flag), kNextWordFlags))
        return 1;
    // With no further match the cursor goes to the end of the buffer, and the result is 0.
    const int last = kit.BufQLineCount();
    kit.MovToPos(last, static_cast<int>(kit.BufQLineText(last).size()) + 1);
    return 0;
}

}  // namespace

std::string BriefNextWordPattern(const std::string& wordChars, int flag)
{
    // "\t" is one TAB character; "\\n" and "\\c" are a backslash and a
    // letter, read by the kit's search.
    if (wordChars.empty())
        return flag ? "^|([ \t\\n]\\c[^ \t\\n])|$" : "[ \t\\n]\\c[^ \t\\n]";
    std::string pattern = flag ? "^|([" : "([";
    pattern += " \t\\n]\\c[^ \t\\n])|([^a-zA-Z_0-9]\\c[a-zA-Z_0-9])|([^";
    // The characters are put unchanged into a negated and a plain set, so they must be valid
    // inside brackets. "a-z" adds ([^a-z]\c[a-z]), a change from outside the set to inside it.
    pattern += wordChars + "]\\c[" + wordChars;
    pattern += flag ? "])|$" : "])";
    return pattern;
}

// Called at the end of BriefInit. It leaves the keymap handle in BriefState alone, so
// BriefBuildKeymap can still use an existing keymap again.
void BriefResetState()
{
    Repeat() = TRepeatFlags{};
    BriefState().homePresses = 0;
    BriefState().endPresses = 0;
}

void BriefAddSearchExports(std::vector<TBriefExport>& exports)
{
    constexpr std::uint8_t none = BRIEF_TYPE_NONE;
    // Builds a search command from the bits to set and to clear. The kit's flags are read when the
    // command runs, not when it is made, so a toggle in between takes effect. The empty pattern
    // makes Search ask for one.
    const auto guarded = [](std::uint32_t set, std::uint32_t clear) {
        return [set, clear](const TArgs&) {
            if (!BriefWindowReady())
                return 0;
            return Search((KitApi().SrchQFlags() | set) & ~clear, {}, false);
        };
    };
    const auto translating = [](std::uint32_t set, std::uint32_t clear) {
        return [set, clear](const TArgs&) { return Translate((KitApi().SrchQFlags() | set) & ~clear); };
    };
    std::vector<TBriefExport> commands{
        {"BR_search_fwd", none, {}, guarded(KIT_SEARCH_FORWARD, 0)},
        {"BR_search_back", none, {}, guarded(0, KIT_SEARCH_FORWARD)},
        {"BR_search_again", none, {}, [](const TArgs&) { return BriefWindowReady() ? SearchAgain() : 0; }},
        {"BR_search_case", none, {},
            [](const TArgs&) {
                // The bit means that case is ignored, so setting it shows the "off" message.
                BriefMessage(ToggleSearchFlag(KIT_SEARCH_IGNORE_CASE) ? MSG_CASE_OFF : MSG_CASE_ON);
                return 1;
            }},
        {"BR_toggle_re", none, {},
            [](const TArgs&) {
                BriefMessage(ToggleSearchFlag(KIT_SEARCH_REGEX) ? MSG_REGEX_ON : MSG_REGEX_OFF);
                return 1;
            }},
        {"BR_translate_fwd", none, {}, translating(KIT_SEARCH_FORWARD, 0)},
        {"BR_translate_back", none, {}, translating(0, KIT_SEARCH_FORWARD)},
        {"BR_translate", none, {}, translating(0, 0)},
        {"BR_translate_again", none, {}, [](const TArgs&) { return TranslateAgain(); }},
        {"BR_next_word", none, {BRIEF_TYPE_INT}, NextWord},
    };
    exports.insert(exports.end(), commands.begin(), commands.end());
}
