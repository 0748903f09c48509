// The user-interface library (libuiassets.so) as the kernel and the programs
// use it: its strings, menus, tool bars, accelerators and bitmaps against the
// reviewed lists of tests/data/resources, its identification through the
// kernel's loader, its help map and What's-This table, and the help pages
// that the build writes beside it.
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kernel/help.h"
#include "kernel/subsystem.h"
#include "kernel/uiimages.h"
#include "kernel/uistrings.h"
#include "platform/gdi.h"
#include "platform/icon.h"
#include "platform/restables.h"
#include "platform/uiids.h"
#include "resources/uiassets/uiassets.h"
#include "support/platform/file_text.h"

namespace {

// Loads the built library and compares what its module gives out with text lists, with values
// written in the tests and with rules about pixels. The fixture constructs the library for each
// test that uses it and hands out its module handle, which the platform's find and load functions
// take. Some helpers turn menus and accelerators into the wording of the lists, so that a test
// compares plain text. Others bring 16-colour bitmaps, full-colour bitmaps and icons into one
// picture form that a single function judges. The tests of buttons and images draw on one common
// list of parts, so an image added there is checked for its drawing and for its likeness to the
// others.
const std::string kSystemDir = ZRVN_SYSTEM_DIR;
// Strings at namespace scope are initialised in the order they are written, so this must stay
// below the directory it is built from.
const std::string kLibrary = kSystemDir + "/libuiassets.so";
// Ends in a slash, so the tests append a list's name directly; the system directory above has
// none, and its users add their own.
const std::string kData = std::string(ZRVN_TEST_DATA_DIR) + "/resources/";

// Reads a list into one string per line, without the line ends. A newline at the end of the file
// adds no empty line, so the size is the number of entries. A file that cannot be opened gives an
// empty vector and no error, so a caller that depends on a number of entries has to check it.
std::vector<std::string> Lines(const std::string& file)
{
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// A quoted text of the lists, with \n, \t, \r and \" as the library stores them.
std::string Unquote(const std::string& quoted)
{
    // The loop runs from the second character to the last but one, which drops the enclosing
    // quotes without looking at them. The six characters "a\tb" give a, a tab and b.
    std::string text;
    for (std::size_t i = 1; i + 1 < quoted.size(); ++i) {
        // A backslash directly before the closing quote has nothing to escape and is kept as a
        // character; without the length check the closing quote would be taken as part of the
        // text.
        if (quoted[i] != '\\' || i + 2 >= quoted.size()) {
            text += quoted[i];
            continue;
        }
        char c = quoted[++i];
        // After a backslash, a character other than n, t and r stands for itself, which covers the
        // escaped quote and the escaped backslash.
        text += c == 'n' ? '\n' : c == 't' ? '\t' : c == 'r' ? '\r' : c;
    }
    return text;
}

// Writes a text back in the lists' quoted form.
std::string Quote(const char* text)
{
    // The text must end in a zero character and must not be null; an empty text gives just the two
    // quotes.
    std::string quoted = "\"";
    // The last choice builds a std::string, and that gives the whole chain its type; the literals
    // before it are converted to match.
    for (const char* p = text; *p; ++p)
        quoted += *p == '\n'   ? "\\n"
                  : *p == '\t' ? "\\t"
                  : *p == '\r' ? "\\r"
                  : *p == '"'  ? "\\\""
                               : std::string(1, *p);
    return quoted + "\"";
}

// Googletest makes a fixture object for each test, so the library member is constructed anew each
// time and no test sees a map or module obtained by another.
class UiLibrary : public ::testing::Test {
protected:
    // The member is constructed before SetUp runs, so its error is already known here. A fatal
    // failure in SetUp keeps the test body from running, and the bodies can use the module without
    // checking it again.
    void SetUp() override { ASSERT_EQ(library.Error(), 0) << "status " << library.Status(); }
    HINSTANCE Module() const { return library.HInstance(); }

    // Made with the path and the subsystem name; the tests reach the resources through its module
    // handle and the help map through its own methods.
    TUIResourceSubSystem library{kLibrary.c_str(), SUBSYSTEM_NAME_UIRESOURCE};
};

// --- strings ---------------------------------------------------------------

TEST_F(UiLibrary, HoldsTheReviewedStringsEntryForEntry)
{
    // Each line is an id, a space and the quoted text. Only the first space separates, since the
    // texts contain spaces themselves.
    std::vector<std::string> lines = Lines(kData + "uistrings.txt");
    // The list holds 557 strings besides the four of the identification.
    ASSERT_EQ(lines.size(), 557u);
    // Kept for the second half of the test, which goes the other way: from the library's table
    // back to the list.
    std::set<ULONG32> listed;
    for (const std::string& line : lines) {
        std::string::size_type space = line.find(' ');
        ULONG32 id = static_cast<ULONG32>(std::stoul(line.substr(0, space)));
        listed.insert(id);
        // Emptied for each id, so that text from the string before cannot stand in for one that
        // was not loaded.
        char buffer[2048] = "";
        library.LoadStringA(id, buffer, sizeof buffer);
        EXPECT_EQ(buffer, Unquote(line.substr(space + 1))) << "string " << id;
    }
    // Nothing else but the identification strings.
    const TResStringEntry* table = platform::GetStringTable(Module());
    // The walk below reads the table at once, so a missing table has to stop the test here.
    ASSERT_NE(table, nullptr);
    int count = 0;
    for (; table[count].text != nullptr; ++count)
        EXPECT_TRUE(listed.count(table[count].id) || table[count].id >= IDS_SUBSYSTEM_NAME) << table[count].id;
    // The 557 listed strings and the four of the identification. As each entry has already been
    // matched by its id, a repeated id would show up here as a count that is too high.
    EXPECT_EQ(count, 561);
}

// Reads strings through the named constants. The test of the whole list takes its ids as numbers
// from the text, so it would not notice a constant that had moved to another value; this one does,
// for a few of them.
TEST_F(UiLibrary, NamedStringIdsReadTheirTexts)
{
    // A constant and the text expected under it, line break included.
    struct Case {
        ULONG32 id;
        const char* text;
    };
    const Case cases[] = {
        {IDS_GENERATING_DOCUMENTATION, "Generating Documentation"},
        {ID_VIEW_AUTOARRANGE, "Arranges the icons automatically.\nAuto Arrange"},
        {ID_WINDOW_TILE_VERT, "Tile child windows as tall windows."},
        {AFX_IDM_LAST_MDICHILD, "Activate this window."},
    };
    for (const Case& c : cases) {
        char buffer[512] = "";
        library.LoadStringA(c.id, buffer, sizeof buffer);
        EXPECT_STREQ(buffer, c.text) << c.id;
    }
}

// --- identification and help map ------------------------------------------

TEST_F(UiLibrary, IdentifiesItselfThroughTheKernelsLoader)
{
    _SUBSYSTEMINFO info;
    // Each record is prepared before it is passed to the library; the second one below follows the
    // same order.
    TSubSystem::PrepareInfo(info);
    ASSERT_TRUE(library.GetInfo(info)) << library.Status();
    EXPECT_STREQ(info.name, "UI Resource Subsystem");
    EXPECT_STREQ(info.description, "User Interface Resources (U.S.)");
    EXPECT_GT(std::strlen(info.notice), 0u);
    EXPECT_STREQ(info.version, "V4.01.02");
    // Fatal, because the lines below call through this pointer.
    ASSERT_NE(info.helpfile, nullptr);
    EXPECT_EQ(library.GetHelpfile(), info.helpfile) << "one map object, handed out again";
    EXPECT_STREQ(info.helpfile->GetHelpfileName(), "Zorvane.hlp");
    // The library's information function, fetched by its ordinal and called directly instead of
    // through GetInfo. The second record must receive the same map pointer as the first, so a
    // further call does not make a further map.
    SUBSYSTEMINFOPROC byOrdinal = nullptr;
    ASSERT_TRUE(library.GetProcAddr(SceOrdinal(SUBSYSTEMINFO_ORDINAL), byOrdinal));
    _SUBSYSTEMINFO again;
    TSubSystem::PrepareInfo(again);
    EXPECT_EQ(byOrdinal(&again), SUBSYSTEMINFO_ID);
    EXPECT_EQ(again.helpfile, info.helpfile);
}

// Counts the entries before the one with id 0, which ends a table. Entries with topic 0 count too,
// as only the id is looked at. The table must not be null, so the message type, which has none,
// cannot be passed here.
int Count(const THelpfileStaticImp::ContextTableEntry* table)
{
    int n = 0;
    while (table[n].id != 0)
        ++n;
    return n;
}

// Reads the static tables directly, without loading the library through the fixture. The counts
// fix the tables' lengths, so an entry added or dropped has to be matched here.
TEST(UiHelpMap, ListsItsTypesInOrderWithTheirTables)
{
    // The order in the table is not the numeric one: type 6 stands before type 5. The entry after
    // these six has type 0 and ends the map.
    const int order[] = {1, 2, 3, 4, 6, 5};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(THelpfile_UIASSETS::Map[i].type, order[i]);
    EXPECT_EQ(THelpfile_UIASSETS::Map[6].type, 0);
    EXPECT_EQ(THelpfile_UIASSETS::Map[2].contexts, nullptr) << "messages are listed without a table";
    EXPECT_EQ(Count(THelpfile_UIASSETS::CommandMap), 116);
    EXPECT_EQ(Count(THelpfile_UIASSETS::DialogBoxMap), 115);
    EXPECT_EQ(Count(THelpfile_UIASSETS::MdiTypeMap), 5);
    EXPECT_EQ(Count(THelpfile_UIASSETS::PropertyNodeTypeMap), 61);
    EXPECT_EQ(Count(THelpfile_UIASSETS::TextPropertyNodeMap), 0);
}

// Asks the map for topics by type and id. The expectations are mostly relations, such as two ids
// sharing a topic or a topic not being 0, so that topic numbers can change without changing the
// test.
TEST_F(UiLibrary, MapsContextsAsListed)
{
    THelpfile* map = library.GetHelpfile();
    ASSERT_NE(map, nullptr);
    // The ids include some that have a meaning under another type: ID_APP_EXIT has a topic as a
    // command, yet must give 0 as a message.
    for (int id : {0, 1, 103, 1020, static_cast<int>(ID_APP_EXIT), static_cast<int>(ID_FOUNDRY_NEW_PROJECT)})
        EXPECT_EQ(map->MapContext(HELPMAP_MESSAGE, id), 0u) << "messages have no topics here: " << id;
    // Here and in the lines that follow, different causes give the same answer: an id listed with
    // topic 0, an id not listed, a type not listed and an empty table all return 0. A caller
    // cannot tell them apart by the value.
    EXPECT_EQ(map->MapContext(HELPMAP_DIALOG, 103), 0u) << "listed with no topic";
    EXPECT_EQ(map->MapContext(HELPMAP_DIALOG, 999), 0u) << "not listed";
    EXPECT_EQ(map->MapContext(7, ID_APP_EXIT), 0u) << "no such type";
    EXPECT_EQ(map->MapContext(HELPMAP_TEXTPROPERTYNODE, 1600), 0u) << "an empty table";
    // Listed with topic 0.
    for (int id : {ID_RUN_CONFIG, ID_RUN_INTAKE, ID_WINDOW_CLOSE_ALL, ID_APP_ABOUT, ID_HELP_TUTORIAL, ID_HELP_CUSTOM,
             ID_TREE_SAVE_BRANCH, ID_TREE_UNDO_RELOAD, ID_DEFINE_MESSAGE, ID_WINDOW_ARRANGE, ID_WINDOW_TILE_VERT})
        EXPECT_EQ(map->MapContext(HELPMAP_COMMAND, id), 0u) << id;
    for (int id : {20, 21, 22})
        EXPECT_EQ(map->MapContext(HELPMAP_MDITYPE, id), 0u) << id;
    // Topics, some shared.
    EXPECT_NE(map->MapContext(HELPMAP_COMMAND, ID_APP_EXIT), 0u);
    EXPECT_NE(map->MapContext(HELPMAP_MDITYPE, 10), 0u);
    EXPECT_NE(map->MapContext(HELPMAP_MDITYPE, 1), 0u);
    EXPECT_NE(map->MapContext(HELPMAP_MDITYPE, 1), map->MapContext(HELPMAP_MDITYPE, 10));
    // One topic serves as the reference for the group of commands below. It is checked against 0
    // first, since otherwise commands without topics would pass as sharing one.
    ULONG32 shared = map->MapContext(HELPMAP_COMMAND, ID_TREE_INSERT);
    EXPECT_NE(shared, 0u);
    for (int id : {ID_DEFINE_GENERAL_INFORMATION, ID_DEFINE_FRIEND, ID_DEFINE_GLOBAL_OPERATOR, ID_DEFINE_PARAMETER,
             ID_DEFINE_LINE_COMMENT, ID_DEFINE_INITIALIZER_PARAMETER})
        EXPECT_EQ(map->MapContext(HELPMAP_COMMAND, id), shared) << id;
    EXPECT_EQ(
        map->MapContext(HELPMAP_COMMAND, ID_WINDOW_PREV_CLASS), map->MapContext(HELPMAP_COMMAND, ID_WINDOW_CLASS_TREE));
    EXPECT_EQ(
        map->MapContext(HELPMAP_COMMAND, ID_TREE_PREV_SIBLING), map->MapContext(HELPMAP_COMMAND, ID_TREE_GOTO_PARENT));
    // The counterpart of the loop above: a command of the same tree that must not fall under the
    // shared topic.
    EXPECT_NE(map->MapContext(HELPMAP_COMMAND, ID_TREE_PROPERTIES), shared);
    EXPECT_EQ(map->MapContext(HELPMAP_DIALOG, 135), map->MapContext(HELPMAP_DIALOG, 134));
    EXPECT_EQ(map->MapContext(HELPMAP_DIALOG, 144), map->MapContext(HELPMAP_DIALOG, 143));
    EXPECT_EQ(map->MapContext(HELPMAP_DIALOG, 146), map->MapContext(HELPMAP_DIALOG, 145));
    EXPECT_NE(map->MapContext(HELPMAP_DIALOG, 134), map->MapContext(HELPMAP_DIALOG, 136));
    EXPECT_EQ(map->MapContext(HELPMAP_PROPERTYNODE, 1638), map->MapContext(HELPMAP_PROPERTYNODE, 1610));
    EXPECT_NE(map->MapContext(HELPMAP_PROPERTYNODE, 1700), 0u);
    EXPECT_EQ(map->MapContext(HELPMAP_PROPERTYNODE, 1614), 0u);
}

// Collects the pairs of one group, starting at the first pair and not at the dialog id before it.
// Both halves must be 0 to end the group, so a pair with a single 0 is still collected. The values
// 900, 7, 1001, 501, 0, 0 give two pairs.
std::vector<std::pair<ULONG32, ULONG32>> Pairs(const ULONG32* pairs)
{
    std::vector<std::pair<ULONG32, ULONG32>> out;
    for (; pairs[0] != 0 || pairs[1] != 0; pairs += 2)
        out.emplace_back(pairs[0], pairs[1]);
    return out;
}

// Finds each dialog's group, then checks its length, its first two pairs and its place in the
// table. Values gathered over all the groups are checked after the loop.
TEST_F(UiLibrary, WhatsThisGroupsOfThirtyDialogs)
{
    THelpfile* map = library.GetHelpfile();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->GetWhatsThisMap(0), nullptr);
    EXPECT_EQ(map->GetWhatsThisMap(110), nullptr) << "a dialog without a group";
    // Dialog ids with their numbers of pairs, in the order of the library's table and not by
    // number, because the loop requires each group to lie behind the one before. The counts
    // include the two leading pairs that all groups have, so the 5 of dialog 134 are three pairs
    // of its own.
    const std::pair<ULONG32, std::size_t> groups[] = {{116, 9}, {119, 14}, {120, 16}, {118, 28}, {117, 14}, {148, 7},
        {134, 5}, {135, 5}, {136, 10}, {126, 15}, {111, 9}, {112, 19}, {113, 10}, {114, 10}, {115, 6}, {851, 7},
        {852, 10}, {854, 8}, {129, 10}, {130, 9}, {128, 10}, {133, 6}, {131, 6}, {138, 15}, {142, 10}, {121, 19},
        {145, 7}, {146, 8}, {147, 7}, {502, 6}};
    // Sets, so that a size of 1 after the loop proves that control 900 has the same topic in each
    // group, and ID_HELP likewise.
    std::set<ULONG32> saveTopics, helpTopics;
    int noTopic = 0;
    // Holds the group before during the loop and the last group after it, which the check of the
    // table's end relies on.
    const ULONG32* previous = nullptr;
    for (auto [dialog, count] : groups) {
        SCOPED_TRACE("dialog " + std::to_string(dialog));
        const ULONG32* first = map->GetWhatsThisMap(dialog);
        ASSERT_NE(first, nullptr);
        EXPECT_TRUE(previous == nullptr || first > previous) << "groups in table order";
        previous = first;
        auto pairs = Pairs(first);
        // Fatal, as the lines below read the first two pairs by index.
        ASSERT_EQ(pairs.size(), count);
        EXPECT_EQ(pairs[0].first, 900u);
        EXPECT_EQ(pairs[1].first, ID_HELP);
        saveTopics.insert(pairs[0].second);
        helpTopics.insert(pairs[1].second);
        for (auto [control, topic] : pairs) {
            EXPECT_NE(topic, 0u) << control;
            // Adds 1 for a control marked with 0xFFFFFFFF instead of a topic. That marker is not
            // 0, so it passes the check above, and the total over all thirty groups must be 3.
            noTopic += topic == 0xFFFFFFFF;
        }
    }
    EXPECT_EQ(saveTopics.size(), 1u);
    EXPECT_EQ(helpTopics.size(), 1u);
    EXPECT_EQ(noTopic, 3);
    // After the last group, a dialog id 0 ends the table.
    auto last = Pairs(previous);
    // The index skips the pairs and the closing (0, 0), which leads to the place of the next
    // dialog id. With the 6 pairs of dialog 502 that is 2 * 6 + 2 = 14 values from the first pair.
    EXPECT_EQ(previous[2 * last.size() + 2], 0u);
}

// True for a regular file or a link to one; a directory or a path that does not exist gives false.
bool IsFile(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Gathers the topics of the context tables and of the What's-This groups into one set, then looks
// for each topic's page and for its link in the index. The set makes a topic shared by many ids be
// looked up once.
TEST_F(UiLibrary, EveryTopicHasItsPageInTheBuiltHelp)
{
    THelpfile* map = library.GetHelpfile();
    ASSERT_NE(map, nullptr);
    const std::string folder = kSystemDir + "/Zorvane/";
    // The index is read once here and searched for each topic; if it were empty, each topic would
    // fail on its own.
    std::string contents = ReadText(folder + "index.html");
    ASSERT_FALSE(contents.empty());
    std::set<ULONG32> topics;
    for (const THelpfileStaticImp::TypeTableEntry* type = THelpfile_UIASSETS::Map; type->type != 0; ++type)
        for (const THelpfileStaticImp::ContextTableEntry* e = type->contexts; e && e->id != 0; ++e) {
            // The lookup must return the topic of the very entry being walked. An id listed twice
            // in one table would therefore need the same topic both times.
            ASSERT_EQ(map->MapContext(type->type, e->id), e->topic);
            if (e->topic != 0)
                topics.insert(e->topic);
        }
    // A group starts with its dialog id and a second value, so its pairs begin two values further
    // on; a dialog id 0 ends the table.
    for (const ULONG32* group = THelpfile_UIASSETS::aWhatsThisMapTable; group[0] != 0;) {
        auto pairs = Pairs(group + 2);
        for (auto [control, topic] : pairs)
            if (topic != 0xFFFFFFFF)
                topics.insert(topic);
        // Moves past the two leading values, the pairs and the closing (0, 0). A group of five
        // pairs takes 2 + 10 + 2 = 14 values. A wrong step would read a control id as the next
        // dialog.
        group += 2 + 2 * pairs.size() + 2;
    }
    for (ULONG32 topic : topics) {
        // The path comes from the same function that the help system offers for a context topic,
        // so the test looks where a program would be sent.
        std::string page(TWinHelp::HtmlPage(map->GetHelpfileName(), TWinHelp::HELP_CONTEXT, topic));
        EXPECT_TRUE(IsFile(page)) << page;
        // The closing quote is part of the search, so a link to a page whose name merely begins
        // the same way does not count.
        EXPECT_NE(contents.find("href=\"" + SceHelpContextPage(topic) + "\""), std::string::npos) << topic;
    }
    // The page of a command is titled with its prompt.
    std::string exitPage = ReadText(folder + SceHelpContextPage(map->MapContext(HELPMAP_COMMAND, ID_APP_EXIT)));
    EXPECT_NE(exitPage.find("<h1>Command 8192: "), std::string::npos) << exitPage;
}

// --- menus, tool bars, accelerators ------------------------------------------

void DumpMenu(const TResMenuItem*& item, int depth, std::vector<std::string>& out)
{
    // Items lie in one flat array: a popup is followed directly by its own items, and the last
    // item of each level carries RESMENU_END. The pointer is passed by reference, so a nested call
    // moves the caller's position as well.
    for (;; ++item) {
        // Read before the popup branch, because the nested call leaves the pointer on the popup's
        // last child. Read afterwards, that child's end flag would be taken for the popup's own
        // and would end the outer level too early.
        bool last = item->flags & RESMENU_END;
        // One space for each level, which is how the list shows the nesting.
        std::string pad(static_cast<std::size_t>(depth), ' ');
        if (item->flags & RESMENU_SEPARATOR) {
            out.push_back(pad + "separator");
        } else if (item->flags & RESMENU_POPUP) {
            out.push_back(pad + "popup " + Quote(item->text));
            // Steps from the popup to its first child. The nested call returns on the last child
            // without passing it, and the loop's own increment then reaches the popup's next
            // sibling. For popup, item 1, item 2 (end), item 3 (end), the first two items are
            // written one level deeper and item 3 at the popup's level.
            ++item;
            DumpMenu(item, depth + 1, out);
        } else {
            out.push_back(pad + "item " + std::to_string(item->id) + " " + Quote(item->text));
        }
        if (last)
            return;
    }
}

// Writes all the menus as lines of text and compares them with the list one by one. The ids stand
// in the order of the list, since a line is compared by its position alone.
TEST_F(UiLibrary, MenusEqualTheReviewedList)
{
    std::vector<std::string> dumped;
    for (UINT id : {IDM_FOUNDRY, IDM_FOUNDRY_PROJECT, IDM_FOUNDRY_POPUP, IDM_COMPOSER, IDM_COMPOSER_TREE,
             IDM_COMPOSER_TEXT, IDM_DROP_POPUP, IDM_INTAKE, IDM_INTAKE_FILES, IDM_INTAKE_CLASSES, IDM_INTAKE_LOG,
             IDM_INTAKE_FILES_POPUP, IDM_INTAKE_CLASSES_POPUP, IDM_INTAKE_LOG_POPUP}) {
        const TResMenu* menu = platform::FindMenu(Module(), id);
        ASSERT_NE(menu, nullptr) << id;
        dumped.push_back("menu " + std::to_string(id));
        // A pointer of its own, because the dump takes it by reference and moves it through the
        // items.
        const TResMenuItem* item = menu->items;
        DumpMenu(item, 0, dumped);
    }
    std::vector<std::string> expected = Lines(kData + "uimenus.txt");
    // Fatal, since the loop below uses the expected list's indexes on the dumped lines as well.
    ASSERT_EQ(dumped.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(dumped[i], expected[i]) << "line " << i + 1;
}

// Each line of the list holds a tool bar's id and then its commands in order. The bar's items must
// match them, and the bitmap with the same id must hold one image for each button.
TEST_F(UiLibrary, ToolBarsEqualTheReviewedListWithStripsOfEighteenPixelsPerButton)
{
    for (const std::string& line : Lines(kData + "uitoolbars.txt")) {
        std::istringstream in(line);
        UINT id = 0;
        in >> id;
        SCOPED_TRACE("tool bar " + std::to_string(id));
        const TResToolBar* bar = platform::FindToolBar(Module(), id);
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->width, 18);
        EXPECT_EQ(bar->height, 15);
        std::vector<std::uint32_t> expected;
        // A bar in the list stands for a separator, which the library stores as command 0.
        for (std::string word; in >> word;)
            expected.push_back(word == "|" ? 0 : static_cast<std::uint32_t>(std::stoul(word)));
        EXPECT_EQ(std::vector<std::uint32_t>(bar->items, bar->items + bar->count), expected);
        const TResBitmap* strip = platform::FindBitmap(Module(), id);
        ASSERT_NE(strip, nullptr);
        // Separators take up an item but no image. A bar with three commands and one separator has
        // four items and a strip 3 * 18 = 54 pixels wide.
        int buttons = static_cast<int>(std::count_if(expected.begin(), expected.end(), [](auto c) { return c != 0; }));
        EXPECT_EQ(strip->width, 18 * buttons);
        EXPECT_EQ(strip->height, 15);
        EXPECT_EQ(strip->bitCount, 4);
        EXPECT_EQ(strip->colourCount, 16) << "16-colour images keep their colour table";
    }
}

// An accelerator written as the list writes it.
std::string KeyName(const TResAccel& accel)
{
    // Without FVIRTKEY the key is a character code and not a virtual key, so it is written as that
    // character and no modifiers are added.
    if (!(accel.flags & FVIRTKEY))
        return std::string("the character ") + static_cast<char>(accel.key);
    // The modifiers are added in the fixed order Ctrl, Alt, Shift. The result is compared as text,
    // so the list must use the same order.
    std::string name;
    if (accel.flags & FCONTROL)
        name += "Ctrl+";
    if (accel.flags & FALT)
        name += "Alt+";
    if (accel.flags & FSHIFT)
        name += "Shift+";
    // Keys whose codes are not the character to be written. They have to be looked up before the
    // last line, which would turn the code of Ins or Left into an unrelated character.
    static const std::map<std::uint16_t, std::string> keys = {{VK_INSERT, "Ins"}, {VK_DELETE, "Del"},
        {VK_RETURN, "Enter"}, {VK_LEFT, "Left"}, {VK_UP, "Up"}, {VK_DOWN, "Down"}, {VK_MULTIPLY, "Num*"}};
    if (keys.count(accel.key))
        return name + keys.at(accel.key);
    // The function keys have consecutive codes, so VK_F1 + 4 becomes F5.
    if (accel.key >= VK_F1 && accel.key <= VK_F24)
        return name + "F" + std::to_string(accel.key - VK_F1 + 1);
    // The virtual-key codes of letters and digits are the ASCII codes of the capital letters and
    // digits, so the code can be written as it is.
    return name + static_cast<char>(accel.key);
}

// Writes each table in the list's form, with entries such as Ctrl+C=5 joined by a comma and a
// space, and compares the whole line. A change in the order of the entries therefore fails too.
TEST_F(UiLibrary, AcceleratorsEqualTheReviewedListAndBindNoKeyTwice)
{
    for (const std::string& line : Lines(kData + "uiaccelerators.txt")) {
        std::string::size_type space = line.find(' ');
        UINT id = static_cast<UINT>(std::stoul(line.substr(0, space)));
        SCOPED_TRACE("table " + std::to_string(id));
        const TResAccelTable* table = platform::FindAccelerators(Module(), id);
        ASSERT_NE(table, nullptr);
        std::string written;
        // The flags belong to what must be unique: the same key may appear again with other
        // modifiers, but not with the same ones.
        std::set<std::pair<int, int>> keys;
        for (std::uint32_t i = 0; i < table->count; ++i) {
            const TResAccel& accel = table->entries[i];
            written += (i ? ", " : "") + KeyName(accel) + "=" + std::to_string(accel.command);
            EXPECT_TRUE(keys.insert({accel.flags, accel.key}).second) << KeyName(accel) << " bound twice";
        }
        EXPECT_EQ(written, line.substr(space + 1));
    }
}

// Every command of the menus, tool bars and accelerators has its prompt
// string, but for the reviewed exceptions: the class composer's smart-insert
// and generator commands of its text windows, the drop menu, and two editor
// commands.
TEST_F(UiLibrary, EveryCommandHasAStringButTheReviewedExceptions)
{
    // Compared for equality at the end, so the set works in both directions: a command that loses
    // its string fails, and so does an exception that gains one.
    std::set<UINT> exceptions = {ID_ALIAS_CODE, ID_ALIAS_DESCRIPTION, ID_ALIAS_HISTORY, ID_ALIAS_PARAMETER,
        ID_ALIAS_SAMPLE_CODE, ID_COMPOSER_KEY_GENERATE_CODE, ID_COMPOSER_KEY_GENERATE_DOCS,
        ID_COMPOSER_KEY_GENERATE_WEB, ID_COMPOSER_KEY_EDIT_SOURCE, ID_COMPOSER_KEY_CAPTURE, ID_DROP_COPY, ID_DROP_MOVE,
        ID_DROP_COPY_REPLACE, ID_DROP_MOVE_REPLACE, ID_DROP_CANCEL, ID_KIT_ABOUT, ID_KIT_FILTER};
    std::set<UINT> commands;
    // Menu commands are taken from the list, which another test holds equal to the library's
    // menus. The conversion stops at the first character that is no digit, so a line with item 40
    // and a quoted text gives 40; popups and separators are passed over.
    for (const std::string& line : Lines(kData + "uimenus.txt"))
        if (std::string::size_type at = line.find("item "); at != std::string::npos)
            commands.insert(static_cast<UINT>(std::stoul(line.substr(at + 5))));
    // Ids in this range need not all have a tool bar; those without one are skipped.
    for (UINT id = IDT_FIRST; id <= IDT_LAST; ++id)
        if (const TResToolBar* bar = platform::FindToolBar(Module(), id))
            commands.insert(bar->items, bar->items + bar->count);
    for (UINT id : {IDA_FOUNDRY, IDA_FOUNDRY_PROJECT, IDA_COMPOSER, IDA_COMPOSER_TREE, IDA_COMPOSER_TEXT,
             IDA_COMPOSER_OTHER, IDA_INTAKE, IDA_INTAKE_FILES, IDA_INTAKE_CLASSES, IDA_INTAKE_LOG})
        if (const TResAccelTable* table = platform::FindAccelerators(Module(), id))
            for (std::uint32_t i = 0; i < table->count; ++i)
                commands.insert(table->entries[i].command);
    // Command 0 came in with the separators of the tool bars and is no command.
    commands.erase(0);
    std::set<UINT> missing;
    for (UINT id : commands)
        if (platform::FindString(Module(), id) == nullptr)
            missing.insert(id);
    EXPECT_EQ(missing, exceptions);
}

// --- bitmaps -----------------------------------------------------------------

TEST_F(UiLibrary, BitmapsHaveTheirSizesAndDepths)
{
    // Ids that share one size and depth, so a new image of a known kind only needs its id added.
    struct Case {
        std::vector<UINT> ids;
        int width, height, bits;
    };
    std::vector<UINT> nodes = {308, 309, 310, 311, 312, 313, 314, 315, 320, 322, 324, 325, 326, 347};
    // The even ids from 328 to 418 are 46, less the two left out, and with the 14 above they make
    // the 58 checked at the end.
    for (UINT id = 328; id <= 418; id += 2)
        if (id != 364 && id != 378)
            nodes.push_back(id);
    const Case cases[] = {
        {{300, 301, 302, 303, 304, 305, 306, 307}, 9, 11, 4},
        {nodes, 18, 16, 4},
        {{420, 421, 422, 423, 424, 425, 426, 427}, 32, 15, 4},
        {{500, 501, 502, 503}, 14, 14, 4},
        {{600}, 60, 20, 4},
        {{610, 611}, 9, 9, 4},
        {{700}, 120, 228, 4},
        {{810, 812, 814}, 620, 220, 4},
        {{811, 813, 815}, 620, 460, 8},
        {{820}, 200, 24, 8},
    };
    for (const Case& c : cases)
        for (UINT id : c.ids) {
            const TResBitmap* bitmap = platform::FindBitmap(Module(), id);
            ASSERT_NE(bitmap, nullptr) << id;
            EXPECT_EQ(bitmap->width, c.width) << id;
            EXPECT_EQ(bitmap->height, c.height) << id;
            EXPECT_EQ(bitmap->bitCount, c.bits) << id;
            // The colour table is full for its depth: 16 entries at 4 bits, 256 at 8.
            EXPECT_EQ(bitmap->colourCount, c.bits == 4 ? 16 : 256) << id;
        }
    EXPECT_EQ(nodes.size(), 58u);
}

// --- pictures ------------------------------------------------------------------

// One picture: its pixels as colours, and which of them are ground (the
// background that the programs replace, or transparent).
struct TShown {
    // Width and height are in pixels of the picture itself, so a part at twice the size has both
    // doubled.
    int width = 0;
    int height = 0;
    // Row by row from the top left, width * height entries; the flags below run in step, entry for
    // entry.
    std::vector<std::uint32_t> colours;
    std::vector<bool> ground;
};

// The part `x0` .. `x0` + `width` of a bitmap as it holds it in 16 colours.
TShown Indexed(const TBitmap& bitmap, int x0, int width)
{
    // The two empty lists are filled together in the loop, which keeps them the same length.
    TShown shown{width, bitmap.height, {}, {}};
    // Determined for the whole bitmap, so all the buttons cut from one strip are measured against
    // the same ground.
    int background = platform::BackgroundIndex(bitmap);
    for (int y = 0; y < bitmap.height; ++y)
        for (int x = x0; x < x0 + width; ++x) {
            // A row is as long as the whole bitmap, not as the part, so the row offset uses the
            // bitmap's width.
            int index = bitmap.indexes[static_cast<std::size_t>(y) * bitmap.width + x];
            shown.colours.push_back(bitmap.colours[static_cast<std::size_t>(index)]);
            // Decided by index and not by colour: a second index with the background's colour
            // counts as drawn.
            shown.ground.push_back(index == background);
        }
    return shown;
}

// The same part of full-colour pixels `argb` of a picture `scale` times the
// bitmap's size; a pixel less than half opaque is ground.
TShown FullColour(const std::vector<std::uint32_t>& argb, int bitmapWidth, int scale, int x0, int width)
{
    // The height follows from the number of pixels. A strip 54 wide and 15 high has 108 * 30 =
    // 3240 pixels at scale 2, and 3240 / 108 gives 30 rows.
    int rows = static_cast<int>(argb.size()) / (bitmapWidth * scale);
    TShown shown{width * scale, rows, {}, {}};
    for (int y = 0; y < rows; ++y)
        for (int x = x0 * scale; x < (x0 + width) * scale; ++x) {
            // The part's start and the row length are both scaled, while the arguments stay in the
            // bitmap's own pixels.
            std::uint32_t pixel = argb[static_cast<std::size_t>(y) * bitmapWidth * scale + x];
            shown.colours.push_back(pixel);
            // The top byte is the opacity, so 0x7F is still ground and 0x80 is drawn.
            shown.ground.push_back((pixel >> 24) < 0x80);
        }
    return shown;
}

// Why `shown` is no picture, or empty when it is one. A picture is drawn on
// its ground, not a plate filling its image with a few letters on it, nor a
// dot: at least a tenth of the image is ground; no one colour fills half of
// it; the drawing reaches across at least half of the largest square that
// fits in the image, one way or the other, and covers more than a twentieth
// of that square.
std::string NoPicture(const TShown& shown)
{
    std::map<std::uint32_t, int> counts;
    // The edges start outside the image on the wrong sides, so the first drawn pixel sets all
    // four. If nothing is drawn they stay crossed and the extent below comes out negative, which
    // the check of the extent rejects.
    int ground = 0, drawn = 0, left = shown.width, right = -1, top = shown.height, bottom = -1;
    for (std::size_t i = 0; i < shown.colours.size(); ++i) {
        if (shown.ground[i]) {
            ++ground;
            continue;
        }
        // The list runs row by row, so the remainder by the width is the column and the quotient
        // is the row.
        int x = static_cast<int>(i) % shown.width, y = static_cast<int>(i) / shown.width;
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
        ++drawn;
        // Ground pixels never get here, so the limit on a single colour applies to the drawing and
        // not to a large background.
        ++counts[shown.colours[i]];
    }
    int pixels = shown.width * shown.height, square = std::min(shown.width, shown.height);
    int most = 0;
    for (const auto& [colour, count] : counts)
        most = std::max(most, count);
    // The shares are compared by multiplying, which avoids rounding. An image of 18 x 15 has 270
    // pixels, so 27 of ground are enough and 26 are not. The checks run in turn, and the first
    // that fails gives the reason.
    if (10 * ground < pixels)
        return "fills its image: ground " + std::to_string(ground) + " of " + std::to_string(pixels);
    // Of 270 pixels, 135 in one drawn colour are already too many.
    if (2 * most >= pixels)
        return "is one colour in " + std::to_string(most) + " of " + std::to_string(pixels) + " pixels";
    // Fails only when both directions fall short. With a square of 15, a drawing 7 wide and 7 high
    // fails, while 8 in either direction is enough.
    if (2 * (right - left + 1) < square && 2 * (bottom - top + 1) < square)
        return "is drawn in " + std::to_string(right - left + 1) + " x " + std::to_string(bottom - top + 1) + " pixels";
    // With a square of 15 the limit lies between 11 pixels (220 against 225, too few) and 12
    // (240).
    if (20 * drawn <= square * square)
        return "covers only " + std::to_string(drawn) + " pixels";
    return "";
}

// A vertical slice of a bitmap over its full height: one button of a strip, or a whole image
// starting at column 0.
struct TPart {
    // More than a label: the test that compares pictures reads the number after the first space
    // and the strip's name after " of " from it, so the wording has to stay in step with that
    // test.
    std::string name;
    UINT bitmap;
    int x0;
    int width;
};

// Every picture of the library: each tool-bar button (cut from its strip),
// each node, state, member and menu image and the expanders.
std::vector<TPart> Parts(HINSTANCE module)
{
    std::vector<TPart> parts;
    for (UINT id = IDT_FIRST; id <= IDT_LAST; ++id)
        if (const TResToolBar* bar = platform::FindToolBar(module, id)) {
            // The position in the strip moves on for buttons alone, since a separator has no
            // image. For the items 5, 0, 6 at 18 pixels each, the parts start at 0 and 18.
            int x = 0;
            for (std::uint32_t i = 0; i < bar->count; ++i)
                if (bar->items[i] != 0) {
                    parts.push_back({"button " + std::to_string(bar->items[i]) + " of tool bar " + std::to_string(id),
                        id, x, bar->width});
                    x += bar->width;
                }
        }
    // The splash and banner bitmaps are left out, as they fill their image and are tested by other
    // rules.
    std::vector<UINT> ids = {300, 301, 302, 303, 304, 305, 306, 307, 308, 309, 310, 311, 312, 313, 314, 315, 320, 322,
        324, 325, 326, 347, 420, 421, 422, 423, 424, 425, 426, 427, 500, 501, 502, 503, 610, 611};
    for (UINT id = 328; id <= 418; id += 2)
        if (id != 364 && id != 378)
            ids.push_back(id);
    // A bitmap that is not found adds no part and raises no error here; the number of parts
    // checked by the test shows the gap.
    for (UINT id : ids)
        if (const TResBitmap* bitmap = platform::FindBitmap(module, id))
            parts.push_back({"bitmap " + std::to_string(id), id, 0, bitmap->width});
    return parts;
}

// Owns one loaded bitmap and deletes it at the end of its scope, also when a fatal assertion
// leaves the test in the middle of a loop. It must not be copied, as both copies would delete the
// same handle.
struct TLoaded {
    HBITMAP bitmap;
    ~TLoaded() { platform::DeleteObject(bitmap); }
};

// Judges each part three times by the same rules: from its 16 colours, from its full-colour pixels
// and from those at twice the size.
TEST_F(UiLibrary, EveryButtonAndImageIsAPictureAtBothDensities)
{
    std::vector<TPart> parts = Parts(Module());
    ASSERT_EQ(parts.size(), 169u) << "89 buttons of 14 strips, 8 state, 58 node, 8 member, 4 menu images, 2 expanders";
    for (const TPart& part : parts) {
        SCOPED_TRACE(part.name);
        TLoaded loaded{platform::LoadBitmap(Module(), part.bitmap)};
        ASSERT_NE(loaded.bitmap, nullptr);
        // Refers into the loaded object, so it is valid only within this turn of the loop.
        const TBitmap& bitmap = *loaded.bitmap;
        EXPECT_EQ(NoPicture(Indexed(bitmap, part.x0, part.width)), "") << "in 16 colours";
        // Fatal, because the full-colour helper derives its rows from the number of pixels and
        // reads by position.
        ASSERT_EQ(bitmap.argb.size(), bitmap.indexes.size()) << "a full-colour picture at the bitmap's size";
        ASSERT_EQ(bitmap.argb2x.size(), 4 * bitmap.indexes.size()) << "and one at twice its size";
        EXPECT_EQ(NoPicture(FullColour(bitmap.argb, bitmap.width, 1, part.x0, part.width)), "") << "in full colour";
        TShown dense = FullColour(bitmap.argb2x, bitmap.width, 2, part.x0, part.width);
        EXPECT_EQ(NoPicture(dense), "") << "at twice the size";
    }
}

// Images of different things differ, in 16 colours and in full colour: the
// buttons of one strip, every button of one command looks the same wherever
// it is, and every two node, state, member and menu images but the open and
// closed pictures of one class type.
TEST_F(UiLibrary, PicturesOfDifferentThingsDiffer)
{
    // The full-colour pixels of the first button met for each command; later buttons of that
    // command are compared with them.
    std::map<std::uint32_t, std::vector<std::uint32_t>> byCommand;
    // Pairs of images that may look the same, the lower id first. That matches the order of the
    // parts, where the lower id is met first and so is the one already stored.
    std::set<std::pair<UINT, UINT>> alike = {{308, 309}, {310, 311}, {312, 313}, {314, 315}};
    // From pixels to the name of the first part that showed them, so finding a likeness is a
    // single lookup.
    std::map<std::vector<std::uint32_t>, std::string> images;
    for (const TPart& part : Parts(Module())) {
        TLoaded loaded{platform::LoadBitmap(Module(), part.bitmap)};
        ASSERT_NE(loaded.bitmap, nullptr) << part.name;
        TShown small = Indexed(*loaded.bitmap, part.x0, part.width);
        TShown full = FullColour(loaded.bitmap->argb, loaded.bitmap->width, 1, part.x0, part.width);
        // Searching backwards from position 0 can match only at the start, so this asks whether
        // the name begins with the word.
        bool button = part.name.rfind("button ", 0) == 0;
        if (button) {
            std::uint32_t command = static_cast<std::uint32_t>(std::stoul(part.name.substr(7)));
            // An existing entry is not replaced, so each later button is compared with the first
            // one and not with its neighbour.
            auto [first, added] = byCommand.emplace(command, full.colours);
            EXPECT_EQ(first->second, full.colours) << part.name << " looks as the command's other buttons";
            // A repeated button has just been compared with its command's first one and is meant
            // to match it; going on would report that as a likeness.
            if (!added)
                continue;
        }
        // Buttons of one picture on different strips may mean one thing
        // (Save a class, Save a project); within a strip none.
        auto unlike = [&](const std::vector<std::uint32_t>& colours) {
            // When the pixels are already there, nothing is inserted and the entry found names the
            // earlier part.
            auto [other, added] = images.emplace(colours, part.name);
            // The number after the first space of the earlier name, so "bitmap 308" met by bitmap
            // 309 gives the pair (308, 309), which is allowed.
            bool sameThing =
                alike.count({static_cast<UINT>(std::stoul(other->second.substr(other->second.find(' ') + 1))),
                    part.bitmap}) > 0;
            // Compares the names from " of " on, that is, the strips. Two buttons with the same
            // picture are accepted when these differ.
            bool otherStrip =
                button && other->second.rfind("button ", 0) == 0 &&
                other->second.substr(other->second.find(" of ")) != part.name.substr(part.name.find(" of "));
            return std::make_pair(added || sameThing || otherStrip, other->second);
        };
        // The first value is true for a new picture and also for a permitted likeness; the second
        // names the part that was met first, for the message.
        auto [added, other] = unlike(small.colours);
        auto [addedFull, otherFull] = unlike(full.colours);
        EXPECT_TRUE(added) << part.name << " looks like " << other << " in 16 colours";
        EXPECT_TRUE(addedFull) << part.name << " looks like " << otherFull << " in full colour";
    }
}

// The splash and banner bitmaps are bands of colour with the suite's picture
// (and name) on them: more colours than the bands, the ground and the
// letters, none filling half of the bitmap.
TEST_F(UiLibrary, SplashAndBannerBitmapsShowTheSuitesPicture)
{
    for (UINT id : {600, 700, 810, 811, 812, 813, 814, 815, 820}) {
        SCOPED_TRACE("bitmap " + std::to_string(id));
        TLoaded loaded{platform::LoadBitmap(Module(), id)};
        ASSERT_NE(loaded.bitmap, nullptr);
        // Counted by colour-table index, so two indexes of the same colour count as two.
        std::map<std::uint8_t, int> counts;
        for (std::uint8_t index : loaded.bitmap->indexes)
            ++counts[index];
        int most = 0;
        for (const auto& [index, count] : counts)
            most = std::max(most, count);
        // At least seven indexes must be in use, one more than the plain parts account for.
        EXPECT_GT(counts.size(), 6u) << "four bands, the ground and the letters make six";
        EXPECT_LT(2 * most, static_cast<int>(loaded.bitmap->indexes.size()));
    }
}

// The gallery's banner and the file generator's picture are pictures in
// full colour, as the rest of the suite's are: a shaded band, the suite's
// picture and the title set in type (white, its edges smoothed into the
// band), at the bitmap's size and at twice it.
TEST_F(UiLibrary, TheGalleryBannerAndTheFileGeneratorsPictureAreDrawnInFullColour)
{
    // The two bitmaps that carry a title drawn in full colour; the other splash bitmaps are
    // covered by the test above.
    for (UINT id : {700, 820}) {
        SCOPED_TRACE("bitmap " + std::to_string(id));
        TLoaded loaded{platform::LoadBitmap(Module(), id)};
        ASSERT_NE(loaded.bitmap, nullptr);
        const TBitmap& bitmap = *loaded.bitmap;
        ASSERT_EQ(bitmap.argb.size(), bitmap.indexes.size()) << "a full-colour picture at the bitmap's size";
        ASSERT_EQ(bitmap.argb2x.size(), 4 * bitmap.indexes.size()) << "and one at twice its size";
        std::set<std::uint32_t> colours;
        int white = 0, smoothed = 0;
        // The colours are counted at twice the size, so the limits below refer to four times the
        // bitmap's number of pixels.
        for (std::uint32_t pixel : bitmap.argb2x) {
            colours.insert(pixel);
            const int r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
            // Opaque, with each channel above 240. A pixel of red 160, green 176 and blue 224 is
            // not white but counts as smoothed below, since its red lies between 112 and 208 and
            // its blue is higher.
            white += (pixel >> 24) == 0xFF && r > 0xF0 && g > 0xF0 && b > 0xF0;
            // Between the band's blue and white: the smoothed edge of a letter.
            smoothed += (pixel >> 24) == 0xFF && r > 0x70 && r < 0xD0 && b > r;
        }
        EXPECT_GT(colours.size(), 300u) << "a shaded band and smoothed letters";
        EXPECT_GT(white, 150) << "the title's letters";
        EXPECT_GT(smoothed, 50) << "the letters' edges smoothed into the band";
    }
}

// --- icons -------------------------------------------------------------------

// Every icon group with the sizes of its images, in order; the first is the
// one LoadIcon gives. The main icon has two coloured images and one in black
// and white, all 32 x 32.
TEST_F(UiLibrary, IconGroupsHoldTheirImagesAtTheirSizes)
{
    using TSizes = std::vector<std::pair<int, int>>;
    // The sizes that most groups share; a group with both lists the larger image first, and that
    // order is compared too.
    const TSizes large = {{32, 32}}, small = {{16, 16}}, both = {{32, 32}, {16, 16}};
    std::map<std::uint32_t, TSizes> expected = {{IDI_ZORVANE, {{32, 32}, {32, 32}, {32, 32}}}, {40, both}, {41, both},
        {50, small}, {51, small}, {60, large}, {61, large}, {IDICON_APP_HTMLGEN, large}};
    for (std::uint32_t id : {10, 11, 12, 13, 14, 20, 21, 22, 23, 24, 25, 26, 30, 31, 32, 33})
        expected[id] = large;
    for (std::uint32_t id : {34, 35, 36, 37})
        expected[id] = small;
    // Eight groups from the list, sixteen large and four small. Two constants with the same value
    // would fall together in the map and make the count too low.
    ASSERT_EQ(expected.size(), 28u);

    // The table is reached through a function that the library exports by name; the cast gives the
    // plain address its type.
    auto table = reinterpret_cast<TResIconTableProc>(platform::GetProcAddress(Module(), kIconTableExport));
    ASSERT_NE(table, nullptr);
    std::map<std::uint32_t, TSizes> found;
    std::map<std::vector<std::uint32_t>, std::uint32_t> firstImages;
    // An entry without pixels ends the table. A group is made of entries with the same id, and its
    // sizes are gathered in table order.
    for (const TResIconEntry* entry = table(); entry->argb != nullptr; ++entry) {
        found[entry->id].emplace_back(entry->width, entry->height);
        std::vector<std::uint32_t> pixels(entry->argb, entry->argb + entry->width * entry->height);
        EXPECT_TRUE(std::any_of(pixels.begin(), pixels.end(), [](std::uint32_t p) { return p >> 24 != 0; }))
            << "icon " << entry->id << " shows something";
        // The flags start empty and are filled from the opacity, with the same limit of one half
        // as for the full-colour bitmaps.
        TShown shown{entry->width, entry->height, pixels, {}};
        for (std::uint32_t pixel : pixels)
            shown.ground.push_back((pixel >> 24) < 0x80);
        EXPECT_EQ(NoPicture(shown), "") << "icon " << entry->id << " at " << entry->width;
        // And at twice the size.
        ASSERT_NE(entry->argb2x, nullptr) << "icon " << entry->id << " at twice " << entry->width;
        // Twice the width and twice the height, hence four times the pixels.
        std::vector<std::uint32_t> dense(entry->argb2x, entry->argb2x + 4 * entry->width * entry->height);
        TShown shownDense{2 * entry->width, 2 * entry->height, dense, {}};
        for (std::uint32_t pixel : dense)
            shownDense.ground.push_back((pixel >> 24) < 0x80);
        EXPECT_EQ(NoPicture(shownDense), "") << "icon " << entry->id << " at twice " << entry->width;
        // True just after a group's first image was added. Only these are compared between groups,
        // so the images within one group are free to look alike.
        if (found[entry->id].size() == 1) {
            auto [other, added] = firstImages.emplace(pixels, entry->id);
            EXPECT_TRUE(added) << "icons " << entry->id << " and " << other->second << " look the same";
        }
    }
    // Compares ids, the number of images and their order at once, so a group that is not expected
    // fails as well.
    EXPECT_EQ(found, expected);

    for (const auto& [id, sizes] : expected) {
        HICON icon = platform::LoadIcon(Module(), id);
        ASSERT_NE(icon, nullptr) << "icon " << id;
        // Without a size, the group's first image is the one loaded.
        EXPECT_EQ(std::make_pair(icon->width, icon->height), sizes.front()) << "icon " << id;
        EXPECT_EQ(icon->argb2x.size(), icon->argb.size() * 4) << "icon " << id << " at twice its size";
        // Each loaded icon belongs to the test and is released here before the next is loaded.
        platform::DestroyIcon(icon);
        // An image of the size asked for, where the group has one.
        for (const auto& [width, height] : sizes) {
            // Asks for each width the group holds. For a group of 32 and 16, the second request
            // must give the smaller image and not the first one.
            HICON sized = platform::LoadIcon(Module(), id, width);
            ASSERT_NE(sized, nullptr);
            EXPECT_EQ(sized->width, width) << "icon " << id;
            platform::DestroyIcon(sized);
        }
    }
}

}  // namespace
