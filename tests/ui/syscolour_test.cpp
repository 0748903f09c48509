// System colours come from the application's palette: a tool-bar strip
// managed by TBitmapManager shows the window colour in its background, and
// shows the new one, pixel for pixel, after the palette changes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPalette>

#include "kernel/bitmapmgr.h"
#include "kernel/system.h"
#include "support/kernel/system_fixture.h"
#include "ui/qt/gdiqt.h"
#include "ui/winapp.h"

namespace {

// Sets the palette's window colour for the lifetime of the object.
class TWindowColour {
public:
    explicit TWindowColour(QColor colour) : saved(QApplication::palette())
    {
        QPalette palette = saved;
        palette.setColor(QPalette::Base, colour);
        QApplication::setPalette(palette);
    }
    ~TWindowColour() { QApplication::setPalette(saved); }

private:
    QPalette saved;
};

TEST(SystemColours, RecolouredBitmapsShowTheNewWindowColour)
{
    CWinApp app;  // installs the palette as the system colours
    TSystemFixture sys("zrvn-syscolour");
    ASSERT_TRUE(sys.Ready()) << sys.Why();
    const int table[] = {200, COLOR_WINDOW};
    TBitmapManager bitmaps(table, 1, &sys.System());

    TWindowColour white(QColor(255, 255, 255));
    HBITMAP strip = bitmaps.GetBitmapHandle(0);
    ASSERT_NE(strip, nullptr);
    QImage before = ImageFromBitmap(*strip);
    EXPECT_EQ(before.pixel(0, before.height() - 1), qRgb(255, 255, 255));
    EXPECT_EQ(before.pixel(0, 0), qRgb(255, 255, 255)) << "the strip's top-left corner is background too";
    // A pixel of the first button's picture, where it is opaque.
    QPoint drawn(-1, -1);
    for (int y = 0; y < before.height() && drawn.x() < 0; ++y)
        for (int x = 0; x < 18 && drawn.x() < 0; ++x)
            if (strip->argb[static_cast<std::size_t>(y) * strip->width + x] >> 24 == 0xFF)
                drawn = QPoint(x, y);
    ASSERT_GE(drawn.x(), 0);
    QRgb plate = before.pixel(drawn);
    EXPECT_NE(plate, qRgb(255, 255, 255));

    TWindowColour teal(QColor(0x20, 0x80, 0x90));
    bitmaps.SysColorChanged();
    QImage after = ImageFromBitmap(*strip);
    EXPECT_EQ(after.pixel(0, after.height() - 1), qRgb(0x20, 0x80, 0x90));
    EXPECT_EQ(after.pixel(0, 0), qRgb(0x20, 0x80, 0x90));
    EXPECT_EQ(after.pixel(drawn), plate) << "the picture itself keeps its colours";
}

}  // namespace
