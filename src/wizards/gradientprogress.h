// A progress bar painted as a colour gradient: the wizard sheet's progress
// bar, and a control the suite's dialogs may use.
//
// The gradient runs from the start colour at the left edge to the end colour
// at the right edge in bands, one band per step of the largest difference of
// the two colours' red, green and blue values; the bar shows the bands up to
// the position, in whole bands, and the background colour beyond. Setters
// of the colours only store them: the next paint uses them. The range,
// position and step are kept here and forwarded to the progress control
// underneath (ui/progress.h), so its messages answer as they would.
//
// Two cases the bands cannot show are drawn plainly: with equal start and
// end colours (no band) the bar is filled up to the position with the start
// colour, and with an upper bound of 0 or less it is drawn empty in the
// background colour. The layer paints every window into a picture of its
// own, so no off-screen bitmap is made here.
//
// Dialog templates name the control by its window class
// `kGradientProgressClass`, registered when the library is loaded.
#pragma once

#include "ui/gdiobjects.h"
#include "ui/progress.h"

inline constexpr const char* kGradientProgressClass = "ZrvnGradientProgress";

class CGradientProgressCtrl : public CProgressCtrl {
public:
    // Range 0..100, step 1, position 0, blue to red over the button face,
    // white percent text, not shown.
    CGradientProgressCtrl();

    // Also puts the position back to the lower bound.
    void SetRange(int lower, int upper);
    // Each answers the value before.
    int SetPos(int position);
    int SetStep(int step);
    // Adds the step to the position.
    int StepIt();
    int GetPos() const { return position; }
    void GetRange(int& lowerBound, int& upperBound) const
    {
        lowerBound = lower;
        upperBound = upper;
    }

    COLORREF GetStartColor() const { return startColour; }
    void SetStartColor(COLORREF colour) { startColour = colour; }
    COLORREF GetEndColor() const { return endColour; }
    void SetEndColor(COLORREF colour) { endColour = colour; }
    COLORREF GetBkColor() const { return backColour; }
    void SetBkColor(COLORREF colour) { backColour = colour; }
    COLORREF GetTextColor() const { return textColour; }
    void SetTextColor(COLORREF colour) { textColour = colour; }
    // With `show` the position is written in per cent over the bar.
    void ShowPercent(int show) { showPercent = show; }

    // Paints the bar on `dc` over `client`; the paint handler's work, apart
    // so that any context can take it.
    void DrawBar(CDC& dc, const CRect& client) const;

protected:
    void OnPaint();
    // Painting covers every pixel: nothing to erase.
    BOOL OnEraseBkgnd(CDC*) { return TRUE; }

    DECLARE_MESSAGE_MAP()

private:
    void DrawBands(CDC& dc, const CRect& client, int filled) const;
    void DrawPercent(CDC& dc, const CRect& client) const;

    int lower = 0;
    int upper = 100;
    int step = 1;
    int position = 0;
    COLORREF startColour = RGB(0, 0, 255);
    COLORREF endColour = RGB(255, 0, 0);
    COLORREF backColour;
    COLORREF textColour = RGB(255, 255, 255);
    int showPercent = 0;
};
