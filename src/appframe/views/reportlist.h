// A report-view list of a dialog, kept simple: the rows of a list control
// (control class "SysListView32", a `CListCtrl` in report mode) as texts
// with one data word each, single selection, and callbacks for a selection
// change, a double click on a row and a header click. The dialogs that use it
// keep their own rows and sort them; the list only shows them in the order
// given.
//
// Several report lists may be attached to one control at once (a dialog's
// own and a passing one): each change of the selection, double click and
// header click reaches the callbacks of every one of them, and the control's
// parent still gets the control's notifications after them. A selection
// change is told once, after the control's selection has settled.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "ui/listctrl.h"

class CDialog;

class TReportList {
public:
    TReportList() = default;
    // Ends the callbacks; the control stays as it is.
    ~TReportList();
    TReportList(const TReportList&) = delete;
    TReportList& operator=(const TReportList&) = delete;

    // Binds control `id` of `dialog`; 0 when it is no report list.
    int Attach(CDialog& dialog, int id);
    int IsAttached() const { return Control() != nullptr; }
    // The list control, null before `Attach` and once the control is gone.
    CListCtrl* Control() const;

    // Columns of a list without columns, of equal width over the list's
    // width (weights: shares of it).
    void SetColumns(const std::vector<std::string>& titles, const std::vector<int>& weights = {});
    // Whether the header is shown and clickable.
    void ShowHeader(bool show);

    void Clear();
    // Appends a row; its index.
    int AddRow(const std::vector<std::string>& texts, int data);
    void RemoveRow(int index);
    int Count() const;
    std::string Text(int index, int column) const;
    int Data(int index) const;

    // Replaces the rows with two-column `rows` and selects the one whose
    // first text is `select` (none when no row has it); that row's index.
    int ShowRows(const std::vector<std::pair<std::string, std::string>>& rows, const std::string& select);

    // The selected row, -1 for none.
    int Selected() const;
    // Selects the row (-1: none) and scrolls it into view.
    void Select(int index);

    std::function<void()> onSelChange;
    std::function<void()> onDoubleClick;
    std::function<void(int column)> onHeaderClick;

private:
    void Detach();

    // The control's handle: the control is found by it while it lasts.
    HWND list = nullptr;
};


// Sorting of a two-column list: by column 0 or 1, ascending or descending;
// clicking the sorted column flips the direction, another column sorts it
// ascending.
struct TListSortOrder {
    int column = 0;
    int descending = 0;

    void Click(int clicked);
    // Whether row `a` goes before row `b` (byte comparison of the column).
    bool Before(const std::pair<std::string, std::string>& a, const std::pair<std::string, std::string>& b) const;
};
