// The Qt side of a tree control's window: a scroll area whose viewport is the
// client area. It hands paint, size, focus, mouse and key events to its
// `TTreeCtrl` and turns scroll-bar moves into its scroll requests. It tells
// the rows it shows to the user-interface probe (ui/uiprobe.h).
#pragma once

#include <QAbstractScrollArea>

#include "ui/uiprobe.h"

class TTreeCtrl;

class TTreeWidget : public QAbstractScrollArea, public IProbeItems {
public:
    TTreeWidget(TTreeCtrl* control, QWidget* parent);
    ~TTreeWidget() override;

    // The rows in view, each with the box of its text.
    std::vector<TProbeItem> ProbeItems() const override;

    // Cleared when the control goes before its widget.
    TTreeCtrl* control;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void changeEvent(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    // In a dialog, the keys the control leaves to the dialog (WM_GETDLGCODE).
    bool DialogTakes(unsigned key) const;
};
