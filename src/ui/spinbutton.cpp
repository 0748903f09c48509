/*
 * Answers the up-down messages with one Qt widget that holds the limits, position, base,
 * increments and buddy handle. The control's getters and setters pack their arguments into a UDM_
 * message to the control itself, so a method call and a plain message end in the same case of
 * `DefWindowProc`. Arrow presses, wheel notches and the buddy's keys meet in `Step`, which reads
 * the buddy, asks the parent, moves the position, writes the buddy and reports the scroll, in that
 * order. While the buddy shows a valid number its text counts for more than the stored position,
 * so code that needs the current number calls `ReadBuddy` first.
 */
#include "ui/spinbutton.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <QBoxLayout>
#include <QKeyEvent>
#include <QToolButton>
#include <QWheelEvent>

#include "platform/ascii.h"
#include "ui/controls.h"
#include "ui/qt/ctrlwidget.h"
#include "ui/qt/wndqt.h"

namespace {

// Qt gives wheel angles in eighths of a degree; a common notch is 15 degrees.
constexpr int kWheelNotch = 120;
constexpr int kDefaultWidth = 16;

// The number as a buddy shows it: base 16 as 0x and four digits, base 10
// with a comma between thousands unless `plain`.
std::string Format(int value, int base, bool plain)
{
    char text[32];
    if (base == 16) {
        // Four digits are a minimum: 255 gives 0x00FF, 70000 gives 0x11170.
        std::snprintf(text, sizeof text, "0x%04X", static_cast<unsigned>(value));
        return text;
    }
    std::snprintf(text, sizeof text, "%d", value);
    std::string digits = text;
    if (plain)
        return digits;
    // The sign is not counted as a digit, so -123 does not become -,123.
    std::size_t first = value < 0 ? 1 : 0;
    // Working from the right keeps the places still to come valid: 1234567 becomes 1234,567 and
    // then 1,234,567.
    for (std::size_t at = digits.size(); at > first + 3; at -= 3)
        digits.insert(at - 3, 1, ',');
    return digits;
}

// The number a buddy's text holds (thousands commas allowed in base 10);
// false when the whole text is not one.
bool Parse(std::string text, int base, int& value)
{
    if (base == 10)
        text.erase(std::remove(text.begin(), text.end(), ','), text.end());
    else if (text.size() > 2 && text[0] == '0' && SceAsciiLower(text[1]) == 'x')
        text.erase(0, 2);
    // `strtol` would read an empty text as 0 with `end` at the terminator, which the test below
    // would accept.
    if (text.empty())
        return false;
    char* end = nullptr;
    long parsed = std::strtol(text.c_str(), &end, base);
    // Anything left after the number refuses the whole text, and `value` is then untouched. The
    // limits are tested before the cast because `long` may be wider than `int`.
    if (*end != '\0' || parsed < INT32_MIN || parsed > INT32_MAX)
        return false;
    value = static_cast<int>(parsed);
    return true;
}

class TSpinButton;

// An arrow: a step when pressed (and again while it is held), the end of the
// scrolling when the mouse button comes up.
class TArrow : public QToolButton {
public:
    TArrow(Qt::ArrowType arrow, QWidget* parent) : QToolButton(parent)
    {
        setArrowType(arrow);
        setAutoRepeat(true);
        // A click leaves the keyboard focus where it was, for instance in the buddy.
        setFocusPolicy(Qt::NoFocus);
        // The button's own size hint is ignored, so the two arrows share whatever room the control
        // has.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    }

    // Hides the button's signal of the same name. That signal also fires at each auto-repeat of a
    // held arrow, which would report the end of scrolling too early; this one is called only from
    // the mouse release.
    std::function<void()> released;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        QToolButton::mouseReleaseEvent(event);
        if (released)
            released();
    }
};

// The widget of a spin button, which holds its numbers and its buddy.
class TSpinButton : public QWidget {
public:
    TSpinButton(DWORD style, QWidget* parent) : QWidget(parent)
    {
        // The layout is chosen once from `style`; the other methods ask `Style()` at each call.
        bool across = (style & UDS_HORZ) != 0;
        auto* arrows = new QBoxLayout(across ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom, this);
        arrows->setContentsMargins(0, 0, 0, 0);
        arrows->setSpacing(0);
        auto* lower = new TArrow(across ? Qt::LeftArrow : Qt::DownArrow, this);
        auto* upper = new TArrow(across ? Qt::RightArrow : Qt::UpArrow, this);
        arrows->addWidget(across ? lower : upper);
        arrows->addWidget(across ? upper : lower);
        QObject::connect(upper, &QToolButton::pressed, this, [this] { Step(1, 1); });
        QObject::connect(lower, &QToolButton::pressed, this, [this] { Step(-1, 1); });
        upper->released = lower->released = [this] { Scrolled(SB_ENDSCROLL); };
    }

    DWORD Style() const { return ui::ControlStyle(this); }
    // The limits may be set in reverse order, and `std::clamp` needs the smaller one first.
    int Lowest() const { return std::min(low, high); }
    int Highest() const { return std::max(low, high); }
    int Coerced(int value) const { return std::clamp(value, Lowest(), Highest()); }

    // One step of `count` increments toward the upper limit (`direction` 1)
    // or the lower one (-1), unless the parent refuses it.
    void Step(int direction, int count)
    {
        // The result is not needed: when the buddy shows no usable number, the step starts from
        // the stored position.
        ReadBuddy();
        int increment = accels.empty() ? 1 : static_cast<int>(accels.front().nInc);
        // Reversed limits turn the sign: with 100 to 0 the up arrow gives -1. With 0 to 100, an
        // increment of 5 and two wheel notches up, it gives 10.
        int delta = direction * count * increment * (low > high ? -1 : 1);
        CWnd* self = Self();
        CWnd* parent = self != nullptr ? self->GetParent() : nullptr;
        NMUPDOWN change;
        change.hdr.hwndFrom = self != nullptr ? self->GetSafeHwnd() : nullptr;
        change.hdr.idFrom = static_cast<UINT>(AfxGetControlId(this));
        change.hdr.code = UDN_DELTAPOS;
        change.iPos = position;
        change.iDelta = delta;
        // A refusal leaves the buddy's text alone and sends no scroll message, but a position just
        // read from the buddy stays. Without a parent the step goes ahead.
        if (parent != nullptr &&
            parent->SendMessage(WM_NOTIFY, change.hdr.idFrom, reinterpret_cast<LPARAM>(&change)) != 0)
            return;
        // Uses `change.iDelta` rather than `delta`, since the parent may have changed it through
        // the pointer.
        if (Offset(change.iDelta))
            WriteBuddy();
        // Sent also when the position was already at its limit and did not move.
        Scrolled(SB_THUMBPOSITION);
    }

    // Moves the position by `delta`, stopping at the limits or, with
    // UDS_WRAP, going on from the other one. True when it moved.
    bool Offset(int delta)
    {
        // Computed in 64 bits, as the position plus a delta set by the parent may not fit an
        // `int`.
        long long target = static_cast<long long>(position) + delta;
        long long lowest = Lowest();
        long long highest = Highest();
        bool wrap = (Style() & UDS_WRAP) != 0;
        // Going from one limit to the other counts as one step: in 0 to 9, 9 plus 1 gives 0, 8
        // plus 3 gives 1, and 0 minus 1 gives 9.
        if (target > highest)
            target = wrap ? lowest + (target - highest - 1) : highest;
        else if (target < lowest)
            target = wrap ? highest - (lowest - target - 1) : lowest;
        // A wrap longer than the range stops at the far limit instead of going round again: in 0
        // to 9, 9 plus 25 gives 24, cut to 9.
        int moved = static_cast<int>(std::clamp(target, lowest, highest));
        bool changed = moved != position;
        position = moved;
        return changed;
    }

    // Reads the position from the buddy's text; false when the buddy shows
    // none (no UDS_SETBUDDYINT, no buddy, not a number in the range).
    bool ReadBuddy()
    {
        CWnd* partner = CWnd::FromHandle(buddy);
        if ((Style() & UDS_SETBUDDYINT) == 0 || partner == nullptr)
            return false;
        int value = 0;
        // A number outside the range is refused, not clamped: with 0 to 100, a typed 150 leaves
        // the position as it was.
        if (!Parse(partner->GetWindowText(), base, value) || value != Coerced(value))
            return false;
        position = value;
        return true;
    }

    // Shows the position in the buddy (UDS_SETBUDDYINT), when it differs.
    void WriteBuddy()
    {
        CWnd* partner = CWnd::FromHandle(buddy);
        if ((Style() & UDS_SETBUDDYINT) == 0 || partner == nullptr)
            return;
        std::string text = Format(position, base, (Style() & UDS_NOTHOUSANDS) != 0);
        // An equal text is not set again, so a parent that answers the buddy's change with the
        // same position does not start another change.
        if (partner->GetWindowText() != text)
            partner->SetWindowText(text.c_str());
    }

    // The position before.
    int Move(int to)
    {
        // This is the stored position; a number typed into the buddy since the last read is not in
        // the answer. The parent is not told of the move.
        int before = position;
        position = Coerced(to);
        WriteBuddy();
        return before;
    }

    HWND SetBuddy(HWND window)
    {
        HWND before = buddy;
        // The old buddy is let go before the handle changes; otherwise its events would still come
        // through this filter.
        if (QWidget* old = Widget(before))
            old->removeEventFilter(this);
        buddy = window;
        QWidget* partner = Widget(buddy);
        if (partner == nullptr)
            return before;
        // The filter brings both the keys and the wheel, so without UDS_ARROWKEYS a wheel turn
        // over the buddy does not step either.
        if ((Style() & UDS_ARROWKEYS) != 0)
            partner->installEventFilter(this);
        Align(partner);
        return before;
    }

    // The limits as the caller named them, not sorted: `low` may be the larger number, which
    // reverses the arrows. Use `Lowest` and `Highest` for bounds.
    int low = 100;
    int high = 0;
    // May lie outside the limits after a range change, which does not touch it; the next step or
    // set position brings it back.
    int position = 0;
    int base = 10;
    std::vector<UDACCEL> accels{UDACCEL{}};
    // Not owned, and turned into a window again at each use.
    HWND buddy = nullptr;

protected:
    void wheelEvent(QWheelEvent* event) override { Wheel(event); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != Widget(buddy))
            return false;
        // The wheel is kept from the buddy even while this control is disabled; `Wheel` then drops
        // the notches. Keys of a disabled control go on to the buddy.
        if (event->type() == QEvent::Wheel) {
            Wheel(static_cast<QWheelEvent*>(event));
            return true;
        }
        if (event->type() != QEvent::KeyPress || !isEnabled())
            return false;
        int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Up && key != Qt::Key_Down)
            return false;
        Step(key == Qt::Key_Up ? 1 : -1, 1);
        return true;
    }

private:
    CWnd* Self() const
    {
        // `AfxWndOfWidget` goes on to the ancestors, so for a widget without a window of its own
        // it could answer the parent; the comparison rules that out.
        CWnd* self = AfxWndOfWidget(this);
        return self != nullptr && AfxWidgetOf(self) == this ? self : nullptr;
    }

    static QWidget* Widget(HWND window)
    {
        CWnd* partner = CWnd::FromHandle(window);
        return partner != nullptr ? AfxWidgetOf(partner) : nullptr;
    }

    void Wheel(QWheelEvent* event)
    {
        // Fine-grained wheels send parts of a notch, which add up here: three turns of 50 make
        // 150, which is one step with 30 left over. A sideways turn counts when there is no
        // vertical one.
        wheel += event->angleDelta().y() != 0 ? event->angleDelta().y() : event->angleDelta().x();
        int notches = wheel / kWheelNotch;
        wheel -= notches * kWheelNotch;
        // Several notches make one step with a larger delta, so the parent is asked once.
        if (notches != 0 && isEnabled())
            Step(notches > 0 ? 1 : -1, std::abs(notches));
        event->accept();
    }

    void Scrolled(int request)
    {
        // The message has only 16 bits for the position: 70000 arrives as 4464. A parent with a
        // larger range has to ask `GetPos32`.
        CWnd* self = Self();
        CWnd* parent = self != nullptr ? self->GetParent() : nullptr;
        if (parent != nullptr)
            parent->SendMessage((Style() & UDS_HORZ) != 0 ? WM_HSCROLL : WM_VSCROLL,
                MAKEWPARAM(static_cast<UINT>(request), static_cast<UINT>(position)),
                reinterpret_cast<LPARAM>(self->GetSafeHwnd()));
    }

    // UDS_ALIGNRIGHT and UDS_ALIGNLEFT: the control moves to that edge of
    // its buddy, as high as the buddy, and the buddy gives up the room.
    void Align(QWidget* partner)
    {
        DWORD style = Style();
        // Both geometries are in the parent's coordinates, so they can be combined only for
        // widgets of the same parent.
        if ((style & (UDS_ALIGNRIGHT | UDS_ALIGNLEFT)) == 0 || partner->parentWidget() != parentWidget())
            return;
        int width = this->width() > 0 ? this->width() : kDefaultWidth;
        QRect place = partner->geometry();
        // UDS_ALIGNLEFT wins when both are set. With a buddy at 10, 100 wide, and a control 16
        // wide, the control goes to 10 and the buddy to 26; on the right, the buddy stays at 10
        // and the control goes to 94. Either way the buddy is left 84 wide.
        if ((style & UDS_ALIGNLEFT) != 0) {
            setGeometry(place.left(), place.top(), width, place.height());
            partner->setGeometry(place.left() + width, place.top(), place.width() - width, place.height());
        } else {
            partner->setGeometry(place.left(), place.top(), place.width() - width, place.height());
            setGeometry(place.left() + place.width() - width, place.top(), width, place.height());
        }
    }

    int wheel = 0;
};

TSpinButton* SpinOf(const CWnd* control)
{
    // `TSpinButton` has no Q_OBJECT, so `qobject_cast` cannot tell it apart.
    return dynamic_cast<TSpinButton*>(AfxWidgetOf(control));
}

// The window made just before `widget` below the same parent, or null.
HWND PreviousSibling(QWidget* widget)
{
    HWND previous = nullptr;
    if (widget->parentWidget() == nullptr)
        return nullptr;
    for (QObject* child : widget->parentWidget()->children()) {
        if (child == widget)
            return previous;
        auto* sibling = qobject_cast<QWidget*>(child);
        CWnd* window = sibling != nullptr ? AfxWndOfWidget(sibling) : nullptr;
        // A child without a window of its own is skipped, since its lookup answers an ancestor's
        // window.
        if (window != nullptr && AfxWidgetOf(window) == sibling)
            previous = window->GetSafeHwnd();
    }
    return nullptr;
}

LRESULT Words(int low, int high)
{
    return static_cast<LRESULT>(MAKEWPARAM(static_cast<UINT>(low), static_cast<UINT>(high)));
}

int Signed16(LPARAM value, bool high)
{
    // The cast to 16 signed bits brings back the sign that `Words` packed away: 0xFFFF gives -1.
    auto word = static_cast<WPARAM>(value);
    return static_cast<std::int16_t>(high ? HIWORD(word) : LOWORD(word));
}

}  // namespace

BOOL CSpinButtonCtrl::Create(DWORD style, const CRect& rect, CWnd* parent, UINT id)
{
    return CreateControl("", style, rect, parent, id);
}

BOOL CSpinButtonCtrl::SetAccel(int count, const UDACCEL* accel)
{
    return static_cast<BOOL>(SendMessage(UDM_SETACCEL, static_cast<WPARAM>(count), reinterpret_cast<LPARAM>(accel)));
}

UINT CSpinButtonCtrl::GetAccel(int count, UDACCEL* accel) const
{
    return static_cast<UINT>(const_cast<CSpinButtonCtrl*>(this)->SendMessage(
        UDM_GETACCEL, static_cast<WPARAM>(count), reinterpret_cast<LPARAM>(accel)));
}

int CSpinButtonCtrl::SetBase(int base)
{
    return static_cast<int>(SendMessage(UDM_SETBASE, static_cast<WPARAM>(base)));
}

UINT CSpinButtonCtrl::GetBase() const
{
    return static_cast<UINT>(const_cast<CSpinButtonCtrl*>(this)->SendMessage(UDM_GETBASE));
}

CWnd* CSpinButtonCtrl::SetBuddy(CWnd* buddy)
{
    return FromHandle(reinterpret_cast<HWND>(
        SendMessage(UDM_SETBUDDY, reinterpret_cast<WPARAM>(buddy != nullptr ? buddy->GetSafeHwnd() : nullptr))));
}

CWnd* CSpinButtonCtrl::GetBuddy() const
{
    return FromHandle(reinterpret_cast<HWND>(const_cast<CSpinButtonCtrl*>(this)->SendMessage(UDM_GETBUDDY)));
}

int CSpinButtonCtrl::SetPos(int position)
{
    // Only 16 bits travel, and they are read back signed: -5 arrives as -5, but 40000 as -25536,
    // which is then clamped to the range. Larger positions need `SetPos32`.
    return static_cast<int>(SendMessage(UDM_SETPOS, 0, static_cast<LPARAM>(static_cast<std::uint16_t>(position))));
}

int CSpinButtonCtrl::GetPos() const
{
    // Although const, this can change the stored position, because the message reads the buddy
    // first. A negative position comes back as an unsigned low word: -1 gives 65535 when there is
    // no error.
    return static_cast<int>(const_cast<CSpinButtonCtrl*>(this)->SendMessage(UDM_GETPOS));
}

int CSpinButtonCtrl::SetPos32(int position)
{
    return static_cast<int>(SendMessage(UDM_SETPOS32, 0, position));
}

int CSpinButtonCtrl::GetPos32(BOOL* error) const
{
    return static_cast<int>(
        const_cast<CSpinButtonCtrl*>(this)->SendMessage(UDM_GETPOS32, 0, reinterpret_cast<LPARAM>(error)));
}

void CSpinButtonCtrl::SetRange(short lower, short upper)
{
    SendMessage(UDM_SETRANGE, 0, Words(upper, lower));
}

void CSpinButtonCtrl::SetRange32(int lower, int upper)
{
    SendMessage(UDM_SETRANGE32, static_cast<WPARAM>(lower), upper);
}

DWORD CSpinButtonCtrl::GetRange() const
{
    return static_cast<DWORD>(const_cast<CSpinButtonCtrl*>(this)->SendMessage(UDM_GETRANGE));
}

void CSpinButtonCtrl::GetRange(int& lower, int& upper) const
{
    // Limits beyond 16 bits lose their upper part here: 100000 comes back as -31072. `GetRange32`
    // gives them whole.
    LRESULT range = const_cast<CSpinButtonCtrl*>(this)->SendMessage(UDM_GETRANGE);
    lower = Signed16(range, true);
    upper = Signed16(range, false);
}

void CSpinButtonCtrl::GetRange32(int& lower, int& upper) const
{
    const_cast<CSpinButtonCtrl*>(this)->SendMessage(
        UDM_GETRANGE32, reinterpret_cast<WPARAM>(&lower), reinterpret_cast<LPARAM>(&upper));
}

DWORD CSpinButtonCtrl::TemplateStyle(const TResDialogItem& item) const
{
    DWORD style = AfxTemplateItemStyle(item);
    // The table only adds bits; it has no entry for UDS_ALIGNLEFT, UDS_HORZ or UDS_NOTHOUSANDS.
    const std::pair<std::uint16_t, DWORD> flags[] = {
        {RESDLG_BUDDYINT, UDS_SETBUDDYINT},
        {RESDLG_AUTOBUDDY, UDS_AUTOBUDDY},
        {RESDLG_WRAP, UDS_WRAP},
        {RESDLG_ARROWKEYS, UDS_ARROWKEYS},
        {RESDLG_ALIGNRIGHT, UDS_ALIGNRIGHT},
    };
    for (const auto& [flag, bit] : flags)
        if ((item.kind & flag) != 0)
            style |= bit;
    return style;
}

void CSpinButtonCtrl::MakeWindow(const char*, DWORD style, CWnd* parent)
{
    AfxAttachWidget(this, new TSpinButton(style, AfxWidgetOf(parent)), parent);
}

void CSpinButtonCtrl::InitControl()
{
    TSpinButton* spin = SpinOf(this);
    // The buddy must be made before the spin button, as only earlier siblings are looked at; with
    // none, the control is left without a buddy.
    if (spin != nullptr && (GetStyle() & UDS_AUTOBUDDY) != 0)
        spin->SetBuddy(PreviousSibling(spin));
}

LRESULT CSpinButtonCtrl::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    TSpinButton* spin = SpinOf(this);
    // Without the widget there is no state to read or set, so the base class answers.
    if (spin == nullptr)
        return TControlWnd::DefWindowProc(message, wParam, lParam);
    switch (message) {
    case UDM_SETRANGE:
        spin->high = Signed16(lParam, false);
        spin->low = Signed16(lParam, true);
        return 0;
    case UDM_GETRANGE:
        return Words(spin->high, spin->low);
    case UDM_SETRANGE32:
        spin->low = static_cast<int>(wParam);
        spin->high = static_cast<int>(lParam);
        return 0;
    case UDM_GETRANGE32:
        if (wParam != 0)
            *reinterpret_cast<int*>(wParam) = spin->low;
        if (lParam != 0)
            *reinterpret_cast<int*>(lParam) = spin->high;
        return 0;
    case UDM_SETPOS:
        return spin->Move(Signed16(lParam, false));
    case UDM_SETPOS32:
        return spin->Move(static_cast<int>(lParam));
    case UDM_GETPOS:
    case UDM_GETPOS32: {
        // Reading first makes a typed number count. The answer below is clamped, but the stored
        // position is not.
        bool good = spin->ReadBuddy() && spin->position == spin->Coerced(spin->position);
        int position = spin->Coerced(spin->position);
        // The position 42 without a buddy showing it answers 0x0001002A.
        if (message == UDM_GETPOS)
            return Words(position, good ? 0 : 1);
        if (lParam != 0)
            *reinterpret_cast<BOOL*>(lParam) = good ? FALSE : TRUE;
        return position;
    }
    case UDM_SETBUDDY:
        return reinterpret_cast<LRESULT>(spin->SetBuddy(reinterpret_cast<HWND>(wParam)));
    case UDM_GETBUDDY:
        return reinterpret_cast<LRESULT>(spin->buddy);
    case UDM_SETACCEL:
        // An empty list is refused and the old one kept. An accepted list is copied, so the
        // caller's array need not outlive the call.
        if (static_cast<int>(wParam) <= 0 || lParam == 0)
            return FALSE;
        spin->accels.assign(reinterpret_cast<const UDACCEL*>(lParam),
            reinterpret_cast<const UDACCEL*>(lParam) + static_cast<int>(wParam));
        return TRUE;
    case UDM_GETACCEL: {
        // A negative count copies nothing. The answer is the full number of entries, so a caller
        // can ask for the size with a count of 0.
        auto count = std::min<std::size_t>(spin->accels.size(), static_cast<std::size_t>(std::max(0, int(wParam))));
        if (lParam != 0)
            std::copy_n(spin->accels.begin(), count, reinterpret_cast<UDACCEL*>(lParam));
        return static_cast<LRESULT>(spin->accels.size());
    }
    case UDM_SETBASE: {
        if (wParam != 10 && wParam != 16)
            return 0;
        int before = spin->base;
        spin->base = static_cast<int>(wParam);
        // The text has to follow the base, or a buddy showing 10 would next be read as 16. The
        // stored position is written, so 255 turns into 0x00FF.
        if (before != spin->base)
            spin->WriteBuddy();
        return before;
    }
    case UDM_GETBASE:
        return spin->base;
    default:
        return TControlWnd::DefWindowProc(message, wParam, lParam);
    }
}
