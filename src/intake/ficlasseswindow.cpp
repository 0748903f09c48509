// The Classes window of the fleet intake program (see the header).
#include "intake/ficlasseswindow.h"

#include <string>

#include "appframe/views/imagelists.h"
#include "capture/csrrecords.h"
#include "capture/symboltable.h"
#include "intake/fimainframe.h"
#include "kernel/system.h"

namespace {

// A row: the class record it shows, which the symbol table owns.
class TFIClassItem : public TListViewItem {
public:
    explicit TFIClassItem(CsrClass* record) : record(record) {}
    CsrClass* record;
};

// The name a row shows: the scope and "::" first when the class has one.
std::string ShownName(const CsrClass& record)
{
    std::string name = record.name != nullptr ? record.name : "";
    if (record.nameSpace != nullptr && *record.nameSpace != '\0')
        name = std::string(record.nameSpace) + "::" + name;
    return name;
}

// The file a declared class was declared in: its header, else its source.
std::string DeclaredIn(const CsrClass& record)
{
    if (!record.declared)
        return {};
    if (record.headerFile != nullptr && record.headerFile->name != nullptr)
        return record.headerFile->name;
    if (record.sourceFile != nullptr && record.sourceFile->name != nullptr)
        return record.sourceFile->name;
    return {};
}

}  // namespace

BEGIN_MESSAGE_MAP(TFIClassesWindow, TZorvaneMDIListView)
ON_MESSAGE(WmSymbolTable, OnSymbolTable)
END_MESSAGE_MAP()

TFIClassesWindow::TFIClassesWindow(TFIMainFrame* frame, TStringAtomTable* atoms)
    : TZorvaneMDIListView(frame, atoms), frame(frame)
{
    SetTitle("Classes");
}

int TFIClassesWindow::GetColumnInfo(COLUMNDESC*& columns)
{
    static COLUMNDESC table[] = {{"Name", 15}, {"Declared In", 15}};
    columns = table;
    return 2;
}

int TFIClassesWindow::AfterCreate()
{
    if (TZorvaneMDIListView::AfterCreate() <= 0)
        return 0;
    list.SetImageList(TClassTypeImageList::GetLargeImageList(), LVSIL_NORMAL);
    list.SetImageList(TClassTypeImageList::GetSmallImageList(), LVSIL_SMALL);
    list.SetAutoArrange(1);
    list.SetViewMode(LVM_REPORT);
    Refresh();
    TCaptureSymbolTable& table = frame->GetSymbolTable();
    table.SetNotifyMsg(WmSymbolTable);
    table.SetNotifyWnd(GetSafeHwnd());
    return 1;
}

void TFIClassesWindow::BeforeDestroy()
{
    TCaptureSymbolTable& table = frame->GetSymbolTable();
    table.SetNotifyMsg(0);
    table.SetNotifyWnd(nullptr);
    TZorvaneMDIListView::BeforeDestroy();
}

CsrClass* TFIClassesWindow::GetClassRecord(int index) const
{
    auto* item = static_cast<TFIClassItem*>(GetListViewItem(index));
    return item != nullptr ? item->record : nullptr;
}

int TFIClassesWindow::RefreshItem(int index)
{
    CsrClass* record = GetClassRecord(index);
    if (record == nullptr)
        return 0;
    TListViewItem* item = GetListViewItem(index);
    atoms->RefreshAtom(item->Atom(ColumnName), ShownName(*record).c_str());
    atoms->RefreshAtom(item->Atom(ColumnDeclaredIn), DeclaredIn(*record).c_str());
    item->kind = static_cast<unsigned long>(record->classType);
    LVITEM image{};
    image.mask = LVIF_IMAGE;
    image.iItem = index;
    image.iImage = TClassTypeImageList::GetImageIndex(record->classType);
    list.SetItem(&image);
    list.Invalidate();
    return 1;
}

int TFIClassesWindow::AddClassItem(CsrClass* record)
{
    LVITEM row{};
    row.mask = LVIF_TEXT | LVIF_PARAM | LVIF_IMAGE;
    row.iItem = list.GetItemCount();
    row.iImage = TClassTypeImageList::GetImageIndex(record->classType);
    row.pszText = LPSTR_TEXTCALLBACK;
    row.lParam = reinterpret_cast<LPARAM>(new TFIClassItem(record));
    const int index = list.InsertItem(row);
    if (index < 0)
        return -1;
    list.SetItemText(index, ColumnDeclaredIn, LPSTR_TEXTCALLBACK);
    if (!RefreshItem(index)) {
        if (TSystem* system = frame->GetSystem())
            system->ClearError();
        DeleteItem(index, 0);
        return -1;
    }
    return index;
}

void TFIClassesWindow::Refresh()
{
    int skip = list.GetItemCount();
    for (CsrClass* record = frame->GetSymbolTable().GetClassList().first; record != nullptr; record = record->next)
        if (skip > 0)
            --skip;
        else
            AddClassItem(record);
    TZorvaneMDIListView::Refresh();
}

void TFIClassesWindow::RemoveAll()
{
    DeleteAllItems();
    Refresh();
}

LRESULT TFIClassesWindow::OnSymbolTable(WPARAM kind, LPARAM record)
{
    if (kind != NotifyClassAdded || record == 0)
        return 0;
    const int index = AddClassItem(reinterpret_cast<CsrClass*>(record));
    if (index >= 0)
        list.EnsureVisible(index, FALSE);
    return 0;
}
