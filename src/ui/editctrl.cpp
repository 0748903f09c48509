#include "ui/editctrl.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QRegularExpression>

#include "platform/ascii.h"
#include "ui/controls.h"
#include "ui/qt/controlsqt.h"
#include "ui/qt/ctrlwidget.h"
#include "ui/qt/wndqt.h"

namespace {

constexpr int kDefaultLimit = 32767;
constexpr int kLargestLimit = 0x7FFFFFFE;

// What the two edit widgets (one line, several lines) share: the limit, the
// layer's own changes, and the few operations that differ between
// QLineEdit and QPlainTextEdit. The rules of the edit are written once, over
// this, in the functions below.
class TEditBox {
public:
    virtual ~TEditBox() = default;

    virtual QWidget* Widget() = 0;
    virtual QString Text() const = 0;
    // Sets the whole text as WM_SETTEXT does: without the limit.
    virtual void SetText(const QString& text) = 0;
    virtual int Anchor() const = 0;
    virtual int Caret() const = 0;
    virtual void Select(int anchor, int caret) = 0;
    // Replaces the selection by `text` as it is (the limit checked before).
    virtual void Insert(const QString& text) = 0;
    virtual bool Modified() const = 0;
    virtual void SetModified(bool modified) = 0;
    virtual void SetReadOnly(bool readOnly) = 0;
    virtual bool ReadOnly() const = 0;
    virtual bool CanUndo() const = 0;
    virtual void Undo() = 0;
    virtual void EmptyUndo() = 0;
    virtual void Cut() = 0;
    virtual void Copy() = 0;
    virtual void ScrollCaret() = 0;
    // The limit changed: a one-line edit keeps Qt's own bound in step.
    virtual void LimitChanged() {}

    int limit = kDefaultLimit;
    int quiet = 0;
    ui::TChangeReports reports;
};

DWORD StyleOf(TEditBox& box)
{
    return ui::ControlStyle(box.Widget());
}

int SelectionStart(const TEditBox& box)
{
    return std::min(box.Anchor(), box.Caret());
}

int SelectionEnd(const TEditBox& box)
{
    return std::max(box.Anchor(), box.Caret());
}

// Replaces the selection by `text` within the limit: what does not fit is
// cut off (EN_MAXTEXT tells the parent first), as typing, pasting and
// EM_REPLACESEL do. TRUE when the text changed.
bool InsertLimited(TEditBox& box, QString text)
{
    int kept = box.Text().size() - (SelectionEnd(box) - SelectionStart(box));
    int room = std::max(0, box.limit - kept);
    if (text.size() > room) {
        box.reports.Notify(box.Widget(), EN_MAXTEXT);
        // A character of two UTF-16 units is kept whole or not at all.
        if (room > 0 && text[room - 1].isHighSurrogate())
            --room;
        text.truncate(room);
    }
    if (text.isEmpty() && box.Anchor() == box.Caret())
        return false;
    box.Insert(text);
    box.SetModified(true);
    return true;
}

// The clipboard's text as an insertion: a one-line edit takes its first line;
// a multi-line one takes CR LF and a lone CR (as another desktop's program
// may offer its lines) as a line feed.
QString PastedText(TEditBox& box)
{
    QString text = QApplication::clipboard()->text();
    if ((StyleOf(box) & ES_MULTILINE) == 0) {
        qsizetype end = text.indexOf(QRegularExpression(QStringLiteral("[\r\n]")));
        if (end >= 0)
            text.truncate(end);
    } else {
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    }
    return text;
}

void PasteInto(TEditBox& box)
{
    if (!box.ReadOnly())
        InsertLimited(box, PastedText(box));
}

// The typed text as the style takes it: letters in the style's case, and
// with ES_NUMBER nothing but digits (empty: refused).
QString TypedText(TEditBox& box, QString typed)
{
    DWORD style = StyleOf(box);
    for (QChar& c : typed) {
        int code = c.unicode() < 128 ? c.unicode() : -1;
        if ((style & ES_NUMBER) != 0 && !SceAsciiIsDigit(code))
            return QString();
        if ((style & ES_UPPERCASE) != 0 && code >= 0)
            c = QChar(SceAsciiUpper(code));
        else if ((style & ES_LOWERCASE) != 0 && code >= 0)
            c = QChar(SceAsciiLower(code));
    }
    return typed;
}

// Handles a key that types or pastes, before the widget's own handling;
// false leaves the key to the widget.
bool TypeKey(TEditBox& box, QKeyEvent* event)
{
    if (box.ReadOnly())
        return false;
    if (event->matches(QKeySequence::Paste)) {
        PasteInto(box);
        return true;
    }
    QString typed = event->text();
    bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    bool breakLine = enter && (StyleOf(box) & ES_MULTILINE) != 0;
    if (enter && !breakLine)
        return false;
    if (breakLine)
        typed = QStringLiteral("\n");
    else if (typed.isEmpty() || !typed.at(0).isPrint() ||
             (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) != 0)
        return false;
    QString taken = breakLine ? typed : TypedText(box, typed);
    if (!taken.isEmpty())
        InsertLimited(box, taken);
    return true;
}

// Sends the two reports of a change of the text.
void NotifyChange(TEditBox& box)
{
    if (box.quiet == 0) {
        box.reports.Notify(box.Widget(), EN_UPDATE);
        box.reports.Notify(box.Widget(), EN_CHANGE);
    }
}

// A one-line edit. Qt's own maximum length stays at the limit, or at the
// length of a longer text that WM_SETTEXT put in, so that Qt never cuts a
// text the program set.
class TLineEdit : public QLineEdit, public TEditBox {
public:
    explicit TLineEdit(QWidget* parent) : QLineEdit(parent)
    {
        setMaxLength(limit);
        QObject::connect(this, &QLineEdit::textChanged, reports.Context(), [this] { NotifyChange(*this); });
    }

    QWidget* Widget() override { return this; }
    QString Text() const override { return text(); }
    void SetText(const QString& value) override
    {
        Bound(static_cast<int>(value.size()));
        setText(value);
    }
    int Anchor() const override
    {
        return hasSelectedText() && cursorPosition() == selectionStart() ? selectionEnd() : CaretOrStart();
    }
    int Caret() const override { return cursorPosition(); }
    void Select(int anchor, int caret) override
    {
        if (anchor == caret)
            setCursorPosition(caret);
        else
            setSelection(anchor, caret - anchor);
    }
    void Insert(const QString& value) override { insert(value); }
    bool Modified() const override { return isModified(); }
    void SetModified(bool modified) override { setModified(modified); }
    void SetReadOnly(bool on) override { setReadOnly(on); }
    bool ReadOnly() const override { return isReadOnly(); }
    bool CanUndo() const override { return isUndoAvailable(); }
    void Undo() override { undo(); }
    void EmptyUndo() override
    {
        // Setting the text again is the one way Qt empties a line's history.
        ui::TQuietChange change(quiet);
        bool modified = isModified();
        int anchor = Anchor();
        int caret = Caret();
        setText(text());
        Select(anchor, caret);
        setModified(modified);
    }
    void Cut() override { cut(); }
    void Copy() override { copy(); }
    void ScrollCaret() override {}
    void LimitChanged() override { Bound(static_cast<int>(text().size())); }

protected:
    bool event(QEvent* event) override
    {
        return reports.During([&] { return QLineEdit::event(event); });
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        if (!TypeKey(*this, event))
            QLineEdit::keyPressEvent(event);
    }

private:
    int CaretOrStart() const { return hasSelectedText() ? selectionStart() : cursorPosition(); }

    // Qt's own bound, the limit or the length of a longer text: the limit
    // itself is kept where text goes in (InsertLimited), this only stops
    // what bypasses it (a paste from the context menu, a drop). Qt sets its
    // text again for a new bound, so the selection is put back.
    void Bound(int length)
    {
        int bound = std::max(limit, length);
        if (maxLength() == bound)
            return;
        ui::TQuietChange change(quiet);
        int anchor = Anchor();
        int caret = Caret();
        bool modified = isModified();
        setMaxLength(bound);
        Select(std::min(anchor, static_cast<int>(text().size())), std::min(caret, static_cast<int>(text().size())));
        setModified(modified);
    }
};

// A multi-line edit. Tab moves to the next control, as in a dialog; Enter
// breaks the line only with ES_WANTRETURN (or with Ctrl), else it goes to
// the dialog, which presses its default button.
class TTextEdit : public QPlainTextEdit, public TEditBox {
public:
    explicit TTextEdit(QWidget* parent) : QPlainTextEdit(parent)
    {
        setTabChangesFocus(true);
        QObject::connect(this, &QPlainTextEdit::textChanged, reports.Context(), [this] { NotifyChange(*this); });
    }

    QWidget* Widget() override { return this; }
    QString Text() const override { return ui::PlainTextOf(this); }
    void SetText(const QString& value) override { setPlainText(value); }
    int Anchor() const override { return textCursor().anchor(); }
    int Caret() const override { return textCursor().position(); }
    void Select(int anchor, int caret) override
    {
        QTextCursor cursor = textCursor();
        cursor.setPosition(anchor);
        cursor.setPosition(caret, QTextCursor::KeepAnchor);
        setTextCursor(cursor);
    }
    void Insert(const QString& value) override { textCursor().insertText(value); }
    bool Modified() const override { return document()->isModified(); }
    void SetModified(bool modified) override { document()->setModified(modified); }
    void SetReadOnly(bool on) override { setReadOnly(on); }
    bool ReadOnly() const override { return isReadOnly(); }
    bool CanUndo() const override { return document()->isUndoAvailable(); }
    void Undo() override { undo(); }
    void EmptyUndo() override { document()->clearUndoRedoStacks(); }
    void Cut() override { cut(); }
    void Copy() override { copy(); }
    void ScrollCaret() override { ensureCursorVisible(); }

protected:
    bool event(QEvent* event) override
    {
        return reports.During([&] { return QPlainTextEdit::event(event); });
    }
    // The clicks and drops, which come to the viewport.
    bool viewportEvent(QEvent* event) override
    {
        return reports.During([&] { return QPlainTextEdit::viewportEvent(event); });
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
        if (enter && (event->modifiers() & Qt::ControlModifier) == 0 && (ui::ControlStyle(this) & ES_WANTRETURN) == 0) {
            event->ignore();
            return;
        }
        if (!TypeKey(*this, event))
            QPlainTextEdit::keyPressEvent(event);
    }
    void insertFromMimeData(const QMimeData* source) override
    {
        if (source->hasText() && !isReadOnly())
            InsertLimited(*this, source->text());
    }
};

TEditBox* BoxOf(const CWnd* edit)
{
    return dynamic_cast<TEditBox*>(AfxWidgetOf(edit));
}

// The lines of a text, as its line breaks make them.
int LineCount(const QString& text)
{
    return static_cast<int>(text.count(QLatin1Char('\n'))) + 1;
}

int LineOfChar(const QString& text, int index)
{
    index = std::clamp(index, 0, static_cast<int>(text.size()));
    return static_cast<int>(QStringView(text).left(index).count(QLatin1Char('\n')));
}

// The position of line `line`'s first character, or -1 past the last line.
int LineStart(const QString& text, int line)
{
    int start = 0;
    for (int n = 0; n < line; ++n) {
        qsizetype newline = text.indexOf(QLatin1Char('\n'), start);
        if (newline < 0)
            return -1;
        start = static_cast<int>(newline) + 1;
    }
    return line < 0 ? -1 : start;
}

int LineEnd(const QString& text, int start)
{
    qsizetype newline = text.indexOf(QLatin1Char('\n'), start);
    return newline < 0 ? static_cast<int>(text.size()) : static_cast<int>(newline);
}

QString LineText(const QString& text, int line)
{
    int start = LineStart(text, line);
    return start < 0 ? QString() : text.mid(start, LineEnd(text, start) - start);
}

int CaretLine(TEditBox& box)
{
    return LineOfChar(box.Text(), box.Caret());
}

// EM_LINELENGTH of -1: the characters not selected on the lines that the
// selection touches.
int UnselectedOnSelectedLines(TEditBox& box)
{
    QString text = box.Text();
    int start = SelectionStart(box);
    int end = SelectionEnd(box);
    int firstLineStart = LineStart(text, LineOfChar(text, start));
    return (start - firstLineStart) + (LineEnd(text, end) - end);
}

LRESULT LineLengthOf(TEditBox& box, WPARAM wParam)
{
    if (static_cast<int>(wParam) == -1)
        return UnselectedOnSelectedLines(box);
    QString text = box.Text();
    int start = LineStart(text, LineOfChar(text, static_cast<int>(wParam)));
    return LineEnd(text, start) - start;
}

// EM_GETLINE: the line's bytes into the caller's buffer, whose first 16-bit
// word holds its size; no terminating zero.
LRESULT CopyLine(TEditBox& box, WPARAM line, LPARAM buffer)
{
    if (buffer == 0)
        return 0;
    char* out = reinterpret_cast<char*>(buffer);
    std::uint16_t size = 0;
    std::memcpy(&size, out, sizeof size);
    int index = (StyleOf(box) & ES_MULTILINE) != 0 ? static_cast<int>(line) : 0;
    QByteArray bytes = LineText(box.Text(), index).toUtf8();
    std::size_t count = std::min<std::size_t>(size, static_cast<std::size_t>(bytes.size()));
    std::memcpy(out, bytes.constData(), count);
    return static_cast<LRESULT>(count);
}

LRESULT GetSelection(TEditBox& box, WPARAM wParam, LPARAM lParam)
{
    int start = SelectionStart(box);
    int end = SelectionEnd(box);
    if (wParam != 0)
        *reinterpret_cast<DWORD*>(wParam) = static_cast<DWORD>(start);
    if (lParam != 0)
        *reinterpret_cast<DWORD*>(lParam) = static_cast<DWORD>(end);
    if (start > 0xFFFF || end > 0xFFFF)
        return -1;
    return static_cast<LRESULT>(static_cast<DWORD>(start) | (static_cast<DWORD>(end) << 16));
}

// EM_SETSEL: an anchor of -1 drops the selection at the caret; other values
// are clamped to the text, a negative caret meaning its end.
void SetSelection(TEditBox& box, WPARAM wParam, LPARAM lParam)
{
    int length = static_cast<int>(box.Text().size());
    auto anchor = static_cast<int>(static_cast<std::intptr_t>(wParam));
    auto caret = static_cast<int>(lParam);
    if (anchor == -1) {
        box.Select(box.Caret(), box.Caret());
        return;
    }
    anchor = anchor < 0 ? length : std::min(anchor, length);
    caret = caret < 0 ? length : std::min(caret, length);
    box.Select(anchor, caret);
}

// WM_SETTEXT: the whole text without the limit; the caret at the start and
// the modification flag cleared. A multi-line edit takes "\r\n" as a break
// and, as in Windows, tells its parent nothing.
void SetWindowTextOf(TEditBox& box, LPARAM lParam)
{
    QString text = ui::FromUtf8(reinterpret_cast<const char*>(lParam));
    bool multiLine = (StyleOf(box) & ES_MULTILINE) != 0;
    if (multiLine)
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    {
        ui::TQuietChange change(box.quiet);
        box.SetText(text);
        box.Select(0, 0);
        box.SetModified(false);
    }
    if (!multiLine) {
        AfxNotifyParent(box.Widget(), EN_UPDATE);
        AfxNotifyParent(box.Widget(), EN_CHANGE);
    }
}

void SetLimit(TEditBox& box, WPARAM chars)
{
    box.limit = chars == 0 || chars > static_cast<WPARAM>(kLargestLimit) ? kLargestLimit : static_cast<int>(chars);
    box.LimitChanged();
}

LRESULT SetTabStopsOf(TEditBox& box, WPARAM count, LPARAM stops)
{
    auto* text = qobject_cast<QPlainTextEdit*>(box.Widget());
    if (text == nullptr)
        return FALSE;
    int units = count == 0 || stops == 0 ? 32 : *reinterpret_cast<const int*>(stops);
    text->setTabStopDistance(DialogUnitsOf(text->font()).MapX(units));
    return TRUE;
}

// A multi-line edit with ES_AUTOHSCROLL or WS_HSCROLL keeps its lines and
// scrolls sideways, as in Windows; WS_HSCROLL shows the scroll bar always.
void ApplyScrolling(TEditBox& box, DWORD style)
{
    auto* text = qobject_cast<QPlainTextEdit*>(box.Widget());
    if (text == nullptr)
        return;
    bool sideways = (style & (ES_AUTOHSCROLL | WS_HSCROLL)) != 0;
    text->setLineWrapMode(sideways ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
    text->setHorizontalScrollBarPolicy((style & WS_HSCROLL) != 0 ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded);
}

}  // namespace

BOOL CEdit::Create(DWORD style, const CRect& rect, CWnd* parent, UINT id)
{
    return CreateControl("", style, rect, parent, id);
}

void CEdit::LimitText(int chars)
{
    SendMessage(EM_LIMITTEXT, static_cast<WPARAM>(chars));
}

void CEdit::SetLimitText(UINT chars)
{
    SendMessage(EM_SETLIMITTEXT, chars);
}

UINT CEdit::GetLimitText() const
{
    return static_cast<UINT>(const_cast<CEdit*>(this)->SendMessage(EM_GETLIMITTEXT));
}

DWORD CEdit::GetSel() const
{
    return static_cast<DWORD>(const_cast<CEdit*>(this)->SendMessage(EM_GETSEL));
}

void CEdit::GetSel(int& start, int& end) const
{
    DWORD first = 0;
    DWORD last = 0;
    const_cast<CEdit*>(this)->SendMessage(EM_GETSEL, reinterpret_cast<WPARAM>(&first), reinterpret_cast<LPARAM>(&last));
    start = static_cast<int>(first);
    end = static_cast<int>(last);
}

void CEdit::SetSel(int start, int end, BOOL noScroll)
{
    SendMessage(EM_SETSEL, static_cast<WPARAM>(start), end);
    if (!noScroll)
        SendMessage(EM_SCROLLCARET);
}

void CEdit::SetSel(DWORD selection, BOOL noScroll)
{
    SetSel(static_cast<int>(LOWORD(selection)), static_cast<int>(HIWORD(selection)), noScroll);
}

void CEdit::ReplaceSel(const char* text, BOOL canUndo)
{
    SendMessage(EM_REPLACESEL, static_cast<WPARAM>(canUndo), reinterpret_cast<LPARAM>(text));
}

BOOL CEdit::GetModify() const
{
    return static_cast<BOOL>(const_cast<CEdit*>(this)->SendMessage(EM_GETMODIFY));
}

void CEdit::SetModify(BOOL modified)
{
    SendMessage(EM_SETMODIFY, static_cast<WPARAM>(modified));
}

BOOL CEdit::SetReadOnly(BOOL readOnly)
{
    return static_cast<BOOL>(SendMessage(EM_SETREADONLY, static_cast<WPARAM>(readOnly)));
}

int CEdit::GetLineCount() const
{
    return static_cast<int>(const_cast<CEdit*>(this)->SendMessage(EM_GETLINECOUNT));
}

int CEdit::LineIndex(int line) const
{
    return static_cast<int>(const_cast<CEdit*>(this)->SendMessage(EM_LINEINDEX, static_cast<WPARAM>(line)));
}

int CEdit::LineFromChar(int index) const
{
    return static_cast<int>(const_cast<CEdit*>(this)->SendMessage(EM_LINEFROMCHAR, static_cast<WPARAM>(index)));
}

int CEdit::LineLength(int index) const
{
    return static_cast<int>(const_cast<CEdit*>(this)->SendMessage(EM_LINELENGTH, static_cast<WPARAM>(index)));
}

int CEdit::GetLine(int line, char* buffer) const
{
    return static_cast<int>(
        const_cast<CEdit*>(this)->SendMessage(EM_GETLINE, static_cast<WPARAM>(line), reinterpret_cast<LPARAM>(buffer)));
}

int CEdit::GetLine(int line, char* buffer, int maxLength) const
{
    auto size = static_cast<std::uint16_t>(std::clamp(maxLength, 0, 0xFFFF));
    if (buffer == nullptr || maxLength < static_cast<int>(sizeof size))
        return 0;
    std::memcpy(buffer, &size, sizeof size);
    return GetLine(line, buffer);
}

std::string CEdit::GetLine(int line) const
{
    int start = LineIndex(line);
    if (start < 0)
        return std::string();
    // A character may take up to four bytes.
    std::string text(static_cast<std::size_t>(std::max(LineLength(start) * 4, 2)), '\0');
    text.resize(static_cast<std::size_t>(GetLine(line, text.data(), static_cast<int>(text.size()))));
    return text;
}

BOOL CEdit::SetTabStops(int eachStop)
{
    return static_cast<BOOL>(SendMessage(EM_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(&eachStop)));
}

BOOL CEdit::CanUndo() const
{
    return static_cast<BOOL>(const_cast<CEdit*>(this)->SendMessage(EM_CANUNDO));
}

BOOL CEdit::Undo()
{
    return static_cast<BOOL>(SendMessage(EM_UNDO));
}

void CEdit::EmptyUndoBuffer()
{
    SendMessage(EM_EMPTYUNDOBUFFER);
}

void CEdit::Cut()
{
    SendMessage(WM_CUT);
}

void CEdit::Copy()
{
    SendMessage(WM_COPY);
}

void CEdit::Paste()
{
    SendMessage(WM_PASTE);
}

void CEdit::Clear()
{
    SendMessage(WM_CLEAR);
}

DWORD CEdit::TemplateStyle(const TResDialogItem& item) const
{
    DWORD style = AfxTemplateItemStyle(item) | WS_TABSTOP | WS_BORDER;
    if ((item.kind & RESDLG_MULTILINE) != 0)
        style |= ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | WS_VSCROLL;
    else
        style |= ES_AUTOHSCROLL;
    if ((item.kind & RESDLG_READONLY) != 0)
        style |= ES_READONLY;
    if ((item.kind & RESDLG_PASSWORD) != 0)
        style |= ES_PASSWORD;
    if ((item.kind & RESDLG_NUMBER) != 0)
        style |= ES_NUMBER;
    return style;
}

void CEdit::MakeWindow(const char* text, DWORD style, CWnd* parent)
{
    TEditBox* box = nullptr;
    if ((style & ES_MULTILINE) != 0) {
        auto* edit = new TTextEdit(AfxWidgetOf(parent));
        ApplyScrolling(*edit, style);
        box = edit;
    } else {
        auto* edit = new TLineEdit(AfxWidgetOf(parent));
        edit->setEchoMode((style & ES_PASSWORD) != 0 ? QLineEdit::Password : QLineEdit::Normal);
        DWORD align = style & (ES_CENTER | ES_RIGHT);
        edit->setAlignment(align == ES_CENTER  ? Qt::AlignHCenter | Qt::AlignVCenter
                           : align == ES_RIGHT ? Qt::AlignRight | Qt::AlignVCenter
                                               : Qt::AlignLeft | Qt::AlignVCenter);
        box = edit;
    }
    box->SetReadOnly((style & ES_READONLY) != 0);
    {
        ui::TQuietChange change(box->quiet);
        box->SetText(ui::FromUtf8(text));
    }
    ui::NotifyFocus(box->Widget(), EN_SETFOCUS, EN_KILLFOCUS);
    AfxAttachWidget(this, box->Widget(), parent);
}

LRESULT CEdit::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    TEditBox* box = BoxOf(this);
    if (box == nullptr)
        return TControlWnd::DefWindowProc(message, wParam, lParam);
    switch (message) {
    case WM_SETTEXT:
        SetWindowTextOf(*box, lParam);
        return TRUE;
    case WM_GETTEXT:
        return ui::CopyTextOut(box->Text(), wParam, lParam);
    case WM_GETTEXTLENGTH:
        return box->Text().toUtf8().size();
    case EM_LIMITTEXT:
        SetLimit(*box, wParam);
        return 0;
    case EM_GETLIMITTEXT:
        return box->limit;
    case EM_GETSEL:
        return GetSelection(*box, wParam, lParam);
    case EM_SETSEL:
        SetSelection(*box, wParam, lParam);
        return 0;
    case EM_SCROLLCARET:
        box->ScrollCaret();
        return TRUE;
    case EM_REPLACESEL:
        InsertLimited(*box, ui::FromUtf8(reinterpret_cast<const char*>(lParam)));
        return 0;
    case EM_GETMODIFY:
        return box->Modified() ? TRUE : FALSE;
    case EM_SETMODIFY:
        box->SetModified(wParam != 0);
        return 0;
    case WM_STYLECHANGED:
        TControlWnd::DefWindowProc(message, wParam, lParam);
        ApplyScrolling(*box, GetStyle());
        return 0;
    case EM_SETREADONLY:
        box->SetReadOnly(wParam != 0);
        SetStyleBits(ES_READONLY, wParam != 0 ? ES_READONLY : 0);
        return TRUE;
    case EM_GETLINECOUNT:
        return LineCount(box->Text());
    case EM_LINEINDEX: {
        int line = static_cast<int>(wParam);
        return LineStart(box->Text(), line == -1 ? CaretLine(*box) : line);
    }
    case EM_LINEFROMCHAR: {
        int index = static_cast<int>(wParam);
        return LineOfChar(box->Text(), index == -1 ? SelectionStart(*box) : index);
    }
    case EM_LINELENGTH:
        return LineLengthOf(*box, wParam);
    case EM_GETLINE:
        return CopyLine(*box, wParam, lParam);
    case EM_SETTABSTOPS:
        return SetTabStopsOf(*box, wParam, lParam);
    case EM_CANUNDO:
        return box->CanUndo() ? TRUE : FALSE;
    case EM_UNDO:
    case WM_UNDO: {
        bool could = box->CanUndo();
        box->Undo();
        return could ? TRUE : FALSE;
    }
    case EM_EMPTYUNDOBUFFER:
        box->EmptyUndo();
        return 0;
    case WM_CUT:
        if (!box->ReadOnly() && box->Anchor() != box->Caret()) {
            box->Cut();
            box->SetModified(true);
        }
        return 0;
    case WM_COPY:
        box->Copy();
        return 0;
    case WM_PASTE:
        PasteInto(*box);
        return 0;
    case WM_CLEAR:
        if (!box->ReadOnly() && box->Anchor() != box->Caret())
            InsertLimited(*box, QString());
        return 0;
    default:
        return TControlWnd::DefWindowProc(message, wParam, lParam);
    }
}
