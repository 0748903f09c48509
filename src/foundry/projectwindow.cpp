// The project window: its rows, its commands and the notifications it
// follows. The project file's side is in projectwindowfile.cpp.
#include "foundry/projectwindow.h"

#include <algorithm>
#include <string>

#include "appframe/app/toolbox.h"
#include "appframe/frame/mdiframe.h"
#include "appframe/views/imagelists.h"
#include "codegen/cppoptions.h"
#include "foundry/foundryframe.h"
#include "foundry/projectitem.h"
#include "kernel/fmtbuf.h"
#include "kernel/profile.h"
#include "kernel/regtext.h"
#include "kernel/status.h"
#include "kernel/statusdlg.h"
#include "kernel/system.h"
#include "kernel/uistrings.h"
#include "model/absengine.h"
#include "model/classref.h"
#include "platform/uiids.h"
#include "ui/msgbox.h"
#include "ui/winmessages.h"

namespace {

// The icon of a project window (the user-interface library's).
constexpr int kProjectIcon = 20;
// The mouse message of a left double click.
constexpr WPARAM kLeftDoubleClick = 0x203;
// The rows an import adds at a time: each batch is drawn once.
constexpr std::size_t kImportedRowsPerBatch = 256;

}  // namespace

// The list's label edits come in through WM_NOTIFY. Of the batch tools, Generate Docs alone has an
// update handler that always enables it; the others depend on the selection.
BEGIN_MESSAGE_MAP(TProjectWindow, TZorvaneMDIListView)
ON_MESSAGE(ZRVN_NOTIFY_CLASS_DONE, OnClassProcessed)
ON_MESSAGE(ZRVN_NOTIFY_CLASS_STORED, OnClassChanged)
ON_MESSAGE(TListCtrl::NotifyDoubleClick, OnListDoubleClick)
ON_MESSAGE(WM_MDIACTIVATE, OnMDIActivate)
ON_MESSAGE(WM_DROPFILES, OnDropFiles)
ON_MESSAGE(WM_NOTIFY, OnListNotify)
ON_COMMAND(ID_FOUNDRY_ADD_CLASSES, OnAddClasses)
ON_COMMAND(ID_FOUNDRY_SELECT_FILTERED, OnSelectFiltered)
ON_COMMAND(ID_FOUNDRY_DESELECT_FILTERED, OnDeselectFiltered)
ON_COMMAND(ID_FOUNDRY_IMPORT, OnImport)
ON_COMMAND(ID_FOUNDRY_REMOVE_CLASSES, OnRemoveClasses)
ON_COMMAND(ID_FOUNDRY_EDIT_CLASS, OnEditClass)
ON_COMMAND(ID_CLASS_INFORMATION, OnClassInformation)
ON_COMMAND(ID_QUICK_DOC, OnQuickDoc)
ON_COMMAND(ID_FOUNDRY_GENERATE_CODE, OnGenerateCode)
ON_COMMAND(ID_FOUNDRY_GENERATE_DOCS, OnGenerateDocs)
ON_COMMAND(ID_FOUNDRY_GENERATE_WEB, OnGenerateWeb)
ON_COMMAND(ID_FOUNDRY_CAPTURE, OnCapture)
ON_COMMAND(ID_FOUNDRY_EDIT_SOURCE, OnEditSource)
ON_COMMAND(ID_FOUNDRY_EXPORT, OnExport)
ON_COMMAND(ID_FOUNDRY_GENERATE_FILE_LIST, OnGenerateFileList)
ON_COMMAND(ID_FOUNDRY_CHECK_IN, OnCheckIn)
ON_COMMAND(ID_FOUNDRY_CHECK_OUT, OnCheckOut)
ON_COMMAND(ID_FOUNDRY_TURNOVER, OnTurnover)
ON_COMMAND(ID_FOUNDRY_DESTROY, OnDestroy)
ON_UPDATE_COMMAND_UI(ID_FOUNDRY_REMOVE_CLASSES, OnUpdRemoveClasses)
ON_UPDATE_COMMAND_UI(ID_FOUNDRY_SELECT_FILTERED, OnUpd_IfCanSelect)
ON_UPDATE_COMMAND_UI(ID_FOUNDRY_DESELECT_FILTERED, OnUpd_IfHaveSelection)
ON_UPDATE_COMMAND_UI(ID_FOUNDRY_GENERATE_CODE, OnUpdSelectionTool)
ON_UPDATE_COMMAND_UI(ID_FOUNDRY_GENERATE_DOCS, OnUpdAlwaysTool)
ON_UPDATE_COMMAND_UI(ID_FOUNDRY_GENERATE_WEB, OnUpdSelectionTool)
ON_UPDATE_COMMAND_UI(ID_FOUNDRY_CAPTURE, OnUpdSelectionTool)
ON_UPDATE_COMMAND_UI(ID_FOUNDRY_EDIT_SOURCE, OnUpdSelectionTool)
ON_UPDATE_COMMAND_UI(ID_FOUNDRY_EXPORT, OnUpdSelectionTool)
ON_UPDATE_COMMAND_UI(ID_FOUNDRY_GENERATE_FILE_LIST, OnUpdSelectionTool)
ON_UPDATE_COMMAND_UI(ID_FOUNDRY_CHECK_IN, OnUpdSelectionTool)
ON_UPDATE_COMMAND_UI(ID_FOUNDRY_CHECK_OUT, OnUpdSelectionTool)
ON_UPDATE_COMMAND_UI(ID_FOUNDRY_TURNOVER, OnUpdSelectionTool)
ON_UPDATE_COMMAND_UI(ID_FOUNDRY_DESTROY, OnUpdSelectionTool)
ON_UPDATE_COMMAND_UI(ID_CLASS_INFORMATION, OnUpdFocusItem)
ON_UPDATE_COMMAND_UI(ID_QUICK_DOC, OnUpdFocusItem)
END_MESSAGE_MAP()

TProjectWindow::TProjectWindow(TFoundryFrame* frame, const char* path)
    : TZorvaneMDIListView(frame, frame->GetAtoms()), foundry(frame), frameWindow(frame->m_hWnd)
{
    iconId = kProjectIcon;
    acceleratorId = IDA_FOUNDRY_PROJECT;
    contextMenuId = IDM_FOUNDRY_POPUP;
    profileSection = TProjectFile::ViewSection;
    // Without this style the list would not send the label edit notifications on which renaming
    // rests.
    listStyle |= LVS_EDITLABELS;
    SetDatabase(frame->GetDatabase(1));
    project.Attach(frame->GetSystem(), path);
    TSystem* system = frame->GetSystem();
    // The texts behind these c_str() pointers are temporaries that live until SetTitle returns.
    // Picking the pointer into a variable first would leave it dangling.
    SetTitle(project.HasPath() ? ProjectFileTitle(path).c_str()
                               : (system ? system->UIStringOr(IDS_UNTITLED, "<untitled>").c_str() : "<untitled>"));
}

TProjectWindow::~TProjectWindow() = default;

int TProjectWindow::AfterCreate()
{
    // An answer of 0 or less from the base class stops the setup here, and no project is loaded.
    if (TZorvaneMDIListView::AfterCreate() <= 0)
        return 0;
    DragAcceptFiles(TRUE);
    list.SetImageList(TClassTypeImageList::GetLargeImageList(), LVSIL_NORMAL);
    list.SetImageList(TClassTypeImageList::GetSmallImageList(), LVSIL_SMALL);
    LoadViewSettings();
    // Comes last, once the image lists and the view settings are in place.
    LoadProject();
    return 1;
}

int TProjectWindow::GetColumnInfo(COLUMNDESC*& columns)
{
    // The cast only satisfies the signature: the table is constant, so nothing may be written
    // through `columns`.
    columns = const_cast<COLUMNDESC*>(ProjectColumns());
    return ProjectColumnCount;
}

// --- Rows ------------------------------------------------------------------

int TProjectWindow::AddItem(const char* reference)
{
    // Answers the new row's index, or -1 when no row stays in the list. It neither looks for
    // duplicates nor marks the project changed; AddClass, for one, does both around it.
    TClassRef ref(reference);
    if (ref.cid == 0)
        return -1;
    auto* item = new TProjectItem(ref.cid);
    LVITEM row;
    row.mask = LVIF_TEXT | LVIF_PARAM;
    row.iItem = list.GetItemCount();
    // The list stores no text of its own and asks for it when drawing, so the item stays the one
    // source of the column texts.
    row.pszText = LPSTR_TEXTCALLBACK;
    row.lParam = reinterpret_cast<LPARAM>(item);
    int index = list.InsertItem(row);
    // Until the insertion succeeds the item belongs to this method. After it the row carries the
    // item, and removal goes through DeleteItem.
    if (index < 0) {
        delete item;
        return -1;
    }
    // RefreshItem works by row index, so the row must exist before its class is read. If the class
    // cannot be read, the row is taken out again.
    if (!RefreshItem(index)) {
        ClearError();
        DeleteItem(index, 0);
        return -1;
    }
    // A -1 in either coordinate leaves the placing of the row to the list.
    if (ref.nPosX != -1 && ref.nPosY != -1)
        list.SetItemPosition(index, CPoint{ref.nPosX, ref.nPosY});
    if (ref.bSelected && foundry->GetFoundryOptions()->RestoreSelections)
        list.SelectItem(index, 1);
    return index;
}

void TProjectWindow::AddClass(const char* reference)
{
    TClassRef ref(reference);
    // Passes over a reference without a class id and a class already listed, so that adding it
    // twice neither repeats the row nor dirties the project.
    if (ref.cid == 0 || FindItem(ref.cid) >= 0)
        return;
    if (AddItem(reference) >= 0)
        Dirty(1);
}

int TProjectWindow::FindItem(unsigned long classId) const
{
    // A tool's run tells of its classes in the rows' order: the search
    // begins after the row found last, and goes round once.
    const int count = list.GetItemCount();
    // With 4 rows and `lastFound` 1, the rows are tried in the order 2, 3, 0, 1. The hint may be
    // out of date after rows have moved or gone: it is checked against the count and sets only
    // where the search begins.
    const int start = lastFound >= 0 && lastFound < count ? lastFound + 1 : 0;
    for (int i = 0; i < count; ++i) {
        const int row = (start + i) % count;
        if (GetItemClassId(row) == classId) {
            lastFound = row;
            return row;
        }
    }
    return -1;
}

TProjectItem* TProjectWindow::GetItem(int row) const
{
    // The cast relies on the rows carrying TProjectItem objects, as AddItem creates them.
    return static_cast<TProjectItem*>(GetListViewItem(row));
}

unsigned long TProjectWindow::GetItemClassId(int row) const
{
    const TProjectItem* item = GetItem(row);
    // 0 stands for a row without an item. It cannot be confused with a listed class, as AddItem
    // refuses id 0.
    return item != nullptr ? item->cid : 0;
}

int TProjectWindow::CollectClassRefs(TClassRefList* out, unsigned flags)
{
    // Stays 0 when no row qualifies, for instance when only selected rows are wanted and none is
    // selected. RunEngine then does not start the engine.
    int any = 0;
    for (int row = 0; row < list.GetItemCount(); ++row) {
        int selected = list.IsSelected(row);
        if ((flags & CollectSelectedOnly) && !selected)
            continue;
        any = 1;
        TClassRef ref;
        ref.bSelected = selected;
        // The name the row shows, taken whole from its item rather than
        // asked of the list (whose callback text stops at 259 bytes).
        const TProjectItem* item = GetItem(row);
        if ((flags & CollectNames) && item != nullptr)
            ref.strClassName = atoms->GetSafeAtomValue(item->GetAtom(ColName));
        if (flags & CollectIds)
            ref.cid = item != nullptr ? item->cid : 0;
        CPoint position;
        if ((flags & CollectPositions) && list.GetItemPosition(row, &position)) {
            ref.nPosX = position.x;
            ref.nPosY = position.y;
        }
        String text;
        ref.Unparse(text, '@', (flags & CollectMark) != 0);
        out->Add(text.c_str());
    }
    return any;
}

int TProjectWindow::RefreshItem(int row)
{
    // On failure the answer is 0, and an error of reading the class is left in this window, which
    // is the database user of the read. The caller shows or clears it.
    TProjectItem* item = GetItem(row);
    if (item == nullptr)
        return 0;
    TProjectRow read;
    int answer = ReadProjectRow(*this, project.Profile(), *foundry->GetIntlInfo(0), item->cid, read);
    if (answer == 0)
        return 0;
    // Only the stage's name was missing: the user is told, and the row is still refreshed with an
    // empty Stage column.
    if (answer == 2) {
        GetSystem()->InfoMsg(project.Profile());
        project.Profile().ClearError();
    }
    item->Assign(read, *atoms);
    // Puts the cells back on the callback, so that they show the texts Assign has just stored in
    // the item.
    for (int column = 0; column < ProjectColumnCount; ++column)
        list.SetItemText(row, column, LPSTR_TEXTCALLBACK);
    // The class type may have changed since the row was made.
    LVITEM image;
    image.mask = LVIF_IMAGE;
    image.iItem = row;
    image.iImage = TClassTypeImageList::GetImageIndex(read.type);
    list.SetItem(&image);
    return 1;
}

int TProjectWindow::RefreshItemFailed(int row)
{
    // The name is taken from the row, which still shows its last successful read; the class itself
    // may no longer be readable.
    std::string text = "Could not obtain information for " + list.GetItemText(row, ColName) +
                       ".  Item may have been deleted from the database.";
    Inform(text.c_str());
    ClearError();
    return 1;
}

void TProjectWindow::Refresh()
{
    // Comes before the base class's refresh because RefreshItem formats the time columns with the
    // foundry's TIntlInfo.
    foundry->GetIntlInfo(1);
    TZorvaneMDIListView::Refresh();
}

int TProjectWindow::Compare(LPARAM first, LPARAM second)
{
    const auto* a = reinterpret_cast<const TProjectItem*>(first);
    const auto* b = reinterpret_cast<const TProjectItem*>(second);
    // Swapping the rows reverses the tie by Name as well: two rows with equal times shown as A, B
    // in one direction are shown as B, A in the other.
    if (reverse)
        std::swap(a, b);
    return CompareProjectItems(*a, *b, sortColumn, *atoms);
}

int TProjectWindow::SortOrder(std::vector<int>& order)
{
    const std::vector<LPARAM> data = list.GetAllItemData();
    std::vector<const TProjectItem*> items;
    items.reserve(data.size());
    for (LPARAM row : data) {
        const auto* item = reinterpret_cast<const TProjectItem*>(row);
        // A row without an item cannot be ranked; the answer 0 leaves `order` as the caller passed
        // it.
        if (item == nullptr)
            return 0;
        items.push_back(item);
    }
    // Must use the same key and direction as Compare, so that both ways of sorting agree. An
    // `order` of {2, 0, 1} puts the present row 2 first. `nameRanks` carries the names' ranks over
    // to the next sort.
    order = ProjectSortOrder(items, sortColumn, reverse != 0, *atoms, &nameRanks);
    return 1;
}

unsigned long TProjectWindow::RefreshedClassId(int row)
{
    // Brings the row up to date before its class is opened. A failed read is dropped and the id is
    // still answered, while a negative row, as when nothing has the focus, gives 0.
    if (row < 0 || !RefreshItem(row)) {
        ClearError();
        return row < 0 ? 0 : GetItemClassId(row);
    }
    return GetItemClassId(row);
}

void TProjectWindow::Inform(const char* text)
{
    AfxMessageBox(text, MB_OK | MB_ICONINFORMATION, this);
}

// --- Commands --------------------------------------------------------------

String TProjectWindow::FormatRemoveQuestion(int selected, int total)
{
    // The braces give the types of the arguments, and %0 to %2 pick them by position. For window W
    // with 3 of 10 rows selected the text is "About to remove 3 of 10 classes from W.", so the
    // order of the Printf arguments must match the braces.
    String format =
        GetSystem()->UIStringOr(IDS_ABOUT_TO_REMOVE_OF_CLASSES, "{%s;%d;%d}About to remove %1 of %2 classes from %0.");
    TFmtBuf text;
    text.Printf(format.c_str(), GetWindowDescription().c_str(), selected, total);
    return String(text.Str());
}

void TProjectWindow::OnRemoveClasses()
{
    int selected = static_cast<int>(list.GetSelectedCount());
    if (selected == 0)
        return;
    String question = FormatRemoveQuestion(selected, list.GetItemCount());
    if (AfxMessageBox(question.c_str(), MB_OKCANCEL | MB_ICONQUESTION, this) != IDOK)
        return;
    // Runs from the last row to the first because a deletion moves the later rows up. Going
    // forward with rows 2 and 3 selected, deleting row 2 would make row 3 the new row 2, and it
    // would be skipped.
    for (int row = list.GetItemCount() - 1; row >= 0; --row)
        if (list.IsSelected(row))
            DeleteItem(row, 1);
}

void TProjectWindow::EditSelectedClasses()
{
    if (list.GetSelectedCount() == 0) {
        // With nothing selected, the command to run the composer is posted instead, without a
        // class.
        PostMessage(WM_COMMAND, ID_RUN_COMPOSER, 0);
        return;
    }
    // Read once before the loop, so that releasing Shift midway does not open some classes for
    // editing and others read-only.
    int readOnly = AfxIsKeyDown(platform::VK_SHIFT) ? 1 : 0;
    for (int row = 0; row < list.GetItemCount(); ++row) {
        if (!list.IsSelected(row))
            continue;
        // The first failure is shown and ends the loop, sparing the user a message for each
        // further class. The active project is still sent afterwards.
        if (!foundry->EditClass(GetItemClassId(row), readOnly)) {
            GetSystem()->ErrorMsg(*foundry);
            foundry->ClearError();
            break;
        }
    }
    SendActiveProject();
}

void TProjectWindow::SendActiveProject()
{
    // This is the system's current project profile, as OnMDIActivate last set it, not necessarily
    // this window's own. Without a profile or a path nothing is sent.
    TProfile* active = GetSystem()->GetProjectProfile();
    std::string path = active != nullptr ? active->Path() : "";
    if (path.empty())
        return;
    // A command string's text parameter has no escape for a double quote:
    // such a path would arrive cut or as a syntax error, so it is not sent.
    if (path.find('"') != std::string::npos) {
        foundry->Fail(ESP_BAD_COMMAND_PARAMETER, path.c_str());
        GetSystem()->ErrorMsg(*foundry);
        foundry->ClearError();
        return;
    }
    // A project path P is sent as [SetActiveProject("P")].
    std::string command = "[SetActiveProject(\"" + path + "\")]";
    TStandardToolbox* toolbox = foundry->GetStandardToolbox();
    if (toolbox != nullptr && !toolbox->SendAppDdeCommand(ZRVNAPP_COMPOSER, command.c_str())) {
        GetSystem()->ErrorMsg(*toolbox);
        toolbox->ClearError();
    }
}

void TProjectWindow::OnClassInformation()
{
    // An id of 0, given when no row has the focus, opens nothing.
    if (unsigned long id = RefreshedClassId(FindFocusItem()))
        foundry->ShowClassInfo(id);
}

void TProjectWindow::OnQuickDoc()
{
    if (unsigned long id = RefreshedClassId(FindFocusItem()))
        foundry->ShowQuickDoc(id);
}

// --- Notifications ---------------------------------------------------------

LRESULT TProjectWindow::OnClassProcessed(WPARAM, LPARAM record)
{
    const auto* done = reinterpret_cast<const TAbsEngine::NotifyRecord*>(record);
    // A class whose processing ended with a nonzero status leaves its row as it was.
    if (done == nullptr || done->nStatus != 0)
        return 0;
    int row = FindItem(done->cid);
    if (row < 0)
        return 0;
    // A failed read is cleared and does not end the handling: the class may just have been
    // destroyed, and its row must still reach the deletion below. The row index stays valid
    // because RefreshItem removes nothing.
    if (!RefreshItem(row))
        ClearError();
    // These are the tool's flags, which RunEngine handed to the engine with SetNotifyData, so each
    // tool decides for itself what happens to the rows.
    if (done->dwNotifyData & NotifyDeleteRow)
        DeleteItem(row, 0);
    if (done->dwNotifyData & NotifyMarkModified)
        Dirty(1);
    return 0;
}

LRESULT TProjectWindow::OnClassChanged(WPARAM action, LPARAM classId)
{
    auto cid = static_cast<unsigned long>(classId);
    if (cid == 0)
        return 0;
    // Searched once for all the actions below; -1 means that this window does not list the class.
    int row = FindItem(cid);
    if (action == ClassReplaced || action == ClassUpdated) {
        // Only a window that lists the class, or takes it in, changes: the
        // project file keeps the names of its classes. Another window (an
        // untitled one that lists nothing) stays as it was.
        if (row >= 0) {
            // A failed refresh leaves the old texts in the row and is not shown; the project is
            // marked changed all the same.
            if (!RefreshItem(row))
                ClearError();
        } else if (addImportedClasses && batchImportedRows) {
            // A class stored twice in one run is listed once.
            if (std::find(pendingImports.begin(), pendingImports.end(), cid) == pendingImports.end())
                pendingImports.push_back(cid);
            // With 600 new classes, two batches of 256 are added from here and 88 stay pending, so
            // AddPendingImports must be called once more after the run.
            if (pendingImports.size() >= kImportedRowsPerBatch)
                AddPendingImports();
            // Returns without Dirty, since AddPendingImports marks the project once for the whole
            // batch.
            return 0;
        } else if (!addImportedClasses || AddItem(("@" + std::to_string(cid)).c_str()) < 0) {
            // The class was not taken in, or its row could not be made, so the project stays
            // unchanged.
            return 0;
        }
        Dirty(1);
    } else if (row >= 0 && (action == ClassDeleted || (action == ClassIgnored && IsClassGone(cid)))) {
        // A deleted class loses its row at once. An ignored one loses it only after IsClassGone
        // has found it missing from the repository.
        DeleteItem(row, 1);
    }
    return 0;
}

void TProjectWindow::AddPendingImports()
{
    if (pendingImports.empty())
        return;
    // Drawing is off while the rows go in. Turning it on again does not repaint by itself, hence
    // the Invalidate after it.
    list.SetRedraw(FALSE);
    // A class id 57 becomes the reference "@57". A class that cannot be read gets no row and is
    // not tried again, because the list of pending ids is emptied afterwards.
    for (unsigned long cid : pendingImports)
        AddItem(("@" + std::to_string(cid)).c_str());
    pendingImports.clear();
    list.SetRedraw(TRUE);
    list.Invalidate();
    Dirty(1);
}

int TProjectWindow::IsClassGone(unsigned long classId)
{
    // Only the two "not found" statuses count as gone, so that a class which fails to load for
    // another reason keeps its row. The status must be read before ClearError wipes it.
    int gone = !LoadClass(static_cast<ULONG32>(classId), 0) &&
               (Status() == ESP_CLASS_NOT_FOUND || Status() == ESP_RECORD_NOT_FOUND);
    ClearError();
    return gone;
}

LRESULT TProjectWindow::OnListDoubleClick(WPARAM message, LPARAM info)
{
    const auto* click = reinterpret_cast<const TListCtrl::DoubleClickInfo*>(info);
    // A null `click` or another mouse message gives -1 and ends in the beep, so the code after
    // that return may use `click`.
    int row = click != nullptr && message == kLeftDoubleClick ? list.HitTest(CPoint{click->x, click->y}) : -1;
    if (row < 0) {
        MessageBeep(MB_ICONHAND);
        return 0;
    }
    unsigned long id = RefreshedClassId(row);
    bool ctrl = (click->keyFlags & MK_CONTROL) != 0;
    bool shift = (click->keyFlags & MK_SHIFT) != 0;
    // Both keys are tested first; otherwise the Ctrl branch would take a click made with Ctrl and
    // Shift together.
    if (ctrl && shift) {
        foundry->ShowSource(id, 1, 1);
    } else if (ctrl) {
        foundry->ShowClassInfo(id);
    } else if (shift) {
        foundry->ShowQuickDoc(id);
    } else {
        // Shown like the Edit Class command's failure, which a double click
        // would otherwise drop without a word.
        if (!foundry->EditClass(id, 0)) {
            GetSystem()->ErrorMsg(*foundry);
            foundry->ClearError();
        }
        // Sent after a failed edit as well, just as EditSelectedClasses does.
        SendActiveProject();
    }
    return 0;
}

LRESULT TProjectWindow::OnMDIActivate(WPARAM, LPARAM activated)
{
    TSystem* system = GetSystem();
    // Windows sends this message to both the window being left and the one being activated, with
    // the latter's handle in `activated`. The comparison tells the two cases apart.
    if (reinterpret_cast<HWND>(activated) == m_hWnd)
        system->SetProjectProfile(&project.Profile());
    else if (system->GetProjectProfile() == &project.Profile())
        // Another project window may have taken the place already.
        system->SetProjectProfile(nullptr);
    // Read again after the change above, so the working directory follows the project now active,
    // or the user profile when there is none.
    TProfile* profile = system->GetProjectProfile();
    ChangeToProfileWorkingDir(profile != nullptr ? profile : system->GetUserProfile(0));
    return 0;
}
