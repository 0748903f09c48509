/*
 * Gives the controls' widgets their shared plumbing: UTF-8 conversion, a style kept as a widget
 * property, caption access by widget class, focus notifications and delayed change reports.
 * `AnswerCaption` turns the three text messages into calls of `WidgetText` and `SetWidgetText`, so
 * each kind of widget is told apart there alone. `TChangeReports` queues what is raised while
 * `During` runs and sends it when the outermost `During` ends. A sent report may destroy the
 * widget and the queue with it, so code that runs after a callback checks a shared flag before it
 * touches a member.
 */
#include "ui/qt/ctrlwidget.h"

#include <climits>

#include <QAbstractButton>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextDocument>
#include <QVariant>

#include "platform/textcopy.h"
#include "ui/controls.h"
#include "ui/qt/controlsqt.h"
#include "ui/winmessages.h"

namespace {

constexpr const char* kStyleProperty = "zrvnCtrlStyle";

// Sends a control's focus notifications (ui::NotifyFocus).
class TFocusNotifier : public QObject {
public:
    // The widget is the filter's QObject parent, so the filter is deleted with it and needs no
    // other owner.
    TFocusNotifier(QWidget* widget, UINT setCode, UINT killCode, DWORD styleNeeded)
        : QObject(widget), widget(widget), setCode(setCode), killCode(killCode), styleNeeded(styleNeeded)
    {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        bool in = event->type() == QEvent::FocusIn;
        if (watched != widget || (!in && event->type() != QEvent::FocusOut))
            return false;
        if (static_cast<QFocusEvent*>(event)->reason() == Qt::PopupFocusReason)
            return false;
        // The style is read at each focus change, so a later `SetControlStyle` takes effect
        // without installing the filter again.
        if (styleNeeded == 0 || (ui::ControlStyle(widget) & styleNeeded) != 0)
            AfxNotifyParent(widget, in ? setCode : killCode);
        // False lets the widget handle the focus event itself; the filter only listens.
        return false;
    }

private:
    QWidget* widget;
    UINT setCode;
    UINT killCode;
    DWORD styleNeeded;
};

}  // namespace

namespace ui {

QString FromUtf8(const char* text)
{
    return QString::fromUtf8(text != nullptr ? text : "");
}

std::string ToUtf8(const QString& text)
{
    return text.toStdString();
}

LRESULT CopyTextOut(const QString& text, WPARAM size, LPARAM buffer)
{
    QByteArray bytes = text.toUtf8();
    // Clamped before the cast, as a WPARAM can exceed an int: 0x80000000 would otherwise turn into
    // a negative room.
    int room = size > static_cast<WPARAM>(INT_MAX) ? INT_MAX : static_cast<int>(size);
    return SceCopyCut(reinterpret_cast<char*>(buffer), room, bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

DWORD ControlStyle(const QWidget* widget)
{
    return widget != nullptr ? widget->property(kStyleProperty).toUInt() : 0;
}

void SetControlStyle(QWidget* widget, DWORD style)
{
    widget->setProperty(kStyleProperty, static_cast<uint>(style));
}

void NotifyFocus(QWidget* widget, UINT setCode, UINT killCode, DWORD styleNeeded)
{
    widget->installEventFilter(new TFocusNotifier(widget, setCode, killCode, styleNeeded));
}

QString PlainTextOf(const QPlainTextEdit* edit)
{
    QString text = edit->document()->toRawText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return text;
}

QString WidgetText(const QWidget* widget)
{
    // A null widget fails each cast, since `qobject_cast` of null is null, and ends at the last
    // line with an empty text.
    if (auto* line = qobject_cast<const QLineEdit*>(widget))
        return line->text();
    if (auto* plain = qobject_cast<const QPlainTextEdit*>(widget))
        return PlainTextOf(plain);
    if (auto* combo = qobject_cast<const QComboBox*>(widget))
        return combo->currentText();
    if (auto* button = qobject_cast<const QAbstractButton*>(widget))
        return button->text();
    if (auto* label = qobject_cast<const QLabel*>(widget))
        return label->text();
    if (auto* group = qobject_cast<const QGroupBox*>(widget))
        return group->title();
    return widget != nullptr ? widget->windowTitle() : QString();
}

void SetWidgetText(QWidget* widget, const QString& text)
{
    if (auto* line = qobject_cast<QLineEdit*>(widget))
        line->setText(text);
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(widget))
        plain->setPlainText(text);
    else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        // A combo box that can't be edited keeps its text, though `AnswerCaption` still answers
        // TRUE.
        if (combo->isEditable())
            combo->setEditText(text);
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget))
        button->setText(text);
    else if (auto* label = qobject_cast<QLabel*>(widget))
        label->setText(text);
    else if (auto* group = qobject_cast<QGroupBox*>(widget))
        group->setTitle(text);
    else if (widget != nullptr)
        widget->setWindowTitle(text);
}

bool AnswerCaption(QWidget* widget, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    switch (message) {
    case WM_SETTEXT:
        SetWidgetText(widget, FromUtf8(reinterpret_cast<const char*>(lParam)));
        result = TRUE;
        return true;
    case WM_GETTEXT:
        result = CopyTextOut(WidgetText(widget), wParam, lParam);
        return true;
    case WM_GETTEXTLENGTH:
        // Counts UTF-8 bytes without the terminator, in step with `CopyTextOut`: "é" gives 2, so
        // its buffer needs 3.
        result = WidgetText(widget).toUtf8().size();
        return true;
    default:
        return false;
    }
}

TChangeReports::~TChangeReports()
{
    *alive = false;
}

bool TChangeReports::During(const std::function<bool()>& handle)
{
    // This copy keeps the flag readable after `handle` has destroyed the object, whose destructor
    // sets it to false.
    std::shared_ptr<bool> present = alive;
    ++depth;
    bool handled = false;
    try {
        handled = handle();
    } catch (...) {
        // A failed handling drops every waiting report, those of an enclosing `During` included,
        // and restores the depth so that later reports aren't held back for good.
        if (*present) {
            --depth;
            waiting.clear();
        }
        throw;
    }
    // The flag comes first because `depth` is gone with the object. A nested call takes the depth
    // from 2 to 1 and sends nothing; the outer one reaches 0 and sends.
    if (*present && --depth == 0)
        SendWaiting();
    return handled;
}

void TChangeReports::Raise(int key, std::function<void()> send)
{
    if (depth == 0) {
        send();
        return;
    }
    // The first report of a key keeps its place and its `send`: keys 5, 7, 5 go out as 5, 7.
    for (const auto& report : waiting)
        if (report.first == key)
            return;
    waiting.emplace_back(key, std::move(send));
}

void TChangeReports::Notify(QWidget* widget, UINT code)
{
    // The report may wait while its widget is destroyed; the QPointer then reads null and nothing
    // is sent.
    QPointer<QWidget> sender(widget);
    Raise(static_cast<int>(code), [sender, code] {
        if (sender != nullptr)
            AfxNotifyParent(sender, code);
    });
}

void TChangeReports::SendWaiting()
{
    std::vector<std::pair<int, std::function<void()>>> ready;
    // Moved to a local list, so the loop stays valid when a handler raises new reports or destroys
    // this object.
    ready.swap(waiting);
    std::shared_ptr<bool> present = alive;
    for (const auto& report : ready) {
        if (!*present)
            return;
        report.second();
    }
}

}  // namespace ui
