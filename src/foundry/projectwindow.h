// The project window of the class foundry: one MDI child per open project,
// a report list with one row per class the project names.
//
// `TProjectWindow` shows the rows (`foundry/projectitem.h`) read from the
// repository of its `TDatabaseUser` part, keeps its project file
// (`foundry/projectfile.h`) and loads, checks and saves it, removes and
// opens classes, and follows what other tools store: message 1124
// (`ZRVN_NOTIFY_CLASS_DONE`, a batch engine treated a class) and 1125
// (`ZRVN_NOTIFY_CLASS_STORED`, a class row was stored or removed), which the
// frame relays to every project window.
//
// The class is spread over five sources: projectwindow.cpp (rows, commands,
// notifications, activation), projectwindowfile.cpp (the project file: view
// settings, loading, the database check, saving, the title),
// projectimport.cpp (DX imports and dropped files), projecttools.cpp (the
// batch tools over the selection) and projectselect.cpp (adding classes,
// filtered selection, renaming a class in place).
#pragma once

#include <vector>

#include "appframe/views/classpicker.h"
#include "appframe/views/listview.h"
#include "foundry/projectfile.h"
#include "foundry/projectitem.h"
#include "kernel/string.h"
#include "model/dbuser.h"

class TAbsEngine;
class TAbsOptions;
class TAbsOptionsPropertySheet;
class TClassFilterBase;
class TClassRefList;
class TFoundryFrame;
class TProjectItem;

class TProjectWindow : public TZorvaneMDIListView, public TDatabaseUser {
public:
    // The window type of the project windows among the frame's children.
    enum { WindowType = 1 };
    // Bits of `CollectClassRefs`.
    enum : unsigned {
        CollectSelectedOnly = 0x01,
        CollectMark = 0x02,
        CollectNames = 0x04,
        CollectIds = 0x08,
        CollectPositions = 0x10,
    };
    // Bits of the notify data of message 1124.
    enum : unsigned long { NotifyDeleteRow = 0x800, NotifyMarkModified = 0x400 };
    // Bits of a tool's flag word besides the Collect and Notify bits: the
    // status dialog leaves the focus where the tool put it; the options
    // sheet may be skipped.
    enum : unsigned { ToolKeepFocus = 0x2000, ToolQuickStart = 0x8000 };
    // The actions of message 1125. The repository's update engine reports a
    // class that a DX file deleted as ignored (3), so a listed class reported
    // so is looked up, and its row goes when the class is gone.
    enum { ClassReplaced = 0, ClassUpdated = 1, ClassDeleted = 2, ClassIgnored = 3 };

    // A window for the project at `path` (null: a new, untitled project).
    TProjectWindow(TFoundryFrame* frame, const char* path);
    ~TProjectWindow() override;

    // Rows. `AddItem` answers the new row or -1 (a class id of 0, or a class
    // the repository does not give; the failure is cleared).
    int AddItem(const char* reference);
    // Adds a class that no row lists yet, marking the window modified.
    void AddClass(const char* reference);
    int FindItem(unsigned long classId) const;
    TProjectItem* GetItem(int row) const;
    unsigned long GetItemClassId(int row) const;
    // Adds a reference text per row (see the Collect bits); 1 when at least
    // one row qualified.
    int CollectClassRefs(TClassRefList* list, unsigned flags);

    // The project file.
    void LoadViewSettings();
    void LoadProject();
    // 0 when the window is to go: the identity could not be had, or the user
    // declined the warning about another database.
    int VerifyDatabase();
    int GetDatabaseIdentity(String& identity);
    void FlushProject();
    TProjectFile& GetProjectFile() { return project; }
    const String& GetCompatibleDatabase() const { return compatibleDatabase; }
    void SetAddImportedClasses(int on) { addImportedClasses = on; }
    // Adds the rows an import has stored since the last batch, with the
    // list drawn once for all of them.
    void AddPendingImports();
    // Both bases know the system; it is the frame's.
    TSystem* GetSystem() const { return TZorvaneMDIListView::GetSystem(); }

    // The slots of the MDI child and the list view.
    int CanClose() override;
    // Tells the frame, once the window is gone, to show the menu that fits.
    void BeforeDestroy() override;
    String GetRestoreName() override;
    int GetType() override { return WindowType; }
    int Match(const char* path) override;
    void Refresh() override;
    void RefreshTitle() override;
    int Save() override;
    int SaveAs() override;
    int Compare(LPARAM first, LPARAM second) override;
    int SortOrder(std::vector<int>& order) override;
    int GetColumnInfo(COLUMNDESC*& columns) override;
    int RefreshItem(int row) override;
    int RefreshItemFailed(int row) override;

    // The notifications (each answers 0).
    LRESULT OnClassProcessed(WPARAM, LPARAM record);
    LRESULT OnClassChanged(WPARAM action, LPARAM classId);
    LRESULT OnListDoubleClick(WPARAM message, LPARAM info);
    // While the window is the active one, its project profile is the
    // system's project profile, and the current directory is the project's
    // working directory.
    LRESULT OnMDIActivate(WPARAM deactivated, LPARAM activated);

    // Imports the DX file at `path` into the repository, this window taking
    // the classes it stores (a null path asks for the file). With
    // `deleteAfter` the file is deleted after a successful import.
    void ImportFile(const char* path, int deleteAfter);

    // The shared runner of the batch tools (projecttools.cpp). The Shift and
    // Ctrl keys are latched for the whole command: every key test of the
    // engines answers the state at its start. The sheet is skipped when the
    // tool allows a quick start and exactly one of the option "Bypass
    // command options" and Shift holds; the options then come from the
    // project profile, else the user profile.
    void RunTool(TAbsOptions* options, TAbsOptionsPropertySheet* sheet, TAbsEngine* engine, unsigned flags);
    // Runs `engine` over the rows that `flags` picks, with the frame taking
    // its 1124 notifications; `statusDialogId` 0 lets the engine's number
    // of status lines choose the dialog. Nothing runs when no row qualifies.
    void RunEngine(TAbsEngine* engine, unsigned flags, int statusDialogId);
    // The status dialog for `lines` status lines: 0 (none), 108, 109, 110.
    static int StatusDialogFor(int lines);
    void LatchKeys();
    void ReleaseKeys();

    // Sets the selection of every row whose class `filter` matches (1
    // selects, 0 deselects) after the filter dialog over the project file;
    // other rows keep theirs (projectselect.cpp).
    void FilteredSelect(TClassFilterBase* filter, int select);
    // Whether the class loaded into the window's records may be renamed by
    // its lock state; with `warnOwnLock` one's own lock is asked about
    // (2002). A refusal is shown, with "Lock owner=" and the owner.
    int CheckClassLock(int warnOwnLock);
    // 1 while a class's name is being edited in place.
    int IsLabelEditing() const { return labelEdit; }
    const TResAccelTable* GetAccelTable() const override;

    // Edit Class over the selected rows, and the command string that makes
    // the project the class composer's active one.
    void EditSelectedClasses();
    void SendActiveProject();

protected:
    int AfterCreate() override;

    void OnRemoveClasses();
    void OnEditClass() { EditSelectedClasses(); }
    void OnClassInformation();
    void OnQuickDoc();
    void OnImport();
    // Projects dropped open, DX files dropped are imported here.
    LRESULT OnDropFiles(WPARAM drop, LPARAM);
    void OnUpdRemoveClasses(CCmdUI* ui) { OnUpd_IfHaveSelection(ui); }
    void OnAddClasses();
    void OnSelectFiltered();
    void OnDeselectFiltered();
    // The list's notifications: renaming in place, then the base's.
    LRESULT OnListNotify(WPARAM id, LPARAM header);
    // 1 refuses the edit.
    LRESULT OnBeginLabelEdit(const NMLVDISPINFO& info);
    LRESULT OnEndLabelEdit(const NMLVDISPINFO& info);
    // The batch tools.
    void OnGenerateCode();
    void OnGenerateDocs();
    void OnGenerateWeb();
    void OnCapture();
    void OnEditSource();
    void OnExport();
    void OnGenerateFileList();
    void OnCheckIn();
    void OnCheckOut();
    void OnTurnover();
    void OnDestroy();
    void OnUpdSelectionTool(CCmdUI* ui);
    void OnUpdAlwaysTool(CCmdUI* ui);
    void OnUpdFocusItem(CCmdUI* ui) { OnUpd_IfHaveFocusItem(ui); }
    DECLARE_MESSAGE_MAP()

private:
    // The row's class id after refreshing the row, or 0.
    unsigned long RefreshedClassId(int row);
    // 1 when the repository no longer has the class.
    int IsClassGone(unsigned long classId);
    // Shows `text` in an information box over the window.
    void Inform(const char* text);
    String FormatRemoveQuestion(int selected, int total);

    TProjectFile project;
    TFoundryFrame* foundry;
    // The frame's handle: a message posted there is dropped when the frame
    // went first.
    HWND frameWindow = nullptr;
    String compatibleDatabase;
    int labelEdit = 0;
    // Where FindItem found its last class.
    mutable int lastFound = -1;
    int addImportedClasses = 0;
    // During an import: the classes stored that the window does not list
    // yet, added in batches (`AddPendingImports`), each batch drawn once.
    int batchImportedRows = 0;
    std::vector<unsigned long> pendingImports;
    // The rows' names ranked by the last sort (see ProjectSortOrder).
    TProjectNameRanks nameRanks;
};

// The class-add dialog (template 122, caption "Add Classes"): the classes
// that the add filter (kind 11) lets through, each chosen one added to the
// project unless it lists the class already.
class TClassAddDialog : public TAbsClassOpenDialog {
public:
    explicit TClassAddDialog(TProjectWindow* window);

    TClassFilterBase* CreateFilter() override;
    void DeleteFilter(TClassFilterBase* filter) override;
    int AddSelection(const char* reference) override;
    // The base's set-up, without the read-only box.
    BOOL OnInitDialog() override;

private:
    TProjectWindow* window;
};
