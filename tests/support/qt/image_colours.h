// Reading back pictures the tests take of windows: how many distinct colours
// a picture holds (a blank or one-colour band has one; a drawn picture many).
#pragma once

#include <cstddef>
#include <set>

#include <QImage>

inline std::size_t DistinctColours(const QImage& image)
{
    std::set<QRgb> colours;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            colours.insert(image.pixel(x, y));
    return colours.size();
}
