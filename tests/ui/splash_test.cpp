// The splash window: made with its first picture, exactly that size, the
// picture wiped in when another comes, and gone when destroyed.
#include "ui/splash.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QWidget>

namespace {

// A bitmap of one colour index (4 bits per pixel) over the 16 colours given.
TBitmap Plain(int width, int height, std::uint8_t index)
{
    TBitmap bitmap;
    bitmap.width = width;
    bitmap.height = height;
    bitmap.bitCount = 4;
    bitmap.colours = {0x000000, 0xC03020, 0x2040C0, 0x20A040};
    bitmap.colours.resize(16, 0xFFFFFF);
    bitmap.indexes.assign(static_cast<std::size_t>(width) * height, index);
    return bitmap;
}

// The splash windows of the application.
std::vector<QWidget*> SplashWidgets()
{
    std::vector<QWidget*> found;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == "ZorvaneSplash")
            found.push_back(widget);
    return found;
}

QRgb PixelAt(QWidget* widget, int x, int y)
{
    return widget->grab().toImage().pixel(x, y);
}

TEST(SplashWindow, ShowsItsPictureAndWipesInTheNext)
{
    CSplashWnd splash;
    EXPECT_FALSE(splash.IsWindow());
    ASSERT_TRUE(splash.ShowBitmap(Plain(40, 20, 1)));
    ASSERT_EQ(SplashWidgets().size(), 1u);
    QWidget* widget = SplashWidgets()[0];
    EXPECT_TRUE(widget->isVisible());
    EXPECT_EQ(widget->size(), QSize(40, 20)) << "exactly the picture's size";
    EXPECT_EQ(PixelAt(widget, 0, 0), qRgb(0xC0, 0x30, 0x20));
    EXPECT_EQ(PixelAt(widget, 39, 19), qRgb(0xC0, 0x30, 0x20));

    // The same window takes the next picture, in its size.
    ASSERT_TRUE(splash.ShowBitmap(Plain(60, 30, 2)));
    ASSERT_EQ(SplashWidgets().size(), 1u);
    EXPECT_EQ(SplashWidgets()[0], widget);
    EXPECT_EQ(widget->size(), QSize(60, 30));
    EXPECT_EQ(PixelAt(widget, 0, 0), qRgb(0x20, 0x40, 0xC0));
    EXPECT_EQ(PixelAt(widget, 59, 29), qRgb(0x20, 0x40, 0xC0));

    // A picture without pixels changes nothing.
    EXPECT_FALSE(splash.ShowBitmap(TBitmap{}));
    EXPECT_EQ(PixelAt(widget, 10, 10), qRgb(0x20, 0x40, 0xC0));

    splash.DestroyWindow();
    EXPECT_FALSE(splash.IsWindow());
    EXPECT_TRUE(SplashWidgets().empty());
}

TEST(SplashWindow, GoesWithItsObject)
{
    {
        CSplashWnd splash;
        ASSERT_TRUE(splash.ShowBitmap(Plain(8, 8, 3)));
        EXPECT_EQ(SplashWidgets().size(), 1u);
    }
    EXPECT_TRUE(SplashWidgets().empty());
}

}  // namespace
