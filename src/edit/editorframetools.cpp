// The class composer frame's class commands and batch tools: which classes a
// command applies to (`CollectClasses`), the options sheet and the engine run
// (`RunTool`, `RunEngine`), the synchronisation that offers to capture the
// classes whose generated files were edited outside, the one-class capture,
// the active project, and the commands on the current class.
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "appframe/app/toolbox.h"
#include "appframe/dialogs/filedialogs.h"
#include "appframe/dialogs/progressdialog.h"
#include "appframe/sheets/cppsheet.h"
#include "appframe/sheets/docsheets.h"
#include "appframe/sheets/toolsheets.h"
#include "capture/captureengine.h"
#include "codegen/cppengine.h"
#include "codegen/cppoptions.h"
#include "codegen/editorengine.h"
#include "codegen/tooloptions.h"
#include "composer/classroot.h"
#include "composer/composerids.h"
#include "composer/composerservices.h"
#include "docgen/htmlengine.h"
#include "docgen/htmloptions.h"
#include "docgen/rtfengine.h"
#include "docgen/rtfoptions.h"
#include "edit/classreflist.h"
#include "edit/classwindow.h"
#include "edit/editorframe.h"
#include "edit/textwindow.h"
#include "kernel/childproc.h"
#include "kernel/fileident.h"
#include "kernel/pathname.h"
#include "kernel/status.h"
#include "kernel/system.h"
#include "kernel/uistrings.h"
#include "model/classrecord.h"
#include "model/classref.h"
#include "platform/uiids.h"
#include "platform/window.h"
#include "ui/cursor.h"

namespace {

// The progress dialogs by the number of status lines an engine writes.
constexpr int kStatusTemplates[] = {0, 108, 109, 110};

// Freezes the Ctrl and Shift modes to the keys' state for a tool's run and
// sets both back to asking the keyboard at its end, whatever the path.
class TFrozenKeys {
public:
    TFrozenKeys()
    {
        // The key is read once and its answer held, so the sheet decision in RunTool and the class
        // choice in CollectClasses see the same state even if the user lets go of the key in
        // between. A mode already forced by OnCmdKeyTool is carried over by this read.
        CheckCtrlHold(CheckCtrlKey() ? Yes : No);
        CheckShiftHold(CheckShiftKey() ? Yes : No);
    }
    ~TFrozenKeys()
    {
        // The mode goes back to Prompt and not to what it was before, so a No forced by
        // OnCmdKeyTool also ends here, and a nested freeze would end the outer one with it.
        CheckCtrlHold(Prompt);
        CheckShiftHold(Prompt);
    }
    TFrozenKeys(const TFrozenKeys&) = delete;
    TFrozenKeys& operator=(const TFrozenKeys&) = delete;
};

// Sets the frame's busy bit (no synchronisation starts while it is set) and
// puts the flags back at the end.
class TBusyBit {
public:
    // The whole flag word is kept, not just the one bit. If the bit was already set, the
    // destructor leaves it set, so nested use does not end the outer busy state early. Any other
    // flag changed during the object's life is put back as well.
    explicit TBusyBit(TEditorFrame& frame) : frame(frame), held(frame.GetStateFlags())
    {
        frame.SetStateFlags(held | TZorvaneMDIFrame::StateModalDialog);
    }
    ~TBusyBit() { frame.SetStateFlags(held); }
    TBusyBit(const TBusyBit&) = delete;
    TBusyBit& operator=(const TBusyBit&) = delete;

private:
    TEditorFrame& frame;
    int held;
};

// Whether the generated file of `kind` exists, carries an identification
// line and was changed since it was generated.
bool EditedOutside(const TCppOptions& options, const TClassRecord& record, GENFILETYPE kind)
{
    TPathname path;
    if (!options.GetFileName(path, record, kind, 0))
        return false;
    TFileIdentInfo ident;
    // A missing file, or one without a valid identification line, counts as not edited, so it
    // never puts its class up for synchronisation. The existence test comes first, so no open is
    // tried on a file that is not there.
    if (::access(path.Path(), F_OK) != 0 || !ident.Open(path.Path()) || !ident.IsInfoValid())
        return false;
    return ident.IsModified() != 0;
}

}  // namespace

// ------------------------------------------------------------ choosing classes

int TEditorFrame::CollectClasses(TClassRefList* list, int flags)
{
    // CollectByOption is settled into CollectAll here, with Ctrl turning the option round. With
    // ProcessAllOpenClasses on and Ctrl up all windows are visited, with Ctrl held just the
    // current one; with the option off it is the other way about.
    if (flags & CollectByOption) {
        const int ctrl = CheckCtrlKey();
        if (GetServices().Options().ProcessAllOpenClasses ? !ctrl : ctrl)
            flags |= CollectAll;
    }
    int qualified = 0;
    // A save may reorder the windows; the order of the visit is the one at
    // the start.
    const std::vector<TClassTreeWindow*> windows = classWindows;
    for (TClassTreeWindow* window : windows) {
        TClassRef reference;
        // A window is passed over if it is read-only or its class is new, unless the flags admit
        // that, or if it can give no reference. A window without a root is not taken for a new
        // class.
        const bool skipped =
            (window->IsReadOnly() && !(flags & CollectReadOnly)) ||
            (window->GetRoot() != nullptr && window->GetRoot()->GetStatus() == NODE_NEW && !(flags & CollectNew)) ||
            !window->GetClassRef(reference);
        if (!skipped) {
            qualified = 1;
            // The test ends at the first class that qualifies, before any save and before the list
            // is touched. That lets the menu update handlers ask without side effects.
            if (flags & CollectTestOnly)
                return 1;
            if (flags & CollectSave) {
                // One failed save makes the whole result 0, even if earlier classes were already
                // saved and added to the list. A caller must therefore go by the result and not by
                // what the list holds.
                if (!window->Save())
                    return 0;
                // The first save of a new class gave it its id.
                if (reference.cid == 0)
                    window->GetClassRef(reference);
            }
            if (list != nullptr) {
                String text;
                // The text is made after the save, so that a class stored for the first time is
                // listed with its new id.
                reference.Unparse(text, '@', 1);
                list->Add(text.c_str());
            }
        }
        // Without the all-classes bit only the current class is looked at,
        // whether or not it qualified.
        if (!(flags & CollectAll))
            break;
    }
    // The result is 1 if at least one class qualified, and 0 if there was no window or all those
    // visited were skipped.
    return qualified;
}

// ------------------------------------------------------------ running tools

int TEditorFrame::RunTool(TAbsOptions& options, TAbsOptionsPropertySheet& sheet, TAbsEngine& engine, int flags)
{
    // The keys are frozen before the first question about them, and stay so through the sheet and
    // the engine run until this method returns.
    TFrozenKeys keys;
    bool showSheet = true;
    if (flags & ToolMaySkipSheet) {
        const int shift = CheckShiftKey();
        // Shift turns the option round: with BypassCommandOptions on the sheet appears only if
        // Shift is held, with it off only if Shift is up. Without ToolMaySkipSheet the sheet is
        // shown whatever the keys say.
        showSheet = GetServices().Options().BypassCommandOptions ? shift != 0 : shift == 0;
    }
    if (showSheet) {
        if (sheet.DoModal() != 1)
            return 0;
        RunEngine(engine, flags, 0, nullptr);
        return 1;
    }
    // With no sheet to fill them, the options have to be loaded from the user profile here. If
    // that fails the engine does not run on defaults; the method returns 0.
    TProfile* profile = GetUserProfile(1);
    if (profile == nullptr || !options.Load(profile)) {
        if (profile != nullptr && GetSystem() != nullptr) {
            // Taken over first: showing reads the message options through
            // the same profile, which clears its status.
            ESP failure;
            failure.TheFailure(*profile);
            GetSystem()->ErrorMsg(failure);
        }
        return 0;
    }
    RunEngine(engine, flags, 0, nullptr);
    // A result of 1 says that RunEngine was called, not that the run succeeded: RunEngine returns
    // nothing and shows an engine's failure itself.
    return 1;
}

std::unique_ptr<TZorvaneStatusDialog> TEditorFrame::NewStatusDialog(int templateId)
{
    return std::make_unique<TZorvaneStatusDialog>(this, GetSystem(), templateId);
}

void TEditorFrame::RunEngine(TAbsEngine& engine, int flags, int statusLines, TClassRefList* list)
{
    // A count of 0 asks the engine for its own. If that is also 0, the run has no progress dialog.
    if (statusLines == 0)
        statusLines = engine.GetNumStatusLines();
    std::unique_ptr<TZorvaneStatusDialog> dialog;
    if (statusLines > 0) {
        // The count picks the template and anything above 3 uses the last one: 2 lines give
        // template 109, 5 lines give 110.
        dialog = NewStatusDialog(kStatusTemplates[statusLines > 3 ? 3 : statusLines]);
        if (flags & ToolKeepFocus)
            dialog->restoreFocus = 0;
        engine.SetStatusDialog(dialog.get(), 0);
    }
    TClassRefList collected;
    // Only a run without a list collects its classes here, with whatever saving the flags ask for.
    // A list passed in is used as it stands, so its caller must have saved those classes already.
    if (list == nullptr) {
        if (!CollectClasses(&collected, flags)) {
            // The engine belongs to the caller and outlives the dialog, which is destroyed on
            // return. The engine must let go of it on this early way out too.
            engine.SetStatusDialog(nullptr, 0);
            return;
        }
        list = &collected;
    }
    // The earlier value is kept and put back after the run, so a run started within another does
    // not switch off the outer one's reloading.
    const int heldReload = reloadStored;
    if (flags & ToolReloadStored)
        reloadStored = 1;
    engine.SetNotifyWnd(GetSafeHwnd());
    engine.SetNotifyData(static_cast<ULONG32>(flags));
    engine.SetInClassComposer(1);
    // A failure is shown while the dialog still exists; the dialog is detached from the engine
    // only afterwards.
    if (!engine.Run(list) && GetSystem() != nullptr)
        GetSystem()->ErrorMsg(engine);
    reloadStored = heldReload;
    engine.SetStatusDialog(nullptr, 0);
}

LRESULT TEditorFrame::OnClassStored(WPARAM, LPARAM classId)
{
    // Stored classes are reloaded only during a run that RunEngine started with ToolReloadStored.
    // At other times the message is ignored.
    if (!reloadStored)
        return 0;
    // The message carries the class id in its second parameter. A stored class that has no open
    // window needs nothing here.
    TClassTreeWindow* window = FindClassWindow(static_cast<unsigned long>(classId));
    if (window == nullptr || window->GetRoot() == nullptr)
        return 0;
    TClassRootPropNode* root = window->GetRoot();
    // Changed, so that the reload asks nothing and reads the stored class.
    root->SetStatus(NODE_CHANGED);
    if (!root->DoReload(0) && GetSystem() != nullptr)
        GetSystem()->ErrorMsg(*root);
    window->RefreshTitle();
    return 0;
}

// ------------------------------------------------------------ synchronisation

void TEditorFrame::SynchronizeChanges()
{
    // A null list makes the open classes the candidates.
    SynchronizeChanges(nullptr);
}

void TEditorFrame::SynchronizeChanges(TClassRefList* given)
{
    if (classWindows.empty() || !GetServices().Options().SyncExternalEdits)
        return;
    // A list passed in is worked on directly: entries are removed from it below, so the caller's
    // list is changed. Without one, a local list is filled.
    TClassRefList all;
    TClassRefList& list = given != nullptr ? *given : all;
    // CollectAll alone saves nothing and leaves out read-only and new classes.
    if (given == nullptr)
        CollectClasses(&all, CollectAll);
    TCppOptions cpp;
    TProfile* profile = GetUserProfile(1);
    if (profile != nullptr && cpp.Load(profile)) {
        // The loop runs from the end because DeleteAt moves the later entries down. Deleting entry
        // 2 of 4 leaves entries 0 and 1, still to be visited, in place.
        for (int i = list.Argc() - 1; i >= 0; --i) {
            TClassTreeWindow* window = FindClassWindow(TClassRef(list[i]).cid);
            TClassRecord* record =
                window != nullptr && window->GetRoot() != nullptr ? window->GetRoot()->GetClassRecord(1) : nullptr;
            // A class stays in the list if either its header or its source was edited outside. It
            // is dropped if neither was, or if it has no open window or no class record.
            if (record == nullptr ||
                (!EditedOutside(cpp, *record, GENFILE_HEADER) && !EditedOutside(cpp, *record, GENFILE_SOURCE)))
                list.DeleteAt(i, TObjectOwner::DeleteIfOwner);
        }
    } else if (profile != nullptr) {
        profile->ClearError();
    }
    // The modal bit is tested before TBusyBit sets it, so a synchronisation asked for while
    // another one, or a command that set the bit, is under way ends here.
    if (list.Argc() == 0 || (GetStateFlags() & StateModalDialog))
        return;
    // Busy from the question through the saves to the end of the capture, including the early
    // returns.
    TBusyBit busy(*this);
    if (!ChooseClassesToSynchronize(list))
        return;
    // CaptureClasses gets a list, so RunEngine will not save anything; the windows are saved here
    // instead. One failed save ends the synchronisation before any class is captured.
    for (int i = 0; i < list.Argc(); ++i) {
        TClassTreeWindow* window = FindClassWindow(TClassRef(list[i]).cid);
        if (window != nullptr && !window->Save())
            return;
    }
    // The list is counted again because the dialog was given this same list to work on.
    if (list.Argc() > 0)
        CaptureClasses(&list);
}

int TEditorFrame::ChooseClassesToSynchronize(TClassRefList& list)
{
    // The dialog works on the caller's list itself, so what it leaves there is what gets saved and
    // captured.
    TClassRefListDialog dialog(this, &list);
    return dialog.DoModal() == IDOK;
}

void TEditorFrame::SynchronizeClass(const char* reference)
{
    // An empty reference, or one that starts with a minus sign, is ignored.
    if (reference == nullptr || *reference == '\0' || *reference == '-')
        return;
    TClassRefList list;
    list.Add(reference);
    SynchronizeChanges(&list);
}

// ------------------------------------------------------------ capture

void TEditorFrame::CaptureClasses(TClassRefList* list)
{
    // A null list is allowed and leaves the choice of classes to RunEngine under FlagsCapture.
    TZorvaneDatabase* database = GetDatabase(1);
    if (database == nullptr)
        return;
    // The capture file is a private temporary file (exclusive, mode 0600),
    // not a fixed name in the working directory that anyone could plant or
    // that a second capture would overwrite.
    TPathname file;
    int fd = -1;
    if (!file.CreateTmp(nullptr, ".dx", &fd)) {
        if (GetSystem() != nullptr)
            GetSystem()->ErrorMsg(file);
        return;
    }
    ::close(fd);
    TCaptureOptions options;
    // The captured classes are ones already stored, so the import has to be allowed to replace
    // them.
    options.OverwriteExisting = Yes;
    options.CaptureFile = file.Path();
    {
        // The inner block ends the engine before the files are deleted. The options are declared
        // outside it because the engine holds a pointer to them.
        TCaptureEngine engine(database, &options, nullptr, 0);
        RunEngine(engine, FlagsCapture, 0, list);
    }
    // The import deletes the file; a run that stopped early leaves it, and
    // the capture tool's log beside it is nobody's to read.
    ::unlink(file.Path());
    // The log's name is made on a second path object: the same name with the extension .dx
    // replaced by .log.
    TPathname log(file.Path());
    if (log.Ext(".log"))
        ::unlink(log.Path());
}

void TEditorFrame::OpenAndCapture(unsigned long classId)
{
    Open(("@" + std::to_string(classId)).c_str(), nullptr);
    // Open reports nothing here, so the window is looked for to see whether the class was opened.
    // Without this test a failed open would capture whichever class is current.
    if (FindClassWindow(classId) != nullptr)
        CaptureClasses(nullptr);
}

// ------------------------------------------------------------ the tools

void TEditorFrame::OnCmdGenerateCode()
{
    // Without a database the command ends here, before a sheet is shown.
    TZorvaneDatabase* database = GetDatabase(1);
    if (database == nullptr)
        return;
    // The sheet and the engine point to the same options object, which is how the user's choices
    // reach the engine. It is declared first so that it is destroyed last; the other tool commands
    // follow the same order.
    TCppOptions options;
    TCppOptionsPropertySheet sheet(this, GetSystem(), &options, OPTF_LOAD);
    TCppEngine engine(database, &options, nullptr, 0);
    RunTool(options, sheet, engine, FlagsGenerateCode);
}

void TEditorFrame::OnCmdGenerateDoc()
{
    TZorvaneDatabase* database = GetDatabase(1);
    if (database == nullptr)
        return;
    TRTFOptions options;
    TRTFOptionsPropertySheet sheet(this, GetSystem(), &options, OPTF_LOAD);
    TRTFEngine engine(database, &options, nullptr, 0);
    RunTool(options, sheet, engine, FlagsGenerateDoc);
}

void TEditorFrame::OnCmdGenerateWeb()
{
    TZorvaneDatabase* database = GetDatabase(1);
    if (database == nullptr)
        return;
    THTMLOptions options;
    THTMLOptionsPropertySheet sheet(this, GetSystem(), &options, OPTF_LOAD);
    // The engine keeps a pointer to the toolbox, so the toolbox is declared before it and outlives
    // it.
    TStandardToolbox toolbox(GetApp());
    THTMLEngine engine(&toolbox, database, &options);
    RunTool(options, sheet, engine, FlagsGenerateWeb);
}

void TEditorFrame::OnCmdEditSource()
{
    TZorvaneDatabase* database = GetDatabase(1);
    if (database == nullptr)
        return;
    TEditorOptions options;
    TEditorOptionsPropertySheet sheet(this, GetSystem(), &options, OPTF_LOAD);
    TEditorEngine engine(database, &options, nullptr, 0);
    RunTool(options, sheet, engine, FlagsEditSource);
}

void TEditorFrame::OnCmdCapture()
{
    TZorvaneDatabase* database = GetDatabase(1);
    if (database == nullptr)
        return;
    // Here the user sets the capture options through the sheet, unlike CaptureClasses, which fills
    // them itself and shows none.
    TCaptureOptions options;
    TCaptureOptionsPropertySheet sheet(this, GetSystem(), &options, OPTF_LOAD);
    TCaptureEngine engine(database, &options, nullptr, 0);
    RunTool(options, sheet, engine, FlagsCapture);
}

// The accelerators run their tool for the current class only: Ctrl (and for
// Ctrl+Shift+C also Shift) counts as not held.
void TEditorFrame::OnCmdKeyTool(UINT id)
{
    // This must come before the tool is started: TFrozenKeys in RunTool reads the mode and holds
    // on to it for the run.
    CheckCtrlHold(No);
    // Shift is part of this accelerator, so left alone it would turn round the choice in RunTool
    // of whether to show the sheet. For the other accelerators Shift keeps that meaning.
    if (id == ID_COMPOSER_KEY_CAPTURE)
        CheckShiftHold(No);
    switch (id) {
    case ID_COMPOSER_KEY_GENERATE_CODE:
        OnCmdGenerateCode();
        break;
    case ID_COMPOSER_KEY_GENERATE_DOCS:
        OnCmdGenerateDoc();
        break;
    case ID_COMPOSER_KEY_GENERATE_WEB:
        OnCmdGenerateWeb();
        break;
    case ID_COMPOSER_KEY_EDIT_SOURCE:
        OnCmdEditSource();
        break;
    default:
        OnCmdCapture();
        break;
    }
    // A tool that did not get to run leaves no mode behind.
    CheckCtrlHold(Prompt);
    CheckShiftHold(Prompt);
}

void TEditorFrame::OnUpdateCodeTool(CCmdUI* ui)
{
    // The flags are those of the command itself plus the test bit, so the item is enabled by the
    // same rules that choose the classes for the run, including the present state of Ctrl.
    ui->Enable(CollectClasses(nullptr, FlagsGenerateCode | CollectTestOnly));
}

void TEditorFrame::OnUpdateEditSource(CCmdUI* ui)
{
    ui->Enable(CollectClasses(nullptr, FlagsEditSource | CollectTestOnly));
}

void TEditorFrame::OnUpdateCapture(CCmdUI* ui)
{
    ui->Enable(CollectClasses(nullptr, FlagsCapture | CollectTestOnly));
}

void TEditorFrame::OnUpdateIfCurrentHasId(CCmdUI* ui)
{
    TClassTreeWindow* current = GetCurrentClassWindow();
    // A new class has id 0 until its first save, so commands that need an id stay disabled for it.
    ui->Enable(current != nullptr && current->GetClassId() != 0);
}

// ------------------------------------------------------------ class commands

void TEditorFrame::OnCmdSave()
{
    if (CheckCtrlKey()) {
        OnCmdSaveAll();
        return;
    }
    if (TClassTreeWindow* current = GetCurrentClassWindow())
        current->Save();
}

void TEditorFrame::OnCmdSaveAll()
{
    // A copy is walked because a save may reorder classWindows. The results are not looked at, so
    // one failed save does not keep the remaining windows from being saved.
    const std::vector<TClassTreeWindow*> windows = classWindows;
    for (TClassTreeWindow* window : windows)
        window->Save();
}

void TEditorFrame::OnUpdateSave(CCmdUI* ui)
{
    // Ctrl is asked just as in OnCmdSave, so the item's state matches what a click would do: save
    // all with Ctrl, otherwise the active one.
    ui->Enable(CheckCtrlKey() ? IsDirty() : IsActiveDirty());
}

void TEditorFrame::OnUpdateIfAnyDirty(CCmdUI* ui)
{
    ui->Enable(IsDirty());
}

void TEditorFrame::OnUpdateIfActiveChild(CCmdUI* ui)
{
    ui->Enable(GetActiveZorvaneMDIChild() != nullptr);
}

void TEditorFrame::OnCmdReload()
{
    if (TClassTreeWindow* current = GetCurrentClassWindow())
        current->Reload();
}

void TEditorFrame::OnUpdateReload(CCmdUI* ui)
{
    TClassTreeWindow* current = GetCurrentClassWindow();
    ui->Enable(current != nullptr && current->CanReload());
}

void TEditorFrame::OnCmdCloseClass()
{
    CloseCurrentClass(0);
}

void TEditorFrame::CloseCurrentClass(int keepLock)
{
    TClassTreeWindow* current = GetCurrentClassWindow();
    if (current == nullptr || !current->CanClose())
        return;
    // The window's own setting is read before it is overwritten, for the case that it stays open.
    const int own = current->GetKeepLock();
    current->SetKeepLock(keepLock);
    // The handle is taken before Close, after which the window object may be gone. Only the handle
    // can be used to find out whether the pointer is still good.
    const HWND handle = current->GetSafeHwnd();
    current->Close();
    // Still open: the switch goes back to what the window had.
    if (platform::IsWindow(handle))
        current->SetKeepLock(own);
}

void TEditorFrame::ActivateNextClass(int forward)
{
    if (classWindows.size() < 2)
        return;
    // Activation brings a window to the front of the order; moving the
    // current one to the back first keeps the others in their ring order.
    if (forward)
        std::rotate(classWindows.begin(), classWindows.begin() + 1, classWindows.end());
    else
        std::rotate(classWindows.rbegin(), classWindows.rbegin() + 1, classWindows.rend());
    // From the order A, B, C, forward makes it B, C, A and activates B; backward makes it C, A, B
    // and activates C. Without the rotation, activating B would give B, A, C, and the next step
    // would return to A instead of going on to C.
    classWindows.front()->MDIActivate();
}

void TEditorFrame::OnCmdNextClass()
{
    ActivateNextClass(1);
}

void TEditorFrame::OnCmdPrevClass()
{
    ActivateNextClass(0);
}

TClassTreeWindow* TEditorFrame::ActiveClass(TTextPropNodeWindow*& text) const
{
    // The text window is set only when one is active, and its owner is then the class. With a
    // class window or some other child active it stays null, and for the latter the current class
    // is the answer.
    text = nullptr;
    CMDIChildWnd* child = MDIGetActive();
    if (auto* window = dynamic_cast<TTextPropNodeWindow*>(child)) {
        text = window;
        return window->GetOwner();
    }
    if (auto* window = dynamic_cast<TClassTreeWindow*>(child))
        return window;
    return GetCurrentClassWindow();
}

void TEditorFrame::StepInClass(int next)
{
    TTextPropNodeWindow* text = nullptr;
    // The text window, null if none is active, is passed on as the place to step from.
    if (TClassTreeWindow* current = ActiveClass(text))
        current->StepInClass(text, next);
}

void TEditorFrame::OnCmdNextInClass()
{
    StepInClass(1);
}

void TEditorFrame::OnCmdPrevInClass()
{
    StepInClass(0);
}

void TEditorFrame::OnUpdateInClass(CCmdUI* ui)
{
    TTextPropNodeWindow* text = nullptr;
    const TClassTreeWindow* current = ActiveClass(text);
    ui->Enable(current != nullptr && !current->GetTextWindows().empty());
}

void TEditorFrame::OnUpdateOtherClass(CCmdUI* ui)
{
    // The same limit as in ActivateNextClass, which does nothing with fewer than two windows.
    ui->Enable(classWindows.size() > 1);
}

void TEditorFrame::OnCmdClassInfo()
{
    TClassTreeWindow* current = GetCurrentClassWindow();
    if (current != nullptr && current->GetClassId() != 0)
        ShowClassInfo(current->GetClassId());
}

void TEditorFrame::OnCmdQuickDoc()
{
    TClassTreeWindow* current = GetCurrentClassWindow();
    if (current != nullptr && current->GetClassId() != 0)
        ShowQuickDoc(current->GetClassId());
}

void TEditorFrame::OnCmdRecentClass(UINT id)
{
    // The command ids run on from ID_FILE_MRU_FIRST, so that id itself gives entry 0 and the id
    // two above it gives entry 2.
    const int index = static_cast<int>(id - ID_FILE_MRU_FIRST);
    if (GetApp() == nullptr || !GetApp()->HaveRecentFile(index))
        return;
    const String entry = GetApp()->GetRecentFile(index);
    Open(entry.c_str(), nullptr);
    // This has to follow Open: SynchronizeChanges drops a reference whose class has no open
    // window.
    SynchronizeClass(entry.c_str());
}

// ------------------------------------------------------------ the active project

void TEditorFrame::OnCmdSelectProject()
{
    TFileBrowseDialog dialog(this, nullptr, static_cast<int>(IDS_OPEN_PROJECT),
        static_cast<int>(IDS_ZORVANE_PROJECTS_ZPJ_ZPJ_ALL), static_cast<int>(IDS_ZPJ), nullptr, 1);
    if (dialog.DoModal() != 1)
        return;
    const String chosen = dialog.GetNormalizedPath();
    std::string file;
    // From here on the canonical path in file is used, not the text that was chosen. Anything that
    // is not an existing regular file is refused.
    if (!FindProjectFile(chosen.c_str(), file)) {
        Fail(ESP_FILE_NOT_FOUND, chosen.c_str());
        if (GetSystem() != nullptr)
            GetSystem()->ErrorMsg(*this);
        // The error was set on the frame just to be shown; it is cleared so that it does not stay
        // behind as the frame's status.
        ClearError();
        return;
    }
    SetActiveProjectFile(file.c_str());
}

void TEditorFrame::OnCmdNoProject()
{
    SetActiveProject(nullptr);
}

void TEditorFrame::SetActiveProjectFile(const char* path)
{
    if (path == nullptr || *path == '\0') {
        SetActiveProject(nullptr);
        return;
    }
    auto profile = std::make_unique<TProfile>(path);
    // The system is handed a plain pointer while the unique_ptr still owns the profile. Ownership
    // moves to the frame only if the system really took this profile; otherwise it is deleted on
    // return.
    TProfile* raw = profile.get();
    SetActiveProject(raw);
    if (GetSystem() != nullptr && GetSystem()->GetProjectProfile() == raw)
        activeProject = std::move(profile);
}

void TEditorFrame::SetActiveProject(TProfile* profile)
{
    TSystem* system = GetSystem();
    if (system == nullptr)
        return;
    if (system->GetProjectProfile() != profile) {
        // The system is pointed to the new profile before the old one is released, so it never
        // holds a pointer to a deleted profile. A profile that the frame already owns is not
        // reset.
        system->SetProjectProfile(profile);
        if (activeProject.get() != profile)
            activeProject.reset();
    }
    // This happens even if the profile did not change. With no project, the working directory
    // follows the user profile.
    ChangeToProfileWorkingDir(profile != nullptr ? profile : system->GetUserProfile(0));
}
