// Text property nodes: leaves that stand for one multi-line text item of
// the open class (a description, the modification history, sample code, a
// function body, a static initializer, one of the nine custom-code blocks).
//
// The node names the item-id field of its text by a `TRelativeItemId`
// (composer/fieldref.h); the text is read from the repository only when it
// is first asked for (`GetTextBlock`), whole, chunk by chunk, so a line of
// any length comes back as it was stored. A save sends the text block with
// the kind's update operation (an empty block deletes the stored text); a
// data item's description is stored structured, a static initializer plain,
// both through `TUpdateEngine::UpdateText` on the owning row's field.
#pragma once

#include <string>

#include "composer/fieldref.h"
#include "composer/propnode.h"
#include "kernel/textblock.h"
#include "model/itemrecords.h"

// What a text node needs of the window that edits its text (the program's
// text window): moving the text between the window's buffer and the node,
// bringing the window forward, closing it, mending its title, and letting
// the buffer's modified state drive the node's status again after a save.
class TTextWindowLink {
public:
    virtual void StoreBuffer() = 0;
    virtual void LoadBuffer() = 0;
    virtual void ActivateWindow() = 0;
    // Closes the window as WM_CLOSE does (its buffer stored first).
    virtual void CloseWindow() = 0;
    virtual void RefreshWindowTitle() = 0;
    virtual void StatusFollowsBuffer() = 0;
    // The node is going: the window lets go of it and stores nothing.
    virtual void ForgetNode() = 0;

protected:
    ~TTextWindowLink() = default;
};

class TTextPropNode : public TAbsClassProperty {
public:
    TTextPropNode(int typeId, ITEMFIELD field, int image, int menuId);
    // An open window is closed first; it stores its buffer into the node.
    ~TTextPropNode() override;

    int CanEdit() override { return 1; }
    // A copy of the same kind replaces the text, after the question; the
    // text then stays this node's (its field), wherever the copy came from.
    int CanPaste(TAbsClassProperty* scrap) override;
    int DoPaste(TAbsClassProperty* scrap) override;
    int PrepareDrop(TAbsClassProperty*& copy, int mode, int confirm, int shiftAnswer) override;
    int IsValueLeaf() override { return 1; }
    int CanReload() override { return GetOwnStatus() == NODE_CHANGED; }
    int CanSave() override;
    void CopyFrom(const TAbsClassProperty& other) override;
    int GetBitmap(int which) override;
    int GetInspectorMenuId(int group) override;
    int Load() override;
    int UpdNodeSave() override;
    // Opens the text in a window of the class tree window, or brings the
    // open one forward; without a program around the tree, nothing to open.
    int DoEdit() override;
    int DoOpen() override { return DoEdit(); }
    // Opens the window, then shows and selects the node.
    int Activate() override;
    // Closes an open window (its buffer stored into the node); whether no
    // window is open afterwards.
    int DoClose() override;
    // A notice from the parent mends the open window's title.
    int Notify(TAbsClassProperty* sender, int code) override;

    // The open window; null when none.
    TTextWindowLink* GetWindow() const { return window; }
    // The window went: the node forgets it, and a new node whose text was
    // never typed into deletes itself (the node is gone when this answers
    // true).
    bool DetachWindow();

    // The text, read from the repository first when it was not yet; null
    // when reading failed (the reason is the node's status).
    TTextBlock* GetTextBlock();
    // Replaces the text and marks the node edited (the text window's store).
    int SetText(const std::string& text);
    const TTextRecord& GetTextRecord() const { return textRecord; }
    const TRelativeItemId& GetItemId() const { return itemId; }
    // Points the node at another owner's field: a text pasted onto another
    // item describes that item.
    void SetItemField(ITEMFIELD field) { itemId.SetField(field); }
    int IsTextLoaded() const { return textLoaded; }

protected:
    // Sends the text with the kind's operation.
    virtual int MyNodeSave(TAbsUpdateEngine* engine) = 0;
    // Stores the text through the owning row's field (data items).
    int SendItemText(TAbsUpdateEngine* engine, int structured);

    TTextRecord textRecord;
    TTextBlock text;
    TRelativeItemId itemId;
    int textLoaded = 0;
    int menuId;
    TTextWindowLink* window = nullptr;

private:
    int ReadText();
    int ReadRow(ULONG32 iid);
};

// A description of the class, a member function or a data item.
class TDescriptionPropNode : public TTextPropNode {
public:
    explicit TDescriptionPropNode(ITEMFIELD field);
    TAbsClassProperty* Create() const override { return new TDescriptionPropNode(itemId.GetField()); }

protected:
    int MyNodeSave(TAbsUpdateEngine* engine) override;
};

class THistoryPropNode : public TTextPropNode {
public:
    THistoryPropNode();
    TAbsClassProperty* Create() const override { return new THistoryPropNode; }

protected:
    int MyNodeSave(TAbsUpdateEngine* engine) override;
};

class TSampleCodePropNode : public TTextPropNode {
public:
    explicit TSampleCodePropNode(ITEMFIELD field);
    TAbsClassProperty* Create() const override { return new TSampleCodePropNode(itemId.GetField()); }

protected:
    int MyNodeSave(TAbsUpdateEngine* engine) override;
};

class TFunctionBodyPropNode : public TTextPropNode {
public:
    TFunctionBodyPropNode();
    TAbsClassProperty* Create() const override { return new TFunctionBodyPropNode; }

protected:
    int MyNodeSave(TAbsUpdateEngine* engine) override;
};

class TStaticInitializerPropNode : public TTextPropNode {
public:
    TStaticInitializerPropNode();
    TAbsClassProperty* Create() const override { return new TStaticInitializerPropNode; }

protected:
    int MyNodeSave(TAbsUpdateEngine* engine) override;
};

// One of the nine custom-code blocks, by its node type (1630-1638).
class TCustomCodePropNode : public TTextPropNode {
public:
    explicit TCustomCodePropNode(int typeId);
    TAbsClassProperty* Create() const override { return new TCustomCodePropNode(GetTypeId()); }
    // The item-id field of a block type; `ITEMFIELD_COUNT` for another type.
    static ITEMFIELD FieldOf(int typeId);

protected:
    int MyNodeSave(TAbsUpdateEngine* engine) override;
};
