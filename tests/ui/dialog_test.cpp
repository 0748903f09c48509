// Dialogs, modal and modeless: what ends a modal dialog and what DoModal
// returns, the owner disabled while it runs, nested dialogs, a modeless
// dialog's life, notifications reaching the message map, a control the
// dialog's code makes in a template control's place, and control classes
// the layer does not know or that a test registers.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QtTest/QTest>

#include "support/qt/ui_assets.h"
#include "ui/dialog.h"
#include "ui/listctrl.h"
#include "ui/qt/controlsqt.h"
#include "ui/qt/wndqt.h"

namespace {

// clang-format off
const TResDialogItem kItems[] = {
    {100, "EDIT", RESDLG_EDITTEXT, nullptr, 7, 7, 100, 12},
    {101, "BUTTON", RESDLG_PUSHBUTTON, "&Press", 7, 23, 50, 14},
    {1, "BUTTON", RESDLG_DEFPUSHBUTTON, "OK", 60, 45, 50, 14},
    {2, "BUTTON", RESDLG_PUSHBUTTON, "Cancel", 120, 45, 50, 14},
};
// Labels whose texts the test sets after creation: each but the last is
// followed by an edit; the last has no control after it that takes the focus.
const TResDialogItem kLabelItems[] = {
    {200, "STATIC", RESDLG_LTEXT, "&Name:", 7, 7, 60, 8},
    {100, "EDIT", RESDLG_EDITTEXT, nullptr, 70, 7, 100, 12},
    {201, "STATIC", RESDLG_LTEXT, "", 7, 23, 60, 8},
    {101, "EDIT", RESDLG_EDITTEXT, nullptr, 70, 23, 100, 12},
    {202, "STATIC", RESDLG_LTEXT, "", 7, 39, 60, 8},
    {102, "EDIT", RESDLG_EDITTEXT, nullptr, 70, 39, 100, 12},
    {1, "BUTTON", RESDLG_DEFPUSHBUTTON, "OK", 60, 55, 50, 14},
    {2, "BUTTON", RESDLG_PUSHBUTTON, "Cancel", 120, 55, 50, 14},
    {203, "STATIC", RESDLG_LTEXT, "", 7, 75, 100, 8},
};
// A check box and a push button with mnemonics.
const TResDialogItem kMnemonicItems[] = {
    {110, "BUTTON", RESDLG_CHECKBOX, "&Const", 7, 7, 60, 10},
    {101, "BUTTON", RESDLG_PUSHBUTTON, "&Press", 7, 23, 50, 14},
    {1, "BUTTON", RESDLG_DEFPUSHBUTTON, "OK", 60, 45, 50, 14},
    {2, "BUTTON", RESDLG_PUSHBUTTON, "Cancel", 120, 45, 50, 14},
};
// A list marks the place of the list that the dialog's code makes.
const TResDialogItem kPlaceItems[] = {
    {100, "SysListView32", RESDLG_LISTVIEW, nullptr, 7, 7, 100, 40},
    {101, "BUTTON", RESDLG_PUSHBUTTON, "&Press", 110, 7, 50, 14},
    {1, "BUTTON", RESDLG_DEFPUSHBUTTON, "OK", 60, 50, 50, 14},
    {2, "BUTTON", RESDLG_PUSHBUTTON, "Cancel", 120, 50, 50, 14},
};
const TResDialogItem kOddItems[] = {
    {100, "STATIC", RESDLG_LTEXT, "Text", 7, 7, 100, 8},
    {101, "OddClass32", RESDLG_CUSTOM, "odd", 7, 20, 100, 40},
};
// clang-format on
const TResDialog kTemplate = {9101, "Modal", 0, 180, 66, kItems, std::size(kItems)};
const TResDialog kInner = {9102, "Inner", 0, 180, 66, kItems, std::size(kItems)};
const TResDialog kOdd = {9103, "Odd", 0, 120, 70, kOddItems, std::size(kOddItems)};
const TResDialog kLabels = {9904, "Labels", 0, 180, 90, kLabelItems, std::size(kLabelItems)};
const TResDialog kMnemonics = {9905, "Mnemonics", 0, 180, 66, kMnemonicItems, std::size(kMnemonicItems)};
const TResDialog kPlace = {9906, "Place", 0, 180, 70, kPlaceItems, std::size(kPlaceItems)};

// Removes the hooks it set when the test ends.
class Hooks {
public:
    void Set(UINT id, TDialogHook hook)
    {
        AfxSetDialogHook(id, std::move(hook));
        ids.push_back(id);
    }
    ~Hooks()
    {
        for (UINT id : ids)
            AfxSetDialogHook(id, {});
    }

private:
    std::vector<UINT> ids;
};

class TTestDialog : public CDialog {
public:
    explicit TTestDialog(const TResDialog* resource = &kTemplate, CWnd* parent = nullptr)
    {
        InitModalIndirect(resource, parent);
    }

    std::vector<std::string> log;
    bool destroyed = false;

protected:
    void OnPress() { log.push_back("press"); }
    void OnTextChange() { log.push_back("change " + GetDlgItemText(100)); }
    void PostNcDestroy() override { destroyed = true; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(TTestDialog, CDialog)
ON_BN_CLICKED(101, OnPress)
ON_EN_CHANGE(100, OnTextChange)
END_MESSAGE_MAP()

QWidget* Widget(CDialog& dialog, int id)
{
    return AfxWidgetOf(dialog.GetDlgItem(id));
}

struct TEnding {
    const char* how;
    std::function<void(CDialog&)> end;
    int result;
};

TEST(Dialog, DoModalReturnsTheIdThatEndedIt)
{
    const TEnding endings[] = {
        {"OK", [](CDialog& d) { QTest::mouseClick(Widget(d, IDOK), Qt::LeftButton); }, IDOK},
        {"Cancel", [](CDialog& d) { QTest::mouseClick(Widget(d, IDCANCEL), Qt::LeftButton); }, IDCANCEL},
        {"Esc", [](CDialog& d) { QTest::keyClick(Widget(d, 100), Qt::Key_Escape); }, IDCANCEL},
        {"Enter", [](CDialog& d) { QTest::keyClick(Widget(d, 100), Qt::Key_Return); }, IDOK},
        {"EndDialog", [](CDialog& d) { d.EndDialog(42); }, 42},
        {"closing", [](CDialog& d) { AfxWidgetOf(&d)->close(); }, IDCANCEL},
    };
    for (const TEnding& ending : endings) {
        SCOPED_TRACE(ending.how);
        Hooks hooks;
        hooks.Set(9101, ending.end);
        TTestDialog dialog;
        EXPECT_EQ(dialog.DoModal(), ending.result);
        EXPECT_EQ(dialog.GetSafeHwnd(), nullptr) << "the window is destroyed";
    }
}

TEST(Dialog, AHookThatLeavesTheDialogOpenEndsItWithMinusOne)
{
    Hooks hooks;
    hooks.Set(9101, [](CDialog&) {});
    TTestDialog dialog;
    EXPECT_EQ(dialog.DoModal(), -1);
}

TEST(Dialog, TheOwnerIsDisabledWhileItRunsAndNestedDialogsReturnInOrder)
{
    TTestDialog owner;
    ASSERT_TRUE(owner.CreateIndirect(&kTemplate));
    std::vector<std::string> order;
    bool ownerDisabled = false;
    bool outerDisabled = false;
    Hooks hooks;
    hooks.Set(9101, [&](CDialog& outer) {
        if (&outer == &owner)
            return;
        ownerDisabled = !owner.IsWindowEnabled();
        TTestDialog inner(&kInner, &outer);
        order.push_back("inner " + std::to_string(inner.DoModal()));
        EXPECT_TRUE(outer.IsWindowEnabled()) << "enabled again after the inner dialog";
        outer.EndDialog(6);
    });
    hooks.Set(9102, [&](CDialog& inner) {
        outerDisabled = !inner.GetParent()->IsWindowEnabled();
        inner.EndDialog(5);
    });
    TTestDialog outer(&kTemplate, &owner);
    order.push_back("outer " + std::to_string(outer.DoModal()));
    EXPECT_TRUE(ownerDisabled);
    EXPECT_TRUE(outerDisabled);
    EXPECT_TRUE(owner.IsWindowEnabled());
    EXPECT_EQ(order, (std::vector<std::string>{"inner 5", "outer 6"}));
}

TEST(Dialog, AModelessDialogLivesFromCreateToDestroyWindow)
{
    TTestDialog dialog;
    ASSERT_TRUE(dialog.CreateIndirect(&kTemplate));
    HWND handle = dialog.GetSafeHwnd();
    EXPECT_TRUE(platform::IsWindow(handle));
    EXPECT_TRUE(dialog.IsWindowVisible());
    QTest::mouseClick(Widget(dialog, IDOK), Qt::LeftButton);
    EXPECT_TRUE(platform::IsWindow(handle)) << "OK only hides a modeless dialog";
    EXPECT_FALSE(dialog.IsWindowVisible());
    EXPECT_TRUE(dialog.DestroyWindow());
    EXPECT_FALSE(platform::IsWindow(handle));
    EXPECT_TRUE(dialog.destroyed);
}

TEST(Dialog, NotificationsReachTheMessageMapByControlId)
{
    TTestDialog dialog;
    ASSERT_TRUE(dialog.CreateIndirect(&kTemplate));
    QTest::mouseClick(Widget(dialog, 101), Qt::LeftButton);
    QTest::keyClicks(Widget(dialog, 100), "ab");
    EXPECT_EQ(dialog.log, (std::vector<std::string>{"press", "change a", "change ab"}));
}

// A label reads '&' as the mark of its mnemonic, whether its text comes from
// the template or is set by the dialog's code: "&&" shows one '&', a single
// '&' is not shown, and the text read back is the one set.
TEST(Dialog, ALabelShowsItsTextWithMnemonicMarksWhenTheTextIsSetLater)
{
    struct TCase {
        int id;
        const char* set;  // null: the template's text
        const char* shown;
    };
    const TCase cases[] = {
        {200, nullptr, "Name:"},
        {201, "&1) id", "1) id"},
        {202, "A && B", "A & B"},
        {203, "&Last && least", "Last & least"},
        {202, "no mark", "no mark"},
    };
    CDialog dialog;
    ASSERT_TRUE(dialog.CreateIndirect(&kLabels));
    for (const TCase& c : cases) {
        if (c.set != nullptr)
            dialog.SetDlgItemText(c.id, c.set);
        auto* label = qobject_cast<QLabel*>(Widget(dialog, c.id));
        ASSERT_NE(label, nullptr) << c.id;
        EXPECT_EQ(dialog.GetDlgItemText(c.id), c.set != nullptr ? c.set : "&Name:");
        QLabel plain(QString::fromUtf8(c.shown));
        plain.setTextFormat(Qt::PlainText);
        plain.setFont(label->font());
        EXPECT_EQ(label->sizeHint(), plain.sizeHint()) << c.id << " " << (c.set ? c.set : "");
    }
    dialog.DestroyWindow();
}

// The mnemonic of a text set after creation moves the focus to the control
// after the label.
TEST(Dialog, TheMnemonicOfALaterTextMovesTheFocusToTheNextControl)
{
    CDialog dialog;
    ASSERT_TRUE(dialog.CreateIndirect(&kLabels));
    dialog.SetDlgItemText(201, "&1) id");
    dialog.SetDlgItemText(202, "&2) name");
    QWidget* top = AfxWidgetOf(&dialog);
    top->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(top));
    Widget(dialog, 100)->setFocus();
    QTest::keyClick(top, Qt::Key_2, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), Widget(dialog, 102));
    QTest::keyClick(top, Qt::Key_1, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), Widget(dialog, 101));
    dialog.DestroyWindow();
}

// A button's mnemonic clicks it at once, before the next key is read: a
// check box is ticked (and takes the focus) and a push button notifies its
// dialog while the mnemonic's key is handled, so Enter typed right after it
// cannot end the dialog first.
TEST(Dialog, AButtonsMnemonicClicksItAtOnce)
{
    TTestDialog dialog;
    ASSERT_TRUE(dialog.CreateIndirect(&kMnemonics));
    QWidget* top = AfxWidgetOf(&dialog);
    top->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(top));
    auto* box = qobject_cast<QCheckBox*>(Widget(dialog, 110));
    ASSERT_NE(box, nullptr);
    ASSERT_FALSE(box->isChecked());
    QTest::keyClick(top, Qt::Key_C, Qt::AltModifier);
    EXPECT_TRUE(box->isChecked()) << "the box was not ticked by its mnemonic at once";
    EXPECT_EQ(QApplication::focusWidget(), box);
    EXPECT_EQ(dialog.IsDlgButtonChecked(110), BST_CHECKED);
    QTest::keyClick(top, Qt::Key_P, Qt::AltModifier);
    EXPECT_EQ(dialog.log, (std::vector<std::string>{"press"}));
    QTest::keyClick(top, Qt::Key_C, Qt::AltModifier);
    EXPECT_FALSE(box->isChecked());
    dialog.DestroyWindow();
}

// A dialog whose code makes its own list where the template's marks the
// place, and puts it there, or only hides the template's.
class TPlaceDialog : public CDialog {
public:
    explicit TPlaceDialog(bool replace) : replace(replace) { InitModalIndirect(&kPlace, nullptr); }

    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        CWnd* placeholder = GetDlgItem(100);
        marker = AfxWidgetOf(placeholder);
        CRect place;
        placeholder->GetWindowRect(&place);
        ScreenToClient(&place);
        if (!list.Create(WS_VISIBLE | LVS_REPORT, place, this, 100))
            return TRUE;
        if (replace)
            ReplaceDlgItem(100, &list);
        else
            placeholder->ShowWindow(SW_HIDE);
        return TRUE;
    }

    CListCtrl list;
    QWidget* marker = nullptr;

private:
    bool replace;
};

// The dialog opens with the focus on the list that took the template
// control's place, and Tab goes on from there in template order; a list
// made without taking the place comes after every control of the template.
TEST(Dialog, AControlThatTakesATemplateControlsPlaceGetsItsFocusAndItsTabStop)
{
    struct Case {
        bool replace;
        int first;  // the control with the focus, 0 for the list made
        int next;   // the one after Tab
    } cases[] = {{true, 0, 101}, {false, 101, 1}};
    Hooks hooks;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.replace ? "in its place" : "made after");
        TPlaceDialog dialog(c.replace);
        int ran = 0;
        hooks.Set(kPlace.id, [&](CDialog&) {
            ++ran;
            QWidget* top = AfxWidgetOf(&dialog);
            QWidget* list = AfxWidgetOf(&dialog.list);
            EXPECT_EQ(top->focusWidget(), c.first == 0 ? list : Widget(dialog, c.first));
            QTest::keyClick(top->focusWidget(), Qt::Key_Tab);
            EXPECT_EQ(top->focusWidget(), Widget(dialog, c.next));
            EXPECT_EQ(dialog.GetDlgItem(100) == &dialog.list, c.replace);
            EXPECT_FALSE(dialog.marker->isVisible());
        });
        dialog.DoModal();
        EXPECT_EQ(ran, 1);
    }
}

// A dialog that asks, while it initialises, for the client area of the
// template's list (as code that sizes the list's columns to it does).
class TClientAtInitDialog : public CDialog {
public:
    TClientAtInitDialog() { InitModalIndirect(&kPlace, nullptr); }

    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        GetDlgItem(100)->GetClientRect(&atInit);
        GetDlgItem(100)->GetWindowRect(&window);
        return TRUE;
    }

    CRect atInit;
    CRect window;
};

// Before the dialog is first shown, a list's client area is already the
// control less its border, as it is once shown: it is not the toolkit's
// size of a viewport not laid out yet.
TEST(Dialog, AListsClientAreaIsKnownWhileTheDialogInitialises)
{
    Hooks hooks;
    TClientAtInitDialog dialog;
    CRect shown, shownWindow;
    hooks.Set(kPlace.id, [&](CDialog&) {
        dialog.GetDlgItem(100)->GetClientRect(&shown);
        dialog.GetDlgItem(100)->GetWindowRect(&shownWindow);
    });
    dialog.DoModal();
    ASSERT_GT(dialog.window.Width(), 100);
    EXPECT_GT(dialog.atInit.Width(), dialog.window.Width() - 8);
    EXPECT_LE(dialog.atInit.Width(), dialog.window.Width());
    EXPECT_GT(dialog.atInit.Height(), dialog.window.Height() / 2);
    EXPECT_EQ(dialog.atInit.Width(), shown.Width());
    EXPECT_EQ(dialog.window.Width(), shownWindow.Width());
    EXPECT_EQ(dialog.window.Height(), shownWindow.Height());
}

TEST(Dialog, AnUnknownControlClassFailsTheCreationNamingTheClass)
{
    TTestDialog dialog(&kOdd);
    EXPECT_EQ(dialog.DoModal(), -1);
    EXPECT_NE(dialog.GetCreateError().find("\"OddClass32\""), std::string::npos) << dialog.GetCreateError();
    EXPECT_FALSE(dialog.CreateIndirect(&kOdd));
    EXPECT_EQ(dialog.GetSafeHwnd(), nullptr);
}

TEST(Dialog, ARegisteredControlClassIsCreatedInItsPlace)
{
    std::string madeWith;
    ASSERT_TRUE(AfxRegisterControlClass("OddClass32", [&](const TResDialogItem& item, CWnd* dialog) -> CWnd* {
        madeWith = item.text;
        return new CDlgControl(new QLabel("odd control", AfxWidgetOf(dialog)), dialog);
    }));
    EXPECT_FALSE(AfxRegisterControlClass("BUTTON", [](const TResDialogItem&, CWnd*) -> CWnd* { return nullptr; }));
    TTestDialog dialog(&kOdd);
    EXPECT_TRUE(dialog.CreateIndirect(&kOdd)) << dialog.GetCreateError();
    EXPECT_EQ(madeWith, "odd");
    CWnd* control = dialog.GetDlgItem(101);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(AfxGetControlText(AfxWidgetOf(control)), "odd control");
    EXPECT_EQ(control->GetParent(), &dialog);
    AfxRegisterControlClass("OddClass32", {});
    EXPECT_FALSE(AfxFindControlClass("OddClass32"));
}

TEST(Dialog, ATemplateOfTheLibraryIsFoundById)
{
    TUiAssetsModule assets;
    ASSERT_NE(assets.Module(), nullptr);
    Hooks hooks;
    std::string caption;
    hooks.Set(301, [&](CDialog& dialog) {
        caption = dialog.GetWindowText();
        dialog.SetDlgItemText(100, "Work");
        QTest::mouseClick(Widget(dialog, IDOK), Qt::LeftButton);
    });
    CDialog dialog(301);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(caption, "Alias Properties");

    CDialog missing(99999);
    EXPECT_EQ(missing.DoModal(), -1);
    EXPECT_EQ(missing.GetCreateError(), "There is no dialog template 99999.");
}

}  // namespace
