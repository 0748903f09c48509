// The initializer-override list and browser, the message browser and the
// message parameter wizard (composer/messagedialogs.h).
#include "composer/messagedialogs.h"

#include <cstring>
#include <string>
#include <vector>

#include "appframe/dialogs/ddx.h"
#include "composer/composerids.h"
#include "composer/normalize.h"
#include "composer/propdialogs.h"
#include "composer/propnode.h"
#include "composer/treehost.h"
#include "kernel/mapentry.h"
#include "kernel/msgdb.h"
#include "kernel/system.h"
#include "model/classrecord.h"
#include "model/database.h"
#include "model/dbuser.h"
#include "model/itemrecords.h"
#include "ui/gdiobjects.h"

namespace {

// Helps fill in two kinds of names: what an initializer override can name, and the arguments of a
// message-map macro. The override candidates are gathered from the root of the class tree, with
// base classes before member data, and each of the two lists comes from its loaded category or
// else from the repository. The browsers copy names into a selection list after the base dialog is
// initialized. The wizard splits macro texts into words, word 0 being the macro and the arguments
// starting at word 1. It stores `argCount` first, because hiding rows, labelling, pre-filling and
// reading back all loop up to it.
enum { IDD_SELECT = 270, IDD_MESSAGE_WIZARD = 280 };
// The buttons that move up when argument rows are hidden.
const int kWizardButtons[] = {IDOK, IDCANCEL, 9, ID_HELP};

// Null when the node is null or belongs to no tree window, so callers may pass whatever node they
// have.
CWnd* NodeWindow(TAbsClassProperty* node)
{
    TClassTreeHost* host = node != nullptr ? node->GetClassTreeWindow() : nullptr;
    return host != nullptr ? host->GetCommandWindow() : nullptr;
}

// Null or empty text gives no words at all, not even a macro name. Callers therefore test for an
// empty result before subtracting the macro name from the size. The words are copied because the
// parser dies on return.
std::vector<std::string> Words(const char* text, int withArgs)
{
    TMapEntryArgv parsed;
    std::vector<std::string> words;
    if (text == nullptr || *text == '\0')
        return words;
    parsed.Parse(text, withArgs);
    for (int i = 0; i < parsed.Argc(); ++i)
        words.emplace_back(parsed[i]);
    return words;
}

// An exact, case-sensitive match on the two argument names that stand for the handler function;
// such an argument gets "*" as its start text and a hint in its label.
bool IsFunctionArgument(const std::string& name)
{
    return name == "memberFxn" || name == "method";
}

}  // namespace

// ------------------------------------------------ initializer-override list

TInitializerOverrideList::TInitializerOverrideList(TAbsClassProperty* node, int fill)
    : TClassRefList(200, 50), root(node)
{
    // The categories read by `FillList` are children of the topmost node, so any node of the tree
    // will do as a starting point.
    while (root != nullptr && root->GetParent() != nullptr)
        root = root->GetParent();
    if (fill)
        Fill();
}

String TInitializerOverrideList::NameAt(int index) const
{
    TClassRef ref((*this)[index]);
    return ref.strClassName;
}

// Packs name and item id into one tab-separated entry, the form that `NameAt` parses back.
int TInitializerOverrideList::AddCandidate(const char* name, ULONG32 itemId)
{
    TClassRef ref;
    ref.strClassName = name;
    ref.cid = itemId;
    String text;
    ref.Unparse(text, '\t', 0);
    return Add(text.c_str());
}

// One list: from its category when that is loaded, else from the repository
// rows of the class record's list head.
int TInitializerOverrideList::FillList(int categoryType, int childType, ULONG32 head, int members)
{
    // A loaded category wins over the repository because its leaves show edits that are not saved
    // yet. A category that is present but not filled is passed over, and the repository is read
    // below.
    for (TAbsClassProperty* category : root->Children()) {
        if (category->GetTypeId() != categoryType || !category->IsFilled())
            continue;
        for (TAbsClassProperty* child : category->Children()) {
            TDataRecord* row = child->GetDataRecord(0);
            if (child->GetTypeId() != childType || row == nullptr || child->GetOwnStatus() == NODE_DELETED)
                continue;
            // `member` may be read through only when `members` is set; for base classes the plain
            // row name is used instead.
            auto* member = static_cast<TMemberDataRecord*>(row);
            if (members && member->Static())
                continue;
            // The temporary string behind `GetName()` lives until the end of this full expression,
            // so its characters stay valid during the call.
            AddCandidate(members ? member->GetName().c_str() : row->szName, row->iid);
        }
        return 1;
    }
    TClassRecord* record = root->GetClassRecord(1);
    TDatabaseUser* user = root->GetDatabaseUser();
    // A class without a list, a stored record or a database simply has no candidates here, which
    // counts as success.
    if (head == 0 || record == nullptr || record->cid == 0 || user == nullptr)
        return 1;
    TZorvaneDatabase& repository = user->Database();
    // Applies the same static-member filter as the loaded branch, so the candidates don't depend
    // on where they were read from.
    int read = repository.WalkDataList(record->cid, head, [&](const TDataRecord& row) {
        const auto& member = static_cast<const TMemberDataRecord&>(row);
        if (!members)
            AddCandidate(row.szName, row.iid);
        else if (!member.Static())
            AddCandidate(member.GetName().c_str(), row.iid);
        return 1;
    });
    if (!read) {
        TheFailure(repository);
        return 0;
    }
    return 1;
}

// Flushes first, so a second call replaces the candidates instead of doubling them. The `&&` keeps
// the order and skips the member data when reading the base classes fails.
int TInitializerOverrideList::Fill()
{
    Flush(DeleteAlways);
    if (root == nullptr)
        return 1;
    TClassRecord* record = root->GetClassRecord(1);
    const ULONG32 bases = record != nullptr ? record->iidBaseList : 0;
    const ULONG32 data = record != nullptr ? record->iidMemberDataList : 0;
    return FillList(NODETYPE_BASE_CLASSES, NODETYPE_BASE_CLASS, bases, 0) &&
           FillList(NODETYPE_MEMBER_DATA_ITEMS, NODETYPE_MEMBER_DATA, data, 1);
}

// Without a parent the dialog falls back on the command window of the node's tree.
TInitializerOverrideBrowser::TInitializerOverrideBrowser(CWnd* parent, TAbsClassProperty* node, int multiSelect)
    : TListSelectionDialog(parent != nullptr ? parent : NodeWindow(node), NodeSystem(node), IDD_SELECT, 0), node(node),
      multiSelect(multiSelect)
{}

BOOL TInitializerOverrideBrowser::OnInitDialog()
{
    if (!multiSelect)
        NoMultiSelect();
    TListSelectionDialog::OnInitDialog();
    TInitializerOverrideList candidates(node, 1);
    // A failed read is reported, but the candidates collected before it are still offered below.
    if (candidates.Error() && GetSystem() != nullptr)
        GetSystem()->ErrorMsg(candidates);
    for (int i = 0; i < candidates.Argc(); ++i)
        AddItem(candidates.NameAt(i).c_str(), -1, -1, 1);
    return TRUE;
}

// ------------------------------------------------------------ message browser

TMessageBrowser::TMessageBrowser(CWnd* parent, TSystem* system, TMessageDatabase* database, int multiSelect)
    : TListSelectionDialog(parent, system, IDD_SELECT, 0), database(database), multiSelect(multiSelect)
{}

BOOL TMessageBrowser::OnInitDialog()
{
    if (!multiSelect)
        NoMultiSelect();
    TListSelectionDialog::OnInitDialog();
    if (database != nullptr)
        database->EnumMessages(
            [](const char* name, const char*, void* data) {
                // The lambda captures nothing; the dialog comes back through the `data` argument,
                // passed as `this` below.
                static_cast<TMessageBrowser*>(data)->AddItem(name, -1, -1, 1);
                return 1;
            },
            this);
    return TRUE;
}

// ----------------------------------------------------- message parameter wizard

std::vector<String> MessageWizardStartTexts(const char* prototype, const char* entry, const char* entryPrototype)
{
    std::vector<std::string> names = Words(prototype, 1);
    std::vector<std::string> given = Words(entry, 1);
    std::vector<std::string> givenNames = Words(entryPrototype, 1);
    const size_t count = names.empty() ? 0 : std::min<size_t>(names.size() - 1, TMessageWizardDialog::MaxArgs);
    std::vector<String> texts(count);
    for (size_t i = 0; i < count; ++i)
        if (IsFunctionArgument(names[i + 1]))
            texts[i] = "*";
    // An entry that is empty or has no arguments leaves just the "*" defaults.
    if (given.size() < 2)
        return texts;
    given.erase(given.begin());
    // Without argument names to match, the texts go by position. When the entry has fewer
    // arguments than the prototype, the remaining edits keep their "*" or stay empty.
    if (givenNames.size() < 2) {
        for (size_t i = 0; i < count && i < given.size(); ++i)
            texts[i] = given[i].c_str();
        return texts;
    }
    givenNames.erase(givenNames.begin());
    // For the prototype `A(id, method)` and the entry `B(OnX, 7)` of prototype `B(method, id)`,
    // "id" matches at j = 1 and takes "7", then "method" matches at j = 0 and takes "OnX".
    for (size_t i = 0; i < count; ++i) {
        for (size_t j = 0; j < givenNames.size() && j < given.size(); ++j) {
            if (givenNames[j] != names[i + 1])
                continue;
            texts[i] = given[j].c_str();
            // Both lists must lose the same index to stay paired. Removing the match also lets a
            // repeated argument name take the next value rather than the same one again.
            givenNames.erase(givenNames.begin() + static_cast<long>(j));
            given.erase(given.begin() + static_cast<long>(j));
            break;
        }
    }
    return texts;
}

TMessageWizardDialog::TMessageWizardDialog(CWnd* parent, TSystem* system)
    : TZorvaneDialog(parent, system, IDD_MESSAGE_WIZARD)
{}

// Defined here because `unique_ptr<CFont>` needs the complete type to delete it, and the header
// only declares `CFont`.
TMessageWizardDialog::~TMessageWizardDialog() = default;

BOOL TMessageWizardDialog::OnInitDialog()
{
    TZorvaneDialog::OnInitDialog();
    std::vector<std::string> names = Words(prototype.c_str(), 1);
    argCount = names.empty() ? 0 : std::min<int>(static_cast<int>(names.size()) - 1, MaxArgs);
    HideUnusedRows();
    if (CWnd* macro = GetDlgItem(IdMacro)) {
        TFont font;
        if (CFont* shown = macro->GetFont())
            shown->GetLogFont(&font);
        font.weight = 700;
        // The font is a member because the control keeps using it after this method returns and
        // does not take ownership.
        boldFont = std::make_unique<CFont>();
        if (boldFont->CreateFontIndirect(&font))
            macro->SetFont(boldFont.get());
        TMapEntryArgv parsed;
        parsed.Parse(prototype.c_str(), 1);
        macro->SetWindowText(parsed.Format().c_str());
    }
    for (int i = 0; i < argCount; ++i) {
        // The ampersand makes the digit the row's access key; for i = 1 and the argument "method"
        // the label starts with "&2) method". `MaxArgs` keeps the number to one digit.
        std::string label = "&" + std::to_string(i + 1) + ") " + names[static_cast<size_t>(i) + 1];
        if (IsFunctionArgument(names[static_cast<size_t>(i) + 1]))
            label += "  (use '*' for this function)";
        SetDlgItemText(IdFirstLabel + i, label.c_str());
    }
    return PrefillArguments();
}

// Hides the argument rows beyond the prototype's and takes their height off
// the dialog, moving its buttons up by as much.
void TMessageWizardDialog::HideUnusedRows()
{
    const int hidden = MaxArgs - argCount;
    for (int i = argCount; i < MaxArgs; ++i)
        for (int id : {IdFirstLabel + i, IdFirstEdit + i}) {
            EnableChild(id, 0);
            ShowChild(id, SW_HIDE);
        }
    CWnd* first = GetDlgItem(IdFirstLabel);
    CWnd* second = GetDlgItem(IdFirstLabel + 1);
    if (hidden == 0 || first == nullptr || second == nullptr)
        return;
    CRect a;
    CRect b;
    first->GetWindowRect(&a);
    second->GetWindowRect(&b);
    // The distance between the first two labels is the height of one row. With 3 arguments and
    // rows 20 pixels apart, 5 rows are hidden and the shift is 100.
    const int shift = (b.top - a.top) * hidden;
    for (int id : kWizardButtons) {
        CWnd* button = GetDlgItem(id);
        if (button == nullptr)
            continue;
        CRect place;
        button->GetWindowRect(&place);
        // A child window is moved in its parent's client coordinates, while `GetWindowRect`
        // answers in screen coordinates.
        ScreenToClient(&place);
        button->MoveWindow(place.left, place.top - shift, place.Width(), place.Height());
    }
    CRect frame;
    GetWindowRect(&frame);
    MoveWindow(frame.left, frame.top, frame.Width(), frame.Height() - shift);
    CenterWindow();
}

// Fills the edits; the focus goes to the first empty one (answering FALSE),
// TRUE when none is empty.
int TMessageWizardDialog::PrefillArguments()
{
    // The texts are counted from the same prototype with the same limit as `argCount`, so indexing
    // them by row stays in range.
    std::vector<String> texts = MessageWizardStartTexts(prototype.c_str(), entry.c_str(), entryPrototype.c_str());
    for (int i = 0; i < argCount; ++i)
        SetDlgItemText(IdFirstEdit + i, texts[static_cast<size_t>(i)].c_str());
    for (int i = 0; i < argCount; ++i) {
        // A prefilled "*" counts as filled, so the focus passes over it.
        if (*texts[static_cast<size_t>(i)].c_str() != '\0')
            continue;
        if (CWnd* edit = GetDlgItem(IdFirstEdit + i))
            edit->SetFocus();
        return FALSE;
    }
    return TRUE;
}

void TMessageWizardDialog::DoDataExchange(CDataExchange* pDX)
{
    TZorvaneDialog::DoDataExchange(pDX);
    if (!pDX->m_bSaveAndValidate)
        return;
    TDataExchange dx(pDX, GetSystem());
    TMapEntryArgv result;
    // Starts from the macro without its arguments; the edits' texts are then added in prototype
    // order.
    result.Parse(prototype.c_str(), 0);
    for (int i = 0; i < argCount; ++i) {
        String text;
        DDX_Text(pDX, IdFirstEdit + i, text);
        String trimmed = ApplyStringCodes(text.c_str(), "W");
        DDV_Required(dx, trimmed.c_str());
        result.Add(trimmed.c_str());
    }
    // Assigned after the loop, so an exception out of the exchange leaves the previous entry
    // untouched.
    entry = result.Format();
}
