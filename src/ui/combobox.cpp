/*
 * Carries out Windows combo box messages on a Qt combo box and turns Qt's events back into CBN_
 * notifications. Most CComboBox methods only pack their arguments into a CB_ message;
 * DefWindowProc unpacks it and works on the widget's entries, through ui::TItemList, or on its
 * line edit. In the other direction, Qt's signals and the Hide event of the list's window reach
 * EditChanged, Chosen and EndClosing, which notify the parent. The two directions share the quiet
 * count, which marks edit changes made by the program, and the dropped and closing flags, which
 * follow the list. MakeWindow has to attach a TComboBox first, since DefWindowProc passes messages
 * to the base class when it finds none.
 */
#include "ui/combobox.h"

#include <algorithm>
#include <cstring>

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>

#include "ui/controls.h"
#include "ui/qt/controlsqt.h"
#include "ui/qt/ctrlwidget.h"
#include "ui/qt/itemlist.h"
#include "ui/qt/wndqt.h"

namespace {

// The most that CB_LIMITTEXT sets as the edit's maximum length; being below the top of int, it
// also keeps the cast of wParam there in range.
constexpr int kLargestLimit = 0x7FFFFFFE;

// The widget of a combo box. Qt hides the list before it reports the chosen
// entry (and reports nothing when the list closes without one): a closing is
// held open until the choice comes in the same call, or until the events of
// that input are processed.
class TComboBox : public QComboBox {
public:
    TComboBox(DWORD style, QWidget* parent) : QComboBox(parent)
    {
        // Of the type bits, only CBS_DROPDOWNLIST (3) means no edit; CBS_DROPDOWN (2) and
        // CBS_SIMPLE (1) both get one.
        setEditable((style & CBS_TYPEMASK) != CBS_DROPDOWNLIST);
        // Otherwise Qt would add the typed text to the list when the user presses Enter.
        setInsertPolicy(NoInsert);
        if (isEditable()) {
            // Windows completes nothing the user types.
            setCompleter(nullptr);
            QObject::connect(lineEdit(), &QLineEdit::textChanged, reports.Context(),
                [this](const QString& text) { EditChanged(text); });
        }
        // Qt emits activated only for the user's choice, not for setCurrentIndex, so CB_SETCURSEL
        // causes no CBN_SELCHANGE.
        QObject::connect(this, &QComboBox::activated, reports.Context(), [this] { Chosen(); });
        ui::NotifyFocus(this, CBN_SETFOCUS, CBN_KILLFOCUS);
    }

    void showPopup() override
    {
        AfxNotifyParent(this, CBN_DROPDOWN);
        QComboBox::showPopup();
        // The list's window hides however it closes (a choice, Esc, a click
        // outside, hidePopup).
        QWidget* popup = view()->window();
        if (popup != this && !watching) {
            popup->installEventFilter(this);
            watching = true;
        }
        // Read from the window itself, because Qt shows nothing when the list is empty; dropped
        // must then stay false.
        dropped = popup != this && popup->isVisible();
    }

    // Closes the list as the program asks: no choice.
    void Close()
    {
        // hidePopup sends the Hide event, in which eventFilter sets closing and queues its own
        // EndClosing. The call after it reports the cancel at once, and the queued call then finds
        // closing false and does nothing.
        hidePopup();
        EndClosing(false);
    }

    bool Dropped() const { return dropped; }

    // Above zero while DefWindowProc handles a message. It silences only EditChanged: a list
    // opened or closed by CB_SHOWDROPDOWN is still reported.
    int quiet = 0;

protected:
    bool event(QEvent* event) override
    {
        return reports.During([&] { return QComboBox::event(event); });
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Testing dropped makes one opening count as one closing, even if the window gets a second
        // Hide event.
        if (event->type() == QEvent::Hide && watched == view()->window() && dropped) {
            dropped = false;
            closing = true;
            // Runs after the current input is handled. If Chosen comes first, it clears closing
            // and this call does nothing; if no choice comes, this call reports the cancel. Qt
            // drops the queued call if the combo box is destroyed before then.
            QMetaObject::invokeMethod(
                this, [this] { EndClosing(false); }, Qt::QueuedConnection);
        }
        // The event goes on to Qt, which filters its own list as well.
        return QComboBox::eventFilter(watched, event);
    }

private:
    // The edit's text changed: reported unless the layer changed it or the
    // edit shows the entry just chosen (Qt types what the user typed as
    // modified, what it sets itself as not).
    void EditChanged(const QString& text)
    {
        if (quiet > 0)
            return;
        bool typed = lineEdit()->isModified();
        // Choosing "Red" makes Qt set the edit to "Red", unmodified and equal to the current
        // entry, so nothing is reported. Typing the same three letters marks the edit as modified
        // and is reported.
        if (!typed && currentIndex() >= 0 && text == itemText(currentIndex()))
            return;
        reports.Notify(this, CBN_EDITUPDATE);
        reports.Notify(this, CBN_EDITCHANGE);
    }

    // With the list closed, as when the arrow keys change the entry, closing is false and only
    // CBN_SELCHANGE goes out.
    void Chosen()
    {
        reports.Notify(this, CBN_SELCHANGE);
        EndClosing(true);
    }

    void EndClosing(bool chosen)
    {
        if (!closing)
            return;
        // Cleared before notifying, so that of the three callers (Close, Chosen and the queued
        // call) only the first to arrive reports this closing.
        closing = false;
        reports.Notify(this, chosen ? CBN_SELENDOK : CBN_SELENDCANCEL);
        reports.Notify(this, CBN_CLOSEUP);
    }

    ui::TChangeReports reports;
    // True once the event filter sits on the list's window, so later openings do not install it
    // again.
    bool watching = false;
    // True from a successful showPopup until the Hide event; this is what CB_GETDROPPEDSTATE
    // answers.
    bool dropped = false;
    // True between the Hide event and the report of how the list closed.
    bool closing = false;
};

// Gives null for a null widget or one of another class; DefWindowProc then leaves the message to
// the base class.
TComboBox* ComboOf(const CWnd* control)
{
    return dynamic_cast<TComboBox*>(AfxWidgetOf(control));
}

QString TextParam(LPARAM lParam)
{
    return ui::FromUtf8(reinterpret_cast<const char*>(lParam));
}

// Runs a change of the list, after which no entry is selected that was not
// before (Qt selects the first entry added to an empty list) and the edit
// keeps its text when its entry goes.
template <class Change> LRESULT KeepSelection(TComboBox* combo, Change change)
{
    int before = combo->currentIndex();
    // Saved first, because Qt rewrites the edit when the current entry changes.
    QString edit = combo->currentText();
    // A persistent index follows its row. With entry 2 selected, deleting entry 0 moves it to row
    // 1 and it stays valid; deleting entry 2 makes it invalid, which is how the loss is noticed
    // even though Qt may have selected a neighbour.
    QPersistentModelIndex selected = combo->model()->index(before, 0);
    LRESULT result = change();
    // With nothing selected, before is -1 and the index is invalid from the start, so that case
    // must not count as a loss.
    bool lost = before >= 0 && !selected.isValid();
    if ((before < 0 && combo->currentIndex() >= 0) || lost) {
        combo->setCurrentIndex(-1);
        if (combo->isEditable())
            combo->setEditText(edit);
    }
    return result;
}

// Clearing the selection answers CB_ERR even when the caller asked for it with -1. An index past
// the end clears too: with 3 entries, index 3 leaves nothing selected and an empty edit.
LRESULT SetCurrent(TComboBox* combo, int index)
{
    if (index < 0 || index >= combo->count()) {
        combo->setCurrentIndex(-1);
        if (combo->isEditable())
            combo->setEditText(QString());
        return CB_ERR;
    }
    combo->setCurrentIndex(index);
    return index;
}

// CB_GETLBTEXT: the entry and its terminating zero, into a buffer the caller
// made large enough.
LRESULT CopyEntry(ui::TItemList items, int index, LPARAM buffer)
{
    if (!items.Valid(index))
        return CB_ERR;
    // Lengths are in UTF-8 bytes, not characters: an entry "é" copies three bytes, including the
    // zero that QByteArray keeps after its data, and answers 2. With a null buffer only the length
    // is answered.
    QByteArray bytes = items.Text(index).toUtf8();
    if (buffer != 0)
        std::memcpy(reinterpret_cast<char*>(buffer), bytes.constData(), static_cast<std::size_t>(bytes.size()) + 1);
    return bytes.size();
}

LRESULT GetEditSelection(TComboBox* combo, WPARAM wParam, LPARAM lParam)
{
    QLineEdit* edit = combo->lineEdit();
    if (edit == nullptr)
        return CB_ERR;
    // Qt gives -1 as the selection start when nothing is selected, so the cursor position then
    // serves as both ends.
    int start = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
    int end = edit->hasSelectedText() ? edit->selectionEnd() : start;
    if (wParam != 0)
        *reinterpret_cast<DWORD*>(wParam) = static_cast<DWORD>(start);
    if (lParam != 0)
        *reinterpret_cast<DWORD*>(lParam) = static_cast<DWORD>(end);
    // With characters 1 to 4 selected the answer is 0x00040001. Each word holds 16 bits, so
    // positions above 65535 come whole only through the two pointers.
    return static_cast<LRESULT>(MAKEWPARAM(static_cast<UINT>(start), static_cast<UINT>(end)));
}

// CB_SETEDITSEL: the start and end in the words of lParam; a start of -1
// drops the selection, an end of -1 is the end of the text.
LRESULT SetEditSelection(TComboBox* combo, LPARAM lParam)
{
    QLineEdit* edit = combo->lineEdit();
    if (edit == nullptr)
        return CB_ERR;
    // Signed, so that the word 0xFFFF compares equal to -1.
    auto start = static_cast<std::int16_t>(LOWORD(static_cast<WPARAM>(lParam)));
    auto end = static_cast<std::int16_t>(HIWORD(static_cast<WPARAM>(lParam)));
    int length = static_cast<int>(edit->text().size());
    if (start == -1) {
        edit->deselect();
        return TRUE;
    }
    // Back to unsigned, so that a position such as 40000, negative as a 16-bit signed number, is
    // read as 40000 and then cut to the text's length. For a text of 5 characters, start 1 and end
    // -1 give first 1 and last 5, a selection of 4 characters.
    int first = std::min<int>(static_cast<std::uint16_t>(start), length);
    int last = end == -1 ? length : std::min<int>(static_cast<std::uint16_t>(end), length);
    edit->setSelection(first, last - first);
    return TRUE;
}

}  // namespace

BOOL CComboBox::Create(DWORD style, const CRect& rect, CWnd* parent, UINT id)
{
    return CreateControl("", style, rect, parent, id);
}

// SendMessage is not const, so this and the other const queries cast the const away; their
// messages only read the widget.
int CComboBox::GetCount() const
{
    return static_cast<int>(const_cast<CComboBox*>(this)->SendMessage(CB_GETCOUNT));
}

int CComboBox::AddString(const char* text)
{
    return static_cast<int>(SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text)));
}

// Unlike AddString, this ignores CBS_SORT: the entry goes to the index given, even in a sorted
// list.
int CComboBox::InsertString(int index, const char* text)
{
    return static_cast<int>(SendMessage(CB_INSERTSTRING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text)));
}

int CComboBox::DeleteString(UINT index)
{
    return static_cast<int>(SendMessage(CB_DELETESTRING, index));
}

void CComboBox::ResetContent()
{
    SendMessage(CB_RESETCONTENT);
}

int CComboBox::InitStorage(int items, UINT bytes)
{
    return static_cast<int>(SendMessage(CB_INITSTORAGE, static_cast<WPARAM>(items), static_cast<LPARAM>(bytes)));
}

// A startAfter of -1 survives the trip through WPARAM, because DefWindowProc casts it back to int.
int CComboBox::FindString(int startAfter, const char* text) const
{
    return static_cast<int>(const_cast<CComboBox*>(this)->SendMessage(
        CB_FINDSTRING, static_cast<WPARAM>(startAfter), reinterpret_cast<LPARAM>(text)));
}

int CComboBox::FindStringExact(int startAfter, const char* text) const
{
    return static_cast<int>(const_cast<CComboBox*>(this)->SendMessage(
        CB_FINDSTRINGEXACT, static_cast<WPARAM>(startAfter), reinterpret_cast<LPARAM>(text)));
}

// Looks for an entry the way FindString does, not FindStringExact, and selects it. When none is
// found, the selection and the edit stay as they were.
int CComboBox::SelectString(int startAfter, const char* text)
{
    return static_cast<int>(
        SendMessage(CB_SELECTSTRING, static_cast<WPARAM>(startAfter), reinterpret_cast<LPARAM>(text)));
}

int CComboBox::GetLBText(int index, char* buffer) const
{
    return static_cast<int>(const_cast<CComboBox*>(this)->SendMessage(
        CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer)));
}

void CComboBox::GetLBText(int index, std::string& text) const
{
    int length = GetLBTextLen(index);
    if (length == CB_ERR) {
        text.clear();
        return;
    }
    // One byte more than the text, for the zero that CB_GETLBTEXT writes; the resize below takes
    // it off again. "Blue" needs 5 bytes and ends as a string of 4.
    text.assign(static_cast<std::size_t>(length) + 1, '\0');
    GetLBText(index, text.data());
    text.resize(static_cast<std::size_t>(length));
}

int CComboBox::GetLBTextLen(int index) const
{
    return static_cast<int>(const_cast<CComboBox*>(this)->SendMessage(CB_GETLBTEXTLEN, static_cast<WPARAM>(index)));
}

// A bad index gives CB_ERR converted to DWORD_PTR, the same value as stored data of -1, so check
// the index first where that data can occur.
DWORD_PTR CComboBox::GetItemData(int index) const
{
    return static_cast<DWORD_PTR>(
        const_cast<CComboBox*>(this)->SendMessage(CB_GETITEMDATA, static_cast<WPARAM>(index)));
}

int CComboBox::SetItemData(int index, DWORD_PTR data)
{
    return static_cast<int>(SendMessage(CB_SETITEMDATA, static_cast<WPARAM>(index), static_cast<LPARAM>(data)));
}

int CComboBox::GetCurSel() const
{
    return static_cast<int>(const_cast<CComboBox*>(this)->SendMessage(CB_GETCURSEL));
}

int CComboBox::SetCurSel(int select)
{
    return static_cast<int>(SendMessage(CB_SETCURSEL, static_cast<WPARAM>(select)));
}

BOOL CComboBox::LimitText(int chars)
{
    return static_cast<BOOL>(SendMessage(CB_LIMITTEXT, static_cast<WPARAM>(chars)));
}

DWORD CComboBox::GetEditSel() const
{
    return static_cast<DWORD>(const_cast<CComboBox*>(this)->SendMessage(CB_GETEDITSEL));
}

// SetEditSel(0, -1) packs 0 in the low word and 0xFFFF in the high one, which selects the whole
// text.
BOOL CComboBox::SetEditSel(int start, int end)
{
    return static_cast<BOOL>(SendMessage(
        CB_SETEDITSEL, 0, static_cast<LPARAM>(MAKEWPARAM(static_cast<UINT>(start), static_cast<UINT>(end)))));
}

void CComboBox::ShowDropDown(BOOL show)
{
    SendMessage(CB_SHOWDROPDOWN, static_cast<WPARAM>(show));
}

BOOL CComboBox::GetDroppedState() const
{
    return static_cast<BOOL>(const_cast<CComboBox*>(this)->SendMessage(CB_GETDROPPEDSTATE));
}

DWORD CComboBox::TemplateStyle(const TResDialogItem& item) const
{
    // CBS_SORT has no effect here; CB_ADDSTRING reads it from the window's style each time an
    // entry is added.
    DWORD style = AfxTemplateItemStyle(item) | WS_TABSTOP | ((item.kind & RESDLG_SORT) != 0 ? CBS_SORT : 0);
    switch (item.kind & RESDLG_KINDMASK) {
    case RESDLG_DROPDOWNLIST:
        return style | CBS_DROPDOWNLIST | WS_VSCROLL;
    case RESDLG_SIMPLECOMBO:
        return style | CBS_SIMPLE | CBS_AUTOHSCROLL;
    default:
        return style | CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL;
    }
}

void CComboBox::MakeWindow(const char* text, DWORD style, CWnd* parent)
{
    auto* combo = new TComboBox(style, AfxWidgetOf(parent));
    // A drop-down list has no edit, so its window text is not shown; what it displays comes from
    // the selected entry.
    if (combo->isEditable())
        combo->setEditText(ui::FromUtf8(text));
    AfxAttachWidget(this, combo, parent);
}

LRESULT CComboBox::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    TComboBox* combo = ComboOf(this);
    if (combo == nullptr)
        return TControlWnd::DefWindowProc(message, wParam, lParam);
    // What a program does to the edit's text is not the user's typing.
    ui::TQuietChange change(combo->quiet);
    ui::TItemList items(combo->model());
    int index = static_cast<int>(wParam);
    switch (message) {
    case WM_SETTEXT:
        // Without an edit there is nowhere to put the text. With one, only the edit changes and
        // the selected entry stays selected.
        if (!combo->isEditable())
            return CB_ERR;
        combo->setEditText(TextParam(lParam));
        return TRUE;
    case WM_GETTEXT:
        return ui::CopyTextOut(combo->currentText(), wParam, lParam);
    case WM_GETTEXTLENGTH:
        // Counted in UTF-8 bytes and without the terminating zero.
        return combo->currentText().toUtf8().size();
    case CB_GETCOUNT:
        return items.Count();
    case CB_ADDSTRING:
        return KeepSelection(combo, [&] { return items.Add(TextParam(lParam), (GetStyle() & CBS_SORT) != 0); });
    case CB_INSERTSTRING:
        return KeepSelection(combo, [&] { return items.Insert(index, TextParam(lParam)); });
    case CB_DELETESTRING:
        return KeepSelection(combo, [&] { return items.Delete(index); });
    case CB_RESETCONTENT:
        // No KeepSelection here: no entry is left to stay selected, and the edit is emptied
        // instead of keeping its text.
        combo->clear();
        if (combo->isEditable())
            combo->setEditText(QString());
        return CB_OKAY;
    case CB_INITSTORAGE:
        // Nothing is reserved; the announced count is simply answered as accepted.
        return static_cast<LRESULT>(wParam);
    case CB_FINDSTRING:
    case CB_FINDSTRINGEXACT:
        return items.Find(index, TextParam(lParam), message == CB_FINDSTRINGEXACT);
    case CB_SELECTSTRING: {
        int found = items.Find(index, TextParam(lParam), false);
        return found == CB_ERR ? CB_ERR : SetCurrent(combo, found);
    }
    case CB_GETLBTEXT:
        return CopyEntry(items, index, lParam);
    case CB_GETLBTEXTLEN:
        return items.Valid(index) ? items.Text(index).toUtf8().size() : CB_ERR;
    case CB_GETITEMDATA:
        return items.Valid(index) ? static_cast<LRESULT>(items.Data(index)) : CB_ERR;
    case CB_SETITEMDATA:
        return items.SetData(index, static_cast<DWORD_PTR>(lParam)) ? CB_OKAY : CB_ERR;
    case CB_GETCURSEL:
        return combo->currentIndex();
    case CB_SETCURSEL:
        return SetCurrent(combo, index);
    case CB_LIMITTEXT:
        // Zero means the largest limit, and a negative count from LimitText, huge once it is an
        // unsigned WPARAM, is brought down to the same value.
        if (combo->lineEdit() != nullptr)
            combo->lineEdit()->setMaxLength(
                wParam == 0 || wParam > static_cast<WPARAM>(kLargestLimit) ? kLargestLimit : static_cast<int>(wParam));
        return TRUE;
    case CB_GETEDITSEL:
        return GetEditSelection(combo, wParam, lParam);
    case CB_SETEDITSEL:
        return SetEditSelection(combo, lParam);
    case CB_SHOWDROPDOWN:
        // Asking for the state the list is already in does nothing, so the parent hears of no
        // second opening or closing.
        if (wParam != 0 && !combo->Dropped())
            combo->showPopup();
        else if (wParam == 0 && combo->Dropped())
            combo->Close();
        return TRUE;
    case CB_GETDROPPEDSTATE:
        return combo->Dropped() ? TRUE : FALSE;
    default:
        return TControlWnd::DefWindowProc(message, wParam, lParam);
    }
}
