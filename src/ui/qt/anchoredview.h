// The row a Shift move extends the selection from (the anchor) in the
// layer's lists (list controls, list boxes), as a Windows list keeps it:
// every move of the current row that is not itself a Shift extension moves
// the anchor too.
//
// Qt moves its anchor only when it moves the current row by a key without
// Shift or by a click. Its type-ahead asks the keyboard's state instead, so a
// capital typed with Shift held extends the selection from the row the
// typing had reached (typing "wxStringT" then Shift+Down selected hundreds of
// rows), and a row the program makes current leaves the anchor behind.
// `TAnchoredView` makes a found row the one selected row and the anchor, and
// gives the program's moves (`MoveCurrent`) the anchor as well.
#pragma once

#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <QModelIndex>
#include <QString>

#include <optional>

namespace ui {

template <class TView> class TAnchoredView : public TView {
public:
    using TView::TView;

    // Makes `index` current without changing the selection; the anchor
    // moves with it.
    void MoveCurrent(const QModelIndex& index)
    {
        TForced force(*this, QItemSelectionModel::NoUpdate);
        TView::setCurrentIndex(index);
    }

    // The typed row becomes the one selected row (a list of several
    // choices) and the anchor, whatever modifier the typed letter needed.
    void keyboardSearch(const QString& search) override
    {
        if (TView::selectionMode() != QAbstractItemView::ExtendedSelection) {
            TView::keyboardSearch(search);
            return;
        }
        TForced force(*this, QItemSelectionModel::ClearAndSelect | Behaviour());
        TView::keyboardSearch(search);
    }

protected:
    QItemSelectionModel::SelectionFlags selectionCommand(
        const QModelIndex& index, const QEvent* event = nullptr) const override
    {
        return forced ? *forced : TView::selectionCommand(index, event);
    }

private:
    // The command every selection change takes while it lives.
    class TForced {
    public:
        TForced(TAnchoredView& view, QItemSelectionModel::SelectionFlags flags) : view(view), before(view.forced)
        {
            view.forced = flags;
        }
        ~TForced() { view.forced = before; }
        TForced(const TForced&) = delete;
        TForced& operator=(const TForced&) = delete;

    private:
        TAnchoredView& view;
        std::optional<QItemSelectionModel::SelectionFlags> before;
    };

    QItemSelectionModel::SelectionFlags Behaviour() const
    {
        switch (TView::selectionBehavior()) {
        case QAbstractItemView::SelectRows:
            return QItemSelectionModel::Rows;
        case QAbstractItemView::SelectColumns:
            return QItemSelectionModel::Columns;
        default:
            return QItemSelectionModel::NoUpdate;
        }
    }

    std::optional<QItemSelectionModel::SelectionFlags> forced;
};

}  // namespace ui
