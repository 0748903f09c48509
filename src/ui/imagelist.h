// An image list: icons of one size, kept in the order added, that a list
// control shows beside its rows (`CListCtrl::SetImageList`).
//
// `Add` copies the icon's picture, so the icon handle may go afterwards; a
// picture of another size is scaled to the list's size.
#pragma once

#include <vector>

#include <QIcon>
#include <QSize>

#include "platform/icon.h"
#include "ui/wnd.h"

// The colour depth flags of `Create`; every list holds full colour.
enum : UINT { ILC_COLOR = 0x0000, ILC_MASK = 0x0001, ILC_COLOR32 = 0x0020 };

class CImageList {
public:
    // Images of `cx` by `cy` pixels; `initial` and `grow` only size the
    // store. FALSE for a size below 1.
    BOOL Create(int cx, int cy, UINT flags, int initial, int grow);
    BOOL IsCreated() const { return size.isValid(); }

    // Appends the picture of an icon record (never an index handle, which
    // names a resource and points nowhere); its index, -1 for a null icon or
    // one without pixels.
    int Add(HICON icon);
    // Appends a transparent image, to keep the indexes of another list.
    int AddEmpty();
    int GetImageCount() const { return static_cast<int>(images.size()); }
    QSize GetImageSize() const { return size; }
    // The image, or a null icon outside the list.
    QIcon GetIcon(int index) const;

private:
    QSize size;
    std::vector<QIcon> images;
};
