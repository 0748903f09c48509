// The Classes window of the fleet intake program (see the header).
#include "intake/ficlasseswindow.h"

#include <memory>
#include <string>

#include "appframe/app/toolbox.h"
#include "appframe/dialogs/progressdialog.h"
#include "appframe/sheets/docsheets.h"
#include "appframe/views/imagelists.h"
#include "capture/csrrecords.h"
#include "capture/ficaptureoptions.h"
#include "capture/symboltable.h"
#include "docgen/htmloptions.h"
#include "intake/ficapturerun.h"
#include "intake/fimainframe.h"
#include "intake/fioptions.h"
#include "kernel/pathname.h"
#include "kernel/profile.h"
#include "kernel/status.h"
#include "kernel/system.h"
#include "platform/uiids.h"
#include "ui/msgbox.h"

namespace {

// A row: the class record it shows, which the symbol table owns.
class TFIClassItem : public TListViewItem {
public:
    // The row borrows the record and does not free it, so the rows have to go before the table
    // drops its records.
    explicit TFIClassItem(CsrClass* record) : record(record) {}
    CsrClass* record;
};

// The name a row shows: the scope and "::" first when the class has one.
std::string ShownName(const CsrClass& record)
{
    // A missing name becomes an empty text. With the scope "geo" and the name "Point" the row
    // shows "geo::Point".
    std::string name = record.name != nullptr ? record.name : "";
    if (record.nameSpace != nullptr && *record.nameSpace != '\0')
        name = std::string(record.nameSpace) + "::" + name;
    return name;
}

// The file a declared class was declared in: its header, else its source.
std::string DeclaredIn(const CsrClass& record)
{
    // A class that was merely mentioned has no declaring file, and its column stays empty.
    if (!record.declared)
        return {};
    if (record.headerFile != nullptr && record.headerFile->name != nullptr)
        return record.headerFile->name;
    if (record.sourceFile != nullptr && record.sourceFile->name != nullptr)
        return record.sourceFile->name;
    return {};
}

// The profile section of the window's view settings in the project file.
constexpr int kViewSection = 28;

// The mouse message of a left double click.
constexpr WPARAM kLeftDoubleClick = 0x203;

}  // namespace

BEGIN_MESSAGE_MAP(TFIClassesWindow, TZorvaneMDIListView)
ON_MESSAGE(WM_MDIACTIVATE, OnMDIActivate)
ON_MESSAGE(WmSymbolTable, OnSymbolTable)
ON_MESSAGE(TListCtrl::NotifyDoubleClick, OnListDoubleClick)
ON_COMMAND(ID_INTAKE_CAPTURE, OnCmdCapture)
ON_UPDATE_COMMAND_UI(ID_INTAKE_CAPTURE, OnUpdIfSelection)
ON_COMMAND(ID_INTAKE_GENERATE_WEB, OnCmdGenerateWebSite)
ON_UPDATE_COMMAND_UI(ID_INTAKE_GENERATE_WEB, OnUpdIfSelection)
ON_COMMAND(ID_INTAKE_RESET, OnCmdResetAnalysis)
ON_UPDATE_COMMAND_UI(ID_INTAKE_RESET, OnUpdIfProjectOpen)
END_MESSAGE_MAP()

LRESULT TFIClassesWindow::OnMDIActivate(WPARAM, LPARAM activated)
{
    // Both the window being left and the one being entered get this message, with the entered one
    // in lParam. The comparison keeps the window being left from putting its menu back.
    if (reinterpret_cast<HWND>(activated) == m_hWnd)
        frame->ShowMenuOf(GetType());
    return 0;
}

TFIClassesWindow::TFIClassesWindow(TFIMainFrame* frame, TStringAtomTable* atoms)
    : TZorvaneMDIListView(frame, atoms), frame(frame)
{
    SetTitle("Classes");
    profileSection = kViewSection;
    contextMenuId = static_cast<int>(IDM_INTAKE_CLASSES_POPUP);
    acceleratorId = IDA_INTAKE_CLASSES;
}

int TFIClassesWindow::GetColumnInfo(COLUMNDESC*& columns)
{
    // The table is static because the caller keeps using the pointer after the return. The count
    // returned below must match its rows.
    static COLUMNDESC table[] = {{"Name", 15}, {"Declared In", 15}};
    columns = table;
    return 2;
}

int TFIClassesWindow::AfterCreate()
{
    if (TZorvaneMDIListView::AfterCreate() <= 0)
        return 0;
    list.SetImageList(TClassTypeImageList::GetLargeImageList(), LVSIL_NORMAL);
    list.SetImageList(TClassTypeImageList::GetSmallImageList(), LVSIL_SMALL);
    if (TPathname(frame->GetProjectPath().c_str()).Exists()) {
        std::unique_ptr<TProfile> profile = frame->OpenProfile(frame->GetProjectPath());
        // View settings that cannot be read are reported, but the window still opens.
        if (!LoadView(profile.get()) && frame->GetSystem() != nullptr)
            frame->GetSystem()->ErrorMsg(*profile);
    } else {
        list.SetAutoArrange(1);
        list.SetViewMode(LVM_REPORT);
    }
    // Classes the table already holds get their rows here; those added later arrive through
    // OnSymbolTable once the two lines below have registered the window. BeforeDestroy takes the
    // registration back.
    Refresh();
    TCaptureSymbolTable& table = frame->GetSymbolTable();
    table.SetNotifyMsg(WmSymbolTable);
    table.SetNotifyWnd(GetSafeHwnd());
    return 1;
}

int TFIClassesWindow::CanClose()
{
    // A hidden window is still alive, so 0 tells the caller not to destroy it.
    if (frame->HideInsteadOfClose(*this))
        return 0;
    // Both values are read before the base class asks its question, since a save made there clears
    // the dirty mark and raises the counter. For example, with `saves` at 3, a Yes that saves
    // makes it 4 and the view is kept; a No leaves it at 3 and sets dropView.
    const int changed = IsDirty();
    const int savesBefore = saves;
    const int agreed = TZorvaneMDIListView::CanClose();
    // Changed, agreed and not saved: answered No.
    if (agreed && changed && saves == savesBefore)
        dropView = 1;
    return agreed;
}

int TFIClassesWindow::Save()
{
    // Without a project file there is nowhere to write the view, so the frame's save takes over.
    if (!TPathname(frame->GetProjectPath().c_str()).Exists())
        return frame->Save();
    std::unique_ptr<TProfile> profile = frame->OpenProfile(frame->GetProjectPath());
    if (!SaveView(profile.get())) {
        if (frame->GetSystem() != nullptr)
            frame->GetSystem()->ErrorMsg(*profile);
        // Returning before Dirty(0) keeps the window marked as changed after a failed write.
        return 0;
    }
    // CanClose compares this counter to learn whether its question led to a save.
    ++saves;
    Dirty(0);
    return 1;
}

void TFIClassesWindow::BeforeDestroy()
{
    frame->ForgetWindow(this);
    // The view is written here even if nothing marked it as changed, except after a No in CanClose
    // or when there is no project file.
    if (!dropView && TPathname(frame->GetProjectPath().c_str()).Exists()) {
        std::unique_ptr<TProfile> profile = frame->OpenProfile(frame->GetProjectPath());
        if (!SaveView(profile.get()) && frame->GetSystem() != nullptr)
            frame->GetSystem()->ErrorMsg(*profile);
    }
    TCaptureSymbolTable& table = frame->GetSymbolTable();
    // The table may outlive this window, so its notifications are switched off before the window
    // handle goes away.
    table.SetNotifyMsg(0);
    table.SetNotifyWnd(nullptr);
    TZorvaneMDIListView::BeforeDestroy();
}

CsrClass* TFIClassesWindow::GetClassRecord(int index) const
{
    // The cast relies on AddClassItem being the place where this window's rows get their items,
    // each a TFIClassItem.
    auto* item = static_cast<TFIClassItem*>(GetListViewItem(index));
    return item != nullptr ? item->record : nullptr;
}

// Rebuilds the row's texts and image from its record. It returns 0 for a row without a record,
// which AddClassItem takes as a failed insert.
int TFIClassesWindow::RefreshItem(int index)
{
    CsrClass* record = GetClassRecord(index);
    if (record == nullptr)
        return 0;
    TListViewItem* item = GetListViewItem(index);
    atoms->RefreshAtom(item->Atom(ColumnName), ShownName(*record).c_str());
    atoms->RefreshAtom(item->Atom(ColumnDeclaredIn), DeclaredIn(*record).c_str());
    // A class is listed when the analysis first meets its name, and learns
    // the file that declares it later: the columns fit the texts each time.
    FitColumnsSoon();
    item->kind = static_cast<unsigned long>(record->classType);
    LVITEM image{};
    image.mask = LVIF_IMAGE;
    image.iItem = index;
    image.iImage = TClassTypeImageList::GetImageIndex(record->classType);
    list.SetItem(&image);
    list.Invalidate();
    return 1;
}

// Appends the row first and fills it through RefreshItem afterwards, because the texts live in the
// item's atoms and the list asks for them by callback.
int TFIClassesWindow::AddClassItem(CsrClass* record)
{
    LVITEM row{};
    row.mask = LVIF_TEXT | LVIF_PARAM | LVIF_IMAGE;
    row.iItem = list.GetItemCount();
    row.iImage = TClassTypeImageList::GetImageIndex(record->classType);
    row.pszText = LPSTR_TEXTCALLBACK;
    // The list carries the item as the row's lParam, which is how GetListViewItem and
    // GetClassRecord can reach it again.
    row.lParam = reinterpret_cast<LPARAM>(new TFIClassItem(record));
    const int index = list.InsertItem(row);
    if (index < 0)
        return -1;
    list.SetItemText(index, ColumnDeclaredIn, LPSTR_TEXTCALLBACK);
    if (!RefreshItem(index)) {
        // The failed row is withdrawn without a message, so an error held by the system is cleared
        // here.
        if (TSystem* system = frame->GetSystem())
            system->ClearError();
        DeleteItem(index, 0);
        return -1;
    }
    return index;
}

void TFIClassesWindow::Refresh()
{
    // The rows are taken to stand for the first records of the table's list, so a count is enough
    // to find the new ones: with 3 rows and 5 records, the first three are passed over and two
    // rows are added. Removing a single row or putting a record in front of the others would break
    // this.
    int skip = list.GetItemCount();
    for (CsrClass* record = frame->GetSymbolTable().GetClassList().first; record != nullptr; record = record->next)
        if (skip > 0)
            --skip;
        else
            AddClassItem(record);
    TZorvaneMDIListView::Refresh();
}

void TFIClassesWindow::RemoveAll()
{
    // Emptying the list makes the skip count in Refresh 0, so the table's whole list is added
    // anew.
    DeleteAllItems();
    Refresh();
}

LRESULT TFIClassesWindow::OnSymbolTable(WPARAM kind, LPARAM record)
{
    // Other notification kinds and an empty record are ignored, since the record is used as a
    // pointer below.
    if (kind != NotifyClassAdded || record == 0)
        return 0;
    const int index = AddClassItem(reinterpret_cast<CsrClass*>(record));
    // The list scrolls along with the analysis as classes are found.
    if (index >= 0)
        list.EnsureVisible(index, FALSE);
    return 0;
}

std::vector<CsrClass*> TFIClassesWindow::SelectedClasses()
{
    std::vector<std::pair<int, CsrClass*>> selected;
    // The search starts before the first row with -1 and ends when no further selected row is
    // found. A row without a record may be passed on, because ClassOrder drops it.
    for (int row = list.GetNextItem(-1, LVNI_SELECTED); row >= 0; row = list.GetNextItem(row, LVNI_SELECTED))
        selected.emplace_back(row, GetClassRecord(row));
    return TFICaptureRun::ClassOrder(selected);
}

void TFIClassesWindow::ShowOutcome(const TCaptureLogfile::LOG_STATS& logged)
{
    if (logged.errors == 0 && logged.warnings == 0)
        return;
    // The log window comes up before the modal message, so it is already there while the user
    // reads the text. Errors take precedence over warnings, and one message at most is shown.
    frame->ShowLogWindow();
    if (logged.errors > 0)
        AfxMessageBox(
            "There were errors during the capture operations.\n\nSee the Log window for details.", MB_OK | MB_ICONHAND);
    else
        AfxMessageBox("There were warnings during the capture operations.\n\nSee the Log window for details.",
            MB_OK | MB_ICONWARNING);
}

// Asks for the options, exports the selected classes into the DX file, then sends the import
// request the outcome allows. The result is 0 for a cancelled run even though its DX file has been
// written.
int TFIClassesWindow::Capture()
{
    TSystem* system = frame->GetSystem();
    // This comes before anything is opened, so leaving the option sheet with Cancel changes
    // neither the log nor the DX file.
    if (!frame->RunCommandOptions(TFIOptionsSheet::CapturePages))
        return 0;
    TFICaptureOptions& options = frame->GetCaptureOptions();
    const std::string dx = TFICaptureRun::DxPathOf(frame->GetProjectPath());
    const std::vector<CsrClass*> classes = SelectedClasses();
    TZorvaneStatusDialog dialog(frame, system);
    TFICaptureRun run(system, frame->GetSymbolTable(), frame->GetLog(), &dialog);
    TFICaptureRun::Summary summary;
    const int ran = run.Run(TFICaptureRun::Capture, dx, options, classes, summary);
    // The log window is refreshed before the result is tested, so it also shows what a failed run
    // logged.
    frame->RefreshLog();
    if (!ran) {
        // No error is held when the user cancelled the opening of the DX file, and then no message
        // appears.
        if (run.Error() && system != nullptr)
            system->ErrorMsg(run);
        return 0;
    }
    const TFICaptureRun::ImportRequest request = TFICaptureRun::ImportAfter(options, summary.logged);
    // A failed import is reported on its own and does not change the result; the run's errors and
    // warnings are still shown after it.
    if (request.send && !frame->Import(dx.c_str(), request.appWizard, request.marked) && system != nullptr)
        system->ErrorMsg(*frame);
    ShowOutcome(summary.logged);
    return summary.cancelled ? 0 : 1;
}

int TFIClassesWindow::GenerateWebSite()
{
    TSystem* system = frame->GetSystem();
    THTMLOptions html;
    // The Shift key turns the saved preference round: without the bypass the sheet appears when
    // Shift is up, and holding Shift goes straight to the options in the user profile.
    if (frame->GetDesktopOptions().ShowCommandOptions(AfxIsKeyDown(platform::VK_SHIFT) ? 1 : 0)) {
        THTMLOptionsPropertySheet sheet(frame, system, &html, 1);
        if (sheet.DoModal() != IDOK)
            return 0;
    } else if (TProfile* profile = frame->GetUserProfile(1); profile != nullptr && !html.Load(profile)) {
        // Options that cannot be loaded do not stop the run. The user is told, the error is
        // cleared, and generation continues with what `html` holds.
        if (system != nullptr)
            system->InfoMsg(*profile);
        profile->ClearError();
    }
    const std::string dx = TFICaptureRun::DxPathOf(frame->GetProjectPath());
    // A local set of options leaves the frame's saved capture options untouched by the fixed
    // values of a web run.
    TFICaptureOptions options;
    TFICaptureRun::WebOptions(options, frame->GetProjectPath());
    const std::vector<CsrClass*> classes = SelectedClasses();
    TZorvaneStatusDialog dialog(frame, system);
    TFICaptureRun run(system, frame->GetSymbolTable(), frame->GetLog(), &dialog);
    TFICaptureRun::Summary summary;
    const int ran = run.Run(TFICaptureRun::WebSite, dx, options, classes, summary);
    frame->RefreshLog();
    if (!ran) {
        if (run.Error() && system != nullptr)
            system->ErrorMsg(run);
        return 0;
    }
    // The site is built from the DX file just written, and one logged error is enough to skip
    // that. A cancel in the export loop is logged as an error, so it skips the step too.
    if (summary.logged.errors == 0) {
        TStandardToolbox* toolbox = frame->GetStandardToolbox();
        if (toolbox != nullptr && !toolbox->GenHTML(dx.c_str(), &html, 1, &dialog, 0) && system != nullptr)
            system->ErrorMsg(*toolbox);
    }
    ShowOutcome(summary.logged);
    return summary.cancelled ? 0 : 1;
}

LRESULT TFIClassesWindow::OnListDoubleClick(WPARAM message, LPARAM info)
{
    const auto* click = reinterpret_cast<const TListCtrl::DoubleClickInfo*>(info);
    // A missing click record or another mouse message gives row -1, which ends in the beep below.
    const int row = click != nullptr && message == kLeftDoubleClick ? list.HitTest(CPoint{click->x, click->y}) : -1;
    const bool plain = click != nullptr && (click->keyFlags & (MK_CONTROL | MK_SHIFT)) == 0;
    if (row < 0 || !plain) {
        MessageBeep(MB_ICONHAND);
        return 0;
    }
    // The clicked row is brought up to date, but the capture that follows runs over the selection
    // as a whole and not over this row in particular.
    RefreshItem(row);
    Capture();
    return 0;
}

void TFIClassesWindow::OnCmdCapture()
{
    Capture();
}

void TFIClassesWindow::OnCmdGenerateWebSite()
{
    GenerateWebSite();
}

void TFIClassesWindow::OnCmdResetAnalysis()
{
    frame->ResetAnalysis(AfxIsKeyDown(platform::VK_SHIFT), AfxIsKeyDown(platform::VK_CONTROL));
}

void TFIClassesWindow::OnUpdIfSelection(CCmdUI* ui)
{
    ui->Enable(list.GetSelectedCount() > 0);
}

void TFIClassesWindow::OnUpdIfProjectOpen(CCmdUI* ui)
{
    ui->Enable(frame->IsProjectOpen());
}
