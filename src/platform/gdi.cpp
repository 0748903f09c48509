/*
 * Unpacks 4- and 8-bit bitmap resources into heap objects with one byte per pixel, and answers
 * system colours from a hook or, without one, from a fixed table. LoadBitmap flips the stored
 * bottom-up rows, so BackgroundIndex finds the resource's first pixel at the start of the last
 * row. The hook is state that calls share, and one mutex guards both its swap and its read.
 */
#include "platform/gdi.h"

#include <mutex>

#include "platform/restables.h"

namespace {

// Pixel `x` of a bottom-up row of a device-independent bitmap.
std::uint8_t IndexAt(const TResBitmap& resource, const std::uint8_t* row, int x)
{
    if (resource.bitCount == 8)
        return row[x];
    // Two pixels share a byte, the left one in the high half: x = 3 reads the low four bits of
    // row[1].
    std::uint8_t pair = row[x / 2];
    return x % 2 == 0 ? pair >> 4 : pair & 0x0F;
}

struct THookSlot {
    std::mutex lock;
    platform::TSysColorHook hook;
};

THookSlot& SysColorSlot()
{
    static THookSlot slot;
    return slot;
}

std::uint32_t ClassicColour(int index)
{
    switch (index) {
    case COLOR_MENU:
    case COLOR_WINDOW:
    case COLOR_HIGHLIGHTTEXT:
    case COLOR_BTNHIGHLIGHT:
        return 0xFFFFFF;
    case COLOR_HIGHLIGHT:
        return 0x000080;
    case COLOR_BTNFACE:
        return 0xC0C0C0;
    case COLOR_BTNSHADOW:
    case COLOR_GRAYTEXT:
        return 0x808080;
    default:
        return 0x000000;
    }
}

}  // namespace

namespace platform {

TSysColorHook SetSysColorHook(TSysColorHook hook)
{
    THookSlot& slot = SysColorSlot();
    std::lock_guard guard(slot.lock);
    std::swap(slot.hook, hook);
    return hook;
}

std::uint32_t GetSysColor(int index)
{
    TSysColorHook hook;
    {
        THookSlot& slot = SysColorSlot();
        std::lock_guard guard(slot.lock);
        // The copy lets the hook run after the lock is released; a hook that itself calls
        // GetSysColor or SetSysColorHook would otherwise lock the same non-recursive mutex again.
        hook = slot.hook;
    }
    return hook ? hook(index) : ClassicColour(index);
}

HBITMAP LoadBitmap(HINSTANCE module, std::uint32_t id)
{
    const TResBitmap* resource = FindBitmap(module, id);
    // Other depths are refused because IndexAt would unpack them as 4-bit pixels.
    if (resource == nullptr || resource->width < 1 || resource->height < 1 ||
        (resource->bitCount != 4 && resource->bitCount != 8))
        return nullptr;
    auto* bitmap = new TBitmap;
    bitmap->width = resource->width;
    bitmap->height = resource->height;
    bitmap->bitCount = resource->bitCount;
    bitmap->colours.assign(resource->colours, resource->colours + resource->colourCount);
    // Rows are padded to whole 32-bit words: 9 pixels of 4 bits are 36 bits, which take 8 bytes.
    int stride = ((resource->width * resource->bitCount + 31) / 32) * 4;
    bitmap->indexes.reserve(static_cast<std::size_t>(resource->width) * resource->height);
    for (int y = 0; y < resource->height; ++y) {
        const std::uint8_t* row = resource->bits + static_cast<std::size_t>(resource->height - 1 - y) * stride;
        for (int x = 0; x < resource->width; ++x)
            bitmap->indexes.push_back(IndexAt(*resource, row, x));
    }
    if (const TResBitmapPicture* picture = FindBitmapPicture(module, resource)) {
        std::size_t pixels = static_cast<std::size_t>(resource->width) * resource->height;
        bitmap->argb.assign(picture->argb, picture->argb + pixels);
        if (picture->argb2x != nullptr)
            bitmap->argb2x.assign(picture->argb2x, picture->argb2x + 4 * pixels);
    }
    return bitmap;
}

int BackgroundIndex(const TBitmap& bitmap)
{
    if (bitmap.width < 1 || bitmap.height < 1)
        return -1;
    return bitmap.indexes[static_cast<std::size_t>(bitmap.height - 1) * bitmap.width];
}

HFONT CreateFontIndirect(const TFont& font)
{
    return new TFont(font);
}

int DeleteObject(HBITMAP bitmap)
{
    if (bitmap == nullptr)
        return 0;
    delete bitmap;
    return 1;
}

int DeleteObject(HFONT font)
{
    if (font == nullptr)
        return 0;
    delete font;
    return 1;
}

}  // namespace platform
