// The help of windows and their end: F1 and the clicks of the What's-This
// mode reach the nearest window whose map takes WM_HELP, within the same
// top-level window, naming the window asked about; without such a window F1
// keeps its own handling; the caption's question-mark button is the
// extended style WS_EX_CONTEXTHELP; WM_DESTROY comes while the widget goes,
// before the child windows, whatever destroys it, and not from the object's
// destructor.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHelpEvent>
#include <QLineEdit>
#include <QTest>
#include <QWidget>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/restables.h"
#include "platform/window.h"
#include "ui/qt/wndqt.h"
#include "ui/wnd.h"

namespace {

using TLog = std::vector<std::string>;

std::map<HWND, std::string>& Names()
{
    static std::map<HWND, std::string> names;
    return names;
}

std::string NameOf(HWND handle)
{
    auto found = Names().find(handle);
    return found != Names().end() ? found->second : "none";
}

// A window without a map.
class TPlainWindow : public CWnd {
public:
    TPlainWindow(const char* name, QWidget* widget, CWnd* parent, int id = 0)
    {
        AfxAttachWidget(this, widget, parent);
        SetDlgCtrlID(id);
        Names()[m_hWnd] = name;
    }
};

// A window that takes WM_HELP and writes down what each request names.
class THelpWindow : public CWnd {
public:
    THelpWindow(const char* name, TLog& log, QWidget* widget, CWnd* parent = nullptr) : name(name), log(log)
    {
        AfxAttachWidget(this, widget, parent);
        Names()[m_hWnd] = name;
    }

protected:
    BOOL OnHelpInfo(HELPINFO* info)
    {
        log.push_back(name + " HELP " + std::to_string(info->iCtrlId) + " " + NameOf(info->hItemHandle) + " " +
                      std::to_string(info->MousePos.x) + "," + std::to_string(info->MousePos.y));
        return TRUE;
    }
    DECLARE_MESSAGE_MAP()

private:
    std::string name;
    TLog& log;
};

BEGIN_MESSAGE_MAP(THelpWindow, CWnd)
ON_WM_HELPINFO()
END_MESSAGE_MAP()

// A window that writes down its key presses.
class TKeyWindow : public CWnd {
public:
    TKeyWindow(TLog& log, QWidget* widget) : log(log) { AfxAttachWidget(this, widget, nullptr); }

protected:
    void OnKeyDown(UINT key, UINT, UINT) { log.push_back("KEYDOWN " + std::to_string(key)); }
    DECLARE_MESSAGE_MAP()

private:
    TLog& log;
};

BEGIN_MESSAGE_MAP(TKeyWindow, CWnd)
ON_WM_KEYDOWN()
END_MESSAGE_MAP()

// A shown "dialog" that takes WM_HELP, with an edit (control 101), a panel
// that takes WM_HELP itself with an edit of its own (control 202), and a
// separate top-level window (a box shown over the dialog) below it.
class HelpTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dialog = std::make_unique<THelpWindow>("dialog", log, new QWidget);
        QWidget* top = AfxWidgetOf(dialog.get());
        top->resize(300, 200);
        edit = std::make_unique<TPlainWindow>("edit", new QLineEdit(top), dialog.get(), 101);
        auto* panelWidget = new QWidget(top);
        panelWidget->setGeometry(0, 100, 300, 100);
        panel = std::make_unique<THelpWindow>("panel", log, panelWidget, dialog.get());
        inner = std::make_unique<TPlainWindow>("inner", new QLineEdit(panelWidget), panel.get(), 202);
        auto* boxWidget = new QLineEdit(top);
        boxWidget->setWindowFlags(Qt::Window);
        box = std::make_unique<TPlainWindow>("box", boxWidget, dialog.get(), 303);
        top->show();
    }
    void TearDown() override
    {
        box.reset();
        inner.reset();
        panel.reset();
        edit.reset();
        dialog.reset();
    }

    TLog log;
    std::unique_ptr<THelpWindow> dialog;
    std::unique_ptr<TPlainWindow> edit;
    std::unique_ptr<THelpWindow> panel;
    std::unique_ptr<TPlainWindow> inner;
    std::unique_ptr<TPlainWindow> box;
};

TEST_F(HelpTest, F1AsksTheNearestWindowThatTakesHelpAboutTheWindowOfTheKey)
{
    struct TCase {
        CWnd* pressedIn;
        std::string taker;  // the start of the line written down, or empty for none
    };
    const TCase cases[] = {
        {edit.get(), "dialog HELP 101 edit "},
        {inner.get(), "panel HELP 202 inner "},
        {dialog.get(), "dialog HELP 0 dialog "},
        {box.get(), ""},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(NameOf(c.pressedIn->m_hWnd));
        log.clear();
        QTest::keyClick(AfxWidgetOf(c.pressedIn), Qt::Key_F1);
        if (c.taker.empty()) {
            EXPECT_TRUE(log.empty()) << log.front();
            continue;
        }
        ASSERT_EQ(log.size(), 1u);
        EXPECT_EQ(log[0].substr(0, c.taker.size()), c.taker) << log[0];
    }
}

TEST_F(HelpTest, F1TakenForHelpTypesNothingAndOtherKeysStillType)
{
    auto* line = static_cast<QLineEdit*>(AfxWidgetOf(edit.get()));
    QTest::keyClicks(line, "ab");
    QTest::keyClick(line, Qt::Key_F1);
    EXPECT_EQ(line->text().toStdString(), "ab");
    EXPECT_EQ(log.size(), 1u);
}

TEST(HelpKey, WithoutAWindowThatTakesHelpF1IsAKeyLikeAnyOther)
{
    TLog log;
    TKeyWindow window(log, new QWidget);
    AfxWidgetOf(&window)->show();
    QTest::keyClick(AfxWidgetOf(&window), Qt::Key_F1);
    EXPECT_EQ(log, (TLog{"KEYDOWN " + std::to_string(VK_F1)}));
}

TEST_F(HelpTest, TheWhatsThisModeShowsAndAsksForHelpOnlyWhereAWindowTakesIt)
{
    struct TCase {
        CWnd* clicked;
        bool hasHelp;
        std::string line;
    };
    const TCase cases[] = {
        {edit.get(), true, "dialog HELP 101 edit 123,45"},
        {inner.get(), true, "panel HELP 202 inner 123,45"},
        {box.get(), false, ""},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(NameOf(c.clicked->m_hWnd));
        log.clear();
        QWidget* widget = AfxWidgetOf(c.clicked);
        QHelpEvent query(QEvent::QueryWhatsThis, QPoint(2, 2), QPoint(123, 45));
        QApplication::sendEvent(widget, &query);
        EXPECT_EQ(query.isAccepted(), c.hasHelp);
        QHelpEvent click(QEvent::WhatsThis, QPoint(2, 2), QPoint(123, 45));
        QApplication::sendEvent(widget, &click);
        EXPECT_EQ(log, c.hasHelp ? TLog{c.line} : TLog{});
    }
}

TEST(ExtendedStyle, TheContextHelpStyleIsTheCaptionsQuestionMark)
{
    TLog log;
    THelpWindow top("top", log, new QWidget);
    QWidget* widget = AfxWidgetOf(&top);
    widget->show();
    struct TStep {
        DWORD remove;
        DWORD add;
        BOOL changed;
        DWORD style;
    };
    const TStep steps[] = {
        {0, WS_EX_CONTEXTHELP, TRUE, WS_EX_CONTEXTHELP},
        {0, WS_EX_CONTEXTHELP, FALSE, WS_EX_CONTEXTHELP},
        {WS_EX_CONTEXTHELP, 0, TRUE, 0},
        {WS_EX_CONTEXTHELP, 0, FALSE, 0},
    };
    EXPECT_EQ(top.GetExStyle(), 0u);
    for (const TStep& step : steps) {
        EXPECT_EQ(top.ModifyStyleEx(step.remove, step.add), step.changed);
        EXPECT_EQ(top.GetExStyle(), step.style);
        EXPECT_EQ(widget->windowFlags().testFlag(Qt::WindowContextHelpButtonHint), step.style != 0);
        EXPECT_TRUE(widget->isVisible()) << "a shown window stays shown";
    }

    // A child window keeps the style; it has no caption to show it.
    TPlainWindow child("child", new QWidget(widget), &top);
    EXPECT_TRUE(child.ModifyStyleEx(0, WS_EX_CONTEXTHELP));
    EXPECT_EQ(child.GetExStyle(), WS_EX_CONTEXTHELP);
    EXPECT_FALSE(AfxWidgetOf(&child)->windowFlags().testFlag(Qt::WindowContextHelpButtonHint));

    CWnd none;
    EXPECT_FALSE(none.ModifyStyleEx(0, WS_EX_CONTEXTHELP));
    EXPECT_EQ(none.GetExStyle(), 0u);
}

// --- WM_DESTROY ------------------------------------------------------------------

// A window that writes down its WM_DESTROY with whether its handle and the
// window `watched` (its child) are still there.
class TDestroyWindow : public CWnd {
public:
    TDestroyWindow(const char* name, TLog& log, QWidget* widget, CWnd* parent = nullptr) : name(name), log(log)
    {
        AfxAttachWidget(this, widget, parent);
    }

    CWnd* watched = nullptr;

protected:
    void OnDestroy()
    {
        std::string line = name + " DESTROY";
        line += platform::IsWindow(m_hWnd) ? " handle" : " no-handle";
        if (watched != nullptr)
            line += watched->GetSafeHwnd() != nullptr ? " child-there" : " child-gone";
        log.push_back(line);
        CWnd::OnDestroy();
    }
    DECLARE_MESSAGE_MAP()

private:
    std::string name;
    TLog& log;
};

BEGIN_MESSAGE_MAP(TDestroyWindow, CWnd)
ON_WM_DESTROY()
END_MESSAGE_MAP()

TEST(DestroyMessage, ComesWhileTheWidgetGoesBeforeTheChildrenWhateverDestroysIt)
{
    enum class TEnd { DestroyWindow, ParentDeleted, Closed };
    for (TEnd end : {TEnd::DestroyWindow, TEnd::ParentDeleted, TEnd::Closed}) {
        SCOPED_TRACE(static_cast<int>(end));
        TLog log;
        auto* holder = new QWidget;
        TDestroyWindow top("top", log, new QWidget(holder));
        TDestroyWindow child("child", log, new QWidget(AfxWidgetOf(&top)), &top);
        top.watched = &child;
        if (end == TEnd::DestroyWindow) {
            EXPECT_TRUE(top.DestroyWindow());
            delete holder;
        } else if (end == TEnd::ParentDeleted) {
            delete holder;
        } else {
            QWidget* own = AfxWidgetOf(&top);
            own->setParent(nullptr);
            delete holder;
            own->setAttribute(Qt::WA_DeleteOnClose);
            own->show();
            own->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        EXPECT_EQ(log, (TLog{"top DESTROY handle child-there", "child DESTROY handle"}));
        EXPECT_EQ(top.GetSafeHwnd(), nullptr);
        EXPECT_EQ(child.GetSafeHwnd(), nullptr);
    }
}

TEST(DestroyMessage, TheObjectsDestructorSendsNone)
{
    TLog log;
    {
        TDestroyWindow window("window", log, new QWidget);
    }
    EXPECT_TRUE(log.empty());
}

}  // namespace
