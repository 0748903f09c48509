// zrvnbar's own window for a class's quick documentation: the document that
// the documentation engine wrote (RTF) shown read-only in a rich-text
// control, with a Close button, as the class web's control showed it beside
// the page. zrvnbar sets `BarShowDocument` as its process's document viewer
// (kernel/docviewer.h), so the suite's Quick Doc ends here and not in the
// word processor.
//
// The document is outside input: it is read whole only up to the rich-text
// reader's bound, and a document the reader refuses is told in a message box
// with the reason, showing nothing.
#pragma once

// The dialog template of the window, for tests that drive it.
inline constexpr unsigned kBarDocumentTemplate = 9301;
// The rich-text control of the window.
inline constexpr int kBarDocumentText = 100;

// Shows the document at `path` in the window until the user closes it;
// non-zero when it was shown.
int BarShowDocument(const char* path);
