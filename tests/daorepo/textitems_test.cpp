// Text items: chunk sizes and counts, chunk loading, line reading across
// chunks, appending, and texts that cannot be read.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/daorepo/repo_fixture.h"

namespace {

class TextItemsTest : public TRepoFixture {
protected:
    void SetUp() override
    {
        TRepoFixture::SetUp();
        AddClass(1, "Texts");
    }

    // Positions the text row and opens it with the chunk size.
    void Open(ULONG32 iid, LONG32 chunkSize = 0)
    {
        ASSERT_TRUE(db->GetTextTable()->Seek(1, iid));
        ASSERT_TRUE(db->GetTextTable()->GetRecord());
        ASSERT_TRUE(db->TxtOpen(chunkSize)) << db->Status();
    }

    // Every line and its answer until the first 0.
    std::vector<std::pair<std::string, int>> ReadLines(unsigned size)
    {
        std::vector<std::pair<std::string, int>> lines;
        std::vector<char> buffer(size);
        for (int i = 0; i < 1000; ++i) {
            int ok = db->TxtGetLine(buffer.data(), size);
            lines.emplace_back(buffer.data(), ok);
            if (!ok)
                break;
        }
        return lines;
    }
};

TEST_F(TextItemsTest, ChunkSizesAreClampedAndChunksCounted)
{
    AddText(1, 1, std::string(8192, 'x'));
    AddText(1, 2, std::string(8193, 'x'));
    AddText(1, 3, "");
    struct {
        ULONG32 iid;
        LONG32 asked, size, count;
    } cases[] = {
        {1, 0, 8192, 1},
        {2, 0, 8192, 2},
        {3, 0, 8192, 0},
        {2, 100, 1024, 9},
        {2, -5, 1024, 9},
        {2, 70000, 65535, 1},
    };
    for (const auto& c : cases) {
        Open(c.iid, c.asked);
        EXPECT_EQ(db->TxtGetChunkSize(), c.size) << c.iid << " " << c.asked;
        EXPECT_EQ(db->TxtGetChunkCount(), c.count) << c.iid << " " << c.asked;
        EXPECT_TRUE(db->TxtClose());
    }
    EXPECT_EQ(db->TxtGetChunkCount(), 0);
    EXPECT_EQ(db->TxtGetChunkPtr(), nullptr);
}

TEST_F(TextItemsTest, ChunksAreByteRangesThatJoinToTheText)
{
    // 1025 bytes of two- and three-byte characters: chunk boundaries fall
    // inside characters, and the bytes on either side stay where they were.
    std::string text;
    while (text.size() < 3000)
        text += "\xC3\xA4\xE2\x82\xAC";
    AddText(1, 1, text);
    Open(1, 1024);
    ASSERT_EQ(db->TxtGetChunkCount(), 3);
    EXPECT_EQ(db->TxtGetChunkPtr(), nullptr);
    std::string joined;
    for (LONG32 i = 0; i < 3; ++i) {
        ASSERT_TRUE(db->TxtLoadChunk(i));
        std::string chunk = db->TxtGetChunkPtr();
        EXPECT_EQ(chunk, text.substr(static_cast<std::size_t>(i) * 1024, 1024));
        joined += chunk;
    }
    EXPECT_EQ(joined, text);
    EXPECT_TRUE(db->GetTextTable()->IsLocked());

    EXPECT_FALSE(db->TxtLoadChunk(-1));
    EXPECT_EQ(db->Status(), ESP_INVALID_CHUNK);
    EXPECT_FALSE(db->TxtLoadChunk(3));
    EXPECT_EQ(db->Status(), ESP_INVALID_CHUNK);
    // The former chunk stays current.
    EXPECT_EQ(std::string(db->TxtGetChunkPtr()), text.substr(2048));
    EXPECT_TRUE(db->TxtClose());
    EXPECT_FALSE(db->GetTextTable()->IsLocked());

    char line[8];
    EXPECT_FALSE(db->TxtGetLine(line, sizeof line));
    EXPECT_EQ(db->Status(), ESP_TEXT_NOT_OPEN);
    EXPECT_FALSE(db->TxtLoadChunk(0));
    EXPECT_EQ(db->Status(), ESP_TEXT_NOT_OPEN);
}

TEST_F(TextItemsTest, LinesAreReadAcrossChunksAndInPieces)
{
    using Lines = std::vector<std::pair<std::string, int>>;
    AddText(1, 1, "a\r\nb");
    Open(1);
    EXPECT_EQ(ReadLines(80), (Lines{{"a\r", 1}, {"b", 0}}));
    EXPECT_EQ(db->Status(), ESP_END_OF_TEXT);

    AddText(1, 2, std::string(20, 'x') + "\n");
    Open(2);
    EXPECT_EQ(ReadLines(8), (Lines{{"xxxxxxx", 1}, {"xxxxxxx", 1}, {"xxxxxx", 1}, {"", 0}}));

    AddText(1, 3, "");
    Open(3);
    EXPECT_EQ(ReadLines(80), (Lines{{"", 0}}));
    EXPECT_EQ(db->Status(), ESP_END_OF_TEXT);

    // A line of multi-byte characters across the 1024-byte boundary comes
    // back whole.
    std::string first(1020, 'a');
    std::string second = "\xC3\xA4\xC3\xA4\xE2\x82\xAC end";
    AddText(1, 4, first + "\n" + second + "\nlast\n");
    Open(4, 1024);
    EXPECT_EQ(ReadLines(4096), (Lines{{first, 1}, {second, 1}, {"last", 1}, {"", 0}}));

    // A zero byte inside a text ends no chunk: the lines after it still come.
    AddText(1, 5, "");
    {
        CdbDBEngine engine;
        CdbDatabase raw = engine.GetWorkspace(0).OpenDatabase(File().c_str());
        CdbRecordset rs = raw.OpenRecordset("Text");
        rs.Seek("=", 2, 1, 5);
        rs.Edit();
        rs.GetField(TZorvaneDaoTextTable::MemoFieldIndex).AppendChunk(std::string("o\0e\ntwo\n", 8));
        rs.Update();
    }
    Open(5);
    Lines lines = ReadLines(80);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1], (std::pair<std::string, int>{"two", 1}));
}

TEST_F(TextItemsTest, AppendingReplacesTheTextOnceAndIsRefusedWhileReading)
{
    AddText(1, 1, "old text\n", 2);
    TZorvaneDatabaseTable* t = db->GetTextTable();
    ASSERT_TRUE(t->Seek(1, 1) && t->GetRecord());
    EXPECT_EQ(db->GetTextRecord()->dwFlags, 2u);
    ASSERT_TRUE(db->TxtAppendChunk("new "));
    EXPECT_TRUE(t->IsLocked());
    ASSERT_TRUE(db->TxtAppendChunk("text\n"));
    db->GetTextRecord()->dwFlags = 0;
    ASSERT_TRUE(t->UpdateRecord());
    EXPECT_FALSE(t->IsLocked());

    Open(1);
    EXPECT_EQ(db->GetTextRecord()->dwFlags, 0u);
    EXPECT_EQ(ReadLines(80), (std::vector<std::pair<std::string, int>>{{"new text", 1}, {"", 0}}));
    db->GetTextTable()->ClearError();
    db->ClearError();
    EXPECT_FALSE(db->TxtAppendChunk("more"));
    EXPECT_EQ(db->Status(), ESP_TEXT_STILL_OPEN);
    EXPECT_TRUE(db->TxtClose());
    Open(1);
    EXPECT_EQ(ReadLines(80).front().first, "new text");
    EXPECT_TRUE(db->TxtClose());
}

TEST_F(TextItemsTest, ATextThatCannotBeReadIsAFailureNotAnEmptyText)
{
    AddText(1, 1, "a text\n");
    TZorvaneDatabaseTable* t = db->GetTextTable();
    // No current row: the seek found nothing.
    EXPECT_FALSE(t->Seek(1, 9));
    t->ClearError();
    EXPECT_FALSE(db->TxtOpen(0));
    EXPECT_EQ(db->Status(), ESP_DATABASE_ERROR);
    EXPECT_NE(std::string(db->DiagMsg()).find("[DBERR=3021]"), std::string::npos) << db->DiagMsg();
    EXPECT_EQ(db->TxtGetChunkCount(), 0);

    // The row deleted by another handle after it was read.
    ASSERT_TRUE(t->Seek(1, 1) && t->GetRecord());
    {
        TZorvaneDaoDatabase other(&sys.System());
        ASSERT_TRUE(other.AttachToAlias(alias) && other.Open(0, 0, nullptr));
        ASSERT_TRUE(other.GetTextTable()->Seek(1, 1));
        ASSERT_TRUE(other.GetTextTable()->DeleteRecord());
    }
    EXPECT_FALSE(db->TxtOpen(0));
    EXPECT_EQ(db->Status(), ESP_DATABASE_ERROR);
    EXPECT_NE(std::string(db->DiagMsg()).find("[DBERR=3167]"), std::string::npos) << db->DiagMsg();

    // Deleted while it is being read: the chunk read before stays, the next
    // one fails, and closing ends the row's locked mark all the same.
    AddText(1, 2, std::string(3000, 'y'));
    Open(2, 1024);
    ASSERT_TRUE(db->TxtLoadChunk(0));
    {
        TZorvaneDaoDatabase other(&sys.System());
        ASSERT_TRUE(other.AttachToAlias(alias) && other.Open(0, 0, nullptr));
        ASSERT_TRUE(other.GetTextTable()->Seek(1, 2));
        ASSERT_TRUE(other.GetTextTable()->DeleteRecord());
    }
    EXPECT_EQ(std::string(db->TxtGetChunkPtr()), std::string(1024, 'y'));
    EXPECT_FALSE(db->TxtLoadChunk(1));
    EXPECT_EQ(db->Status(), ESP_DATABASE_ERROR);
    EXPECT_TRUE(db->TxtClose());
    EXPECT_FALSE(t->IsLocked());
}

}  // namespace
