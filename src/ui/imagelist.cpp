#include "ui/imagelist.h"

#include <QPixmap>

#include "ui/gdiobjects.h"

BOOL CImageList::Create(int cx, int cy, UINT, int initial, int grow)
{
    if (cx < 1 || cy < 1)
        return FALSE;
    size = QSize(cx, cy);
    images.clear();
    images.reserve(static_cast<std::size_t>(initial > 0 ? initial : 0) + (grow > 0 ? grow : 0));
    return TRUE;
}

int CImageList::Add(HICON icon)
{
    if (!IsCreated() || icon == nullptr)
        return -1;
    QImage image = ImageFromIcon(*icon);
    if (image.isNull())
        return -1;
    if (image.size() != size)
        image = image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    images.emplace_back(QPixmap::fromImage(image));
    return GetImageCount() - 1;
}

int CImageList::AddEmpty()
{
    if (!IsCreated())
        return -1;
    QPixmap empty(size);
    empty.fill(Qt::transparent);
    images.emplace_back(empty);
    return GetImageCount() - 1;
}

QIcon CImageList::GetIcon(int index) const
{
    return index >= 0 && index < GetImageCount() ? images[static_cast<std::size_t>(index)] : QIcon();
}
