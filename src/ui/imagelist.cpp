#include "ui/imagelist.h"

#include <algorithm>

#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPointer>

#include "ui/qt/gdiqt.h"

namespace {

// The process's drag image: what was begun, and the label that shows it over
// the window entered.
struct TDragImage {
    QImage image;
    QImage cursor;
    CImageList::TDragState state;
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
    QSize size = drag.image.size().expandedTo(drag.cursor.size());
    QImage both(size, QImage::Format_ARGB32_Premultiplied);
    both.fill(Qt::transparent);
    QPainter painter(&both);
    painter.drawImage(0, 0, drag.image);
    painter.drawImage(0, 0, drag.cursor);
    return both;
}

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

CImageList::~CImageList() = default;

BOOL CImageList::Create(int cx, int cy, UINT, int initial, int)
{
    if (IsCreated() || cx < 1 || cy < 1)
        return FALSE;
    width = cx;
    height = cy;
    images.reserve(static_cast<std::size_t>(std::max(initial, 0)));
    return TRUE;
}

int CImageList::Add(const QImage& image)
{
    if (!IsCreated() || image.isNull())
        return -1;
    QImage sized = image.size() == GetImageSize()
                       ? image
                       : image.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    images.push_back(sized);
    return GetImageCount() - 1;
}

int CImageList::AddEmpty()
{
    if (!IsCreated())
        return -1;
    QImage empty(width, height, QImage::Format_ARGB32_Premultiplied);
    empty.fill(Qt::transparent);
    images.push_back(empty);
    return GetImageCount() - 1;
}

int CImageList::Add(HICON icon)
{
    return ReplaceIcon(-1, icon);
}

int CImageList::ReplaceIcon(int index, HICON icon)
{
    if (!IsCreated() || icon == nullptr || icon->width < 1 || icon->height < 1)
        return -1;
    QImage image = ImageFromIcon(*icon);
    if (index == -1)
        return Add(image);
    if (index < 0 || index >= GetImageCount())
        return -1;
    images[static_cast<std::size_t>(index)] = image.scaled(width, height);
    return index;
}

QImage CImageList::GetImage(int index) const
{
    if (index < 0 || index >= GetImageCount())
        return QImage();
    return images[static_cast<std::size_t>(index)];
}

QIcon CImageList::GetIcon(int index) const
{
    const QImage image = GetImage(index);
    return image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image));
}

BOOL CImageList::BeginDrag(int index, CPoint hotSpot)
{
    QImage image = GetImage(index);
    if (image.isNull())
        return FALSE;
    DragLeave(nullptr);
    TDragImage& drag = Drag();
    drag.image = image;
    drag.state.began = true;
    drag.state.hotSpot = hotSpot;
    drag.state.size = Combined(drag).size();
    return TRUE;
}

BOOL CImageList::SetDragCursorImage(int index, CPoint hotSpot)
{
    QImage image = GetImage(index);
    if (image.isNull())
        return FALSE;
    TDragImage& drag = Drag();
    drag.cursor = image;
    drag.state.cursorHotSpot = hotSpot;
    drag.state.size = Combined(drag).size();
    return TRUE;
}

BOOL CImageList::DragEnter(CWnd* window, CPoint point)
{
    TDragImage& drag = Drag();
    if (!drag.state.began || window == nullptr || window->GetWidget() == nullptr)
        return FALSE;
    delete drag.label.data();
    drag.label = new QLabel(window->GetWidget());
    drag.label->setAttribute(Qt::WA_TransparentForMouseEvents);
    drag.label->setPixmap(QPixmap::fromImage(Combined(drag)));
    drag.label->resize(drag.state.size);
    drag.state.entered = true;
    drag.state.window = window->m_hWnd;
    drag.state.point = point;
    ShowLabel(drag);
    return TRUE;
}

BOOL CImageList::DragMove(CPoint point)
{
    TDragImage& drag = Drag();
    if (!drag.state.entered)
        return FALSE;
    drag.state.point = point;
    ShowLabel(drag);
    return TRUE;
}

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
    bool shown = drag.state.shown;
    drag.state = TDragState();
    drag.state.shown = shown;
}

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
