// The Qt side of the layer's controls (ui/ctrlwnd.h): what their widgets
// share. Only the layer's own sources include it.
//
// A control's state lives with its widget, so that any control object that
// takes the window over sees it: the style is a property of the widget, the
// rest is kept by the widget classes of each control's source.
#pragma once

#include <string>

#include <QObject>
#include <QString>
#include <QWidget>

#include "ui/winstyles.h"
#include "ui/wnd.h"

namespace ui {

// Texts cross the layer's edge as UTF-8 bytes.
QString FromUtf8(const char* text);
std::string ToUtf8(const QString& text);

// WM_GETTEXT's copy: at most `size` - 1 bytes of `text` into the buffer at
// `buffer`, terminated; the count of bytes stored.
LRESULT CopyTextOut(const QString& text, WPARAM size, LPARAM buffer);

// The style of a control's widget (0 for another widget).
DWORD ControlStyle(const QWidget* widget);
void SetControlStyle(QWidget* widget, DWORD style);

// Tells the parent of `widget`'s control when the widget gains the focus
// (`setCode`) and loses it (`killCode`), as long as its style has one of the
// bits of `styleNeeded` (0: always). The focus going to a pop-up of the
// control's own (a combo box's list) is no change.
void NotifyFocus(QWidget* widget, UINT setCode, UINT killCode, DWORD styleNeeded = 0);

// The caption that a widget shows (a button's, a label's, a group box's, an
// edit's text), and its change.
QString WidgetText(const QWidget* widget);
void SetWidgetText(QWidget* widget, const QString& text);
// Answers WM_SETTEXT, WM_GETTEXT and WM_GETTEXTLENGTH with that caption: true
// and the answer in `result` for one of them.
bool AnswerCaption(QWidget* widget, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

// Counts the layer's own changes of a widget, so that the widget's signals
// tell them from the user's: a control reports what the user does, and what
// a program does only where Windows reports it too.
class TQuietChange {
public:
    explicit TQuietChange(int& depth) : depth(depth) { ++depth; }
    ~TQuietChange() { --depth; }
    TQuietChange(const TQuietChange&) = delete;
    TQuietChange& operator=(const TQuietChange&) = delete;

private:
    int& depth;
};

}  // namespace ui
