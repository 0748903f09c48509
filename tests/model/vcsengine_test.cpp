// The version-control options (their items, the stored form of the
// modification-history keyword, the defaults profile), the status relay, and
// the engine's check-in, check-out and destroy against a recording
// version-control library (tests/modules/vcsdouble.cpp).
#include "model/vcsengine.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "kernel/fileident.h"
#include "kernel/status.h"
#include "kernel/system.h"
#include "model/classref.h"
#include "support/kernel/profile_fixture.h"
#include "support/kernel/recording_status.h"
#include "support/kernel/scratch_archive.h"
#include "support/kernel/system_fixture.h"
#include "support/model/memory_repository.h"
#include "support/model/repository_rows.h"
#include "support/platform/file_text.h"
#include "support/platform/scratch.h"

namespace fs = std::filesystem;

namespace {

// Checks the version-control options, the status relay and TVCSEngine, from single values up to a
// run against a real archive. The options tests save to a profile and load from it again. The
// VCSEngine tests fill an in-memory repository, pass a class list to the engine through Run, and
// then compare three places: the class row, the files in the shared folder and the log of the
// recording library, which Calls parses. Questions are answered by a scripted dialog, whose
// answers must be queued before the run. The VCSEndToEnd tests repeat the main path with two
// repositories that share one Git archive.
TEST(VCSOptions, EachToolSetsItsOperationAndResetKeepsIt)
{
    TCheckInOptions in;
    TCheckOutOptions out;
    TDestroyOptions destroy;
    EXPECT_EQ(in.Operation, TVCSOptions::OpCheckIn);
    EXPECT_EQ(out.Operation, TVCSOptions::OpCheckOut);
    EXPECT_EQ(destroy.Operation, TVCSOptions::OpDestroy);

    // Moves the values away from their defaults first, so that the checks below show Reset putting
    // them back while Operation stays.
    destroy.DeleteClass = destroy.DeleteSource = 1;
    destroy.CheckInComment = TVCSOptions::CommentNone;
    destroy.Reset();
    EXPECT_EQ(destroy.Operation, TVCSOptions::OpDestroy);
    EXPECT_EQ(destroy.DeleteClass + destroy.DeleteSource + destroy.DeleteQuickDoc + destroy.DeleteVersionInfo, 0);
    EXPECT_EQ(destroy.CheckInComment, TVCSOptions::CommentAsk);
    EXPECT_EQ(destroy.CheckOutRevision, TVCSOptions::RevisionNewest);
    EXPECT_EQ(std::string(destroy.ModsKeyword), "^{Mods: }");
}

TEST(VCSOptions, SaveAndLoadInTheirOrderWithTheKeywordEncoded)
{
    TProfileFixture fx;
    ASSERT_TRUE(fx.Ready()) << fx.Why();
    TCheckInOptions options;
    options.CheckInComment = TVCSOptions::CommentShort;
    options.ShortComment = "fixed the \"draw\" call";
    options.CommentFile = "/notes/why.txt";
    options.CheckOutRevision = TVCSOptions::RevisionByLabel;
    options.RevisionNumber = "7";
    options.VersionLabel = "release 1";
    options.CustomRevision = "-Vd1998";
    options.DeleteClass = 1;  // not stored
    ASSERT_EQ(options.Save(&fx.Profile()), 1);
    // The key numbers in the order in which Save used them. Load is compared with the same vector,
    // so a key added or moved in one of the two must be added or moved in the other.
    const std::vector<int> order{64, 91, 90, 89, 94, 93, 95, 92, 41};
    EXPECT_EQ(fx.Keys(), order);
    for (const char* line : {"CheckInComment=Short comment", "CheckOutRevision=Version label",
             "ModsKeyword=@^@{Mods: }", "VersionLabel=release 1"})
        EXPECT_TRUE(fx.HasLine(line)) << line << " in\n" << fx.Read();

    // Forgets the keys recorded by Save; otherwise the list after Load would hold both passes.
    fx.ClearKeys();
    // A check-out object reads what a check-in object saved. The two share the stored options, and
    // Operation is not among them, so it stays OpCheckOut.
    TCheckOutOptions loaded;
    ASSERT_EQ(loaded.Load(&fx.Profile()), 1);
    EXPECT_EQ(fx.Keys(), order);
    EXPECT_EQ(loaded.Operation, TVCSOptions::OpCheckOut);
    EXPECT_EQ(loaded.DeleteClass, 0);
    EXPECT_EQ(loaded.CheckInComment, TVCSOptions::CommentShort);
    EXPECT_EQ(std::string(loaded.ShortComment), "fixed the \"draw\" call");
    EXPECT_EQ(std::string(loaded.CommentFile), "/notes/why.txt");
    EXPECT_EQ(loaded.CheckOutRevision, TVCSOptions::RevisionByLabel);
    EXPECT_EQ(std::string(loaded.RevisionNumber), "7");
    EXPECT_EQ(std::string(loaded.VersionLabel), "release 1");
    EXPECT_EQ(std::string(loaded.CustomRevision), "-Vd1998");
    EXPECT_EQ(std::string(loaded.ModsKeyword), "^{Mods: }");
}

TEST(VCSOptions, KeywordForms)
{
    struct Case {
        const char* keyword;
        const char* stored;
        const char* loaded;
    };
    // Save puts an @ before and after the first character and leaves the rest alone; Load drops
    // each @ it finds. So "$History$" is stored as "@$@History$" and comes back whole, while "a@b"
    // becomes "@a@@b" and comes back as "ab". An empty keyword gets no @ at all.
    const Case cases[] = {
        {"^{Mods: }", "@^@{Mods: }", "^{Mods: }"}, {"", "", ""}, {"x", "@x@", "x"},
        {"$History$", "@$@History$", "$History$"}, {"a@b", "@a@@b", "ab"},  // every @ goes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keyword);
        // Each keyword gets a profile of its own, so HasLine cannot match a line left by the case
        // before.
        TProfileFixture fx;
        ASSERT_TRUE(fx.Ready()) << fx.Why();
        TCheckInOptions options;
        options.ModsKeyword = c.keyword;
        ASSERT_EQ(options.Save(&fx.Profile()), 1);
        EXPECT_TRUE(fx.HasLine(std::string("ModsKeyword=") + c.stored)) << fx.Read();
        TCheckInOptions loaded;
        ASSERT_EQ(loaded.Load(&fx.Profile()), 1);
        EXPECT_EQ(std::string(loaded.ModsKeyword), c.loaded);
    }
}

TEST(VCSOptions, AMissingKeywordIsEmptyButTheDefaultsProfileNamesIt)
{
    TProfileFixture fx;
    ASSERT_TRUE(fx.Ready()) << fx.Why();
    TCheckInOptions bare;
    // The object starts with "^{Mods: }", but loading from a profile without the key replaces that
    // with an empty string. A default set in code does not survive Load; it has to stand in the
    // profile.
    ASSERT_EQ(bare.Load(&fx.Profile()), 1);
    EXPECT_EQ(std::string(bare.ModsKeyword), "");

    TSystemFixture sys;
    ASSERT_TRUE(sys.Ready()) << sys.Why();
    TCheckInOptions installed;
    ASSERT_EQ(installed.Load(sys.System().GetUserProfile(1)), 1);
    EXPECT_EQ(std::string(installed.ModsKeyword), "^{Mods: }");
    EXPECT_EQ(installed.CheckInComment, TVCSOptions::CommentAsk);
}

TEST(VCSOptions, AModeTheListDoesNotHoldStopsTheLoad)
{
    TProfileFixture fx;
    ASSERT_TRUE(fx.Ready()) << fx.Why();
    // The unknown word stands in the first option to be loaded. Load gives up there, so
    // ShortComment keeps its empty value although the profile has text for it.
    fx.Write("[VCS Options]\nCheckInComment=Loud\nShortComment=never read\n");
    TCheckInOptions options;
    EXPECT_EQ(options.Load(&fx.Profile()), 0);
    EXPECT_TRUE(fx.Profile().Error());
    EXPECT_EQ(std::string(options.ShortComment), "");
}

TEST(VCSStatusDialog, RelaysOneLineToLineThreeAndDropsTheRest)
{
    TRecordingStatusDialog outer;
    ASSERT_TRUE(outer.Begin(1));
    // The second argument is the line the relay listens to. The line it writes to is 3 in either
    // case, as the import relay further down shows with 2.
    TVCSStatusDialog relay(&outer, 3);
    EXPECT_EQ(relay.Begin(1), 1);  // the outer dialog is open
    // A negative number is the label of the line with that number. None of these five is 3 or -3,
    // so none reaches the outer dialog.
    for (int line : {0, 1, 2, -1, -2})
        relay.Status("dropped", line);
    relay.Status("text", 3);
    relay.Status("label", -3);
    relay.End();
    // Two relayed texts and one more entry from End, which clears the label by sending a null text
    // to line -3.
    ASSERT_EQ(outer.Lines().size(), 3u);
    EXPECT_EQ(outer.Lines()[0].line, 3);
    EXPECT_EQ(outer.Lines()[0].text, "text");
    EXPECT_EQ(outer.Lines()[1].line, -3);
    EXPECT_EQ(outer.Lines()[1].text, "label");
    EXPECT_EQ(outer.Lines()[2].line, -3);  // End clears the label
    EXPECT_EQ(outer.Lines()[2].text, "(null)");
    EXPECT_EQ(outer.begins, 1);  // the relay opens and closes nothing
    EXPECT_EQ(outer.ends, 0);

    // Line 2 of an import goes to line 3 as well.
    TVCSStatusDialog importRelay(&outer, 2);
    importRelay.Status("Name", 2);
    importRelay.Status("Class:", -2);
    EXPECT_EQ(outer.Text(3), "Name");
    EXPECT_EQ(outer.Text(-3), "Class:");
}

TEST(VCSStatusDialog, EitherCancelCountsAndAClosedOuterDialogIsNotOpen)
{
    TRecordingStatusDialog outer;
    TVCSStatusDialog relay(&outer, 3);
    // The outer dialog was never begun. The relay reports this with 0 and does not open the outer
    // dialog itself.
    EXPECT_EQ(relay.Begin(1), 0);
    EXPECT_EQ(relay.IsOpen(), 0);
    EXPECT_EQ(relay.IsCanceled(), 0);
    outer.CancelRequested();
    EXPECT_EQ(relay.IsCanceled(), 1);

    TRecordingStatusDialog other;
    TVCSStatusDialog own(&other, 3);
    // Cancelling goes one way: the relay sees a cancel of the outer dialog, but its own cancel is
    // not passed outwards.
    own.CancelRequested();
    EXPECT_EQ(own.IsCanceled(), 1);
    EXPECT_EQ(other.IsCanceled(), 0);
}

// ---- The engine

// One call of the recording library.
struct Call {
    // The fields stand in the order in which the log writes them, since Calls fills them by
    // position. Here text is the comment, the comment file or the revision, depending on the
    // entry; user and alias are the two environment variables as the library saw them.
    std::string entry, path, text;
    int flags = 0;
    std::string user, alias;
};

// The engine over an in-memory repository whose active alias "team" has the
// shared work folder W; the version-control library is the recording one,
// whose archive is in `store`. Class 26 "Ns::CShape" has a description, a
// history and one member function; class 27 "CPlain" has nothing.
class VCSEngine : public ::testing::Test {
protected:
    // The order matters: the settings naming the library and the active alias must be in place
    // before an engine runs, and the class rows must exist before Set can change them.
    void SetUp() override
    {
        ASSERT_TRUE(sys.Ready()) << sys.Why();
        ASSERT_TRUE(cwd.Changed());
        sys.OverrideSystemSettings(
            std::string("[Subsystems]\nVCSSubsystem=") + ZRVN_TEST_MODULE_DIR + "/libzrvntest_vcs.so\n");
        ASSERT_TRUE(sys.ActivateAlias("team", sys.At("db"), "shared"));
        fs::create_directories(sys.At("double/store"));
        me = static_cast<const char*>(sys.System().GetCurrentUser());
        ASSERT_TRUE(db.AttachToName(sys.At("repo").c_str()) && db.Create() && db.Open(0, 0, nullptr));
        // Replaces the wait between lock attempts with nothing, so a locked table does not slow
        // the test. The function is static and outlives the fixture, which is why TearDown sets it
        // back.
        TZorvaneDatabaseTable::SetLockWaitSleep([](int) {});

        ASSERT_TRUE(AddTextRow(db, 26, 1, "A shape.\n"));
        ASSERT_TRUE(AddTextRow(db, 26, 2, "1998: first\n"));
        ASSERT_TRUE(AddMemberRow(db, 26, 1, "Draw"));
        ASSERT_TRUE(AddClassRow(db, 26, "Ns::CShape", me.c_str()));
        // Ties the class to the rows added above: text 1 is the description and text 2 the
        // history. The next free numbers are one past those in use, 3 for texts and 2 for members,
        // so that new rows do not collide with these.
        Set(26, [](TClassRecord& cls) {
            cls.PrimaryFile("shape.cpp");
            cls.HeaderFile("shape.h");
            cls.Keywords("round");
            cls.tsModifyTime = 0x35a4b2c1;
            cls.iidDescription = 1;
            cls.iidHistory = 2;
            cls.iidNextText = 3;
            cls.iidNextMember = 2;
        });
        ASSERT_TRUE(AddClassRow(db, 27, "CPlain", me.c_str()));
    }
    // googletest also calls this when an ASSERT in SetUp has failed, so the repository may not be
    // open at this point.
    void TearDown() override
    {
        TZorvaneDatabaseTable::SetLockWaitSleep(nullptr);
        db.ForceClose();
        db.Delete();
    }

    // Path of a file in the alias's shared work folder. The engine names the archive file after
    // the class number in hexadecimal: class 26 is 0x1a, which gives _001a.dx.
    std::string Shared(const std::string& file) const { return sys.At("db/shared/" + file); }

    // Seeks the row, reads it into the database's class record, lets change edit that record in
    // place and writes it back. A failed ASSERT in here leaves Set only; the calling test goes on.
    template <class F> void Set(ULONG32 cid, F change)
    {
        TZorvaneDatabaseTable& table = *db.GetClassTable();
        ASSERT_TRUE(table.Seek(cid, 0) && table.GetRecord());
        change(*db.GetClassRecord());
        ASSERT_TRUE(table.UpdateRecord());
    }
    bool Has(ULONG32 cid)
    {
        TZorvaneDatabaseTable& table = *db.GetClassTable();
        const bool found = table.Seek(cid, 0);
        // A Seek that finds nothing counts as an error on the table. It is cleared because a
        // missing class is a valid answer here.
        table.ClearError();
        return found;
    }
    // Returns a copy, because the record inside the database is overwritten by the next read. It
    // uses EXPECT since ASSERT cannot be used in a function that returns a value.
    TClassRecord Stored(ULONG32 cid)
    {
        TZorvaneDatabaseTable& table = *db.GetClassTable();
        EXPECT_TRUE(table.Seek(cid, 0) && table.GetRecord());
        return *db.GetClassRecord();
    }

    // Runs one engine over a fresh list and keeps its status for the test. In an entry the sign
    // tells whether the class is selected, and the number after @ is the class number.
    int Run(TVCSOptions& options, std::vector<std::string> entries = {"+Ns::CShape@26"})
    {
        list.Flush(TObjectOwner::DeleteIfOwner);
        for (const std::string& entry : entries)
            list.Add(const_cast<char*>(entry.c_str()), 1);
        int ok = 0;
        {
            // The inner block ends the engine's life before the environment is checked, so its
            // status has to be fetched inside.
            TVCSEngine engine(&db, &options, &dialog, 0);
            ok = engine.Run(&list);
            status = engine.Status();
        }
        // The variables are gone once the run is over, whatever its outcome.
        EXPECT_EQ(std::getenv("ZRVNVCS_USER"), nullptr);
        EXPECT_EQ(std::getenv("ZRVNVCS_DBALIAS"), nullptr);
        return ok;
    }

    std::vector<Call> Calls() const
    {
        std::vector<Call> calls;
        std::istringstream in(ReadText(sys.At("double/calls.log")));
        for (std::string line; std::getline(in, line);) {
            std::vector<std::string> f;
            std::istringstream fields(line);
            for (std::string field; std::getline(fields, field, '\t');)
                f.push_back(field);
            // Skips lines that do not split into six fields. getline yields no field after a final
            // tab, so a call logged with an empty alias would have five and be left out.
            if (f.size() == 6)
                calls.push_back({f[0], f[1], f[2], std::stoi(f[3]), f[4], f[5]});
        }
        return calls;
    }

    // Must stay the first member: the working folder, the log folder and the database below are
    // built from it, and members are constructed in the order of declaration.
    TSystemFixture sys{"zrvn-vcs"};
    TCwdOverride cwd{sys.Path()};
    TEnvOverride doubleDir{"ZRVNTEST_VCS_DIR", sys.At("double")};
    // Starts with both variables unset, whatever the environment of the test run holds. This is
    // what makes the null checks at the end of Run meaningful.
    TEnvOverride user{"ZRVNVCS_USER", nullptr};
    TEnvOverride alias{"ZRVNVCS_DBALIAS", nullptr};
    TMemoryDatabase db{&sys.System()};
    TRecordingStatusDialog dialog;
    TClassRefList list;
    std::string me;
    int status = 0;
};

TEST_F(VCSEngine, FirstCheckInArchivesTheClassAndReadsTheHistoryBack)
{
    TCheckInOptions options;
    options.CheckInComment = TVCSOptions::CommentShort;
    options.ShortComment = "fixed Draw";
    ASSERT_EQ(Run(options), 1) << status;

    const std::vector<Call> calls = Calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].entry, "VcsCheckIn");
    EXPECT_EQ(calls[0].path, Shared("_001a.dx"));
    EXPECT_EQ(calls[0].text, "fixed Draw");
    // With a short comment the flags are 1 | 2, which is 3.
    EXPECT_EQ(calls[0].flags, 1 | 2);  // first check-in, short comment
    // The variables were there while the library ran.
    EXPECT_EQ(calls[0].user, me);
    EXPECT_EQ(calls[0].alias, "team");

    // The file in the shared folder is only a carrier: the engine writes it, the library takes it
    // into its store, and it is gone after a successful check-in.
    EXPECT_FALSE(fs::exists(Shared("_001a.dx")));
    const std::string archived = ReadText(sys.At("double/store/_001a.dx"));
    EXPECT_EQ(archived.rfind("+DXLevel:2\n+Class:26,Replace,Create\n", 0), 0u) << archived;
    EXPECT_NE(archived.find("+ArchiveStatus:Current\n"), std::string::npos);
    // The archived history starts with the keyword line, followed by the line the library added
    // and the old text. Continuation lines have one leading space in the file.
    EXPECT_NE(archived.find("+History:^{Mods: }\n " + me + ": checked in\n 1998: first\n"), std::string::npos)
        << archived;

    const TClassRecord cls = Stored(26);
    EXPECT_EQ(cls.HasArchive(), 1);
    EXPECT_EQ(cls.Versioned(), 1);
    // Reading the history back changes the row but must leave the modification time as it was,
    // unlike the repeated check-in of a current class.
    EXPECT_EQ(cls.tsModifyTime, 0x35a4b2c1);
    // The row gets the library's new line in front of the old history, without the keyword line
    // and without the leading spaces.
    EXPECT_EQ(ReadTextRow(db, 26, cls.iidHistory), me + ": checked in\n1998: first\n");
    EXPECT_EQ(dialog.Text(0), "#6");
    EXPECT_EQ(dialog.Texts(2), (std::vector<std::string>{"#24", "#26", "Updating History..."}));
}

TEST_F(VCSEngine, ARunOverEveryEntryChecksInAnEntryNotSelected)
{
    TCheckInOptions options;
    // The minus sign marks the class as not selected. UseSelection(0) makes the engine take it all
    // the same. The engine is built here because Run has no way to make that call, and a null
    // dialog shows that the run works without one.
    list.Add(const_cast<char*>("-Ns::CShape@26"), 1);
    {
        TVCSEngine engine(&db, &options, nullptr, 0);
        engine.UseSelection(0);
        ASSERT_EQ(engine.Run(&list), 1) << engine.Status();
    }
    ASSERT_EQ(Calls().size(), 1u);
    EXPECT_NE(ReadText(sys.At("double/store/_001a.dx")).find("+Class:26,"), std::string::npos);
    EXPECT_EQ(Stored(26).Versioned(), 1);
}

TEST_F(VCSEngine, CheckingInACurrentClassAsksAndMakesItFourSecondsYounger)
{
    // An archive and the versioned mark together mean that the class has not changed since its
    // last check-in.
    Set(26, [](TClassRecord& cls) {
        cls.HasArchive(1);
        cls.Versioned(1);
    });
    TCheckInOptions options;
    // No answer is queued, which counts as declining: the run fails with the status of the
    // question, and the library is not called.
    EXPECT_EQ(Run(options), 0);
    EXPECT_EQ(status, ESP_CHECKIN_UNMODIFIED);
    EXPECT_EQ(sys.Dialog().Last().diagnostic, "Ns::CShape");
    EXPECT_TRUE(Calls().empty());

    sys.Dialog().Answer(1);
    ASSERT_EQ(Run(options), 1) << status;
    ASSERT_EQ(Calls().size(), 1u);
    EXPECT_EQ(Calls()[0].flags, 8);  // not the first; the tool asks for the comment
    // The time moves on from 0x35a4b2c1 to 0x35a4b2c5, while a first check-in leaves it alone.
    EXPECT_EQ(Stored(26).tsModifyTime, 0x35a4b2c1 + 4);
}

TEST_F(VCSEngine, CommentModesAndTheKeyword)
{
    struct Case {
        TVCSOptions::COMMENTMODE mode;
        int flags;
        const char* text;
    };
    // The 1 stands for the first check-in and is set in each row; the mode adds nothing, 8, 2 or
    // 4. The short comment is empty because the test sets none, and it arrives as an empty text,
    // not as null.
    const Case cases[] = {
        {TVCSOptions::CommentNone, 1, "(null)"},
        {TVCSOptions::CommentAsk, 1 | 8, "(null)"},
        {TVCSOptions::CommentShort, 1 | 2, ""},
        {TVCSOptions::CommentFromFile, 1 | 4, "/notes/why.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        fs::remove(sys.At("double/calls.log"));
        // Takes back what the previous round left in the row. Without this the class would count
        // as current, and the engine would ask before checking it in again.
        Set(26, [](TClassRecord& cls) {
            cls.HasArchive(0);
            cls.Versioned(0);
        });
        TCheckInOptions options;
        options.CheckInComment = c.mode;
        options.CommentFile = "/notes/why.txt";
        options.ModsKeyword = "";  // no history read back
        ASSERT_EQ(Run(options), 1) << status;
        ASSERT_EQ(Calls().size(), 1u);
        EXPECT_EQ(Calls()[0].flags, c.flags);
        EXPECT_EQ(Calls()[0].text, c.text);
        EXPECT_EQ(ReadTextRow(db, 26, Stored(26).iidHistory), "1998: first\n");
    }
}

TEST_F(VCSEngine, AFailingLibraryLeavesTheArchiveFileAndTheClass)
{
    // Tells the recording library to return 3. A result other than success must leave the row
    // unmarked and the table unlocked, and the written file stays in the shared folder.
    WriteText(sys.At("double/returncode"), "3\n");
    TCheckInOptions options;
    EXPECT_EQ(Run(options), 0);
    EXPECT_EQ(status, ESP_VCS_RETURN_CODE);
    EXPECT_TRUE(fs::exists(Shared("_001a.dx")));
    EXPECT_EQ(Stored(26).HasArchive(), 0);
    EXPECT_EQ(Stored(26).Versioned(), 0);
    EXPECT_FALSE(db.GetClassTable()->IsLocked());
}

TEST_F(VCSEngine, CheckOutRestoresTheArchivedClass)
{
    TCheckOutOptions out;
    // Never checked in: shown as information and passed over.
    ASSERT_EQ(Run(out), 1) << status;
    EXPECT_EQ(sys.Dialog().Last().kind, TScriptedDialog::Info);
    EXPECT_EQ(sys.Dialog().Last().status, ESP_NEVER_VERSIONED);
    EXPECT_TRUE(Calls().empty());

    TCheckInOptions in;
    ASSERT_EQ(Run(in), 1) << status;
    // Changed since: the check-out asks (1801), then the archive wins.
    Set(26, [](TClassRecord& cls) {
        cls.Keywords("square");
        cls.Versioned(0);
    });
    sys.Dialog().Clear();
    out.CheckOutRevision = TVCSOptions::RevisionByNumber;
    out.RevisionNumber = "1";
    // The refusal comes before the library is called and before the row is touched, so the changed
    // keyword is still there and the log grows by one call only after the second try.
    EXPECT_EQ(Run(out), 0);
    EXPECT_EQ(status, ESP_CHECKOUT_OVERWRITES_MODIFIED);
    EXPECT_EQ(sys.Dialog().Last().location, "Ns::CShape");
    EXPECT_EQ(std::string(Stored(26).szKeywords), "square");

    sys.Dialog().Answer(1);
    ASSERT_EQ(Run(out), 1) << status;
    const std::vector<Call> calls = Calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].entry, "VcsCheckOut");
    EXPECT_EQ(calls[1].path, Shared("_001a.dx"));
    EXPECT_EQ(calls[1].text, "1");
    // Here 2 goes with a revision chosen by number, and the text carries that number. The flags of
    // a check-out are not those of a check-in, where 2 means a short comment.
    EXPECT_EQ(calls[1].flags, 2);
    EXPECT_EQ(calls[1].alias, "team");
    const TClassRecord cls = Stored(26);
    EXPECT_EQ(std::string(cls.szKeywords), "round");
    EXPECT_EQ(cls.HasArchive(), 1);
    EXPECT_EQ(cls.Versioned(), 1);
    EXPECT_EQ(ReadTextRow(db, 26, cls.iidDescription), "A shape.\n");
    EXPECT_FALSE(fs::exists(Shared("_001a.dx")));
    EXPECT_FALSE(db.GetClassTable()->IsLocked());
}

TEST_F(VCSEngine, DestroyEverythingOfAClassWithoutArchive)
{
    // The quick documentation (in the working folder), the generated files
    // of class 26, and a header at the class's header name that another
    // class generated.
    WriteText(sys.At("_001a.hlp"), "help");
    WriteText(sys.At("_001a.gid"), "help");
    // The ident line in the file decides whose it is, not the file name. This one names class 26,
    // so the file may be deleted; the header below names class 99 and has to stay.
    WriteText(
        sys.At("shape.cpp"), std::string(SceFormatIdentLine("Source", 26, "Ns::CShape", 0x35a4b2c1, 0)) + "\nint x;\n");
    // Write protection must not stop the deletion of a generated file.
    fs::permissions(sys.At("shape.cpp"), fs::perms::owner_read);
    WriteText(sys.At("shape.h"), std::string(SceFormatIdentLine("Header", 99, "COther", 0x35a4b2c1, 0)) + "\n");

    TDestroyOptions options;
    options.DeleteQuickDoc = options.DeleteSource = options.DeleteVersionInfo = options.DeleteClass = 1;
    sys.Dialog().Answer(1);  // 1805 for class 26
    sys.Dialog().Answer(1);  // 1805 for class 27
    ASSERT_EQ(Run(options, {"+Ns::CShape@26", "+CPlain@27"}), 1) << status;

    EXPECT_FALSE(fs::exists(sys.At("_001a.hlp")));
    EXPECT_FALSE(fs::exists(sys.At("_001a.gid")));
    EXPECT_FALSE(fs::exists(sys.At("shape.cpp")));
    EXPECT_TRUE(fs::exists(sys.At("shape.h")));  // not this class's
    EXPECT_FALSE(Has(26));
    EXPECT_FALSE(Has(27));
    // Destroyed classes also leave the list that the caller passed in: it had two entries before
    // the run.
    EXPECT_EQ(list.Argc(), 0);
    EXPECT_TRUE(Calls().empty());  // no archive: no version information to destroy

    std::vector<int> shown;
    for (const TScriptedDialog::Message& m : sys.Dialog().Messages())
        shown.push_back(m.status);
    // The files come before the class: the message about the header is shown first, then one
    // question for each of the two classes.
    EXPECT_EQ(
        shown, (std::vector<int>{ESP_NOT_GENERATED_FILE, ESP_WILL_DESTROY_PERMANENTLY, ESP_WILL_DESTROY_PERMANENTLY}));
    EXPECT_EQ(sys.Dialog().Messages()[0].diagnostic, "shape.h");
}

TEST_F(VCSEngine, DestroyTheVersionInformation)
{
    TCheckInOptions in;
    ASSERT_EQ(Run(in), 1) << status;
    TDestroyOptions options;
    // DeleteClass stays 0, so the class itself must survive and lose nothing but its archive.
    options.DeleteVersionInfo = 1;
    options.DeleteSource = 1;    // no generated files: nothing to delete, no failure
    EXPECT_EQ(Run(options), 0);  // declined
    EXPECT_EQ(status, ESP_WILL_DESTROY_VERSIONS);
    EXPECT_EQ(Stored(26).HasArchive(), 1);

    sys.Dialog().Answer(1);
    ASSERT_EQ(Run(options), 1) << status;
    const std::vector<Call> calls = Calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].entry, "VcsMaintenance");
    EXPECT_EQ(calls[1].path, Shared("_001a.dx"));
    EXPECT_EQ(calls[1].text, "(null)");
    EXPECT_EQ(calls[1].flags, 4);
    EXPECT_FALSE(fs::exists(sys.At("double/store/_001a.dx")));
    const TClassRecord cls = Stored(26);
    // With both marks cleared the class is back in the state of one never checked in.
    EXPECT_EQ(cls.HasArchive(), 0);
    EXPECT_EQ(cls.Versioned(), 0);
    EXPECT_TRUE(Has(26));
}

// End to end: the engine through the real library, zrvnvss and zrvnss into
// a scratch Git archive.
class VCSEndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(archive.Ready()) << "git is needed (scripts/setup.sh)";
        ASSERT_TRUE(sys.Ready()) << sys.Why();
        // The alias contains a space, so the name has to pass unbroken through the library and the
        // programs behind it to reach the repository that archive.Repo looks up.
        ASSERT_TRUE(sys.ActivateAlias("team db", sys.At("db"), "shared"));
        me = static_cast<const char*>(sys.System().GetCurrentUser());
        TZorvaneDatabaseTable::SetLockWaitSleep([](int) {});
        // Two separate repositories under one alias stand for two users of the same archive.
        for (TMemoryDatabase* db : {&first, &second})
            ASSERT_TRUE(db->AttachToName(sys.At(db == &first ? "first" : "second").c_str()) && db->Create() &&
                        db->Open(0, 0, nullptr));
    }
    void TearDown() override
    {
        TZorvaneDatabaseTable::SetLockWaitSleep(nullptr);
        for (TMemoryDatabase* db : {&first, &second}) {
            db->ForceClose();
            db->Delete();
        }
    }

    // Builds a new list for each call, because a destroy removes its entries. There is no status
    // dialog.
    int Run(TMemoryDatabase& db, TVCSOptions& options)
    {
        TClassRefList list;
        list.Add(const_cast<char*>("+Ns::CShape@26"), 1);
        TVCSEngine engine(&db, &options, nullptr, 0);
        const int ok = engine.Run(&list);
        status = engine.Status();
        return ok;
    }
    TClassRecord Row(TMemoryDatabase& db)
    {
        TZorvaneDatabaseTable& table = *db.GetClassTable();
        EXPECT_TRUE(table.Seek(26, 0) && table.GetRecord());
        return *db.GetClassRecord();
    }

    TScratchArchive archive{"zrvn-vcs-e2e"};
    TSystemFixture sys{"zrvn-vcs-e2e"};
    // Unsets the two variables for the test, so that settings on the developer's machine do not
    // reach the library.
    TEnvOverride exe{"ZRVNVSS_EXE", nullptr};
    TEnvOverride debug{"ZRVNVSS_DEBUG", nullptr};
    TMemoryDatabase first{&sys.System()};
    TMemoryDatabase second{&sys.System()};
    std::string me;
    int status = 0;
};

TEST_F(VCSEndToEnd, CheckInCheckOutIntoAnEmptyRepositoryAndDestroy)
{
    ASSERT_TRUE(AddTextRow(first, 26, 1, "A shape.\n"));
    ASSERT_TRUE(AddMemberRow(first, 26, 1, "Draw"));
    ASSERT_TRUE(AddClassRow(first, 26, "Ns::CShape", me.c_str()));
    {
        TZorvaneDatabaseTable& table = *first.GetClassTable();
        ASSERT_TRUE(table.Seek(26, 0) && table.GetRecord());
        TClassRecord& cls = *first.GetClassRecord();
        cls.Keywords("round");
        cls.iidDescription = 1;
        cls.iidNextText = 2;
        cls.iidNextMember = 2;
        ASSERT_TRUE(table.UpdateRecord());
    }
    const std::string repo = archive.Repo("team db");

    TCheckInOptions in;
    in.CheckInComment = TVCSOptions::CommentShort;
    in.ShortComment = "first cut";
    ASSERT_EQ(Run(first, in), 1) << status;
    // The whole log is compared, so there must be exactly one commit: the author is the current
    // user, the subject names the file and the body is the short comment.
    EXPECT_EQ(archive.Git({"log", "--format=%an|%s|%b"}, repo), me + "|Added _001a.dx|first cut\n\n");
    const std::string archived = archive.Git({"show", "HEAD:_001a.dx"}, repo);
    EXPECT_EQ(archived.rfind("+DXLevel:2\n+Class:26,Replace,Create\n+Name:\"Ns::CShape\"\n", 0), 0u) << archived;
    EXPECT_FALSE(fs::exists(sys.At("db/shared/_001a.dx")));
    EXPECT_EQ(Row(first).Versioned(), 1);

    // The other repository knows the class only as archived.
    ASSERT_TRUE(AddClassRow(second, 26, "Ns::CShape", me.c_str()));
    {
        TZorvaneDatabaseTable& table = *second.GetClassTable();
        ASSERT_TRUE(table.Seek(26, 0) && table.GetRecord());
        // Both marks are needed: without the archive the check-out would pass over the class, and
        // without the versioned mark it would ask before overwriting. The keyword and description
        // are missing here and must come from Git.
        second.GetClassRecord()->HasArchive(1);
        second.GetClassRecord()->Versioned(1);
        ASSERT_TRUE(table.UpdateRecord());
    }
    TCheckOutOptions out;
    ASSERT_EQ(Run(second, out), 1) << status;
    const TClassRecord restored = Row(second);
    EXPECT_EQ(std::string(restored.szKeywords), "round");
    EXPECT_EQ(ReadTextRow(second, 26, restored.iidDescription), "A shape.\n");
    EXPECT_EQ(restored.Versioned(), 1);
    EXPECT_FALSE(fs::exists(sys.At("db/shared/_001a.dx")));

    TDestroyOptions destroy;
    destroy.DeleteVersionInfo = destroy.DeleteClass = 1;
    // The answers are used in order: first the question about the versions, then the one about the
    // class.
    sys.Dialog().Answer(1);  // 1804
    sys.Dialog().Answer(1);  // 1805
    ASSERT_EQ(Run(second, destroy), 1) << status;
    EXPECT_EQ(archive.Git({"log", "-1", "--format=%an|%s"}, repo), me + "|Destroyed _001a.dx\n");
    // Destroying is itself a commit, made on top of the earlier one, that removes the file from
    // the tree.
    EXPECT_EQ(archive.Git({"ls-files"}, repo), "");
    TZorvaneDatabaseTable& table = *second.GetClassTable();
    EXPECT_FALSE(table.Seek(26, 0));
    table.ClearError();
}

}  // namespace
