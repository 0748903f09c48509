// The node clipboard: ten slots, each owning one copied property-node branch.
//
// Cut and Copy put a copy of a branch into the current slot; Paste inserts a
// copy of the slot's branch, so the clipboard keeps its own and the same
// branch can be pasted again. The frame owns the one store of the program
// (`TComposerServices::GetScrapHeap`). A node put into a slot is the store's:
// it is deleted when the slot is cleared or overwritten, or when the store
// goes. The current slot is 0 and nothing changes it. It does not use the
// desktop's clipboard.
#pragma once

class TAbsClassProperty;

class TScrapHeap {
public:
    static constexpr int kSlots = 10;

    TScrapHeap() = default;
    TScrapHeap(const TScrapHeap&) = delete;
    TScrapHeap& operator=(const TScrapHeap&) = delete;
    virtual ~TScrapHeap();

    // The slot's node; null for an empty slot or a number outside 0..9.
    TAbsClassProperty* Get(int slot) const;
    TAbsClassProperty* GetCurrent() const { return Get(currentSlot); }
    // Deletes the slot's node and takes `node` over; a slot outside 0..9 does
    // nothing and does not take the node.
    void Set(TAbsClassProperty* node, int slot);
    void Put(TAbsClassProperty* node) { Set(node, currentSlot); }
    // Deletes the slot's node, if any.
    void Clear(int slot);
    void ClearAll();
    int GetCurrentSlot() const { return currentSlot; }

private:
    static bool Valid(int slot) { return slot >= 0 && slot < kSlots; }

    int currentSlot = 0;
    TAbsClassProperty* slots[kSlots] = {};
};
