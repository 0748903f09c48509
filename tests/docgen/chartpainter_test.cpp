// The tiles of the inheritance charts, read back by an independent decoder:
// sizes by font, the palette allocated colour by colour with the transparent
// background first, the shapes where the metrics put them, and a tile that
// cannot be written failing the paint.
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "docgen/chartpainter.h"
#include "support/kernel/gif_reader.h"
#include "support/platform/file_text.h"
#include "support/platform/scratch.h"

namespace {

using TRgb = TGifPicture::TRgb;

// The tests read pixels as palette indices. In a normal class tile 0 is this background, 1 the
// outline, 2 the fill, 3 the text and 4 the shadow, so a change in the order of allocation breaks
// them even if the picture looks the same.
const TRgb kBackground{0, 127, 127};
const TRgb kBlack{0, 0, 0};
const TRgb kWhite{255, 255, 255};
const TRgb kGrey{128, 128, 128};

// One row per font with the geometry the painter must arrive at. The rows of kFonts fill these
// fields by position and nearly all are ints, so a new field has to go into the same place in each
// row or the numbers shift silently.
struct FontCase {
    const char* name;
    gdFontPtr (*font)();
    // A class tile is the text plus two margins of textLeft plus 3. For the large font that is 4 *
    // 9 + 2 * 10 + 3 = 59, so another text needs other widths.
    int classWidth;  // for "TFoo"
    int classHeight;
    // In each row this is connectorX + 1 + armLength, for instance 13 + 1 + 24 = 38 for the large
    // font.
    int connectorWidth;
    int connectorHeight;
    int textLeft;
    int arrowLength;
    int arrowHalfWidth;
    int connectorX;
    int armLength;
    int armY;
    int hexagonEnd;  // pixels of the hexagon's left end point
};

const FontCase kFonts[] = {
    {"Large", TChartPainter::LargeFont, 59, 25, 38, 40, 10, 8, 4, 13, 24, 25, 2},
    {"Medium", TChartPainter::MediumFont, 57, 26, 37, 42, 11, 8, 4, 12, 24, 27, 1},
    {"Small", TChartPainter::SmallFont, 49, 23, 29, 36, 9, 6, 3, 10, 18, 22, 2},
};

// Paints the nine tiles of one font into a scratch directory before each test. The tests then read
// the files back and compare them with the metrics that the painter still holds.
class ChartPainterTest : public ::testing::TestWithParam<FontCase> {
protected:
    void SetUp() override
    {
        // An empty path would turn the file names into "/Class0.gif" and so on, at the root of the
        // file system. A fatal failure in SetUp keeps the test body from running.
        ASSERT_FALSE(dir.empty());
        painter.SetFont(GetParam().font());
        painter.SetText("TFoo");
        ASSERT_EQ(painter.PaintClassTiles(dir.c_str()), 1);
        ASSERT_EQ(painter.PaintConnectorTiles(dir.c_str()), 1);
    }

    // A function that returns a value cannot use ASSERT, so a failed read is recorded here and the
    // test goes on with whatever the reader left in the picture.
    TGifPicture Read(const std::string& name)
    {
        TGifPicture gif;
        std::string why;
        EXPECT_TRUE(ReadGifFile(dir + "/" + name + ".gif", gif, why)) << why;
        return gif;
    }

    TScratchDir scratch{"zrvn-chartpainter"};
    // Refers to the path held by `scratch`, which therefore has to be declared first: members are
    // initialised in the order of their declaration.
    const std::string& dir = scratch.Path();
    TChartPainter painter;
};

TEST_P(ChartPainterTest, TileSizesFollowTheFont)
{
    const FontCase& c = GetParam();
    for (const char* name : {"Class0", "Class1", "Class2"}) {
        const TGifPicture gif = Read(name);
        EXPECT_EQ(gif.width, c.classWidth) << name;
        EXPECT_EQ(gif.height, c.classHeight) << name;
    }
    for (const char* name : {"Connector0", "Connector1", "Connector2", "Connector3"}) {
        const TGifPicture gif = Read(name);
        EXPECT_EQ(gif.width, c.connectorWidth) << name;
        EXPECT_EQ(gif.height, c.connectorHeight) << name;
    }
    // The two tiles that carry captions are 75 pixels wide in each of the three fonts; only their
    // height follows the font.
    for (const char* name : {"Connector4", "Connector5"}) {
        const TGifPicture gif = Read(name);
        EXPECT_EQ(gif.width, 75) << name;
        EXPECT_EQ(gif.height, c.connectorHeight) << name;
    }
    // These members are read after SetUp has painted.
    EXPECT_EQ(painter.textLeft, c.textLeft);
    EXPECT_EQ(painter.arrowLength, c.arrowLength);
    EXPECT_EQ(painter.arrowHalfWidth, c.arrowHalfWidth);
    EXPECT_EQ(painter.connectorX, c.connectorX);
    EXPECT_EQ(painter.armLength, c.armLength);
    EXPECT_EQ(painter.armY, c.armY);
}

TEST_P(ChartPainterTest, TheBackgroundIsTheFirstAndTransparentColour)
{
    for (const char* name : {"Class0", "Class1", "Class2", "Connector0", "Connector3", "Connector4"}) {
        const TGifPicture gif = Read(name);
        ASSERT_FALSE(gif.palette.empty()) << name;
        EXPECT_EQ(gif.Rgb(0), kBackground) << name;
        EXPECT_EQ(gif.transparent, 0) << name;
        // The corner opposite the shadow shows the background.
        EXPECT_EQ(gif.At(gif.width - 1, 0), 0) << name;
    }
    // A highest index of 0 means that no pixel differs from the background: this tile only takes
    // up room.
    const TGifPicture spacer = Read("Connector0");
    EXPECT_EQ(spacer.HighestIndex(), 0);
}

TEST_P(ChartPainterTest, EveryColourIsAllocatedOnItsOwn)
{
    const TGifPicture normal = Read("Class0");
    // Checked as a lower bound because a GIF colour table holds a power of two of entries: five
    // colours need a table of eight.
    ASSERT_GE(normal.palette.size(), 5u);
    // Outline, fill, text, shadow: black is allocated twice.
    const TRgb expected[] = {kBackground, kBlack, kWhite, kBlack, kGrey};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(normal.Rgb(i), expected[i]) << i;
    EXPECT_EQ(normal.HighestIndex(), 4);
    // Indices are compared here rather than colours, because the outline and the text are both
    // black and only 1 and 3 tell them apart.
    EXPECT_EQ(normal.At(0, 0), 1);                                 // outline
    EXPECT_EQ(normal.At(1, 1), 2);                                 // fill
    EXPECT_EQ(normal.At(normal.width - 1, normal.height - 1), 4);  // shadow

    // Class1 is Class0 in other colours, pixel for pixel.
    const TGifPicture highlight = Read("Class1");
    EXPECT_EQ(highlight.pixels, normal.pixels);
    EXPECT_EQ(highlight.Rgb(1), (TRgb{0, 0, 255}));
    EXPECT_EQ(highlight.Rgb(2), (TRgb{96, 0, 96}));
    EXPECT_EQ(highlight.Rgb(3), kWhite);

    const TGifPicture base = Read("Class2");
    EXPECT_EQ(base.Rgb(2), (TRgb{224, 224, 224}));
    // Compares indices, not colours, so it is the hexagon's shape that has to differ from the box
    // and not merely its grey fill.
    EXPECT_NE(base.pixels, normal.pixels);
}

TEST_P(ChartPainterTest, TheHexagonEndsInOneOrTwoPixels)
{
    const TGifPicture hexagon = Read("Class2");
    int end = 0;
    // Counts the drawn pixels of the leftmost column. The tiles of 25 and 23 rows end in two
    // pixels and the one of 26 rows in one, so a point that always has one pixel would fail two of
    // the three fonts.
    for (int y = 0; y < hexagon.height; ++y)
        if (hexagon.At(0, y) != 0)
            ++end;
    EXPECT_EQ(end, GetParam().hexagonEnd);
    // The corners of the box's own square stay background: it is no box.
    EXPECT_EQ(hexagon.At(0, 0), 0);
}

// The arm row of a connector is drawn from `from` to the tile's right edge,
// except inside the hollow arrowhead between the columns `lo` and `hi`.
void ExpectArm(const TGifPicture& gif, int row, int from, int lo, int hi)
{
    for (int col = from; col < gif.width; ++col) {
        // The tip at `lo` and the base at `hi` are drawn themselves, so both columns belong to the
        // part that must be set.
        if (col <= lo || col >= hi) {
            EXPECT_EQ(gif.At(col, row), 1) << col;
        }
    }
    // Between the two only the middle column is tested: for an arrowhead from column 33 to 41 that
    // is column 37, which has to show the background.
    EXPECT_EQ(gif.At((lo + hi) / 2, row), 0);
}

TEST_P(ChartPainterTest, ConnectorsLieOnTheArmRowAndTheLineColumn)
{
    const int x = painter.connectorX;
    const int armY = painter.armY;
    // The arrowhead points left, its tip in the middle of the arm.
    const int tipX = (painter.armLength - painter.arrowLength) / 2 + painter.vLineWidth + x;
    // With the large font the tip is at (24 - 8) / 2 + 13 + vLineWidth, or 21 + vLineWidth, and
    // the base 8 columns further right. The tip is the lower column, so it goes to ExpectArm as
    // `lo`.
    const int baseX = tipX + painter.arrowLength;

    const TGifPicture line = Read("Connector1");
    // The line has to touch the top and the bottom edge, or a gap would show between the rows of a
    // chart.
    for (int y = 0; y < line.height; ++y)
        EXPECT_EQ(line.At(x, y), 1) << y;
    EXPECT_EQ(line.At(x + 1, armY), 0);

    const TGifPicture elbow = Read("Connector3");
    // The elbow closes the last subclass of a level: its line comes from above and stops at the
    // arm. The arm row itself is left out of both loops and is checked by ExpectArm, which starts
    // at the line's column.
    for (int y = 0; y < armY; ++y)
        EXPECT_EQ(elbow.At(x, y), 1) << y;
    for (int y = armY + 1; y < elbow.height; ++y)
        EXPECT_EQ(elbow.At(x, y), 0) << y;
    ExpectArm(elbow, armY, x, tipX, baseX);
    EXPECT_EQ(elbow.At(elbow.width - 1, armY - 1), 0);

    const TGifPicture tee = Read("Connector2");
    for (int y = 0; y < tee.height; ++y)
        EXPECT_EQ(tee.At(x, y), 1) << y;
    ExpectArm(tee, armY, x, tipX, baseX);
    // The two corners of the arrowhead's base lie arrowHalfWidth above and below the arm: rows 21
    // and 29 for the large font. One column further right nothing may be left of them.
    EXPECT_EQ(tee.At(baseX, armY - painter.arrowHalfWidth), 1);
    EXPECT_EQ(tee.At(baseX, armY + painter.arrowHalfWidth), 1);
    EXPECT_EQ(tee.At(baseX + 1, armY - painter.arrowHalfWidth), 0);
}

TEST_P(ChartPainterTest, BothMultipleInheritanceArrowsAreOneImage)
{
    // The files are compared byte for byte, so what is read from Connector4 below holds for
    // Connector5 too.
    EXPECT_EQ(ReadText(dir + "/Connector4.gif"), ReadText(dir + "/Connector5.gif"));
    const TGifPicture arrow = Read("Connector4");
    // The arrowhead points right, its tip right of the middle.
    const int tipX = (arrow.width - painter.arrowLength) / 2 + painter.arrowLength;
    // For an arrow length of 8 the tip is (75 - 8) / 2 + 8 = 41 and the base 33. This arrowhead
    // points right, so its base is the lower column here.
    ExpectArm(arrow, painter.armY, 0, tipX - painter.arrowLength, tipX);
    // The captions in purple, above and below the arm.
    int above = 0;
    int below = 0;
    // The captions are found by their colour, so their index in the palette does not matter.
    // Pixels on the arm row itself would count as below.
    for (int y = 0; y < arrow.height; ++y)
        for (int col = 0; col < arrow.width; ++col)
            if (arrow.Rgb(arrow.At(col, y)) == TRgb{96, 0, 96})
                ++(y < painter.armY ? above : below);
    EXPECT_GT(above, 0);
    EXPECT_GT(below, 0);
}

TEST_P(ChartPainterTest, EachTileIsTheFileOfItsOwnPaintingWhateverTheColours)
{
    // The highlighted box shares the normal box's pixels, so its file is
    // the normal one's with another colour table; colours that allocate
    // differently (a transparent fill), or equal colours, must not change a
    // byte of any tile.
    const TChartPainter::TColourSet kBlackAndWhite{0, 0xFFFFFF, 0, 0x808080};
    // The four values stand in the order outline, fill, text, shadow. The set above repeats the
    // colours of the normal box, while this one puts kTransparent where the fill goes.
    const TChartPainter::TColourSet kSeeThrough{0, TChartPainter::kTransparent, 0xFF, 0x808080};
    const struct {
        const char* text;
        const TChartPainter::TColourSet* highlight;
    } cases[] = {{"TFoo", nullptr}, {"", nullptr}, {"wxStyledTextCtrl::Impl<int, 3>", nullptr}, {"x & <y>", nullptr},
        {"TFoo", &kBlackAndWhite}, {"TFoo", &kSeeThrough}, {"Q", &kSeeThrough}};
    for (const auto& c : cases) {
        // A new painter for each case, so that no colours, text or measurements of the case before
        // can carry over.
        TChartPainter tiles;
        tiles.SetFont(GetParam().font());
        tiles.SetText(c.text);
        if (c.highlight != nullptr)
            tiles.highlightColours = *c.highlight;
        std::string together[TChartPainter::kClassTiles];
        ASSERT_EQ(tiles.EncodeClassTiles(together), 1) << c.text;
        for (int n = 0; n < TChartPainter::kClassTiles; ++n) {
            std::string alone;
            ASSERT_EQ(tiles.EncodeClassTile(n, alone), 1) << c.text << " tile " << n;
            EXPECT_FALSE(alone.empty());
            EXPECT_EQ(together[n], alone) << c.text << " tile " << n;
        }
        // Asked only with the painter's own highlight colours. kBlackAndWhite makes the
        // highlighted box look like the normal one, and then the two tiles may be equal.
        if (c.highlight == nullptr)
            EXPECT_NE(together[0], together[1]) << c.text;
    }
}

INSTANTIATE_TEST_SUITE_P(Fonts, ChartPainterTest, ::testing::ValuesIn(kFonts),
    [](const ::testing::TestParamInfo<FontCase>& info) { return std::string(info.param.name); });

TEST(ChartPainter, AnEmptyTextGivesABoxOfTheMarginsAndANewTextIsMeasuredAgain)
{
    TScratchDir scratch("zrvn-chartpainter");
    TChartPainter painter;
    painter.SetFont(TChartPainter::LargeFont());
    ASSERT_EQ(painter.PaintClassTiles(scratch.Path().c_str()), 1);
    // No text has been set, so only the two margins of 10 pixels remain.
    EXPECT_EQ(painter.boxWidth, 20);
    painter.SetText("TFoo");
    ASSERT_EQ(painter.PaintClassTiles(scratch.Path().c_str()), 1);
    // The same painter has to drop its earlier measurement: 20 for the margins plus 4 * 9 for
    // "TFoo". The tile read back below adds 3 to that, which gives 59.
    EXPECT_EQ(painter.boxWidth, 56);
    TGifPicture gif;
    std::string why;
    ASSERT_TRUE(ReadGifFile(scratch.At("Class0.gif"), gif, why)) << why;
    EXPECT_EQ(gif.width, 59);
}

TEST(ChartPainter, WithoutAFontTheSmallFontIsUsed)
{
    TScratchDir scratch("zrvn-chartpainter");
    TChartPainter painter;
    painter.SetText("TFoo");
    ASSERT_EQ(painter.PaintClassTiles(scratch.Path().c_str()), 1);
    EXPECT_EQ(painter.SetFont(nullptr), TChartPainter::SmallFont());
    // The width that the Small row of kFonts has for the same text.
    EXPECT_EQ(painter.tileWidth, 49);
}

TEST(ChartPainter, ATileThatCannotBeWrittenFailsThePaint)
{
    TScratchDir scratch("zrvn-chartpainter");
    TChartPainter painter;
    const std::string missing = scratch.At("missing");
    EXPECT_EQ(painter.PaintClassTiles(missing.c_str()), 0);
    // Painting stops at the first tile that fails, and the path names that tile.
    EXPECT_EQ(std::string(painter.FailedPath().c_str()), missing + "/Class0.gif");
    EXPECT_EQ(painter.PaintConnectorTiles(missing.c_str()), 0);
    EXPECT_EQ(std::string(painter.FailedPath().c_str()), missing + "/Connector0.gif");
    EXPECT_EQ(painter.Image(), nullptr);
}

}  // namespace

TEST(ChartPainter, AShapeSetsThePixelsTheLibrarysPolygonSets)
{
    // Drawn by the library and set from the kept shape, into images that
    // hold other pixels already: the same pixels, for shapes inside the
    // image (one shape in images of several sizes, the smallest that holds
    // it too), over its edges, outside it, degenerate, and again with other
    // colours (the kept shape).
    const struct {
        int sx, sy;
        std::vector<gdPoint> points;
        int outline, fill;  // fill -2: outline only
    } cases[] = {
        {59, 25, {{0, 11}, {10, 0}, {45, 0}, {55, 11}, {55, 12}, {45, 21}, {10, 21}, {0, 12}}, 1, 2},
        {56, 22, {{0, 11}, {10, 0}, {45, 0}, {55, 11}, {55, 12}, {45, 21}, {10, 21}, {0, 12}}, 2, 1},
        {90, 40, {{0, 11}, {10, 0}, {45, 0}, {55, 11}, {55, 12}, {45, 21}, {10, 21}, {0, 12}}, 3, 4},
        {50, 18, {{0, 11}, {10, 0}, {45, 0}, {55, 11}, {55, 12}, {45, 21}, {10, 21}, {0, 12}}, 1, 2},
        {55, 21, {{0, 11}, {10, 0}, {45, 0}, {55, 11}, {55, 12}, {45, 21}, {10, 21}, {0, 12}}, 1, 2},
        {59, 25, {{3, 14}, {13, 3}, {48, 3}, {58, 14}, {58, 15}, {48, 24}, {13, 24}, {3, 15}}, 3, 3},
        {59, 25, {{3, 14}, {13, 3}, {48, 3}, {58, 14}, {58, 15}, {48, 24}, {13, 24}, {3, 15}}, 4, 1},
        {49, 23, {{0, 0}, {45, 0}, {45, 19}, {0, 19}}, 1, -2},
        {49, 23, {{0, 10}, {9, 0}, {60, 0}, {70, 10}, {60, 30}, {9, 30}}, 2, 1},
        {20, 20, {{-5, -5}, {30, 8}, {8, 30}}, 1, 2},
        {20, 20, {{25, 25}, {40, 25}, {40, 40}}, 1, 2},
        {29, 36, {{10, 22}, {16, 19}, {16, 26}}, 2, 2},
        {29, 36, {{3, 3}, {3, 3}, {3, 3}}, 1, 2},
        {29, 36, {{2, 5}, {20, 5}}, 1, 2},
        {17, 9, {{0, 0}, {16, 8}, {16, 0}, {0, 8}}, 2, 3},
    };
    // The second round repeats the shapes with other colours and another pattern beneath, so a
    // kept shape must hold only positions and no colour.
    for (int round = 0; round < 2; ++round) {
        for (size_t i = 0; i < std::size(cases); ++i) {
            const auto& c = cases[i];
            gdImagePtr drawn = gdImageCreate(c.sx, c.sy);
            gdImagePtr set = gdImageCreate(c.sx, c.sy);
            ASSERT_NE(drawn, nullptr);
            ASSERT_NE(set, nullptr);
            // Both images get the same six colours, and the indices below are taken modulo 6, so
            // each pixel and drawing colour is a valid palette entry.
            for (int n = 0; n < 6; ++n) {
                gdImageColorAllocate(drawn, n * 40, 0, 0);
                gdImageColorAllocate(set, n * 40, 0, 0);
            }
            for (int y = 0; y < c.sy; ++y)
                for (int x = 0; x < c.sx; ++x)
                    drawn->pixels[y][x] = set->pixels[y][x] = static_cast<unsigned char>((x * 7 + y * 3 + round) % 6);
            // The library's polygon functions take a pointer to non-const points, so they get a
            // copy.
            std::vector<gdPoint> points = c.points;
            // The two colours move by different steps, so the case with outline 3 and fill 3 is
            // drawn with 4 and 5 in the second round. The marker -2 must not be shifted, or the
            // shape would be filled.
            const int outline = (c.outline + round) % 6, fill = c.fill == -2 ? -2 : (c.fill + 2 * round) % 6;
            // Fill first and outline second: the two share the border pixels, and the outline has
            // to win there.
            if (fill != -2)
                gdImageFilledPolygon(drawn, points.data(), static_cast<int>(points.size()), fill);
            gdImagePolygon(drawn, points.data(), static_cast<int>(points.size()), outline);
            TChartPainter::SetShapePixels(set, c.points.data(), static_cast<int>(c.points.size()), outline, fill);
            for (int y = 0; y < c.sy; ++y)
                for (int x = 0; x < c.sx; ++x)
                    ASSERT_EQ(set->pixels[y][x], drawn->pixels[y][x])
                        << "case " << i << " round " << round << " at " << x << "," << y;
            gdImageDestroy(drawn);
            gdImageDestroy(set);
        }
    }
}
