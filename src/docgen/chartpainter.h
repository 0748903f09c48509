// The painter of the tiles from which the inheritance charts of the class web
// are assembled in the browser: three boxes per class with the class's name
// (normal, highlighted, and the hexagon of a further base) and six connector
// pieces shared by the whole web.
//
// All tiles are palette images with a transparent background (palette entry
// 0, (0, 127, 127)); their sizes derive from the font, so that connectors and
// boxes of one web fit together row by row. Each colour of a tile is
// allocated on its own, never shared with an equal one.
//
// The paint operations answer 1 when every tile was written and 0 at the
// first tile that could not be written (its path then in `FailedPath`); a
// file that could not be written keeps its old content. Used by one thread.
#pragma once

#include <gd.h>

#include <string>

#include "kernel/chartimage.h"
#include "kernel/string.h"

class TChartPainter : public TChartImage {
public:
    // A colour as a Windows COLORREF value: red in the low byte, then green,
    // then blue. -1 stands for the transparent background.
    using TColour = int;
    static constexpr TColour Rgb(int r, int g, int b) { return r | (g << 8) | (b << 16); }
    static constexpr TColour kTransparent = -1;

    // The colours of one kind of tile.
    struct TColourSet {
        TColour outline;
        TColour fill;
        TColour text;
        TColour shadow;
    };

    // The fonts of the chart node sizes (Large, Medium, Small: 9x15, 8x16 and
    // 7x13 glyphs) and of the captions of the multiple-inheritance arrow (5x8).
    static gdFontPtr LargeFont();
    static gdFontPtr MediumFont();
    static gdFontPtr SmallFont();
    static gdFontPtr CaptionFont();
    // The font of the boxes for a node size of the web's options
    // (`THTMLOptions::nodeSize`): Large unless Medium or Small.
    static gdFontPtr NodeSizeFont(int nodeSize);

    TChartPainter();
    ~TChartPainter() override;

    // Sets the font of the box texts; answers the previous one.
    gdFontPtr SetFont(gdFontPtr newFont);
    // Sets the text of the class boxes; the metrics that depend on it are
    // derived again at the next paint.
    void SetText(const char* newText);

    // The tiles of a class.
    static constexpr int kClassTiles = 3;
    // Writes "Class0.gif", "Class1.gif" and "Class2.gif" into `dir`.
    int PaintClassTiles(const char* dir);
    // The same in two steps, so that painters of several threads can draw
    // and encode the tiles of many classes side by side and one thread write
    // them in order: the tiles of the current text encoded in memory (0 when
    // the drawing library failed; the failed tile and those after it are
    // empty), then written into `dir` (0 at the first that cannot be
    // written, an empty one included, its path in `FailedPath`).
    int EncodeClassTiles(std::string (&tiles)[kClassTiles]);
    // Tile `n` of the current text alone, painted and encoded as it stands
    // (`EncodeClassTiles` takes a tile of the very pixels of the one before
    // from that one's file with the colour table changed).
    int EncodeClassTile(int n, std::string& tile);
    int SaveClassTiles(const char* dir, const std::string (&tiles)[kClassTiles]);
    // The connector tiles.
    static constexpr int kConnectorTiles = 6;
    // Writes "Connector0.gif" to "Connector5.gif" into `dir`.
    int PaintConnectorTiles(const char* dir);
    // The same in two steps, as for the class tiles: encoded in memory (0
    // when the drawing library failed), then written into `dir`. Writing
    // draws nothing, so it needs neither the font nor the drawing library.
    int EncodeConnectorTiles(std::string (&tiles)[kConnectorTiles]);
    int SaveConnectorTiles(const char* dir, const std::string (&tiles)[kConnectorTiles]);

    // Sets the pixels of a palette image that the library's filled polygon
    // in `fillColour` (none for -2), then its outline in `outlineColour`,
    // would set; the rest stay. The shapes are drawn once per thread and
    // size, and kept.
    static void SetShapePixels(gdImagePtr image, const gdPoint* points, int count, int outlineColour, int fillColour);

    // The tile that the last failed paint could not write.
    const String& FailedPath() const { return failedPath; }

    // The metrics, in pixels; -1 until derived from the font and the text.
    int vLineWidth = 1;
    int hLineWidth = 1;
    int connectorX = -1;
    int armLength = -1;
    int connectorTop = -1;
    int textLeft = -1;
    int textRight = -1;
    int textTop = -1;
    int textBottom = -1;
    int textWidth = -1;
    int textHeight = -1;
    int shadowX = -1;
    int shadowY = -1;
    int boxWidth = -1;
    int boxHeight = -1;
    int tileWidth = -1;
    int tileHeight = -1;
    int connectorWidth = -1;
    int connectorHeight = -1;
    int arrowLength = -1;
    int arrowHalfWidth = -1;
    int armY = -1;
    int drawArrows = 1;

    TColourSet normalColours;
    TColourSet highlightColours;
    TColourSet baseColours;
    TColourSet connectorColours;

private:
    // Derives every metric that is still -1.
    void ComputeMetrics();
    void ComputeTextMetrics(int glyphWidth, int glyphHeight);
    void ComputeConnectorMetrics(int glyphWidth, int glyphHeight, int mid);

    void NewImage(int width, int height, const TColourSet& set);
    void NewClassImage(const TColourSet& set);
    void NewConnectorImage();
    void SetPalette(const TColourSet& set);
    int ColorIndex(TColour colour);

    void DrawPolygon(gdPoint* points, int count, int outlineIndex, int fillIndex);
    // Sets the pixels of the rectangle (clipped to the image) to `colour`.
    void FillRectangle(int x1, int y1, int x2, int y2, int colour);
    void DrawBox(int x, int y, int outlineIndex, int fillIndex);
    void DrawHexagon(int x, int y, int outlineIndex, int fillIndex);
    void DrawHorizontalLine(int y, int x1, int x2, int width);
    void DrawVerticalLine(int x, int y1, int y2, int width);
    void DrawArrowhead(int x, int y, int pointLeft);
    void DrawText(int x, int y, const char* s);

    void PaintClassTile(int n, const TColourSet& set);
    // When `now` holds the palette indices of `before` and differs from it
    // only in its colours, `tile` becomes `beforeTile` (the encoding of
    // `before`) with the colour table of `now`, and the answer is true.
    static bool Recoloured(gdImagePtr before, const std::string& beforeTile, gdImagePtr now, std::string& tile);
    // Encodes the tile just painted into `tile`, unless an earlier tile of
    // the set failed (then `tile` is left empty), and drops its image:
    // whether every tile so far was encoded.
    int TakeTile(std::string& tile, int encodedSoFar);
    void PaintConnectorTile(int n);
    void PaintMultipleInheritanceArrow();

    // "Class1.gif" and the like, in `dir` when it is given.
    static String TilePath(const char* dir, const char* kind, int n);
    // Writes `tiles` as "<kind>0.gif" onwards into `dir`, as SaveClassTiles
    // says.
    int SaveTiles(const char* dir, const char* kind, const std::string* tiles, int count);

    String text;
    String failedPath;

    // The palette indices of the image being drawn.
    int background = 0;
    int outline = 0;
    int fill = 0;
    int textColour = 0;
    int shadow = 0;
};
