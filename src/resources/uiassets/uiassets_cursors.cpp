// The cursors of the user-interface library, drawn at compile time: the five
// cursors of dragging a node (kernel/uiimages.h). Each is the arrow, its tip
// the hot spot, with a badge below it that tells what a drop would do: a red
// circle struck through where nothing may be dropped, a plus for a copy, an
// empty frame for a move, the badge on orange when the drop replaces what
// the target holds.
#include <array>
#include <cstdint>

#include "kernel/uiimages.h"
#include "platform/cursor.h"
#include "resources/uiassets/uiassets_tables.h"

namespace uiassets {
namespace {

constexpr int kSize = 32;
constexpr std::uint32_t kClear = 0x00000000u, kBlack = 0xFF000000u, kWhite = 0xFFFFFFFFu, kRed = 0xFFD01818u,
                        kPlain = 0xFFF0F0F0u, kReplace = 0xFFF0A030u;

enum class TBadge { NoDrop, Plus, Frame };

// Whether (x, y) lies in the arrow: a triangle from the tip at (1, 1) down
// to row 17, with a stem from its lower middle.
constexpr bool InArrow(int x, int y)
{
    bool head = y >= 1 && y <= 17 && x >= 1 && x <= 1 + (y - 1) * 2 / 3;
    bool stem = y > 17 && y <= 22 && x >= 5 && x <= 7;
    return head || stem;
}

constexpr bool OnArrowEdge(int x, int y)
{
    return !InArrow(x - 1, y) || !InArrow(x + 1, y) || !InArrow(x, y - 1) || !InArrow(x, y + 1);
}

// The colour of the badge at (x, y) of its 13 by 13 square, or kClear.
constexpr std::uint32_t BadgePixel(TBadge badge, std::uint32_t ground, int x, int y)
{
    if (badge == TBadge::NoDrop) {
        int dx = 2 * x - 12, dy = 2 * y - 12;
        int r2 = dx * dx + dy * dy;
        bool ring = r2 <= 144 && r2 >= 64;
        bool bar = r2 <= 144 && (x - y <= 1 && y - x <= 1);
        return ring || bar ? kRed : kClear;
    }
    if (x == 0 || y == 0 || x == 12 || y == 12)
        return kBlack;
    if (badge == TBadge::Plus && ((x == 6 && y >= 3 && y <= 9) || (y == 6 && x >= 3 && x <= 9)))
        return kBlack;
    return ground;
}

constexpr std::array<std::uint32_t, kSize * kSize> Draw(TBadge badge, std::uint32_t ground)
{
    std::array<std::uint32_t, kSize * kSize> pixels{};
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            std::uint32_t colour = kClear;
            if (InArrow(x, y))
                colour = OnArrowEdge(x, y) ? kBlack : kWhite;
            if (x >= 14 && x < 27 && y >= 16 && y < 29) {
                std::uint32_t mark = BadgePixel(badge, ground, x - 14, y - 16);
                if (mark != kClear)
                    colour = mark;
            }
            pixels[static_cast<std::size_t>(y * kSize + x)] = colour;
        }
    }
    return pixels;
}

constexpr auto kNoDrop = Draw(TBadge::NoDrop, kPlain);
constexpr auto kCopy = Draw(TBadge::Plus, kPlain);
constexpr auto kCopyReplace = Draw(TBadge::Plus, kReplace);
constexpr auto kMove = Draw(TBadge::Frame, kPlain);
constexpr auto kMoveReplace = Draw(TBadge::Frame, kReplace);

}  // namespace

const TResCursor kCursors[] = {
    {IDC_DRAG_NODROP, kSize, kSize, 1, 1, kNoDrop.data()},
    {IDC_DRAG_COPY, kSize, kSize, 1, 1, kCopy.data()},
    {IDC_DRAG_COPYREPLACE, kSize, kSize, 1, 1, kCopyReplace.data()},
    {IDC_DRAG_MOVE, kSize, kSize, 1, 1, kMove.data()},
    {IDC_DRAG_MOVEREPLACE, kSize, kSize, 1, 1, kMoveReplace.data()},
    {0, 0, 0, 0, 0, nullptr},
};

}  // namespace uiassets
