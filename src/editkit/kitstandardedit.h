// The kit's own functions for braces, paragraphs and quick searches, and
// the answer of the kit's functions that this system has no counterpart
// for, written over the interface of keymap modules so that every kit runs
// the same ones (the table of kitstandard.cpp names them).
#pragma once

#include <string>
#include <vector>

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

// ---- The commands of kitstandardcommands.cpp.
// Asks for a call text ("Name(1, \"text\")", history "EXECMACRO") and runs it.
int KitExecuteMacro(TKitApi& kit);
// Asks for a file name (history "EDITFILE") and writes the buffer there.
int KitOutputFile(TKitApi& kit);
// Asks for a text (history "SLIDE") and puts it before each selected line
// (`in`), or takes it off the lines that begin with it.
int KitSlidePrompt(TKitApi& kit, bool in);
// Searches for the last search pattern on from the cursor, then through the
// other windows round the kit's list.
int KitMultiBufSearchAgain(TKitApi& kit);
// Copies or moves the selection to the mouse's position; a drop inside the
// selection does nothing.
int KitMouseCopyMove(TKitApi& kit, bool copy);
// Moves the cursor to the mouse's position, onto real text.
int KitMouseRightDown(TKitApi& kit);
// A menu command by id (the kit's menu) or by name (IDM_EDIT_SELECT_ALL
// selects the whole buffer); `MenuCmnd` names a menu and an item of the
// kit's own frame, which this system does not have.
int KitMenuCommand(TKitApi& kit, const std::vector<TKitArg>& args);
int KitMenuCmnd(TKitApi& kit, const std::vector<TKitArg>& args);
// Stores the keystroke macro under a number 1 to 9, and plays one back.
int KitStoreRecording(TKitApi& kit, const std::vector<TKitArg>& args);
int KitPlaybackStored(TKitApi& kit, const std::vector<TKitArg>& args);
// Shows blanks, tabs and line ends, or hides them again.
int KitToggleVisibles(TKitApi& kit);

// ---- The commands of kitstandardwindows.cpp.
// The words of a command text: separated by blanks, a run in double or
// single quotes is part of one word (the quotes go); nothing else is read.
std::vector<std::string> KitCommandWords(const std::string& text);
// Offers the buffers in a list; the one picked becomes current.
int KitSelectCurrentBuffer(TKitApi& kit);
// Asks for a file (history "EDITFILE"; a relative name is of the kit's
// current folder) and opens it in a new window.
int KitEditPathFile(TKitApi& kit);
// Asks for a command (history "EXECCOMMAND") and runs it, its words the
// argument vector, waiting for it to end; says its exit status.
int KitExecCommand(TKitApi& kit);
// Moves the cursor to the press of the left button, removing the selection.
int KitMouseLeftDown(TKitApi& kit);
// Asks for a count (history "REPEAT"), reads a key and presses it that many
// times.
int KitRepeat(TKitApi& kit);
// Moves an edge of the current window with the arrow keys.
int KitResizeWindow(TKitApi& kit);
