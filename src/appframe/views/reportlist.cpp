/*
 * Routes the notifications of list controls to callbacks through one shared receiver, which maps
 * each control's window handle to its attached report lists, the count of quiet changes under way
 * and the selection told last. Attaching enters a report list in that map and makes the receiver
 * the control's notify owner; detaching takes it out. The row methods find the control anew from
 * its handle and do nothing, or answer -1, 0 or an empty text, when there is none. Selecting a row
 * runs inside a quiet change, whose end compares the selection with the one told last. Callbacks
 * may detach or destroy report lists, so map entries are looked up again after them.
 */
#include "appframe/views/reportlist.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "platform/window.h"
#include "ui/dialog.h"

namespace {

// The report lists attached to one list control.
struct TAttachments {
    // Not owned: the destructor of a report list detaches it, which takes its pointer out of here.
    std::vector<TReportList*> lists;
    int quiet = 0;          // > 0 while a report list changes the selection itself
    int lastSelected = -1;  // the selection as last told
};

// The notify owner of every list control that report lists are attached to:
// hands each notification to the report lists of its control, then to the
// control's parent, which would have had it without them.
class TReportListReceiver : public CWnd {
public:
    static TReportListReceiver& Instance()
    {
        static TReportListReceiver receiver;
        return receiver;
    }

    std::map<HWND, TAttachments> controls;

    // Tells the control's report lists of a selection that differs from the
    // one told last.
    void SelectionChanged(HWND control)
    {
        auto found = controls.find(control);
        if (found == controls.end() || found->second.quiet > 0)
            return;
        auto* list = dynamic_cast<CListCtrl*>(CWnd::FromHandle(control));
        int selected = list != nullptr ? list->GetNextItem(-1, LVNI_SELECTED) : -1;
        if (selected == found->second.lastSelected)
            return;
        // Stored before the callbacks run, so that a notification arriving during them is measured
        // against the new selection. The entry may be gone after them, so it is not touched again.
        found->second.lastSelected = selected;
        Each(control, [](TReportList& each) {
            if (each.onSelChange)
                each.onSelChange();
        });
    }

protected:
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override
    {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        HWND control = header->hwndFrom;
        // The fields beyond the header are read only after the code has shown that the
        // notification carries them.
        const auto& info = *reinterpret_cast<const NMLISTVIEW*>(header);
        // The exclusive or keeps the bits that changed: a row that only gains the focus leaves the
        // selected bit 0 and is passed over here.
        if (header->code == LVN_ITEMCHANGED && ((info.uOldState ^ info.uNewState) & LVIS_SELECTED))
            SelectionChanged(control);
        else if (header->code == NM_DBLCLK && info.iItem >= 0)
            Each(control, [](TReportList& each) {
                if (each.onDoubleClick)
                    each.onDoubleClick();
            });
        else if (header->code == LVN_COLUMNCLICK)
            Each(control, [column = info.iSubItem](TReportList& each) {
                if (each.onHeaderClick)
                    each.onHeaderClick(column);
            });
        *result = platform::SendMessage(platform::GetParent(control), WM_NOTIFY, wParam, lParam);
        return TRUE;
    }

private:
    // Calls `call` for each report list attached to the control now; one that
    // goes during the calls is left out.
    template <class Call> void Each(HWND control, Call call)
    {
        auto found = controls.find(control);
        if (found == controls.end())
            return;
        // A copy, because a callback may attach or detach and so change the vector, or erase the
        // whole entry. A list attached during the calls waits for the next notification.
        std::vector<TReportList*> lists = found->second.lists;
        for (TReportList* each : lists)
            if (IsAttached(control, each))
                call(*each);
    }

    // Compares pointers without following them, so it can be asked about a report list already
    // destroyed.
    bool IsAttached(HWND control, TReportList* list) const
    {
        auto found = controls.find(control);
        return found != controls.end() &&
               std::find(found->second.lists.begin(), found->second.lists.end(), list) != found->second.lists.end();
    }
};

// Keeps a report list's own changes of the selection from being told one by
// one: the change is told once, at the end.
class TQuietChange {
public:
    explicit TQuietChange(HWND control) : control(control)
    {
        // A count and not a flag, so that nested changes stay quiet until the outermost one ends.
        // While it is above 0 the entry is not erased.
        ++TReportListReceiver::Instance().controls[control].quiet;
    }
    ~TQuietChange()
    {
        TReportListReceiver& receiver = TReportListReceiver::Instance();
        // Lowered first, since SelectionChanged returns at once while the count is above 0.
        --receiver.controls[control].quiet;
        receiver.SelectionChanged(control);
        // The last report list may have gone during the change.
        auto found = receiver.controls.find(control);
        if (found != receiver.controls.end() && found->second.lists.empty() && found->second.quiet == 0)
            receiver.controls.erase(found);
    }
    TQuietChange(const TQuietChange&) = delete;
    TQuietChange& operator=(const TQuietChange&) = delete;

private:
    HWND control;
};

}  // namespace

TReportList::~TReportList()
{
    Detach();
}

CListCtrl* TReportList::Control() const
{
    return list != nullptr ? dynamic_cast<CListCtrl*>(CWnd::FromHandle(list)) : nullptr;
}

int TReportList::Attach(CDialog& dialog, int id)
{
    Detach();
    auto* control = dynamic_cast<CListCtrl*>(dialog.GetDlgItem(id));
    if (control == nullptr)
        return 0;
    // Set before Selected() is called below, which finds the control through this handle.
    list = control->GetSafeHwnd();
    TReportListReceiver& receiver = TReportListReceiver::Instance();
    TAttachments& attachments = receiver.controls[list];
    // The first report list takes the present selection as the one already told, so a row selected
    // before attaching causes no callback. Later ones share that value.
    if (attachments.lists.empty())
        attachments.lastSelected = Selected();
    attachments.lists.push_back(this);
    control->ModifyStyle(0, LVS_SINGLESEL);
    control->SetNotifyOwner(&receiver);
    return 1;
}

void TReportList::Detach()
{
    if (list == nullptr)
        return;
    TReportListReceiver& receiver = TReportListReceiver::Instance();
    auto found = receiver.controls.find(list);
    if (found != receiver.controls.end()) {
        std::erase(found->second.lists, this);
        // During a quiet change the entry stays, as the change still needs its count; the end of
        // the change erases it.
        if (found->second.lists.empty() && found->second.quiet == 0) {
            receiver.controls.erase(found);
            // The control's notifications go to its parent again.
            if (CListCtrl* control = Control())
                control->SetNotifyOwner(nullptr);
        }
    }
    // Cleared last, because Control() above still needs the handle.
    list = nullptr;
}

void TReportList::SetColumns(const std::vector<std::string>& titles, const std::vector<int>& weights)
{
    CListCtrl* control = Control();
    if (control == nullptr)
        return;
    int total = 0;
    // A title without a weight counts as 1: three titles with the weights 2 and 1 make a total of
    // 4.
    for (std::size_t i = 0; i < titles.size(); ++i)
        total += i < weights.size() ? weights[i] : 1;
    CRect client;
    control->GetClientRect(&client);
    for (std::size_t i = 0; i < titles.size(); ++i) {
        // Multiplies before dividing to keep the share exact to a pixel: with weights 2, 1 and 1
        // in a client width of 400, the columns get 200, 100 and 100. A total of 0 passes -1
        // instead of dividing by it.
        int width = total > 0 ? client.Width() * (i < weights.size() ? weights[i] : 1) / total : -1;
        control->InsertColumn(static_cast<int>(i), titles[i].c_str(), LVCFMT_LEFT, width);
    }
}

void TReportList::ShowHeader(bool show)
{
    constexpr DWORD kNoHeader = LVS_NOCOLUMNHEADER;
    // The first argument holds the bits to remove and the second those to add, so showing the
    // header removes the no-header bit.
    if (CListCtrl* control = Control())
        control->ModifyStyle(show ? kNoHeader : 0, show ? 0 : kNoHeader);
}

void TReportList::Clear()
{
    CListCtrl* control = Control();
    if (control == nullptr)
        return;
    control->DeleteAllItems();
    // Emptied, the list has no selection left to tell of.
    TReportListReceiver::Instance().controls[list].lastSelected = -1;
}

int TReportList::AddRow(const std::vector<std::string>& texts, int data)
{
    CListCtrl* control = Control();
    if (control == nullptr)
        return -1;
    LVITEM item;
    item.mask = LVIF_TEXT | LVIF_PARAM;
    // The present count is the index after the last row, so the row is appended.
    item.iItem = control->GetItemCount();
    item.pszText = const_cast<char*>(texts.empty() ? "" : texts[0].c_str());
    item.lParam = data;
    int index = control->InsertItem(item);
    for (std::size_t i = 1; i < texts.size(); ++i)
        control->SetItemText(index, static_cast<int>(i), texts[i].c_str());
    return index;
}

void TReportList::RemoveRow(int index)
{
    CListCtrl* control = Control();
    if (control == nullptr || index < 0 || index >= control->GetItemCount())
        return;
    // Asked before the deletion, after which the same index would mean the following row.
    bool selected = index == Selected();
    control->DeleteItem(index);
    if (selected)
        TReportListReceiver::Instance().SelectionChanged(list);
}

int TReportList::Count() const
{
    CListCtrl* control = Control();
    return control != nullptr ? control->GetItemCount() : 0;
}

std::string TReportList::Text(int index, int column) const
{
    CListCtrl* control = Control();
    return control != nullptr ? control->GetItemText(index, column) : std::string();
}

// Answers -1 for an index out of range, which a row added with -1 as its data also gives.
int TReportList::Data(int index) const
{
    CListCtrl* control = Control();
    if (control == nullptr || index < 0 || index >= control->GetItemCount())
        return -1;
    return static_cast<int>(control->GetItemData(index));
}

int TReportList::ShowRows(const std::vector<std::pair<std::string, std::string>>& rows, const std::string& select)
{
    Clear();
    int found = -1;
    for (const auto& [first, second] : rows) {
        int index = AddRow({first, second}, 0);
        // The last match wins: for the first texts "a", "b", "a" and the wanted text "a", row 2 is
        // selected and returned.
        if (first == select)
            found = index;
    }
    // Clear has set the selection told last to -1, so a row found here is told even if its index
    // is the same as before.
    Select(found);
    return found;
}

int TReportList::Selected() const
{
    CListCtrl* control = Control();
    return control != nullptr ? control->GetNextItem(-1, LVNI_SELECTED) : -1;
}

void TReportList::Select(int index)
{
    CListCtrl* control = Control();
    if (control == nullptr)
        return;
    // Lives to the end of the method, early return included, so the callbacks run after the row is
    // selected and scrolled to. It keeps its own copy of the handle, as a callback may destroy
    // this report list.
    TQuietChange change(list);
    for (int other = control->GetNextItem(-1, LVNI_SELECTED); other >= 0;
         other = control->GetNextItem(other, LVNI_SELECTED))
        if (other != index)
            control->SetItemState(other, 0, LVIS_SELECTED);
    // Checked after the loop, so -1 or an index past the end still clears the selection.
    if (index < 0 || index >= control->GetItemCount())
        return;
    control->SetItemState(index, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    control->EnsureVisible(index, FALSE);
}

void TListSortOrder::Click(int clicked)
{
    // Compared with the old column, so this must come before the assignment below. From column 0
    // ascending, a click on 0 gives descending, and then a click on 1 gives column 1 ascending.
    descending = clicked == column ? !descending : 0;
    column = clicked;
}

bool TListSortOrder::Before(
    const std::pair<std::string, std::string>& a, const std::pair<std::string, std::string>& b) const
{
    const std::string& x = column == 0 ? a.first : a.second;
    const std::string& y = column == 0 ? b.first : b.second;
    int c = std::strcmp(x.c_str(), y.c_str());
    // Equal texts give false in both directions, as a sort's comparison must. Bytes are compared,
    // not numbers or letters without case: "10" goes before "9" and "B" before "a" when ascending.
    return descending ? c > 0 : c < 0;
}
