/*
 * Draws a small picture with the gd library into a chart object, has the object write it as a GIF
 * file, and examines the result in a scratch folder. TTestChart fills the image, font and line
 * colour it inherits, so Draw has to come before WriteGif; without an image the write fails. The
 * checks go from raw header bytes over a pixel comparison through a second decoder to the folder's
 * contents, which must show a complete new file or the earlier one, and no leftovers.
 */
#include "kernel/chartimage.h"

#include <gdfonts.h>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/kernel/gif_reader.h"
#include "support/platform/scratch.h"


namespace {

// Width and height differ, so a mix-up of the two cannot pass the size checks.
constexpr int kWidth = 37;
constexpr int kHeight = 23;

// A small painter: white ground, a red frame, a blue diagonal and a label.
class TTestChart : public TChartImage {
public:
    gdFontPtr Font() const { return font; }
    int LineColour() const { return lineColour; }

    // Palette indexes handed out by gd, not colour values; they are meaningful for this chart's
    // image alone.
    int red = 0;
    int blue = 0;

    void Draw()
    {
        image = gdImageCreate(kWidth, kHeight);
        gdImageColorAllocate(image, 255, 255, 255);  // the first colour is the ground
        red = gdImageColorAllocate(image, 200, 0, 0);
        blue = gdImageColorAllocate(image, 0, 0, 220);
        lineColour = red;
        font = gdFontGetSmall();
        // gd includes the far corner, so the last column and row are 36 and 22.
        gdImageRectangle(image, 0, 0, kWidth - 1, kHeight - 1, lineColour);
        // Runs through (10, 10), the point the decoder test samples for blue.
        gdImageLine(image, 2, 2, 20, 20, blue);
        // An array and not a literal, because gd takes the text as writable unsigned characters.
        unsigned char label[] = "Ab";
        gdImageString(image, font, 22, 4, label, blue);
    }
};

class ChartImageTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(dir.empty()); }

    std::vector<std::string> Entries() const { return scratch.Files(); }

    // Binary, so that no byte is translated. A file that is missing reads as an empty string.
    static std::string ReadAll(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    TScratchDir scratch{"zrvn-chartimage"};
    const std::string& dir = scratch.Path();
};

TEST_F(ChartImageTest, StartsWithoutImageFontOrColour)
{
    TTestChart chart;
    EXPECT_EQ(chart.Image(), nullptr);
    EXPECT_EQ(chart.Font(), nullptr);
    EXPECT_EQ(chart.LineColour(), 0);
}

TEST_F(ChartImageTest, WritesGif89aWithTheDrawnSize)
{
    TTestChart chart;
    chart.Draw();
    const std::string path = dir + "/chart.gif";
    ASSERT_EQ(chart.WriteGif(path.c_str()), 1);

    const std::string bytes = ReadAll(path);
    // 13 bytes are the signature and the screen description of a GIF. Fatal, because the checks
    // below index into them.
    ASSERT_GE(bytes.size(), 13u);
    EXPECT_EQ(bytes.substr(0, 6), "GIF89a");
    // Plain char may be signed; without the cast a byte above 127 would turn negative and spoil
    // the sums below.
    const auto byte = [&](int i) { return static_cast<unsigned char>(bytes[i]); };
    EXPECT_EQ(byte(6) | (byte(7) << 8), kWidth);   // logical screen width, little-endian
    EXPECT_EQ(byte(8) | (byte(9) << 8), kHeight);  // logical screen height
    EXPECT_EQ(byte(bytes.size() - 1), 0x3B);       // the trailer
    // Only the target is left in the folder: no temporary file.
    EXPECT_EQ(Entries(), std::vector<std::string>{"chart.gif"});
}

// giflib, an independent decoder, reads the file back pixel by pixel.
TEST_F(ChartImageTest, IndependentDecoderReadsTheDrawing)
{
    TTestChart chart;
    chart.Draw();
    const std::string path = dir + "/decoded.gif";
    ASSERT_EQ(chart.WriteGif(path.c_str()), 1);

    TGifPicture gif;
    std::string why;
    ASSERT_TRUE(ReadGifFile(path, gif, why)) << why;
    EXPECT_EQ(gif.width, kWidth);
    EXPECT_EQ(gif.height, kHeight);
    // Every pixel's index must lie inside the palette before the loop looks its colour up.
    ASSERT_LT(gif.HighestIndex(), static_cast<int>(gif.palette.size()));

    gdImagePtr drawn = chart.Image();
    int mismatches = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const TGifPicture::TRgb rgb = gif.Rgb(gif.At(x, y));
            // Colours are compared and not indexes, since a writer may number its palette
            // differently and still show the same picture.
            const int expected = gdImageGetPixel(drawn, x, y);
            if (rgb != TGifPicture::TRgb{
                           gdImageRed(drawn, expected), gdImageGreen(drawn, expected), gdImageBlue(drawn, expected)})
                ++mismatches;
        }
    }
    // Counted, so that a broken picture gives one failure and not up to 851, one for each of the
    // 37 x 23 pixels.
    EXPECT_EQ(mismatches, 0);
    // Spot checks that the drawing is really there: frame corner and diagonal.
    EXPECT_EQ(gif.Rgb(gif.At(0, 0))[0], 200);
    EXPECT_EQ(gif.Rgb(gif.At(10, 10))[2], 220);
}

TEST_F(ChartImageTest, ReplacesAnEarlierFile)
{
    const std::string path = dir + "/chart.gif";
    {
        std::ofstream(path) << "old contents";
    }
    TTestChart chart;
    chart.Draw();
    ASSERT_EQ(chart.WriteGif(path.c_str()), 1);
    EXPECT_EQ(ReadAll(path).substr(0, 6), "GIF89a");
    EXPECT_EQ(Entries().size(), 1u);
}

TEST_F(ChartImageTest, NewFileGetsTheModeOfAPlainCreate)
{
    // The mask belongs to the whole process. With 022 a plain create gives 0666 less 022, that is
    // 0644, while a temporary file made by mkstemp starts as 0600.
    const mode_t old = umask(022);
    TTestChart chart;
    chart.Draw();
    const std::string path = dir + "/mode.gif";
    const int result = chart.WriteGif(path.c_str());
    // Put back before the first assertion, which would otherwise leave the test with the mask
    // still changed.
    umask(old);
    ASSERT_EQ(result, 1);
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
}

TEST_F(ChartImageTest, FailuresReturnZeroAndKeepEarlierFiles)
{
    TTestChart chart;
    const std::string path = dir + "/chart.gif";
    {
        std::ofstream(path) << "old contents";
    }

    // No image drawn yet: nothing is written.
    EXPECT_EQ(chart.WriteGif(path.c_str()), 0);
    EXPECT_EQ(ReadAll(path), "old contents");

    chart.Draw();
    EXPECT_EQ(chart.WriteGif(nullptr), 0);
    EXPECT_EQ(chart.WriteGif(""), 0);
    EXPECT_EQ(chart.WriteGif((dir + "/missing/chart.gif").c_str()), 0);

    // The target is a folder: the file is written but cannot take its place.
    const std::string folder = dir + "/sub";
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    // A file cannot be renamed over a folder, so this fails at the last step, when the picture has
    // already been written under another name that must then be removed.
    EXPECT_EQ(chart.WriteGif(folder.c_str()), 0);
    struct stat st {};
    ASSERT_EQ(stat(folder.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));

    // Nothing but the two earlier entries is left behind.
    std::vector<std::string> entries = Entries();
    // A folder listing comes in no fixed order.
    std::sort(entries.begin(), entries.end());
    EXPECT_EQ(entries, (std::vector<std::string>{"chart.gif", "sub"}));
    EXPECT_EQ(ReadAll(path), "old contents");
}

}  // namespace
