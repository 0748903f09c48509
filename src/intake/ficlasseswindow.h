// The Classes window of the fleet intake program (window type 21): one row
// per class that the analyses of the project found in the frame's capture
// symbol table, with its name (scope first) and the file it was declared
// in, and its class type as its image.
//
// The window follows the symbol table: while it exists it is the table's
// notification window, and each class the table adds (message 1034 with
// wParam 1, the class record in lParam) becomes a row at the end.
#pragma once

#include "appframe/views/listview.h"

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
    int GetColumnInfo(COLUMNDESC*& columns) override;
    int RefreshItem(int index) override;
    // Adds the classes of the table beyond the rows, then refreshes every row.
    void Refresh() override;

    // A row at the end for `record`; its index, or -1 when it could not be
    // shown (the row is then deleted).
    int AddClassItem(CsrClass* record);
    // The class record of a row, or null.
    CsrClass* GetClassRecord(int index) const;
    // Every row deleted; then the rows again from the table.
    void RemoveAll();

protected:
    int AfterCreate() override;
    void BeforeDestroy() override;
    LRESULT OnSymbolTable(WPARAM kind, LPARAM record);
    DECLARE_MESSAGE_MAP()

private:
    TFIMainFrame* frame;
};
