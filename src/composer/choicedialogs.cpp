// The composer's choice dialogs (composer/choicedialogs.h).
#include "composer/choicedialogs.h"

#include <algorithm>

#include "composer/pageids.h"
#include "composer/propdialogs.h"
#include "composer/propnode.h"
#include "model/classrecord.h"
#include "ui/ctrlnotify.h"
#include "ui/dataexchange.h"

// The range is fixed at 101 to 109, the widest group of these dialogs; OnChoice narrows it to the
// dialog's own buttons.
BEGIN_MESSAGE_MAP(TAbsClassPropertyChoiceDialog, TZorvaneDialog)
ON_CONTROL_RANGE(BN_CLICKED, 101, 109, OnChoice)
END_MESSAGE_MAP()

TAbsClassPropertyChoiceDialog::TAbsClassPropertyChoiceDialog(
    TAbsClassProperty* node, int dialogId, int firstId, int lastId, int initialId)
    : TZorvaneDialog(node->GetInspectorOwner(), NodeSystem(node), dialogId), firstId(firstId), lastId(lastId),
      node(node), selection(std::clamp(initialId, firstId, lastId) - firstId)
{}

// Works in both directions: filling the dialog checks the button at `firstId + selection`, so
// selection 2 with firstId 101 checks 103, and saving turns a checked 103 back into 2. If no
// button is checked, the earlier selection stays.
void TAbsClassPropertyChoiceDialog::DoDataExchange(CDataExchange* pDX)
{
    for (int id = firstId; id <= lastId; ++id) {
        pDX->PrepareCtrl(id);
        if (!pDX->m_bSaveAndValidate)
            CheckDlgButton(id, id - firstId == selection ? BST_CHECKED : BST_UNCHECKED);
        else if (IsDlgButtonChecked(id) == BST_CHECKED)
            selection = id - firstId;
    }
    pDX->PrepareCtrl(firstId + selection);
}

void TAbsClassPropertyChoiceDialog::OnChoice(UINT chosen)
{
    const int id = static_cast<int>(chosen);
    // In the include file dialog, with 101 and 102, a click on a control numbered 105 would still
    // arrive here and is ignored.
    if (id < firstId || id > lastId)
        return;
    // Each button is set explicitly, so clicking the button that is already chosen leaves it
    // checked instead of clearing it, even for check boxes.
    for (int other = firstId; other <= lastId; ++other)
        CheckDlgButton(other, other == id ? BST_CHECKED : BST_UNCHECKED);
}

TIncludeFileCategoryPropNodeChoiceDialog::TIncludeFileCategoryPropNodeChoiceDialog(
    TAbsClassProperty* node, int initialId)
    : TAbsClassPropertyChoiceDialog(node, IDD_CHOICE_INCLUDE_FILE, 101, 102, initialId)
{}

TCustomCodeCategoryPropNodeChoiceDialog::TCustomCodeCategoryPropNodeChoiceDialog(TAbsClassProperty* node, int initialId)
    : TAbsClassPropertyChoiceDialog(node, IDD_CHOICE_CUSTOM_CODE, 101, 109, initialId)
{}

BOOL TCustomCodeCategoryPropNodeChoiceDialog::OnInitDialog()
{
    // The base class goes first, so the buttons are set up before some of them are disabled.
    TAbsClassPropertyChoiceDialog::OnInitDialog();
    TClassRecord* record = GetNode()->GetClassRecord(1);
    if (record != nullptr && record->IsFunctionGroup())
        for (int id : {103, 105, 106, 107})
            if (CWnd* button = GetDlgItem(id))
                button->EnableWindow(FALSE);
    return TRUE;
}

TGeneralCategoryPropNodeChoiceDialog::TGeneralCategoryPropNodeChoiceDialog(TAbsClassProperty* node, int initialId)
    : TAbsClassPropertyChoiceDialog(node, IDD_CHOICE_GENERAL_INFORMATION, 101, 107, initialId)
{}
