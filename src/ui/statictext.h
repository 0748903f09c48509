// Labels and pictures (window class "STATIC").
//
// A label shows its text (SS_LEFT wraps it at word boundaries,
// SS_LEFTNOWORDWRAP keeps it on one line; '&' marks the mnemonic that moves
// the focus to the next control of the dialog). A label of SS_PATHELLIPSIS
// shows each of its lines on one line, a path too long for it with its
// middle left out, keeping the last name whole where it fits
// ("/home/…/src/gadget.h"); its text stays whole for WM_GETTEXT, and the
// probe lists each line it shows as a drawn entry. A picture shows the icon or bitmap a program sets with
// STM_SETICON or STM_SETIMAGE; the control keeps a copy of its pixels, so the
// caller still owns the handle it passed and may free it, and the handle of
// the last image set is answered by STM_GETICON and STM_GETIMAGE. A picture
// set while the style has SS_CENTERIMAGE is shown in the middle of the
// control.
//
// From a dialog template: RESDLG_LTEXT (wrapping with RESDLG_MULTILINE, a
// path with RESDLG_PATHELLIPSIS) and RESDLG_PICTURE (SS_ICON); a text marked
// RESDLG_CARRIER holds a value for its page's code and is created hidden.
#pragma once

#include "platform/gdi.h"
#include "platform/icon.h"
#include "ui/ctrlwnd.h"

inline constexpr DWORD SS_LEFT = 0x0000;
inline constexpr DWORD SS_CENTER = 0x0001;
inline constexpr DWORD SS_RIGHT = 0x0002;
inline constexpr DWORD SS_ICON = 0x0003;
inline constexpr DWORD SS_LEFTNOWORDWRAP = 0x000C;
inline constexpr DWORD SS_BITMAP = 0x000E;
inline constexpr DWORD SS_TYPEMASK = 0x001F;
inline constexpr DWORD SS_NOPREFIX = 0x0080;
inline constexpr DWORD SS_CENTERIMAGE = 0x0200;
inline constexpr DWORD SS_PATHELLIPSIS = 0x8000;

// Messages; STM_SETIMAGE and STM_GETIMAGE take the image type in wParam.
inline constexpr UINT STM_SETICON = 0x0170;
inline constexpr UINT STM_GETICON = 0x0171;
inline constexpr UINT STM_SETIMAGE = 0x0172;
inline constexpr UINT STM_GETIMAGE = 0x0173;
inline constexpr UINT IMAGE_BITMAP = 0;
inline constexpr UINT IMAGE_ICON = 1;

class CStatic : public TControlWnd {
public:
    CStatic() = default;

    BOOL Create(const char* text, DWORD style, const CRect& rect, CWnd* parent, UINT id);

    // Each returns the image set before (null for none).
    HICON SetIcon(HICON icon);
    HICON GetIcon() const;
    HBITMAP SetBitmap(HBITMAP bitmap);
    HBITMAP GetBitmap() const;

protected:
    DWORD TemplateStyle(const TResDialogItem& item) const override;
    void MakeWindow(const char* text, DWORD style, CWnd* parent) override;
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};
