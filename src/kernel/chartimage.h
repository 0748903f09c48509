// Holder of one drawing-library (libgd) image, the base of the chart painters.
//
// The derived painter creates `image`, allocates its colours, chooses `font`
// and draws; this class owns the image (it is destroyed with the holder) and
// writes it as a GIF89a file. The font is libgd's and is not owned.
#pragma once

#include <gd.h>

#include <string>

class TChartImage {
public:
    TChartImage() = default;
    TChartImage(const TChartImage&) = delete;
    TChartImage& operator=(const TChartImage&) = delete;
    virtual ~TChartImage();

    // Writes the image as a GIF file at `path`: 1 on success; 0 when there is
    // no image or the file cannot be written. The file replaces an earlier
    // one atomically (`TAtomicFile`, through the thread's `TAtomicBatch` when
    // one is open), so a failed write leaves it as it was.
    int WriteGif(const char* path);
    // The image encoded as `WriteGif` writes it, into `bytes`: 1, or 0 when
    // there is no image or the drawing library failed.
    int EncodeGif(std::string& bytes) const;
    // Writes bytes that `EncodeGif` made as the GIF file at `path`, as
    // `WriteGif` does: 1, or 0 when there are none or the file cannot be
    // written.
    static int WriteGifBytes(const char* path, const std::string& bytes);

    gdImagePtr Image() const { return image; }

protected:
    gdImagePtr image = nullptr;  // owned
    gdFontPtr font = nullptr;    // not owned
    int lineColour = 0;          // colour index of lines
};
