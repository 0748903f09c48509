// The class composer's text windows in this process, offscreen, over a real
// SQLite repository holding the sample class Point: a text goes through the
// editor kit's buffer and back whole; typing marks the node and the window
// changed and undoing everything marks them clean; the kit's Save stores in
// the repository and makes no file; what the save key stores for each kind
// of text; the titles; word completion and the editor commands of the menu.
#include "edit/textwindow.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>

#include <dirent.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "appframe/app/firstrepository.h"
#include "composer/classroot.h"
#include "composer/composerids.h"
#include "composer/textnodes.h"
#include "daorepo/daodatabase.h"
#include "edit/classwindow.h"
#include "edit/composerapp.h"
#include "edit/editorframe.h"
#include "editkit/kit.h"
#include "editkit/kitwindow.h"
#include "editkit/qt/kitwindowqt.h"
#include "kernel/dbalias.h"
#include "kernel/status.h"
#include "kernel/system.h"
#include "model/database.h"
#include "platform/uiids.h"
#include "platform/window.h"
#include "support/kernel/esp_failure.h"
#include "support/kernel/system_fixture.h"
#include "support/model/dx_import.h"
#include "support/qt/ui_assets.h"
#include "ui/msgbox.h"
#include "ui/qt/wndqt.h"

namespace {

// A class with two bases and a function with parameters, besides Point.
constexpr const char* kShapeDx = R"(+DXLevel:2
+Class:"Shape",Replace,Create
+Name:"Shape"
+ClassType:Class
+BuildTag:""
+Modifier:""
+HeaderFile:"shape.h"
+SourceFile:"shape.cpp"
+Keywords:""
+Owner:""
+BaseClass:"_Boxed",Public
+BaseClass:"Drawable",Public
+Data:0
+BuildTag:""
+Name:"int _Bsides"
+Access:Private
+Static:No
+Comment:""
+Description
 How many sides.
+EndData
+Data:0
+BuildTag:""
+Name:"int s_count"
+Access:Private
+Static:Yes
+Comment:""
+StaticInitializer
 0
+EndData
+Function:0
+BuildTag:""
+Access:Public
+Inline:No
+Declare:Yes
+Define:Yes
+FnType:Normal
+ReturnType:"void"
+CallType:""
+Name:"Move"
+Const:No
+Parm:"int dx",""
+Parm:"int dy",""
+Code
 _Bsides = dx + dy;
+EndFunction
+EndClass
)";

// What an update handler set.
class TStateUI : public CCmdUI {
public:
    explicit TStateUI(UINT id) : CCmdUI(id) {}
    void Enable(BOOL on) override { enabled = on; }
    void SetCheck(int value) override { check = value; }
    void SetText(const char* value) override { text = value; }
    // The start value -1 is neither FALSE nor an unchecked 0, so a check for "disabled" or "not
    // checked" fails as well when no handler set anything.
    BOOL enabled = -1;
    int check = -1;
    std::string text;
};

// Writes down the entries of the next pop-up menu shown, and closes it.
class TMenuRecorder : public QObject {
public:
    // Installed on the application, so it sees the events of any menu without knowing which widget
    // will open it. It works for as long as the object lives.
    TMenuRecorder() { qApp->installEventFilter(this); }
    ~TMenuRecorder() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* menu = qobject_cast<QMenu*>(watched);
        if (menu == nullptr || event->type() != QEvent::Show)
            return false;
        // The Show event arrives while the menu is still opening, so reading and closing it wait
        // for the event loop. The call belongs to the menu and lapses if the menu is destroyed
        // first; the recorder has to live until it has run.
        QMetaObject::invokeMethod(
            menu,
            [this, menu] {
                for (QAction* action : menu->actions())
                    if (!action->isSeparator())
                        entries.push_back(action->text().toStdString());
                // Counted apart from the entries, so that a waiting test can tell an empty menu
                // from none at all.
                ++shown;
                menu->close();
            },
            Qt::QueuedConnection);
        return false;
    }
    std::vector<std::string> entries;
    int shown = 0;
};

// The names in the current directory.
std::set<std::string> Listing()
{
    // Names only, "." and ".." among them, which does no harm because listings are only compared
    // with each other. A new file shows up, a rewritten one does not.
    std::set<std::string> names;
    if (DIR* dir = opendir(".")) {
        while (dirent* entry = readdir(dir))
            names.insert(entry->d_name);
        closedir(dir);
    }
    return names;
}

// Gives each test a repository of its own with the sample classes and one visible frame on it. A
// test usually opens a class, finds a text node in its tree, opens the node's window and drives
// the editor inside. To see what was really stored it closes the class and reads the node again
// through StoredText.
class TextWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sys.Ready()) << sys.Why();
        // The application gets its system before the frame is made and keeps it until the windows
        // are gone in TearDown.
        app.UseSystem(&sys.System());
        ASSERT_TRUE(sys.ActivateAlias("Standard Zorvane Database", sys.At("repo"), "shared"));
        frame = new TEditorFrame(&app);
        ASSERT_TRUE(frame->CreateFrame());
        AfxWidgetOf(frame)->resize(900, 700);
        frame->ShowWindow(SW_SHOW);
        db = frame->GetDatabase(1);
        ASSERT_NE(db, nullptr);
        ESP failure;
        ASSERT_TRUE(ImportSampleClasses(sys.System(), *db, failure)) << EspFailure(failure);
        sys.Dialog().Clear();
        // A question no test expects is answered No and written down.
        previousScript = SetMessageBoxScript([this](const char* text, const char*, UINT) {
            asked.emplace_back(text);
            return IDNO;
        });
    }
    void TearDown() override
    {
        SetMessageBoxScript(previousScript);
        // A question left in the list fails the test even if all its own checks passed. The
        // message is only evaluated on failure, so front() is not called on an empty list.
        EXPECT_TRUE(asked.empty()) << asked.front();
        // TearDown also runs when SetUp stopped at a failed assertion, so the frame or its widget
        // may not exist yet.
        if (frame != nullptr && AfxWidgetOf(frame) != nullptr)
            delete AfxWidgetOf(frame);
        QCoreApplication::processEvents();
        // processEvents does not carry out deferred deletions, so they are sent by hand. This has
        // to come before the application loses its system, since the windows may still use it
        // while they go.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        app.UseSystem(nullptr);
    }

    // A failure here does not end the test, so callers check for null themselves. A leading '-' in
    // the reference opens the class read-only.
    TClassTreeWindow* Open(const char* reference)
    {
        TClassTreeWindow* window = frame->OpenClassWindow(reference);
        EXPECT_NE(window, nullptr) << reference;
        return window;
    }
    // The id is read back from the database and not assumed, and the tests build their
    // "Shape@<id>" reference from it. The result is 0 when the class cannot be found.
    ULONG32 ImportShape()
    {
        ESP failure;
        EXPECT_EQ(ImportDxText(sys.System(), *db, kShapeDx, sys.At("shape.dx"), failure), 1) << EspFailure(failure);
        std::vector<ULONG32> ids;
        db->FindClassIdsByName("Shape", ids);
        return ids.empty() ? 0 : ids.front();
    }

    // The first node below `from` of the type whose parent's value starts
    // with `parentValue` (any parent when empty); the branch is read first.
    static TAbsClassProperty* Find(TAbsClassProperty* from, int typeId, const std::string& parentValue = "")
    {
        // Null in, null out, so a failed lookup can be passed on as the starting point of the next
        // one.
        if (from == nullptr)
            return nullptr;
        // Branches are read on demand; without this a node nobody has opened would look as if it
        // had no children.
        if (!from->IsFilled())
            from->FillChildren(0);
        for (TAbsClassProperty* child : from->Children()) {
            // The value compared is that of `from`, the direct parent, and only its beginning
            // counts: "Offset" is enough to pick a function whose value goes on with its
            // parameters.
            if (child->GetTypeId() == typeId &&
                (parentValue.empty() || std::string(from->GetValue().c_str()).rfind(parentValue, 0) == 0))
                return child;
            // Goes all the way down one child before trying the next, so with several matches the
            // first in tree order wins.
            if (TAbsClassProperty* found = Find(child, typeId, parentValue))
                return found;
        }
        return nullptr;
    }
    // A text node of the class; below the first node of `underType` when
    // that is given.
    static TTextPropNode* Text(
        TClassTreeWindow* window, int typeId, const std::string& parentValue = "", int underType = 0)
    {
        TAbsClassProperty* from = window->GetRoot();
        // If there is no such node, `from` becomes null and the result is null too, not a match
        // from elsewhere in the class.
        if (underType != 0)
            from = Find(from, underType);
        return dynamic_cast<TTextPropNode*>(Find(from, typeId, parentValue));
    }
    // Opens the node's text window, as Edit does.
    static TTextPropNodeWindow* Edit(TTextPropNode* node)
    {
        // The result is null when the node is null, when it refuses to edit or when its window is
        // of another type, so one check by the caller covers all three.
        if (node == nullptr || !node->DoEdit())
            return nullptr;
        QCoreApplication::processEvents();
        return dynamic_cast<TTextPropNodeWindow*>(node->GetWindow());
    }
    static TKitEditor* Editor(TTextPropNodeWindow* window) { return KitEditorOf(window->GetKitWindow()); }
    // Opens Point and the text window of its Offset's body, made the active
    // window when `activate` is set; null when either could not be opened.
    TTextPropNodeWindow* OffsetBody(TClassTreeWindow*& point, bool activate = false)
    {
        // `point` is set even when the body window fails to open. The caller needs it later to
        // close the whole class.
        point = Open("Point@1");
        TTextPropNodeWindow* window = point != nullptr ? Edit(Text(point, NODETYPE_FUNCTION_BODY, "Offset")) : nullptr;
        if (window != nullptr && activate) {
            window->ActivateWindow();
            QCoreApplication::processEvents();
        }
        return window;
    }
    std::string StatusText() { return frame->GetStatusBar().GetPaneText(0); }
    // The kit's Save in the window's buffer, as Ctrl+S runs it.
    static int KitSave(TTextPropNodeWindow* window)
    {
        // The kit runs its functions on the current buffer, so the window is made current first.
        // The result tells that Save ran, not that the text was stored: the read-only class below
        // gets 1 as well.
        TEditKit::Instance().SetCurrent(window->GetKitWindow());
        return TEditKit::Instance().LibFunctionExec("Save");
    }
    // The stored text of a node, read by a class window opened afresh.
    std::string StoredText(const char* reference, int typeId, const std::string& parentValue, int underType = 0)
    {
        // Tests close their own class window before they call this, so the text comes from the
        // repository and not from a node still being edited.
        TClassTreeWindow* window = Open(reference);
        if (window == nullptr)
            return "<no window>";
        TTextPropNode* node = Text(window, typeId, parentValue, underType);
        std::string text;
        if (TTextBlock* block = node != nullptr ? node->GetTextBlock() : nullptr) {
            std::istream& in = block->GetInputStream();
            // Each line gets its line break back, so a text whose last line had none still comes
            // out ending in one. A node without a text block gives an empty string.
            for (std::string line; std::getline(in, line);)
                text += line + "\n";
        }
        // Closed again so that the next call also starts from a newly opened class.
        window->SendMessage(WM_CLOSE);
        QCoreApplication::processEvents();
        return text;
    }

    // Members are destroyed in reverse order: the application goes first, then the assets, and the
    // system last.
    TSystemFixture sys{"zrvn-textwindow"};
    TUiAssetsModule assets;
    TClassComposerApp app;
    TEditorFrame* frame = nullptr;
    TZorvaneDatabase* db = nullptr;
    TMessageBoxScript previousScript;
    std::vector<std::string> asked;
};

TEST_F(TextWindowTest, ALongTextGoesThroughTheBufferAndTheRepositoryWhole)
{
    TClassTreeWindow* point = nullptr;
    TTextPropNodeWindow* window = OffsetBody(point);
    ASSERT_NE(window, nullptr);
    // One line of 40000 characters follows more than 16384 bytes of short ones, so both the length
    // of the text and that of a single line are put to the test.
    const std::string longLine(40000, 'x');
    std::string typed, expected;
    while (typed.size() <= 0x4000) {
        // What changes on the way is kept apart from what must survive: blanks and tabs at line
        // ends go, while indentation, the empty line in the middle and the non-ASCII characters
        // stay.
        typed += "\tif (ready)   \n\t\treturn \"é ü 漢字\";\t\n\n  indented\n";
        expected += "\tif (ready)\n\t\treturn \"é ü 漢字\";\n\n  indented\n";
    }
    // Empty and blank lines at the end of the text are dropped, leaving a single line break after
    // the long line.
    typed += longLine + "\n\n\n  \n";
    expected += longLine + "\n";
    window->GetKitWindow()->SetText(typed);
    EXPECT_EQ(window->GetNode()->GetOwnStatus(), NODE_CHANGED);

    // Taken just before saving, so that any file made by Save in the current directory would show
    // as a difference.
    const std::set<std::string> before = Listing();
    EXPECT_EQ(KitSave(window), 1);
    EXPECT_EQ(Listing(), before);
    EXPECT_EQ(window->GetNode()->GetOwnStatus(), NODE_UNCHANGED);
    EXPECT_FALSE(window->IsDirty());
    point->SendMessage(WM_CLOSE);
    QCoreApplication::processEvents();
    EXPECT_EQ(StoredText("Point@1", NODETYPE_FUNCTION_BODY, "Offset"), expected);
}

TEST_F(TextWindowTest, TypingMarksTheNodeChangedAndUndoingEverythingMarksItClean)
{
    TClassTreeWindow* point = nullptr;
    TTextPropNodeWindow* window = OffsetBody(point);
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->GetNode()->GetOwnStatus(), NODE_UNCHANGED);
    // Read before typing. The mark is expected as this very title plus " *", and undoing must
    // bring the title back unchanged.
    const std::string title = window->GetWindowText().c_str();
    TKitEditor* editor = Editor(window);
    editor->setFocus();
    QTest::keyClicks(editor, "abc");
    QCoreApplication::processEvents();
    EXPECT_EQ(window->GetNode()->GetOwnStatus(), NODE_CHANGED);
    EXPECT_EQ(std::string(window->GetWindowText().c_str()), title + " *");
    // The change of one text reaches the class window as well, which therefore knows that it has
    // something to save.
    EXPECT_TRUE(point->IsDirty());
    // How many characters one Undo takes back is left open, so it repeats until the buffer counts
    // as unmodified. The limit of 10 ends the loop if that does not happen.
    for (int i = 0; i < 10 && window->GetKitWindow()->IsModified(); ++i)
        TEditKit::Instance().LibFunctionExec("Undo");
    EXPECT_EQ(window->GetNode()->GetOwnStatus(), NODE_UNCHANGED);
    EXPECT_EQ(std::string(window->GetWindowText().c_str()), title);
    EXPECT_FALSE(point->IsDirty());
}

TEST_F(TextWindowTest, CtrlSStoresTheTextInTheRepositoryAndMakesNoFile)
{
    TClassTreeWindow* point = nullptr;
    TTextPropNodeWindow* window = OffsetBody(point);
    ASSERT_NE(window, nullptr);
    TKitEditor* editor = Editor(window);
    editor->setFocus();
    // Sent as key presses to the focused editor, so the text and the save below take the route of
    // a user's typing and not that of KitSave.
    QTest::keyClicks(editor, "// moved");
    QTest::keyClick(editor, Qt::Key_Return);
    const std::set<std::string> before = Listing();
    QTest::keyClick(editor, Qt::Key_S, Qt::ControlModifier);
    QCoreApplication::processEvents();
    EXPECT_EQ(Listing(), before);
    EXPECT_EQ(StatusText(), "Stored the Function Body.");
    EXPECT_EQ(window->GetNode()->GetOwnStatus(), NODE_UNCHANGED);
    point->SendMessage(WM_CLOSE);
    QCoreApplication::processEvents();
    // The typed line stands before the two old ones, because the caret of a newly opened window is
    // at the start of the text.
    EXPECT_EQ(StoredText("Point@1", NODETYPE_FUNCTION_BODY, "Offset"), "// moved\nm_x += dx;\nm_y += dy;\n");
}

TEST_F(TextWindowTest, WhatTheSaveKeyStoresForEachKindOfText)
{
    // Imported first, because the id it gets is part of the references in the table.
    const std::string shape = "Shape@" + std::to_string(ImportShape());
    // The first two kinds are stored on their own. The texts of a data item can only go in
    // together with all Member Data Items, and the status line says so. In the read-only class
    // nothing is stored.
    struct TCase {
        const char* what;
        std::string reference;
        int typeId;
        const char* parent;
        int underType;
        const char* status;
        bool stored;
    } cases[] = {
        {"function body", "Point@1", NODETYPE_FUNCTION_BODY, "Offset", 0, "Stored the Function Body.", true},
        {"class description", "Point@1", NODETYPE_DESCRIPTION, "", NODETYPE_GENERAL_INFORMATION,
            "Stored the Description.", true},
        {"data item description", shape, NODETYPE_DESCRIPTION, "int _Bsides", 0,
            "The Description cannot be stored alone: stored Member Data Items with it.", true},
        {"static initializer", shape, NODETYPE_STATIC_INITIALIZER, "int s_count", 0,
            "The Static Initializer cannot be stored alone: stored Member Data Items with it.", true},
        {"read-only class", "-Point@1", NODETYPE_FUNCTION_BODY, "Offset", 0,
            "The class is open read-only: the Function Body was not stored.", false},
    };
    for (const TCase& c : cases) {
        TClassTreeWindow* window = Open(c.reference.c_str());
        ASSERT_NE(window, nullptr) << c.what;
        TTextPropNodeWindow* text = Edit(Text(window, c.typeId, c.parent, c.underType));
        ASSERT_NE(text, nullptr) << c.what;
        // Read from the window for each row, because the rows share one repository: the read-only
        // row finds the text that the first row stored in Offset.
        const std::string old = text->GetKitWindow()->Text();
        EXPECT_EQ(text->GetKitWindow()->IsReadOnly(), !c.stored) << c.what;
        // Unlocks the buffer of the read-only class too. The text really changes there, so the
        // refusal has to come from the save and not from the editor's lock.
        text->GetKitWindow()->SetBufferReadOnly(false);
        text->GetKitWindow()->SetText("new text of the " + std::string(c.what));
        EXPECT_EQ(KitSave(text), 1) << c.what;
        EXPECT_EQ(StatusText(), c.status) << c.what;
        window->SendMessage(WM_CLOSE);
        QCoreApplication::processEvents();
        // Reads the class back without the '-', so "-Point@1" is checked as "Point@1".
        const std::string writable = c.reference[0] == '-' ? c.reference.substr(1) : c.reference;
        const std::string stored = StoredText(writable.c_str(), c.typeId, c.parent, c.underType);
        // The buffer's text has no final line break while StoredText ends each line with one,
        // hence the added "\n" on both sides.
        EXPECT_EQ(stored, c.stored ? "new text of the " + std::string(c.what) + "\n" : old + "\n") << c.what;
    }
}

TEST_F(TextWindowTest, TitlesNameTheClassTheOwnerAndTheKind)
{
    TClassTreeWindow* point = Open("Point@1");
    ASSERT_NE(point, nullptr);
    struct TCase {
        int typeId;
        const char* parent;
        const char* title;
    } cases[] = {
        {NODETYPE_FUNCTION_BODY, "Offset", "Point::Offset(int dx, int dy)  [Function Body]"},
        {NODETYPE_DESCRIPTION, "", "Point  [Description]"},
    };
    for (const TCase& c : cases) {
        // The description is looked up below the general information, so that the class's own is
        // found and not that of one of its members.
        TTextPropNode* node =
            Text(point, c.typeId, c.parent, c.typeId == NODETYPE_DESCRIPTION ? NODETYPE_GENERAL_INFORMATION : 0);
        ASSERT_NE(node, nullptr) << c.title;
        EXPECT_STREQ(TTextPropNodeWindow::TitleOf(*node).c_str(), c.title);
    }
}

TEST_F(TextWindowTest, CompletionOffersTheClassesNamesAndFollowsActivation)
{
    const ULONG32 shape = ImportShape();
    ASSERT_NE(shape, 0u);
    TClassTreeWindow* window = Open(("Shape@" + std::to_string(shape)).c_str());
    ASSERT_NE(window, nullptr);
    TTextPropNodeWindow* body = Edit(Text(window, NODETYPE_FUNCTION_BODY, "Move"));
    ASSERT_NE(body, nullptr);
    // The order is not alphabetical: the data member comes first, then the base class, then the
    // "_Base" names. The class has two bases, matching the suffixes 0 and 1.
    EXPECT_EQ(
        body->CompletionWords("_B"), (std::vector<std::string>{"_Bsides", "_Boxed", "_Base", "_Base0", "_Base1"}));
    EXPECT_STREQ(TTextPropNodeWindow::TitleOf(*Text(window, NODETYPE_DESCRIPTION, "int _Bsides")).c_str(),
        "Shape::int _Bsides  [Description]");
    // A null prefix asks for all words, which also hold function names, parameters and the class
    // itself.
    const std::vector<std::string> all = body->CompletionWords(nullptr);
    EXPECT_NE(std::find(all.begin(), all.end(), "Move"), all.end());
    EXPECT_NE(std::find(all.begin(), all.end(), "dx"), all.end());
    EXPECT_NE(std::find(all.begin(), all.end(), "Shape"), all.end());

    // Activating a text window registers it as the kit's source of completion words. Activating
    // the class tree takes it off again, so words of a text no longer active are not offered.
    body->ActivateWindow();
    QCoreApplication::processEvents();
    EXPECT_EQ(TEditKit::Instance().HasCompletionProvider(), 1);
    EXPECT_EQ(
        TEditKit::Instance().CompletionCandidates("_Base"), (std::vector<std::string>{"_Base", "_Base0", "_Base1"}));
    window->ActivateFrame(-1);
    QCoreApplication::processEvents();
    EXPECT_EQ(TEditKit::Instance().HasCompletionProvider(), 0);
    EXPECT_FALSE(body->IsRegistered());
}

TEST_F(TextWindowTest, BraceCommandsAndParagraphWrapRunThroughTheBridge)
{
    TClassTreeWindow* point = nullptr;
    TTextPropNodeWindow* window = OffsetBody(point, true);
    ASSERT_NE(window, nullptr);
    TKitEditor* editor = Editor(window);
    window->GetKitWindow()->SetText("f(a[1])");
    TEditKit::Instance().SetCurrent(window->GetKitWindow());
    for (UINT id : {ID_KIT_MARK_BRACE, ID_KIT_JUMP_TO_BRACE, ID_KIT_PEEK_AT_BRACE, ID_KIT_WRAP_PARAGRAPH})
        EXPECT_EQ(TTextPropNodeWindow::ApiCommandKnown(id), 1) << id;
    // The wrap command is the last id of the known range; the one after it must be turned down.
    EXPECT_EQ(TTextPropNodeWindow::ApiCommandKnown(ID_KIT_WRAP_PARAGRAPH + 1), 0);

    // In "f(a[1])" the opening brace is at index 1 and its partner at 6, past the inner pair.
    // Marking selects that partner, jumping puts the caret in front of it.
    editor->setCursorPosition(0, 1);
    window->SendMessage(WM_COMMAND, ID_KIT_MARK_BRACE);
    EXPECT_EQ(editor->selectedText().toStdString(), ")");
    // The caret goes back to the opening brace, because marking has moved the selection to the
    // other end.
    editor->setCursorPosition(0, 1);
    window->SendMessage(WM_COMMAND, ID_KIT_JUMP_TO_BRACE);
    int line = -1, index = -1;
    editor->getCursorPosition(&line, &index);
    EXPECT_EQ(index, 6);

    const std::string words = "// one two three four five six seven eight nine ten eleven twelve thirteen";
    window->GetKitWindow()->SetText(words + "\n\nnext();");
    editor->setCursorPosition(0, 5);
    // With a margin of 24, "// one two three four" has 21 characters and "five" would make it 26,
    // so a new line starts there and repeats the comment sign. The empty line ends the paragraph,
    // which is why next(); stays as it is.
    TEditKit::Instance().SysSetDefault(KIT_DEFAULT_WRAP_MARGIN, 24);
    window->SendMessage(WM_COMMAND, ID_KIT_WRAP_PARAGRAPH);
    // The kit is one shared instance, so the margin is set back for the tests that follow.
    TEditKit::Instance().SysSetDefault(KIT_DEFAULT_WRAP_MARGIN, 0);
    EXPECT_EQ(window->GetKitWindow()->Text(),
        "// one two three four\n// five six seven eight\n// nine ten eleven\n// twelve thirteen\n\nnext();");
}

TEST_F(TextWindowTest, ClosingAModifiedWindowStoresIntoTheNodeAndTheClassSaveWritesIt)
{
    TClassTreeWindow* point = Open("Point@1");
    ASSERT_NE(point, nullptr);
    // The node is kept apart from its window, as it has to be asked for its state after the window
    // has closed.
    TTextPropNode* node = Text(point, NODETYPE_FUNCTION_BODY, "Offset");
    TTextPropNodeWindow* window = Edit(node);
    ASSERT_NE(window, nullptr);
    window->GetKitWindow()->SetText("return;   \n\n");
    // Closing hands the text over without a question; one would be written down and fail the test
    // in TearDown. The node lets go of the window but stays changed, since nothing has reached the
    // repository yet.
    window->SendMessage(WM_CLOSE);
    QCoreApplication::processEvents();
    EXPECT_EQ(node->GetWindow(), nullptr);
    EXPECT_TRUE(point->GetTextWindows().empty());
    EXPECT_EQ(node->GetOwnStatus(), NODE_CHANGED);
    // This save writes the text, with its trailing blanks and empty lines gone.
    ASSERT_EQ(point->Save(), 1);
    point->SendMessage(WM_CLOSE);
    QCoreApplication::processEvents();
    EXPECT_EQ(StoredText("Point@1", NODETYPE_FUNCTION_BODY, "Offset"), "return;\n");
}

TEST_F(TextWindowTest, AMacroOtherThanSmartInsertIsRefusedWithItsText)
{
    TClassTreeWindow* point = nullptr;
    TTextPropNodeWindow* window = OffsetBody(point, true);
    ASSERT_NE(window, nullptr);
    // The kit reports the macro as handled although it is refused; the refusal shows only in the
    // message, which the fixture writes down.
    EXPECT_TRUE(TEditKit::Instance().ExecHostMacro("smartinsert:x"));
    EXPECT_EQ(asked, std::vector<std::string>{"Bad parameter for ZcwExecMacro():  smartinsert:x"});
    // The message was expected. Left in the list it would fail the test in TearDown.
    asked.clear();
}

TEST_F(TextWindowTest, TheSmartInsertMenuOffersTheFunctionsNamesAndInsertsAtTheCaret)
{
    const ULONG32 shape = ImportShape();
    TClassTreeWindow* window = Open(("Shape@" + std::to_string(shape)).c_str());
    ASSERT_NE(window, nullptr);
    TTextPropNodeWindow* body = Edit(Text(window, NODETYPE_FUNCTION_BODY, "Move"));
    ASSERT_NE(body, nullptr);
    // Builds the menu without showing it, so its items can be read without a pop-up waiting for
    // input.
    body->BuildSmartInsertMenu();
    const TSmartInsertMenu& menu = body->GetSmartInsertMenu();
    std::vector<std::string> texts;
    for (int i = 0; i < menu.Count(); ++i)
        texts.push_back(*menu.TextOf(ID_SMART_INSERT_FIRST + static_cast<std::uint32_t>(i)));
    // Shape has no namespace and so no such item. "int @" among the useful types puts the caret
    // behind the type and a blank, and "Shape" at the end is the open class.
    EXPECT_EQ(texts, (std::vector<std::string>{"dx", "dy", "dx, dy", "Move", "Shape::Move", "void", "Move(dx, dy)",
                         "_Inherited::Move(dx, dy)", "_Boxed", "Drawable", "int @", "Shape"}));
    // Emptied first, so that the inserted text is all there is. Item 6, counted from 0, is the
    // default call "Move(dx, dy)".
    body->GetKitWindow()->SetText("");
    body->InsertSmartText(ID_SMART_INSERT_FIRST + 6);
    EXPECT_EQ(body->GetKitWindow()->Text(), "Move(dx, dy)");
}

// Next and Previous in Class over Point's tree window and three text
// windows: each row is a command (or a click that activates a window) and
// the window it leaves active, "tree" for the class tree window.
TEST_F(TextWindowTest, NextAndPreviousInClassWalkTheTreeAndTheTextWindows)
{
    TClassTreeWindow* point = Open("Point@1");
    ASSERT_NE(point, nullptr);
    frame->SendMessage(WM_COMMAND, ID_WINDOW_NEXT_IN_CLASS, 0);
    QCoreApplication::processEvents();
    EXPECT_TRUE(point->IsActive()) << "without text windows nothing moves";

    // Opened in this order, so the class description is the most recently used.
    TTextPropNodeWindow* offset = Edit(Text(point, NODETYPE_FUNCTION_BODY, "Offset"));
    TTextPropNodeWindow* x = Edit(Text(point, NODETYPE_FUNCTION_BODY, "X"));
    TTextPropNodeWindow* about = Edit(Text(point, NODETYPE_DESCRIPTION, "", NODETYPE_GENERAL_INFORMATION));
    ASSERT_NE(offset, nullptr);
    ASSERT_NE(x, nullptr);
    ASSERT_NE(about, nullptr);
    // The class keeps its text windows with the most recently used first, the reverse of the order
    // in which they were opened. The walk below relies on this.
    EXPECT_EQ(point->GetTextWindows(), (std::vector<TTextPropNodeWindow*>{about, x, offset}));
    // Opening the texts left one of them active, and the first row starts from the tree.
    point->ActivateFrame(-1);
    QCoreApplication::processEvents();

    const std::vector<std::pair<std::string, CMDIChildWnd*>> windows{
        {"tree", point}, {"about", about}, {"x", x}, {"offset", offset}};
    // A window that is not in the table comes out as "?", so a wrong one shows as a failed
    // comparison with the name that was expected.
    auto name = [&](CMDIChildWnd* child) {
        for (const auto& [label, window] : windows)
            if (window == child)
                return label;
        return std::string("?");
    };
    auto byName = [&](const std::string& label) {
        for (const auto& [known, window] : windows)
            if (known == label)
                return window;
        // All returns of a lambda must deduce the same type, so the null pointer needs the cast.
        // The labels in the rows are all known, so this is not reached.
        return static_cast<CMDIChildWnd*>(nullptr);
    };
    struct TRow {
        const char* action;  // "next", "prev" or "click <window>"
        const char* active;
    };
    // Each row starts where the one before it ended, so rows cannot be moved or left out alone.
    // Walking does not change the order of use, a click does: after "click offset" it is offset,
    // about, x, and the next three steps visit the windows in that order.
    const TRow rows[] = {
        // Next from the tree: most recently used first, the cycle ends at the tree.
        {"next", "about"},
        {"next", "x"},
        {"next", "offset"},
        {"next", "tree"},
        // Previous from the tree: least recently used first.
        {"prev", "offset"},
        {"prev", "x"},
        {"prev", "about"},
        {"prev", "tree"},
        // Turning back on the first window visited returns to the tree.
        {"next", "about"},
        {"prev", "tree"},
        // Turning back later walks back.
        {"next", "about"},
        {"next", "x"},
        {"next", "offset"},
        {"prev", "x"},
        // A click makes a window the most recently used: Next starts there.
        {"click offset", "offset"},
        {"click tree", "tree"},
        {"next", "offset"},
        {"next", "about"},
        {"next", "x"},
        {"next", "tree"},
        // The commands work from a text window that another walk left.
        {"click x", "x"},
        {"prev", "about"},
        {"prev", "tree"},
    };
    for (const TRow& row : rows) {
        const std::string action = row.action;
        if (action == "next" || action == "prev") {
            const UINT command = action == "next" ? ID_WINDOW_NEXT_IN_CLASS : ID_WINDOW_PREV_IN_CLASS;
            frame->SendMessage(WM_COMMAND, command, 0);
        } else {
            // Cuts off "click ", six characters, and leaves the label.
            byName(action.substr(6))->MDIActivate();
        }
        QCoreApplication::processEvents();
        EXPECT_EQ(name(frame->MDIGetActive()), row.active) << "after " << action;
    }
}

TEST_F(TextWindowTest, UpdateHandlersFollowTheBufferAndNameTheKindOfText)
{
    TClassTreeWindow* point = nullptr;
    TTextPropNodeWindow* window = OffsetBody(point);
    ASSERT_NE(window, nullptr);
    TKitEditor* editor = Editor(window);
    // Sends a fresh recorder through the window's update handlers and returns it, so each check
    // sees the state of that moment and nothing kept from an earlier call.
    const auto state = [&](UINT id) {
        TStateUI ui(id);
        ui.DoUpdate(window, TRUE);
        return ui;
    };
    EXPECT_FALSE(state(ID_KIT_REDO).enabled) << "nothing undone yet";
    EXPECT_FALSE(state(ID_TREE_UNDO_RELOAD).enabled) << "a fresh buffer has nothing to undo";
    // Copy needs a selection, and a newly opened window has none.
    EXPECT_FALSE(state(ID_EDIT_COPY).enabled);
    EXPECT_EQ(state(ID_HELP_ACTIVE_WINDOW).text, "Function Body &Edit Window");

    // Typing makes Undo available but leaves Redo off, as there is something to redo only after an
    // undo.
    editor->setFocus();
    QTest::keyClicks(editor, "xy");
    EXPECT_TRUE(state(ID_TREE_UNDO_RELOAD).enabled);
    EXPECT_FALSE(state(ID_KIT_REDO).enabled);
    editor->undo();
    EXPECT_TRUE(state(ID_KIT_REDO).enabled);

    // Selects the whole text for the commands that work on a selection. Taking the selection away
    // below must switch Cut off again.
    editor->selectAll();
    for (UINT id : {ID_EDIT_CUT, ID_EDIT_COPY, ID_KIT_APPEND, ID_KIT_COMMENT, ID_KIT_COMMENT_BOX})
        EXPECT_TRUE(state(id).enabled) << id;
    editor->selectAll(false);
    EXPECT_FALSE(state(ID_EDIT_CUT).enabled);

    // Word wrap is checked exactly while the buffer's wrap bit is set.
    TEditKit& kit = TEditKit::Instance();
    // Both the kit's functions and its buffer flags refer to the current buffer, so this window
    // has to be it before the checks.
    kit.SetCurrent(window->GetKitWindow());
    EXPECT_EQ(state(ID_KIT_WORD_WRAP).check, 0);
    // The function toggles: the first run sets the bit and the second clears it, which leaves the
    // buffer as it was.
    ASSERT_EQ(kit.LibFunctionExec("WordWrap"), 1);
    EXPECT_NE(kit.BufQSysFlags() & KIT_BUFFER_WORD_WRAP, 0u);
    EXPECT_EQ(state(ID_KIT_WORD_WRAP).check, 1);
    ASSERT_EQ(kit.LibFunctionExec("WordWrap"), 1);
    EXPECT_EQ(kit.BufQSysFlags() & KIT_BUFFER_WORD_WRAP, 0u);
    EXPECT_EQ(state(ID_KIT_WORD_WRAP).check, 0);

    // Paste follows the kit's clipboard or its scrap, as its flags say.
    const std::uint32_t flags = kit.SysQFlags();
    // With the clipboard bit off, Paste depends on the scrap alone, so the system clipboard cannot
    // influence the result: an empty scrap disables it, any text enables it.
    kit.SysSetFlags(flags & ~KIT_SYSTEM_CLIPBOARD);
    kit.ScrapSet("", TKitSelection::Exclusive);
    EXPECT_FALSE(state(ID_EDIT_PASTE).enabled);
    kit.ScrapSet("scrap", TKitSelection::Exclusive);
    EXPECT_TRUE(state(ID_EDIT_PASTE).enabled);
    EXPECT_TRUE(state(ID_KIT_ERASE).enabled);
    // The flags hold for the whole kit and not for this window, so the old ones are put back.
    kit.SysSetFlags(flags);

    TTextPropNodeWindow* description = Edit(Text(point, NODETYPE_DESCRIPTION));
    ASSERT_NE(description, nullptr);
    TStateUI help(ID_HELP_ACTIVE_WINDOW);
    // The same command on another window takes its caption from the kind of text that window
    // holds.
    help.DoUpdate(description, TRUE);
    EXPECT_EQ(help.text, "Description &Edit Window");
}

TEST_F(TextWindowTest, TheMenuKeyWithCtrlOpensTheSmartInsertMenuAndAloneTheEditorsOwn)
{
    TClassTreeWindow* point = nullptr;
    TTextPropNodeWindow* window = OffsetBody(point, true);
    ASSERT_NE(window, nullptr);
    TKitEditor* editor = Editor(window);
    editor->setFocus();
    // Opens the context menu with the given modifiers and returns the captions it showed. The
    // recorder lives only for this call, so each menu is noted separately.
    const auto menuKey = [&](Qt::KeyboardModifiers modifiers) {
        TMenuRecorder recorder;
        // The key press makes the modifiers the application's; the menu
        // then comes as the toolkit sends it for the menu key.
        QTest::keyPress(editor, Qt::Key_Shift, modifiers);
        QContextMenuEvent request(
            QContextMenuEvent::Keyboard, QPoint(3, 3), editor->mapToGlobal(QPoint(3, 3)), modifiers);
        QApplication::sendEvent(editor, &request);
        // The menu closes through a queued call, so events are processed until it has been
        // counted. The limit keeps a menu that does not come from hanging the test; the list is
        // then empty.
        for (int i = 0; i < 1000 && recorder.shown == 0; ++i)
            QCoreApplication::processEvents();
        QTest::keyRelease(editor, Qt::Key_Shift, modifiers);
        return recorder.entries;
    };
    const std::vector<std::string> smart = menuKey(Qt::ControlModifier);
    ASSERT_FALSE(smart.empty()) << "no menu opened";
    // Offset's parameters first, then the submenus of the class's names.
    EXPECT_EQ(smart.front(), "&1)  dx") << ::testing::PrintToString(smart);
    EXPECT_NE(std::find(smart.begin(), smart.end(), "&Function Name"), smart.end()) << ::testing::PrintToString(smart);

    const std::vector<std::string> own = menuKey(Qt::NoModifier);
    ASSERT_FALSE(own.empty()) << "no menu opened";
    // Numbered smart-insert items carry ")  " after their key, as in "&1)  dx". None of them may
    // turn up in the editor's own menu.
    EXPECT_EQ(std::count_if(own.begin(), own.end(),
                  [](const std::string& entry) { return entry.find(")  ") != std::string::npos; }),
        0)
        << ::testing::PrintToString(own);
    EXPECT_NE(std::find_if(own.begin(), own.end(),
                  [](const std::string& entry) { return entry.find("Undo") != std::string::npos; }),
        own.end())
        << ::testing::PrintToString(own);
}

TEST_F(TextWindowTest, CtrlSpaceShowsTheCompletionListForTheWordBeforeTheCaret)
{
    const ULONG32 shape = ImportShape();
    ASSERT_NE(shape, 0u);
    TClassTreeWindow* window = Open(("Shape@" + std::to_string(shape)).c_str());
    ASSERT_NE(window, nullptr);
    TTextPropNodeWindow* body = Edit(Text(window, NODETYPE_FUNCTION_BODY, "Move"));
    ASSERT_NE(body, nullptr);
    // Completion words come from the active text window, so without this the list would have no
    // source.
    body->ActivateWindow();
    QCoreApplication::processEvents();
    // A key code is the modifiers combined with the key. Checked first, so that a missing binding
    // is told apart from a list that does not open.
    EXPECT_EQ(TEditKit::Instance().KeyFunction(TKitKey(Qt::ControlModifier) | Qt::Key_Space), "CompleteWord");
    TKitEditor* editor = Editor(body);
    body->GetKitWindow()->SetText("");
    editor->setFocus();
    // "_Bas" is the beginning of "_Base", "_Base0" and "_Base1", so there is a list to choose
    // from.
    QTest::keyClicks(editor, "_Bas");
    QTest::keyClick(editor, Qt::Key_Space, Qt::ControlModifier);
    QCoreApplication::processEvents();
    EXPECT_TRUE(editor->isListActive());
    // The first candidate is taken with Return.
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    // The chosen word replaces the typed beginning and does not follow it, and Return adds no line
    // break while the list is open.
    EXPECT_EQ(body->GetKitWindow()->Text(), "_Base");
}

// The frame asks whether Paste may run on the focused node while the node
// clipboard is empty (menus and tool bars ask at idle): the answer is no,
// and no failure stays behind for the save key to report.
TEST_F(TextWindowTest, AskingWhetherToPasteLeavesNoFailureForTheSaveKey)
{
    TClassTreeWindow* point = Open("Point@1");
    ASSERT_NE(point, nullptr);
    TTextPropNode* body = Text(point, NODETYPE_FUNCTION_BODY, "Offset");
    ASSERT_NE(body, nullptr);
    // The question is put to the function node, while the text saved later belongs to its child,
    // the body.
    TAbsClassProperty* function = body->GetParent();
    ASSERT_NE(function, nullptr);
    // The node has to be shown and selected first, because the class window answers for the
    // selected node.
    function->ShowNode(1, 0);
    function->SelectNode();
    TStateUI paste(ID_EDIT_PASTE);
    paste.DoUpdate(point, TRUE);
    EXPECT_FALSE(paste.enabled);
    // The refused question must not leave an error on the node.
    EXPECT_FALSE(function->Error()) << EspFailure(*function);

    TTextPropNodeWindow* window = Edit(body);
    ASSERT_NE(window, nullptr);
    window->GetKitWindow()->SetText("return;");
    EXPECT_EQ(KitSave(window), 1);
    // The ordinary message of a stored text, with nothing in it of the earlier question about
    // pasting.
    EXPECT_EQ(StatusText(), "Stored the Function Body.");
}

}  // namespace
