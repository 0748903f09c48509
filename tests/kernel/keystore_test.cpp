// The per-user key store: values of each kind round-trip through the INI
// file and keep their kind, strings that the INI layer would change are
// tagged, names match without regard to case, deleting a key takes its
// subkeys, a long value reads whole, a read-only store refuses writes, and
// Python's configparser reads what the store writes.
#include "kernel/keystore.h"

#include <sys/stat.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kernel/status.h"
#include "support/platform/file_text.h"
#include "support/platform/scratch.h"

namespace {

// GoogleTest builds a new fixture object for each test, so every test that uses it starts with its
// own scratch directory and its own store file.
class KeyStoreTest : public ::testing::Test {
protected:
    // The members are already constructed when this runs. A fatal failure here keeps the test body
    // from running, so no store is opened when there is no scratch directory.
    void SetUp() override { ASSERT_FALSE(scratch.Path().empty()); }

    std::string StorePath() const { return scratch.At("zorvane/") + TUserKeyStore::kCurrentUserFile; }

    // Must stay declared before config, whose initializer reads scratch.Path(). Destruction runs
    // in reverse, so the override ends before the directory object does.
    TScratchDir scratch{"zrvn-keystore"};
    TEnvOverride config{"XDG_CONFIG_HOME", scratch.Path()};
};

// The backslashes separate subkeys, and the last part contains a space, so the tests that use this
// key also cover a section name with both.
constexpr const char* kKey = "Software\\Zorvane\\AddIns\\ZrvnWiz.zwz\\Wizards\\Empty Class";

struct TEncodingCase {
    const char* value;
    const char* stored;
};

TEST(KeyStoreEncoding, StringsTheIniLayerWouldChangeAreTaggedAndComeBack)
{
    // A leading space, a trailing tab, a newline or text that starts like a tag forces the str:
    // form; inner quotes, percent signs, semicolons and hashes do not. Untagged, "dword:0000002a"
    // would read back as a number instead of a string. Control characters become \x and two hex
    // digits, so "A\n\nB\nC\n" fits on one line.
    const TEncodingCase cases[] = {
        {"plain text", "plain text"},
        {"", ""},
        {"\"quoted\"", "\"quoted\""},
        {"100% sure; #1", "100% sure; #1"},
        {" lead", "str:\" lead\""},
        {"trail\t", "str:\"trail\\x09\""},
        {"A\n\nB\nC\n", "str:\"A\\x0a\\x0aB\\x0aC\\x0a\""},
        {"dword:0000002a", "str:\"dword:0000002a\""},
        {"HEX:00", "str:\"HEX:00\""},
        {"str:x", "str:\"str:x\""},
    };
    for (const TEncodingCase& c : cases) {
        std::string stored = TUserKeyStore::EncodeString(c.value), back;
        EXPECT_EQ(stored, c.stored) << c.value;
        EXPECT_EQ(TUserKeyStore::Decode(stored, back), TKeyValueKind::String) << c.value;
        EXPECT_EQ(back, c.value);
    }
}

TEST(KeyStoreEncoding, MalformedTagsReadAsTheStringsTheyAre)
{
    // Each entry breaks one rule of a tag: no digits, nine digits where eight is the limit,
    // non-hex digits, half a byte, a trailing comma, no quotes, no closing quote. Decode then
    // hands back the whole text, prefix included.
    for (const char* stored : {"dword:", "dword:123456789", "dword:xyz", "hex:0", "hex:00,", "str:abc", "str:\"open"}) {
        std::string value;
        EXPECT_EQ(TUserKeyStore::Decode(stored, value), TKeyValueKind::String) << stored;
        EXPECT_EQ(value, stored);
    }
}

TEST_F(KeyStoreTest, EachValueKeepsItsKind)
{
    TUserKeyStore store;
    ASSERT_EQ(store.SetValue(kKey, "Protected", "Access"), 1);
    ASSERT_EQ(store.SetNumber(kKey, 42, "Count"), 1);
    // The explicit length is needed because the first byte is NUL; built from the bare literal,
    // the string would be empty.
    ASSERT_EQ(store.SetBinary(kKey, std::string("\x00\xff\x10", 3), "Blob"), 1);
    ASSERT_EQ(store.SetValue(kKey, "Lines\n\nTwo\n", "Text"), 1);

    struct {
        const char* name;
        TKeyValueKind kind;
        std::string value;
    } const want[] = {
        {"Access", TKeyValueKind::String, "Protected"},
        {"Count", TKeyValueKind::Number, "42"},
        {"Blob", TKeyValueKind::Binary, std::string("\x00\xff\x10", 3)},
        {"Text", TKeyValueKind::String, "Lines\n\nTwo\n"},
    };
    // A second object shares no instance state with the one that wrote, so the values have to come
    // from what was stored.
    TUserKeyStore fresh;
    for (const auto& w : want) {
        std::string value;
        // Reset for each value, so the Number and Binary rows pass only if QueryValue really sets
        // the kind. A number comes back as decimal text, "42", though the file holds it as hex.
        TKeyValueKind kind = TKeyValueKind::String;
        ASSERT_EQ(fresh.QueryValue(kKey, w.name, value, kind), 1) << w.name;
        EXPECT_EQ(kind, w.kind) << w.name;
        EXPECT_EQ(value, w.value) << w.name;
    }
    // Names come back in the order written; sorted, Blob would precede Count.
    EXPECT_EQ(fresh.ValueNames(kKey), (std::vector<std::string>{"Access", "Count", "Blob", "Text"}));
}

TEST_F(KeyStoreTest, DefaultValueNamesMatchWithoutCaseAndMissingValuesAreZero)
{
    TUserKeyStore store;
    ASSERT_EQ(store.SetValue(".zpj", "Zorvane.Project"), 1);
    std::string value;
    // The value was set without a name, so this shows that "@" and an omitted name mean the same
    // value.
    ASSERT_EQ(store.GetValue(".ZPJ", value, "@"), 1);
    EXPECT_EQ(value, "Zorvane.Project");
    EXPECT_EQ(store.GetValue(".zpj", value, "Other"), 0);
    EXPECT_EQ(store.GetValue(".zwz", value), 0);
    EXPECT_EQ(store.KeyExists(".zpj"), 1);
    EXPECT_EQ(store.KeyExists(".zwz"), 0);
    // This was the key's only value, and a key left with no values no longer exists.
    ASSERT_EQ(store.DeleteValue(".zpj"), 1);
    EXPECT_EQ(store.KeyExists(".zpj"), 0);
}

TEST_F(KeyStoreTest, DeletingAKeyTakesItsSubkeysButNotItsNeighbours)
{
    TUserKeyStore store;
    // "AB" shares the prefix "A" but has no backslash after it, so a plain prefix match in
    // DeleteKey would wrongly remove it.
    for (const char* key : {"A", "A\\B", "A\\B\\C", "AB", "X"})
        ASSERT_EQ(store.SetValue(key, "v"), 1);
    ASSERT_EQ(store.DeleteKey("a"), 1);
    EXPECT_EQ(store.Keys(), (std::vector<std::string>{"AB", "X"}));
    // Deleting a key that is not there counts as success, unlike reading a missing value, which
    // returns 0.
    EXPECT_EQ(store.DeleteKey("missing"), 1);
}

TEST_F(KeyStoreTest, ALongValueReadsWhole)
{
    TUserKeyStore store;
    std::string longValue(20000, 'x');
    // The distinct tail makes a cut-off visible: the value is 20003 characters and must end in
    // "end".
    longValue += "end";
    ASSERT_EQ(store.SetValue(kKey, longValue.c_str(), "Long"), 1);
    std::string value;
    ASSERT_EQ(store.GetValue(kKey, value, "Long"), 1);
    EXPECT_EQ(value, longValue);
}

// A line without a name in a file edited by hand is no value: the store
// lists only the names it can read back (an empty name asks for "@").
TEST_F(KeyStoreTest, ALineWithoutANameIsNoValue)
{
    WriteText(StorePath(), "[Key]\n=dword:00000001\nName=x\n[Nameless]\n=y\n");
    TUserKeyStore store;
    EXPECT_EQ(store.ValueNames("Key"), (std::vector<std::string>{"Name"}));
    for (const std::string& name : store.ValueNames("Key")) {
        std::string value;
        EXPECT_EQ(store.GetValue("Key", value, name.c_str()), 1) << name;
    }
    // The section header is in the file, but its one line has no name, so the key counts as
    // absent.
    EXPECT_EQ(store.KeyExists("Nameless"), 0);
}

// A NUL byte in a line of a file edited by other hands ends the value.
TEST_F(KeyStoreTest, ANulByteEndsAStoredLine)
{
    // The length, 36, counts both NUL bytes and the final newline; without it the string would
    // stop at the first NUL. Update it whenever the text changes.
    WriteText(StorePath(), std::string("[Key]\nName=\"\"in\0side\"\"\nText=abc\0def\n", 36));
    TUserKeyStore store;
    std::string value;
    ASSERT_EQ(store.GetValue("Key", value, "Text"), 1);
    EXPECT_EQ(value, "abc");
    ASSERT_EQ(store.GetValue("Key", value, "Name"), 1);
    // Only the absence of a NUL is checked here; what remains of the quoted text is left open.
    EXPECT_EQ(value.find('\0'), std::string::npos) << value.size();
}

TEST_F(KeyStoreTest, AReadOnlyStoreRefusesWritesAndKeepsItsFile)
{
    TUserKeyStore store;
    // This write has to come first, since it creates the file that chmod then makes read-only.
    ASSERT_EQ(store.SetValue(kKey, "before", "Name"), 1);
    std::string before = ReadText(StorePath());
    ASSERT_EQ(::chmod(StorePath().c_str(), 0444), 0);
    EXPECT_EQ(store.SetValue(kKey, "after", "Name"), 0);
    EXPECT_EQ(store.Status(), ESP_WRITE_ERROR);
    EXPECT_EQ(store.SetNumber(kKey, 1, "Other"), 0);
    EXPECT_EQ(ReadText(StorePath()), before);
}

TEST_F(KeyStoreTest, ConfigParserReadsTheStore)
{
    TUserKeyStore store;
    ASSERT_EQ(store.SetValue(kKey, "Protected", "Access"), 1);
    ASSERT_EQ(store.SetValue(kKey, "m_$(Hungarian)$(Name)", "Member"), 1);
    ASSERT_EQ(store.SetValue(kKey, "A\nB\n", "Text"), 1);
    ASSERT_EQ(store.SetNumber(kKey, 7, "Count"), 1);
    ASSERT_EQ(store.SetValue(".zpj", "Zorvane.Project"), 1);
    // The parser sees the stored form, not the decoded one: the text keeps its str: tag and \x0a
    // escapes, and 7 appears as eight hex digits. Section and value names must keep their case,
    // and entries their order of writing.
    std::string section = kKey;
    EXPECT_EQ(ReadWithConfigParser(StorePath()),
        section + "|Access|Protected\n" + section + "|Member|m_$(Hungarian)$(Name)\n" + section +
            "|Text|str:\"A\\x0aB\\x0a\"\n" + section + "|Count|dword:00000007\n.zpj|@|Zorvane.Project\n");
}

}  // namespace
