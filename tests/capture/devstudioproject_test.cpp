// The Developer Studio project reader: the names and macro definitions it
// takes from the fixture projects of tests/data/devstudio, the paths the
// names stand for on disk, and a project of 200 sources in nested folders
// written as the format writes it (Windows separators, CRLF).
#include <strings.h>

#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "capture/devstudioproject.h"
#include "capture/sourcetypes.h"
#include "kernel/status.h"
#include "support/platform/file_text.h"
#include "support/platform/scratch.h"

namespace {

std::string Fixture(const std::string& name)
{
    return std::string(ZRVN_TEST_DATA_DIR) + "/devstudio/" + name;
}

std::vector<std::string> Names(TDevStudioProjectReader& reader)
{
    std::vector<std::string> names;
    String name;
    reader.First();
    while (reader.Next(name))
        names.emplace_back(name);
    return names;
}

// A copy of a fixture in a scratch folder `proj`, for the names that are
// resolved beside it.
class DevStudioBeside : public ::testing::Test {
protected:
    std::string Copy(const std::string& fixture)
    {
        const std::string path = scratch.At("proj/" + fixture);
        WriteText(path, ReadText(Fixture(fixture)));
        return path;
    }
    void Touch(const std::string& relative) { WriteText(scratch.At(relative), ""); }

    TScratchDir scratch{"zrvn-dsp"};
};

TEST(DevStudioProjectReader, FixturesGiveTheirNamesOnceInByteOrder)
{
    const struct {
        const char* fixture;
        std::vector<std::string> names;
    } rows[] = {
        // The key in any case; a name trimmed; "SOURCE_FILES=", an indented
        // and a commented key are no names.
        {"lowercase.dsp", {"./a.cpp", "b.h"}},
        // Quotes of either kind are removed from both ends; an opening quote
        // without its closing one goes alone; an empty name is none.
        {"quoted.dsp", {"../inc/My File.h", "single.c", "unclosed.cpp"}},
        // With and without quotes, with either separator: one name.
        {"twice.dsp", {"./twice.cpp"}},
        {"order.dsp", {"A.cpp", "B.h", "_z.c", "a.h", "b.cpp"}},
        {"macros.dsp", {}},
        {"expand.dsp", {"$(InputPath)", "$(SRCDIR)/c.cpp", "$(UNDEFINED_ZRVN_MACRO)/b.h", "../beside/m.h",
                           "./src/a.cpp", "/abs/z.h", "missing.h"}},
    };
    for (const auto& row : rows) {
        TDevStudioProjectReader reader;
        ASSERT_EQ(reader.Read(Fixture(row.fixture).c_str()), 1) << row.fixture << " " << reader.Status();
        EXPECT_EQ(reader.Status(), 0) << row.fixture;
        EXPECT_EQ(Names(reader), row.names) << row.fixture;
        EXPECT_EQ(reader.GetCount(), static_cast<int>(row.names.size())) << row.fixture;
    }
}

TEST(DevStudioProjectReader, MacrosAreLiteralsExceptContinuedOnes)
{
    TEnvOverride unsetTail("ZV_TAIL", nullptr);
    TEnvOverride unsetDir("ZV_DIR", nullptr);
    TEnvOverride unsetObjs("LINK32_OBJS", nullptr);
    TDevStudioProjectReader reader;
    ASSERT_EQ(reader.Read(Fixture("macros.dsp").c_str()), 1);
    TGenDictionary& dictionary = reader.GetDictionary();
    const struct {
        const char* name;
        const char* value;  // null: not defined
    } rows[] = {{"CPP", "cl.exe"}, {"CFG", "fleet - Win32 Debug"}, {"AFTER", "2"}, {"EMPTY", ""},
        // A value ending in a backslash, and the lines that continue it.
        {"LINK32_OBJS", nullptr}, {"ZV_TAIL", nullptr}, {"ZV_DIR", nullptr},
        // A line that does not begin with a letter.
        {"1X", nullptr}};
    for (const auto& row : rows) {
        String value;
        const int found = dictionary.LookupLiteral(row.name, value);
        dictionary.ClearError();
        if (row.value == nullptr) {
            EXPECT_EQ(found, 0) << row.name << " = " << static_cast<const char*>(value);
            continue;
        }
        ASSERT_NE(found, 0) << row.name;
        EXPECT_STREQ(value, row.value) << row.name;
    }
    // A literal comes out of an expansion as it was written.
    String expanded;
    ASSERT_NE(dictionary.Expand("$(CPP) /c", expanded), 0);
    EXPECT_STREQ(expanded, "cl.exe /c");
}

TEST(DevStudioProjectReader, OpenAddsTheExtensionAndAMissingFileFails)
{
    TDevStudioProjectReader reader;
    const std::string stem = Fixture("order");
    ASSERT_EQ(reader.Read(stem.c_str()), 1);
    EXPECT_EQ(std::string(reader.GetPath()), stem + ".dsp");
    EXPECT_EQ(reader.GetCount(), 5);

    TDevStudioProjectReader missing;
    EXPECT_EQ(missing.Read(Fixture("no-such-project.dsp").c_str()), 0);
    // The file reader's failure, taken over.
    EXPECT_EQ(missing.Status(), ESP_CANT_OPEN_FILE);
    EXPECT_EQ(missing.GetCount(), 0);
}

TEST_F(DevStudioBeside, AFileWithANulByteFailsItsRead)
{
    const std::string path = scratch.At("nul.dsp");
    WriteText(path, std::string("SOURCE=a.cpp\nSOURCE=b\0.cpp\n", 28));
    TDevStudioProjectReader reader;
    EXPECT_EQ(reader.Read(path.c_str()), 0);
    EXPECT_EQ(reader.Status(), ESP_INVALID_INPUT);
}

TEST_F(DevStudioBeside, ALineLongerThanTheBufferIsOneName)
{
    const std::string name = std::string(1500, 'n') + ".cpp";
    const std::string path = scratch.At("long.dsp");
    WriteText(path, "SOURCE=" + name + "\r\nSOURCE=" + name + "\r\nSOURCE=last.h");
    TDevStudioProjectReader reader;
    ASSERT_EQ(reader.Read(path.c_str()), 1);
    EXPECT_EQ(Names(reader), (std::vector<std::string>{"last.h", name}));
}

TEST_F(DevStudioBeside, NamesStandForPathsBesideTheProject)
{
    TEnvOverride unset("UNDEFINED_ZRVN_MACRO", nullptr);
    const std::string project = Copy("expand.dsp");
    Touch("proj/src/a.cpp");
    Touch("proj/lib/c.cpp");
    Touch("beside/m.h");
    TDevStudioProjectReader reader;
    ASSERT_EQ(reader.Read(project.c_str()), 1);

    using Result = TDevStudioProjectReader::NameResult;
    const struct {
        const char* name;
        Result result;
        std::string path;  // expected path when `Path`; "" for none
        bool exists;
    } rows[] = {
        {"$(InputPath)", Result::Skipped, "", false},
        {"$(SRCDIR)/c.cpp", Result::Path, scratch.At("proj/lib/c.cpp"), true},
        {"$(UNDEFINED_ZRVN_MACRO)/b.h", Result::Failed, "", false},
        {"../beside/m.h", Result::Path, scratch.At("beside/m.h"), true},
        {"./src/a.cpp", Result::Path, scratch.At("proj/src/a.cpp"), true},
        {"/abs/z.h", Result::Path, "/abs/z.h", false},
        {"missing.h", Result::Path, scratch.At("proj/missing.h"), false},
    };
    for (const auto& row : rows) {
        String path;
        EXPECT_EQ(reader.ExpandName(row.name, path), row.result) << row.name;
        EXPECT_EQ(std::string(path), row.path) << row.name;
        EXPECT_EQ(std::filesystem::exists(row.path), row.exists) << row.name;
        if (row.result == Result::Failed) {
            // The dictionary's failure, at the name that could not expand.
            EXPECT_EQ(reader.Status(), ESP_VARIABLE_NOT_DEFINED) << row.name;
            EXPECT_STRNE(reader.LocMsg(), "");
            reader.ClearError();
        }
        EXPECT_EQ(reader.Status(), 0) << row.name;
    }
}

TEST_F(DevStudioBeside, ChangeToProjectDirMakesItsFolderCurrent)
{
    const std::string project = Copy("order.dsp");
    // Starts elsewhere, and puts the test's own directory back afterwards.
    TCwdOverride keep(scratch.Path());
    ASSERT_TRUE(keep.Changed());
    TDevStudioProjectReader reader;
    ASSERT_EQ(reader.Read(project.c_str()), 1);
    ASSERT_EQ(reader.ChangeToProjectDir(), 1);
    EXPECT_EQ(std::filesystem::current_path().string(), scratch.At("proj"));
}

// The tree the 200-source fixture was written over: unit<i> in one of five
// nested folders by i % 5, its type by i % 20 (eight .cpp, seven .h, two .c,
// one .hpp, then a .rc and a .ico in "res"). Built here from the rule, not
// from the project, so a name the reader loses or garbles shows.
std::set<std::string> WriteNestedTree(const TScratchDir& scratch)
{
    const char* const folders[] = {"src/core", "src/core/io", "src/gui/widgets", "include/zv", "include/zv/detail"};
    const char* const exts[] = {".cpp", ".cpp", ".cpp", ".cpp", ".cpp", ".cpp", ".cpp", ".cpp", ".h", ".h", ".h", ".h",
        ".h", ".h", ".h", ".c", ".c", ".hpp", ".rc", ".ico"};
    std::set<std::string> written;
    for (int i = 0; i < 200; ++i) {
        const std::string ext = exts[i % 20];
        if (!FIIsHeaderOrSource(FISourceTypeOf(ext.c_str())))
            continue;
        char unit[16];
        std::snprintf(unit, sizeof unit, "unit%03d", i);
        const std::string path = scratch.At(std::string("proj/") + folders[i % 5] + "/" + unit + ext);
        WriteText(path, "");
        written.insert(path);
    }
    return written;
}

// The names of the SOURCE= lines as the format writes them: the key in any
// case at the start of a line, the name with its quotes, Windows separators
// and the carriage return of its CRLF.
std::vector<std::string> SourceLines(const std::string& text)
{
    std::vector<std::string> names;
    for (std::string line : TextLines(text)) {
        if (line.size() < 7 || strncasecmp(line.c_str(), "SOURCE=", 7) != 0)
            continue;
        EXPECT_EQ(line.back(), '\r');
        line = line.substr(7, line.size() - 8);
        if (line.size() >= 2 && line.front() == '"' && line.back() == '"')
            line = line.substr(1, line.size() - 2);
        for (char& c : line)
            c = c == '\\' ? '/' : c;
        names.push_back(line);
    }
    return names;
}

TEST_F(DevStudioBeside, TwoHundredSourcesInNestedFoldersAllResolve)
{
    const std::string project = Copy("nested200.dsp");
    const std::set<std::string> written = WriteNestedTree(scratch);
    ASSERT_EQ(written.size(), 180u);
    const std::vector<std::string> lines = SourceLines(ReadText(project));
    ASSERT_EQ(lines.size(), 200u);

    TDevStudioProjectReader reader;
    ASSERT_EQ(reader.Read(project.c_str()), 1);
    const std::vector<std::string> names = Names(reader);
    // Every line is one name, each listed once.
    EXPECT_EQ(std::set<std::string>(lines.begin(), lines.end()), std::set<std::string>(names.begin(), names.end()));
    EXPECT_EQ(names.size(), 200u);

    std::set<std::string> resolved;
    for (const std::string& name : names) {
        if (!FIIsHeaderOrSource(FISourceTypeOf(name.c_str())))
            continue;
        String path;
        ASSERT_EQ(reader.ExpandName(name.c_str(), path), TDevStudioProjectReader::NameResult::Path) << name;
        EXPECT_TRUE(std::filesystem::exists(static_cast<const char*>(path))) << path;
        resolved.insert(std::string(path));
    }
    EXPECT_EQ(resolved, written);

    // The definitions of the project's heading.
    String cpp;
    EXPECT_NE(reader.GetDictionary().LookupLiteral("CPP", cpp), 0);
    EXPECT_STREQ(cpp, "cl.exe");
}

}  // namespace
