// The New Object wizard driven inside its sheet: the pages its starting
// answers show and those its check boxes add, MFC and OWL support that
// exclude each other, the qualified name, the Finish page's summary made
// with `fSummary` "1", and the answers of one run that are the next run's
// starting values after the module was unloaded in between; the first page
// and the Finish page are written as pictures for review.
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>

#include "kernel/profile.h"
#include "kernel/system.h"
#include "support/wizards/stdwiz_fixture.h"
#include "wizards/wizsheet.h"

namespace {

enum { NewObject = 0 };
enum Pages { NewObjectPage = 106, FinishPage = 104 };

class StdWizNewObjectTest : public StdWizModuleTest {
protected:
    // The pages from the first to Finish, moving with Next.
    std::vector<UINT> WalkToFinish()
    {
        std::vector<UINT> pages{PageId()};
        while (PageId() != FinishPage && pages.size() < 20) {
            Next();
            pages.push_back(PageId());
        }
        return pages;
    }
    // A template that writes dictionary values, registered in the user's
    // profile in place of the installed one.
    void WriteTemplate(const char* text)
    {
        const std::string path = sys.At("NewObjectWizard.dxt");
        std::ofstream(path, std::ios::binary) << text;
        ASSERT_TRUE(sys.System().GetUserProfile(0)->WriteString("Templates", "NewObjectWizard.dxt", path.c_str()));
        sys.System().UnloadTemplateCache();
    }
};

TEST_F(StdWizNewObjectTest, TheStartingAnswersShowTheConcretePagesAndTheAdvancedPage)
{
    std::vector<UINT> pages;
    RunDriven(NewObject, NewObjectPage, [&](CPropertySheet&) {
        Type(1012, "Point");
        pages = WalkToFinish();
    });
    EXPECT_EQ(pages, (std::vector<UINT>{106, 110, 112, 113, 114, 115, 107, FinishPage}));
}

TEST_F(StdWizNewObjectTest, ComparisonMfcAndOwlAddTheirPages)
{
    struct Row {
        std::vector<int> clicks;
        std::vector<UINT> pages;
    };
    const Row rows[] = {
        {{1098}, {106, 110, 112, 113, 114, 115, 111, 107, FinishPage}},
        {{1099, 1080}, {106, 108, 107, FinishPage}},
        {{1099, 1100}, {106, 109, 107, FinishPage}},
        {{1099, 1080, 1100}, {106, 109, 107, FinishPage}},
        {{1099, 1100, 1080}, {106, 108, 107, FinishPage}},
    };
    for (const Row& row : rows) {
        std::vector<UINT> pages;
        host.ResetGenerator();  // the host keeps the answers of the run before
        RunDriven(NewObject, NewObjectPage, [&](CPropertySheet&) {
            Type(1012, "Point");
            for (int id : row.clicks)
                Click(id);
            pages = WalkToFinish();
        });
        EXPECT_EQ(pages, row.pages) << row.clicks.size();
    }
}

TEST_F(StdWizNewObjectTest, TickingMfcThenOwlLeavesOnlyOwl)
{
    RunDriven(NewObject, NewObjectPage, [&](CPropertySheet&) {
        Click(1080);
        EXPECT_TRUE(Ticked(1080));
        Click(1100);
        EXPECT_TRUE(Ticked(1100));
        EXPECT_FALSE(Ticked(1080));
        Click(1080);
        EXPECT_FALSE(Ticked(1100));
        Click(1080);  // clearing it clears the other too
        EXPECT_FALSE(Ticked(1080));
        EXPECT_FALSE(Ticked(1100));
    });
}

TEST_F(StdWizNewObjectTest, TheFinishPageShowsTheSummaryAndTheNamesAreQualified)
{
    WriteTemplate("summary=$(fSummary) class=$(QualifiedName)\n");
    struct Row {
        const char* space;
        const char* summary;
    };
    const Row rows[] = {{"Geo", "summary=1 class=Geo::Point"}, {"", "summary=1 class=Point"}};
    for (const Row& row : rows) {
        std::string shown;
        const int result = RunDriven(NewObject, NewObjectPage, [&](CPropertySheet&) {
            Type(1012, "Point");
            Type(1097, row.space);
            WalkToFinish();
            shown = TextOf(1037);
            Finish();
        });
        EXPECT_EQ(result, static_cast<int>(ID_WIZFINISH));
        EXPECT_EQ(shown.substr(0, shown.find_last_not_of("\r\n") + 1), row.summary);
        // The generator runs with fSummary back at 0.
        EXPECT_EQ(host.lastGenerated, std::string("summary=0 class=") + (*row.space ? "Geo::" : "") + "Point\n");
    }
}

TEST_F(StdWizNewObjectTest, AnswersOfOneRunStartTheNextAfterAnUnload)
{
    WriteTemplate("$(Name)\n");
    RunDriven(NewObject, NewObjectPage, [&](CPropertySheet&) {
        Type(1012, "Shape");
        Type(1097, "Geo");
        Click(1098);
        WalkToFinish();
        Finish();
    });
    Unload();
    Load();
    std::vector<std::string> seen;
    RunDriven(NewObject, NewObjectPage, [&](CPropertySheet&) {
        seen.push_back(TextOf(1012));
        seen.push_back(TextOf(1097));
        seen.push_back(Ticked(1098) ? "comparison" : "none");
    });
    EXPECT_EQ(seen, (std::vector<std::string>{"Shape", "Geo", "comparison"}));
}

TEST_F(StdWizNewObjectTest, TheFirstPageAndTheSummaryAreWrittenForReview)
{
    WriteTemplate("New class $(QualifiedName)\nConcrete methods: $(fConcreteMethodsAndOps)\n"
                  "Comparison operators: $(fComparisonOps)\nSource file: $(SourceFile)\n");
    QImage first, last;
    CRect pictures;
    std::string summary;
    RunDriven(NewObject, NewObjectPage, [&](CPropertySheet& sheet) {
        Type(1012, "Point");
        Type(1097, "Geo");
        QCoreApplication::processEvents();
        pictures = static_cast<CZWizPropertyPage*>(sheet.GetActivePage())->GetPictureArea();
        first = AfxWidgetOf(&sheet)->window()->grab().toImage();
        WalkToFinish();
        summary = TextOf(1037);
        QCoreApplication::processEvents();
        last = AfxWidgetOf(&sheet)->window()->grab().toImage();
    });
    ASSERT_FALSE(first.isNull());
    ASSERT_FALSE(last.isNull());
    // The column holds the banner and the wizard's two pictures.
    EXPECT_GE(pictures.Height(), 100) << "the pictures were loaded";
    EXPECT_NE(summary.find("New class Geo::Point"), std::string::npos) << summary;
    const QString platform = QGuiApplication::platformName();
    for (auto [image, name] : {std::pair{&first, "first"}, std::pair{&last, "finish"}}) {
        const QString file = QString(ZRVN_TEST_BIN_DIR) + "/stdwiz_newobject_" + name + "_" + platform + ".png";
        EXPECT_TRUE(image->save(file)) << file.toStdString();
    }
}

}  // namespace
