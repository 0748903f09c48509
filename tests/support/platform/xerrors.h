#pragma once

#include <X11/Xlib.h>

// Other programs' windows may go at any moment while a test asks about
// them (a box that closes, a menu that folds): the error the server then
// answers is an answer, not the end of the test, which Xlib's own handler
// would make it. Requests made inside the scope fail softly; what was
// queued before it is flushed first, so no earlier error is swallowed.
class TXErrorsIgnored {
public:
    explicit TXErrorsIgnored(Display* display) : display(display)
    {
        XSync(display, False);
        previous = XSetErrorHandler(Ignore);
    }
    ~TXErrorsIgnored()
    {
        XSync(display, False);
        XSetErrorHandler(previous);
    }
    TXErrorsIgnored(const TXErrorsIgnored&) = delete;
    TXErrorsIgnored& operator=(const TXErrorsIgnored&) = delete;

private:
    static int Ignore(Display*, XErrorEvent*) { return 0; }
    Display* display;
    int (*previous)(Display*, XErrorEvent*) = nullptr;
};
