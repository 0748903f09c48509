// The property sheet of a class over a repository on SQLite, driven
// offscreen from inside its loop: what the General, MFC and OWL pages store,
// the class-name rules with their messages, the rename question for file
// names that follow the class name, a read-only class, an OK that changes
// nothing, and the "New..." button of a node that can insert another.
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>

#include <cstring>

#include "support/composer/sheet_fixture.h"

namespace {

class ClassSheet : public TClassSheetTest {};

TEST_F(ClassSheet, CaptionPagesAndNoNewButtonForTheRoot)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    TClassRootPropNodeDialog sheet(root.get());
    std::string caption;
    // Starts with the value the test refuses, so a callback that never ran could not pass for a
    // missing button.
    bool hasApply = true;
    EXPECT_EQ(RunSheet(sheet,
                  [&](TAbsClassPropertyDialog& s) {
                      caption = s.GetWindowText();
                      hasApply = s.GetDlgItem(ID_APPLY_NOW) != nullptr;
                      PressCancel(s);
                  }),
        IDCANCEL);
    EXPECT_EQ(caption, std::string(root->GetTypeName().c_str()));
    EXPECT_FALSE(hasApply);
    EXPECT_EQ(sheet.GetPageCount(), 4);
}

TEST_F(ClassSheet, GeneralPageNormalisesAndStores)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    TClassRootPropNodeDialog sheet(root.get());
    ASSERT_EQ(RunSheet(sheet,
                  [&](TAbsClassPropertyDialog& s) {
                      CDialog& general = Page(s, 0);
                      // Blanks at both ends go and each inner run shrinks to one blank: the typed
                      // text must be stored as "Big Shape".
                      Type(general, 100, "  Big   Shape ");
                      // The namespace loses its outer blank and the colons on both sides, which
                      // leaves "geo".
                      Type(general, 110, " ::geo::");
                      Click(general, 104);
                      PressOK(s);
                  }),
        IDOK);
    EXPECT_STREQ(Record().ClassName().c_str(), "Big Shape");
    EXPECT_STREQ(Record().Namespace().c_str(), "geo");
    EXPECT_EQ(Record().ClassType(), CLASSTYPE_STRUCT);
    EXPECT_TRUE(sheet.Changed());
    // The history receives the normalised text, not the text as typed.
    EXPECT_EQ(History(sys.System(), "_Class"), "Big Shape");
    EXPECT_EQ(History(sys.System(), "_Namespace"), "geo");
    EXPECT_TRUE(boxes.empty());
}

// Each refused name keeps the sheet open on the General page with the
// record as it was; the sheet is then cancelled.
TEST_F(ClassSheet, RefusedNamesKeepThePageOpen)
{
    // Two ways of refusing: a forbidden character brings up a stop box, while a blank name or one
    // that starts with '+' is reported through the message dialog. Each row names just one of
    // them, and that one must appear exactly once.
    const struct {
        const char* typed;
        const char* box;  // the stop box, or null
        int status;       // the message dialog's status, or 0
    } cases[] = {
        {"a@b", "Class names may not contain '@' or ';' characters.", 0},
        {"List;2", "Class names may not contain '@' or ';' characters.", 0},
        {"   ", nullptr, ESP_INVALID_INPUT},
        {"+Shape", nullptr, ESP_INVALID_INPUT},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        ASSERT_NO_FATAL_FAILURE(Open());
        // Both logs are emptied after Open, so that the counts of one below cover this round's
        // refusal alone.
        boxes.clear();
        sys.Dialog().Clear();
        TClassRootPropNodeDialog sheet(root.get());
        bool stayed = false;
        QWidget* focus = nullptr;
        QWidget* name = nullptr;
        EXPECT_EQ(RunSheet(sheet,
                      [&](TAbsClassPropertyDialog& s) {
                          Type(Page(s, 0), 100, c.typed);
                          PressOK(s);
                          // Read between OK and Cancel: a refused OK leaves the sheet running, and
                          // Cancel is then what ends its loop.
                          stayed = s.IsWindowVisible() && s.GetActiveIndex() == 0;
                          focus = AfxWidgetOf(&s)->focusWidget();
                          name = ControlWidget(*s.GetPage(0), 100);
                          PressCancel(s);
                      }),
            IDCANCEL);
        EXPECT_TRUE(stayed);
        // The focus is back on the name.
        EXPECT_TRUE(focus != nullptr && name != nullptr && (focus == name || name->isAncestorOf(focus)));
        EXPECT_STREQ(Record().ClassName().c_str(), "CShape");
        if (c.box != nullptr) {
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].text, c.box);
            // The type also carries other flags, so the icon bits are masked out before the
            // comparison.
            EXPECT_EQ(boxes[0].type & MB_ICONHAND, static_cast<UINT>(MB_ICONHAND));
        } else {
            ASSERT_EQ(sys.Dialog().Count(), 1);
            EXPECT_EQ(sys.Dialog().Last().status, c.status);
        }
        // A refused name must not reach the history either.
        EXPECT_EQ(History(sys.System(), "_Class"), "");
        root.reset();
    }
}

// A stored class whose header file name follows its name asks warning 2006
// before a rename; declining keeps the old name.
TEST_F(ClassSheet, RenameWithFollowingFileNamesAsks)
{
    // Answer 0 declines the rename and 1 accepts it.
    for (int answer : {0, 1}) {
        SCOPED_TRACE(answer);
        ASSERT_NO_FATAL_FAILURE(Open());
        // The star stands for the class name, so renaming the class would rename its header file
        // too; this is what triggers the question.
        Record().HeaderFile("*.h");
        sys.Dialog().Clear();
        sys.Dialog().Answer(answer);
        TClassRootPropNodeDialog sheet(root.get());
        int result = RunSheet(sheet, [&](TAbsClassPropertyDialog& s) {
            Type(Page(s, 0), 100, "CCircle");
            PressOK(s);
            // After a declined question the sheet is still open and needs Cancel to end its loop;
            // after an accepted one it has closed by itself. Hence IDCANCEL for 0 and IDOK for 1.
            if (s.IsWindowVisible())
                PressCancel(s);
        });
        EXPECT_EQ(result, answer ? IDOK : IDCANCEL);
        ASSERT_EQ(sys.Dialog().Count(), 1);
        EXPECT_EQ(sys.Dialog().Last().status, ESP_FILE_NAMES_FOLLOW_CLASS_NAME);
        EXPECT_STREQ(Record().ClassName().c_str(), answer ? "CCircle" : "CShape");
        root.reset();
    }
}

TEST_F(ClassSheet, FunctionGroupDisablesTheModifier)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    TClassRootPropNodeDialog sheet(root.get());
    std::vector<bool> enabled;
    // Three samples are taken: at the start, after the function group is chosen, and after a
    // return to button 103. The middle one joins the two controls with "or", so its false proves
    // that both are disabled; the outer ones use "and", so their true proves that both are
    // enabled.
    RunSheet(sheet, [&](TAbsClassPropertyDialog& s) {
        CDialog& general = Page(s, 0);
        enabled.push_back(Enabled(general, 101) && Enabled(general, 102));
        Click(general, 106);
        enabled.push_back(Enabled(general, 101) || Enabled(general, 102));
        Click(general, 103);
        enabled.push_back(Enabled(general, 101) && Enabled(general, 102));
        PressCancel(s);
    });
    EXPECT_EQ(enabled, (std::vector<bool>{true, false, true}));
}

TEST_F(ClassSheet, MfcAndOwlPagesStoreTheirOptions)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    TClassRootPropNodeDialog sheet(root.get());
    bool argsBefore = true;
    bool argsAfter = false;
    ASSERT_EQ(RunSheet(sheet,
                  [&](TAbsClassPropertyDialog& s) {
                      CDialog& owl = Page(s, 2);
                      // The argument buttons depend on check box 100: they are disabled until it
                      // is set, so it has to be clicked before 103 can be.
                      argsBefore = Enabled(owl, 101);
                      Click(owl, 100);
                      argsAfter = Enabled(owl, 103);
                      Click(owl, 103);
                      PressOK(s);
                  }),
        IDOK);
    EXPECT_FALSE(argsBefore);
    EXPECT_TRUE(argsAfter);
    EXPECT_TRUE(Record().OwlUsesResponseTable());
    // Button 103 lies two places after 101, and 2 is the value stored.
    EXPECT_EQ(Record().OwlResponseArgs(), 2);

    // A second sheet over the same record. It must come after the OWL part, because the response
    // table stored there is what the MFC options are expected to clear at the end.
    TClassRootPropNodeDialog mfcSheet(root.get());
    ASSERT_EQ(RunSheet(mfcSheet,
                  [&](TAbsClassPropertyDialog& s) {
                      CDialog& mfc = Page(s, 1);
                      Click(mfc, 100);
                      Click(mfc, 102);
                      Click(mfc, 106);
                      PressOK(s);
                  }),
        IDOK);
    EXPECT_TRUE(Record().MfcUsesMessageMap());
    EXPECT_TRUE(Record().MfcClassWiz());
    EXPECT_FALSE(Record().MfcUsesStdAfx());
    EXPECT_EQ(Record().MfcType(), MFC_SERIAL);
    // The MFC options clear the response table.
    EXPECT_FALSE(Record().OwlUsesResponseTable());
}

TEST_F(ClassSheet, ReadOnlyClassShowsEverythingAndChangesNothing)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    // Set before the sheet is constructed, so that its pages are built for a class that cannot be
    // changed.
    host->readOnly = 1;
    // A full copy taken before the sheet runs. The byte comparison at the end covers the whole
    // record, so a new field is checked without being named here.
    const TClassRecord before = Record();
    TClassRootPropNodeDialog sheet(root.get());
    std::vector<std::string> enabled;
    ASSERT_EQ(RunSheet(sheet,
                  [&](TAbsClassPropertyDialog& s) {
                      for (int index = 0; index < s.GetPageCount(); ++index) {
                          CDialog& page = Page(s, index);
                          for (int id = 100; id <= 111; ++id)
                              if (Enabled(page, id))
                                  enabled.push_back(std::to_string(index) + ":" + std::to_string(id));
                      }
                      PressOK(s);
                  }),
        IDOK);
    // The streamed message is evaluated only when the expectation fails, and then the vector has a
    // first element; front() is not called on an empty one.
    EXPECT_TRUE(enabled.empty()) << enabled.front();
    EXPECT_EQ(std::memcmp(&before, &Record(), sizeof before), 0);
    EXPECT_FALSE(sheet.Changed());
}

TEST_F(ClassSheet, OkWithoutChangeLeavesTheNodeUnchanged)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    // The starting point of the test: without it the same status at the end would prove nothing.
    ASSERT_EQ(root->GetOwnStatus(), NODE_UNCHANGED);
    // DoEdit makes its own sheet through this maker, so RunSheet is not used and the hook below
    // drives the sheet instead.
    host->services.SetPropertyDialogMaker(
        [](TAbsClassProperty& node) -> TNodePropertyDialog* { return new TClassRootPropNodeDialog(&node); });
    // The hook of a sheet is keyed by its first page's template.
    AfxSetDialogHook(IDD_PAGE_CLASS_GENERAL, [](CDialog& dialog) {
        auto& sheet = static_cast<CPropertySheet&>(dialog);
        // Each page is visited before OK, so that a page which altered a value merely by being
        // shown would be noticed.
        VisitAllPages(sheet);
        PressOK(sheet);
    });
    EXPECT_TRUE(root->DoEdit()) << EspFailure(*root);
    AfxSetDialogHook(IDD_PAGE_CLASS_GENERAL, {});
    EXPECT_EQ(root->GetOwnStatus(), NODE_UNCHANGED);
    EXPECT_STREQ(Record().ClassName().c_str(), "CShape");
}

// A node that can insert another of its kind, over the class record.
class TInsertingNode : public TTestNode {
public:
    // The record is borrowed, not owned, and has to outlive the node.
    explicit TInsertingNode(TClassRecord* record) : TTestNode(NODETYPE_CLASS, "x"), record(record) {}
    // This answer is what gives the sheet its "New..." button, which the root's sheet does not
    // have.
    int CanInsert() override { return 1; }
    TClassRecord* GetClassRecord(int) override { return record; }

private:
    TClassRecord* record;
};

TEST_F(ClassSheet, NewButtonSavesAndAsksForTheNextNode)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    auto* node = new TInsertingNode(&Record());
    ASSERT_TRUE(root->AddChildNode(node));
    node->SetStatus(NODE_NEW);
    // The refused name must come first: its round expects the record to hold "CShape" still, and
    // the accepted round changes that to "CNext".
    for (const char* typed : {"a@b", "CNext"}) {
        SCOPED_TRACE(typed);
        const bool valid = typed[0] != 'a';
        host->window.messages.clear();
        TClassRootPropNodeDialog sheet(node);
        std::string caption;
        std::string applyText;
        bool applyEnabled = false;
        bool stayed = false;
        int result = RunSheet(sheet, [&](TAbsClassPropertyDialog& s) {
            caption = s.GetWindowText();
            applyText = s.GetDlgItem(ID_APPLY_NOW)->GetWindowText();
            applyEnabled = s.GetDlgItem(ID_APPLY_NOW)->IsWindowEnabled();
            Type(Page(s, 0), 100, typed);
            s.PressButton(PSBTN_APPLYNOW);
            // Events are processed until the sheet has closed, for at most 50 passes. With the
            // refused name it stays open, so all 50 are used before it is taken as having stayed.
            for (int i = 0; i < 50 && s.IsWindowVisible(); ++i)
                QCoreApplication::processEvents();
            stayed = s.IsWindowVisible();
            if (stayed)
                PressCancel(s);
        });
        // rfind with position 0 matches only at the very start, so this tests for a prefix.
        EXPECT_EQ(caption.rfind("New ", 0), 0u) << caption;
        EXPECT_EQ(applyText, "New...");
        EXPECT_TRUE(applyEnabled);
        EXPECT_EQ(stayed, !valid);
        EXPECT_EQ(result, valid ? IDOK : IDCANCEL);
        // An accepted "New..." ends with IDOK just as OK does; this flag is what tells the two
        // apart.
        EXPECT_EQ(sheet.IsNewRequested(), valid ? 1 : 0);
        // The command for the next node may arrive only after the sheet has ended, so events are
        // processed until it is there. In the refused round the wait runs out, which gives a wrong
        // command time to show up before none is expected.
        for (int i = 0; i < 50 && host->window.Of(WM_COMMAND).empty(); ++i)
            QCoreApplication::processEvents();
        auto commands = host->window.Of(WM_COMMAND);
        ASSERT_EQ(commands.size(), valid ? 1u : 0u);
        if (valid) {
            // The low word of wParam in WM_COMMAND carries the command id.
            EXPECT_EQ(LOWORD(commands[0].wParam), ID_TREE_INSERT);
        }
        EXPECT_STREQ(Record().ClassName().c_str(), valid ? "CNext" : "CShape");
    }
}

// The class sheet on its MFC page, written to
// build/tests/composer_class_mfc_<platform>.png for a person to look at.
TEST_F(ClassSheet, TheMfcPageIsWrittenForReview)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    TClassRootPropNodeDialog sheet(root.get());
    QImage shot;
    bool mfcChecked = false;
    RunSheet(sheet, [&](TAbsClassPropertyDialog& s) {
        CDialog& mfc = Page(s, 1);
        Click(mfc, 100);
        Click(mfc, 104);
        // Confirms that the MFC page is the one in front, so the picture cannot show another page
        // unnoticed.
        mfcChecked = s.GetActiveIndex() == 1;
        // Lets the clicks be painted before the window is grabbed, which has to happen while the
        // sheet is still open.
        QCoreApplication::processEvents();
        shot = AfxWidgetOf(&s)->window()->grab().toImage();
        PressCancel(s);
    });
    EXPECT_TRUE(mfcChecked);
    ASSERT_FALSE(shot.isNull());
    // The platform name in the file name keeps pictures from different Qt platforms from
    // overwriting each other.
    const QString file = QString(ZRVN_TEST_BIN_DIR) + "/composer_class_mfc_" + QGuiApplication::platformName() + ".png";
    EXPECT_TRUE(shot.save(file)) << file.toStdString();
}

}  // namespace
