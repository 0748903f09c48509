/*
 * Sets up the class picker and gathers its result: the constructor fixes template and selection
 * mode, OnInitDialog empties the selection, and AddSelection fills it.
 */
#include "edit/classopen.h"

#include "kernel/vectors.h"
#include "model/classfilter.h"

TClassOpenDialog::TClassOpenDialog(
    CWnd* parent, TZorvaneDatabase* database, int dialogId, int captionId, int readOnlyBox, int multiple)
    : TAbsClassOpenDialog(parent, database, dialogId != 0 ? dialogId : IdOpenClasses, captionId),
      readOnlyBox(readOnlyBox), multiple(multiple), selection(std::make_unique<TArgv>())
{
    // Before the window exists, so that the list is made single-select.
    if (!multiple)
        NoMultiSelect();
}

TClassOpenDialog::~TClassOpenDialog() = default;

TClassFilterBase* TClassOpenDialog::CreateFilter()
{
    // Allocated with plain new, so it must be released through DeleteFilter.
    return new TClassOpenFilter;
}

void TClassOpenDialog::DeleteFilter(TClassFilterBase* filter)
{
    delete filter;
}

int TClassOpenDialog::AddSelection(const char* classRef)
{
    return selection->Add(classRef);
}

BOOL TClassOpenDialog::OnInitDialog()
{
    TAbsClassOpenDialog::OnInitDialog();
    if (!readOnlyBox)
        NoReadOnlyCheckBox();
    // Emptied at each initialisation, so a dialog object shown again does not keep earlier
    // choices.
    selection->Flush(TObjectOwner::DeleteIfOwner);
    return TRUE;
}
