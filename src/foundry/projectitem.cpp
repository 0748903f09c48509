// The rows of a project window: the columns, a row's texts, the sort order.
#include "foundry/projectitem.h"

#include "kernel/regtext.h"
#include "platform/ascii.h"

namespace {

const COLUMNDESC kColumns[ProjectColumnCount] = {
    {"Name", 20},
    {"Stage", 5},
    {"Owner", 8},
    {"Lock", 4},
    {"Lock Owner", 8},
    {"Keywords", 30},
    {"Modify Time", 16},
    {"Create Time", 16},
};

int CompareNumbers(long a, long b)
{
    return a == b ? 0 : (a < b ? -1 : 1);
}

int CompareColumn(const TProjectItem& a, const TProjectItem& b, int column, const TStringAtomTable& atoms)
{
    return SceCompareNames(atoms.GetSafeAtomValue(a.GetAtom(column)), atoms.GetSafeAtomValue(b.GetAtom(column)));
}

}  // namespace

const COLUMNDESC* ProjectColumns()
{
    return kColumns;
}

void TProjectItem::Assign(const TProjectRow& row, TStringAtomTable& atoms)
{
    kind = static_cast<unsigned long>(row.type);
    stage = row.stage;
    modifyTime = row.modifyTime;
    createTime = row.createTime;
    for (int column = 0; column < ProjectColumnCount; ++column) {
        atoms.DeleteSafeAtom(GetAtom(column));
        SetAtom(column, atoms.AddAtomA(row.texts[column].c_str()));
    }
}

int CompareProjectItems(const TProjectItem& a, const TProjectItem& b, int key, const TStringAtomTable& atoms)
{
    int result = 0;
    if (key == TZorvaneMDIListView::SortByStatus || key == TZorvaneMDIListView::SortBySelection)
        result = CompareNumbers(static_cast<long>(a.flag), static_cast<long>(b.flag));
    else if (key == TZorvaneMDIListView::SortByType)
        result = CompareNumbers(static_cast<long>(a.kind), static_cast<long>(b.kind));
    else if (key == ColModifyTime)
        result = CompareNumbers(a.modifyTime, b.modifyTime);
    else if (key == ColCreateTime)
        result = CompareNumbers(a.createTime, b.createTime);
    else if (key >= ColName && key < ColModifyTime)
        result = CompareColumn(a, b, key, atoms);
    if (result != 0 || key == ColName)
        return result;
    return CompareColumn(a, b, ColName, atoms);
}
