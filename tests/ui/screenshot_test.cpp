// The demo frame rendered offscreen: it is written to
// build/tests/ui_demo.png for a person to look at, and its tool-bar buttons
// show the images of their strips.
#include <gtest/gtest.h>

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

    // The first button of tool bar IDT_COMPOSER_STANDARD (New Class) is drawn on a navy plate,
    // the second (Open Class) on a green one.
    QToolBar* bar = AfxToolBarOf(&frame->toolBars[0]);
    QWidget* newClass = bar->widgetForAction(AfxToolBarButtonOf(&frame->toolBars[0], ID_FILE_NEW_CLASS));
    QWidget* openClass = bar->widgetForAction(AfxToolBarButtonOf(&frame->toolBars[0], ID_FILE_OPEN_CLASS));
    ASSERT_NE(newClass, nullptr);
    EXPECT_GT(CountColour(newClass->grab().toImage(), qRgb(0x00, 0x00, 0x80)), 50);
    EXPECT_GT(CountColour(openClass->grab().toImage(), qRgb(0x00, 0x80, 0x00)), 50);
    EXPECT_EQ(CountColour(newClass->grab().toImage(), qRgb(0xC0, 0xC0, 0xC0)), 0)
        << "the strip's background shows the bar's own";
    EXPECT_EQ(bar->windowTitle(), "Standard");
    delete frame;
}

}  // namespace
