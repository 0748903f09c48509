#include "docgen/chartpainter.h"

#include <gdfontg.h>
#include <gdfontl.h>
#include <gdfontmb.h>
#include <gdfontt.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "docgen/htmloptions.h"

namespace {

constexpr TChartPainter::TColour kBlack = TChartPainter::Rgb(0, 0, 0);
constexpr TChartPainter::TColour kWhite = TChartPainter::Rgb(255, 255, 255);
constexpr TChartPainter::TColour kGrey = TChartPainter::Rgb(128, 128, 128);
constexpr TChartPainter::TColour kLightGrey = TChartPainter::Rgb(224, 224, 224);
constexpr TChartPainter::TColour kBlue = TChartPainter::Rgb(0, 0, 255);
constexpr TChartPainter::TColour kPurple = TChartPainter::Rgb(96, 0, 96);

// The captions of the multiple-inheritance arrow (the spelling is the one
// the webs have always shown).
const char kCaptionTop[] = "multiple";
const char kCaptionBottom[] = "inheritence";

int TextPixels(gdFontPtr font, const char* s)
{
    return static_cast<int>(std::strlen(s)) * font->w;
}

// What the library's polygon drawing does to an image: which pixels a
// filled polygon sets and which its outline sets over them. It depends on
// the corners alone (and on the image's size when the shape reaches past
// its edges), not on the colours or on what the image holds, and a web
// draws the same few shapes over and over (every class box of a name
// length, its shadow, the hexagon of a further base): so each is drawn
// once, into an image of its own, and its pixels are set from that after.
class TShapeMasks {
public:
    enum : unsigned char { kFill = 1, kOutline = 2 };
    // A run of pixels of a row that the shape sets.
    struct TRun {
        int y, x, length;
        unsigned char kind;
    };

    // The runs of the shape in an image of `sx` by `sy` pixels: filled (when
    // `filled`), then outlined.
    const std::vector<TRun>& Of(int sx, int sy, const gdPoint* points, int count, bool filled)
    {
        bool inside = count > 0;
        int right = 0, bottom = 0;
        for (int i = 0; i < count; ++i) {
            inside = inside && points[i].x >= 0 && points[i].y >= 0 && points[i].x < sx && points[i].y < sy;
            right = std::max(right, points[i].x);
            bottom = std::max(bottom, points[i].y);
        }
        // A shape inside the image is drawn the same in any image that holds it.
        std::vector<int> key{inside ? -1 : sx, inside ? -1 : sy, filled ? 1 : 0};
        for (int i = 0; i < count; ++i) {
            key.push_back(points[i].x);
            key.push_back(points[i].y);
        }
        auto found = masks.find(key);
        if (found != masks.end())
            return found->second;
        // A run of charts of ever new shapes keeps no more than these.
        if (masks.size() >= 4096)
            masks.clear();
        return masks
            .emplace(std::move(key), Draw(inside ? right + 1 : sx, inside ? bottom + 1 : sy, points, count, filled))
            .first->second;
    }

private:
    static std::vector<TRun> Draw(int sx, int sy, const gdPoint* points, int count, bool filled)
    {
        std::vector<TRun> runs;
        gdImagePtr scratch = gdImageCreate(sx, sy);
        if (scratch == nullptr)
            return runs;
        for (int y = 0; y < sy; ++y)
            std::memset(scratch->pixels[y], 0, static_cast<std::size_t>(sx));
        // The library takes the corners as they are given; it does not change them.
        const auto corners = const_cast<gdPoint*>(points);
        if (filled)
            gdImageFilledPolygon(scratch, corners, count, kFill);
        gdImagePolygon(scratch, corners, count, kOutline);
        for (int y = 0; y < sy; ++y) {
            const unsigned char* row = scratch->pixels[y];
            for (int x = 0; x < sx;) {
                const unsigned char kind = row[x];
                int end = x + 1;
                while (end < sx && row[end] == kind)
                    ++end;
                if (kind != 0)
                    runs.push_back({y, x, end - x, kind});
                x = end;
            }
        }
        gdImageDestroy(scratch);
        return runs;
    }

    std::map<std::vector<int>, std::vector<TRun>> masks;
};

// The masks of the thread: tiles are painted on several threads at once.
thread_local TShapeMasks shapeMasks;

}  // namespace

gdFontPtr TChartPainter::LargeFont()
{
    return gdFontGetGiant();
}

gdFontPtr TChartPainter::MediumFont()
{
    return gdFontGetLarge();
}

gdFontPtr TChartPainter::SmallFont()
{
    return gdFontGetMediumBold();
}

gdFontPtr TChartPainter::CaptionFont()
{
    return gdFontGetTiny();
}

gdFontPtr TChartPainter::NodeSizeFont(int nodeSize)
{
    switch (nodeSize) {
    case THTMLOptions::NodeMedium:
        return MediumFont();
    case THTMLOptions::NodeSmall:
        return SmallFont();
    default:
        return LargeFont();
    }
}

TChartPainter::TChartPainter()
    : normalColours{kBlack, kWhite, kBlack, kGrey}, highlightColours{kBlue, kPurple, kWhite, kGrey},
      baseColours{kBlack, kLightGrey, kBlack, kGrey}, connectorColours{kBlack, kTransparent, kPurple, kGrey}
{}

TChartPainter::~TChartPainter() = default;

gdFontPtr TChartPainter::SetFont(gdFontPtr newFont)
{
    gdFontPtr previous = font;
    font = newFont;
    return previous;
}

void TChartPainter::SetText(const char* newText)
{
    text = newText;
    textWidth = -1;
    boxWidth = -1;
    tileWidth = -1;
}

// ---- metrics

void TChartPainter::ComputeMetrics()
{
    if (font == nullptr)
        font = SmallFont();
    const int fw = font->w;
    const int fh = font->h;
    if (textWidth == -1)
        textWidth = text.Len() * fw;
    if (textHeight == -1)
        textHeight = fh;
    if (vLineWidth == -1)
        vLineWidth = 2;
    if (hLineWidth == -1)
        hLineWidth = 1;
    vLineWidth = std::min(vLineWidth, fw);
    hLineWidth = std::min(hLineWidth, fh);
    ComputeTextMetrics(fw, fh);
}

void TChartPainter::ComputeTextMetrics(int fw, int fh)
{
    if (shadowX == -1)
        shadowX = 3;
    if (shadowY == -1)
        shadowY = 3;
    if (textTop == -1)
        textTop = 3;
    if (textBottom == -1)
        textBottom = 4;
    if (boxHeight == -1)
        boxHeight = textBottom + textTop + textHeight;
    if (tileHeight == -1)
        tileHeight = boxHeight + shadowY;
    // The ceiling of half the box height, minus 1: the row of the box's
    // middle, where the arm of a connector meets it.
    const int mid = (boxHeight % 2) + boxHeight / 2 - 1;
    if (textLeft == -1)
        textLeft = mid;
    if (textRight == -1)
        textRight = textLeft;
    if (boxWidth == -1)
        boxWidth = textRight + textLeft + textWidth;
    if (tileWidth == -1)
        tileWidth = boxWidth + shadowX;
    ComputeConnectorMetrics(fw, fh, mid);
}

void TChartPainter::ComputeConnectorMetrics(int fw, int fh, int mid)
{
    if (arrowHalfWidth == -1)
        arrowHalfWidth = fw / 2;
    if (arrowLength == -1)
        arrowLength = 2 * arrowHalfWidth;
    if (connectorX == -1)
        connectorX = (3 * fw) / 2;
    if (armLength == -1)
        armLength = 3 * arrowLength;
    if (connectorWidth == -1)
        connectorWidth = connectorX + armLength + vLineWidth;
    // A connector is one glyph height taller than a class tile: it fills the
    // gap between two rows.
    if (connectorTop == -1)
        connectorTop = fh;
    if (connectorHeight == -1)
        connectorHeight = connectorTop + tileHeight;
    if (armY == -1)
        armY = mid + connectorTop;
}

// ---- images and colours

void TChartPainter::NewImage(int width, int height, const TColourSet& set)
{
    if (image != nullptr)
        gdImageDestroy(image);
    image = gdImageCreate(width, height);
    SetPalette(set);
    FillRectangle(0, 0, width - 1, height - 1, background);
}

void TChartPainter::FillRectangle(int x1, int y1, int x2, int y2, int colour)
{
    // Row by row into the palette image's pixels: the library sets a filled
    // shape's pixels one call each.
    if (image == nullptr)
        return;
    x1 = std::max(x1, 0);
    y1 = std::max(y1, 0);
    x2 = std::min(x2, gdImageSX(image) - 1);
    y2 = std::min(y2, gdImageSY(image) - 1);
    if (x1 > x2)
        return;
    for (int y = y1; y <= y2; ++y)
        std::memset(&gdImagePalettePixel(image, x1, y), colour, static_cast<std::size_t>(x2 - x1 + 1));
}

void TChartPainter::NewClassImage(const TColourSet& set)
{
    NewImage(tileWidth, tileHeight, set);
}

void TChartPainter::NewConnectorImage()
{
    NewImage(connectorWidth, connectorHeight, connectorColours);
}

void TChartPainter::SetPalette(const TColourSet& set)
{
    background = gdImageColorAllocate(image, 0, 127, 127);
    gdImageColorTransparent(image, background);
    outline = ColorIndex(set.outline);
    fill = ColorIndex(set.fill);
    textColour = ColorIndex(set.text);
    shadow = ColorIndex(set.shadow);
    lineColour = outline;
}

int TChartPainter::ColorIndex(TColour colour)
{
    if (colour == kTransparent)
        return background;
    return gdImageColorAllocate(image, colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

// ---- shapes

void TChartPainter::DrawPolygon(gdPoint* points, int count, int outlineIndex, int fillIndex)
{
    SetShapePixels(
        image, points, count, outlineIndex == -1 ? outline : outlineIndex, fillIndex == -1 ? fill : fillIndex);
}

void TChartPainter::SetShapePixels(
    gdImagePtr image, const gdPoint* points, int count, int outlineColour, int fillColour)
{
    if (image == nullptr || image->trueColor)
        return;
    const int sx = gdImageSX(image), sy = gdImageSY(image);
    for (const TShapeMasks::TRun& run : shapeMasks.Of(sx, sy, points, count, fillColour != -2)) {
        if (run.y < sy && run.x + run.length <= sx)
            std::memset(image->pixels[run.y] + run.x, run.kind == TShapeMasks::kFill ? fillColour : outlineColour,
                static_cast<std::size_t>(run.length));
    }
}

void TChartPainter::DrawBox(int x, int y, int outlineIndex, int fillIndex)
{
    const int right = x + boxWidth - 1;
    const int bottom = y + boxHeight - 1;
    gdPoint points[] = {{x, y}, {right, y}, {right, bottom}, {x, bottom}};
    // The whole box filled, then its outline over the edge.
    FillRectangle(x, y, right, bottom, fillIndex == -1 ? fill : fillIndex);
    SetShapePixels(image, points, 4, outlineIndex == -1 ? outline : outlineIndex, -2);
}

void TChartPainter::DrawHexagon(int x, int y, int outlineIndex, int fillIndex)
{
    const int right = x + boxWidth - 1;
    const int bottom = y + boxHeight - 1;
    // The ends are one pixel high for an odd box height, two for an even one.
    const int m1 = y + boxHeight / 2;
    const int m2 = m1 + (boxHeight % 2) - 1;
    gdPoint points[8];
    int n = 0;
    points[n++] = {x, m2};
    points[n++] = {x + textLeft, y};
    points[n++] = {right - textLeft, y};
    points[n++] = {right, m2};
    if (m1 != m2)
        points[n++] = {right, m1};
    points[n++] = {right - textLeft, bottom};
    points[n++] = {x + textLeft, bottom};
    if (m1 != m2)
        points[n++] = {x, m1};
    DrawPolygon(points, n, outlineIndex, fillIndex);
}

void TChartPainter::DrawHorizontalLine(int y, int x1, int x2, int width)
{
    if (width == -1)
        width = hLineWidth;
    for (int i = 0; i < width; ++i)
        gdImageLine(image, x1, y + i, x2, y + i, lineColour);
}

void TChartPainter::DrawVerticalLine(int x, int y1, int y2, int width)
{
    if (width == -1)
        width = vLineWidth;
    for (int i = 0; i < width; ++i)
        gdImageLine(image, x + i, y1, x + i, y2, lineColour);
}

void TChartPainter::DrawArrowhead(int x, int y, int pointLeft)
{
    if (!drawArrows)
        return;
    const int d = pointLeft ? arrowLength : -arrowLength;
    gdPoint points[4];
    int n = 0;
    points[n++] = {x, y};
    points[n++] = {x + d, y - arrowHalfWidth};
    points[n++] = {x + d, y + hLineWidth + arrowHalfWidth - 1};
    if (hLineWidth > 1)
        points[n++] = {x, y + hLineWidth - 1};
    DrawPolygon(points, n, -1, -1);
}

void TChartPainter::DrawText(int x, int y, const char* s)
{
    gdImageString(image, font, x, y, reinterpret_cast<unsigned char*>(const_cast<char*>(s)), textColour);
}

// ---- tiles

int TChartPainter::EncodeClassTiles(std::string (&tiles)[kClassTiles])
{
    ComputeMetrics();
    const TColourSet* sets[] = {&normalColours, &highlightColours, &baseColours};
    int encoded = 1;
    // The image of the tile before, kept for the comparison with this one.
    gdImagePtr before = nullptr;
    for (int n = 0; n < kClassTiles; ++n) {
        PaintClassTile(n, *sets[n]);
        const bool recoloured = encoded && n > 0 && Recoloured(before, tiles[n - 1], image, tiles[n]);
        if (!recoloured && (!encoded || !EncodeGif(tiles[n]))) {
            tiles[n].clear();
            encoded = 0;
        }
        if (before != nullptr)
            gdImageDestroy(before);
        before = image;
        image = nullptr;
    }
    if (before != nullptr)
        gdImageDestroy(before);
    return encoded;
}

int TChartPainter::EncodeClassTile(int n, std::string& tile)
{
    ComputeMetrics();
    const TColourSet* sets[] = {&normalColours, &highlightColours, &baseColours};
    if (n < 0 || n >= kClassTiles)
        return 0;
    PaintClassTile(n, *sets[n]);
    return TakeTile(tile, 1);
}

bool TChartPainter::Recoloured(gdImagePtr before, const std::string& beforeTile, gdImagePtr now, std::string& tile)
{
    // A GIF file is its header, its colour table and the codes of the
    // pixels' palette indices: two images of the same size, indices,
    // palette size and transparent index differ only in the colour table.
    if (before == nullptr || now == nullptr || before->trueColor || now->trueColor || before->sx != now->sx ||
        before->sy != now->sy || before->colorsTotal != now->colorsTotal || before->transparent != now->transparent ||
        before->interlace != now->interlace)
        return false;
    for (int y = 0; y < now->sy; ++y) {
        if (std::memcmp(before->pixels[y], now->pixels[y], static_cast<std::size_t>(now->sx)) != 0)
            return false;
    }
    // The table follows the 13 bytes of the header, of as many entries as
    // its flags say; the old tile's must be the old image's colours.
    constexpr std::size_t kTableStart = 13;
    if (beforeTile.size() <= kTableStart)
        return false;
    const auto flags = static_cast<unsigned char>(beforeTile[10]);
    const std::size_t entries = std::size_t{1} << ((flags & 7) + 1);
    if ((flags & 0x80) == 0 || entries > gdMaxColors || beforeTile.size() < kTableStart + 3 * entries ||
        entries < static_cast<std::size_t>(now->colorsTotal))
        return false;
    for (std::size_t i = 0; i < entries; ++i) {
        const char* at = beforeTile.data() + kTableStart + 3 * i;
        if (static_cast<unsigned char>(at[0]) != before->red[i] ||
            static_cast<unsigned char>(at[1]) != before->green[i] ||
            static_cast<unsigned char>(at[2]) != before->blue[i])
            return false;
    }
    tile = beforeTile;
    for (std::size_t i = 0; i < entries; ++i) {
        char* at = tile.data() + kTableStart + 3 * i;
        at[0] = static_cast<char>(now->red[i]);
        at[1] = static_cast<char>(now->green[i]);
        at[2] = static_cast<char>(now->blue[i]);
    }
    return true;
}

int TChartPainter::TakeTile(std::string& tile, int encodedSoFar)
{
    if (!encodedSoFar || !EncodeGif(tile)) {
        tile.clear();
        encodedSoFar = 0;
    }
    if (image != nullptr)
        gdImageDestroy(image);
    image = nullptr;
    return encodedSoFar;
}

void TChartPainter::PaintClassTile(int n, const TColourSet& set)
{
    NewClassImage(set);
    // The shadow first, then the shape over it; tile 2 is the hexagon of a
    // further base.
    if (n == 2) {
        DrawHexagon(shadowX, shadowY, shadow, shadow);
        DrawHexagon(0, 0, -1, -1);
    } else {
        DrawBox(shadowX, shadowY, shadow, shadow);
        DrawBox(0, 0, -1, -1);
    }
    DrawText(textLeft, textTop, text.c_str());
}

int TChartPainter::EncodeConnectorTiles(std::string (&tiles)[kConnectorTiles])
{
    ComputeMetrics();
    int encoded = 1;
    for (int n = 0; n < kConnectorTiles; ++n) {
        PaintConnectorTile(n);
        encoded = TakeTile(tiles[n], encoded);
    }
    return encoded;
}

void TChartPainter::PaintConnectorTile(int n)
{
    if (n >= 4) {
        PaintMultipleInheritanceArrow();
        return;
    }
    NewConnectorImage();
    // The arrowhead sits in the middle of the arm.
    const int tipX = (armLength - arrowLength) / 2 + vLineWidth + connectorX;
    switch (n) {
    case 1:
        DrawVerticalLine(connectorX, 0, connectorHeight - 1, -1);
        break;
    case 2:
        DrawVerticalLine(connectorX, 0, connectorHeight - 1, -1);
        DrawHorizontalLine(armY, connectorX + vLineWidth, connectorWidth - 1, -1);
        DrawArrowhead(tipX, armY, 1);
        break;
    case 3:
        DrawVerticalLine(connectorX, 0, armY - 1, -1);
        DrawHorizontalLine(armY, connectorX, connectorWidth - 1, -1);
        DrawArrowhead(tipX, armY, 1);
        break;
    default:
        break;  // the blank spacer
    }
}

void TChartPainter::PaintMultipleInheritanceArrow()
{
    gdFontPtr previous = SetFont(CaptionFont());
    const int topWidth = TextPixels(font, kCaptionTop);
    const int bottomWidth = TextPixels(font, kCaptionBottom);
    const int width = std::max(topWidth, bottomWidth) + 4 * font->w;
    NewImage(width, connectorHeight, connectorColours);
    DrawHorizontalLine(armY, 0, width - 1, -1);
    DrawArrowhead((width - arrowLength) / 2 + arrowLength, armY, 0);
    DrawText((width - topWidth) / 2, armY - font->h - arrowHalfWidth, kCaptionTop);
    DrawText((width - bottomWidth) / 2, armY + hLineWidth + 2, kCaptionBottom);
    SetFont(previous);
}
