// Watching a window for the keyboard focus, without taking it over.
//
// An MFC program hears of a control's focus by subclassing the control and
// taking WM_SETFOCUS; here the control's object stays the one its dialog
// made, and a watch tells its owner each time the window gets the focus (a
// combo box with an edit: the focus coming to the edit).
#pragma once

#include <functional>
#include <memory>

#include "ui/wnd.h"

class TFocusWatch {
public:
    TFocusWatch();
    ~TFocusWatch();
    TFocusWatch(const TFocusWatch&) = delete;
    TFocusWatch& operator=(const TFocusWatch&) = delete;

    // Watches `window`, running `onFocus` each time it gets the focus, in
    // place of what was watched before; FALSE (and nothing watched) for null
    // or a window without a widget. A window that goes ends the watch.
    BOOL Watch(CWnd* window, std::function<void()> onFocus);
    void Stop();

private:
    struct TFocusWatchData;
    std::unique_ptr<TFocusWatchData> data;
};
