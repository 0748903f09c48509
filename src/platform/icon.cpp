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
    if (module == nullptr)
        module = GetResourceModule();
    if (module == nullptr)
        return nullptr;
    auto proc = reinterpret_cast<TResIconTableProc>(GetProcAddress(module, kIconTableExport));
    if (proc == nullptr)
        return nullptr;
    for (const TResIconEntry* entry = proc(); entry && entry->argb; ++entry)
        if (entry->id == id)
            return CreateIcon(entry->width, entry->height, entry->argb);
    return nullptr;
}

}  // namespace platform
