// The choice dialogs that three category nodes show before they define a new
// item: which kind of include file (251), where a custom-code block goes
// (252) and which general-information property (253).
//
// A choice dialog holds one group of buttons from `firstId` to `lastId`, of
// which one is chosen; `GetSelection` answers its index (0 for `firstId`)
// after OK. The buttons act as one group whether the template makes them
// radio buttons or check boxes (dialog 253 has seven check boxes, 101-107):
// choosing one clears the others. In a function group, which has no class
// declaration and no access sections, the custom-code dialog disables the
// positions 103, 105, 106 and 107.
#pragma once

#include "appframe/dialogs/dialogbase.h"

class TAbsClassProperty;

class TAbsClassPropertyChoiceDialog : public TZorvaneDialog {
public:
    // The dialog's parent is the node's inspector owner; `initialId` is
    // raised to `firstId` or lowered to `lastId`.
    TAbsClassPropertyChoiceDialog(TAbsClassProperty* node, int dialogId, int firstId, int lastId, int initialId);

    int GetSelection() const { return selection; }
    TAbsClassProperty* GetNode() const { return node; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnChoice(UINT id);
    DECLARE_MESSAGE_MAP()

    int firstId;
    int lastId;

private:
    TAbsClassProperty* node;
    int selection;
};

class TIncludeFileCategoryPropNodeChoiceDialog : public TAbsClassPropertyChoiceDialog {
public:
    TIncludeFileCategoryPropNodeChoiceDialog(TAbsClassProperty* node, int initialId);
};

class TCustomCodeCategoryPropNodeChoiceDialog : public TAbsClassPropertyChoiceDialog {
public:
    TCustomCodeCategoryPropNodeChoiceDialog(TAbsClassProperty* node, int initialId);
    BOOL OnInitDialog() override;
};

class TGeneralCategoryPropNodeChoiceDialog : public TAbsClassPropertyChoiceDialog {
public:
    TGeneralCategoryPropNodeChoiceDialog(TAbsClassProperty* node, int initialId);
};
