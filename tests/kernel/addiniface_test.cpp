// The slot order of the interfaces that cross an add-in module's boundary:
// a module built on its own calls the host's context, and the host the
// module's add-in and wizards, by slot, so the order of the declarations is
// the contract. Read from the Itanium C++ ABI's pointers to virtual member
// functions, which hold one plus the slot's byte offset in the table.
#include "kernel/addin_iface.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

#include <gtest/gtest.h>

namespace {

template <class F> std::size_t SlotOf(F member)
{
    static_assert(sizeof(F) == 2 * sizeof(std::uintptr_t));
    std::uintptr_t raw[2];
    std::memcpy(raw, &member, sizeof raw);
    EXPECT_EQ(raw[0] % sizeof(void*), 1u) << "not a virtual slot";
    return (raw[0] - 1) / sizeof(void*);
}

TEST(AddInInterfaces, TheHostContextKeepsItsTwelveSlotsInOrder)
{
    using C = CZrvnAddInContext;
    const std::size_t slots[] = {SlotOf(&C::AddLiteral), SlotOf(&C::AddValue), SlotOf(&C::CanUpdateClass),
        SlotOf(&C::EvaluateExpression), SlotOf(&C::ExpandText), SlotOf(&C::ExpandTextInPlace), SlotOf(&C::Generate),
        SlotOf(&C::GetFrame), SlotOf(&C::GetStatusObject), SlotOf(&C::LookupValue), SlotOf(&C::ResetGenerator),
        SlotOf(&C::RunGenerator)};
    for (std::size_t i = 0; i < std::size(slots); ++i)
        EXPECT_EQ(slots[i], i) << "slot " << i + 1;
}

TEST(AddInInterfaces, TheAddInAndTheWizardKeepTheirSlots)
{
    EXPECT_EQ(SlotOf(&CZrvnAddIn::GetInactiveInterval), 0u);
    EXPECT_EQ(SlotOf(&CZrvnAddIn::GetNumWizards), 1u);
    EXPECT_EQ(SlotOf(&CZrvnAddIn::GetWizard), 2u);
    using W = CZrvnWizard;
    const std::size_t slots[] = {SlotOf(&W::CanRun), SlotOf(&W::GetCategory), SlotOf(&W::GetDescription),
        SlotOf(&W::GetDXTemplate), SlotOf(&W::GetIconIndex), SlotOf(&W::GetImageIcon), SlotOf(&W::GetName),
        SlotOf(&W::GetSplashBitmap), SlotOf(&W::IsIconIndexHandle), SlotOf(&W::MakeIconIndexHandle), SlotOf(&W::Run)};
    for (std::size_t i = 0; i < std::size(slots); ++i)
        EXPECT_EQ(slots[i], i) << "slot " << i + 1;
}

}  // namespace
