// The entries of list boxes and combo boxes (ui/listbox.h, ui/combobox.h):
// texts with an item-data value each, kept in the Qt item model of the
// control's widget, so that both controls add, find and sort the same way.
//
// A sorted control keeps its entries in the suite's one order of names
// (SceCompareNames); finding an entry compares ASCII letters without regard
// to case, as every case-insensitive compare of the suite does.
#pragma once

#include <QAbstractItemModel>
#include <QString>

#include "ui/winstyles.h"

namespace ui {

class TItemList {
public:
    explicit TItemList(QAbstractItemModel* model) : model(model) {}

    int Count() const;
    bool Valid(int index) const { return index >= 0 && index < Count(); }
    // Adds `text` at the end, or with `sorted` at its place in the order of
    // names (before equal texts); the new entry's index.
    int Add(const QString& text, bool sorted);
    // Inserts `text` at `index` (-1: at the end); the index, or -1 past the
    // end.
    int Insert(int index, const QString& text);
    // Removes entry `index`; the count of entries left, or -1.
    int Delete(int index);
    void Reset();
    // The first entry after `start` (-1, or an index outside the list: from
    // the first) whose text begins with `text` (`exact`: equals it), going on
    // from the first entry up to `start`; -1 for none.
    int Find(int start, const QString& text, bool exact) const;
    QString Text(int index) const;
    DWORD_PTR Data(int index) const;
    bool SetData(int index, DWORD_PTR data);

private:
    QModelIndex At(int index) const { return model->index(index, 0); }

    QAbstractItemModel* model;
};

}  // namespace ui
