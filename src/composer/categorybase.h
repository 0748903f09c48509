// TCategoryBasePropNode: the base of the category nodes of a class tree
// ("General Information", "Base Classes", "Member Functions" ...). A
// category has no record of its own: it groups leaves, shows its type name
// alone, sorts among its siblings by its type id and is unchanged once
// loaded.
//
// A Define command given at one of its children passes up through the
// category; while it does, the category knows that child as its define
// anchor (`GetDefineAnchor`), so that a list can place the new item right
// after the item the command came from. The anchor is set only for the
// length of that call.
#pragma once

#include "composer/propnode.h"

class TCategoryBasePropNode : public TAbsClassProperty {
public:
    // `closedImage` -1 takes `openImage`.
    TCategoryBasePropNode(int typeId, int openImage, int closedImage = -1);

    void SetDefineAnchor(TAbsClassProperty* child) override { defineAnchor = child; }
    // The child whose Define command is passing through; null otherwise.
    TAbsClassProperty* GetDefineAnchor() const { return defineAnchor; }
    int CanReload() override { return GetStatus(0) == NODE_CHANGED; }
    // Deletes every item: stored ones are marked deleted, new ones go. The
    // category itself stays, unmarked; a refused confirmation deletes
    // nothing and still succeeds.
    int DoDelete(int confirm) override;
    // Destroys the children; an empty, changed or deleted category becomes
    // unchanged, an unchanged or new one stays.
    int Load() override;
    // The type id in decimal.
    String GetSortKey() override { return String(GetTypeId()); }
    // Categories stand out in the tree: the window's category (bold) font.
    int GetFont() override;
    // The category rule: a leaf of the category's kind, or a whole category
    // of its own type. A leaf is pasted in the category's paste mode; a whole
    // category merges its items, or with Shift replaces this one's.
    int CanPaste(TAbsClassProperty* scrap) override;
    int DoPaste(TAbsClassProperty* scrap) override;
    // Asks only when there is something to replace: an item that is not
    // empty or deleted.
    int ConfirmReplace() override;
    // The type name. A loaded category under an open branch also loses its
    // row while it holds no item that is neither empty nor deleted, and
    // gets it back once it holds one (not while it is being shown or
    // defined).
    String GetText() override;
    // A child's notice shows or hides the category as `GetText` does: the
    // last item deleted, or one added, changes no status the row shows.
    int Notify(TAbsClassProperty* sender, int code) override;

protected:
    int childTypeId = 0;  // the leaves' type id, 0 for several kinds
    int childImage = 0;
    int childClosedImage = -1;
    int pasteMode = PASTE_FIRST_CHILD;

private:
    void ShowWhileHolding();

    TAbsClassProperty* defineAnchor = nullptr;
};
