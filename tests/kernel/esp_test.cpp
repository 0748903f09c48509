/*
 * Checks the status record that other classes inherit: an error code with a diagnostic text and a
 * location text. Fail sets the code and replaces only the texts it is given, TheFailure moves a
 * record from one object to another, and copies keep their own texts. The last test covers the
 * check failure messages, which go to a replaceable handler shared by all callers.
 */
#include "kernel/esp.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ESPTest, NewObjectIsClear)
{
    ESP e;
    EXPECT_EQ(ESP_NO_ERROR, e.Status());
    EXPECT_EQ(0, e.Error());
    EXPECT_EQ(nullptr, e.DiagMsg());
    EXPECT_EQ(nullptr, e.LocMsg());
    EXPECT_EQ(0, !e);
}

TEST(ESPTest, FailKeepsOrReplacesTexts)
{
    ESP e;
    // Fail answers 0, so a function can report failure by returning its result.
    EXPECT_EQ(0, e.Fail(ESP_CANT_OPEN_FILE, "x"));
    EXPECT_EQ(0, e.Fail(ESP_CANT_OPEN_INCLUDE));
    EXPECT_EQ(ESP_CANT_OPEN_INCLUDE, e.Status());
    // The second Fail passed no text, so "x" stays. An explicit nullptr, as further down, clears
    // the text.
    EXPECT_STREQ("x", e.DiagMsg());
    EXPECT_NE(0, !e);

    e.Fail(ESP_CANT_OPEN_INPUT, "y", "lib");
    EXPECT_STREQ("y", e.DiagMsg());
    EXPECT_STREQ("lib", e.LocMsg());
    e.Fail(ESP_CANT_OPEN_OUTPUT, nullptr);
    EXPECT_EQ(nullptr, e.DiagMsg());
    EXPECT_STREQ("lib", e.LocMsg());
    // The new text is the one being replaced, so it must not be released before it is copied.
    e.LocMsg(e.LocMsg());  // setting a text from itself
    EXPECT_STREQ("lib", e.LocMsg());

    ESP general;
    general.Fail();
    EXPECT_EQ(ESP_GENERAL_FAILURE, general.Status());

    ESP zero;
    // Failing with ESP_NO_ERROR leaves the object clear.
    zero.Fail(ESP_NO_ERROR);
    EXPECT_EQ(0, zero.Error());
}

TEST(ESPTest, TheFailureMovesTheRecord)
{
    ESP inner, outer;
    inner.Fail(ESP_CIRCULAR_INCLUDE, "file.txt", "reader");
    outer.Fail(ESP_GENERAL_FAILURE);
    EXPECT_EQ(0, outer.TheFailure(inner));
    EXPECT_EQ(ESP_CIRCULAR_INCLUDE, outer.Status());
    EXPECT_STREQ("file.txt", outer.DiagMsg());
    EXPECT_STREQ("reader", outer.LocMsg());
    // The record is moved, not copied: the source is clear afterwards, so one failure is not
    // reported twice.
    EXPECT_EQ(0, inner.Error());
    EXPECT_EQ(nullptr, inner.DiagMsg());

    ESP clear;
    // Moving from a clear object clears the target's old error too.
    EXPECT_EQ(0, outer.TheFailure(clear));
    EXPECT_EQ(0, outer.Error());
}

TEST(ESPTest, CopiesOwnTheirTexts)
{
    ESP a;
    a.Fail(ESP_END_OF_FILE, "diag", "loc");
    ESP b(a);
    b.ClearError();
    EXPECT_EQ(ESP_END_OF_FILE, a.Status());
    EXPECT_STREQ("diag", a.DiagMsg());

    ESP c;
    c = a;
    a.DiagMsg("changed");
    EXPECT_STREQ("diag", c.DiagMsg());
    // Self-assignment must not release the texts before copying them.
    c = c;
    EXPECT_EQ(ESP_END_OF_FILE, c.Status());

    TAbsESP* clone = a.CloneESP();
    a.ClearError();
    EXPECT_EQ(ESP_END_OF_FILE, clone->Status());
    EXPECT_STREQ("changed", clone->DiagMsg());
    // The clone belongs to the caller.
    delete clone;
}

// ESP is a virtual base, so an object has exactly one status whatever its bases.
struct Reader : virtual ESP {};
struct Writer : virtual ESP {};
struct Copier : Reader, Writer {};

TEST(ESPTest, VirtualBaseGivesOneStatus)
{
    Copier c;
    // With ordinary inheritance Copier would hold two ESP parts, and a failure set through Reader
    // would not be seen through Writer.
    static_cast<Reader&>(c).Fail(ESP_CANT_DELETE_FILE, "a");
    EXPECT_EQ(ESP_CANT_DELETE_FILE, static_cast<Writer&>(c).Status());
}

std::string lastCheckMessage;
void CaptureCheck(const char* message)
{
    lastCheckMessage = message;
}

TEST(ESPTest, CheckFailureMessages)
{
    // The handler outlives the test, so the old one is kept and put back at the end.
    SceCheckFailureHandler old = SceSetCheckFailureHandler(CaptureCheck);
    // The text "hidden" must not show in the message.
    SceCheckFailure(SCE_CHECK, "a.cpp", 12, "hidden");
    EXPECT_EQ("Check Failure at a.cpp(12)", lastCheckMessage);
    SceCheckFailure(SCE_PRECONDITION, "b.cpp", 1, nullptr);
    EXPECT_EQ("Precondition Failure at b.cpp(1)", lastCheckMessage);
    // A type without a wording of its own becomes "Logic Failure". The line number exceeds the
    // signed 32-bit range, so it must be printed unsigned.
    SceCheckFailure(static_cast<SCE_CHECK_TYPE>(9), "c.cpp", 4000000000u, nullptr);
    EXPECT_EQ("Logic Failure at c.cpp(4000000000)", lastCheckMessage);
    SceSetCheckFailureHandler(old);
}

}  // namespace
