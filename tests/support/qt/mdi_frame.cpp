/*
 * Creates the frame, then its children one by one, and stops at the first failure.
 */
#include "support/qt/mdi_frame.h"

#include <QWidget>

#include "ui/qt/wndqt.h"

CMDIFrameWnd* MakeMdiFrameWithThreeChildren(std::vector<CMDIChildWnd*>& children)
{
    auto* frame = new CMDIFrameWnd;
    if (!frame->Create("MDI")) {
        delete frame;
        return nullptr;
    }
    AfxWidgetOf(frame)->resize(900, 600);
    frame->ShowWindow(SW_SHOW);
    for (const char* title : {"First", "Second", "Third"}) {
        auto* child = new CMDIChildWnd;
        if (!child->Create(title, frame)) {
            delete child;
            // Children made earlier stay listed in the caller's vector, so the list may be used
            // only when a frame is returned.
            frame->DestroyWindow();
            return nullptr;
        }
        children.push_back(child);
    }
    return frame;
}
