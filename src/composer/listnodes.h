// The list categories of a class tree and their leaves, the data items: each
// leaf is one Data row of a list whose head is an item-id field of the class
// record ("Base Classes" over `iidBaseList`), of the member record of the
// enclosing function ("Initializer Overrides") or of the data record of the
// enclosing data item ("Initializer Parameters", composer/paramnodes.h).
//
// A list fills itself once, through the repository's one chain walker, so a
// chain that loops or leaves its class stops the walk: the items read before
// that row stay, a warning names the list, the whole class turns read-only
// (its lock given back) and the list refuses to be saved (with the walk's
// status), so that a save cannot cut off the rows after it.
//
// Saving a list rewrites the stored chain in place through a
// `TListUpdateTool` that lives between the category's `UpdNodeBegin` and
// `UpdNodeEnd`: each leaf in tree order steps over its row (unchanged),
// rewrites it (changed), inserts a row (new) or deletes the next row
// (marked deleted). A changed or new leaf saves its own children first (its
// line comment, description, initializer parameters, static initializer),
// so the row it writes holds their item ids. Rows the tree no longer holds
// at all, after the last leaf, are deleted at the end of the list, never
// left behind in the chain.
//
// Pasting converts where the kinds meet: member data or a base class pasted
// onto "Initializer Overrides" becomes an initializer override named by the
// member's or base's name (`ConvertToOverride`), member and global data turn
// into each other by the category they land in.
#pragma once

#include <memory>
#include <vector>

#include "composer/categorybase.h"
#include "composer/fieldref.h"
#include "model/itemrecords.h"

// The tree picture of an access: private for anything that is neither
// public nor protected.
int AccessImage(ACCESS access);

class TListUpdateTool;
class TParameterListPropNode;

// A data item: its own copy of its Data row.
class TAbsDataPropNode : public TAbsClassProperty {
public:
    // `row` null: a new row (item id 0) or one read by `Load` (`itemId`).
    TAbsDataPropNode(int typeId, int image, ULONG32 itemId, const TDataRecord* row);

    int Activate() override { return ActivateAfterEdit(); }
    int CanDefine(int command) override;
    int CanEdit() override { return 1; }
    int CanPaste(TAbsClassProperty* scrap) override;
    int CanReload() override { return GetStatus(0) == NODE_CHANGED; }
    int CanSave() override { return 0; }
    void CopyFrom(const TAbsClassProperty& other) override;
    int DoDefine(int command) override;
    int DoPaste(TAbsClassProperty* scrap) override;
    int FillChildren(int show) override;
    const char* GetBuildTag() override { return record.szBuildTag; }
    TDataRecord* GetDataRecord(int) override { return &record; }
    String GetValue() override { return String(record.szName); }
    // A row given to the constructor is unchanged; item id 0 is new; any
    // other id is read from the repository.
    int Load() override;
    int Notify(TAbsClassProperty* sender, int code) override;
    int PrepareDrop(TAbsClassProperty*& copy, int mode, int confirm, int shiftAnswer) override;
    // One step of the list's rewrite, by the effective status.
    int UpdNodeSave() override;
    // Ctrl+R (the parameter alias) defines an initializer parameter of the
    // kinds that hold them, Ctrl+F (the code alias) the static initializer
    // of member and global data.
    void MapCommand(int& command) override;

    // The child of a node type, null when there is none (or it is deleted).
    TAbsClassProperty* FindChild(int typeId) const;
    // The "Initializer Parameters" child, made and added when `make` is set
    // and there is none; null when the kind takes none.
    TParameterListPropNode* InitializerParameters(int make);

    TDataRecord record;

protected:
    // Whether the kind holds initializer parameters and a static initializer.
    virtual int TakesParameters() const { return 0; }
    virtual int TakesStaticInitializer() const { return 0; }

private:
    // Saves the children before the row is written (their ids land in it).
    int SaveChildren();
    int haveRow;
};

class TBaseClassPropNode : public TAbsDataPropNode {
public:
    TBaseClassPropNode(ULONG32 itemId, const TDataRecord* row);
    TAbsClassProperty* Create() const override { return new TBaseClassPropNode(0, nullptr); }
    const std::vector<int>* GetChildTypes() override;
    // After the node type's menus: the access choice list and "Virtual",
    // shown by the extended inspector menu.
    int InitInspectorMenu(TInspectorMenu* menu) override;
    void InspectorCommand(TInspectorMenuItem* item) override;
    // 2: the access image; 3: virtual or not.
    int GetBitmap(int which) override;

protected:
    int TakesParameters() const override { return 1; }
};

class TFriendPropNode : public TAbsDataPropNode {
public:
    TFriendPropNode(ULONG32 itemId, const TDataRecord* row);
    TAbsClassProperty* Create() const override { return new TFriendPropNode(0, nullptr); }
};

class TIncludeFilePropNode : public TAbsDataPropNode {
public:
    TIncludeFilePropNode(ULONG32 itemId, const TDataRecord* row);
    TAbsClassProperty* Create() const override { return new TIncludeFilePropNode(0, nullptr); }
    // The name between the delimiters it is generated with.
    String GetValue() override;
    // After the data items' groups: the delimiter styles, then the
    // inclusion symbol styles, each choice changing the include.
    int InitInspectorMenu(TInspectorMenu* menu) override;
    void InspectorCommand(TInspectorMenuItem* item) override;
};

// An initializer override of a constructor: "Base(x, 0)".
class TInitializerOverridePropNode : public TAbsDataPropNode {
public:
    TInitializerOverridePropNode(ULONG32 itemId, const TDataRecord* row);
    TAbsClassProperty* Create() const override { return new TInitializerOverridePropNode(0, nullptr); }
    int CanPaste(TAbsClassProperty* scrap) override;
    int DoPaste(TAbsClassProperty* scrap) override;
    // The name, then the initializer parameters in parentheses.
    String GetValue() override;
    int Notify(TAbsClassProperty* sender, int code) override;
    int PrepareDrop(TAbsClassProperty*& copy, int mode, int confirm, int shiftAnswer) override;

protected:
    int TakesParameters() const override { return 1; }
};

// Member data (1624) or, global, global data (1640).
class TMemberDataPropNode : public TAbsDataPropNode {
public:
    // `owner` (may be null) decides a new row's access: private in a class,
    // public in a struct or union.
    TMemberDataPropNode(int global, ULONG32 itemId, const TDataRecord* row, const TClassRecord* owner);
    TAbsClassProperty* Create() const override;
    int CanDefine(int command) override;
    int CanPaste(TAbsClassProperty* scrap) override;
    int DoPaste(TAbsClassProperty* scrap) override;
    const std::vector<int>* GetChildTypes() override;
    // After the node type's menus: the access choice list (member data
    // only), "Static" and, for global data, "C-Linkage", shown by the
    // extended inspector menu.
    int InitInspectorMenu(TInspectorMenu* menu) override;
    void InspectorCommand(TInspectorMenuItem* item) override;
    // 2: the access image (global data: C linkage or none); 3: static or not.
    int GetBitmap(int which) override;
    int PrepareDrop(TAbsClassProperty*& copy, int mode, int confirm, int shiftAnswer) override;
    int IsGlobal() const { return GetTypeId() == NODETYPE_GLOBAL_DATA; }
    // Turns the node into global or member data (type and images).
    void MakeGlobal(int global);

protected:
    int TakesParameters() const override { return 1; }
    int TakesStaticInitializer() const override { return 1; }
};

// A list category: one leaf per row of its chain.
class TListBasePropNode : public TCategoryBasePropNode {
public:
    TListBasePropNode(int typeId, int defineCommand, ITEMFIELD head, int leafTypeId, int image, int closedImage = -1);
    ~TListBasePropNode() override;

    int Activate() override;
    int CanDefine(int command) override;
    int CanPaste(TAbsClassProperty* scrap) override;
    void CopyFrom(const TAbsClassProperty& other) override;
    int DoDefine(int command) override;
    int DoPaste(TAbsClassProperty* scrap) override;
    int HasUniqueChildren() override { return 0; }
    int GetInsertCommand() override { return defineCommand; }
    int FillChildren(int show) override;
    int UpdNodeBegin() override;
    int UpdNodeEnd() override;
    // The leaf over a row read from the chain (null: a new, empty row).
    virtual TAbsDataPropNode* CreateItemNode(const TDataRecord* row) = 0;
    // The rewriter of the list while its branch is saved, else null.
    TListUpdateTool* GetUpdateTool() const { return updateTool.get(); }
    // Whether the stored chain was damaged when the list was filled.
    int IsDamaged() const { return damaged; }
    const TRelativeItemId& GetListHead() const { return listHead; }
    // Defines a new leaf as the Define command does, without its dialog:
    // after `anchor` when given (a positional leaf), else at its place.
    TAbsDataPropNode* DefineItem(TAbsClassProperty* anchor);

protected:
    // Scrap types taken besides the leaf and the list's own type, and those
    // that paste as a whole category.
    virtual int TakesType(int typeId) const;
    virtual int IsCategoryType(int typeId) const { return typeId == GetTypeId(); }

    TRelativeItemId listHead;
    int defineCommand;

private:
    std::unique_ptr<TListUpdateTool> updateTool;
    int damaged = 0;
    int damage = 0;  // the walk's status
};

class TBaseClassCategoryPropNode : public TListBasePropNode {
public:
    TBaseClassCategoryPropNode();
    TAbsClassProperty* Create() const override { return new TBaseClassCategoryPropNode; }
    TAbsDataPropNode* CreateItemNode(const TDataRecord* row) override;
};

class TFriendCategoryPropNode : public TListBasePropNode {
public:
    TFriendCategoryPropNode();
    TAbsClassProperty* Create() const override { return new TFriendCategoryPropNode; }
    TAbsDataPropNode* CreateItemNode(const TDataRecord* row) override;
};

// "Header Includes" (1615) or "Source Includes" (1616).
class TIncludeSubCategoryPropNode : public TListBasePropNode {
public:
    explicit TIncludeSubCategoryPropNode(int header);
    TAbsClassProperty* Create() const override { return new TIncludeSubCategoryPropNode(IsHeader()); }
    TAbsDataPropNode* CreateItemNode(const TDataRecord* row) override;
    int IsHeader() const { return GetTypeId() == NODETYPE_HEADER_INCLUDES; }
};

// The initializer overrides of a constructor.
class TInitializerOverrideListPropNode : public TListBasePropNode {
public:
    TInitializerOverrideListPropNode();
    TAbsClassProperty* Create() const override { return new TInitializerOverrideListPropNode; }
    TAbsDataPropNode* CreateItemNode(const TDataRecord* row) override;
    int PrepareDrop(TAbsClassProperty*& copy, int mode, int confirm, int shiftAnswer) override;

protected:
    int TakesType(int typeId) const override;
    int IsCategoryType(int typeId) const override;
};

// "Member Data Items" (1604) or "Global Data Items" (1611).
class TMemberDataCategoryPropNode : public TListBasePropNode {
public:
    explicit TMemberDataCategoryPropNode(int global);
    TAbsClassProperty* Create() const override { return new TMemberDataCategoryPropNode(IsGlobal()); }
    TAbsDataPropNode* CreateItemNode(const TDataRecord* row) override;
    int PrepareDrop(TAbsClassProperty*& copy, int mode, int confirm, int shiftAnswer) override;
    int IsGlobal() const { return GetTypeId() == NODETYPE_GLOBAL_DATA_ITEMS; }

protected:
    int TakesType(int typeId) const override;
    int IsCategoryType(int typeId) const override;
};

// Converts a copy of member data, a base class or a category of them into an
// initializer override (or a list of them); other copies stay. The copy
// passed in is destroyed when it is replaced.
void ConvertToOverride(TAbsClassProperty*& copy);
