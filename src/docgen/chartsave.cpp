// The chart painter's tiles written into a folder (docgen/chartpainter.h).
// Drawing them is in chartpainter.cpp: the chart helper, which only draws,
// links no file writer.
#include <string>

#include "docgen/chartpainter.h"

// Turns encoded tile images into GIF files in a folder. Painting encodes a whole set in memory
// before anything is written, and saving is separate, so tiles encoded elsewhere go out the same
// way. Both kinds of tile end in one loop that stops at the first failed write.
int TChartPainter::PaintClassTiles(const char* dir)
{
    std::string tiles[kClassTiles];
    EncodeClassTiles(tiles);
    return SaveClassTiles(dir, tiles);
}

int TChartPainter::SaveClassTiles(const char* dir, const std::string (&tiles)[kClassTiles])
{
    return SaveTiles(dir, "Class", tiles, kClassTiles);
}

int TChartPainter::SaveTiles(const char* dir, const char* kind, const std::string* tiles, int count)
{
    for (int n = 0; n < count; ++n) {
        const String path = TilePath(dir, kind, n);
        if (!WriteGifBytes(path.c_str(), tiles[n])) {
            // Kept for the caller's failure message, since the return value tells only that some
            // tile failed.
            failedPath = path;
            return 0;
        }
    }
    return 1;
}

int TChartPainter::PaintConnectorTiles(const char* dir)
{
    std::string tiles[kConnectorTiles];
    EncodeConnectorTiles(tiles);
    return SaveConnectorTiles(dir, tiles);
}

int TChartPainter::SaveConnectorTiles(const char* dir, const std::string (&tiles)[kConnectorTiles])
{
    return SaveTiles(dir, "Connector", tiles, kConnectorTiles);
}

String TChartPainter::TilePath(const char* dir, const char* kind, int n)
{
    String path;
    // Without a folder the name stands alone: "Class0.gif" instead of "web/Class0.gif".
    if (dir != nullptr && dir[0] != '\0')
        path << dir << "/";
    path << kind << n << ".gif";
    return path;
}
