/*
 * Stores messages in the order they arrive and lets tests pick them out by number.
 */
#include "support/qt/recording_window.h"

#include <QWidget>

#include "ui/qt/wndqt.h"

TRecordingWindow::TRecordingWindow(int width, int height)
{
    auto* widget = new QWidget;
    widget->resize(width, height);
    AfxAttachWidget(this, widget, nullptr);
}

std::vector<TRecordingWindow::TMessage> TRecordingWindow::Of(UINT message) const
{
    std::vector<TMessage> found;
    for (const TMessage& each : messages)
        if (each.message == message)
            found.push_back(each);
    return found;
}

// The base class is not called: each message is recorded and answered with 0, so senders get no
// default handling.
LRESULT TRecordingWindow::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    messages.push_back(TMessage{message, wParam, lParam});
    return 0;
}
