/*
 * Makes icons from another icon or from a module's icon table, both through CreateIcon, which
 * copies the pixels. LoadIcon first finds the table that holds the number, then picks an image and
 * its double-size picture there.
 */
#include "platform/icon.h"

namespace platform {

HICON CopyIcon(HICON icon)
{
    if (icon == nullptr || icon->width < 1 || icon->height < 1 ||
        icon->argb.size() != static_cast<std::size_t>(icon->width) * icon->height)
        return nullptr;
    // A dense picture of another length is dropped, since CreateIcon reads exactly four times the
    // pixels.
    const bool dense = icon->argb2x.size() == icon->argb.size() * 4;
    return CreateIcon(icon->width, icon->height, icon->argb.data(), dense ? icon->argb2x.data() : nullptr);
}

HICON LoadIcon(HINSTANCE module, std::uint32_t id, int size)
{
    const TResIconEntry* first = nullptr;
    SearchResourceModules(module, [id, &first](HINSTANCE m) -> const TResIconEntry* {
        auto proc = reinterpret_cast<TResIconTableProc>(GetProcAddress(m, kIconTableExport));
        for (const TResIconEntry* entry = proc ? proc() : nullptr; entry && entry->argb; ++entry)
            if (entry->id == id) {
                first = proc();
                return entry;
            }
        return nullptr;
    });
    if (first == nullptr)
        return nullptr;
    // The images of the icon, all in the table that holds it.
    const TResIconEntry* chosen = nullptr;
    // The first image stands until one of the wanted width replaces it: widths 16, 32, 32 with
    // size 32 give the second.
    for (const TResIconEntry* entry = first; entry->argb; ++entry)
        if (entry->id == id && (chosen == nullptr || (size > 0 && entry->width == size && chosen->width != size)))
            chosen = entry;
    const std::uint32_t* dense = chosen->argb2x;
    // A 16 by 16 image without a dense picture borrows the 32 by 32 entry of the same number.
    for (const TResIconEntry* entry = first; dense == nullptr && entry->argb; ++entry)
        if (entry->id == id && entry->width == 2 * chosen->width && entry->height == 2 * chosen->height)
            dense = entry->argb;
    return CreateIcon(chosen->width, chosen->height, chosen->argb, dense);
}

}  // namespace platform
