// The Qt objects of the platform's bitmap, icon and font records (platform/gdi.h,
// platform/icon.h):
// the edge where they become something Qt draws.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>

#include "platform/gdi.h"
#include "platform/icon.h"

// The picture of a bitmap; with `transparentIndex` not -1, pixels of that
// colour index are transparent. A colour index past the colour table is
// black.
QImage ImageFromBitmap(const TBitmap& bitmap, int transparentIndex = -1);
// The picture of an icon, its transparency kept.
QImage ImageFromIcon(const TIcon& icon);
QFont FontFromRecord(const TFont& font);
// A colour as the records hold them (0x00RRGGBB).
std::uint32_t ColourRef(const QColor& colour);
