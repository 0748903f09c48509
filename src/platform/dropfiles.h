// Files dropped onto a window (drag and drop from the desktop's file
// manager), as the headless layers see a drop: a list of file names and the
// point of the drop. The user interface makes a drop record from its drop
// event and hands it to the window; whoever handles it finishes it with
// `DragFinish`, which frees it.
#pragma once

#include <string>
#include <vector>

struct POINT {
    long x = 0;
    long y = 0;
};

struct TDrop {
    std::vector<std::string> files;
    POINT point;           // in the client coordinates of the window
    bool inClient = true;  // the drop happened inside the client area
};
using HDROP = TDrop*;

namespace platform {

// A new drop of `files` at `point`.
HDROP CreateDrop(std::vector<std::string> files, POINT point, bool inClient = true);
// With `index` 0xFFFFFFFF the number of files; otherwise copies the name of
// file `index` into `buffer` (at most `size` bytes with the terminator; a null
// buffer asks only for the length) and returns its length, 0 for an index
// out of range.
unsigned DragQueryFile(HDROP drop, unsigned index, char* buffer, unsigned size);
// The drop point; non-zero when the drop was inside the client area.
int DragQueryPoint(HDROP drop, POINT* point);
// Frees the drop.
void DragFinish(HDROP drop);

}  // namespace platform
