/*
 * Looks up resources other than strings in tables that modules export, and measures menu levels in
 * a flat item array. Each finder names an export and the field whose null value ends that table;
 * the shared templates fetch the table and walk it linearly to the first match. Nothing is cached
 * or copied, so a result points into the module's own table and must not be used after that module
 * is freed.
 */
#include "platform/restables.h"

#include <cstring>

namespace {

// The first entry of the table that `module` publishes through `exportName`,
// or null.
template <typename Entry> const Entry* TableOf(HINSTANCE module, const char* exportName)
{
    auto proc = reinterpret_cast<const Entry* (*)()>(platform::GetProcAddress(module, exportName));
    return proc ? proc() : nullptr;
}

// The first entry of the table of `exportName` that `match` accepts, walking
// up to the entry whose `field` is null, in the modules that a look-up of
// `module` searches.
template <typename Entry, typename Field, typename Match>
const Entry* FindEntry(HINSTANCE module, const char* exportName, Field Entry::*field, Match match)
{
    // Returning null for "no match" lets a null `module` go on from the current resource module to
    // the program's own. The explicit return type is needed because the two returns differ in
    // type.
    return platform::SearchResourceModules(module, [&](HINSTANCE m) -> const Entry* {
        for (const Entry* entry = TableOf<Entry>(m, exportName); entry != nullptr && entry->*field != nullptr; ++entry)
            if (match(*entry))
                return entry;
        return nullptr;
    });
}

// The entry with `id`.
template <typename Entry, typename Field>
const Entry* FindEntry(HINSTANCE module, const char* exportName, std::uint32_t id, Field Entry::*field)
{
    return FindEntry(module, exportName, field, [id](const Entry& entry) { return entry.id == id; });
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

const TResBitmapPicture* FindBitmapPicture(HINSTANCE module, const TResBitmap* bitmap)
{
    // Matches by address, so `bitmap` must be the table entry itself, as `FindBitmap` returns it;
    // a copy finds nothing.
    return FindEntry(module, kBitmapPictureTableExport, &TResBitmapPicture::argb,
        [bitmap](const TResBitmapPicture& entry) { return entry.bitmap == bitmap; });
}

const TResDialog* FindDialog(HINSTANCE module, std::uint32_t id)
{
    return FindEntry(module, kDialogTableExport, id, &TResDialog::items);
}

const TResUserData* FindUserData(HINSTANCE module, std::uint32_t type, std::uint32_t id)
{
    return FindEntry(module, kUserDataTableExport, &TResUserData::data,
        [type, id](const TResUserData& entry) { return entry.type == type && entry.id == id; });
}

const TResSound* FindSound(HINSTANCE module, const char* name)
{
    if (name == nullptr)
        return nullptr;
    // The comparison is case-sensitive.
    return FindEntry(module, kSoundTableExport, &TResSound::data,
        [name](const TResSound& entry) { return std::strcmp(entry.name, name) == 0; });
}

int MenuLevelLength(const TResMenuItem* item)
{
    int length = 0;
    for (;;) {
        const TResMenuItem& current = item[length];
        ++length;
        // A popup's items directly follow it, so the recursion skips them. For A, B (popup), B1,
        // B2 (end), C (end), the inner call returns 2 and the whole level 5.
        if (current.flags & RESMENU_POPUP)
            length += MenuLevelLength(item + length);
        // Tested after the submenu is counted, since a popup may itself end its level. Without an
        // end flag the walk would leave the array.
        if (current.flags & RESMENU_END)
            return length;
    }
}

}  // namespace platform
