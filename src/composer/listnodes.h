// The list categories of a class tree and their leaves, the data items: each
// leaf is one Data row of a list whose head is an item-id field of the class
// record ("Base Classes" over `iidBaseList`, "Friends" over `iidFriendList`).
//
// A list fills itself once, through the repository's one chain walker, so a
// chain that loops or leaves its class stops the walk: the items read before
// that row stay, a warning names the list, and the list refuses to be saved
// (with the walk's status), so that a save cannot cut off the rows after it.
//
// Saving a list rewrites the stored chain in place through a
// `TListUpdateTool` that lives between the category's `UpdNodeBegin` and
// `UpdNodeEnd`: each leaf in tree order steps over its row (unchanged),
// rewrites it (changed), inserts a row (new) or deletes the next row
// (marked deleted). Rows the tree no longer holds at all, after the last
// leaf, are deleted at the end of the list, never left behind in the chain.
#pragma once

#include <memory>

#include "composer/categorybase.h"
#include "composer/fieldref.h"
#include "model/itemrecords.h"

class TListUpdateTool;

// A data item: its own copy of its Data row.
class TAbsDataPropNode : public TAbsClassProperty {
public:
    // `row` null: a new row (item id 0) or one read by `Load` (`itemId`).
    TAbsDataPropNode(int typeId, int image, ULONG32 itemId, const TDataRecord* row);

    void CopyFrom(const TAbsClassProperty& other) override;
    const char* GetBuildTag() override { return record.szBuildTag; }
    TDataRecord* GetDataRecord(int) override { return &record; }
    String GetValue() override { return String(record.szName); }
    int CanSave() override { return 0; }
    // A row given to the constructor is unchanged; item id 0 is new; any
    // other id is read from the repository.
    int Load() override;
    // One step of the list's rewrite, by the effective status.
    int UpdNodeSave() override;

    TDataRecord record;

private:
    int haveRow;
};

class TBaseClassPropNode : public TAbsDataPropNode {
public:
    TBaseClassPropNode(ULONG32 itemId, const TDataRecord* row);
    TAbsClassProperty* Create() const override { return new TBaseClassPropNode(0, nullptr); }
};

class TFriendPropNode : public TAbsDataPropNode {
public:
    TFriendPropNode(ULONG32 itemId, const TDataRecord* row);
    TAbsClassProperty* Create() const override { return new TFriendPropNode(0, nullptr); }
};

// A list category: one leaf per row of its chain.
class TListBasePropNode : public TCategoryBasePropNode {
public:
    TListBasePropNode(int typeId, int defineCommand, ITEMFIELD head, int leafTypeId, int image, int closedImage = -1);
    ~TListBasePropNode() override;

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

protected:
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
