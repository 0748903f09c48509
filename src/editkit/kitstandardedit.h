// The kit's own functions for braces, paragraphs and quick searches, and
// the answer of the kit's functions that this system has no counterpart
// for, written over the interface of keymap modules so that every kit runs
// the same ones (the table of kitstandard.cpp names them).
#pragma once

#include <string>

#include "editkit/kitapi.h"

// At a brace, moves to its partner; 0 when the cursor is on no brace or the
// brace has none.
int KitBraceMatch(TKitApi& kit);
// Moves back to the opening brace that encloses the cursor; 0 without one.
int KitBraceFind(TKitApi& kit);
// Fills the paragraph at the cursor (its run of non-blank lines) to rows of
// at most `margin` characters, keeping the first line's indent; 0 on a
// blank line or a read-only buffer.
int KitWrapParagraph(TKitApi& kit, int margin);
// The word (letters, digits, underscores) at the cursor; empty off a word.
std::string KitWordAtCursor(TKitApi& kit);
// Searches forward for the word at the cursor.
int KitSearchQuick(TKitApi& kit);
// Asks for a text (history "SEARCH") and searches forward for it as the
// kit's search flags say.
int KitISearch(TKitApi& kit);
// Says that `what` is not available in this system, with the information
// beep; answers 0.
int KitNotAvailable(TKitApi& kit, const std::string& what);
