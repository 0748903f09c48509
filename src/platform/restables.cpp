#include "platform/restables.h"

#include <cstring>

namespace {

// The entry with `id` in the table that `exportName` publishes, walking up to
// the entry whose `field` is null.
template <typename Entry, typename Field>
const Entry* FindEntry(HINSTANCE module, const char* exportName, std::uint32_t id, Field Entry::*field)
{
    if (module == nullptr)
        module = platform::GetResourceModule();
    if (module == nullptr)
        return nullptr;
    auto proc = reinterpret_cast<const Entry* (*)()>(platform::GetProcAddress(module, exportName));
    if (proc == nullptr)
        return nullptr;
    for (const Entry* entry = proc(); entry != nullptr && entry->*field != nullptr; ++entry)
        if (entry->id == id)
            return entry;
    return nullptr;
}

}  // namespace

namespace platform {

const TResMenu* FindMenu(HINSTANCE module, std::uint32_t id)
{
    return FindEntry(module, kMenuTableExport, id, &TResMenu::items);
}

const TResAccelTable* FindAccelerators(HINSTANCE module, std::uint32_t id)
{
    return FindEntry(module, kAcceleratorTableExport, id, &TResAccelTable::entries);
}

const TResToolBar* FindToolBar(HINSTANCE module, std::uint32_t id)
{
    return FindEntry(module, kToolBarTableExport, id, &TResToolBar::items);
}

const TResBitmap* FindBitmap(HINSTANCE module, std::uint32_t id)
{
    return FindEntry(module, kBitmapTableExport, id, &TResBitmap::bits);
}

const TResDialog* FindDialog(HINSTANCE module, std::uint32_t id)
{
    return FindEntry(module, kDialogTableExport, id, &TResDialog::items);
}

const TResUserData* FindUserData(HINSTANCE module, std::uint32_t type, std::uint32_t id)
{
    if (module == nullptr)
        module = GetResourceModule();
    if (module == nullptr)
        return nullptr;
    auto proc = reinterpret_cast<const TResUserData* (*)()>(GetProcAddress(module, kUserDataTableExport));
    for (const TResUserData* entry = proc ? proc() : nullptr; entry != nullptr && entry->data != nullptr; ++entry)
        if (entry->type == type && entry->id == id)
            return entry;
    return nullptr;
}

const TResSound* FindSound(HINSTANCE module, const char* name)
{
    if (module == nullptr)
        module = GetResourceModule();
    if (module == nullptr || name == nullptr)
        return nullptr;
    auto proc = reinterpret_cast<const TResSound* (*)()>(GetProcAddress(module, kSoundTableExport));
    for (const TResSound* entry = proc ? proc() : nullptr; entry != nullptr && entry->data != nullptr; ++entry)
        if (std::strcmp(entry->name, name) == 0)
            return entry;
    return nullptr;
}

int MenuLevelLength(const TResMenuItem* item)
{
    int length = 0;
    for (;;) {
        const TResMenuItem& current = item[length];
        ++length;
        if (current.flags & RESMENU_POPUP)
            length += MenuLevelLength(item + length);
        if (current.flags & RESMENU_END)
            return length;
    }
}

}  // namespace platform
