// The Qt objects of the platform's bitmap and font records (platform/gdi.h):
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
// The picture of an icon record (platform/icon.h), its alpha kept; a null
// image for a record with fewer pixels than its size.
QImage ImageFromIcon(const TIcon& icon);
QFont FontFromRecord(const TFont& font);
// A colour as the records hold them (0x00RRGGBB).
std::uint32_t ColourRef(const QColor& colour);

// A font object of the layer (MFC's `CFont`): empty until a create function
// succeeds, then a font that controls can be given.
class CFont {
public:
    // A font of the face `face` at `pointSize10` tenths of a point. 0, the
    // object left as it was, for an empty face name or a size below one point.
    int CreatePointFont(int pointSize10, const char* face);
    int IsCreated() const { return created ? 1 : 0; }
    const QFont& GetQFont() const { return font; }

private:
    QFont font;
    bool created = false;
};
