// The class composer's class tree windows in this process, offscreen, over a
// real SQLite repository holding the sample class Point: opening takes the
// edit lock and closing releases it or puts it on hold; a class another
// user holds opens read-only and fully expanded; a bad reference, an
// exclusive lock and a cancelled new class open no window; opening an open
// class only activates it; activation orders the frame's class windows;
// the open-class dialog opens the chosen classes in list order; the
// recent-class list and its menu; the read-only mark of the title and the
// read-only and stage panes; generated files and the Open program command,
// whose failures are shown once; desktop entries that cannot open are skipped; type-ahead over
// siblings; toggles; right clicks and the menu key open the focused node's
// inspector menu, whose chosen command runs on the node.
#include "edit/classwindow.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTest>
#include <QTreeWidget>
#include <QWidget>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <QAbstractScrollArea>

#include "appframe/app/firstrepository.h"
#include "appframe/views/inspector.h"
#include "composer/classroot.h"
#include "composer/composerids.h"
#include "composer/composerservices.h"
#include "composer/functionnodes.h"
#include "daorepo/daodatabase.h"
#include "edit/classopen.h"
#include "edit/composerapp.h"
#include "edit/editorframe.h"
#include "edit/recentclasses.h"
#include "kernel/dbalias.h"
#include "kernel/fileident.h"
#include "kernel/profile.h"
#include "kernel/status.h"
#include "kernel/system.h"
#include "kernel/vectors.h"
#include "platform/uiids.h"
#include "platform/window.h"
#include "support/appframe/sheet_driver.h"
#include "support/composer/test_nodes.h"
#include "support/kernel/esp_failure.h"
#include "support/kernel/system_fixture.h"
#include "support/platform/file_text.h"
#include "support/qt/ui_assets.h"
#include "ui/msgbox.h"
#include "ui/qt/frameqt.h"
#include "ui/qt/listctrlqt.h"
#include "ui/qt/menuqt.h"
#include "ui/qt/wndqt.h"

namespace {

// A class window whose inspector menus are written down instead of shown.
class TMenuRecordingWindow : public TClassTreeWindow {
public:
    using TClassTreeWindow::TClassTreeWindow;
    // One menu request that was recorded instead of shown. The node pointer is borrowed from the
    // window's tree, so it may be read while that window is open.
    struct TShown {
        CPoint point;
        TAbsClassProperty* node;
    };
    // While record is set the call just appends and returns, so no menu loop runs and a test can
    // check the request right after sending the message. With record at 0 the base class shows a
    // real QMenu, and something such as TMenuChooser has to answer it.
    void ShowInspectorMenu(CPoint screen, TAbsClassProperty* node) override
    {
        if (record)
            shown.push_back({screen, node});
        else
            TClassTreeWindow::ShowInspectorMenu(screen, node);
    }
    // A window that refuses stands for one whose user cancels the question.
    int CanClose() override { return refuse ? 0 : TClassTreeWindow::CanClose(); }
    // Requests in the order they came. Nothing here empties the list, so a test counts requests
    // from the opening of the window onwards.
    std::vector<TShown> shown;
    int record = 1;  // 0: the real menus
    int refuse = 0;
};

// The frame, whose class windows record their menus.
class TTestFrame : public TEditorFrame {
public:
    using TEditorFrame::TEditorFrame;

protected:
    // The frame builds its class windows through this override. The static_cast in
    // ClassWindowTest::Open() relies on it: returning another window type here would make that
    // cast invalid.
    TClassTreeWindow* NewClassWindow(const char* reference) override
    {
        return new TMenuRecordingWindow(this, reference);
    }
};

// The fixture runs the real frame over a temporary repository. The repository is reached through
// db, which points into the frame's database while the frame stands and into own after the frame
// has closed. Tests that close the frame must keep this pair in step.
class ClassWindowTest : public ::testing::Test {
protected:
    // The order matters: the app needs its system and the alias must be active before the frame is
    // created, because the frame's database is fetched right afterwards, and the sample classes
    // are imported into that same database.
    void SetUp() override
    {
        ASSERT_TRUE(sys.Ready()) << sys.Why();
        // Kept as a copy for AddClass(), so that added classes carry the current user rather than
        // a foreign one.
        user = std::string(sys.System().GetCurrentUser());
        app.UseSystem(&sys.System());
        ASSERT_TRUE(sys.ActivateAlias("Standard Zorvane Database", sys.At("repo"), "shared"));
        ASSERT_NO_FATAL_FAILURE(MakeFrame());
        db = frame->GetDatabase(1);
        ASSERT_NE(db, nullptr);
        ESP failure;
        ASSERT_TRUE(ImportSampleClasses(sys.System(), *db, failure)) << EspFailure(failure);
        // Tests compare the whole list of messages, so whatever the set-up raised has to be
        // dropped first.
        sys.Dialog().Clear();
    }
    // Handles both end states: a test that closed the frame leaves frame null and own open, the
    // others leave the frame standing. The windows have to be gone before the app loses its system
    // on the last line.
    void TearDown() override
    {
        if (own)
            own->ForceClose();
        // CreateFrame() may have failed in SetUp(), which leaves a frame object without a widget
        // to delete.
        if (frame != nullptr && AfxWidgetOf(frame) != nullptr)
            delete AfxWidgetOf(frame);
        QCoreApplication::processEvents();
        // Qt leaves objects marked with deleteLater() out of processEvents(), so their deletion is
        // delivered explicitly here, while the system is still in place.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        app.UseSystem(nullptr);
    }

    // Also serves as the next start of the program: a second call after CloseFrame() makes a new
    // frame over the same app and system. The caller must then fetch db again. A failed ASSERT
    // returns from this helper alone, so callers wrap the call in ASSERT_NO_FATAL_FAILURE.
    void MakeFrame()
    {
        frame = new TTestFrame(&app);
        // The first recorded message is used to explain a failure. The empty check is needed
        // because indexing an empty list is undefined.
        ASSERT_TRUE(frame->CreateFrame()) << (sys.Dialog().Messages().empty() ? "" : sys.Dialog().Messages()[0].text);
        AfxWidgetOf(frame)->resize(800, 600);
        frame->ShowWindow(SW_SHOW);
    }
    // Closes the frame as the close box does; false when it stayed.
    bool CloseFrame()
    {
        // The handle is taken before the close, since the frame pointer may no longer be used
        // afterwards. Asking about the handle tells whether the window has gone without touching
        // the object.
        const HWND handle = frame->GetSafeHwnd();
        frame->SendMessage(WM_CLOSE);
        // A frame that deletes itself later would still count as a window in the next check, so
        // the pending deletion is carried out first.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (platform::IsWindow(handle))
            return false;
        // Null tells TearDown() that there is no frame widget left to delete.
        frame = nullptr;
        ReadOwnRepository();
        return true;
    }
    // The frame took its repository with it: the test reads the file itself.
    void ReadOwnRepository()
    {
        TDbAlias alias;
        alias.strName = "Standard Zorvane Database";
        alias.strDatabaseDir = sys.At("repo").c_str();
        // Assigning to own closes the case where db pointed into the vanished frame. From here db
        // borrows from own, so a test that resets own must set db again before using it.
        own = std::make_unique<TZorvaneDaoDatabase>(&sys.System());
        ASSERT_TRUE(own->AttachToAlias(alias)) << own->Status();
        ASSERT_TRUE(own->Open(0, 0, nullptr)) << EspFailure(*own);
        db = own.get();
    }
    // The frame lists its windows in order of activation. Sorting makes the result independent of
    // that order, so "+Line@2" comes before "+Point@1" whichever was opened last.
    std::vector<std::string> RestoreNames()
    {
        std::vector<std::string> names;
        for (TClassTreeWindow* window : frame->GetClassWindows())
            names.push_back(window->GetRestoreName().c_str());
        std::sort(names.begin(), names.end());
        return names;
    }
    void AddLine() { AddClass(kLine, "Line"); }
    // Fills the database's shared class record and adds it as a new row, so values read into that
    // record earlier are overwritten. The id given here is the number after '@' in references:
    // AddLine() makes the class that "Line@2" names.
    void AddClass(ULONG32 cid, const char* name)
    {
        TClassRecord* record = db->GetClassRecord();
        record->SetDefaults(cid, name, user.c_str());
        ASSERT_TRUE(db->GetClassTable()->AddRecord()) << EspFailure(*db->GetClassTable());
    }
    // Runs the frame's Open Class command with `inside` in the dialog's loop.
    void RunOpenClass(std::function<void(TClassOpenDialog&)> inside)
    {
        // The hook is tied to the dialog's id and runs while the dialog is open. The cast is to a
        // reference, so a dialog of another type throws instead of yielding a null pointer.
        AfxSetDialogHook(TClassOpenDialog::IdOpenClasses,
            [inside](CDialog& dialog) { inside(dynamic_cast<TClassOpenDialog&>(dialog)); });
        // Sending, unlike posting, returns after the command has been handled, so locals that
        // `inside` captured by reference are still alive when it runs.
        frame->SendMessage(WM_COMMAND, ID_FILE_OPEN_CLASS, 0);
        // An empty hook takes the script away, so that a later dialog with the same id is not
        // driven by it.
        AfxSetDialogHook(TClassOpenDialog::IdOpenClasses, {});
    }
    // The texts of the first column, top row first, which is the order the open-in-list-order test
    // compares with.
    static std::vector<std::string> ListRows(TClassOpenDialog& dialog)
    {
        std::vector<std::string> rows;
        for (int i = 0; i < dialog.GetList().GetItemCount(); ++i)
            rows.push_back(dialog.GetList().GetItemText(i, 0));
        return rows;
    }

    // Returns a copy, because the database has one class record that the next read fills again. It
    // uses EXPECT since ASSERT needs a function returning void. Without an argument it reads
    // Point.
    TClassRecord Stored(ULONG32 cid = kPoint)
    {
        TZorvaneDatabaseTable* table = db->GetClassTable();
        EXPECT_TRUE(table->Seek(cid, 0) && table->GetRecord()) << EspFailure(*table);
        return *db->GetClassRecord();
    }
    // Writes the lock straight into Point's row, as if another session had done it. The row is
    // read first so that the update keeps its other fields. The owner is stored even with
    // LOCK_NONE.
    void SetLock(LOCKSTATE state, const char* owner)
    {
        TZorvaneDatabaseTable* table = db->GetClassTable();
        ASSERT_TRUE(table->Seek(kPoint, 0) && table->GetRecord()) << EspFailure(*table);
        db->GetClassRecord()->Lock(state);
        db->GetClassRecord()->LockOwner(owner);
        ASSERT_TRUE(table->UpdateRecord()) << EspFailure(*table);
    }
    // Writes stage bits `stage` (three bits; 5 to 7 have no name) into the
    // stored row of class `cid`.
    void SetStage(ULONG32 cid, ULONG32 stage)
    {
        TZorvaneDatabaseTable* table = db->GetClassTable();
        ASSERT_TRUE(table->Seek(cid, 0) && table->GetRecord()) << EspFailure(*table);
        TClassRecord* record = db->GetClassRecord();
        // The mask 7 << 2 clears bits 2 to 4 and the stage goes in their place, leaving the other
        // flags alone. With flags 0x03 and stage 5 the result is 0x03 | 0x14 = 0x17. A stage above
        // 7 would reach into the bits beyond the field, so callers must stay within 0 to 7.
        record->dwFlags = (record->dwFlags & ~(7u << 2)) | (stage << 2);
        ASSERT_TRUE(table->UpdateRecord()) << EspFailure(*table);
    }
    // Null when the frame opened no window; the cast keeps a null pointer null, so tests can
    // compare the result directly.
    TMenuRecordingWindow* Open(const char* reference)
    {
        return static_cast<TMenuRecordingWindow*>(frame->OpenClassWindow(reference));
    }
    // The texts of the rows of the window's tree, indented by their level.
    static std::vector<std::string> Rows(TClassTreeWindow* window)
    {
        // Walks the control's rows by index, so children of a closed branch do not appear and the
        // number of rows tells how far the tree is expanded. A node "X" at level 2 is returned as
        // two spaces and "X".
        std::vector<std::string> rows;
        CNodeCtrl* tree = window->GetNodeCtrl();
        for (int i = 0; i < tree->GetNodeCount(); ++i) {
            TreeNodeTag* item = tree->GetNodeFromIndex(i);
            // The text is taken with its stored length instead of relying on a terminating zero,
            // and a row without text becomes just its indent.
            rows.push_back(
                std::string(static_cast<std::size_t>(tree->GetLevel(item)), ' ') +
                std::string(item->text ? item->text : "", item->text ? static_cast<std::size_t>(item->textLength) : 0));
        }
        return rows;
    }
    // The statuses shown in the message dialog so far.
    std::vector<int> Shown()
    {
        // Keeps order and repeats. A comparison with a one-element list therefore also proves that
        // the status was shown once and not twice.
        std::vector<int> statuses;
        for (const auto& message : sys.Dialog().Messages())
            statuses.push_back(message.status);
        return statuses;
    }

    // The id of the imported sample class; it must agree with the "@1" in the references.
    static constexpr ULONG32 kPoint = 1;
    // The id AddLine() gives to its class, matching "@2".
    static constexpr ULONG32 kLine = 2;
    // Members are destroyed in reverse order, so own and app, which both hold a pointer to this
    // system, go before it. Moving sys below them would leave them pointing at a destroyed system.
    TSystemFixture sys{"zrvn-classwindow"};
    TUiAssetsModule assets;
    TClassComposerApp app;
    TTestFrame* frame = nullptr;
    // Borrowed, never deleted through this pointer. It goes stale when the frame closes or own is
    // reset.
    TZorvaneDatabase* db = nullptr;
    // Set once the frame has closed. It is closed and reset before a test makes the next frame
    // over the same repository.
    std::unique_ptr<TZorvaneDaoDatabase> own;
    std::string user;
};

// Chooses the entry with the given text in the next pop-up menu shown,
// writing down the entries it offered.
class TMenuChooser : public QObject {
public:
    // The filter sits on the whole application because the menu does not exist yet when the
    // chooser is made. The entries vector is held by reference and must outlive the chooser.
    TMenuChooser(std::string choice, std::vector<std::string>& entries) : choice(std::move(choice)), entries(entries)
    {
        qApp->installEventFilter(this);
    }
    ~TMenuChooser() override { qApp->removeEventFilter(this); }
    // Reacts to a QMenu being shown and lets the event pass on, so the menu appears normally and
    // is answered afterwards.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* menu = qobject_cast<QMenu*>(watched);
        if (menu == nullptr || event->type() != QEvent::Show)
            return false;
        // Queued, so that the entries are read and the menu closed after the show event has been
        // handled and not in the middle of it. The menu is the context object, so the call is
        // dropped if the menu is destroyed first. The lambda uses this, so the chooser must live
        // until the queue has run.
        QMetaObject::invokeMethod(
            menu,
            [this, menu] {
                QAction* chosen = nullptr;
                for (QAction* action : menu->actions()) {
                    std::string text = action->text().toStdString();
                    entries.push_back(text);
                    // A disabled entry is written down but not chosen. If two enabled entries
                    // share the text, the later one wins.
                    if (text == choice && action->isEnabled())
                        chosen = action;
                }
                if (chosen != nullptr)
                    chosen->trigger();
                // Closed even when nothing matched, since an open menu would keep its loop running
                // and the test would hang.
                menu->close();
            },
            Qt::QueuedConnection);
        return false;
    }

private:
    std::string choice;
    std::vector<std::string>& entries;
};

// ------------------------------------------------------------ opening and locks

TEST_F(ClassWindowTest, OpeningTakesTheLockAndClosingReleasesIt)
{
    // The reference names the class and its id and carries no sign. It opens for writing, and the
    // restore name below shows the same reference with '+' in front.
    TClassTreeWindow* window = Open("Point@1");
    ASSERT_NE(window, nullptr) << ::testing::PrintToString(Shown());
    EXPECT_EQ(window->GetType(), TClassTreeWindow::WindowType);
    EXPECT_EQ(window->GetClassId(), kPoint);
    EXPECT_FALSE(window->IsReadOnly());
    EXPECT_STREQ(window->GetRestoreName().c_str(), "+Point@1");
    EXPECT_EQ(window->GetWindowText(), std::string(window->GetRoot()->GetText().c_str()));
    EXPECT_EQ(Stored().Lock(), LOCK_LOCKED);
    EXPECT_EQ(Rows(window).size(), 1u) << "only the root is shown at first";
    // The window may be gone after this call, so the checks that follow read the repository and
    // not the window.
    window->Close();
    EXPECT_EQ(Stored().Lock(), LOCK_NONE);
    EXPECT_TRUE(sys.Dialog().Messages().empty());
}

// Follows the stored lock through its states: taken on opening, put on hold by a close with the
// keep switch set, and taken again by the same user's next opening without a warning.
TEST_F(ClassWindowTest, KeepLockPutsTheLockOnHoldAndTheNextOpeningTakesItBackWithoutAQuestion)
{
    TClassTreeWindow* window = Open("Point@1");
    ASSERT_NE(window, nullptr);
    window->SetKeepLock(1);
    EXPECT_EQ(window->GetKeepLock(), 1);
    window->Close();
    EXPECT_EQ(Stored().Lock(), LOCK_HOLD);
    window = Open("Point@1");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(Stored().Lock(), LOCK_LOCKED);
    EXPECT_TRUE(sys.Dialog().Messages().empty());
}

// The foreign lock is written before the opening, and the answer 1 accepts the warning that the
// class can be opened for reading only.
TEST_F(ClassWindowTest, AClassAnotherUserHoldsOpensReadOnlyAndFullyExpanded)
{
    SetLock(LOCK_LOCKED, "someone-else");
    sys.Dialog().Answer(1);
    TClassTreeWindow* window = Open("Point@1");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(Shown(), std::vector<int>{ESP_READ_ONLY_LOCKED});
    EXPECT_TRUE(window->IsReadOnly());
    EXPECT_EQ(window->GetWindowText(), "Point Class (r/o)");
    EXPECT_STREQ(window->GetRestoreName().c_str(), "-Point@1");
    // A writable window starts with the root row alone, so more than three rows shows that the
    // read-only one was expanded.
    EXPECT_GT(Rows(window).size(), 3u) << ::testing::PrintToString(Rows(window));
    window->Close();
    // Closing a read-only window must leave the row alone: releasing here would take the lock from
    // the user who holds it.
    TClassRecord after = Stored();
    EXPECT_EQ(after.Lock(), LOCK_LOCKED);
    EXPECT_STREQ(after.szLockOwner, "someone-else");
}

// The '-' asks for read-only access from the start. Unlike the case of a foreign lock there is
// nothing to warn about, and the row stays unlocked while the window is open.
TEST_F(ClassWindowTest, AReferenceMarkedReadOnlyOpensReadOnlyWithoutTheLock)
{
    TClassTreeWindow* window = Open("-Point@1");
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->IsReadOnly());
    EXPECT_EQ(Stored().Lock(), LOCK_NONE);
    // The rows are compared before and after expanding the root's whole branch. Equality means no
    // closed branch was left, without fixing the number of rows in the test.
    const auto expanded = Rows(window);
    window->ExpandBranch(window->GetRoot(), 0);
    EXPECT_EQ(Rows(window), expanded) << "the whole tree was shown already";
    EXPECT_GT(expanded.size(), 3u);
}

// The read-only pane and the title follow the current class; the stage
// pane names its stage, "???" for a stage the profile map has no name for,
// nothing without a class.
TEST_F(ClassWindowTest, TheReadOnlyAndStagePanesAndTheTitleFollowTheCurrentClass)
{
    ASSERT_NO_FATAL_FAILURE(AddLine());
    ASSERT_NO_FATAL_FAILURE(SetStage(kLine, 7));
    CStatusBar& bar = frame->GetStatusBar();
    const int readOnlyPane = bar.CommandToIndex(TEditorFrame::IdPaneReadOnly);
    const int stagePane = bar.CommandToIndex(TEditorFrame::IdPaneStage);
    // Runs the status bar's update by hand before reading, as no idle processing does it here. The
    // result is the stage, a bar and the read-only mark: "New|" is a writable class in stage New,
    // "|" alone means no class.
    auto panes = [&] {
        bar.OnUpdateCmdUI(frame, FALSE);
        return bar.GetPaneText(stagePane) + "|" + bar.GetPaneText(readOnlyPane);
    };
    EXPECT_EQ(panes(), "|");

    TClassTreeWindow* point = Open("Point@1");
    ASSERT_NE(point, nullptr);
    EXPECT_EQ(point->GetWindowText(), "Point Class");
    EXPECT_EQ(panes(), "New|");
    TClassTreeWindow* line = Open("-Line@2");
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->GetWindowText(), "Line Class (r/o)");
    EXPECT_EQ(panes(), "???|R/O");
    // Point is open already, so this only brings it to the front, and the panes must change
    // without a window being opened.
    ASSERT_TRUE(frame->Open("Point@1", nullptr));
    EXPECT_EQ(frame->GetCurrentClassWindow(), point);
    EXPECT_EQ(panes(), "New|");
    // Closing the current window makes Line current again, so its panes return.
    point->Close();
    EXPECT_EQ(panes(), "???|R/O");
    line->Close();
    EXPECT_EQ(panes(), "|");
    EXPECT_TRUE(sys.Dialog().Messages().empty()) << ::testing::PrintToString(Shown());
}

// The Open program command, as another program or a second start sends it:
// a failure that the class window showed, or a warning the person
// cancelled, is not reported a second time ("General failure"); a command
// without its parameter still is.
TEST_F(ClassWindowTest, AnOpenProgramCommandThatFailsIsReportedOnce)
{
    // Each row sets the lock on Point, sends the command and gives the full list of statuses
    // expected, so a second report would make the lists differ.
    struct Case {
        const char* name;
        const char* command;
        LOCKSTATE lock;
        std::vector<int> shown;
    } cases[] = {
        {"bad reference", "[Open(\"Point@1;x\")]", LOCK_NONE, {ESP_CLASS_REF_SYNTAX}},
        {"exclusive lock", "[Open(\"Point@1\")]", LOCK_EXCLUSIVE, {ESP_CLASS_LOCKED_EXCLUSIVELY}},
        // The warning is the one question, answered Cancel.
        {"read-only access cancelled", "[Open(\"Point@1\")]", LOCK_LOCKED, {ESP_READ_ONLY_LOCKED}},
        {"no parameter", "[Open]", LOCK_NONE, {ESP_BAD_COMMAND_PARAMETER}},
    };
    // Commands given to the app now go to the frame. The app outlives the frame, so the handler is
    // taken away again at the end of the test, before TearDown() deletes the frame.
    app.SetCommandHandler(frame);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(SetLock(c.lock, "someone-else"));
        sys.Dialog().Clear();
        // An answer is queued for the one case that asks a question; 0 stands for Cancel.
        if (c.lock == LOCK_LOCKED)
            sys.Dialog().Answer(0);
        // The command is passed as a mutable buffer, so the literal is copied into a string first.
        std::string text = c.command;
        app.OnDDECommand(text.data());
        EXPECT_EQ(Shown(), c.shown);
        EXPECT_TRUE(frame->GetClassWindows().empty());
        // The frame keeps the status of a failed command. Clearing it stops one case from
        // colouring the next.
        frame->ClearError();
    }
    app.SetCommandHandler(nullptr);
}

// The New program command opens a new class with its properties; a
// Cancel there is the person's, and nothing is reported.
TEST_F(ClassWindowTest, TheNewProgramCommandOpensANewClass)
{
    // A local object, so it is destroyed at the end of the test body, while the frame whose
    // services it changed still exists.
    TScriptedPropertyDialogs dialogs(frame->GetServices());
    app.SetCommandHandler(frame);
    // Cancel goes first: no window may remain after it, so the single window after OK comes from
    // the second command.
    for (const int answer : {IDCANCEL, IDOK}) {
        dialogs.Answer(answer);
        std::string text = "[New]";
        // The command counts as handled in both rounds, also when the person cancelled.
        EXPECT_EQ(app.OnDDECommand(text.data()), 1);
        EXPECT_EQ(frame->GetClassWindows().size(), answer == IDOK ? 1u : 0u);
    }
    app.SetCommandHandler(nullptr);
    EXPECT_EQ(dialogs.opened.size(), 2u);
    EXPECT_TRUE(sys.Dialog().Messages().empty()) << ::testing::PrintToString(Shown());
    ASSERT_EQ(frame->GetClassWindows().size(), 1u);
    // The new class has not been saved, so its id is still 0.
    EXPECT_EQ(frame->GetClassWindows().front()->GetClassId(), 0u);
}

// The same two failures as with the program command, but through the frame's own opening call.
TEST_F(ClassWindowTest, FailuresOpenNoWindowAndAreShownOnce)
{
    struct Case {
        const char* name;
        const char* reference;
        LOCKSTATE lock;
        int status;
    } cases[] = {
        {"bad reference", "Point@1;x", LOCK_NONE, ESP_CLASS_REF_SYNTAX},
        {"exclusive lock", "Point@1", LOCK_EXCLUSIVE, ESP_CLASS_LOCKED_EXCLUSIVELY},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(SetLock(c.lock, "someone-else"));
        sys.Dialog().Clear();
        EXPECT_EQ(Open(c.reference), nullptr);
        EXPECT_EQ(Shown(), std::vector<int>{c.status});
        EXPECT_TRUE(frame->GetClassWindows().empty());
        // A failed opening must leave the stored lock as it found it.
        EXPECT_EQ(Stored().Lock(), c.lock);
    }
}

// An empty name with id 0 asks for a new class. Its property dialog opens during the call, so a
// cancel already shows in the null result.
TEST_F(ClassWindowTest, ANewClassOpensItsPropertiesAndCancelClosesTheWindow)
{
    TScriptedPropertyDialogs dialogs(frame->GetServices());
    dialogs.Answer(IDCANCEL);
    EXPECT_EQ(Open("@0"), nullptr);
    ASSERT_EQ(dialogs.opened.size(), 1u);
    EXPECT_TRUE(sys.Dialog().Messages().empty()) << "a cancel is not shown";

    dialogs.Answer(IDOK);
    TClassTreeWindow* window = Open("@0");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetClassId(), 0u);
    EXPECT_STREQ(window->GetRestoreName().c_str(), "") << "a class never saved is not restored";
    EXPECT_NE(window->GetWindowText().find("Class?"), std::string::npos) << window->GetWindowText();
}

// The read-only case goes first and takes no lock, so the writable opening that follows finds
// Point free.
TEST_F(ClassWindowTest, OnlyAWritableClassWindowTakesDroppedFiles)
{
    const struct {
        const char* reference;
        bool takes;
    } cases[] = {{"-Point@1", false}, {"Point@1", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reference);
        TClassTreeWindow* window = Open(c.reference);
        ASSERT_NE(window, nullptr);
        ASSERT_NE(window->TreeWindow(), nullptr);
        // The rows lie in the tree's viewport, where the drops arrive.
        auto* tree = qobject_cast<QAbstractScrollArea*>(AfxWidgetOf(window->TreeWindow()));
        ASSERT_NE(tree, nullptr);
        EXPECT_EQ(tree->viewport()->acceptDrops(), c.takes);
        // Frees Point for the next case, which must open a window of its own instead of meeting
        // one that is already there.
        window->Close();
    }
}

// Opens the class twice through the frame. The second call also reports success although no window
// is added.
TEST_F(ClassWindowTest, OpeningAnOpenClassOnlyActivatesItsWindow)
{
    ASSERT_TRUE(frame->Open("Point@1", nullptr));
    ASSERT_EQ(frame->GetClassWindows().size(), 1u);
    // Without a stored placement the window still has room for its tree.
    QCoreApplication::processEvents();
    CRect tree;
    frame->GetClassWindows().front()->TreeWindow()->GetClientRect(&tree);
    EXPECT_GT(tree.Height(), 100);
    EXPECT_TRUE(frame->Open("Point@1", nullptr));
    EXPECT_EQ(frame->GetClassWindows().size(), 1u);
    EXPECT_TRUE(sys.Dialog().Messages().empty()) << "no question about the lock held already";
}

// Line is opened last and therefore starts in front; activating Point has to move it to the front
// of the frame's list, not just raise its window.
TEST_F(ClassWindowTest, ActivatingAWindowPutsItsClassFirstAndItsTitleInTheStatusBar)
{
    ASSERT_NO_FATAL_FAILURE(AddLine());
    TClassTreeWindow* point = Open("Point@1");
    TClassTreeWindow* line = Open("Line@2");
    ASSERT_TRUE(point != nullptr && line != nullptr);
    ASSERT_EQ(frame->GetClassWindows().front(), line);
    EXPECT_TRUE(line->IsActive());

    frame->MDIActivate(point);
    EXPECT_EQ(frame->GetClassWindows(), (std::vector<TClassTreeWindow*>{point, line}));
    EXPECT_TRUE(point->IsActive());
    EXPECT_FALSE(line->IsActive());
    EXPECT_EQ(frame->GetStatusBar().GetPaneText(0), point->GetWindowText());

    // The Window menu's next child goes round the same way.
    frame->MDINext();
    // Whichever window comes next, the front of the frame's list and the active child must be the
    // same one.
    EXPECT_EQ(frame->GetClassWindows().front(), frame->MDIGetActive());
}

// The test compares the frame's menu with menus freshly loaded from the resources, so it does not
// depend on how many items those hold.
TEST_F(ClassWindowTest, TheFrameShowsTheTreeMenuWhileAClassIsOpen)
{
    // The text of the first item serves to recognise the menu that was shown before a class was
    // opened.
    auto menuFirst = [&] {
        std::string text;
        frame->GetMenu()->GetMenuString(0, text, MF_BYPOSITION);
        return std::string(text);
    };
    const std::string empty = menuFirst();
    ASSERT_TRUE(frame->Open("Point@1", nullptr));
    const int withClass = frame->GetMenu()->GetMenuItemCount();
    CMenu tree;
    ASSERT_TRUE(tree.LoadMenu(IDM_COMPOSER_TREE));
    EXPECT_EQ(withClass, tree.GetMenuItemCount());
    // Closing the last class window must bring the main menu back.
    frame->GetClassWindows().front()->Close();
    EXPECT_TRUE(frame->GetClassWindows().empty());
    EXPECT_EQ(menuFirst(), empty);
    CMenu main;
    ASSERT_TRUE(main.LoadMenu(IDM_COMPOSER));
    EXPECT_EQ(frame->GetMenu()->GetMenuItemCount(), main.GetMenuItemCount());
}

// ------------------------------------------------------------ the open-class dialog

TEST_F(ClassWindowTest, TheClassesChosenInTheOpenClassDialogOpenInListOrder)
{
    // Together with Point this makes three classes, enough to tell list order from its reverse.
    ASSERT_NO_FATAL_FAILURE(AddLine());
    ASSERT_NO_FATAL_FAILURE(AddClass(3, "Circle"));
    std::vector<std::string> rows;
    RunOpenClass([&rows](TClassOpenDialog& d) {
        rows = ListRows(d);
        ASSERT_EQ(rows.size(), 3u);
        Click(d, TListSelectionDialog::IdSelectAll);
        Click(d, IDOK);
    });
    ASSERT_EQ(frame->GetClassWindows().size(), 3u) << ::testing::PrintToString(Shown());
    // The frame keeps the newest first: the list's order backwards.
    std::vector<std::string> opened;
    // Inserting at the front reverses the frame's order: windows listed as C, B, A come out as A,
    // B, C, the order in which they were opened.
    for (TClassTreeWindow* window : frame->GetClassWindows())
        opened.insert(opened.begin(), window->GetRoot()->GetClassRecord(1)->QualifiedName().c_str());
    EXPECT_EQ(opened, rows);
    for (TClassTreeWindow* window : frame->GetClassWindows())
        EXPECT_FALSE(window->IsReadOnly());
    EXPECT_EQ(Stored(kLine).Lock(), LOCK_LOCKED);
}

// Drives the dialog twice. The window of the first round is closed in between, so the empty list
// at the end shows that Cancel opened nothing.
TEST_F(ClassWindowTest, TheReadOnlyBoxOpensTheChosenClassReadOnlyAndCancelOpensNothing)
{
    RunOpenClass([](TClassOpenDialog& d) {
        d.GetList().SelectItem(0, 1);
        d.SetDlgItemCheck(TAbsClassOpenDialog::IdReadOnly, 1);
        Click(d, IDOK);
    });
    ASSERT_EQ(frame->GetClassWindows().size(), 1u);
    EXPECT_TRUE(frame->GetClassWindows().front()->IsReadOnly());
    // Read-only access chosen through the box takes no lock, just as with a '-' reference.
    EXPECT_EQ(Stored().Lock(), LOCK_NONE);
    frame->GetClassWindows().front()->Close();

    RunOpenClass([](TClassOpenDialog& d) {
        d.GetList().SelectItem(0, 1);
        Click(d, IDCANCEL);
    });
    EXPECT_TRUE(frame->GetClassWindows().empty());
}

// This form is run directly and not by a frame command, so the hook is set and removed here by
// hand.
TEST_F(ClassWindowTest, TheSelectClassFormHandsBackExactlyOneClassWithoutTheReadOnlyBox)
{
    ASSERT_NO_FATAL_FAILURE(AddLine());
    TClassOpenDialog dialog(frame, db, TClassOpenDialog::IdSelectClass, 0, 0, 0);
    AfxSetDialogHook(TClassOpenDialog::IdSelectClass, [](CDialog& base) {
        auto& d = dynamic_cast<TClassOpenDialog&>(base);
        QWidget* readOnly = ControlWidget(d, TAbsClassOpenDialog::IdReadOnly);
        // The form may lack the box altogether or hide it; both are accepted.
        EXPECT_TRUE(readOnly == nullptr || !readOnly->isVisible());
        EXPECT_TRUE(d.GetList().IsSingleSelection());
        // Ctrl+click on every row, which would add each to a multiple choice.
        QTreeWidget* rows = AfxTreeWidgetOf(&d.GetList());
        for (int row = 0; row < rows->topLevelItemCount(); ++row)
            QTest::mouseClick(rows->viewport(), Qt::LeftButton, Qt::ControlModifier,
                rows->visualItemRect(rows->topLevelItem(row)).center());
        Click(d, IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    AfxSetDialogHook(TClassOpenDialog::IdSelectClass, {});
    ASSERT_EQ(dialog.GetSelection().Argc(), 1);
    const std::string chosen = dialog.GetSelection()[0];
    // The order of the rows is not fixed by this test, so either class will do. The '+' is the
    // point: without the box the choice is for writing.
    EXPECT_TRUE(chosen == "+Point@1" || chosen == "+Line@2") << chosen;
}

// ------------------------------------------------------------ the recent-class list

// The items of the File menu's recent-class range: label and enabled.
std::vector<std::pair<std::string, bool>> RecentItems(TEditorFrame& frame)
{
    // Looks for the popup holding the first recent-class id instead of using a fixed position,
    // because the frame changes its menu when a class is open. Returns an empty list when no popup
    // holds it.
    CMenu* menu = frame.GetMenu();
    for (int i = 0; i < menu->GetMenuItemCount(); ++i) {
        CMenu* popup = menu->GetSubMenu(i);
        bool recent = false;
        // An item without a submenu gives a null popup; the condition tests that before each step,
        // so such an item is passed over.
        for (int j = 0; popup != nullptr && j < popup->GetMenuItemCount(); ++j)
            recent = recent || popup->GetMenuItemID(j) == ID_FILE_MRU_FIRST;
        if (!recent)
            continue;
        // The recent entries are filled in when the popup is about to open. No popup opens here,
        // so the frame's handler is called directly before the items are read.
        frame.OnInitMenuPopup(popup, static_cast<UINT>(i), FALSE);
        std::vector<std::pair<std::string, bool>> items;
        // Reads the Qt actions and keeps those whose id lies in the recent range, so the other
        // File commands stay out of the comparison.
        for (QAction* item : AfxQMenuOf(popup)->actions())
            if (UINT id = AfxItemID(item); id >= ID_FILE_MRU_FIRST && id <= ID_FILE_MRU_LAST)
                items.emplace_back(item->text().toStdString(), item->isEnabled());
        return items;
    }
    return {};
}

TEST_F(ClassWindowTest, OpenedClassesEnterTheRecentListWhoseMenuOpensThem)
{
    ASSERT_TRUE(app.InstallRecentFileList(std::make_unique<TRecentClassList>()));
    using Items = std::vector<std::pair<std::string, bool>>;
    // With an empty list the range shows one disabled placeholder.
    EXPECT_EQ(RecentItems(*frame), (Items{{"Recent Class", false}}));

    ASSERT_NO_FATAL_FAILURE(AddLine());
    ASSERT_NE(Open("Point@1"), nullptr);
    ASSERT_NE(Open("-Line@2"), nullptr);
    // The newest comes first and gets number 1. The "(r/o)" comes from the '-' in the reference
    // Line was opened with.
    EXPECT_EQ(RecentItems(*frame), (Items{{"&1 Line (r/o)", true}, {"&2 Point", true}}));
    // Activating an open class records it again, first.
    ASSERT_TRUE(frame->Open("Point@1", nullptr));
    EXPECT_EQ(RecentItems(*frame), (Items{{"&1 Point", true}, {"&2 Line (r/o)", true}}));

    frame->SendMessage(WM_COMMAND, ID_WINDOW_CLOSE_ALL, 0);
    ASSERT_TRUE(frame->GetClassWindows().empty());
    // Point was activated last and holds the first place, so FIRST + 1 is Line. The entry
    // remembers the whole reference, which is why Line opens read-only again.
    frame->SendMessage(WM_COMMAND, ID_FILE_MRU_FIRST + 1, 0);
    ASSERT_EQ(frame->GetClassWindows().size(), 1u);
    EXPECT_EQ(frame->GetClassWindows().front()->GetClassId(), kLine);
    EXPECT_TRUE(frame->GetClassWindows().front()->IsReadOnly());
    // Opening through the menu moves the entry to the front.
    EXPECT_STREQ(app.GetRecentFile(0).c_str(), "-Line@2");
}

// ------------------------------------------------------------ files and program commands

TEST_F(ClassWindowTest, AGeneratedFileOpensItsClassAndAnyOtherAsksAboutTheProgramEditor)
{
    // The header starts with the identification line of a generated file, carrying the id of
    // Point; that is how a dropped file can be traced to its class. The second file has no such
    // line.
    const std::string header = sys.At("Point.h");
    WriteText(header, std::string(SceFormatIdentLine("Header", kPoint, "Point", 0, 0).c_str()) + "\nclass Point;\n");
    const std::string plain = sys.At("notes.txt");
    WriteText(plain, "just text\n");
    std::vector<std::string> asked;
    // Answers No, so the program editor is not started, and notes the question. The previous
    // script is put back at the end, because the box script is not part of this fixture.
    TMessageBoxScript previous = SetMessageBoxScript([&asked](const char* text, const char*, UINT) {
        asked.emplace_back(text);
        return IDNO;
    });
    // Both drops return 1, the recognised file and the one that led to the question. The
    // difference shows in the windows and in asked.
    EXPECT_EQ(frame->ProcessDropFile(header.c_str()), 1);
    ASSERT_EQ(frame->GetClassWindows().size(), 1u);
    EXPECT_EQ(frame->GetClassWindows().front()->GetClassId(), kPoint);
    EXPECT_TRUE(asked.empty());

    EXPECT_EQ(frame->ProcessDropFile(plain.c_str()), 1);
    EXPECT_EQ(asked, std::vector<std::string>{plain + TEditorFrame::kNotGeneratedQuestion});
    EXPECT_EQ(frame->GetClassWindows().size(), 1u);

    // The program command asks only with '?' before the path.
    asked.clear();
    // The '?' goes inside the quotes, directly before the path.
    std::string command = "[OpenFromFile(\"?" + plain + "\")]";
    EXPECT_TRUE(frame->ExecDdeCommand(command.data()));
    EXPECT_EQ(asked.size(), 1u);
    // Without its parameter the command fails and leaves the status on the frame, where it is read
    // and then cleared.
    std::string missing = "[OpenFromFile]";
    EXPECT_FALSE(frame->ExecDdeCommand(missing.data()));
    EXPECT_EQ(frame->Status(), ESP_BAD_COMMAND_PARAMETER);
    frame->ClearError();
    SetMessageBoxScript(previous);
}

TEST_F(ClassWindowTest, TheOpenProgramCommandOpensTheClassAndLeavesTheBusyBitAsItWas)
{
    std::string command = "[Open(\"Point@1\")]";
    ASSERT_TRUE(frame->ExecDdeCommand(command.data())) << frame->Status();
    ASSERT_EQ(frame->GetClassWindows().size(), 1u);
    EXPECT_EQ(Stored().Lock(), LOCK_LOCKED);
    // The modal state must not remain set once the command has finished.
    EXPECT_EQ(frame->GetStateFlags() & TZorvaneMDIFrame::StateModalDialog, 0);
}

// ------------------------------------------------------------ exit, desktop and locks

TEST_F(ClassWindowTest, AnExitPutsTheLocksOnHoldAndTheNextStartReopensTheClassesWithoutQuestions)
{
    // Follows the desktop over a restart. After the first frame has gone the stored rows are read
    // through own; after the second has been made, db comes from the frame again.
    ASSERT_NO_FATAL_FAILURE(AddLine());
    ASSERT_NE(Open("Point@1"), nullptr);
    ASSERT_NE(Open("Line@2"), nullptr);
    ASSERT_TRUE(CloseFrame());
    EXPECT_EQ(Stored(kPoint).Lock(), LOCK_HOLD);
    EXPECT_EQ(Stored(kLine).Lock(), LOCK_HOLD);

    // The test's own connection is closed before the new frame opens the repository. Until db is
    // fetched again below it points at a destroyed object.
    own->ForceClose();
    own.reset();
    ASSERT_NO_FATAL_FAILURE(MakeFrame());
    db = frame->GetDatabase(1);
    EXPECT_EQ(RestoreNames(), (std::vector<std::string>{"+Line@2", "+Point@1"}));
    EXPECT_EQ(Stored(kPoint).Lock(), LOCK_LOCKED);
    EXPECT_EQ(Stored(kLine).Lock(), LOCK_LOCKED);
    // The locks on hold belong to the same user, so taking them back raises no warning.
    EXPECT_TRUE(sys.Dialog().Messages().empty()) << ::testing::PrintToString(Shown());
}

// The name of the profile section whose entries include the line that
// starts with `entry`; empty when none does.
std::string SectionHolding(const std::string& profile, const std::string& entry)
{
    // The newline before the entry makes it match at the start of a line. From there the search
    // goes backwards to the nearest "\n[". For "\n[A]\nx=1" and the entry "x=" the entry is found
    // at 4 and the header at 0, and the text from 2 up to the bracket at 3 is "A".
    const std::size_t at = profile.find("\n" + entry);
    // A failed first search is passed on as npos, so the single check below covers both a missing
    // entry and a missing header.
    const std::size_t open = at == std::string::npos ? at : profile.rfind("\n[", at);
    if (open == std::string::npos)
        return {};
    return profile.substr(open + 2, profile.find(']', open) - open - 2);
}

// The first frame writes real desktop entries; the test then spoils the repository and the profile
// before the second frame reads them.
TEST_F(ClassWindowTest, ADesktopEntryThatCannotOpenIsSkippedAndTheOthersStillOpen)
{
    ASSERT_NO_FATAL_FAILURE(AddLine());
    ASSERT_NO_FATAL_FAILURE(AddClass(3, "Circle"));
    ASSERT_NE(Open("Point@1"), nullptr);
    ASSERT_NE(Open("Line@2"), nullptr);
    ASSERT_NE(Open("Circle@3"), nullptr);
    ASSERT_TRUE(CloseFrame());
    // Line is gone, Circle is locked exclusively by another user, and two
    // entries of the section were edited by hand into names of no class.
    TZorvaneDatabaseTable* table = db->GetClassTable();
    ASSERT_TRUE(table->Seek(kLine, 0) && table->DeleteRecord()) << EspFailure(*table);
    ASSERT_TRUE(table->Seek(3, 0) && table->GetRecord()) << EspFailure(*table);
    db->GetClassRecord()->Lock(LOCK_EXCLUSIVE);
    db->GetClassRecord()->LockOwner("someone-else");
    ASSERT_TRUE(table->UpdateRecord()) << EspFailure(*table);
    // This local hides the fixture's member user, which is the user's name, for the rest of the
    // test.
    TProfile* user = sys.System().GetUserProfile(0);
    // The section is found through an entry the frame itself wrote, which proves that the desktop
    // was stored before it is edited.
    const std::string section = SectionHolding(ReadText(user->ProfilePath().c_str()), "+Point@1=");
    ASSERT_EQ(section, "Class Composer Desktop");
    // Point's stored placement is reused for the edited entries, so their values are valid and
    // just their names are wrong.
    char placement[256];
    user->GetString(section.c_str(), "+Point@1", placement, sizeof placement, "");
    ASSERT_TRUE(user->WriteString(section.c_str(), "Point@1;x", placement));
    ASSERT_TRUE(user->WriteString(section.c_str(), "+Nameless", placement));
    own->ForceClose();
    own.reset();
    sys.Dialog().Clear();

    ASSERT_NO_FATAL_FAILURE(MakeFrame());
    db = frame->GetDatabase(1);
    EXPECT_EQ(RestoreNames(), std::vector<std::string>{"+Point@1"});
    std::vector<int> shown = Shown();
    // Sorted so that the failure message lists the statuses in a stable order; the counts do not
    // depend on it.
    std::sort(shown.begin(), shown.end());
    // Line and Circle each give one status. The entry "Point@1;x" must not add a syntax error,
    // which the last check makes sure of.
    EXPECT_EQ(shown.size(), 2u) << "one status for each class that did not open: " << ::testing::PrintToString(shown);
    EXPECT_EQ(std::count(shown.begin(), shown.end(), ESP_CLASS_LOCKED_EXCLUSIVELY), 1);
    EXPECT_EQ(std::count(shown.begin(), shown.end(), ESP_CLASS_REF_SYNTAX), 0);
}

// Close All is tried first, with the frame staying open, then both classes are opened again and
// released by the exit command.
TEST_F(ClassWindowTest, ExitAndReleaseLocksAndCloseAllReleaseTheLocks)
{
    ASSERT_NO_FATAL_FAILURE(AddLine());
    ASSERT_NE(Open("Point@1"), nullptr);
    ASSERT_NE(Open("Line@2"), nullptr);
    frame->SendMessage(WM_COMMAND, ID_WINDOW_CLOSE_ALL, 0);
    EXPECT_TRUE(frame->GetClassWindows().empty());
    EXPECT_EQ(Stored(kPoint).Lock(), LOCK_NONE);
    EXPECT_EQ(Stored(kLine).Lock(), LOCK_NONE);

    ASSERT_NE(Open("Point@1"), nullptr);
    ASSERT_NE(Open("Line@2"), nullptr);
    // CloseFrame() sends a plain close, which puts locks on hold. This exit is another command, so
    // the same steps are done here by hand: take the handle, flush the deletions, check and switch
    // to own.
    const HWND handle = frame->GetSafeHwnd();
    frame->SendMessage(WM_COMMAND, ID_APP_EXIT_RELEASE_LOCKS, 0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(platform::IsWindow(handle));
    frame = nullptr;
    ASSERT_NO_FATAL_FAILURE(ReadOwnRepository());
    EXPECT_EQ(Stored(kPoint).Lock(), LOCK_NONE);
    EXPECT_EQ(Stored(kLine).Lock(), LOCK_NONE);
}

TEST_F(ClassWindowTest, ARefusedExitKeepsTheWindowsAndTheKeepLocksOnExitSwitch)
{
    ASSERT_NO_FATAL_FAILURE(AddLine());
    ASSERT_NE(Open("Point@1"), nullptr);
    TMenuRecordingWindow* line = Open("Line@2");
    ASSERT_NE(line, nullptr);
    // From here Line answers no when asked to close.
    line->refuse = 1;
    frame->SendMessage(WM_COMMAND, ID_APP_EXIT_RELEASE_LOCKS, 0);
    EXPECT_TRUE(platform::IsWindow(frame->GetSafeHwnd()));
    // The command has to switch the keeping of locks off for its exit. If a refusal left it off, a
    // later ordinary exit would release the locks instead of holding them.
    EXPECT_EQ(frame->GetKeepLocksOnExit(), 1);
    EXPECT_EQ(frame->GetClassWindows().size(), 2u);
    EXPECT_EQ(Stored(kLine).Lock(), LOCK_LOCKED);
    // Close All stops at the refusing window with its own switch back.
    frame->SendMessage(WM_COMMAND, ID_WINDOW_CLOSE_ALL, 0);
    // Both windows are still there, so Point was not closed before Line refused.
    EXPECT_EQ(frame->GetClassWindows().size(), 2u);
    EXPECT_EQ(line->GetKeepLock(), 0);
    line->refuse = 0;
}

// Line is opened last and is therefore the current class the command acts on; Point must keep both
// its window and its lock.
TEST_F(ClassWindowTest, CloseAndKeepLockHoldsTheCurrentClassOnly)
{
    ASSERT_NO_FATAL_FAILURE(AddLine());
    ASSERT_NE(Open("Point@1"), nullptr);
    ASSERT_NE(Open("Line@2"), nullptr);
    frame->SendMessage(WM_COMMAND, ID_FILE_CLOSE_KEEP_LOCK, 0);
    EXPECT_EQ(Stored(kLine).Lock(), LOCK_HOLD);
    EXPECT_EQ(Stored(kPoint).Lock(), LOCK_LOCKED);
    ASSERT_EQ(frame->GetClassWindows().size(), 1u);
    EXPECT_EQ(frame->GetClassWindows().front()->GetClassId(), kPoint);
}

// ------------------------------------------------------------ input

// A window on Point with test nodes beside General Information under the
// root: their labels start with letters, digits and signs.
class ClassWindowInput : public ClassWindowTest {
protected:
    // A failed ASSERT in the base set-up returns from that function alone, so its outcome is
    // checked before the frame is used.
    void SetUp() override
    {
        ClassWindowTest::SetUp();
        if (HasFatalFailure())
            return;
        window = Open("Point@1");
        ASSERT_NE(window, nullptr);
        // The root starts closed. Opening it shows General Information, beside which the test
        // nodes are added.
        window->ExpandOneLevel(window->GetRoot());
        for (const char* label : {"~sample", "Second", "1 start", "Zed"}) {
            auto* node = new TTestNode(NODETYPE_MEMBER_FUNCTION, label);
            ASSERT_TRUE(window->GetRoot()->AddChildNode(node));
            node->ShowNode(1, 0);
            // Plain pointers to nodes that are now children of the root; nothing in this fixture
            // deletes them.
            nodes.push_back(node);
        }
        dialogs = std::make_unique<TScriptedPropertyDialogs>(frame->GetServices());
        // The tree learns its size from the layout of the shown window.
        AfxSubWindowOf(window)->resize(400, 300);
        QCoreApplication::processEvents();
        CRect client;
        window->TreeWindow()->GetClientRect(&client);
        // Right clicks are aimed at calculated rows. If the middle of Zed's row lay below the
        // client area, those tests would click outside the tree.
        ASSERT_GT(client.Height(), RowPoint(nodes.back()).y);
    }
    // The scripted dialogs give the frame's services their maker back while
    // the frame still stands.
    void TearDown() override
    {
        dialogs.reset();
        ClassWindowTest::TearDown();
    }
    // Searches the root's direct children and returns null for an unknown label, so callers must
    // pass one that exists.
    TAbsClassProperty* Node(const std::string& label)
    {
        for (TAbsClassProperty* child : window->GetRoot()->Children())
            if (label == child->GetText().c_str())
                return child;
        return nullptr;
    }
    std::string Focus() { return window->GetFocusedNode()->GetText().c_str(); }
    // Sent and not posted, so the focus can be read right after the call.
    void Type(char character) { window->SendMessage(WM_CHAR, static_cast<WPARAM>(character), 0); }
    // The middle of a node's row in the tree's client area.
    CPoint RowPoint(TAbsClassProperty* node)
    {
        // Row index times row height, plus half a height: with rows 20 high, index 3 gives 3 * 20
        // + 10 = 70. No scroll offset is added, so the result holds while the first row is at the
        // top.
        CNodeCtrl* tree = window->GetNodeCtrl();
        const int height = tree->GetItemNodeHeight();
        return CPoint{40, tree->GetNodeIndex(node->GetTreeItem()) * height + height / 2};
    }
    // Packs a point as mouse messages carry it, x in the low word and y in the high word: (40, 70)
    // becomes 70 * 65536 + 40 = 4587560. Masking x keeps a negative value from spilling into y.
    static LPARAM PointParam(CPoint point) { return static_cast<LPARAM>((point.x & 0xFFFF) | (point.y << 16)); }
    // The flags tell which buttons and keys are down, so the press includes the right button and
    // the release does not. Modifiers such as MK_SHIFT go with both.
    void RightClick(CPoint point, WPARAM keys)
    {
        window->SendMessage(WM_RBUTTONDOWN, keys | MK_RBUTTON, PointParam(point));
        window->SendMessage(WM_RBUTTONUP, keys, PointParam(point));
    }

    TMenuRecordingWindow* window = nullptr;
    std::vector<TTestNode*> nodes;
    std::unique_ptr<TScriptedPropertyDialogs> dialogs;
};

TEST_F(ClassWindowInput, TypeAheadSelectsTheNextSiblingWhoseLabelStartsWithTheCharacter)
{
    struct Case {
        const char* from;
        char typed;
        const char* selected;
    } cases[] = {
        {"Zed", 'g', "General Information"},                  // lower-cased labels
        {"Zed", 'G', "General Information"},                  // the typed letter lower-cased
        {"Zed", '1', "1 start"},                              // a digit keeps the label's digits
        {"Zed", '~', "~sample"},                              // so does a sign
        {"Zed", 'q', "Zed"},                                  // no match: nothing changes
        {"Zed", 'z', "Zed"},                                  // only the focused node itself
        {"General Information", 'd', "General Information"},  // children are not siblings
    };
    // Each case selects its starting node again, so the cases do not depend on one another.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " + " + c.typed);
        Node(c.from)->SelectNode();
        Type(c.typed);
        EXPECT_EQ(Focus(), c.selected);
    }
}

TEST_F(ClassWindowInput, TypeAheadIsIgnoredWhileANodeIsDragged)
{
    Node("Zed")->SelectNode();
    ASSERT_EQ(window->BeginDrag(Node("Second")), 1);
    // Read after the drag has begun, in case beginning it moved the focus.
    const std::string dragging = Focus();
    Type('g');
    EXPECT_EQ(Focus(), dragging);
    // Called without a window: the drag state is shared by the class windows, so leaving it set
    // would reach beyond this test.
    TClassTreeWindow::EndDrag();
    Type('g');
    EXPECT_EQ(Focus(), "General Information");
}

TEST_F(ClassWindowInput, ARepeatedLetterMovesToTheNextMatchInRingOrder)
{
    // 's' matches "Second", "~sample" and "1 start" (leading non-letters
    // skipped for a letter); from "Zed" each press takes the next of them
    // after the focus, round the ring.
    std::vector<std::string> expected;
    TAbsClassProperty* zed = Node("Zed");
    // The expected order is read from the tree itself, so the test does not assume where added
    // nodes are placed. The walk starts after Zed, wraps from the last sibling to the first and
    // stops on reaching Zed again.
    for (TAbsClassProperty* sibling = zed->GetNextSibling();; sibling = sibling->GetNextSibling()) {
        if (sibling == nullptr)
            sibling = window->GetRoot()->GetFirstChild();
        if (sibling == zed)
            break;
        std::string text = sibling->GetText().c_str();
        if (text == "Second" || text == "~sample" || text == "1 start")
            expected.push_back(text);
    }
    ASSERT_EQ(expected.size(), 3u);
    // The fourth press has to come back to the first match. If the ring held Second, ~sample, 1
    // start, the expected list would be those three and then Second again.
    expected.push_back(expected.front());
    zed->SelectNode();
    std::vector<std::string> visited;
    for (int i = 0; i < 4; ++i) {
        Type('s');
        visited.push_back(Focus());
    }
    EXPECT_EQ(visited, expected);
}

TEST_F(ClassWindowInput, ARightClickSelectsTheNodeUnderTheMouseAndOpensItsMenuThere)
{
    TAbsClassProperty* second = Node("Second");
    const CPoint at = RowPoint(second);
    RightClick(at, 0);
    ASSERT_EQ(window->shown.size(), 1u);
    EXPECT_EQ(window->shown[0].node, second);
    EXPECT_EQ(Focus(), "Second");
    // The click is given in the tree's client coordinates while the menu opens at a screen
    // position, so the point is converted before comparing.
    CPoint screen = at;
    window->TreeWindow()->ClientToScreen(&screen);
    EXPECT_EQ(window->shown[0].point.x, screen.x);
    EXPECT_EQ(window->shown[0].point.y, screen.y);

    // A right press while the left button is down is not one.
    window->SendMessage(WM_RBUTTONDOWN, MK_LBUTTON | MK_RBUTTON, PointParam(RowPoint(Node("Zed"))));
    window->SendMessage(WM_RBUTTONUP, MK_LBUTTON, PointParam(RowPoint(Node("Zed"))));
    EXPECT_EQ(window->shown.size(), 1u);
    EXPECT_EQ(Focus(), "Second");
}

TEST_F(ClassWindowInput, ModifiedRightClicksRunTheNodesCommandsInsteadOfTheMenu)
{
    auto* node = static_cast<TTestNode*>(Node("Second"));
    node->editable = 1;
    node->defines = {ID_DEFINE_FUNCTION_BODY, ID_DEFINE_DESCRIPTION};
    // One accepting answer for each of the three clicks, so no property dialog can end in a
    // cancel.
    for (int i = 0; i < 3; ++i)
        dialogs->Answer(IDOK);
    RightClick(RowPoint(node), MK_CONTROL);
    EXPECT_EQ(dialogs->opened, std::vector<std::string>{"Second"}) << "Ctrl: Properties";
    RightClick(RowPoint(node), MK_SHIFT);
    RightClick(RowPoint(node), MK_SHIFT | MK_CONTROL);
    // Shift runs the code alias, Ctrl+Shift the description alias; the node
    // maps them to its own define commands.
    EXPECT_EQ(node->definedCommands, (std::vector<int>{ID_DEFINE_FUNCTION_BODY, ID_DEFINE_DESCRIPTION}));
    EXPECT_TRUE(window->shown.empty());
    // The new nodes changed the class: the title carries the mark.
    EXPECT_EQ(window->GetRoot()->GetStatus(), NODE_CHANGED);
    const std::string title = window->GetWindowText();
    // Looks at the end of the title alone, as the text before the mark depends on the class.
    EXPECT_EQ(title.substr(title.size() - 2), " *");
    EXPECT_TRUE(window->IsDirty());
}

TEST_F(ClassWindowInput, TheMenuKeyAndCtrlIOpenTheFocusedNodesMenuCtrlShiftITheRoots)
{
    Node("Zed")->SelectNode();
    // Windows marks a context menu request from the keyboard with the position (-1, -1), that is,
    // all 32 low bits set. No mouse position is usable then, and the menu must open inside the
    // tree.
    window->SendMessage(WM_CONTEXTMENU, 0, PointParam(CPoint{-1, -1}) | 0xFFFFFFFF);
    EXPECT_TRUE(window->shown.empty()) << "the menu key posts the command";
    QCoreApplication::sendPostedEvents();
    ASSERT_EQ(window->shown.size(), 1u);
    EXPECT_EQ(window->shown[0].node, Node("Zed"));
    CRect tree;
    window->TreeWindow()->GetWindowRect(&tree);
    EXPECT_TRUE(tree.PtInRect(window->shown[0].point)) << window->shown[0].point.x << "," << window->shown[0].point.y;

    // These commands are sent directly, so their requests are recorded without running the queue.
    // The second one also moves the focus to the root.
    window->SendMessage(WM_COMMAND, ID_TREE_INSPECTOR_MENU, 0);
    window->SendMessage(WM_COMMAND, ID_TREE_ROOT_INSPECTOR_MENU, 0);
    ASSERT_EQ(window->shown.size(), 3u);
    EXPECT_EQ(window->shown[1].node, Node("Zed"));
    EXPECT_EQ(window->shown[2].node, window->GetRoot());
    EXPECT_EQ(window->GetFocusedNode(), window->GetRoot());
}

TEST_F(ClassWindowInput, DoubleClicksAndTheExpanderButtonToggleANode)
{
    TAbsClassProperty* general = Node("General Information");
    ASSERT_NE(general, nullptr);
    const std::size_t closed = Rows(window).size();
    // The notification is filled in by hand and sent as the tree control would send it, so the
    // window's handling is tested without simulating real clicks.
    SelectNotifTag notif;
    notif.node = general->GetTreeItem();
    window->SendMessage(NDN_DOUBLECLICK, 0, reinterpret_cast<LPARAM>(&notif));
    EXPECT_TRUE(general->IsOpen());
    EXPECT_GT(Rows(window).size(), closed);
    // A plain click leaves it; the expander button closes it.
    window->SendMessage(NDN_SINGLECLICK, 0, reinterpret_cast<LPARAM>(&notif));
    EXPECT_TRUE(general->IsOpen());
    notif.flags = NOTIF_PUSHBUTTON;
    window->SendMessage(NDN_SINGLECLICK, 0, reinterpret_cast<LPARAM>(&notif));
    EXPECT_FALSE(general->IsOpen());
    // Closing the node must hide exactly the rows that opening it had added.
    EXPECT_EQ(Rows(window).size(), closed);
    // Space from the keyboard opens it again.
    notif.flags = NOTIF_KEYBOARD;
    notif.key = VK_SPACE;
    window->SendMessage(NDN_SINGLECLICK, 0, reinterpret_cast<LPARAM>(&notif));
    EXPECT_TRUE(general->IsOpen());
}

// The real inspector menu: built from the node's resources, its chosen
// command comes back to the window and runs on the node.
TEST_F(ClassWindowTest, TheInspectorMenusChosenCommandRunsOnTheFocusedNode)
{
    TMenuRecordingWindow* window = Open("Point@1");
    ASSERT_NE(window, nullptr);
    // Switches this window to the real menu, which the chooser below answers.
    window->record = 0;
    window->ExpandOneLevel(window->GetRoot());
    auto* node = new TTestNode(NODETYPE_MEMBER_FUNCTION, "Second");
    node->editable = 1;
    ASSERT_TRUE(window->GetRoot()->AddChildNode(node));
    node->ShowNode(1, 0);
    node->SelectNode();
    TScriptedPropertyDialogs dialogs(frame->GetServices());
    dialogs.Answer(IDOK);

    // The label is looked up from the command's id, so the test follows the interface strings. If
    // the string is missing, "?" is searched for instead and the find below fails.
    const std::string properties =
        sys.System().UIStringOr(static_cast<int>(ID_TREE_PROPERTIES) + kCommandLabelOffset, "?").c_str();
    std::vector<std::string> entries;
    // Must exist before the command is sent, since the menu is shown during that call.
    TMenuChooser chooser(properties, entries);
    window->SendMessage(WM_COMMAND, ID_TREE_INSPECTOR_MENU, 0);
    // The menu closes itself through a posted message.
    QCoreApplication::sendPostedEvents();
    EXPECT_FALSE(TInspectorMenu::IsActive());
    EXPECT_NE(std::find(entries.begin(), entries.end(), properties), entries.end())
        << ::testing::PrintToString(entries);
    EXPECT_EQ(dialogs.opened, std::vector<std::string>{"Second"});
}

// A member function of the sample class in its real window: the plain
// inspector menu holds the node's commands only; with the advanced option
// it adds the access and function-type choice lists and the flags. Toggling
// Const there, or choosing an access, changes the function's record, marks
// the node changed and the window's title with " *", and stores nothing
// until the class is saved.
TEST_F(ClassWindowTest, TheAdvancedInspectorMenuOfAFunctionChangesItsFlags)
{
    TMenuRecordingWindow* window = Open("Point@1");
    ASSERT_NE(window, nullptr);
    window->record = 0;
    window->ExpandBranch(window->GetRoot(), 1);
    // Held in a std::function because the lambda calls itself and needs a named type for that. It
    // searches depth first and returns the first member function called "Offset", or null.
    std::function<TFunctionBasePropNode*(TAbsClassProperty*)> find =
        [&](TAbsClassProperty* from) -> TFunctionBasePropNode* {
        // Children are created on demand, so an unfilled node is filled before they are visited;
        // otherwise the search could pass over a function below it.
        if (!from->IsFilled())
            from->FillChildren(0);
        for (TAbsClassProperty* child : from->Children()) {
            auto* function = dynamic_cast<TFunctionBasePropNode*>(child);
            if (function != nullptr && child->GetTypeId() == NODETYPE_MEMBER_FUNCTION &&
                std::string(function->GetMemberRecord(0)->szName) == "Offset")
                return function;
            if (TFunctionBasePropNode* found = find(child))
                return found;
        }
        return nullptr;
    };
    TFunctionBasePropNode* offset = find(window->GetRoot());
    ASSERT_NE(offset, nullptr);
    // A reference to the node's own record, so the changes made by the menu commands can be seen
    // through it.
    TMemberRecord& record = *offset->GetMemberRecord(0);
    // A static member function cannot be const in C++, so the Const toggle needs one that is not
    // static.
    ASSERT_FALSE(record.IsStatic());
    const int wasConst = record.Const();
    const std::string title = window->GetWindowText();
    ASSERT_NE(title.substr(title.size() - 2), " *");
    offset->SelectNode();
    ASSERT_EQ(window->GetFocusedNode(), offset);
    const std::vector<std::string> extras = {
        "Private", "Protected", "Public", "Normal", "Virtual", "Pure virtual", "Static", "Inline", "Const"};
    // Returns the extras found, in the order of the extras list. Equality with that list then
    // means that none is missing, whatever the order in the menu.
    auto shownExtras = [&](const std::vector<std::string>& entries) {
        std::vector<std::string> shown;
        for (const std::string& extra : extras)
            if (std::find(entries.begin(), entries.end(), extra) != entries.end())
                shown.push_back(extra);
        return shown;
    };
    // The cases build on each other: the first changes nothing, the second toggles Const and the
    // third sets the access on the function already changed. Their order must be kept.
    const struct {
        int advanced;
        const char* choice;
    } cases[] = {{0, "Const"}, {1, "Const"}, {1, "Protected"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.advanced) + " " + c.choice);
        frame->GetServices().Options().AdvancedInspectorMenus = c.advanced;
        std::vector<std::string> entries;
        {
            // The inner block runs the queued answer while the chooser is alive and removes its
            // filter before the next case makes another.
            TMenuChooser chooser(c.choice, entries);
            window->SendMessage(WM_COMMAND, ID_TREE_INSPECTOR_MENU, 0);
            QCoreApplication::sendPostedEvents();
        }
        EXPECT_FALSE(TInspectorMenu::IsActive());
        EXPECT_EQ(shownExtras(entries), c.advanced ? extras : std::vector<std::string>{})
            << ::testing::PrintToString(entries);
        if (!c.advanced) {
            // Nothing to choose: the function is as it was.
            EXPECT_EQ(record.Const(), wasConst);
            EXPECT_EQ(offset->GetOwnStatus(), NODE_UNCHANGED);
            continue;
        }
        if (std::string(c.choice) == "Const")
            EXPECT_EQ(record.Const(), wasConst ? 0 : 1);
        else
            EXPECT_EQ(record.Access(), ACCESS_PROTECTED);
        EXPECT_EQ(offset->GetOwnStatus(), NODE_CHANGED);
        const std::string marked = window->GetWindowText();
        // Also holds after the second change, so the mark is added once and not per change.
        EXPECT_EQ(marked, title + " *");
        EXPECT_TRUE(window->IsDirty());
    }
    // The repository keeps the function as it was until the class is saved.
    TZorvaneDatabaseTable* members = db->GetMemberTable();
    // The row is found by the class id and the member's own id. The stored record is a different
    // object from the node's, which is how the two can differ here.
    ASSERT_TRUE(members->Seek(kPoint, record.iid) && members->GetRecord()) << EspFailure(*members);
    EXPECT_EQ(db->GetMemberRecord()->Const(), wasConst);
    ASSERT_TRUE(window->Save()) << EspFailure(*window->GetRoot());
    // The database's member record still holds the values read before the save, so the row is read
    // again.
    ASSERT_TRUE(members->Seek(kPoint, record.iid) && members->GetRecord()) << EspFailure(*members);
    EXPECT_EQ(db->GetMemberRecord()->Const(), wasConst ? 0 : 1);
    EXPECT_EQ(db->GetMemberRecord()->Access(), ACCESS_PROTECTED);
}

}  // namespace
