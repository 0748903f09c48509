// Edits (window class "EDIT"): one line, or several with ES_MULTILINE.
//
// Positions count the characters of the text from 0 (for ASCII texts, its
// bytes); the text crosses the layer as UTF-8, and the lines of a multi-line
// edit are those its line breaks make (a text set with "\r\n" breaks shows
// and gives back "\n"). A selection runs from its anchor to the caret;
// EM_GETSEL answers its two ends in order.
//
// The limit (EM_LIMITTEXT; 32767 characters until set, 0 for the largest)
// bounds what the user types or pastes and what EM_REPLACESEL inserts: an
// insertion that does not fit is cut to what fits, or refused when nothing
// does, and the parent gets EN_MAXTEXT first. WM_SETTEXT is not bounded.
// ES_NUMBER refuses typed characters other than digits; ES_UPPERCASE and
// ES_LOWERCASE change typed letters.
//
// Notifications: every change of the text by the user, by EM_REPLACESEL, the
// clipboard messages and undo sends EN_UPDATE then EN_CHANGE, and sets the
// modification flag (EM_GETMODIFY). WM_SETTEXT clears the flag and sends both
// for a one-line edit, none for a multi-line one, as Windows does. EN_SETFOCUS
// and EN_KILLFOCUS tell the focus coming and going.
//
// From a dialog template: RESDLG_EDITTEXT (ES_AUTOHSCROLL), with
// RESDLG_MULTILINE (ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN),
// RESDLG_READONLY, RESDLG_PASSWORD and RESDLG_NUMBER.
#pragma once

#include <string>

#include "ui/ctrlwnd.h"

inline constexpr DWORD ES_LEFT = 0x0000;
inline constexpr DWORD ES_CENTER = 0x0001;
inline constexpr DWORD ES_RIGHT = 0x0002;
inline constexpr DWORD ES_MULTILINE = 0x0004;
inline constexpr DWORD ES_UPPERCASE = 0x0008;
inline constexpr DWORD ES_LOWERCASE = 0x0010;
inline constexpr DWORD ES_PASSWORD = 0x0020;
inline constexpr DWORD ES_AUTOVSCROLL = 0x0040;
inline constexpr DWORD ES_AUTOHSCROLL = 0x0080;
inline constexpr DWORD ES_READONLY = 0x0800;
// Enter in a multi-line edit breaks the line instead of pressing the
// dialog's default button (Ctrl+Enter breaks it either way).
inline constexpr DWORD ES_WANTRETURN = 0x1000;
inline constexpr DWORD ES_NUMBER = 0x2000;

// Messages. EM_GETSEL: wParam and lParam point to DWORDs for the start and
// the end (either may be null), the answer holds both in its words.
// EM_SETSEL: wParam the anchor, lParam the caret; an anchor of -1 drops the
// selection, a caret of -1 is the end. EM_GETLINE: wParam the line, lParam a
// buffer whose first 16-bit word holds its size; the line is copied without a
// terminating zero. EM_LINEINDEX, EM_LINEFROMCHAR and EM_LINELENGTH take -1
// for the caret's line (EM_LINELENGTH: the characters not selected on the
// lines of the selection).
inline constexpr UINT EM_GETSEL = 0x00B0;
inline constexpr UINT EM_SETSEL = 0x00B1;
inline constexpr UINT EM_SCROLLCARET = 0x00B7;
inline constexpr UINT EM_GETMODIFY = 0x00B8;
inline constexpr UINT EM_SETMODIFY = 0x00B9;
inline constexpr UINT EM_GETLINECOUNT = 0x00BA;
inline constexpr UINT EM_LINEINDEX = 0x00BB;
inline constexpr UINT EM_LINELENGTH = 0x00C1;
inline constexpr UINT EM_REPLACESEL = 0x00C2;
inline constexpr UINT EM_GETLINE = 0x00C4;
inline constexpr UINT EM_LIMITTEXT = 0x00C5;
inline constexpr UINT EM_SETLIMITTEXT = EM_LIMITTEXT;
inline constexpr UINT EM_CANUNDO = 0x00C6;
inline constexpr UINT EM_UNDO = 0x00C7;
inline constexpr UINT EM_LINEFROMCHAR = 0x00C9;
inline constexpr UINT EM_SETTABSTOPS = 0x00CB;
inline constexpr UINT EM_EMPTYUNDOBUFFER = 0x00CD;
inline constexpr UINT EM_SETREADONLY = 0x00CF;
inline constexpr UINT EM_GETLIMITTEXT = 0x00D5;

class CEdit : public TControlWnd {
public:
    CEdit() = default;

    BOOL Create(DWORD style, const CRect& rect, CWnd* parent, UINT id);

    void LimitText(int chars = 0);
    void SetLimitText(UINT chars);
    UINT GetLimitText() const;

    // The selection's ends in order, in the low and high word.
    DWORD GetSel() const;
    void GetSel(int& start, int& end) const;
    void SetSel(int start, int end, BOOL noScroll = FALSE);
    void SetSel(DWORD selection, BOOL noScroll = FALSE);
    // Replaces the selection (or inserts at the caret) within the limit.
    void ReplaceSel(const char* text, BOOL canUndo = FALSE);

    BOOL GetModify() const;
    void SetModify(BOOL modified = TRUE);
    BOOL SetReadOnly(BOOL readOnly = TRUE);

    int GetLineCount() const;
    int LineIndex(int line = -1) const;
    int LineFromChar(int index = -1) const;
    int LineLength(int index = -1) const;
    // Copies line `line` into `buffer`, whose first 16-bit word holds its size
    // (or at most `maxLength` characters); no terminating zero is added. The
    // count of characters copied.
    int GetLine(int line, char* buffer) const;
    int GetLine(int line, char* buffer, int maxLength) const;
    // Line `line`, or "" past the last.
    std::string GetLine(int line) const;
    // Tab stops of a multi-line edit every `eachStop` dialog units (32, eight
    // characters, by default).
    BOOL SetTabStops(int eachStop = 32);

    BOOL CanUndo() const;
    BOOL Undo();
    void EmptyUndoBuffer();
    void Cut();
    void Copy();
    void Paste();
    void Clear();

protected:
    DWORD TemplateStyle(const TResDialogItem& item) const override;
    void MakeWindow(const char* text, DWORD style, CWnd* parent) override;
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};
