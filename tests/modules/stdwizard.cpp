// A wizard module on the foundation library, for the tests of the standard
// add-in and wizard (tests/wizards). Its add-in has three wizard slots:
//   0 "Empty Class" (category "Objects"), its texts string ids of this
//     module's own string table, template "empty.dx", large icon 145 of
//     this module's icon table and no small one;
//   1 none (a null slot the host skips);
//   2 a wizard whose texts were never set.
// Every wizard shows a one-page wizard sheet of the foundation library over
// this module's own dialog table (template 9400: an edit bound to the required variable "Name" and
// a check box bound to "Inline" of type BOOL_1); both are persistent.
// `TestStdAddInSet` sets the add-in's inactive interval and what the
// wizards answer to CanRun.
#include "platform/export.h"
#include "platform/icon.h"
#include "platform/restables.h"
#include "ui/dataexchange.h"
#include "ui/propsheet.h"
#include "wizards/stdaddin.h"
#include "wizards/wizsheet.h"

namespace {

enum { IdsName = 101, IdsCategory = 102, IdsDescription = 103 };
enum { PageTemplate = 9400, IdName = 100, IdInline = 101 };
enum { IconLarge = 145 };

const TResStringEntry kStrings[] = {
    {IdsName, "Empty Class"},
    {IdsCategory, "Objects"},
    {IdsDescription, "Makes a new, empty class."},
    {0, nullptr},
};

const std::uint32_t kIcon145[] = {145, 145, 145, 145};
const TResIconEntry kIcons[] = {
    {IconLarge, 2, 2, kIcon145},
    {0, 0, 0, nullptr},
};

// clang-format off
const TResDialogItem kPageItems[] = {
    {IdName, "EDIT", RESDLG_EDITTEXT, nullptr, 7, 7, 150, 12},
    {IdInline, "BUTTON", RESDLG_CHECKBOX, "&Inline", 7, 25, 150, 10},
};
// clang-format on
const TResDialog kDialogs[] = {
    {PageTemplate, "Class", RESDLG_CHILD, 200, 60, kPageItems, std::size(kPageItems)},
    {0, nullptr, 0, 0, 0, nullptr, 0},
};

LONG32 configuredInterval = -2;
int canRunAnswer = 1;

const VARINFO kVars[] = {
    {nullptr, "Name", "NewClass", ZWIZ_VAR_PERSISTENT},
    {"BOOL_1", "Inline", nullptr, ZWIZ_VAR_PERSISTENT},
};

class TVarPage : public CZWizPropertyPage {
public:
    explicit TVarPage(CZWizPropertySheet* sheet) : CZWizPropertyPage(sheet, PageTemplate) {}

protected:
    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_Var(pDX, IdName, "Name", 1);
        DDX_Var(pDX, IdInline, "Inline");
    }
};

// The wizard's sheet of the foundation library with its one page.
class TVarSheet : public CZWizPropertySheet {
public:
    explicit TVarSheet(CZWizControlContext* controls) : CZWizPropertySheet(controls, "Test Wizard")
    {
        RegisterPage(new TVarPage(this));
    }
};

class TTestWizard : public CZrvnStdWizard {
public:
    using CZrvnStdWizard::CZrvnStdWizard;

    int CanRun(CZrvnAddInContext*) override { return canRunAnswer; }

protected:
    void GetVarInfo(const VARINFO*& table, int& count) override
    {
        table = kVars;
        count = static_cast<int>(std::size(kVars));
    }
    int DoWizardSheet(CZWizControlContext* controls) override
    {
        TVarSheet sheet(controls);
        return sheet.DoModal();
    }
};

class TTestAddIn : public CZrvnStdAddIn {
public:
    TTestAddIn()
    {
        auto* empty = new TTestWizard(this, IdsCategory, IdsName, IdsDescription, "empty.dx");
        empty->SetImageIcon(empty->MakeIconIndexHandle(IconLarge), 1);
        RegisterWizard(empty);
        RegisterWizard(nullptr);
        RegisterWizard(new TTestWizard(this));
    }
    LONG32 GetInactiveInterval() override { return configuredInterval; }
    const char* GetAddInName() override { return "stdwizard.zwz"; }
};

}  // namespace

ZRVN_STRING_TABLE(kStrings)
ZRVN_ICON_TABLE(kIcons)
ZRVN_RESOURCE_TABLE(ZrvnDialogTable, TResDialog, kDialogs)
ZRVN_STD_ADDIN_ENTRIES(TTestAddIn)

ZRVN_EXPORT void TestStdAddInSet(LONG32 interval, int canRun)
{
    configuredInterval = interval;
    canRunAnswer = canRun;
}
