// List boxes (window class "LISTBOX"): a list of texts, each with an
// item-data value, from which the user selects one entry, or several with
// LBS_MULTIPLESEL (each click selects or clears one) or LBS_EXTENDEDSEL
// (Shift and Ctrl extend the selection).
//
// With LBS_SORT, LB_ADDSTRING puts an entry at its place in the suite's order
// of names; LB_INSERTSTRING always inserts where it is told. Finding an entry
// (LB_FINDSTRING: the first whose text begins with the one given,
// LB_FINDSTRINGEXACT: equal to it) ignores the case of ASCII letters and
// starts after the entry given, going on from the first entry up to it.
// Functions that answer an index answer LB_ERR (-1) for none; the selection
// functions of one kind of list (LB_SETCURSEL for a single selection,
// LB_SETSEL, LB_GETSELCOUNT, LB_GETSELITEMS and LB_SELITEMRANGE for several)
// answer LB_ERR from the other kind.
//
// With LBS_NOTIFY the parent hears of the user's changes of the selection
// (LBN_SELCHANGE, once the selection and the caret have moved; a program's
// own changes are not reported), of double clicks on an entry (LBN_DBLCLK)
// and of the focus (LBN_SETFOCUS, LBN_KILLFOCUS).
//
// From a dialog template: RESDLG_LISTBOX (LBS_NOTIFY), with RESDLG_SORT,
// RESDLG_MULTIPLESEL and RESDLG_EXTENDEDSEL.
#pragma once

#include <string>

#include "ui/ctrlwnd.h"

inline constexpr DWORD LBS_NOTIFY = 0x0001;
inline constexpr DWORD LBS_SORT = 0x0002;
inline constexpr DWORD LBS_MULTIPLESEL = 0x0008;
inline constexpr DWORD LBS_HASSTRINGS = 0x0040;
inline constexpr DWORD LBS_NOINTEGRALHEIGHT = 0x0100;
inline constexpr DWORD LBS_EXTENDEDSEL = 0x0800;
inline constexpr DWORD LBS_NOSEL = 0x4000;
inline constexpr DWORD LBS_STANDARD = LBS_NOTIFY | LBS_SORT | WS_VSCROLL | WS_BORDER;

inline constexpr int LB_OKAY = 0;
inline constexpr int LB_ERR = -1;
inline constexpr int LB_ERRSPACE = -2;

// Messages. LB_GETTEXT copies the entry and its terminating zero into a
// buffer of at least LB_GETTEXTLEN + 1 bytes. LB_SETSEL: wParam select or
// clear, lParam the index (-1: every entry). LB_SELITEMRANGE: wParam select
// or clear, lParam the first index in its low word and the last in its high
// word. LB_GETITEMRECT: lParam points to a CRect.
inline constexpr UINT LB_ADDSTRING = 0x0180;
inline constexpr UINT LB_INSERTSTRING = 0x0181;
inline constexpr UINT LB_DELETESTRING = 0x0182;
inline constexpr UINT LB_RESETCONTENT = 0x0184;
inline constexpr UINT LB_SETSEL = 0x0185;
inline constexpr UINT LB_SETCURSEL = 0x0186;
inline constexpr UINT LB_GETSEL = 0x0187;
inline constexpr UINT LB_GETCURSEL = 0x0188;
inline constexpr UINT LB_GETTEXT = 0x0189;
inline constexpr UINT LB_GETTEXTLEN = 0x018A;
inline constexpr UINT LB_GETCOUNT = 0x018B;
inline constexpr UINT LB_SELECTSTRING = 0x018C;
inline constexpr UINT LB_GETTOPINDEX = 0x018E;
inline constexpr UINT LB_FINDSTRING = 0x018F;
inline constexpr UINT LB_GETSELCOUNT = 0x0190;
inline constexpr UINT LB_GETSELITEMS = 0x0191;
inline constexpr UINT LB_SETTOPINDEX = 0x0197;
inline constexpr UINT LB_GETITEMRECT = 0x0198;
inline constexpr UINT LB_GETITEMDATA = 0x0199;
inline constexpr UINT LB_SETITEMDATA = 0x019A;
inline constexpr UINT LB_SELITEMRANGE = 0x019B;
inline constexpr UINT LB_SETCARETINDEX = 0x019E;
inline constexpr UINT LB_GETCARETINDEX = 0x019F;
inline constexpr UINT LB_FINDSTRINGEXACT = 0x01A2;

class CListBox : public TControlWnd {
public:
    CListBox() = default;

    BOOL Create(DWORD style, const CRect& rect, CWnd* parent, UINT id);

    int GetCount() const;
    int AddString(const char* text);
    int InsertString(int index, const char* text);
    // The count of entries left, or LB_ERR.
    int DeleteString(UINT index);
    void ResetContent();
    int FindString(int startAfter, const char* text) const;
    int FindStringExact(int startAfter, const char* text) const;
    // Selects the entry FindString finds (one selection only).
    int SelectString(int startAfter, const char* text);

    int GetText(int index, char* buffer) const;
    void GetText(int index, std::string& text) const;
    int GetTextLen(int index) const;
    DWORD_PTR GetItemData(int index) const;
    int SetItemData(int index, DWORD_PTR data);

    // One selection: the selected entry, or LB_ERR. Several: the entry
    // with the focus.
    int GetCurSel() const;
    int SetCurSel(int select);
    // > 0 when entry `index` is selected.
    int GetSel(int index) const;
    int SetSel(int index, BOOL select = TRUE);
    int GetSelCount() const;
    // Fills at most `maxItems` indexes of selected entries in order; their
    // count.
    int GetSelItems(int maxItems, int* indexes) const;
    int SelItemRange(BOOL select, int first, int last);
    int GetCaretIndex() const;
    int SetCaretIndex(int index, BOOL scroll = TRUE);
    int GetTopIndex() const;
    int SetTopIndex(int index);
    int GetItemRect(int index, CRect* rect) const;

protected:
    DWORD TemplateStyle(const TResDialogItem& item) const override;
    void MakeWindow(const char* text, DWORD style, CWnd* parent) override;
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};
