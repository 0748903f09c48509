// A plain top-level window that writes down every message sent to it, in
// order: the owner that tests put below controls to see what the controls
// tell their parent.
#pragma once

#include <vector>

#include "ui/wnd.h"

class TRecordingWindow : public CWnd {
public:
    struct TMessage {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };

    // A window of `width` x `height` pixels, not shown.
    TRecordingWindow(int width = 300, int height = 200);

    std::vector<TMessage> messages;
    // The messages with this number.
    std::vector<TMessage> Of(UINT message) const;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};
