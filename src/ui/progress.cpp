/*
 * Shows a progress bar in a Qt widget and answers the Windows progress messages for it. The
 * control's getters and setters send the control a PBM message, and DefWindowProc finds the widget
 * and applies the message, so a direct call and a sent message take the same path. Limits,
 * position and step live in the widget's own fields; Qt's range and value are only a copy, which
 * Show renews after a change of limits or position.
 */
#include "ui/progress.h"
#include "ui/qt/wndqt.h"

#include <algorithm>

#include <QProgressBar>

namespace {

// The widget keeps Windows' numbers (a position outside the range is brought
// in, never refused as Qt does) and shows them.
class TProgressBar : public QProgressBar {
public:
    TProgressBar(DWORD style, QWidget* parent) : QProgressBar(parent)
    {
        setTextVisible(false);
        setOrientation((style & PBS_VERTICAL) != 0 ? Qt::Vertical : Qt::Horizontal);
        Show();
    }

    // The range before, in two words.
    LRESULT SetLimits(int newLow, int newHigh)
    {
        // The low word holds the lower limit and the high word the upper one, so 0 to 100 is
        // answered as 0x00640000.
        LRESULT before = static_cast<LRESULT>(MAKEWPARAM(static_cast<UINT>(low), static_cast<UINT>(high)));
        low = newLow;
        high = newHigh;
        position = Coerced(position);
        Show();
        return before;
    }

    // Sets the position; the one before.
    int Move(int to)
    {
        int before = position;
        position = Coerced(to);
        Show();
        return before;
    }

    // Adds the step, wrapping past either end.
    int Step()
    {
        int before = position;
        // An empty range is left alone, as its span of 0 would divide by zero. Otherwise 45 in 20
        // to 50 stepped by 10 reaches 55, and (55 - 20) % 30 + 20 gives 25; 5 in 0 to 100 stepped
        // by -10 reaches -5 and gives 95. Landing exactly on a limit does not wrap. The sums are
        // made in 64 bits so that large limits cannot overflow.
        if (low != high) {
            long long next = static_cast<long long>(position) + step;
            long long span = static_cast<long long>(high) - low;
            if (next > high)
                next = (next - low) % span + low;
            if (next < low)
                next = (next - low) % span + high;
            position = static_cast<int>(next);
        }
        Show();
        return before;
    }

    int low = 0;
    int high = 100;
    int position = 0;
    int step = 10;

private:
    int Coerced(int value) const
    {
        // The upper test comes last, so with reversed limits each value ends at `high`.
        if (value < low)
            value = low;
        if (value > high)
            value = high;
        return value;
    }

    void Show()
    {
        // Qt needs ordered limits and ignores a value outside them, so both are put in order for
        // display while the fields keep what the caller set.
        setRange(std::min(low, high), std::max(low, high));
        setValue(std::clamp(position, minimum(), maximum()));
    }
};

TProgressBar* BarOf(const CWnd* control)
{
    return dynamic_cast<TProgressBar*>(AfxWidgetOf(control));
}

}  // namespace

BOOL CProgressCtrl::Create(DWORD style, const CRect& rect, CWnd* parent, UINT id)
{
    return CreateControl("", style, rect, parent, id);
}

void CProgressCtrl::SetRange(short lower, short upper)
{
    // Going through unsigned short keeps a negative limit from spilling its sign into the other
    // word. It arrives as an unsigned number, -1 as 65535; SetRange32 carries negative limits
    // unchanged.
    SendMessage(PBM_SETRANGE, 0,
        static_cast<LPARAM>(MAKEWPARAM(static_cast<UINT>(static_cast<unsigned short>(lower)),
            static_cast<UINT>(static_cast<unsigned short>(upper)))));
}

void CProgressCtrl::SetRange32(int lower, int upper)
{
    SendMessage(PBM_SETRANGE32, static_cast<WPARAM>(lower), upper);
}

void CProgressCtrl::GetRange(int& lower, int& upper) const
{
    PBRANGE range;
    const_cast<CProgressCtrl*>(this)->SendMessage(PBM_GETRANGE, TRUE, reinterpret_cast<LPARAM>(&range));
    lower = range.iLow;
    upper = range.iHigh;
}

int CProgressCtrl::GetPos() const
{
    return static_cast<int>(const_cast<CProgressCtrl*>(this)->SendMessage(PBM_GETPOS));
}

int CProgressCtrl::SetPos(int position)
{
    return static_cast<int>(SendMessage(PBM_SETPOS, static_cast<WPARAM>(position)));
}

int CProgressCtrl::OffsetPos(int delta)
{
    return static_cast<int>(SendMessage(PBM_DELTAPOS, static_cast<WPARAM>(delta)));
}

int CProgressCtrl::StepIt()
{
    return static_cast<int>(SendMessage(PBM_STEPIT));
}

int CProgressCtrl::SetStep(int step)
{
    return static_cast<int>(SendMessage(PBM_SETSTEP, static_cast<WPARAM>(step)));
}

int CProgressCtrl::GetStep() const
{
    return static_cast<int>(const_cast<CProgressCtrl*>(this)->SendMessage(PBM_GETSTEP));
}

DWORD CProgressCtrl::TemplateStyle(const TResDialogItem& item) const
{
    return AfxTemplateItemStyle(item) | WS_BORDER;
}

void CProgressCtrl::MakeWindow(const char*, DWORD style, CWnd* parent)
{
    AfxAttachWidget(this, new TProgressBar(style, AfxWidgetOf(parent)), parent);
}

LRESULT CProgressCtrl::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    TProgressBar* bar = BarOf(this);
    if (bar == nullptr)
        return TControlWnd::DefWindowProc(message, wParam, lParam);
    // Narrowing to int brings back the sign of a negative position, offset or step that was
    // widened to WPARAM.
    auto number = static_cast<int>(wParam);
    switch (message) {
    case PBM_SETRANGE:
        return bar->SetLimits(static_cast<int>(LOWORD(static_cast<WPARAM>(lParam))),
            static_cast<int>(HIWORD(static_cast<WPARAM>(lParam))));
    case PBM_SETRANGE32:
        return bar->SetLimits(number, static_cast<int>(lParam));
    case PBM_GETRANGE:
        if (lParam != 0)
            *reinterpret_cast<PBRANGE*>(lParam) = PBRANGE{bar->low, bar->high};
        return wParam != 0 ? bar->low : bar->high;
    case PBM_SETPOS:
        return bar->Move(number);
    case PBM_DELTAPOS:
        // An offset stops at the limits where a step would wrap: 95 plus 10 in 0 to 100 gives 100.
        return bar->Move(bar->position + number);
    case PBM_GETPOS:
        return bar->position;
    case PBM_SETSTEP: {
        int before = bar->step;
        bar->step = number;
        return before;
    }
    case PBM_GETSTEP:
        return bar->step;
    case PBM_STEPIT:
        return bar->Step();
    default:
        return TControlWnd::DefWindowProc(message, wParam, lParam);
    }
}
