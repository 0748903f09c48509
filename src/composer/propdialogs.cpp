// The composer's property sheets, their page base and the class root's
// pages (composer/propdialogs.h).
#include "composer/propdialogs.h"

#include <cstring>

#include "appframe/dialogs/ddx.h"
#include "composer/fieldref.h"
#include "composer/itempages.h"
#include "composer/normalize.h"
#include "composer/pageids.h"
#include "composer/propnode.h"
#include "composer/treehost.h"
#include "kernel/fmtbuf.h"
#include "kernel/status.h"
#include "kernel/system.h"
#include "model/classrecord.h"
#include "model/itemrecords.h"
#include "ui/msgbox.h"

namespace {

// Null for a node that is not shown in a tree window. The sheet then opens without a parent, and
// `DoModal` has no window to post Insert to.
CWnd* SheetParent(TAbsClassProperty* node)
{
    TClassTreeHost* host = node->GetClassTreeWindow();
    return host != nullptr ? host->GetCommandWindow() : nullptr;
}

// Writes one flag byte and then the raw record, or the flag 0 alone for a null record. With a null
// class record and an 8-byte data record the buffer holds 1 + 9 bytes. The bytes are taken as they
// lie in memory, so `Record` must be a type that a plain byte copy reproduces in full.
template <class Record> void AppendBytes(std::vector<char>& out, const Record* record)
{
    out.push_back(record != nullptr ? 1 : 0);
    if (record != nullptr)
        out.insert(
            out.end(), reinterpret_cast<const char*>(record), reinterpret_cast<const char*>(record) + sizeof(Record));
}

// Puts back what `AppendBytes` took, advancing `at`.
template <class Record> void RestoreBytes(const std::vector<char>& in, size_t& at, Record* record)
{
    // The flag is consumed even when nothing is restored, so an absent record costs one byte and
    // the next call starts at the next flag.
    const bool had = at < in.size() && in[at++] != 0;
    // The remaining length is checked before the copy: a buffer that ends too early leaves the
    // record as it is.
    if (!had || record == nullptr || at + sizeof(Record) > in.size())
        return;
    std::memcpy(static_cast<void*>(record), in.data() + at, sizeof(Record));
    at += sizeof(Record);
}

}  // namespace

// Each link may be missing, so callers have to expect null.
TSystem* NodeSystem(TAbsClassProperty* node)
{
    TClassTreeHost* host = node->GetClassTreeWindow();
    TComposerServices* services = host != nullptr ? host->GetServices() : nullptr;
    return services != nullptr ? services->GetSystem() : nullptr;
}

// ------------------------------------------------------------------ the sheet

TAbsClassPropertyDialog::TAbsClassPropertyDialog(TAbsClassProperty* node)
    : TPropertySheet(SheetParent(node), NodeSystem(node), ""), node(node)
{
    // The flag has to be cleared before the sheet window is created, because the Apply button is
    // decided then.
    if (node->CanInsert())
        m_psh.dwFlags &= ~PSH_NOAPPLYNOW;
}

TAbsClassPropertyDialog::~TAbsClassPropertyDialog() = default;

// Lays out class record, data record, member record and field text one after the other. `Restore`
// reads by position, so both must keep the same order. The result is also compared as a whole to
// detect a change.
std::vector<char> TAbsClassPropertyDialog::Snapshot()
{
    std::vector<char> bytes;
    AppendBytes(bytes, node->GetClassRecord(0));
    AppendBytes(bytes, node->GetDataRecord(0));
    AppendBytes(bytes, node->GetMemberRecord(0));
    if (TRelativeStringBuffer* field = node->GetFieldBuffer()) {
        const char* text = field->GetString();
        // The terminator is stored too: `Restore` can pass the tail on as a C string, and an empty
        // text still takes one byte, which tells it from a node without a field.
        bytes.insert(bytes.end(), text, text + std::strlen(text) + 1);
    }
    return bytes;
}

// A page that was left before Cancel has written its record already: Cancel
// puts the node's records and field back as they were, and the values the
// pages saved enter their histories only when the sheet is confirmed.
void TAbsClassPropertyDialog::Restore()
{
    size_t at = 0;
    RestoreBytes(before, at, node->GetClassRecord(0));
    RestoreBytes(before, at, node->GetDataRecord(0));
    RestoreBytes(before, at, node->GetMemberRecord(0));
    if (TRelativeStringBuffer* field = node->GetFieldBuffer(); field != nullptr && at < before.size())
        field->SetString(before.data() + at);
    // A page may have redrawn the node already, as `SaveName` does after a rename, so the old
    // label has to be shown again.
    node->UpdateDisplay();
}

// Empty names and values are dropped. The text is copied, so the caller's buffer need not last
// until the sheet closes.
void TAbsClassPropertyDialog::NoteHistory(const char* historyName, const char* value)
{
    if (historyName != nullptr && *historyName != '\0' && value != nullptr && *value != '\0')
        pendingHistory.emplace_back(historyName, value);
}

void TAbsClassPropertyDialog::EnterHistories()
{
    TSystem* system = GetSystem();
    // Without a system, or for a history it does not find, the value is silently dropped; the list
    // is emptied either way.
    for (const auto& [name, value] : pendingHistory)
        if (TArgv* history = system != nullptr ? system->GetHistory(name.c_str()) : nullptr)
            history->Add(value.c_str());
    pendingHistory.clear();
}

int TAbsClassPropertyDialog::DoModal()
{
    // Taken before the pages can write anything. The resets let the same sheet object run again
    // without the requests and values of an earlier run.
    before = Snapshot();
    newRequested = 0;
    pendingHistory.clear();
    int result = TPropertySheet::DoModal();
    // A read-only class shows its values and keeps them: OK still runs the
    // pages' exchange, which writes each value back in its stored form (a
    // zero access code as the code for private), so the records are put
    // back and nothing enters a history.
    const bool keep = result == IDOK && !node->IsReadOnly();
    // Only OK on an editable class keeps the records. Every other end compares first and writes
    // back only when a page has really changed something.
    if (keep)
        EnterHistories();
    else if (Snapshot() != before)
        Restore();
    pendingHistory.clear();
    if (newRequested && node->CanInsert()) {
        // Posted, so that Insert is handled from the message queue after this call has returned
        // and not while the sheet's caller is still at work.
        if (CWnd* window = SheetParent(node))
            window->PostMessage(WM_COMMAND, MAKEWPARAM(ID_TREE_INSERT, 0), 0);
    }
    return result;
}

// Has a meaning only after `DoModal` has filled `before`: until then `before` is empty while a
// snapshot has at least its three flag bytes, which would count as a change. A cancelled sheet
// answers 0 because the records are back by then, and so does an edit that was undone by hand.
int TAbsClassPropertyDialog::Changed()
{
    return Snapshot() != before ? 1 : 0;
}

BOOL TAbsClassPropertyDialog::OnInitDialog()
{
    TPropertySheet::OnInitDialog();
    TSystem* system = GetSystem();
    String format = system != nullptr ? system->UIStringOr(IDS_PROPERTY_CAPTION, "{%s}%0") : String("{%s}%0");
    String typeName = node->GetTypeName();
    TFmtBuf caption;
    if (node->GetOwnStatus() == NODE_NEW)
        caption << "New ";
    caption.Printf(format.c_str(), typeName.c_str());
    SetTitle(caption.Str());
    if (CWnd* apply = GetDlgItem(ID_APPLY_NOW)) {
        apply->SetWindowText("New...");
        // A property sheet keeps Apply disabled until a page reports a change; marking the active
        // page makes "New..." usable without an edit.
        if (CPropertyPage* page = GetActivePage())
            page->SetModified(TRUE);
    }
    return TRUE;
}

BOOL TAbsClassPropertyDialog::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (LOWORD(wParam) != ID_APPLY_NOW)
        return TPropertySheet::OnCommand(wParam, lParam);
    // OK and Apply both reach the pages' `OnApply`. The flag is set only while the base class
    // handles the button, and that is how a page tells the two apart.
    applyingNew = 1;
    BOOL handled = TPropertySheet::OnCommand(wParam, lParam);
    applyingNew = 0;
    return handled;
}

void TAbsClassPropertyDialog::AddBuildTagPage()
{
    // The field belongs to the node's record, which the node hands out
    // read-only; the page is its one writer while the sheet runs.
    if (const char* field = node->GetBuildTag())
        RegisterPage(new TBuildTagPropertyPage(this, const_cast<char*>(field)));
}

void TAbsClassPropertyDialog::RequestNew()
{
    // `DoModal` reads this flag once the sheet has ended. Ending with IDOK makes it keep the
    // records and enter the histories just as the OK button does.
    newRequested = 1;
    EndDialog(IDOK);
}

// ------------------------------------------------------------------- the pages

BEGIN_MESSAGE_MAP(TAbsClassPropertyPage, TPropertyPage)
ON_MESSAGE(WM_PAGE_NEW_REQUESTED, OnNewRequested)
ON_BN_CLICKED(ID_HELP, OnNodeHelp)
END_MESSAGE_MAP()

// Help on any page of a node's sheet shows the help of the node's type, as
// the node's own Help command does.
void TAbsClassPropertyPage::OnNodeHelp()
{
    GetNode()->DoHelp();
}

TAbsClassPropertyPage::TAbsClassPropertyPage(TAbsClassPropertyDialog* dialog, unsigned dialogId)
    : TPropertyPage(dialog, dialogId), dialog(dialog)
{}

TAbsClassProperty* TAbsClassPropertyPage::GetNode() const
{
    return dialog->GetNode();
}

int TAbsClassPropertyPage::IsReadOnly() const
{
    return GetNode()->IsReadOnly();
}

BOOL TAbsClassPropertyPage::OnInitDialog()
{
    // The base goes first, since the controls must be set up before they are disabled. Pages that
    // switch controls afterwards test `IsReadOnly` themselves, or they would enable them again.
    TPropertyPage::OnInitDialog();
    if (IsReadOnly())
        DisableForReadOnly();
    return TRUE;
}

void TAbsClassPropertyPage::DisableForReadOnly()
{
    platform::EnumChildWindows(
        GetSafeHwnd(),
        [](HWND child, LPARAM) {
            CWnd* control = CWnd::FromHandle(child);
            int id = control != nullptr ? control->GetDlgCtrlID() : 0;
            if (control != nullptr && id != IDCANCEL && id != IDHELP && id != static_cast<int>(ID_HELP))
                control->EnableWindow(FALSE);
            // A nonzero answer continues the enumeration; 0 would leave the remaining controls
            // enabled.
            return 1;
        },
        0);
}

// OK takes over what the pages exchanged when they were left; only "New..."
// saves here, and asks for the next node once the save holds.
BOOL TAbsClassPropertyPage::OnApply()
{
    if (!dialog->IsApplyingNew())
        return TRUE;
    // Runs the page's `DoDataExchange` in the saving direction; a `Fail` inside it arrives here as
    // FALSE.
    if (!UpdateData(TRUE)) {
        // Keeps the button enabled, so that the user can correct the entry and press "New..."
        // again.
        SetModified(TRUE);
        return FALSE;
    }
    // Posted because the sheet is still in the middle of its Apply; it must not be ended from
    // inside that handling.
    PostMessage(WM_PAGE_NEW_REQUESTED, 0, 0);
    return TRUE;
}

LRESULT TAbsClassPropertyPage::OnNewRequested(WPARAM, LPARAM)
{
    // Several pages may each have posted the message. The first one ends the sheet, the later ones
    // find the request already made.
    if (!dialog->IsNewRequested())
        dialog->RequestNew();
    return 0;
}

String TAbsClassPropertyPage::CarriedText(int id) const
{
    CWnd* control = GetDlgItem(id);
    return control != nullptr ? String(control->GetWindowText().c_str()) : String();
}

// Does nothing while the controls are being loaded. On saving, the value only waits in the sheet;
// `EnterHistories` passes it on after OK.
void TAbsClassPropertyPage::UpdateHistory(TDataExchange& dx, const char* historyName, const char* value)
{
    if (dx.IsSaving())
        dialog->NoteHistory(historyName, value);
}

// ---------------------------------------------------------- class General page

BEGIN_MESSAGE_MAP(TClassRootGeneralPage, TAbsClassPropertyPage)
ON_CONTROL_RANGE(BN_CLICKED, 103, 106, OnClassType)
END_MESSAGE_MAP()

TClassRootGeneralPage::TClassRootGeneralPage(TAbsClassPropertyDialog* dialog)
    : TAbsClassPropertyPage(dialog, IDD_PAGE_CLASS_GENERAL)
{
    // The members are filled before the page has a window, and `DoDataExchange` moves them to the
    // controls later. The node must reach a class record, as the pointer is used unchecked.
    TClassRecord* record = Record();
    name = record->ClassName();
    nameSpace = record->Namespace();
    modifier = record->szModifier;
    classType = record->ClassType();
}

TClassRecord* TClassRootGeneralPage::Record() const
{
    return GetNode()->GetClassRecord(0);
}

BOOL TClassRootGeneralPage::OnInitDialog()
{
    TAbsClassPropertyPage::OnInitDialog();
    // Reads the state of a radio button, so it has to follow the base call that sets up the
    // controls.
    EnableModifier();
    return TRUE;
}

void TClassRootGeneralPage::OnClassType(UINT)
{
    EnableModifier();
}

void TClassRootGeneralPage::EnableModifier()
{
    // Asks the button and not `classType`, which changes only when the page is saved. Button 106
    // is the last of the four class types 103 to 106; choosing it disables the modifier controls.
    int enable = !IsReadOnly() && !GetDlgItemCheck(106);
    EnableChild(101, enable);
    EnableChild(102, enable);
}

void TClassRootGeneralPage::DoDataExchange(CDataExchange* pDX)
{
    TDataExchange dx(pDX, GetSystem());
    // Comes first because `SaveName` tests `classType`. If the name is then refused, the new type
    // is already in the record, and the sheet's `Restore` takes it back on Cancel.
    DDX_Radio(pDX, 103, classType);
    if (dx.IsSaving())
        Record()->ClassType(classType);
    DDX_CBStringWithHistory(dx, 100, name, "_Class", 0);
    DDX_CBStringWithHistory(dx, 110, nameSpace, "_Namespace", 0);
    // Needs both the name and the namespace, hence its place after the two exchanges. A refusal
    // leaves by exception, so the modifier below is then neither read nor stored.
    if (dx.IsSaving())
        SaveName(dx);
    DDX_CBStringWithHistory(dx, 101, modifier, "_ClassModifier", 0);
    if (!dx.IsSaving())
        return;
    modifier = NormalizeClassName(modifier.c_str());
    // Notes the normalized text, so the history receives the form that is stored and not the one
    // that was typed.
    UpdateHistory(dx, "_ClassModifier", modifier.c_str());
    Record()->Modifier(modifier.c_str());
}

void TClassRootGeneralPage::SaveName(TDataExchange& dx)
{
    // Names the control that gets the focus if a check below fails.
    dx->PrepareCtrl(100);
    switch (CheckClassName(name.c_str())) {
    case CLASSNAME_SEPARATOR:
        AfxMessageBox("Class names may not contain '@' or ';' characters.", MB_OK | MB_ICONHAND, this);
        // `Fail` throws, so control does not run on into the next case.
        dx->Fail();
    case CLASSNAME_NOT_READ_BACK: {
        ESP status;
        status.Fail(ESP_INVALID_INPUT, NormalizeClassName(name.c_str()).c_str());
        dx.Fail(status);
    }
    default:
        break;
    }
    name = NormalizeClassName(name.c_str());
    // Checked after normalizing, so a name of which nothing remains is refused as well.
    DDV_Required(dx, name.c_str());
    // From here on a failure, including a declined rename, puts the focus on the namespace.
    dx->PrepareCtrl(110);
    nameSpace = NormalizeNamespace(nameSpace.c_str());
    TClassRecord* record = Record();
    // The page may be saved several times while the sheet is open. An unchanged name returns here,
    // so a rename that was accepted once is not asked about again.
    if (std::strcmp(name.c_str(), record->ClassName().c_str()) == 0 &&
        std::strcmp(nameSpace.c_str(), record->Namespace().c_str()) == 0)
        return;
    // Comes before the record is written: declining leaves the stored name untouched.
    if (!ConfirmRename(dx))
        dx->Fail();
    UpdateHistory(dx, "_Namespace", nameSpace.c_str());
    UpdateHistory(dx, "_Class", name.c_str());
    // Namespace "Ui" and name "Panel" give "Ui::Panel"; without a namespace it is just "Panel".
    String qualified = nameSpace.IsNull() ? name : String(nameSpace) + "::" + name.c_str();
    record->QualifiedName(qualified.c_str());
    if (classType != CLASSTYPE_FNGROUP)
        GetNode()->UpdateDisplay();
}

int TClassRootGeneralPage::ConfirmRename(TDataExchange& dx)
{
    TClassRecord* record = Record();
    // Asks only for a class with a nonzero `cid` and a '*' in at least one file name. With `cid`
    // 12, "*.cpp" leads to the question, while "panel.cpp" with "panel.h" passes at once, as does
    // any class with `cid` 0.
    if (record->cid == 0 ||
        (std::strchr(record->szSourceFile, '*') == nullptr && std::strchr(record->szHeaderFile, '*') == nullptr))
        return 1;
    TSystem* system = dx.GetSystem();
    // Without a system there is nothing to ask through, and the rename goes ahead.
    if (system == nullptr)
        return 1;
    ESP status;
    status.Fail(ESP_FILE_NAMES_FOLLOW_CLASS_NAME);
    return system->WarningMsg(status);
}

// -------------------------------------------------------------- class MFC page

TClassRootMfcPage::TClassRootMfcPage(TAbsClassPropertyDialog* dialog)
    : TAbsClassPropertyPage(dialog, IDD_PAGE_CLASS_MFC)
{
    TClassRecord* record = GetNode()->GetClassRecord(0);
    usesMessageMap = record->MfcUsesMessageMap();
    usesStdAfx = record->MfcUsesStdAfx();
    classWizard = record->MfcClassWiz();
    mfcType = record->MfcType();
}

void TClassRootMfcPage::DoDataExchange(CDataExchange* pDX)
{
    DDX_Check(pDX, 100, usesMessageMap);
    DDX_Check(pDX, 101, usesStdAfx);
    DDX_Check(pDX, 102, classWizard);
    DDX_Radio(pDX, 103, mfcType);
    // Loading ends here. On saving, the members already hold the controls' values, and the setters
    // below carry them to the record.
    if (!pDX->m_bSaveAndValidate)
        return;
    TClassRecord* record = GetNode()->GetClassRecord(0);
    record->MfcUsesMessageMap(usesMessageMap);
    record->MfcUsesStdAfx(usesStdAfx);
    record->MfcClassWiz(classWizard);
    record->MfcType(mfcType);
}

// -------------------------------------------------------------- class OWL page

BEGIN_MESSAGE_MAP(TClassRootOwlPage, TAbsClassPropertyPage)
ON_BN_CLICKED(100, OnResponseTable)
END_MESSAGE_MAP()

TClassRootOwlPage::TClassRootOwlPage(TAbsClassPropertyDialog* dialog)
    : TAbsClassPropertyPage(dialog, IDD_PAGE_CLASS_OWL)
{
    TClassRecord* record = GetNode()->GetClassRecord(0);
    usesResponseTable = record->OwlUsesResponseTable();
    responseArgs = record->OwlResponseArgs();
}

BOOL TClassRootOwlPage::OnInitDialog()
{
    TAbsClassPropertyPage::OnInitDialog();
    EnableArguments();
    return TRUE;
}

void TClassRootOwlPage::OnResponseTable()
{
    EnableArguments();
}

void TClassRootOwlPage::EnableArguments()
{
    // Clearing the check box only disables the four buttons. Their choice is not reset, and
    // `DoDataExchange` stores it whether or not the response table is used.
    int enable = !IsReadOnly() && GetDlgItemCheck(100);
    for (int id = 101; id <= 104; ++id)
        EnableChild(id, enable);
}

void TClassRootOwlPage::DoDataExchange(CDataExchange* pDX)
{
    DDX_Check(pDX, 100, usesResponseTable);
    // The count 4 covers the buttons 101 to 104, the same range that `EnableArguments` switches;
    // the two have to change together.
    DDX_RadioIndex(pDX, 101, responseArgs, 4);
    if (!pDX->m_bSaveAndValidate)
        return;
    TClassRecord* record = GetNode()->GetClassRecord(0);
    record->OwlUsesResponseTable(usesResponseTable);
    record->OwlResponseArgs(responseArgs);
}

// ------------------------------------------------------------- the class sheet

TClassRootPropNodeDialog::TClassRootPropNodeDialog(TAbsClassProperty* node) : TAbsClassPropertyDialog(node)
{
    // The page constructors read the class record through `GetNode`, which works here because the
    // base class has already stored the node.
    RegisterPage(new TClassRootGeneralPage(this));
    RegisterPage(new TClassRootMfcPage(this));
    RegisterPage(new TClassRootOwlPage(this));
    AddBuildTagPage();
}
