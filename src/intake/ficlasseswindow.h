// The Classes window of the fleet intake program (window type 21): one row
// per class that the analyses of the project found in the frame's capture
// symbol table, with its name (scope first) and the file it was declared
// in, and its class type as its image.
//
// The window follows the symbol table: while it exists it is the table's
// notification window, and each class the table adds (message 1034 with
// wParam 1, the class record in lParam) becomes a row at the end.
#pragma once

#include <vector>

#include "appframe/views/listview.h"
#include "kernel/capturelog.h"

class TFIMainFrame;
struct CsrClass;

class TFIClassesWindow : public TZorvaneMDIListView {
public:
    enum { WindowType = 21 };
    // The symbol table's notification: wParam 1 when a class was added.
    enum : UINT { WmSymbolTable = WM_USER + 10 };
    enum { NotifyClassAdded = 1 };
    enum { ColumnName = 0, ColumnDeclaredIn = 1 };

    TFIClassesWindow(TFIMainFrame* frame, TStringAtomTable* atoms);

    int GetType() override { return WindowType; }
    // The key of the window's placement in the project's desktop.
    String GetRestoreName() override { return GetWindowDescription(); }
    int GetColumnInfo(COLUMNDESC*& columns) override;
    int RefreshItem(int index) override;
    // While the project is open the window only hides.
    int CanClose() override;
    // The view settings go into the project file (a new project is named
    // first).
    int Save() override;
    // Adds the classes of the table beyond the rows, then refreshes every row.
    void Refresh() override;

    // A row at the end for `record`; its index, or -1 when it could not be
    // shown (the row is then deleted).
    int AddClassItem(CsrClass* record);
    // The class record of a row, or null.
    CsrClass* GetClassRecord(int index) const;
    // Every row deleted; then the rows again from the table.
    void RemoveAll();

    // The two runs over the selected rows (see intake/ficapturerun.h): 0
    // when nothing ran to the end (cancelled, or the log or DX file failed).
    int Capture();
    int GenerateWebSite();
    // The selected rows' records in the order the runs take them.
    std::vector<CsrClass*> SelectedClasses();

protected:
    int AfterCreate() override;
    // The frame shows this window's menu bar while it is the active one.
    LRESULT OnMDIActivate(WPARAM, LPARAM activated);
    void BeforeDestroy() override;
    LRESULT OnSymbolTable(WPARAM kind, LPARAM record);
    LRESULT OnListDoubleClick(WPARAM message, LPARAM info);
    void OnCmdCapture();
    void OnCmdGenerateWebSite();
    void OnCmdResetAnalysis();
    void OnUpdIfSelection(CCmdUI* ui);
    void OnUpdIfProjectOpen(CCmdUI* ui);
    DECLARE_MESSAGE_MAP()

private:
    // The error or warning message after a run, the Log window shown first.
    void ShowOutcome(const TCaptureLogfile::LOG_STATS& logged);

    TFIMainFrame* frame;
    // The saves so far, and whether its close was answered No: then the
    // view's changes go with the window instead of into the project.
    int saves = 0;
    int dropView = 0;
};
