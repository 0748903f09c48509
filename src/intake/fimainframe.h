// The main frame of the fleet intake program: it owns the open project (its
// file list and the path of its project file, ".zcp") and the project's
// three windows, Files (20), Classes (21) and Log (22), and turns the paths a
// user gives (opened, dropped or sent over the channel) into project
// entries.
//
// New Project is its own message, posted to the frame so that it runs after
// the command's menu has closed. A path is taken by its type: a folder adds
// its files, a header or source is added, a project file opens (or, with a
// project open, adds its list), a Developer Studio project opens the project
// file of its name beside it and adds its sources; any other file is refused
// with a message.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "appframe/frame/cwframe.h"
#include "capture/ficaptureoptions.h"
#include "intake/fidesktopoptions.h"
#include "intake/fiproject.h"
#include "kernel/capturelog.h"
#include "kernel/regtext.h"

class TCaptureSymbolTable;
class TFIClassesWindow;
class TFIFilesWindow;
class TFILogWindow;

class TFIMainFrame : public TZorvaneMDICwFrame {
public:
    // New Project: the engines notify their windows with WM_USER + 100, so
    // that number would open a project whenever an engine notified this
    // frame; this message is the program's own.
    enum : UINT { WmNewProject = WM_USER + 0x300, WmRefreshWindows = WM_USER + 0x301, WmTileWindows = WM_USER + 0x302 };
    // The flags of `DoActivateApp`.
    enum {
        ActivateActive = 1,   // the program is being activated
        ActivateVisible = 2,  // the frame is visible
        ActivateUpdated = 4,  // the first update has run
        ActivateForDde = 8    // started for program commands
    };
    enum { ClassesWindowType = 21, LogWindowType = 22 };

    explicit TFIMainFrame(TZorvaneApp* app);
    ~TFIMainFrame() override;
    TFIMainFrame(const TFIMainFrame&) = delete;
    TFIMainFrame& operator=(const TFIMainFrame&) = delete;

    // Opens the project file `path` (".zcp" added when it has no extension),
    // or a new project without a path; the windows are made on first use.
    int Open(const char* path, TAppWindowInfo* placement) override;
    int ProcessDropFile(const char* file) override;
    // Closes the project's windows for good (each asks about its changes);
    // the desktop is saved first when the desktop options say so.
    int CloseAll() override;
    // Whether the project's windows may close (asked of each).
    int CanClose() override;
    int CreateStatusBar() override;
    // Builds the tool bars, Standard docked at the top and the others each
    // beside the one before; the framework keeps their places and whether
    // they show.
    int CreateToolBars() override;
    // The frame made: the newest project of the recent-file list opens.
    int AfterCreate() override;

    // A path given by the user; 0 when it was refused or cancelled.
    int ProcessPath(const char* path);
    // Writes the file list and the windows' view settings into the project
    // file; a new project never saved asks for its name first (`SaveAs`).
    int Save();
    // Writes the project into its file as it is named now.
    int SaveWindows();
    // Asks for a new project file (an existing one is overwritten only when
    // the user agrees), copies the log beside it, makes it current and
    // saves there; 0 when cancelled or when saving failed.
    int SaveAs();
    // Shows the window of `type` (20 to 22) when hidden, else hides it and
    // activates the next one.
    void ToggleWindow(int type);
    // Shows and activates the Log window; refreshes it from its file.
    void ShowLogWindow();
    void RefreshLog();
    // Reads the project's files again: the Files and Classes windows while
    // they show, and the Log window.
    void RefreshWindows();
    // The program comes to the front: its windows are refreshed once the
    // activation is over.
    void DoActivateApp(int flags, int task) override;
    // Asked by a project window that is to close: while the project is open
    // it only hides (the next window becomes the active one) and the answer
    // is 1; once the project closes, 0 and the window closes for real.
    int HideInsteadOfClose(TZorvaneMDIChild& window);
    // A project window is going: the frame holds it no more.
    void ForgetWindow(const TZorvaneMDIChild* window);

    bool IsProjectOpen() const { return projectOpen; }
    const std::string& GetProjectPath() const { return projectPath; }
    TFIProject& GetProject() { return project; }
    TFIFilesWindow* GetFilesWindow() const { return files; }
    TFIClassesWindow* GetClassesWindow() const { return classes; }
    TFILogWindow* GetLogWindow() const { return logWindow; }
    // A profile over `path` with the system's profile map.
    std::unique_ptr<TProfile> OpenProfile(const std::string& path) const;
    // Makes a profile over `path` the system's project profile; null: the
    // system has none.
    void SetProjectProfile(const std::string* path);
    // The program title, " - " and the project's name, " *" while changed.
    void UpdateTitle();
    // Shows the menu bar of the window of `type` (20 to 22) that became the
    // active one, or the frame's own (File and Help) for any other type.
    void ShowMenuOf(int type);
    UINT GetShownMenu() const { return shownMenu; }

    // The project's one capture symbol table, its capture log (the project
    // file's name with ".log") and the capture options of the analysis.
    TCaptureSymbolTable& GetSymbolTable();
    TCaptureLogfile& GetLog();
    // Both option objects are loaded on first use from the project profile
    // while a project is open, else the user profile; a load failure is
    // shown as information and the defaults stand. The capture options are
    // saved back when the frame closes.
    TFICaptureOptions& GetCaptureOptions();
    TFIDesktopOptions& GetDesktopOptions();
    // Shows the option sheet of a command (page set 1 for Analyze, 2 for
    // Capture) when the desktop options and the Shift key say so; 0 when
    // the user cancelled it. `shiftHeld` is the key's state as the command
    // began (-1: as it is now).
    int RunCommandOptions(int pageSet, int shiftHeld = -1);
    int Preferences() override;
    void BeforeClose() override;
    // Forgets every analysis: the symbol table empties and every file is
    // not analysed again. Unless `noQuestion`, the user is asked "Purge
    // Logfile?" (Cancel ends it) and the answer decides `purge`; with
    // `purge` the log file is deleted. 0 when cancelled.
    int ResetAnalysis(int noQuestion, int purge);

protected:
    void OnCmdNewProject();
    LRESULT OnRefreshWindows(WPARAM, LPARAM);
    LRESULT OnTileWindows(WPARAM, LPARAM);
    // Open Project: asks for a project file and opens it as a dropped one
    // once the open project closed; the chosen file's folder becomes current.
    void OnCmdOpenProject();
    void OnCmdSaveProject();
    void OnCmdResetAnalysis();
    void OnCmdSaveProjectAs();
    void OnCmdCloseProject();
    void OnCmdToggleWindow(UINT command);
    void OnUpdToggleWindow(CCmdUI* ui);
    void OnUpdIfProjectOpen(CCmdUI* ui);
    LRESULT OnNewProject(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()

private:
    int MakeWindows();
    // A new project's windows: Log, Classes and Files shown, one above the
    // other across the frame.
    void TileNewProjectWindows();
    // Whether `path` names the open project's file.
    bool IsOpenProject(const char* path) const;
    // The placements of the three windows in the project file (profile
    // section 38), written and read as the desktop options say.
    void SaveProjectDesktop();
    void RestoreProjectDesktop();
    // The project's windows that exist: Files, Classes, Log.
    std::vector<TZorvaneMDIChild*> ProjectWindows() const;
    // The section of the placements in the project file; empty without one.
    std::string DesktopSection() const;
    int AskUnknownType(const char* path);
    // With a project open, asks whether the project file `path` (a `kind`
    // project: "Zorvane" or "Microsoft DevStudio") adds its files to it
    // (Yes: 1) or replaces it (No: 1 once the open project closed); 0 for
    // Cancel or a close that was refused. Without a project: 1.
    int AskAddProject(const char* path, const char* kind);
    // Copies the log, when there is one, to the name of `projectFile` with
    // ".log" and names the log so.
    void CopyLogTo(const std::string& projectFile);
    // Replaces `to` with the whole of the project file `from`; 0 when either
    // fails.
    static int CopyProjectFile(const std::string& from, const std::string& to);

    TFIProject project;
    std::string projectPath;
    // The open project's file as the system's project profile: the capture
    // and desktop options are read from and saved to it while the project is
    // open (`GetUserProfile(1)`), with the user profile as its fallback.
    std::unique_ptr<TProfile> projectProfile;
    bool projectOpen = false;
    // A new project, named "Project<n>" by the program, until the user
    // names it in Save As.
    bool untitled = false;
    // Set while the project's windows are asked to close for real.
    bool closingWindows = false;
    TStringAtomTable atoms;
    std::unique_ptr<TCaptureSymbolTable> symbols;
    std::unique_ptr<TCaptureLogfile> log;
    // Loads `options` once, as the options of the frame are loaded.
    void LoadOptions(TAbsOptions& options, bool& loaded);

    TFICaptureOptions captureOptions;
    bool captureOptionsLoaded = false;
    TFIDesktopOptions desktopOptions;
    bool desktopOptionsLoaded = false;
    TFIFilesWindow* files = nullptr;
    TFIClassesWindow* classes = nullptr;
    TFILogWindow* logWindow = nullptr;
    // The menu resource shown in the menu bar, and the one to show next.
    UINT shownMenu = 0;
};
