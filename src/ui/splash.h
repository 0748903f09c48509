// The splash window of a starting program: a pop-up exactly the size of its
// picture, centred on the screen, that paints the picture as soon as it is
// made. Giving a shown window another picture wipes the new one over the old,
// one row of pixels at a time from the top. The window is a top-level widget
// named "ZorvaneSplash". It stays above the program's other windows, except
// that it is hidden while a modal window of the program runs.
#pragma once

#include <memory>

#include "platform/gdi.h"

class TSplashWidget;

class CSplashWnd {
public:
    CSplashWnd();
    // Destroys the window.
    ~CSplashWnd();
    CSplashWnd(const CSplashWnd&) = delete;
    CSplashWnd& operator=(const CSplashWnd&) = delete;

    // Shows `bitmap` (copied): makes the window when there is none, else
    // wipes the picture in. 0 for a bitmap without pixels; the window is then
    // left as it was.
    int ShowBitmap(const TBitmap& bitmap);
    void DestroyWindow();
    // Non-zero while the window exists.
    int IsWindow() const;

private:
    std::unique_ptr<TSplashWidget> widget;
};

// A modal window of the program begins or ends running (ui/qt/modalloop.h
// tells). While one runs, every splash window is hidden, so that no box is
// ever under the splash; it comes back when the last one ends, if it still
// exists then.
void AfxSplashModalBegin();
void AfxSplashModalEnd();

// The number of colours of the screen's palette, as a palette display
// reports it: -1 for a screen of more than 256 colours.
int AfxGetScreenColours();
