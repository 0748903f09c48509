// The sizes the system sets for every window (`GetSystemMetrics`): the
// screen, the width of a scroll bar, how far the mouse moves before a press
// becomes a drag. The toolkit's style and settings answer them.
#pragma once

enum : int {
    SM_CXSCREEN = 0,
    SM_CYSCREEN = 1,
    SM_CXVSCROLL = 2,
    SM_CYHSCROLL = 3,
    SM_CXDRAG = 68,
    SM_CYDRAG = 69,
};

// The metric `index` in pixels; 0 for one the layer does not know.
int GetSystemMetrics(int index);
