// An MDI frame of the layer with three children ("First", "Second",
// "Third", the last one active), 900 by 600 pixels and shown, for the tests
// of the frame's services. The caller owns the frame; the children go with it.
#pragma once

#include <vector>

#include "ui/frame.h"

// The frame, with its children in `children` in the order made; null when
// the frame or a child could not be made.
CMDIFrameWnd* MakeMdiFrameWithThreeChildren(std::vector<CMDIChildWnd*>& children);
