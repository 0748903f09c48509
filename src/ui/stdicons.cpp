// The standard icons of the message boxes (`CWinApp::LoadStandardIcon`,
// ui/winapp.h): the pictures of the user interface's style, made icon
// records once per name and shared from then on, as Windows shares them.
#include <cstdint>
#include <map>
#include <memory>

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QStyle>

#include "ui/winapp.h"

namespace {

// The size of a standard icon, as Windows' SM_CXICON and SM_CYICON.
constexpr int kStandardIconSize = 32;

// The numbers of the IDI_ names.
struct TStandardIcon {
    std::uintptr_t id;
    QStyle::StandardPixmap picture;
};

constexpr TStandardIcon kStandardIcons[] = {
    {32513, QStyle::SP_MessageBoxCritical},
    {32514, QStyle::SP_MessageBoxQuestion},
    {32515, QStyle::SP_MessageBoxWarning},
    {32516, QStyle::SP_MessageBoxInformation},
};

std::unique_ptr<TIcon> MakeIcon(QStyle::StandardPixmap picture)
{
    QImage image = QApplication::style()
                       ->standardIcon(picture)
                       .pixmap(kStandardIconSize, kStandardIconSize)
                       .toImage()
                       .scaled(kStandardIconSize, kStandardIconSize)
                       .convertToFormat(QImage::Format_ARGB32);
    if (image.isNull())
        return nullptr;
    auto icon = std::make_unique<TIcon>();
    icon->width = image.width();
    icon->height = image.height();
    icon->argb.reserve(static_cast<std::size_t>(icon->width) * icon->height);
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(image.constScanLine(y));
        icon->argb.insert(icon->argb.end(), row, row + image.width());
    }
    return icon;
}

}  // namespace

HICON CWinApp::LoadStandardIcon(const char* iconName)
{
    static std::map<std::uintptr_t, std::unique_ptr<TIcon>> made;
    if (!IS_INTRESOURCE(iconName))
        return nullptr;
    auto id = reinterpret_cast<std::uintptr_t>(iconName);
    for (const TStandardIcon& standard : kStandardIcons) {
        if (standard.id != id)
            continue;
        std::unique_ptr<TIcon>& icon = made[id];
        if (icon == nullptr)
            icon = MakeIcon(standard.picture);
        return icon.get();
    }
    return nullptr;
}
