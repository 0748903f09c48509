/*
 * Shows the version strings of the suite's files, one tab for each file. The sheet's constructor
 * turns a bit mask into file names, found through the running program, a loaded subsystem or the
 * system directory, and makes a page of each. A page's constructor keeps just the name; the
 * version block is opened when the page's dialog is initialised, which fills the fixed fields and
 * the list and then selects an entry. After that each change of selection looks the value up again
 * in the same `info`, by the text of the entry.
 */
#include "appframe/sheets/versionsheet.h"

#include <climits>
#include <cstring>
#include <string>

#include "kernel/pathname.h"
#include "kernel/profile.h"
#include "kernel/subsystem.h"
#include "kernel/system.h"
#include "platform/ascii.h"
#include "platform/resmodule.h"
#include "ui/listbox.h"

namespace {

constexpr int kVersionPageDialog = 107;

// The names of the list, in the order they are offered.
constexpr const char* kListNames[] = {"Comments", "Company Name", "Legal Trademarks", "Private Build", "Product Name",
    "Product Version", "Special Build", "Internal Name"};

// The captions of the tabs (strings of the user-interface library).
enum : int {
    IdsApplication = 380,
    IdsEditor = 381,
    IdsUserName = 382,
    IdsVCS = 383,
    IdsResources = 384,
    IdsProfileMap = 385,
    IdsMessages = 386,
    IdsSystem = 387,
    IdsServices = 388,
    IdsDatabase = 389,
};

// The suite's own libraries in the system directory.
constexpr const char* kSystemLibrary = "libzrvnsys.so";
constexpr const char* kServicesLibrary = "libzrvnapp.so";
constexpr const char* kDatabaseLibrary = "libZrvnDao.so";

// Null when the control is missing or is not a list box, so callers test the result before using
// it.
CListBox* ListOf(const CDialog& page)
{
    return dynamic_cast<CListBox*>(page.GetDlgItem(TVersionInfoPage::IdNames));
}

// The text of entry `index` of `list`.
std::string EntryText(const CListBox& list, int index)
{
    std::string text;
    list.GetText(index, text);
    return text;
}

}  // namespace

std::string RunningProgramFile()
{
    char file[PATH_MAX];
    // A null name stands for the program itself. The returned length ends the string, not a
    // terminator in the buffer.
    int length = platform::GetModuleFileName(platform::GetModuleHandle(nullptr), file, sizeof file);
    return std::string(file, static_cast<std::size_t>(length));
}

// --- TVersionInfoPage --------------------------------------------------------------

BEGIN_MESSAGE_MAP(TVersionInfoPage, TPropertyPage)
ON_LBN_SELCHANGE(TVersionInfoPage::IdNames, OnLbnSelChange)
END_MESSAGE_MAP()

TVersionInfoPage::TVersionInfoPage(TPropertySheet* sheet, const char* file, UINT captionId)
    : TPropertyPage(sheet, kVersionPageDialog, captionId), fileName(file ? file : "")
{}

BOOL TVersionInfoPage::OnInitDialog()
{
    TPropertyPage::OnInitDialog();
    // Set before the file is opened, so the name shows even when Open fails and the other fields
    // are left alone.
    SetDlgItemText(IdFileName, fileName.c_str());
    if (!info.Open(fileName.c_str())) {
        if (TSystem* system = GetSystem())
            system->InfoMsg(info);
        return TRUE;
    }
    SetDlgItemText(IdFileVersion, info.GetString("FileVersion"));
    SetDlgItemText(IdDescription, info.GetString("FileDescription"));
    SetDlgItemText(IdCopyright, info.GetString("LegalCopyright"));
    for (const char* name : kListNames)
        AddListItem(name);
    if (CListBox* list = ListOf(*this); list != nullptr && list->GetCount() > 0) {
        // The list is sorted and holds just the names that have a value, so the company entry has
        // no fixed index and is searched for by text. Without one the first entry is selected.
        int company = 0;
        while (company < list->GetCount() && EntryText(*list, company) != "Company Name")
            ++company;
        list->SetCurSel(company < list->GetCount() ? company : 0);
    }
    // Selecting from code sends no LBN_SELCHANGE, so the value field must be filled here. With an
    // empty list this clears it.
    SetValue();
    return TRUE;
}

void TVersionInfoPage::AddListItem(const char* name)
{
    CListBox* list = ListOf(*this);
    // Tests the first character, so GetString must give a string, not null, for a name the file
    // lacks.
    if (list == nullptr || *info.GetString(name) == '\0')
        return;
    // The list is sorted by the suite's one name order.
    int at = 0;
    // Stops at the first entry that does not sort before `name`. InsertString does no sorting of
    // its own, so this search alone keeps the order.
    while (at < list->GetCount() && SceCompareNames(EntryText(*list, at).c_str(), name) < 0)
        ++at;
    list->InsertString(at, name);
}

void TVersionInfoPage::OnLbnSelChange()
{
    SetValue();
}

void TVersionInfoPage::SetValue()
{
    CListBox* list = ListOf(*this);
    int selected = list != nullptr ? list->GetCurSel() : LB_ERR;
    if (selected == LB_ERR) {
        SetDlgItemText(IdValue, "");
        return;
    }
    SetDlgItemText(IdValue, ShownValue(info.GetString(EntryText(*list, selected).c_str())).c_str());
}

String TVersionInfoPage::ShownValue(const char* value)
{
    // Null is shown as empty text. With the limit of 150, a value of 200 characters that ends in
    // '$' and has its first CR at index 60 shows its first 60 characters; one of exactly 150
    // characters, or one without a CR, is shown whole.
    String shown = value ? value : "";
    int length = shown.Length();
    if (length > kLongValue && shown.c_str()[length - 1] == '$') {
        const char* cr = std::strchr(shown.c_str(), '\r');
        if (cr != nullptr)
            shown.Left(static_cast<unsigned>(cr - shown.c_str()));
    }
    return shown;
}

// --- TVersionInfoPropertySheet -------------------------------------------------------

TVersionInfoPropertySheet::TVersionInfoPropertySheet(CWnd* parent, TSystem* system, int tabs)
    : TPropertySheet(parent, system, "Version Information", 0)
{
    AddTabs(tabs);
}

void TVersionInfoPropertySheet::AddTab(const char* file, int captionId)
{
    RegisterPage(new TVersionInfoPage(this, file, static_cast<UINT>(captionId)));
}

void TVersionInfoPropertySheet::AddTab(TSubSystem* subsystem, int captionId)
{
    // Null means the subsystem was not obtained; the message is then taken from the system object,
    // as there is no subsystem to ask.
    if (subsystem == nullptr) {
        if (TSystem* system = GetSystem())
            system->InfoMsg(*system);
        return;
    }
    char name[SCE_MAX_PATH + 1] = "";
    if (subsystem->GetName(name, sizeof name))
        AddTab(name, captionId);
}

void TVersionInfoPropertySheet::AddSystemFileTab(const char* name, int captionId)
{
    TPathname file;
    TSystem* system = GetSystem();
    // Each step needs the one before it. A failure here adds no tab and shows no message, unlike a
    // missing subsystem.
    if (system == nullptr || !system->GetSystemDir(file) || !file.AddFile(name))
        return;
    AddTab(file.Path(), captionId);
}

void TVersionInfoPropertySheet::AddTabs(int tabs)
{
    TSystem* system = GetSystem();
    // Needs no system, so this tab is added even when the sheet has none. The order of these tests
    // is the order of the tabs, whatever the bit values are.
    if (tabs & VERTAB_APPLICATION)
        AddTab(RunningProgramFile().c_str(), IdsApplication);
    if (system == nullptr)
        return;
    if (tabs & VERTAB_EDITOR)
        AddTab(system->GetEditorSubSystem(1), IdsEditor);
    if (tabs & VERTAB_USERNAME)
        AddTab(system->GetUsernameSubSystem(1), IdsUserName);
    if (tabs & VERTAB_RESOURCES)
        AddTab(system->GetUIResourceSubSystem(1), IdsResources);
    if (tabs & VERTAB_VCS)
        AddTab(system->GetVCSSubSystem(1), IdsVCS);
    if (tabs & VERTAB_MESSAGES)
        AddTab(system->GetESPSubSystem(1), IdsMessages);
    if (tabs & VERTAB_PROFILEMAP) {
        TProfile* profile = system->GetUserProfile(1);
        // The conditional has the type TSubSystem*, so the subsystem overload is chosen even for
        // null. A missing profile, or a map that is not a subsystem, therefore ends in its
        // message.
        AddTab(profile != nullptr ? dynamic_cast<TSubSystem*>(profile->GetMap()) : nullptr, IdsProfileMap);
    }
    if (tabs & VERTAB_SYSTEM)
        AddSystemFileTab(kSystemLibrary, IdsSystem);
    if (tabs & VERTAB_SERVICES)
        AddSystemFileTab(kServicesLibrary, IdsServices);
    if (tabs & VERTAB_DATABASE)
        AddSystemFileTab(kDatabaseLibrary, IdsDatabase);
}
