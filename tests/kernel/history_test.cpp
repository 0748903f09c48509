/*
 * Checks THistoryCache, which hands out text lists by name, loads them from an INI file and writes
 * changes back, and TAppWindowInfo, which turns a window's placement into one line of text and
 * back. The cache tests change a list through the pointer GetHistory returns, then read the file
 * through a separate TIniFile to see what was really stored. Tests that depend on time give the
 * cache a clock that reads `now`, so idle runs happen at chosen seconds. The placement tests cover
 * Format and Parse first, then Save and Load through a file.
 */
#include "kernel/history.h"

#include <string>

#include <gtest/gtest.h>

#include "support/platform/scratch.h"

namespace {

// An INI file in a private temporary folder, removed afterwards.
class TempIni {
public:
    // Declared before path, whose initializer uses it; members are built in this order.
    TScratchDir dir{"zrvn-history"};
    std::string path = dir.At("user.ini");
};

// The stored list `name`, read by a fresh INI object.
std::string Stored(const std::string& path, const char* name)
{
    // Unsaved changes in a cache cannot show up here, only what is in the file. Entries are joined
    // in stored order, for example two,one.
    TIniFile ini(path.c_str());
    TArgv list;
    ini.GetHistory(name, list);
    std::string text;
    for (int i = 0; i < list.Argc(); ++i)
        text += std::string(i ? "," : "") + list[i];
    return text;
}

class HistoryCacheTest : public ::testing::Test {
protected:
    // temp is declared before ini, so the path exists when this runs, and the folder is removed
    // only after ini is gone.
    HistoryCacheTest() : ini(temp.path.c_str()) {}
    void SetUp() override { ASSERT_FALSE(temp.dir.Path().empty()); }

    TempIni temp;
    TIniFile ini;
    // The time in seconds for tests that set a clock; raising it takes the place of waiting.
    LONG32 now = 100;
};

TEST_F(HistoryCacheTest, SameNameSameListAndCaseMatters)
{
    THistoryCache cache(&ini);
    TArgv* find = cache.GetHistory("Find");
    EXPECT_EQ(cache.GetHistory("Find"), find);
    EXPECT_NE(cache.GetHistory("find"), find);
}

TEST_F(HistoryCacheTest, ReadsStoredListNewestFirstAndKeepsItsDepth)
{
    TArgv stored;
    // This plain list keeps the order of adding, so c is stored first and counts as the newest.
    for (const char* text : {"c", "b", "a"})
        stored.Add(text);
    ASSERT_TRUE(ini.WriteHistory("Find", stored));

    THistoryCache cache(&ini);
    // Zero and negative depths are refused and leave the default of 15.
    cache.SetMaxHistoryDepth(0);
    EXPECT_EQ(cache.GetMaxHistoryDepth(), 15);
    cache.SetMaxHistoryDepth(-4);
    EXPECT_EQ(cache.GetMaxHistoryDepth(), 15);
    cache.SetMaxHistoryDepth(8);

    TArgv* list = cache.GetHistory("Find");
    ASSERT_EQ(list->Argc(), 3);
    EXPECT_STREQ((*list)[0], "c");
    EXPECT_STREQ((*list)[2], "a");
    EXPECT_FALSE(list->IsDirty());  // reading is no change
    // Three stored and six new entries make nine, one more than the depth, so a, the oldest, falls
    // out.
    for (const char* text : {"d", "e", "f", "g", "h", "i"})
        list->Add(text);
    EXPECT_EQ(list->Argc(), 8);  // at most the depth, newest first, oldest dropped
    EXPECT_STREQ((*list)[0], "i");
    EXPECT_STREQ((*list)[7], "b");

    // A new depth applies only to lists loaded afterwards.
    cache.SetMaxHistoryDepth(10);
    list->Add("j");
    EXPECT_EQ(list->Argc(), 8);
    TArgv* other = cache.GetHistory("Other");
    // Loaded after the change, this list keeps 10 of the 12 entries, while the older one above
    // stays at 8.
    for (int i = 0; i < 12; ++i)
        other->Add(std::to_string(i).c_str());
    EXPECT_EQ(other->Argc(), 10);
}

// A settings file that names one text twice: using the later one put one
// pointer into two slots, and saving or dropping the list freed it twice.
TEST_F(HistoryCacheTest, StoredDuplicateUsedAgainIsKeptOnce)
{
    // Written key by key to get the repeated text into the file: 0=b, 1=a, 2=a.
    for (const char* key : {"0", "1", "2"})
        ASSERT_TRUE(ini.WriteString("@Find", key, key[0] == '0' ? "b" : "a"));
    {
        THistoryCache cache(&ini);
        TArgv* list = cache.GetHistory("Find");
        ASSERT_EQ(list->Argc(), 3);
        char* third = (*list)[2];
        // Adds the list's own pointer, and with 0 that very pointer ends up in front. The other a
        // goes, so b,a,a becomes a,b.
        EXPECT_EQ(list->Add(third, 0), 1);
        EXPECT_EQ((*list)[0], third);
        EXPECT_EQ(list->Argc(), 2);
        EXPECT_EQ(cache.SaveChanges(), 1);
    }
    // Read after the cache is gone, so the list has been both saved and destroyed by now.
    EXPECT_EQ(Stored(temp.path, "Find"), "a,b");
}

TEST_F(HistoryCacheTest, IdleSavesAtMostOncePerPeriodUnderTheClock)
{
    THistoryCache cache(&ini);
    // The lambda reads `now` at each call, so a later assignment takes effect at once.
    cache.SetClock([this] { return now; });
    cache.GetHistory("Find")->Add("one");

    cache.OnIdleTime();  // the first call always runs
    EXPECT_EQ(Stored(temp.path, "Find"), "one");

    cache.GetHistory("Find")->Add("two");
    now = 102;  // 2 seconds after the last run: nothing
    cache.OnIdleTime();
    EXPECT_EQ(Stored(temp.path, "Find"), "one");
    // Three seconds after the run at 100 the default period is over, so this run saves.
    now = 103;
    cache.OnIdleTime();
    EXPECT_EQ(Stored(temp.path, "Find"), "two,one");

    cache.GetHistory("Find")->Add("three");
    cache.SetIdleTimePeriod(0);  // idle work off
    now = 1000;
    cache.OnIdleTime();
    EXPECT_EQ(Stored(temp.path, "Find"), "two,one");

    cache.SetIdleTimePeriod(2);
    // Now the period is long past and idle work is on, yet the change to the list stays out of the
    // file.
    cache.SetAutoSave(0);
    now = 2000;
    cache.OnIdleTime();
    EXPECT_EQ(Stored(temp.path, "Find"), "two,one");
}

TEST_F(HistoryCacheTest, UnusedListsLeaveOnePerRunSmallerNameFirst)
{
    THistoryCache cache(&ini);
    cache.SetClock([this] { return now; });
    cache.SetAutoSave(0);  // so a dropped list shows by its lost change
    cache.SetAutoDeleteTimeout(10);
    EXPECT_EQ(cache.GetAutoDeleteTimeout(), 10);
    // b is added before a, so the later drop shows that the smaller name goes first, not the older
    // list.
    cache.GetHistory("b")->Add("B");
    cache.GetHistory("a")->Add("A");
    now = 105;
    cache.GetHistory("c")->Add("C");

    now = 111;  // a and b unused for 11 seconds; only a goes
    cache.OnIdleTime();
    // Asking for the list counts as a use, so b's unused time starts again at 111.
    EXPECT_EQ(cache.GetHistory("b")->Argc(), 1);
    // Far enough from the run at 111 for idle work to run again. By now b is unused for 3 seconds
    // and c for 9, both under the timeout of 10.
    now = 114;
    cache.OnIdleTime();  // b was used at 111: stays; c used at 105: not yet
    EXPECT_EQ(cache.GetHistory("c")->Argc(), 1);
    EXPECT_EQ(cache.GetHistory("a")->Argc(), 0);  // dropped unsaved, read anew

    // Timeout 0 keeps every list.
    cache.SetAutoDeleteTimeout(0);
    now = 100000;
    cache.OnIdleTime();
    EXPECT_EQ(cache.GetHistory("b")->Argc(), 1);
}

TEST_F(HistoryCacheTest, FlushWritesOnlyWhenAsked)
{
    {
        THistoryCache cache(&ini);
        cache.GetHistory("Find")->Add("kept");
        // With 1 the change is saved, and the next GetHistory reads the list from the file again.
        EXPECT_EQ(cache.Flush(1), 1);
        cache.GetHistory("Find")->Add("lost");
        // With 0 the change is thrown away, and the result is still 1 because nothing failed.
        EXPECT_EQ(cache.Flush(0), 1);
        EXPECT_EQ(Stored(temp.path, "Find"), "kept");
        // Only "kept" is left, read anew from the file.
        EXPECT_EQ(cache.GetHistory("Find")->Argc(), 1);
        cache.GetHistory("Find")->Add("saved by the destructor");
    }
    EXPECT_EQ(Stored(temp.path, "Find"), "saved by the destructor,kept");
    {
        THistoryCache cache(&ini);
        // With auto-save off the destructor drops the change too.
        cache.SetAutoSave(0);
        cache.GetHistory("Find")->Add("not saved");
    }
    EXPECT_EQ(Stored(temp.path, "Find"), "saved by the destructor,kept");
}

TEST_F(HistoryCacheTest, WriteFailureIsTakenOver)
{
    // The folder does not exist, so writes to this file fail.
    TIniFile broken(temp.dir.At("missing/folder/user.ini").c_str());
    THistoryCache cache(&broken);
    cache.GetHistory("Find")->Add("x");
    cache.GetHistory("Replace")->Add("y");
    EXPECT_EQ(cache.SaveChanges(), 0);
    // The error has moved: the cache now reports it, and the INI object is clear again, as the
    // next line checks.
    EXPECT_EQ(cache.Status(), ESP_WRITE_ERROR);
    EXPECT_FALSE(broken.Error());
    EXPECT_EQ(cache.Flush(0), 0);
}

// ---- Window placement

TEST(AppWindowInfoTest, FormatTable)
{
    struct Case {
        int show, x, y, width, height;
        const char* extra;
        const char* expected;
    };
    // Show state 1 is left out, and so is the size when both parts are -1; one real part keeps
    // both, as in -5,7,-1,200. Extra text is quoted when it has blanks or starts with a quote, in
    // single quotes if it holds double ones.
    const Case cases[] = {
        {1, 0, 0, -1, -1, "", "0,0"},
        {3, 10, 20, 640, 480, "", "3;10,20,640,480"},
        {1, -5, 7, -1, 200, "", "-5,7,-1,200"},
        {1, 1, 2, -1, -1, "note", "1,2;note"},
        {2, 1, 2, 30, 40, "two words", "2;1,2,30,40;\"two words\""},
        {1, 1, 2, -1, -1, "\tpadded\t", "1,2;\"\tpadded\t\""},
        {1, 1, 2, -1, -1, "say \"hi\"", "1,2;'say \"hi\"'"},
        {1, 1, 2, -1, -1, "'x", "1,2;\"'x\""},
    };
    for (const Case& c : cases) {
        TAppWindowInfo info("Main");
        info.showState = c.show;
        info.x = c.x;
        info.y = c.y;
        info.width = c.width;
        info.height = c.height;
        info.extra = c.extra;
        EXPECT_STREQ(info.Format(), c.expected);
    }
    EXPECT_STREQ(TAppWindowInfo::GetDefaultSectionName(), "App Windows");
}

// Blanks of every kind at the ends of the extra text, and texts that begin
// with a quote, were lost or broke the whole value on the way back.
TEST(AppWindowInfoTest, ExtraTextReadsBackUnchanged)
{
    for (const char* extra :
        {"\tnote", "note\t", " both ", "\r\nline\v", "a\fb", "\"quoted\"", "'single'", "it's", "plain"}) {
        SCOPED_TRACE(extra);
        TAppWindowInfo written("Main");
        written.x = 5;
        written.extra = extra;
        TAppWindowInfo read("Main");
        ASSERT_EQ(read.Parse(written.Format()), 1);
        EXPECT_STREQ(read.extra, extra);
        EXPECT_EQ(read.x, 5);
    }
    // The extra text is not bound to the size of a fixed buffer.
    TAppWindowInfo longText("Main");
    // 404 characters, with a blank in them so that the quoted form is used.
    longText.extra = String(std::string(400, 'x').c_str()) + " end";
    TAppWindowInfo read("Main");
    ASSERT_EQ(read.Parse(longText.Format()), 1);
    EXPECT_STREQ(read.extra, longText.extra);
}

TEST(AppWindowInfoTest, ParseTable)
{
    struct Case {
        const char* text;
        int show, x, y, width, height;
        const char* extra;
    };
    // A number followed by ';' is the show state, while a comma after the first number makes it x.
    // A missing show state reads as 1 and a missing size as -1. The extra text stays "old" without
    // a ';' after the numbers, and a ';' with nothing behind it empties it.
    const Case cases[] = {
        {"10,20", 1, 10, 20, -1, -1, "old"},
        {"3 ; 10 , 20 , 640 , 480 ;  note ", 3, 10, 20, 640, 480, "note"},
        {"2;1,2;\"two words\"", 2, 1, 2, -1, -1, "two words"},
        {"1,2;'single'", 1, 1, 2, -1, -1, "single"},
        {"-4,-6 xyz", 1, -4, -6, -1, -1, "old"},
        {"1,2;", 1, 1, 2, -1, -1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TAppWindowInfo info("Main");
        info.extra = "old";
        // Unlike -1, so a size missing from the text shows as reset and not as left alone.
        info.width = 99;
        ASSERT_EQ(info.Parse(c.text), 1);
        EXPECT_EQ(info.showState, c.show);
        EXPECT_EQ(info.x, c.x);
        EXPECT_EQ(info.y, c.y);
        EXPECT_EQ(info.width, c.width);
        EXPECT_EQ(info.height, c.height);
        EXPECT_STREQ(info.extra, c.extra);
    }
}

TEST(AppWindowInfoTest, SyntaxErrorsChangeNothing)
{
    // Three numbers are neither a position nor a position with a size. The text with the open
    // quote fails only after a valid position, so it shows that nothing is assigned before the
    // whole text has been accepted.
    for (const char* text : {"5", "10,20,30", "10;", "", "x,1", "1,2;\"open", "1,2,3,"}) {
        SCOPED_TRACE(text);
        TAppWindowInfo info("Main");
        // These values differ from what Parse fills in for missing parts, so a partial change
        // would be noticed.
        info.showState = 7;
        info.x = 1;
        info.y = 2;
        info.width = 3;
        info.height = 4;
        info.extra = "kept";
        EXPECT_EQ(info.Parse(text), 0);
        EXPECT_EQ(info.showState, 7);
        EXPECT_EQ(info.x, 1);
        EXPECT_EQ(info.y, 2);
        EXPECT_EQ(info.width, 3);
        EXPECT_EQ(info.height, 4);
        EXPECT_STREQ(info.extra, "kept");
    }
}

TEST(AppWindowInfoTest, SaveAndLoadThroughTheIniFile)
{
    TempIni temp;
    TIniFile ini(temp.path.c_str());
    TAppWindowInfo saved("Editor");
    saved.showState = 3;
    saved.x = 10;
    saved.y = 20;
    saved.width = 640;
    saved.height = 480;
    saved.extra = "with blank";
    // A null section stands for the default one, and the object's name is the key.
    ASSERT_EQ(saved.Save(&ini, nullptr), 1);
    ASSERT_EQ(saved.Save(&ini, "Other"), 1);

    TAppWindowInfo loaded("Editor");
    ASSERT_EQ(loaded.Load(&ini, nullptr), 1);
    // Comparing the formatted lines compares all the placement fields at once.
    EXPECT_STREQ(loaded.Format(), saved.Format());
    TAppWindowInfo copy(loaded);
    // The object converts to its name, which the copy takes over.
    EXPECT_STREQ(copy, "Editor");
    EXPECT_STREQ(copy.extra, "with blank");

    // A key in no file of the chain, or with an empty value: 0, unchanged.
    ASSERT_TRUE(ini.WriteString("App Windows", "Empty", ""));
    for (const char* key : {"Missing", "Empty"}) {
        TAppWindowInfo info(key);
        // A marker value: a failed Load must leave it in place.
        info.x = 42;
        EXPECT_EQ(info.Load(&ini, nullptr), 0);
        EXPECT_EQ(info.x, 42);
    }
}

}  // namespace
