// The demo frame rendered offscreen: it is written to
// build/tests/ui_demo.png for a person to look at, and its tool-bar buttons
// show the pictures of their strips, with the pictures of twice the size for a
// screen of twice the density.
#include <gtest/gtest.h>

#include <QAction>
#include <QIcon>
#include <QToolBar>
#include <QToolButton>

#include "support/qt/demo_frame.h"
#include "ui/qt/controlbarsqt.h"
#include "ui/qt/wndqt.h"
#include "ui/winapp.h"

namespace {

// How many pixels of `image` have exactly `rgb`.
int CountColour(const QImage& image, QRgb rgb)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += (image.pixel(x, y) & 0xFFFFFF) == (rgb & 0xFFFFFF);
    return n;
}

TEST(DemoFrame, RendersWithMenuToolBarsAndStatusBar)
{
    CWinApp app;
    auto* frame = new TDemoFrame;
    ASSERT_TRUE(frame->Ready());
    app.m_pMainWnd = frame;
    QImage shot = AfxWidgetOf(frame)->grab().toImage();
    ASSERT_FALSE(shot.isNull());
    EXPECT_TRUE(shot.save(QString(ZRVN_TEST_BIN_DIR) + "/ui_demo.png"));

    // The buttons New Class and Open Class of tool bar IDT_COMPOSER_STANDARD
    // show two different pictures on the bar's own background.
    QToolBar* bar = AfxToolBarOf(&frame->toolBars[0]);
    QAction* newAction = AfxToolBarButtonOf(&frame->toolBars[0], ID_FILE_NEW_CLASS);
    QAction* openAction = AfxToolBarButtonOf(&frame->toolBars[0], ID_FILE_OPEN_CLASS);
    QWidget* newClass = bar->widgetForAction(newAction);
    QWidget* openClass = bar->widgetForAction(openAction);
    ASSERT_NE(newClass, nullptr);
    ASSERT_NE(openClass, nullptr);
    QImage newShot = newClass->grab().toImage(), openShot = openClass->grab().toImage();
    EXPECT_NE(newShot, openShot);
    EXPECT_EQ(CountColour(newShot, qRgb(0xC0, 0xC0, 0xC0)), 0) << "the strip's background shows the bar's own";
    // For a dense screen the button has a picture of 36 x 30 pixels of its
    // own, not the small one made larger.
    QImage dense = newAction->icon().pixmap(QSize(18, 15), 2.0).toImage();
    QImage small = newAction->icon().pixmap(QSize(18, 15), 1.0).toImage();
    EXPECT_EQ(dense.size(), QSize(36, 30));
    EXPECT_EQ(small.size(), QSize(18, 15));
    EXPECT_NE(dense.convertToFormat(QImage::Format_ARGB32),
        small.scaled(36, 30, Qt::IgnoreAspectRatio, Qt::FastTransformation).convertToFormat(QImage::Format_ARGB32));
    EXPECT_EQ(bar->windowTitle(), "Standard");
    delete frame;
}

}  // namespace
