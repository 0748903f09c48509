// zrvnbar's quick documentation window, offscreen, over a real SQLite
// repository holding the sample classes: the suite's Quick Doc of a class
// (the toolbox's, which zrvnbar's StandardToolbox object runs) writes the
// class's document and, with zrvnbar's viewer set, shows it in zrvnbar's
// window instead of the word processor; the window is closed as a user
// closes it. A document the reader refuses is told and shows nothing.
#include "automation/ide/barview.h"

#include <QImage>
#include <QWidget>

#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "appframe/app/appmodule.h"
#include "appframe/app/firstrepository.h"
#include "appframe/app/toolbox.h"
#include "kernel/docviewer.h"
#include "kernel/esp.h"
#include "support/kernel/system_fixture.h"
#include "support/platform/dao/daotools.h"
#include "ui/dialog.h"
#include "ui/msgbox.h"
#include "ui/qt/wndqt.h"
#include "ui/richedit.h"

namespace {

class TTestApp : public TZorvaneApp {
public:
    int CreateMainWindow() override { return 1; }
};

class BarViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sys.Ready()) << sys.Why();
        app.UseSystem(&sys.System());
        previousViewer = SetDocumentViewer(BarShowDocument);
        previousScript = SetMessageBoxScript([this](const char* text, const char*, UINT) {
            boxes.push_back(text != nullptr ? text : "");
            return IDOK;
        });
    }
    void TearDown() override
    {
        AfxSetDialogHook(kBarDocumentTemplate, {});
        SetMessageBoxScript(previousScript);
        SetDocumentViewer(previousViewer);
        app.UseSystem(nullptr);
    }
    // Closes the window as its user does, after `look` saw it.
    void CloseWindowAfter(std::function<void(CDialog&, CRichEditCtrl&)> look)
    {
        AfxSetDialogHook(kBarDocumentTemplate, [this, look](CDialog& dialog) {
            ++windows;
            auto* text = dynamic_cast<CRichEditCtrl*>(dialog.GetDlgItem(kBarDocumentText));
            if (text != nullptr)
                look(dialog, *text);
            Click(dialog, IDOK);
        });
    }
    static void Click(CDialog& dialog, int id) { dialog.SendMessage(WM_COMMAND, static_cast<WPARAM>(id), 0); }

    TSystemFixture sys{"zrvn-barview"};
    TTestApp app;
    TDocumentViewer previousViewer;
    TMessageBoxScript previousScript;
    std::vector<std::string> boxes;
    int windows = 0;
};

TEST_F(BarViewTest, TheQuickDocOfAClassIsShownInZrvnbarsWindow)
{
    ASSERT_TRUE(sys.ActivateAlias("Standard Zorvane Database", sys.At("repo"), "shared"));
    sys.Dialog().Answer(1);
    TStandardToolbox toolbox(&app);
    TZorvaneDatabase* database = toolbox.GetDatabase(1);
    ASSERT_NE(database, nullptr);
    ESP failure;
    ASSERT_EQ(ImportSampleClasses(sys.System(), *database, failure), 1) << failure.Status();
    const std::string cid = Sqlite3Says(sys.At("repo") + "/Zorvane.db", "SELECT cid FROM Class WHERE szName='Point';");
    ASSERT_FALSE(cid.empty());

    std::string shown;
    CloseWindowAfter([&](CDialog& dialog, CRichEditCtrl& text) {
        shown = text.GetPlainText();
        EXPECT_EQ(dialog.GetWindowText(), "Zorvane Quick Doc");
        QImage shot = AfxWidgetOf(&dialog)->grab().toImage();
        EXPECT_FALSE(shot.isNull());
        shot.save(QString(ZRVN_TEST_BIN_DIR) + "/zrvnbar_quickdoc.png");
    });
    toolbox.ShowQuickDoc(std::stoul(cid));

    EXPECT_EQ(windows, 1);
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    EXPECT_EQ(sys.Dialog().Count(), 0);
    EXPECT_NE(shown.find("Point Class Overview"), std::string::npos) << shown;
    EXPECT_NE(shown.find("Offset"), std::string::npos) << "a member of Point: " << shown;
    EXPECT_EQ(shown.find("footnote"), std::string::npos);
}

TEST_F(BarViewTest, ADocumentTheReaderRefusesIsToldAndNotShown)
{
    const std::string path = sys.At("broken.rtf");
    std::ofstream(path) << "{\\rtf1 not closed";
    CloseWindowAfter([](CDialog&, CRichEditCtrl&) {});
    EXPECT_EQ(BarShowDocument(path.c_str()), 0);
    EXPECT_EQ(BarShowDocument(sys.At("missing.rtf").c_str()), 0);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0], path + ": a group is not closed");
    EXPECT_EQ(boxes[1], "Can not read " + sys.At("missing.rtf"));
}

}  // namespace
