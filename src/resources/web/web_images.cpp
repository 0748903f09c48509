// Draws the images of the HTML class web with libgd: a program of the build,
// run once per build, never installed. It writes every GIF that the site
// pages, the class pages and the chart pages name into the folder given (the
// system directory's "Images", which the web set-up copies into each web).
//
//     web_images <folder>
//
// The pictures are ours: navigation buttons (home, chart, about, top-level
// chart) and the class-type marks (class, struct, union, function group),
// each drawn small ("0", for lists) and large ("1", for page headings). The
// background is transparent, so the pages' colours show through.
#include <gd.h>
#include <gdfonts.h>
#include <gdfontt.h>

#include <cstdio>
#include <functional>
#include <iostream>
#include <string>

namespace {

struct TColours {
    int clear;
    int ink;
    int paper;
    int accent;
};

using TPainter = std::function<void(gdImagePtr, const TColours&, int size)>;

// A plate with a letter in its middle: the class-type marks.
TPainter LetterPlate(const char* letter, int red, int green, int blue)
{
    return [=](gdImagePtr image, const TColours& c, int size) {
        const int plate = gdImageColorAllocate(image, red, green, blue);
        gdImageFilledRectangle(image, 1, 1, size - 2, size - 2, plate);
        gdImageRectangle(image, 1, 1, size - 2, size - 2, c.ink);
        gdFontPtr font = size > 16 ? gdFontGetSmall() : gdFontGetTiny();
        const int x = (size - font->w) / 2;
        const int y = (size - font->h) / 2;
        gdImageString(image, font, x, y, reinterpret_cast<unsigned char*>(const_cast<char*>(letter)), c.paper);
    };
}

void PaintHome(gdImagePtr image, const TColours& c, int size)
{
    const int mid = size / 2;
    gdPoint roof[3] = {{1, mid}, {mid, 1}, {size - 2, mid}};
    gdImageFilledPolygon(image, roof, 3, c.accent);
    gdImagePolygon(image, roof, 3, c.ink);
    gdImageFilledRectangle(image, 3, mid, size - 4, size - 2, c.paper);
    gdImageRectangle(image, 3, mid, size - 4, size - 2, c.ink);
    gdImageFilledRectangle(image, mid - 1, mid + 3, mid + 1, size - 2, c.ink);
}

// Three boxes joined as an inheritance tree; `top` marks the top level.
void PaintChart(gdImagePtr image, const TColours& c, int size, bool top)
{
    const int box = size / 4;
    const int mid = size / 2;
    gdImageLine(image, mid, box + 1, mid, size - box - 2, c.ink);
    gdImageLine(image, box / 2 + 1, size - box - 2, size - box / 2 - 2, size - box - 2, c.ink);
    auto node = [&](int x, int y) {
        gdImageFilledRectangle(image, x, y, x + box, y + box, c.paper);
        gdImageRectangle(image, x, y, x + box, y + box, c.ink);
    };
    node(mid - box / 2, 0);
    node(0, size - box - 1);
    node(size - box - 1, size - box - 1);
    if (top)
        gdImageFilledRectangle(image, mid - box / 2 + 1, 1, mid + box / 2 - 1, box - 1, c.accent);
}

void PaintAbout(gdImagePtr image, const TColours& c, int size)
{
    const int mid = size / 2;
    gdImageFilledEllipse(image, mid, mid, size - 2, size - 2, c.accent);
    gdImageEllipse(image, mid, mid, size - 2, size - 2, c.ink);
    gdImageFilledRectangle(image, mid - 1, mid - 1, mid + 1, size - 4, c.paper);
    gdImageFilledRectangle(image, mid - 1, 3, mid + 1, 5, c.paper);
}

bool WriteGif(const std::string& path, int size, const TPainter& paint)
{
    gdImagePtr image = gdImageCreate(size, size);
    if (image == nullptr)
        return false;
    TColours colours;
    colours.clear = gdImageColorAllocate(image, 255, 255, 255);
    colours.ink = gdImageColorAllocate(image, 0, 0, 0);
    colours.paper = gdImageColorAllocate(image, 255, 255, 240);
    colours.accent = gdImageColorAllocate(image, 0, 90, 160);
    gdImageColorTransparent(image, colours.clear);
    paint(image, colours, size);
    bool ok = false;
    if (FILE* out = std::fopen(path.c_str(), "wb")) {
        gdImageGif(image, out);
        ok = std::ferror(out) == 0;
        ok = std::fclose(out) == 0 && ok;
    }
    gdImageDestroy(image);
    return ok;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: web_images <folder>\n";
        return 2;
    }
    const std::string folder = argv[1];
    const struct {
        const char* name;
        int size;
        TPainter paint;
    } images[] = {
        {"_home0.gif", 16, PaintHome},
        {"_about0.gif", 16, PaintAbout},
        {"_about1.gif", 24, PaintAbout},
        {"_chart0.gif", 16, [](gdImagePtr i, const TColours& c, int s) { PaintChart(i, c, s, false); }},
        {"_chart1.gif", 24, [](gdImagePtr i, const TColours& c, int s) { PaintChart(i, c, s, false); }},
        {"_topchart1.gif", 24, [](gdImagePtr i, const TColours& c, int s) { PaintChart(i, c, s, true); }},
        {"_class0.gif", 16, LetterPlate("C", 40, 110, 190)},
        {"_class1.gif", 24, LetterPlate("C", 40, 110, 190)},
        {"_struct0.gif", 16, LetterPlate("S", 40, 140, 70)},
        {"_struct1.gif", 24, LetterPlate("S", 40, 140, 70)},
        {"_union0.gif", 16, LetterPlate("U", 170, 100, 30)},
        {"_union1.gif", 24, LetterPlate("U", 170, 100, 30)},
        {"_fngrp0.gif", 16, LetterPlate("F", 130, 60, 150)},
        {"_fngrp1.gif", 24, LetterPlate("F", 130, 60, 150)},
    };
    for (const auto& image : images) {
        if (!WriteGif(folder + "/" + image.name, image.size, image.paint)) {
            std::cerr << "web_images: cannot write " << folder << "/" << image.name << "\n";
            return 1;
        }
    }
    return 0;
}
