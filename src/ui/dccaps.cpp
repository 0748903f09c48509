// `CDC::GetDeviceCaps`: the measures of the device a context draws for. A
// window's context answers for the window's display; a context on an image
// (a memory context, a window's picture) for the display its window shows
// on, else the primary display, as Windows answers for the screen.
#include <QGuiApplication>
#include <QPaintDevice>
#include <QScreen>
#include <QWidget>
#include <cmath>

#include "ui/qt/dcqt.h"
#include "ui/qt/wndqt.h"

namespace {

// The device whose display the context draws for, or null for the screen.
const QPaintDevice* DisplayDevice(const TDCData& d)
{
    if (d.surface && AfxWidgetOf(d.surface->Window()) != nullptr)
        return AfxWidgetOf(d.surface->Window());
    if (d.painter != nullptr && dynamic_cast<QWidget*>(d.painter->device()) != nullptr)
        return d.painter->device();
    return nullptr;
}

int ScreenDpi(bool across)
{
    QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return 96;
    return static_cast<int>(std::lround(across ? screen->logicalDotsPerInchX() : screen->logicalDotsPerInchY()));
}

}  // namespace

int CDC::GetDeviceCaps(int index) const
{
    if (index != LOGPIXELSX && index != LOGPIXELSY)
        return 0;
    bool across = index == LOGPIXELSX;
    if (const QPaintDevice* device = DisplayDevice(*d))
        return across ? device->logicalDpiX() : device->logicalDpiY();
    return ScreenDpi(across);
}
