#include "appframe/views/reportlist.h"

#include <cstring>

#include <QHeaderView>
#include <QTreeWidget>

#include "ui/dialog.h"
#include "ui/qt/wndqt.h"

TReportList::TReportList() : receiver(std::make_unique<QObject>()) {}

TReportList::~TReportList() = default;

int TReportList::Attach(CDialog& dialog, int id)
{
    CWnd* control = dialog.GetDlgItem(id);
    list = control != nullptr ? qobject_cast<QTreeWidget*>(AfxWidgetOf(control)) : nullptr;
    if (list == nullptr)
        return 0;
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setSortingEnabled(false);
    QObject::connect(list, &QTreeWidget::itemSelectionChanged, receiver.get(), [this] {
        if (onSelChange)
            onSelChange();
    });
    QObject::connect(list, &QTreeWidget::itemDoubleClicked, receiver.get(), [this] {
        if (onDoubleClick)
            onDoubleClick();
    });
    list->header()->setSectionsClickable(true);
    QObject::connect(list->header(), &QHeaderView::sectionClicked, receiver.get(), [this](int column) {
        if (onHeaderClick)
            onHeaderClick(column);
    });
    return 1;
}

void TReportList::SetColumns(const std::vector<std::string>& titles, const std::vector<int>& weights)
{
    QStringList labels;
    for (const std::string& title : titles)
        labels << QString::fromStdString(title);
    list->setColumnCount(static_cast<int>(titles.size()));
    list->setHeaderLabels(labels);
    int total = 0;
    for (std::size_t i = 0; i < titles.size(); ++i)
        total += i < weights.size() ? weights[i] : 1;
    int width = list->viewport()->width();
    for (std::size_t i = 0; i < titles.size() && total > 0; ++i)
        list->setColumnWidth(static_cast<int>(i), width * (i < weights.size() ? weights[i] : 1) / total);
}

void TReportList::ShowHeader(bool show)
{
    list->setHeaderHidden(!show);
}

void TReportList::Clear()
{
    list->clear();
}

int TReportList::AddRow(const std::vector<std::string>& texts, int data)
{
    auto* item = new QTreeWidgetItem(list);
    for (std::size_t i = 0; i < texts.size(); ++i)
        item->setText(static_cast<int>(i), QString::fromStdString(texts[i]));
    item->setData(0, Qt::UserRole, data);
    return list->indexOfTopLevelItem(item);
}

void TReportList::RemoveRow(int index)
{
    delete list->takeTopLevelItem(index);
}

int TReportList::Count() const
{
    return list->topLevelItemCount();
}

std::string TReportList::Text(int index, int column) const
{
    QTreeWidgetItem* item = list->topLevelItem(index);
    return item != nullptr ? item->text(column).toStdString() : std::string();
}

int TReportList::Data(int index) const
{
    QTreeWidgetItem* item = list->topLevelItem(index);
    return item != nullptr ? item->data(0, Qt::UserRole).toInt() : -1;
}

int TReportList::ShowRows(const std::vector<std::pair<std::string, std::string>>& rows, const std::string& select)
{
    Clear();
    int found = -1;
    for (const auto& [first, second] : rows) {
        int index = AddRow({first, second}, 0);
        if (first == select)
            found = index;
    }
    Select(found);
    return found;
}

int TReportList::Selected() const
{
    QList<QTreeWidgetItem*> items = list->selectedItems();
    return items.isEmpty() ? -1 : list->indexOfTopLevelItem(items.first());
}

void TReportList::Select(int index)
{
    QTreeWidgetItem* item = list->topLevelItem(index);
    if (item == nullptr) {
        list->clearSelection();
        return;
    }
    list->setCurrentItem(item);
    item->setSelected(true);
    list->scrollToItem(item);
}

void TListSortOrder::Click(int clicked)
{
    descending = clicked == column ? !descending : 0;
    column = clicked;
}

bool TListSortOrder::Before(
    const std::pair<std::string, std::string>& a, const std::pair<std::string, std::string>& b) const
{
    const std::string& x = column == 0 ? a.first : a.second;
    const std::string& y = column == 0 ? b.first : b.second;
    int c = std::strcmp(x.c_str(), y.c_str());
    return descending ? c > 0 : c < 0;
}
