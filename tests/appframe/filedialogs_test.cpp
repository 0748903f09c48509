// The small file dialogs: the file browse dialog's filters, default
// extension and the paths it writes into its field (one normalised, or
// several quoted); the directory chooser's folder list that the directory
// name follows, its history, its root, a typed name, Cancel, and the frame's
// seam that runs it.
#include "appframe/dialogs/filedialogs.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QListWidget>

#include <gtest/gtest.h>

#include "appframe/frame/framedialogs.h"
#include "kernel/status.h"
#include "support/appframe/sheet_driver.h"
#include "support/platform/scratch.h"
#include "support/qt/ui_assets.h"
#include "ui/qt/controlsqt.h"
#include "ui/qt/wndqt.h"

namespace {

// A one-line edit field as the window a browse dialog fills: a control, whose
// window text is the field's text.
class TField : public CDlgControl {
public:
    // The text is taken as UTF-8. The control always wraps a QLineEdit, which is what lets Text()
    // cast the widget back without a check.
    explicit TField(const char* text) : CDlgControl(new QLineEdit(QString::fromUtf8(text)), nullptr) {}
    std::string Text() const { return static_cast<QLineEdit*>(AfxWidgetOf(this))->text().toStdString(); }
};

// Keeps a scripted answer in place of the file dialog for as long as the object lives. The
// destructor installs an empty script rather than the one before it, so once an inner object ends,
// an outer one no longer has its script in place.
class TFileScript {
public:
    explicit TFileScript(TFileDialogScript script) { AfxSetFileDialogScript(std::move(script)); }
    ~TFileScript() { AfxSetFileDialogScript({}); }
};

TEST(FileBrowseDialog, TrailingBarsOfTheFiltersChangeNothing)
{
    // The length is given because the text holds embedded nulls; without it the string would stop
    // after "C++ files". It counts three parts of 9 characters, each with its null (30), then "*"
    // and the two closing nulls (3).
    const std::string expected("C++ files\0*.cpp;*.h\0All files\0*\0\0", 33);
    for (const char* filters :
        {"C++ files|*.cpp;*.h|All files|*", "C++ files|*.cpp;*.h|All files|*|", "C++ files|*.cpp;*.h|All files|*|||"}) {
        TFileBrowseDialog dialog(nullptr, "", "Source", filters, nullptr, nullptr, 1);
        EXPECT_EQ(dialog.GetFilterList(), expected) << filters;
        std::string handed;
        // The script answers with no choice, which DoModal turns into IDCANCEL, and on the way
        // notes the filter in its bar form. That form ends in exactly two bars whether the filters
        // came with none, one or three.
        TFileScript script([&](const CFileDialog& d) -> std::optional<TFileChoice> {
            handed = d.GetFilter();
            return std::nullopt;
        });
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        EXPECT_EQ(handed, "C++ files|*.cpp;*.h|All files|*||");
    }
}

TEST(FileBrowseDialog, DefaultExtensionTitleAndBuffer)
{
    // The extension given and what the dialog keeps of it: the leading dot goes, then at most
    // three characters stay, so ".html" becomes "html" and then "htm". A null or a lone dot leaves
    // it empty.
    struct Case {
        const char* given;
        const char* kept;
    } cases[] = {{".cpp", "cpp"}, {"h", "h"}, {".html", "htm"}, {nullptr, ""}, {".", ""}};
    for (const Case& c : cases) {
        TFileBrowseDialog dialog(nullptr, nullptr, nullptr, nullptr, c.given, nullptr, 0);
        EXPECT_STREQ(dialog.GetDefExt().c_str(), c.kept) << (c.given ? c.given : "null");
        EXPECT_STREQ(dialog.GetTitle().c_str(), "Select File");
    }
    TFileBrowseDialog dialog(nullptr, nullptr, nullptr, nullptr, ".cpp", nullptr, 0);
    EXPECT_EQ(dialog.GetBufferSize(), 4096u);
    // A smaller size than the present one is not taken: the buffer stays at 4096, which is 4095
    // bytes and the closing null.
    dialog.SetBufferSize(10);
    EXPECT_EQ(dialog.GetBufferSize(), 4096u) << "room for one path of 4095 bytes";
    // A name without an extension gets the default one.
    TFileScript script([](const CFileDialog&) -> std::optional<TFileChoice> { return "/tmp/shape"; });
    // The dialog has no field here, so the result is read from the dialog itself. The kept "cpp"
    // is joined to the name with a dot.
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_STREQ(dialog.GetNormalizedPath().c_str(), "/tmp/shape.cpp");
}

TEST(FileBrowseDialog, FillsItsFieldWithTheNormalisedPathStartingFromItsText)
{
    TField field("/work/old.dx");
    TFileBrowseDialog dialog(nullptr, nullptr, "Pick", "DX|*.dx", nullptr, &field, 1);
    dialog.SetOKButtonText("Use");
    std::string start, ok;
    TFileScript script([&](const CFileDialog& d) -> std::optional<TFileChoice> {
        // Copied while the dialog runs, since the field's old text is overwritten by the time
        // DoModal returns.
        start = d.GetPathName();
        ok = d.GetOKText();
        // Blanks at both ends and backslashes, so that the field shows both being normalised: the
        // result is "/work/new.dx".
        return " \\work\\new.dx ";
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(start, "/work/old.dx");
    EXPECT_EQ(ok, "Use");
    EXPECT_EQ(field.Text(), "/work/new.dx");
}

TEST(FileBrowseDialog, TwoChosenFilesArriveQuotedAndSeparatedByABlank)
{
    TField field("");
    TFileBrowseDialog dialog(nullptr, nullptr, "Pick", nullptr, nullptr, &field, 1);
    dialog.EnableMultiSelect(1);
    bool multiple = false;
    TFileScript script([&](const CFileDialog& d) -> std::optional<TFileChoice> {
        multiple = (d.m_ofn.Flags & OFN_ALLOWMULTISELECT) != 0;
        // The first path holds a blank, which only the quotes keep from reading as a separator;
        // the second holds a backslash to be normalised. Both get quotes, needed or not.
        return std::vector<std::string>{"/tmp/a b/one.cpp", "/tmp/dir\\two.h"};
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(multiple);
    EXPECT_EQ(field.Text(), "\"/tmp/a b/one.cpp\" \"/tmp/dir/two.h\"");
    TArgv paths;
    // The paths come back apart and without their quotes, in the order chosen, so index 1 is the
    // second file.
    EXPECT_EQ(dialog.GetNormalizedPaths(paths), 2);
    EXPECT_STREQ(paths[1], "/tmp/dir/two.h");

    // Cancel leaves the field as it was.
    TFileScript cancel([](const CFileDialog&) -> std::optional<TFileChoice> { return std::nullopt; });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(field.Text(), "\"/tmp/a b/one.cpp\" \"/tmp/dir/two.h\"");
}

// --- the directory chooser ------------------------------------------------------

class SelectDirTest : public ::testing::Test {
protected:
    // IdHelp is the chooser's own Help button, a different control from the framework's ID_HELP.
    enum { IdName = 1280, IdFolders = 1121, IdRoot = 1137, IdHelp = 1038 };

    void SetUp() override
    {
        ASSERT_NE(assets.Module(), nullptr);
        ASSERT_FALSE(scratch.Path().empty());
        // The order matters: create_directory makes one level only, so "beta" has to come before
        // "beta/inner". The hidden folder is there to be missing from the list.
        for (const char* folder : {"alpha", "beta", "beta/inner", ".hidden"})
            std::filesystem::create_directory(scratch.At(folder));
    }
    // The hooks capture locals of the test by reference, so none may stay installed after the
    // test's body has ended.
    void TearDown() override { AfxSetDialogHook(104, {}); }

    static QListWidget* Folders(const CDialog& d) { return qobject_cast<QListWidget*>(ControlWidget(d, IdFolders)); }
    static QComboBox* Combo(const CDialog& d, int id) { return qobject_cast<QComboBox*>(ControlWidget(d, id)); }
    static std::vector<std::string> Items(QListWidget* list)
    {
        // A null list, as Folders() gives when the control is not a list, yields no items instead
        // of a crash.
        std::vector<std::string> items;
        for (int i = 0; list != nullptr && i < list->count(); ++i)
            items.push_back(list->item(i)->text().toStdString());
        return items;
    }
    // Opens a folder of the list as a double click does, and lets the
    // dialog's posted messages through.
    static void Open(const CDialog& d, const char* name)
    {
        // A folder that is not in the list fails the test but returns from this function only; the
        // calling hook goes on to its next step.
        QListWidget* list = Folders(d);
        QList<QListWidgetItem*> found = list->findItems(name, Qt::MatchExactly);
        ASSERT_FALSE(found.isEmpty()) << name;
        list->setCurrentItem(found.front());
        emit list->itemDoubleClicked(found.front());
        QCoreApplication::processEvents();
    }

    TUiAssetsModule assets;
    TScratchDir scratch{"selectdir"};
};

TEST_F(SelectDirTest, TheNameFollowsTheFolderNavigatedToAndOKReturnsIt)
{
    std::vector<std::string> shown;
    std::string named;
    // The hook runs inside Choose() and its click ends the dialog, so what it stores can be
    // checked once Choose() has returned.
    AfxSetDialogHook(104, [&](CDialog& d) {
        QCoreApplication::processEvents();
        EXPECT_EQ(d.GetDlgItemText(IdName), scratch.Path());
        shown = Items(Folders(d));
        Open(d, "beta");
        Open(d, "inner");
        // From beta/inner one step up leads to beta, so the name must follow the way back as well
        // as the way down.
        Open(d, "..");
        named = d.GetDlgItemText(IdName);
        Click(d, IDOK);
    });
    TSelectDir dir(scratch.Path().c_str());
    ASSERT_EQ(dir.Choose(nullptr, nullptr, 0, 0, nullptr), 1);
    // The parent entry comes first, then the direct subfolders by name: "inner" lies a level
    // deeper and ".hidden" is left out.
    EXPECT_EQ(shown, (std::vector<std::string>{"..", "alpha", "beta"}));
    EXPECT_EQ(named, scratch.At("beta"));
    EXPECT_STREQ(dir.Path(), scratch.At("beta").c_str());
    EXPECT_EQ(dir.Status(), 0);
}

TEST_F(SelectDirTest, HistoryInOrderRootAndHelpButtons)
{
    // Writable arrays, because the history is a list of char*, ended by a null pointer.
    char one[] = "/srv/one";
    char two[] = "/srv/two";
    char* history[] = {one, two, nullptr};
    for (unsigned long help : {0ul, 7104ul}) {
        AfxSetDialogHook(104, [&](CDialog& d) {
            QComboBox* name = Combo(d, IdName);
            ASSERT_EQ(name->count(), 2);
            EXPECT_EQ(name->itemText(0).toStdString(), "/srv/one");
            EXPECT_EQ(name->itemText(1).toStdString(), "/srv/two");
            // One Help button, the framework's, and only with a help context.
            EXPECT_FALSE(ControlWidget(d, IdHelp)->isVisibleTo(AfxWidgetOf(&d)));
            EXPECT_EQ(ControlWidget(d, ID_HELP)->isVisibleTo(AfxWidgetOf(&d)), help != 0);
            // Counts by caption and visibility instead of by id, so a second visible Help button
            // would be noticed whatever its id.
            int helpButtons = 0;
            for (int i = 0; i < d.GetControlCount(); ++i)
                if (d.GetControl(i)->GetWindowText() == "Help" &&
                    AfxWidgetOf(d.GetControl(i))->isVisibleTo(AfxWidgetOf(&d)))
                    ++helpButtons;
            EXPECT_EQ(helpButtons, help != 0 ? 1 : 0);
            QComboBox* root = Combo(d, IdRoot);
            ASSERT_EQ(root->count(), 1);
            // Qt sends activated() only for a user's choice, not for an index set from code, so
            // the signal is emitted by hand.
            emit root->activated(0);
            QCoreApplication::processEvents();
            EXPECT_EQ(d.GetDlgItemText(IdName), "/");
            std::vector<std::string> top = Items(Folders(d));
            EXPECT_EQ(std::count(top.begin(), top.end(), ".."), 0) << "nothing is above the root";
            Click(d, IDCANCEL);
        });
        TSelectDir dir(scratch.Path().c_str());
        EXPECT_EQ(dir.Choose(nullptr, nullptr, help, 0, history), 0);
        EXPECT_EQ(dir.Status(), ESP_CANCELED);
    }
}

TEST_F(SelectDirTest, ATypedNameIsTakenAsItIsAndChangeDirMovesThere)
{
    // A TSelectDir made without a path starts in the current directory, so that has to be the
    // scratch folder first.
    TCwdOverride keep(scratch.Path());
    AfxSetDialogHook(104, [&](CDialog& d) {
        QCoreApplication::processEvents();
        // Only the name is changed; the list still shows the starting folder, so OK has to go by
        // the typed text.
        d.SetDlgItemText(IdName, scratch.At("alpha").c_str());
        Click(d, IDOK);
    });
    TSelectDir dir;
    EXPECT_STREQ(dir.Path(), scratch.Path().c_str());
    // The fourth argument is 1 here and 0 in the other tests: it makes the process move to the
    // chosen folder.
    ASSERT_EQ(dir.Choose(nullptr, nullptr, 0, 1, nullptr), 1);
    EXPECT_EQ(std::filesystem::current_path().string(), scratch.At("alpha"));
}

TEST_F(SelectDirTest, TheFramesChooserReturnsTheFolderOrTheCancel)
{
    // Goes in as the starting folder and comes out as the chosen one.
    String dir = scratch.Path().c_str();
    ESP result;
    AfxSetDialogHook(104, [&](CDialog& d) {
        QCoreApplication::processEvents();
        Open(d, "alpha");
        Click(d, IDOK);
    });
    ASSERT_EQ(FrameDialogs().selectDir(nullptr, dir, 0, nullptr, result), 1);
    EXPECT_STREQ(dir.c_str(), scratch.At("alpha").c_str());
    // Replaces the first hook. This run starts from "alpha", the folder chosen before, and the
    // cancel must leave that value in dir while result tells why nothing was chosen.
    AfxSetDialogHook(104, [&](CDialog& d) { Click(d, IDCANCEL); });
    EXPECT_EQ(FrameDialogs().selectDir(nullptr, dir, 0, nullptr, result), 0);
    EXPECT_EQ(result.Status(), ESP_CANCELED);
    EXPECT_STREQ(dir.c_str(), scratch.At("alpha").c_str());
}

}  // namespace
