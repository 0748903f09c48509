/*
 * Builds the icon lists on demand from small tables of icon ids. Each getter holds its own static
 * list and passes it to `Shared` with a loader, which runs only while the list is not yet created;
 * the loaders pick a table and leave the work to `AppendIcons`. A row's position in its table
 * becomes its image index, so the row order must agree with `GetImageIndex`.
 */
#include "appframe/views/imagelists.h"

#include <initializer_list>
#include <utility>

#include "platform/icon.h"

namespace {

// The icons of a table, large and small, in table order.
using TIconPair = std::pair<int, int>;

// Large id first, small id second: class type 2 shows icon 32 when large and 36 when small.
constexpr TIconPair kClassTypeIcons[] = {{30, 34}, {31, 35}, {32, 36}, {33, 37}};
// Both sizes share an id here, and the size passed to `LoadIcon` tells them apart. Row 0 is the
// header file.
constexpr TIconPair kFileTypeIcons[] = {{40, 40}, {41, 41}};
constexpr TIconPair kStatusIcons[] = {{50, 50}, {51, 51}};

// Makes the list of `size` pixels and appends the large or the small icon of
// every row.
template <std::size_t N> void AppendIcons(CImageList& images, const TIconPair (&icons)[N], int large, int grow)
{
    int size = large ? 32 : 16;
    images.Create(size, size, ILC_COLOR32 | ILC_MASK, static_cast<int>(N), grow);
    for (const TIconPair& pair : icons) {
        HICON icon = platform::LoadIcon(nullptr, static_cast<std::uint32_t>(large ? pair.first : pair.second), size);
        // Index -1 appends. The image list keeps its own copy, so the icon handle must be
        // destroyed afterwards or it would leak.
        images.ReplaceIcon(-1, icon);
        platform::DestroyIcon(icon);
    }
}

// A list made on the first call.
template <typename Load> CImageList* Shared(CImageList& images, Load load)
{
    if (!images.IsCreated())
        load(images);
    return &images;
}

}  // namespace

void TClassTypeImageList::LoadImages(CImageList& images, int large)
{
    AppendIcons(images, kClassTypeIcons, large, 4);
}

CImageList* TClassTypeImageList::GetLargeImageList()
{
    static CImageList images;
    return Shared(images, [](CImageList& list) { LoadImages(list, 1); });
}

CImageList* TClassTypeImageList::GetSmallImageList()
{
    static CImageList images;
    return Shared(images, [](CImageList& list) { LoadImages(list, 0); });
}

void TFileTypeImageList::LoadImages(CImageList& images, int large)
{
    AppendIcons(images, kFileTypeIcons, large, 2);
}

CImageList* TFileTypeImageList::GetLargeImageList()
{
    static CImageList images;
    return Shared(images, [](CImageList& list) { LoadImages(list, 1); });
}

CImageList* TFileTypeImageList::GetSmallImageList()
{
    static CImageList images;
    return Shared(images, [](CImageList& list) { LoadImages(list, 0); });
}

void TStatusTypeImageList::LoadImages(CImageList& images, int large)
{
    AppendIcons(images, kStatusIcons, large, 2);
}

CImageList* TStatusTypeImageList::GetSmallImageList()
{
    static CImageList images;
    return Shared(images, [](CImageList& list) { LoadImages(list, 0); });
}
