// What a person checks after a first start of the class composer, or the
// start that finishes a killed one: the frame shows the sample class Point
// with no box over it, and the standard repository holds it once, whole,
// with no temporary beside it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/appframe/person.h"
#include "support/platform/dao/daotools.h"

// The texts of a window's controls, as a person reads a box.
inline std::string BoxText(TProgramPerson& person, const TProbeWindow& window)
{
    std::string text;
    if (std::optional<std::vector<TProbeControl>> controls = person.Probe().Controls(window.xid))
        for (const TProbeControl& control : *controls)
            text += "[" + control.text + "]";
    return text;
}

// Starts the composer (again on the same desktop, when `again`) and checks
// what a person sees: the frame with the class Point, and no box over it.
inline void ExpectTheSampleShown(TProgramPerson& person, bool again)
{
    ASSERT_TRUE(again ? person.StartAgain() : person.StartProgram()) << person.Why();
    std::optional<TProbeWindow> frame = person.Window("^Zorvane Class Composer$");
    ASSERT_TRUE(frame) << person.Why();
    EXPECT_TRUE(person.Item(*frame, "Point Class")) << person.Why();
    std::optional<std::vector<TProbeWindow>> windows = person.Probe().Windows();
    ASSERT_TRUE(windows) << person.Probe().Error();
    for (const TProbeWindow& window : *windows)
        EXPECT_FALSE(window.modal) << "a box over the start: " << window.title << " " << BoxText(person, window);
}

// What the repository at `folder` holds, and that it is whole.
inline void ExpectOnePoint(const std::string& folder)
{
    const std::string file = folder + "/Zorvane.db";
    EXPECT_EQ(Sqlite3Says(file, "select count(*) || ' ' || group_concat(szName) from Class"), "1 Point");
    EXPECT_EQ(Sqlite3Says(file, "pragma quick_check"), "ok");
    EXPECT_EQ(RepositoryLeftovers(folder), std::vector<std::string>());
}

// Ends the program by its channel, as File > Exit does.
inline void QuitProgram(TProgramPerson& person)
{
    ASSERT_TRUE(person.User().Send("[Quit]"));
    EXPECT_EQ(person.User().WaitForEnd(person.Pid()), 0);
}
