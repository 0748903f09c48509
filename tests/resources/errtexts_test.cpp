// The message library (liberrtexts.so) as the kernel uses it: its texts, its
// identification, its help map and the message help that the build writes
// beside it, loaded through the kernel's own loader from the system directory.
#include <dlfcn.h>
#include <sys/stat.h>

#include <cstring>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kernel/help.h"
#include "kernel/helpfile.h"
#include "kernel/outputfile.h"
#include "kernel/status.h"
#include "kernel/subsystem.h"
#include "kernel/system.h"
#include "platform/window.h"
#include "support/kernel/esp_failure.h"
#include "support/kernel/system_fixture.h"
#include "support/platform/file_text.h"

namespace {

// Set by the build. The fixture loads the library from here by path, and a later test checks that
// the system object picks the very same file.
const std::string kSystemDir = ZRVN_SYSTEM_DIR;
const std::string kLibrary = kSystemDir + "/liberrtexts.so";

// One row of the expected contents. The same table drives the text, help map and help page tests,
// so a new message needs its row here and the two counts, 224 texts and 215 topics, brought up to
// date.
struct Expected {
    int status;
    // Compared byte for byte, including a leading asterisk, line breaks and a closing period where
    // the library stores one.
    const char* text;
    // True when the help map must give a nonzero topic and the help folder must hold a page for
    // the code; false when both must be absent.
    bool hasTopic;
};

// Every text of the library, exactly as it is stored, and whether the help
// map gives the code a topic.
const Expected kTexts[] = {
    {0, "*No Error", false},
    {1, "*General failure", true},
    {2, "Out of memory", true},
    {3, "*Underflow", true},
    {4, "*Overflow", true},
    {10, "Can't load library file", true},
    {11, "Can't find procedure address", true},
    {12, "File contains no version information", true},
    {20, "Can't open file", true},
    {21, "Can't open include file", true},
    {22, "Can't open input file", true},
    {23, "Can't open output file", true},
    {24, "Circular include file", true},
    {25, "I/O error on file", true},
    {26, "Read error on file", true},
    {27, "Write error on file", true},
    {28, "Seek error on file", true},
    {29, "Close error on file", true},
    {30, "End of file on input", true},
    {40, "Can't delete file", true},
    {41, "Can't rename file", true},
    {42, "Can't set file timestamp", true},
    {43, "Can't get file timestamp", true},
    {44, "Can't change file attributes", true},
    {50, "Path length exceeded", true},
    {51, "Unable to obtain full path", true},
    {52, "File not found", true},
    {53, "Filename required for operation", true},
    {54, "*Can't edit file", true},
    {55, "*Editor command syntax error", true},
    {56, "*No editor specified for file", true},
    {57, "Can't change to directory", true},
    {58, "Can't get current directory", true},
    {60, "No match for regular expression", true},
    {70, "Regular expression syntax error", true},
    {80, "Can't execute child process", true},
    {81, "Can't allow multiple synchronous child processes", true},
    {666, "*Internal error", true},
    {700, "*Unknown enum index", true},
    {701, "*Bad enum map string in string table", true},
    {702, "*Invalid enum value for this map", true},
    {800, "*GetModuleFileName() failed", true},
    {1000, "Subsystem error; SubSystemInfo() function not exported", true},
    {1001, "Subsystem error; bad info", true},
    {1002, "Subsystem error; wrong subsystem name", true},
    {1003, "Subsystem error; called API is not exported", true},
    {1004, "Subsystem error; request denied", true},
    {1020, "Can't find file", true},
    {1022, "Output file already exists", true},
    {1023, "Operation will overwrite an existing file", true},
    {1024, "Operation canceled by user", true},
    {1025, "Output directory does not exist", true},
    {1026, "Can't create directory", true},
    {1027, "Operation will create a new directory", true},
    {1028, "Invalid or missing input data", true},
    {1029, "Class reference string syntax error", true},
    {1030, "Class name has changed", true},
    {1033, "Zorvane database subsystem error", true},
    {1034, "Operation will overwrite a modified file", true},
    {1035, "Class is locked for editing", true},
    {1036, "Class is exclusively locked", true},
    {1037, "Invalid timestamp or range", true},
    {1038, "Output file is read-only", true},
    {1039, "Active database not specified correctly", true},
    {1040, "Project may be incompatible with active database", true},
    {1041, "Invalid message prototype", true},
    {1042, "Operation will overwrite the tables of an existing database", true},
    {1100, "Wrong state for update request", true},
    {1101, "Too many classes in this database.", true},
    {1102, "Too many member functions for class", true},
    {1103, "Too many data records for class", true},
    {1104, "Too many text records for class", true},
    {1105, "No data record for +ItemDescription directive", true},
    {1106, "No base record for +InitializerParm directive", true},
    {1107, "+InitializerOverride called for non-constructor member function", true},
    {1108, "Unexpected end of update", true},
    {1109, "Unexpected class found in database", true},
    {1110, "Class not found in database", true},
    {1111, "Unexpected function found in database", true},
    {1112, "Function not found in database", true},
    {1113, "Unexpected member data found in database", true},
    {1114, "Member data not found in database", true},
    {1115, "Multiple +UpdateTimestamp directives for class", true},
    {1116, "File contains wrong class ID for timestamp update", true},
    {1117, "About to overwrite a modified (unversioned) class", true},
    {1118, "About to destroy class", true},
    {1200, "Syntax error in DX file", true},
    {1201, "Unknown DX directive", true},
    {1202, "Class overwrite possible--Importing by ID and class names do not match", true},
    {1300, "Invalid profile keyword value", true},
    {1400, "Template name not defined in .INI file", true},
    {1401, "AFG template variable (or environment variable) not defined", true},
    {1402, "Template variable syntax error", true},
    {1403, "No template match for file", true},
    {1404, "Template meta command syntax error", true},
    {1500, "No source filename specified for class", true},
    {1501, "No header or source filename specified for class", true},
    {1502, "Ignoring unused initializer override", true},
    {1503, "Invalid data item syntax", true},
    {1504, "Bad exception list for function", true},
    {1505, "Multiple destructors for class", true},
    {1506, "Static global function in fractured file will not be accessible", true},
    {1507, "Multiple (incompatible) initialization techniques used for data item", true},
    {1508, "Polymorphic class does not have a virtual destructor", true},
    {1509, "Ignoring explicit reference to memcheck.h", true},
    {1510, "Operation will overwrite a different class", true},
    {1511, "Access specifier not compatable with ClassWizard", false},
    {1512, "Static initializer of a non-static member data item ignored", false},
    {1600, "Invalid RTF document font syntax", true},
    {1601, "Bad text formatting dot command (ignored)", true},
    {1602, "Can't find help file", true},
    {1603, "No help compiler is set: the help project was written, but no help file was made", true},
    {1604,
        "The Quick Doc help file is out of sync with the Zorvane\ndatabase, but is in use by another user and can not "
        "be\nregenerated.\n\nWould you like to view the existing Quick Doc?",
        true},
    {1700, "Unusual turnover stage sequence", true},
    {1701, "Unversioned class is being demoted", true},
    {1702, "Unversioned class is being promoted", true},
    {1800, "Operation will check in an unmodified class", true},
    {1801, "Check out will overwrite a modified class", true},
    {1802, "Non-zero return code from VCS", true},
    {1804, "About to destroy class version information", true},
    {1805, "About to permanently destroy class", true},
    {1806, "Class has never been versioned", true},
    {1807,
        "The VCS keyword has changed.  The VCS comment prefix must be configured correctly to avoid DX file "
        "corruption.",
        true},
    {1900, "No files selected for editing", true},
    {1901, "About to edit a large number of files", true},
    {1902, "C++ file has not been generated", true},
    {1903, "Class has been modified since file was generated", true},
    {2000, "Class turnover status allows read-only access only", true},
    {2001, "'New' class may not be accessed by a user without ownership", true},
    {2002, "You already have this class locked; edit conflicts are possible", true},
    {2003, "Editing a class that is the 'test' stage", true},
    {2004, "Operation will strip messages from member function", true},
    {2005, "Using read-only access because class is already locked by another user", true},
    {2006,
        "The source and/or header file names for this class are based on the class name, which you just changed.  You "
        "may need to update project makefiles, include file references, and other places that refer to the old "
        "filenames.",
        true},
    {2007,
        "As a Zorvane administrator, you are about to assume lock ownership of a class currently locked by another "
        "user",
        false},
    {2100, "File is not a Zorvane-generated file", true},
    {2101, "Capture directive error", true},
    {2102, "Unable to capture changes--file was generated without structuring comments", true},
    {2200, "Can not start application while the Database Configuration Utility is running", true},
    {2201, "Can not start the Database Configuration Utility while other Zorvane applications are running", true},
    {2300, "Record not found - class may have been deleted", true},
    {2301, "*End of table reached", true},
    {2302, "*Record key violation", true},
    {2303, "*Locking violation", true},
    {2304, "*End of text item reached", true},
    {2305, "*Text record interface not open", true},
    {2306, "*Invalid text chunk index", true},
    {2307, "*Text record interface is still open", true},
    {2308, "Operation will create new database tables for alias", true},
    {2400, "DDE command syntax error", true},
    {2401, "Bad DDE command", true},
    {2402, "Bad or missing parameter for DDE command", true},
    {2403, "Zorvane tool is currently running, try again when it finishes", true},
    {2404, "Invalid option string", true},
    {2500, "Ignoring duplicate class in web site", false},
    {2501, "Operation will replace the entire content of an existing web site", false},
    {3000, "Fleet Intake generic failure", true},
    {3001, "Parsing error", true},
    {3002, "Analysis aborted", true},
    {3003, "Implied int type has been synthesized", true},
    {3004, "Ignoring symbol", true},
    {3005, "Class already declared", true},
    {3006, "Declaration moved to custom code because it contains comments", true},
    {3007, "Declaration moved to custom code because of its size", true},
    {3008, "Empty class/struct/union moved to custom code", true},
    {3009, "Unknown qualifier type for function declaration", true},
    {3010, "friend keyword encountered in global scope", true},
    {3011, "Pure specifier on non-virtual function (pure virtual assumed)", true},
    {3012, "Unknown pure specifier (ignored)", true},
    {3013, "Initializer list on non-constructor function (ignored)", true},
    {3014, "#line directive ignored", true},
    {3016, "Unexpected #else encountered for guard logic", true},
    {3017, "No #define found for guard symbol", true},
    {3018, "Unexpected code after guard logic #endif", true},
    {3019, "#else without corresponding #if", true},
    {3020, "Multiple #else directives for a single #if", true},
    {3021, "#else unexpected in this context", true},
    {3022, "#endif without corresponding #if", true},
    {3023, "Ignoring text block", true},
    {3024, "C-style void parameter list on member function (removed)", true},
    {3025, "Destructors can not have parameters (parameters removed)", true},
    {3026, "No block scope to end (unexpected closing brace)", true},
    {3027, "Use of unsupported namespace declaration (ignored)", true},
    {3028, "C-linkage specified for class member (ignored)", true},
    {3029, "*Initializer on function definition (ignored)", true},
    {3030, "Combining elements from multiple source files for class", true},
    {3031, "#include inside class declaration moved outside", true},
    {3032, "Combining custom code segments from multiple source files", true},
    {3033, "Item already has a build tag", true},
    {3034, "Bad build tag data", true},
    {3035, "Invalid build tag expression syntax", true},
    {3036, "Build tag lookup failed", true},
    {3037, "Line comment ignored", true},
    {3038, "Block comment ignored", true},
    {3039, "Unused description comment", true},
    {3040, "PC-Lint option comment ignored", true},
    {3041, "Can't resolve overloaded function", true},
    {3042, "Data item already has a static initializer (ignored)", true},
    {3043, "Function already has a body (ignored)", true},
    {3044, "Macro encountered in unexpected context (macro ignored)", true},
    {3045, "Unexpected macro format (macro ignored)", true},
    {3046, "Class for mapping macro not found (mapping ignored)", true},
    {3047, "No context for custom code (custom code ignored)", true},
    {3048, "Build tag context crosses class declaration", true},
    {3049, "Bad expression #ifdef or #ifndef", true},
    {3050, "Bad expression for #if", true},
    {3051, "Explicit #include for memcheck.h has been removed", true},
    {3052, "Unclosed block scope (expecting closing brace)", true},
    {3053, "Unclosed conditional (expecting #endif)", true},
    {3054, "Associated class not found", true},
    {3055, "Skipping analysis... (file already analyzed)", true},
    {3056, "Item unexpected in class wizard context", true},
    {3057, "Reusability Issue: object may be sensitive to include file order", false},
    {3058, "#include statements moved to header for relocated object", false},
    {3059, "#include synthesized for relocated object", false},
    {3060, "Text too long for its repository field (class not captured)", true},
    {3500, "Parsing error; probably caused by implied int function return type (right-click for message help)", true},
    {3502, "Parsing error; probably caused by comments within an operator name (right-click for message help)", true},
    {3503, "Parsing error; probably caused by multiple friends (right-click for message help)", true},
    {3504,
        "Parsing error; probably caused by '<' and '>' as operators in function or initializer parameters (right-click "
        "for message help)",
        true},
    {3505,
        "Parsing error; probably caused by multiple bodies for a single class or function (right-click for message "
        "help)",
        true},
    {3506,
        "Parsing error; probably caused by multiple declarations for a single class or function (right-click for "
        "message help)",
        true},
    {3507,
        "Parsing error; probably caused by initializer lists on nested class constructors (right-click for message "
        "help)",
        true},
    {3508, "Parsing error; probably caused by mismatched braces (right-click for message help)", true},
};

// Reads one string by id and gives an empty string for an id the library does not have, which is
// how HoldsNoOtherString tells a gap from a text.
std::string Load(const TResourceSubSystem& library, int id)
{
    // Starts out empty, so an id without a string does not read uninitialised bytes. The size
    // leaves ample room for the longest text in kTexts; a longer message than the buffer holds
    // could not compare equal.
    char buffer[1024] = "";
    library.LoadStringA(static_cast<unsigned>(id), buffer, sizeof buffer);
    return buffer;
}

// True for a regular file, also through a symbolic link, since stat follows it. A missing path and
// a directory both give false.
bool IsFile(const std::string& path)
{
    struct stat st;
    // The order matters: st is filled in only when stat succeeds, so its mode may be read only
    // after that check.
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The texts with mark-up characters as the help pages show them, escaped;
// every other text appears there as it is.
struct HtmlText {
    int status;
    // Written by hand and not computed from the plain text, so a mistake in the escaping of the
    // page writer cannot repeat itself in the expectation.
    const char* html;
};
const HtmlText kHtmlTexts[] = {
    {ESP_HINT_ANGLE_OPERATORS,
        "Parsing error; probably caused by '&lt;' and '&gt;' as operators in function or initializer parameters "
        "(right-click for message help)"},
};

// Gives the form in which a text must appear in the help pages: the entry from kHtmlTexts if its
// status is listed there, otherwise the text itself. \"Can't find file\" comes back unchanged,
// because an apostrophe is not among the characters that need an entry.
std::string PageText(const Expected& e)
{
    for (const HtmlText& h : kHtmlTexts)
        if (h.status == e.status)
            return h.html;
    // Guards the fallback: strpbrk gives null when none of the four characters occurs. A new text
    // with, say, an ampersand fails here with a hint instead of failing later as a page that seems
    // to lack its text.
    EXPECT_EQ(std::strpbrk(e.text, "&<>\""), nullptr) << "a text with mark-up needs its escaped form in kHtmlTexts";
    return e.text;
}

// Loads the message library directly by its path, without a system object. gtest builds a new
// fixture object for each test, so each one starts with its own load and releases it at the end.
class MessageLibrary : public ::testing::Test {
protected:
    // The load happens in the member's constructor, which cannot fail a test; its error is checked
    // here, and a failure keeps the test body from running on an unusable library.
    void SetUp() override { ASSERT_EQ(texts.Error(), 0) << EspFailure(texts); }

    TESPSubSystem texts{kLibrary.c_str(), SUBSYSTEM_NAME_ESP};
};

// --- texts -----------------------------------------------------------------

TEST_F(MessageLibrary, EveryTextReadsBackExactly)
{
    // Catches a row lost from or added to the table by accident, which the loop below could not
    // notice.
    ASSERT_EQ(std::size(kTexts), 224u);
    for (const Expected& e : kTexts)
        EXPECT_EQ(Load(texts, e.status), e.text) << "status " << e.status;
    // Nothing after the period, and the asterisk of internal failures kept.
    EXPECT_EQ(Load(texts, ESP_TOO_MANY_CLASSES), "Too many classes in this database.");
    // Status 0 has a text of its own and is not treated as a missing string.
    EXPECT_EQ(Load(texts, ESP_NO_ERROR), "*No Error");
}

// The counterpart of the test above: that one finds missing or changed texts, this one finds
// strings that the table does not know.
TEST_F(MessageLibrary, HoldsNoOtherString)
{
    // The four strings by which the library identifies itself share the id space with the
    // messages, so they must count as known.
    std::set<int> known = {IDS_SUBSYSTEM_NAME, IDS_SUBSYSTEM_DESCRIPTION, IDS_SUBSYSTEM_NOTICE, IDS_SUBSYSTEM_VERSION};
    for (const Expected& e : kTexts)
        known.insert(e.status);
    // Among them a code without a text (5), the framework's own failures
    // (100-102) and the gaps within groups (1021, 1803, 3015, 3501).
    std::vector<int> extra;
    // Tries all 65536 ids that fit in 16 bits. An id counts as unexpected when it is not known and
    // yet gives a text that is not empty.
    for (int id = 0; id <= 0xFFFF; ++id)
        if (!known.count(id) && !Load(texts, id).empty())
            extra.push_back(id);
    // The call to front() on the failure path is safe to reach: gtest evaluates the streamed
    // message only when the expectation fails, and then extra has at least one element.
    EXPECT_TRUE(extra.empty()) << "first unexpected string " << extra.front();
    // Makes sure the scan really covers these gaps. If one of them were added to kTexts, the scan
    // would skip it as known, and this line would fail.
    for (int id : {5, 100, 101, 102, 1021, 1803, 3015, 3501})
        EXPECT_FALSE(known.count(id)) << id;
}

// --- identification --------------------------------------------------------

TEST_F(MessageLibrary, IdentifiesItselfAndKeepsOneMapObject)
{
    _SUBSYSTEMINFO info;
    // Prepares the record before it is handed over; the second record below gets the same
    // treatment before its call.
    TSubSystem::PrepareInfo(info);
    ASSERT_TRUE(texts.GetInfo(info)) << texts.Status();
    EXPECT_STREQ(info.name, "ESP Subsystem");
    EXPECT_STREQ(info.description, "Error/Status Protocol Messages (U.S.)");
    EXPECT_GT(std::strlen(info.notice), 0u);
    EXPECT_STREQ(info.version, "V4.01.02");
    EXPECT_EQ(info.setup, nullptr);
    // An ASSERT, since the comparisons of the map pointer that follow mean nothing when there is
    // no map.
    ASSERT_NE(info.helpfile, nullptr);
    EXPECT_EQ(texts.GetHelpfile(), info.helpfile);  // made once, handed out again

    // The same answer under ordinal 100.
    SUBSYSTEMINFOPROC byOrdinal = nullptr;
    // Looks the entry up by number where GetInfo above went through the kernel's class; both ways
    // must lead to the same answer.
    ASSERT_TRUE(texts.GetProcAddr(SceOrdinal(SUBSYSTEMINFO_ORDINAL), byOrdinal));
    _SUBSYSTEMINFO again;
    TSubSystem::PrepareInfo(again);
    // The entry returns this id on success. When a string is missing it returns the id of that
    // string instead, as the test with the library without a notice shows.
    EXPECT_EQ(byOrdinal(&again), SUBSYSTEMINFO_ID);
    EXPECT_STREQ(again.version, info.version);
    // The same pointer and not just an equal map: a second query must not create a second object.
    EXPECT_EQ(again.helpfile, info.helpfile);
}

// Checks that creating the map object does not leave a reference that holds the library in memory
// after its owner is gone.
TEST(MessageLibraryLifetime, NothingKeepsItLoadedOnceTheKernelFreesIt)
{
    {
        // Lives in a block of its own, so its destructor has released the library before the check
        // below.
        TESPSubSystem texts(kLibrary.c_str(), SUBSYSTEM_NAME_ESP);
        ASSERT_EQ(texts.Error(), 0);
        ASSERT_NE(texts.GetHelpfile(), nullptr);  // the map object exists now
    }
    // RTLD_NOLOAD loads nothing: dlopen gives a handle if the library is still in the process and
    // null if it is not. Without the flag the call would load the library itself and the test
    // could not tell the difference.
    void* still = ::dlopen(kLibrary.c_str(), RTLD_NOW | RTLD_NOLOAD);
    EXPECT_EQ(still, nullptr);
    // A handle obtained this way counts as a reference too, so it is given back even when the test
    // has failed.
    if (still != nullptr)
        ::dlclose(still);
}

// Uses a small test library whose notice string is absent. It is examined twice: once through
// TSubSystem, for what the kernel reports, and once by calling the entry directly, for what the
// record holds afterwards.
TEST(ResourceLibraryIdentification, MissingStringGivesItsIdAndMakesNoMap)
{
    const std::string file = std::string(ZRVN_TEST_MODULE_DIR) + "/libzrvntest_nonotice.so";
    TSubSystem loaded(file.c_str(), SUBSYSTEM_NAME_ESP);
    EXPECT_EQ(loaded.Status(), ESP_SUBSYSTEM_BAD_INFO);
    // The number the entry returned reaches the diagnostic unchanged; it is the same 32754 that
    // the direct call below gives.
    EXPECT_STREQ(loaded.DiagMsg(), "SubSystemInfo() returned 32754 (dec)");

    TLibrary library(file.c_str());
    SUBSYSTEMINFOPROC entry = nullptr;
    // An entry of the test library that tells how many map objects it has made.
    int (*mapsMade)() = nullptr;
    ASSERT_TRUE(library.GetProcAddr(SUBSYSTEMINFO_EXPORT, entry));
    ASSERT_TRUE(library.GetProcAddr("TestMapsMade", mapsMade));
    _SUBSYSTEMINFO info;
    TSubSystem::PrepareInfo(info);
    // The strings are fetched in turn and the first missing one ends the work: name and
    // description are filled, the notice is absent, and version and help file are not reached.
    EXPECT_EQ(entry(&info), 32754);
    EXPECT_STREQ(info.name, "ESP Subsystem");  // filled before the missing one
    EXPECT_STREQ(info.description, "A library without its notice");
    EXPECT_STREQ(info.version, "");  // the rest stays as the caller left it
    EXPECT_EQ(info.helpfile, nullptr);
    // Shows the order inside the entry: the map is made after the strings are in, so a failed call
    // leaves no object behind that nobody would own.
    EXPECT_EQ(mapsMade(), 0);
}

// --- help map and message help --------------------------------------------

TEST_F(MessageLibrary, HelpMapListsExactlyTheCodesWithATopic)
{
    THelpfile* map = texts.GetHelpfile();
    ASSERT_NE(map, nullptr);
    EXPECT_STREQ(map->GetHelpfileName(), "ZrvnMsg.hlp");

    // A set, so that two codes sharing one topic are noticed when the second insert fails.
    std::set<ULONG32> topics;
    std::vector<int> withoutTopic;
    for (const Expected& e : kTexts) {
        // Zero is the answer for no topic, so a real topic must have a nonzero number.
        ULONG32 topic = map->MapContext(HELPMAP_MESSAGE, e.status);
        EXPECT_EQ(topic != 0, e.hasTopic) << "status " << e.status;
        if (topic != 0) {
            // The second member of insert's result is false when the number was already there,
            // which would mean that two messages lead to one page.
            EXPECT_TRUE(topics.insert(topic).second) << "topic of " << e.status << " shared";
        } else {
            withoutTopic.push_back(e.status);
        }
    }
    // The 224 texts less the 9 listed below.
    EXPECT_EQ(topics.size(), 215u);
    // Kept in the order of kTexts, which is ascending; a row out of order would make this
    // comparison fail.
    EXPECT_EQ(withoutTopic, (std::vector<int>{0, 1511, 1512, 2007, 2500, 2501, 3057, 3058, 3059}));

    // An id the table does not list, and every type but messages.
    EXPECT_EQ(map->MapContext(HELPMAP_MESSAGE, 5), 0u);
    // This status is 100, one of the framework's own failures, for which the library holds neither
    // text nor topic.
    EXPECT_EQ(map->MapContext(HELPMAP_MESSAGE, ESP_PRECONDITION_FAILURE), 0u);
    const int otherTypes[] = {
        0, HELPMAP_COMMAND, HELPMAP_DIALOG, HELPMAP_MDITYPE, HELPMAP_PROPERTYNODE, HELPMAP_TEXTPROPERTYNODE, 7};
    // The code asked for does have a topic as a message, so a zero here can come only from the
    // type.
    for (int type : otherTypes)
        EXPECT_EQ(map->MapContext(type, ESP_CANT_FIND_FILE), 0u) << "type " << type;
    // No What's-This table.
    for (ULONG32 dialog : {0u, 116u, 139u})
        EXPECT_EQ(map->GetWhatsThisMap(dialog), nullptr);
}

// Follows a message the way a user reaches it: from code to topic, from topic to page, and from
// the contents page to the same page by its link.
TEST_F(MessageLibrary, EveryTopicLeadsToAPageWithItsText)
{
    THelpfile* map = texts.GetHelpfile();
    ASSERT_NE(map, nullptr);
    const std::string folder = kSystemDir + "/ZrvnMsg/";
    // Read once, before the loop, because each code is looked up in it.
    std::string contents = ReadText(folder + "index.html");
    ASSERT_FALSE(contents.empty()) << "no contents page in " << folder;
    // The path that the help viewer works out from the map's file name must be the page that the
    // build wrote.
    EXPECT_EQ(
        std::string(TWinHelp::HtmlPage(map->GetHelpfileName(), TWinHelp::HELP_CONTENTS, 0)), folder + "index.html");

    for (const Expected& e : kTexts) {
        // Adds the status to each failure inside the loop, since the expectations below do not
        // name it themselves.
        SCOPED_TRACE("status " + std::to_string(e.status));
        const std::string text = PageText(e);
        // With a topic the entry reads \">1020</a> Can't find file</li>\", without one \">1511
        // Access specifier ...</li>\". The bracket before the number and the closing tag after the
        // text pin both ends, so status 2 cannot be found inside 1002, nor a short text inside a
        // longer one.
        EXPECT_NE(contents.find(">" + std::to_string(e.status) + (e.hasTopic ? "</a> " : " ") + text + "</li>"),
            std::string::npos);
        ULONG32 topic = map->MapContext(HELPMAP_MESSAGE, e.status);
        // Such a code is listed on the contents page but has no page of its own, so there is
        // nothing more to check.
        if (topic == 0)
            continue;
        std::string page(TWinHelp::HtmlPage(map->GetHelpfileName(), TWinHelp::HELP_CONTEXT, topic));
        // An ASSERT, because the checks of the page's text below need a file to read.
        ASSERT_TRUE(IsFile(page)) << page;
        // Searching backwards from position 0 can match only at the start, so this asks whether
        // the path begins with the folder.
        EXPECT_EQ(page.rfind(folder, 0), 0u) << page;
        std::string html = ReadText(page);
        EXPECT_NE(html.find("<h1>Message " + std::to_string(e.status) + "</h1>"), std::string::npos);
        EXPECT_NE(html.find("<p class=\"message\">" + text + "</p>"), std::string::npos) << html;
        // The contents page links by file name alone, relative to its own folder, so the page is
        // looked for without the path.
        EXPECT_NE(contents.find("href=\"" + SceHelpContextPage(topic) + "\""), std::string::npos);
    }
    // The one text with mark-up characters is escaped.
    EXPECT_NE(ReadText(folder + SceHelpContextPage(map->MapContext(HELPMAP_MESSAGE, ESP_HINT_ANGLE_OPERATORS)))
                  .find("'&lt;' and '&gt;'"),
        std::string::npos);
    // Codes without a topic have no page.
    EXPECT_FALSE(IsFile(folder + SceHelpContextPage(0)));
    // The status itself is passed where a topic number belongs; no page may exist under that
    // number either.
    EXPECT_FALSE(IsFile(folder + SceHelpContextPage(ESP_DUPLICATE_WEB_CLASS)));
}

// --- through the system object --------------------------------------------

class TOwnerWindow : public TWindowTarget {
public:
    LRESULT SendMessage(UINT, WPARAM, LPARAM) override { return 0; }
    int PostMessage(UINT, WPARAM, LPARAM) override { return 1; }
    void Enable(int) override {}
    int IsEnabled() const override { return 1; }
};

// Goes through the system object instead of a fixed path and so tests the search for the library,
// which the fixture above bypasses.
TEST(MessageLibraryInTheSystem, LoadedFromTheSystemDirectory)
{
    TSystemFixture sys("zrvn-errtexts");
    ASSERT_TRUE(sys.Ready()) << sys.Why();
    TESPSubSystem* texts = sys.System().GetESPSubSystem(0);
    ASSERT_NE(texts, nullptr);
    char name[4096];
    ASSERT_TRUE(texts->GetName(name, sizeof name));
    // Compares the full path, so a library of the same name found elsewhere would not pass.
    EXPECT_EQ(std::string(name), kLibrary);
    EXPECT_EQ(texts->Status(), ESP_NO_ERROR);
    EXPECT_EQ(sys.System().Status(), ESP_NO_ERROR);
}

// Runs real kernel failures through the system's message functions and reads the finished sentence
// from a scripted dialog that takes the place of the screen.
TEST(MessageLibraryInTheSystem, KernelStatusesAreShownWithTheirTexts)
{
    TSystemFixture sys("zrvn-errtexts");
    ASSERT_TRUE(sys.Ready()) << sys.Why();
    TSystem& system = sys.System();
    TScriptedDialog& dialog = sys.Dialog();

    // A library that cannot be loaded: location and diagnostic around the text.
    const std::string missing = sys.At("libnothere.so");
    // The constructor tries to load at once and keeps the failure as a status, which is then
    // handed to ErrorMsg like that of any other object.
    TLibrary library(missing.c_str());
    ASSERT_EQ(library.Status(), ESP_CANT_LOAD_LIBRARY);
    system.ErrorMsg(library);
    ASSERT_EQ(dialog.Count(), 1);
    // The parts are joined by colons in this order: location, text of the status, diagnostic.
    EXPECT_EQ(dialog.Last().text, missing + ": Can't load library file: (system error = 2 dec)");

    // An output file question, answered no, and the refusal without a prompt.
    const std::string target = sys.At("out.cpp");
    // The temporary stream is destroyed at the end of the statement, which writes and closes the
    // file before the output file object looks at it.
    std::ofstream(target) << "old";
    TOutputFile asked(target.c_str());
    EXPECT_EQ(asked.Open(system, No, Prompt), 0);
    // One dialog came from the library above and one from this question.
    ASSERT_EQ(dialog.Count(), 2);
    EXPECT_EQ(dialog.Last().kind, TScriptedDialog::Warning);
    EXPECT_EQ(dialog.Last().text, "Operation will overwrite an existing file: " + target);
    // A second object for the same target, so that nothing from the question just answered affects
    // the outcome.
    TOutputFile refused(target.c_str());
    EXPECT_EQ(refused.Open(system, No, No), 0);
    // With No in place of Prompt, Open fails without asking; the refusal is shown because the test
    // passes the object to ErrorMsg. The text differs as well: the question speaks of overwriting,
    // the refusal of a file that already exists.
    system.ErrorMsg(refused);
    EXPECT_EQ(dialog.Last().text, "Output file already exists: " + target);

    // Without location and diagnostic a period ends the text, also after the
    // library's own period; a code without a text says so.
    const struct {
        int status;
        // The whole printed sentence. \"Operation canceled by user\" is stored without a period
        // and gains one; the text about too many classes is stored with its period and must not
        // get a second. Status 100 has no text, so its number is printed instead.
        const char* printed;
    } plain[] = {
        {ESP_CANCELED, "Operation canceled by user."},
        {ESP_TOO_MANY_CLASSES, "Too many classes in this database."},
        {ESP_GENERAL_FAILURE, "*General failure."},
        {ESP_PRECONDITION_FAILURE, "unknown error status (100 dec)."},
    };
    for (const auto& c : plain) {
        ESP status;
        // Sets the bare status with neither location nor diagnostic, so the text stands alone and
        // the rule for the closing period applies.
        status.Fail(c.status);
        system.InfoMsg(status);
        EXPECT_EQ(dialog.Last().text, c.printed);
        std::ostringstream out;
        system.GetESPSubSystem(0)->PrintStatus(out, status);
        // The dialog and the stream must print the same sentence, so a change to one way of
        // formatting that misses the other fails here.
        EXPECT_EQ(out.str(), c.printed);
    }
}

// Follows a request for message help from the system object through the map and the engine to the
// viewer, which is replaced so that it notes the page instead of opening it.
TEST(MessageLibraryInTheSystem, MessageHelpOpensThePageOfTheStatus)
{
    TSystemFixture sys("zrvn-errtexts");
    ASSERT_TRUE(sys.Ready()) << sys.Why();
    TSystem& system = sys.System();
    THelpfile* map = system.GetESPSubSystem(0)->GetHelpfile();
    ASSERT_NE(map, nullptr);

    std::vector<std::string> opened;
    // SetViewer hands back the viewer it replaces, which is kept to be restored. The new one
    // refers to the local vector opened, so it must not stay in place after the test.
    TWinHelp::TViewer old =
        TWinHelp::SetViewer([&opened](HWND, const char* file, unsigned command, std::uintptr_t data) {
            // Turns the request into a page path with the same function that the page test uses,
            // so the paths noted here can be checked as files.
            opened.push_back(std::string(TWinHelp::HtmlPage(file, command, data)));
            return 1;
        });
    TOwnerWindow owner;
    HWND window = platform::RegisterWindow(&owner);
    {
        // The engine starts with another help file than the one the map names, ZrvnMsg.hlp; the
        // map passed to HelpDisplay has to lead to the message page.
        TWinHelp engine(window, "Zorvane.hlp");
        system.HelpSetEngine(&engine);
        EXPECT_EQ(system.HelpDisplay(HELPMAP_MESSAGE, ESP_CANT_FIND_FILE, map), 1);
        ASSERT_EQ(opened.size(), 1u);
        EXPECT_TRUE(IsFile(opened[0])) << opened[0];
        // Reads the page that was opened, which shows that the topic belongs to this status and
        // not just that some page was found.
        EXPECT_NE(ReadText(opened[0]).find("Can't find file"), std::string::npos);
        // A code without a topic has no help to show.
        EXPECT_EQ(system.HelpDisplay(HELPMAP_MESSAGE, ESP_DUPLICATE_WEB_CLASS, map), 0);
        // Still the one page from before: for a code without a topic the viewer is not called at
        // all.
        EXPECT_EQ(opened.size(), 1u);
        // The system object holds a pointer to the engine, which ends with this block, so the
        // pointer is cleared first.
        system.HelpSetEngine(nullptr);
    }
    // Done after the engine that used the handle is gone and before owner leaves the stack, so the
    // handle does not outlive its window object.
    platform::UnregisterWindow(window);
    TWinHelp::SetViewer(old);
}

}  // namespace
