// The node clipboard's slots.
#include "composer/scrapheap.h"

#include "composer/propnode.h"

TScrapHeap::~TScrapHeap()
{
    ClearAll();
}

TAbsClassProperty* TScrapHeap::Get(int slot) const
{
    return Valid(slot) ? slots[slot] : nullptr;
}

void TScrapHeap::Set(TAbsClassProperty* node, int slot)
{
    if (!Valid(slot))
        return;
    Clear(slot);
    slots[slot] = node;
}

void TScrapHeap::Clear(int slot)
{
    if (!Valid(slot))
        return;
    // The slot is emptied before the delete, so anything that asks the store for this slot while
    // the node is being destroyed gets null, not a half-destroyed node.
    TAbsClassProperty* node = slots[slot];
    slots[slot] = nullptr;
    delete node;
}

void TScrapHeap::ClearAll()
{
    for (int slot = 0; slot < kSlots; ++slot)
        Clear(slot);
}
