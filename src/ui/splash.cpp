#include "ui/splash.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QWidget>

#include <cstring>

#include "ui/gdiobjects.h"
#include "ui/qt/gdiqt.h"

class TSplashWidget : public QWidget {
public:
    explicit TSplashWidget(const QImage& picture)
        : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), shown(picture)
    {
        setObjectName("ZorvaneSplash");
        Centre();
    }

    // Paints `picture` over the one shown, a row at a time from the top, each
    // row at once.
    void Wipe(const QImage& picture)
    {
        QImage previous = shown;
        shown = QImage(picture.size(), QImage::Format_ARGB32);
        shown.fill(Qt::transparent);
        QPainter(&shown).drawImage(0, 0, previous);
        Centre();
        for (int y = 0; y < picture.height(); ++y) {
            std::memcpy(shown.scanLine(y), picture.constScanLine(y), static_cast<std::size_t>(picture.bytesPerLine()));
            repaint(0, y, picture.width(), 1);
        }
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.drawImage(0, 0, shown);
    }

private:
    void Centre()
    {
        setFixedSize(shown.size());
        if (QScreen* screen = QGuiApplication::primaryScreen())
            move(screen->geometry().center() - rect().center());
    }

    QImage shown;
};

CSplashWnd::CSplashWnd() = default;

CSplashWnd::~CSplashWnd()
{
    DestroyWindow();
}

int CSplashWnd::ShowBitmap(const TBitmap& bitmap)
{
    QImage picture = ImageFromBitmap(bitmap).convertToFormat(QImage::Format_ARGB32);
    if (picture.isNull() || picture.width() < 1 || picture.height() < 1)
        return 0;
    if (widget) {
        widget->Wipe(picture);
        return 1;
    }
    widget = std::make_unique<TSplashWidget>(picture);
    widget->show();
    widget->repaint();
    return 1;
}

void CSplashWnd::DestroyWindow()
{
    // After the application object is gone a widget can no longer be deleted;
    // the process is ending then.
    if (widget && QCoreApplication::instance() == nullptr)
        (void)widget.release();
    widget.reset();
}

int CSplashWnd::IsWindow() const
{
    return widget ? 1 : 0;
}

int AfxGetScreenColours()
{
    QScreen* screen = QGuiApplication::primaryScreen();
    int depth = screen != nullptr ? screen->depth() : 32;
    return depth > 8 ? -1 : 1 << depth;
}
