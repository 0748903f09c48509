#include "kernel/regtext.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

#include "kernel/literals.h"
#include "support/platform/file_size_limit.h"
#include "support/platform/scratch.h"

namespace {

// Points $TMP at a private directory for the test.
class RegTextTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(scratch.Path().empty()); }
    void TearDown() override
    {
        EXPECT_EQ(std::vector<std::string>{}, scratch.Files()) << "temporary files left behind";
    }

    static TRegisteredText Register(TRegisteredTextTable& t, std::initializer_list<const char*> lines)
    {
        EXPECT_EQ(1, t.RegBegin());
        for (const char* l : lines)
            EXPECT_EQ(1, t.RegAddLine(l));
        return t.RegEnd();
    }

    // Every line of the text, read with a large buffer.
    static std::vector<std::string> ReadLines(TRegisteredTextTable& t, TRegisteredText text)
    {
        std::vector<std::string> lines;
        EXPECT_EQ(1, t.TxtOpen(text));
        char buffer[1000];
        while (t.TxtGetLine(buffer, sizeof buffer))
            lines.push_back(buffer);
        EXPECT_EQ(ESP_END_OF_FILE, t.Status());
        t.TxtClose();
        return lines;
    }

    // The text's bytes, copied chunk by chunk.
    static std::string ReadChunks(TRegisteredTextTable& t, TRegisteredText text)
    {
        std::string bytes;
        EXPECT_EQ(1, t.TxtOpen(text));
        while (!t.TxtIsLastChunk()) {
            if (!t.TxtLoadNextChunk())
                break;
            bytes.append(t.TxtGetChunkPtr(), static_cast<size_t>(t.TxtGetChunkLen()));
        }
        t.TxtClose();
        return bytes;
    }

    TScratchDir scratch{"zrvn-regtext"};
    const std::string& dir = scratch.Path();
    TEnvOverride tmp{"TMP", dir};
};

std::string FileBytes(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST_F(RegTextTest, FileLayoutOffsetsSizesAndReadingBack)
{
    TRegisteredTextTable t;
    EXPECT_STREQ("", t.GetPath());
    TRegisteredText first = Register(t, {"a", "b"});
    ASSERT_EQ(1, first.IsRegistered());
    EXPECT_EQ(5, first.GetOffset());
    EXPECT_EQ(6, first.GetSize());
    EXPECT_EQ(SceBlockCRC16(" a\n b\n", 6, 0), first.GetCRC());

    // The store lives in $TMP, private to the user.
    std::string path = t.GetPath();
    EXPECT_EQ(dir + "/", path.substr(0, dir.size() + 1));
    EXPECT_EQ("._$$", path.substr(path.size() - 4));
    struct stat st;
    ASSERT_EQ(0, ::stat(path.c_str(), &st));
    EXPECT_EQ(0600u, st.st_mode & 0777u);

    TRegisteredText second = Register(t, {"trailing \t ", " lead"});
    EXPECT_EQ(12, second.GetOffset());  // after the first text's zero byte
    // The texts wait in memory until one is read: then they reach the file
    // in one write.
    EXPECT_EQ("14410", FileBytes(path.c_str()));
    EXPECT_EQ((std::vector<std::string>{"a", "b"}), ReadLines(t, first));
    EXPECT_EQ(std::string("14410 a\n b\n\0 trailing\n  lead\n\0", 30), FileBytes(path.c_str()));
    EXPECT_EQ((std::vector<std::string>{"trailing", " lead"}), ReadLines(t, second));

    ASSERT_EQ(1, t.Flush());
    EXPECT_EQ(-1, ::access(path.c_str(), F_OK));
    EXPECT_STREQ("", t.GetPath());
    EXPECT_EQ(0, t.TxtOpen(first));  // old handles are dead
    EXPECT_EQ(ESP_PRECONDITION_FAILURE, t.Status());

    // The next registration starts a new file.
    TRegisteredText again = Register(t, {"x"});
    EXPECT_EQ(5, again.GetOffset());
}

TEST_F(RegTextTest, NullTextsAndWrongStates)
{
    TRegisteredTextTable t;
    EXPECT_EQ(0, t.RegAddLine("x"));
    EXPECT_EQ(ESP_PRECONDITION_FAILURE, t.Status());
    EXPECT_EQ(0, t.RegAddChunk("x", 1));
    EXPECT_EQ(1, t.RegEnd().IsNull());

    ASSERT_EQ(1, t.RegBegin());
    EXPECT_EQ(0, t.RegBegin());
    EXPECT_EQ(ESP_PRECONDITION_FAILURE, t.Status());
    TRegisteredText empty = t.RegEnd();
    EXPECT_EQ(1, empty.IsNull());
    EXPECT_EQ(1, !empty);
    EXPECT_EQ(0, t.TxtOpen(empty));
    EXPECT_EQ(ESP_PRECONDITION_FAILURE, t.Status());

    TRegisteredText a = Register(t, {"a"});
    ASSERT_EQ(1, t.TxtOpen(a));
    EXPECT_EQ(0, t.TxtOpen(a));  // already open
    EXPECT_EQ(1, t.TxtClose());
    char buffer[8];
    EXPECT_EQ(0, t.TxtGetLine(buffer, sizeof buffer));
    EXPECT_EQ(ESP_PRECONDITION_FAILURE, t.Status());
    EXPECT_EQ(0, t.TxtLoadNextChunk());
    EXPECT_EQ(nullptr, t.TxtGetChunkPtr());
    EXPECT_EQ(0, t.TxtGetChunkLen());

    // A cancelled registration leaves its bytes unused; the next one follows.
    ASSERT_EQ(1, t.RegBegin());
    t.RegAddLine("dropped");
    t.RegCancel();
    TRegisteredText b = Register(t, {"b"});
    EXPECT_EQ((std::vector<std::string>{"b"}), ReadLines(t, b));
    t.Flush();
}

TEST_F(RegTextTest, EquivalenceUsesSizeAndCrcOnly)
{
    TRegisteredTextTable t;
    TRegisteredText one = Register(t, {"same", "lines"});
    TRegisteredText two = Register(t, {"same", "lines  "});
    TRegisteredText other = Register(t, {"same", "linez"});
    EXPECT_NE(one.GetOffset(), two.GetOffset());
    EXPECT_EQ(1, one.IsEquivalent(two));
    EXPECT_EQ(0, one.IsEquivalent(other));
    EXPECT_EQ(0, one.IsEquivalent(TRegisteredText()));
    EXPECT_EQ(0, TRegisteredText().IsEquivalent(one));
    EXPECT_EQ(1, TRegisteredText().IsEquivalent(TRegisteredText()));
    t.Flush();
}

TEST_F(RegTextTest, LinesLongerThanTheBufferContinue)
{
    TRegisteredTextTable t;
    TRegisteredText five = Register(t, {"abcde", "z"});
    TRegisteredText six = Register(t, {"abcdef"});
    struct Step {
        int result;
        const char* text;
        int status;
    };
    // Reads the text line by line into a buffer of four characters.
    auto expectLines = [&t](const TRegisteredText& text, std::initializer_list<Step> steps) {
        char buffer[4];
        ASSERT_EQ(1, t.TxtOpen(text));
        for (Step s : steps) {
            EXPECT_EQ(s.result, t.TxtGetLine(buffer, sizeof buffer));
            if (s.result == 1 || s.status == ESP_OVERFLOW) {
                EXPECT_STREQ(s.text, buffer);
            }
            EXPECT_EQ(s.status, t.Status());
        }
        t.TxtClose();
    };
    ASSERT_NO_FATAL_FAILURE(expectLines(
        five, {Step{0, "abc", ESP_OVERFLOW}, Step{1, "de", 0}, Step{1, "z", 0}, Step{0, "", ESP_END_OF_FILE}}));
    // A piece that fills the buffer just before the line feed ends the line.
    ASSERT_NO_FATAL_FAILURE(
        expectLines(six, {Step{0, "abc", ESP_OVERFLOW}, Step{1, "def", 0}, Step{0, "", ESP_END_OF_FILE}}));
    t.Flush();
}

// A buffer of one byte answered ESP_OVERFLOW for ever, without consuming
// anything, even on an empty line.
TEST_F(RegTextTest, OneByteBufferMovesOn)
{
    TRegisteredTextTable t;
    TRegisteredText text = Register(t, {"", "x", ""});
    ASSERT_EQ(1, t.TxtOpen(text));
    char one[1];
    EXPECT_EQ(1, t.TxtGetLine(one, 1));  // the empty line
    EXPECT_STREQ("", one);
    // "x" cannot be taken into one byte: refused, and not consumed.
    EXPECT_EQ(0, t.TxtGetLine(one, 1));
    EXPECT_EQ(ESP_PRECONDITION_FAILURE, t.Status());
    t.ClearError();
    char two[2];
    EXPECT_EQ(1, t.TxtGetLine(two, 2));
    EXPECT_STREQ("x", two);
    EXPECT_EQ(1, t.TxtGetLine(one, 1));
    EXPECT_STREQ("", one);
    EXPECT_EQ(0, t.TxtGetLine(one, 1));
    EXPECT_EQ(ESP_END_OF_FILE, t.Status());
    t.TxtClose();

    // A line read in pieces keeps its blanks also when the caller clears the
    // status between the pieces.
    TRegisteredText blanks = Register(t, {"ab  cd"});
    ASSERT_EQ(1, t.TxtOpen(blanks));
    std::string line;
    char buffer[3];
    int result;
    while ((result = t.TxtGetLine(buffer, sizeof buffer)) == 0 && t.Status() == ESP_OVERFLOW) {
        line += buffer;
        t.ClearError();
    }
    EXPECT_EQ(1, result);
    EXPECT_EQ("ab  cd", line + buffer);
    t.TxtClose();
    t.Flush();
}

TEST_F(RegTextTest, TextsAcrossChunkBoundaries)
{
    TRegisteredTextTable t;
    t.TxtSetChunkSize(512);
    // Lines of 64 bytes stored: a text of 8 lines ends exactly at a chunk
    // boundary, so its end falls at the start of the next chunk.
    std::string line(62, 'q');
    for (int lines : {8, 9, 40}) {
        SCOPED_TRACE(lines);
        ASSERT_EQ(1, t.RegBegin());
        std::string expected;
        for (int i = 0; i < lines; ++i) {
            std::string l = line.substr(0, 58) + std::to_string(1000 + i);
            ASSERT_EQ(1, t.RegAddLine(l.c_str()));
            expected += " " + l + "\n";
        }
        TRegisteredText text = t.RegEnd();
        TRegisteredText follower = Register(t, {"next"});  // must not leak into the text
        ASSERT_EQ(static_cast<int>(expected.size()), text.GetSize());
        std::vector<std::string> read = ReadLines(t, text);
        ASSERT_EQ(static_cast<size_t>(lines), read.size());
        EXPECT_EQ(line.substr(0, 58) + std::to_string(1000 + lines - 1), read.back());
        EXPECT_EQ(expected, ReadChunks(t, text));
        EXPECT_EQ((std::vector<std::string>{"next"}), ReadLines(t, follower));
    }
    t.Flush();
}

// A store far larger than what it keeps in memory (a registration's bytes
// waiting for their write, the window read at a time): texts of every size
// up to several windows, each read back in an order that jumps back and
// forth, and the file holding exactly their bytes at every offset.
TEST_F(RegTextTest, LargeStoreReadOutOfOrder)
{
    TRegisteredTextTable t;
    struct Stored {
        TRegisteredText text;
        std::string bytes;
    };
    std::vector<Stored> stored;
    for (int lines : {1, 3, 700, 2, 2500, 40, 1}) {
        ASSERT_EQ(1, t.RegBegin());
        std::string bytes;
        for (int i = 0; i < lines; ++i) {
            const std::string line = "line " + std::to_string(stored.size()) + "." + std::to_string(i) +
                                     std::string(static_cast<size_t>(i % 90), 'w');
            ASSERT_EQ(1, t.RegAddLine(line.c_str()));
            bytes += " " + line + "\n";
        }
        stored.push_back({t.RegEnd(), bytes});
        ASSERT_EQ(static_cast<int>(bytes.size()), stored.back().text.GetSize());
    }
    for (size_t i : {6u, 0u, 4u, 1u, 5u, 2u, 3u, 4u}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(stored[i].bytes, ReadChunks(t, stored[i].text));
    }
    // Every byte reached the file once a text was read.
    const std::string file = FileBytes(t.GetPath());
    for (const Stored& s : stored)
        EXPECT_EQ(s.bytes + '\0', file.substr(static_cast<size_t>(s.text.GetOffset()), s.bytes.size() + 1));
    // A text registered after the reads is read from the file, not from what
    // an earlier read kept.
    TRegisteredText later = Register(t, {"later"});
    EXPECT_EQ((std::vector<std::string>{"later"}), ReadLines(t, later));
    t.Flush();
}

// Texts that wait in memory are lost when their write fails (the disk is
// full): no text of them is ever read back as if whole, and the table takes
// no more texts.
TEST_F(RegTextTest, AFailedWriteSpoilsTheTextsItLost)
{
    TRegisteredTextTable t;
    TRegisteredText first = Register(t, {"first"});
    ASSERT_EQ((std::vector<std::string>{"first"}), ReadLines(t, first));  // in the file now
    TRegisteredText lost = Register(t, {"lost"});
    ASSERT_EQ(1, lost.IsRegistered());
    {
        TFileSizeLimit full(static_cast<rlim_t>(lost.GetOffset()));
        EXPECT_EQ(0, t.TxtOpen(lost));
    }
    EXPECT_EQ(ESP_WRITE_ERROR, t.Status());
    EXPECT_EQ(0, t.TxtOpen(lost));
    EXPECT_EQ(ESP_WRITE_ERROR, t.Status());
    EXPECT_EQ(0, t.RegBegin());
    EXPECT_EQ((std::vector<std::string>{"first"}), ReadLines(t, first));
    t.Flush();
}

TEST_F(RegTextTest, ChunkWithoutFinalLineFeedStaysApart)
{
    TRegisteredTextTable t;
    ASSERT_EQ(1, t.RegBegin());
    ASSERT_EQ(1, t.RegAddChunk(" one\n two", 9));
    TRegisteredText open = t.RegEnd();
    // A binary chunk holding a line feed and a zero byte inside.
    const char binary[] = {'\n', '\0', 'x', '\xff', '\n'};
    ASSERT_EQ(1, t.RegBegin());
    ASSERT_EQ(1, t.RegAddChunk(binary, 5));
    TRegisteredText bin = t.RegEnd();
    TRegisteredText next = Register(t, {"next"});

    EXPECT_EQ(std::string(" one\n two", 9), ReadChunks(t, open));
    EXPECT_EQ(std::string(binary, 5), ReadChunks(t, bin));

    char buffer[64];
    ASSERT_EQ(1, t.TxtOpen(open));
    EXPECT_EQ(1, t.TxtGetLine(buffer, sizeof buffer));
    EXPECT_STREQ("one", buffer);
    EXPECT_EQ(0, t.TxtGetLine(buffer, sizeof buffer));  // the text ends inside the line
    EXPECT_STREQ("two", buffer);
    EXPECT_EQ(ESP_OVERFLOW, t.Status());
    EXPECT_EQ(0, t.TxtGetLine(buffer, sizeof buffer));
    EXPECT_EQ(ESP_END_OF_FILE, t.Status());
    t.TxtClose();
    EXPECT_EQ((std::vector<std::string>{"next"}), ReadLines(t, next));
    t.Flush();
}

TEST_F(RegTextTest, RegisteringAndReadingAlternate)
{
    TRegisteredTextTable t;
    t.TxtSetChunkSize(512);
    TRegisteredText first = Register(t, {"first"});
    ASSERT_EQ(1, t.TxtOpen(first));
    ASSERT_EQ(1, t.RegBegin());
    char buffer[64];
    ASSERT_EQ(1, t.TxtGetLine(buffer, sizeof buffer));
    EXPECT_STREQ("first", buffer);
    ASSERT_EQ(1, t.RegAddLine("second"));
    t.TxtClose();
    TRegisteredText second = t.RegEnd();
    EXPECT_EQ(13, second.GetOffset());
    EXPECT_EQ((std::vector<std::string>{"second"}), ReadLines(t, second));
    t.Flush();
}

TEST_F(RegTextTest, ChunkSizeIsClampedAndFixedWhileOpen)
{
    TRegisteredTextTable t;
    EXPECT_EQ(1024, t.TxtGetChunkSize());
    struct Case {
        int asked;
        int size;
    } cases[] = {{100, 512}, {100000, 32768}, {0, 1024}, {4096, 4096}, {-1, 4096}};
    for (Case c : cases) {
        t.TxtSetChunkSize(c.asked);
        EXPECT_EQ(c.size, t.TxtGetChunkSize()) << c.asked;
    }
    TRegisteredText a = Register(t, {"a"});
    ASSERT_EQ(1, t.TxtOpen(a));
    t.TxtSetChunkSize(512);
    EXPECT_EQ(4096, t.TxtGetChunkSize());
    t.TxtClose();
    t.Flush();
}

TEST_F(RegTextTest, CreationFailureIsReported)
{
    tmp.Set(dir + "/missing");
    TRegisteredTextTable t;
    EXPECT_EQ(0, t.RegBegin());
    EXPECT_NE(ESP_NO_ERROR, t.Status());
    EXPECT_STREQ("", t.GetPath());
    EXPECT_EQ(0, t.RegAddLine("x"));
    tmp.Set(dir);
    t.ClearError();
    TRegisteredText a = Register(t, {"a"});
    EXPECT_EQ(5, a.GetOffset());
    t.Flush();
}

// ------------------------------------------------------------------ names

TEST(RegisteredNameTable, InternsCaseSensitively)
{
    TRegisteredNameTable names(100);  // clamped to the allocator's minimum
    EXPECT_EQ(nullptr, names.FindName("a"));
    char text[] = "CWnd";
    TRegisteredName a = names.RegisterName(text);
    ASSERT_NE(nullptr, a);
    EXPECT_NE(static_cast<const char*>(text), a);
    text[0] = 'X';
    EXPECT_STREQ("CWnd", a);
    EXPECT_EQ(a, names.RegisterName("CWnd"));
    EXPECT_EQ(a, names.FindName("CWnd"));
    TRegisteredName lower = names.RegisterName("cwnd");
    EXPECT_NE(a, lower);
    EXPECT_EQ(nullptr, names.FindName("CWND"));
    // Many names across pages keep their texts, and a name registered
    // again, soon after or long after (more names between than the table
    // keeps at hand), is the one copy made first.
    std::vector<TRegisteredName> all;
    for (int i = 0; i < 20000; ++i)
        all.push_back(names.RegisterName(("name" + std::to_string(i)).c_str()));
    for (int i = 0; i < 20000; ++i) {
        const std::string name = "name" + std::to_string(i);
        ASSERT_EQ(all[i], names.FindName(name.c_str()));
        ASSERT_EQ(all[i], names.RegisterName(name.c_str()));
        ASSERT_EQ(all[i / 2], names.RegisterName(("name" + std::to_string(i / 2)).c_str()));
        ASSERT_STREQ(name.c_str(), all[i]);
    }
    EXPECT_EQ(a, names.RegisterName("CWnd"));
    names.UnregisterAll();
    EXPECT_EQ(nullptr, names.FindName("CWnd"));
    TRegisteredName again = names.RegisterName("CWnd");
    ASSERT_NE(nullptr, again);
    EXPECT_STREQ("CWnd", again);
    EXPECT_EQ(again, names.FindName("CWnd"));
}

// ------------------------------------------------------------------ atoms

TEST(StringAtomTable, CountsReuseAndRefresh)
{
    TStringAtomTable atoms;
    TStringAtom a = atoms.AddAtomA("alpha");
    EXPECT_EQ(a, atoms.AddAtomA("alpha"));
    EXPECT_EQ(2, atoms.GetAtomCount(a));
    TStringAtom b = atoms.AddAtomA("beta");
    EXPECT_NE(a, b);
    EXPECT_EQ(b, atoms.FindAtomA("beta"));
    EXPECT_EQ(kInvalidAtom, atoms.FindAtomA("Beta"));

    EXPECT_EQ(1, atoms.DeleteAtom(a));
    EXPECT_EQ(1, atoms.IsValidAtom(a));
    EXPECT_STREQ("alpha", atoms.GetAtomValue(a));
    EXPECT_EQ(1, atoms.DeleteAtom(a));
    EXPECT_EQ(0, atoms.IsValidAtom(a));
    EXPECT_EQ(kInvalidAtom, atoms.FindAtomA("alpha"));
    EXPECT_EQ(a, atoms.AddAtomA("gamma"));  // the free entry is reused

    // Refreshing to the same text keeps it alive; to another moves the atom.
    TStringAtom slot = b;
    atoms.RefreshAtom(slot, "beta");
    EXPECT_EQ(b, slot);
    EXPECT_EQ(1, atoms.GetAtomCount(b));
    atoms.RefreshAtom(slot, "delta");
    EXPECT_STREQ("delta", atoms.GetSafeAtomValue(slot));
    EXPECT_EQ(0, atoms.IsValidAtom(b));
    TStringAtom none = kInvalidAtom;
    atoms.RefreshAtom(none, "epsilon");
    EXPECT_STREQ("epsilon", atoms.GetAtomValue(none));
}

TEST(StringAtomTable, BadAtomsAreRefused)
{
    TStringAtomTable atoms;
    TStringAtom a = atoms.AddAtomA("a");
    EXPECT_STREQ("", atoms.GetSafeAtomValue(kInvalidAtom));
    EXPECT_EQ(0, atoms.IsValidAtom(kInvalidAtom));
    EXPECT_EQ(0, atoms.IsValidAtom(static_cast<TStringAtom>(a + 5)));
    EXPECT_EQ(nullptr, atoms.GetAtomValue(static_cast<TStringAtom>(a + 5)));

    for (TStringAtom bad : {kInvalidAtom, static_cast<TStringAtom>(a + 5), static_cast<TStringAtom>(40000)}) {
        atoms.ClearError();
        EXPECT_EQ(0, atoms.DeleteAtom(bad));
        EXPECT_EQ(ESP_PRECONDITION_FAILURE, atoms.Status());
    }
    // A freed atom is refused too, so its count never goes below zero.
    ASSERT_EQ(1, atoms.DeleteAtom(a));
    atoms.ClearError();
    EXPECT_EQ(0, atoms.DeleteAtom(a));
    EXPECT_EQ(ESP_PRECONDITION_FAILURE, atoms.Status());
    atoms.DeleteSafeAtom(a);
    TStringAtom b = atoms.AddAtomA("b");
    EXPECT_EQ(a, b);
    EXPECT_EQ(1, atoms.GetAtomCount(b));
    EXPECT_EQ(kInvalidAtom, atoms.AddAtomA(nullptr));
}

}  // namespace
