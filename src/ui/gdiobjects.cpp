#include "ui/gdiobjects.h"

QImage ImageFromBitmap(const TBitmap& bitmap, int transparentIndex)
{
    QImage image(bitmap.width, bitmap.height, QImage::Format_ARGB32);
    for (int y = 0; y < bitmap.height; ++y)
        for (int x = 0; x < bitmap.width; ++x) {
            std::size_t index = bitmap.indexes[static_cast<std::size_t>(y) * bitmap.width + x];
            QRgb pixel = qRgb(0, 0, 0);
            if (static_cast<int>(index) == transparentIndex)
                pixel = qRgba(0, 0, 0, 0);
            else if (index < bitmap.colours.size())
                pixel = 0xFF000000u | bitmap.colours[index];
            image.setPixel(x, y, pixel);
        }
    return image;
}

QFont FontFromRecord(const TFont& font)
{
    QFont result;
    if (!font.faceName.empty())
        result.setFamily(QString::fromStdString(font.faceName));
    if (font.height > 0)
        result.setPixelSize(font.height);
    result.setWeight(static_cast<QFont::Weight>(font.weight));
    result.setItalic(font.italic);
    result.setUnderline(font.underline);
    return result;
}

std::uint32_t ColourRef(const QColor& colour)
{
    return static_cast<std::uint32_t>(colour.red()) << 16 | static_cast<std::uint32_t>(colour.green()) << 8 |
           static_cast<std::uint32_t>(colour.blue());
}

QImage ImageFromIcon(const TIcon& icon)
{
    if (icon.width < 1 || icon.height < 1 || icon.argb.size() < static_cast<std::size_t>(icon.width) * icon.height)
        return QImage();
    QImage image(icon.width, icon.height, QImage::Format_ARGB32);
    for (int y = 0; y < icon.height; ++y)
        for (int x = 0; x < icon.width; ++x)
            image.setPixel(x, y, icon.argb[static_cast<std::size_t>(y) * icon.width + x]);
    return image;
}

int CFont::CreatePointFont(int pointSize10, const char* face)
{
    if (face == nullptr || *face == '\0' || pointSize10 < 10)
        return 0;
    font = QFont(QString::fromUtf8(face));
    font.setPointSizeF(pointSize10 / 10.0);
    created = true;
    return 1;
}
