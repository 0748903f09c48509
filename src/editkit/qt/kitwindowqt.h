// The Qt side of the kit's windows (editkit/kitwindow.h), for the kit itself,
// the framework while it still uses Qt, and the tests: the QScintilla editor
// of a window, and the window of a widget.
#pragma once

#include <Qsci/qsciscintilla.h>

#include "editkit/kitwindow.h"

// The editor of a kit window: it tells the kit when it takes the focus.
class TKitEditor : public QsciScintilla {
public:
    explicit TKitEditor(TKitWindow* window) : window(window) {}
    TKitWindow* Window() const { return window; }
    // The position where the document's last change began; -1 before one.
    long LastEdit() const { return lastEdit; }
    void SetLastEdit(long position) { lastEdit = position; }

protected:
    void focusInEvent(QFocusEvent* event) override;
    // The window's own menu first, when its host gave one.
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    TKitWindow* window;
    long lastEdit = -1;
};

// The editor of a kit window; null for null or a window without one.
TKitEditor* KitEditorOf(const TKitWindow* window);
// The kit window of `object` or of its nearest ancestor inside one, or null.
TKitWindow* KitWindowOf(const QObject* object);
