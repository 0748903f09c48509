#include "ui/controls.h"

#include <map>

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

#include "ui/qt/wndqt.h"
#include "ui/qt/controlsqt.h"
#include "ui/qt/geometryqt.h"
#include "ui/wndclass.h"

namespace {

UINT KindOf(const TResDialogItem& item)
{
    return item.kind & RESDLG_KINDMASK;
}

QString Text(const TResDialogItem& item)
{
    return QString::fromUtf8(item.text ? item.text : "");
}

QWidget* MakeButton(const TResDialogItem& item, QWidget* parent)
{
    switch (KindOf(item)) {
    case RESDLG_CHECKBOX: {
        auto* box = new QCheckBox(Text(item), parent);
        QObject::connect(box, &QCheckBox::clicked, box, [box] { AfxNotifyParent(box, BN_CLICKED); });
        return box;
    }
    case RESDLG_RADIOBUTTON: {
        // Groups are the dialog's (QButtonGroup), not Qt's per-parent ones.
        auto* radio = new QRadioButton(Text(item), parent);
        radio->setAutoExclusive(false);
        QObject::connect(radio, &QRadioButton::clicked, radio, [radio] { AfxNotifyParent(radio, BN_CLICKED); });
        return radio;
    }
    case RESDLG_GROUPBOX:
        return new QGroupBox(Text(item), parent);
    default: {
        auto* push = new QPushButton(Text(item), parent);
        push->setAutoDefault(false);
        push->setDefault(KindOf(item) == RESDLG_DEFPUSHBUTTON);
        QObject::connect(push, &QPushButton::clicked, push, [push] { AfxNotifyParent(push, BN_CLICKED); });
        return push;
    }
    }
}

QWidget* MakeStatic(const TResDialogItem& item, QWidget* parent)
{
    auto* label = new QLabel(Text(item), parent);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setWordWrap((item.kind & RESDLG_MULTILINE) != 0);
    return label;
}

QWidget* MakeEdit(const TResDialogItem& item, QWidget* parent)
{
    bool readOnly = (item.kind & RESDLG_READONLY) != 0;
    if (item.kind & RESDLG_MULTILINE) {
        auto* edit = new QPlainTextEdit(Text(item), parent);
        edit->setReadOnly(readOnly);
        QObject::connect(edit, &QPlainTextEdit::textChanged, edit, [edit] { AfxNotifyParent(edit, EN_CHANGE); });
        return edit;
    }
    auto* edit = new QLineEdit(Text(item), parent);
    edit->setReadOnly(readOnly);
    QObject::connect(edit, &QLineEdit::textChanged, edit, [edit] { AfxNotifyParent(edit, EN_CHANGE); });
    return edit;
}

QWidget* MakeComboBox(const TResDialogItem& item, QWidget* parent)
{
    auto* combo = new QComboBox(parent);
    combo->setEditable(KindOf(item) != RESDLG_DROPDOWNLIST);
    combo->setInsertPolicy(QComboBox::NoInsert);
    if (combo->isEditable())
        combo->setEditText(Text(item));
    QObject::connect(combo, &QComboBox::activated, combo, [combo] { AfxNotifyParent(combo, CBN_SELCHANGE); });
    QObject::connect(combo, &QComboBox::editTextChanged, combo, [combo] { AfxNotifyParent(combo, CBN_EDITCHANGE); });
    return combo;
}

QWidget* MakeListBox(const TResDialogItem&, QWidget* parent)
{
    auto* list = new QListWidget(parent);
    QObject::connect(list, &QListWidget::currentRowChanged, list, [list] { AfxNotifyParent(list, LBN_SELCHANGE); });
    QObject::connect(list, &QListWidget::itemDoubleClicked, list, [list] { AfxNotifyParent(list, LBN_DBLCLK); });
    return list;
}

QWidget* MakeListView(const TResDialogItem&, QWidget* parent)
{
    auto* list = new QTreeWidget(parent);
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setHeaderHidden(false);
    return list;
}

using TWidgetMaker = QWidget* (*)(const TResDialogItem&, QWidget*);

// The layer's own classes.
const std::map<std::string, TWidgetMaker>& BuiltInClasses()
{
    static const std::map<std::string, TWidgetMaker> classes = {
        {"BUTTON", MakeButton},
        {"STATIC", MakeStatic},
        {"EDIT", MakeEdit},
        {"COMBOBOX", MakeComboBox},
        {"LISTBOX", MakeListBox},
        {"SysListView32", MakeListView},
    };
    return classes;
}

std::map<std::string, TControlFactory>& RegisteredClasses()
{
    static std::map<std::string, TControlFactory> classes;
    return classes;
}

}  // namespace

TDialogUnits DialogUnitsOf(const QFont& font)
{
    QFontMetrics metrics(font);
    return TDialogUnits(metrics.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz") / 52.0,
        metrics.height());
}

int TDialogUnits::MapX(int units) const
{
    return static_cast<int>(units * baseX / 4 + 0.5);
}

int TDialogUnits::MapY(int units) const
{
    return (units * baseY + 4) / 8;
}

CRect TDialogUnits::MapDialogRect(int x, int y, int cx, int cy) const
{
    return CRect(MapX(x), MapY(y), MapX(x + cx), MapY(y + cy));
}

CDlgControl::CDlgControl(QWidget* widget, CWnd* dialog)
{
    AfxAttachWidget(this, widget, dialog);
}

BOOL AfxRegisterControlClass(const char* className, TControlFactory factory)
{
    if (className == nullptr || BuiltInClasses().count(className) != 0)
        return FALSE;
    if (factory)
        RegisteredClasses()[className] = std::move(factory);
    else
        RegisteredClasses().erase(className);
    return TRUE;
}

TControlFactory AfxFindControlClass(const char* className)
{
    if (className == nullptr)
        return {};
    auto builtIn = BuiltInClasses().find(className);
    if (builtIn != BuiltInClasses().end()) {
        TWidgetMaker make = builtIn->second;
        return [make](const TResDialogItem& item, CWnd* dialog) -> CWnd* {
            return new CDlgControl(make(item, AfxWidgetOf(dialog)), dialog);
        };
    }
    auto registered = RegisteredClasses().find(className);
    if (registered != RegisteredClasses().end())
        return registered->second;
    // A window class that a library registered by name (the tree control's
    // "ZorvaneTreeCtrl32"): made as a visible child of the dialog, which
    // places it and owns it.
    if (TWndClassMaker maker = ui::FindWndClass(className)) {
        return [maker](const TResDialogItem& item, CWnd* dialog) -> CWnd* {
            TWndClassCreate create;
            create.parent = dialog->m_hWnd;
            create.style = kWndClassChildVisible;
            create.id = item.id;
            create.text = item.text ? item.text : "";
            return maker(create);
        };
    }
    return {};
}

BOOL AfxControlClassDeletesItself(const char* className)
{
    return className != nullptr && BuiltInClasses().count(className) == 0 &&
           RegisteredClasses().count(className) == 0 && ui::FindWndClass(className) != nullptr;
}

std::string AfxGetControlText(const QWidget* widget)
{
    QString text;
    if (auto* line = qobject_cast<const QLineEdit*>(widget))
        text = line->text();
    else if (auto* plain = qobject_cast<const QPlainTextEdit*>(widget))
        text = plain->toPlainText();
    else if (auto* combo = qobject_cast<const QComboBox*>(widget))
        text = combo->currentText();
    else if (auto* button = qobject_cast<const QAbstractButton*>(widget))
        text = button->text();
    else if (auto* label = qobject_cast<const QLabel*>(widget))
        text = label->text();
    else if (auto* group = qobject_cast<const QGroupBox*>(widget))
        text = group->title();
    else if (widget != nullptr)
        text = widget->windowTitle();
    return text.toStdString();
}

void AfxSetControlText(QWidget* widget, const char* value)
{
    QString text = QString::fromUtf8(value ? value : "");
    if (auto* line = qobject_cast<QLineEdit*>(widget))
        line->setText(text);
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(widget))
        plain->setPlainText(text);
    else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        if (combo->isEditable())
            combo->setEditText(text);
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget))
        button->setText(text);
    else if (auto* label = qobject_cast<QLabel*>(widget))
        label->setText(text);
    else if (auto* group = qobject_cast<QGroupBox*>(widget))
        group->setTitle(text);
    else if (widget != nullptr)
        widget->setWindowTitle(text);
}

void AfxNotifyParent(QWidget* widget, UINT code)
{
    CWnd* control = AfxWndOfWidget(widget);
    CWnd* dialog = control ? control->GetParent() : nullptr;
    if (dialog == nullptr)
        return;
    dialog->SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<UINT>(AfxGetControlId(widget)), code),
        reinterpret_cast<LPARAM>(control->m_hWnd));
}
