// Spin buttons (window class "msctls_updown32"): two arrows that step a
// position within a range, usually beside an edit, their buddy.
//
// The range runs from the lower limit to the upper one; until set it is 100
// to 0, so the up arrow lowers the number, as in Windows. The up arrow (right
// with UDS_HORZ) steps toward the upper limit, the down arrow toward the
// lower one, by the first acceleration's increment (1 until set; the timed
// speeding up of a held arrow is not copied). With UDS_ARROWKEYS the Up and
// Down keys in the buddy step too, and the wheel over the buddy or the
// control steps once per notch. A step stops at the limits, or wraps to the
// other one with UDS_WRAP.
//
// Before each step the parent gets WM_NOTIFY with an NMUPDOWN (UDN_DELTAPOS,
// the position and the step): an answer other than 0 refuses the step, and
// the parent may change iDelta. After a step it gets WM_VSCROLL (WM_HSCROLL
// with UDS_HORZ) with SB_THUMBPOSITION and the new position, and
// SB_ENDSCROLL when the mouse button comes up.
//
// With UDS_SETBUDDYINT the buddy shows the position (in base 10 with a
// comma between thousands unless UDS_NOTHOUSANDS; base 16 as 0x and four
// digits), and the control reads the buddy's text back before each step and
// for UDM_GETPOS. UDS_AUTOBUDDY takes the control made just before it as the
// buddy; UDS_ALIGNRIGHT and UDS_ALIGNLEFT put the control at that edge of its
// buddy, which gives up the room.
//
// UDM_GETPOS, and so `GetPos`, answer the position in the low 16-bit word and
// a non-zero high word when there is no buddy showing the position or its
// text is no number in the range (as MFC's `GetPos` does); `GetPos32` answers
// the whole position and the error apart.
//
// From a dialog template: RESDLG_SPIN, with RESDLG_BUDDYINT,
// RESDLG_AUTOBUDDY, RESDLG_WRAP, RESDLG_ARROWKEYS and RESDLG_ALIGNRIGHT.
#pragma once

#include "ui/ctrlwnd.h"

inline constexpr DWORD UDS_WRAP = 0x0001;
inline constexpr DWORD UDS_SETBUDDYINT = 0x0002;
inline constexpr DWORD UDS_ALIGNRIGHT = 0x0004;
inline constexpr DWORD UDS_ALIGNLEFT = 0x0008;
inline constexpr DWORD UDS_AUTOBUDDY = 0x0010;
inline constexpr DWORD UDS_ARROWKEYS = 0x0020;
inline constexpr DWORD UDS_HORZ = 0x0040;
inline constexpr DWORD UDS_NOTHOUSANDS = 0x0080;

// Messages. UDM_SETRANGE: lParam's low word the upper limit, its high word
// the lower one (signed 16 bits); UDM_GETRANGE answers them so.
// UDM_SETRANGE32: wParam the lower limit, lParam the upper one;
// UDM_GETRANGE32 fills the ints that wParam and lParam point to. UDM_SETPOS:
// the position in lParam's low word; UDM_SETPOS32: in lParam. Both answer
// the position before. UDM_GETPOS32: lParam, when not null, points to a BOOL
// that tells an error.
inline constexpr UINT UDM_SETRANGE = WM_USER + 101;
inline constexpr UINT UDM_GETRANGE = WM_USER + 102;
inline constexpr UINT UDM_SETPOS = WM_USER + 103;
inline constexpr UINT UDM_GETPOS = WM_USER + 104;
inline constexpr UINT UDM_SETBUDDY = WM_USER + 105;
inline constexpr UINT UDM_GETBUDDY = WM_USER + 106;
inline constexpr UINT UDM_SETACCEL = WM_USER + 107;
inline constexpr UINT UDM_GETACCEL = WM_USER + 108;
inline constexpr UINT UDM_SETBASE = WM_USER + 109;
inline constexpr UINT UDM_GETBASE = WM_USER + 110;
inline constexpr UINT UDM_SETRANGE32 = WM_USER + 111;
inline constexpr UINT UDM_GETRANGE32 = WM_USER + 112;
inline constexpr UINT UDM_SETPOS32 = WM_USER + 113;
inline constexpr UINT UDM_GETPOS32 = WM_USER + 114;

// The notification of a step about to be made.
inline constexpr int UDN_FIRST = -721;
inline constexpr int UDN_DELTAPOS = UDN_FIRST - 1;

struct NMUPDOWN {
    NMHDR hdr;
    int iPos = 0;
    int iDelta = 0;
};

// An acceleration: after `nSec` seconds of holding an arrow, steps of `nInc`.
struct UDACCEL {
    UINT nSec = 0;
    UINT nInc = 1;
};

class CSpinButtonCtrl : public TControlWnd {
public:
    CSpinButtonCtrl() = default;

    BOOL Create(DWORD style, const CRect& rect, CWnd* parent, UINT id);

    BOOL SetAccel(int count, const UDACCEL* accel);
    UINT GetAccel(int count, UDACCEL* accel) const;
    // The base before (0 for a base other than 10 or 16, which is refused).
    int SetBase(int base);
    UINT GetBase() const;
    // The buddy before.
    CWnd* SetBuddy(CWnd* buddy);
    CWnd* GetBuddy() const;
    int SetPos(int position);
    int GetPos() const;
    int SetPos32(int position);
    int GetPos32(BOOL* error = nullptr) const;
    void SetRange(short lower, short upper);
    void SetRange32(int lower, int upper);
    // The upper limit in the low word, the lower one in the high word.
    DWORD GetRange() const;
    void GetRange(int& lower, int& upper) const;
    void GetRange32(int& lower, int& upper) const;

protected:
    DWORD TemplateStyle(const TResDialogItem& item) const override;
    void MakeWindow(const char* text, DWORD style, CWnd* parent) override;
    void InitControl() override;
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};
