/*
 * Fills the dialog from the caller's list and, on OK, rebuilds that same list from the chosen
 * rows. The row's name and id carry everything between the two steps, so the old entries are not
 * needed once the rows exist.
 */
#include "edit/classreflist.h"

#include <string>

#include "appframe/views/imagelists.h"
#include "composer/classroot.h"
#include "edit/classwindow.h"
#include "edit/editorframe.h"
#include "model/classrecord.h"
#include "model/classref.h"

TClassRefListDialog::TClassRefListDialog(TEditorFrame* frame, TClassRefList* list)
    : TListSelectionDialog(frame, frame != nullptr ? frame->GetSystem() : nullptr, IdSynchronize, 0), frame(frame),
      list(list)
{}

TClassRefListDialog::~TClassRefListDialog() = default;

BOOL TClassRefListDialog::OnInitDialog()
{
    TListSelectionDialog::OnInitDialog();
    GetList().SetImageList(TClassTypeImageList::GetSmallImageList(), LVSIL_SMALL);
    EnableUpdates(0);
    for (int i = 0; list != nullptr && i < list->Argc(); ++i) {
        TClassRef reference((*list)[i]);
        TClassTreeWindow* window = frame != nullptr ? frame->FindClassWindow(reference.cid) : nullptr;
        // An entry whose class has no open window, or no loaded root, gets no row and so is gone
        // from the list after OK.
        if (window == nullptr || window->GetRoot() == nullptr)
            continue;
        TClassRecord* record = window->GetRoot()->GetClassRecord(1);
        AddItem(record->QualifiedName().c_str(), TClassTypeImageList::GetImageIndex(record->ClassType()),
            static_cast<long>(record->cid), 7);
    }
    EnableUpdates(1);
    SetSelection(1, 1);
    return TRUE;
}

void TClassRefListDialog::OnOK()
{
    // Must come before the base OnOK, or the chosen rows' new entries would be flushed too.
    if (list != nullptr)
        list->Flush(TObjectOwner::DeleteIfOwner);
    TListSelectionDialog::OnOK();
}

int TClassRefListDialog::ProcessSelectedItem(int row, int)
{
    if (list == nullptr)
        return 0;
    // A row "Point" with data 7 becomes "+Point@7"; the unsigned cast keeps a large id from being
    // written as negative.
    const std::string text = "+" + GetList().GetItemText(row, 0) + "@" +
                             std::to_string(static_cast<unsigned long>(GetList().GetItemData(row)));
    return list->Add(text.c_str());
}
