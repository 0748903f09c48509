// The Qt side of the layer's controls (ui/ctrlwnd.h): what their widgets
// share. Only the layer's own sources include it.
//
// A control's state lives with its widget, so that any control object that
// takes the window over sees it: the style is a property of the widget, the
// rest is kept by the widget classes of each control's source.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <QObject>
#include <QString>
#include <QWidget>

#include "ui/winstyles.h"
#include "ui/wnd.h"

class QPlainTextEdit;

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

// A multi-line edit's text as its document holds it, with a line feed
// between its blocks. Not toPlainText(), which turns a no-break space into
// a space and a line separator (U+2028) into a line feed: a text shown and
// saved again would change though nobody touched it.
QString PlainTextOf(const QPlainTextEdit* edit);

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

// The reports a control's widget makes of what the user changed (a
// selection moved, text typed, a box checked, an entry double-clicked): each
// goes to the parent once the change is complete.
//
// Qt tells of a change from inside its handling of the input, and not always
// once everything has moved: a list view's click makes the entry current, says
// so, and only then moves the selection, so a handler that ran from the first
// signal would read the entry selected before. A widget that keeps these
// reports runs each of its events through `During`: what is raised meanwhile
// waits until Qt's handling of that event returns and goes out then, in the
// order raised, a report raised twice going out once. That is still inside
// the delivery of the input event, as Windows sends its notifications, so a
// handler may open a modal dialog or change the control; it no longer runs
// inside the widget's own signal, where changing or destroying the widget
// would pull the ground from under Qt. Each widget holds its own reports, so
// a modal loop that a handler runs serves the controls of its dialog as
// usual. A report raised while the widget handles none of its events (a
// signal of another widget, such as a combo box's dropped list) goes out at
// once.
//
// A notification that asks before a change (CBN_DROPDOWN, UDN_DELTAPOS,
// LVN_BEGINLABELEDIT) is no report: it goes out when raised.
class TChangeReports {
public:
    TChangeReports() = default;
    ~TChangeReports();
    TChangeReports(const TChangeReports&) = delete;
    TChangeReports& operator=(const TChangeReports&) = delete;

    // Runs `handle`, the widget's own handling of one of its events; the
    // reports raised meanwhile go out after it. Its result.
    bool During(const std::function<bool()>& handle);
    // The report `key`, sent by `send`: now, or after the event being
    // handled unless one with that key is waiting already.
    void Raise(int key, std::function<void()> send);
    // Notification `code` of `widget` to its parent, as a report.
    void Notify(QWidget* widget, UINT code);
    // The context of the connections that raise reports: they end with the
    // reports, before the toolkit's part of the widget goes (and may signal).
    QObject* Context() const { return context.get(); }

private:
    void SendWaiting();

    std::unique_ptr<QObject> context = std::make_unique<QObject>();

    int depth = 0;
    std::vector<std::pair<int, std::function<void()>>> waiting;
    // False once the widget is gone, which a handler may do.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

}  // namespace ui
