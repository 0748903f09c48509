/*
 * Answers each metric by asking Qt anew on every call, after checking that an application object
 * exists, so a call before start-up gets a fallback.
 */
#include "ui/sysmetrics.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>

namespace {

// Before the application has a style, Windows' default width.
constexpr int kDefaultScrollBarExtent = 16;
// Before there is an application, Qt's own default drag distance.
constexpr int kDefaultDragDistance = 10;

int ScrollBarExtent()
{
    QStyle* style = QApplication::instance() != nullptr ? QApplication::style() : nullptr;
    return style != nullptr ? style->pixelMetric(QStyle::PM_ScrollBarExtent) : kDefaultScrollBarExtent;
}

QSize ScreenSize()
{
    QScreen* screen = QGuiApplication::instance() != nullptr ? QGuiApplication::primaryScreen() : nullptr;
    // A default QSize is -1 by -1, so without a screen both screen metrics are -1, not 0.
    return screen != nullptr ? screen->size() : QSize();
}

}  // namespace

int GetSystemMetrics(int index)
{
    switch (index) {
    case SM_CXSCREEN:
        return ScreenSize().width();
    case SM_CYSCREEN:
        return ScreenSize().height();
    // One style metric serves as a vertical bar's width and a horizontal bar's height.
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
        return ScrollBarExtent();
    case SM_CXDRAG:
    case SM_CYDRAG:
        return QApplication::instance() != nullptr ? QApplication::startDragDistance() : kDefaultDragDistance;
    default:
        return 0;
    }
}
