// The modification-history tracker of the capture symbol table: where in a
// captured file the comments being read belong.
//
// At the head of a file the comments are collected for the file's
// description; a line that the history-header expression matches (or the
// "History" marker of a generated file) starts the modification history;
// the first code ends the head, saving what was collected into the file.
// In a generated file the identification line and the stretch between an
// item marker and that item's "Description" marker are not collected.
//
// The expression is the default pattern, widened by the "ModHistoryHeader"
// of the profile's "Fleet Intake Options"; an expression that does not
// compile is shown once per file open through the system's message dialog,
// and then no line matches. One tracker per symbol table; one thread.
#pragma once

#include <string_view>

#include "kernel/regex.h"
#include "kernel/textrange.h"

class TCaptureSymbolTable;

class TModHistoryTracker {
public:
    // The states: what the comments being read belong to.
    enum STATE : int {
        FILE_HEAD = 0,       // the file's description
        HISTORY = 1,         // the modification history
        BODY = 2,            // the next item
        ITEM_MARKER = 3,     // nothing: an item marker of a generated file was read
        IDENTIFICATION = 4,  // nothing: the identification block of a generated file
    };
    // The history-header pattern used when the profile adds none.
    static const char* const kDefaultExpression;

    explicit TModHistoryTracker(TCaptureSymbolTable& table) : table(table) {}
    TModHistoryTracker(const TModHistoryTracker&) = delete;
    TModHistoryTracker& operator=(const TModHistoryTracker&) = delete;

    // At every file open: back to the head, the expression built anew.
    void Init();
    int GetState() const { return state; }

    // The scanner saw code.
    void CodeSeen();
    // A line comment (with its "//"); non-zero when it was taken as the
    // header of the history (then it is no description).
    int OfferComment(const TTextRange& comment);
    // Marker comments of generated files.
    void DescriptionMarker();
    void HistoryMarker();
    void IdentificationMarker();
    void ItemMarker();

    // Whether the expression matches a leading part of `line`; 0 without a
    // usable expression.
    int MatchesHeader(const char* line);
    int HasExpression() const { return expression.IsCompiled(); }

private:
    // Sets the state; a change also switches description collection.
    void SetState(STATE newState);
    void BuildExpression();
    // Whether `text` may match: the default pattern matches only a text
    // holding one of its three words, so any other text is refused without
    // running it.
    bool MayMatch(std::string_view text) const;

    TCaptureSymbolTable& table;
    STATE state = FILE_HEAD;
    TRegEx expression;
    // The text `expression` was compiled from: the next file with the same
    // text keeps it instead of compiling it again.
    String compiledText;
    bool defaultOnly = false;
};
