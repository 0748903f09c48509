// A kit window showing C++ code, written to build/tests/kit_code_<platform>.png
// for a person to look at: under the offscreen platform with the other
// tests, and under a virtual X server (xcb) when the build found xvfb-run.
// The picture shows the code coloured, in a fixed-pitch font, in a window of
// a usable size.
#include <QCoreApplication>
#include <QFontInfo>
#include <QGuiApplication>
#include <QImage>
#include <QWidget>

#include <string>

#include <gtest/gtest.h>

#include "editkit/kit.h"
#include "editkit/kitwindow.h"
#include "editkit/qt/kitwindowqt.h"
#include "support/platform/file_text.h"
#include "support/platform/scratch.h"
#include "support/qt/image_colours.h"
#include "ui/qt/wndqt.h"

namespace {

const char kCode[] = R"(// A small class, as the suite generates one.
#pragma once

#include <string>

namespace shapes {

class Circle {
public:
    explicit Circle(double radius) : radius(radius) {}
    double Area() const { return 3.14159 * radius * radius; }
    std::string Name() const { return "circle"; }

private:
    double radius = 0.0;  // never negative
};

}  // namespace shapes
)";

TEST(KitScreenshot, AWindowWithCodeIsWrittenForReview)
{
    TScratchDir scratch("zrvn-kitshot");
    ASSERT_FALSE(scratch.Path().empty());
    const std::string path = scratch.At("circle.h");
    WriteText(path, kCode);
    TEditKit::Instance().Cleanup();
    TKitWindow window;
    ASSERT_TRUE(window.Load(path.c_str()));
    ASSERT_TRUE(window.IsColoured());
    QWidget* shown = AfxWidgetOf(&window)->window();
    shown->show();
    QCoreApplication::processEvents();
    QImage shot = shown->grab().toImage();
    ASSERT_FALSE(shot.isNull());
    const QString file = QString(ZRVN_TEST_BIN_DIR) + "/kit_code_" + QGuiApplication::platformName() + ".png";
    EXPECT_TRUE(shot.save(file)) << file.toStdString();
    EXPECT_GE(shot.width(), 400) << "a usable size, not a clipped corner";
    EXPECT_GE(shot.height(), 250);
    EXPECT_GT(DistinctColours(shot), 4u) << "coloured code, not a blank window";
    EXPECT_TRUE(QFontInfo(KitEditorOf(&window)->font()).fixedPitch());
    TEditKit::Instance().Cleanup();
}

}  // namespace
