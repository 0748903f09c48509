// The fleet intake Files window: rows over the project's file list, and the
// ways files come into it.
#include "intake/fifileswindow.h"

#include <sys/stat.h>

#include <algorithm>
#include <ctime>
#include <memory>
#include <set>
#include <vector>

#include "appframe/dialogs/filedialogs.h"
#include "appframe/dialogs/progressdialog.h"
#include "appframe/views/imagelists.h"
#include "capture/devstudioproject.h"
#include "capture/sourcetypes.h"
#include "intake/fianalysis.h"
#include "intake/fifolder.h"
#include "intake/filogwindow.h"
#include "intake/fimainframe.h"
#include "intake/fioptions.h"
#include "kernel/fileident.h"
#include "kernel/pathname.h"
#include "kernel/profile.h"
#include "kernel/subsystem.h"
#include "kernel/system.h"
#include "kernel/uistrings.h"
#include "platform/uiids.h"
#include "ui/cursor.h"
#include "ui/msgbox.h"

namespace {

// The status dialogs of the analysis: one status line while it sets up, the
// file, class and member lines while it parses.
constexpr int kSetupDialog = 108;
constexpr int kAnalysisDialog = 110;

// The room for the names chosen in Add Files.
constexpr unsigned kAddFilesBuffer = 12288;

// The profile section of the window's view settings in the project file.
constexpr int kViewSection = 27;

// One row: its file's full path.
class TFIFileItem : public TListViewItem {
public:
    explicit TFIFileItem(std::string path) : path(std::move(path)) {}
    std::string path;
};

// Replaces the first occurrence of the mark and leaves a text without the mark as it is. The text
// comes in by value, so calls can be nested to fill two marks one after the other.
std::string Replaced(std::string text, const char* mark, const std::string& with)
{
    const size_t at = text.find(mark);
    if (at != std::string::npos)
        text.replace(at, std::char_traits<char>::length(mark), with);
    return text;
}

void Inform(const std::string& text)
{
    AfxMessageBox(text.c_str(), MB_OK | MB_ICONINFORMATION);
}

std::string ModifiedText(time_t when)
{
    struct tm local;
    char text[128] = "";
    // A time that cannot be converted leaves the buffer as the empty string it starts as.
    if (::localtime_r(&when, &local) != nullptr)
        std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
    return text;
}

}  // namespace

BEGIN_MESSAGE_MAP(TFIFilesWindow, TZorvaneMDIListView)
ON_MESSAGE(WM_MDIACTIVATE, OnMDIActivate)
ON_COMMAND(ID_INTAKE_REMOVE_FILES, OnCmdRemoveFiles)
ON_UPDATE_COMMAND_UI(ID_INTAKE_REMOVE_FILES, OnUpdRemoveFiles)
ON_COMMAND(ID_INTAKE_ANALYZE, OnCmdAnalyze)
ON_COMMAND(ID_INTAKE_ADD_FILES, OnCmdAddFiles)
ON_COMMAND(ID_INTAKE_EDIT_SOURCE, OnCmdEditSource)
ON_UPDATE_COMMAND_UI(ID_INTAKE_EDIT_SOURCE, OnUpdRemoveFiles)
ON_COMMAND(ID_INTAKE_SELECT_GENERATED, OnCmdSelectGenerated)
ON_UPDATE_COMMAND_UI(ID_INTAKE_SELECT_GENERATED, OnUpd_IfCanSelect)
ON_UPDATE_COMMAND_UI(ID_INTAKE_ANALYZE, OnUpdRemoveFiles)
ON_COMMAND(ID_INTAKE_FIND_IN_LOG, OnCmdFindInLog)
ON_UPDATE_COMMAND_UI(ID_INTAKE_FIND_IN_LOG, OnUpd_IfHaveFocusItem)
ON_COMMAND(ID_INTAKE_RESET, OnCmdResetAnalysis)
ON_UPDATE_COMMAND_UI(ID_INTAKE_RESET, OnUpdIfProjectOpen)
ON_COMMAND(ID_PROJECT_DICTIONARY, OnCmdProjectDictionary)
ON_UPDATE_COMMAND_UI(ID_PROJECT_DICTIONARY, OnUpdProjectDictionary)
ON_MESSAGE(TListCtrl::NotifyDoubleClick, OnListDoubleClick)
END_MESSAGE_MAP()

LRESULT TFIFilesWindow::OnMDIActivate(WPARAM, LPARAM activated)
{
    // The window being left receives this message as well; lParam names the one being entered, and
    // that one alone switches the menu.
    if (reinterpret_cast<HWND>(activated) == m_hWnd)
        frame->ShowMenuOf(GetType());
    return 0;
}

TFIFilesWindow::TFIFilesWindow(TFIMainFrame* frame, TStringAtomTable* atoms)
    : TZorvaneMDIListView(frame, atoms), frame(frame)
{
    SetTitle("Files");
    acceleratorId = IDA_INTAKE_FILES;
    profileSection = kViewSection;
    contextMenuId = static_cast<int>(IDM_INTAKE_FILES_POPUP);
}

TFIProject& TFIFilesWindow::Project()
{
    // The project is asked of the frame at each use, so the window keeps no reference of its own
    // that could go stale.
    return frame->GetProject();
}

int TFIFilesWindow::AfterCreate()
{
    if (TZorvaneMDIListView::AfterCreate() <= 0)
        return 0;
    // A row shows its type, and after an analysis its outcome as the state
    // image: state 1 (analysed) the first status image, 2 (errors) the second.
    list.SetImageList(TFileTypeImageList::GetLargeImageList(), LVSIL_NORMAL);
    list.SetImageList(TFileTypeImageList::GetSmallImageList(), LVSIL_SMALL);
    list.SetImageList(TStatusTypeImageList::GetSmallImageList(), LVSIL_STATE);
    if (TPathname(frame->GetProjectPath().c_str()).Exists()) {
        std::unique_ptr<TProfile> profile = frame->OpenProfile(frame->GetProjectPath());
        // Failing to read the view settings is reported and the window opens all the same. No rows
        // are inserted here; they come from LoadList, AddPath and Refresh.
        if (!LoadView(profile.get()) && frame->GetSystem() != nullptr)
            frame->GetSystem()->ErrorMsg(*profile);
        return 1;
    }
    list.SetAutoArrange(1);
    list.SetViewMode(LVM_REPORT);
    return 1;
}

void TFIFilesWindow::BeforeDestroy()
{
    frame->ForgetWindow(this);
    TZorvaneMDIListView::BeforeDestroy();
}

int TFIFilesWindow::CanClose()
{
    // When the frame hides the window instead, 0 keeps it from being destroyed and the base class
    // is not asked.
    return frame->HideInsteadOfClose(*this) ? 0 : TZorvaneMDIListView::CanClose();
}

String TFIFilesWindow::GetWindowDescription()
{
    TPathname name(frame->GetProjectPath().c_str());
    // Removing the extension first leaves the bare project name as the description.
    name.Ext(nullptr);
    return String(name.File());
}

int TFIFilesWindow::GetColumnInfo(COLUMNDESC*& columns)
{
    static COLUMNDESC table[] = {{"Name", 15}, {"Location", 15}, {"Size", 5}, {"Modified", 15}};
    columns = table;
    return 4;
}

// The list of files is the project's; the view's own settings (its order,
// columns, selection) mark the window.
int TFIFilesWindow::IsDirty()
{
    // Either source of change is enough: a file added to the project marks this window even if its
    // own view was not touched.
    return Project().IsDirty() || TZorvaneMDIListView::IsDirty() ? 1 : 0;
}

int TFIFilesWindow::Save()
{
    return frame->Save();
}

// Appends a row for the project entry with this index and returns the row's index. The two numbers
// need not agree, so later lookups go from the row's path to the entry through Find.
int TFIFilesWindow::InsertRow(int entry)
{
    FitColumnsSoon();
    // The item holds its own copy of the path and not the entry's index, which could change when
    // another entry is removed from the project.
    auto* item = new TFIFileItem(Project().Entry(entry).path);
    item->kind = static_cast<unsigned long>(Project().Entry(entry).type);
    LVITEM row{};
    row.mask = LVIF_TEXT | LVIF_PARAM | LVIF_IMAGE;
    row.iItem = list.GetItemCount();
    // Anything that is not a header gets the source image.
    row.iImage = TFileTypeImageList::GetImageIndex(
        Project().Entry(entry).type == TFISourceType::Header ? GENFILE_HEADER : GENFILE_SOURCE);
    row.pszText = LPSTR_TEXTCALLBACK;
    row.lParam = reinterpret_cast<LPARAM>(item);
    const int index = list.InsertItem(row);
    for (int column = ColumnLocation; column <= ColumnModified; ++column)
        list.SetItemText(index, column, LPSTR_TEXTCALLBACK);
    // The result is not looked at: a file that cannot be found keeps its row without fresh texts,
    // and a double click on it later takes it out of the project.
    RefreshItem(index);
    const TFIProjectEntry& stored = Project().Entry(entry);
    // A coordinate of -1 stands for "no position stored"; the icon is moved just when both
    // coordinates are set.
    if (stored.posX != -1 && stored.posY != -1)
        list.SetItemPosition(index, CPoint(stored.posX, stored.posY));
    return index;
}

// Copies where the icons stand now into the project's entries, from which InsertRow puts them
// back. Rows whose path the project no longer lists are passed over.
void TFIFilesWindow::NotePositions()
{
    for (int i = 0; i < list.GetItemCount(); ++i) {
        CPoint at;
        const int entry = Project().Find(GetItemPath(i).c_str());
        if (entry != -1 && list.GetItemPosition(i, &at))
            Project().SetPosition(entry, at.x, at.y);
    }
}

// Reads the file's size and time from disk again and renews the four texts. It returns 0 without
// touching the row when there is no item or the file cannot be queried, and OnListDoubleClick
// takes that as a sign that the file is gone.
int TFIFilesWindow::RefreshItem(int index)
{
    auto* item = static_cast<TFIFileItem*>(GetListViewItem(index));
    struct stat status;
    // The null test stands first because the second test already uses the item's path.
    if (item == nullptr || ::stat(item->path.c_str(), &status) != 0)
        return 0;
    TPathname path(item->path.c_str());
    atoms->RefreshAtom(item->Atom(ColumnName), path.File());
    // The name has been stored above, so it can be dropped now to leave the directory for the
    // Location column. Swapping these steps would lose the name.
    path.File(nullptr);
    path.TrimPrefix();
    atoms->RefreshAtom(item->Atom(ColumnLocation), path);
    atoms->RefreshAtom(item->Atom(ColumnSize), std::to_string(status.st_size).c_str());
    atoms->RefreshAtom(item->Atom(ColumnModified), ModifiedText(status.st_mtime).c_str());
    list.Invalidate();
    return 1;
}

int TFIFilesWindow::RefreshItemFailed(int index)
{
    // The name and the entry are looked up while the row still exists, since both come from it and
    // the next step deletes it.
    const std::string name = list.GetItemText(index, ColumnName);
    const int entry = Project().Find(GetItemPath(index).c_str());
    DeleteItem(index, 0);
    Project().Remove(entry);
    Inform("Could not find the file " + name + ".  The file may have been deleted.\n\t" + name +
           " has been removed from the project");
    return 1;
}

// Brings the rows into line with the project's list without rebuilding them: with the rows a, b, c
// and the project a, c, d, row b is deleted and a row for d is added, while a and c keep their
// items.
void TFIFilesWindow::Refresh()
{
    // Running from the end keeps a deletion from shifting the rows that are still to be checked.
    for (int i = list.GetItemCount() - 1; i >= 0; --i)
        if (Project().Find(GetItemPath(i).c_str()) == -1)
            DeleteItem(i, 0);
    // The paths left after the deletions are gathered once, which spares a search through the list
    // for each project entry.
    std::set<std::string> shown;
    for (int i = 0; i < list.GetItemCount(); ++i)
        shown.insert(GetItemPath(i));
    for (int i = 0; i < Project().Count(); ++i)
        if (shown.count(Project().Entry(i).path) == 0)
            InsertRow(i);
    TZorvaneMDIListView::Refresh();
}

std::string TFIFilesWindow::GetItemPath(int index)
{
    auto* item = static_cast<TFIFileItem*>(GetListViewItem(index));
    return item != nullptr ? item->path : std::string();
}

int TFIFilesWindow::FindItem(const char* path)
{
    // The project resolves the given path first, and the rows are then compared with the path as
    // the entry stores it, since a row was built from exactly that text.
    const int entry = Project().Find(path);
    if (entry == -1)
        return -1;
    for (int i = 0; i < list.GetItemCount(); ++i)
        if (GetItemPath(i) == Project().Entry(entry).path)
            return i;
    return -1;
}

// Adds one file to the project and shows its row. The result is 1 when the project lists the file
// afterwards, also if it did before, and 0 otherwise; callers that add many files count the zeros.
// `quiet` suppresses just the message about an unknown file type.
int TFIFilesWindow::AddPath(const char* path, int quiet)
{
    using Result = TFIProject::AddResult;
    const Result result = Project().Add(path);
    switch (result) {
    case Result::Added:
        // A newly added entry is the last one in the project, hence the index Count() - 1.
        InsertRow(Project().Count() - 1);
        frame->UpdateTitle();
        return 1;
    // The file has its entry already, so a second row would show it twice.
    case Result::Listed:
        return 1;
    case Result::Refused:
        // A stored entry would read back as another file.
        Inform(std::string("The path \"") + path +
               "\" holds '@' or ';' before a digit, or is too long, and cannot be kept in a project.\n"
               "Can not add it to the project.");
        return 0;
    case Result::WrongType:
        if (!quiet) {
            TPathname name(path, 0);
            Inform(Replaced(Replaced("The file type \"@\" is not a recognized C/C++ header or source file "
                                     "type.\nCan not reengineer \"*\".",
                                "@", name.Ext()),
                "*", path));
        }
        return 0;
    // There is no message here; the callers that work through a folder or a project list gather
    // such files for ReportNotAdded.
    case Result::Missing:
        return 0;
    case Result::Failed:
        if (frame->GetSystem() != nullptr)
            frame->GetSystem()->ErrorMsg(Project());
        // The project object lives on, so the failure is cleared once shown and does not turn up
        // again with the next file.
        Project().ClearError();
        return 0;
    }
    return 0;
}

void TFIFilesWindow::ReportNotAdded(int count, const std::string& first)
{
    if (count < 1)
        return;
    // A single file is named; for several, the number is given instead, as in "3 items".
    const std::string what = count == 1 ? "\"" + first + "\"" : std::to_string(count) + " items";
    Inform("Unable to locate (and could not add to project) " + what + ".");
}

// Adds the files of a folder and, if the user agrees, of its subfolders. It returns 0 when the
// user cancels and 1 otherwise, even if some files could not be added; those are reported together
// at the end.
int TFIFilesWindow::AddFolder(const char* folder)
{
    bool recurse = false;
    // The question is asked when there is something to descend into; a folder without subfolders
    // is read at once.
    if (FIFolderHasSubfolders(folder)) {
        const std::string question =
            std::string("Do you want to recursively add files from\n\n   \"") + folder +
            "\"\n\nand all of its sub-directories?\n\n    Click Yes to recursively process all sub-directories.\n"
            "    Click No to add files from this directory only.\n    Click Cancel to abort.";
        const int answer = AfxMessageBox(question.c_str(), MB_YESNOCANCEL | MB_ICONQUESTION);
        if (answer == IDCANCEL)
            return 0;
        recurse = answer == IDYES;
    }
    int notAdded = 0;
    std::string first;
    for (const std::string& path : FIFolderFiles(folder, recurse)) {
        // The open project's own file would add what it lists already.
        if (path == frame->GetProjectPath())
            continue;
        // The order of the tests matters. A project file counts as dealt with whatever the user
        // answered, other files are then added quietly, and the counter rises for failures alone.
        // If a.c and c.c fail out of three files, notAdded ends at 2 and `first` stays "a.c".
        if (!OfferProjectFile(path) && !AddPath(path.c_str(), 1) && notAdded++ == 0)
            first = path;
    }
    ReportNotAdded(notAdded, first);
    return 1;
}

int TFIFilesWindow::AddDevStudioProject(const char* path)
{
    TDevStudioProjectReader reader;
    if (!reader.Read(path)) {
        if (frame->GetSystem() != nullptr)
            frame->GetSystem()->ErrorMsg(reader);
        return 0;
    }
    int notAdded = 0;
    std::string first;
    String name;
    // The loop has no step of its own: Next moves the reader on, fills `name` and ends the loop
    // when there are no more names.
    for (reader.First(); reader.Next(name);) {
        // Names of other types are passed over before they are expanded, so they never appear
        // among the files that could not be added.
        if (!FIIsHeaderOrSource(FISourceTypeOf(name)))
            continue;
        String full;
        switch (reader.ExpandName(name, full)) {
        case TDevStudioProjectReader::NameResult::Path:
            // The expanded path is what gets added, but the name as the project file writes it is
            // what gets reported.
            if (!AddPath(full, 1) && notAdded++ == 0)
                first = static_cast<const char*>(name);
            break;
        case TDevStudioProjectReader::NameResult::Skipped:
            break;
        case TDevStudioProjectReader::NameResult::Failed:
            // One name that cannot be expanded is reported by itself and cleared, and the loop
            // goes on with the next.
            if (frame->GetSystem() != nullptr)
                frame->GetSystem()->InfoMsg(reader);
            reader.ClearError();
            break;
        }
    }
    ReportNotAdded(notAdded, first);
    return 1;
}

// Merges the file list of a project file into the current project. It serves both for opening the
// project's own file and for taking over the list of another one, and the two cases differ in how
// the dirty mark ends up.
int TFIFilesWindow::LoadList(const char* path)
{
    std::unique_ptr<TProfile> profile = frame->OpenProfile(path);
    // Entries up to this count have their rows already. If there were 4 and loading makes it 7,
    // rows are inserted for the entries 4, 5 and 6.
    const int before = Project().Count();
    int notAdded = 0;
    std::string first;
    // The mark is noted before loading, because adding entries may set it. Reading the project's
    // own list then leaves a project that had no changes still without any.
    const bool wasDirty = Project().IsDirty();
    if (!Project().Load(*profile, notAdded, first) && frame->GetSystem() != nullptr)
        frame->GetSystem()->ErrorMsg(Project());
    Project().ClearError();
    // This also runs after a failed load, so entries that were read before the failure get their
    // rows.
    for (int i = before; i < Project().Count(); ++i)
        InsertRow(i);
    // Another project's list is a change of this one.
    if (path != frame->GetProjectPath() && Project().Count() > before)
        Project().MarkDirty();
    else if (!wasDirty)
        Project().MarkClean();
    ReportNotAdded(notAdded, first);
    frame->UpdateTitle();
    return 1;
}

void TFIFilesWindow::RemoveFiles()
{
    int selected = 0;
    std::string last;
    for (int i = list.GetItemCount() - 1; i >= 0; --i)
        if (list.IsSelected(i)) {
            // The scan runs upwards, so the first hit is the lowest selected row. Its name is used
            // in the question when it turns out to be the only one.
            if (selected++ == 0)
                last = list.GetItemText(i, ColumnName);
        }
    if (selected == 0)
        return;
    const std::string what = selected == 1 ? "\"" + last + "\"" : std::to_string(selected) + " items";
    const std::string question = "Are you sure you want to remove " + what + " from this project?";
    if (AfxMessageBox(question.c_str(), MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    // The rows are removed from the bottom up, so that the indexes of those still to be visited
    // stay valid.
    for (int i = list.GetItemCount() - 1; i >= 0; --i)
        if (list.IsSelected(i)) {
            // The entry is found through the row's path and has to be removed before the row, and
            // its path with it, is gone.
            Project().Remove(Project().Find(GetItemPath(i).c_str()));
            DeleteItem(i, 1);
        }
    frame->UpdateTitle();
}

void TFIFilesWindow::OnCmdRemoveFiles()
{
    RemoveFiles();
}

void TFIFilesWindow::OnUpdRemoveFiles(CCmdUI* ui)
{
    ui->Enable(list.GetSelectedCount() > 0);
}

// Collects the rows with their selection and earlier outcome, saves the project, asks for the
// options, runs the analysis and writes the new outcomes back to the list. Any question answered
// with Cancel ends it before the symbol table or the log is touched by the run.
void TFIFilesWindow::Analyze()
{
    // Shift chooses, as the command starts, whether the options show: a
    // question and the project's name may be asked for before they come.
    const int shiftHeld = AfxIsKeyDown(platform::VK_SHIFT) ? 1 : 0;
    int withErrors = 0;
    // One element per list row, in the order of the list and including rows that are not selected.
    // The loop after the run depends on this, as it writes the outcomes back by index.
    std::vector<TFIAnalysis::Row> rows;
    for (int i = 0; i < list.GetItemCount(); ++i) {
        const auto status = static_cast<TFIAnalysis::RowStatus>(list.GetItemStatus(i));
        const bool selected = list.IsSelected(i) != 0;
        withErrors += selected && status == TFIAnalysis::AnalyzedWithErrors ? 1 : 0;
        rows.push_back({GetItemPath(i), FISourceTypeOf(GetItemPath(i).c_str()), selected, status});
    }
    if (withErrors > 0) {
        const std::string question =
            "Your file selection contains " + std::to_string(withErrors) +
            " file(s) that were previously analyzed but\ncontained errors.  Fleet Intake will not reanalyze "
            "previously analyzed\nfiles until you reset the results of the previous analysis.\n\nClick 'OK' to "
            "continue and skip any previously analyzed files.\nClick 'Cancel' to abort the analysis.";
        if (AfxMessageBox(question.c_str(), MB_OKCANCEL | MB_ICONINFORMATION) != IDOK)
            return;
    }
    // The project is saved before the options are shown, and a save that fails or is cancelled
    // stops the analysis here.
    if (!frame->Save() || !frame->RunCommandOptions(TFIOptionsSheet::AnalyzePages, shiftHeld))
        return;
    TSystem* system = frame->GetSystem();
    // The set-up dialog has no Cancel; the analysis dialog's Cancel ends the
    // analysis after the file being parsed.
    std::unique_ptr<TZorvaneStatusDialog> setup, progress;
    // Without a system object there are no dialogs, and the analysis is given null pointers for
    // both.
    if (system != nullptr) {
        setup = std::make_unique<TZorvaneStatusDialog>(frame, system, kSetupDialog);
        progress = std::make_unique<TZorvaneStatusDialog>(frame, system, kAnalysisDialog);
    }
    // The callback hands a failure to the user as a warning and returns whether the answer was
    // nonzero; without a system object it returns false.
    TFIAnalysis analysis(system, frame->GetSymbolTable(), frame->GetLog(), frame->GetCaptureOptions(), progress.get(),
        [system](ESP& failure) { return system != nullptr && system->WarningMsg(failure) != 0; });
    analysis.UseSetupDialog(setup.get());
    TFIAnalysis::Summary summary;
    const int ran = analysis.Run(rows, summary);
    // The outcomes are written back even when the run failed, so files that were finished before
    // the failure show their state. The list must still have the rows it had when `rows` was
    // filled.
    for (int i = 0; i < list.GetItemCount(); ++i)
        list.SetItemStatus(i, static_cast<UINT>(rows[static_cast<size_t>(i)].status));
    // A class's row came when the class was first named; where it was
    // declared is known only now.
    frame->RefreshZorvaneMDIChild(TFIMainFrame::ClassesWindowType);
    frame->RefreshLog();
    if (!ran) {
        if (system != nullptr)
            system->ErrorMsg(analysis);
        return;
    }
    // Errors in the log come before warnings, so a run with both shows the error message alone.
    if (summary.logged.errors > 0)
        AfxMessageBox(
            "There were parsing errors during analysis.\n\nSee the Log window for details.", MB_OK | MB_ICONERROR);
    else if (summary.logged.warnings > 0)
        AfxMessageBox(
            "There were warnings during analysis.\n\nSee the Log window for details.", MB_OK | MB_ICONWARNING);
}

void TFIFilesWindow::SelectGenerated()
{
    for (int i = 0; i < list.GetItemCount(); ++i) {
        TFileIdentInfo info;
        // A file counts as generated when it opens, carries valid identification and names a class
        // id other than 0. Matching rows are added to the selection, and rows selected before stay
        // selected.
        if (info.Open(GetItemPath(i).c_str()) && !info.Error() && info.IsInfoValid() && info.GetClassId() != 0)
            list.SelectItem(i, 1);
    }
}

void TFIFilesWindow::OnCmdSelectGenerated()
{
    SelectGenerated();
}

bool TFIFilesWindow::AskAddFromFile(const char* path)
{
    std::string question = "Do you want to add files from this @ file\n\n   \"*\"\n\ninto the currently open "
                           "project?\n\n    Click Yes to add to current project.\n    Click No to skip this file.";
    question = Replaced(Replaced(question, "@", FISourceTypeName(FISourceTypeOf(path))), "*", path);
    return AfxMessageBox(question.c_str(), MB_YESNO | MB_ICONQUESTION) == IDYES;
}

// The result says whether the path was a project file, not whether its files were added. A
// declined file returns true as well, which keeps the callers from trying to add the project file
// itself as source.
bool TFIFilesWindow::OfferProjectFile(const std::string& path)
{
    switch (FISourceTypeOf(path.c_str())) {
    case TFISourceType::Project:
        if (AskAddFromFile(path.c_str()))
            LoadList(path.c_str());
        return true;
    case TFISourceType::DevStudio:
        if (AskAddFromFile(path.c_str()))
            AddDevStudioProject(path.c_str());
        return true;
    default:
        return false;
    }
}

void TFIFilesWindow::AddFiles(const std::vector<std::string>& paths)
{
    // The wait cursor lasts until this object goes out of scope at the end of the method.
    CWaitCursor wait;
    // Unknown types are refused with the message of AddPath.
    for (const std::string& path : paths)
        if (!OfferProjectFile(path))
            AddPath(path.c_str(), 0);
}

void TFIFilesWindow::OnCmdAddFiles()
{
    TSystem* system = frame->GetSystem();
    if (system == nullptr)
        return;
    TFileBrowseDialog dialog(this, nullptr, static_cast<int>(IDS_ADD_FILES),
        static_cast<int>(IDS_HEADER_SOURCE_PROJECT_FILES_C), 0, nullptr, 1);
    dialog.EnableMultiSelect(1);
    // One buffer has to take the names of the whole multiple selection, which is why it is much
    // larger than a single path needs.
    dialog.SetBufferSize(kAddFilesBuffer);
    if (dialog.DoModal() != IDOK)
        return;
    TArgv chosen;
    dialog.GetNormalizedPaths(chosen);
    std::vector<std::string> paths;
    // The names are copied into strings, so AddFiles does not depend on the argument list.
    for (int i = 0; i < chosen.Argc(); ++i)
        paths.emplace_back(chosen[i]);
    AddFiles(paths);
}

int TFIFilesWindow::EditSource()
{
    TSystem* system = frame->GetSystem();
    if (system == nullptr)
        return 0;
    // Remembers whether the editor subsystem was loaded before, so that just a subsystem loaded by
    // this call is unloaded at its end.
    const bool loadedHere = system->GetEditorSubSystem(0) == nullptr;
    // The comma expression shows the error and returns 0 in one statement.
    if (loadedHere && !system->LoadEditorSubSystem())
        return (system->ErrorMsg(*system), 0);
    TEditorSubSystem* editor = system->GetEditorSubSystem(1);
    if (editor == nullptr)
        return (system->ErrorMsg(*system), 0);
    const int result = OpenInEditor(*editor);
    // The editor's failure is shown and cleared before the unload below, while the editor object
    // can still be used.
    if (!result)
        system->ErrorMsg(*editor);
    editor->ClearError();
    if (loadedHere)
        system->UnloadEditorSubSystem();
    return result;
}

// Opens the selected files in one call when the editor can take that many, and one after the other
// when it cannot. It reports nothing itself; EditSource shows the editor's error when 0 comes
// back.
int TFIFilesWindow::OpenInEditor(TEditorSubSystem& editor)
{
    _EDINFO info{};
    // The structure states its own size, which has to be set before the editor is asked to fill
    // it.
    info.size = sizeof info;
    if (!editor.GetEdInfo(&info))
        return 0;
    std::vector<std::string> paths;
    for (int i = 0; i < list.GetItemCount(); ++i)
        if (list.IsSelected(i))
            paths.push_back(GetItemPath(i));
    // The files reach the editor in the order of their paths, independent of how the list is
    // sorted.
    std::sort(paths.begin(), paths.end());
    TZorvaneContext context(frame->GetSystem());
    // With a limit of 4 and 6 selected files, EditFile is called for each of them; the first
    // failure ends the loop, and files opened before it stay open. With 4 or fewer the single call
    // below is used.
    if (info.maxMultiFiles < static_cast<LONG32>(paths.size())) {
        for (const std::string& path : paths)
            if (!editor.EditFile(&context, path.c_str(), 0))
                return 0;
        return 1;
    }
    // These pointers refer to the strings in `paths`, so that vector must be neither sorted nor
    // changed from here until the call returns.
    std::vector<const char*> names;
    for (const std::string& path : paths)
        names.push_back(path.c_str());
    // The array carries no count, so the null pointer marks its end for the editor.
    names.push_back(nullptr);
    return editor.EditMultiFile(&context, names.data());
}

void TFIFilesWindow::OnCmdEditSource()
{
    EditSource();
}

void TFIFilesWindow::ResetStatus()
{
    // This clears the outcomes in the list; the project's entries are not touched.
    for (int i = 0; i < list.GetItemCount(); ++i)
        list.SetItemStatus(i, TFIAnalysis::NotAnalyzed);
    list.Invalidate();
}

void TFIFilesWindow::OnCmdAnalyze()
{
    Analyze();
}

int TFIFilesWindow::FindInLog()
{
    // The search goes by the row with the focus, which need not be a selected one.
    const int row = list.FindFocusItem();
    if (row < 0 || !frame->IsProjectOpen())
        return 0;
    const std::string path = GetItemPath(row);
    // The log window is brought up first, because it may not exist before; if it still does not,
    // the result is 0.
    frame->ShowLogWindow();
    TFILogWindow* log = frame->GetLogWindow();
    return log != nullptr ? log->FindFile(path) : 0;
}

void TFIFilesWindow::OnCmdFindInLog()
{
    FindInLog();
}

void TFIFilesWindow::OnCmdResetAnalysis()
{
    frame->ResetAnalysis(AfxIsKeyDown(platform::VK_SHIFT), AfxIsKeyDown(platform::VK_CONTROL));
}

void TFIFilesWindow::OnUpdIfProjectOpen(CCmdUI* ui)
{
    ui->Enable(frame->IsProjectOpen());
}

// The frame's own handlers, not its routing, which would come back to the
// active window first.
void TFIFilesWindow::OnCmdProjectDictionary()
{
    // Naming the base class calls its version directly and passes by the frame's own virtual
    // override.
    frame->CCmdTarget::OnCmdMsg(ID_PROJECT_DICTIONARY, CN_COMMAND, nullptr);
}

void TFIFilesWindow::OnUpdProjectDictionary(CCmdUI* ui)
{
    // When no handler of the frame takes the command, the menu item is switched off here.
    if (!frame->CCmdTarget::OnCmdMsg(ID_PROJECT_DICTIONARY, CN_UPDATE_COMMAND_UI, ui))
        ui->Enable(FALSE);
}

LRESULT TFIFilesWindow::OnListDoubleClick(WPARAM message, LPARAM info)
{
    const auto* click = reinterpret_cast<const TListCtrl::DoubleClickInfo*>(info);
    const int row = click != nullptr && message == WM_LBUTTONDBLCLK ? list.HitTest(CPoint{click->x, click->y}) : -1;
    // The row shows its file as it is now; a file that is gone leaves the
    // project with its message.
    if (row >= 0 && !RefreshItem(row)) {
        // The file no longer exists, so its row and entry go, and neither the editor nor the log
        // search is started.
        RefreshItemFailed(row);
        return 0;
    }
    // A null click record always gives row -1, so testing the row first means the key flags are
    // read through a valid pointer. A double click beside the rows or with Ctrl held ends in the
    // beep.
    if (row < 0 || (click->keyFlags & MK_CONTROL) != 0) {
        MessageBeep(MB_ICONHAND);
        return 0;
    }
    // Shift looks the file up in the log; a plain double click opens the selected files in the
    // editor.
    if (click->keyFlags & MK_SHIFT)
        FindInLog();
    else
        EditSource();
    return 0;
}
