/*
 * Keeps one handle slot per table entry, null until that bitmap is asked for. GetBitmapHandle and
 * GetBitmapSize fill a slot through Load, which chooses the module by the sign of the resource id,
 * recolours the background and only then stores the handle. Unload deletes the object and nulls
 * its slot, so a later request loads it afresh.
 */
#include "kernel/bitmapmgr.h"

#include "kernel/system.h"

// The vector is sized from the member, where a negative count has become 0; this relies on `count`
// being declared before `handles` in the class.
TBitmapManager::TBitmapManager(const int* table, int count, TSystem* system)
    : table(table), count(count > 0 ? count : 0), system(system), handles(static_cast<std::size_t>(this->count))
{}

TBitmapManager::~TBitmapManager()
{
    Unload(-1);
}

int TBitmapManager::IsLoaded(int index) const
{
    return count > 0 && handles[static_cast<std::size_t>(Index(index))] != nullptr;
}

void TBitmapManager::Recolour(TBitmap& bitmap, int colourIndex) const
{
    int background = platform::BackgroundIndex(bitmap);
    if (colourIndex != -1 && background >= 0 && static_cast<std::size_t>(background) < bitmap.colours.size())
        bitmap.colours[static_cast<std::size_t>(background)] = platform::GetSysColor(colourIndex);
}

int TBitmapManager::Load(int index)
{
    if (count == 0 || system == nullptr)
        return 0;
    index = Index(index);
    // The old bitmap goes first, so a reload that fails leaves the slot null. Index has already
    // turned -1 into 0, so this cannot unload all.
    Unload(index);
    int id = ResourceId(index);
    HINSTANCE module = id >= 0 ? system->GetUIResourceInstance() : system->HInstance();
    // Without its module a bitmap stays unloaded: a null module would mean the
    // current resource module, which is not the one the table names.
    if (module == nullptr)
        return 0;
    HBITMAP bitmap = platform::LoadBitmap(module, static_cast<std::uint32_t>(id >= 0 ? id : -id));
    if (bitmap == nullptr)
        return 0;
    Recolour(*bitmap, ColourIndex(index));
    handles[static_cast<std::size_t>(index)] = bitmap;
    return 1;
}

void TBitmapManager::Unload(int index)
{
    // Tested before Index is applied, which would map -1 to entry 0.
    if (index == -1) {
        for (HBITMAP& bitmap : handles) {
            platform::DeleteObject(bitmap);
            bitmap = nullptr;
        }
        return;
    }
    if (count == 0)
        return;
    HBITMAP& bitmap = handles[static_cast<std::size_t>(Index(index))];
    platform::DeleteObject(bitmap);
    bitmap = nullptr;
}

HBITMAP TBitmapManager::GetBitmapHandle(int index)
{
    if (count == 0)
        return nullptr;
    index = Index(index);
    if (!IsLoaded(index))
        Load(index);
    return handles[static_cast<std::size_t>(index)];
}

int TBitmapManager::GetBitmapSize(int index, int& width, int& height)
{
    HBITMAP bitmap = GetBitmapHandle(index);
    if (bitmap == nullptr)
        return 0;
    width = bitmap->width;
    height = bitmap->height;
    return 1;
}

void TBitmapManager::SysColorChanged()
{
    for (int index = 0; index < count; ++index)
        if (HBITMAP bitmap = handles[static_cast<std::size_t>(index)]; bitmap && ColourIndex(index) != -1)
            Recolour(*bitmap, ColourIndex(index));
}
