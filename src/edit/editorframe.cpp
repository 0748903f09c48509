/*
 * Implements the composer's MDI main frame: start-up and exit, opening and closing class windows,
 * menus, bars, and synchronisation with files edited outside. Its central state is classWindows, a
 * list of plain pointers whose front element is the class window that the current-class commands
 * and panes work on. The Open Class command, desktop entries and the sample class go through Open,
 * which reuses a window or calls OpenClassWindow; that lists the new window, and ForgetClassWindow
 * takes it off again. Closing a class reads keepLocks, which BeforeClose replaces for the length
 * of an exit. Synchronisation is requested by posting WmActivated, so OnActivated works from the
 * message queue and not inside the event that caused it.
 */
#include "edit/editorframe.h"

#include <algorithm>
#include <iterator>

#include "appframe/app/appmodule.h"
#include "appframe/app/firstrepository.h"
#include "appframe/sheets/preferences.h"
#include "composer/classroot.h"
#include "composer/composerservices.h"
#include "composer/datapages.h"
#include "edit/classopen.h"
#include "edit/classwindow.h"
#include "edit/editormergehost.h"
#include "kernel/childproc.h"
#include "kernel/fileident.h"
#include "kernel/pathname.h"
#include "kernel/profile.h"
#include "kernel/status.h"
#include "kernel/system.h"
#include "kernel/vectors.h"
#include "model/classrecord.h"
#include "model/classref.h"
#include "model/database.h"
#include "platform/uiids.h"
#include "ui/controlbars.h"
#include "ui/cursor.h"

// Commands not listed here fall through to the map of TZorvaneMDICwFrame. The two range entries
// take every id between their ends, so those resource ids must stay contiguous, with no unrelated
// command between them.
BEGIN_MESSAGE_MAP(TEditorFrame, TZorvaneMDICwFrame)
ON_MESSAGE(TEditorFrame::WmActivated, OnActivated)
ON_COMMAND(ID_APP_EXIT_RELEASE_LOCKS, OnCmdExitReleaseLocks)
ON_UPDATE_COMMAND_UI(ID_APP_EXIT_RELEASE_LOCKS, OnUpdateIfWritableClass)
ON_COMMAND(ID_FILE_OPEN_CLASS, OnCmdOpenClass)
ON_COMMAND(ID_FILE_NEW_CLASS, OnCmdNewClass)
ON_COMMAND(ID_VIEW_WIZARD_GALLERY, OnCmdWizardGallery)
ON_COMMAND(ID_FILE_CLOSE_KEEP_LOCK, OnCmdCloseKeepLock)
ON_UPDATE_COMMAND_UI(ID_FILE_CLOSE_KEEP_LOCK, OnUpdateIfCurrentWritable)
// The class commands and tools (edit/editorframetools.cpp).
ON_COMMAND_RANGE(ID_COMPOSER_KEY_GENERATE_CODE, ID_COMPOSER_KEY_CAPTURE, OnCmdKeyTool)
ON_COMMAND(ID_COMPOSER_CAPTURE, OnCmdCapture)
ON_UPDATE_COMMAND_UI(ID_COMPOSER_CAPTURE, OnUpdateCapture)
ON_COMMAND(ID_CLASS_INFORMATION, OnCmdClassInfo)
ON_UPDATE_COMMAND_UI(ID_CLASS_INFORMATION, OnUpdateIfCurrentHasId)
ON_COMMAND(ID_FILE_CLOSE_CLASS, OnCmdCloseClass)
ON_UPDATE_COMMAND_UI(ID_FILE_CLOSE_CLASS, OnUpdateIfActiveChild)
ON_COMMAND(ID_FILE_RELOAD_CLASS, OnCmdReload)
ON_UPDATE_COMMAND_UI(ID_FILE_RELOAD_CLASS, OnUpdateReload)
ON_COMMAND(ID_FILE_SAVE_CLASS, OnCmdSave)
ON_UPDATE_COMMAND_UI(ID_FILE_SAVE_CLASS, OnUpdateSave)
ON_COMMAND(ID_FILE_SAVE_ALL_CLASSES, OnCmdSaveAll)
ON_UPDATE_COMMAND_UI(ID_FILE_SAVE_ALL_CLASSES, OnUpdateIfAnyDirty)
ON_COMMAND(ID_FILE_SELECT_PROJECT, OnCmdSelectProject)
ON_COMMAND(ID_FILE_NO_PROJECT, OnCmdNoProject)
ON_COMMAND(ID_COMPOSER_EDIT_SOURCE, OnCmdEditSource)
ON_UPDATE_COMMAND_UI(ID_COMPOSER_EDIT_SOURCE, OnUpdateEditSource)
ON_COMMAND(ID_COMPOSER_GENERATE_CODE, OnCmdGenerateCode)
ON_UPDATE_COMMAND_UI(ID_COMPOSER_GENERATE_CODE, OnUpdateCodeTool)
ON_COMMAND(ID_COMPOSER_GENERATE_DOCS, OnCmdGenerateDoc)
ON_UPDATE_COMMAND_UI(ID_COMPOSER_GENERATE_DOCS, OnUpdateIfCurrentHasId)
ON_COMMAND(ID_COMPOSER_GENERATE_WEB, OnCmdGenerateWeb)
ON_UPDATE_COMMAND_UI(ID_COMPOSER_GENERATE_WEB, OnUpdateIfCurrentHasId)
ON_COMMAND(ID_WINDOW_NEXT_CLASS, OnCmdNextClass)
ON_UPDATE_COMMAND_UI(ID_WINDOW_NEXT_CLASS, OnUpdateOtherClass)
ON_COMMAND_RANGE(ID_FILE_MRU_FIRST, ID_FILE_MRU_LAST, OnCmdRecentClass)
ON_COMMAND(ID_WINDOW_PREV_CLASS, OnCmdPrevClass)
ON_UPDATE_COMMAND_UI(ID_WINDOW_PREV_CLASS, OnUpdateOtherClass)
ON_COMMAND(ID_WINDOW_NEXT_IN_CLASS, OnCmdNextInClass)
ON_UPDATE_COMMAND_UI(ID_WINDOW_NEXT_IN_CLASS, OnUpdateInClass)
ON_COMMAND(ID_WINDOW_PREV_IN_CLASS, OnCmdPrevInClass)
ON_UPDATE_COMMAND_UI(ID_WINDOW_PREV_IN_CLASS, OnUpdateInClass)
ON_COMMAND(ID_QUICK_DOC, OnCmdQuickDoc)
ON_UPDATE_COMMAND_UI(ID_QUICK_DOC, OnUpdateIfCurrentHasId)
ON_MESSAGE(TEditorFrame::WmClassStored, OnClassStored)
ON_UPDATE_COMMAND_UI(TEditorFrame::IdPaneReadOnly, OnUpdateReadOnlyPane)
ON_UPDATE_COMMAND_UI(TEditorFrame::IdPaneStage, OnUpdateStagePane)
END_MESSAGE_MAP()

namespace {

// The status panes in order: the message pane, then the active project, the
// turnover stage, the read-only and the modified indicators.
const UINT kPanes[] = {0, TZorvaneMDIFrame::IdPaneProject, TEditorFrame::IdPaneStage, TEditorFrame::IdPaneReadOnly,
    TZorvaneMDIFrame::IdPaneModified};

// The tool bars in order; each docks beside the one before it, except the
// text-format bar, which starts a row of its own at the top.
const UINT kToolBars[] = {IDT_COMPOSER_STANDARD, IDT_COMPOSER_EDIT, IDT_COMPOSER_CLASSTREE, IDT_COMPOSER_TOOLS,
    IDT_COMPOSER_TEXTFORMAT, IDT_COMPOSER_TEXTTOOLS};

}  // namespace

TEditorFrame::TEditorFrame(TZorvaneApp* app) : TZorvaneMDICwFrame(app)
{
    menuId = IDM_COMPOSER;
    acceleratorId = IDA_COMPOSER;
    aboutTabMask = AboutValue;
    placementKey = "ClassComposer";
    workingDirHistory = "_EdDir";
    // Equal to menuId, so that UpdateMenu loads nothing until the wanted menu really differs from
    // the one the frame was created with.
    shownMenu = IDM_COMPOSER;
    secondHistory = "_EdClasses";
    // Opened by AfterCreate, whose failure does not stop the frame.
    openRepository = 0;
}

// Defined here and not in the header because the unique_ptr to TComposerServices needs the
// complete type to delete it, and the header only declares that class.
TEditorFrame::~TEditorFrame() = default;

void TEditorFrame::BeforeDestroy()
{
    // Set before the base tears the windows down, so that a ForgetClassWindow call arriving
    // meanwhile does not load a menu into a frame that is going.
    closing = 1;
    TZorvaneMDICwFrame::BeforeDestroy();
}

int TEditorFrame::AfterCreate()
{
    if (!TZorvaneMDICwFrame::AfterCreate())
        return 0;
    // A repository that cannot be opened has been reported by the toolbox;
    // the frame opens all the same, and opening a class asks again.
    TZorvaneDatabase* database = GetDatabase(1);
    if (database != nullptr) {
        if (GetServices().Options().RestoreDesktop)
            RestoreDesktop(DesktopItem);
        // The sample class opens only if the repository was newly made and the desktop brought no
        // class window back, so this test has to follow RestoreDesktop.
        if (classWindows.empty() && GetApp() != nullptr && GetApp()->MadeStandardRepository())
            OpenSampleClass(*database);
    }
    // The project of the last session comes back whether or not the desktop
    // does.
    if (TProfile* user = GetUserProfile(0)) {
        char project[SCE_MAX_PATH + 1] = "";
        if (user->GetString(ItemLastProject, project, sizeof project, "") > 0)
            SetActiveProjectFile(project);
        // A missing item or a failed read is no reason to stop the start, so no error is left
        // pending on the user profile.
        user->ClearError();
    }
    return 1;
}

void TEditorFrame::OpenSampleClass(TZorvaneDatabase& database)
{
    // The name is looked up first because Open finds a class by its id. A failed or empty lookup
    // just leaves the frame without a window, and if several classes share the name the first id
    // is taken.
    std::vector<ULONG32> ids;
    if (!database.FindClassIdsByName(kSampleClassName, ids) || ids.empty())
        return;
    TClassRef reference;
    reference.strClassName = kSampleClassName;
    reference.cid = ids.front();
    String text;
    reference.Unparse(text, '@', 0);
    Open(text.c_str(), nullptr);
}

void TEditorFrame::BeforeClose()
{
    if (TProfile* user = GetUserProfile(0)) {
        // The path has to be read before SetActiveProject(nullptr) below takes the project away.
        // Without a project an empty string is written, which AfterCreate reads as length 0 and
        // ignores.
        TProfile* project = GetSystem() != nullptr ? GetSystem()->GetProjectProfile() : nullptr;
        // Like the placement and the desktop, it is not worth a message
        // while the program closes (a read-only profile, say).
        if (!user->WriteString(ItemLastProject, project != nullptr ? project->Path() : ""))
            user->ClearError();
    }
    SetActiveProject(nullptr);
    // The desktop is saved while the class windows still exist; after the base call below there
    // would be none left to record.
    if (GetServices().Options().SaveDesktop)
        SaveDesktop(DesktopItem);
    // CloseAll takes its lock choice from keepLocks, so the exit value is swapped in around the
    // base call. With the defaults, keepLocks goes from 0 to 1 and back to 0. Without the last
    // step, a refused exit would leave later ordinary closes holding their locks.
    const int held = keepLocks;
    keepLocks = keepLocksOnExit;
    TZorvaneMDICwFrame::BeforeClose();
    keepLocks = held;
}

int TEditorFrame::CloseAll()
{
    // The loop advances only because a closed window leaves classWindows through
    // ForgetClassWindow. The front is read afresh each time, since closing one window changes the
    // list and may activate another.
    while (!classWindows.empty()) {
        TClassTreeWindow* current = classWindows.front();
        if (!current->CanClose())
            return 0;
        const int own = current->GetKeepLock();
        current->SetKeepLock(keepLocks);
        current->Close();
        // After Close the pointer may be dangling, so it is only compared, not followed, until the
        // list shows that the window is still there. A window still in front has refused, and gets
        // its own switch back.
        if (!classWindows.empty() && classWindows.front() == current) {
            current->SetKeepLock(own);
            return 0;
        }
    }
    return TZorvaneMDICwFrame::CloseAll();
}

void TEditorFrame::OnCmdExitReleaseLocks()
{
    keepLocksOnExit = 0;
    // The handle is copied first because a completed close may destroy this object; no member may
    // be touched afterwards until IsWindow has confirmed that the frame still exists.
    const HWND handle = GetSafeHwnd();
    SendMessage(WM_CLOSE);
    // Still here: a window refused, and the next exit keeps the locks again.
    if (platform::IsWindow(handle))
        keepLocksOnExit = 1;
}

void TEditorFrame::OnCmdOpenClass()
{
    TZorvaneDatabase* database = GetDatabase(1);
    if (database == nullptr)
        return;
    TClassOpenDialog dialog(this, database, TClassOpenDialog::IdOpenClasses, 0, 1, 1);
    if (dialog.DoModal() != IDOK)
        return;
    CWaitCursor wait;
    // In the order of the list, so that the last chosen class ends in front.
    TArgv& chosen = dialog.GetSelection();
    for (int i = 0; i < chosen.Argc(); ++i)
        Open(chosen[i], nullptr);
    // Called once after the whole selection, so that all the chosen classes are compared together
    // and not one by one.
    SynchronizeChanges();
}

namespace {

// The framework's hub of the composer's option sheets, under the program's
// own name.
class TComposerPreferencesDialog : public TEditorPreferencesDialog {
public:
    using TEditorPreferencesDialog::TEditorPreferencesDialog;
    BOOL OnInitDialog() override
    {
        // The base runs first, so that a caption it sets is replaced by the composer's and not the
        // other way round.
        TEditorPreferencesDialog::OnInitDialog();
        SetWindowText(TEditorFrame::kPreferencesCaption);
        return TRUE;
    }
};

}  // namespace

int TEditorFrame::Preferences()
{
    TComposerPreferencesDialog dialog(this, GetSystem(), &GetServices().Options());
    dialog.DoModal();
    // The result of the dialog is not passed on: a cancelled dialog also counts as a handled
    // command.
    return 1;
}

void TEditorFrame::ShowWizardGallery(int newClass)
{
    const int result = RunComposerWizardGallery(this, newClass);
    // For these two results an empty class window is opened, since a null reference becomes "@0"
    // in OpenClassWindow. Any other result leaves the frame as it is.
    if (result == 0 || result == -1) {
        if (IsWindowVisible())
            TZorvaneModule::SwitchToWindow(this);
        OpenClassWindow(nullptr);
    }
}

void TEditorFrame::OnCmdNewClass()
{
    ShowWizardGallery(1);
}

void TEditorFrame::OnCmdWizardGallery()
{
    ShowWizardGallery(0);
}

void TEditorFrame::OnCmdCloseKeepLock()
{
    if (classWindows.empty() || classWindows.front()->IsReadOnly())
        return;
    TClassTreeWindow* current = classWindows.front();
    // Asked before the switch is set, so that a window refusing here keeps its own lock setting.
    if (!current->CanClose())
        return;
    current->SetKeepLock(1);
    current->Close();
}

void TEditorFrame::OnUpdateIfWritableClass(CCmdUI* ui)
{
    // One writable window anywhere in the list is enough; with no windows any_of answers false and
    // the command is greyed.
    ui->Enable(std::any_of(
        classWindows.begin(), classWindows.end(), [](TClassTreeWindow* window) { return !window->IsReadOnly(); }));
}

void TEditorFrame::OnUpdateIfCurrentWritable(CCmdUI* ui)
{
    ui->Enable(!classWindows.empty() && !classWindows.front()->IsReadOnly());
}

int TEditorFrame::Open(const char* item, TAppWindowInfo* placement)
{
    // Cleared on entry, so that the flag describes this call alone and not an earlier failure.
    openFailureShown = 0;
    if (IsWindowVisible())
        TZorvaneModule::SwitchToWindow(this);
    // No reference: a new class.
    if (item == nullptr)
        item = "@0";
    // A kit window of the desktop is named by its file's path; no class
    // reference begins with a '/'.
    if (placement != nullptr && item[0] == '/')
        return RestoreKitWindow(item, placement);
    TClassRef reference;
    const bool parsed = reference.Parse(item) != 0;
    // A desktop entry that names no stored class (a profile edited by hand)
    // is dropped without a word; the other entries still open.
    if (placement != nullptr && (!parsed || reference.cid == 0))
        return 0;
    if (!parsed) {
        Fail(ESP_CLASS_REF_SYNTAX, item);
        // The flag is set only when a message could really be shown; without a system object the
        // failure is left for the caller to report.
        if (GetSystem() != nullptr) {
            GetSystem()->ErrorMsg(*this);
            openFailureShown = 1;
        }
        return 0;
    }
    // Id 0 stands for a new class and is not looked up, so each "@0" opens a window of its own
    // even when another new class is already open.
    if (TClassTreeWindow* open = reference.cid != 0 ? FindClassWindow(reference.cid) : nullptr) {
        open->ActivateFrame(-1);
        ClassWindowToFront(open);
        open->AddToRecentList();
        return 1;
    }
    TClassTreeWindow* window = OpenClassWindow(item);
    if (window == nullptr) {
        // The window said why it could not open, or the person cancelled.
        openFailureShown = 1;
        return 0;
    }
    if (placement != nullptr) {
        window->SetAppWindowInfo(placement);
    } else {
        // The tree wants room: without a stored placement the window takes
        // two thirds of the frame's client area.
        CRect client;
        GetClientRect(&client);
        // Multiplying before dividing matters in integer arithmetic: a client width of 1000 gives
        // 2000 / 3 = 666, whereas 2 / 3 taken first would be 0.
        window->MoveWindow(0, 0, client.Width() * 2 / 3, client.Height() * 2 / 3, TRUE);
    }
    return 1;
}

TComposerServices& TEditorFrame::GetServices()
{
    // Built on first use, and kept for the frame's lifetime. The picker below captures this frame,
    // which is sound because the frame owns the services that hold it.
    if (!services) {
        services = std::make_unique<TComposerServices>(GetSystem());
        services->SetPropertyDialogMaker([](TAbsClassProperty& node) { return MakeNodePropertyDialog(node); });
        // A page's "Browse..." chooses one class from the repository.
        services->SetClassPicker([this](CWnd* parent, String& name) {
            // Every way out that answers 0, be it no repository, a cancel, an empty selection or
            // an unreadable reference, leaves the caller's name unchanged.
            TZorvaneDatabase* database = GetDatabase(1);
            if (database == nullptr)
                return 0;
            TClassOpenDialog dialog(parent, database, TClassOpenDialog::IdSelectClass, 0, 0, 0);
            if (dialog.DoModal() != IDOK || dialog.GetSelection().Argc() == 0)
                return 0;
            TClassRef chosen;
            if (!chosen.Parse(dialog.GetSelection()[0]))
                return 0;
            name = chosen.strClassName;
            return 1;
        });
        TProfile* user = GetUserProfile(0);
        // Options that fail to load are reported once and the error is cleared; the services are
        // returned all the same, so callers need no failure case.
        if (user != nullptr && !services->Options().Load(user)) {
            if (GetSystem() != nullptr)
                GetSystem()->InfoMsg(*user);
            user->ClearError();
        }
    }
    return *services;
}

TClassTreeWindow* TEditorFrame::FindClassWindow(unsigned long classId) const
{
    // The search starts at the front of the list. The callers in this file rule out id 0
    // beforehand, because it does not identify one class.
    for (TClassTreeWindow* window : classWindows)
        if (window->GetClassId() == classId)
            return window;
    return nullptr;
}

TClassTreeWindow* TEditorFrame::OpenClassWindow(const char* reference)
{
    CWaitCursor wait;
    if (GetDatabase(1) == nullptr)
        return nullptr;
    TClassTreeWindow* window = NewClassWindow(reference != nullptr ? reference : "@0");
    // A window that could not be made has deleted itself with its widget.
    if (!window->CreateChild())
        return nullptr;
    // Listed before MDIActivate, so that a ClassWindowToFront call caused by the activation finds
    // the window. UpdateMenu also needs it in the list to choose a class menu over the empty
    // frame's.
    classWindows.insert(classWindows.begin(), window);
    window->MDIActivate();
    UpdateMenu();
    return window;
}

TClassTreeWindow* TEditorFrame::NewClassWindow(const char* reference)
{
    // The frame does not own the result: a class window deletes itself, and classWindows merely
    // refers to it.
    return new TClassTreeWindow(this, reference);
}

void TEditorFrame::ClassWindowToFront(TClassTreeWindow* window)
{
    auto at = std::find(classWindows.begin(), classWindows.end(), window);
    // Rotating moves one window forward and keeps the order of the rest: with A, B, C listed,
    // activating C gives C, A, B, where a swap would give C, B, A. A window that is not listed
    // changes nothing.
    if (at != classWindows.end())
        std::rotate(classWindows.begin(), at, at + 1);
}

void TEditorFrame::ForgetClassWindow(TClassTreeWindow* window)
{
    std::erase(classWindows, window);
    if (!closing)
        UpdateMenu();
}

void TEditorFrame::ShowTextMenu(int on)
{
    // Remembered even while no class window is open; UpdateMenu tests for an empty list first, so
    // the text menu cannot appear without a class.
    textMenu = on ? 1 : 0;
    UpdateMenu();
}

void TEditorFrame::UpdateMenu()
{
    const UINT wanted = classWindows.empty() ? IDM_COMPOSER : textMenu ? IDM_COMPOSER_TEXT : IDM_COMPOSER_TREE;
    // shownMenu changes only after a successful load, so a menu that failed to load is tried again
    // at the next call.
    if (wanted != shownMenu && LoadMenu(wanted))
        shownMenu = wanted;
}

void TEditorFrame::OnUpdateReadOnlyPane(CCmdUI* ui)
{
    TClassTreeWindow* current = GetCurrentClassWindow();
    ui->Enable(current != nullptr && current->IsReadOnly());
}

void TEditorFrame::OnUpdateStagePane(CCmdUI* ui)
{
    // The pane is enabled even without a class; the empty text from StageText is what blanks it.
    ui->Enable(TRUE);
    ui->SetText(StageText().c_str());
}

std::string TEditorFrame::StageText()
{
    TClassTreeWindow* current = GetCurrentClassWindow();
    if (current == nullptr)
        return std::string();
    TClassRootPropNode* root = current->GetRoot();
    TClassRecord* record = root != nullptr ? root->GetClassRecord(1) : nullptr;
    TProfile* profile = GetUserProfile(1);
    char name[64] = "";
    if (record == nullptr || profile == nullptr)
        return "???";
    // An empty name counts as no name. The error is cleared because this runs from a
    // user-interface update, where a stage without a name would otherwise leave an error on the
    // profile each time.
    if (!profile->MapEnum(ENUMLIST_STAGE, record->Stage(), name, sizeof name) || name[0] == '\0') {
        profile->ClearError();
        return "???";
    }
    return name;
}

int TEditorFrame::CreateStatusBar()
{
    return statusBar.Create(this) && statusBar.SetIndicators(kPanes, static_cast<int>(std::size(kPanes)));
}

int TEditorFrame::CreateToolBars()
{
    for (std::size_t i = 0; i < std::size(kToolBars); ++i) {
        TZorvaneToolBar& bar = toolBars[i];
        if (!bar.Init(this, static_cast<int>(kToolBars[i])))
            return 0;
        // The first bar has no predecessor and is not docked here. Bars 1 to 3 follow one another,
        // the text-format bar at index 4 goes to the top dock bar, and index 5 docks beside it.
        // The first bar that fails to initialise ends the loop with 0.
        if (kToolBars[i] == IDT_COMPOSER_TEXTFORMAT)
            bar.Dock(AFX_IDW_DOCKBAR_TOP, nullptr);
        else if (i > 0)
            bar.DockNextTo(toolBars[i - 1]);
        if (kToolBars[i] == IDT_COMPOSER_TEXTFORMAT || kToolBars[i] == IDT_COMPOSER_TEXTTOOLS)
            bar.Show(0);
    }
    return 1;
}

int TEditorFrame::OnInitialUpdate()
{
    TZorvaneMDICwFrame::OnInitialUpdate();
    // A frame without an application object is treated like an ordinary start and gets the message
    // too.
    if (GetApp() == nullptr || !GetApp()->GetOptDde())
        PostMessage(WmActivated);
    return 1;
}

void TEditorFrame::DoActivateApp(int flags, int)
{
    const int wanted = ActivateActive | ActivateVisible | ActivateUpdated;
    // The mask includes the program-command bit, so the comparison also demands that it is clear:
    // flags 7 give 7 and post, flags 15 give 15 and do not, and flags 3 lack the update bit.
    if ((flags & (wanted | ActivateForDde)) == wanted)
        PostMessage(WmActivated);
}

void TEditorFrame::KitFileSaved(const char* path)
{
    // The checks run in order, the file being opened before its contents are asked for. Id 0 has
    // to be turned away here, because OnActivated would take it as a request to synchronise every
    // open class.
    TFileIdentInfo ident;
    if (path == nullptr || !ident.Open(path) || !ident.IsInfoValid() || ident.GetClassId() == 0 ||
        FindClassWindow(ident.GetClassId()) == nullptr)
        return;
    // Posted and not called directly, so that the save that reported the file can finish before
    // any synchronisation dialog appears.
    PostMessage(WmActivated, 0, static_cast<LPARAM>(ident.GetClassId()));
}

LRESULT TEditorFrame::OnActivated(WPARAM, LPARAM classId)
{
    // The handle, not this object, tells whether the frame outlived the
    // messages that ran.
    const HWND handle = GetSafeHwnd();
    PeekMessageLoop();
    if (!platform::IsWindow(handle) || IsIconic() || !IsWindowVisible())
        return 0;
    // Zero comes from an ordinary activation, which posts the message without parameters.
    if (classId == 0) {
        SynchronizeChanges();
        return 0;
    }
    // The class of a saved file, if its window is still open; a read-only
    // one is passed over by the reference's mark.
    TClassTreeWindow* window = FindClassWindow(static_cast<unsigned long>(classId));
    TClassRef reference;
    // The window may have closed between the posting and this point, so a missing one is a normal
    // case and ends quietly.
    if (window == nullptr || !window->GetClassRef(reference))
        return 0;
    String text;
    reference.Unparse(text, '@', 1);
    SynchronizeClass(text.c_str());
    return 0;
}
