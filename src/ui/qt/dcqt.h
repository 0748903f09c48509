// The Qt side of device contexts (ui/dc.h), for the layer's own libraries and
// tests: what a context draws with, a context over a painter that Qt code
// already holds (a control drawn by its own paint event), and the picture a
// window keeps of its client area, with the paint event that shows it.
#pragma once

#include <QImage>
#include <QObject>
#include <QPainter>
#include <QPointer>
#include <QRegion>
#include <memory>
#include <optional>
#include <vector>

#include "ui/dc.h"
#include "ui/qt/gdiqt.h"

class CWnd;
class QWidget;

// The picture of a window's client area and the filter of its widget's paint
// events: when the window's map has WM_PAINT, a Qt paint event runs the
// window's paint into the picture and shows the picture.
class TWndSurface : public QObject {
public:
    TWndSurface(QWidget* widget, CWnd* window);

    // The picture at the widget's size; a new part in the background colour.
    QImage& Picture();
    // During a paint, the part still to paint: the first CPaintDC takes it.
    std::optional<QRegion> TakeUpdate();
    bool EraseDue() const { return eraseDue; }
    void Erased() { eraseDue = false; }
    // What a client context drew: shown without a paint by the window.
    void ShowDrawn(const QRegion& drawn);
    CWnd* Window() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Paint(const QRegion& region);

    QWidget* widget;
    CWnd* window;
    QImage picture;
    QRegion drawnOnly;
    std::optional<QRegion> update;
    bool eraseDue = false;
};

// The part of a context that SaveDC keeps.
struct TDCState {
    // What SelectObject returns, and what the context draws with: copies
    // made at selection.
    CPen* pen = nullptr;
    CBrush* brush = nullptr;
    CFont* font = nullptr;
    QPen qpen;
    QBrush qbrush;
    QFont qfont;
    COLORREF text = RGB(0, 0, 0);
    COLORREF background = RGB(255, 255, 255);
    int backgroundMode = OPAQUE;
    CPoint position;
    // The clipping region; none: the whole target.
    std::optional<QRegion> clip;
};

struct TDCData {
    TDCData();
    ~TDCData();

    // Draws on `target` from now on, never outside `limit` when given.
    void BeginOnImage(QImage* target, std::optional<QRegion> limit);
    // Draws through `painter`, which the caller began and keeps; its clipping
    // region, when it has one, bounds the drawing.
    void BeginOver(QPainter& painter, const QRect& area);
    void End();
    // Where drawing may go now: the target, within the limit and the
    // clipping region.
    QRegion Reach() const;
    // Gives the painter the state's pen, brush, font and clipping.
    void Apply();
    // Notes that drawing covered `area` (for a client context).
    void Touch(const QRect& area);

    // Null while there is nothing to draw on.
    QPainter* painter = nullptr;
    std::unique_ptr<QPainter> ownPainter;
    // The target when it can be read (an image); null for a widget.
    QImage* image = nullptr;
    QRect area;
    std::optional<QRegion> limit;
    bool memory = false;
    // A memory context's bitmap.
    std::shared_ptr<TBitmapData> bitmap;
    CBitmap* bitmapObject = nullptr;
    TDCState state;
    std::vector<TDCState> saved;
    // Set for a client context: what it drew, to be shown by the next paint
    // of the window whose picture it draws on.
    bool tracking = false;
    QRegion touched;
    QPointer<TWndSurface> surface;
};

// A context over a painter that Qt code began: a Qt paint event that lets a
// handler draw through the layer. The painter's state is saved at
// construction and restored at destruction.
class CPainterDC : public CDC {
public:
    CPainterDC(QPainter& painter, const QRect& area);
    ~CPainterDC() override;

private:
    QPainter& painter;
};

// Gives a window's widget its picture and paint filter (CWnd::Attach).
void AfxHookPaint(CWnd* window, QWidget* widget);
// The picture of a window, or null.
TWndSurface* AfxSurfaceOf(CWnd* window);
// Fills the drawable part of `dc` with the window's background colour: what
// a window without a WM_ERASEBKGND entry gets. TRUE.
BOOL AfxEraseBackground(CWnd* window, CDC* dc);
