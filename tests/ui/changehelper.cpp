// A small program on the layer for the tests of the controls' reports under
// a real X server: a dialog from a test template with a list box, a
// drop-down list, a list control in report view, the tree control, an edit,
// a check box and two radio buttons. Its handlers read the control that
// reported through the layer, the moment the report comes, and append one
// line per report to a file:
//
//   <control> <report>: <what the handler read>
//
//   ui_changehelper <file>
//
// It runs until it is ended. Every control starts with its first entry
// selected (the first radio button checked, the check box clear, the edit
// empty).
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include <QApplication>

#include "changehelper_ids.h"
#include "treectrl/nodectrlapi.h"
#include "treectrl/treemessages.h"
#include "ui/button.h"
#include "ui/combobox.h"
#include "ui/dialog.h"
#include "ui/listbox.h"
#include "ui/listctrl.h"

namespace {


// clang-format off
const TResDialogItem kItems[] = {
    {IDC_LIST, "LISTBOX", RESDLG_LISTBOX, nullptr, 7, 7, 80, 60},
    {IDC_DROPLIST, "COMBOBOX", RESDLG_DROPDOWNLIST, nullptr, 94, 7, 80, 12},
    {IDC_REPORT, "SysListView32", RESDLG_LISTVIEW, nullptr, 7, 75, 120, 70},
    {IDC_TREE, "ZorvaneTreeCtrl32", 0, nullptr, 134, 75, 120, 70},
    {IDC_EDIT, "EDIT", RESDLG_EDITTEXT, nullptr, 7, 152, 80, 12},
    {IDC_CHECK, "BUTTON", RESDLG_CHECKBOX, "&Check", 94, 152, 60, 10},
    {IDC_ONE, "BUTTON", RESDLG_RADIOBUTTON | RESDLG_GROUP, "&One", 161, 152, 40, 10},
    {IDC_TWO, "BUTTON", RESDLG_RADIOBUTTON, "T&wo", 161, 166, 40, 10},
};
// clang-format on
const TResDialog kTemplate = {9321, "Change Reports", 0, 261, 184, kItems, std::size(kItems)};

const char* const kEntries[] = {"alpha", "beta", "gamma", "delta"};

class TReportDialog : public CDialog {
public:
    explicit TReportDialog(std::string path) : path(std::move(path)) {}

    void Fill();

protected:
    template <UINT code> void OnControl(UINT id) { Note(static_cast<int>(id), code); }
    LRESULT OnNotify(WPARAM, LPARAM lParam)
    {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        if (header->code == LVN_ITEMCHANGED)
            Note(static_cast<int>(header->idFrom), header->code);
        return 0;
    }
    LRESULT OnTreeClick(WPARAM, LPARAM)
    {
        Note(IDC_TREE, NDN_SINGLECLICK);
        return 0;
    }

private:
    void Note(int id, UINT code);
    std::string Seen(int id);
    HWND Tree() { return GetDlgItem(IDC_TREE)->m_hWnd; }
    template <class Control> Control* Item(int id) { return dynamic_cast<Control*>(GetDlgItem(id)); }

    std::string path;

    DECLARE_MESSAGE_MAP()
};

// LBN_SELCHANGE and CBN_SELCHANGE share their code: the control's name
// tells them apart.
BEGIN_MESSAGE_MAP(TReportDialog, CDialog)
ON_CONTROL_RANGE(LBN_SELCHANGE, IDC_FIRST, IDC_LAST, OnControl<LBN_SELCHANGE>)
ON_CONTROL_RANGE(EN_CHANGE, IDC_FIRST, IDC_LAST, OnControl<EN_CHANGE>)
ON_CONTROL_RANGE(BN_CLICKED, IDC_FIRST, IDC_LAST, OnControl<BN_CLICKED>)
ON_MESSAGE(WM_NOTIFY, OnNotify)
ON_MESSAGE(NDN_SINGLECLICK, OnTreeClick)
END_MESSAGE_MAP()

std::string Name(int id)
{
    switch (id) {
    case IDC_LIST:
        return "list";
    case IDC_DROPLIST:
        return "droplist";
    case IDC_REPORT:
        return "report";
    case IDC_TREE:
        return "tree";
    case IDC_EDIT:
        return "edit";
    case IDC_CHECK:
        return "check";
    case IDC_ONE:
        return "one";
    case IDC_TWO:
        return "two";
    }
    return "control " + std::to_string(id);
}

std::string Report(int id, UINT code)
{
    if (code == LBN_SELCHANGE)
        return id == IDC_DROPLIST ? "CBN_SELCHANGE" : "LBN_SELCHANGE";
    if (code == EN_CHANGE)
        return "EN_CHANGE";
    if (code == BN_CLICKED)
        return "BN_CLICKED";
    if (code == static_cast<UINT>(LVN_ITEMCHANGED))
        return "LVN_ITEMCHANGED";
    if (code == NDN_SINGLECLICK)
        return "NDN_SINGLECLICK";
    return "code " + std::to_string(code);
}

void TReportDialog::Note(int id, UINT code)
{
    std::ofstream out(path, std::ios::app);
    out << Name(id) << " " << Report(id, code) << ": " << Seen(id) << "\n";
}

// What the programs' handlers read of the control that reported.
std::string TReportDialog::Seen(int id)
{
    switch (id) {
    case IDC_LIST: {
        CListBox* list = Item<CListBox>(id);
        return "sel " + std::to_string(list->GetCurSel()) + " caret " + std::to_string(list->GetCaretIndex());
    }
    case IDC_DROPLIST: {
        CComboBox* combo = Item<CComboBox>(id);
        return "sel " + std::to_string(combo->GetCurSel()) + " text " + combo->GetWindowText();
    }
    case IDC_REPORT: {
        CListCtrl* report = Item<CListCtrl>(id);
        return "selected " + std::to_string(report->GetNextItem(-1, LVNI_SELECTED)) + " of " +
               std::to_string(report->GetSelectedCount()) + " focused " +
               std::to_string(report->GetNextItem(-1, LVNI_FOCUSED));
    }
    case IDC_TREE:
        return "focus " + std::to_string(NDC_GetFocusItem(Tree())) + " selected " +
               std::to_string(NDC_GetFirstSelectedItem(Tree())) + " of " +
               std::to_string(NDC_GetSelectionCount(Tree()));
    case IDC_EDIT:
        return GetDlgItemText(id);
    case IDC_CHECK:
        return "check " + std::to_string(Item<CButton>(id)->GetCheck());
    case IDC_ONE:
    case IDC_TWO:
        return "one " + std::to_string(Item<CButton>(IDC_ONE)->GetCheck()) + " two " +
               std::to_string(Item<CButton>(IDC_TWO)->GetCheck());
    }
    return {};
}

void TReportDialog::Fill()
{
    for (const char* entry : kEntries) {
        Item<CListBox>(IDC_LIST)->AddString(entry);
        Item<CComboBox>(IDC_DROPLIST)->AddString(entry);
    }
    CListCtrl* report = Item<CListCtrl>(IDC_REPORT);
    report->InsertColumn(0, "Name", LVCFMT_LEFT, 100);
    for (int row = 0; row < 4; ++row)
        report->InsertItem(row, kEntries[row]);
    HWND tree = Tree();
    // A press held while the hands move on must not begin a drag by time.
    NDC_SetDragStartTimeout(tree, 0x7FFFFFFF);
    TreeNodeDefTag* def = NDC_NodeDefAlloc(tree, 1);
    for (const char* entry : kEntries) {
        NDC_NodeDefSetText(tree, def, 0, static_cast<int>(std::strlen(entry)), entry, 0);
        NDT_AddChildren(tree, nullptr, 1, def);
    }
    NDC_NodeDefFree(tree, def);
    CheckRadioButton(IDC_ONE, IDC_TWO, IDC_ONE);
    Item<CListBox>(IDC_LIST)->SetCurSel(0);
    Item<CComboBox>(IDC_DROPLIST)->SetCurSel(0);
    report->SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    NDC_SetFocusItem(tree, 0);
    NDC_SelectItem(tree, 0, 1);
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc != 2)
        return 2;
    TReportDialog dialog(argv[1]);
    if (!dialog.CreateIndirect(&kTemplate))
        return 1;
    dialog.Fill();
    dialog.ShowWindow(SW_SHOW);
    return app.exec();
}
