/*
 * Works directly on the rows of a Qt item model and keeps no copy, so an entry's index is its row
 * and shifts when earlier rows come or go. Sorted adding only picks a row, then shares the
 * insertion path of positional adding. Texts are compared as UTF-8, item data sits under a role of
 * its own beside the text.
 */
#include "ui/qt/itemlist.h"

#include "platform/ascii.h"

namespace ui {

namespace {

// The role that holds an entry's item data.
constexpr int kDataRole = Qt::UserRole + 0x5A;

bool Matches(const QByteArray& entry, const QByteArray& wanted, bool exact)
{
    if (exact)
        return SceAsciiCompareNoCase(entry.constData(), wanted.constData()) == 0;
    // The length counts UTF-8 bytes, not characters.
    return SceAsciiCompareNoCaseN(entry.constData(), wanted.constData(), static_cast<std::size_t>(wanted.size())) == 0;
}

}  // namespace

int TItemList::Count() const
{
    return model->rowCount();
}

int TItemList::Add(const QString& text, bool sorted)
{
    int index = Count();
    if (sorted) {
        // The first entry that does not sort before the new one.
        QByteArray name = text.toUtf8();
        // Halving relies on the entries already being in name order. For A, C, E and a new C, high
        // drops to 1, then low rises to 1.
        int low = 0;
        int high = Count();
        while (low < high) {
            int middle = (low + high) / 2;
            if (SceCompareNames(Text(middle).toUtf8().constData(), name.constData()) < 0)
                low = middle + 1;
            else
                high = middle;
        }
        index = low;
    }
    return Insert(index, text);
}

int TItemList::Insert(int index, const QString& text)
{
    if (index == -1)
        index = Count();
    if (index < 0 || index > Count() || !model->insertRow(index))
        return -1;
    model->setData(At(index), text, Qt::DisplayRole);
    // A new entry's item data reads as 0 until SetData changes it.
    model->setData(At(index), QVariant::fromValue<qulonglong>(0), kDataRole);
    return index;
}

int TItemList::Delete(int index)
{
    if (!Valid(index) || !model->removeRow(index))
        return -1;
    return Count();
}

void TItemList::Reset()
{
    model->removeRows(0, Count());
}

int TItemList::Find(int start, const QString& text, bool exact) const
{
    int count = Count();
    if (start < 0 || start >= count)
        start = -1;
    QByteArray wanted = text.toUtf8();
    // Step count lands on start itself, so it is tried last: with 3 entries and start 1, the order
    // is 2, 0, 1. An empty list skips the loop and its modulo by zero.
    for (int step = 1; step <= count; ++step) {
        int index = (start + step) % count;
        if (Matches(Text(index).toUtf8(), wanted, exact))
            return index;
    }
    return -1;
}

QString TItemList::Text(int index) const
{
    return model->data(At(index), Qt::DisplayRole).toString();
}

DWORD_PTR TItemList::Data(int index) const
{
    return static_cast<DWORD_PTR>(model->data(At(index), kDataRole).toULongLong());
}

bool TItemList::SetData(int index, DWORD_PTR data)
{
    return Valid(index) && model->setData(At(index), QVariant::fromValue<qulonglong>(data), kDataRole);
}

}  // namespace ui
