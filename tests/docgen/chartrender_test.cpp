// A hierarchy chart page of the class web as headless Chromium draws it
// with the web's own style sheet, at the three node sizes: the arm of every
// connector meets its box on the box's middle row, and the vertical lines
// run unbroken from row to row and from a parent's box down to its
// subclasses' arms. The screenshot is read back with libgd.
#include <gd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "docgen/chartpainter.h"
#include "docgen/htmloptions.h"
#include "docgen/webtoolbox.h"
#include "kernel/childproc.h"
#include "support/kernel/system_fixture.h"
#include "support/platform/file_text.h"
#include "support/platform/program_run.h"

namespace fs = std::filesystem;

namespace {

// TRoot with the subclasses TA and TB, and TC below TA: four rows, the
// second and fourth with an arm at level 1, the third with a line passing
// at level 1 and an arm at level 2.
const char kFamily[] = "+Class:\"TRoot\",Replace,Create\n+Name:\"TRoot\"\n+EndClass\n"
                       "+Class:\"TA\",Replace,Create\n+Name:\"TA\"\n+BaseClass:\"TRoot\",Public\n+EndClass\n"
                       "+Class:\"TB\",Replace,Create\n+Name:\"TB\"\n+BaseClass:\"TRoot\",Public\n+EndClass\n"
                       "+Class:\"TC\",Replace,Create\n+Name:\"TC\"\n+BaseClass:\"TA\",Public\n+EndClass\n";

// A screenshot read back, with the colour classes of the chart tiles.
class TShot {
public:
    explicit TShot(const std::string& png)
    {
        if (FILE* f = std::fopen(png.c_str(), "rb")) {
            image = gdImageCreateFromPng(f);
            std::fclose(f);
        }
    }
    ~TShot()
    {
        if (image != nullptr)
            gdImageDestroy(image);
    }
    TShot(const TShot&) = delete;
    TShot& operator=(const TShot&) = delete;

    bool Ok() const { return image != nullptr; }
    int Width() const { return gdImageSX(image); }
    int Height() const { return gdImageSY(image); }

    bool Black(int x, int y) const { return Near(x, y, 0, 0, 0); }
    bool White(int x, int y) const { return Near(x, y, 255, 255, 255); }
    // The outline and the fill of a normal or a highlighted box.
    bool Outline(int x, int y) const { return Black(x, y) || Near(x, y, 0, 0, 255); }
    bool Fill(int x, int y) const { return White(x, y) || Near(x, y, 96, 0, 96); }

private:
    bool Near(int x, int y, int r, int g, int b) const
    {
        if (x < 0 || y < 0 || x >= Width() || y >= Height())
            return false;
        const int c = gdImageGetTrueColorPixel(image, x, y);
        return std::abs(gdTrueColorGetRed(c) - r) < 48 && std::abs(gdTrueColorGetGreen(c) - g) < 48 &&
               std::abs(gdTrueColorGetBlue(c) - b) < 48;
    }

    gdImagePtr image = nullptr;
};

struct TBox {
    int x;  // the left outline
    int y;  // the top outline
};

// The boxes of the screenshot: a left outline exactly `height` pixels high
// whose top row goes on to the right and whose inside is a box's fill.
std::vector<TBox> FindBoxes(const TShot& shot, int height)
{
    std::vector<TBox> boxes;
    for (int x = 0; x < shot.Width(); ++x) {
        for (int y = 0; y < shot.Height();) {
            int end = y;
            while (end < shot.Height() && shot.Outline(x, end))
                ++end;
            if (end - y == height && shot.Outline(x + 1, y) && shot.Fill(x + 1, y + 1))
                boxes.push_back({x, y});
            y = end > y ? end : y + 1;
        }
    }
    return boxes;
}

struct SizeCase {
    int nodeSize;
    gdFontPtr (*font)();
};

class ChartRender : public ::testing::TestWithParam<SizeCase> {
protected:
    void SetUp() override { ASSERT_TRUE(sys.Ready()) << sys.Why(); }

    TSystemFixture sys{"zrvn-chartrender"};
};

TEST_P(ChartRender, ArmsMeetTheMiddleOfTheirBoxesAndLinesRunUnbroken)
{
    String chromium("chromium");
    if (!TChildProc::ZrvnFindFile(chromium))
        GTEST_SKIP() << "chromium is missing: headless Chromium is not installed (scripts/setup.sh installs it)";

    // The geometry of the tiles of this node size.
    TChartPainter painter;
    painter.SetFont(GetParam().font());
    painter.SetText("TRoot");
    fs::create_directories(sys.At("tiles"));
    ASSERT_TRUE(painter.PaintClassTiles(sys.At("tiles").c_str()));
    const int mid = (painter.boxHeight % 2) + painter.boxHeight / 2 - 1;

    fs::create_directories(sys.At("web"));
    const std::string dx = sys.At("family.dx");
    WriteText(dx, kFamily);
    THTMLOptions options;
    options.webDirectory = sys.At("web").c_str();
    options.nodeSize = GetParam().nodeSize;
    TDocgenWebToolbox toolbox(&sys.System());
    ASSERT_EQ(toolbox.GenHTML(dx.c_str(), &options, 0, nullptr, 0), 1) << toolbox.Status();
    ASSERT_EQ(sys.Dialog().Count(), 0);

    const std::string png =
        std::string(ZRVN_TEST_BIN_DIR) + "/chart_node" + std::to_string(GetParam().nodeSize) + ".png";
    fs::remove(png);
    const TProgramResult r = RunProgram(chromium.C_Str(),
        {"--headless", "--no-sandbox", "--disable-gpu", "--hide-scrollbars", "--force-device-scale-factor=1",
            "--window-size=900,700", "--user-data-dir=" + sys.At("chromium"), "--screenshot=" + png,
            "file://" + sys.At("web/Objects/TRoot/Hierarchy.htm")});
    ASSERT_EQ(r.exitCode, 0) << r.errors;
    TShot shot(png);
    ASSERT_TRUE(shot.Ok()) << png << r.errors;

    const std::vector<TBox> boxes = FindBoxes(shot, painter.boxHeight);
    ASSERT_EQ(boxes.size(), 4u) << png;
    std::vector<TBox> rows = boxes;
    std::sort(rows.begin(), rows.end(), [](const TBox& a, const TBox& b) { return a.y < b.y; });
    // Rows: TRoot (no arm), TA, TC, TB.
    EXPECT_FALSE(shot.Black(rows[0].x - 1, rows[0].y + mid));
    std::vector<int> lineColumn(4, -1);
    for (int i = 1; i < 4; ++i) {
        const TBox& box = rows[i];
        const int armRow = box.y + mid;
        EXPECT_TRUE(shot.Black(box.x - 1, armRow)) << "row " << i << " of " << png;
        EXPECT_FALSE(shot.Black(box.x - 1, armRow - 1)) << "row " << i << " of " << png;
        EXPECT_FALSE(shot.Black(box.x - 1, armRow + 1)) << "row " << i << " of " << png;
        // The connector's vertical line is its leftmost black pixel on the
        // arm's row (the arrowhead is hollow, so the arm has a gap).
        int x = box.x - painter.connectorWidth;
        while (x < box.x && !shot.Black(x, armRow))
            ++x;
        lineColumn[i] = x;
    }
    // TA and TB hang on one line at level 1, TC one level further in.
    EXPECT_EQ(lineColumn[1], lineColumn[3]);
    EXPECT_GT(lineColumn[2], lineColumn[1]);
    // The line of level 1 runs from TRoot's box down to TB's arm, unbroken
    // past the rows of TA and TC; the line of level 2 from TA's box to TC's
    // arm (through the box's shadow, never over the page's white).
    const int rootBottom = rows[0].y + painter.boxHeight;
    for (int y = rootBottom; y <= rows[3].y + mid; ++y)
        ASSERT_FALSE(shot.White(lineColumn[1], y)) << "level 1, pixel row " << y << " of " << png;
    for (int y = rows[1].y + painter.boxHeight; y <= rows[2].y + mid; ++y)
        ASSERT_FALSE(shot.White(lineColumn[2], y)) << "level 2, pixel row " << y << " of " << png;
    for (int y = rows[1].y + mid; y <= rows[3].y + mid; ++y)
        ASSERT_TRUE(shot.Black(lineColumn[1], y)) << "level 1 below TA's arm, pixel row " << y << " of " << png;
}

INSTANTIATE_TEST_SUITE_P(NodeSizes, ChartRender,
    ::testing::Values(SizeCase{THTMLOptions::NodeLarge, TChartPainter::LargeFont},
        SizeCase{THTMLOptions::NodeMedium, TChartPainter::MediumFont},
        SizeCase{THTMLOptions::NodeSmall, TChartPainter::SmallFont}),
    [](const ::testing::TestParamInfo<SizeCase>& info) { return "Node" + std::to_string(info.param.nodeSize); });

}  // namespace
