// The icons of the user-interface library, drawn at compile time: the suite's
// application icon (1, a white Z on a blue plate), the class
// types (30 to 33 at 32 by 32 pixels, 34 to 37 the same at 16 by 16), the two
// kinds of generated file (40 header, 41 source) and the two states of a
// status column (50 good, 51 bad). Each is a plain shape in a colour of its
// own on a transparent ground, so that lists tell the kinds apart at a glance.
#include <array>
#include <cstdint>

#include "kernel/uiimages.h"
#include "platform/icon.h"
#include "resources/uiassets/uiassets_tables.h"

namespace uiassets {
namespace {

enum class TShape { Square, Diamond, Split, Circle, Page };

constexpr std::uint32_t kClear = 0x00000000u;
constexpr std::uint32_t kEdge = 0xFF202020u;

// Whether (x, y) lies inside the shape on an n by n grid, and on its edge.
constexpr bool Inside(TShape shape, int n, int x, int y)
{
    int m = n - 1;
    int c2x = 2 * x - m, c2y = 2 * y - m;  // twice the offset from the middle
    switch (shape) {
    case TShape::Square:
    case TShape::Split:
        return x >= n / 8 && x <= m - n / 8 && y >= n / 8 && y <= m - n / 8;
    case TShape::Diamond:
        return (c2x < 0 ? -c2x : c2x) + (c2y < 0 ? -c2y : c2y) <= m;
    case TShape::Circle:
        return c2x * c2x + c2y * c2y <= (m - 1) * (m - 1);
    case TShape::Page:
        // A page with its top-right corner folded down.
        return x >= n / 8 && x <= m - n / 8 && y >= 0 && x - (m - n / 8) + n / 4 <= y;
    }
    return false;
}

constexpr bool OnEdge(TShape shape, int n, int x, int y)
{
    return !Inside(shape, n, x - 1, y) || !Inside(shape, n, x + 1, y) || !Inside(shape, n, x, y - 1) ||
           !Inside(shape, n, x, y + 1);
}

template <int N> constexpr std::array<std::uint32_t, N * N> Draw(TShape shape, std::uint32_t fill, std::uint32_t mark)
{
    std::array<std::uint32_t, N * N> pixels{};
    for (int y = 0; y < N; ++y) {
        for (int x = 0; x < N; ++x) {
            std::uint32_t colour = kClear;
            if (Inside(shape, N, x, y)) {
                colour = OnEdge(shape, N, x, y) ? kEdge : fill;
                // A split square (a union) shows its two halves; a page its lines.
                if (shape == TShape::Split && colour != kEdge && x > y)
                    colour = mark;
                if (shape == TShape::Page && colour != kEdge && y % (N / 4) == N / 8 && x > N / 4 && x < N - N / 4)
                    colour = mark;
            }
            pixels[static_cast<std::size_t>(y * N + x)] = colour;
        }
    }
    return pixels;
}

constexpr std::uint32_t kBlue = 0xFF3A6FD8u, kGreen = 0xFF3AA655u, kOrange = 0xFFE8912Cu, kYellow = 0xFFF3D25Au,
                        kPurple = 0xFF8C4FC4u, kWhite = 0xFFFFFFFFu, kRed = 0xFFD83A3Au;

// The application icon: a rounded blue plate with a white Z, three pixels
// thick, its bars at the top and the bottom and its diagonal between.
template <int N> constexpr std::array<std::uint32_t, N * N> DrawApplication(std::uint32_t plate, std::uint32_t letter)
{
    std::array<std::uint32_t, N * N> pixels{};
    int m = N - 1, margin = N / 4;
    for (int y = 0; y < N; ++y) {
        for (int x = 0; x < N; ++x) {
            int cx = x < 3 ? 3 - x : (x > m - 3 ? x - (m - 3) : 0);
            int cy = y < 3 ? 3 - y : (y > m - 3 ? y - (m - 3) : 0);
            std::uint32_t colour = cx * cx + cy * cy <= 9 ? plate : kClear;
            bool inside = x >= margin && x <= m - margin && y >= margin && y <= m - margin;
            int span = m - 2 * margin;  // the diagonal runs from the top right to the bottom left
            int diagonalX = m - margin - (y - margin) * span / (span > 0 ? span : 1);
            bool bar = y < margin + 3 || y > m - margin - 3;
            bool diagonal = x - diagonalX >= -1 && x - diagonalX <= 1;
            if (colour != kClear && inside && (bar || diagonal))
                colour = letter;
            pixels[static_cast<std::size_t>(y * N + x)] = colour;
        }
    }
    return pixels;
}

constexpr auto kApplication = DrawApplication<32>(kBlue, kWhite);
constexpr auto kClassLarge = Draw<32>(TShape::Square, kBlue, kBlue);
constexpr auto kStructLarge = Draw<32>(TShape::Diamond, kGreen, kGreen);
constexpr auto kUnionLarge = Draw<32>(TShape::Split, kOrange, kYellow);
constexpr auto kGroupLarge = Draw<32>(TShape::Circle, kPurple, kPurple);
constexpr auto kClassSmall = Draw<16>(TShape::Square, kBlue, kBlue);
constexpr auto kStructSmall = Draw<16>(TShape::Diamond, kGreen, kGreen);
constexpr auto kUnionSmall = Draw<16>(TShape::Split, kOrange, kYellow);
constexpr auto kGroupSmall = Draw<16>(TShape::Circle, kPurple, kPurple);
constexpr auto kHeaderFile = Draw<32>(TShape::Page, kWhite, kGreen);
constexpr auto kSourceFile = Draw<32>(TShape::Page, kWhite, kBlue);
constexpr auto kStatusGood = Draw<16>(TShape::Circle, kGreen, kGreen);
constexpr auto kStatusBad = Draw<16>(TShape::Circle, kRed, kRed);

}  // namespace

const TResIconEntry kIcons[] = {
    {IDI_ZORVANE, 32, 32, kApplication.data()},
    {30, 32, 32, kClassLarge.data()},
    {31, 32, 32, kStructLarge.data()},
    {32, 32, 32, kUnionLarge.data()},
    {33, 32, 32, kGroupLarge.data()},
    {34, 16, 16, kClassSmall.data()},
    {35, 16, 16, kStructSmall.data()},
    {36, 16, 16, kUnionSmall.data()},
    {37, 16, 16, kGroupSmall.data()},
    {40, 32, 32, kHeaderFile.data()},
    {41, 32, 32, kSourceFile.data()},
    {50, 16, 16, kStatusGood.data()},
    {51, 16, 16, kStatusBad.data()},
    {0, 0, 0, nullptr},
};

}  // namespace uiassets
