// The Qt side of the frames (ui/frame.h), for the layer's own libraries, the
// framework while it still uses Qt, and the tests: the toolkit's windows of a
// frame and an MDI child made around a widget.
#pragma once

#include "ui/frame.h"

class QMainWindow;
class QMdiArea;
class QMdiSubWindow;
class QWidget;

// The main window of a frame; null for null or a frame without a window.
QMainWindow* AfxMainWindowOf(const CFrameWnd* frame);
// The MDI area of an MDI frame, or null.
QMdiArea* AfxMdiAreaOf(const CMDIFrameWnd* frame);
// The sub-window of an MDI child, or null.
QMdiSubWindow* AfxSubWindowOf(const CMDIChildWnd* child);
// Makes `child`'s window with `title` inside `frame` around `content` (null:
// an empty widget), as `CMDIChildWnd::Create` does; the child owns the
// content, which is its client area.
BOOL AfxCreateMDIChild(CMDIChildWnd* child, const char* title, CMDIFrameWnd* frame, QWidget* content);
// Sends the application's activation and the session manager's question to
// the top-level frame of `window` as WM_ACTIVATEAPP and WM_QUERYENDSESSION
// for as long as the window lives (framestate.cpp).
void AfxHookApplicationMessages(CFrameWnd* frame, QMainWindow* window);
