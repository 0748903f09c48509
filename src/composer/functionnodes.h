// Function nodes: every constructor (1622), destructor (1623), member
// function (1625), operator (1626), global function (1641) and global
// operator (1642) of an open class is one `TFunctionBasePropNode` under its
// function category, over its own copy of its Member row.
//
// Its label is the signature with its flags and, for a constructor, its
// description word: "Point(int x, int y) -- [Inline] -- Constructor",
// "f() -- [Inline, Const]"; the flags come in the order Inline, Explicit,
// Const, NoDecl, NoDefn. Functions sort public before protected before
// private (a leading '0', '1', '2', or '9' for a row with no access bits,
// before the lower-cased label; global functions take none).
//
// Its children are the function's parts: description, return type,
// parameters, body, initializer overrides (constructors), call type,
// messages, exceptions and sample code, each at most once.
//
// A save starts the function with `Function(item id, exist, no-exist)` by
// the effective status (unchanged: ignore/error; changed: update/error;
// new: error/create; deleted: delete/error), sends its attributes, lets the
// children write their parts (the lists through their rewriters, on the
// engine's current member row) and ends with `EndFunction`.
//
// A function pasted into another function category takes that category's
// kind (`TakeKind`); one that stops being a member function and has message
// entries asks warning 2004 first, and No refuses the paste with the tree
// left as it was.
//
// The function categories are in this header too: each lists the class's
// members of one category (normal, constructor, destructor, operator),
// member or global.
#pragma once

#include <vector>

#include "composer/categorybase.h"
#include "model/itemrecords.h"

class TParameterListPropNode;
class TSystem;

class TFunctionBasePropNode : public TAbsClassProperty {
public:
    // `row` null: a new function with the kind's defaults; `owner` (may be
    // null) decides a new member function's access.
    TFunctionBasePropNode(int typeId, const TMemberRecord* row, const TClassRecord* owner);

    int Activate() override { return ActivateAfterEdit(); }
    int CanDefine(int command) override;
    int CanEdit() override { return 1; }
    int CanPaste(TAbsClassProperty* scrap) override;
    int CanReload() override { return GetStatus(0) == NODE_CHANGED; }
    void CopyFrom(const TAbsClassProperty& other) override;
    TAbsClassProperty* Create() const override { return new TFunctionBasePropNode(GetTypeId(), nullptr, nullptr); }
    int DoDefine(int command) override;
    int DoPaste(TAbsClassProperty* scrap) override;
    int FillChildren(int show) override;
    const char* GetBuildTag() override { return record.szBuildTag; }
    const std::vector<int>* GetChildTypes() override;
    TMemberRecord* GetMemberRecord(int current) override;
    // After the node type's menus: the access and function-type choice
    // lists and the flags that the kind has (Inline, Const, Explicit,
    // Static, C-Linkage). The inspector shows them in its extended form.
    int InitInspectorMenu(TInspectorMenu* menu) override;
    // Sets the chosen access, function type or flag and marks the node
    // edited; the node type's own commands go to the window.
    void InspectorCommand(TInspectorMenuItem* item) override;
    // 2: the access image (a global function: C linkage or none); 3: the
    // function-type image (a global function: static or normal).
    int GetBitmap(int which) override;
    String GetSortKey() override;
    String GetValue() override;
    int Load() override;
    int Notify(TAbsClassProperty* sender, int code) override;
    int PrepareDrop(TAbsClassProperty*& copy, int mode, int confirm, int shiftAnswer) override;
    int UpdNodeBegin() override;
    int UpdNodeSave() override;
    int UpdNodeEnd() override;

    // The child of a node type, null when there is none (or it is deleted).
    TAbsClassProperty* FindChild(int typeId) const;
    // The list child of a list type (parameters, exceptions, messages,
    // initializer overrides), made and added when `make` is set.
    TAbsClassProperty* ListChild(int listType, int make);
    // Turns the function into one of another kind (type and images) with
    // the given global flag; a function that stops being a member function
    // loses its messages after warning 2004 is accepted. 0: declined.
    int TakeKind(int typeId, int global, TSystem* system);
    int IsGlobal() const { return record.Global(); }
    // What tells two functions of one class apart: the name, the types of
    // the parameters (their names and default values left out) and const.
    String GetSignature();

    TMemberRecord record;

private:
    void FollowString(int typeId, const char* value);
    // The joined text of the "Parameters" child, as the label shows it.
    String ParameterText();
    // The same read from the list's rows, for a function whose children are
    // not filled; 0 when the list cannot be read so.
    int ReadParameterText(String& text);

    int haveRow;
    // The parameter text read from the rows (`ReadParameterText`), kept
    // until the children are filled or the row is read again.
    String rowParameterText;
    int rowParameterTextRead = 0;
};

// One of the six function categories, by its type id (1605-1608, 1612,
// 1613).
class TFunctionCategoryBasePropNode : public TCategoryBasePropNode {
public:
    explicit TFunctionCategoryBasePropNode(int typeId);

    int Activate() override;
    int CanDefine(int command) override;
    int CanPaste(TAbsClassProperty* scrap) override;
    void CopyFrom(const TAbsClassProperty& other) override;
    TAbsClassProperty* Create() const override { return new TFunctionCategoryBasePropNode(GetTypeId()); }
    int DoDefine(int command) override;
    int DoPaste(TAbsClassProperty* scrap) override;
    int FillChildren(int show) override;
    int GetInsertCommand() override { return defineCommand; }
    int HasUniqueChildren() override { return 0; }
    int PrepareDrop(TAbsClassProperty*& copy, int mode, int confirm, int shiftAnswer) override;
    // A new function of the category's kind, defined as the Define command
    // does (without its property dialog).
    TFunctionBasePropNode* DefineFunction();
    int IsGlobal() const { return global; }

private:
    int defineCommand;
    int fnCategory;
    int global;
};

// Whether a node type is one of the six function kinds, or one of the six
// function categories.
int IsFunctionType(int typeId);
int IsFunctionCategoryType(int typeId);
