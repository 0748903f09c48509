// The Qt side of `CWnd` (ui/wnd.h), for the layer's own libraries (ui,
// treectrl, editkit) and their tests: the widget of a window, the window of a
// widget, and how a widget becomes a window's.
#pragma once

#include <QtCore/qnamespace.h>

#include <string>
#include <vector>

#include "platform/window.h"
#include "ui/winstyles.h"

class CWnd;
struct CPoint;
class QContextMenuEvent;
class QEvent;
class QObject;
class QKeyEvent;
class QMimeData;
class QRect;
class QWidget;

// Makes `widget` the window's and registers the window below `parent` (null:
// top-level); the window owns the widget from then on. A window attaches
// once.
void AfxAttachWidget(CWnd* window, QWidget* widget, CWnd* parent);
// The widget of a window; null for null or a window without one.
QWidget* AfxWidgetOf(const CWnd* window);
// The widget of the window's client area: the viewport of a scrolling
// widget, the content of an MDI child, else the widget itself.
QWidget* AfxClientWidgetOf(const CWnd* window);
// The window of `widget` or of its nearest ancestor that has one, or null.
CWnd* AfxWndOfWidget(const QWidget* widget);
// The control id of a window's widget (`CWnd::GetDlgCtrlID`), 0 for none.
int AfxGetControlId(const QWidget* widget);
void AfxSetControlId(QWidget* widget, int id);
// The virtual key code of a key event, or 0 for a key without one.
UINT VirtualKeyOf(const QKeyEvent* event);
// Keeps the top-level window `widget` above the windows that are not
// topmost, or lets it go back among them (wndlook.cpp); a shown window stays
// shown.
void AfxSetTopMost(QWidget* widget, bool onTop);
// The toolkit's close and drag-and-drop events of a window's own widget, as
// the window's services have them (wndshell.cpp): true when taken.
bool AfxWindowCloseEvent(CWnd* window, QEvent* event);
bool AfxWindowDropEvent(CWnd* window, QEvent* event);
// The local files that another program's drag carries (its URL list), in
// its order; none for any other data. Only full paths of this machine are
// taken: a file URL of another host or without a full path names no file
// here, and a name that holds a NUL none at all (the drop's names are C
// strings, which would end there).
std::vector<std::string> AfxDroppedFiles(const QMimeData* data);
// Holds the toolkit's context-menu event of a right click back until the
// button is up and hands it on only when no window took WM_RBUTTONUP
// (wndcontext.cpp); `AfxAttachWidget` starts it. A keyboard's menu goes on
// at once.
void AfxWatchRightClicks();
// Keeps the state of Shift, Ctrl and Alt as of each input event as it is
// delivered (keystate.cpp); `AfxAttachWidget` starts it.
void AfxWatchKeyState();
// The modifiers as of the input event being handled, or the last one
// handled: what a Windows program's key-state question answers.
Qt::KeyboardModifiers AfxInputModifiers();
// Installs `filter` on the application object with the key-state watch
// still ahead of it, so that an input event the filter takes (an
// accelerator, a key the editor claims) has set the modifiers that the
// handlers it runs ask for. Every application filter that may take input
// events is installed through it.
void AfxInstallAppEventFilter(QObject* filter);
// Says whether the release of the right click being handled was taken by a
// window's handler (no context menu follows) or went to the default handling
// (the menu follows).
void AfxTakeRightButtonUp(bool taken);
// Opens the widget's own context menu (an editor's) for `event`, without
// asking the windows first.
void AfxWidgetContextMenu(QWidget* widget, QContextMenuEvent* event);
// A modal loop or a pop-up menu begins: every window that has a mouse button
// down, whose release the toolkit will hand to the new window or drop, gets
// WM_CANCELMODE and counts the button as up.
void AfxCancelMouseModes();
// WM_CONTEXTMENU from the toolkit to `window`, for the window `clicked` at
// `screen` ((-1, -1) for the keyboard): true when the window's handler took
// it, false when its map has none or the handler asked for the default
// handling.
bool AfxDeliverContextMenu(CWnd* window, HWND clicked, CPoint screen);
// Turns F1 and the clicks of the What's-This mode into WM_HELP for the
// windows that take it, from now on (ui/wnd.h); `AfxAttachWidget` calls it
// for the first window whose map takes WM_HELP.
void AfxWatchHelpRequests();
// The milliseconds since the layer's clock started, as timer procedures get
// them.
DWORD AfxTickCount();
// The rectangle of the window's widget while neither minimised nor maximised
// (its parent's coordinates for a child); an empty one without a widget.
QRect AfxNormalGeometryOf(const CWnd* window);
