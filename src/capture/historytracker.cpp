// The modification-history tracker: its expression and its transitions.
#include "capture/historytracker.h"

#include <cstring>

#include "capture/symboltable.h"
#include "kernel/profile.h"
#include "kernel/status.h"
#include "kernel/system.h"

namespace {

const char* const kOptionsSection = "Fleet Intake Options";
constexpr int kHeaderBufferSize = 256;

}  // namespace

// MayMatch searches for the three words of this pattern. A changed pattern needs the same change
// there, or lines that match would be refused without being tried.
const char* const TModHistoryTracker::kDefaultExpression = "*(($(Log|History))|(`^{Mods))";

void TModHistoryTracker::Init()
{
    SetState(FILE_HEAD);
    BuildExpression();
}

void TModHistoryTracker::BuildExpression()
{
    String text(kDefaultExpression);
    TSystem* system = table.GetSystem();
    if (TProfile* profile = system ? system->GetUserProfile(1) : nullptr) {
        char buffer[kHeaderBufferSize] = {};
        profile->GetString(kOptionsSection, "ModHistoryHeader", buffer, kHeaderBufferSize, "");
        profile->ClearError();
        String extra(buffer);
        extra.Trim(TrimBoth);
        if (extra.Len()) {
            String combined("(");
            // The profile's text becomes an alternative to the default pattern. The parentheses
            // keep an alternation within either side from mixing with the other.
            combined << text << ")|(" << extra << ")";
            text = combined;
        }
    }
    if (expression.IsCompiled() && text == compiledText) {
        expression.ClearError();
        return;
    }
    expression.Reset();
    expression.ClearError();
    // Forgotten before compiling, so that the text of an earlier expression is not taken for the
    // current one if this one fails.
    compiledText = String();
    defaultOnly = false;
    expression.CaseSensitive(1);
    if (expression.Compile(text)) {
        compiledText = text;
        defaultOnly = text == kDefaultExpression;
        return;
    }
    // The capture goes on; no line is a history header then.
    expression.Reset();
    if (system != nullptr) {
        ESP shown;
        shown.Fail(ESP_REGEX_SYNTAX, "Invalid modification history expression", text);
        system->WarningMsg(shown);
    }
}

bool TModHistoryTracker::MayMatch(std::string_view text) const
{
    if (!defaultOnly)
        return true;
    return text.find("$Log") != std::string_view::npos || text.find("$History") != std::string_view::npos ||
           text.find("^{Mods") != std::string_view::npos;
}

int TModHistoryTracker::MatchesHeader(const char* line)
{
    if (!expression.IsCompiled() || line == nullptr || !MayMatch(line))
        return 0;
    const int matched = expression.Match(line, 0);
    expression.ClearError();
    return matched;
}

void TModHistoryTracker::SetState(STATE newState)
{
    if (newState == state)
        return;
    state = newState;
    // Relies on the order of STATE: FILE_HEAD, HISTORY and BODY collect comments, the two values
    // above BODY do not. A new state must be placed on the right side of BODY.
    table.SetEnableAddDescription(state <= BODY ? 1 : 0);
}

// What was collected is saved under the state it belongs to before the state changes. From
// ITEM_MARKER or IDENTIFICATION nothing is saved, but the move to BODY turns collection on again.
void TModHistoryTracker::CodeSeen()
{
    switch (state) {
    case FILE_HEAD:
        table.SaveFileDescription();
        break;
    case HISTORY:
        table.SaveHistory();
        break;
    default:
        break;
    }
    SetState(BODY);
}

int TModHistoryTracker::OfferComment(const TTextRange& comment)
{
    if (state != FILE_HEAD || comment.IsNull())
        return 0;
    // The comment's text ends at its end or at a zero byte, as its copy does.
    const size_t size = static_cast<size_t>(comment.size());
    if (expression.IsCompiled() && !MayMatch(std::string_view(comment.begin(), strnlen(comment.begin(), size))))
        return 0;
    const String text(comment.begin(), static_cast<unsigned>(comment.size()));
    if (!MatchesHeader(text))
        return 0;
    // The state is still FILE_HEAD here, so this saves the description collected so far and turns
    // to the history.
    HistoryMarker();
    return 1;
}

// Ends the stretch that was open: a history is saved and the file's head resumes, an item marker
// gives way to the item's description, and the identification block returns to the head. In
// FILE_HEAD and BODY the marker changes nothing.
void TModHistoryTracker::DescriptionMarker()
{
    switch (state) {
    case HISTORY:
        table.SaveHistory();
        SetState(FILE_HEAD);
        break;
    case ITEM_MARKER:
        SetState(BODY);
        break;
    case IDENTIFICATION:
        SetState(FILE_HEAD);
        break;
    default:
        break;
    }
}

void TModHistoryTracker::HistoryMarker()
{
    if (state == FILE_HEAD) {
        table.SaveFileDescription();
        SetState(HISTORY);
    } else if (state == IDENTIFICATION) {
        SetState(HISTORY);
    }
}

void TModHistoryTracker::IdentificationMarker()
{
    if (state == FILE_HEAD)
        SetState(IDENTIFICATION);
}

void TModHistoryTracker::ItemMarker()
{
    if (state == BODY)
        SetState(ITEM_MARKER);
}
