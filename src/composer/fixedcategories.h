// The fixed categories of a class tree whose children are the class
// record's own properties: "General Information" (the file names, keywords
// and owner as string nodes; the description, modification history and
// sample code as text nodes) and "Custom Code" (the nine code blocks). Each
// is filled from the class record, one child per value that is set, and
// orders its children by type.
#pragma once

#include <vector>

#include "composer/categorybase.h"

class TGeneralCategoryPropNode : public TCategoryBasePropNode {
public:
    TGeneralCategoryPropNode();
    TAbsClassProperty* Create() const override { return new TGeneralCategoryPropNode; }
    int CanReload() override { return 0; }
    int FillChildren(int force) override;
    const std::vector<int>* GetChildTypes() override;
    int GetInsertCommand() override;
    int Load() override;
    // The child of a node type, null when there is none.
    TAbsClassProperty* FindChild(int typeId);
};

class TCustomCodeCategoryPropNode : public TCategoryBasePropNode {
public:
    TCustomCodeCategoryPropNode();
    TAbsClassProperty* Create() const override { return new TCustomCodeCategoryPropNode; }
    int FillChildren(int force) override;
    const std::vector<int>* GetChildTypes() override;
    int GetInsertCommand() override;
    int Load() override;
};
