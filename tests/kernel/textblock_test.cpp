/*
 * Checks a block of text lines that lives in memory up to a limit and moves to a temporary file
 * beyond it, and a merge that copies a master text and inserts an update at a marker line. The
 * fixture sends temporary files to a private directory, so a test can count them and make their
 * creation fail. An access class shows where the text is held and forces moves between memory and
 * disk. Contents are read through the block's own stream and, for blocks on disk, also straight
 * from the file, which shows that the text has really been written out.
 */
#include "kernel/textblock.h"

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "support/platform/scratch.h"

// Reaches the private state that the tests observe.
class TTextBlockTestAccess {
public:
    static int InMemory(const TTextBlock& b) { return b.InMemory(); }
    // A null path object means that there is no temporary file, and is reported as an empty
    // string.
    static std::string TempPath(const TTextBlock& b) { return b.tmpPath ? b.tmpPath->Path() : ""; }
    static int ForceToMemory(TTextBlock& b) { return b.ForceToMemory(); }
    static int ForceToDisk(TTextBlock& b) { return b.ForceToDisk(); }
};

namespace {

using Access = TTextBlockTestAccess;

// Points $TMP at a private directory for the test and checks at the end that
// no temporary file was left behind.
class TextBlockTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(scratch.Path().empty()); }
    // Runs after the test body has returned, when its local blocks are already destroyed, so a
    // file found here outlived its block.
    void TearDown() override { EXPECT_EQ(std::vector<std::string>{}, Files()) << "temporary files left behind"; }
    std::vector<std::string> Files() const { return scratch.Files(); }

    // The order matters: `dir` refers to the scratch path and `tmp` is built from `dir`.
    // Destruction runs backwards, so the override ends before the directory object does.
    TScratchDir scratch{"zrvn-textblock"};
    const std::string& dir = scratch.Path();
    TEnvOverride tmp{"TMP", dir};
};

std::string Contents(const TTextBlock& b)
{
    // Fetching the stream rewinds it, so repeated calls give the whole text each time. The buffer
    // iterators copy raw bytes and skip no white space.
    std::istream& in = b.GetInputStream();
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string FileContents(const std::string& path)
{
    // Opens the file independently of the block, so text still waiting in the block's stream
    // buffer would be missing here.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Adds lines of `width` characters (line feed included) until `total` bytes.
std::string Fill(TTextBlock& b, size_t total, size_t width, char fill = 'x')
{
    std::string expected;
    // AddLine supplies the line feed, hence one character less. `width` must be at least 1, or the
    // subtraction wraps around. A total of 1024 with width 16 gives 64 lines of 15 characters.
    std::string line(width - 1, fill);
    while (expected.size() + width <= total) {
        EXPECT_EQ(1, b.AddLine(line.c_str()));
        expected += line + "\n";
    }
    return expected;
}

TEST_F(TextBlockTest, AddLineEndsEachLineWithOneFeed)
{
    TTextBlock b;
    EXPECT_EQ(1, b.AddLine(""));
    EXPECT_EQ(1, b.Length());
    // A feed already at the end is not doubled, so this adds 4 bytes to the 1 before.
    EXPECT_EQ(1, b.AddLine("abc\n"));
    EXPECT_EQ(5, b.Length());
    EXPECT_EQ(1, b.AddLine("a\nb"));  // embedded feeds are stored as given
    EXPECT_EQ(1, b.AddLine(nullptr));
    EXPECT_EQ("\nabc\na\nb\n\n", Contents(b));
    // The lines take 1, 4, 4 and 1 bytes; a null pointer counts as an empty line.
    EXPECT_EQ(10, b.Length());
    EXPECT_EQ(1, Access::InMemory(b));
}

TEST_F(TextBlockTest, LimitsOfTheConstructors)
{
    EXPECT_EQ(65536, TTextBlock().GetMaxRAM());
    // Larger limits are cut to 65536, and zero or negative ones fall back to it. Smaller ones are
    // reported as given, even where the block spills earlier.
    EXPECT_EQ(65536, TTextBlock(100000).GetMaxRAM());
    EXPECT_EQ(65536, TTextBlock(0).GetMaxRAM());
    EXPECT_EQ(65536, TTextBlock(-5).GetMaxRAM());
    EXPECT_EQ(3000, TTextBlock(3000).GetMaxRAM());
}

TEST_F(TextBlockTest, DefaultLimitKeepsSixtyFourKiBInMemoryThenSpills)
{
    TTextBlock b;
    // 1024 lines of 64 bytes hit the limit exactly, and a full block still stays in memory. The
    // next line moves the whole text to disk, not just the overflow.
    std::string expected = Fill(b, 65536, 64);
    ASSERT_EQ(65536, b.Length());
    EXPECT_EQ(1, Access::InMemory(b));
    EXPECT_TRUE(Files().empty());

    ASSERT_EQ(1, b.AddLine("one more"));
    expected += "one more\n";
    EXPECT_EQ(0, Access::InMemory(b));
    std::string path = Access::TempPath(b);
    ASSERT_EQ(dir + "/", path.substr(0, dir.size() + 1));
    EXPECT_EQ("._$$", path.substr(path.size() - 4));
    struct stat st;
    ASSERT_EQ(0, ::stat(path.c_str(), &st));
    // The mask drops the file type bits. Only the owner may read or write the file, since it holds
    // the user's text.
    EXPECT_EQ(0600u, st.st_mode & 0777u);
    // The block is still open here, so AddLine must have passed its text on to the file by the
    // time it returns.
    EXPECT_EQ(expected, FileContents(path));
    EXPECT_EQ(expected, Contents(b));

    // Reading back line by line gives the same lines.
    std::istream& in = b.GetInputStream();
    std::string line, last;
    int count = 0;
    while (std::getline(in, line)) {
        ++count;
        if (count <= 1024) {
            ASSERT_EQ(std::string(63, 'x'), line);
        }
        last = line;
    }
    // The 1024 filled lines and the one that caused the spill.
    EXPECT_EQ(1025, count);
    EXPECT_EQ("one more", last);

    // Flush deletes the file and puts the block back in memory, ready for use.
    b.Flush();
    EXPECT_TRUE(Files().empty());
    EXPECT_EQ(1, Access::InMemory(b));
    EXPECT_EQ(0, b.Length());
    EXPECT_EQ("", Contents(b));
    EXPECT_EQ(1, b.AddLine("again"));
    EXPECT_EQ("again\n", Contents(b));
}

// A block in memory that is emptied and filled again, as a reader fills one
// block for text after text, holds only the new text, however the texts'
// lengths compare, and reads from its first byte after a read to the end.
TEST_F(TextBlockTest, AnEmptiedBlockHoldsOnlyTheTextWrittenSince)
{
    // Shorter and empty texts follow longer ones, so bytes left over from an earlier text would
    // show up in the comparison.
    const std::vector<std::vector<std::string>> texts = {
        {"a long first line of the first text", "and its second"}, {"short"}, {}, {"x", "", "y"}, {"last"}};
    TTextBlock b;
    for (const auto& lines : texts) {
        // The first pass flushes a block that was never written to, which has to be harmless.
        b.Flush();
        std::string expected;
        for (const std::string& line : lines) {
            ASSERT_EQ(1, b.AddLine(line.c_str()));
            expected += line + "\n";
        }
        EXPECT_EQ(static_cast<LONG32>(expected.size()), b.Length());
        EXPECT_EQ(expected, Contents(b));
        EXPECT_EQ(expected, Contents(b)) << "read again from the first byte";
        EXPECT_EQ(1, Access::InMemory(b));
    }
}

TEST_F(TextBlockTest, SmallLimitSpillsAtTheLargestBufferBelowIt)
{
    TTextBlock b(3000);  // effective threshold 2048
    // 64 lines of 32 bytes make 2048, which still fits. The single feed added next is byte 2049
    // and causes the spill, although the limit given was 3000.
    std::string expected = Fill(b, 2048, 32);
    EXPECT_EQ(1, Access::InMemory(b));
    ASSERT_EQ(1, b.AddLine(""));
    EXPECT_EQ(0, Access::InMemory(b));
    EXPECT_EQ(expected + "\n", Contents(b));
}

TEST_F(TextBlockTest, BinaryTextWellPastSixtyFourKiBReadsBackByteForByte)
{
    TTextBlock b;
    std::string expected;
    // Every byte value but NUL and the line feed, CR and ^Z included, in
    // lines of varying length, for about 200 KiB.
    unsigned seed = 7;
    while (expected.size() < 200 * 1024) {
        std::string line;
        // The fixed seed gives the same bytes on each run, so a failure can be repeated. Unsigned
        // arithmetic wraps by definition, and widths run from 1 to 300.
        size_t width = 1 + (seed = seed * 1103515245u + 12345u) % 300;
        for (size_t i = 0; i < width; ++i) {
            // The byte is taken from bit 16 upwards because the low bits of such a generator
            // repeat after a short cycle.
            unsigned char c = static_cast<unsigned char>((seed = seed * 1103515245u + 12345u) >> 16);
            // A NUL would end the C string early, and a feed at the end of a line would not be
            // doubled, so either would make `expected` wrong.
            if (c == 0 || c == '\n')
                c = '\r';
            line += static_cast<char>(c);
        }
        ASSERT_EQ(1, b.AddLine(line.c_str()));
        expected += line + "\n";
    }
    EXPECT_EQ(static_cast<LONG32>(expected.size()), b.Length());
    EXPECT_EQ(0, Access::InMemory(b));
    EXPECT_EQ(expected, FileContents(Access::TempPath(b)));
    EXPECT_EQ(expected, Contents(b));
    // Reading and appending alternate.
    ASSERT_EQ(1, b.AddLine("tail\r"));
    // The append came after a read to the end and must still land behind the last line. The
    // carriage return survives, so line ends are not translated.
    EXPECT_EQ(expected + "tail\r\n", Contents(b));
    EXPECT_EQ(expected + "tail\r\n", Contents(b));
}

TEST_F(TextBlockTest, CopiesHaveTheirOwnTextAndFile)
{
    TTextBlock big;
    // 700 lines of 100 bytes pass the 65536 limit, so the source is on disk when it is copied.
    std::string expected = Fill(big, 70000, 100, 'b');
    ASSERT_EQ(0, Access::InMemory(big));
    TTextBlock copy(big);
    EXPECT_EQ(0, Access::InMemory(copy));
    EXPECT_NE(Access::TempPath(big), Access::TempPath(copy));
    EXPECT_EQ(expected, Contents(copy));
    EXPECT_EQ(2u, Files().size());

    TTextBlock small(2000);
    small.AddLine("s");
    small = big;
    EXPECT_EQ(65536, small.GetMaxRAM());  // takes the other's limit
    EXPECT_EQ(expected, Contents(small));
    // Assigning a block to itself must not discard the text before copying it.
    small = small;
    EXPECT_EQ(expected, Contents(small));

    // Removes the source's file; the copy stays readable because it has one of its own.
    big.Flush();
    EXPECT_EQ(expected, Contents(copy));
    // Taking over an empty block also drops the file that the target held.
    copy = TTextBlock();
    EXPECT_EQ(0, copy.Length());
    EXPECT_EQ(1, Access::InMemory(copy));
    EXPECT_EQ(1u, Files().size());  // only `small` is still on disk
}

TEST_F(TextBlockTest, CopyOfLongLinesIsWhole)
{
    TTextBlock b;
    // The text comes to 40007 bytes and stays in memory. A copy made through a shorter line buffer
    // would cut or split the long line.
    std::string longLine(40000, 'L');
    ASSERT_EQ(1, b.AddLine(longLine.c_str()));
    ASSERT_EQ(1, b.AddLine("short"));
    TTextBlock copy(b);
    EXPECT_EQ(longLine + "\nshort\n", Contents(copy));
}

TEST_F(TextBlockTest, ReadingRestartsAtTheFirstLine)
{
    TTextBlock b;
    b.AddLine("first");
    b.AddLine("second");
    std::string line;
    std::istream& in = b.GetInputStream();
    // Leaves the stream with its end and fail flags set. Fetching it again has to clear them as
    // well as rewind, or the next read would fail at once.
    while (std::getline(in, line)) {}
    EXPECT_TRUE(b.GetInputStream().good());
    std::getline(b.GetInputStream(), line);
    EXPECT_EQ("first", line);
}

TEST_F(TextBlockTest, AddLineClearsTheStateOfAReaderAtTheEnd)
{
    // A reader that ran to the end goes on with the lines added since, in
    // memory and on disk alike.
    for (int onDisk : {0, 1}) {
        SCOPED_TRACE(onDisk);
        TTextBlock b;
        b.AddLine("first");
        if (onDisk) {
            ASSERT_EQ(1, Access::ForceToDisk(b));
        }
        std::istream& in = b.GetInputStream();
        std::string line;
        ASSERT_TRUE(std::getline(in, line));
        // This failed read sets the flags that AddLine has to clear. `in` is kept and not fetched
        // again, because fetching would rewind to "first" and hide whether the read position was
        // preserved.
        EXPECT_FALSE(std::getline(in, line));
        ASSERT_EQ(1, b.AddLine("second"));
        EXPECT_TRUE(in.good());
        ASSERT_TRUE(std::getline(in, line));
        EXPECT_EQ("second", line);
    }
}

TEST_F(TextBlockTest, MemoryRoundTripThroughDisk)
{
    TTextBlock b;
    b.AddLine("x");
    b.AddLine("y");
    ASSERT_EQ(1, Access::ForceToDisk(b));
    ASSERT_EQ(1u, Files().size());
    // Forcing a block to disk that is already there succeeds and changes nothing.
    EXPECT_EQ(1, Access::ForceToDisk(b));
    EXPECT_EQ("x\ny\n", Contents(b));
    // Moving back to memory removes the temporary file, and later lines are appended as usual.
    ASSERT_EQ(1, Access::ForceToMemory(b));
    EXPECT_TRUE(Files().empty());
    EXPECT_EQ(1, Access::InMemory(b));
    EXPECT_EQ("x\ny\n", Contents(b));
    b.AddLine("z");
    EXPECT_EQ("x\ny\nz\n", Contents(b));
}

TEST_F(TextBlockTest, FailureToSpillIsReportedAndKeepsTheText)
{
    // The directory does not exist, so no temporary file can be created in it.
    tmp.Set(dir + "/missing");
    TTextBlock b(1024);
    std::string expected = Fill(b, 1024, 16);
    // 64 lines of 16 bytes have filled the limit exactly, so this line needs the spill. When that
    // fails the line is refused whole, and length, text and place stay as they were.
    EXPECT_EQ(0, b.AddLine("does not fit"));
    EXPECT_EQ(1024, b.Length());
    EXPECT_EQ(1, Access::InMemory(b));
    EXPECT_EQ(expected, Contents(b));
    // The variable is looked up at each attempt to spill, so the same block recovers once the
    // directory is valid.
    tmp.Set(dir);
    EXPECT_EQ(1, b.AddLine("fits now"));
    EXPECT_EQ(expected + "fits now\n", Contents(b));
}

TEST_F(TextBlockTest, FailedWriteOnDiskIsReportedAndCutOff)
{
    // A file size limit makes the writes beyond it fail (EFBIG).
    struct rlimit old;
    ASSERT_EQ(0, ::getrlimit(RLIMIT_FSIZE, &old));
    // Writing past the limit raises SIGXFSZ, which ends the process by default. With the signal
    // ignored, the write returns an error that AddLine can report.
    void (*oldHandler)(int) = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limit = old;
    // Only the soft limit is lowered; the hard limit stays, so the old value can be set again
    // without privileges.
    limit.rlim_cur = 100000;
    ASSERT_EQ(0, ::setrlimit(RLIMIT_FSIZE, &limit));

    TTextBlock b;
    std::string expected;
    // With its feed each line takes 1000 bytes. The 66th would make 66000 and moves the block to
    // disk, and the 101st runs into the file size limit. The loop's bound of 200 ends the test
    // should no write fail.
    std::string line(999, 'w');
    int result = 1;
    for (int i = 0; i < 200 && result; ++i) {
        result = b.AddLine(line.c_str());
        if (result)
            expected += line + "\n";
    }
    ::setrlimit(RLIMIT_FSIZE, &old);
    // Limit and handler are put back before the checks, so the test program's own output is not
    // affected. The limit goes first, while the signal is still ignored.
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(0, result);
    EXPECT_EQ(0, Access::InMemory(b));
    EXPECT_EQ(100000u / 1000u * 1000u, expected.size());
    EXPECT_EQ(static_cast<LONG32>(expected.size()), b.Length());
    // The half-written line is not left in the file.
    EXPECT_EQ(expected, FileContents(Access::TempPath(b)));
    // A failed write must not leave the block unreadable.
    EXPECT_EQ(expected, Contents(b));
}

// ------------------------------------------------------------ TTextMergeUtil

std::string Lines(std::initializer_list<const char*> lines)
{
    // Each entry gets its own feed, so a text without a final feed or with CRLF has to be written
    // out by hand.
    std::string text;
    for (const char* l : lines)
        text += std::string(l) + "\n";
    return text;
}

// One merge with its expected output. `before` set to 1 puts the update ahead of the marker line,
// 0 behind it; `markers` is the count that the merge reports.
struct MergeCase {
    const char* name;
    std::string master;
    const char* marker;
    int before;
    std::string expected;
    int markers;
};

TEST_F(TextBlockTest, MergeInsertsTheUpdateAtTheMarker)
{
    const std::string update = Lines({"U1", "U2"});
    // A marker counts only at the start of a line, after any leading blanks, and only the first
    // one is used. Without one the update goes to the end and the count is 0. Output lines end in
    // a single feed: "A\r\n" becomes "A\n", and a last line without a feed gains one.
    const MergeCase cases[] = {
        {"after", Lines({"A", "   //MARK here", "B"}), "//MARK", 0, Lines({"A", "   //MARK here", "U1", "U2", "B"}), 1},
        {"before", Lines({"A", "   //MARK here", "B"}), "//MARK", 1, Lines({"A", "U1", "U2", "   //MARK here", "B"}),
            1},
        {"no marker", Lines({"A", "M", "B"}), "//MARK", 0, Lines({"A", "M", "B", "U1", "U2"}), 0},
        {"second marker is ordinary", Lines({"//MARK", "x", "//MARK"}), "//MARK", 0,
            Lines({"//MARK", "U1", "U2", "x", "//MARK"}), 1},
        {"case matters", Lines({"A", "//mark", "B"}), "//MARK", 0, Lines({"A", "//mark", "B", "U1", "U2"}), 0},
        {"marker not first", Lines({"A", "x //MARK", "B"}), "//MARK", 0, Lines({"A", "x //MARK", "B", "U1", "U2"}), 0},
        {"empty marker takes the first line", Lines({"A", "B"}), "", 0, Lines({"A", "U1", "U2", "B"}), 1},
        {"empty master", "", "//MARK", 0, update, 0},
        {"master without final feed", "A\n//MARK", "//MARK", 1, Lines({"A", "U1", "U2", "//MARK"}), 1},
        {"CRLF master", "A\r\n//MARK\r\nB\r\n", "//MARK", 0, Lines({"A", "//MARK", "U1", "U2", "B"}), 1},
    };
    for (const MergeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Merging consumes its input streams, so each case gets new ones.
        std::istringstream master(c.master);
        std::istringstream updateIn(update);
        TTextBlock out;
        TTextMergeUtil merge;
        merge.SetMarker(c.marker);
        merge.InsertBeforeMaker(c.before);
        EXPECT_EQ(1, merge.Merge(master, updateIn, out));
        EXPECT_EQ(c.expected, Contents(out));
        EXPECT_EQ(c.markers, merge.GetNumMarkers());
    }
}

TEST_F(TextBlockTest, MergeReadsTextBlocksAndRewindsTheUpdate)
{
    TTextBlock master, update, out;
    master.AddLine("A");
    master.AddLine("//M");
    update.AddLine("U");
    TTextMergeUtil merge;
    merge.SetMarker("//M");
    std::istream& u = update.GetInputStream();
    std::string skipped;
    // Uses up the update's only line. If the merge did not rewind the stream, the output would
    // stop after "//M".
    std::getline(u, skipped);  // the merge reads the update from its start
    merge.SetMaster(master.GetInputStream());
    merge.SetUpdate(u);
    merge.SetOutput(out);
    EXPECT_EQ(1, merge.Merge());
    EXPECT_EQ(Lines({"A", "//M", "U"}), Contents(out));

    TTextMergeUtil copy(merge);
    // Forgets the streams in the copy, so the call without arguments has nothing to work on and
    // reports failure.
    copy.ResetStreams();
    EXPECT_EQ(0, copy.Merge());  // no streams set: nothing to merge into
}

TEST_F(TextBlockTest, MergeReportsAFailedWrite)
{
    // The output cannot move to disk when it outgrows its limit.
    tmp.Set(dir + "/missing");
    std::string master;
    // 200 lines of 12 bytes make 2400, well past the output's limit of 1024, so the write fails
    // before the marker is reached.
    for (int i = 0; i < 200; ++i)
        master += "master line\n";
    master += "//M\n";
    std::istringstream m(master);
    std::istringstream u(Lines({"U"}));
    TTextBlock out(1024);
    TTextMergeUtil merge;
    merge.SetMarker("//M");
    EXPECT_EQ(0, merge.Merge(m, u, out));

    // The same with the failure in the update copy.
    std::istringstream m2(Lines({"//M"}));
    // With the marker on the master's first line, the long text is now the update, and the failure
    // falls in the other copy loop. The marker set earlier still applies, even after the failed
    // merge.
    std::istringstream u2(master);
    TTextBlock out2(1024);
    EXPECT_EQ(0, merge.Merge(m2, u2, out2));
    tmp.Set(dir);
}

}  // namespace
