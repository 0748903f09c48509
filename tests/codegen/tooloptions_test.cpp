// The option classes of capture, the class composer, the editor engine and
// file lists: defaults, the order of their items, round trips through the
// profile map of the build tree, long texts, failing reads, and the capture
// tool switch.
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "codegen/tooloptions.h"
#include "kernel/profile.h"
#include "kernel/status.h"
#include "kernel/system.h"
#include "support/kernel/profile_fixture.h"
#include "support/kernel/system_fixture.h"

namespace {

// One options class as the table tests see it.
struct OptionsCase {
    // Becomes part of the test names, where gtest accepts only letters, digits and underscores,
    // and must be unique.
    const char* name;
    // A factory, because the tests need fresh objects and gtest copies the cases, which a
    // unique_ptr member would prevent.
    std::function<std::unique_ptr<TAbsOptions>()> make;
    // Every field, as text, in a fixed order.
    std::function<std::string(TAbsOptions&)> dump;
    // Sets every field to a value other than its default.
    std::function<void(TAbsOptions&)> change;
    // The text dump gives for an untouched object, so it depends on the field order used there.
    std::string defaults;
    int section;
    std::vector<int> keys;  // in the order of reading and writing
};

// gtest finds this through the namespace of OptionsCase and prints the name in failure messages
// instead of the raw bytes of the struct.
void PrintTo(const OptionsCase& c, std::ostream* os)
{
    *os << c.name;
}

// The cast is unchecked: each row of kCases must pair make with the dump and change functions of
// the same class.
template <class T> T& As(TAbsOptions& o)
{
    return static_cast<T&>(o);
}

std::string DumpCapture(TAbsOptions& base)
{
    auto& o = As<TCaptureOptions>(base);
    std::ostringstream s;
    s << o.saveSettings << ' ' << o.CreateOutputDir << ' ' << o.OverwriteExisting << ' ' << o.CaptureHeader << ' '
      << o.CaptureSource << ' ' << o.DeleteOnImport << ' ' << o.ImportIntoDatabase << ' ' << o.ModifiedOnly << ' '
      << o.UpdateTimestamps << ' ' << o.CaptureFile;
    return s.str();
}

void ChangeCapture(TAbsOptions& base)
{
    auto& o = As<TCaptureOptions>(base);
    o.saveSettings = 0;
    o.CreateOutputDir = Yes;
    o.OverwriteExisting = No;
    o.CaptureHeader = o.CaptureSource = o.DeleteOnImport = 0;
    o.ImportIntoDatabase = o.ModifiedOnly = o.UpdateTimestamps = 0;
    // The blank in the name lets the round trip show that a text with spaces comes back whole.
    o.CaptureFile = "out/captured file.dx";
}

std::string DumpComposer(TAbsOptions& base)
{
    auto& o = As<TClassComposerOptions>(base);
    std::ostringstream s;
    s << o.saveSettings << ' ' << o.RestoreDesktop << ' ' << o.SaveDesktop << ' ' << o.AdvancedInspectorMenus << ' '
      << o.BypassCommandOptions << ' ' << o.ProcessAllOpenClasses << ' ' << o.SyncExternalEdits << ' '
      << o.TreeExpansion;
    return s.str();
}

void ChangeComposer(TAbsOptions& base)
{
    auto& o = As<TClassComposerOptions>(base);
    o.saveSettings = o.RestoreDesktop = o.SaveDesktop = o.SyncExternalEdits = 0;
    o.AdvancedInspectorMenus = o.BypassCommandOptions = o.ProcessAllOpenClasses = 1;
    o.TreeExpansion = TClassComposerOptions::ExpandAll;
}

std::string DumpEditor(TAbsOptions& base)
{
    auto& o = As<TEditorOptions>(base);
    std::ostringstream s;
    s << o.saveSettings << ' ' << o.HeaderFiles << ' ' << o.SourceFiles << ' ' << o.CheckTimestamps << ' '
      << o.WarnMissing << ' ' << o.MaxFilesNoWarning;
    return s.str();
}

void ChangeEditor(TAbsOptions& base)
{
    auto& o = As<TEditorOptions>(base);
    o.saveSettings = o.HeaderFiles = o.SourceFiles = o.CheckTimestamps = o.WarnMissing = 0;
    o.MaxFilesNoWarning = 7;
}

// The brackets mark the output file, whose default is empty and would otherwise not show in the
// text.
std::string DumpFileList(TAbsOptions& base)
{
    auto& o = As<TFileListOptions>(base);
    std::ostringstream s;
    s << o.saveSettings << " [" << o.OutputFile << "] " << o.PathFormat << ' ' << o.CreateOutputDir << ' '
      << o.OverwriteOutput << ' ' << o.IncludeComments << ' ' << o.IncludeDxFiles << ' ' << o.IncludeHeaderFiles << ' '
      << o.IncludeSourceFiles;
    return s.str();
}

// ItemsAreStoredAsTheWordsOfTheirLists also starts from these values, so a change here can alter
// the lines it expects.
void ChangeFileList(TAbsOptions& base)
{
    auto& o = As<TFileListOptions>(base);
    o.saveSettings = 0;
    o.OutputFile = "lists/all.fl";
    o.PathFormat = PATHFMT_FILE_NAME;
    o.CreateOutputDir = No;
    o.OverwriteOutput = Yes;
    o.IncludeComments = o.IncludeDxFiles = o.IncludeHeaderFiles = o.IncludeSourceFiles = 1;
}

// Each row holds name, factory, dump, change, default text, section and keys. For the editor, "1 1
// 1 1 1 20" means saveSettings and the four flags are on and MaxFilesNoWarning is 20. A row has as
// many keys as its dump has fields, but the keys follow the order of reading, not that of the
// dump.
const OptionsCase kCases[] = {
    {"Capture", [] { return std::unique_ptr<TAbsOptions>(new TCaptureOptions); }, DumpCapture, ChangeCapture,
        "1 2 2 1 1 1 1 1 1 _capture.dx", 25, {64, 103, 110, 104, 105, 106, 108, 109, 111, 107}},
    {"ClassComposer", [] { return std::unique_ptr<TAbsOptions>(new TClassComposerOptions); }, DumpComposer,
        ChangeComposer, "1 1 1 0 0 0 1 0", 28, {64, 130, 131, 170, 172, 173, 171, 132}},
    {"Editor", [] { return std::unique_ptr<TAbsOptions>(new TEditorOptions); }, DumpEditor, ChangeEditor,
        "1 1 1 1 1 20", 21, {64, 97, 98, 99, 101, 100}},
    {"FileList", [] { return std::unique_ptr<TAbsOptions>(new TFileListOptions); }, DumpFileList, ChangeFileList,
        "1 [] 1 2 2 0 0 0 0", 27, {64, 63, 129, 14, 33, 125, 126, 127, 128}},
};

// A test over a profile of its own.
template <class Base> class WithProfile : public Base {
protected:
    // A failed ASSERT here makes gtest skip the test body, so no test runs with a null profile.
    // Base lets the parameterized and the plain tests share this set-up.
    void SetUp() override
    {
        ASSERT_TRUE(fx.Ready()) << fx.Why();
        profile = &fx.Profile();
    }

    TProfileFixture fx{"zrvn-tooloptions"};
    TProfile* profile = nullptr;
};

using ToolOptions = WithProfile<::testing::TestWithParam<OptionsCase>>;

TEST_P(ToolOptions, EmptyProfileLoadsTheDefaults)
{
    const OptionsCase& c = GetParam();
    auto options = c.make();
    EXPECT_EQ(options->section, c.section);
    EXPECT_EQ(c.dump(*options), c.defaults);
    // With the fields moved off their defaults, the next dump can match only if Load itself puts
    // the defaults back for items the profile lacks.
    c.change(*options);
    EXPECT_EQ(options->Load(profile), 1);
    EXPECT_EQ(c.dump(*options), c.defaults);
    options->Reset();
    EXPECT_EQ(c.dump(*options), c.defaults);
}

TEST_P(ToolOptions, SaveThenLoadGivesTheSameFields)
{
    const OptionsCase& c = GetParam();
    auto saved = c.make();
    c.change(*saved);
    // Guards the test itself: a round trip of plain defaults would pass even if nothing were
    // stored.
    ASSERT_NE(c.dump(*saved), c.defaults);
    // Every change function sets saveSettings to 0, yet the fields must still come back: the flag
    // is an item like the others and does not stop Save.
    ASSERT_EQ(saved->Save(profile), 1);
    auto loaded = c.make();
    ASSERT_EQ(loaded->Load(profile), 1);
    EXPECT_EQ(c.dump(*loaded), c.dump(*saved));
}

TEST_P(ToolOptions, ItemsAreReadAndWrittenInTheirOrder)
{
    const OptionsCase& c = GetParam();
    auto options = c.make();
    options->Load(profile);
    EXPECT_EQ(fx.Keys(), c.keys);
    // Drops the keys recorded by the load, so that the second comparison sees those of the save
    // alone.
    fx.ClearKeys();
    ASSERT_EQ(options->Save(profile), 1);
    EXPECT_EQ(fx.Keys(), c.keys);
}

// The last argument names each instance after its case, for example
// OptionClasses/ToolOptions.SaveThenLoadGivesTheSameFields/Editor, instead of by its index.
INSTANTIATE_TEST_SUITE_P(OptionClasses, ToolOptions, ::testing::ValuesIn(kCases),
    [](const ::testing::TestParamInfo<OptionsCase>& info) { return std::string(info.param.name); });

using ToolOptionsFile = WithProfile<::testing::Test>;

TEST_F(ToolOptionsFile, ItemsAreStoredAsTheWordsOfTheirLists)
{
    TFileListOptions options;
    ChangeFileList(options);
    // Replaces the format set by ChangeFileList to check a list word that contains a blank.
    options.PathFormat = PATHFMT_AS_GIVEN;
    ASSERT_EQ(options.Save(profile), 1);
    // Keys need not match field names: OverwriteOutput is stored as OverwriteExisting.
    for (const char* line : {"[File List Options]", "SaveSettings=No", "OutputFile=lists/all.fl", "PathFormat=As given",
             "CreateOutputDir=No", "OverwriteExisting=Yes", "IncludeComments=Yes"})
        EXPECT_TRUE(fx.HasLine(line)) << line << " in\n" << fx.Read();

    TClassComposerOptions composer;
    // TreeExpansion is stored as a number, unlike the list words above.
    composer.TreeExpansion = TClassComposerOptions::ExpandFirstLevel;
    ASSERT_EQ(composer.Save(profile), 1);
    EXPECT_TRUE(fx.HasLine("TreeExpansion=1")) << fx.Read();
}

TEST_F(ToolOptionsFile, TextsLongerThan255AreCut)
{
    // Both sections get the same 300 characters. The loads succeed and keep the first 255.
    const std::string longText(300, 'x');
    fx.Write("[Capture Options]\nCaptureFile=" + longText + "\n[File List Options]\nOutputFile=" + longText + "\n");
    TCaptureOptions capture;
    ASSERT_EQ(capture.Load(profile), 1);
    EXPECT_EQ(std::string(capture.CaptureFile), longText.substr(0, 255));
    TFileListOptions list;
    ASSERT_EQ(list.Load(profile), 1);
    EXPECT_EQ(std::string(list.OutputFile), longText.substr(0, 255));
}

TEST_F(ToolOptionsFile, AWordTheListDoesNotHoldStopsTheLoadAtThatItem)
{
    // Items before the bad one are set; those after it keep their defaults.
    fx.Write("[Capture Options]\nOverwriteCapture=Yes\nCaptureHeader=No\nCaptureSource=Perhaps\n"
             "DeleteOnImport=No\nCaptureFile=x.dx\n");
    TCaptureOptions options;
    EXPECT_EQ(options.Load(profile), 0);
    EXPECT_EQ(profile->Status(), ESP_INVALID_PROFILE_VALUE);
    // In this section the key OverwriteCapture fills OverwriteExisting. CaptureSource=Perhaps then
    // ends the load, so DeleteOnImport stays 1 although the file says No.
    EXPECT_EQ(options.OverwriteExisting, Yes);
    EXPECT_EQ(options.CaptureHeader, 0);
    EXPECT_EQ(options.DeleteOnImport, 1);
    EXPECT_STREQ(options.CaptureFile, "_capture.dx");
}

TEST_F(ToolOptionsFile, ANumberThatDoesNotParseFailsTheLoad)
{
    fx.Write("[External Editor Options]\nHeaderFiles=No\nMaxFilesNoWarning=many\n");
    TEditorOptions options;
    EXPECT_EQ(options.Load(profile), 0);
    EXPECT_EQ(profile->Status(), ESP_INVALID_PROFILE_VALUE);
    // HeaderFiles is read before the bad number and keeps its new value, while MaxFilesNoWarning
    // stays at its default of 20.
    EXPECT_EQ(options.HeaderFiles, 0);
    EXPECT_EQ(options.MaxFilesNoWarning, 20);

    // The failed load leaves its error on the profile, so it is cleared before the profile is used
    // again.
    profile->ClearError();
    // Numbers may be written in hexadecimal: 0x10 is read as 16.
    fx.Write("[External Editor Options]\nMaxFilesNoWarning=0x10\n");
    ASSERT_EQ(options.Load(profile), 1);
    EXPECT_EQ(options.MaxFilesNoWarning, 16);
}

// The capture tool switch of the project profile, else the user profile.
class FleetIntakeSwitch : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sys.Ready()) << sys.Why();
        user = sys.System().GetUserProfile(0);
    }
    // The project profile is a local of the test body and is gone by now, so the system must not
    // keep its pointer. gtest calls TearDown even when SetUp failed, hence the check.
    void TearDown() override
    {
        if (sys.Ready())
            sys.System().SetProjectProfile(nullptr);
    }

    TSystemFixture sys{"zrvn-fleetintake"};
    TProfile* user = nullptr;
};

TEST_F(FleetIntakeSwitch, UserProfileThenProjectProfile)
{
    // Neither profile has an entry yet, so this is the default.
    EXPECT_EQ(TCaptureOptions::UseFleetIntakeTool(&sys.System()), 1);
    ASSERT_TRUE(user->WriteString("Capture Options", "UseFleetIntakeTool", "0"));
    EXPECT_EQ(TCaptureOptions::UseFleetIntakeTool(&sys.System()), 0);

    TProfile project(sys.At("project.ini").c_str());
    // The project's value wins over the user's 0, and any nonzero number is expected to count as
    // on: 2 comes back as 1.
    ASSERT_TRUE(project.WriteString("Capture Options", "UseFleetIntakeTool", "2"));
    sys.System().SetProjectProfile(&project);
    EXPECT_EQ(TCaptureOptions::UseFleetIntakeTool(&sys.System()), 1);
    EXPECT_EQ(sys.Dialog().Count(), 0);
}

TEST_F(FleetIntakeSwitch, AValueThatCannotBeReadIsShownAndTheDefaultStands)
{
    // The switch is read as a number, so the word "no" does not turn it off. It is reported once,
    // as an information message, and the result is the default 1.
    ASSERT_TRUE(user->WriteString("Capture Options", "UseFleetIntakeTool", "no"));
    EXPECT_EQ(TCaptureOptions::UseFleetIntakeTool(&sys.System()), 1);
    ASSERT_EQ(sys.Dialog().Count(), 1);
    EXPECT_EQ(sys.Dialog().Last().kind, TScriptedDialog::Info);
    EXPECT_EQ(sys.Dialog().Last().status, ESP_INVALID_PROFILE_VALUE);

    // Taken out of the profile: the next options load from it works.
    EXPECT_FALSE(user->Error());
    TCaptureOptions options;
    EXPECT_EQ(options.Load(user), 1);
}

}  // namespace
