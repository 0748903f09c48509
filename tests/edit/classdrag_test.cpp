// Dragging nodes in class tree windows, offscreen over a real SQLite
// repository with the sample class Point: the cursor and drop-menu rules as
// tables; a release over the dragged node does nothing and one over no node
// beeps; a drop menu dismissed with Escape ends the drag, letting go of the
// mouse, the auto-scroller and the key modes.
#include <QAbstractScrollArea>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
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
#include "support/model/dx_import.h"
#include "support/platform/dao/daotools.h"
#include "support/platform/file_text.h"
#include "support/qt/ui_assets.h"
#include "ui/msgbox.h"
#include "ui/qt/wndqt.h"

namespace {

// A class with a member data item and an include file, so that it has both
// categories.
constexpr const char* kCircleDx = R"(+DXLevel:2
+Class:"Circle",Replace,Create
+Name:"Circle"
+ClassType:Class
+BuildTag:""
+Modifier:""
+HeaderFile:"circle.h"
+SourceFile:"circle.cpp"
+Keywords:""
+Owner:""
+Include:"base.h",,Zorvane
+Data:0
+BuildTag:""
+Name:"int m_r"
+Access:Private
+Static:No
+Comment:""
+EndData
+EndClass
)";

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
    // Opens Circle, a class with a member data item and an include file,
    // over Line's place on the screen (Line closes).
    TClassTreeWindow* OpenCircle()
    {
        ESP failure;
        EXPECT_EQ(ImportDxText(sys.System(), *db, kCircleDx, sys.At("circle.dx"), failure), 1) << EspFailure(failure);
        std::vector<ULONG32> ids;
        db->FindClassIdsByName("Circle", ids);
        if (ids.empty())
            return nullptr;
        line->SendMessage(WM_CLOSE);
        QCoreApplication::processEvents();
        line = nullptr;
        TClassTreeWindow* circle = frame->OpenClassWindow(("Circle@" + std::to_string(ids.front())).c_str());
        if (circle == nullptr)
            return nullptr;
        circle->MoveWindow(560, 0, 550, 700, TRUE);
        circle->ExpandBranch(circle->GetRoot(), 0);
        QCoreApplication::processEvents();
        return circle;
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

// The nodes of the window's tree, not deleted, whose label holds `text`.
int CountNodes(TClassTreeWindow* window, const std::string& text)
{
    int count = 0;
    std::vector<TAbsClassProperty*> stack{window->GetRoot()};
    while (!stack.empty()) {
        TAbsClassProperty* node = stack.back();
        stack.pop_back();
        if (node->GetStatus() != NODE_DELETED && std::string(node->GetText().c_str()).find(text) != std::string::npos)
            ++count;
        for (TAbsClassProperty* child : node->Children())
            stack.push_back(child);
    }
    return count;
}

// Each choice of the drop menu, over m_x dragged onto m_y in Point: copy
// adds a copy beside it, move also deletes the dragged node, the replacing
// ones make m_y a copy of m_x. Every row starts from the stored class (the
// window closes without saving).
TEST_F(ClassDragTest, TheDropMenusChoicesCopyMoveAndReplace)
{
    std::vector<std::string> asked;
    std::vector<std::string> replacing;
    // Closing the window between rows asks whether to save: No; the
    // question before a replace is answered OK.
    SetMessageBoxScript([&asked, &replacing](const char* text, const char*, UINT) {
        if (std::string(text).rfind("Okay to replace", 0) == 0) {
            replacing.emplace_back(text);
            return IDOK;
        }
        asked.emplace_back(text);
        return IDNO;
    });
    const int stored = StoredDataRows(1);
    struct TRow {
        const char* choice;
        int xNodes, yNodes, originalKept;
    };
    const TRow rows[] = {
        {"Copy Here", 2, 1, 1},
        {"Move Here", 1, 1, 0},
        {"Copy and Replace Here", 2, 0, 1},
        {"Move and Replace Here", 1, 0, 0},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.choice);
        point->SendMessage(WM_CLOSE);
        QCoreApplication::processEvents();
        point = frame->OpenClassWindow("Point@1");
        ASSERT_NE(point, nullptr);
        point->MoveWindow(0, 0, 550, 700, TRUE);
        point->ExpandBranch(point->GetRoot(), 0);
        QCoreApplication::processEvents();
        TAbsClassProperty* mx = Find(point, "int m_x");
        TAbsClassProperty* my = Find(point, "int m_y");
        ASSERT_NE(mx, nullptr);
        ASSERT_NE(my, nullptr);
        ASSERT_TRUE(point->BeginDrag(mx));
        replacing.clear();
        TDropMenuAnswer answer(row.choice);
        point->RightButtonDrop(ScreenPoint(point, my));
        EXPECT_EQ(answer.shown, 1);
        ASSERT_FALSE(answer.entries.empty());
        EXPECT_EQ(answer.entries.front(), "Copy Here");
        EXPECT_FALSE(TClassTreeWindow::IsDragging());
        EXPECT_EQ(CountNodes(point, "int m_x"), row.xNodes);
        EXPECT_EQ(CountNodes(point, "int m_y"), row.yNodes);
        EXPECT_EQ(mx->GetStatus() != NODE_DELETED, row.originalKept != 0);
        EXPECT_TRUE(point->IsDirty());
        EXPECT_EQ(CheckCtrlKey(), 0) << "the key modes ask the keyboard again";
        EXPECT_EQ(StoredDataRows(1), stored) << "nothing is saved";
        // Only the replacing choices ask, with the question alone; no
        // warning shows.
        const bool replaces = row.yNodes == 0;
        EXPECT_EQ(replacing,
            replaces ? std::vector<std::string>{"Okay to replace Member Data?"} : std::vector<std::string>{});
        EXPECT_EQ(sys.Dialog().Messages().size(), 0u);
        sys.Dialog().Clear();
    }
    // The three changed windows closed between rows asked to save.
    EXPECT_EQ(asked, std::vector<std::string>(3, "Point Class has changed.  Save changes?"));
}

// A member dragged into another class is copied there, moved with Ctrl:
// both classes are marked changed and neither is saved.
TEST_F(ClassDragTest, AMemberDroppedOnAnotherClassIsCopiedOrMovedAndNothingIsSaved)
{
    TClassTreeWindow* circle = OpenCircle();
    ASSERT_NE(circle, nullptr);
    const int storedPoint = StoredDataRows(1);
    const ULONG32 circleId = circle->GetClassId();
    const int storedCircle = StoredDataRows(circleId);
    for (const bool ctrl : {false, true}) {
        SCOPED_TRACE(ctrl ? "move" : "copy");
        TAbsClassProperty* mx = Find(point, "int m_x");
        ASSERT_NE(mx, nullptr);
        TAbsClassProperty* target = Taker(circle, mx);
        ASSERT_NE(target, nullptr);
        ASSERT_TRUE(point->BeginDrag(mx));
        CheckCtrlHold(ctrl ? Yes : No);
        point->TrackDrag(ScreenPoint(circle, target));
        point->DropAt(ScreenPoint(circle, target));
        EXPECT_FALSE(TClassTreeWindow::IsDragging());
        EXPECT_EQ(CountNodes(circle, "int m_x"), ctrl ? 2 : 1);
        EXPECT_EQ(mx->GetStatus() == NODE_DELETED, ctrl);
        EXPECT_TRUE(circle->IsDirty());
        EXPECT_EQ(point->IsDirty() != 0, ctrl) << "a copy leaves its source as it was";
        EXPECT_TRUE(circle->IsActive()) << "the window that took the drop";
    }
    EXPECT_EQ(StoredDataRows(1), storedPoint);
    EXPECT_EQ(StoredDataRows(circleId), storedCircle);
    EXPECT_TRUE(sys.Dialog().Messages().empty());
}

// A class without a Member Data or Include Files category (Line, empty)
// takes a dropped member and a dropped include all the same: its root makes
// the missing category first, and nothing is saved.
TEST_F(ClassDragTest, AClassWithoutTheCategoryMakesItForADroppedMemberOrInclude)
{
    std::vector<UINT> beeps;
    SetMessageBeepHook([&beeps](UINT type) { beeps.push_back(type); });
    const int storedLine = StoredDataRows(line->GetClassId());

    TAbsClassProperty* mx = Find(point, "int m_x");
    ASSERT_NE(mx, nullptr);
    EXPECT_EQ(Taker(line, mx), line->GetRoot());
    ASSERT_TRUE(point->BeginDrag(mx));
    point->DropAt(ScreenPoint(line, line->GetRoot()));
    EXPECT_FALSE(TClassTreeWindow::IsDragging());
    EXPECT_TRUE(beeps.empty());
    EXPECT_EQ(CountNodes(line, "int m_x"), 1);
    EXPECT_FALSE(point->IsDirty()) << "a copy leaves its source as it was";

    TScriptedPropertyDialogs dialogs(frame->GetServices());
    dialogs.Answer(IDOK);
    WriteText(sys.At("work/a.h"), "#pragma once\n");
    line->DropFiles(platform::CreateDrop({sys.At("work/a.h")}, POINT{5, 5}));
    EXPECT_EQ(dialogs.opened.size(), 1u) << "the new include's sheet";
    EXPECT_TRUE(beeps.empty());
    EXPECT_EQ(Includes(line).size(), 1u);
    EXPECT_TRUE(line->IsDirty());
    EXPECT_EQ(StoredDataRows(line->GetClassId()), storedLine);
    EXPECT_TRUE(sys.Dialog().Messages().empty());
}

// Three dropped headers are asked about from the last name to the first;
// cancelling the second leaves only the first added.
TEST_F(ClassDragTest, DroppedHeadersAreAskedAboutInDescendingOrderUntilOneIsCancelled)
{
    std::vector<std::string> files;
    for (const char* name : {"beta.h", "alpha.h", "gamma.h"}) {
        files.push_back(sys.At(std::string("work/") + name));
        WriteText(files.back(), "#pragma once\n");
    }
    TClassTreeWindow* circle = OpenCircle();
    ASSERT_NE(circle, nullptr);
    TScriptedPropertyDialogs dialogs(frame->GetServices());
    dialogs.Answer(IDOK);
    dialogs.Answer(IDCANCEL);
    dialogs.Answer(IDOK);
    circle->DropFiles(platform::CreateDrop(files, POINT{5, 5}));
    ASSERT_EQ(dialogs.opened.size(), 2u);
    EXPECT_NE(dialogs.opened[0].find("gamma.h"), std::string::npos) << dialogs.opened[0];
    EXPECT_NE(dialogs.opened[1].find("beta.h"), std::string::npos) << dialogs.opened[1];
    const std::vector<TDataRecord> added = Includes(circle);
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(std::string(added[0].szName), sys.At("work/gamma.h"));
    EXPECT_TRUE(circle->IsDirty());
}

// A generated header names its class in the new include's line comment.
TEST_F(ClassDragTest, ADroppedGeneratedHeaderBecomesAnIncludeForItsClass)
{
    const std::string header = sys.At("work/Point.h");
    WriteText(header, std::string(SceFormatIdentLine("Header", 1, "Point", 0, 0).c_str()) + "\nclass Point {};\n");
    const std::string plain = sys.At("work/plain.h");
    WriteText(plain, "#pragma once\n");
    TClassTreeWindow* circle = OpenCircle();
    ASSERT_NE(circle, nullptr);
    TScriptedPropertyDialogs dialogs(frame->GetServices());
    dialogs.Answer(IDOK);
    dialogs.Answer(IDOK);
    circle->DropFiles(platform::CreateDrop({header, plain}, POINT{5, 5}));
    std::vector<TDataRecord> added = Includes(circle);
    ASSERT_EQ(added.size(), 2u);
    std::sort(added.begin(), added.end(),
        [](const TDataRecord& a, const TDataRecord& b) { return std::string(a.szName) < std::string(b.szName); });
    EXPECT_EQ(std::string(added[0].szName), header);
    EXPECT_EQ(std::string(added[0].szLineComment), "for Point");
    EXPECT_EQ(std::string(added[1].szName), plain);
    EXPECT_EQ(std::string(added[1].szLineComment), "");
}

// A read-only class takes no files.
TEST_F(ClassDragTest, AReadOnlyClassTakesNoFiles)
{
    line->SendMessage(WM_CLOSE);
    QCoreApplication::processEvents();
    line = frame->OpenClassWindow("-Line@2");
    ASSERT_NE(line, nullptr);
    ASSERT_TRUE(line->IsReadOnly());
    WriteText(sys.At("work/a.h"), "#pragma once\n");
    TScriptedPropertyDialogs dialogs(frame->GetServices());
    dialogs.Answer(IDOK);
    line->DropFiles(platform::CreateDrop({sys.At("work/a.h")}, POINT{5, 5}));
    EXPECT_TRUE(dialogs.opened.empty());
    EXPECT_TRUE(Includes(line).empty());
}

// A right press on a node and a move with the button down start a drag of
// that node, as the left button does; a right click without a move starts
// none.
TEST_F(ClassDragTest, ARightButtonDragStartsAtTheMovePastTheDragDistance)
{
    TAbsClassProperty* mx = Find(point, "int m_x");
    ASSERT_NE(mx, nullptr);
    auto* area = qobject_cast<QAbstractScrollArea*>(AfxWidgetOf(point->TreeWindow()));
    ASSERT_NE(area, nullptr);
    QWidget* viewport = area->viewport();
    CPoint at = ScreenPoint(point, mx);
    point->TreeWindow()->ScreenToClient(&at);
    const QPointF press(at.x, at.y);
    auto send = [viewport](QEvent::Type type, QPointF where, Qt::MouseButton button, Qt::MouseButtons buttons) {
        QMouseEvent event(type, where, viewport->mapToGlobal(where), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(viewport, &event);
    };

    {
        // A right click goes to the node's menu (none in this program: a
        // menu that did show would be closed with Escape).
        TDropMenuAnswer close("");
        send(QEvent::MouseButtonPress, press, Qt::RightButton, Qt::RightButton);
        send(QEvent::MouseButtonRelease, press, Qt::RightButton, Qt::NoButton);
        EXPECT_FALSE(TClassTreeWindow::IsDragging()) << "a right click";
    }

    send(QEvent::MouseButtonPress, press, Qt::RightButton, Qt::RightButton);
    EXPECT_FALSE(TClassTreeWindow::IsDragging());
    send(QEvent::MouseMove, press + QPointF(60, 0), Qt::NoButton, Qt::RightButton);
    EXPECT_TRUE(TClassTreeWindow::IsDragging());
    EXPECT_EQ(point->GetDraggedNode(), mx);
    // The release over the dragged node itself drops nothing.
    point->SendMessage(WM_RBUTTONUP, 0, static_cast<LPARAM>((at.x & 0xFFFF) | (at.y << 16)));
    EXPECT_FALSE(TClassTreeWindow::IsDragging());
    EXPECT_FALSE(point->IsDirty());
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
}

}  // namespace
