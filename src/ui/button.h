// Buttons (window class "BUTTON"): push buttons, check boxes, radio buttons
// and group boxes, chosen by the style's type (BS_TYPEMASK).
//
// A click (with the mouse, the space bar, the mnemonic or BM_CLICK) sends
// BN_CLICKED to the parent. An automatic check box changes its check first
// (a three-state one goes cleared, checked, indeterminate, cleared...); an
// automatic radio button checks itself and clears every other button of its
// group. The plain kinds (BS_CHECKBOX, BS_3STATE, BS_RADIOBUTTON) leave their
// check to the program. BM_SETCHECK sets the one button it is sent to and
// tells nobody, as in Windows.
//
// With BS_NOTIFY a button also reports BN_SETFOCUS and BN_KILLFOCUS, and a
// double click as BN_DOUBLECLICKED (the second click then is no click); a
// plain radio button reports double clicks without it.
//
// From a dialog template: RESDLG_PUSHBUTTON, RESDLG_DEFPUSHBUTTON,
// RESDLG_CHECKBOX (automatic), RESDLG_AUTO3STATE, RESDLG_RADIOBUTTON
// (automatic; RESDLG_GROUP starts a group) and RESDLG_GROUPBOX; RESDLG_NOTIFY
// adds BS_NOTIFY, RESDLG_MULTILINE BS_MULTILINE: the text of a check box or
// radio button with it wraps at the control's width, as on Windows.
#pragma once

#include "ui/ctrlwnd.h"

// Button types and styles.
inline constexpr DWORD BS_PUSHBUTTON = 0x0000;
inline constexpr DWORD BS_DEFPUSHBUTTON = 0x0001;
inline constexpr DWORD BS_CHECKBOX = 0x0002;
inline constexpr DWORD BS_AUTOCHECKBOX = 0x0003;
inline constexpr DWORD BS_RADIOBUTTON = 0x0004;
inline constexpr DWORD BS_3STATE = 0x0005;
inline constexpr DWORD BS_AUTO3STATE = 0x0006;
inline constexpr DWORD BS_GROUPBOX = 0x0007;
inline constexpr DWORD BS_AUTORADIOBUTTON = 0x0009;
inline constexpr DWORD BS_TYPEMASK = 0x000F;
inline constexpr DWORD BS_MULTILINE = 0x2000;
inline constexpr DWORD BS_NOTIFY = 0x4000;

// Check states, and the state bits of BM_GETSTATE beside them.
inline constexpr UINT BST_UNCHECKED = 0;
inline constexpr UINT BST_CHECKED = 1;
inline constexpr UINT BST_INDETERMINATE = 2;
inline constexpr UINT BST_PUSHED = 0x0004;
inline constexpr UINT BST_FOCUS = 0x0008;

// Messages. BM_SETSTYLE: wParam the new type (BS_TYPEMASK bits), within the
// same family (push, check box, radio button).
inline constexpr UINT BM_GETCHECK = 0x00F0;
inline constexpr UINT BM_SETCHECK = 0x00F1;
inline constexpr UINT BM_GETSTATE = 0x00F2;
inline constexpr UINT BM_SETSTATE = 0x00F3;
inline constexpr UINT BM_SETSTYLE = 0x00F4;
inline constexpr UINT BM_CLICK = 0x00F5;

class CButton : public TControlWnd {
public:
    CButton() = default;

    BOOL Create(const char* caption, DWORD style, const CRect& rect, CWnd* parent, UINT id);

    // BST_UNCHECKED, BST_CHECKED or BST_INDETERMINATE (0 for a push button).
    int GetCheck() const;
    void SetCheck(int check);
    // The check with BST_PUSHED while the button is held down and BST_FOCUS
    // while it has the focus.
    UINT GetState() const;
    // Shows the button held down (TRUE) or not.
    void SetState(BOOL highlight);
    UINT GetButtonStyle() const;
    // Changes the type, within the button's family (a push button becomes
    // the default one, a check box a three-state one).
    void SetButtonStyle(UINT style, BOOL redraw = TRUE);
    // Clicks the button as the user would.
    void Click();

protected:
    DWORD TemplateStyle(const TResDialogItem& item) const override;
    void MakeWindow(const char* text, DWORD style, CWnd* parent) override;
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};
