/*
 * Checks how class filters decide whether a class record passes, and how their settings are stored
 * in the user profile. A test fills in a filter's public settings and calls Open, which reports
 * bad expressions and time ranges through an ESP; Match then answers 1 or 0 for a record built in
 * memory. The groups of settings are combined, so one failing group refuses the record, unless the
 * exceptions setting turns the answer round. Save and Load work on a closed filter and need no
 * Open. The fixture supplies the system, its profile and the current user, on whom the ownership
 * cases depend.
 */
#include "model/classfilter.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "kernel/status.h"
#include "kernel/system.h"
#include "kernel/timestamp.h"
#include "support/kernel/system_fixture.h"

namespace {

class ClassFilter : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so the tests can rely on a
        // ready system and a non-empty user name.
        ASSERT_TRUE(sys.Ready()) << sys.Why();
        me = static_cast<const char*>(sys.System().GetCurrentUser());
        ASSERT_FALSE(me.empty());
    }

    // A class the current user created, at stage development.
    TClassRecord Class(const char* name, const char* keywords = "")
    {
        // Development is set last because a default filter accepts that stage, so a test that
        // changes one setting sees the effect of that setting alone. Tests that need another stage
        // overwrite it afterwards.
        TClassRecord cls;
        cls.SetDefaults(9, name, me.c_str());
        cls.Keywords(keywords);
        cls.Development();
        return cls;
    }
    // The record is taken by value, which lets callers pass a temporary and still gives Match an
    // address; the caller's own record stays as it was.
    int Match(TClassFilterBase& filter, TClassRecord cls) { return filter.Match(&sys.System(), &cls); }
    // Turns a date text into the raw time stored in a record. A failed parse is reported but does
    // not stop the test, since a function returning a value can use EXPECT but not ASSERT.
    LONG32 Time(const char* text)
    {
        TIntlInfo intl;
        TTimestamp t;
        EXPECT_EQ(t.Parse(text, intl, 0), 1) << text;
        return t.time;
    }
    // Reads the profile file directly instead of asking the profile object, so the checks show
    // that Save has reached the disk.
    std::string ProfileText()
    {
        std::ifstream in(static_cast<const char*>(sys.System().GetUserProfile(0)->ProfilePath()));
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    TSystemFixture sys{"zrvn-filter"};
    std::string me;
};

TEST_F(ClassFilter, DefaultsAndSections)
{
    TClassSelectFilter filter;
    EXPECT_EQ(filter.section, 13);
    EXPECT_EQ(TClassAddFilter().section, 11);
    EXPECT_EQ(TClassDeselectFilter().section, 12);
    EXPECT_EQ(TClassOpenFilter().section, 24);
    EXPECT_EQ(filter.saveSettings, 1);
    // The flags are ints holding 0 or 1, so a sum of 4 means that all four stages are ticked.
    EXPECT_EQ(filter.bStages[STAGE_NEW] + filter.bStages[STAGE_DEVELOPMENT] + filter.bStages[STAGE_TEST] +
                  filter.bStages[STAGE_PRODUCTION],
        4);
    EXPECT_EQ(filter.bStages[STAGE_OLD], 0);
    EXPECT_EQ(filter.bVersionStatus[0] + filter.bVersionStatus[1] + filter.bVersionStatus[2], 3);
    EXPECT_EQ(filter.bClassTypes[0] + filter.bClassTypes[1] + filter.bClassTypes[2] + filter.bClassTypes[3], 4);
    EXPECT_EQ(filter.bRegEx + filter.bCaseSensitive + filter.bExceptionsOnly, 0);
    EXPECT_FALSE(filter.IsOpen());
}

TEST_F(ClassFilter, SettingsTravelThroughTheProfile)
{
    TProfile* profile = sys.System().GetUserProfile(0);
    TClassOpenFilter filter;
    filter.strNamePattern = "W*";
    filter.strKeywords = "io;gui";
    filter.strCreateTimes = "1/1/99...";
    // The flags are moved away from their defaults in both directions, old on and new off, so a
    // Load that did nothing would be noticed.
    filter.bStages[STAGE_OLD] = 1;
    filter.bStages[STAGE_NEW] = 0;
    filter.bVersionStatus[1] = 0;
    filter.bRegEx = 1;
    filter.bExceptionsOnly = 1;
    filter.bClassTypes[CLASSTYPE_UNION] = 0;
    ASSERT_EQ(filter.Save(profile), 1);
    std::string text = ProfileText();
    EXPECT_NE(text.find("[Open Filter]"), std::string::npos) << text;
    EXPECT_NE(text.find("NamePattern=W*"), std::string::npos) << text;
    EXPECT_NE(text.find("Stage=Development,Test,Production,Old"), std::string::npos) << text;
    EXPECT_NE(text.find("VersionStatus=New,Modified"), std::string::npos) << text;
    EXPECT_NE(text.find("RegEx=Yes"), std::string::npos) << text;

    TClassOpenFilter back;
    // An empty setting must be loaded as empty: the stale text has to be replaced, not kept
    // because the saved owner pattern was blank.
    back.strOwnerPattern = "stale";
    ASSERT_EQ(back.Load(profile), 1);
    EXPECT_STREQ(back.strNamePattern, "W*");
    EXPECT_STREQ(back.strKeywords, "io;gui");
    EXPECT_STREQ(back.strCreateTimes, "1/1/99...");
    EXPECT_STREQ(back.strOwnerPattern, "");
    EXPECT_EQ(back.bStages[STAGE_OLD], 1);
    EXPECT_EQ(back.bStages[STAGE_NEW], 0);
    EXPECT_EQ(back.bVersionStatus[1], 0);
    EXPECT_EQ(back.bRegEx, 1);
    EXPECT_EQ(back.bExceptionsOnly, 1);
    EXPECT_EQ(back.bClassTypes[CLASSTYPE_UNION], 1);  // the class types are not stored

    // Another kind's section is untouched; a missing section loads the defaults.
    TClassAddFilter other;
    ASSERT_EQ(other.Load(profile), 1);
    EXPECT_STREQ(other.strNamePattern, "");

    // An unknown value for a yes-or-no key makes Load return 0 and leaves the error on the
    // profile, not on the filter. It is cleared because the profile belongs to the shared system
    // object.
    ASSERT_TRUE(profile->WriteString("Open Filter", "CaseSensitive", "Maybe"));
    EXPECT_EQ(back.Load(profile), 0);
    EXPECT_EQ(profile->Status(), ESP_INVALID_PROFILE_VALUE);
    profile->ClearError();
}

// Each row spoils one setting at most. The last row repeats the broken expressions with bRegEx
// off, where the same characters are ordinary text and Open succeeds.
TEST_F(ClassFilter, InvalidPatternsAndRangesLeaveTheFilterClosed)
{
    struct Case {
        const char* what;
        const char* name;
        const char* keywords;
        const char* times;
        int regex;
        int status;
    } cases[] = {
        {"name", "W(", "", "", 1, ESP_REGEX_SYNTAX},
        {"keywords", "", "a(", "", 1, ESP_REGEX_SYNTAX},
        {"range", "", "", "13/45/99", 0, ESP_INVALID_TIMESTAMP},
        {"plain mode reads no pattern", "W(", "a(;b)", "", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TClassSelectFilter filter;
        filter.strNamePattern = c.name;
        filter.strKeywords = c.keywords;
        filter.strModifyTimes = c.times;
        filter.bRegEx = c.regex;
        ESP esp;
        EXPECT_EQ(filter.Open(esp, nullptr), c.status == 0 ? 1 : 0);
        EXPECT_EQ(esp.Status(), c.status);
        EXPECT_EQ(filter.IsOpen(), c.status == 0 ? 1 : 0);
        // For a bad range the diagnostic text is the range exactly as the user entered it.
        if (c.status == ESP_INVALID_TIMESTAMP) {
            EXPECT_STREQ(esp.DiagMsg(), c.times);
        }
    }
}

// One shared keyword is enough, so gui;io passes the filter io;n*. Without expressions n* matches
// only the keyword spelled n*; as an expression it also takes net. A class without keywords fails
// once the filter names some.
TEST_F(ClassFilter, KeywordsPlainAndAsExpressions)
{
    struct Case {
        const char* keywords;
        int plain;
        int regex;
    } cases[] = {{"gui;io", 1, 1}, {"n*", 1, 1}, {"net", 0, 1}, {"IO", 1, 1}, {"", 0, 0}, {"gui", 0, 0}};
    for (int regex : {0, 1}) {
        TClassSelectFilter filter;
        filter.strKeywords = "io;n*";
        filter.bRegEx = regex;
        ESP esp;
        ASSERT_EQ(filter.Open(esp, nullptr), 1);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.keywords) + (regex ? " as expression" : " plain"));
            EXPECT_EQ(Match(filter, Class("K", c.keywords)), regex ? c.regex : c.plain);
        }
    }

    TClassSelectFilter exact;
    exact.strKeywords = "io";
    exact.bCaseSensitive = 1;
    ESP esp;
    ASSERT_EQ(exact.Open(esp, nullptr), 1);
    EXPECT_EQ(Match(exact, Class("K", "io")), 1);
    EXPECT_EQ(Match(exact, Class("K", "IO")), 0);
}

// With bRegEx on, * stands for any run of characters, and the pattern must cover the whole name:
// W* takes Widget but Wid does not. Blanks around a pattern are ignored, and an empty pattern
// accepts any name.
TEST_F(ClassFilter, NamePatterns)
{
    struct Case {
        const char* pattern;
        int regex, caseSensitive;
        const char* name;
        int result;
    } cases[] = {
        {"Widget", 0, 0, "widget", 1},
        {"Widget", 0, 1, "widget", 0},
        {"Widget", 0, 0, "Widgets", 0},
        {"W*", 0, 0, "Widget", 0},
        {"W*", 1, 0, "Widget", 1},
        {"W*", 1, 0, "Gadget", 0},
        {"w*", 1, 1, "Widget", 0},
        {"N::*", 1, 0, "N::Inner", 1},
        {"  W*  ", 1, 0, "Widget", 1},
        {"", 0, 0, "Anything", 1},
        {"Wid", 1, 0, "Widget", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pattern) + " " + c.name);
        TClassSelectFilter filter;
        filter.strNamePattern = c.pattern;
        filter.bRegEx = c.regex;
        filter.bCaseSensitive = c.caseSensitive;
        ESP esp;
        ASSERT_EQ(filter.Open(esp, nullptr), 1);
        EXPECT_EQ(Match(filter, Class(c.name)), c.result);
    }

    TClassSelectFilter people;
    // Creator and owner must both match: the creator fits from the start, yet the record is
    // refused until the owner pattern fits too.
    people.strCreatorPattern = me.c_str();
    people.strOwnerPattern = "nobody-at-all";
    ESP esp;
    ASSERT_EQ(people.Open(esp, nullptr), 1);
    EXPECT_EQ(Match(people, Class("P")), 0);
    people.strOwnerPattern = me.c_str();
    // Opening again without Close is allowed, and the new owner pattern takes effect.
    ASSERT_EQ(people.Open(esp, nullptr), 1);
    EXPECT_EQ(Match(people, Class("P")), 1);
}

// A range that ends in a date includes that whole day: 11:30 pm on 12/31/2000 passes and 1/1/2001
// does not. A range ending in dots has no upper limit, so a change in 2010 passes. Both ranges
// must hold.
TEST_F(ClassFilter, TimeRanges)
{
    TClassSelectFilter filter;
    filter.strCreateTimes = "1/1/2000...12/31/2000";
    filter.strModifyTimes = "6/1/2000...";
    ESP esp;
    ASSERT_EQ(filter.Open(esp, nullptr), 1);
    struct Case {
        const char* created;
        const char* modified;
        int result;
    } cases[] = {
        {"6/15/2000", "7/1/2000", 1},
        {"12/31/2000 11:30 pm", "1/1/2010", 1},
        {"12/31/1999", "7/1/2000", 0},
        {"1/1/2001", "7/1/2000", 0},
        {"6/15/2000", "5/31/2000", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.created) + " " + c.modified);
        TClassRecord cls = Class("T");
        cls.tsCreateTime = Time(c.created);
        cls.tsModifyTime = Time(c.modified);
        EXPECT_EQ(Match(filter, cls), c.result);
    }
}

TEST_F(ClassFilter, TypesStagesAndVersionStates)
{
    TClassSelectFilter filter;
    filter.bClassTypes[CLASSTYPE_UNION] = 0;
    filter.bVersionStatus[TClassFilterBase::VersionModified] = 0;
    ESP esp;
    ASSERT_EQ(filter.Open(esp, nullptr), 1);
    // The version state comes from two flags. Without an archive a class counts as new, whatever
    // versioned says; with one it is versioned when the flag is 1 and modified when it is 0. Old
    // is refused because that stage is unticked by default.
    struct Case {
        const char* what;
        CLASSTYPE type;
        STAGE stage;
        int archive, versioned;
        int result;
    } cases[] = {
        {"class", CLASSTYPE_CLASS, STAGE_DEVELOPMENT, 0, 0, 1},
        {"union", CLASSTYPE_UNION, STAGE_DEVELOPMENT, 0, 0, 0},
        {"test", CLASSTYPE_STRUCT, STAGE_TEST, 0, 0, 1},
        {"old", CLASSTYPE_CLASS, STAGE_OLD, 0, 0, 0},
        {"versioned", CLASSTYPE_CLASS, STAGE_PRODUCTION, 1, 1, 1},
        {"modified", CLASSTYPE_CLASS, STAGE_PRODUCTION, 1, 0, 0},
        {"versioned without archive reads new", CLASSTYPE_CLASS, STAGE_TEST, 0, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TClassRecord cls = Class("S");
        cls.ClassType(c.type);
        cls.Stage(c.stage);
        cls.HasArchive(c.archive);
        cls.Versioned(c.versioned);
        EXPECT_EQ(Match(filter, cls), c.result);
    }

    // Nothing ticked tests nothing.
    TClassSelectFilter open;
    // A group with no flag set is skipped instead of refusing every record, so an old union with
    // an archive passes here although the default stages would refuse it.
    for (int& t : open.bClassTypes)
        t = 0;
    for (int& s : open.bStages)
        s = 0;
    for (int& v : open.bVersionStatus)
        v = 0;
    ASSERT_EQ(open.Open(esp, nullptr), 1);
    TClassRecord old = Class("O");
    old.Old();
    old.ClassType(CLASSTYPE_UNION);
    old.HasArchive(1);
    EXPECT_EQ(Match(open, old), 1);
}

// A ticked new stage is not enough: a new class made and owned by someone else is still refused.
// The inversion covers that refusal too, so the same class passes once only exceptions are wanted.
TEST_F(ClassFilter, NewClassesNeedOwnershipAndExceptionsInvertEverything)
{
    TClassRecord mine = Class("Mine");
    mine.New();
    TClassRecord theirs = Class("Theirs");
    theirs.New();
    theirs.Creator("zz-other-user");
    theirs.Owner("zz-other-user");
    TClassRecord old = Class("Old");
    old.Old();
    TClassRecord development = Class("Dev");

    TClassSelectFilter filter;
    ESP esp;
    ASSERT_EQ(filter.Open(esp, nullptr), 1);
    EXPECT_EQ(Match(filter, mine), 1);
    EXPECT_EQ(Match(filter, theirs), 0);
    EXPECT_FALSE(sys.System().Error());  // the refusal is not left behind
    EXPECT_EQ(Match(filter, old), 0);
    EXPECT_EQ(Match(filter, development), 1);

    // Set while the filter is open, and Match follows it without another Open.
    filter.bExceptionsOnly = 1;
    EXPECT_EQ(Match(filter, mine), 0);
    EXPECT_EQ(Match(filter, theirs), 1);
    EXPECT_EQ(Match(filter, old), 1);
    EXPECT_EQ(Match(filter, development), 0);

    filter.Close();
    EXPECT_FALSE(filter.IsOpen());
    // The second call meets a filter that is already closed, which Close must tolerate.
    filter.Close();
}

// Copying carries the settings but not the open state, so a copy needs its own Open before Match.
// Assignment also closes a target that was open.
TEST_F(ClassFilter, ACopyKeepsTheSettingsAndStartsClosed)
{
    TClassSelectFilter filter;
    filter.strNamePattern = "W*";
    filter.bRegEx = 1;
    ESP esp;
    ASSERT_EQ(filter.Open(esp, nullptr), 1);
    TClassSelectFilter copy(filter);
    EXPECT_FALSE(copy.IsOpen());
    EXPECT_STREQ(copy.strNamePattern, "W*");
    ASSERT_EQ(copy.Open(esp, nullptr), 1);
    EXPECT_EQ(Match(copy, Class("Widget")), 1);
    copy = filter;
    EXPECT_FALSE(copy.IsOpen());
    EXPECT_EQ(copy.section, 13);
}

}  // namespace
