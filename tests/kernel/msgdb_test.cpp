/*
 * Loads message prototypes from data files into the database and checks look-ups, enumeration and
 * error reports. A test writes small files into a scratch directory, names them by number in a
 * profile, and loads through that profile or through the system object. Files are taken in key
 * order, and an error either ends the load or, when showing is requested, goes to a dialog after
 * which loading continues. The last test reads the message data that comes with the installation.
 */
#include "kernel/msgdb.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "kernel/inifile.h"
#include "kernel/pathname.h"
#include "kernel/profile.h"
#include "kernel/system.h"
#include "support/kernel/scripted_dialog.h"
#include "support/kernel/system_fixture.h"
#include "support/platform/scratch.h"

namespace fs = std::filesystem;

namespace {

// Records what the database shows as information; showing consumes nothing
// itself (the database clears the failure after showing it).
class RecordingDialog : public TESPDialog {
public:
    int ErrorMsg(ESP&) override { return 0; }
    void InfoMsg(ESP& status) override
    {
        // Copied at once, because the database clears the status after this call and nothing would
        // be left to inspect.
        shown.push_back(status.Status());
        // The message may be null, and building a std::string from null is undefined, so an empty
        // text stands in for it.
        diagnostics.push_back(status.DiagMsg() ? status.DiagMsg() : "");
        locations.push_back(status.LocMsg() ? status.LocMsg() : "");
    }
    int InputString(const char*, String&, const char*) override { return 0; }
    int WarningMsg(ESP&) override { return 0; }

    // The three vectors grow together, so one index refers to the same report in each of them.
    std::vector<int> shown;
    std::vector<std::string> diagnostics;
    std::vector<std::string> locations;
};

// Sets up two places where data files can be found: "sys", passed to the load as system directory,
// and "env", which the ZORVANE variable points to for the life of a test.
class MessageDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // With an empty path the directories below would be created relative to the current
        // directory, so the test stops here.
        ASSERT_FALSE(dir.empty());
        fs::create_directory(dir / "sys");
        fs::create_directory(dir / "env");
    }

    std::string Write(const fs::path& path, const std::string& text)
    {
        // The temporary stream is closed at the end of the statement, so the file is complete
        // before anything reads it. Binary mode keeps \r\n exactly as given.
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }
    // A profile whose section "Options" names the data files by key number.
    std::string Profile(const std::vector<std::pair<int, std::string>>& keys)
    {
        // The pair {2, "second.msg"} becomes the line "MessageData2=second.msg". Numbers may have
        // gaps.
        std::string text = "[Options]\n";
        for (const auto& [n, value] : keys)
            text += "MessageData" + std::to_string(n) + "=" + value + "\n";
        return Write(dir / "project.ini", text);
    }
    std::string SysDir() const { return (dir / "sys").string(); }

    // Static, so that it can be passed as a plain callback; the target vector travels through the
    // data pointer. Returning 1 keeps the enumeration going.
    static int Collect(const char* name, const char* prototype, void* data)
    {
        auto* seen = static_cast<std::vector<std::pair<std::string, std::string>>*>(data);
        seen->emplace_back(name, prototype);
        return 1;
    }

    // The order of these members matters: the path is taken from the scratch directory and the
    // override from the path, and the override is undone before the directory object is destroyed.
    TScratchDir scratch{"msgdb"};
    const fs::path dir = scratch.Path();
    TEnvOverride zorvane{"ZORVANE", (dir / "env").string()};
};

TEST_F(MessageDatabaseTest, LoadsNamedFilesInKeyOrder)
{
    // Key 0 is found along $ZORVANE, key 2 in the system directory; key 1 is
    // missing. Both files name ON_COMMAND: the first file's prototype stays.
    Write(dir / "env" / "first.msg", "ON_COMMAND(id, memberFxn)\nON_WM_PAINT()\n");
    // The repeated ON_COMMAND is not an error; it is passed over and the lines behind it are still
    // read.
    Write(dir / "sys" / "second.msg",
        "\n   ; the second file\nON_COMMAND(other)\nEV_WM_SIZE\nON_NOTIFY( code ,id,  \"a b\" )\n");
    TIniFile profile(Profile({{0, "first.msg"}, {2, "second.msg"}}).c_str());
    TMessageDatabase db;
    ASSERT_EQ(db.LoadMessageData(&profile, SysDir().c_str(), nullptr, 0), 1) << db.Status();
    EXPECT_EQ(db.Status(), ESP_NO_ERROR);

    std::vector<std::pair<std::string, std::string>> seen;
    EXPECT_EQ(db.EnumMessages(Collect, &seen), 1);
    // Sorted by name and not by file order. Arguments are joined with a bare comma after their
    // outer blanks are removed, while blanks inside quotes stay: "( code ,id,  "a b" )" becomes
    // code,id,"a b".
    std::vector<std::pair<std::string, std::string>> expected = {
        {"EV_WM_SIZE", ""},
        {"ON_COMMAND", "id,memberFxn"},
        {"ON_NOTIFY", "code,id,\"a b\""},
        {"ON_WM_PAINT", ""},
    };
    EXPECT_EQ(seen, expected);
}

TEST_F(MessageDatabaseTest, CommentsAndBlankLinesAreSkipped)
{
    // The commented ";ON_BAD(" would be refused if it were parsed, so a successful load proves the
    // skip. The real entry has blanks around it and a carriage return behind it, which must not
    // end up in the prototype.
    Write(dir / "sys" / "one.msg", "\n\t\n   ; comment after blanks\n;ON_BAD(\n  ON_COMMAND(id, memberFxn)  \r\n");
    TIniFile profile(Profile({{5, "one.msg"}}).c_str());
    TMessageDatabase db;
    EXPECT_EQ(db.LoadMessageData(&profile, SysDir().c_str(), nullptr, 0), 1);
    EXPECT_EQ(db.GetCount(), 1);
    String entry;
    EXPECT_EQ(db.FindPrototype("ON_COMMAND", &entry), 1);
    EXPECT_STREQ(entry, "ON_COMMAND(id, memberFxn)");
}

TEST_F(MessageDatabaseTest, InvalidLineReportsAnInvalidPrototypeWithItsLocation)
{
    std::string bad =
        Write(dir / "sys" / "bad.msg", "ON_COMMAND(id, memberFxn)\n; note\nON_WM_SIZE(a, b\nON_LATER(x)\n");
    Write(dir / "sys" / "good.msg", "ON_GOOD(x)\n");
    TIniFile profile(Profile({{1, "bad.msg"}, {3, "good.msg"}}).c_str());

    // Without showing: the first failure ends the load.
    TMessageDatabase quiet;
    // The load gives up inside the first file, so neither the line after the error nor the next
    // key is read, but entries already added remain.
    EXPECT_EQ(quiet.LoadMessageData(&profile, SysDir().c_str(), nullptr, 0), 0);
    EXPECT_EQ(quiet.Status(), ESP_INVALID_MESSAGE_PROTOTYPE);
    EXPECT_STREQ(quiet.DiagMsg(), "ON_WM_SIZE(a, b");
    ASSERT_NE(quiet.LocMsg(), nullptr);
    // Finding the text at position 0 means the location starts with path and line number; whatever
    // follows is left open.
    EXPECT_EQ(std::string(quiet.LocMsg()).find(bad + "(3)"), 0u) << quiet.LocMsg();
    EXPECT_EQ(quiet.FindPrototype("ON_COMMAND", nullptr), 1);  // added before stays
    EXPECT_EQ(quiet.FindPrototype("ON_LATER", nullptr), 0);
    EXPECT_EQ(quiet.FindPrototype("ON_GOOD", nullptr), 0);

    // Showing: the failure is shown and the next key is loaded.
    RecordingDialog dialog;
    TMessageDatabase shown;
    // A failure that has been shown counts as handled: the load returns 1, the status is clear
    // again, and the file under key 3 is read.
    EXPECT_EQ(shown.LoadMessageData(&profile, SysDir().c_str(), &dialog, 1), 1);
    EXPECT_EQ(shown.Status(), ESP_NO_ERROR);
    ASSERT_EQ(dialog.shown, std::vector<int>{ESP_INVALID_MESSAGE_PROTOTYPE});
    EXPECT_EQ(dialog.diagnostics[0], "ON_WM_SIZE(a, b");
    EXPECT_EQ(dialog.locations[0].find(bad + "(3)"), 0u);
    EXPECT_EQ(shown.FindPrototype("ON_GOOD", nullptr), 1);
}

// A line longer than the reader's buffer is one entry, whatever the length
// at which the buffer is cut; a line beyond any entry's length is refused at
// its number, and never leaves a second entry made of its tail.
TEST_F(MessageDatabaseTest, ALongLineIsOneEntryOrRefusedAtItsNumber)
{
    const std::string tail = "MMIND(C M_X, OMMAN)";
    // The tail has 19 characters and the prefix 5, so these runs make lines of 255, 256, 260, 274,
    // 1024 and 5024 characters, on and around sizes at which a buffer is likely to end.
    for (std::size_t x : {231u, 232u, 236u, 250u, 1000u, 5000u}) {
        const std::string name = "EV_CO" + std::string(x, 'x') + "MMIND";
        const std::string line = "EV_CO" + std::string(x, 'x') + tail;
        Write(dir / "sys" / "long.msg", "ON_FIRST(a)\n" + line + "\nON_LAST(b)\n");
        TIniFile profile(Profile({{0, "long.msg"}}).c_str());
        TMessageDatabase db;
        ASSERT_EQ(db.LoadMessageData(&profile, SysDir().c_str(), nullptr, 0), 1) << line.size();
        // Three entries means that the long line produced exactly one; a cut line would add
        // another or fail the load.
        EXPECT_EQ(db.GetCount(), 3) << line.size();
        String entry;
        EXPECT_EQ(db.FindPrototype(name.c_str(), &entry), 1) << line.size();
        EXPECT_STREQ(entry, (name + "(C M_X, OMMAN)").c_str());
        // This name would exist if the line had been split within the run of x and its end taken
        // for an entry of its own.
        EXPECT_EQ(db.FindPrototype("xMMIND", nullptr), 0) << line.size();
        EXPECT_EQ(db.FindPrototype("ON_LAST", nullptr), 1) << line.size();
    }

    const std::string huge = "ON_HUGE(" + std::string(70000, 'a') + ")";
    std::string path = Write(dir / "sys" / "huge.msg", "ON_FIRST(a)\n" + huge + "\nON_LAST(b)\n");
    TIniFile profile(Profile({{0, "huge.msg"}}).c_str());
    TMessageDatabase db;
    EXPECT_EQ(db.LoadMessageData(&profile, SysDir().c_str(), nullptr, 0), 0);
    EXPECT_EQ(db.Status(), ESP_INVALID_MESSAGE_PROTOTYPE);
    ASSERT_NE(db.LocMsg(), nullptr);
    EXPECT_EQ(std::string(db.LocMsg()).find(path + "(2)"), 0u) << db.LocMsg();
    EXPECT_EQ(db.GetCount(), 1) << "nothing of the long line is an entry";
}

// The diagnostic holds the file name as written in the profile, since no path was found for it.
// With showing on, the gap between keys 0 and 9 does not keep the later file from loading.
TEST_F(MessageDatabaseTest, MissingFileReportsFileNotFound)
{
    Write(dir / "sys" / "good.msg", "ON_GOOD(x)\n");
    TIniFile profile(Profile({{0, "nowhere.msg"}, {9, "good.msg"}}).c_str());
    TMessageDatabase quiet;
    EXPECT_EQ(quiet.LoadMessageData(&profile, SysDir().c_str(), nullptr, 0), 0);
    EXPECT_EQ(quiet.Status(), ESP_FILE_NOT_FOUND);
    EXPECT_STREQ(quiet.DiagMsg(), "nowhere.msg");

    RecordingDialog dialog;
    TMessageDatabase shown;
    EXPECT_EQ(shown.LoadMessageData(&profile, SysDir().c_str(), &dialog, 1), 1);
    EXPECT_EQ(dialog.shown, std::vector<int>{ESP_FILE_NOT_FOUND});
    // Arguments in the look-up text are ignored; the name before the parenthesis decides.
    EXPECT_EQ(shown.FindPrototype("ON_GOOD(y)", nullptr), 1);

    // No profile: nothing to load.
    TMessageDatabase none;
    // The cast selects the overload taking a profile, as there is another that takes a system
    // object.
    EXPECT_EQ(none.LoadMessageData(static_cast<TIniFile*>(nullptr), nullptr, nullptr, 0), 1);
    EXPECT_EQ(none.GetCount(), 0);
}

TEST_F(MessageDatabaseTest, EntriesAndLookUps)
{
    TMessageDatabase db;
    // The same grammar as in files applies: an ON_ name without parentheses, an unclosed list, an
    // empty middle argument or text behind the list is refused.
    const struct {
        const char* entry;
        int accepted;
    } entries[] = {
        {"ON_COMMAND(id, memberFxn)", 1},
        {"EV_WM_PAINT", 1},
        {"ON_WM_PAINT", 0},
        {"ON_COMMAND(id, memberFxn", 0},
        {"ON_X(a,,b)", 0},
        {"ON_X(a) trailing", 0},
        {"", 0},
        {"(a)", 0},
        {"EV_COMMAND(CM_X, CmX)", 1},
        {"ON_TEXT(\"a,b\" , x)", 1},
    };
    for (const auto& e : entries)
        EXPECT_EQ(db.AddPrototype(e.entry), e.accepted) << e.entry;
    // A refused entry is reported by the return value alone; the database's status is not set,
    // unlike for a bad line met while loading a file.
    EXPECT_EQ(db.Status(), ESP_NO_ERROR);

    // Look-ups compare the name with case. An unfinished text such as "EV_COMMAND(whatever" still
    // matches, because its arguments are not parsed. The result is rebuilt from the stored parts,
    // so "a,b" , x comes back with one blank after the comma.
    const struct {
        const char* lookup;
        int found;
        const char* rebuilt;
    } lookups[] = {
        {"ON_COMMAND(x)", 1, "ON_COMMAND(id, memberFxn)"},
        {"ON_COMMAND", 1, "ON_COMMAND(id, memberFxn)"},
        {"EV_WM_PAINT", 1, "EV_WM_PAINT"},
        {"EV_COMMAND(whatever", 1, "EV_COMMAND(CM_X, CmX)"},
        {"ON_TEXT", 1, "ON_TEXT(\"a,b\", x)"},  // a quoted ',' stays in its item
        {"ON_WM_PAINT()", 0, ""},
        {"on_command(x)", 0, ""},
        {"", 0, ""},
    };
    for (const auto& l : lookups) {
        // The preset text shows that a failed look-up leaves the caller's string as it was.
        String result("untouched");
        EXPECT_EQ(db.FindPrototype(l.lookup, &result), l.found) << l.lookup;
        EXPECT_STREQ(result, l.found ? l.rebuilt : "untouched") << l.lookup;
    }
    EXPECT_EQ(db.FindPrototype(nullptr, nullptr), 0);
}

TEST_F(MessageDatabaseTest, EnumStopsAtFirstZero)
{
    TMessageDatabase db;
    // Added out of order on purpose, so that the sorted result cannot come from the order of
    // insertion.
    for (const char* e : {"ON_b(x)", "ON_B(x)", "ON_a(x)", "ON_A(x)", "EV_Z"})
        ASSERT_EQ(db.AddPrototype(e), 1);
    std::vector<std::string> order;
    // Captures nothing, so it converts to a plain function pointer; the vector is handed over
    // through data.
    auto collect = [](const char* name, const char*, void* data) {
        static_cast<std::vector<std::string>*>(data)->push_back(name);
        return 1;
    };
    EXPECT_EQ(db.EnumMessages(collect, &order), 1);
    // Names are ordered by character code, which puts capitals before small letters: ON_B comes
    // before ON_a.
    EXPECT_EQ(order, (std::vector<std::string>{"EV_Z", "ON_A", "ON_B", "ON_a", "ON_b"}));

    order.clear();
    auto stopAtSecond = [](const char* name, const char*, void* data) {
        auto* seen = static_cast<std::vector<std::string>*>(data);
        seen->push_back(name);
        // Returns 0 on the second call. The enumeration must stop there and pass the 0 on as its
        // own result, so the list ends with ON_A.
        return seen->size() < 2 ? 1 : 0;
    };
    EXPECT_EQ(db.EnumMessages(stopAtSecond, &order), 0);
    EXPECT_EQ(order, (std::vector<std::string>{"EV_Z", "ON_A"}));
}

// Through the system object: the project profile names the files, failures
// are shown by the registered dialog.
TEST_F(MessageDatabaseTest, LoadsThroughTheSystemObject)
{
    // Declared before the profile, so the system object outlives it; this is why the profile has
    // to be unregistered at the end.
    TSystemFixture sys;
    ASSERT_TRUE(sys.Ready()) << sys.Why();
    TSystem& system = sys.System();
    TScriptedDialog& dialog = sys.Dialog();
    Write(dir / "env" / "sys.msg", "ON_COMMAND(id, memberFxn)\nON_BROKEN(\n");
    Write(dir / "env" / "more.msg", "EV_WM_PAINT\n");
    TProfile project(Profile({{0, "sys.msg"}, {1, "more.msg"}}).c_str());
    system.SetProjectProfile(&project);

    TMessageDatabase db;
    // One report is expected: the broken line is shown, the status is cleared, and the second file
    // still loads.
    EXPECT_EQ(db.LoadMessageData(&system, 1), 1);
    EXPECT_EQ(db.Status(), ESP_NO_ERROR);
    ASSERT_EQ(dialog.Count(), 1);
    EXPECT_EQ(dialog.Last().kind, TScriptedDialog::Info);
    EXPECT_EQ(dialog.Last().status, ESP_INVALID_MESSAGE_PROTOTYPE);
    EXPECT_EQ(dialog.Last().location.find((dir / "env" / "sys.msg").string() + "(2)"), 0u);
    String entry;
    EXPECT_EQ(db.FindPrototype("ON_COMMAND", &entry), 1);
    EXPECT_STREQ(entry, "ON_COMMAND(id, memberFxn)");
    EXPECT_EQ(db.FindPrototype("EV_WM_PAINT", &entry), 1);

    // Without showing, the same data ends the load with the failure left in the status, and the
    // dialog's count stays at 1.
    TMessageDatabase quiet;
    EXPECT_EQ(quiet.LoadMessageData(&system, 0), 0);
    EXPECT_EQ(quiet.Status(), ESP_INVALID_MESSAGE_PROTOTYPE);
    EXPECT_EQ(dialog.Count(), 1);

    // The system holds a pointer to the local profile, which is destroyed before the fixture, so
    // the pointer is withdrawn first.
    system.SetProjectProfile(nullptr);
}

// A new user's profile names no message data: the installation's defaults
// name the shipped file, found in the system directory, and every line of it
// is a valid entry.
TEST_F(MessageDatabaseTest, ANewUserHasTheShippedMessageData)
{
    // No project profile is registered here, so the file names have to come from the defaults.
    TSystemFixture sys;
    ASSERT_TRUE(sys.Ready()) << sys.Why();
    TMessageDatabase db;
    // With showing off a single bad line makes the load fail, so a result of 1 covers the whole
    // file; the message prints where it stopped.
    EXPECT_EQ(db.LoadMessageData(&sys.System(), 0), 1)
        << db.Status() << " " << (db.DiagMsg() ? db.DiagMsg() : "") << " " << (db.LocMsg() ? db.LocMsg() : "");
    std::vector<std::pair<std::string, std::string>> seen;
    EXPECT_EQ(db.EnumMessages(Collect, &seen), 1);
    // Guards against a file that loads without error but is nearly empty.
    EXPECT_GT(seen.size(), 100u);
    // Samples both families, with and without arguments. The empty parentheses of ON_WM_PAINT must
    // come back, while EV_WM_PAINT has none.
    for (const auto& [entry, expected] :
        std::vector<std::pair<const char*, const char*>>{{"ON_COMMAND", "ON_COMMAND(id, memberFxn)"},
            {"ON_COMMAND_RANGE", "ON_COMMAND_RANGE(id, idLast, memberFxn)"},
            {"ON_NOTIFY", "ON_NOTIFY(wNotifyCode, id, memberFxn)"}, {"ON_WM_PAINT", "ON_WM_PAINT()"},
            {"EV_WM_PAINT", "EV_WM_PAINT"}, {"EV_COMMAND", "EV_COMMAND(id, method)"}}) {
        String found;
        EXPECT_EQ(db.FindPrototype(entry, &found), 1) << entry;
        EXPECT_STREQ(found, expected);
    }
}

}  // namespace
