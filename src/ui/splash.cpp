#include "ui/splash.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cstring>
#include <vector>

#include "ui/gdiobjects.h"
#include "ui/qt/gdiqt.h"

namespace {

// The splash windows that exist, and the modal windows that run over them.
std::vector<TSplashWidget*>& Splashes()
{
    static std::vector<TSplashWidget*> splashes;
    return splashes;
}
int modalWindows = 0;

}  // namespace

class TSplashWidget : public QWidget {
public:
    explicit TSplashWidget(const QImage& picture)
        : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), shown(picture)
    {
        setObjectName("ZorvaneSplash");
        Centre();
        Splashes().push_back(this);
    }
    ~TSplashWidget() override { std::erase(Splashes(), this); }

    // Shown unless a modal window runs: the splash stays above every other
    // window, and a box asked while the program starts would be under it.
    void ShowUnlessModal()
    {
        if (modalWindows > 0)
            return;
        show();
        repaint();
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
    widget->ShowUnlessModal();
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

void AfxSplashModalBegin()
{
    if (++modalWindows == 1)
        for (TSplashWidget* splash : Splashes())
            splash->hide();
}

void AfxSplashModalEnd()
{
    if (modalWindows > 0 && --modalWindows == 0)
        for (TSplashWidget* splash : Splashes())
            splash->ShowUnlessModal();
}

int AfxGetScreenColours()
{
    QScreen* screen = QGuiApplication::primaryScreen();
    int depth = screen != nullptr ? screen->depth() : 32;
    return depth > 8 ? -1 : 1 << depth;
}
