// The program zrvnedit on a desktop of its own (Xvfb with openbox), closed
// as a person closes it (support/appframe/close_protocol.h): the class
// window and a text window changed, saved and closed, and closed with the
// question answered Yes, No and Cancel; a function's empty description
// opened and closed leaves the class unchanged; every dialog and window of
// the menus opened and closed leaves nothing behind. What is stored is read
// with sqlite3.
//
// The tests skip, with the reason, when Xvfb, xdotool, scrot or openbox is
// missing.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "support/appframe/close_protocol.h"
#include "support/appframe/person.h"
#include "support/platform/dao/daotools.h"

namespace {

constexpr const char kFrame[] = "^Zorvane Class Composer$";
constexpr const char kOffset[] = "Offset(int dx, int dy)";
constexpr const char kOffsetDescription[] = "Point::Offset(int dx, int dy)  [Description]";

class EditClose : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (const std::string missing = MissingDesktopProgram(); !missing.empty())
            GTEST_SKIP() << XProgramSkipReason(missing);
    }

    std::string Says(const std::string& sql)
    {
        return Sqlite3Says(person.User().RepositoryFolder() + "/Zorvane.db", sql);
    }
    // Point's member data and the texts a test typed, as stored.
    std::string Stored()
    {
        return Says("select (select group_concat(szName, ' ') from (select szName from Data where cid = (select cid "
                    "from Class where szName = 'Point') and (dwFlags >> 12) & 15 = 1 order by szName)) || '|' || "
                    "ifnull((select group_concat(cast(Text as text), '/') from Text where instr(cast(Text as text), "
                    "'typed') > 0), '')");
    }

    TCloseProgram Program()
    {
        return StartedProgram(kFrame, {}, {}, [this] { return Stored(); });
    }

    TProgramPerson person{"zrvnedit", ZRVNAPP_COMPOSER};
};

// The tree row `text` clicked, the rows above it opened on the way with the
// plus key.
bool ClickRow(TProgramPerson& person, const TProbeWindow& frame, const std::vector<std::string>& path, std::string& why)
{
    for (std::size_t i = 0; i < path.size(); ++i) {
        const std::optional<TProbeEntry> row = person.Item(frame, path[i]);
        if (!row || !person.Click(*row) || (i + 1 < path.size() && !row->expanded && !person.Press("KP_Add"))) {
            why = person.Why();
            return false;
        }
    }
    return true;
}

// The box over the frame answered with a click on `button`.
bool AnswerBox(TProgramPerson& person, TCloseProtocol& close, const std::string& button, std::string& why)
{
    const std::optional<TProbeWindow> box = close.ModalWindow();
    const std::optional<TProbeControl> control = box ? close.ButtonOf(*box, button) : std::nullopt;
    if (!control || !person.Click(*control)) {
        why = box ? person.Why() : "no box came";
        return false;
    }
    return true;
}

// The class window: a member datum deleted with Del (the first, then the
// second), Ctrl+S, File > Exit.
TEST_F(EditClose, TheClassWindowSavesAndClosesAsItsQuestionIsAnswered)
{
    TCloseRow row;
    row.window = "class";
    row.change = [](TProgramPerson& who, TCloseProtocol& close, int round, std::string& why) {
        const std::string datum = round == 0 ? "int m_x" : "int m_y";
        return ClickRow(who, close.Frame(), {"Point Class", "Member Data Items", datum}, why) &&
               (who.Press("Delete") || (why = who.Why(), false)) && AnswerBox(who, close, "OK", why);
    };
    row.markedTitle = "Point Class *";
    row.save = {{}, "ctrl+s"};
    row.question = "^Point Class has changed\\.  Save changes\\?$";
    RunCloseTable(person, Program(), row);
}

// A function's description: typed into, its own save key, File > Exit.
TEST_F(EditClose, ATextWindowSavesAndClosesAsItsQuestionIsAnswered)
{
    TCloseRow row;
    row.window = "description";
    row.change = [](TProgramPerson& who, TCloseProtocol& close, int, std::string& why) {
        if (!ClickRow(who, close.Frame(), {"Point Class", "Member Functions", kOffset}, why))
            return false;
        const std::optional<TProbeEntry> function = who.Item(close.Frame(), kOffset);
        if (!function || !who.RightClick(*function, kCtrlHeld | kShiftHeld) || !who.Type("typed words")) {
            why = who.Why();
            return false;
        }
        return true;
    };
    row.markedTitle = std::string(kOffsetDescription) + " *";
    row.save = {{}, "ctrl+s"};
    row.question = "^Point Class has changed\\.  Save changes\\?$";
    RunCloseTable(person, Program(), row);
}

// The class itself deleted (Del on its root row, OK) and File > Exit
// answered Yes: one question, the class is gone from the repository, and
// nothing else is shown on the way out.
TEST_F(EditClose, AClassDeletedAndStoredByYesEndsWithOneQuestion)
{
    TCloseProtocol close(person, TProbeWindow());
    ASSERT_TRUE(StartForClose(person, Program(), false, close));
    std::string why;
    ASSERT_TRUE(ClickRow(person, close.Frame(), {"Point Class"}, why)) << why;
    ASSERT_TRUE(person.Press("Delete")) << person.Why();
    ASSERT_TRUE(AnswerBox(person, close, "OK", why)) << why;
    const TCloseSeen seen = close.Close({{"File", "Exit"}, ""}, {"Yes"});
    EXPECT_TRUE(seen.failure.empty()) << seen.failure;
    EXPECT_EQ(seen.questions, std::vector<std::string>{"Point Class has changed.  Save changes?"});
    EXPECT_TRUE(seen.ended);
    EXPECT_EQ(Says("select count(*) from Class where szName = 'Point'"), "0");
}

// Ctrl+Shift and a right click on a function open its empty description;
// closed by its close box without a word typed, nothing is marked. Opened
// again and left open, Exit asks nothing, and nothing is stored.
TEST_F(EditClose, AnEmptyDescriptionOpenedAndClosedLeavesTheClassUnchanged)
{
    TCloseProtocol close(person, TProbeWindow());
    ASSERT_TRUE(StartForClose(person, Program(), false, close));
    const std::string before = Stored();
    std::string why;
    ASSERT_TRUE(ClickRow(person, close.Frame(), {"Point Class", "Member Functions", kOffset}, why)) << why;
    const std::optional<TProbeEntry> function = person.Item(close.Frame(), kOffset);
    ASSERT_TRUE(function && person.RightClick(*function, kCtrlHeld | kShiftHeld)) << person.Why();
    ASSERT_TRUE(ChildWindowOf(person, close.Frame(), kOffsetDescription)) << "no description window";
    ASSERT_TRUE(ClickCloseBox(person, close.Frame(), kOffsetDescription, why)) << why;
    EXPECT_EQ(person.ChildTitles(close.Frame()), std::vector<std::string>{"Point Class"});
    EXPECT_EQ(close.MarkedWindows(), std::vector<std::string>());
    // Opened again and left open, Exit asks nothing either.
    const std::optional<TProbeEntry> again = person.Item(close.Frame(), kOffset);
    ASSERT_TRUE(again && person.RightClick(*again, kCtrlHeld | kShiftHeld)) << person.Why();
    ASSERT_TRUE(ChildWindowOf(person, close.Frame(), kOffsetDescription)) << "no description window";
    const TCloseSeen seen = close.Close({{"File", "Exit"}, ""}, {});
    EXPECT_TRUE(seen.failure.empty()) << seen.failure;
    EXPECT_EQ(seen.questions, std::vector<std::string>());
    EXPECT_TRUE(seen.ended);
    EXPECT_EQ(Stored(), before);
}

// Every dialog and window of the menus, with the sample class open: with
// its root, a member function, a member datum and General Information the
// current row, the frame's menus and the row's inspector menu (Tree >
// Inspector Menu: the sheets of new items, the text windows), and then
// Exit. The generators, Edit Source...
// and Capture Changes... are left by Escape at their first dialog. Left out:
// the help in the browser; the commands that start other programs (Class
// Foundry, the Auxiliary File Generator) and Quick Doc, which hands a
// document to the word processor, end in no "...", so the sweep does not
// choose them.
TEST_F(EditClose, EveryDialogAndWindowOfTheMenusOpenedAndClosedLeavesNothingBehind)
{
    TCloseProtocol close(person, TProbeWindow());
    ASSERT_TRUE(StartForClose(person, Program(), false, close));
    const std::string before = Stored();
    TMenuSweep sweep;
    sweep.windowItems = {"View > Wizard Gallery"};
    sweep.leftOut = kBrowserHelpItems;
    sweep.watched = {person.User().At("home"), person.User().At("data"), person.User().At("tmp")};
    auto stored = [this] { return Stored(); };
    std::string why;
    for (const std::vector<std::string>& row :
        {std::vector<std::string>{"Point Class"}, {"Point Class", "Member Functions", kOffset},
            {"Point Class", "Member Data Items", "int m_x"}, {"Point Class", "General Information"}}) {
        SCOPED_TRACE(row.back());
        ASSERT_TRUE(ClickRow(person, close.Frame(), row, why)) << why;
        SweepMenus(person, close.Frame(), sweep, stored);
        // The row current again, clicked unless it is (a second click would
        // be a double click, which opens its sheet).
        auto current = [&](std::string& reason) {
            for (const TProbeEntry& entry : person.Entries(close.Frame(), "drawn"))
                if (entry.current && entry.text == row.back())
                    return true;
            return ClickRow(person, close.Frame(), {row.back()}, reason);
        };
        SweepPopupMenu(person, close.Frame(), {{"Tree", "Inspector Menu"}, ""}, current, sweep, stored);
    }
    const TCloseSeen seen = close.Close({{"File", "Exit"}, ""}, {});
    EXPECT_TRUE(seen.failure.empty()) << seen.failure;
    EXPECT_EQ(seen.questions, std::vector<std::string>()) << "after the sweep, Exit asked";
    EXPECT_TRUE(seen.ended);
    EXPECT_EQ(Stored(), before);
}

}  // namespace
