#include "ui/button.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QKeySequence>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcutEvent>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <type_traits>

#include "ui/controls.h"
#include "ui/qt/controlsqt.h"
#include "ui/qt/ctrlwidget.h"
#include "ui/qt/wndqt.h"

namespace {

UINT TypeOf(const QWidget* widget)
{
    return ui::ControlStyle(widget) & BS_TYPEMASK;
}

bool IsCheckBox(UINT type)
{
    return type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE || type == BS_AUTO3STATE;
}

bool IsRadioButton(UINT type)
{
    return type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON;
}

bool IsThreeState(UINT type)
{
    return type == BS_3STATE || type == BS_AUTO3STATE;
}

// The family of a type: push buttons, check boxes, radio buttons, group boxes.
int FamilyOf(UINT type)
{
    if (IsCheckBox(type))
        return 1;
    if (IsRadioButton(type))
        return 2;
    return type == BS_GROUPBOX ? 3 : 0;
}

// Sets one button's check without the exclusive group of Qt clearing the
// others or refusing to clear it: BM_SETCHECK touches one button only.
void SetChecked(QAbstractButton* button, bool on)
{
    QButtonGroup* group = button->group();
    bool exclusiveGroup = group != nullptr && group->exclusive();
    bool autoExclusive = button->autoExclusive();
    if (exclusiveGroup)
        group->setExclusive(false);
    button->setAutoExclusive(false);
    button->setChecked(on);
    button->setAutoExclusive(autoExclusive);
    if (exclusiveGroup)
        group->setExclusive(true);
}

// The radio buttons of `radio`'s group: the dialog's group, else the radio
// buttons beside it that share Qt's automatic exclusivity.
QList<QAbstractButton*> GroupOf(QAbstractButton* radio)
{
    if (QButtonGroup* group = radio->group())
        return group->buttons();
    QList<QAbstractButton*> buttons;
    if (radio->parentWidget() != nullptr)
        for (QRadioButton* other : radio->parentWidget()->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly))
            if (other->autoExclusive())
                buttons.append(other);
    return buttons;
}

// What a click does to the check of a button of `type` (Windows' cycle of an
// automatic three-state box: cleared, checked, indeterminate).
void NextCheckState(QAbstractButton* button, UINT type)
{
    if (type == BS_AUTOCHECKBOX) {
        SetChecked(button, !button->isChecked());
    } else if (type == BS_AUTO3STATE) {
        auto* box = static_cast<QCheckBox*>(button);
        Qt::CheckState next = box->checkState() == Qt::Unchecked ? Qt::Checked
                              : box->checkState() == Qt::Checked ? Qt::PartiallyChecked
                                                                 : Qt::Unchecked;
        box->setCheckState(next);
    } else if (type == BS_AUTORADIOBUTTON) {
        for (QAbstractButton* other : GroupOf(button))
            if (other != button && other->isChecked())
                SetChecked(other, false);
        SetChecked(button, true);
    }
}

bool ReportsDoubleClicks(const QWidget* widget)
{
    return (ui::ControlStyle(widget) & BS_NOTIFY) != 0 || TypeOf(widget) == BS_RADIOBUTTON;
}

// The widget of every button type: Windows' check cycle and double clicks
// over the Qt button `Base`.
template <class Base> class TButtonWidget : public Base {
public:
    TButtonWidget(const QString& text, QWidget* parent) : Base(text, parent)
    {
        // Qt has set the check when it says the button was clicked.
        QObject::connect(
            this, &QAbstractButton::clicked, reports.Context(), [this] { reports.Notify(this, BN_CLICKED); });
    }

protected:
    void nextCheckState() override { NextCheckState(this, TypeOf(this)); }
    // A check box or radio button of several lines draws its indicator and
    // then its text wrapped at the room beside it.
    void paintEvent(QPaintEvent* event) override
    {
        if constexpr (std::is_same_v<Base, QPushButton>) {
            Base::paintEvent(event);
        } else {
            if ((ui::ControlStyle(this) & BS_MULTILINE) == 0) {
                Base::paintEvent(event);
                return;
            }
            constexpr bool box = std::is_same_v<Base, QCheckBox>;
            QStylePainter painter(this);
            QStyleOptionButton option;
            this->initStyleOption(&option);
            const QString text = option.text;
            option.text.clear();
            painter.drawControl(box ? QStyle::CE_CheckBox : QStyle::CE_RadioButton, option);
            option.text = text;
            const QRect room = this->style()->subElementRect(
                box ? QStyle::SE_CheckBoxContents : QStyle::SE_RadioButtonContents, &option, this);
            this->style()->drawItemText(&painter, room,
                Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap | Qt::TextShowMnemonic, option.palette,
                this->isEnabled(), text, QPalette::WindowText);
        }
    }
    bool event(QEvent* event) override
    {
        return reports.During([&] { return Handle(event); });
    }
    void mouseDoubleClickEvent(QMouseEvent* event) override
    {
        if (!ReportsDoubleClicks(this) || event->button() != Qt::LeftButton) {
            Base::mouseDoubleClickEvent(event);
            return;
        }
        reports.Notify(this, BN_DOUBLECLICKED);
    }

private:
    // A button's mnemonic clicks it at once, as a dialog's mnemonic does:
    // Qt clicks after 100 ms of showing the button pressed, and a key typed
    // in that time (Enter, which ends the dialog) would come first and lose
    // the click. An ambiguous mnemonic only moves the focus, as before.
    bool Handle(QEvent* event)
    {
        if (event->type() == QEvent::Shortcut) {
            auto* shortcut = static_cast<QShortcutEvent*>(event);
            if (!shortcut->isAmbiguous() && shortcut->key() == QKeySequence::mnemonic(this->text())) {
                if (this->isEnabled()) {
                    if (this->isCheckable() && (this->focusPolicy() & Qt::ClickFocus) != 0)
                        this->setFocus(Qt::ShortcutFocusReason);
                    this->click();
                }
                return true;
            }
        }
        return Base::event(event);
    }

    ui::TChangeReports reports;
};

QAbstractButton* ButtonOf(const CWnd* control)
{
    return qobject_cast<QAbstractButton*>(AfxWidgetOf(control));
}

UINT CheckOf(const QAbstractButton* button)
{
    if (button == nullptr || !button->isCheckable())
        return BST_UNCHECKED;
    if (auto* box = qobject_cast<const QCheckBox*>(button); box != nullptr && box->checkState() == Qt::PartiallyChecked)
        return BST_INDETERMINATE;
    return button->isChecked() ? BST_CHECKED : BST_UNCHECKED;
}

void SetCheckOf(QAbstractButton* button, UINT check)
{
    UINT type = TypeOf(button);
    if (IsThreeState(type)) {
        auto* box = static_cast<QCheckBox*>(button);
        box->setCheckState(check == BST_INDETERMINATE ? Qt::PartiallyChecked
                           : check != BST_UNCHECKED   ? Qt::Checked
                                                      : Qt::Unchecked);
    } else if (IsCheckBox(type) || IsRadioButton(type)) {
        SetChecked(button, check != BST_UNCHECKED);
    }
}

void SetTypeOf(QWidget* widget, UINT type)
{
    UINT old = TypeOf(widget);
    if (FamilyOf(type) != FamilyOf(old))
        return;
    ui::SetControlStyle(widget, (ui::ControlStyle(widget) & ~BS_TYPEMASK) | type);
    if (auto* push = qobject_cast<QPushButton*>(widget))
        push->setDefault(type == BS_DEFPUSHBUTTON);
    else if (auto* box = qobject_cast<QCheckBox*>(widget))
        box->setTristate(IsThreeState(type));
}

}  // namespace

BOOL CButton::Create(const char* caption, DWORD style, const CRect& rect, CWnd* parent, UINT id)
{
    return CreateControl(caption, style, rect, parent, id);
}

int CButton::GetCheck() const
{
    return static_cast<int>(const_cast<CButton*>(this)->SendMessage(BM_GETCHECK));
}

void CButton::SetCheck(int check)
{
    SendMessage(BM_SETCHECK, static_cast<WPARAM>(check));
}

UINT CButton::GetState() const
{
    return static_cast<UINT>(const_cast<CButton*>(this)->SendMessage(BM_GETSTATE));
}

void CButton::SetState(BOOL highlight)
{
    SendMessage(BM_SETSTATE, static_cast<WPARAM>(highlight));
}

UINT CButton::GetButtonStyle() const
{
    return GetStyle() & 0xFF;
}

void CButton::SetButtonStyle(UINT style, BOOL redraw)
{
    SendMessage(BM_SETSTYLE, style, redraw);
}

void CButton::Click()
{
    SendMessage(BM_CLICK);
}

DWORD CButton::TemplateStyle(const TResDialogItem& item) const
{
    DWORD style = AfxTemplateItemStyle(item) | ((item.kind & RESDLG_NOTIFY) != 0 ? BS_NOTIFY : 0) |
                  ((item.kind & RESDLG_MULTILINE) != 0 ? BS_MULTILINE : 0);
    switch (item.kind & RESDLG_KINDMASK) {
    case RESDLG_DEFPUSHBUTTON:
        return style | BS_DEFPUSHBUTTON | WS_TABSTOP;
    case RESDLG_CHECKBOX:
        return style | BS_AUTOCHECKBOX | WS_TABSTOP;
    case RESDLG_AUTO3STATE:
        return style | BS_AUTO3STATE | WS_TABSTOP;
    case RESDLG_RADIOBUTTON:
        return style | BS_AUTORADIOBUTTON;
    case RESDLG_GROUPBOX:
        return style | BS_GROUPBOX;
    default:
        return style | BS_PUSHBUTTON | WS_TABSTOP;
    }
}

void CButton::MakeWindow(const char* text, DWORD style, CWnd* parent)
{
    QString caption = ui::FromUtf8(text);
    QWidget* parentWidget = AfxWidgetOf(parent);
    UINT type = style & BS_TYPEMASK;
    QAbstractButton* button = nullptr;
    if (type == BS_GROUPBOX) {
        AfxAttachWidget(this, new QGroupBox(caption, parentWidget), parent);
        return;
    }
    if (IsCheckBox(type)) {
        auto* box = new TButtonWidget<QCheckBox>(caption, parentWidget);
        box->setTristate(IsThreeState(type));
        button = box;
    } else if (IsRadioButton(type)) {
        // A dialog puts its radio buttons in groups of its own (QButtonGroup);
        // those made by code are grouped with their radio siblings.
        button = new TButtonWidget<QRadioButton>(caption, parentWidget);
    } else {
        auto* push = new TButtonWidget<QPushButton>(caption, parentWidget);
        push->setAutoDefault(false);
        push->setDefault(type == BS_DEFPUSHBUTTON);
        button = push;
    }
    ui::NotifyFocus(button, BN_SETFOCUS, BN_KILLFOCUS, BS_NOTIFY);
    AfxAttachWidget(this, button, parent);
}

LRESULT CButton::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    QAbstractButton* button = ButtonOf(this);
    if (button == nullptr)
        return TControlWnd::DefWindowProc(message, wParam, lParam);
    switch (message) {
    case BM_GETCHECK:
        return CheckOf(button);
    case BM_SETCHECK:
        SetCheckOf(button, static_cast<UINT>(wParam));
        return 0;
    case BM_GETSTATE:
        return CheckOf(button) | (button->isDown() ? BST_PUSHED : 0) | (button->hasFocus() ? BST_FOCUS : 0);
    case BM_SETSTATE:
        button->setDown(wParam != 0);
        return 0;
    case BM_SETSTYLE:
        SetTypeOf(button, static_cast<UINT>(wParam) & BS_TYPEMASK);
        return 0;
    case BM_CLICK:
        button->click();
        return 0;
    default:
        return TControlWnd::DefWindowProc(message, wParam, lParam);
    }
}
