// The program zrvnedit on a desktop of its own (Xvfb with openbox), used by
// hand: real clicks and keys (XTest) where the program's probe says its
// frame and the rows of its class tree are drawn. A new user's first start
// shows the sample class; a click on its row and the plus key of the keypad
// open it to its categories. The picture goes to build/tests/ for a person
// to look at; a failing test leaves one of its own.
//
// The test skips, with the reason, when Xvfb, xdotool, scrot or openbox is
// missing.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/appframe/person.h"

namespace {

TEST(EditByHand, AClickOnTheSampleClassAndThePlusKeyOpenItsCategories)
{
    if (const std::string missing = MissingDesktopProgram(); !missing.empty())
        GTEST_SKIP() << XProgramSkipReason(missing);
    TProgramPerson person{"zrvnedit", ZRVNAPP_COMPOSER};
    ASSERT_TRUE(person.StartProgram()) << person.Why();
    const std::optional<TProbeWindow> frame = person.Window("^Zorvane Class Composer$");
    ASSERT_TRUE(frame) << person.Why();
    EXPECT_EQ(frame->className, "QMainWindow");
    EXPECT_EQ(person.Texts(*frame, "drawn"), (std::vector<std::string>{"Point Class"}));

    std::optional<TProbeEntry> row = person.Item(*frame, "Point Class");
    ASSERT_TRUE(row) << person.Why();
    EXPECT_FALSE(row->expanded);
    ASSERT_TRUE(person.Click(*row)) << person.Why();
    ASSERT_TRUE(person.Press("KP_Add")) << person.Why();
    EXPECT_EQ(person.Texts(*frame, "drawn"), (std::vector<std::string>{"Point Class", "General Information",
                                                 "Member Data Items", "Constructors", "Member Functions"}));
    row = person.Item(*frame, "Point Class");
    ASSERT_TRUE(row) << person.Why();
    EXPECT_TRUE(row->expanded);
    EXPECT_TRUE(row->current);
    std::optional<TProbeEntry> category = person.Item(*frame, "Constructors");
    ASSERT_TRUE(category) << person.Why();
    EXPECT_EQ(category->level, row->level + 1);
    EXPECT_GT(category->rect.y, row->rect.y);
    EXPECT_TRUE(person.Shoot("edit_by_hand_point_class_xcb")) << person.Why();

    ASSERT_TRUE(person.User().Send("[Quit]"));
    EXPECT_EQ(person.User().WaitForEnd(person.Pid()), 0);
}

}  // namespace
