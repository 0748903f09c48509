// The class composer's main window: the MDI frame on the editor kit's frame
// that the program zrvnedit opens at start.
//
// `TEditorFrame` sets the composer's resources (title string 49, frame menu
// 105, accelerators 30, the About box's value 1023, the history lists
// "_EdDir" and "_EdClasses"), makes the status bar with its five panes (the
// message pane, the active project 188, the turnover stage 186, the read-only
// indicator 184, the modified indicator 182) and the six tool bars 200 to 205
// (204 and 205 hidden at start), and keeps the two switches that decide
// whether closing the classes puts their repository locks on hold.
//
// Activation: the framework calls `DoActivateApp` with bit 1 while the
// program is being activated, 2 while the frame is visible, 4 once the first
// update has run and 8 when the program was started for program commands;
// with 1, 2 and 4 set and 8 clear the frame posts itself message 1114, whose
// handler lets the pending messages run and then, when the frame is still
// there, shown and not minimised, synchronises the open classes with the
// edits made outside (`SynchronizeChanges`). While the framework's state bit
// 0x8000 is set (a program command or a synchronisation dialog runs) the
// framework does not call `DoActivateApp` at all.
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
#include <vector>

#include "appframe/frame/cwframe.h"
#include "kernel/profile.h"
#include "platform/window.h"

class TClassTreeWindow;
class TComposerServices;
class TZorvaneDatabase;

class TEditorFrame : public TZorvaneMDICwFrame {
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
    // The framework's creation, then the repository of the active alias: a
    // repository that cannot be opened (its folder cannot be made, say) is
    // shown in the message dialog and the frame still opens.
    int AfterCreate() override;
    void BeforeDestroy() override;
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

    // The keep-locks switch (0: closing a class releases its lock, 1: puts it
    // on hold) and the value it takes while the frame closes.
    int GetKeepLocks() const { return keepLocks; }
    void SetKeepLocks(int on) { keepLocks = on; }
    int GetKeepLocksOnExit() const { return keepLocksOnExit; }
    void SetKeepLocksOnExit(int on) { keepLocksOnExit = on; }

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
    LRESULT OnActivated(WPARAM, LPARAM);
    // Exit and Release Locks: the exit with the keep-locks-on-exit switch
    // cleared while it runs; a refused exit leaves the switch as it was.
    void OnCmdExitReleaseLocks();
    // Open Class: the classes chosen in the open-class dialog (122), each
    // opened as `Open` does, in the order of the list.
    void OnCmdOpenClass();
    // Close and Keep Lock: the current class closes with its lock on hold.
    void OnCmdCloseKeepLock();
    void OnUpdateIfWritableClass(CCmdUI* ui);
    void OnUpdateIfCurrentWritable(CCmdUI* ui);
    DECLARE_MESSAGE_MAP()

private:
    // After the first start made the repository: its sample class.
    void OpenSampleClass(TZorvaneDatabase& database);
    // Menu 106 while a class window is open, else 105.
    void UpdateMenu();

    std::unique_ptr<TComposerServices> services;
    std::vector<TClassTreeWindow*> classWindows;
    UINT shownMenu = 0;
    int textMenu = 0;
    int closing = 0;
    int keepLocks = 0;
    int keepLocksOnExit = 1;
};
