// Combo boxes (window class "COMBOBOX"): a list of texts with an edit
// (CBS_DROPDOWN) or without one (CBS_DROPDOWNLIST, which shows the selected
// entry); the list drops down below the control. A simple combo box
// (CBS_SIMPLE), whose list Windows always shows, drops its list down like a
// drop-down one here.
//
// The list works as a list box's does (ui/listbox.h): CBS_SORT sorts what
// CB_ADDSTRING adds, finding ignores the case of ASCII letters and wraps, and
// an index answer is CB_ERR (-1) for none. Adding entries selects none;
// CB_SETCURSEL shows the entry in the edit, -1 empties it.
//
// The parent hears of the user's choice of an entry (CBN_SELCHANGE, by a
// click in the list, the arrow keys or the wheel; a program's CB_SETCURSEL is
// not reported), of typing in the edit (CBN_EDITUPDATE, then CBN_EDITCHANGE;
// a program's text is not reported), of the list dropping down
// (CBN_DROPDOWN, before it shows) and closing (CBN_SELENDOK when an entry was
// chosen in it, with CBN_SELCHANGE before it, else CBN_SELENDCANCEL; then
// CBN_CLOSEUP), and of the focus (CBN_SETFOCUS, CBN_KILLFOCUS). When the
// user closes the list without a choice (Esc, a click outside) the last two
// come once the events of that input are processed.
//
// From a dialog template: RESDLG_DROPDOWN, RESDLG_DROPDOWNLIST and
// RESDLG_SIMPLECOMBO, with RESDLG_SORT.
#pragma once

#include <string>

#include "ui/ctrlwnd.h"

inline constexpr DWORD CBS_SIMPLE = 0x0001;
inline constexpr DWORD CBS_DROPDOWN = 0x0002;
inline constexpr DWORD CBS_DROPDOWNLIST = 0x0003;
inline constexpr DWORD CBS_TYPEMASK = 0x0003;
inline constexpr DWORD CBS_AUTOHSCROLL = 0x0040;
inline constexpr DWORD CBS_SORT = 0x0100;
inline constexpr DWORD CBS_HASSTRINGS = 0x0200;
inline constexpr DWORD CBS_NOINTEGRALHEIGHT = 0x0400;

inline constexpr int CB_OKAY = 0;
inline constexpr int CB_ERR = -1;
inline constexpr int CB_ERRSPACE = -2;

// Messages. CB_GETLBTEXT copies the entry and its terminating zero into a
// buffer of at least CB_GETLBTEXTLEN + 1 bytes. CB_GETEDITSEL answers the
// edit's selection in the two words of its answer (and through DWORD
// pointers in wParam and lParam); CB_SETEDITSEL takes it in lParam's words,
// a start of -1 dropping it. CB_INITSTORAGE announces wParam entries of
// lParam bytes in all.
inline constexpr UINT CB_GETEDITSEL = 0x0140;
inline constexpr UINT CB_LIMITTEXT = 0x0141;
inline constexpr UINT CB_SETEDITSEL = 0x0142;
inline constexpr UINT CB_ADDSTRING = 0x0143;
inline constexpr UINT CB_DELETESTRING = 0x0144;
inline constexpr UINT CB_GETCOUNT = 0x0146;
inline constexpr UINT CB_GETCURSEL = 0x0147;
inline constexpr UINT CB_GETLBTEXT = 0x0148;
inline constexpr UINT CB_GETLBTEXTLEN = 0x0149;
inline constexpr UINT CB_INSERTSTRING = 0x014A;
inline constexpr UINT CB_RESETCONTENT = 0x014B;
inline constexpr UINT CB_FINDSTRING = 0x014C;
inline constexpr UINT CB_SELECTSTRING = 0x014D;
inline constexpr UINT CB_SETCURSEL = 0x014E;
inline constexpr UINT CB_SHOWDROPDOWN = 0x014F;
inline constexpr UINT CB_GETITEMDATA = 0x0150;
inline constexpr UINT CB_SETITEMDATA = 0x0151;
inline constexpr UINT CB_GETDROPPEDSTATE = 0x0157;
inline constexpr UINT CB_FINDSTRINGEXACT = 0x0158;
inline constexpr UINT CB_INITSTORAGE = 0x0161;

class CComboBox : public TControlWnd {
public:
    CComboBox() = default;

    BOOL Create(DWORD style, const CRect& rect, CWnd* parent, UINT id);

    int GetCount() const;
    int AddString(const char* text);
    int InsertString(int index, const char* text);
    // The count of entries left, or CB_ERR.
    int DeleteString(UINT index);
    void ResetContent();
    // Announces `items` entries of `bytes` bytes in all before they are added.
    int InitStorage(int items, UINT bytes);
    int FindString(int startAfter, const char* text) const;
    int FindStringExact(int startAfter, const char* text) const;
    int SelectString(int startAfter, const char* text);

    int GetLBText(int index, char* buffer) const;
    void GetLBText(int index, std::string& text) const;
    int GetLBTextLen(int index) const;
    DWORD_PTR GetItemData(int index) const;
    int SetItemData(int index, DWORD_PTR data);

    int GetCurSel() const;
    int SetCurSel(int select);

    BOOL LimitText(int chars);
    // The edit's selection: start in the low word, end in the high word.
    DWORD GetEditSel() const;
    BOOL SetEditSel(int start, int end);
    void ShowDropDown(BOOL show = TRUE);
    BOOL GetDroppedState() const;

protected:
    DWORD TemplateStyle(const TResDialogItem& item) const override;
    void MakeWindow(const char* text, DWORD style, CWnd* parent) override;
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};
