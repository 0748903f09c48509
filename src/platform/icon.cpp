#include "platform/icon.h"

namespace platform {

HICON CopyIcon(HICON icon)
{
    if (icon == nullptr || icon->width < 1 || icon->height < 1 ||
        icon->argb.size() != static_cast<std::size_t>(icon->width) * icon->height)
        return nullptr;
    return CreateIcon(icon->width, icon->height, icon->argb.data());
}

HICON LoadIcon(HINSTANCE module, std::uint32_t id)
{
    const TResIconEntry* found = SearchResourceModules(module, [id](HINSTANCE m) -> const TResIconEntry* {
        auto proc = reinterpret_cast<TResIconTableProc>(GetProcAddress(m, kIconTableExport));
        for (const TResIconEntry* entry = proc ? proc() : nullptr; entry && entry->argb; ++entry)
            if (entry->id == id)
                return entry;
        return nullptr;
    });
    return found ? CreateIcon(found->width, found->height, found->argb) : nullptr;
}

}  // namespace platform
