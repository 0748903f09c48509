// Dialog data exchange: the dialog's `DoDataExchange` lists one exchange per
// control, in order, and `UpdateData` runs them in that order. Loading
// (`m_bSaveAndValidate` FALSE) writes each member into its control; saving
// reads each control into its member and validates it.
//
// Every `DDX_` function first prepares its control (`PrepareCtrl`), which
// makes it the control a following `DDV_` function and a failure refer to.
// A failed conversion or validation tells the user why (a message box) and
// calls `Fail`, which throws `CUserException`: the members exchanged before
// keep their new values, those after it are untouched, and `UpdateData`
// puts the focus on the failing control and returns FALSE.
#pragma once

#include <string>

#include "ui/cmdtarget.h"

class CDialog;
class CWnd;

// Thrown by `CDataExchange::Fail`; the user has been told already.
class CUserException {};

class CDataExchange {
public:
    CDataExchange(CDialog* dialog, BOOL saveAndValidate);

    // The control `id` of the dialog, made the last control; a missing
    // control is a fault of the dialog's code (std::logic_error).
    CWnd* PrepareCtrl(int id);
    // The same for an edit, whose text a failure selects.
    CWnd* PrepareEditCtrl(int id);
    [[noreturn]] void Fail();

    BOOL m_bSaveAndValidate;
    CDialog* m_pDlgWnd;
    int m_idLastControl = 0;
    BOOL m_bEditLastControl = FALSE;
};

// Text of an edit, combo box or any control's caption.
void DDX_Text(CDataExchange* pDX, int id, std::string& value);
// Numbers in an edit: saving parses the whole text (blanks around it
// allowed) and fails with a message on anything else or out of range.
void DDX_Text(CDataExchange* pDX, int id, int& value);
void DDX_Text(CDataExchange* pDX, int id, UINT& value);
void DDX_Text(CDataExchange* pDX, int id, long& value);
void DDX_Text(CDataExchange* pDX, int id, double& value);
// A check box's state: 0, 1, or 2 for indeterminate.
void DDX_Check(CDataExchange* pDX, int id, int& value);
// A radio group: `id` is the group's first button; the value is the index
// of the checked button in template order, -1 for none.
void DDX_Radio(CDataExchange* pDX, int id, int& value);
// Combo boxes: loading selects the first entry that begins with the value
// (ignoring case), or with Exact only an entry equal to it (ignoring case);
// without one an editable combo box shows the value as its text. Saving
// reads the text (a drop-list's selected entry, "" for none).
void DDX_CBString(CDataExchange* pDX, int id, std::string& value);
void DDX_CBStringExact(CDataExchange* pDX, int id, std::string& value);
// List boxes likewise; without a matching entry the selection is left as it
// is. Saving reads the selected entry, "" for none.
void DDX_LBString(CDataExchange* pDX, int id, std::string& value);
void DDX_LBStringExact(CDataExchange* pDX, int id, std::string& value);
// The index of the selected entry of a combo box or list box, -1 for none.
void DDX_CBIndex(CDataExchange* pDX, int id, int& index);
void DDX_LBIndex(CDataExchange* pDX, int id, int& index);
// Binds a member control object (a `CEdit`, a `CComboBox`, a class derived
// from one) to control `id`: the first exchange hands the dialog's control
// over to it (`SubclassWindow`), so that it and `GetDlgItem(id)` are one
// window from then on. Binding a second window to it is a fault of the
// dialog's code (std::logic_error).
void DDX_Control(CDataExchange* pDX, int id, CWnd& control);
// At most `count` characters: loading limits the last control's input,
// saving fails a longer value.
void DDV_MaxChars(CDataExchange* pDX, const std::string& value, int count);
// Saving fails a number outside [low, high].
void DDV_MinMaxInt(CDataExchange* pDX, int value, int low, int high);
