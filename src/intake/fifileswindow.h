// The Files window of the fleet intake program (window type 20): one row per
// header or source file of the open project, with its name, folder, size and
// modification time, over the frame's project list (`intake/fiproject.h`).
//
// Files come in by path (`AddPath`), by folder (`AddFolder`: the user is
// asked once whether sub-folders are added too), from another project file
// (`LoadList`) and from a Developer Studio project (`AddDevStudioProject`).
// A bulk add ends with one message naming the first file it could not add,
// or their count. The window shows the project; the list and the project
// file are the frame's.
#pragma once

#include <string>
#include <vector>

#include "appframe/views/listview.h"

class TFIMainFrame;
class TFIProject;

class TFIFilesWindow : public TZorvaneMDIListView {
public:
    enum { WindowType = 20 };
    // The columns.
    enum { ColumnName = 0, ColumnLocation = 1, ColumnSize = 2, ColumnModified = 3 };

    TFIFilesWindow(TFIMainFrame* frame, TStringAtomTable* atoms);

    int GetType() override { return WindowType; }
    // The key of the window's placement in the project's desktop: the
    // window's own title, as the stored desktops have it (the project's name
    // could be another window's title).
    String GetRestoreName() override { return TZorvaneMDIListView::GetWindowDescription(); }
    // The project's name, which the question about unsaved changes names.
    String GetWindowDescription() override;
    int GetColumnInfo(COLUMNDESC*& columns) override;
    int RefreshItem(int index) override;
    int RefreshItemFailed(int index) override;
    int IsDirty() override;
    int Save() override;
    // While the project is open the window only hides.
    int CanClose() override;

    // Adds one file; non-zero when it was added or was listed already, 0
    // when it could not be added. Unless `quiet`, a file of another type is
    // refused with a message; a path that a project entry cannot carry is
    // always refused with one.
    int AddPath(const char* path, int quiet);
    // Adds the header and source files of a folder (asking whether its
    // sub-folders are added too, when it has any); 1, or 0 when the user
    // cancelled the question.
    int AddFolder(const char* folder);
    // Adds the files a Developer Studio project names; 0 when the project
    // could not be read.
    int AddDevStudioProject(const char* path);
    // Adds the list of another (or the same) project file.
    int LoadList(const char* path);
    // "Unable to locate (and could not add to project) ..." for a bulk add.
    static void ReportNotAdded(int count, const std::string& first);

    // The rows follow the project's list again: rows of files no longer
    // listed go, files listed anew get rows, and every row reads its file
    // (one that is gone leaves with its message). Each row that stays keeps
    // its analysis state and its selection.
    void Refresh() override;
    // The full path of a row.
    std::string GetItemPath(int index);
    // The first row of `path`, or -1.
    int FindItem(const char* path);
    // Asks, then removes the selected rows from the project.
    void RemoveFiles();
    // Analyses the selected rows into the frame's symbol table, headers
    // first, and says at the end when the log holds errors or warnings.
    void Analyze();
    // Copies each row's icon position into its project entry.
    void NotePositions();
    // Selects the rows of files the suite generated (a valid identification
    // line with a class id); no row is deselected.
    void SelectGenerated();
    // Adds files chosen by the user: headers and sources (another type is
    // refused with a message), and the lists of project files and Developer
    // Studio projects when the user agrees.
    void AddFiles(const std::vector<std::string>& paths);
    // "Do you want to add files from this ... file": true for Yes.
    bool AskAddFromFile(const char* path);
    // A project file (".zcp", ".dsp") among files to add: the user is asked
    // whether its files join the project. False for any other file.
    bool OfferProjectFile(const std::string& path);
    // Opens the selected files in the editor of the editor bridge, in name
    // order: all in one call when the editor takes that many at once, else
    // one by one until one fails. A bridge loaded for this is unloaded after.
    // 0 when the bridge could not be loaded or asked.
    int EditSource();
    // Every row not analysed again.
    void ResetStatus();
    // Shows the Log window with its cursor on the section of the focused
    // row's file ("File not found." in the kit when the log has none); 0
    // when there is no focused row or no project, or the log has no section.
    int FindInLog();

protected:
    int AfterCreate() override;
    void BeforeDestroy() override;
    // The frame shows this window's menu bar while it is the active one.
    LRESULT OnMDIActivate(WPARAM, LPARAM activated);
    void OnCmdAddFiles();
    void OnCmdRemoveFiles();
    void OnUpdRemoveFiles(CCmdUI* ui);
    void OnCmdAnalyze();
    void OnCmdSelectGenerated();
    void OnCmdEditSource();
    void OnCmdFindInLog();
    void OnCmdResetAnalysis();
    void OnUpdIfProjectOpen(CCmdUI* ui);
    // The project dictionary is the frame's; the window's own menus reach
    // it through the window.
    void OnCmdProjectDictionary();
    void OnUpdProjectDictionary(CCmdUI* ui);
    // A left double click on a row: Edit Source, with Shift Find in Log;
    // with Ctrl, or off the rows, a beep.
    LRESULT OnListDoubleClick(WPARAM message, LPARAM info);
    DECLARE_MESSAGE_MAP()

private:
    TFIProject& Project();
    // The selected files to the loaded editor bridge; 0 on its failure.
    int OpenInEditor(class TEditorSubSystem& editor);
    // A row for entry `entry` of the project; the row index.
    int InsertRow(int entry);

    TFIMainFrame* frame;
};
