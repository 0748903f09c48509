// Progress bars (window class "msctls_progress32"): a position in a range,
// 0 to 100 with a step of 10 until set.
//
// PBM_SETPOS and PBM_DELTAPOS keep the position inside the range; PBM_STEPIT
// adds the step and wraps past either end, as Windows does (95 of 0 to 100
// stepped by 10 gives 5). Each answers the position before. PBM_SETRANGE
// takes 16-bit limits (unsigned) in lParam's words, PBM_SETRANGE32 32-bit
// ones in wParam and lParam; both answer the range before in two words and
// bring the position into the new range.
//
// From a dialog template: RESDLG_PROGRESS.
#pragma once

#include "ui/ctrlwnd.h"

inline constexpr DWORD PBS_SMOOTH = 0x0001;
inline constexpr DWORD PBS_VERTICAL = 0x0004;

// PBM_GETRANGE: wParam TRUE for the lower limit, FALSE for the upper one;
// lParam, when not null, points to a PBRANGE that gets both.
inline constexpr UINT PBM_SETRANGE = WM_USER + 1;
inline constexpr UINT PBM_SETPOS = WM_USER + 2;
inline constexpr UINT PBM_DELTAPOS = WM_USER + 3;
inline constexpr UINT PBM_SETSTEP = WM_USER + 4;
inline constexpr UINT PBM_STEPIT = WM_USER + 5;
inline constexpr UINT PBM_SETRANGE32 = WM_USER + 6;
inline constexpr UINT PBM_GETRANGE = WM_USER + 7;
inline constexpr UINT PBM_GETPOS = WM_USER + 8;
inline constexpr UINT PBM_GETSTEP = WM_USER + 13;

struct PBRANGE {
    int iLow = 0;
    int iHigh = 0;
};

class CProgressCtrl : public TControlWnd {
public:
    CProgressCtrl() = default;

    BOOL Create(DWORD style, const CRect& rect, CWnd* parent, UINT id);

    void SetRange(short lower, short upper);
    void SetRange32(int lower, int upper);
    void GetRange(int& lower, int& upper) const;
    int GetPos() const;
    // Each answers the position before.
    int SetPos(int position);
    int OffsetPos(int delta);
    int StepIt();
    // Answers the step before.
    int SetStep(int step);
    int GetStep() const;

protected:
    DWORD TemplateStyle(const TResDialogItem& item) const override;
    void MakeWindow(const char* text, DWORD style, CWnd* parent) override;
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};
