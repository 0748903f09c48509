// Draws the bitmaps of the user-interface library: a program of the build,
// run once per build, never installed. It writes a C++ source with the table
// of bitmaps (uiassets_tables.h) into the file given, which the library then
// compiles. The pictures are ours: tool-bar buttons show a short label made
// from the command's tool tip on a coloured plate; other images are plain
// plates, frames and gradients of their resource's size. The sizes and
// colour depths are those the programs expect; a tool-bar strip holds one
// 18 x 15 image per button, separators taking none.
//
//     uiassets_draw <output.cpp>
//
// Every image's first pixel (bottom-left) has the background colour, light
// grey, which the programs replace by the window colour.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "resources/uiassets/uiassets_tables.h"

namespace {

// The 16 colours of a 4-bit image.
constexpr std::uint32_t kPalette16[16] = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080,
    0xC0C0C0, 0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
constexpr int kBlack = 0, kLightGrey = 7, kDarkGrey = 8, kWhite = 15;
// Plate colours of the buttons, in turn.
constexpr int kPlates[] = {4, 2, 1, 6, 5, 3, 12, 9};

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
    // A plate with a dark frame and rounded corners.
    void Plate(int x0, int y0, int x1, int y1, int colour)
    {
        Fill(x0, y0, x1, y1, kDarkGrey);
        Fill(x0 + 1, y0 + 1, x1 - 1, y1 - 1, colour);
        for (int x : {x0, x1})
            for (int y : {y0, y1})
                Set(x, y, kLightGrey);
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

// Up to three letters naming a command: the initials of its tool tip's words,
// or the first letters of a one-word tip (the key that some tips name after
// them in parentheses left out).
std::string Label(std::uint32_t command)
{
    std::string tip;
    for (const TResStringEntry* e = uiassets::kUiStrings; e->text != nullptr; ++e)
        if (e->id == command)
            tip = e->text;
    std::string::size_type newline = tip.find('\n');
    if (newline != std::string::npos)
        tip = tip.substr(newline + 1);
    tip = tip.substr(0, tip.find(" ("));  // without the key in parentheses
    std::vector<std::string> words;
    std::string word;
    for (char c : tip + " ") {
        if (std::isalnum(static_cast<unsigned char>(c))) {
            word += c;
        } else if (!word.empty()) {
            words.push_back(word);
            word.clear();
        }
    }
    std::string label;
    if (words.size() == 1)
        label = words[0].substr(0, 3);
    for (std::size_t i = 0; words.size() > 1 && i < words.size() && label.size() < 3; ++i)
        label += words[i][0];
    return label;
}

TCanvas ToolBarStrip(const TResToolBar& bar)
{
    std::vector<std::uint32_t> buttons;
    for (std::uint32_t i = 0; i < bar.count; ++i)
        if (bar.items[i] != 0)
            buttons.push_back(bar.items[i]);
    TCanvas canvas(static_cast<int>(buttons.size()) * bar.width, bar.height);
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        int x = static_cast<int>(i) * bar.width;
        int plate = kPlates[(i + bar.id) % std::size(kPlates)];
        canvas.Plate(x + 1, 1, x + bar.width - 2, bar.height - 2, plate);
        std::string label = Label(buttons[i]);
        int textWidth = static_cast<int>(label.size()) * 4 - 1;
        canvas.Text(x + (bar.width - textWidth) / 2, (bar.height - 5) / 2, label, kWhite);
    }
    return canvas;
}

// A plain picture of any size: a framed plate with the id in the middle
// when there is room.
TCanvas Picture(std::uint32_t id, int width, int height)
{
    TCanvas canvas(width, height);
    canvas.Plate(0, 0, width - 1, height - 1, kPlates[id % std::size(kPlates)]);
    std::string text = std::to_string(id);
    int scale = std::max(1, std::min(width / (4 * static_cast<int>(text.size()) + 2), height / 8));
    int textWidth = (4 * static_cast<int>(text.size()) - 1) * scale;
    if (textWidth < width - 2 && 5 * scale < height - 2)
        canvas.Text((width - textWidth) / 2, (height - 5 * scale) / 2, text, kWhite, scale);
    return canvas;
}

// A banner: a band of colours with `title` on it.
TCanvas Banner(int width, int height, const std::string& title, int colours)
{
    TCanvas canvas(width, height);
    for (int y = 1; y < height - 1; ++y)
        for (int x = 0; x < width; ++x)
            canvas.Set(x, y, colours == 16 ? kPlates[(x * 4 / width) % 4] : 16 + (x * 200 / width));
    int scale = std::max(1, std::min(height / 10, width / (4 * static_cast<int>(title.size()) + 4)));
    int textWidth = (4 * static_cast<int>(title.size()) - 1) * scale;
    canvas.Text((width - textWidth) / 2, (height - 5 * scale) / 2, title, kWhite, scale);
    return canvas;
}

struct TImage {
    std::uint32_t id;
    int bitCount;
    TCanvas canvas;
};

void AddPictures(std::vector<TImage>& images, std::initializer_list<std::uint32_t> ids, int width, int height)
{
    for (std::uint32_t id : ids)
        images.push_back({id, 4, Picture(id, width, height)});
}

std::vector<TImage> AllImages()
{
    std::vector<TImage> images;
    for (const TResToolBar* bar = uiassets::kToolBars; bar->items != nullptr; ++bar)
        images.push_back({bar->id, 4, ToolBarStrip(*bar)});
    AddPictures(images, {300, 301, 302, 303, 304, 305, 306, 307}, 9, 11);
    std::vector<std::uint32_t> nodes = {308, 309, 310, 311, 312, 313, 314, 315, 320, 322, 324, 325, 326};
    for (std::uint32_t id = 328; id <= 418; id += 2)
        if (id != 364 && id != 378)
            nodes.push_back(id);
    nodes.push_back(347);
    std::sort(nodes.begin(), nodes.end());
    for (std::uint32_t id : nodes)
        images.push_back({id, 4, Picture(id, 18, 16)});
    AddPictures(images, {420, 421, 422, 423, 424, 425, 426, 427}, 32, 15);
    AddPictures(images, {500, 501, 502, 503}, 14, 14);
    AddPictures(images, {600}, 60, 20);
    AddPictures(images, {610, 611}, 9, 9);
    images.push_back({700, 4, Banner(120, 228, "ZRVN", 16)});
    for (std::uint32_t id : {810u, 812u, 814u}) {
        images.push_back({id, 4, Banner(620, 220, "ZORVANE", 16)});
        images.push_back({id + 1, 8, Banner(620, 460, "ZORVANE", 256)});
    }
    images.push_back({820, 8, Banner(200, 24, "WIZARD GALLERY", 256)});
    return images;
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

void WriteArray(std::ostream& out, const std::vector<std::uint8_t>& bytes)
{
    for (std::size_t i = 0; i < bytes.size(); ++i)
        out << static_cast<int>(bytes[i]) << (i % 32 == 31 ? ",\n" : ",");
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: uiassets_draw <output.cpp>\n";
        return 1;
    }
    std::ofstream out(argv[1], std::ios::binary);
    out << "// Drawn by uiassets_draw; do not edit.\n#include \"resources/uiassets/uiassets_tables.h\"\n\n"
           "namespace uiassets {\nnamespace {\n\n";
    std::vector<TImage> images = AllImages();
    for (int bitCount : {4, 8}) {
        out << "const std::uint32_t kPalette" << bitCount << "[] = {";
        for (std::uint32_t colour : Palette(bitCount))
            out << colour << ",";
        out << "};\n";
    }
    for (const TImage& image : images) {
        out << "const std::uint8_t kBits" << image.id << "[] = {\n";
        WriteArray(out, Bits(image));
        out << "};\n";
    }
    out << "\n}  // namespace\n\nconst TResBitmap kBitmaps[] = {\n";
    for (const TImage& image : images)
        out << "    {" << image.id << ", " << image.canvas.width << ", " << image.canvas.height << ", "
            << image.bitCount << ", " << (image.bitCount == 4 ? 16 : 256) << ", kPalette" << image.bitCount << ", kBits"
            << image.id << "},\n";
    out << "    {0, 0, 0, 0, 0, nullptr, nullptr},\n};\n\n}  // namespace uiassets\n";
    out.close();
    if (!out) {
        std::cerr << "uiassets_draw: cannot write " << argv[1] << '\n';
        return 1;
    }
    return 0;
}
