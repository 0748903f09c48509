// Tests of the line readers: single files, include chains and source texts.
#include "kernel/linereader.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "kernel/status.h"
#include "platform/filecache.h"
#include "support/platform/scratch.h"

namespace fs = std::filesystem;

namespace {

class LineReaderTest : public ::testing::Test {
protected:
    // The scratch folder is also the current directory while the test runs.
    void SetUp() override { ASSERT_TRUE(cwd.Changed()); }
    std::string At(const std::string& rel) const { return scratch.At(rel); }
    void Write(const std::string& rel, const std::string& text) const
    {
        fs::create_directories(fs::path(At(rel)).parent_path());
        std::ofstream(At(rel), std::ios::binary) << text;
    }

    // Every line until GetLine fails; the failing status is left in `reader`.
    template <class Reader> static std::vector<std::string> ReadAll(Reader& reader, int size = 256)
    {
        std::vector<std::string> lines;
        std::vector<char> buf(static_cast<std::size_t>(size));
        while (reader.GetLine(buf.data(), size, '\n'))
            lines.emplace_back(buf.data());
        return lines;
    }

    // The first line of "page.tpl" as a cached reader finds it along
    // `table`; empty when it finds nothing.
    static std::string FirstCachedLine(const char* const* table)
    {
        TSourceReader reader(nullptr, table);
        reader.SetCached(1);
        EXPECT_TRUE(reader.Open("page.tpl"));
        const std::vector<std::string> lines = ReadAll(reader);
        reader.Close();
        return lines.empty() ? std::string() : lines.front();
    }

    TScratchDir scratch{"zrvn_linereader"};
    TCwdOverride cwd{scratch.Path()};
};

using Lines = std::vector<std::string>;

TEST_F(LineReaderTest, LineEndsAndLastLine)
{
    struct Case {
        const char* text;
        Lines lines;
    } cases[] = {
        {"a\nb\n", {"a", "b"}},
        {"a\nb", {"a", "b"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\r\nb", {"a", "b"}},
        {"a\r\r\nb", {"a\r", "b"}},  // only one carriage return is dropped
        {"\n\n", {"", ""}},
        {"", {}},
    };
    for (const Case& c : cases) {
        Write("f.txt", c.text);
        TFileReader reader;
        ASSERT_EQ(reader.Open("f.txt", static_cast<const char*>(nullptr)), 1) << c.text;
        EXPECT_EQ(ReadAll(reader), c.lines) << c.text;
        EXPECT_EQ(reader.Status(), ESP_END_OF_FILE) << c.text;
        EXPECT_EQ(reader.GetLineNum(), c.lines.size()) << c.text;
        const std::string where = At("f.txt") + "(" + std::to_string(c.lines.size()) + ")";
        EXPECT_STREQ(reader.LocMsg(), where.c_str()) << c.text;
    }
}

TEST_F(LineReaderTest, CloseAndReopenGoOn)
{
    Write("f.txt", "one\ntwo\nthree\nfour\n");
    TFileReader reader;
    ASSERT_EQ(reader.Open("f.txt", static_cast<const char*>(nullptr)), 1);
    EXPECT_STREQ(reader.GetName(), At("f.txt").c_str());
    char buf[64];
    ASSERT_EQ(reader.GetLine(buf, sizeof buf, '\n'), 1);
    ASSERT_EQ(reader.GetLine(buf, sizeof buf, '\n'), 1);
    ASSERT_EQ(reader.Close(), 1);
    EXPECT_FALSE(reader.IsOpen());
    EXPECT_EQ(reader.GetLine(buf, sizeof buf, '\n'), 0);
    EXPECT_EQ(reader.Status(), ESP_GENERAL_FAILURE);
    EXPECT_EQ(reader.Close(), 0);
    reader.ClearError();

    ASSERT_EQ(reader.Reopen(), 1);
    ASSERT_EQ(reader.GetLine(buf, sizeof buf, '\n'), 1);
    EXPECT_STREQ(buf, "three");
    EXPECT_EQ(reader.GetLineNum(), 3u);

    // Open starts afresh.
    ASSERT_EQ(reader.Open(), 1);
    ASSERT_EQ(reader.GetLine(buf, sizeof buf, '\n'), 1);
    EXPECT_STREQ(buf, "one");
    EXPECT_EQ(reader.GetLineNum(), 1u);

    // A file gone in between cannot be reopened.
    ASSERT_EQ(reader.Close(), 1);
    fs::remove(At("f.txt"));
    EXPECT_EQ(reader.Reopen(), 0);
    EXPECT_EQ(reader.Status(), ESP_GENERAL_FAILURE);
    EXPECT_STREQ(reader.DiagMsg(), At("f.txt").c_str());
}

TEST_F(LineReaderTest, NamesAndOpening)
{
    Write("f.txt", "x\n");
    Write("dir/g.txt", "g\n");
    TFileReader reader;
    ASSERT_EQ(reader.SetName("f.txt"), 1);
    EXPECT_STREQ(reader.GetName(), At("f.txt").c_str());
    ASSERT_EQ(reader.Open(), 1);
    EXPECT_EQ(reader.SetName("other.txt"), 0);
    EXPECT_EQ(reader.Status(), ESP_GENERAL_FAILURE);
    EXPECT_STREQ(reader.GetName(), At("f.txt").c_str());
    EXPECT_EQ(reader.Open("dir/g.txt", static_cast<const char*>(nullptr)), 0);
    ASSERT_EQ(reader.Close(), 1);
    reader.ClearError();
    ASSERT_EQ(reader.SetName(""), 1);
    EXPECT_STREQ(reader.GetName(), "");

    // Along one list: not found is the search's failure.
    TFileReader listed;
    EXPECT_EQ(listed.Open("g.txt", At("nowhere").c_str()), 0);
    EXPECT_EQ(listed.Status(), ESP_FILE_NOT_FOUND);
    ASSERT_EQ(listed.Open("g.txt", At("dir").c_str()), 1);
    EXPECT_STREQ(listed.GetName(), At("dir/g.txt").c_str());

    // Along a table: not found opens the name as given.
    std::string nowhere = At("nowhere");
    const char* table[] = {nowhere.c_str(), nullptr};
    TFileReader tabled;
    ASSERT_EQ(tabled.Open("f.txt", table), 1);
    EXPECT_STREQ(tabled.GetName(), At("f.txt").c_str());

    TFileReader missing;
    EXPECT_EQ(missing.Open("none.txt", table), 0);
    EXPECT_EQ(missing.Status(), ESP_CANT_OPEN_FILE);
    EXPECT_STREQ(missing.DiagMsg(), At("none.txt").c_str());

    // Only a regular file is read: a folder cannot be, a FIFO would block the
    // open and a device never ends. Each is refused at once.
    ASSERT_EQ(::mkfifo(At("pipe").c_str(), 0600), 0);
    for (const char* name : {"dir", "pipe", "/dev/zero"}) {
        TFileReader other;
        EXPECT_EQ(other.Open(name, static_cast<const char*>(nullptr)), 0) << name;
        EXPECT_EQ(other.Status(), ESP_CANT_OPEN_FILE) << name;
    }
}

TEST_F(LineReaderTest, LongLinesComeInPieces)
{
    Write("f.txt", "abcdefgh\nxyz\n");
    TFileReader reader;
    ASSERT_EQ(reader.Open("f.txt", static_cast<const char*>(nullptr)), 1);
    EXPECT_EQ(ReadAll(reader, 5), (Lines{"abcd", "efgh", "xyz"}));
    EXPECT_EQ(reader.Status(), ESP_END_OF_FILE);
}

TEST_F(LineReaderTest, MarkLocationChainsOuterFirst)
{
    Write("f.txt", "a\nb\n");
    TFileReader reader;
    ESP target;
    reader.MarkLocation(nullptr);  // closed: nothing to mark
    EXPECT_EQ(reader.LocMsg(), nullptr);
    ASSERT_EQ(reader.Open("f.txt", static_cast<const char*>(nullptr)), 1);
    char buf[16];
    reader.GetLine(buf, sizeof buf, '\n');
    target.LocMsg("inner.dx(3)");
    reader.MarkLocation(&target);
    EXPECT_EQ(std::string(target.LocMsg()), At("f.txt") + "(1): inner.dx(3)");
}

TEST_F(LineReaderTest, ReaderForwardsAndTakesFailuresOver)
{
    Write("f.txt", "a\nb");
    TReader reader("f.txt", nullptr);
    ASSERT_TRUE(reader.IsOpen());
    EXPECT_EQ(reader.GetNestLevel(), 0);
    EXPECT_EQ(ReadAll(reader), (Lines{"a", "b"}));
    EXPECT_EQ(reader.Status(), ESP_END_OF_FILE);
    EXPECT_EQ(std::string(reader.LocMsg()), At("f.txt") + "(2)");
    EXPECT_EQ(reader.GetLineNum(), 2u);
    ASSERT_EQ(reader.Close(), 1);
    EXPECT_EQ(reader.Close(), 0);

    TReader missing("none.txt", nullptr);
    EXPECT_FALSE(missing.IsOpen());
    EXPECT_EQ(missing.Status(), ESP_CANT_OPEN_FILE);
    char buf[8];
    missing.ClearError();
    EXPECT_EQ(missing.GetLine(buf, sizeof buf, '\n'), 0);
    EXPECT_EQ(missing.Status(), ESP_GENERAL_FAILURE);
}

TEST_F(LineReaderTest, CircularChains)
{
    Write("a.txt", "");
    Write("b.txt", "");
    fs::create_symlink(At("a.txt"), At("link.txt"));

    TReader top("a.txt", nullptr);
    TReader sameAgain("a.txt", &top);
    EXPECT_EQ(sameAgain.IsCircular(), 1);
    EXPECT_EQ(sameAgain.GetNestLevel(), 1);

    TReader other("b.txt", &top);
    EXPECT_EQ(other.IsCircular(), 0);
    TReader deeper("a.txt", &other);
    EXPECT_EQ(deeper.GetNestLevel(), 2);
    EXPECT_EQ(deeper.IsCircular(), 1);
    TReader viaLink("link.txt", &other);
    EXPECT_EQ(viaLink.IsCircular(), 1);

    EXPECT_EQ(top.IsCircular(), 0);
    other.SetParent(nullptr);
    EXPECT_EQ(other.GetNestLevel(), 0);
    EXPECT_EQ(deeper.IsCircular(), 0);
}

TEST_F(LineReaderTest, SourceReaderNestedIncludes)
{
    Write("main.src", "one\n  \t@inc1.txt\nthree\n");
    Write("inc/inc1.txt", "i1\r\n@ inc2.txt\r\ni3");
    Write("inc/inc2.txt", "x\ny\n");
    std::string inc = At("inc");
    const char* table[] = {inc.c_str(), nullptr};

    TSourceReader reader("main.src", table);
    ASSERT_TRUE(reader.IsOpen());
    char buf[64];
    std::vector<std::string> lines;
    std::vector<int> levels;
    while (reader.GetLine(buf, sizeof buf, '\n')) {
        lines.emplace_back(buf);
        levels.push_back(reader.GetCurrentReader()->GetNestLevel());
        if (lines.back() == "x") {
            EXPECT_EQ(std::string(reader.GetFilename()), At("inc/inc2.txt"));
            EXPECT_EQ(reader.GetLineNum(), 1u);
            // Only the innermost file is open.
            EXPECT_FALSE(reader.GetCurrentReader()->GetParent()->IsOpen());
            EXPECT_FALSE(reader.GetPrimaryReader()->IsOpen());
        }
    }
    EXPECT_EQ(lines, (Lines{"one", "i1", "x", "y", "i3", "three"}));
    EXPECT_EQ(levels, (std::vector<int>{0, 1, 2, 2, 1, 0}));
    EXPECT_EQ(reader.Status(), ESP_END_OF_FILE);
    // The end of the primary file is marked once.
    EXPECT_EQ(std::string(reader.LocMsg()), At("main.src") + "(3)");
    EXPECT_EQ(reader.GetCurrentReader(), reader.GetPrimaryReader());
    EXPECT_EQ(reader.Close(), 1);
    EXPECT_FALSE(reader.IsOpen());
    EXPECT_EQ(reader.GetFilename(), nullptr);
    EXPECT_EQ(reader.GetLineNum(), 0u);
}

// Read through the file cache, a source reads as it does from its files:
// the same lines and pieces, the includes returning to the line after them,
// the same failure for a missing include, and a file changed between two
// reads read anew.
TEST_F(LineReaderTest, SourceReaderThroughTheFileCacheReadsAsFromTheFiles)
{
    Write("main.src", "one\n  \t@inc1.txt\nthree and a much longer line\n@missing.txt\nlast");
    Write("inc/inc1.txt", "i1\r\n@ inc2.txt\r\ni3");
    Write("inc/inc2.txt", "x\ny\n");
    std::string inc = At("inc");
    const char* table[] = {inc.c_str(), nullptr};
    auto read = [&](int cached, std::vector<int>* statuses) {
        TSourceReader reader(nullptr, table);
        reader.SetCached(cached);
        EXPECT_TRUE(reader.Open("main.src"));
        Lines lines;
        char buf[16];
        for (int i = 0; i < 40; ++i) {
            if (reader.GetLine(buf, sizeof buf, '\n')) {
                lines.emplace_back(buf);
                continue;
            }
            statuses->push_back(reader.Status());
            if (reader.Status() == ESP_END_OF_FILE)
                break;
            reader.ClearError();
        }
        reader.Close();
        return lines;
    };
    std::vector<int> fromFiles, fromCache;
    const Lines expected = read(0, &fromFiles);
    EXPECT_EQ(expected, (Lines{"one", "i1", "x", "y", "i3", "three and a muc", "h longer line", "last"}));
    EXPECT_EQ(read(1, &fromCache), expected);
    EXPECT_EQ(fromCache, fromFiles);
    EXPECT_EQ(fromCache, (std::vector<int>{ESP_CANT_OPEN_INCLUDE, ESP_END_OF_FILE}));

    Write("inc/inc2.txt", "z\n");
    fromCache.clear();
    EXPECT_EQ(read(1, &fromCache), (Lines{"one", "i1", "z", "i3", "three and a muc", "h longer line", "last"}));
}

// A cached reader searches a name along its table once per run: a file put
// in an earlier folder of the table during the run is found by the next run,
// and outside a run every open searches.
TEST_F(LineReaderTest, ACachedReaderSearchesItsTableOncePerRun)
{
    Write("second/page.tpl", "from the second folder\n");
    const std::string first = At("first"), second = At("second");
    const char* table[] = {first.c_str(), second.c_str(), nullptr};
    auto firstLine = [&table] { return FirstCachedLine(table); };
    {
        TReadOnceRun run;
        EXPECT_EQ(firstLine(), "from the second folder");
        Write("first/page.tpl", "from the first folder\n");
        EXPECT_EQ(firstLine(), "from the second folder");
    }
    {
        TReadOnceRun next;
        EXPECT_EQ(firstLine(), "from the first folder");
    }
    fs::remove(At("first/page.tpl"));
    EXPECT_EQ(firstLine(), "from the second folder");
}

// A relative folder of the table is found from the current directory of
// each open, within one run too.
TEST_F(LineReaderTest, ACachedReadersRelativeFolderFollowsTheCurrentDirectory)
{
    Write("one/tpl/page.tpl", "from one\n");
    Write("two/tpl/page.tpl", "from two\n");
    const char* table[] = {"tpl", nullptr};
    auto firstLine = [&table] { return FirstCachedLine(table); };
    const fs::path before = fs::current_path();
    TReadOnceRun run;
    fs::current_path(At("one"));
    EXPECT_EQ(firstLine(), "from one");
    fs::current_path(At("two"));
    EXPECT_EQ(firstLine(), "from two");
    fs::current_path(before);
}

TEST_F(LineReaderTest, SourceReaderMissingInclude)
{
    Write("main.src", "one\n@missing.txt\nthree\n");
    TSourceReader reader("main.src", nullptr);
    char buf[64];
    ASSERT_EQ(reader.GetLine(buf, sizeof buf, '\n'), 1);
    EXPECT_EQ(reader.GetLine(buf, sizeof buf, '\n'), 0);
    EXPECT_EQ(reader.Status(), ESP_CANT_OPEN_INCLUDE);
    EXPECT_EQ(std::string(reader.DiagMsg()), At("missing.txt"));
    EXPECT_EQ(std::string(reader.LocMsg()), At("main.src") + "(2)");
    EXPECT_EQ(reader.Close(), 1);
}

TEST_F(LineReaderTest, SourceReaderCircularIncludes)
{
    struct Case {
        const char* name;
        const char* mainText;
        const char* sideText;
        const char* included;  // the file reported
        const char* where;     // the including file and line
        Lines before, after;   // read before the failure, and after it
    } cases[] = {
        {"self", "a\n@main.src\nb\n", "", "main.src", "main.src(2)", {"a"}, {"b"}},
        {"further down", "a\n@side.txt\nz\n", "s\n@main.src\nt\n", "main.src", "side.txt(2)", {"a", "s"}, {"t", "z"}},
        {"through a link", "a\n@link.src\n@link.src\nb", "", "link.src", "main.src(2)", {"a"}, {"b"}},
    };
    for (const Case& c : cases) {
        fs::remove(At("link.src"));
        Write("main.src", c.mainText);
        Write("side.txt", c.sideText);
        fs::create_symlink(At("main.src"), At("link.src"));
        TSourceReader reader("main.src", nullptr);
        EXPECT_EQ(ReadAll(reader), c.before) << c.name;
        EXPECT_EQ(reader.Status(), ESP_CIRCULAR_INCLUDE) << c.name;
        EXPECT_EQ(std::string(reader.DiagMsg()), At(c.included)) << c.name;
        EXPECT_EQ(std::string(reader.LocMsg()), At(c.where)) << c.name;
        // The including file reads on after the refused include line (every
        // further circular include is refused the same way).
        reader.ClearError();
        Lines rest;
        char buf[16];
        while (reader.GetLine(buf, sizeof buf, '\n') || reader.Status() == ESP_CIRCULAR_INCLUDE) {
            if (reader.Status() != ESP_CIRCULAR_INCLUDE)
                rest.emplace_back(buf);
            reader.ClearError();
        }
        EXPECT_EQ(rest, c.after) << c.name;
        EXPECT_EQ(reader.Status(), ESP_END_OF_FILE) << c.name;
    }
}

// A line longer than the buffer comes in pieces: a later piece that begins
// with "@" is text, not an include, and an include line whose name does not
// fit is refused rather than opening the file that its cut name names.
TEST_F(LineReaderTest, SourceReaderIncludesOnlyWholeLines)
{
    Write("s.t", "SECRET\n");
    Write("long-n", "WRONG\n");
    Write("main.src", "abcd@s.txt\n@long-name.txt\nend\n");
    TSourceReader reader("main.src", nullptr);
    std::vector<std::string> pieces;
    char buf[8];
    for (;;) {
        if (reader.GetLine(buf, 5, '\n')) {
            pieces.emplace_back(buf);
            continue;
        }
        if (reader.Status() != ESP_CANT_OPEN_INCLUDE)
            break;
        EXPECT_EQ(std::string(reader.DiagMsg()), "lon");
        EXPECT_EQ(std::string(reader.LocMsg()), At("main.src") + "(2)");
        pieces.emplace_back("<refused>");
        reader.ClearError();
    }
    EXPECT_EQ(reader.Status(), ESP_END_OF_FILE);
    EXPECT_EQ(pieces, (Lines{"abcd", "@s.t", "xt", "<refused>", "end"}));

    // An include line that fills the buffer exactly is whole.
    Write("main.src", "@s.t\n");
    TSourceReader whole("main.src", nullptr);
    EXPECT_EQ(ReadAll(whole, 5), (Lines{"SECR", "ET"}));
}

// Only the carriage return of a line end is dropped, not one that ends a
// piece of a long line.
TEST_F(LineReaderTest, CarriageReturnInsideALongLineStays)
{
    Write("f.txt", "a\rbc\r\nx\r");
    TFileReader reader;
    ASSERT_EQ(reader.Open("f.txt", static_cast<const char*>(nullptr)), 1);
    char buf[3];
    std::vector<std::string> pieces;
    std::vector<int> inside;
    while (reader.GetLine(buf, sizeof buf, '\n')) {
        pieces.emplace_back(buf);
        inside.push_back(reader.IsInsideLine());
    }
    EXPECT_EQ(pieces, (Lines{"a\r", "bc", "", "x"}));
    EXPECT_EQ(inside, (std::vector<int>{1, 1, 0, 0}));
}

// The pieces of a line longer than the buffer are one line: they keep its
// number, also across a close and reopen between them, and the end of the
// file is located at the file's last line. Every piece counted as a line.
TEST_F(LineReaderTest, PiecesOfALongLineKeepItsNumber)
{
    Write("f.txt", "abcdefg\nxy\nlong line\n");
    TFileReader reader;
    ASSERT_EQ(reader.Open("f.txt", static_cast<const char*>(nullptr)), 1);
    char buf[4];
    std::vector<std::string> pieces;
    std::vector<ULONG32> numbers;
    while (reader.GetLine(buf, sizeof buf, '\n')) {
        pieces.emplace_back(buf);
        numbers.push_back(reader.GetLineNum());
        if (pieces.back() == "lon") {
            ASSERT_EQ(reader.Close(), 1);
            ASSERT_EQ(reader.Reopen(), 1);
        }
    }
    EXPECT_EQ(pieces, (Lines{"abc", "def", "g", "xy", "lon", "g l", "ine"}));
    EXPECT_EQ(numbers, (std::vector<ULONG32>{1, 1, 1, 2, 3, 3, 3}));
    EXPECT_EQ(reader.Status(), ESP_END_OF_FILE);
    EXPECT_EQ(std::string(reader.LocMsg()), At("f.txt") + "(3)");

    // A failure found on a later piece is located at the line.
    TReader chained("f.txt", nullptr);
    ESP failure;
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(chained.GetLine(buf, sizeof buf, '\n'), 1);
    ASSERT_STREQ(buf, "g");
    chained.MarkLocation(&failure);
    EXPECT_EQ(std::string(failure.LocMsg()), At("f.txt") + "(1)");
}

// A buffer of one byte reported the end of the file at once, whatever the
// file held.
TEST_F(LineReaderTest, OneByteBufferReadsEmptyLinesOnly)
{
    Write("f.txt", "\nab\n");
    TFileReader reader;
    ASSERT_EQ(reader.Open("f.txt", static_cast<const char*>(nullptr)), 1);
    char one[1];
    EXPECT_EQ(reader.GetLine(one, 1, '\n'), 1);
    EXPECT_STREQ(one, "");
    EXPECT_EQ(reader.GetLine(one, 1, '\n'), 0);
    EXPECT_EQ(reader.Status(), ESP_PRECONDITION_FAILURE);
    reader.ClearError();
    char buf[8];
    EXPECT_EQ(reader.GetLine(buf, sizeof buf, '\n'), 1);
    EXPECT_STREQ(buf, "ab");
    EXPECT_EQ(reader.GetLineNum(), 2u);
    EXPECT_EQ(reader.GetLine(one, 1, '\n'), 0);
    EXPECT_EQ(reader.Status(), ESP_END_OF_FILE);
}

// The reader takes its file in large blocks: lines, pieces and line ends
// that straddle the end of a block read as anywhere else, a close and reopen
// goes on after the last line handed out (not after the last block read),
// and a NUL byte is refused at its line.
TEST_F(LineReaderTest, LinesAcrossTheReadersBlocks)
{
    // Lines of 1 to 999 characters: over 64 KiB in all, so that every kind
    // of line end meets a block's end somewhere.
    std::string text;
    Lines expected;
    for (int i = 1; expected.size() < 400; i = i * 7 % 1000 + 1) {
        std::string line(static_cast<std::size_t>(i), static_cast<char>('a' + i % 26));
        expected.push_back(line);
        text += line + (i % 3 == 0 ? "\r\n" : "\n");
    }
    ASSERT_GT(text.size(), 2u * 64 * 1024);
    Write("f.txt", text);

    TFileReader reader;
    ASSERT_EQ(reader.Open("f.txt", static_cast<const char*>(nullptr)), 1);
    Lines lines;
    char buf[1024];
    while (reader.GetLine(buf, sizeof buf, '\n')) {
        lines.emplace_back(buf);
        // Now and then the file is closed and opened again between lines.
        if (lines.size() % 37 == 0) {
            ASSERT_EQ(reader.Close(), 1);
            ASSERT_EQ(reader.Reopen(), 1);
        }
    }
    EXPECT_EQ(reader.Status(), ESP_END_OF_FILE);
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(reader.GetLineNum(), expected.size());

    // Pieces of 100 characters: the same text, cut into pieces.
    reader.ClearError();
    ASSERT_EQ(reader.Open(), 1);
    std::string joined;
    Lines whole;
    while (reader.GetLine(buf, 101, '\n')) {
        joined += buf;
        if (!reader.IsInsideLine()) {
            whole.push_back(joined);
            joined.clear();
        }
    }
    EXPECT_EQ(whole, expected);

    // A NUL byte in a line past the first block.
    text.insert(70000, 1, '\0');
    Write("f.txt", text);
    ASSERT_EQ(reader.Open(), 1);
    reader.ClearError();
    std::size_t read = 0;
    while (reader.GetLine(buf, sizeof buf, '\n'))
        ++read;
    EXPECT_EQ(reader.Status(), ESP_INVALID_INPUT);
    EXPECT_GT(read, 0u);
    EXPECT_LT(read, expected.size());
}

// Lines handed out in place stop at the first line that holds a NUL,
// wherever it stands, and one reader that opens file after file looks for
// NULs afresh in each, read or taken from the file cache.
TEST_F(LineReaderTest, LinesInPlaceStopAtTheFirstLineWithANul)
{
    using namespace std::string_literals;
    struct Case {
        std::string text;
        Lines inPlace;
    };
    const Case cases[] = {
        {"a\nbb\nc\n"s, {"a", "bb", "c"}},
        {"\0a\nb\n"s, {}},
        {"a\nb\0\nc\n"s, {"a"}},
        {"a\nb\n\0\nc\0\n"s, {"a", "b"}},
        {"a\r\nb\0c\r\nd\r\n"s, {"a"}},
        {"a\nb\nc\n"s, {"a", "b", "c"}},
    };
    // Each line handed out in place, or all of them found in the bytes in
    // hand and skipped at once: the same lines, counted alike.
    for (int mode = 0; mode < 4; ++mode) {
        const bool cached = (mode & 1) != 0;
        const bool skipped = (mode & 2) != 0;
        TFileReader reader;
        reader.SetCached(cached);
        int n = 0;
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::PrintToString(c.text) + (cached ? " cached" : "") + (skipped ? " skipped" : ""));
            // A name of its own for each text, so that the cache holds each.
            const std::string name = "nul" + std::to_string(mode) + std::to_string(n++) + ".txt";
            Write(name, c.text);
            ASSERT_EQ(reader.Open(name.c_str(), static_cast<const char*>(nullptr)), 1);
            Lines lines;
            const char* text = nullptr;
            std::size_t length = 0;
            if (!skipped) {
                while (reader.GetLineView(text, length, 1024, '\n'))
                    lines.emplace_back(text, length);
            } else if (reader.GetBytesView(text, length)) {
                const std::string inHand(text, length);
                EXPECT_EQ(inHand, c.text.substr(0, c.text.find('\0')));
                std::size_t from = 0;
                for (std::size_t at; (at = inHand.find('\n', from)) != std::string::npos; from = at + 1) {
                    const std::size_t end = at > from && inHand[at - 1] == '\r' ? at - 1 : at;
                    lines.push_back(inHand.substr(from, end - from));
                }
                reader.SkipLines(from, static_cast<ULONG32>(lines.size()));
            }
            EXPECT_EQ(lines, c.inPlace);
            EXPECT_EQ(reader.GetLineNum(), c.inPlace.size());
            // The line declined is read, and refused, by the general read.
            char buf[64];
            const int more = reader.GetLine(buf, sizeof buf, '\n');
            EXPECT_EQ(more == 0 && reader.Status() == ESP_INVALID_INPUT, c.text.find('\0') != std::string::npos);
            reader.ClearError();
            reader.Close();
        }
    }
}

TEST_F(LineReaderTest, SeekComesBackToWhereTellWasAnywhereInTheFile)
{
    // Over two blocks of lines, some with CR LF: each place after a line,
    // told as it is read, is gone back (or on) to in an order that crosses
    // the blocks both ways, and the lines from there read as the first time,
    // with their numbers. The file read from disk and from the file cache.
    std::string text;
    Lines expected;
    for (int i = 1; expected.size() < 300; i = i * 7 % 1000 + 1) {
        expected.push_back(std::string(static_cast<std::size_t>(i), static_cast<char>('a' + i % 26)));
        text += expected.back() + (i % 3 == 0 ? "\r\n" : "\n");
    }
    ASSERT_GT(text.size(), 2u * 64 * 1024);
    Write("f.txt", text);
    for (const int cached : {0, 1}) {
        SCOPED_TRACE(cached ? "cached" : "from the file");
        TFileReader reader;
        reader.SetCached(cached);
        ASSERT_EQ(reader.Open("f.txt", static_cast<const char*>(nullptr)), 1);
        std::vector<std::pair<long long, ULONG32>> places(expected.size() + 1);
        ASSERT_EQ(reader.Tell(places[0].first, places[0].second), 1);
        EXPECT_EQ(places[0], (std::pair<long long, ULONG32>{0, 0}));
        char buf[1024];
        for (std::size_t n = 0; n < expected.size(); ++n) {
            // Every other line through the view, as the DX import reads.
            const char* view = nullptr;
            std::size_t length = 0;
            if (n % 2 == 0 && reader.GetLineView(view, length, sizeof buf)) {
                EXPECT_EQ(std::string(view, length), expected[n]);
            } else {
                ASSERT_EQ(reader.GetLine(buf, sizeof buf, '\n'), 1);
                EXPECT_EQ(buf, expected[n]);
            }
            ASSERT_EQ(reader.Tell(places[n + 1].first, places[n + 1].second), 1);
            EXPECT_EQ(places[n + 1].second, n + 1);
        }
        EXPECT_EQ(places.back().first, static_cast<long long>(text.size()));
        for (const std::size_t at : {std::size_t{150}, std::size_t{3}, expected.size(), std::size_t{0},
                 expected.size() - 1, std::size_t{151}, std::size_t{149}}) {
            SCOPED_TRACE("back to line " + std::to_string(at));
            reader.ClearError();
            ASSERT_EQ(reader.Seek(places[at].first, places[at].second), 1);
            EXPECT_EQ(reader.GetLineNum(), at);
            Lines rest = ReadAll(reader, sizeof buf);
            EXPECT_EQ(reader.Status(), ESP_END_OF_FILE);
            EXPECT_EQ(rest, Lines(expected.begin() + static_cast<std::ptrdiff_t>(at), expected.end()));
            EXPECT_EQ(reader.GetLineNum(), expected.size());
        }
        // Inside a line read in pieces there is no place to come back to; a
        // place past the file's end cannot be reached from a cached text.
        std::size_t longLine = 0;
        while (expected[longLine].size() <= 100)
            ++longLine;
        ASSERT_EQ(reader.Seek(places[longLine].first, places[longLine].second), 1);
        ASSERT_EQ(reader.GetLine(buf, 101, '\n'), 1);
        ASSERT_EQ(reader.IsInsideLine(), 1);
        long long offset = 0;
        ULONG32 lines = 0;
        EXPECT_EQ(reader.Tell(offset, lines), 0);
        reader.ClearError();
        EXPECT_EQ(reader.Seek(-1, 0), 0);
        EXPECT_EQ(reader.Status(), ESP_SEEK_ERROR);
        if (cached) {
            reader.ClearError();
            EXPECT_EQ(reader.Seek(static_cast<long long>(text.size()) + 1, 0), 0);
        }
        reader.Close();
        EXPECT_EQ(reader.Tell(offset, lines), 0);
    }
}

TEST_F(LineReaderTest, SourceReaderSameFileSideBySide)
{
    Write("main.src", "@part.txt\n@part.txt\nend\n");
    Write("part.txt", "p\n");
    TSourceReader reader("main.src", nullptr);
    EXPECT_EQ(ReadAll(reader), (Lines{"p", "p", "end"}));
    EXPECT_EQ(reader.Status(), ESP_END_OF_FILE);
}

TEST_F(LineReaderTest, SourceReaderIncludesOffAndOpenFailure)
{
    Write("main.src", "@part.txt\n");
    TSourceReader plain;
    plain.SetIncludes(0);
    ASSERT_EQ(plain.Open("main.src"), 1);
    EXPECT_EQ(ReadAll(plain), (Lines{"@part.txt"}));

    TSourceReader missing("none.src", nullptr);
    EXPECT_EQ(missing.Status(), ESP_CANT_OPEN_FILE);
    EXPECT_FALSE(missing.IsOpen());
    EXPECT_EQ(missing.GetPrimaryReader(), nullptr);
}

// A subclass may define its own include syntax.
class HashIncludeReader : public TSourceReader {
public:
    using TSourceReader::TSourceReader;

protected:
    char* ParseInclude(const char* line) override
    {
        if (std::strncmp(line, "#include ", 9) != 0)
            return nullptr;
        char* name = new char[std::strlen(line + 9) + 1];
        std::strcpy(name, line + 9);
        return name;
    }
};

TEST_F(LineReaderTest, SourceReaderOwnIncludeSyntax)
{
    Write("main.src", "@kept\n#include part.txt\nend");
    Write("part.txt", "p");
    HashIncludeReader reader("main.src", nullptr);
    EXPECT_EQ(ReadAll(reader), (Lines{"@kept", "p", "end"}));
}

}  // namespace
