// The editor engine against a recording editor bridge: which files are
// collected and in which order, how they reach the bridge, and the questions
// about many, missing and outdated files.
#include <string>

#include <gtest/gtest.h>

#include "codegen/editorengine.h"
#include "kernel/pathname.h"
#include "kernel/status.h"
#include "kernel/subsystem.h"
#include "kernel/system.h"
#include "model/classrecord.h"
#include "model/classref.h"
#include "support/codegen/generator_fixture.h"

namespace {

using TESTEDSETUPPROC = void (*)(LONG32 limit, int failingCall);
using TESTEDLOGPROC = const char* (*)();

// The fixture's own handle and the user setting are both given this one path, so the calls the
// engine makes reach the library whose log the tests read.
const std::string kBridgeDouble = ZRVN_TEST_MODULE_DIR "/libzrvntest_editor.so";

// Each test lists classes with AddClass, calls Run and compares Log with the bridge calls
// expected, one line a call. Paths in the log are full paths, which is why expectations are built
// with Full.
class EditorEngine : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(gen.Ready()) << gen.Why();
        // The engine loads and unloads the bridge; holding it here keeps the
        // double's log alive in between.
        ASSERT_FALSE(bridge.Error()) << bridge.Status();
        ASSERT_TRUE(bridge.GetProcAddr("TestEdSetup", setup));
        ASSERT_TRUE(bridge.GetProcAddr("TestEdLog", log));
        // The first argument is how many files the bridge takes in one call, the second which edit
        // call is to fail, 0 for none. Calling it also empties the log, so tests call it again
        // before a run whose log must start from nothing.
        setup(8, 0);
        ASSERT_TRUE(gen.SetUserSetting("Subsystems", "EditorSubsystem", kBridgeDouble.c_str()));
    }
    // Adds a class whose files exist (unless `exist` is 0) and lists it.
    void AddClass(ULONG32 cid, const char* name, const char* header, const char* source, bool exist = true)
    {
        // A failed assertion leaves only this helper, not the test: the body would go on with the
        // class absent from the list.
        ASSERT_NE(gen.AddClass(cid, name, header, source).cid, 0u);
        if (exist) {
            gen.WriteFile(header, "//");
            gen.WriteFile(source, "//");
        }
        // An entry is "+", the qualified name, "@" and the class id in decimal, such as
        // "+geo::B@2".
        list.Add((std::string("+") + name + "@" + std::to_string(cid)).c_str());
    }
    // Each call makes a new engine over the same options and list, so a test may change an option
    // and run again. The status is copied out because the engine is gone when this returns.
    int Run()
    {
        TEditorEngine engine(&gen.Db(), &options, nullptr, 0);
        int result = engine.Run(&list);
        status = engine.Status();
        return result;
    }
    std::string Full(const char* relative) { return gen.At(relative); }
    std::string Log() { return log(); }

    TGeneratorFixture gen{"zrvn-editorengine"};
    // As a member it is loaded before SetUp and released after the test body, thus across every
    // Run of a test.
    TSubSystem bridge{kBridgeDouble.c_str(), nullptr};
    TESTEDSETUPPROC setup = nullptr;
    TESTEDLOGPROC log = nullptr;
    TEditorOptions options;
    TClassRefList list;
    int status = 0;
};

TEST_F(EditorEngine, SourceBeforeHeaderAndEveryFileOnce)
{
    AddClass(1, "A", "a.h", "shared.cpp");
    AddClass(2, "geo::B", "inc/b.h", "shared.cpp");
    EXPECT_EQ(Run(), 1) << status;
    // Class A gives shared.cpp and a.h, class B gives shared.cpp again and inc/b.h. The repeated
    // source is dropped and the first place kept, leaving three files, which fit the limit of 8
    // and go out in one call.
    EXPECT_EQ(Log(),
        "EdGetInfo 12\nEdEditMultiFile " + Full("shared.cpp") + "|" + Full("a.h") + "|" + Full("inc/b.h") + "\n");
    EXPECT_EQ(gen.Dialog().Count(), 0);
}

TEST_F(EditorEngine, PastTheBridgesLimitEachFileHasItsOwnCall)
{
    // Four files against a limit of 2: the engine does not send them in groups of two but falls
    // back to one call a file.
    setup(2, 0);
    AddClass(1, "A", "a.h", "a.cpp");
    AddClass(2, "B", "b.h", "b.cpp");
    EXPECT_EQ(Run(), 1) << status;
    EXPECT_EQ(Log(), "EdGetInfo 12\nEdEditFile " + Full("a.cpp") + " 0\nEdEditFile " + Full("a.h") + " 0\nEdEditFile " +
                         Full("b.cpp") + " 0\nEdEditFile " + Full("b.h") + " 0\n");

    // The first call that fails ends the opening with the bridge's failure.
    setup(2, 2);
    // The failing call is the second edit call; EdGetInfo is not counted. It is still logged, so
    // a.h ends the log and the files of B are not tried.
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(status, ESP_SUBSYSTEM_DENIED);
    EXPECT_EQ(Log(), "EdGetInfo 12\nEdEditFile " + Full("a.cpp") + " 0\nEdEditFile " + Full("a.h") + " 0\n");
}

TEST_F(EditorEngine, ManyFilesAreAskedAboutOnlyPastTheLimit)
{
    AddClass(1, "A", "a.h", "a.cpp");
    AddClass(2, "B", "b.h", "b.cpp");
    // Four files are listed, so a limit of 4 is just met and raises no question.
    options.MaxFilesNoWarning = 4;
    EXPECT_EQ(Run(), 1);
    EXPECT_EQ(gen.Dialog().Count(), 0);

    options.MaxFilesNoWarning = 3;
    setup(8, 0);
    // No answer has been scripted, which the dialog treats as a refusal.
    EXPECT_EQ(Run(), 0);  // declined
    EXPECT_EQ(status, ESP_MANY_FILES_TO_EDIT);
    ASSERT_EQ(gen.Dialog().Count(), 1);
    EXPECT_EQ(gen.Dialog().Last().kind, TScriptedDialog::Warning);
    EXPECT_EQ(gen.Dialog().Last().diagnostic, "4");
    // Not even EdGetInfo is logged: the question comes before the first call to the bridge.
    EXPECT_EQ(Log(), "");

    gen.Dialog().Answer(1);
    EXPECT_EQ(Run(), 1);
    EXPECT_NE(Log().find("EdEditMultiFile"), std::string::npos);
}

TEST_F(EditorEngine, MissingFilesAreAskedAboutAndLeftOut)
{
    AddClass(1, "geo::A", "a.h", "a.cpp");
    AddClass(2, "B", "b.h", "b.cpp", false);
    // Answers are used in the order of the questions, and the source is asked about before the
    // header.
    gen.Dialog().Answer(1);  // b.cpp
    gen.Dialog().Answer(1);  // b.h
    EXPECT_EQ(Run(), 1) << status;
    ASSERT_EQ(gen.Dialog().Count(), 2);
    EXPECT_EQ(gen.Dialog().Messages()[0].status, ESP_NOT_GENERATED);
    EXPECT_EQ(gen.Dialog().Messages()[0].diagnostic, Full("b.cpp"));
    EXPECT_EQ(gen.Dialog().Messages()[0].location, "B");
    EXPECT_EQ(gen.Dialog().Messages()[1].diagnostic, Full("b.h"));
    EXPECT_EQ(Log(), "EdGetInfo 12\nEdEditMultiFile " + Full("a.cpp") + "|" + Full("a.h") + "\n");

    // Declined: the class fails, and at the default error level the run ends.
    gen.Dialog().Clear();
    setup(8, 0);
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(status, ESP_NOT_GENERATED);
    // The files of geo::A exist and come first, yet nothing is opened: the bridge is called only
    // after all classes have been collected.
    EXPECT_EQ(Log(), "");

    // Not asked about at all.
    options.WarnMissing = 0;
    gen.Dialog().Clear();
    // The missing files are now left out silently and the run still succeeds.
    EXPECT_EQ(Run(), 1);
    EXPECT_EQ(gen.Dialog().Count(), 0);
}

TEST_F(EditorEngine, NoFileAtAllIsShownAsInformation)
{
    AddClass(1, "A", "a.h", "a.cpp", false);
    // With the question off, both missing files drop out and the collection ends up empty. That is
    // a message and not a failure, so Run returns 1 without calling the bridge.
    options.WarnMissing = 0;
    EXPECT_EQ(Run(), 1);
    ASSERT_EQ(gen.Dialog().Count(), 1);
    EXPECT_EQ(gen.Dialog().Last().kind, TScriptedDialog::Info);
    EXPECT_EQ(gen.Dialog().Last().status, ESP_NO_FILES_TO_EDIT);
    EXPECT_EQ(Log(), "");
}

TEST_F(EditorEngine, AFileOlderThanItsClassIsAskedAbout)
{
    AddClass(1, "A", "a.h", "a.cpp");
    TPathname old(Full("a.h").c_str());
    // Only the header is set back to before the class's time, so exactly one question is expected,
    // and it names a.h.
    ASSERT_TRUE(old.ModTime(TGeneratorFixture::kClassTime - 10));
    gen.Dialog().Answer(1);
    EXPECT_EQ(Run(), 1);
    ASSERT_EQ(gen.Dialog().Count(), 1);
    EXPECT_EQ(gen.Dialog().Last().status, ESP_MODIFIED_SINCE_GENERATED);
    EXPECT_EQ(gen.Dialog().Last().diagnostic, Full("a.h"));
    EXPECT_NE(Log().find(Full("a.h")), std::string::npos);  // opened all the same

    options.CheckTimestamps = 0;
    gen.Dialog().Clear();
    EXPECT_EQ(Run(), 1);
    EXPECT_EQ(gen.Dialog().Count(), 0);
}

TEST_F(EditorEngine, OnlyTheKindsAskedFor)
{
    AddClass(1, "A", "a.h", "a.cpp");
    options.SourceFiles = 0;
    EXPECT_EQ(Run(), 1);
    EXPECT_EQ(Log(), "EdGetInfo 12\nEdEditMultiFile " + Full("a.h") + "\n");

    // With both kinds off the run succeeds without the "no files" information that a list of
    // missing files brings.
    options.HeaderFiles = 0;
    setup(8, 0);
    EXPECT_EQ(Run(), 1);
    EXPECT_EQ(Log(), "");
    EXPECT_EQ(gen.Dialog().Count(), 0);
}

TEST_F(EditorEngine, FileNamesFollowTheCppOptionsOfTheProfile)
{
    // An empty header name is derived from the source: src/a.cxx keeps its folder and base name
    // and takes the profile's extension, giving src/a.hh.
    AddClass(1, "A", "", "src/a.cxx");
    gen.WriteFile("src/a.hh", "//");
    ASSERT_TRUE(gen.SetUserSetting("C++ Options", "HeaderExt", ".hh"));
    EXPECT_EQ(Run(), 1) << status;
    EXPECT_EQ(Log(), "EdGetInfo 12\nEdEditMultiFile " + Full("src/a.cxx") + "|" + Full("src/a.hh") + "\n");
}

}  // namespace
