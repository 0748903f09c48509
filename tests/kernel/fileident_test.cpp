/*
 * Checks how a source file's first line is read as an identification: a kind, a class id, a class
 * name and a time stamp in hex. TFileIdentInfo takes the line from a file or from text in memory,
 * and keeps the stamp's offset so that it can be rewritten in place. IsModified compares the stamp
 * with the file's time, and UpdateTimestamp writes a new stamp after reading the line again. The
 * tests therefore set file times explicitly and compare whole file contents, above all where an
 * update must refuse.
 */
#include "kernel/fileident.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "support/platform/scratch.h"

namespace fs = std::filesystem;

namespace {

class FileIdentTest : public ::testing::Test {
protected:
    // With an empty dir, dir / name would be a relative path and the tests would write into the
    // current directory.
    void SetUp() override { ASSERT_FALSE(dir.empty()); }

    std::string Write(const std::string& name, const std::string& text)
    {
        std::string path = (dir / name).string();
        // Binary mode keeps \r and \n as given, which the offsets depend on. The temporary stream
        // closes at the end of the statement, so the file is complete when its path is returned.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    static std::string Read(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    static void SetTime(const std::string& path, LONG32 t)
    {
        TPathname p(path.c_str());
        // ModTime with an argument sets the file's time; without one it reads it.
        ASSERT_TRUE(p.ModTime(t));
    }

    TScratchDir scratch{"fileident"};
    // Copied from scratch, which must therefore be declared first.
    const fs::path dir = scratch.Path();
};

// The stamp 0001e240 begins at offset 34 of this line; the update test replaces eight characters
// there.
const char kExample[] = "//:Header:42, \"Geometry::TPoint\", 0001e240\nclass TPoint;\n";

// Expected fields for one first line. Types 3, 4 and 5 are a valid Header, Source and Fracture
// line; 2 is a line that begins like one but is malformed; 1 is no identification line.
struct LineCase {
    const char* line;
    int type;
    ULONG32 classId;
    const char* className;
    LONG32 stamp;
    LONG32 offset;
};

TEST_F(FileIdentTest, ReadsEveryKindOfLine)
{
    // The prefix must stand at the very start in exact case, else the type is 1. A broken line
    // keeps what was read before the fault: with the stamp 0000000g, id 42 and name X remain. A
    // stamp is exactly eight hex digits, so 1234567 is refused and "00000010rest" gives 16.
    // ffffffff is -1 because the stamp is signed. A line may also end after the name; it is valid,
    // with stamp and offset 0.
    const LineCase cases[] = {
        {"//:Header:42, \"Geometry::TPoint\", 0001e240", 3, 42, "Geometry::TPoint", 0x1e240, 34},
        {"/*:Header:42, \"Geometry::TPoint\", 0001e240 */", 3, 42, "Geometry::TPoint", 0x1e240, 34},
        {"//:Source:7, \"A\", 00ABCdef", 4, 7, "A", 0xabcdef, 18},
        {"//:Fracture:0x10, 'B', ffffffff\r", 5, 16, "B", -1, 23},
        {"//:Source:7, A", 4, 7, "A", 0, 0},
        {"//:Source:7, A\r", 4, 7, "A", 0, 0},
        {"//:Header:  9,Name,   00000010rest", 3, 9, "Name", 16, 22},
        {"// :Header:42, \"X\", 00000001", 1, 0, "", 0, 0},
        {"//:Header :42, \"X\", 00000001", 1, 0, "", 0, 0},
        {"//:header:42, \"X\", 00000001", 1, 0, "", 0, 0},
        {" //:Header:42, \"X\", 00000001", 1, 0, "", 0, 0},
        {"#include <stdio.h>", 1, 0, "", 0, 0},
        {"", 1, 0, "", 0, 0},
        {"//:Header:42 , \"X\", 00000001", 2, 42, "", 0, 0},
        {"//:Header:-1, \"X\", 00000001", 2, 0, "", 0, 0},
        {"//:Header:4294967296, \"X\", 00000001", 2, 0, "", 0, 0},
        {"//:Header:42, \"X\", 0000000g", 2, 42, "X", 0, 0},
        {"//:Header:42, \"X\", 1234567", 2, 42, "X", 0, 0},
        {"//:Header:42, \"X, 00000001", 2, 42, "", 0, 0},
        {"//:Header:42", 2, 42, "", 0, 0},
    };
    // Read from the file, and from its text read already: the same fields.
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.line);
        const std::string text = std::string(c.line) + "\nsecond line\n";
        std::string path = Write("f.h", text);
        TFileIdentInfo opened;
        // Open answers 1 for unidentified lines too: it reports that the file was read, not what
        // was found.
        EXPECT_EQ(opened.Open(path.c_str()), 1);
        EXPECT_EQ(opened.Status(), ESP_NO_ERROR);
        TFileIdentInfo fromText;
        fromText.Read(path.c_str(), text.data(), text.size());
        for (TFileIdentInfo* info : {&opened, &fromText}) {
            EXPECT_EQ(info->GetType(), c.type);
            EXPECT_EQ(info->IsInfoValid(), c.type >= 3 ? 1 : 0);
            EXPECT_EQ(info->GetClassId(), c.classId);
            EXPECT_STREQ(info->GetClassNameA(), c.className);
            EXPECT_EQ(info->GetTimestamp(), c.stamp);
            EXPECT_EQ(info->GetTimestampOffset(), c.offset);
            EXPECT_STREQ(info->GetPath(), path.c_str());
        }
    }
    TFileIdentInfo empty;
    // No text at all is accepted and counts as not identified.
    empty.Read("e.h", nullptr, 0);
    EXPECT_EQ(empty.GetType(), TFileIdentInfo::kNotIdentified);
}

TEST_F(FileIdentTest, ClassNameLimitIs63Characters)
{
    // 63 characters fit and 64 make the line malformed, whether quoted or bare; the name is not
    // cut to fit.
    std::string name63(63, 'N');
    std::string name64(64, 'N');
    TFileIdentInfo info(Write("a.h", "//:Header:1, \"" + name63 + "\", 00000002\n").c_str());
    EXPECT_EQ(info.GetType(), 3);
    EXPECT_STREQ(info.GetClassNameA(), name63.c_str());
    info.Open(Write("b.h", "//:Header:1, \"" + name64 + "\", 00000002\n").c_str());
    EXPECT_EQ(info.GetType(), 2);
    info.Open(Write("c.h", "//:Header:1, " + name64 + ", 00000002\n").c_str());
    EXPECT_EQ(info.GetType(), 2);
}

TEST_F(FileIdentTest, WrittenLinesReadBack)
{
    struct {
        const char* kind;
        int type;
        int block;
        int column;
        int tabs;
    } cases[] = {
        {"Header", 3, 0, 0, 0},
        {"Source", 4, 0, 0, 0},
        {"Fracture", 5, 0, 0, 0},
        {"Header", 3, 1, 60, 0},
        {"Source", 4, 1, 60, 1},
        {"Fracture", 5, 1, 10, 0},
    };
    for (const auto& c : cases) {
        // The id 4000000000 does not fit a signed 32-bit number, so writing and reading must both
        // treat it as unsigned.
        String line = SceFormatIdentLine(c.kind, 4000000000u, "Outer::Inner", 0x5f5e1000, c.block, c.column, c.tabs, 4);
        SCOPED_TRACE(line.C_Str());
        std::string text(line.C_Str());
        if (c.block) {
            // Fatal, because the character before the closing mark is looked up next.
            ASSERT_EQ(text.substr(text.size() - 2), "*/");
            EXPECT_EQ(text.compare(0, 3, "/*:"), 0);
            // At least one blank or tab stands before the closing "*/".
            char gap = text[text.size() - 3];
            EXPECT_TRUE(gap == ' ' || gap == '\t');
            if (!c.tabs && c.column > 50) {
                EXPECT_EQ(text.size(), static_cast<std::size_t>(c.column) + 2);
            }
            EXPECT_EQ(text.find('\t') != std::string::npos, c.tabs != 0);
        } else {
            EXPECT_EQ(text, std::string("//:") + c.kind + ":4000000000, \"Outer::Inner\", 5f5e1000");
        }
        TFileIdentInfo info(Write("w.cpp", text + "\nint x;\n").c_str());
        EXPECT_EQ(info.GetType(), c.type);
        EXPECT_EQ(info.GetClassId(), 4000000000u);
        EXPECT_STREQ(info.GetClassNameA(), "Outer::Inner");
        EXPECT_EQ(info.GetTimestamp(), 0x5f5e1000);
    }
}

TEST_F(FileIdentTest, MissingFileKeepsThePreviousRecord)
{
    TFileIdentInfo info(Write("ok.h", kExample).c_str());
    ASSERT_EQ(info.GetType(), 3);
    // The failed Open keeps the type and id of ok.h, but the stamp becomes 0, so the object no
    // longer offers a time for the earlier file.
    EXPECT_EQ(info.Open((dir / "missing.h").c_str()), 0);
    EXPECT_EQ(info.Status(), ESP_CANT_OPEN_FILE);
    EXPECT_STREQ(info.DiagMsg(), (dir / "missing.h").c_str());
    EXPECT_EQ(info.GetType(), 3);
    EXPECT_EQ(info.GetClassId(), 42u);
    EXPECT_EQ(info.GetTimestamp(), 0);

    TFileIdentInfo empty;
    // 0 means nothing has been read yet, as distinct from 1 for a file that was read and not
    // identified.
    EXPECT_EQ(empty.GetType(), 0);
    EXPECT_EQ(empty.Open(Write("empty.h", "").c_str()), 1);
    EXPECT_EQ(empty.GetType(), 1);
    // A directory reads as a file without an identification line.
    EXPECT_EQ(empty.Open(dir.c_str()), 1);
    EXPECT_EQ(empty.GetType(), 1);
}

TEST_F(FileIdentTest, IsModifiedAllowsTwoSeconds)
{
    std::string path = Write("m.h", kExample);
    // The file may be up to two seconds newer than its stamp: 2 still counts as unmodified, 3 does
    // not.
    const struct {
        LONG32 after;
        int modified;
    } cases[] = {{0, 0}, {1, 0}, {2, 0}, {3, 1}, {100, 1}};
    for (const auto& c : cases) {
        SetTime(path, 0x1e240 + c.after);
        TFileIdentInfo info(path.c_str());
        EXPECT_EQ(info.IsModified(), c.modified) << c.after;
    }
    // No stamp counts as modified; a file whose time cannot be read too,
    // without leaving a status.
    TFileIdentInfo noStamp(Write("n.h", "//:Source:7, A\n").c_str());
    EXPECT_EQ(noStamp.IsModified(), 1);
    // Read while the file still exists, so the record has a stamp and only the later look at the
    // file's time fails.
    TFileIdentInfo gone(path.c_str());
    fs::remove(path);
    EXPECT_EQ(gone.IsModified(), 1);
    EXPECT_EQ(gone.Status(), ESP_NO_ERROR);
}

TEST_F(FileIdentTest, UpdateTimestampRestampsLineAndFileTime)
{
    std::string path = Write("u.h", kExample);
    SetTime(path, 0x1e240 + 100);
    TFileIdentInfo info(path.c_str());
    ASSERT_EQ(info.IsModified(), 1);
    ASSERT_EQ(info.UpdateTimestamp(), 1);

    std::string expected = kExample;
    // The new stamp is the file's time plus 2: 100 + 2 = 102, which is 0x66, and 0x1e240 + 0x66 =
    // 0x1e2a6.
    expected.replace(34, 8, "0001e2a6");  // 0x1e240 + 102
    EXPECT_EQ(Read(path), expected);
    TPathname p(path.c_str());
    // The file's own time is set to the same value, so writing the stamp does not itself make the
    // file look modified.
    EXPECT_EQ(p.ModTime(), 0x1e240 + 102);

    TFileIdentInfo again(path.c_str());
    EXPECT_EQ(again.GetTimestamp(), 0x1e240 + 102);
    EXPECT_EQ(again.IsModified(), 0);
    SetTime(path, 0x1e240 + 102);
    // Updating an unmodified file succeeds and changes nothing; another restamp would have moved
    // the stamp to + 104.
    EXPECT_EQ(again.UpdateTimestamp(), 1);
    EXPECT_EQ(Read(path), expected);
}

TEST_F(FileIdentTest, UpdateTimestampWithoutStampFails)
{
    std::string text = "//:Source:7, A\nint a;\n";
    std::string path = Write("s.cpp", text);
    TFileIdentInfo info(path.c_str());
    ASSERT_EQ(info.GetType(), 4);
    // The line is valid but has no stamp to replace, so the update fails and the file keeps its
    // text.
    EXPECT_EQ(info.UpdateTimestamp(), 0);
    EXPECT_EQ(info.Status(), ESP_GENERAL_FAILURE);
    EXPECT_EQ(Read(path), text);
}

// The line is read again before the stamp is written: a file rewritten since
// it was read is never overwritten.
TEST_F(FileIdentTest, UpdateTimestampNeverOverwritesChangedText)
{
    // Texts that take the file's place after its line was read. In the one with an extra blank the
    // stamp begins at 35, so writing at the remembered offset 34 would damage the line.
    const char* rewrites[] = {
        "//:Header:42, \"Geometry::TPoinX\", 0001e240\nclass TPoint;\n",   // another class
        "//:Header:43, \"Geometry::TPoint\", 0001e240\nclass TPoint;\n",   // another id
        "//:Header:42, \"Geometry::TPoint\", 0001e242\nclass TPoint;\n",   // regenerated
        "//:Header:42,  \"Geometry::TPoint\", 0001e240\nclass TPoint;\n",  // stamp moved
        "// user text replaced the line, 12345678 abcdef\nclass TPoint;\n",
        "/*:Source:42, \"Geometry::TPoint\", 0001e240 */\n",  // another kind
        "",
    };
    for (const char* rewrite : rewrites) {
        SCOPED_TRACE(rewrite);
        std::string path = Write("r.h", kExample);
        SetTime(path, 0x1e240 + 100);
        TFileIdentInfo info(path.c_str());
        ASSERT_EQ(info.GetType(), 3);
        // info still holds the record of kExample, now out of date.
        Write("r.h", rewrite);
        SetTime(path, 0x1e240 + 200);
        EXPECT_EQ(info.UpdateTimestamp(), 0);
        EXPECT_EQ(info.Status(), ESP_GENERAL_FAILURE);
        // The whole text is compared, so even a partial write would show.
        EXPECT_EQ(Read(path), rewrite);
    }
    // A change below the line is the user's edit that the stamp is for.
    std::string path = Write("r.h", kExample);
    TFileIdentInfo info(path.c_str());
    Write("r.h", std::string(kExample) + "int added;\n");
    SetTime(path, 0x1e240 + 50);
    EXPECT_EQ(info.UpdateTimestamp(), 1);
    // The file's time was + 50, so the stamp becomes + 52; the added line does not stop the update
    // because the first line is unchanged.
    EXPECT_EQ(TFileIdentInfo(path.c_str()).GetTimestamp(), 0x1e240 + 52);
}

// Files that the suite did not write are never taken for generated files.
TEST_F(FileIdentTest, ForeignSourceTreeHasNoIdentifiedFiles)
{
    const fs::path root = "/usr/include";
    if (!fs::is_directory(root))
        GTEST_SKIP() << "no /usr/include";
    int files = 0;
    TFileIdentInfo info;
    // With an error code the directory walk reports trouble through ec instead of throwing.
    std::error_code ec;
    for (fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, ec), end; it != end;
         it.increment(ec)) {
        if (ec)
            break;
        // Kept apart from ec, which belongs to the walk. An entry whose kind cannot be read, such
        // as a dangling link, answers false and goes on to Open.
        std::error_code sec;
        if (it->is_directory(sec))
            continue;
        ++files;
        int result = info.Open(it->path().c_str());
        if (result == 0) {
            EXPECT_EQ(info.Status(), ESP_CANT_OPEN_FILE);
            // info is reused for the next file, so this failure is cleared first.
            info.ClearError();
            continue;
        }
        EXPECT_FALSE(info.IsInfoValid()) << it->path();
        EXPECT_TRUE(info.GetType() == 1 || info.GetType() == 2) << it->path();
    }
    // Guards against passing without having looked at a real number of files.
    EXPECT_GT(files, 100);
}

}  // namespace
