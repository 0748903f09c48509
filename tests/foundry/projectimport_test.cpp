// DX files imported into the class foundry's projects: dropped on a project
// window (with a project and another file in the same drop), dropped on the
// frame (into the project beside the file), a file that deletes a class, and
// a file with a syntax error, which keeps the classes stored before it and
// stays for a second import.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundry/foundry_fixture.h"
#include "kernel/status.h"
#include "platform/dropfiles.h"
#include "support/platform/file_text.h"
#include "ui/winmessages.h"

namespace {

using Texts = std::vector<std::string>;

class ProjectImportTest : public FoundryTest {
protected:
    // Drops `files` on `window` as the shell does.
    static void Drop(CWnd* window, const std::vector<std::string>& files)
    {
        HDROP drop = platform::CreateDrop(files, POINT{10, 10});
        window->SendMessage(WM_DROPFILES, reinterpret_cast<WPARAM>(drop), 0);
    }
    std::string WriteDx(const std::string& name, const std::string& text)
    {
        const std::string path = sys.At(name);
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        WriteText(path, text);
        return path;
    }
    static constexpr const char* kTwoClasses = "+Class:\"Widget\",Replace,Create\n+EndClass\n"
                                               "+Class:\"Gadget\",Replace,Create\n+EndClass\n";
};

TEST_F(ProjectImportTest, ADropOnAProjectWindowImportsDxOpensProjectsAndPassesOverTheRest)
{
    TProjectWindow* window = OpenProject(sys.At("p.zpj"));
    ASSERT_NE(window, nullptr);
    window->AddClass("@77");
    ASSERT_TRUE(window->Save());
    const std::string dx = WriteDx("drop/classes.dx", kTwoClasses);
    const std::string other = sys.At("other.zpj");
    const std::string notes = WriteDx("notes.txt", "not a DX file");

    Drop(window, {dx, other, notes});
    EXPECT_EQ(Names(window), (Texts{"Shape", "Widget", "Gadget"})) << "the new classes become rows";
    EXPECT_TRUE(window->IsDirty());
    EXPECT_NE(frame->FindProjectWindow(other.c_str()), nullptr) << "the project opens";
    EXPECT_TRUE(std::filesystem::exists(dx)) << "a dropped file is not deleted";
    EXPECT_TRUE(std::filesystem::exists(notes));
    EXPECT_TRUE(boxes.empty());
}

TEST_F(ProjectImportTest, ADxDroppedOnTheFrameGoesIntoTheProjectBesideIt)
{
    TProjectWindow* active = OpenProject(sys.At("p.zpj"));
    ASSERT_NE(active, nullptr);
    const std::string dx = WriteDx("Gen/Widgets.dx", kTwoClasses);
    const std::filesystem::path kept = std::filesystem::current_path();

    Drop(frame, {dx});
    const std::filesystem::path current = std::filesystem::current_path();
    std::filesystem::current_path(kept);
    TProjectWindow* target = frame->FindProjectWindow(sys.At("Gen/Widgets.zpj").c_str());
    ASSERT_NE(target, nullptr) << "the project of the DX file, made although no file existed";
    EXPECT_EQ(Names(target), (Texts{"Widget", "Gadget"}));
    EXPECT_TRUE(target->IsDirty());
    EXPECT_TRUE(Names(active).empty()) << "the project active before takes nothing";
    EXPECT_EQ(current, std::filesystem::canonical(sys.At("Gen")));
}

TEST_F(ProjectImportTest, ADxThatDeletesAClassRemovesItsRowAndMarksTheWindow)
{
    TProjectWindow* window = OpenProject(sys.At("p.zpj"));
    ASSERT_NE(window, nullptr);
    window->AddClass("@77");
    window->AddClass("@12");
    ASSERT_TRUE(window->Save());
    // An ignored class stays listed and the window unmarked.
    window->ImportFile(WriteDx("ignore.dx", "+Class:77,Ignore\n+EndClass\n").c_str(), 0);
    EXPECT_EQ(Names(window), (Texts{"Shape", "geo::Circle"}));
    EXPECT_FALSE(window->IsDirty());
    window->ImportFile(WriteDx("delete.dx", "+Class:77,Delete\n+EndClass\n").c_str(), 0);
    EXPECT_EQ(Names(window), (Texts{"geo::Circle"}));
    EXPECT_TRUE(window->IsDirty());
}

// An import of more classes than the window takes at a time, a class of it
// named twice: the window lists each class once, in the file's order, with
// the class it listed before first, and is marked changed.
TEST_F(ProjectImportTest, ALargeImportListsEachClassOnceInTheFilesOrder)
{
    TProjectWindow* window = OpenProject(sys.At("p.zpj"));
    ASSERT_NE(window, nullptr);
    window->AddClass("@77");
    ASSERT_TRUE(window->Save());
    std::string text;
    Texts expected = {"Shape"};
    for (int i = 0; i < 600; ++i) {
        const std::string name = "C" + std::to_string(i);
        text += "+Class:\"" + name + "\",Replace,Create\n+EndClass\n";
        expected.push_back(name);
    }
    text += "+Class:\"C5\",Replace,Create\n+EndClass\n";
    window->ImportFile(WriteDx("many.dx", text).c_str(), 0);
    EXPECT_EQ(Names(window), expected);
    EXPECT_TRUE(window->IsDirty());
    EXPECT_TRUE(boxes.empty());
}

TEST_F(ProjectImportTest, AnImportEitherSucceedsAndDeletesOnRequestOrFailsAndKeepsTheFile)
{
    TProjectWindow* window = OpenProject(sys.At("p.zpj"));
    ASSERT_NE(window, nullptr);
    struct Case {
        const char* name;
        const char* text;
        int deleteAfter;
        bool fails;
        bool fileStays;
        Texts rows;
    };
    const Case cases[] = {
        {"kept.dx", "+Class:\"Widget\",Replace,Create\n+EndClass\n", 0, false, true, {"Widget"}},
        {"deleted.dx", "+Class:\"Gadget\",Replace,Create\n+EndClass\n", 1, false, false, {"Widget", "Gadget"}},
        // The class before the error stays: each class is stored alone.
        {"broken.dx", "+Class:\"Sprocket\",Replace,Create\n+EndClass\n+Nonsense\n", 1, true, true,
            {"Widget", "Gadget", "Sprocket"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t shown = sys.Dialog().Messages().size();
        const std::string dx = WriteDx(c.name, c.text);
        window->ImportFile(dx.c_str(), c.deleteAfter);
        EXPECT_EQ(Names(window), c.rows);
        EXPECT_EQ(std::filesystem::exists(dx), c.fileStays);
        EXPECT_EQ(sys.Dialog().Messages().size() > shown, c.fails) << "a failure is shown";
    }
}

}  // namespace
