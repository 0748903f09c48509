// Wizard add-ins for the tests that misbehave at their boundary, one form per
// build (BAD_THROW names the call that throws a std::runtime_error whose text
// is the call's name; BAD_NULLSLOT hands out a wizard whose table of virtual
// operations has a null slot). Otherwise each holds one wizard "Bad" in the
// "Members" category that may run and answers a cancelled run.
#include <cstring>
#include <stdexcept>

#include "addin_text.h"
#include "kernel/addin_iface.h"
#include "platform/export.h"

#ifndef BAD_THROW
#define BAD_THROW ""
#endif

namespace {

// What a cancelled wizard answers (IDCANCEL of the user-interface layer).
constexpr int kRunCancelled = 2;

void MayThrow(const char* call)
{
    if (std::strcmp(BAD_THROW, call) == 0)
        throw std::runtime_error(call);
}

int CopyText(const char* text, char* buffer, int size)
{
    return CopyAddInText(text, buffer, size);
}

class BadWizard : public CZrvnWizard {
public:
    int CanRun(CZrvnAddInContext*) override
    {
        MayThrow("CanRun");
        return 1;
    }
    int GetCategory(char* buffer, int size) override
    {
        MayThrow("GetCategory");
        return CopyText("Members", buffer, size);
    }
    int GetDescription(char* buffer, int size) override
    {
        MayThrow("GetDescription");
        return CopyText("A wizard that fails.", buffer, size);
    }
    const char* GetDXTemplate() override { return nullptr; }
    HICON GetImageIcon(int) override
    {
        MayThrow("GetImageIcon");
        return nullptr;
    }
    int GetName(char* buffer, int size) override
    {
        MayThrow("GetName");
        return CopyText("Bad", buffer, size);
    }
    HBITMAP GetSplashBitmap() override { return nullptr; }
    int Run(CZrvnAddInContext*) override
    {
        MayThrow("Run");
        return kRunCancelled;
    }
};

#ifdef BAD_NULLSLOT
// A copy of the wizard's table with the slot of GetSplashBitmap (the eighth)
// cleared.
const void* nullSlotTable[11];
#endif

class BadAddIn final : public CZrvnAddIn {
public:
    BadAddIn()
    {
#ifdef BAD_NULLSLOT
        auto* table = *reinterpret_cast<const void* const**>(&wizard);
        for (int i = 0; i < 11; ++i)
            nullSlotTable[i] = table[i];
        nullSlotTable[7] = nullptr;
        *reinterpret_cast<const void**>(&wizard) = nullSlotTable;
#endif
    }
    LONG32 GetInactiveInterval() override
    {
        MayThrow("GetInactiveInterval");
        return -2;
    }
    int GetNumWizards() override
    {
        MayThrow("GetNumWizards");
        return 1;
    }
    CZrvnWizard* GetWizard(int index) override
    {
        MayThrow("GetWizard");
        return index == 0 ? &wizard : nullptr;
    }

private:
    BadWizard wizard;
};

BadAddIn* theAddIn = nullptr;

struct Cleanup {
    ~Cleanup() { delete theAddIn; }
} cleanup;

}  // namespace

ZRVN_EXPORT int ZrvnAddInGetInterface(CZrvnAddIn** addIn)
{
    MayThrow("ZrvnAddInGetInterface");
    if (theAddIn == nullptr)
        theAddIn = new BadAddIn;
    *addIn = theAddIn;
    return 1;
}

ZRVN_EXPORT int ZrvnAddInReleaseInterface(CZrvnAddIn*)
{
    MayThrow("ZrvnAddInReleaseInterface");
    return 1;
}
