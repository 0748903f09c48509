/*
 * Runs a Windows-style list box on a Qt list widget. The calls of CListBox pack their arguments
 * into LB_ messages, and DefWindowProc answers those from the widget's selection, its scroll bar
 * and a ui::TItemList over its model, so a direct call and a sent message take the same path.
 * MakeWindow has to attach the widget first; until then the messages fall through to the base
 * class. Selection changes by the user travel the other way, from Qt's signals through Report to
 * the parent. Handlers that change entries or the selection hold the `quiet` counter meanwhile,
 * which keeps the program's own changes from being reported.
 */
#include "ui/listbox.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include <QListWidget>
#include <QScrollBar>

#include "ui/controls.h"
#include "ui/qt/anchoredview.h"
#include "ui/qt/controlsqt.h"
#include "ui/qt/ctrlwidget.h"
#include "ui/qt/itemlist.h"
#include "ui/qt/wndqt.h"

namespace {

bool IsMultiple(DWORD style)
{
    // Either bit is enough: the handlers treat both kinds alike and leave the difference in
    // clicking to Qt's selection mode.
    return (style & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0;
}

// The widget of a list box: the selection of its style, and the user's
// changes of the selection reported (the layer's own are quiet).
class TListBox : public ui::TAnchoredView<QListWidget> {
public:
    TListBox(DWORD style, QWidget* parent) : TAnchoredView(parent)
    {
        // The order decides when several bits are set: LBS_NOSEL wins over both others, and
        // LBS_EXTENDEDSEL over LBS_MULTIPLESEL. A style of 0x0808 therefore gives
        // ExtendedSelection.
        setSelectionMode((style & LBS_NOSEL) != 0         ? NoSelection
                         : (style & LBS_EXTENDEDSEL) != 0 ? ExtendedSelection
                         : (style & LBS_MULTIPLESEL) != 0 ? MultiSelection
                                                          : SingleSelection);
        // Scrolling by entry makes the scroll bar's value a row index. Top and SetTop read and
        // write it as one; by pixel, both would be wrong.
        setVerticalScrollMode(ScrollPerItem);
        // The selection, not the current entry: a click makes the entry
        // current before it selects it, and a click on the current entry
        // that is not selected moves no current entry at all. Whatever the
        // device, Qt has moved the current entry once the selection moves.
        QObject::connect(
            this, &QListWidget::itemSelectionChanged, reports.Context(), [this] { Report(LBN_SELCHANGE); });
        QObject::connect(this, &QListWidget::itemDoubleClicked, reports.Context(), [this] { Report(LBN_DBLCLK); });
        ui::NotifyFocus(this, LBN_SETFOCUS, LBN_KILLFOCUS, LBS_NOTIFY);
    }

    DWORD Style() const { return ui::ControlStyle(this); }
    ui::TItemList Items() { return ui::TItemList(model()); }
    // The top entry shown; the list is laid out first, shown or not.
    int Top()
    {
        doItemsLayout();
        return count() > 0 ? verticalScrollBar()->value() : 0;
    }

    // Not 0 while the layer itself changes the list; Report then sends nothing. A new handler that
    // can move the selection needs a ui::TQuietChange on it, or the parent hears of the program's
    // own change.
    int quiet = 0;

protected:
    bool event(QEvent* event) override
    {
        // Qt's signals fire in the middle of its event handling. Running the handler inside During
        // lets the reports raised there wait until the widget has finished with the event.
        return reports.During([&] { return QListWidget::event(event); });
    }
    // The clicks and the wheel, which come to the viewport.
    bool viewportEvent(QEvent* event) override
    {
        return reports.During([&] { return QListWidget::viewportEvent(event); });
    }

private:
    void Report(UINT code)
    {
        // The style is asked for at each report, not remembered from the constructor.
        if (quiet == 0 && (Style() & LBS_NOTIFY) != 0)
            reports.Notify(this, code);
    }

    ui::TChangeReports reports;
};

TListBox* ListOf(const CWnd* control)
{
    // The cast yields null both for a control without a widget and for one whose widget is of
    // another class; DefWindowProc relies on that to pass the message on.
    return dynamic_cast<TListBox*>(AfxWidgetOf(control));
}

QString TextParam(LPARAM lParam)
{
    return ui::FromUtf8(reinterpret_cast<const char*>(lParam));
}

int SelectedRow(QListWidget* list)
{
    // Meant for single selection, where at most one index comes back, so the front one is the
    // answer. The selection is asked, not the current row, because an entry can be current without
    // being selected.
    QModelIndexList selected = list->selectionModel()->selectedIndexes();
    return selected.isEmpty() ? LB_ERR : selected.front().row();
}

LRESULT SetCurrent(TListBox* list, int index)
{
    // A list for several selections is refused before anything is touched.
    if (IsMultiple(list->Style()))
        return LB_ERR;
    ui::TQuietChange change(list->quiet);
    // An index outside the list, -1 included, is the way to clear the selection. The answer is
    // LB_ERR even though the clearing worked, as in Windows, so a caller can't take it for a
    // failure.
    if (index < 0 || index >= list->count()) {
        list->clearSelection();
        list->setCurrentRow(-1);
        return LB_ERR;
    }
    list->setCurrentRow(index);
    return index;
}

LRESULT SetSelected(TListBox* list, bool select, int index)
{
    if (!IsMultiple(list->Style()) || index < -1 || index >= list->count())
        return LB_ERR;
    ui::TQuietChange change(list->quiet);
    // -1 stands for the whole list. With 3 entries, -1 walks rows 0 to 2, while index 1 walks row
    // 1 alone. On an empty list -1 walks nothing and still answers LB_OKAY.
    for (int row = index == -1 ? 0 : index; row < (index == -1 ? list->count() : index + 1); ++row)
        list->item(row)->setSelected(select);
    return LB_OKAY;
}

LRESULT SelectRange(TListBox* list, bool select, int first, int last)
{
    if (!IsMultiple(list->Style()))
        return LB_ERR;
    // The ends may come in either order and may lie past the list. With 4 entries, first 5 and
    // last 2 become 2 and 5, then 2 and 3. An empty list gives a last of -1, so the loop doesn't
    // run.
    if (first > last)
        std::swap(first, last);
    first = std::max(first, 0);
    last = std::min(last, list->count() - 1);
    ui::TQuietChange change(list->quiet);
    for (int row = first; row <= last; ++row)
        list->item(row)->setSelected(select);
    return LB_OKAY;
}

std::vector<int> SelectedRows(QListWidget* list)
{
    std::vector<int> rows;
    // Walking the rows gives ascending indexes; Qt's own list of selected indexes promises no
    // order.
    for (int row = 0; row < list->count(); ++row)
        if (list->item(row)->isSelected())
            rows.push_back(row);
    return rows;
}

LRESULT FillSelected(TListBox* list, WPARAM most, LPARAM out)
{
    if (!IsMultiple(list->Style()))
        return LB_ERR;
    std::vector<int> rows = SelectedRows(list);
    // Answers how many indexes fit, not how many are selected: with rows 1, 4 and 6 selected and
    // room for 2, it copies 1 and 4 and answers 2. Without a buffer the count is the same and
    // nothing is copied.
    std::size_t count = std::min<std::size_t>(rows.size(), most);
    if (out != 0 && count > 0)
        std::memcpy(reinterpret_cast<int*>(out), rows.data(), count * sizeof(int));
    return static_cast<LRESULT>(count);
}

LRESULT SetTop(TListBox* list, int index)
{
    if (index < 0 || index >= list->count())
        return LB_ERR;
    // The scroll bar's range is brought up to date first, since setValue cuts the value to that
    // range. For the same reason an entry near the end may not reach the top: if 4 of 10 entries
    // fit, the bar stops at 6, and asking for 8 shows entry 6 first.
    list->doItemsLayout();
    list->verticalScrollBar()->setValue(index);
    return LB_OKAY;
}

LRESULT ItemRect(TListBox* list, int index, LPARAM out)
{
    if (index < 0 || index >= list->count() || out == 0)
        return LB_ERR;
    list->doItemsLayout();
    // The place is relative to the viewport, so an entry scrolled off the top has negative
    // coordinates. QRect's right and bottom are the last pixels inside, while CRect's lie one past
    // them: an entry at 0 that is 100 wide has right() 99 and is answered as 100.
    QRect place = list->visualItemRect(list->item(index));
    *reinterpret_cast<CRect*>(out) = CRect(place.left(), place.top(), place.right() + 1, place.bottom() + 1);
    return LB_OKAY;
}

// LB_GETTEXT: the entry and its terminating zero, into a buffer the caller
// made large enough.
LRESULT CopyEntry(ui::TItemList items, int index, LPARAM buffer)
{
    if (!items.Valid(index))
        return LB_ERR;
    // Lengths are in UTF-8 bytes, not characters: "é" counts 2. QByteArray keeps a zero after its
    // data, which is why size() + 1 bytes can be copied; the answer leaves that zero out.
    QByteArray bytes = items.Text(index).toUtf8();
    if (buffer != 0)
        std::memcpy(reinterpret_cast<char*>(buffer), bytes.constData(), static_cast<std::size_t>(bytes.size()) + 1);
    return bytes.size();
}

}  // namespace

BOOL CListBox::Create(DWORD style, const CRect& rect, CWnd* parent, UINT id)
{
    return CreateControl("", style, rect, parent, id);
}

int CListBox::GetCount() const
{
    // SendMessage isn't const, hence the cast here and in the other const calls.
    return static_cast<int>(const_cast<CListBox*>(this)->SendMessage(LB_GETCOUNT));
}

int CListBox::AddString(const char* text)
{
    return static_cast<int>(SendMessage(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text)));
}

int CListBox::InsertString(int index, const char* text)
{
    return static_cast<int>(SendMessage(LB_INSERTSTRING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text)));
}

int CListBox::DeleteString(UINT index)
{
    return static_cast<int>(SendMessage(LB_DELETESTRING, index));
}

void CListBox::ResetContent()
{
    SendMessage(LB_RESETCONTENT);
}

int CListBox::FindString(int startAfter, const char* text) const
{
    return static_cast<int>(const_cast<CListBox*>(this)->SendMessage(
        LB_FINDSTRING, static_cast<WPARAM>(startAfter), reinterpret_cast<LPARAM>(text)));
}

int CListBox::FindStringExact(int startAfter, const char* text) const
{
    return static_cast<int>(const_cast<CListBox*>(this)->SendMessage(
        LB_FINDSTRINGEXACT, static_cast<WPARAM>(startAfter), reinterpret_cast<LPARAM>(text)));
}

int CListBox::SelectString(int startAfter, const char* text)
{
    return static_cast<int>(
        SendMessage(LB_SELECTSTRING, static_cast<WPARAM>(startAfter), reinterpret_cast<LPARAM>(text)));
}

int CListBox::GetText(int index, char* buffer) const
{
    return static_cast<int>(const_cast<CListBox*>(this)->SendMessage(
        LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer)));
}

void CListBox::GetText(int index, std::string& text) const
{
    // Asks for the length first so that the buffer fits. For "abc" the length is 3, the string
    // grows to 4 bytes to take the terminating zero, and is then cut back to 3. A bad index leaves
    // the text empty.
    int length = GetTextLen(index);
    if (length == LB_ERR) {
        text.clear();
        return;
    }
    text.assign(static_cast<std::size_t>(length) + 1, '\0');
    GetText(index, text.data());
    text.resize(static_cast<std::size_t>(length));
}

int CListBox::GetTextLen(int index) const
{
    return static_cast<int>(const_cast<CListBox*>(this)->SendMessage(LB_GETTEXTLEN, static_cast<WPARAM>(index)));
}

DWORD_PTR CListBox::GetItemData(int index) const
{
    return static_cast<DWORD_PTR>(const_cast<CListBox*>(this)->SendMessage(LB_GETITEMDATA, static_cast<WPARAM>(index)));
}

int CListBox::SetItemData(int index, DWORD_PTR data)
{
    return static_cast<int>(SendMessage(LB_SETITEMDATA, static_cast<WPARAM>(index), static_cast<LPARAM>(data)));
}

int CListBox::GetCurSel() const
{
    return static_cast<int>(const_cast<CListBox*>(this)->SendMessage(LB_GETCURSEL));
}

int CListBox::SetCurSel(int select)
{
    return static_cast<int>(SendMessage(LB_SETCURSEL, static_cast<WPARAM>(select)));
}

int CListBox::GetSel(int index) const
{
    return static_cast<int>(const_cast<CListBox*>(this)->SendMessage(LB_GETSEL, static_cast<WPARAM>(index)));
}

int CListBox::SetSel(int index, BOOL select)
{
    // Here the index travels in lParam and the flag in wParam, the reverse of the other calls with
    // an index.
    return static_cast<int>(SendMessage(LB_SETSEL, static_cast<WPARAM>(select), index));
}

int CListBox::GetSelCount() const
{
    return static_cast<int>(const_cast<CListBox*>(this)->SendMessage(LB_GETSELCOUNT));
}

int CListBox::GetSelItems(int maxItems, int* indexes) const
{
    // A negative maximum would turn into a huge unsigned WPARAM and lift the limit on what is
    // copied, so it becomes 0.
    return static_cast<int>(const_cast<CListBox*>(this)->SendMessage(
        LB_GETSELITEMS, static_cast<WPARAM>(std::max(maxItems, 0)), reinterpret_cast<LPARAM>(indexes)));
}

int CListBox::SelItemRange(BOOL select, int first, int last)
{
    // Both ends share one parameter at 16 bits each. A last of -1 arrives as 65535 and is cut to
    // the last entry, so 0 and -1 on a list of 4 cover rows 0 to 3.
    return static_cast<int>(SendMessage(LB_SELITEMRANGE, static_cast<WPARAM>(select),
        static_cast<LPARAM>(MAKEWPARAM(static_cast<UINT>(first), static_cast<UINT>(last)))));
}

int CListBox::GetCaretIndex() const
{
    return static_cast<int>(const_cast<CListBox*>(this)->SendMessage(LB_GETCARETINDEX));
}

int CListBox::SetCaretIndex(int index, BOOL scroll)
{
    return static_cast<int>(SendMessage(LB_SETCARETINDEX, static_cast<WPARAM>(index), scroll ? 0 : 1));
}

int CListBox::GetTopIndex() const
{
    return static_cast<int>(const_cast<CListBox*>(this)->SendMessage(LB_GETTOPINDEX));
}

int CListBox::SetTopIndex(int index)
{
    return static_cast<int>(SendMessage(LB_SETTOPINDEX, static_cast<WPARAM>(index)));
}

int CListBox::GetItemRect(int index, CRect* rect) const
{
    return static_cast<int>(const_cast<CListBox*>(this)->SendMessage(
        LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(rect)));
}

DWORD CListBox::TemplateStyle(const TResDialogItem& item) const
{
    // LBS_NOTIFY is added whatever the template says; without it Report would keep silent towards
    // the dialog.
    DWORD style = AfxTemplateItemStyle(item) | LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP;
    if ((item.kind & RESDLG_SORT) != 0)
        style |= LBS_SORT;
    if ((item.kind & RESDLG_MULTIPLESEL) != 0)
        style |= LBS_MULTIPLESEL;
    if ((item.kind & RESDLG_EXTENDEDSEL) != 0)
        style |= LBS_EXTENDEDSEL;
    return style;
}

void CListBox::MakeWindow(const char*, DWORD style, CWnd* parent)
{
    // The constructor turns the style into Qt's selection mode here, once, whereas the message
    // handlers ask for the style anew each time.
    AfxAttachWidget(this, new TListBox(style, AfxWidgetOf(parent)), parent);
}

LRESULT CListBox::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    TListBox* list = ListOf(this);
    if (list == nullptr)
        return TControlWnd::DefWindowProc(message, wParam, lParam);
    ui::TItemList items = list->Items();
    // A negative index survives the trip: -1 is widened to all ones in WPARAM and comes back as
    // -1. In messages whose wParam is a flag or a count, this value isn't used.
    int index = static_cast<int>(wParam);
    switch (message) {
    case LB_GETCOUNT:
        return items.Count();
    case LB_ADDSTRING: {
        ui::TQuietChange change(list->quiet);
        return items.Add(TextParam(lParam), (list->Style() & LBS_SORT) != 0);
    }
    case LB_INSERTSTRING: {
        ui::TQuietChange change(list->quiet);
        return items.Insert(index, TextParam(lParam));
    }
    case LB_DELETESTRING: {
        // Qt selects another entry when the selected one goes; Windows none.
        ui::TQuietChange change(list->quiet);
        // Has to be read before Delete, after which the row is gone or another entry has its
        // index. Valid comes first because item() gives null outside the list.
        bool selected = items.Valid(index) && list->item(index)->isSelected();
        int left = items.Delete(index);
        // With several selections the remaining ones belong to the user and stay.
        if (selected && !IsMultiple(list->Style()))
            list->clearSelection();
        return left;
    }
    case LB_RESETCONTENT: {
        ui::TQuietChange change(list->quiet);
        items.Reset();
        return 0;
    }
    case LB_FINDSTRING:
    case LB_FINDSTRINGEXACT:
        return items.Find(index, TextParam(lParam), message == LB_FINDSTRINGEXACT);
    case LB_SELECTSTRING: {
        // A failed search ends here and must not reach SetCurrent, which would take -1 as a
        // request to clear the selection. As it is, the old selection stays.
        int found = IsMultiple(list->Style()) ? LB_ERR : items.Find(index, TextParam(lParam), false);
        return found == LB_ERR ? LB_ERR : SetCurrent(list, found);
    }
    case LB_GETTEXT:
        return CopyEntry(items, index, lParam);
    case LB_GETTEXTLEN:
        // Counts the same UTF-8 bytes that LB_GETTEXT copies; GetText into a string depends on the
        // two agreeing.
        return items.Valid(index) ? items.Text(index).toUtf8().size() : LB_ERR;
    case LB_GETITEMDATA:
        // Stored data of -1 reads the same as LB_ERR, so a caller who keeps such values must check
        // the index itself.
        return items.Valid(index) ? static_cast<LRESULT>(items.Data(index)) : LB_ERR;
    case LB_SETITEMDATA:
        return items.SetData(index, static_cast<DWORD_PTR>(lParam)) ? LB_OKAY : LB_ERR;
    case LB_GETCURSEL:
        // Answers the row with the focus, selected or not, and 0 when there is none, even in an
        // empty list.
        if (IsMultiple(list->Style()))
            return list->currentRow() >= 0 ? list->currentRow() : 0;
        return SelectedRow(list);
    case LB_SETCURSEL:
        return SetCurrent(list, index);
    case LB_GETSEL:
        return items.Valid(index) ? (list->item(index)->isSelected() ? 1 : 0) : LB_ERR;
    case LB_SETSEL:
        return SetSelected(list, wParam != 0, static_cast<int>(lParam));
    case LB_GETSELCOUNT:
        return IsMultiple(list->Style()) ? static_cast<LRESULT>(SelectedRows(list).size()) : LB_ERR;
    case LB_GETSELITEMS:
        return FillSelected(list, wParam, lParam);
    case LB_SELITEMRANGE:
        return SelectRange(list, wParam != 0, static_cast<int>(LOWORD(static_cast<WPARAM>(lParam))),
            static_cast<int>(HIWORD(static_cast<WPARAM>(lParam))));
    case LB_GETCARETINDEX:
        return list->currentRow() >= 0 ? list->currentRow() : 0;
    case LB_SETCARETINDEX: {
        if (!items.Valid(index))
            return LB_ERR;
        ui::TQuietChange change(list->quiet);
        list->MoveCurrent(list->model()->index(index, 0));
        return LB_OKAY;
    }
    case LB_GETTOPINDEX:
        return list->Top();
    case LB_SETTOPINDEX:
        return SetTop(list, index);
    case LB_GETITEMRECT:
        return ItemRect(list, index, lParam);
    default:
        return TControlWnd::DefWindowProc(message, wParam, lParam);
    }
}
