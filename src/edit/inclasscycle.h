// Next in Class and Previous in Class: the walk through one class's tree
// window and its text windows.
//
// The caller gives the class's text windows in most-recently-used order
// (most recent first) and the active one (null: the tree window is active);
// `Step` answers which window to activate (null: the tree window). From the
// tree window, Next goes to the most recently used text window and Previous
// to the least recently used one; the walk remembers its direction and the
// first text window it visited. From a text window, turning back on that
// first window returns to the tree; otherwise the walk goes on to the window
// after (Next) or before (Previous) the active one, and reaching the first
// window again completes the cycle at the tree window (Next first moves that
// window to the front of the order). Nothing happens for a class without
// text windows.
#pragma once

#include <vector>

class TInClassCycle {
public:
    struct TStep {
        bool moves = false;             // false: nothing happens
        const void* window = nullptr;   // null: the tree window
        const void* toFront = nullptr;  // goes to the front of the order first
    };

    TStep Step(const std::vector<const void*>& textWindows, const void* active, bool next);

private:
    int direction = 0;  // 1 Next, -1 Previous, 0 none yet
    const void* firstVisited = nullptr;
};
