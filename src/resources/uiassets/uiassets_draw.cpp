// Draws the bitmaps and icons of the user-interface library: a program of
// the build, run once per build, never installed. It writes a C++ source with
// the tables of bitmaps, of their full-colour pictures and of icons
// (uiassets_tables.h) into the file given, which the library then compiles.
// An icon group has its images in the order of the list, the first being the
// one `LoadIcon` gives; each image carries its picture at twice its size.
//
//     uiassets_draw <output.cpp> <pictures.txt> <theme folder> <work folder>
//
// The pictures list (pictures.txt beside this source) names the picture of
// every tool-bar button, node image and icon: an SVG of the icon theme,
// rendered by rsvg-convert into the work folder at the size it is shown and
// at twice that size, or a mark drawn here (the kinds and accesses of
// members, the expanders). Each picture is placed in its bitmap at the
// bitmap's size; a tool-bar strip holds one 18 x 15 image per button,
// separators taking none. A bitmap keeps the 16 colours that its resource
// has (each with a colour table of its own, nearest to the picture) besides
// its full-colour pictures. The splash bitmaps are bands of colour with the
// suite's picture and name; the wizard gallery's banner and the file
// generator's picture are drawn in full colour, with their titles set in
// type by rsvg-convert (fonts-dejavu-core).
//
// Every bitmap's first pixel (bottom-left) has the background colour, light
// grey, which the programs replace by the window colour; in the full-colour
// pictures the background is transparent.
#include <png.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "resources/uiassets/uiassets_tables.h"

namespace {

// The 16 colours of a 4-bit banner.
constexpr std::uint32_t kPalette16[16] = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080,
    0xC0C0C0, 0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
constexpr int kLightGrey = 7, kWhite = 15;
constexpr std::uint32_t kGround = 0xC0C0C0;
// Colours of the banners' bands, in turn.
constexpr int kBands[] = {4, 2, 1, 6};

// A 3 x 5 font: five rows of three bits for each character.
std::uint16_t Glyph(char c)
{
    static const char* const kLetters[26] = {"010101111101101", "110101110101110", "011100100100011", "110101101101110",
        "111100110100111", "111100110100100", "011100101101011", "101101111101101", "111010010010111",
        "001001001101010", "101101110101101", "100100100100111", "101111111101101", "110101101101101",
        "010101101101010", "110101110100100", "010101101111011", "110101110101101", "011100010001110",
        "111010010010010", "101101101101111", "101101101101010", "101101111111101", "101101010101101",
        "101101010010010", "111001010100111"};
    static const char* const kDigits[10] = {"111101101101111", "010110010010111", "110001010100111", "110001010001110",
        "101101111001001", "111100110001110", "011100111101111", "111001010010010", "111101111101111",
        "111101111001110"};
    const char* bits = nullptr;
    if (std::isalpha(static_cast<unsigned char>(c)))
        bits = kLetters[std::toupper(static_cast<unsigned char>(c)) - 'A'];
    else if (std::isdigit(static_cast<unsigned char>(c)))
        bits = kDigits[c - '0'];
    std::uint16_t glyph = 0;
    for (int i = 0; bits != nullptr && i < 15; ++i)
        glyph = static_cast<std::uint16_t>(glyph << 1 | (bits[i] == '1'));
    return glyph;
}

// An image of palette indexes, top-down, drawn on light grey.
struct TCanvas {
    int width;
    int height;
    std::vector<std::uint8_t> pixels;

    TCanvas(int w, int h, int background = kLightGrey)
        : width(w), height(h), pixels(static_cast<std::size_t>(w) * h, static_cast<std::uint8_t>(background))
    {}
    void Set(int x, int y, int colour)
    {
        if (x >= 0 && y >= 0 && x < width && y < height)
            pixels[static_cast<std::size_t>(y) * width + x] = static_cast<std::uint8_t>(colour);
    }
    void Fill(int x0, int y0, int x1, int y1, int colour)
    {
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                Set(x, y, colour);
    }
    // `text` in the 3 x 5 font, `scale` pixels per dot, from (x, y).
    void Text(int x, int y, const std::string& text, int colour, int scale = 1)
    {
        for (char c : text) {
            std::uint16_t glyph = Glyph(c);
            for (int row = 0; row < 5; ++row)
                for (int col = 0; col < 3; ++col)
                    if (glyph >> (14 - (row * 3 + col)) & 1)
                        Fill(x + col * scale, y + row * scale, x + col * scale + scale - 1, y + row * scale + scale - 1,
                            colour);
            x += 4 * scale;
        }
    }
};


// --- full-colour pictures ---

// Pixels 0xAARRGGBB, top row first.
struct TPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    TPicture() = default;
    TPicture(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h, 0) {}
    std::uint32_t& At(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; }
    std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
    // `top` drawn over this picture with its top-left corner at (x, y).
    void Over(const TPicture& top, int x0, int y0, double alpha = 1)
    {
        for (int y = 0; y < top.height; ++y)
            for (int x = 0; x < top.width; ++x)
                if (x + x0 >= 0 && y + y0 >= 0 && x + x0 < width && y + y0 < height)
                    Blend(At(x + x0, y + y0), top.At(x, y), alpha);
    }
    static void Blend(std::uint32_t& under, std::uint32_t over, double alpha)
    {
        double a = (over >> 24) / 255.0 * alpha, b = (under >> 24) / 255.0;
        double out = a + b * (1 - a);
        if (out <= 0)
            return;
        std::uint32_t result = static_cast<std::uint32_t>(std::lround(out * 255)) << 24;
        for (int shift : {16, 8, 0}) {
            double c = ((over >> shift) & 0xFF) * a + ((under >> shift) & 0xFF) * b * (1 - a);
            result |= static_cast<std::uint32_t>(std::lround(c / out)) << shift;
        }
        under = result;
    }
};

// What one entry of the pictures list asks for.
struct TSpec {
    std::string picture;  // a theme path or "drawn:NAME"
    std::uint32_t tint = 0;
    std::string mark;
    bool stack = false;
    int inset = 0;      // units left free on each side
    bool mono = false;  // in black and white, for a display of two colours
};

struct TTheme {
    std::string folder;
    std::string work;
    std::map<std::string, TPicture> rendered;
};

TPicture ReadPng(const std::string& path)
{
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    TPicture picture;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return picture;
    image.format = PNG_FORMAT_BGRA;  // 0xAARRGGBB in a little-endian word
    TPicture read(static_cast<int>(image.width), static_cast<int>(image.height));
    if (png_image_finish_read(&image, nullptr, read.pixels.data(), 0, nullptr))
        picture = std::move(read);
    png_image_free(&image);
    return picture;
}

// The theme's SVG `name` rendered at `size` x `size` pixels, once per run.
const TPicture& Render(TTheme& theme, const std::string& name, int size)
{
    std::string key = name + "@" + std::to_string(size);
    auto found = theme.rendered.find(key);
    if (found != theme.rendered.end())
        return found->second;
    std::string file = key;
    std::replace(file.begin(), file.end(), '/', '_');
    std::string png = theme.work + "/" + file + ".png";
    std::string command = "rsvg-convert -w " + std::to_string(size) + " -h " + std::to_string(size) + " -o '" + png +
                          "' '" + theme.folder + "/" + name + ".svg'";
    TPicture picture;
    if (std::system(command.c_str()) == 0)
        picture = ReadPng(png);
    if (picture.width != size || picture.height != size) {
        std::cerr << "uiassets_draw: cannot render " << name << " at " << size << " pixels\n";
        std::exit(1);
    }
    return theme.rendered.emplace(key, std::move(picture)).first->second;
}

// The theme draws its lines in one dark colour; a tint takes its place.
void Tint(TPicture& picture, std::uint32_t tint)
{
    for (std::uint32_t& pixel : picture.pixels) {
        int r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
        if (std::max({r, g, b}) < 0x60)
            pixel = (pixel & 0xFF000000u) | (tint & 0xFFFFFFu);
    }
}

// Shapes drawn at `scale` pixels to a unit: `colour` gives the colour at a
// point of the unit grid (0 where none), sampled 4 x 4 times in each pixel.
void Shade(TPicture& picture, int scale, const std::function<std::uint32_t(double x, double y)>& colour)
{
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            double a = 0, r = 0, g = 0, b = 0;
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx) {
                    std::uint32_t c = colour((x + (sx + 0.5) / 4) / scale, (y + (sy + 0.5) / 4) / scale);
                    if (c == 0)
                        continue;
                    a += 1;
                    r += (c >> 16) & 0xFF;
                    g += (c >> 8) & 0xFF;
                    b += c & 0xFF;
                }
            if (a == 0)
                continue;
            std::uint32_t pixel = static_cast<std::uint32_t>(std::lround(a / 16 * 255)) << 24 |
                                  static_cast<std::uint32_t>(std::lround(r / a)) << 16 |
                                  static_cast<std::uint32_t>(std::lround(g / a)) << 8 |
                                  static_cast<std::uint32_t>(std::lround(b / a));
            TPicture::Blend(picture.At(x, y), pixel, 1);
        }
}

constexpr std::uint32_t kOpaque = 0xFF000000u;

// A filled shape with an edge of `edge` units in a darker colour: `depth`
// answers how far inside the shape a point lies (negative outside).
std::uint32_t Edged(double depth, double edge, std::uint32_t fill, std::uint32_t line)
{
    if (depth < 0)
        return 0;
    return kOpaque | (depth < edge ? line : fill);
}

double Circle(double x, double y, double cx, double cy, double r)
{
    return r - std::hypot(x - cx, y - cy);
}

// Depth inside a triangle: the least distance to its three sides.
double Triangle(double x, double y, const std::array<double, 6>& v)
{
    double depth = 1e9;
    double area = (v[2] - v[0]) * (v[5] - v[1]) - (v[3] - v[1]) * (v[4] - v[0]);
    for (int i = 0; i < 3; ++i) {
        double ax = v[2 * i], ay = v[2 * i + 1], bx = v[(2 * i + 2) % 6], by = v[(2 * i + 3) % 6];
        double side = ((bx - ax) * (y - ay) - (by - ay) * (x - ax)) / std::hypot(bx - ax, by - ay);
        depth = std::min(depth, area > 0 ? side : -side);
    }
    return depth;
}

// The marks drawn here, each in a picture of the bitmap's size at `scale`.
void DrawMark(TPicture& picture, const std::string& name, int scale)
{
    double cx = picture.width / 2.0 / scale, cy = picture.height / 2.0 / scale;
    std::function<std::uint32_t(double, double)> colour;
    if (name == "ring" || name == "plain") {
        colour = [=](double x, double y) {
            double d = Circle(x, y, cx, cy, name == "ring" ? 3.6 : 5);
            return d < 0 ? 0u : kOpaque | (d < 1.3 ? 0x7F8C8Du : 0xE5E8E8u);
        };
    } else if (name == "virtual" || name == "pure-virtual") {
        bool pure = name == "pure-virtual";
        std::array<double, 6> v = {cx - 6, cy - 5.5, cx + 6, cy - 5.5, cx, cy + 6};
        colour = [=](double x, double y) {
            return Edged(Triangle(x, y, v), pure ? 1.8 : 1.1, pure ? 0xFFFFFFu : 0xA569BDu, 0x6C3483u);
        };
    } else if (name == "static") {
        colour = [=](double x, double y) {
            double head = Circle(x, y, cx, cy - 2, 3.8);
            bool bar = std::abs(x - cx) <= 6 && y >= cy + 3.5 && y <= cy + 6;
            if (bar)
                return kOpaque | 0x34495Eu;
            return Edged(head, 1.1, 0x85929Eu, 0x34495Eu);
        };
    } else if (name == "public") {
        colour = [=](double x, double y) { return Edged(Circle(x, y, cx, cy, 6), 1.2, 0x58D68Du, 0x1D8348u); };
    } else if (name == "protected") {
        colour = [=](double x, double y) {
            return Edged((6.8 - std::abs(x - cx) - std::abs(y - cy)) / std::sqrt(2.0), 1.0, 0xF8C471u, 0x9A7D0Au);
        };
    } else if (name == "private") {
        colour = [=](double x, double y) {
            return Edged(5.5 - std::max(std::abs(x - cx), std::abs(y - cy)), 1.2, 0xEC7063u, 0x922B21u);
        };
    } else if (name == "c-linkage") {
        // Two links of a chain.
        colour = [=](double x, double y) {
            for (double dx : {-2.6, 2.6}) {
                double d = Circle(x, y, cx + dx, cy, 4.2);
                if (d >= 0 && d < 1.6)
                    return kOpaque | (dx < 0 ? 0x117A65u : 0x48C9B0u);
            }
            return 0u;
        };
    } else if (name == "expand" || name == "collapse") {
        bool plus = name == "expand";
        colour = [=](double x, double y) {
            double half = std::max(std::abs(x - cx), std::abs(y - cy));
            if (half > 3.5)
                return 0u;
            if (half > 2.5)
                return kOpaque | 0x808080u;
            bool across = std::abs(y - cy) < 0.5 && std::abs(x - cx) < 1.8;
            bool down = plus && std::abs(x - cx) < 0.5 && std::abs(y - cy) < 1.8;
            return kOpaque | (across || down ? 0x000000u : 0xFFFFFFu);
        };
    } else {
        std::cerr << "uiassets_draw: no mark " << name << '\n';
        std::exit(1);
    }
    Shade(picture, scale, colour);
}

// A small mark in the bottom-right corner of a picture of `size` units.
void DrawCorner(TPicture& picture, const std::string& mark, int size, int scale)
{
    double cx = size - 3.5, cy = size - 3.5;
    std::function<std::uint32_t(double, double)> colour;
    if (mark == "plus" || mark == "minus" || mark == "cross") {
        std::uint32_t fill = mark == "plus" ? 0x27AE60u : 0xE74C3Cu;
        colour = [=](double x, double y) {
            double d = Circle(x, y, cx, cy, 3.5);
            if (d < 0)
                return 0u;
            double u = x - cx, v = y - cy;
            if (mark == "cross") {
                double p = (u + v) / std::sqrt(2.0), q = (u - v) / std::sqrt(2.0);
                u = p;
                v = q;
            }
            bool bar = std::abs(v) < 0.7 && std::abs(u) < 2.2;
            bool stem = mark != "minus" && std::abs(u) < 0.7 && std::abs(v) < 2.2;
            return kOpaque | (bar || stem ? 0xFFFFFFu : fill);
        };
    } else if (mark == "dots") {
        colour = [=](double x, double y) {
            for (double dx : {-2.5, 0.0, 2.5})
                if (Circle(x, y, cx - 1 + dx, size - 1.5, 1.1) >= 0)
                    return kOpaque | 0x2A7FD4u;
            return 0u;
        };
    } else if (mark == "globe") {
        colour = [=](double x, double y) {
            double d = Circle(x, y, cx, cy, 3.5);
            if (d < 0)
                return 0u;
            bool line = d < 0.8 || std::abs(x - cx) < 0.4 || std::abs(y - cy) < 0.4;
            return kOpaque | (line ? 0x1A5276u : 0x5DADE2u);
        };
    } else if (mark == "next") {
        std::array<double, 6> v = {cx - 2.5, cy - 3.5, cx - 2.5, cy + 3.5, cx + 3.5, cy};
        colour = [=](double x, double y) { return Edged(Triangle(x, y, v), 0.8, 0x5DADE2u, 0x1A5276u); };
    } else if (mark == "up") {
        std::array<double, 6> v = {cx - 3.5, cy + 1.5, cx + 3.5, cy + 1.5, cx, cy - 3.5};
        colour = [=](double x, double y) {
            if (std::abs(x - cx) < 1 && y > cy && y < cy + 3.5)
                return kOpaque | 0x1E8449u;
            return Edged(Triangle(x, y, v), 0.8, 0x58D68Du, 0x1E8449u);
        };
    } else {
        std::cerr << "uiassets_draw: no corner mark " << mark << '\n';
        std::exit(1);
    }
    // Cleared around the mark so that it stands apart from the picture.
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            if (Circle((x + 0.5) / scale, (y + 0.5) / scale, cx, cy, mark == "dots" ? 0 : 4.4) >= 0)
                picture.At(x, y) = 0;
    Shade(picture, scale, colour);
}

// The picture of `spec` in a square of `size` units at `scale`.
TPicture Square(TTheme& theme, const TSpec& spec, int size, int scale)
{
    TPicture picture(size * scale, size * scale);
    if (spec.stack) {
        // Two of the same, one behind the other, each a little smaller.
        int inner = size - 3;
        TPicture one = Render(theme, spec.picture, inner * scale);
        if (spec.tint != 0)
            Tint(one, spec.tint);
        picture.Over(one, 3 * scale, 0, 0.45);
        picture.Over(one, 0, 3 * scale);
    } else {
        picture = Render(theme, spec.picture, size * scale);
        if (spec.tint != 0)
            Tint(picture, spec.tint);
    }
    if (!spec.mark.empty())
        DrawCorner(picture, spec.mark, size, scale);
    return picture;
}

// The rows `offset` to `offset` + `rows` of a square picture whose drawing
// loses the least there.
int BestRows(const TPicture& picture, int rows)
{
    int best = 0;
    double bestKept = -1;
    for (int offset = 0; offset + rows <= picture.height; ++offset) {
        double kept = 0;
        for (int y = offset; y < offset + rows; ++y)
            for (int x = 0; x < picture.width; ++x)
                kept += picture.At(x, y) >> 24;
        if (kept > bestKept) {
            bestKept = kept;
            best = offset;
        }
    }
    return best;
}

// A bitmap of `width` x `height` units at `scale` showing `spec`.
TPicture BitmapPicture(TTheme& theme, const TSpec& spec, int width, int height, int scale)
{
    TPicture picture(width * scale, height * scale);
    if (spec.picture.rfind("drawn:", 0) == 0) {
        DrawMark(picture, spec.picture.substr(6), scale);
        return picture;
    }
    // The largest square that leaves the first column and the bottom row to
    // the ground (the bitmap's background pixel is its bottom-left one).
    int size = width >= 18 && height >= 16 ? 16 : std::min(width - 1, height - 1);
    TPicture square = Square(theme, spec, size, scale);
    int x = (width - size + 1) / 2, y = (height - size) / 2;
    if (height > 15 || size >= height)
        y = 0;
    picture.Over(square, x * scale, y * scale);
    return picture;
}

// A tool-bar button: the 16-unit picture, cut to the button's 15 rows where it
// loses the least.
TPicture ButtonPicture(TTheme& theme, const TSpec& spec, int width, int height, int scale)
{
    TPicture square = Square(theme, spec, 16, scale);
    TPicture button(width * scale, height * scale);
    int rows = std::min(16, height);
    int offset = BestRows(Square(theme, spec, 16, 1), rows) * scale;
    button.Over(square, (width - 16) / 2 * scale, -offset);
    return button;
}

// The picture in black and white: what is more than half opaque is black,
// or white where it is light.
void Monochrome(TPicture& picture)
{
    for (std::uint32_t& pixel : picture.pixels) {
        int r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
        bool light = r * 3 + g * 6 + b > 10 * 160;
        pixel = (pixel >> 24) < 0x80 ? 0 : (light ? 0xFFFFFFFFu : 0xFF000000u);
    }
}

// --- 16-colour bitmaps ---

struct TImage {
    std::uint32_t id;
    int bitCount;
    TCanvas canvas;
    std::vector<std::uint32_t> palette;  // empty: the shared table of its depth
    TPicture argb;
    TPicture argb2x;
};

// The picture in 16 colours: index 0 the ground (where the picture is mostly
// transparent), the others the 15 colours nearest to the picture's, found by
// a few rounds of k-means over the picture on the ground.
TImage Indexed(std::uint32_t id, TPicture argb, TPicture argb2x)
{
    TImage image{id, 4, TCanvas(argb.width, argb.height, 0), {kGround}, {}, {}};
    std::vector<std::array<double, 3>> points;
    std::vector<int> where;
    for (int i = 0; i < static_cast<int>(argb.pixels.size()); ++i) {
        std::uint32_t pixel = argb.pixels[static_cast<std::size_t>(i)];
        double a = (pixel >> 24) / 255.0;
        if (a < 0.45)
            continue;
        std::array<double, 3> c{};
        for (int k = 0; k < 3; ++k)
            c[k] = ((pixel >> (16 - 8 * k)) & 0xFF) * a + ((kGround >> (16 - 8 * k)) & 0xFF) * (1 - a);
        points.push_back(c);
        where.push_back(i);
    }
    std::vector<std::array<double, 3>> centres;
    for (const auto& p : points) {
        bool known = false;
        for (const auto& c : centres)
            known = known || (std::abs(c[0] - p[0]) + std::abs(c[1] - p[1]) + std::abs(c[2] - p[2]) < 1);
        if (!known && centres.size() < 15)
            centres.push_back(p);
    }
    std::vector<int> nearest(points.size(), 0);
    for (int round = 0; round < 8 && !centres.empty(); ++round) {
        std::vector<std::array<double, 4>> sums(centres.size(), {0, 0, 0, 0});
        for (std::size_t i = 0; i < points.size(); ++i) {
            double best = 1e18;
            for (std::size_t c = 0; c < centres.size(); ++c) {
                double d = 0;
                for (int k = 0; k < 3; ++k)
                    d += (points[i][k] - centres[c][k]) * (points[i][k] - centres[c][k]);
                if (d < best) {
                    best = d;
                    nearest[i] = static_cast<int>(c);
                }
            }
            for (int k = 0; k < 3; ++k)
                sums[static_cast<std::size_t>(nearest[i])][k] += points[i][k];
            sums[static_cast<std::size_t>(nearest[i])][3] += 1;
        }
        for (std::size_t c = 0; c < centres.size(); ++c)
            if (sums[c][3] > 0)
                for (int k = 0; k < 3; ++k)
                    centres[c][k] = sums[c][k] / sums[c][3];
    }
    for (const auto& c : centres)
        image.palette.push_back(static_cast<std::uint32_t>(std::lround(c[0])) << 16 |
                                static_cast<std::uint32_t>(std::lround(c[1])) << 8 |
                                static_cast<std::uint32_t>(std::lround(c[2])));
    for (std::size_t i = 0; i < points.size(); ++i)
        image.canvas.pixels[static_cast<std::size_t>(where[i])] = static_cast<std::uint8_t>(nearest[i] + 1);
    image.palette.resize(16, 0);
    // The ground of the bitmap is its bottom-left pixel; a picture that
    // reaches it leaves it.
    image.canvas.pixels[static_cast<std::size_t>(argb.height - 1) * argb.width] = 0;
    argb.pixels[static_cast<std::size_t>(argb.height - 1) * argb.width] = 0;
    for (int y = argb2x.height - 2; y < argb2x.height; ++y)
        for (int x = 0; x < 2; ++x)
            argb2x.At(x, y) = 0;
    image.argb = std::move(argb);
    image.argb2x = std::move(argb2x);
    return image;
}

// --- the pictures list ---

struct TList {
    std::map<std::uint32_t, TSpec> buttons;
    std::map<std::uint32_t, TSpec> bitmaps;
    std::vector<std::pair<std::pair<std::uint32_t, int>, TSpec>> icons;  // (id, size)
};

TList ReadList(const std::string& path)
{
    std::ifstream in(path);
    if (!in) {
        std::cerr << "uiassets_draw: cannot read " << path << '\n';
        std::exit(1);
    }
    TList list;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string kind;
        if (!(words >> kind) || kind[0] == '#')
            continue;
        std::uint32_t id = 0;
        int size = 0;
        TSpec spec;
        words >> id;
        if (kind == "icon")
            words >> size;
        words >> spec.picture;
        for (std::string option; words >> option;) {
            if (option.rfind("tint=#", 0) == 0)
                spec.tint = static_cast<std::uint32_t>(std::stoul(option.substr(6), nullptr, 16));
            else if (option.rfind("mark=", 0) == 0)
                spec.mark = option.substr(5);
            else if (option == "stack")
                spec.stack = true;
            else if (option.rfind("inset=", 0) == 0)
                spec.inset = std::stoi(option.substr(6));
            else if (option == "mono")
                spec.mono = true;
        }
        if (kind == "button")
            list.buttons[id] = spec;
        else if (kind == "bitmap")
            list.bitmaps[id] = spec;
        else if (kind == "icon")
            list.icons.push_back({{id, size}, spec});
    }
    return list;
}

const TSpec& SpecOf(const std::map<std::uint32_t, TSpec>& specs, std::uint32_t id, const char* what)
{
    auto found = specs.find(id);
    if (found == specs.end()) {
        std::cerr << "uiassets_draw: the pictures list has no " << what << ' ' << id << '\n';
        std::exit(1);
    }
    return found->second;
}

TImage ToolBarStrip(TTheme& theme, const TList& list, const TResToolBar& bar)
{
    std::vector<std::uint32_t> buttons;
    for (std::uint32_t i = 0; i < bar.count; ++i)
        if (bar.items[i] != 0)
            buttons.push_back(bar.items[i]);
    int width = static_cast<int>(buttons.size()) * bar.width;
    TPicture strip(width, bar.height), strip2x(2 * width, 2 * bar.height);
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        const TSpec& spec = SpecOf(list.buttons, buttons[i], "button");
        int x = static_cast<int>(i) * bar.width;
        strip.Over(ButtonPicture(theme, spec, bar.width, bar.height, 1), x, 0);
        strip2x.Over(ButtonPicture(theme, spec, bar.width, bar.height, 2), 2 * x, 0);
    }
    return Indexed(bar.id, std::move(strip), std::move(strip2x));
}

// The 256 colours of an 8-bit image: the 16 of a 4-bit one, then a run from
// blue to teal for the banners.
std::vector<std::uint32_t> Palette(int bitCount)
{
    std::vector<std::uint32_t> colours(kPalette16, kPalette16 + 16);
    if (bitCount == 8)
        for (int i = 16; i < 256; ++i)
            colours.push_back(static_cast<std::uint32_t>((i - 16) / 2) << 8 | 0x40 << 16 | 0xA0);
    return colours;
}

// A banner: a band of colours with the suite's picture (the list's icon 1)
// and `title` on it; the picture in the colours of the banner's table
// nearest to its own. A tall banner has the picture above the title, a wide
// one before it.
TCanvas Banner(TTheme& theme, const TList& list, int width, int height, const std::string& title, int colours)
{
    TCanvas canvas(width, height);
    for (int y = 1; y < height - 1; ++y)
        for (int x = 0; x < width; ++x)
            canvas.Set(x, y, colours == 16 ? kBands[(x * 4 / width) % 4] : 16 + (x * 200 / width));
    bool tall = height > width;
    int size = tall ? width * 3 / 5 : (height <= 24 ? height - 4 : height * 3 / 5);
    int px = tall ? (width - size) / 2 : std::max(2, (height - size) / 2), py = tall ? height / 6 : (height - size) / 2;
    std::vector<std::uint32_t> palette = Palette(colours == 16 ? 4 : 8);
    auto suite =
        std::find_if(list.icons.begin(), list.icons.end(), [](const auto& icon) { return icon.first.first == 1; });
    if (suite == list.icons.end()) {
        std::cerr << "uiassets_draw: the pictures list has no icon 1\n";
        std::exit(1);
    }
    const TPicture& picture = Render(theme, suite->second.picture, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            std::uint32_t pixel = picture.At(x, y);
            if ((pixel >> 24) < 0x80)
                continue;
            int best = 0;
            long bestDistance = -1;
            for (std::size_t i = 0; i < palette.size(); ++i) {
                long d = 0;
                for (int shift : {16, 8, 0}) {
                    long c =
                        static_cast<long>((pixel >> shift) & 0xFF) - static_cast<long>((palette[i] >> shift) & 0xFF);
                    d += c * c;
                }
                if (bestDistance < 0 || d < bestDistance) {
                    bestDistance = d;
                    best = static_cast<int>(i);
                }
            }
            canvas.Set(px + x, py + y, best);
        }
    int left = tall ? 0 : px + size, top = tall ? py + size : 0;
    int room = width - left, roomHeight = height - top;
    int scale = std::max(1, std::min(roomHeight / 10, room / (4 * static_cast<int>(title.size()) + 4)));
    int textWidth = (4 * static_cast<int>(title.size()) - 1) * scale;
    canvas.Text(left + (room - textWidth) / 2, top + (roomHeight - 5 * scale) / 2, title, kWhite, scale);
    return canvas;
}

// Text that stands in SVG as written.
std::string SvgEscaped(const std::string& text)
{
    std::string out;
    for (char c : text)
        out += c == '&' ? "&amp;" : c == '<' ? "&lt;" : c == '>' ? "&gt;" : std::string(1, c);
    return out;
}

// `lines` of a title in white, set in the sans-serif face of the build's
// fonts by rsvg-convert and centred in `width` x `height` pixels; each
// line as large as the room lets it be, up to `most` pixels.
TPicture TitleText(TTheme& theme, const std::vector<std::string>& lines, int width, int height, int most)
{
    std::size_t longest = 1;
    for (const std::string& line : lines)
        longest = std::max(longest, line.size());
    const int rows = static_cast<int>(lines.size());
    // A bold character of the face is about 0.7 of its size wide.
    const int size =
        std::max(6, std::min({most, height * 10 / (12 * rows), static_cast<int>(width * 10 / (7 * longest))}));
    std::ostringstream svg;
    svg << "<svg xmlns='http://www.w3.org/2000/svg' width='" << width << "' height='" << height << "'>"
        << "<text font-family='DejaVu Sans, sans-serif' font-weight='bold' font-size='" << size
        << "' fill='#ffffff' text-anchor='middle'>";
    const double first = (height - size * 1.2 * rows) / 2 + size * 0.95;
    for (int i = 0; i < rows; ++i)
        svg << "<tspan x='" << width / 2.0 << "' y='" << first + i * size * 1.2 << "'>"
            << SvgEscaped(lines[static_cast<std::size_t>(i)]) << "</tspan>";
    svg << "</text></svg>\n";
    std::string name;
    for (const std::string& line : lines)
        for (char c : line)
            name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    const std::string base = theme.work + "/title_" + name + "_" + std::to_string(width) + "x" + std::to_string(height);
    {
        std::ofstream out(base + ".svg");
        out << svg.str();
    }
    const std::string command = "rsvg-convert -w " + std::to_string(width) + " -h " + std::to_string(height) + " -o '" +
                                base + ".png' '" + base + ".svg'";
    TPicture picture;
    if (std::system(command.c_str()) == 0)
        picture = ReadPng(base + ".png");
    if (picture.width != width || picture.height != height) {
        std::cerr << "uiassets_draw: cannot set the title " << lines.front() << '\n';
        std::exit(1);
    }
    return picture;
}

// A banner in full colour at `scale`: a band shading from blue to teal
// along its length, the suite's picture (the theme's picture of the list's
// icon 1) and `title` set in type; a tall banner has the picture above the
// title, word under word, a wide one before it. The top and bottom rows and
// the first column are left to the ground.
TPicture PictureBanner(TTheme& theme, const TList& list, int width, int height, const std::string& title, int scale)
{
    const int w = width * scale, h = height * scale;
    TPicture picture(w, h);
    const bool tall = height > width;
    for (int y = scale; y < h - scale; ++y)
        for (int x = scale; x < w; ++x) {
            const double t = tall ? static_cast<double>(y) / h : static_cast<double>(x) / w;
            const auto mix = [t](int from, int to) {
                return static_cast<std::uint32_t>(std::lround(from + (to - from) * t));
            };
            picture.At(x, y) = kOpaque | mix(0x1c, 0x16) << 16 | mix(0x3f, 0x8a) << 8 | mix(0x94, 0x8c);
        }
    auto suite =
        std::find_if(list.icons.begin(), list.icons.end(), [](const auto& icon) { return icon.first.first == 1; });
    if (suite == list.icons.end()) {
        std::cerr << "uiassets_draw: the pictures list has no icon 1\n";
        std::exit(1);
    }
    const int size = (tall ? width * 3 / 5 : height - 4) * scale;
    const int px = tall ? (w - size) / 2 : 2 * scale, py = tall ? h / 12 : (h - size) / 2;
    picture.Over(Render(theme, suite->second.picture, size), px, py);
    std::vector<std::string> lines;
    if (tall) {
        std::istringstream words(title);
        for (std::string word; words >> word;)
            lines.push_back(word);
    } else {
        lines.push_back(title);
    }
    const int left = tall ? scale : px + size + 2 * scale, top = tall ? py + size + 4 * scale : scale;
    const int room = w - left - scale, roomHeight = h - top - scale;
    picture.Over(TitleText(theme, lines, room, roomHeight, (tall ? 18 : 14) * scale), left, top);
    return picture;
}

// The banner `id` from its full-colour pictures, in the colours of its
// resource's depth.
TImage DrawnBanner(
    TTheme& theme, const TList& list, std::uint32_t id, int width, int height, int bitCount, const std::string& title)
{
    TImage image = Indexed(
        id, PictureBanner(theme, list, width, height, title, 1), PictureBanner(theme, list, width, height, title, 2));
    image.bitCount = bitCount;
    image.palette.resize(bitCount == 8 ? 256 : 16, 0);
    return image;
}

void AddBitmap(std::vector<TImage>& images, TTheme& theme, const TList& list, std::uint32_t id, int width, int height)
{
    const TSpec& spec = SpecOf(list.bitmaps, id, "bitmap");
    images.push_back(
        Indexed(id, BitmapPicture(theme, spec, width, height, 1), BitmapPicture(theme, spec, width, height, 2)));
}

std::vector<TImage> AllImages(TTheme& theme, const TList& list)
{
    std::vector<TImage> images;
    for (const TResToolBar* bar = uiassets::kToolBars; bar->items != nullptr; ++bar)
        images.push_back(ToolBarStrip(theme, list, *bar));
    for (std::uint32_t id = 300; id <= 307; ++id)
        AddBitmap(images, theme, list, id, 9, 11);
    std::vector<std::uint32_t> nodes = {308, 309, 310, 311, 312, 313, 314, 315, 320, 322, 324, 325, 326};
    for (std::uint32_t id = 328; id <= 418; id += 2)
        if (id != 364 && id != 378)
            nodes.push_back(id);
    nodes.push_back(347);
    std::sort(nodes.begin(), nodes.end());
    for (std::uint32_t id : nodes)
        AddBitmap(images, theme, list, id, 18, 16);
    for (std::uint32_t id = 420; id <= 427; ++id)
        AddBitmap(images, theme, list, id, 32, 15);
    for (std::uint32_t id = 500; id <= 503; ++id)
        AddBitmap(images, theme, list, id, 14, 14);
    images.push_back({600, 4, Banner(theme, list, 60, 20, "", 16), {}, {}, {}});
    AddBitmap(images, theme, list, 610, 9, 9);
    AddBitmap(images, theme, list, 611, 9, 9);
    images.push_back(DrawnBanner(theme, list, 700, 120, 228, 4, "Auxiliary File Generator"));
    for (std::uint32_t id : {810u, 812u, 814u}) {
        images.push_back({id, 4, Banner(theme, list, 620, 220, "ZORVANE", 16), {}, {}, {}});
        images.push_back({id + 1, 8, Banner(theme, list, 620, 460, "ZORVANE", 256), {}, {}, {}});
    }
    images.push_back(DrawnBanner(theme, list, 820, 200, 24, 8, "Zorvane Wizard Gallery"));
    return images;
}

// The pixels as a bottom-up device-independent bitmap.
std::vector<std::uint8_t> Bits(const TImage& image)
{
    const TCanvas& c = image.canvas;
    int stride = ((c.width * image.bitCount + 31) / 32) * 4;
    std::vector<std::uint8_t> bits(static_cast<std::size_t>(stride) * c.height, 0);
    for (int y = 0; y < c.height; ++y) {
        std::uint8_t* row = bits.data() + static_cast<std::size_t>(c.height - 1 - y) * stride;
        for (int x = 0; x < c.width; ++x) {
            std::uint8_t index = c.pixels[static_cast<std::size_t>(y) * c.width + x];
            if (image.bitCount == 8)
                row[x] = index;
            else
                row[x / 2] |= static_cast<std::uint8_t>(x % 2 == 0 ? index << 4 : index);
        }
    }
    return bits;
}

template <typename T> void WriteArray(std::ostream& out, const std::vector<T>& values)
{
    for (std::size_t i = 0; i < values.size(); ++i)
        out << static_cast<std::uint64_t>(values[i]) << (i % 24 == 23 ? ",\n" : ",");
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 5) {
        std::cerr << "usage: uiassets_draw <output.cpp> <pictures.txt> <theme folder> <work folder>\n";
        return 1;
    }
    TTheme theme{argv[3], argv[4], {}};
    TList list = ReadList(argv[2]);
    std::vector<TImage> images = AllImages(theme, list);
    std::ofstream out(argv[1], std::ios::binary);
    out << "// Drawn by uiassets_draw; do not edit.\n#include \"resources/uiassets/uiassets_tables.h\"\n\n"
           "namespace uiassets {\nnamespace {\n\n";
    for (int bitCount : {4, 8}) {
        out << "const std::uint32_t kPalette" << bitCount << "[] = {";
        WriteArray(out, Palette(bitCount));
        out << "};\n";
    }
    for (const TImage& image : images) {
        out << "const std::uint8_t kBits" << image.id << "[] = {\n";
        WriteArray(out, Bits(image));
        out << "};\n";
        if (image.palette.empty())
            continue;
        out << "const std::uint32_t kColours" << image.id << "[] = {";
        WriteArray(out, image.palette);
        out << "};\nconst std::uint32_t kArgb" << image.id << "[] = {\n";
        WriteArray(out, image.argb.pixels);
        out << "};\nconst std::uint32_t kArgb2x" << image.id << "[] = {\n";
        WriteArray(out, image.argb2x.pixels);
        out << "};\n";
    }
    std::vector<std::string> icons;
    for (const auto& [key, spec] : list.icons) {
        std::string name = "kIcon" + std::to_string(icons.size());
        // Each image at its size and at twice it, for a screen of twice the
        // density.
        for (int scale : {1, 2}) {
            TPicture picture(key.second * scale, key.second * scale);
            picture.Over(
                Square(theme, spec, key.second - 2 * spec.inset, scale), spec.inset * scale, spec.inset * scale);
            if (spec.mono)
                Monochrome(picture);
            out << "const std::uint32_t " << name << (scale == 2 ? "x2" : "") << "[] = {\n";
            WriteArray(out, picture.pixels);
            out << "};\n";
        }
        icons.push_back("    {" + std::to_string(key.first) + ", " + std::to_string(key.second) + ", " +
                        std::to_string(key.second) + ", " + name + ", " + name + "x2},\n");
    }
    out << "\n}  // namespace\n\nconst TResBitmap kBitmaps[] = {\n";
    for (const TImage& image : images) {
        std::string colours =
            image.palette.empty() ? "kPalette" + std::to_string(image.bitCount) : "kColours" + std::to_string(image.id);
        out << "    {" << image.id << ", " << image.canvas.width << ", " << image.canvas.height << ", "
            << image.bitCount << ", " << (image.bitCount == 4 ? 16 : 256) << ", " << colours << ", kBits" << image.id
            << "},\n";
    }
    out << "    {0, 0, 0, 0, 0, nullptr, nullptr},\n};\n\nconst TResBitmapPicture kBitmapPictures[] = {\n";
    for (std::size_t i = 0; i < images.size(); ++i)
        if (!images[i].palette.empty())
            out << "    {&kBitmaps[" << i << "], kArgb" << images[i].id << ", kArgb2x" << images[i].id << "},\n";
    out << "    {nullptr, nullptr, nullptr},\n};\n\nconst TResIconEntry kIcons[] = {\n";
    for (const std::string& icon : icons)
        out << icon;
    out << "    {0, 0, 0, nullptr, nullptr},\n};\n\n}  // namespace uiassets\n";
    out.close();
    if (!out) {
        std::cerr << "uiassets_draw: cannot write " << argv[1] << '\n';
        return 1;
    }
    return 0;
}
