/*
 * Checks text ranges, which are pairs of pointers into a text, then the compound that collects
 * such ranges, and the range that loads a file and turns a pointer into a line and column. The
 * first tests use short literals whose offsets can be counted by hand. The last one takes a real
 * system header, lets expand lay out its tabs and compares, character by character, the column Map
 * reports with the place expand gave that character. It is skipped when no fitting header is found
 * or expand cannot be run.
 */
#include "kernel/textrange.h"

#include <dirent.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/platform/file_text.h"
#include "support/platform/scratch.h"

namespace {

// Files in a private directory, removed with the directory.
class TempDir : public TScratchDir {
public:
    TempDir() : TScratchDir("zrvn-textrange") {}
    std::string Write(const char* name, const std::string& bytes)
    {
        std::string path = At(name);
        // The unnamed stream is destroyed at the end of this statement, so the bytes are flushed
        // and the file is closed before a test opens the path. Binary mode keeps line ends as
        // given.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
};

TEST(TextRange, BasicsAndFindBOL)
{
    const char* text = "ab\n\tcd";
    TTextRange r(text, text + 6);
    EXPECT_EQ(6, r.size());
    EXPECT_EQ(0, r.empty());
    EXPECT_EQ(0, r.IsNull());
    EXPECT_EQ(1, TTextRange().IsNull());
    EXPECT_EQ(1, TTextRange(text, text).empty());
    EXPECT_EQ(1, r.IsInRange(text + 5));
    // The end is exclusive: offset 6 is no character of the range, yet it is a valid position, as
    // the next check shows.
    EXPECT_EQ(0, r.IsInRange(text + 6));
    EXPECT_EQ(1, r.IsValidPos(text + 6));
    EXPECT_EQ('\t', r[3]);
    EXPECT_STREQ("ab\n\tcd", String(r));
    EXPECT_STREQ("", String(TTextRange()));

    EXPECT_EQ(text, r.FindBOL(text));
    EXPECT_EQ(text, r.FindBOL(text + 2));  // the line feed belongs to line 1
    EXPECT_EQ(text + 3, r.FindBOL(text + 3));
    EXPECT_EQ(text + 3, r.FindBOL(text + 6));  // the end is on the last line
    // One past the end position is refused with null, as is a position before the range's begin.
    EXPECT_EQ(nullptr, r.FindBOL(text + 7));
    EXPECT_EQ(nullptr, TTextRange(text + 1, text + 6).FindBOL(text));
    // A sub-range does not look before its own begin.
    EXPECT_EQ(text + 1, TTextRange(text + 1, text + 6).FindBOL(text + 2));
}

TEST(TextRange, GetColExpandsTabs)
{
    // The text sits at the start of a larger buffer so that a position past
    // the range's end is still a valid pointer.
    char buffer[128] = "ab\tX\n\tY\n";
    const char* text = buffer;
    TTextRange r(text, text + std::strlen(text));
    // GetCol counts from 0, while Map further down counts from 1. Here a and b fill columns 0 and
    // 1, and the tab moves on to the next multiple of the width: 4, 8 or, for width 3, 3.
    EXPECT_EQ(4, r.GetCol(text + 3, 4));  // after a, b and a tab
    EXPECT_EQ(4, r.GetCol(text + 3, 0));  // width 0 acts as 4
    EXPECT_EQ(8, r.GetCol(text + 3, 8));
    EXPECT_EQ(3, r.GetCol(text + 3, 3));
    EXPECT_EQ(0, r.GetCol(text + 5, 4));  // start of line 2
    EXPECT_EQ(4, r.GetCol(text + 6, 4));
    // Offset 100 lies inside the buffer but past the 8 characters of the range. The result is 0,
    // the same as for a line start, so 0 alone does not tell a caller that the position was valid.
    EXPECT_EQ(0, r.GetCol(text + 100, 4));  // outside
}

TEST(CompoundTextRange, CombinesAdjacentRangesUntilATextIsOwned)
{
    const char* text = "abcdefgh";
    TCompoundTextRange c;
    EXPECT_EQ(0, c.GetCapacity());
    c.Append(TTextRange(text, text));  // empty: ignored
    EXPECT_EQ(0, c.GetSize());
    c.Append(TTextRange(text, text + 2));
    // This range begins where the previous one ends, so the two merge into a single entry covering
    // offsets 0 to 4.
    c.Append(TTextRange(text + 2, text + 4));
    ASSERT_EQ(1, c.GetSize());
    EXPECT_EQ(10, c.GetCapacity());
    EXPECT_EQ(text + 4, c[0].end());

    char own[] = "xyz";
    c.Append(own);
    // Changing the source array afterwards shows whether the compound kept a pointer to it or a
    // copy.
    own[0] = 'Q';  // the compound holds its own copy
    ASSERT_EQ(2, c.GetSize());
    // Appending a C string has switched combining off. Called without an argument, CanCombine
    // reports the setting; with one, it changes it.
    EXPECT_EQ(0, c.CanCombine());
    EXPECT_STREQ("xyz", String(c[1]));
    EXPECT_EQ(0, c.OwnsRange(0));
    EXPECT_EQ(1, c.OwnsRange(1));
    // An index past the last entry answers 0, the same as a range that is not owned.
    EXPECT_EQ(0, c.OwnsRange(2));
    c.Append("");
    c.Append(static_cast<const char*>(nullptr));
    EXPECT_EQ(2, c.GetSize());

    // After an owned text, adjacent ranges stay separate.
    c.Append(TTextRange(text + 4, text + 5));
    c.Append(TTextRange(text + 5, text + 6));
    EXPECT_EQ(4, c.GetSize());

    // Reset also switches combining back on, so the two adjacent ranges appended next become one
    // entry again.
    c.Reset();
    EXPECT_EQ(0, c.GetSize());
    EXPECT_EQ(0, c.GetCapacity());
    EXPECT_EQ(1, c.CanCombine());
    c.Append(TTextRange(text, text + 1));
    c.Append(TTextRange(text + 1, text + 2));
    EXPECT_EQ(1, c.GetSize());
}

TEST(CompoundTextRange, GrowsAndCopiesOwnedTextsFromAnother)
{
    const char* text = "0123456789abcdefghijklmnopqrstuvwxyz";
    TCompoundTextRange c;
    // Without this the 25 adjacent one-character ranges would merge into one entry and the array
    // would never have to grow.
    c.CanCombine(0);
    for (int i = 0; i < 25; ++i)
        c.Append(TTextRange(text + i, text + i + 1));
    EXPECT_EQ(25, c.GetSize());
    // The capacity was 10 after a first append in the test above; 40 for 25 entries fits doubling
    // from there: 10, 20, 40.
    EXPECT_EQ(40, c.GetCapacity());
    for (int i = 0; i < 25; ++i)
        EXPECT_EQ(text + i, c[i].begin());

    TCompoundTextRange other;
    other.Append(TTextRange(text, text + 3));
    other.Append("owned");
    TCompoundTextRange target;
    target.Append(TTextRange(text + 30, text + 31));
    // Appending a compound adds its entries one after another and keeps their kind: the borrowed
    // range stays borrowed, the owned text is copied and owned again.
    target.Append(other);
    ASSERT_EQ(3, target.GetSize());
    EXPECT_EQ(0, target.CanCombine());
    EXPECT_EQ(0, target.OwnsRange(1));
    EXPECT_EQ(1, target.OwnsRange(2));
    EXPECT_NE(other[1].begin(), target[2].begin());  // a copy of its own
    // Releasing the source first proves that the target does not lean on the source's text. The
    // copy constructor is tested the same way below.
    other.Reset();
    EXPECT_STREQ("owned", String(target[2]));

    TCompoundTextRange copy(target);
    target.Reset();
    ASSERT_EQ(3, copy.GetSize());
    EXPECT_STREQ("owned", String(copy[2]));
    EXPECT_EQ(1, copy.OwnsRange(2));
}

TEST(TextFileRange, MapsLinesColumnsAndLocations)
{
    TempDir tmp;
    std::string path = tmp.Write("a.h", "ab\ncd");
    TTextFileRange f;
    ASSERT_EQ(1, f.Load(path.c_str()));
    ASSERT_EQ(5, f.size());
    int line = 0, column = 0;
    f.Map(f.begin() + 3, &line, &column);  // 'c'
    EXPECT_EQ(2, line);
    EXPECT_EQ(1, column);
    f.Map(f.end(), &line, &column);
    EXPECT_EQ(2, line);
    EXPECT_EQ(3, column);
    f.Map(f.begin(), &line, &column);
    EXPECT_EQ(1, line);
    EXPECT_EQ(1, column);
    f.Map(f.begin() + 2, &line, nullptr);  // the line feed ends line 1
    EXPECT_EQ(1, line);
    f.Map(f.begin() + 1, nullptr, &column);
    EXPECT_EQ(2, column);
    f.Map(f.begin(), nullptr, nullptr);
    // The second argument decides whether the column is added to the file name and line.
    EXPECT_STREQ((path + "(2)").c_str(), f.FormatLocation(f.begin() + 3, 0));
    EXPECT_STREQ((path + "(2), column 2").c_str(), f.FormatLocation(f.begin() + 4, 1));
    EXPECT_STREQ(path.c_str(), f.GetFileName());

    // A final line feed opens a last, empty line; a leading tab counts to 5.
    std::string p2 = tmp.Write("b.h", "\tx\n");
    // Loading into the same object replaces the earlier file, including what Map uses to find
    // lines.
    ASSERT_EQ(1, f.Load(p2.c_str()));
    f.Map(f.begin() + 1, &line, &column);
    EXPECT_EQ(1, line);
    EXPECT_EQ(5, column);
    f.Map(f.end(), &line, &column);
    EXPECT_EQ(2, line);
    EXPECT_EQ(1, column);

    f.Reset();
    EXPECT_EQ(1, f.IsNull());
    EXPECT_STREQ("", f.GetFileName());
}

TEST(TextFileRange, LoadAcceptsCrLfAndFailsCleanly)
{
    TempDir tmp;
    std::string path = tmp.Write("crlf.txt", "a\r\nb\rc\r\n");
    TTextFileRange f;
    ASSERT_EQ(1, f.Load(path.c_str()));
    // Only a carriage return directly before a line feed is dropped; the lone one between b and c
    // stays in the text and starts no new line.
    EXPECT_EQ(std::string("a\nb\rc\n"), std::string(f.begin(), f.end()));
    int line = 0;
    f.Map(f.begin() + 2, &line, nullptr);
    EXPECT_EQ(2, line);

    std::string empty = tmp.Write("empty.txt", "");
    ASSERT_EQ(1, f.Load(empty.c_str()));
    EXPECT_EQ(0, f.size());
    int column = 0;
    f.Map(f.begin(), &line, &column);
    EXPECT_EQ(1, line);
    EXPECT_EQ(1, column);

    // A failed load also drops what was loaded before, so the range is null and the file name is
    // empty.
    EXPECT_EQ(0, f.Load((tmp.Path() + "/missing.txt").c_str()));
    EXPECT_EQ(1, f.IsNull());
    EXPECT_STREQ("", f.GetFileName());
    EXPECT_EQ(0, f.Load(tmp.Path().c_str()));  // a directory is no text file
}

// ----- comparison with expand(1) on a real source file with tabs

bool IsPlainTextWithTabs(const std::string& bytes)
{
    if (bytes.empty() || bytes.size() > 200000 || bytes.find('\t') == std::string::npos)
        return false;
    // Plain char may be signed, so bytes are read as unsigned to make the test against 0x80 work.
    // Backspaces move expand's column back, and Load drops some carriage returns; either would
    // make the two layouts differ.
    for (unsigned char c : bytes)
        if (c >= 0x80 || c == '\b' || c == '\r' || c == '\0')
            return false;
    return true;
}

// A file that cannot be opened gives an empty string, which IsPlainTextWithTabs rejects, so
// callers need no check of their own.
std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// A header under /usr/include holding tabs and only plain ASCII.
std::string FindHeaderWithTabs()
{
    for (const char* candidate : {"/usr/include/argp.h", "/usr/include/regex.h", "/usr/include/glob.h"})
        if (IsPlainTextWithTabs(ReadAll(candidate)))
            return candidate;
    // The directory is scanned only when none of the fixed candidates fits.
    DIR* d = ::opendir("/usr/include");
    if (!d)
        return "";
    std::string found;
    while (dirent* e = ::readdir(d)) {
        std::string name = e->d_name;
        if (name.size() > 2 && name.compare(name.size() - 2, 2, ".h") == 0 &&
            IsPlainTextWithTabs(ReadAll("/usr/include/" + name))) {
            found = "/usr/include/" + name;
            break;
        }
    }
    ::closedir(d);
    // Stays empty when nothing fits; the caller then skips its test.
    return found;
}

// Runs `expand -t 4 path` without a shell and returns its output.
bool RunExpand(const std::string& path, std::string& output)
{
    int fds[2];
    if (::pipe(fds) != 0)
        return false;
    pid_t pid = ::fork();
    // The child sends its standard output into the pipe. execlp returns only on failure, and _exit
    // then leaves without flushing stream buffers inherited from the test process.
    if (pid == 0) {
        ::dup2(fds[1], 1);
        ::close(fds[0]);
        ::close(fds[1]);
        ::execlp("expand", "expand", "-t", "4", path.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(fds[1]);
    char buf[8192];
    ssize_t n;
    // Reading ends only once every write end is closed, which is why the parent closed its own
    // first. Draining the pipe before waiting keeps a child with much output from blocking on a
    // full pipe.
    while ((n = ::read(fds[0], buf, sizeof buf)) > 0)
        output.append(buf, static_cast<size_t>(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(TextFileRange, ColumnsMatchExpandOnARealHeader)
{
    std::string path = FindHeaderWithTabs();
    if (path.empty())
        GTEST_SKIP() << "no header with tabs under /usr/include";
    std::string expanded;
    if (!RunExpand(path, expanded))
        GTEST_SKIP() << "expand(1) is not available";
    std::vector<std::string> expandedLines = TextLines(expanded);

    TTextFileRange f;
    ASSERT_EQ(1, f.Load(path.c_str()));
    std::vector<std::string> lines = TextLines(std::string(f.begin(), f.end()));
    // expand leaves line feeds alone, so the line counts must agree; the loop below indexes both
    // lists with the same number.
    ASSERT_EQ(lines.size(), expandedLines.size()) << path;

    const char* p = f.begin();
    int tabsSeen = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& original = lines[i];
        const std::string& laidOut = expandedLines[i];
        // The extra pass at k == size stands for the line feed, so p moves over it to the next
        // line. For a line of a tab and x, x is at column 5 and matches laidOut[4]; the line end
        // is at column 6.
        for (size_t k = 0; k <= original.size(); ++k, ++p) {
            int line = 0, column = 0;
            f.Map(p, &line, &column);
            ASSERT_EQ(static_cast<int>(i) + 1, line) << path << " offset " << (p - f.begin());
            if (k == original.size()) {
                // The line end sits right after the laid-out line.
                ASSERT_EQ(laidOut.size() + 1, static_cast<size_t>(column)) << path << ":" << line;
            } else if (original[k] == '\t') {
                ++tabsSeen;
            } else {
                ASSERT_LT(static_cast<size_t>(column - 1), laidOut.size()) << path << ":" << line;
                ASSERT_EQ(original[k], laidOut[column - 1]) << path << ":" << line << " col " << column;
            }
        }
    }
    // Without a tab the comparison would hold trivially, so at least one must have been passed.
    EXPECT_GT(tabsSeen, 0);
}

}  // namespace
