/*
 * Keeps lists of equally sized pictures as plain ARGB pixels and runs the drag image shown over a
 * window. Pictures come in through ReplaceIcon, which scales them to the list's size, and go out
 * again as Qt images and icons. The drag functions share one static record instead of using a
 * list: BeginDrag copies a picture into it, so the list may change during the drag. DragEnter
 * turns that picture into a label on the window, which the later calls move, show or delete.
 * Entering before BeginDrag, or moving before DragEnter, returns FALSE.
 */
#include "ui/imagelist.h"

#include <algorithm>

#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPointer>

#include "ui/qt/gdiqt.h"
#include "ui/qt/geometryqt.h"
#include "ui/qt/imagelistqt.h"
#include "ui/qt/wndqt.h"

namespace {

// The process's drag image: what was begun, and the label that shows it over
// the window entered.
struct TDragImage {
    QImage image;
    QImage cursor;
    CImageList::TDragState state;
    // The label is a child of the window's widget and is deleted with it; the QPointer then turns
    // null instead of dangling.
    QPointer<QLabel> label;
};

TDragImage& Drag()
{
    static TDragImage drag;
    return drag;
}

// The drag image with its cursor image drawn over it at the origin.
QImage Combined(const TDragImage& drag)
{
    if (drag.cursor.isNull())
        return drag.image;
    // Takes the larger width and the larger height: 32 x 16 with a 16 x 24 cursor gives 32 x 24.
    QSize size = drag.image.size().expandedTo(drag.cursor.size());
    QImage both(size, QImage::Format_ARGB32_Premultiplied);
    both.fill(Qt::transparent);
    QPainter painter(&both);
    painter.drawImage(0, 0, drag.image);
    painter.drawImage(0, 0, drag.cursor);
    return both;
}

// Brings the label in line with the state, so callers change the state first. Without a label it
// does nothing and the state waits for the next DragEnter.
void ShowLabel(TDragImage& drag)
{
    if (drag.label.isNull())
        return;
    drag.label->move(drag.state.point.x, drag.state.point.y);
    drag.label->setVisible(drag.state.shown);
    if (drag.state.shown)
        drag.label->raise();
}

}  // namespace

TIcon IconFromImage(const QImage& image)
{
    TIcon icon;
    if (image.isNull())
        return icon;
    // After this each row is an array of QRgb words that can be copied whole, whatever format the
    // image came in.
    QImage plain = image.convertToFormat(QImage::Format_ARGB32);
    icon.width = plain.width();
    icon.height = plain.height();
    icon.argb.reserve(static_cast<std::size_t>(icon.width) * icon.height);
    for (int y = 0; y < icon.height; ++y) {
        auto* row = reinterpret_cast<const QRgb*>(plain.constScanLine(y));
        icon.argb.insert(icon.argb.end(), row, row + icon.width);
    }
    return icon;
}

int AfxAddImage(CImageList& list, const QImage& image)
{
    if (image.isNull())
        return -1;
    TIcon icon = IconFromImage(image);
    // The address of a local is enough, since ReplaceIcon builds a record of its own from the
    // icon.
    return list.Add(&icon);
}

QImage AfxImageOf(const CImageList& list, int index)
{
    const TIcon* image = list.GetImage(index);
    return image != nullptr ? ImageFromIcon(*image) : QImage();
}

QImage AfxDenseImageOf(const CImageList& list, int index)
{
    const TIcon* image = list.GetImage(index);
    return image != nullptr ? DenseImageFromIcon(*image) : QImage();
}

// The icon may carry two pixmaps, the plain one and the dense one, and Qt picks between them when
// it draws.
QIcon AfxIconOf(const CImageList& list, int index)
{
    const QImage image = AfxImageOf(list, index);
    if (image.isNull())
        return QIcon();
    QIcon icon(QPixmap::fromImage(image));
    // A screen of twice the density draws the picture of twice the size.
    if (const QImage dense = AfxDenseImageOf(list, index); !dense.isNull())
        icon.addPixmap(QPixmap::fromImage(dense));
    return icon;
}

CImageList::~CImageList() = default;

BOOL CImageList::Create(int cx, int cy, UINT, int initial, int)
{
    if (IsCreated() || cx < 1 || cy < 1)
        return FALSE;
    width = cx;
    height = cy;
    // A negative hint would turn into a huge unsigned size and make reserve throw.
    images.reserve(static_cast<std::size_t>(std::max(initial, 0)));
    return TRUE;
}

int CImageList::AddEmpty()
{
    if (!IsCreated())
        return -1;
    TIcon empty;
    empty.width = width;
    empty.height = height;
    // A pixel of 0 has alpha 0, so the image is fully transparent.
    empty.argb.assign(static_cast<std::size_t>(width) * height, 0);
    images.push_back(std::move(empty));
    return GetImageCount() - 1;
}

int CImageList::Add(HICON icon)
{
    return ReplaceIcon(-1, icon);
}

// Builds the whole new record before touching the list, so a refused icon or index leaves the list
// unchanged.
int CImageList::ReplaceIcon(int index, HICON icon)
{
    if (!IsCreated() || icon == nullptr || icon->width < 1 || icon->height < 1)
        return -1;
    if (index != -1 && (index < 0 || index >= GetImageCount()))
        return -1;
    QImage image = ImageFromIcon(*icon);
    if (image.isNull())
        return -1;
    // An appended image is scaled smoothly; a replaced one keeps its pixels'
    // colours as they are.
    Qt::TransformationMode mode = index == -1 ? Qt::SmoothTransformation : Qt::FastTransformation;
    if (image.width() != width || image.height() != height)
        image = image.scaled(width, height, Qt::IgnoreAspectRatio, mode);
    TIcon kept = IconFromImage(image);
    // The picture for a screen of twice the density goes along, at twice the
    // list's size.
    QImage dense = DenseImageFromIcon(*icon);
    if (!dense.isNull()) {
        // For a 16 x 16 list the dense picture becomes 32 x 32, the 1024 pixels that
        // DenseImageFromIcon asks for.
        if (dense.width() != 2 * width || dense.height() != 2 * height)
            dense = dense.scaled(2 * width, 2 * height, Qt::IgnoreAspectRatio, mode);
        kept.argb2x = IconFromImage(dense).argb;
    }
    if (index == -1) {
        images.push_back(std::move(kept));
        return GetImageCount() - 1;
    }
    // Replaces both densities together; if the new icon has no dense picture, the old one goes
    // too.
    images[static_cast<std::size_t>(index)] = std::move(kept);
    return index;
}

// The pointer leads into the vector, so use it before the list next changes: an append may move
// the images.
const TIcon* CImageList::GetImage(int index) const
{
    if (index < 0 || index >= GetImageCount())
        return nullptr;
    return &images[static_cast<std::size_t>(index)];
}

BOOL CImageList::BeginDrag(int index, CPoint hotSpot)
{
    QImage image = AfxImageOf(*this, index);
    // Looked up first, so a bad index leaves a running drag as it is.
    if (image.isNull())
        return FALSE;
    DragLeave(nullptr);
    TDragImage& drag = Drag();
    drag.image = image;
    drag.state.began = true;
    drag.state.hotSpot = hotSpot;
    // A cursor image set earlier stays until EndDrag and counts in the size.
    drag.state.size = ToCSize(Combined(drag).size());
    return TRUE;
}

// Changes the record but not a label already on a window; DragEnter draws the combined picture, so
// set the cursor before it.
BOOL CImageList::SetDragCursorImage(int index, CPoint hotSpot)
{
    QImage image = AfxImageOf(*this, index);
    if (image.isNull())
        return FALSE;
    TDragImage& drag = Drag();
    drag.cursor = image;
    drag.state.cursorHotSpot = hotSpot;
    drag.state.size = ToCSize(Combined(drag).size());
    return TRUE;
}

BOOL CImageList::DragEnter(CWnd* window, CPoint point)
{
    TDragImage& drag = Drag();
    if (!drag.state.began || window == nullptr || AfxWidgetOf(window) == nullptr)
        return FALSE;
    // Entering again without DragLeave would otherwise leave the former label on its window.
    delete drag.label.data();
    drag.label = new QLabel(AfxWidgetOf(window));
    // Mouse events pass through the label to the window beneath it.
    drag.label->setAttribute(Qt::WA_TransparentForMouseEvents);
    drag.label->setPixmap(QPixmap::fromImage(Combined(drag)));
    drag.label->resize(ToQSize(drag.state.size));
    drag.state.entered = true;
    // Kept as a handle rather than a pointer to the window.
    drag.state.window = window->m_hWnd;
    drag.state.point = point;
    ShowLabel(drag);
    return TRUE;
}

// If the window has gone meanwhile, the point is still recorded and the answer is TRUE, but
// nothing is drawn.
BOOL CImageList::DragMove(CPoint point)
{
    TDragImage& drag = Drag();
    if (!drag.state.entered)
        return FALSE;
    drag.state.point = point;
    ShowLabel(drag);
    return TRUE;
}

// The argument is not looked at: whichever window was entered is left. The drag stays begun, so
// DragEnter may follow again.
BOOL CImageList::DragLeave(CWnd*)
{
    TDragImage& drag = Drag();
    if (!drag.state.entered)
        return FALSE;
    delete drag.label.data();
    drag.state.entered = false;
    drag.state.window = nullptr;
    return TRUE;
}

void CImageList::EndDrag()
{
    DragLeave(nullptr);
    TDragImage& drag = Drag();
    drag.image = QImage();
    drag.cursor = QImage();
    // Saved across the reset below, which would otherwise set it back to false.
    bool shown = drag.state.shown;
    drag.state = TDragState();
    drag.state.shown = shown;
}

// Works outside a drag too: the flag is kept and applies to the label that the next DragEnter
// makes.
BOOL CImageList::DragShowNolock(BOOL show)
{
    TDragImage& drag = Drag();
    drag.state.shown = show != FALSE;
    ShowLabel(drag);
    return TRUE;
}

CImageList::TDragState CImageList::GetDragState()
{
    return Drag().state;
}
