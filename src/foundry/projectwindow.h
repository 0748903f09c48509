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
// The class is spread over three sources: projectwindow.cpp (rows, commands,
// notifications, activation), projectwindowfile.cpp (the project file: view
// settings, loading, the database check, saving, the title) and
// projectimport.cpp (DX imports and dropped files).
#pragma once

#include "appframe/views/listview.h"
#include "foundry/projectfile.h"
#include "kernel/string.h"
#include "model/dbuser.h"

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
    int addImportedClasses = 0;
};
