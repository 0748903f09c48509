// A report-view list of a dialog, kept simple: the rows of a list control
// (control class "SysListView32") as texts with one data word each, single
// selection, and callbacks for a selection change, a double click and a
// header click. The dialogs that use it keep their own rows and sort them;
// the list only shows them in the order given.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <QPointer>
#include <QTreeWidget>

class CDialog;
class QObject;

class TReportList {
public:
    TReportList();
    // Ends the callbacks; the control stays as it is.
    ~TReportList();
    TReportList(const TReportList&) = delete;
    TReportList& operator=(const TReportList&) = delete;

    // Binds control `id` of `dialog`; 0 when it is no report list.
    int Attach(CDialog& dialog, int id);
    int IsAttached() const { return list != nullptr; }

    // Columns of equal width over the list's width (weights: shares of it).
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

    QTreeWidget* Widget() const { return list; }

private:
    // Null once the control is gone.
    QPointer<QTreeWidget> list;
    // The receiver of the control's signals: it goes with this object, so a
    // list attached for a moment leaves no callbacks behind.
    std::unique_ptr<QObject> receiver;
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
