// The class composer's choice among classes that are open already: the
// synchronisation's dialog 272 "Synchronize Changes".
//
// `TClassRefListDialog` shows one row per entry of a `TClassRefList` whose
// class window is open (the qualified name, the class type's image, the
// class id as the row's data), all selected. On OK the list is emptied and
// receives "+" name "@" id for each chosen row, so that every chosen class
// comes back named by its id; choosing no row leaves the list empty.
#pragma once

#include "appframe/views/classpicker.h"

class TClassRefList;
class TEditorFrame;

class TClassRefListDialog : public TListSelectionDialog {
public:
    enum { IdSynchronize = 272 };

    TClassRefListDialog(TEditorFrame* frame, TClassRefList* list);
    ~TClassRefListDialog() override;

    BOOL OnInitDialog() override;
    void OnOK() override;
    int ProcessSelectedItem(int row, int last) override;

private:
    TEditorFrame* frame;
    TClassRefList* list;
};
