#include "ui/statictext.h"

#include <algorithm>
#include <utility>
#include <vector>

#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QVariant>

#include "ui/gdiobjects.h"
#include "ui/qt/controlsqt.h"
#include "ui/qt/ctrlwidget.h"
#include "ui/qt/gdiqt.h"
#include "ui/qt/wndqt.h"
#include "ui/uiprobe.h"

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

// A label of SS_PATHELLIPSIS: it keeps its whole text (what WM_GETTEXT
// answers) and draws what fits of each of its lines, as `AfxPathShown`
// cuts a path.
class TPathLabel : public QLabel, public IProbeItems {
public:
    TPathLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {}

    // The lines drawn, each with its place; an empty line draws nothing.
    std::vector<std::pair<QString, QRect>> Shown() const
    {
        std::vector<std::pair<QString, QRect>> shown;
        const QRect box = contentsRect();
        const QFontMetrics metrics = fontMetrics();
        int top = box.top();
        for (const QString& line : text().split('\n')) {
            if (top >= box.bottom())
                break;
            const QString cut = AfxPathShown(metrics, line, box.width());
            if (!cut.isEmpty())
                shown.emplace_back(cut, QRect(box.left(), top, box.width(), metrics.height()));
            top += metrics.lineSpacing();
        }
        return shown;
    }

    std::vector<TProbeItem> ProbeItems() const override
    {
        std::vector<TProbeItem> items;
        for (const auto& [line, place] : Shown()) {
            const int width = std::min(place.width(), fontMetrics().horizontalAdvance(line));
            items.push_back(TProbeItem{ui::ToUtf8(line), {place.x(), place.y(), width, place.height()}});
        }
        return items;
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const int across = static_cast<int>(alignment() & Qt::AlignHorizontal_Mask);
        for (const auto& [line, place] : Shown())
            style()->drawItemText(&painter, place, across | Qt::AlignTop | Qt::TextSingleLine, palette(), isEnabled(),
                line, foregroundRole());
    }
};

}  // namespace

QString AfxPathShown(const QFontMetrics& metrics, const QString& path, int width)
{
    if (metrics.horizontalAdvance(path) <= width)
        return path;
    // The head before the last name gives way first: "/home/…/gadget.h".
    if (const qsizetype slash = path.lastIndexOf('/'); slash > 0) {
        const QString tail = path.mid(slash);
        const int room = width - metrics.horizontalAdvance(tail);
        if (room > 0) {
            const QString head = metrics.elidedText(path.left(slash), Qt::ElideRight, room);
            if (!head.isEmpty() && metrics.horizontalAdvance(head + tail) <= width)
                return head + tail;
        }
    }
    // Not even that fits: the end of the last name.
    return metrics.elidedText(path, Qt::ElideLeft, width);
}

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
    // A path is no caption: an '&' in it is one of its characters.
    if ((item.kind & RESDLG_PATHELLIPSIS) != 0)
        style |= SS_PATHELLIPSIS | SS_NOPREFIX;
    return style | ((item.kind & RESDLG_MULTILINE) != 0 ? SS_LEFT : SS_LEFTNOWORDWRAP);
}

void CStatic::MakeWindow(const char* text, DWORD style, CWnd* parent)
{
    QLabel* label = (style & SS_PATHELLIPSIS) != 0 ? new TPathLabel(ui::FromUtf8(text), AfxWidgetOf(parent))
                                                   : new QLabel(ui::FromUtf8(text), AfxWidgetOf(parent));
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
