// The state a frame (ui/frame.h) keeps with the desktop: the places of its
// tool bars as text, and the application's activation and the end of the
// session as the frame's messages.
#include <QByteArray>
#include <QGuiApplication>
#include <QMainWindow>
#include <QSessionManager>

#include "ui/frame.h"
#include "ui/qt/frameqt.h"

std::string CFrameWnd::SaveBarState() const
{
    QMainWindow* window = AfxMainWindowOf(this);
    return window != nullptr ? window->saveState().toBase64().toStdString() : std::string();
}

BOOL CFrameWnd::LoadBarState(const char* state)
{
    QMainWindow* window = AfxMainWindowOf(this);
    if (window == nullptr || state == nullptr || *state == '\0')
        return FALSE;
    return window->restoreState(QByteArray::fromBase64(state)) ? TRUE : FALSE;
}

void AfxHookApplicationMessages(CFrameWnd* frame, QMainWindow* window)
{
    // By handle: the frame may be gone before its window is.
    const HWND handle = frame->m_hWnd;
    QObject::connect(qApp, &QGuiApplication::applicationStateChanged, window, [handle](Qt::ApplicationState state) {
        if (CWnd* target = CWnd::FromHandle(handle))
            target->SendMessage(WM_ACTIVATEAPP, state == Qt::ApplicationActive ? TRUE : FALSE);
    });
    QObject::connect(qApp, &QGuiApplication::commitDataRequest, window, [handle](QSessionManager& manager) {
        CWnd* target = CWnd::FromHandle(handle);
        if (target != nullptr && target->HandlesMessage(WM_QUERYENDSESSION) && !target->SendMessage(WM_QUERYENDSESSION))
            manager.cancel();
    });
}
