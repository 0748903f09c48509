// The class composer's main window: the MDI frame on the editor kit's frame
// that the program zrvnedit opens at start.
//
// `TEditorFrame` sets the composer's resources (title string 49, frame menu
// 105, accelerators 30, the About box's value 1023, the history lists
// "_EdDir" and "_EdClasses"), makes the status bar with its five panes (the
// message pane, the active project 188, the turnover stage 186, the read-only
// indicator 184, the modified indicator 182) and the six tool bars 200 to 205
// (204 and 205 hidden at start), and keeps the two switches that decide
// whether closing the classes puts their repository locks on hold. The
// read-only pane is lit while the current class is read-only, the stage pane
// names the current class's stage, and the modified pane (the framework's)
// follows the active window. The active project is written to user-profile
// item 14096 at the exit and is active again at the next start, whether or
// not the desktop is restored.
//
// Activation: the framework calls `DoActivateApp` with bit 1 while the
// program is being activated, 2 while the frame is visible, 4 once the first
// update has run and 8 when the program was started for program commands;
// with 1, 2 and 4 set and 8 clear the frame posts itself message 1114, whose
// handler lets the pending messages run and then, when the frame is still
// there, shown and not minimised, synchronises the open classes with the
// edits made outside (`SynchronizeChanges`). While the framework's state bit
// 0x8000 is set (a program command or a synchronisation dialog runs) the
// framework does not call `DoActivateApp` at all. A generated file of an
// open class saved in one of the frame's own kit windows posts the same
// message with the class's id, and its handler offers that class at once,
// as the next activation would (`KitFileSaved`).
//
// Class windows: `Open` with a class reference ("Point@1", "-Point@1",
// "@0") activates the window that shows the class already, else opens a
// `TClassTreeWindow`; the frame keeps its class windows with the last
// activated first, shows menu 106 while one is open and menu 105 once the
// last has closed. It owns the composer services (options, clipboard,
// images, fonts) that every class window's nodes share.
//
// Open Class (dialog 122) opens the chosen classes in list order; a file on
// the command line or dropped on the frame opens the class of a generated
// file (its identification line) or, after a question, goes to the program
// editor (edit/editorframecmds.cpp). A desktop entry that names no stored
// class is dropped; one whose class is gone or locked is skipped with its
// status shown by the window that could not open.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "appframe/frame/cwframe.h"
#include "kernel/profile.h"
#include "platform/window.h"

class TAbsEngine;
class TAbsOptions;
class TAbsOptionsPropertySheet;
class TClassRefList;
class TClassTreeWindow;
class TTextPropNodeWindow;
class TComposerServices;
class TZorvaneDatabase;
class TZorvaneStatusDialog;

class TEditorFrame : public TZorvaneMDICwFrame {
    // Runs the composer's own program commands on the frame.
    friend class TEditorFrameCommandHost;

public:
    enum : UINT {
        IdsTitle = 49,                                         // "Zorvane Class Composer"
        AboutValue = 1023,                                     // handed to the About box
        IdPaneStage = 186,                                     // "Prod.": the current class's turnover stage
        IdPaneReadOnly = 184,                                  // "R/O": the current class is read-only
        WmActivated = WM_USER + 90,                            // 1114: synchronise after an activation
        DesktopSection = 30,                                   // "Class Composer Desktop": the saved class windows
        DesktopItem = DesktopSection * kProfileKeysPerSection  // the desktop calls take an item id
    };
    // The user-profile item that keeps the active project's file from one
    // session to the next.
    enum : UINT { ItemLastProject = 14096 };
    // The bits of `DoActivateApp`'s flags.
    enum : int {
        ActivateActive = 1,   // the program is being activated
        ActivateVisible = 2,  // the frame is visible
        ActivateUpdated = 4,  // the first update has run
        ActivateForDde = 8    // started for program commands
    };

    explicit TEditorFrame(TZorvaneApp* app);
    ~TEditorFrame() override;

    int Open(const char* item, TAppWindowInfo* placement) override;
    // The class composer's preferences: the hub of the option sheets, whose
    // Desktop sheet edits the composer options the class trees use.
    int Preferences() override;
    // The wizard gallery: New Class (`newClass` 1) or the Wizard Gallery,
    // whose wizards may also insert into the current writable class. A
    // wizard that made nothing itself (Empty Class) gets a new, empty class
    // window.
    void ShowWizardGallery(int newClass);
    // The framework's creation, then the repository of the active alias: a
    // repository that cannot be opened (its folder cannot be made, say) is
    // shown in the message dialog and the frame still opens.
    int AfterCreate() override;
    void BeforeDestroy() override;
    // The framework's first update; then, unless the program was started
    // for program commands, the classes the desktop brought back are
    // synchronised with the edits made outside while the program was not
    // running: the frame posts itself `WmActivated`, so that the offer comes
    // once the start-up is over and the frame is shown.
    int OnInitialUpdate() override;
    // Saves the desktop (the restore names of the class windows) when the
    // option asks for it, then closes the classes with the keep-locks switch
    // set to the keep-locks-on-exit switch: an exit puts their locks on hold.
    void BeforeClose() override;
    // Closes the class windows, the current first, each releasing its lock or
    // putting it on hold as the keep-locks switch says; a window that refuses
    // stops it (0) with its own switch given back. Then the other windows.
    int CloseAll() override;
    // A file on the command line or dropped on the frame: `OpenFile` asking
    // before the program editor; always 1.
    int ProcessDropFile(const char* file) override;
    // A generated file (one with an identification line) opens its class by
    // its id; any other goes to the program editor, with `ask` after a Yes to
    // the question; a failure of the editor is shown.
    void OpenFile(const char* path, int ask);
    int CreateStatusBar() override;
    int CreateToolBars() override;
    void DoActivateApp(int flags, int) override;
    // A file written by a kit window of the frame: when it is a generated
    // file whose class is open, the synchronisation of that class follows
    // (`WmActivated` with the class id).
    void KitFileSaved(const char* path) override;

    // The services of the class trees, made on first use with the composer
    // options of the user profile.
    TComposerServices& GetServices();

    // The class windows, the last activated first.
    const std::vector<TClassTreeWindow*>& GetClassWindows() const { return classWindows; }
    // The window that shows the class with this id, or null.
    TClassTreeWindow* FindClassWindow(unsigned long classId) const;
    // Opens a class window for the reference; null when the reference is bad
    // or the class could not be opened (the reason has been shown).
    TClassTreeWindow* OpenClassWindow(const char* reference);
    // A class window was activated or took the focus, or is going.
    void ClassWindowToFront(TClassTreeWindow* window);
    // Menu 107 while a text window is active (on), else the menu of the
    // class windows.
    void ShowTextMenu(int on);
    void ForgetClassWindow(TClassTreeWindow* window);

    // Compares the open classes with their generated files and offers to
    // capture what was edited outside; nothing to do while no class is open.
    virtual void SynchronizeChanges();

    // --- class commands and batch tools (edit/editorframetools.cpp) ---
    // The flag word that a tool command carries through its whole run.
    enum : int {
        CollectAll = 0x1,           // all open classes, else the current one
        CollectByOption = 0x2,      // the process-all option decides, Ctrl inverts
        CollectReadOnly = 0x4,      // read-only classes qualify
        CollectNew = 0x8,           // never-stored classes (root status 3) qualify
        CollectSave = 0x10,         // each qualifying class is saved first
        CollectTestOnly = 0x20,     // only answer whether one qualifies
        ToolReloadStored = 0x1000,  // classes the update engine stores are reloaded
        ToolKeepFocus = 0x2000,     // the progress dialog gives no focus back
        ToolMaySkipSheet = 0x8000,  // the bypass option decides, Shift inverts
        FlagsCapture = 0x9012,
        // Edit Source saves a never-stored class first, as Generate Code
        // does, so that the editor engine is given its id.
        FlagsEditSource = 0xA00E | CollectSave,
        FlagsGenerateCode = 0x801E,
        FlagsGenerateDoc = 0x801E,
        FlagsGenerateWeb = 0xA01E,
        FlagsExitRelease = 0x29
    };
    enum : UINT { WmClassStored = WM_USER + 101 };  // 1125 from the update engine

    // Lists the classes a command applies to as "+Name@id" / "-Name@id"
    // (`list` may be null); 0 when none qualifies or a save failed.
    int CollectClasses(TClassRefList* list, int flags);
    // Shows the options sheet or loads the options, then runs the engine.
    int RunTool(TAbsOptions& options, TAbsOptionsPropertySheet& sheet, TAbsEngine& engine, int flags);
    // Runs the engine over `list` (null: the classes the flags collect)
    // with a progress dialog of as many lines as the engine writes.
    void RunEngine(TAbsEngine& engine, int flags, int statusLines, TClassRefList* list);
    // The synchronisation over `list` (null: all open classes).
    void SynchronizeChanges(TClassRefList* list);
    // The synchronisation of one class; nothing for a read-only reference.
    void SynchronizeClass(const char* reference);
    // Captures the classes of `list` (null: as the capture flags choose)
    // through a private temporary DX file.
    void CaptureClasses(TClassRefList* list);
    void CloseCurrentClass(int keepLock);
    // Opens the class by id and captures what the capture flags choose.
    void OpenAndCapture(unsigned long classId);
    // The active project: a project file's profile, or none (null/empty).
    void SetActiveProject(TProfile* profile);
    void SetActiveProjectFile(const char* path);
    // The project file that `path` names, canonical (links, "." and ".."
    // resolved), in `file`; 0 when no such file exists. A profile on a file
    // that is not there would be made empty and written by the first save
    // of an option, so no missing file becomes the active project.
    static int FindProjectFile(const char* path, std::string& file);
    // The reload switch: while set, 1125 reloads the stored class's window.
    int GetReloadStored() const { return reloadStored; }
    // The current class window (the last activated), or null.
    TClassTreeWindow* GetCurrentClassWindow() const { return classWindows.empty() ? nullptr : classWindows.front(); }
    // Next and Previous Class walk the ring of class windows: Next puts the
    // current window last and activates the one after it, Previous brings
    // the last one to the front; either way every class window is reached
    // in turn, and Previous undoes Next.
    void ActivateNextClass(int forward);
    // Next (`next` 1) or Previous in Class: the walk through the current
    // class's tree window and text windows, from the active one.
    void StepInClass(int next);

    // The text of the stage pane.
    std::string StageText();

    // The keep-locks switch (0: closing a class releases its lock, 1: puts it
    // on hold) and the value it takes while the frame closes.
    int GetKeepLocks() const { return keepLocks; }
    void SetKeepLocks(int on) { keepLocks = on; }
    int GetKeepLocksOnExit() const { return keepLocksOnExit; }
    void SetKeepLocksOnExit(int on) { keepLocksOnExit = on; }

    // The caption of the preferences hub (dialog 143).
    static constexpr const char* kPreferencesCaption = "Zorvane Class Composer Preferences";
    // The text of the program-editor question after the file's path.
    static constexpr const char* kNotGeneratedQuestion =
        "\n\nThis file is not a Zorvane-generated file.\nWould you like to open it using your program editor?";

protected:
    // Open runs with the frame's busy bit set and then synchronises; Open
    // From File opens a file ("?path" asks before the program editor); the
    // other commands are the framework's.
    int ExecZorvaneDdeCommand() override;
    // A new, not yet created class window for the reference.
    virtual TClassTreeWindow* NewClassWindow(const char* reference);
    // The progress dialog of a run: template 108, 109 or 110.
    virtual std::unique_ptr<TZorvaneStatusDialog> NewStatusDialog(int templateId);
    // Shows the classes whose generated files changed outside (dialog 272);
    // 1 on OK, with `list` holding the chosen ones.
    virtual int ChooseClassesToSynchronize(TClassRefList& list);
    // The tool commands and the class commands that need no more than the
    // frame (edit/editorframetools.cpp).
    void OnCmdGenerateCode();
    void OnCmdGenerateDoc();
    void OnCmdGenerateWeb();
    void OnCmdEditSource();
    void OnCmdCapture();
    void OnCmdKeyTool(UINT id);
    void OnCmdSave();
    void OnCmdSaveAll();
    void OnCmdReload();
    void OnCmdCloseClass();
    void OnCmdSelectProject();
    void OnCmdNoProject();
    void OnCmdClassInfo();
    void OnCmdQuickDoc();
    void OnCmdRecentClass(UINT id);
    void OnCmdNextClass();
    void OnCmdPrevClass();
    void OnCmdNextInClass();
    void OnCmdPrevInClass();
    void OnUpdateInClass(CCmdUI* ui);
    void OnUpdateCodeTool(CCmdUI* ui);
    void OnUpdateEditSource(CCmdUI* ui);
    void OnUpdateCapture(CCmdUI* ui);
    void OnUpdateIfCurrentHasId(CCmdUI* ui);
    void OnUpdateSave(CCmdUI* ui);
    void OnUpdateIfAnyDirty(CCmdUI* ui);
    void OnUpdateIfActiveChild(CCmdUI* ui);
    void OnUpdateReload(CCmdUI* ui);
    void OnUpdateOtherClass(CCmdUI* ui);
    LRESULT OnClassStored(WPARAM action, LPARAM classId);
    // The synchronisation after an activation (`classId` 0: every open
    // class) or after a kit window saved a generated file of the class.
    LRESULT OnActivated(WPARAM, LPARAM classId);
    // Exit and Release Locks: the exit with the keep-locks-on-exit switch
    // cleared while it runs; a refused exit leaves the switch as it was.
    void OnCmdExitReleaseLocks();
    // Open Class: the classes chosen in the open-class dialog (122), each
    // opened as `Open` does, in the order of the list.
    void OnCmdOpenClass();
    void OnCmdNewClass();
    void OnCmdWizardGallery();
    // Close and Keep Lock: the current class closes with its lock on hold.
    void OnCmdCloseKeepLock();
    void OnUpdateIfWritableClass(CCmdUI* ui);
    void OnUpdateIfCurrentWritable(CCmdUI* ui);
    DECLARE_MESSAGE_MAP()

private:
    // The class of the active child (a class window, or the owner of a text
    // window), else the current class window; `text` the active text window.
    TClassTreeWindow* ActiveClass(TTextPropNodeWindow*& text) const;
    // After the first start made the repository: its sample class.
    void OpenSampleClass(TZorvaneDatabase& database);
    // Menu 106 while a class window is open, else 105.
    void UpdateMenu();
    // The read-only pane is lit while the current class is read-only; the
    // stage pane names the current class's stage ("???" when the profile
    // map has no name for it, empty without a class).
    void OnUpdateReadOnlyPane(CCmdUI* ui);
    void OnUpdateStagePane(CCmdUI* ui);

    std::unique_ptr<TComposerServices> services;
    std::vector<TClassTreeWindow*> classWindows;
    UINT shownMenu = 0;
    int textMenu = 0;
    int closing = 0;
    int keepLocks = 0;
    int keepLocksOnExit = 1;
    int reloadStored = 0;
    // The last `Open` failed and the person has seen why (or cancelled).
    int openFailureShown = 0;
    // The active project's profile, owned while the system uses it.
    std::unique_ptr<TProfile> activeProject;
};
