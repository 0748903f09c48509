// The General pages of the data kinds and the MFC pages of members
// (composer/datapages.h).
#include "composer/datapages.h"

#include <cstring>

#include "appframe/dialogs/ddx.h"
#include "appframe/dialogs/filedialogs.h"
#include "composer/composerids.h"
#include "composer/messagedialogs.h"
#include "composer/pageids.h"
#include "composer/propnode.h"
#include "composer/treehost.h"
#include "kernel/mapentry.h"
#include "kernel/msgdb.h"
#include "kernel/pathname.h"
#include "kernel/status.h"
#include "kernel/system.h"
#include "model/itemrecords.h"

namespace {

// Template numbers that the page constructors hand to their base class; each must match a dialog
// resource of the program.
enum {
    IDD_PAGE_INCLUDE_FILE = 201,
    IDD_PAGE_MEMBER_DATA = 206,
    IDD_PAGE_BASE_CLASS = 207,
    IDD_PAGE_GLOBAL_DATA = 208,
    IDD_PAGE_FUNCTION_MFC = 214,
    IDD_PAGE_DATA_MFC = 215,
    IDD_PAGE_INITIALIZER_OVERRIDE = 230,
    IDD_PAGE_MESSAGE = 231,
};
// Control ids mean something only within one template. Number 100 is the browse button here but
// the static check box on the member data page, and 101 is in turn the wizard button, the virtual
// check box, the style combo box and the first access button.
enum { IDC_NAME = 198, IDC_BROWSE = 100, IDC_PARAMETER_WIZARD = 101 };
// The string of the include browser's title and its filter.
enum { IDS_SELECT_INCLUDE_FILE = 58, IDS_INCLUDE_FILTER = 324 };

// What the next new include file starts with: the settings the last new one
// was saved with in this run.
struct TIncludeDefaults {
    int conditional = COND_DEFAULT;
    int delimiters = DELIMSTYLE_LOCAL;
    int pathFormat = PATHFMT_FILE_NAME;
};
// One copy for the whole process, shared by the include pages. Saving a new include overwrites it
// and ResetRemembered puts the initial values back; editing an existing include leaves it alone.
TIncludeDefaults rememberedInclude;

// The cast is unchecked, so `Record` has to be the record class of the node kind the page was made
// for. The result is null when the node has no data record, and callers test for that before they
// read or write.
template <class Record> Record* RecordOf(TAbsClassPropertyPage& page)
{
    return static_cast<Record*>(page.GetNode()->GetDataRecord(0));
}

// Null when the node's tree has no host window or the host has no services. Otherwise the call may
// load the message data files, because Messages() loads them on first use.
TMessageDatabase* MessagesOf(TAbsClassProperty* node)
{
    TClassTreeHost* host = node->GetClassTreeWindow();
    TComposerServices* services = host != nullptr ? host->GetServices() : nullptr;
    return services != nullptr ? &services->Messages() : nullptr;
}

// A null window counts as empty text, so callers need no test of their own for a missing control.
String WindowText(CWnd* window)
{
    return String(window != nullptr ? window->GetWindowText().c_str() : "");
}

// A radio group exchanged only when one of its buttons is set, so that a
// stored value the group cannot show survives an OK that changed nothing.
template <class Enum> void ExchangeShownRadio(CDataExchange* pDX, CDialog& page, int firstId, int count, Enum& value)
{
    // Loading always goes on to DDX_Radio; the check concerns saving alone. With `firstId` 130 and
    // `count` 3 the buttons 130, 131 and 132 are looked at, and if none is set `value` keeps what
    // the constructor read from the record. `count` must therefore cover the whole group.
    if (pDX->m_bSaveAndValidate) {
        bool shown = false;
        for (int i = 0; i < count; ++i)
            shown = shown || DlgGetCheck(page, firstId + i) != 0;
        if (!shown)
            return;
    }
    DDX_Radio(pDX, firstId, value);
}

}  // namespace

// ---------------------------------------------------------------- base class

BEGIN_MESSAGE_MAP(TBaseClassPropGeneralPage, TDataPropGeneralPage)
ON_BN_CLICKED(IDC_BROWSE, OnBrowse)
END_MESSAGE_MAP()

TBaseClassPropGeneralPage::TBaseClassPropGeneralPage(TAbsClassPropertyDialog* dialog)
    : TDataPropGeneralPage(dialog, IDD_PAGE_BASE_CLASS)
{
    normalize = 1;
    // Without a record the page shows the member defaults, private and not virtual.
    if (auto* record = RecordOf<TBaseClassRecord>(*this)) {
        access = record->Access();
        isVirtual = record->Virtual();
    }
}

// Without a host, services or picker the button does nothing, and a picker answering 0 leaves the
// name as it was. A chosen class goes into the edit control alone; the record is not touched here.
void TBaseClassPropGeneralPage::OnBrowse()
{
    TClassTreeHost* host = GetNode()->GetClassTreeWindow();
    TComposerServices* services = host != nullptr ? host->GetServices() : nullptr;
    String name;
    if (services != nullptr && services->GetClassPicker() && services->GetClassPicker()(this, name))
        SetDlgItemText(IDC_NAME, name.c_str());
}

void TBaseClassPropGeneralPage::DoDataExchange(CDataExchange* pDX)
{
    // The base class exchanges the name and comment first. After that the two fields move between
    // controls and members in either direction, while the record is written on saving alone, so a
    // cancelled dialog leaves it unchanged.
    TDataPropGeneralPage::DoDataExchange(pDX);
    DDX_Radio(pDX, 102, access);
    DDX_Check(pDX, 101, isVirtual);
    auto* record = RecordOf<TBaseClassRecord>(*this);
    if (!pDX->m_bSaveAndValidate || record == nullptr)
        return;
    record->Access(access);
    record->Virtual(isVirtual);
}

// -------------------------------------------------------------- include file

BEGIN_MESSAGE_MAP(TIncludeFilePropGeneralPage, TDataPropGeneralPage)
ON_CONTROL_RANGE(BN_CLICKED, 102, 104, OnDelimiters)
ON_BN_CLICKED(IDC_BROWSE, OnBrowse)
END_MESSAGE_MAP()

TIncludeFilePropGeneralPage::TIncludeFilePropGeneralPage(TAbsClassPropertyDialog* dialog)
    : TDataPropGeneralPage(dialog, IDD_PAGE_INCLUDE_FILE)
{
    auto* record = RecordOf<TIncludeFileRecord>(*this);
    // A new node's record holds no choice of the user yet, so the remembered settings take its
    // place.
    if (GetNode()->GetOwnStatus() == NODE_NEW || record == nullptr) {
        conditional = rememberedInclude.conditional;
        delimiters = rememberedInclude.delimiters;
        pathFormat = rememberedInclude.pathFormat;
        return;
    }
    conditional = record->Conditional();
    delimiters = record->IncDelimStyle();
    // An existing include starts as "as given", so that an OK without a change of format does not
    // rewrite the stored name.
    pathFormat = PATHFMT_AS_GIVEN;
}

void TIncludeFilePropGeneralPage::ResetRemembered()
{
    rememberedInclude = TIncludeDefaults();
}

BOOL TIncludeFilePropGeneralPage::OnInitDialog()
{
    TDataPropGeneralPage::OnInitDialog();
    // Runs after the base initialisation because it reads the state of button 104, which must
    // exist and be set by then.
    EnableStyle();
    return TRUE;
}

void TIncludeFilePropGeneralPage::EnableStyle()
{
    // Controls 101 and 108 are usable only while delimiter button 104 is off and the page can be
    // edited. The state is read from the button and not from `delimiters`, which still holds the
    // old value until the page is saved.
    const int on = !IsReadOnly() && !GetDlgItemCheck(104);
    EnableChild(101, on);
    EnableChild(108, on);
}

// Serves buttons 102 to 104. The id is not needed, since EnableStyle looks at button 104 itself.
void TIncludeFilePropGeneralPage::OnDelimiters(UINT)
{
    EnableStyle();
}

// The name control is handed to the file dialog, so the result of DoModal is not needed here.
void TIncludeFilePropGeneralPage::OnBrowse()
{
    TFileBrowseDialog browse(this, nullptr, IDS_SELECT_INCLUDE_FILE, IDS_INCLUDE_FILTER, 0, GetDlgItem(IDC_NAME), 1);
    browse.DoModal();
}

void TIncludeFilePropGeneralPage::DoDataExchange(CDataExchange* pDX)
{
    TDataPropGeneralPage::DoDataExchange(pDX);
    // The members are plain ints while the exchange functions work on enum types, hence the typed
    // copies. They go back into the members below, on saving and with a record present.
    auto style = static_cast<CONDSTYLE>(conditional);
    DDX_CBEnum(pDX, 101, style, GetUserProfile());
    auto delim = static_cast<INCDELIMSTYLE>(delimiters);
    DDX_Radio(pDX, 102, delim);
    auto format = static_cast<PATHFMT>(pathFormat);
    DDX_Radio(pDX, 105, format);
    auto* record = RecordOf<TIncludeFileRecord>(*this);
    if (!pDX->m_bSaveAndValidate || record == nullptr)
        return;
    conditional = style;
    delimiters = delim;
    pathFormat = format;
    record->Conditional(style);
    record->IncDelimStyle(delim);
    // Works on the name the record holds after the base exchange. "As given" and an empty name are
    // left alone. For the full path the name changes only if Fullpath() succeeds, so a path that
    // cannot be resolved stays as typed; the remaining format keeps just the File() part.
    if (format != PATHFMT_AS_GIVEN && record->szName[0] != '\0') {
        TPathname path(record->szName);
        if (format == PATHFMT_FULL_PATH) {
            if (path.Fullpath())
                record->Name(static_cast<const char*>(path));
        } else {
            record->Name(path.File());
        }
    }
    // Reached on saving alone, because loading returned above. The next new include of this run
    // then opens with these three settings.
    if (GetNode()->GetOwnStatus() == NODE_NEW)
        rememberedInclude = {conditional, delimiters, pathFormat};
}

// ---------------------------------------------------------------- member data

TMemberDataPropGeneralPage::TMemberDataPropGeneralPage(TAbsClassPropertyDialog* dialog)
    : TDataPropGeneralPage(
          dialog, dialog->GetNode()->GetTypeId() == NODETYPE_GLOBAL_DATA ? IDD_PAGE_GLOBAL_DATA : IDD_PAGE_MEMBER_DATA)
{
    // One class serves both member and global data; the constructor picked the template by node
    // type. Without a record the defaults stay: private, not static, no C linkage.
    if (auto* record = RecordOf<TMemberDataRecord>(*this)) {
        access = record->Access();
        isStatic = record->Static();
        externC = record->ExternC();
    }
}

void TMemberDataPropGeneralPage::DoDataExchange(CDataExchange* pDX)
{
    TDataPropGeneralPage::DoDataExchange(pDX);
    // The two templates differ in one setting: global data has the C linkage box 109, member data
    // the access buttons from 101. Saving writes back just the setting the template shows, so the
    // other one keeps its value in the record.
    const bool global = GetNode()->GetTypeId() == NODETYPE_GLOBAL_DATA;
    if (global)
        DDX_Check(pDX, 109, externC);
    else
        DDX_Radio(pDX, 101, access);
    DDX_Check(pDX, 100, isStatic);
    auto* record = RecordOf<TMemberDataRecord>(*this);
    if (!pDX->m_bSaveAndValidate || record == nullptr)
        return;
    if (global)
        record->ExternC(externC);
    else
        record->Access(access);
    record->Static(isStatic);
}

// ------------------------------------------------------ initializer override

BEGIN_MESSAGE_MAP(TInitializerOverridePropGeneralPage, TDataPropGeneralPage)
ON_BN_CLICKED(IDC_BROWSE, OnBrowse)
END_MESSAGE_MAP()

TInitializerOverridePropGeneralPage::TInitializerOverridePropGeneralPage(TAbsClassPropertyDialog* dialog)
    : TDataPropGeneralPage(dialog, IDD_PAGE_INITIALIZER_OVERRIDE)
{
    normalize = 1;
}

void TInitializerOverridePropGeneralPage::OnBrowse()
{
    // Only the first selected entry is taken, since the name field holds one. Cancelling or
    // selecting nothing leaves the name alone.
    TInitializerOverrideBrowser browser(this, GetNode(), 0);
    if (browser.DoModal() == IDOK && browser.GetSelCount() > 0)
        SetDlgItemText(IDC_NAME, browser.GetSelection(0));
}

// --------------------------------------------------------- message-map entry

BEGIN_MESSAGE_MAP(TMessagePropGeneralPage, TDataPropGeneralPage)
ON_BN_CLICKED(IDC_BROWSE, OnBrowse)
ON_BN_CLICKED(IDC_PARAMETER_WIZARD, OnWizard)
ON_CBN_SELCHANGE(IDC_NAME, OnEntryChanged)
ON_CBN_EDITCHANGE(IDC_NAME, OnEntryChanged)
ON_CONTROL(CBN_CLOSEUP, IDC_NAME, OnEntryChanged)
ON_MESSAGE(WM_PAGE_UPDATE_SAMPLE, OnCheckEntry)
END_MESSAGE_MAP()

TMessagePropGeneralPage::TMessagePropGeneralPage(TAbsClassPropertyDialog* dialog)
    : TDataPropGeneralPage(dialog, IDD_PAGE_MESSAGE)
{}

BOOL TMessagePropGeneralPage::OnInitDialog()
{
    TDataPropGeneralPage::OnInitDialog();
    // Set after the base initialisation, so that change notifications sent while the controls are
    // being filled post no checks. The one check posted below covers the initial text.
    initialised = 1;
    PostMessage(WM_PAGE_UPDATE_SAMPLE, 0, 0);
    return TRUE;
}

String TMessagePropGeneralPage::CurrentEntry() const
{
    return WindowText(GetDlgItem(IDC_NAME));
}

// The check is posted and not called directly because at CBN_SELCHANGE the combo box's edit text
// is still the old one. By the time the posted message is handled, CurrentEntry reads the new
// text.
void TMessagePropGeneralPage::OnEntryChanged()
{
    if (initialised)
        PostMessage(WM_PAGE_UPDATE_SAMPLE, 0, 0);
}

// The wizard button is offered only while the entry's macro is known.
LRESULT TMessagePropGeneralPage::OnCheckEntry(WPARAM, LPARAM)
{
    TMessageDatabase* messages = MessagesOf(GetNode());
    const String entry = CurrentEntry();
    // The null second argument asks whether a prototype exists without fetching it. An empty entry
    // or a missing database counts as unknown, which disables the button.
    const int known =
        messages != nullptr && entry.c_str()[0] != '\0' && messages->FindPrototype(entry.c_str(), nullptr);
    EnableChild(IDC_PARAMETER_WIZARD, known && !IsReadOnly());
    return 0;
}

void TMessagePropGeneralPage::DoDataExchange(CDataExchange* pDX)
{
    // The entry is parsed before the base exchange, so a malformed macro is reported before the
    // page's values are taken over. PrepareCtrl comes first to tie the failure to the name
    // control. An empty entry skips the parse and is left to the base class.
    if (pDX->m_bSaveAndValidate) {
        pDX->PrepareCtrl(IDC_NAME);
        const String entry = CurrentEntry();
        TMapEntryArgv parsed;
        if (entry.c_str()[0] != '\0' && !parsed.Parse(entry.c_str(), 1)) {
            TDataExchange dx(pDX, GetSystem());
            ESP status;
            status.Fail(ESP_INVALID_MESSAGE_PROTOTYPE, entry.c_str());
            dx.Fail(status);
        }
    }
    TDataPropGeneralPage::DoDataExchange(pDX);
}

// The browser opens even without a database, but then its choice is dropped. A prototype whose
// Argc() is above 1 goes through the wizard so that its arguments can be filled in; any other is
// put into the name field as Format() writes it.
void TMessagePropGeneralPage::OnBrowse()
{
    TMessageDatabase* messages = MessagesOf(GetNode());
    TMessageBrowser browser(this, GetSystem(), messages, 0);
    if (browser.DoModal() != IDOK || browser.GetSelCount() == 0 || messages == nullptr)
        return;
    String prototype;
    if (!messages->FindPrototype(browser.GetSelection(0), &prototype))
        return;
    TMapEntryArgv parsed;
    parsed.Parse(prototype.c_str(), 1);
    if (parsed.Argc() > 1)
        RunWizard(prototype.c_str());
    else
        SetDlgItemText(IDC_NAME, parsed.Format().c_str());
}

void TMessagePropGeneralPage::OnWizard()
{
    TMessageDatabase* messages = MessagesOf(GetNode());
    String prototype;
    // The lookup is repeated because the button's state is updated by a posted message and may lag
    // behind the text.
    if (messages != nullptr && messages->FindPrototype(CurrentEntry().c_str(), &prototype))
        RunWizard(prototype.c_str());
}

void TMessagePropGeneralPage::RunWizard(const char* prototype)
{
    TMessageWizardDialog wizard(this, GetSystem());
    wizard.prototype = prototype;
    wizard.entry = CurrentEntry();
    // After browsing, the current entry may belong to another macro than `prototype`. The wizard
    // therefore also gets the prototype that the entry itself matches; if there is none,
    // `entryPrototype` stays as the wizard set it up.
    if (TMessageDatabase* messages = MessagesOf(GetNode())) {
        String own;
        if (messages->FindPrototype(wizard.entry.c_str(), &own))
            wizard.entryPrototype = own;
    }
    if (wizard.DoModal() == IDOK)
        SetDlgItemText(IDC_NAME, wizard.entry.c_str());
}

// ---------------------------------------------------------------- MFC pages

TFunctionBasePropMFCPage::TFunctionBasePropMFCPage(TAbsClassPropertyDialog* dialog)
    : TAbsClassPropertyPage(dialog, IDD_PAGE_FUNCTION_MFC)
{
    // Functions keep their kind in the member record, not in a data record. Without one the kind
    // stays MFCMEMBER_BASIC.
    if (TMemberRecord* record = GetNode()->GetMemberRecord(0))
        kind = record->MfcType();
}

void TFunctionBasePropMFCPage::DoDataExchange(CDataExchange* pDX)
{
    ExchangeShownRadio(pDX, *this, 130, 3, kind);
    TMemberRecord* record = GetNode()->GetMemberRecord(0);
    if (pDX->m_bSaveAndValidate && record != nullptr)
        record->MfcType(kind);
}

TMemberDataPropMFCPage::TMemberDataPropMFCPage(TAbsClassPropertyDialog* dialog)
    : TAbsClassPropertyPage(dialog, IDD_PAGE_DATA_MFC)
{
    if (auto* record = RecordOf<TMemberDataRecord>(*this))
        kind = record->MfcType();
}

void TMemberDataPropMFCPage::DoDataExchange(CDataExchange* pDX)
{
    // The group is 105 to 107. A stored kind outside these three buttons stays in `kind` and is
    // written back unchanged.
    ExchangeShownRadio(pDX, *this, 105, 3, kind);
    auto* record = RecordOf<TMemberDataRecord>(*this);
    if (pDX->m_bSaveAndValidate && record != nullptr)
        record->MfcType(kind);
}

// ------------------------------------------------------------------ by kind

TAbsClassPropertyPage* MakeDataTypePage(TAbsClassPropertyDialog* dialog, int typeId)
{
    switch (typeId) {
    case NODETYPE_BASE_CLASS:
        return new TBaseClassPropGeneralPage(dialog);
    case NODETYPE_INCLUDE_FILE:
        return new TIncludeFilePropGeneralPage(dialog);
    case NODETYPE_MEMBER_DATA:
    case NODETYPE_GLOBAL_DATA:
        return new TMemberDataPropGeneralPage(dialog);
    case NODETYPE_INITIALIZER_OVERRIDE:
        return new TInitializerOverridePropGeneralPage(dialog);
    case NODETYPE_MESSAGE:
        return new TMessagePropGeneralPage(dialog);
    default: {
        // Kinds with just a name and a comment share the plain page. A template number of 0 means
        // the kind has no General page, and the caller gets null.
        unsigned page = TDataPropGeneralPage::TemplateOf(typeId);
        return page != 0 ? new TDataPropGeneralPage(dialog, page) : nullptr;
    }
    }
}

TNodePropertyDialog* MakeNodePropertyDialog(TAbsClassProperty& node)
{
    // The first family that has a template for the kind wins, so the order of the tests decides. A
    // data kind needs a nonzero TemplateOf here even when MakeDataTypePage has its own case for
    // it.
    const int typeId = node.GetTypeId();
    if (typeId == NODETYPE_CLASS)
        return new TClassRootPropNodeDialog(&node);
    if (TStringPropGeneralPage::TemplateOf(typeId) != 0)
        return new TStringPropNodeDialog(&node);
    if (TFunctionBasePropGeneralPage::TemplateOf(typeId) != 0)
        return new TFunctionBasePropNodeDialog(&node);
    if (TDataPropGeneralPage::TemplateOf(typeId) != 0)
        return new TDataPropNodeDialog(&node);
    return nullptr;
}
