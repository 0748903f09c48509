#include "ui/statictext.h"

#include <QLabel>
#include <QPixmap>
#include <QVariant>

#include "ui/gdiobjects.h"
#include "ui/qt/ctrlwidget.h"
#include "ui/qt/gdiqt.h"
#include "ui/qt/wndqt.h"

namespace {

constexpr const char* kIconProperty = "zrvnStaticIcon";
constexpr const char* kBitmapProperty = "zrvnStaticBitmap";

// Shows `image` in place of what the label showed; the handle of the image
// (one property per type, the other cleared) is what the getters answer.
// Returns the handle of the image shown before, of either type. A control of
// `style` SS_CENTERIMAGE shows the image in its middle.
void* ShowImage(QLabel* label, const char* property, void* handle, const QImage& image, DWORD style)
{
    void* previous = label->property(kIconProperty).value<void*>();
    if (previous == nullptr)
        previous = label->property(kBitmapProperty).value<void*>();
    label->setProperty(kIconProperty, QVariant::fromValue<void*>(nullptr));
    label->setProperty(kBitmapProperty, QVariant::fromValue<void*>(nullptr));
    label->setProperty(property, QVariant::fromValue(handle));
    if (image.isNull())
        label->clear();
    else
        label->setPixmap(QPixmap::fromImage(image));
    if (style & SS_CENTERIMAGE)
        label->setAlignment(Qt::AlignCenter);
    return previous;
}

QImage IconImage(HICON icon)
{
    return icon != nullptr ? ImageFromIcon(*icon) : QImage();
}

QImage BitmapImage(HBITMAP bitmap)
{
    return bitmap != nullptr ? ImageFromBitmap(*bitmap) : QImage();
}

}  // namespace

BOOL CStatic::Create(const char* text, DWORD style, const CRect& rect, CWnd* parent, UINT id)
{
    return CreateControl(text, style, rect, parent, id);
}

HICON CStatic::SetIcon(HICON icon)
{
    return reinterpret_cast<HICON>(SendMessage(STM_SETICON, reinterpret_cast<WPARAM>(icon)));
}

HICON CStatic::GetIcon() const
{
    return reinterpret_cast<HICON>(const_cast<CStatic*>(this)->SendMessage(STM_GETICON));
}

HBITMAP CStatic::SetBitmap(HBITMAP bitmap)
{
    return reinterpret_cast<HBITMAP>(SendMessage(STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap)));
}

HBITMAP CStatic::GetBitmap() const
{
    return reinterpret_cast<HBITMAP>(const_cast<CStatic*>(this)->SendMessage(STM_GETIMAGE, IMAGE_BITMAP));
}

DWORD CStatic::TemplateStyle(const TResDialogItem& item) const
{
    DWORD style = AfxTemplateItemStyle(item);
    // A carrier keeps its text for the page's code to read but is not shown.
    if ((item.kind & RESDLG_CARRIER) != 0)
        style &= ~WS_VISIBLE;
    if ((item.kind & RESDLG_KINDMASK) == RESDLG_PICTURE)
        return style | SS_ICON;
    return style | ((item.kind & RESDLG_MULTILINE) != 0 ? SS_LEFT : SS_LEFTNOWORDWRAP);
}

void CStatic::MakeWindow(const char* text, DWORD style, CWnd* parent)
{
    auto* label = new QLabel(ui::FromUtf8(text), AfxWidgetOf(parent));
    label->setTextFormat(Qt::PlainText);
    DWORD type = style & SS_TYPEMASK;
    Qt::Alignment across = type == SS_CENTER ? Qt::AlignHCenter : type == SS_RIGHT ? Qt::AlignRight : Qt::AlignLeft;
    label->setAlignment(across | Qt::AlignTop);
    label->setWordWrap(type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT);
    AfxAttachWidget(this, label, parent);
}

LRESULT CStatic::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* label = qobject_cast<QLabel*>(AfxWidgetOf(this));
    if (label == nullptr)
        return TControlWnd::DefWindowProc(message, wParam, lParam);
    switch (message) {
    case STM_SETICON: {
        auto icon = reinterpret_cast<HICON>(wParam);
        return reinterpret_cast<LRESULT>(ShowImage(label, kIconProperty, icon, IconImage(icon), GetStyle()));
    }
    case STM_GETICON:
        return reinterpret_cast<LRESULT>(label->property(kIconProperty).value<void*>());
    case STM_SETIMAGE: {
        if (wParam == IMAGE_ICON) {
            auto icon = reinterpret_cast<HICON>(lParam);
            return reinterpret_cast<LRESULT>(ShowImage(label, kIconProperty, icon, IconImage(icon), GetStyle()));
        }
        auto bitmap = reinterpret_cast<HBITMAP>(lParam);
        return reinterpret_cast<LRESULT>(ShowImage(label, kBitmapProperty, bitmap, BitmapImage(bitmap), GetStyle()));
    }
    case STM_GETIMAGE:
        return reinterpret_cast<LRESULT>(
            label->property(wParam == IMAGE_ICON ? kIconProperty : kBitmapProperty).value<void*>());
    default:
        return TControlWnd::DefWindowProc(message, wParam, lParam);
    }
}
