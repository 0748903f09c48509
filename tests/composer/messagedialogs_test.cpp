// The initializer-override candidates (from a loaded tree and from the
// repository), the message parameter wizard's rows, pre-filling and result,
// and a picture of the wizard for a person to look at.
#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QWidget>

#include <string>
#include <vector>

#include "composer/messagedialogs.h"
#include "model/itemrecords.h"
#include "support/composer/sheet_fixture.h"

namespace {

// Drives two composer dialogs without a user and checks what they list, show and return. The
// fixture stores linked data rows and points the class record at them, after which Open() loads
// the class tree that the candidate list reads. For a dialog, a test registers a hook under the
// dialog's id (270 for the browser, 280 for the wizard) and calls DoModal. The hook then reads or
// types into the controls and ends the dialog, and its findings are compared once DoModal has
// returned. Hooks capture test locals by reference, so they are cleared right after the run.
class MessageDialogs : public TClassSheetTest {
protected:
    // Bases A and B, members int x and static int y.
    void StoreBasesAndMembers()
    {
        // Fills the table's record buffer and adds it as one row. The buffer is reused from call
        // to call, so _Clear() has to come first or a base's fields could leak into the next row.
        auto add = [&](ULONG32 iid, const char* name, ULONG32 next, bool member, bool isStatic) {
            TDataRecord& row = *db->GetDataRecord();
            row._Clear();
            if (member) {
                row.MemberData();
                static_cast<TMemberDataRecord&>(row).Static(isStatic ? 1 : 0);
            }
            row.cid = kSheetClassId;
            row.iid = iid;
            row.Name(name);
            // The rows form lists through iidNext, with 0 as the end: 10 -> 11 -> 0 for the bases
            // and 20 -> 21 -> 0 for the members.
            row.iidNext = next;
            // A failed ASSERT leaves just this lambda, and the remaining rows are still tried. The
            // test stops because its call is wrapped in ASSERT_NO_FATAL_FAILURE.
            ASSERT_TRUE(db->GetDataTable()->AddRecord()) << EspFailure(*db->GetDataTable());
        };
        add(10, "A", 11, false, false);
        add(11, "B", 0, false, false);
        // The '$' stands directly before the member's name; the candidate list gives "x" for "int
        // $x".
        add(20, "int $x", 21, true, false);
        add(21, "int $y", 0, true, true);
        // These heads must equal the iids of the first rows added above, otherwise the lists
        // cannot be reached from the class.
        ASSERT_NO_FATAL_FAILURE(Store([](TClassRecord& record) {
            record.iidBaseList = 10;
            record.iidMemberDataList = 20;
        }));
    }
    std::vector<std::string> Names(TInitializerOverrideList& list)
    {
        std::vector<std::string> names;
        for (int i = 0; i < list.Argc(); ++i)
            names.emplace_back(list.NameAt(i).c_str());
        return names;
    }
};

TEST_F(MessageDialogs, OverrideCandidatesAreBasesThenNonStaticMembers)
{
    ASSERT_NO_FATAL_FAILURE(StoreBasesAndMembers());
    ASSERT_NO_FATAL_FAILURE(Open());
    // Categories not loaded yet: the repository's lists.
    TInitializerOverrideList fromRepository(root.get(), 1);
    EXPECT_FALSE(fromRepository.Error()) << EspFailure(fromRepository);
    EXPECT_EQ(Names(fromRepository), (std::vector<std::string>{"A", "B", "x"}));
    // An entry is the name, a tab and the iid under which the row was stored; NameAt gives the
    // part before the tab.
    EXPECT_STREQ(fromRepository[0], "A\t10");

    // Loaded categories are read as the tree holds them, edits included.
    TAbsClassProperty* bases = Child(root.get(), NODETYPE_BASE_CLASSES);
    TAbsClassProperty* members = Child(root.get(), NODETYPE_MEMBER_DATA_ITEMS);
    ASSERT_NE(bases, nullptr);
    ASSERT_NE(members, nullptr);
    // Both categories are filled before the next list is built, so that it reads the tree and not
    // the repository.
    bases->FillChildren(0);
    members->FillChildren(0);
    ASSERT_EQ(bases->Children().size(), 2u);
    // The new name is set in the tree's record and not stored, so "B2" in a list proves that it
    // came from the tree.
    bases->Children()[1]->GetDataRecord(0)->Name("B2");
    // This list starts from a member node instead of the root and must still find the bases of the
    // class.
    TInitializerOverrideList fromTree(members->Children()[0], 1);
    EXPECT_EQ(Names(fromTree), (std::vector<std::string>{"A", "B2", "x"}));

    // The browser lists them.
    TInitializerOverrideBrowser browser(nullptr, root.get(), 0);
    std::vector<std::string> rows;
    AfxSetDialogHook(270, [&](CDialog&) {
        for (int i = 0; i < browser.GetList().GetItemCount(); ++i)
            rows.push_back(browser.GetList().GetItemText(i, 0).c_str());
        browser.EndDialog(IDCANCEL);
    });
    browser.DoModal();
    AfxSetDialogHook(270, {});
    EXPECT_EQ(rows, (std::vector<std::string>{"A", "B2", "x"}));
}

// With the entry's own prototype, arguments are matched by name: id takes ID_A, memberFxn takes
// OnA, and idLast, which has no counterpart, stays blank. Without that prototype they are matched
// by position, so idLast receives OnA and memberFxn, left over, gets its default "*".
TEST(MessageWizardTexts, PrefillByNameOrPosition)
{
    const struct {
        const char* prototype;
        const char* entry;
        const char* entryPrototype;
        std::vector<std::string> texts;
    } cases[] = {
        {"ON_COMMAND_RANGE(id, idLast, memberFxn)", "ON_COMMAND(ID_A, OnA)", "ON_COMMAND(id, memberFxn)",
            {"ID_A", "", "OnA"}},
        {"ON_COMMAND_RANGE(id, idLast, memberFxn)", "ON_COMMAND(ID_A, OnA)", "", {"ID_A", "OnA", "*"}},
        {"ON_COMMAND(id, memberFxn)", "", "", {"", "*"}},
        {"EV_COMMAND(id, method)", "EV_COMMAND(CM_X, Run)", "EV_COMMAND(id, method)", {"CM_X", "Run"}},
        {"ON_WM_PAINT()", "ON_WM_PAINT()", "ON_WM_PAINT()", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.prototype + std::string(" <- ") + c.entry);
        std::vector<std::string> texts;
        for (const String& text : MessageWizardStartTexts(c.prototype, c.entry, c.entryPrototype))
            texts.emplace_back(text.c_str());
        EXPECT_EQ(texts, c.texts);
    }
}

// Changing ON_COMMAND(ID_A, OnA) into a range keeps the arguments by name;
// the rows beyond the prototype's are hidden and the dialog is shorter by
// their height; blanks around a typed argument are dropped.
TEST_F(MessageDialogs, WizardRowsPrefillAndResult)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    // Runs the wizard for one prototype, always starting from the same ON_COMMAND entry. The
    // callback must leave every argument filled and click OK, because IDOK is expected here. The
    // wizard is handed back so that its resulting entry can be read after the dialog has closed.
    auto run = [&](const char* prototype, const std::function<void(TMessageWizardDialog&)>& inside) {
        auto wizard = std::make_unique<TMessageWizardDialog>(nullptr, &sys.System());
        wizard->prototype = prototype;
        wizard->entry = "ON_COMMAND(ID_A, OnA)";
        wizard->entryPrototype = "ON_COMMAND(id, memberFxn)";
        AfxSetDialogHook(280, [&](CDialog&) { inside(*wizard); });
        int result = wizard->DoModal();
        AfxSetDialogHook(280, {});
        EXPECT_EQ(result, IDOK);
        return wizard;
    };
    int shortHeight = 0;
    int rowPitch = 0;
    std::vector<std::string> edits;
    std::vector<bool> visible;
    std::string label;
    std::string macro;
    auto range = run("ON_COMMAND_RANGE(id, idLast, memberFxn)", [&](TMessageWizardDialog& w) {
        // The wizard has eight argument rows, with labels 101 to 108 and edits 111 to 118.
        for (int i = 0; i < 8; ++i) {
            edits.push_back(w.GetDlgItem(111 + i)->GetWindowText());
            // A row counts as visible when both its edit and its label are.
            visible.push_back(w.GetDlgItem(111 + i)->IsWindowVisible() && w.GetDlgItem(101 + i)->IsWindowVisible());
        }
        label = w.GetDlgItem(103)->GetWindowText();
        macro = w.GetDlgItem(100)->GetWindowText();
        CRect frame;
        w.GetWindowRect(&frame);
        shortHeight = frame.Height();
        CRect first;
        CRect second;
        w.GetDlgItem(101)->GetWindowRect(&first);
        w.GetDlgItem(102)->GetWindowRect(&second);
        // The pitch is measured from the dialog itself, so the height check below does not depend
        // on fonts or pixel sizes.
        rowPitch = second.top - first.top;
        // Fills the one argument the old entry could not supply; OK would be refused while it is
        // blank.
        Type(w, 112, "  ID_Z ");
        Click(w, IDOK);
    });
    EXPECT_EQ(edits, (std::vector<std::string>{"ID_A", "", "OnA", "", "", "", "", ""}));
    EXPECT_EQ(visible, (std::vector<bool>{true, true, true, false, false, false, false, false}));
    EXPECT_EQ(label, "&3) memberFxn  (use '*' for this function)");
    EXPECT_EQ(macro, "ON_COMMAND_RANGE(id, idLast, memberFxn)");
    // The new entry is the prototype's macro name with the row texts as arguments: ID_A and OnA
    // carried over, ID_Z typed.
    EXPECT_STREQ(range->entry.c_str(), "ON_COMMAND_RANGE(ID_A, ID_Z, OnA)");

    int fullHeight = 0;
    run("ON_X(a, b, c, d, e, f, g, h)", [&](TMessageWizardDialog& w) {
        CRect frame;
        w.GetWindowRect(&frame);
        fullHeight = frame.Height();
        // These argument names do not occur in the old prototype, so every row is typed before OK.
        for (int i = 0; i < 8; ++i)
            Type(w, 111 + i, "v");
        Click(w, IDOK);
    });
    EXPECT_GT(rowPitch, 0);
    // Eight rows against three leaves five hidden rows, hence five pitches of height.
    EXPECT_EQ(fullHeight - shortHeight, 5 * rowPitch);
}

// An empty argument keeps the wizard open.
TEST_F(MessageDialogs, WizardRequiresEveryArgument)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    TMessageWizardDialog wizard(nullptr, &sys.System());
    wizard.prototype = "ON_COMMAND(id, memberFxn)";
    bool stayed = false;
    AfxSetDialogHook(280, [&](CDialog&) {
        // Only the second argument is typed. With no entry to pre-fill from, the first one (111)
        // stays blank.
        Type(wizard, 112, "OnA");
        Click(wizard, IDOK);
        stayed = wizard.IsWindowVisible();
        // The refused OK left the dialog running, so it has to be ended here for DoModal to
        // return.
        wizard.EndDialog(IDCANCEL);
    });
    EXPECT_EQ(wizard.DoModal(), IDCANCEL);
    AfxSetDialogHook(280, {});
    EXPECT_TRUE(stayed);
    // The refused OK shows exactly one message.
    EXPECT_EQ(sys.Dialog().Count(), 1);
}

// The wizard over a two-argument prototype, written to
// build/tests/composer_message_wizard_<platform>.png for review.
// The argument labels are set when the wizard opens: "&1) id" shows as
// "1) id" with its mnemonic, which moves the focus to the argument's edit,
// and each label is wide enough for its whole text.
TEST_F(MessageDialogs, TheArgumentLabelsShowTheirMnemonicsNotTheMarks)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    TMessageWizardDialog wizard(nullptr, &sys.System());
    wizard.prototype = "ON_COMMAND(id, memberFxn)";
    wizard.entry = "ON_COMMAND(ID_FILE_OPEN, OnFileOpen)";
    // What the hook saw of one label, kept for checks after the dialog has ended. The widget
    // pointers are there to be compared, not dereferenced.
    struct TShown {
        std::string text;
        QSize size;
        QSize plainSize;
        int width = 0;
        QWidget* buddy = nullptr;
        QWidget* edit = nullptr;
    };
    std::vector<TShown> shown;
    AfxSetDialogHook(280, [&](CDialog& dialog) {
        for (int i = 0; i < 2; ++i) {
            auto* label = qobject_cast<QLabel*>(ControlWidget(dialog, 101 + i));
            // A missing label is skipped after the failure is noted; the size check after the run
            // then stops the test before shown[1] is read.
            if (label == nullptr) {
                ADD_FAILURE() << "no label " << 101 + i;
                continue;
            }
            QLabel plain(label->text().remove(0, 1));  // the text without its leading '&'
            // Plain text without a buddy gives the reference size. It needs the same font as the
            // real label, or the two size hints could not be compared.
            plain.setTextFormat(Qt::PlainText);
            plain.setFont(label->font());
            shown.push_back({dialog.GetDlgItemText(101 + i), label->sizeHint(), plain.sizeHint(), label->width(),
                label->buddy(), ControlWidget(dialog, 111 + i)});
        }
        dialog.EndDialog(IDCANCEL);
    });
    wizard.DoModal();
    AfxSetDialogHook(280, {});
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].text, "&1) id");
    EXPECT_EQ(shown[1].text, "&2) memberFxn  (use '*' for this function)");
    for (const TShown& row : shown) {
        // If the '&' were drawn as a character, the label's hint would be wider than that of the
        // text without it.
        EXPECT_EQ(row.size, row.plainSize) << row.text;
        // The whole text fits: the hint of a function argument is not cut.
        EXPECT_GE(row.width, row.plainSize.width()) << row.text;
        EXPECT_EQ(row.buddy, row.edit) << row.text;
    }
}

TEST_F(MessageDialogs, TheWizardIsWrittenForReview)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    TMessageWizardDialog wizard(nullptr, &sys.System());
    wizard.prototype = "ON_COMMAND(id, memberFxn)";
    wizard.entry = "ON_COMMAND(ID_FILE_OPEN, OnFileOpen)";
    QImage shot;
    AfxSetDialogHook(280, [&](CDialog&) {
        // Lets pending layout and paint events run before the picture is taken.
        QCoreApplication::processEvents();
        shot = AfxWidgetOf(&wizard)->window()->grab().toImage();
        wizard.EndDialog(IDCANCEL);
    });
    wizard.DoModal();
    AfxSetDialogHook(280, {});
    // The image stays null if the hook never ran, so this also catches a wizard that did not open.
    ASSERT_FALSE(shot.isNull());
    // The platform name keeps runs on different Qt platforms from overwriting each other's
    // picture.
    const QString file =
        QString(ZRVN_TEST_BIN_DIR) + "/composer_message_wizard_" + QGuiApplication::platformName() + ".png";
    EXPECT_TRUE(shot.save(file)) << file.toStdString();
}

}  // namespace
