// Cursors of the user interface: the cursor of the whole application and the
// cursor of one window, each a standard cursor or a cursor resource
// (platform/cursor.h, loaded with `platform::LoadCursor`).
//
// The application's cursor shows over every window of the program. It is
// what `SetCursor` set last, covered by scoped cursors (`CCursorScope`,
// `CWaitCursor`) while they last, the latest scope on top; when the last
// scope ends, what `SetCursor` set last shows again. A window's cursor
// (`AfxSetCursor`) shows over that window and its children while no
// application cursor is shown.
#pragma once

#include "platform/cursor.h"
#include "ui/geometry.h"

class CWnd;

// The mouse pointer's position on the screen; 0 (FALSE) for a null `point`.
int GetCursorPos(CPoint* point);

// Makes `cursor` the application's cursor (null: none, each window shows its
// own again) and returns the one set before (null when none).
HCURSOR SetCursor(HCURSOR cursor);
// The cursor that `SetCursor` set last (null when none).
HCURSOR GetCursor();
// Shows `cursor` over `window` (null: the window's default again) and returns
// the one set there before through this call (null when none). Nothing
// happens, and null is returned, for a window without a widget.
HCURSOR AfxSetCursor(CWnd* window, HCURSOR cursor);

// Shows `cursor` over the application for the lifetime of the object (a null
// cursor shows nothing).
class CCursorScope {
public:
    explicit CCursorScope(HCURSOR cursor);
    ~CCursorScope();
    CCursorScope(const CCursorScope&) = delete;
    CCursorScope& operator=(const CCursorScope&) = delete;

    HCURSOR Cursor() const { return cursor; }

private:
    HCURSOR cursor;
};

// Shows the wait cursor over the application for as long as it lives.
class CWaitCursor : public CCursorScope {
public:
    CWaitCursor() : CCursorScope(platform::LoadCursor(nullptr, IDC_WAIT)) {}
};
