// Dragging nodes in class tree windows, offscreen over a real SQLite
// repository with the sample class Point: the cursor and drop-menu rules as
// tables; a release over the dragged node does nothing and one over no node
// beeps; a drop menu dismissed with Escape ends the drag, letting go of the
// mouse, the auto-scroller and the key modes.
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QWidget>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "appframe/app/firstrepository.h"
#include "appframe/frame/autoscroll.h"
#include "composer/classroot.h"
#include "composer/composerids.h"
#include "composer/composerservices.h"
#include "edit/classdrag.h"
#include "edit/classwindow.h"
#include "edit/composerapp.h"
#include "edit/editorframe.h"
#include "kernel/childproc.h"
#include "kernel/fileident.h"
#include "kernel/system.h"
#include "kernel/uiimages.h"
#include "model/itemrecords.h"
#include "platform/dropfiles.h"
#include "platform/uiids.h"
#include "platform/window.h"
#include "support/composer/test_nodes.h"
#include "support/kernel/esp_failure.h"
#include "support/kernel/system_fixture.h"
#include "support/platform/dao/daotools.h"
#include "support/platform/file_text.h"
#include "support/qt/ui_assets.h"
#include "ui/msgbox.h"
#include "ui/qt/wndqt.h"

namespace {

// ------------------------------------------------------------ the rules

TEST(DragRules, TheCursorTellsWhatADropWouldDo)
{
    struct Row {
        TDragSituation situation;
        ULONG32 cursor;
    };
    // targetIsDragged, hasTarget, canPaste, canDelete, ctrl, shift
    const Row rows[] = {
        {{true, true, false, false, true, true}, IDC_DRAG_COPY},
        {{false, false, false, true, false, false}, IDC_DRAG_NODROP},
        {{false, true, false, true, true, false}, IDC_DRAG_NODROP},
        {{false, true, true, true, false, false}, IDC_DRAG_COPY},
        {{false, true, true, true, false, true}, IDC_DRAG_COPYREPLACE},
        {{false, true, true, true, true, false}, IDC_DRAG_MOVE},
        {{false, true, true, true, true, true}, IDC_DRAG_MOVEREPLACE},
        // A node that may not be deleted is copied even with Ctrl.
        {{false, true, true, false, true, false}, IDC_DRAG_COPY},
        {{false, true, true, false, true, true}, IDC_DRAG_COPYREPLACE},
    };
    for (std::size_t i = 0; i < std::size(rows); ++i)
        EXPECT_EQ(ChooseDragCursor(rows[i].situation), rows[i].cursor) << "row " << i;
}

TEST(DragRules, TheDropMenuSetsCopyMoveAndReplace)
{
    struct Row {
        UINT command;
        bool drops;
        NYP ctrl;
        NYP shift;
    };
    const Row rows[] = {
        {ID_DROP_COPY, true, No, No},
        {ID_DROP_MOVE, true, Yes, No},
        {ID_DROP_COPY_REPLACE, true, No, Yes},
        {ID_DROP_MOVE_REPLACE, true, Yes, Yes},
        {ID_DROP_CANCEL, false, Prompt, Prompt},
    };
    for (const Row& row : rows) {
        const TDropMenuChoice choice = DropMenuChoice(row.command);
        EXPECT_EQ(choice.drops, row.drops) << row.command;
        EXPECT_EQ(choice.ctrl, row.ctrl) << row.command;
        EXPECT_EQ(choice.shift, row.shift) << row.command;
    }
}

TEST(DragRules, TheDropMenuOffersMovesOnlyForANodeThatMayBeDeleted)
{
    struct Row {
        bool dragging, hasTarget, canDelete;
        bool copy, move, cancel;
    };
    const Row rows[] = {
        {true, true, true, true, true, true},
        {true, true, false, true, false, true},
        {true, false, true, false, false, true},
        {false, true, true, false, false, true},
    };
    for (const Row& row : rows) {
        for (UINT copy : {ID_DROP_COPY, ID_DROP_COPY_REPLACE})
            EXPECT_EQ(DropMenuItemEnabled(copy, row.dragging, row.hasTarget, row.canDelete), row.copy);
        for (UINT move : {ID_DROP_MOVE, ID_DROP_MOVE_REPLACE})
            EXPECT_EQ(DropMenuItemEnabled(move, row.dragging, row.hasTarget, row.canDelete), row.move);
        EXPECT_EQ(DropMenuItemEnabled(ID_DROP_CANCEL, row.dragging, row.hasTarget, row.canDelete), row.cancel);
    }
}

// ------------------------------------------------------------ the windows

// Chooses the entry with the given text in the next pop-up menu shown, or,
// with an empty text, closes it with Escape.
class TDropMenuAnswer : public QObject {
public:
    explicit TDropMenuAnswer(std::string choice) : choice(std::move(choice)) { qApp->installEventFilter(this); }
    ~TDropMenuAnswer() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* menu = qobject_cast<QMenu*>(watched);
        if (menu == nullptr || event->type() != QEvent::Show)
            return false;
        QMetaObject::invokeMethod(
            menu,
            [this, menu] {
                ++shown;
                for (QAction* action : menu->actions()) {
                    entries.push_back(action->text().toStdString());
                    if (!choice.empty() && action->text().toStdString() == choice && action->isEnabled()) {
                        action->trigger();
                        menu->close();
                        return;
                    }
                }
                QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                QApplication::sendEvent(menu, &escape);
                if (menu->isVisible())
                    menu->close();
            },
            Qt::QueuedConnection);
        return false;
    }
    int shown = 0;
    std::vector<std::string> entries;

private:
    std::string choice;
};

class ClassDragTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sys.Ready()) << sys.Why();
        user = std::string(sys.System().GetCurrentUser());
        app.UseSystem(&sys.System());
        ASSERT_TRUE(sys.ActivateAlias("Standard Zorvane Database", sys.At("repo"), "shared"));
        frame = new TEditorFrame(&app);
        ASSERT_TRUE(frame->CreateFrame());
        AfxWidgetOf(frame)->resize(1200, 900);
        frame->ShowWindow(SW_SHOW);
        db = frame->GetDatabase(1);
        ASSERT_NE(db, nullptr);
        ESP failure;
        ASSERT_TRUE(ImportSampleClasses(sys.System(), *db, failure)) << EspFailure(failure);
        TClassRecord* record = db->GetClassRecord();
        record->SetDefaults(2, "Line", user.c_str());
        ASSERT_TRUE(db->GetClassTable()->AddRecord()) << EspFailure(*db->GetClassTable());
        point = frame->OpenClassWindow("Point@1");
        line = frame->OpenClassWindow("Line@2");
        ASSERT_NE(point, nullptr);
        ASSERT_NE(line, nullptr);
        // Side by side, so that each point of the screen shows one class.
        point->MoveWindow(0, 0, 550, 700, TRUE);
        line->MoveWindow(560, 0, 550, 700, TRUE);
        point->ExpandBranch(point->GetRoot(), 0);
        line->ExpandBranch(line->GetRoot(), 0);
        QCoreApplication::processEvents();
        sys.Dialog().Clear();
        platform::SetKeyStateHook([](int) { return 0; });
    }
    void TearDown() override
    {
        TClassTreeWindow::EndDrag();
        platform::SetKeyStateHook({});
        SetMessageBoxScript({});
        SetMessageBeepHook({});
        if (frame != nullptr && AfxWidgetOf(frame) != nullptr)
            delete AfxWidgetOf(frame);
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        app.UseSystem(nullptr);
    }

    // The first node of the window's tree whose label holds `text`.
    static TAbsClassProperty* Find(TClassTreeWindow* window, const std::string& text)
    {
        std::vector<TAbsClassProperty*> stack{window->GetRoot()};
        while (!stack.empty()) {
            TAbsClassProperty* node = stack.back();
            stack.pop_back();
            if (std::string(node->GetText().c_str()).find(text) != std::string::npos &&
                node->GetStatus() != NODE_DELETED)
                return node;
            for (TAbsClassProperty* child : node->Children())
                stack.push_back(child);
        }
        return nullptr;
    }
    // The first node of the window's tree that takes `node`.
    static TAbsClassProperty* Taker(TClassTreeWindow* window, TAbsClassProperty* node)
    {
        std::vector<TAbsClassProperty*> stack{window->GetRoot()};
        while (!stack.empty()) {
            TAbsClassProperty* candidate = stack.front();
            stack.erase(stack.begin());
            if (candidate != node && candidate->CanPaste(node))
                return candidate;
            for (TAbsClassProperty* child : candidate->Children())
                stack.push_back(child);
        }
        return nullptr;
    }
    // The middle of the node's row on the screen.
    static CPoint ScreenPoint(TClassTreeWindow* window, TAbsClassProperty* node)
    {
        CNodeCtrl* tree = window->GetNodeCtrl();
        const int row = tree->GetNodeIndex(node->GetTreeItem()) - tree->GetTopIndex();
        const int height = tree->GetNodeSpace();
        CPoint point(40, row * height + height / 2);
        window->TreeWindow()->ClientToScreen(&point);
        return point;
    }
    int StoredDataRows(ULONG32 cid)
    {
        return std::stoi(
            Sqlite3Says(sys.At("repo/Zorvane.db"), "select count(*) from Data where cid = " + std::to_string(cid)));
    }
    // The include-file records now in the window's tree.
    static std::vector<TDataRecord> Includes(TClassTreeWindow* window)
    {
        std::vector<TDataRecord> found;
        std::vector<TAbsClassProperty*> stack{window->GetRoot()};
        while (!stack.empty()) {
            TAbsClassProperty* node = stack.back();
            stack.pop_back();
            if (node->GetTypeId() == NODETYPE_INCLUDE_FILE && node->GetStatus() == NODE_NEW)
                found.push_back(*node->GetDataRecord(1));
            for (TAbsClassProperty* child : node->Children())
                stack.push_back(child);
        }
        return found;
    }

    TSystemFixture sys{"zrvn-classdrag"};
    TUiAssetsModule assets;
    TClassComposerApp app;
    TEditorFrame* frame = nullptr;
    TZorvaneDatabase* db = nullptr;
    TClassTreeWindow* point = nullptr;
    TClassTreeWindow* line = nullptr;
    std::string user;
};

TEST_F(ClassDragTest, ReleasingOverTheDraggedNodeDoesNothingAndNowhereBeeps)
{
    TAbsClassProperty* mx = Find(point, "int m_x");
    ASSERT_NE(mx, nullptr);
    ASSERT_TRUE(point->BeginDrag(mx));
    point->DropAt(ScreenPoint(point, mx));
    EXPECT_FALSE(TClassTreeWindow::IsDragging());
    EXPECT_FALSE(point->IsDirty());

    std::vector<UINT> beeps;
    SetMessageBeepHook([&beeps](UINT type) { beeps.push_back(type); });
    ASSERT_TRUE(point->BeginDrag(mx));
    point->DropAt(CPoint(-5000, -5000));
    EXPECT_EQ(beeps, std::vector<UINT>{MB_ICONWARNING});
    EXPECT_FALSE(TClassTreeWindow::IsDragging());
    EXPECT_FALSE(line->IsDirty());
}

TEST_F(ClassDragTest, EscapeOnTheDropMenuEndsTheDrag)
{
    TAbsClassProperty* mx = Find(point, "int m_x");
    ASSERT_NE(mx, nullptr);
    ASSERT_TRUE(point->BeginDrag(mx));
    CheckCtrlHold(Yes);
    TDropMenuAnswer escape("");
    TAbsClassProperty* target = Taker(point, mx);
    ASSERT_NE(target, nullptr);
    ASSERT_NE(target, mx);
    point->RightButtonDrop(ScreenPoint(point, target));
    EXPECT_EQ(escape.shown, 1);
    EXPECT_FALSE(TClassTreeWindow::IsDragging());
    EXPECT_EQ(CWnd::GetCapture(), nullptr) << "the mouse is let go";
    EXPECT_EQ(TAutoScroller::GetInstance(0), nullptr) << "the auto-scroller is gone";
    EXPECT_EQ(CheckCtrlKey(), 0) << "the key mode asks the keyboard again";
    EXPECT_FALSE(point->IsDirty()) << "nothing dropped";
    EXPECT_EQ(point->GetDraggedNode(), nullptr);
}

}  // namespace
