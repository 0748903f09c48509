// A wizard add-in for the tests, in several forms chosen at build time:
//   ADDIN_GOOD    interval -2 (the host's default); four wizard slots:
//                 0 "Alpha" (Members) with icon resources 7 and 8,
//                 1 "Beta" (Gadgets) without icons, 2 none,
//                 3 "Gamma" (Gadgets) with only a small icon of its own
//   ADDIN_NEVER   interval -1; one wizard "Alpha" (Gadgets) without icons
//   ADDIN_DENY    answers 0 to ZrvnAddInGetInterface
//   ADDIN_NOENTRY lacks ZrvnAddInGetInterface
//   ADDIN_ICONS   no add-in; only the icon resources 60 and 61
// Every icon pixel holds its icon's number, so a test can tell them apart.
// `TestAddInAnswers` sets what the wizards answer to CanRun and Run;
// `TestAddInGenerate` has every wizard's Run set a value of the host's
// dictionary and run the host's generator over a template first.
#include <cstring>
#include <string>

#include "addin_text.h"
#include "kernel/addin_iface.h"
#include "platform/export.h"


namespace {

const std::uint32_t kIcon7[] = {7, 7, 7, 7};
const std::uint32_t kIcon8[] = {8};
const std::uint32_t kIcon60[] = {60, 60, 60, 60};
const std::uint32_t kIcon61[] = {61};
const std::uint32_t kOwnIcon[] = {99};

const TResIconEntry kIcons[] = {
#ifdef ADDIN_ICONS
    {60, 2, 2, kIcon60},
    {61, 1, 1, kIcon61},
#else
    {7, 2, 2, kIcon7},
    {8, 1, 1, kIcon8},
#endif
    {0, 0, 0, nullptr},
};

}  // namespace

ZRVN_ICON_TABLE(kIcons)

#ifndef ADDIN_ICONS

namespace {

// When set, the add-in gives no wizard objects (a module that changed its
// mind after the list was built).
int dropWizards = 0;
// What every wizard answers to CanRun and Run, and how often it ran.
int canRunAnswer = 1;
int runAnswer = 1;
int runs = 0;
// What a cancelled wizard answers (IDCANCEL of the user-interface layer,
// which this module does not link).
constexpr int kRunCancelled = 2;
// The template that Run expands through the host (none when empty), and the
// dictionary value set before.
std::string runTemplate;
std::string valueName;
std::string valueText;
// What the host answered to CanUpdateClass in the last Run (-1: no run yet).
int lastCanUpdate = -1;

int CopyText(const char* text, char* buffer, int size)
{
    return CopyAddInText(text, buffer, size);
}

class TestWizard : public CZrvnWizard {
public:
    TestWizard(const char* name, const char* category, HICON large, HICON small)
        : name(name), category(category), large(large), small(small)
    {}

    int CanRun(CZrvnAddInContext*) override { return canRunAnswer; }
    int GetCategory(char* buffer, int size) override { return CopyText(category, buffer, size); }
    int GetDescription(char* buffer, int size) override { return CopyText("A test wizard.", buffer, size); }
    const char* GetDXTemplate() override { return nullptr; }
    HICON GetImageIcon(int wantLarge) override { return wantLarge ? large : small; }
    int GetName(char* buffer, int size) override { return CopyText(name, buffer, size); }
    HBITMAP GetSplashBitmap() override { return nullptr; }
    int Run(CZrvnAddInContext* context) override
    {
        ++runs;
        lastCanUpdate = context != nullptr ? context->CanUpdateClass() : -1;
        if (!runTemplate.empty() && context != nullptr) {
            context->AddValue(valueName.c_str(), valueText.c_str());
            if (!context->RunGenerator(runTemplate.c_str(), nullptr))
                return kRunCancelled;
        }
        return runAnswer;
    }

private:
    const char* name;
    const char* category;
    HICON large;
    HICON small;
};

class TestAddIn final : public CZrvnAddIn {
public:
#if defined(ADDIN_GOOD)
    TestAddIn()
        : alpha("Alpha", "Members", CZrvnWizard::MakeIndexHandle(7), CZrvnWizard::MakeIndexHandle(8)),
          beta("Beta", "Gadgets", nullptr, nullptr),
          gamma("Gamma", "Gadgets", nullptr, platform::CreateIcon(1, 1, kOwnIcon))
    {}
    ~TestAddIn()
    {
        platform::DestroyIcon(gamma.GetImageIcon(0));
    }
    LONG32 GetInactiveInterval() override
    {
        return -2;
    }
    int GetNumWizards() override
    {
        return 4;
    }
    CZrvnWizard* GetWizard(int index) override
    {
        if (dropWizards)
            return nullptr;
        switch (index) {
        case 0:
            return &alpha;
        case 1:
            return &beta;
        case 3:
            return &gamma;
        default:
            return nullptr;
        }
    }

private:
    TestWizard alpha, beta, gamma;
#else
    TestAddIn() : alpha("Alpha", "Gadgets", nullptr, nullptr) {}
    LONG32 GetInactiveInterval() override
    {
        return -1;
    }
    int GetNumWizards() override
    {
        return 1;
    }
    CZrvnWizard* GetWizard(int index) override
    {
        return index == 0 && !dropWizards ? &alpha : nullptr;
    }

private:
    TestWizard alpha;
#endif
};

TestAddIn* theAddIn = nullptr;

// Frees the add-in object when the module is unloaded.
struct Cleanup {
    ~Cleanup() { delete theAddIn; }
} cleanup;

}  // namespace

#ifndef ADDIN_NOENTRY
ZRVN_EXPORT int ZrvnAddInGetInterface(CZrvnAddIn** addIn)
{
#ifdef ADDIN_DENY
    (void)addIn;
    return 0;
#else
    if (theAddIn == nullptr)
        theAddIn = new TestAddIn;
    *addIn = theAddIn;
    return 1;
#endif
}
#endif

ZRVN_EXPORT int ZrvnAddInReleaseInterface(CZrvnAddIn*)
{
    return 1;
}

ZRVN_EXPORT void TestAddInDropWizards(int on)
{
    dropWizards = on;
}

// Sets what the wizards answer to CanRun and Run; the number of runs so far.
ZRVN_EXPORT int TestAddInAnswers(int canRun, int run)
{
    canRunAnswer = canRun;
    runAnswer = run;
    return runs;
}

// Every wizard's Run sets `name` to `value` in the host's dictionary and runs
// the host's generator over `dxTemplate` (null or empty: Run does neither);
// a failed run answers as a cancelled wizard.
ZRVN_EXPORT void TestAddInGenerate(const char* dxTemplate, const char* name, const char* value)
{
    runTemplate = dxTemplate != nullptr ? dxTemplate : "";
    valueName = name != nullptr ? name : "";
    valueText = value != nullptr ? value : "";
}

// What the host answered to CanUpdateClass in the last Run; -1 before any.
ZRVN_EXPORT int TestAddInCanUpdate()
{
    return lastCanUpdate;
}

#endif  // ADDIN_ICONS
