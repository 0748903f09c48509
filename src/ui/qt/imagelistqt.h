// The Qt side of image lists (ui/imagelist.h), for the layer's own libraries,
// the framework while it still uses Qt, and the tests: pictures in and out of
// a list, and the icon record of a picture.
#pragma once

#include <QIcon>
#include <QImage>

#include "ui/imagelist.h"

// The icon record of a picture, its alpha kept; an empty record for a null
// picture.
TIcon IconFromImage(const QImage& image);
// Appends `image` (scaled to the list's size); its index, or -1 for a null
// image or a list not created.
int AfxAddImage(CImageList& list, const QImage& image);
// Image `index` of the list, or a null image.
QImage AfxImageOf(const CImageList& list, int index);
// Image `index` at twice the list's size (device pixel ratio 2), or a null
// image when the list has none for it.
QImage AfxDenseImageOf(const CImageList& list, int index);
// Image `index` as a view shows it beside a row, with its picture of twice
// the size for a dense screen where the list has one; or a null icon.
QIcon AfxIconOf(const CImageList& list, int index);
