/*
 * Runs the database user mix-in, and two free functions that check ownership and edit rights,
 * against an in-memory repository. The fixture opens two handles on one repository: `db` serves
 * the object under test, while `other` plays a second program that locks or rewrites class rows.
 * Rows are stored first, a load call brings them into the user's records, and the later checks
 * work on the class loaded last. Warnings go to a scripted dialog, whose answer has to be queued
 * before the call that asks.
 */
#include "model/dbuser.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kernel/status.h"
#include "kernel/system.h"
#include "model/classref.h"
#include "support/kernel/system_fixture.h"
#include "support/model/memory_repository.h"
#include "support/model/repository_rows.h"

namespace {

// The mix-in alone.
class TUser : public TDatabaseUser {
public:
    using TDatabaseUser::nLockFlags;
};

// A scripted dialog that lets a test act while a warning is shown.
class THookedDialog : public TScriptedDialog {
public:
    using TScriptedDialog::TScriptedDialog;
    // Runs after the question is raised and before the answer is returned, which is the moment
    // when another program could change the row.
    std::function<void()> whileShown;
    int WarningMsg(ESP& status) override
    {
        // Calling an empty std::function throws, so a dialog without a hook goes straight to the
        // scripted answer.
        if (whileShown)
            whileShown();
        return TScriptedDialog::WarningMsg(status);
    }
};

// The lock and ownership tests take this name for somebody else, so it must differ from the
// account that runs them.
const char* const kOther = "zz-other-user";

class DatabaseUser : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sys.Ready()) << sys.Why();
        me = static_cast<const char*>(sys.System().GetCurrentUser());
        ASSERT_FALSE(me.empty());
        // This handle creates the repository. The second one only attaches to the same name and
        // opens it, so it has to come afterwards.
        ASSERT_TRUE(db.AttachToName(sys.At("repo").c_str()) && db.Create() && db.Open(0, 0, nullptr));
        ASSERT_TRUE(other.AttachToName(sys.At("repo").c_str()) && other.Open(0, 0, nullptr));
        user.SetDatabase(&db);
        // No test waits for a lock in real time.
        TZorvaneDatabaseTable::SetLockWaitSleep([this](int) { ++lockWaits; });
    }
    void TearDown() override
    {
        // The hook is shared by all tables and captures this fixture. Left in place, it would be
        // called on a destroyed object by the next lock wait.
        TZorvaneDatabaseTable::SetLockWaitSleep(nullptr);
        // The second handle lets go first, so that it is not still open when the repository is
        // deleted through `db`.
        other.ForceClose();
        db.Delete();
    }

    // A class row with a lock state, written through the other handle.
    void SetLock(ULONG32 cid, LOCKSTATE state, const std::string& owner)
    {
        TZorvaneDatabaseTable& table = *other.GetClassTable();
        // The row is read before it is changed, so the update keeps its other fields. A failed
        // ASSERT leaves only this helper, and the calling test goes on.
        ASSERT_EQ(table.Seek(cid, 0), 1);
        ASSERT_EQ(table.GetRecord(), 1);
        other.GetClassRecord()->Lock(state);
        other.GetClassRecord()->LockOwner(owner.c_str());
        ASSERT_EQ(table.UpdateRecord(), 1);
    }

    // Declared before the two databases because they are built with a pointer to its system.
    // Members are destroyed in reverse order, so the system also outlives them.
    TSystemFixture sys{"zrvn-dbuser"};
    TMemoryDatabase db{&sys.System()};
    TMemoryDatabase other{&sys.System()};
    TUser user;
    std::string me;
    int lockWaits = 0;
};

// ---------------------------------------------------------------------------
// Rows

TEST_F(DatabaseUser, LoadsRowsOfTheCurrentClass)
{
    // Classes 3 and 4 both get a data item with id 2, so an item id alone does not identify a row.
    ASSERT_TRUE(AddClassRow(db, 3, "N::C") && AddClassRow(db, 4, "D"));
    ASSERT_TRUE(AddDataRow(db, 3, 2, "int $x") && AddMemberRow(db, 3, 5, "Draw") && AddTextRow(db, 3, 1, "text"));
    ASSERT_TRUE(AddDataRow(db, 4, 2, "other"));

    // This makes class 3 the current class for the item loads below. The second argument decides
    // whether the row is also locked, and 0 leaves it free.
    ASSERT_EQ(user.LoadClass(3, 0), 1);
    EXPECT_FALSE(user.ClassTable().IsLocked());
    EXPECT_STREQ(user.ClassRecord().QualifiedName(), "N::C");
    ASSERT_EQ(user.LoadData(2), 1);
    // The row holds the declaration "int $x", and the member record takes the name that follows
    // the marker.
    EXPECT_STREQ(user.MemberDataRecord().GetName(), "x");
    // Naming a class reads from that class for this one call. The current class stays 3, as the
    // function and text loads below show.
    ASSERT_EQ(user.LoadData(2, 4), 1);
    EXPECT_STREQ(user.DataRecord().szName, "other");
    ASSERT_EQ(user.LoadFunction(5), 1);
    EXPECT_STREQ(user.MemberRecord().szName, "Draw");
    ASSERT_EQ(user.LoadText(1), 1);
    EXPECT_EQ(user.TextRecord().cid, 3u);
    EXPECT_EQ(user.LoadText(9), 0);
    EXPECT_EQ(user.Status(), ESP_RECORD_NOT_FOUND);
    user.ClearError();

    ASSERT_EQ(user.LoadClass(4, 1), 1);
    EXPECT_TRUE(user.ClassTable().IsLocked());
    EXPECT_EQ(user.LoadClass(77, 1), 0);
    EXPECT_EQ(user.Status(), ESP_RECORD_NOT_FOUND);
}

TEST_F(DatabaseUser, LoadingALockedClassWaitsThenGivesUp)
{
    ASSERT_EQ(AddClassRow(db, 1, "Busy"), 1);
    ASSERT_EQ(other.GetClassTable()->Seek(1, 0), 1);
    ASSERT_EQ(other.GetClassTable()->LockRecord(), 1);
    EXPECT_EQ(user.LoadClass(1, 1), 0);
    EXPECT_EQ(user.Status(), ESP_LOCKING_VIOLATION);
    // Five waits pass before the load gives up. The row stays locked throughout, so the result is
    // a locking violation and not an endless wait.
    EXPECT_EQ(lockWaits, 5);
}

TEST_F(DatabaseUser, LoadingALockedClassTakesItWhenReleasedDuringTheWait)
{
    ASSERT_EQ(AddClassRow(db, 1, "Busy"), 1);
    ASSERT_EQ(other.GetClassTable()->Seek(1, 0), 1);
    ASSERT_EQ(other.GetClassTable()->LockRecord(), 1);
    // The first wait releases the row, so the next attempt gets it and the count stops at 1.
    TZorvaneDatabaseTable::SetLockWaitSleep([this](int) {
        ++lockWaits;
        other.GetClassTable()->UnlockRecord();
    });
    ASSERT_EQ(user.LoadClass(1, 1), 1) << user.Status();
    EXPECT_EQ(lockWaits, 1);
    EXPECT_TRUE(user.ClassTable().IsLocked());
    EXPECT_STREQ(user.ClassRecord().QualifiedName(), "Busy");
    // Trying the lock through the second handle proves that the row itself is held, not merely
    // flagged as locked in the first handle.
    EXPECT_EQ(other.GetClassTable()->LockRecord(), 0);
    EXPECT_EQ(other.GetClassTable()->Status(), ESP_LOCKING_VIOLATION);
}

// ---------------------------------------------------------------------------
// Walking a class list

TEST_F(DatabaseUser, LoadNextClassTakesTheSelectedEntries)
{
    ASSERT_TRUE(AddClassRow(db, 1, "A") && AddClassRow(db, 2, "B"));
    TClassRefList list;
    // The leading minus marks an entry as not selected. With the argument 1 the walk passes over
    // it and stops at index 1.
    list.Add("-A@1");
    list.Add("+B@2");
    user.InitClassIteration(&list);
    ASSERT_EQ(user.LoadNextClass(1), 1);
    EXPECT_EQ(user.ClassRecord().cid, 2u);
    EXPECT_EQ(user.GetClassIndex(), 1);
    EXPECT_EQ(user.GetUpdatedIndex(), -1);
    EXPECT_TRUE(user.ClassTable().IsLocked());
    // The end of the list and a failure both return 0. A caller has to look at the error state to
    // tell them apart.
    EXPECT_EQ(user.LoadNextClass(1), 0);
    EXPECT_FALSE(user.Error());
    // Reaching the end leaves the index on the last entry delivered.
    EXPECT_EQ(user.GetClassIndex(), 1);

    // From the start again (keeping the list), every entry.
    user.InitClassIteration(nullptr);
    // With the argument 0 the signs are ignored, so the entry with the minus is delivered too.
    ASSERT_EQ(user.LoadNextClass(0), 1);
    EXPECT_EQ(user.ClassRecord().cid, 1u);
    ASSERT_EQ(user.LoadNextClass(0), 1);
    EXPECT_EQ(user.ClassRecord().cid, 2u);
    EXPECT_EQ(user.LoadNextClass(0), 0);

    TClassRefList empty;
    user.InitClassIteration(&empty);
    EXPECT_EQ(user.LoadNextClass(0), 0);
    EXPECT_EQ(user.GetClassIndex(), -1);
    EXPECT_FALSE(user.Error());
}

TEST_F(DatabaseUser, RenamedClassesAreWarnedAboutAndRewritten)
{
    // The id decides which class an entry means. The name stored here is the one that the entries
    // are compared with and corrected to.
    ASSERT_EQ(AddClassRow(db, 7, "Outer::New"), 1);
    TClassRefList list;
    list.Add("+Old@7;3,4");
    list.Add("@7");
    list.Add("\t7");
    list.Add("  -Outer::New@7");
    user.InitClassIteration(&list);

    // One answer is enough for four entries: only the first carries a name that differs from the
    // stored one.
    sys.Dialog().Answer(1);
    ASSERT_EQ(user.LoadNextClass(0), 1);
    ASSERT_EQ(sys.Dialog().Count(), 1);
    EXPECT_EQ(sys.Dialog().Last().status, ESP_CLASS_NAME_CHANGED);
    EXPECT_EQ(sys.Dialog().Last().diagnostic, "Old->Outer::New");
    // Only the name is replaced. The sign in front and the item list after the id survive, so
    // "+Old@7;3,4" becomes "+Outer::New@7;3,4".
    EXPECT_STREQ(list[0], "+Outer::New@7;3,4");
    EXPECT_EQ(user.GetUpdatedIndex(), 0);
    EXPECT_FALSE(user.Error());

    // Entries without a name get one silently, keeping their separator.
    ASSERT_EQ(user.LoadNextClass(0), 1);
    EXPECT_STREQ(list[1], "Outer::New@7");
    EXPECT_EQ(user.GetUpdatedIndex(), 1);
    ASSERT_EQ(user.LoadNextClass(0), 1);
    EXPECT_STREQ(list[2], "Outer::New\t7");
    // A matching name is left as it is.
    ASSERT_EQ(user.LoadNextClass(0), 1);
    EXPECT_STREQ(list[3], "  -Outer::New@7");
    // The index tells of the latest load only. It goes back to -1 when the entry just delivered
    // needed no rewriting, so a caller must read it after each step.
    EXPECT_EQ(user.GetUpdatedIndex(), -1);
    EXPECT_EQ(sys.Dialog().Count(), 1);
}

TEST_F(DatabaseUser, ADeclinedRenameLeavesTheClassUnlocked)
{
    ASSERT_EQ(AddClassRow(db, 7, "New"), 1);
    TClassRefList list;
    list.Add("+Old@7");
    user.InitClassIteration(&list);
    sys.Dialog().Answer(0);
    // A declined warning ends in failure with the status left set, unlike the end of the list, and
    // the entry keeps its old name.
    EXPECT_EQ(user.LoadNextClass(0), 0);
    EXPECT_EQ(user.Status(), ESP_CLASS_NAME_CHANGED);
    EXPECT_STREQ(list[0], "+Old@7");
    // The row is not left locked, so no later tool is kept out.
    EXPECT_FALSE(user.ClassTable().IsLocked());
    ASSERT_EQ(other.GetClassTable()->Seek(7, 0), 1);
    EXPECT_EQ(other.GetClassTable()->LockRecord(), 1);
}

TEST_F(DatabaseUser, BadEntriesAndMissingClasses)
{
    ASSERT_EQ(AddClassRow(db, 7, "Widget"), 1);
    struct Case {
        const char* entry;
        // The first entry has a stray character after the id and the second has no id at all, so
        // both are syntax errors. The third is well formed but names a class that is not stored.
        int status;
    } cases[] = {{"Widget@7x", ESP_CLASS_REF_SYNTAX}, {"X;1", ESP_CLASS_REF_SYNTAX}, {"Gone@99", ESP_RECORD_NOT_FOUND}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        TClassRefList list;
        list.Add(c.entry);
        // The walk works on the caller's list and does not copy it, as the rewritten entries above
        // show. This list lives for one round only, so each round has to hand over its own.
        user.InitClassIteration(&list);
        EXPECT_EQ(user.LoadNextClass(0), 0);
        EXPECT_EQ(user.Status(), c.status);
        if (c.status == ESP_CLASS_REF_SYNTAX) {
            EXPECT_STREQ(user.DiagMsg(), c.entry);
        }
        user.ClearError();
    }
}

// ---------------------------------------------------------------------------
// Lock states

TEST_F(DatabaseUser, VerifyLockStatusOverEveryOwnerAndMask)
{
    struct State {
        const char* what;
        LOCKSTATE lock;
        std::string owner;
        // The kind of lock as one bit: 1 for none, 2 for an own lock, 4 for an own exclusive one,
        // 8 for another user's lock and 16 for another's exclusive one. A hold counts as a plain
        // lock, blanks around the owner are ignored, and an exclusive lock without an owner counts
        // as another's.
        int bit;
        int status;
    } states[] = {
        {"none", LOCK_NONE, "", 1, ESP_INTERNAL_ERROR},
        {"own locked", LOCK_LOCKED, me, 2, ESP_CLASS_LOCKED},
        {"own locked, blanks", LOCK_LOCKED, "  " + me + " ", 2, ESP_CLASS_LOCKED},
        {"own hold", LOCK_HOLD, me, 2, ESP_CLASS_LOCKED},
        {"own exclusive", LOCK_EXCLUSIVE, me, 4, ESP_CLASS_LOCKED_EXCLUSIVELY},
        {"other locked", LOCK_LOCKED, kOther, 8, ESP_CLASS_LOCKED},
        {"other hold", LOCK_HOLD, kOther, 8, ESP_CLASS_LOCKED},
        {"other exclusive", LOCK_EXCLUSIVE, kOther, 16, ESP_CLASS_LOCKED_EXCLUSIVELY},
        {"nobody's exclusive", LOCK_EXCLUSIVE, "", 16, ESP_CLASS_LOCKED_EXCLUSIVELY},
    };
    ULONG32 cid = 0;
    for (const State& s : states) {
        // Ids run from 1 in the order of the table, so the loop below finds the row of a state by
        // counting along with it.
        ASSERT_EQ(AddClassRow(db, ++cid, "Cls"), 1);
        SetLock(cid, s.lock, s.owner);
    }
    // The masks are sums of the bits above: 11 is 1 + 2 + 8 and admits everything but exclusive
    // locks, 31 admits every state, and 0 turns the check off.
    const int allowedMasks[] = {0, 1, 2, 3, 4, 8, 11, 16, 31};
    const int warnMasks[] = {0, 1, 8, 24, 31};
    for (int allowed : allowedMasks)
        for (int warn : warnMasks)
            for (int answer : {1, 0}) {
                cid = 0;
                for (const State& s : states) {
                    ++cid;
                    SCOPED_TRACE(std::string(s.what) + " allowed " + std::to_string(allowed) + " warn " +
                                 std::to_string(warn) + " answer " + std::to_string(answer));
                    int expected = 1;
                    bool warned = false, refused = false;
                    // The allowed mask is tested before the warning mask. With 11 allowed and 24
                    // to warn about, another's lock (8) passes the first test and raises a
                    // question, while another's exclusive lock (16) is refused without one. An
                    // unlocked class is never asked about, even if the warning mask contains 1.
                    if (allowed != 0 && !(s.bit & allowed)) {
                        refused = true;
                        expected = 0;
                    } else if (allowed != 0 && (s.bit & warn) && s.bit != 1) {
                        warned = true;
                        expected = answer;
                    }
                    if (!warned && answer == 0)
                        continue;  // nothing is asked: one pass is enough
                    sys.Dialog().Clear();
                    if (warned)
                        sys.Dialog().Answer(answer);
                    // The row is loaded afresh and locked for every combination, because the check
                    // works on the loaded record and an earlier round may have given up the lock.
                    ASSERT_EQ(user.LoadClass(cid, 1), 1);
                    user.SetLockStatusFlags(allowed, warn);

                    EXPECT_EQ(user.VerifyLockStatus(), expected);
                    EXPECT_EQ(sys.Dialog().Count(), warned ? 1 : 0);
                    if (refused) {
                        EXPECT_EQ(user.Status(), s.status);
                        // The owner is reported as stored, with any blanks, although the
                        // comparison ignores them.
                        EXPECT_EQ(
                            std::string(user.DiagMsg()), "Lock owner=" + std::string(user.ClassRecord().szLockOwner));
                        EXPECT_STREQ(user.LocMsg(), "Cls");
                    } else if (warned) {
                        EXPECT_EQ(sys.Dialog().Last().status, s.status);
                        EXPECT_EQ(sys.Dialog().Last().diagnostic, user.ClassRecord().szLockOwner);
                        EXPECT_EQ(sys.Dialog().Last().location, "Cls");
                        // Accepting the warning clears the error, and declining leaves it set for
                        // the caller.
                        EXPECT_EQ(user.Error(), answer ? 0 : 1);
                        // Accepted: the row is held again.
                        if (answer) {
                            EXPECT_TRUE(user.ClassTable().IsLocked());
                        }
                    } else {
                        EXPECT_FALSE(user.Error());
                    }
                    user.ClearError();
                    // The next round locks a row through the same handle, so this one is given
                    // back first.
                    user.ClassTable().UnlockRecord();
                }
            }
}

TEST_F(DatabaseUser, InTheClassComposerTheOwnEditLockIsAllowed)
{
    ASSERT_EQ(AddClassRow(db, 1, "Mine"), 1);
    SetLock(1, LOCK_LOCKED, me);
    ASSERT_EQ(user.LoadClass(1, 1), 1);
    // Only unlocked classes (1) are allowed, so the user's own lock (2) is refused at first.
    user.SetLockStatusFlags(1, 0);
    EXPECT_EQ(user.VerifyLockStatus(), 0);
    user.ClearError();
    user.SetInClassComposer(1);
    EXPECT_EQ(user.VerifyLockStatus(), 1);
    // Entering the class composer adds the bit for an own lock to the allowed mask: 1 | 2 = 3.
    EXPECT_EQ(user.GetLockFlags(), 3);
}

TEST_F(DatabaseUser, TheLockCheckReadsTheRowAgainAfterTheWarning)
{
    ASSERT_EQ(AddClassRow(db, 1, "Shared"), 1);
    SetLock(1, LOCK_LOCKED, kOther);
    THookedDialog dialog(&sys.System());
    // The system now points to a local dialog, so the fixture's own must be put back before this
    // test returns.
    sys.System().SetESPDialog(&dialog);

    // While the user reads the warning the row is free: the other user takes
    // it and locks the class exclusively.
    dialog.whileShown = [&] {
        // The lock must be dropped while the question is open, or a user who leaves it unanswered
        // would keep everyone else out of the class.
        EXPECT_FALSE(db.GetClassTable()->IsLocked());
        SetLock(1, LOCK_EXCLUSIVE, kOther);
    };
    dialog.Answer(1);
    ASSERT_EQ(user.LoadClass(1, 1), 1);
    // Another user's lock (8) is allowed with a warning, while an exclusive one (16) is not in 11.
    // The first look at the row therefore asks, and the second one refuses.
    user.SetLockStatusFlags(11, 8);
    EXPECT_EQ(user.VerifyLockStatus(), 0);
    EXPECT_EQ(user.Status(), ESP_CLASS_LOCKED_EXCLUSIVELY);
    EXPECT_TRUE(user.ClassRecord().IsExclusive());
    // The refusal comes from reading the row again, not from asking a second time.
    EXPECT_EQ(dialog.Count(), 1);
    user.ClearError();
    ASSERT_EQ(user.ClassTable().UnlockRecord(), 1);

    // The other user holding the row after the answer: the lock is not
    // taken back and the check fails.
    SetLock(1, LOCK_LOCKED, kOther);
    dialog.whileShown = [&] {
        ASSERT_EQ(other.GetClassTable()->Seek(1, 0), 1);
        // This takes the record lock and leaves the stored lock state alone, so the check fails
        // when it tries to lock the row again.
        ASSERT_EQ(other.GetClassTable()->LockRecord(), 1);
    };
    dialog.Answer(1);
    ASSERT_EQ(user.LoadClass(1, 1), 1);
    EXPECT_EQ(user.VerifyLockStatus(), 0);
    EXPECT_EQ(user.Status(), ESP_LOCKING_VIOLATION);
    user.ClearError();
    ASSERT_EQ(other.GetClassTable()->UnlockRecord(), 1);

    // Released to nobody in between: the new state passes without a second
    // question.
    dialog.whileShown = [&] { SetLock(1, LOCK_NONE, ""); };
    dialog.Answer(1);
    // Drops the two questions recorded so far, so the count below covers this check alone.
    dialog.Clear();
    ASSERT_EQ(user.LoadClass(1, 1), 1);
    EXPECT_EQ(user.VerifyLockStatus(), 1);
    EXPECT_TRUE(user.ClassRecord().IsNotLocked());
    EXPECT_EQ(dialog.Count(), 1);
    sys.System().SetESPDialog(&sys.Dialog());
}

// ---------------------------------------------------------------------------
// Formatted text items

TEST_F(DatabaseUser, FormatTextItem)
{
    ASSERT_EQ(AddClassRow(db, 1, "Doc"), 1);
    struct Case {
        const char* what;
        const char* text;
        // With 1, lines are joined into paragraphs and a blank line separates them. With 0, each
        // line stays as it is, except that tabs are widened and trailing blanks dropped: in "a\tb"
        // the b moves to the next multiple of four columns, giving "a   b".
        int structured;
        const char* formatted;
    } cases[] = {
        {"running text", "first line\nsecond.\n\nlast line", 1, "first line second.\r\n\r\nlast line\r\n"},
        {"two blanks after a period", "One.\nTwo\n", 1, "One.  Two\r\n"},
        {"leading blanks go", "   a\n   b\n", 1, "a b\r\n"},
        {"dot ends the line", "a\n.\nb\n", 1, "a\r\nb\r\n"},
        {"indented line", "text\n\tcode\nmore\n", 1, "text\r\n    code more\r\n"},
        {"trailing paragraph", "a\n\n", 1, "a\r\n"},
        {"plain keeps lines", "a\tb\n\tindented  \n\nend", 0, "a   b\r\n    indented\r\n\r\nend\r\n"},
        {"empty", "", 1, ""},
    };
    ULONG32 iid = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(AddTextRow(db, 1, ++iid, c.text, c.structured), 1);
        ASSERT_EQ(user.LoadClass(1, 0), 1);
        // The old content shows that the result is replaced, not appended to, and that an empty
        // text also clears it.
        String out("old");
        EXPECT_EQ(user.FormatTextItem(iid, out), 1);
        EXPECT_STREQ(out, c.formatted);
        EXPECT_FALSE(user.Error());
    }
    String out("old");
    // Item 0 stands for no text: the call succeeds with an empty result. An id that is not stored
    // is an error.
    EXPECT_EQ(user.FormatTextItem(0, out), 1);
    EXPECT_STREQ(out, "");
    EXPECT_EQ(user.FormatTextItem(99, out, 1), 0);
    EXPECT_EQ(user.Status(), ESP_RECORD_NOT_FOUND);
}

// The lines of a text read whole are those of the stored text read line by
// line, with the same pieces for long lines and the same last line.
TEST_F(DatabaseUser, LinesOfATextReadWholeAreThoseOfTheStoredText)
{
    ASSERT_EQ(AddClassRow(db, 1, "Lines"), 1);
    // Kept small so that short samples already reach the limit: "12345" is just under it, and the
    // longer digits must be split into pieces.
    const unsigned room = 6;
    const std::string texts[] = {"", "\n", "a", "a\n", "a\n\nb", "a\r\nb\r\n", "12345\n", "1234567890123", "12345",
        "\n\n", std::string(9000, 'x') + "\nend"};
    // Makes a reader that copies each line into the given vector and returns 1 to ask for more. It
    // holds a reference, so the vector must outlive it.
    auto collect = [](std::vector<std::string>& lines) {
        return [&lines](char* line) {
            lines.push_back(line);
            return 1;
        };
    };
    ULONG32 iid = 0;
    for (const std::string& text : texts) {
        SCOPED_TRACE(text.substr(0, 20));
        ASSERT_EQ(AddTextRow(db, 1, ++iid, text), 1);
        ASSERT_EQ(user.LoadClass(1, 0), 1);
        std::vector<std::string> stored, whole;
        ASSERT_EQ(user.ReadTextLines(iid, 0, room, collect(stored)), 1);
        ASSERT_EQ(user.TextLines(text, room, collect(whole)), 1);
        // The stored text read line by line is the yardstick. Comparing whole vectors also catches
        // an extra or missing last line.
        EXPECT_EQ(whole, stored);
    }
    // The reader stops when asked; no room is a bad call.
    std::vector<std::string> first;
    // Returning 0 stops the reading after "a", yet the call still reports success, because
    // stopping early is not an error.
    EXPECT_EQ(user.TextLines("a\nb\n", room,
                  [&](char* line) {
                      first.push_back(line);
                      return 0;
                  }),
        1);
    EXPECT_EQ(first, std::vector<std::string>{"a"});
    EXPECT_EQ(user.TextLines("a", 0, collect(first)), 0);
    EXPECT_EQ(user.Status(), ESP_PRECONDITION_FAILURE);
}

TEST_F(DatabaseUser, BadDotCommandsAreWarnedAbout)
{
    ASSERT_EQ(AddClassRow(db, 1, "Doc"), 1);
    ASSERT_EQ(AddTextRow(db, 1, 1, "a\n.x\nb\n", 1), 1);
    ASSERT_EQ(user.LoadClass(1, 0), 1);
    String out;
    sys.Dialog().Answer(1);
    EXPECT_EQ(user.FormatTextItem(1, out), 1);
    // Once the warning is accepted, the bad command is left out and the paragraph runs on. A lone
    // dot would have ended the line between a and b.
    EXPECT_STREQ(out, "a b\r\n");
    ASSERT_EQ(sys.Dialog().Count(), 1);
    EXPECT_EQ(sys.Dialog().Last().status, ESP_BAD_DOT_COMMAND);
    EXPECT_EQ(sys.Dialog().Last().diagnostic, ".x");
    EXPECT_EQ(sys.Dialog().Last().location, "Doc");

    sys.Dialog().Answer(0);
    EXPECT_EQ(user.FormatTextItem(1, out), 0);
    EXPECT_EQ(user.Status(), ESP_BAD_DOT_COMMAND);
    // The text is closed all the same.
    EXPECT_EQ(db.TxtGetChunkCount(), 0);
}

TEST_F(DatabaseUser, LongTextsEndWithTheCountOfLinesLeftOut)
{
    ASSERT_EQ(AddClassRow(db, 1, "Doc"), 1);
    std::string text;
    // Each line has 99 characters and gets CR LF in the result, which makes the 101 counted below.
    for (int i = 0; i < 700; ++i)
        text += std::string(99, 'x') + "\n";
    ASSERT_EQ(AddTextRow(db, 1, 1, text, 0), 1);
    ASSERT_EQ(user.LoadClass(1, 0), 1);
    String out;
    ASSERT_EQ(user.FormatTextItem(1, out), 1);
    // 647 lines of 101 characters fill the room of 65536 less 200.
    std::string result(out);
    // The room is 65336 characters. 646 lines take 65246, so one more still goes in and brings the
    // total to 65347. That leaves 700 - 647 = 53 lines for the closing note.
    std::string tail = "    .\r\n    . 53 lines\r\n    .\r\n";
    // With a shorter result the unsigned subtraction below would wrap around and substr would
    // throw, so the test stops here instead.
    ASSERT_GE(result.size(), tail.size());
    EXPECT_EQ(result.substr(result.size() - tail.size()), tail);
    EXPECT_EQ(result.size(), 647 * 101 + tail.size());
}

// ---------------------------------------------------------------------------
// Edit rights

TEST_F(DatabaseUser, OwnershipByCreatorOwnerAndAdministrator)
{
    TSystem& system = sys.System();
    TClassRecord cls;
    cls.SetDefaults(5, "Owned", kOther);
    const std::string padded = " " + me;
    struct Case {
        const char* what;
        const char* creator;
        const char* owner;
        const char* user;  // null: the current user
        // Bit 1 accepts the creator and bit 2 the owner, so 3 accepts either. An administrator
        // passes only where the owner is asked for. 0 skips the check, but a value with neither
        // bit, such as 4, refuses even the creator.
        unsigned short flags;
        int result;
    } cases[] = {
        {"no check", kOther, kOther, nullptr, 0, 1},
        {"creator", me.c_str(), kOther, nullptr, 1, 1},
        {"creator, blanks", padded.c_str(), kOther, nullptr, 3, 1},
        {"creator not asked", me.c_str(), kOther, nullptr, 2, 0},
        {"owner", kOther, me.c_str(), nullptr, 2, 1},
        {"owner not asked", kOther, me.c_str(), nullptr, 1, 0},
        {"someone else", kOther, kOther, nullptr, 3, 0},
        {"administrator", kOther, kOther, "quillbeckford", 2, 1},
        {"administrator as creator only", kOther, kOther, "quillbeckford", 1, 0},
        {"named user", "bo", kOther, "bo", 1, 1},
        {"no known flag is no pass", me.c_str(), me.c_str(), nullptr, 4, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cls.Creator(c.creator);
        cls.Owner(c.owner);
        EXPECT_EQ(CheckClassOwnership(&system, &cls, c.user, c.flags), c.result);
        if (c.result == 0) {
            // The functions report through the system object and not through the database user, so
            // the error is read and cleared there.
            EXPECT_EQ(system.Status(), ESP_NEW_CLASS_NOT_OWNER);
            EXPECT_STREQ(system.LocMsg(), "Owned");
        } else {
            EXPECT_FALSE(system.Error());
        }
        system.ClearError();
    }
}

TEST_F(DatabaseUser, EditRightsByStage)
{
    TSystem& system = sys.System();
    TScriptedDialog& dialog = sys.Dialog();
    struct Case {
        const char* what;
        STAGE stage;
        ULONG32 cid;
        const char* creator;
        // Whether the caller passes a read-only flag at all. Without one, a production class is
        // refused without a question, as there is no way to hand it out read-only.
        int hasReadOnly, readOnlyBefore;
        // In the new stage bits 1 and 2 ask for creator and owner, and a class with id 0 passes
        // unchecked. 0x8000 silences the question for the test stage but does not open a
        // production class.
        unsigned short flags;
        int answer;  // -1: no question
        // Accepting means different things by stage: a test class stays editable, while a
        // production or old class is opened with the read-only flag set to 1. A flag that was 1
        // beforehand passes without a question.
        int result, readOnlyAfter, status;
    } cases[] = {
        {"new, not stored", STAGE_NEW, 0, kOther, 0, 0, 3, -1, 1, 0, 0},
        {"new, creator", STAGE_NEW, 5, me.c_str(), 0, 0, 3, -1, 1, 0, 0},
        {"new, other", STAGE_NEW, 5, kOther, 0, 0, 3, -1, 0, 0, ESP_NEW_CLASS_NOT_OWNER},
        {"development", STAGE_DEVELOPMENT, 5, kOther, 0, 0, 0, -1, 1, 0, 0},
        {"test, flag", STAGE_TEST, 5, kOther, 0, 0, 0x8000, -1, 1, 0, 0},
        {"test, read-only", STAGE_TEST, 5, kOther, 1, 1, 0, -1, 1, 1, 0},
        {"test, accepted", STAGE_TEST, 5, kOther, 1, 0, 0, 1, 1, 0, 0},
        {"test, declined", STAGE_TEST, 5, kOther, 0, 0, 0, 0, 0, 0, ESP_EDITING_TEST_STAGE},
        {"production, no pointer", STAGE_PRODUCTION, 5, kOther, 0, 0, 0x8000, -1, 0, 0, ESP_READ_ONLY_STAGE},
        {"production, accepted", STAGE_PRODUCTION, 5, kOther, 1, 0, 0, 1, 1, 1, 0},
        {"production, declined", STAGE_PRODUCTION, 5, kOther, 1, 0, 0, 0, 0, 0, ESP_READ_ONLY_STAGE},
        {"old, read-only", STAGE_OLD, 5, kOther, 1, 1, 0, -1, 1, 1, 0},
        {"old, accepted", STAGE_OLD, 5, kOther, 1, 0, 0, 1, 1, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TClassRecord cls;
        cls.SetDefaults(c.cid, "Staged", c.creator);
        cls.Stage(c.stage);
        dialog.Clear();
        if (c.answer >= 0)
            dialog.Answer(c.answer);
        int readOnly = c.readOnlyBefore;
        // The flag is both input and output. The null pointer covers callers that cannot take a
        // read-only class.
        EXPECT_EQ(CheckClassEditRights(&system, &cls, c.hasReadOnly ? &readOnly : nullptr, nullptr, c.flags), c.result);
        EXPECT_EQ(readOnly, c.readOnlyAfter);
        EXPECT_EQ(dialog.Count(), c.answer >= 0 ? 1 : 0);
        EXPECT_EQ(system.Status(), c.status);
        if (c.status != 0) {
            EXPECT_STREQ(system.LocMsg(), "Staged");
        }
        system.ClearError();
    }
}

}  // namespace
