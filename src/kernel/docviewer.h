// A program's own viewer of written documents, in place of the word
// processor. A program that shows documents in a window of its own (zrvnbar
// shows a class's quick documentation so) sets one for its process; the
// documentation engine then hands it the document it would have opened in
// the word processor. Without one the word processor runs as configured.
//
// One viewer per process, set and used on the user-interface thread.
#pragma once

#include <functional>

// Shows the document at `path`; non-zero when it was shown.
using TDocumentViewer = std::function<int(const char* path)>;

// Sets the viewer (empty: none); answers the one set before.
TDocumentViewer SetDocumentViewer(TDocumentViewer viewer);
// The viewer set, or an empty function.
const TDocumentViewer& GetDocumentViewer();
