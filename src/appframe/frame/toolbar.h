// The dockable tool bars of the MDI frames.
//
// `TZorvaneToolBar` is a tool bar of the user-interface library loaded into
// the frame: its id is the tool-bar resource id, the bar's control id and
// the command that shows or hides it (200 to 220). Its name is the text
// after the line feed of its string ("...\nStandard"), or the whole string
// without one. Bars are flat unless the settings profile's "FlatToolBars" of
// section "Options" is 0; that is decided once per process, by the first bar
// made, and holds for every frame afterwards.
//
// The bars dock on every side of the frame; the frame saves their layout in
// one value of its control-bar section and restores it at the next start.
#pragma once

#include "kernel/string.h"
#include "ui/controlbars.h"

class TZorvaneMDIFrame;

class TZorvaneToolBar : public CToolBar {
public:
    // The process-wide bar style (this `GetBarStyle` hides the control
    // bar's CBRS_ styles, which `CControlBar::GetBarStyle` gives).
    enum { StyleUndecided = 0, StylePlain = 1, StyleFlat = 2 };

    TZorvaneToolBar() = default;
    ~TZorvaneToolBar() override = default;

    // Creates the bar in `frame` and loads tool bar `id`; non-zero on success.
    int Init(TZorvaneMDIFrame* frame, int id);
    int IsInitialized() const { return frame != nullptr && id != 0; }
    int GetID() const { return id; }
    String GetName() const;
    void Show(int show);
    // Docks the bar on the side of `dockBarId` (AFX_IDW_DOCKBAR_... of
    // ui/controlbars.h, 0: where it is) in front of the bar at `rect`'s
    // top-left corner (screen coordinates; null: at the end of that side).
    void Dock(unsigned dockBarId, const CRect* rect);
    // Docks the bar beside `other`, on the other bar's side, right after it
    // (below it on a left or right side).
    void DockNextTo(TZorvaneToolBar& other);
    void EnableToolTips(int on);
    int HasToolTips() const { return toolTips; }
    int IsFlat() const { return flat; }

    static int GetBarStyle() { return barStyle; }
    // Forgets the decided style (for tests that start a new "process").
    static void ResetBarStyle() { barStyle = StyleUndecided; }

private:
    static void AutoDetectType(TZorvaneMDIFrame* frame);

    int id = 0;
    TZorvaneMDIFrame* frame = nullptr;
    int toolTips = 0;
    int flat = 0;
    static int barStyle;
};
