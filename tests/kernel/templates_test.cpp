/*
 * Checks how a template catalogue is loaded from a profile section and then queried by exact name
 * or by file name. The fixture writes a small profile into a scratch directory, and a stub map
 * gives that section its name. Each test builds its own cache on the profile and calls Load before
 * it queries; a test that needs other entries rewrites the file first. Return values are 1 or 0,
 * with the reason for a failure left in the status and the diagnostic text.
 */
#include "kernel/templates.h"

#include <cstring>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "support/platform/scratch.h"

namespace {

// Names section 5 "Templates"; no other names, no enumerations.
class TemplateMap : public TProfileMap {
public:
    TemplateMap() : TProfileMap(500, 100, 100) {}
    int MapEnum(int, const char*, int*, int&) override { return 0; }
    int MapEnum(int, const char*, int&) override { return 0; }
    int MapEnum(int, int*, int, char*, int) override { return 0; }
    int MapEnum(int, int, char*, int) override { return 0; }

protected:
    int LookupKey(int, char*, int) override { return 0; }
    int LookupSection(int index, char* buffer, int size) override
    {
        // "Templates" takes nine characters and a terminating NUL, so a buffer of 10 is the
        // smallest that strcpy can fill without running over.
        if (index != 5 || size < 10)
            return 0;
        std::strcpy(buffer, "Templates");
        return 1;
    }
};

// The profile is given a pointer to `map`, so `map` is declared first and destroyed last. `path`
// is built from `dir` and has to follow it for the same reason.
class TemplateCacheTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here makes the framework skip the test body, so no test runs without its
        // directory.
        ASSERT_FALSE(dir.Path().empty());
        // Blanks around the equals sign and the comma vary on purpose, as do the slashes: the
        // lookups expect trimmed values and forward slashes.
        Write("[Templates]\n"
              "Class header = Templates\\class.h, *.h\n"
              "Class source=  Templates/class.cpp,*.cpp\n"
              "Readme = readme.txt\n"
              "Any source = src.tpl, *.c*\n");
        profile.Path(path.c_str());
        profile.SetMap(&map);
    }
    // Opening the stream truncates the file, so a second call replaces the profile. The temporary
    // stream is closed at the end of the statement, which puts the text on disk before anything
    // reads it.
    void Write(const char* text) { std::ofstream(path) << text; }

    TScratchDir dir{"zrvn-templates"};
    std::string path = dir.At("user.ini");
    TemplateMap map;
    TProfile profile;
};

// Puts a bar before each name but the first, so order and duplicates show in one comparison: two
// names A and B give "A|B", an empty list gives "".
std::string Joined(TArgv& names)
{
    std::string text;
    for (int i = 0; i < names.Argc(); ++i)
        text += std::string(i ? "|" : "") + names[i];
    return text;
}

TEST_F(TemplateCacheTest, LoadsEntriesInKeyOrder)
{
    TTemplateCache cache(&profile);
    // The result is a success flag, not the number of entries, which is asked for separately.
    ASSERT_EQ(cache.Load(), 1) << cache.Status();
    ASSERT_EQ(cache.GetNumTemplates(), 4);

    // The name given to the constructor is the search key; the lookup fills in the path and the
    // pattern.
    TTemplateInfo info("Class header");
    ASSERT_EQ(cache.GetTemplateInfo(info), 1);
    EXPECT_STREQ(info.path, "Templates/class.h");  // normalised
    EXPECT_STREQ(info.filePattern, "*.h");

    TTemplateInfo source("Class source");
    ASSERT_EQ(cache.GetTemplateInfo(source), 1);
    EXPECT_STREQ(source.path, "Templates/class.cpp");
    EXPECT_STREQ(source.filePattern, "*.cpp");

    TTemplateInfo readme("Readme");
    // A value without a comma is all path, and its pattern reads as an empty string.
    ASSERT_EQ(cache.GetTemplateInfo(readme), 1);
    EXPECT_STREQ(readme.filePattern, "");

    TTemplateInfo missing("class header");  // case matters
    EXPECT_EQ(cache.GetTemplateInfo(missing), 0);
    EXPECT_EQ(cache.Status(), ESP_TEMPLATE_NOT_DEFINED);
    EXPECT_STREQ(cache.DiagMsg(), "class header");
}

TEST_F(TemplateCacheTest, OffersTemplatesByWildcard)
{
    TTemplateCache cache(&profile);
    ASSERT_EQ(cache.Load(), 1);
    struct Case {
        const char* file;
        const char* expected;
    };
    // "a.cpp" fits both *.cpp and *.c*, so two names come back in profile order. "A.CPP" shows
    // that letter case is ignored for file names, although it counts for template names. An empty
    // or null file name turns the filter off, which lets even Readme through.
    const Case cases[] = {
        {"a.cpp", "Class source|Any source"},
        {"src/A.CPP", "Class source|Any source"},
        {"a.h", "Class header"},
        {"notes.txt", ""},  // the template without a pattern is never offered
        {"", "Class header|Class source|Readme|Any source"},
        {nullptr, "Class header|Class source|Readme|Any source"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file ? c.file : "(null)");
        TArgv names;
        // Finding no match, as for notes.txt, still counts as success.
        EXPECT_EQ(cache.GetTemplateNames(names, c.file), 1);
        EXPECT_EQ(Joined(names), c.expected);
    }
    EXPECT_FALSE(cache.Error());
}

TEST_F(TemplateCacheTest, MalformedPatternFailsWithNamesSoFar)
{
    Write("[Templates]\nGood = g.tpl, *.cpp\nBad = b.tpl, (*.cpp\nLater = l.tpl, *.cpp\n");
    TTemplateCache cache(&profile);
    // The load accepts the unbalanced parenthesis; the pattern is only rejected when a file name
    // is matched against it.
    ASSERT_EQ(cache.Load(), 1);
    TArgv names;
    EXPECT_EQ(cache.GetTemplateNames(names, "a.cpp"), 0);
    EXPECT_EQ(cache.Status(), ESP_REGEX_SYNTAX);
    // Listing stops at Bad, so Later is missing although its pattern would fit.
    EXPECT_EQ(Joined(names), "Good");
}

TEST_F(TemplateCacheTest, NonOwningListPointsIntoTheCatalogue)
{
    TTemplateCache cache(&profile);
    ASSERT_EQ(cache.Load(), 1);
    TArgv borrowed(8, 8);
    // Ownership is set before the list is filled, because it decides whether names are copied or
    // borrowed.
    borrowed.OwnsObjects(0);
    TArgv owned;
    ASSERT_EQ(cache.GetTemplateNames(borrowed, "a.h"), 1);
    ASSERT_EQ(cache.GetTemplateNames(owned, "a.h"), 1);
    TArgv again(8, 8);
    again.OwnsObjects(0);
    ASSERT_EQ(cache.GetTemplateNames(again, "a.h"), 1);
    // These two checks compare addresses, not text. A borrowed name depends on the catalogue
    // keeping its entry.
    EXPECT_EQ(borrowed[0], again[0]);  // the catalogue's own text
    EXPECT_NE(owned[0], borrowed[0]);  // a copy
    EXPECT_STREQ(owned[0], "Class header");
}

TEST_F(TemplateCacheTest, LoadTwiceListsTwiceUntilFlushed)
{
    TTemplateCache cache(&profile);
    ASSERT_EQ(cache.Load(), 1);
    // Loading adds to the catalogue without replacing equal names, so a reload needs Flush first;
    // otherwise each entry is listed twice.
    ASSERT_EQ(cache.Load(), 1);
    TArgv names;
    cache.GetTemplateNames(names, "a.h");
    EXPECT_EQ(Joined(names), "Class header|Class header");
    cache.Flush();
    EXPECT_EQ(cache.GetNumTemplates(), 0);
    ASSERT_EQ(cache.Load(), 1);
    EXPECT_EQ(cache.GetNumTemplates(), 4);
}

TEST_F(TemplateCacheTest, EntryWithoutValueStopsTheLoad)
{
    Write("[Templates]\nFirst = f.tpl, *.h\nEmpty =\nLast = l.tpl\n");
    TTemplateCache cache(&profile);
    EXPECT_EQ(cache.Load(), 0);
    EXPECT_EQ(cache.Status(), ESP_TEMPLATE_NOT_DEFINED);
    EXPECT_STREQ(cache.DiagMsg(), "Empty");
    EXPECT_EQ(cache.GetNumTemplates(), 1);  // the entries before it stay

    TPathname path;
    String pattern;
    // Last was never loaded, yet it can be read, since this call goes to the profile by section
    // and key. Either output pointer may be null when that part is not wanted.
    EXPECT_EQ(cache.ReadTemplateInfo("Templates", "Last", &path, nullptr), 1);
    EXPECT_STREQ(path, "l.tpl");
    EXPECT_EQ(cache.ReadTemplateInfo("Templates", "First", nullptr, &pattern), 1);
    EXPECT_STREQ(pattern, "*.h");
}

TEST_F(TemplateCacheTest, ProfileWithoutTheSectionNameFails)
{
    // The file is the same, but no map is set, so the section name cannot be found. That is a
    // failed load, not an empty success.
    TProfile unmapped(path.c_str());
    TTemplateCache cache(&unmapped);
    EXPECT_EQ(cache.Load(), 0);
    EXPECT_EQ(cache.GetNumTemplates(), 0);
}

}  // namespace
