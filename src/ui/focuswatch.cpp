// The focus watch (ui/focuswatch.h): an event filter on the window's widget.
#include "ui/focuswatch.h"

#include <QEvent>
#include <QObject>
#include <QWidget>

#include "ui/qt/wndqt.h"

struct TFocusWatch::TFocusWatchData : QObject {
    explicit TFocusWatchData(std::function<void()> onFocus) : onFocus(std::move(onFocus)) {}
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn)
            onFocus();
        return false;
    }
    std::function<void()> onFocus;
};

TFocusWatch::TFocusWatch() = default;

// Deleting the filter takes it off the widget, if the widget is still there.
TFocusWatch::~TFocusWatch() = default;

BOOL TFocusWatch::Watch(CWnd* window, std::function<void()> onFocus)
{
    Stop();
    QWidget* widget = AfxWidgetOf(window);
    if (widget == nullptr)
        return FALSE;
    data = std::make_unique<TFocusWatchData>(std::move(onFocus));
    widget->installEventFilter(data.get());
    return TRUE;
}

void TFocusWatch::Stop()
{
    data.reset();
}
