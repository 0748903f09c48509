/*
 * Turns the window class name of a dialog template item into a factory that makes the control's
 * window, converts dialog units to pixels, and passes text and notifications between a control's
 * widget and its window. A class name is looked up first among the layer's own classes, then among
 * the registered factories, then among the window classes registered by name. The first two tables
 * are shared by the whole program. Whether a window deletes itself depends on which of the three
 * answers, so that question follows the same order.
 */
#include "ui/controls.h"

#include <map>
#include <memory>

#include <QFontMetrics>

#include "ui/listctrl.h"
#include "ui/qt/controlsqt.h"
#include "ui/qt/ctrlwidget.h"
#include "ui/qt/geometryqt.h"
#include "ui/qt/wndqt.h"
#include "ui/richedit.h"
#include "ui/wndclass.h"

namespace {

// A control of one of the layer's classes, made from its template item.
template <class Control> CWnd* MakeControl(const TResDialogItem& item, CWnd* dialog)
{
    auto control = std::make_unique<Control>();
    // The pointer is given up only on success; a control that fails to create is deleted here and
    // the caller gets null.
    return control->CreateFromTemplate(item, dialog) ? control.release() : nullptr;
}

// A list in report mode; the dialog places it.
CWnd* MakeListView(const TResDialogItem& item, CWnd* dialog)
{
    auto list = std::make_unique<CListCtrl>();
    if (!list->Create(WS_VISIBLE | LVS_REPORT, CRect(), dialog, static_cast<UINT>(item.id)))
        return nullptr;
    return list.release();
}

using TControlMaker = CWnd* (*)(const TResDialogItem&, CWnd*);

// The layer's own classes.
const std::map<std::string, TControlMaker>& BuiltInClasses()
{
    // Built on first use. Keys compare exactly, so "Button" does not find "BUTTON".
    static const std::map<std::string, TControlMaker> classes = {
        {"BUTTON", MakeControl<CButton>},
        {"STATIC", MakeControl<CStatic>},
        {"EDIT", MakeControl<CEdit>},
        {"COMBOBOX", MakeControl<CComboBox>},
        {"LISTBOX", MakeControl<CListBox>},
        {"msctls_progress32", MakeControl<CProgressCtrl>},
        {"msctls_updown32", MakeControl<CSpinButtonCtrl>},
        {"SysListView32", MakeListView},
        {"RichEdit20A", MakeControl<CRichEditCtrl>},
    };
    return classes;
}

std::map<std::string, TControlFactory>& RegisteredClasses()
{
    // A local static exists by the first call, so a class can be registered even during static
    // initialisation.
    static std::map<std::string, TControlFactory> classes;
    return classes;
}

}  // namespace

TDialogUnits DialogUnitsOf(const QFont& font)
{
    QFontMetrics metrics(font);
    // The average of the 52 letters stays fractional; rounding it here would add up over wide
    // items.
    return TDialogUnits(
        metrics.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz") / 52.0, metrics.height());
}

int TDialogUnits::MapX(int units) const
{
    // The cast drops the fraction, so adding 0.5 rounds to nearest: 50 units at a base of 6.5 are
    // 81.25, giving 81.
    return static_cast<int>(units * baseX / 4 + 0.5);
}

int TDialogUnits::MapY(int units) const
{
    // Adding half the divisor rounds in whole numbers: 14 units at a base of 13 give 186 / 8 = 23.
    return (units * baseY + 4) / 8;
}

CRect TDialogUnits::MapDialogRect(int x, int y, int cx, int cy) const
{
    // Maps the far edges, not the size, so items that touch in units also touch in pixels. With a
    // height base of 13, y 1 and cy 1 give 2 to 3, and an item at y 2 starts at 3.
    return CRect(MapX(x), MapY(y), MapX(x + cx), MapY(y + cy));
}

CDlgControl::CDlgControl(QWidget* widget, CWnd* dialog)
{
    AfxAttachWidget(this, widget, dialog);
}

LRESULT CDlgControl::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    if (AfxWidgetOf(this) != nullptr && ui::AnswerCaption(AfxWidgetOf(this), message, wParam, lParam, result))
        return result;
    return CWnd::DefWindowProc(message, wParam, lParam);
}

BOOL AfxRegisterControlClass(const char* className, TControlFactory factory)
{
    if (className == nullptr || BuiltInClasses().count(className) != 0)
        return FALSE;
    // Removing a name that was not registered still returns TRUE.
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
    if (builtIn != BuiltInClasses().end())
        return builtIn->second;
    auto registered = RegisteredClasses().find(className);
    if (registered != RegisteredClasses().end())
        return registered->second;
    // A window class that a library registered by name (the tree control's
    // "ZorvaneTreeCtrl32"): made as a visible child of the dialog, which
    // places it and owns it.
    if (TWndClassMaker maker = ui::FindWndClass(className)) {
        // The factory outlives this call, so it holds its own copy of the maker.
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
    // Registering a factory under a window class's name turns the answer to FALSE, as the lookup
    // then picks the factory.
    return className != nullptr && BuiltInClasses().count(className) == 0 &&
           RegisteredClasses().count(className) == 0 && ui::FindWndClass(className) != nullptr;
}

namespace {

// The control window whose own widget `widget` is, or null: a control
// answers the text messages with its text; another window's text is its
// title, and the widget's caption is taken for it here.
CWnd* ControlOf(const QWidget* widget)
{
    CWnd* window = AfxWndOfWidget(widget);
    if (window == nullptr || AfxWidgetOf(window) != widget)
        return nullptr;
    return dynamic_cast<TControlWnd*>(window) != nullptr || dynamic_cast<CDlgControl*>(window) != nullptr ? window
                                                                                                          : nullptr;
}

}  // namespace

std::string AfxGetControlText(const QWidget* widget)
{
    if (CWnd* control = ControlOf(widget))
        return control->GetWindowText();
    return ui::ToUtf8(ui::WidgetText(widget));
}

void AfxSetControlText(QWidget* widget, const char* value)
{
    if (CWnd* control = ControlOf(widget))
        control->SetWindowText(value);
    else
        ui::SetWidgetText(widget, ui::FromUtf8(value));
}

void AfxNotifyParent(QWidget* widget, UINT code)
{
    CWnd* control = AfxWndOfWidget(widget);
    CWnd* dialog = control ? control->GetParent() : nullptr;
    if (dialog == nullptr)
        return;
    // Only the low 16 bits of the id fit: id 5 with code 2 gives 0x00020005, and id -1 arrives as
    // 0xFFFF.
    dialog->SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<UINT>(AfxGetControlId(widget)), code),
        reinterpret_cast<LPARAM>(control->m_hWnd));
}
