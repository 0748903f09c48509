// The fixed categories of a class tree whose children are the class
// record's own properties: "General Information" (the file names, keywords
// and owner as string nodes; the description, modification history and
// sample code as text nodes), "Custom Code" (the nine code blocks) and
// "Include Files" (its two lists, header and source includes). Each is
// filled from the class record, one child per value that is set, and orders
// its children by type.
//
// Where the Define of a category needs the user to choose (which property of
// "General Information", where a custom-code block goes, header or source
// include), it shows its choice dialog (composer/choicedialogs.h); Cancel
// fails with status 1024 and makes nothing. `DefineInclude` and
// `PasteInclude` take the header-or-source choice as a parameter.
#pragma once

#include <vector>

#include "composer/categorybase.h"

class TGeneralCategoryPropNode : public TCategoryBasePropNode {
public:
    TGeneralCategoryPropNode();
    TAbsClassProperty* Create() const override { return new TGeneralCategoryPropNode; }
    int CanDefine(int command) override;
    int CanReload() override { return 0; }
    // Its properties, one at a time or as a whole category: each replaces
    // the property of its type (after the question) or is added. A
    // description or sample code from anywhere becomes the class's.
    int CanPaste(TAbsClassProperty* scrap) override;
    int PrepareDrop(TAbsClassProperty*& copy, int mode, int confirm, int shiftAnswer) override;
    // ID_DEFINE_GENERAL_INFORMATION asks which property in its choice
    // dialog; the define command of each property edits the property's
    // node, made when missing.
    int DoDefine(int command) override;
    int FillChildren(int force) override;
    const std::vector<int>* GetChildTypes() override;
    // Activated when it is made, it asks for its first item at once.
    int Activate() override;
    int GetInsertCommand() override;
    int Load() override;
    // The child of a node type, null when there is none.
    TAbsClassProperty* FindChild(int typeId);
};

class TIncludeSubCategoryPropNode;

class TIncludeFileCategoryPropNode : public TCategoryBasePropNode {
public:
    TIncludeFileCategoryPropNode();
    TAbsClassProperty* Create() const override { return new TIncludeFileCategoryPropNode; }
    int CanDefine(int command) override;
    int CanPaste(TAbsClassProperty* scrap) override;
    int DoDefine(int command) override;
    int DoDelete(int confirm) override;
    int DoPaste(TAbsClassProperty* scrap) override;
    int FillChildren(int force) override;
    // Activated when it is made, it asks for its first item at once.
    int Activate() override;
    int GetInsertCommand() override;
    int Load() override;
    // A new include file in the header or source list, that list made when
    // missing.
    int DefineInclude(int header);
    // Pastes into the header or source list, made when missing.
    int PasteInclude(TAbsClassProperty* scrap, int header);
    // The sub-category, made and added when `make` is set and it is missing.
    TIncludeSubCategoryPropNode* SubCategory(int header, int make);
};

class TCustomCodeCategoryPropNode : public TCategoryBasePropNode {
public:
    TCustomCodeCategoryPropNode();
    TAbsClassProperty* Create() const override { return new TCustomCodeCategoryPropNode; }
    int CanDefine(int command) override;
    // A block replaces the block of its type (after the question) or is
    // added; a whole category merges block by block.
    int CanPaste(TAbsClassProperty* scrap) override;
    // ID_DEFINE_CUSTOM_CODE asks where in its choice dialog; the commands
    // from ID_DEFINE_CODE_HEADER_BEFORE_INCLUDES to
    // ID_DEFINE_CODE_SOURCE_AFTER_INCLUDES name the block.
    int DoDefine(int command) override;
    int FillChildren(int force) override;
    const std::vector<int>* GetChildTypes() override;
    // Activated when it is made, it asks for its first item at once.
    int Activate() override;
    int GetInsertCommand() override;
    int Load() override;
    // Ctrl+F (the code alias) asks for a new block.
    void MapCommand(int& command) override;
};
