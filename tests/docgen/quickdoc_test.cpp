// A class's Quick Doc: made on demand, compiled and shown, kept as long as the
// class is older than the help file, a stale file that cannot be replaced,
// another tool at work, the settings of the run and the shipped templates, and
// the RTF document standing in for the help file without a help compiler.
// File and class times are set explicitly, never waited for.
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kernel/pathname.h"
#include "kernel/status.h"
#include "kernel/system.h"
#include "model/classrecord.h"
#include "model/database.h"
#include "model/quickdoc.h"
#include "support/codegen/generator_fixture.h"
#include "support/docgen/help_tools.h"
#include "support/docgen/rtf_check.h"
#include "support/platform/file_text.h"

namespace {

// SetUp asserts that AddClass returns this very id, because the later Seek calls and the TQuickDoc
// objects look the class up by it.
constexpr ULONG32 kClassId = 7;
// Reference point for the file times below: a help file at kClassTime + 1 is current, while one at
// kClassTime or kClassTime - 1 is stale.
constexpr LONG32 kClassTime = TGeneratorFixture::kClassTime;

// SetUp stores one class and asks TQuickDoc where its files belong. Generate then runs a fresh
// TQuickDoc, and the tests judge it by the files at basePath plus an extension, the recorded
// compiler and viewer calls, and the scripted dialog.
class QuickDocTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(gen.Ready()) << gen.Why();
        ASSERT_TRUE(gen.MakeActiveAlias());
        ASSERT_EQ(gen.AddClass(kClassId, "geo::TPoint", "*.h", "*.cpp").cid, kClassId);
        // The base path comes from TQuickDoc itself, so the tests look in the folder that
        // GenerateDoc uses instead of repeating the rule for it.
        TQuickDoc doc(&gen.Db(), kClassId);
        TPathname base;
        ASSERT_TRUE(doc.GetBasePath(base, &gen.System())) << doc.Status();
        basePath = base.Path();
        // Some tests put files here before the first Quick Doc is generated, so the folder has to
        // exist already.
        std::filesystem::create_directories(std::filesystem::path(basePath).parent_path());
        UseCompiler(true);
    }

    void UseCompiler(bool on)
    {
        // The quotes keep a program path with blanks together as one word, and %s is where the
        // help project's path goes. An empty option means that there is no help compiler.
        ASSERT_TRUE(
            gen.SetUserSetting("RTF Options", "HelpCompiler", on ? ("\"" + compiler.Program() + "\" %s").c_str() : ""));
    }

    std::string File(const char* extension) const { return basePath + extension; }
    bool Exists(const char* extension) const { return TPathname(File(extension).c_str()).Exists() != 0; }
    void SetTime(const char* extension, LONG32 t) { ASSERT_TRUE(TPathname(File(extension).c_str()).ModTime(t)); }

    // Returns 1 for success and 0 for failure. The status is copied out because the TQuickDoc ends
    // with this call. Pass 0 for `show` to make the document without displaying it.
    int Generate(int show = 1)
    {
        TQuickDoc doc(&gen.Db(), kClassId);
        const int result = doc.GenerateDoc(nullptr, show);
        status = doc.Status();
        return result;
    }

    // The help file left from an earlier Quick Doc, written at time `t`.
    void OldHelpFile(LONG32 t)
    {
        WriteText(File(".hlp"), "old help file\n");
        // The time is set after the write, since writing would move it to the present.
        SetTime(".hlp", t);
    }

    void ExpectShown(const TRecordingViewer& viewer)
    {
        // The count is asserted first, so that a run without a viewer call fails here instead of
        // indexing an empty list.
        ASSERT_EQ(viewer.Calls().size(), 1u);
        EXPECT_EQ(viewer.Calls()[0].file, File(".hlp"));
        EXPECT_EQ(viewer.Calls()[0].command, TWinHelp::HELP_CONTENTS);
    }

    // Must stay declared before `compiler`, whose initializer calls gen.Work(); members are built
    // in the order of their declaration.
    TGeneratorFixture gen{"zrvn-quickdoc"};
    TRecordingCompiler compiler{gen.Work()};
    std::string basePath;
    int status = 0;
};

TEST_F(QuickDocTest, MissingHelpFileIsMadeCompiledAndShown)
{
    TRecordingViewer viewer(gen.System());
    ASSERT_EQ(Generate(), 1) << status;
    EXPECT_EQ(compiler.Runs(), 1);
    EXPECT_EQ(compiler.Args(), std::vector<std::string>{File(".hpj")});
    EXPECT_EQ(ReadText(File(".hlp")), "help file of " + basePath + "\n");
    ExpectShown(viewer);
    // A successful run leaves only the help file; the project, the document and the log are
    // working files.
    for (const char* gone : {".hpj", ".rtf", ".log"})
        EXPECT_FALSE(Exists(gone)) << gone;
    EXPECT_EQ(gen.Dialog().Count(), 0);
    EXPECT_FALSE(gen.Db().GetClassTable()->IsLocked());
}

TEST_F(QuickDocTest, RunUsesTheQuickDocSettingsAndTemplates)
{
    TRecordingViewer viewer(gen.System());
    ASSERT_EQ(Generate(), 1) << status;
    // The run has already deleted the project and document from disk, so their text is read from
    // what the compiler recorded.
    const std::string project = compiler.Project();
    EXPECT_NE(project.find("TITLE=geo::TPoint\n"), std::string::npos) << project;
    EXPECT_EQ(project.find("CONTENTS="), std::string::npos) << project;
    // The project names its files without a folder: for a base path ending in /docs/abc it would
    // say ERRORLOG=abc.log and list abc.rtf.
    const std::string primary = std::filesystem::path(basePath).filename().string();
    EXPECT_NE(project.find("ERRORLOG=" + primary + ".log\n"), std::string::npos) << project;
    EXPECT_NE(project.find("[FILES]\n" + primary + ".rtf\n"), std::string::npos) << project;
    const std::string document = compiler.Document();
    EXPECT_EQ(CheckRtf(document), std::vector<std::string>{});
    const std::string text = RtfPlainText(document);
    EXPECT_NE(text.find("geo::TPoint Class Overview"), std::string::npos) << text;
    EXPECT_NE(text.find("This Quick Doc describes geo::TPoint."), std::string::npos) << text;
    for (const char* absent : {"Table of Contents", "Zorvane Quick Doc"})
        EXPECT_EQ(text.find(absent), std::string::npos) << absent;
}

TEST_F(QuickDocTest, HelpFileNewerThanTheClassIsOnlyShown)
{
    OldHelpFile(kClassTime + 1);
    TRecordingViewer viewer(gen.System());
    ASSERT_EQ(Generate(), 1) << status;
    EXPECT_EQ(compiler.Runs(), 0);
    EXPECT_EQ(ReadText(File(".hlp")), "old help file\n");
    ExpectShown(viewer);
}

TEST_F(QuickDocTest, HelpFileOfTheClassesOwnSecondOrOlderIsMadeAgain)
{
    // Equal times count as stale: in whole seconds they cannot show whether the class changed
    // before or after the help file was written.
    for (LONG32 t : {kClassTime, kClassTime - 1}) {
        // Has to be repeated in each round, because the round before replaced the old file with a
        // newly compiled one.
        OldHelpFile(t);
        // The compiler's count runs on through the loop, so each round checks for an increase of
        // one.
        const int runsBefore = compiler.Runs();
        ASSERT_EQ(Generate(0), 1) << status;
        EXPECT_EQ(compiler.Runs(), runsBefore + 1) << t;
        EXPECT_EQ(ReadText(File(".hlp")), "help file of " + basePath + "\n") << t;
    }
}

class QuickDocInUse : public QuickDocTest {
protected:
    // A stale help file that cannot be deleted: a non-empty folder of its
    // name, which resists deletion even for root.
    void SetUp() override
    {
        // Has to come first: File() builds on basePath, which the base class sets here.
        QuickDocTest::SetUp();
        ASSERT_EQ(::mkdir(File(".hlp").c_str(), 0700), 0);
        WriteText(File(".hlp/held"), "held\n");
        // Set last, because creating an entry in the folder updates the folder's own time.
        SetTime(".hlp", kClassTime - 1);
    }

    void ExpectAsked()
    {
        ASSERT_EQ(gen.Dialog().Count(), 1);
        EXPECT_EQ(gen.Dialog().Last().kind, TScriptedDialog::Warning);
        EXPECT_EQ(gen.Dialog().Last().status, ESP_QUICK_DOC_IN_USE);
        EXPECT_EQ(gen.Dialog().Last().location, File(".hlp"));
    }
};

TEST_F(QuickDocInUse, YesShowsTheOldHelpFile)
{
    TRecordingViewer viewer(gen.System());
    // The answer is queued before the run, as the question comes up inside GenerateDoc. Here 1 is
    // yes and 0 is no.
    gen.Dialog().Answer(1);
    ASSERT_EQ(Generate(), 1) << status;
    ExpectAsked();
    EXPECT_EQ(compiler.Runs(), 0);
    ExpectShown(viewer);
}

TEST_F(QuickDocInUse, NoAnswersOneAndDoesNothing)
{
    TRecordingViewer viewer(gen.System());
    gen.Dialog().Answer(0);
    EXPECT_EQ(Generate(), 1);
    // Declining is a choice and not an error, so the result is 1 and the status stays 0.
    EXPECT_EQ(status, 0);
    ExpectAsked();
    EXPECT_EQ(compiler.Runs(), 0);
    EXPECT_TRUE(viewer.Calls().empty());
    for (const char* never : {".hpj", ".rtf"})
        EXPECT_FALSE(Exists(never)) << never;
}

TEST_F(QuickDocTest, AnotherToolHoldingAClassRowFailsWith2403)
{
    TZorvaneDatabaseTable* table = gen.Db().GetClassTable();
    // Seek selects the row that LockRecord then locks. The lock is held across Generate and plays
    // the part of the other tool.
    ASSERT_TRUE(table->Seek(kClassId, 0) && table->LockRecord());
    TRecordingViewer viewer(gen.System());
    EXPECT_EQ(Generate(), 0);
    EXPECT_EQ(status, ESP_TOOL_RUNNING);
    EXPECT_EQ(compiler.Runs(), 0);
    EXPECT_TRUE(viewer.Calls().empty());
    EXPECT_FALSE(Exists(".rtf"));
    // The lock was taken by hand, so it is given back by hand before the fixture is torn down.
    table->UnlockRecord();
}

TEST_F(QuickDocTest, DeleteDocRemovesTheHelpFileAndItsCompanions)
{
    TQuickDoc doc(&gen.Db(), kClassId);
    EXPECT_EQ(doc.DeleteDoc(), 1);  // nothing to delete
    const char* const files[] = {".hlp", ".fts", ".gid", ".ph", ".rtf"};
    for (const char* extension : files)
        WriteText(File(extension), "x\n");
    EXPECT_EQ(doc.DeleteDoc(), 1);
    for (const char* extension : files)
        EXPECT_FALSE(Exists(extension)) << extension;
}

TEST_F(QuickDocTest, WithoutARepositoryThereIsNoPathToDelete)
{
    // Built without a database or class id, so DeleteDoc has nothing to derive a path from and
    // returns 0 with a status.
    TQuickDoc doc;
    EXPECT_EQ(doc.DeleteDoc(), 0);
    EXPECT_EQ(doc.Status(), ESP_NO_ACTIVE_DATABASE);
}

// Without a help compiler the RTF document is the Quick Doc: made again only
// when the class changed, shown in the word processor, removed by DeleteDoc.
TEST_F(QuickDocTest, WithoutACompilerTheDocumentIsCachedAndOpenedInTheWordProcessor)
{
    // Undoes the UseCompiler(true) of SetUp.
    UseCompiler(false);
    TRecordingWordProcessor wordProcessor(gen.Work(), false);
    ASSERT_TRUE(gen.SetUserSetting("RTF Options", "WordProcessor", ("\"" + wordProcessor.Program() + "\"").c_str()));
    TRecordingViewer viewer(gen.System());

    ASSERT_EQ(Generate(), 1) << status;
    EXPECT_EQ(wordProcessor.NextArgs(), std::vector<std::string>{File(".rtf")});
    EXPECT_NE(RtfPlainText(ReadText(File(".rtf"))).find("geo::TPoint Class Overview"), std::string::npos);
    for (const char* never : {".hpj", ".hlp", ".log"})
        EXPECT_FALSE(Exists(never)) << never;

    // Newer than the class: kept as it is, and shown again.
    WriteText(File(".rtf"), "cached document\n");
    // The marker text shows whether the file was rewritten, and the time one second after the
    // class makes it current.
    SetTime(".rtf", kClassTime + 1);
    ASSERT_EQ(Generate(), 1) << status;
    EXPECT_EQ(wordProcessor.NextArgs(), std::vector<std::string>{File(".rtf")});
    EXPECT_EQ(ReadText(File(".rtf")), "cached document\n");

    // The class changed since: made again.
    ASSERT_TRUE(gen.Db().GetClassTable()->Seek(kClassId, 0) && gen.Db().GetClassTable()->GetRecord());
    TClassRecord changed = *gen.Db().GetClassRecord();
    // The document stands at kClassTime + 1, so a class time of kClassTime + 2 makes it stale by
    // one second.
    changed.tsModifyTime = kClassTime + 2;
    ASSERT_TRUE(gen.UpdateClass(changed));
    ASSERT_EQ(Generate(0), 1) << status;
    EXPECT_NE(ReadText(File(".rtf")), "cached document\n");

    EXPECT_EQ(compiler.Runs(), 0);
    EXPECT_TRUE(viewer.Calls().empty());
    EXPECT_EQ(gen.Dialog().Count(), 0);
    TQuickDoc doc(&gen.Db(), kClassId);
    EXPECT_EQ(doc.DeleteDoc(), 1);
    EXPECT_FALSE(Exists(".rtf"));
}

}  // namespace
