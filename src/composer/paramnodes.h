// Parameter lists and their items: the parameters (1650), template
// arguments (1652), exceptions (1654), initializer parameters (1656) and
// messages (1658) of a class, a function or a data item, one list class and
// one item class for all five, the node's type id selecting the kind (the
// item's type is the list's plus one).
//
// An item's row holds its whole declaration in `szName` ("const char* s =
// 0"), as the generator writes it. A list shows as one text, its items'
// declarations joined with ", " (`GetJoinedText`, the function labels use
// it); `SplitParameterText` cuts such a text back into declarations at the
// commas that stand outside parentheses, brackets, braces, quotes and
// template arguments, so a default holding ',', '=', '<' or '>' stays in one
// piece. `SetParameterText` makes a list hold the declarations of a text,
// reusing its items in order.
//
// Parameters pasted where initializer parameters belong become initializer
// parameters named by the parameter's name alone (`ConvertToInitializer`).
#pragma once

#include <vector>

#include "composer/listnodes.h"

class TParameterListPropNode : public TListBasePropNode {
public:
    // Type 0: "Parameters"; command 0: the define command of parameters.
    TParameterListPropNode(ITEMFIELD head, int typeId, int defineCommand);

    TAbsClassProperty* Create() const override;
    TAbsDataPropNode* CreateItemNode(const TDataRecord* row) override;
    // Initializer parameters are written with the row that owns them.
    int CanSave() override;
    int PrepareDrop(TAbsClassProperty*& copy, int mode, int confirm, int shiftAnswer) override;
    // "Template Arguments" is a category of the class and drawn as one; the
    // lists inside functions and data items are not.
    int GetFont() override;

    // The declarations of the items that are not empty or deleted, joined
    // with ", "; empty without items.
    String GetJoinedText();
    // Makes the list hold the declarations of `text`: items are renamed in
    // order, the surplus ones deleted, missing ones added as new.
    int SetParameterText(const char* text);

protected:
    int TakesType(int typeId) const override;
    int IsCategoryType(int typeId) const override;
};

class TParameterPropNode : public TAbsDataPropNode {
public:
    // Type 0: "Parameter"; command 0: the define command of parameters.
    TParameterPropNode(ULONG32 itemId, const TDataRecord* row, int typeId, int defineCommand);

    TAbsClassProperty* Create() const override;
    int CanDefine(int command) override;
    int CanPaste(TAbsClassProperty* scrap) override;
    void CopyFrom(const TAbsClassProperty& other) override;
    int DoPaste(TAbsClassProperty* scrap) override;
    int PrepareDrop(TAbsClassProperty*& copy, int mode, int confirm, int shiftAnswer) override;
    int GetDefineCommand() const { return defineCommand; }
    void SetDefineCommand(int command) { defineCommand = command; }

private:
    int defineCommand;
};

// Cuts a joined parameter text into its declarations (trimmed; none for an
// empty text).
std::vector<String> SplitParameterText(const char* text);
// Joins declarations with ", ".
String JoinParameterText(const std::vector<String>& declarations);
// Turns a copy of a "Parameters" list or a "Parameter" into initializer
// parameters; other copies stay.
void ConvertToInitializer(TAbsClassProperty* copy);
