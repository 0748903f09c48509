// What shapes a project's rows besides its file: the class-add dialog,
// selecting and deselecting rows by a class filter, and renaming a class by
// editing its Name cell in place (which changes the class in the
// repository; the row follows through message 1125 like every other
// window that lists the class).
#include <cctype>
#include <string>

#include "appframe/views/classpicker.h"
#include "foundry/foundryframe.h"
#include "foundry/projectwindow.h"
#include "kernel/clock.h"
#include "kernel/literals.h"
#include "kernel/status.h"
#include "kernel/statusdlg.h"
#include "kernel/subsystem.h"
#include "kernel/system.h"
#include "kernel/uistrings.h"
#include "model/classfilter.h"
#include "model/classrecord.h"
#include "model/database.h"
#include "platform/window.h"
#include "ui/cursor.h"
#include "ui/msgbox.h"

namespace {

// The class-add dialog's template.
constexpr int kClassAddDialog = 122;
// The edit-rights flags of beginning and of ending a rename.
constexpr unsigned short kRenameRights = 3;
constexpr unsigned short kRenameRightsNoTestWarning = 0x8003;

const char kNoSeparatorsInNames[] = "Class names may not contain '@' or ';' characters.";

// A null text gives an empty string. "  Foo Bar " has size 10: `first` stops at 2 and `last` at 9,
// so the 7 characters "Foo Bar" are returned.
std::string Trimmed(const char* text)
{
    std::string s = text != nullptr ? text : "";
    size_t first = 0;
    // The cast matters for letters outside ASCII: a negative char passed to isspace is undefined
    // behavior.
    while (first < s.size() && std::isspace(static_cast<unsigned char>(s[first])))
        ++first;
    size_t last = s.size();
    // The bound on `first` covers a text of blanks only: `first` has then reached the end, this
    // loop does not run and the result is empty.
    while (last > first && std::isspace(static_cast<unsigned char>(s[last - 1])))
        --last;
    return s.substr(first, last - first);
}

}  // namespace

// --- Add Classes ---------------------------------------------------------------

TClassAddDialog::TClassAddDialog(TProjectWindow* window)
    : TAbsClassOpenDialog(window, window->GetDatabase(), kClassAddDialog, static_cast<int>(IDS_ADD_CLASSES)),
      window(window)
{}

TClassFilterBase* TClassAddDialog::CreateFilter()
{
    return new TClassAddFilter();
}

void TClassAddDialog::DeleteFilter(TClassFilterBase* filter)
{
    // Pairs with the `new` in CreateFilter; the two must change together.
    delete filter;
}

int TClassAddDialog::AddSelection(const char* reference)
{
    // AddClass passes over a class that the window already lists. The answer is 1 whether or not a
    // row was added.
    window->AddClass(reference);
    return 1;
}

BOOL TClassAddDialog::OnInitDialog()
{
    TAbsClassOpenDialog::OnInitDialog();
    NoReadOnlyCheckBox();
    return TRUE;
}

void TProjectWindow::OnAddClasses()
{
    TClassAddDialog dialog(this);
    dialog.DoModal();
}

// --- Filtered selection --------------------------------------------------------

void TProjectWindow::FilteredSelect(TClassFilterBase* filter, int select)
{
    TSystem* system = GetSystem();
    // A filter that does not open brings the dialog back with the same filter object, after its
    // error is shown. The loop ends when the filter opens or the user cancels.
    for (;;) {
        TClassFilterDialog dialog(
            this, system, filter, TAbsClassOpenDialog::FilterDialogFlags, &project.Profile(), nullptr);
        if (dialog.DoModal() != IDOK)
            return;
        if (filter->Open(*this, nullptr))
            break;
        system->ErrorMsg(*this);
        ClearError();
    }
    CWaitCursor wait;
    for (int row = 0; row < list.GetItemCount(); ++row) {
        // A class that cannot be read is reported and its row keeps its selection; the remaining
        // rows are still tried.
        if (!LoadClass(static_cast<ULONG32>(GetItemClassId(row)), 0)) {
            system->ErrorMsg(*this);
            ClearError();
            continue;
        }
        // Rows that do not match are left alone, so filtered selecting adds to the present
        // selection and filtered deselecting takes away from it.
        if (filter->Match(system, GetClassRecord()))
            list.SelectItem(row, select);
    }
    // Ends the successful Open above; a cancelled dialog returns earlier, with no filter open.
    filter->Close();
}

void TProjectWindow::OnSelectFiltered()
{
    TClassSelectFilter filter;
    FilteredSelect(&filter, 1);
}

void TProjectWindow::OnDeselectFiltered()
{
    TClassDeselectFilter filter;
    FilteredSelect(&filter, 0);
}

// --- Renaming in place -----------------------------------------------------------

int TProjectWindow::CheckClassLock(int warnOwnLock)
{
    // Works on the record loaded last, so the caller must have called LoadClass. A nonzero answer
    // lets the rename go on.
    TClassRecord& cls = ClassRecord();
    TSystem* system = GetSystem();
    String name = cls.QualifiedName();
    switch (cls.Lock()) {
    case LOCK_NONE:
    case LOCK_HOLD:
        return 1;
    case LOCK_EXCLUSIVE:
        Fail(ESP_CLASS_LOCKED_EXCLUSIVELY);
        break;
    default: {
        String user = system->GetCurrentUser();
        // An empty user name counts as a failure only when the system has an error too. That error
        // is taken over into this window, so that the common report after the switch can show it.
        if (user.Len() == 0 && system->Error()) {
            TheFailure(*system);
            system->ClearError();
            break;
        }
        TUsernameSubSystem* names = system->GetUsernameSubSystem(0);
        int own = 0;
        // Without the name subsystem `own` stays 0, and the class counts as locked by someone
        // else.
        if (names != nullptr) {
            char owner[TClassRecord::UserSize];
            // The owner is normalized in a local copy, so the record keeps its own text for the
            // diagnostic below.
            StrBufCopy(owner, cls.szLockOwner, sizeof owner);
            own = names->NormalizeUser(owner) && names->IsSameUser(owner, user);
            names->ClearError();
        }
        if (!own) {
            Fail(ESP_CLASS_LOCKED);
            break;
        }
        // The start of an edit passes 1 and its end passes 0, so the user is asked about an own
        // lock once per rename.
        if (!warnOwnLock)
            return 1;
        if (TDatabaseUser::Warn(ESP_ALREADY_LOCKED_BY_YOU, nullptr, name.c_str()))
            return 1;
        ClearError();
        return 0;
    }
    }
    // Reached by the `break` paths, each of which has left a failure in Status(). It is raised
    // again with the lock owner and the class name added to it.
    std::string diagnostic = std::string("Lock owner=") + cls.szLockOwner;
    Fail(Status(), diagnostic.c_str(), name.c_str());
    int answer = system->ErrorMsg(*this);
    ClearError();
    return answer;
}

LRESULT TProjectWindow::OnBeginLabelEdit(const NMLVDISPINFO& info)
{
    TSystem* system = GetSystem();
    // Read without a lock, so the class is not held while the user types. OnEndLabelEdit therefore
    // loads it again and repeats the checks.
    if (!LoadClass(static_cast<ULONG32>(GetItemClassId(info.item.iItem)), 0)) {
        system->ErrorMsg(*this);
        ClearError();
        // A nonzero answer to LVN_BEGINLABELEDIT keeps the list from opening the edit.
        return 1;
    }
    if (!CheckClassLock(1))
        return 1;
    if (!CheckClassEditRights(system, GetClassRecord(), nullptr, nullptr, kRenameRights)) {
        system->ErrorMsg(*system);
        system->ClearError();
        return 1;
    }
    // Turns off the window's accelerators through GetAccelTable until OnEndLabelEdit resets it.
    labelEdit = 1;
    return 0;
}

// The row never takes the edited text itself: it shows the new name once the
// class row is stored, through message 1125.
LRESULT TProjectWindow::OnEndLabelEdit(const NMLVDISPINFO& info)
{
    // Reset before any return, because this notification also comes for a cancelled edit, with a
    // null text. Otherwise the accelerators would stay off.
    labelEdit = 0;
    if (info.item.pszText == nullptr)
        return 0;
    std::string text = Trimmed(info.item.pszText);
    if (text.empty())
        return 0;
    // A name such as "Foo;2" is turned down here, before the class is loaded and locked.
    if (text.find_first_of("@;") != std::string::npos) {
        AfxMessageBox(kNoSeparatorsInNames, MB_OK | MB_ICONHAND, this);
        return 0;
    }
    TSystem* system = GetSystem();
    ULONG32 cid = static_cast<ULONG32>(GetItemClassId(info.item.iItem));
    // The 1 asks for the lock, which is held from here to the UnlockRecord at the end or to a
    // successful store. Returns added between them must release it.
    if (!LoadClass(cid, 1)) {
        system->ErrorMsg(*this);
        ClearError();
        return 0;
    }
    TClassRecord& cls = ClassRecord();
    // An unchanged name skips the store and goes on to the release. The class lock is checked
    // again because another user may have taken it during the edit.
    if (text != cls.QualifiedName().c_str() && CheckClassLock(0)) {
        if (!CheckClassEditRights(system, &cls, nullptr, nullptr, kRenameRightsNoTestWarning)) {
            system->ErrorMsg(*system);
            system->ClearError();
        } else {
            cls.QualifiedName(text.c_str());
            cls.tsModifyTime = SceCurrentTime();
            if (!ClassTable().UpdateRecord()) {
                // The failure lies in the table's status, so it is moved to the window, whose
                // status ErrorMsg shows, and cleared at its source.
                TheFailure(ClassTable());
                ClassTable().ClearError();
                system->ErrorMsg(*this);
                ClearError();
            } else {
                // Posted rather than sent, so the message is handled after this handler has
                // returned to the message loop.
                platform::PostMessage(frameWindow, ZRVN_NOTIFY_CLASS_STORED, ClassUpdated, static_cast<LPARAM>(cid));
            }
        }
    }
    // A stored row is released already; any other path still holds it.
    if (ClassTable().IsLocked())
        ClassTable().UnlockRecord();
    return 0;
}

LRESULT TProjectWindow::OnListNotify(WPARAM id, LPARAM lParam)
{
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (header != nullptr && id == IdList) {
        switch (header->code) {
        case LVN_BEGINLABELEDIT:
            // The cast holds because NMLVDISPINFO begins with its NMHDR. The result goes back to
            // the list, where it decides whether the edit opens.
            return OnBeginLabelEdit(*reinterpret_cast<NMLVDISPINFO*>(header));
        case LVN_ENDLABELEDIT:
            return OnEndLabelEdit(*reinterpret_cast<NMLVDISPINFO*>(header));
        default:
            break;
        }
    }
    // Other list notifications, and those of other controls, still need the base class's handling.
    return TZorvaneMDIListView::OnNotifyMessage(id, lParam);
}

const TResAccelTable* TProjectWindow::GetAccelTable() const
{
    // The keys belong to the edit while a class is renamed (Del must not
    // remove rows).
    return labelEdit ? nullptr : TZorvaneMDIListView::GetAccelTable();
}
