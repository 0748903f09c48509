// Loading subsystem libraries, the identification handshake, the entry
// wrappers and the printing of statuses, against the test libraries of
// tests/testlibs.
#include "kernel/subsystem.h"

#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kernel/string.h"
#include "modules/testlib.h"

namespace {

// Exercises the kernel's library wrappers by loading small test libraries and comparing the
// status, diagnostic and location each object records. Table-driven cases pair a library path with
// an expected subsystem name and go through both the constructor and Load, and each ends by asking
// the loader whether the library is still mapped. Later fixtures call entries through the wrappers
// and read back what the library received from a record kept in the library itself. Failures stay
// on an object until cleared or taken over, so many tests clear them between calls.
std::string TestLib(const char* name)
{
    return std::string(ZRVN_TEST_MODULE_DIR) + "/lib" + name + ".so";
}

// The case table keeps pointers to these strings, so they must stay at namespace scope, where they
// live as long as the table.
const std::string msgtexts = TestLib("zrvntest_msgtexts");
const std::string tools = TestLib("zrvntest_tools");
const std::string badinfo = TestLib("zrvntest_badinfo");
const std::string noinfo = TestLib("zrvntest_noinfo");
const std::string ordinal = TestLib("zrvntest_ordinal");

// Whether the library is mapped in the process right now.
bool IsLoaded(const std::string& path)
{
    // RTLD_NOLOAD makes this a pure query: dlopen gives a handle only if the library is already
    // mapped and never maps it itself.
    void* handle = dlopen(path.c_str(), RTLD_LAZY | RTLD_NOLOAD);
    if (handle == nullptr)
        return false;
    // A successful query still adds a reference. Without this dlclose the check itself would keep
    // the library mapped, and later checks for unloading would fail.
    dlclose(handle);
    return true;
}

// Turns null into an empty string, since building a std::string from null is undefined. Null and
// "" then compare equal, so tests that must tell them apart compare the raw pointer with nullptr.
std::string Text(const char* s)
{
    return s ? s : "";
}

// Fixed tail of the setup message. The text in front of it, a title line and a version line,
// differs by library and is added where the message is checked.
constexpr const char* kNoSetupText =
    "\r\n\r\nThis subsystem does not have a setup dialog.  You may be able to setup this subsystem by "
    "modifying its configuration file and/or its resources.";

// Captures the message of Setup for the lifetime of the object.
class TCapturedMessages {
public:
    TCapturedMessages()
    {
        // The hook captures this, so the object has to stay at its address while the hook is
        // installed. The earlier hook is kept for the destructor, so nested captures must end in
        // reverse order.
        previous = SceSetSubSystemMessageHook([this](const char* caption, const char* text) {
            messages.push_back({caption, text});
        });
    }
    ~TCapturedMessages() { SceSetSubSystemMessageHook(previous); }

    std::vector<std::pair<std::string, std::string>> messages;

private:
    TSubSystemMessageHook previous;
};

// ---------------------------------------------------------------------------
// The handshake

struct THandshakeCase {
    const char* label;
    const std::string* file;
    // Null skips the name comparison, but the library must still answer the handshake.
    const char* expectedName;
    // Zero stands for success and also decides whether the library is expected to remain loaded.
    int status;
    const char* diagnostic;  // null: none recorded
    bool locationIsFile;     // else no location recorded
};

// The name comparison is case-sensitive, and a mismatch is reported as "found != expected". Only a
// missing entry records the file as location; a bad answer or a wrong name leaves it unset.
const THandshakeCase handshakeCases[] = {
    {"answers", &msgtexts, "ESP Subsystem", 0, nullptr, false},
    {"null expected name", &msgtexts, nullptr, 0, nullptr, false},
    {"ordinal only", &ordinal, "Ordinal Subsystem", 0, nullptr, false},
    {"no entry", &noinfo, "ESP Subsystem", ESP_SUBSYSTEM_NO_INFO_EXPORT, "@100", true},
    {"no entry, no name check", &noinfo, nullptr, ESP_SUBSYSTEM_NO_INFO_EXPORT, "@100", true},
    {"answer -1", &badinfo, "ESP Subsystem", ESP_SUBSYSTEM_BAD_INFO, "SubSystemInfo() returned -1 (dec)", false},
    {"name differs in case", &msgtexts, "esp subsystem", ESP_SUBSYSTEM_WRONG_NAME, "ESP Subsystem != esp subsystem",
        false},
    {"another subsystem", &tools, SUBSYSTEM_NAME_VCS, ESP_SUBSYSTEM_WRONG_NAME, "Test Subsystem != VCS Subsystem",
        false},
};

// Must run while sub is alive and nothing else holds the same file: success is proved by the
// library being mapped, failure by it being gone although the object still exists.
void ExpectOutcome(const THandshakeCase& c, TSubSystem& sub)
{
    SCOPED_TRACE(c.label);
    EXPECT_EQ(sub.Status(), c.status);
    EXPECT_EQ(Text(sub.DiagMsg()), Text(c.diagnostic));
    // A row without a location accepts null as well as an empty string, because Text folds the two
    // together.
    EXPECT_EQ(Text(sub.LocMsg()), c.locationIsFile ? *c.file : std::string());
    if (c.status == 0) {
        EXPECT_NE(sub.HInstance(), nullptr);
        EXPECT_TRUE(IsLoaded(*c.file));
    } else {
        EXPECT_EQ(sub.HInstance(), nullptr);
        EXPECT_FALSE(IsLoaded(*c.file)) << "a failed subsystem left its library loaded";
    }
}

TEST(SubSystemHandshake, ConstructorGivesEachOutcome)
{
    for (const THandshakeCase& c : handshakeCases) {
        // Declared inside the loop so that its library is released before the next row. Several
        // rows share a file, and a leftover reference would spoil their check for unloading.
        TSubSystem sub(c.file->c_str(), c.expectedName);
        ExpectOutcome(c, sub);
    }
    // Runs after every object is destroyed, so it also covers the successful rows, whose libraries
    // were rightly mapped during the first loop.
    for (const THandshakeCase& c : handshakeCases)
        EXPECT_FALSE(IsLoaded(*c.file)) << c.label << ": still loaded after the object was deleted";
}

TEST(SubSystemHandshake, LoadGivesEachOutcome)
{
    for (const THandshakeCase& c : handshakeCases) {
        TSubSystem sub;
        // Load answers 1 or 0 only; the reason for a failure has to be read from Status
        // afterwards.
        EXPECT_EQ(sub.Load(c.file->c_str(), c.expectedName), c.status == 0 ? 1 : 0) << c.label;
        ExpectOutcome(c, sub);
    }
}

TEST(SubSystemHandshake, FailedLoadFreesTheLibraryHeldBefore)
{
    TSubSystem sub(msgtexts.c_str(), SUBSYSTEM_NAME_ESP);
    ASSERT_EQ(sub.Status(), ESP_NO_ERROR);
    // Loading over a held library gives up the old one even when the new one fails, so the object
    // ends up with neither instead of falling back to the first.
    EXPECT_EQ(sub.Load(noinfo.c_str(), nullptr), 0);
    EXPECT_EQ(sub.Status(), ESP_SUBSYSTEM_NO_INFO_EXPORT);
    EXPECT_FALSE(IsLoaded(msgtexts));
    EXPECT_FALSE(IsLoaded(noinfo));
}

TEST(SubSystemHandshake, SystemLibraryWithoutTheEntryGivesNoInfoExport)
{
    // Whatever path the loader finds the system's zlib under.
    void* zlib = dlopen("libz.so.1", RTLD_LAZY);
    if (zlib == nullptr)
        GTEST_SKIP() << "libz.so.1 is not installed";
    link_map* map = nullptr;
    ASSERT_EQ(dlinfo(zlib, RTLD_DI_LINKMAP, &map), 0);
    // Copied before dlclose, because l_name belongs to the loader's own record and may vanish with
    // the last reference.
    std::string path = map->l_name;
    dlclose(zlib);

    TSubSystem sub(path.c_str(), SUBSYSTEM_NAME_ESP);
    EXPECT_EQ(sub.Status(), ESP_SUBSYSTEM_NO_INFO_EXPORT);
    EXPECT_EQ(Text(sub.DiagMsg()), "@100");
    EXPECT_EQ(Text(sub.LocMsg()), path);
    EXPECT_EQ(sub.HInstance(), nullptr);
}

TEST(SubSystemHandshake, NameMissingRecordsCantFindProcedureThenClearsIt)
{
    // The look-up by name fails with status ESP_CANT_FIND_PROCEDURE before the
    // ordinal is tried; that failure must not survive a successful ordinal
    // look-up.
    TSubSystem sub(ordinal.c_str(), nullptr);
    _SUBSYSTEMINFO info;
    TSubSystem::PrepareInfo(info);
    // Plants a failure first, so that the clean state checked below proves GetInfo removed it and
    // not merely that nothing had gone wrong.
    sub.Fail(ESP_INTERNAL_ERROR, "earlier", "somewhere");
    EXPECT_EQ(sub.GetInfo(info), 1);
    EXPECT_EQ(sub.Error(), 0);
    EXPECT_EQ(sub.DiagMsg(), nullptr);
    EXPECT_STREQ(info.name, "Ordinal Subsystem");
}

TEST(SubSystemHandshake, RecordFromAResourceLibrary)
{
    TSubSystem sub(msgtexts.c_str(), SUBSYSTEM_NAME_ESP);
    _SUBSYSTEMINFO info;
    TSubSystem::PrepareInfo(info);
    ASSERT_EQ(sub.GetInfo(info), 1);
    EXPECT_EQ(info.size, sizeof(_SUBSYSTEMINFO));
    EXPECT_STREQ(info.name, "ESP Subsystem");
    EXPECT_STREQ(info.description, "Message texts for tests");
    EXPECT_STREQ(info.notice, "Built for the test suite only");
    EXPECT_STREQ(info.version, "1.0.7");
    EXPECT_NE(info.helpfile, nullptr);
    // A null setup entry is what leads Setup to show the standard message for this library instead
    // of calling into it.
    EXPECT_EQ(info.setup, nullptr);
}

// With no library there is no file to name, so the location stays null, while the status and the
// "@100" diagnostic match those of a library lacking the entry.
TEST(SubSystemHandshake, NothingLoadedGivesNoInfoExportWithoutLocation)
{
    TSubSystem sub;
    EXPECT_EQ(sub.VerifyName(nullptr), 0);
    EXPECT_EQ(sub.Status(), ESP_SUBSYSTEM_NO_INFO_EXPORT);
    EXPECT_EQ(Text(sub.DiagMsg()), "@100");
    EXPECT_EQ(sub.LocMsg(), nullptr);
    EXPECT_EQ(sub.GetHelpfile(), nullptr);
}

// ---------------------------------------------------------------------------
// TLibrary

TEST(Library, LoadFailureKeepsTheNameAsPassed)
{
    TLibrary lib("no/such/dir/libnothing.so");
    EXPECT_EQ(lib.Status(), ESP_CANT_LOAD_LIBRARY);
    EXPECT_EQ(Text(lib.LocMsg()), "no/such/dir/libnothing.so");
    // On Linux, system error 2 is ENOENT, no such file or directory.
    EXPECT_EQ(Text(lib.DiagMsg()), "(system error = 2 dec)");
    EXPECT_EQ(lib.HInstance(), nullptr);
    char name[256];
    EXPECT_EQ(lib.GetName(name, sizeof name), 0);
}

TEST(Library, NonLibraryFileFailsWithASystemCode)
{
    // A writable array is needed because mkstemp replaces the X characters in place with the name
    // it chose.
    char path[] = "/tmp/zrvn_notalibXXXXXX";
    int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, "plain text\n", 11), 11);
    close(fd);
    TSubSystem sub(path, nullptr);
    // Removed as soon as the load attempt is over, so a failing check below leaves no file behind.
    // The path text remains valid for the location check.
    unlink(path);
    EXPECT_EQ(sub.Status(), ESP_CANT_LOAD_LIBRARY);
    std::string diagnostic = Text(sub.DiagMsg());
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test. The exact code is left open; the next check only rules out zero.
    EXPECT_EQ(diagnostic.rfind("(system error = ", 0), 0u) << diagnostic;
    EXPECT_NE(diagnostic, "(system error = 0 dec)");
    EXPECT_EQ(Text(sub.LocMsg()), path);
}

TEST(Library, GetProcAddrByOrdinalAndName)
{
    // The plain library class makes no handshake, so a file that TSubSystem rejects for its
    // missing entry loads here without failure.
    TLibrary lib(noinfo.c_str());
    ASSERT_EQ(lib.Status(), ESP_NO_ERROR);
    char name[4096];
    ASSERT_GT(lib.GetName(name, sizeof name), 0);
    EXPECT_EQ(std::string(name), noinfo);

    // Starts as a non-null pointer, so the null found after the failed look-up shows that
    // GetProcAddr resets its output rather than leaving it alone.
    FARPROC entry = reinterpret_cast<FARPROC>(&IsLoaded);
    EXPECT_EQ(lib.GetProcAddr(SceOrdinal(7), entry), 0);
    EXPECT_EQ(entry, nullptr);
    EXPECT_EQ(lib.Status(), ESP_CANT_FIND_PROCEDURE);
    // Ordinals appear in the diagnostic as "@" and the number, here 7; a look-up by name records
    // the plain name.
    EXPECT_EQ(Text(lib.DiagMsg()), "@7");
    EXPECT_EQ(Text(lib.LocMsg()), noinfo);

    lib.ClearError();
    EXPECT_EQ(lib.GetProcAddr("NotTheHandshake", entry), 1);
    ASSERT_NE(entry, nullptr);
    // FARPROC is only a carrier type, so the pointer is cast back to the function's real signature
    // before the call.
    EXPECT_EQ(reinterpret_cast<int (*)()>(entry)(), 1);
    EXPECT_EQ(lib.Error(), 0);

    // A symbol of a library it depends on is not its export.
    EXPECT_EQ(lib.GetProcAddr("malloc", entry), 0);
    EXPECT_EQ(lib.Status(), ESP_CANT_FIND_PROCEDURE);
    EXPECT_EQ(Text(lib.DiagMsg()), "malloc");
}

TEST(Library, FailOfASubsystemSetsItsFileName)
{
    TSubSystem sub(noinfo.c_str(), nullptr);  // fails, holds nothing
    sub.ClearError();
    // The qualified call picks the base class Load, which skips the handshake and lets the object
    // hold a library without its name being checked.
    ASSERT_TRUE(sub.TLibrary::Load(tools.c_str()));
    // The form with only a status fills in the held library's file as location.
    sub.Fail(ESP_CANT_SET_TIMESTAMP);
    EXPECT_EQ(Text(sub.LocMsg()), tools);
    sub.Fail(ESP_CANT_GET_TIMESTAMP, "diag");  // the other forms leave the location alone
    EXPECT_EQ(Text(sub.LocMsg()), tools);
    sub.Fail(ESP_CANT_CHANGE_ATTRIBUTES, "diag", "place");
    EXPECT_EQ(Text(sub.LocMsg()), "place");

    // The general failure behaves as in ESP: status ESP_GENERAL_FAILURE, the
    // location untouched.
    sub.ClearError();
    EXPECT_EQ(sub.Fail(), 0);
    EXPECT_EQ(sub.Status(), ESP_GENERAL_FAILURE);
    // ClearError removed the earlier location and Fail without arguments does not put the file
    // name back, unlike the form that takes a status.
    EXPECT_EQ(sub.LocMsg(), nullptr);
}

// ---------------------------------------------------------------------------
// Help file and setup

TEST(SubSystemServices, HelpfileOfAResourceLibrary)
{
    TResourceSubSystem res(msgtexts.c_str(), SUBSYSTEM_NAME_ESP);
    THelpfile* help = res.GetHelpfile();
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(res.GetHelpfile(), help) << "the library keeps one object";
    EXPECT_STREQ(help->GetHelpfileName(), "msgtexts.hlp");
    ULONG32* pairs = help->GetWhatsThisMap(300);
    ASSERT_NE(pairs, nullptr);
    EXPECT_EQ(pairs[0], 1001u);
    EXPECT_EQ(pairs[1], 5001u);
    // The map is a flat list of number pairs ended by zero. Indexes 0 to 3 hold two pairs, so the
    // end mark sits at index 4.
    EXPECT_EQ(pairs[4], 0u);
    EXPECT_EQ(help->GetWhatsThisMap(0), nullptr);
    EXPECT_EQ(help->MapContext(1, 42), 4200u);
    // An unknown context maps to 0, so callers can treat 0 as nothing to show.
    EXPECT_EQ(help->MapContext(9, 42), 0u);
}

TEST(SubSystemServices, SetupWithoutEntryShowsTheMessage)
{
    TCapturedMessages captured;
    TSubSystem withDescription(msgtexts.c_str(), SUBSYSTEM_NAME_ESP);
    TSubSystem nameOnly(ordinal.c_str(), nullptr);
    TZorvaneContext context(nullptr);
    EXPECT_EQ(withDescription.Setup(&context, 0), 1);
    EXPECT_EQ(nameOnly.Setup(&context, 0), 1);
    ASSERT_EQ(captured.messages.size(), 2u);
    EXPECT_EQ(captured.messages[0].first, "Subsystem Setup");
    // The first line is the library's description, followed by its version. A library without a
    // description shows its name there instead, as the second message does.
    EXPECT_EQ(captured.messages[0].second, std::string("Message texts for tests\r\n1.0.7") + kNoSetupText);
    EXPECT_EQ(captured.messages[1].second, std::string("Ordinal Subsystem\r\n2.5") + kNoSetupText);
    EXPECT_EQ(withDescription.Error(), 0);
}

TEST(SubSystemServices, SetupEntryAnswers)
{
    TCapturedMessages captured;
    TSubSystem sub(tools.c_str(), "Test Subsystem");
    ASSERT_EQ(sub.Status(), ESP_NO_ERROR);
    TESTLASTCALLPROC lastCall = nullptr;
    // This test entry returns the library's record of its latest call, which is how the tests see
    // the arguments that really arrived.
    ASSERT_TRUE(sub.GetProcAddr("TestLastCall", lastCall));
    TZorvaneContext context(nullptr);

    EXPECT_EQ(sub.Setup(&context, 3), 1);
    EXPECT_STREQ(lastCall()->entry, "Setup");
    EXPECT_EQ(lastCall()->context, &context);
    EXPECT_EQ(lastCall()->number, 3);
    EXPECT_EQ(sub.Error(), 0);

    // With 0 as its number the library's setup entry declines. That is recorded as a cancellation,
    // with the library file as location.
    EXPECT_EQ(sub.Setup(&context, 0), 0);
    EXPECT_EQ(sub.Status(), ESP_CANCELED);
    EXPECT_EQ(Text(sub.LocMsg()), tools);
    // The standard message belongs to libraries without a setup entry; a declined setup shows
    // nothing.
    EXPECT_TRUE(captured.messages.empty());
}

TEST(SubSystemServices, SetupOfAFailedObjectFails)
{
    TSubSystem sub(noinfo.c_str(), nullptr);
    TZorvaneContext context(nullptr);
    EXPECT_EQ(sub.Setup(&context, 1), 0);
    // Setup on an object that failed to load keeps the original reason instead of replacing it
    // with one of its own.
    EXPECT_EQ(sub.Status(), ESP_SUBSYSTEM_NO_INFO_EXPORT);
}

// ---------------------------------------------------------------------------
// TZorvaneContext

std::vector<TSystem*> deletedSystems;
// Stands in for the real deleter and only notes the pointer, which matters because the test passes
// an address with no object behind it.
void RecordDeletion(TSystem* system)
{
    deletedSystems.push_back(system);
}

TEST(ZorvaneContext, DeletesItsSystemOnlyWhenItOwnsIt)
{
    // The deleter is static and shared by all contexts, so the earlier one is saved here and put
    // back at the end of the test.
    auto previous = TZorvaneContext::SetSystemDeleter(RecordDeletion);
    deletedSystems.clear();
    auto* system = reinterpret_cast<TSystem*>(0x1000);
    {
        TZorvaneContext context(system);
        EXPECT_EQ(context.GetSystem(), system);
        EXPECT_EQ(context.OwnsObjects(), 0);
    }
    {
        TZorvaneContext context(nullptr);
        // Owning a null system must not reach the deleter; the check that the list is still empty
        // covers this block and the non-owning one above.
        context.OwnsObjects(1);
    }
    EXPECT_TRUE(deletedSystems.empty());
    {
        TZorvaneContext context(system);
        context.OwnsObjects(1);
        EXPECT_EQ(context.OwnsObjects(), 1);
    }
    ASSERT_EQ(deletedSystems.size(), 1u);
    EXPECT_EQ(deletedSystems[0], system);
    TZorvaneContext::SetSystemDeleter(previous);
}

// ---------------------------------------------------------------------------
// Entry wrappers

class EntryWrappers : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so the tests can use lastCall
    // without checking it for null.
    void SetUp() override
    {
        ASSERT_EQ(editor.Status(), ESP_NO_ERROR);
        ASSERT_EQ(users.Status(), ESP_NO_ERROR);
        ASSERT_EQ(vcs.Status(), ESP_NO_ERROR);
        ASSERT_TRUE(editor.GetProcAddr("TestLastCall", lastCall));
    }

    // The three objects open the same file, and the loader maps it once. The call record fetched
    // through editor therefore also shows calls made through users and vcs.
    TEditorSubSystem editor{tools.c_str(), "Test Subsystem"};
    TUsernameSubSystem users{tools.c_str(), "Test Subsystem"};
    TVCSSubSystem vcs{tools.c_str(), "Test Subsystem"};
    TZorvaneContext context{nullptr};
    TESTLASTCALLPROC lastCall = nullptr;
};

TEST_F(EntryWrappers, EditorPassesItsArguments)
{
    EXPECT_EQ(editor.EditFile(&context, "/src/a.cpp", 0), 1);
    EXPECT_STREQ(lastCall()->entry, "EdEditFile");
    EXPECT_EQ(lastCall()->context, &context);
    EXPECT_STREQ(lastCall()->first, "/src/a.cpp");

    // The list ends with a null pointer that is not counted: three paths give number 3, and the
    // record's second string holds the last path.
    const char* paths[] = {"/src/a.cpp", "/src/b.h", "/src/c.cpp", nullptr};
    EXPECT_EQ(editor.EditMultiFile(&context, paths), 1);
    EXPECT_EQ(lastCall()->number, 3);
    EXPECT_STREQ(lastCall()->second, "/src/c.cpp");

    _EDINFO info{sizeof(_EDINFO), 0, 0};
    EXPECT_EQ(editor.GetEdInfo(&info), 1);
    EXPECT_EQ(lastCall()->number, 12);
    EXPECT_EQ(info.maxMultiFiles, 8);
    EXPECT_EQ(editor.Error(), 0);
}

TEST_F(EntryWrappers, EditorMissingEntryAndDenial)
{
    char text[] = "x";
    // The library lacks this entry, so the wrapper fails without calling it, giving the entry's
    // name as diagnostic and the library file as location.
    EXPECT_EQ(editor.EditMemory(&context, text), 0);
    EXPECT_EQ(editor.Status(), ESP_SUBSYSTEM_NOT_EXPORTED);
    EXPECT_EQ(Text(editor.DiagMsg()), "EdEditMemory");
    EXPECT_EQ(Text(editor.LocMsg()), tools);

    // A later success leaves the recorded status alone.
    EXPECT_EQ(editor.EditFile(&context, "/src/a.cpp", 0), 1);
    EXPECT_EQ(editor.Status(), ESP_SUBSYSTEM_NOT_EXPORTED);

    editor.ClearError();
    // An empty path makes the test entry answer 0. A denial names the entry but, unlike a missing
    // entry, records no location.
    EXPECT_EQ(editor.EditFile(&context, "", 0), 0);
    EXPECT_EQ(editor.Status(), ESP_SUBSYSTEM_DENIED);
    EXPECT_EQ(Text(editor.DiagMsg()), "EdEditFile");
    EXPECT_EQ(editor.LocMsg(), nullptr);
}

TEST_F(EntryWrappers, UsernameAnswers)
{
    struct Case {
        const char* label;
        std::function<int(TUsernameSubSystem&)> call;
        int result;
        int status;
        const char* diagnostic;
    };
    const Case cases[] = {
        {"same user", [](TUsernameSubSystem& u) { return u.IsSameUser("Ann", "ANN"); }, 1, 0, nullptr},
        {"not the same user", [](TUsernameSubSystem& u) { return u.IsSameUser("Ann", "Bob"); }, 0, ESP_SUBSYSTEM_DENIED,
            "UsrIsSameUser"},
        {"same owner", [](TUsernameSubSystem& u) { return u.IsSameOwner("dev", "DEV"); }, 1, 0, nullptr},
        {"user of owner", [](TUsernameSubSystem& u) { return u.IsUserAnOwner("ann", "staff"); }, 1, 0, nullptr},
        {"not of owner", [](TUsernameSubSystem& u) { return u.IsUserAnOwner("staff", "ann"); }, 0, ESP_SUBSYSTEM_DENIED,
            "UsrIsUserAnOwner"},
        {"valid user missing", [](TUsernameSubSystem& u) { return u.IsValidUser("ann"); }, 0,
            ESP_SUBSYSTEM_NOT_EXPORTED, "UsrIsValidUser"},
        {"valid owner missing", [](TUsernameSubSystem& u) { return u.IsValidOwner("staff"); }, 0,
            ESP_SUBSYSTEM_NOT_EXPORTED, "UsrIsValidOwner"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // All rows share one object and a success does not clear an earlier failure, so without
        // this a denied row would leak its status into the next.
        users.ClearError();
        EXPECT_EQ(c.call(users), c.result);
        EXPECT_EQ(users.Status(), c.status);
        EXPECT_EQ(Text(users.DiagMsg()), Text(c.diagnostic));
        EXPECT_EQ(Text(users.LocMsg()), c.status == ESP_SUBSYSTEM_NOT_EXPORTED ? tools : std::string());
    }
    // The last two rows name missing entries and never reach the library, so its record still
    // holds the "not of owner" call with "staff" first and "ann" second.
    EXPECT_STREQ(lastCall()->first, "staff") << "arguments passed in order";
    EXPECT_STREQ(lastCall()->second, "ann");
}

TEST_F(EntryWrappers, UsernameCurrentUserAndInfo)
{
    char user[40] = {};
    EXPECT_EQ(users.GetCurrentUser(user), 1);
    EXPECT_EQ(users.NormalizeUser(user), 1);
    EXPECT_STREQ(user, "tester");
    char owner[40] = "Staff";
    EXPECT_EQ(users.NormalizeOwner(owner), 1);
    EXPECT_STREQ(owner, "staff");

    TUserInfo info{};
    info.size = sizeof info;
    // The user id is an input of the record and has to be filled in before the call; the name is
    // what comes back.
    std::strcpy(info.userId, user);
    EXPECT_EQ(users.GetUserInfo(&info), 1);
    EXPECT_STREQ(lastCall()->first, "tester");
    EXPECT_STREQ(info.userName, "Test User");
    EXPECT_EQ(users.Error(), 0);
}

TEST_F(EntryWrappers, VersionControlReturnCodes)
{
    EXPECT_EQ(vcs.CheckIn(&context, "/work/_1A.dx", "3", 4, nullptr), 0);
    EXPECT_EQ(vcs.Status(), ESP_VCS_RETURN_CODE);
    EXPECT_EQ(Text(vcs.DiagMsg()), "3");
    // For a return code the diagnostic is the number as text and the location is the entry's name,
    // not the library file.
    EXPECT_EQ(Text(vcs.LocMsg()), "VcsCheckIn");
    // The caller passed no result record, so the wrapper supplies one of its own; the library sees
    // its size.
    EXPECT_EQ(lastCall()->number, 136) << "a temporary result record of 136 bytes";
    EXPECT_EQ(lastCall()->flags, 4);
    EXPECT_EQ(lastCall()->context, &context);
    EXPECT_STREQ(lastCall()->first, "/work/_1A.dx");

    // Every failure stays until taken over, so a clean call still answers 0.
    EXPECT_EQ(vcs.CheckIn(&context, "/work/_1A.dx", "0", 0, nullptr), 0);
    ESP taken;
    // Moves the failure from vcs into taken and leaves vcs clean, which is why the next check-in
    // can answer 1.
    taken.TheFailure(vcs);
    EXPECT_EQ(taken.Status(), ESP_VCS_RETURN_CODE);

    EXPECT_EQ(vcs.CheckIn(&context, "/work/_1A.dx", nullptr, 4, nullptr), 1);
    EXPECT_STREQ(lastCall()->second, "(null)");
    EXPECT_EQ(vcs.Error(), 0);

    _VCSRESULT result{};
    result.size = sizeof result;
    EXPECT_EQ(vcs.CheckIn(&context, "/work/_1A.dx", "-7", 0, &result), 0);
    // A caller's own record receives the return code directly, so it can be read as a number and
    // not only from the diagnostic text.
    EXPECT_EQ(result.returnCode, -7);
    EXPECT_EQ(Text(vcs.DiagMsg()), "-7");
}

TEST_F(EntryWrappers, VersionControlDenialAndMissingEntry)
{
    // A zero answer is a denial, whatever the return code says.
    EXPECT_EQ(vcs.CheckOut(&context, "/work/_1A.dx", nullptr, 0, nullptr), 0);
    EXPECT_EQ(vcs.Status(), ESP_SUBSYSTEM_DENIED);
    EXPECT_EQ(Text(vcs.DiagMsg()), "VcsCheckOut");

    vcs.ClearError();
    EXPECT_EQ(vcs.Maintenance(&context, "/work/_1A.dx", nullptr, 4, nullptr), 0);
    EXPECT_EQ(vcs.Status(), ESP_SUBSYSTEM_NOT_EXPORTED);
    EXPECT_EQ(Text(vcs.DiagMsg()), "VcsMaintenance");
    EXPECT_EQ(Text(vcs.LocMsg()), tools);

    vcs.ClearError();
    _VCSINFO info{};
    info.size = sizeof info;
    EXPECT_EQ(vcs.GetInfo(&context, &info), 1);
    EXPECT_EQ(lastCall()->number, static_cast<LONG32>(sizeof info));
}

// ---------------------------------------------------------------------------
// Strings and status printing

class MessageTexts : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(messages.Status(), ESP_NO_ERROR); }

    // Puts the three values on a fresh status object and returns what the message library prints
    // for it, so no row inherits state from another.
    std::string Print(int status, const char* diagnostic, const char* location)
    {
        ESP esp;
        esp.Fail(status, diagnostic, location);
        std::ostringstream out;
        messages.PrintStatus(out, esp);
        return out.str();
    }

    TESPSubSystem messages{msgtexts.c_str(), SUBSYSTEM_NAME_ESP};
};

TEST_F(MessageTexts, PrintStatus)
{
    struct Case {
        int status;
        const char* diagnostic;
        const char* location;
        const char* printed;
    };
    // The output is "location: text: diagnostic", with a full stop added only when no diagnostic
    // follows. Blanks around both parts are trimmed: "  TFoo  " and "  d \t" give "TFoo: Padded
    // text: d". A part made only of blanks counts as absent, and percent signs in text or
    // diagnostic are copied literally, never treated as a format.
    const Case cases[] = {
        {1020, "/tmp/missing.txt", nullptr, "Can't find file: /tmp/missing.txt"},
        {1024, nullptr, nullptr, "Operation canceled by user."},
        {5001, nullptr, nullptr, "Still working."},
        {5001, "step 2", nullptr, "Still working: step 2"},
        {4242, nullptr, nullptr, "unknown error status (4242 dec)."},
        {4242, "x.dx", "", "unknown error status (4242 dec): x.dx"},
        {-3, nullptr, nullptr, "unknown error status (-3 dec)."},
        {5004, nullptr, nullptr, "unknown error status (5004 dec)."},
        {5002, "  d \t", "  TFoo  ", "TFoo: Padded text: d"},
        {1024, "   ", " \n", "Operation canceled by user."},
        {5003, "%s", nullptr, "Value %s%n of %d: %s"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Print(c.status, c.diagnostic, c.location), c.printed) << c.status;
}

TEST_F(MessageTexts, PrintsAFailureOfAnotherSubsystem)
{
    TEditorSubSystem editor(tools.c_str(), nullptr);
    char text[] = "";
    // Provokes a failure on a different subsystem object; the printer needs only the recorded
    // status, not the object that owns the message texts.
    ASSERT_EQ(editor.EditMemory(nullptr, text), 0);
    std::ostringstream out;
    messages.PrintStatus(out, editor);
    EXPECT_EQ(out.str(), tools + ": Subsystem error; called API is not exported: EdEditMemory");
}

TEST_F(MessageTexts, StringBaseOffsetsEveryId)
{
    char buffer[64];
    // The answer is the number of characters copied without the end mark: "Can't find file" has
    // 15.
    EXPECT_EQ(messages.LoadStringA(ESP_CANT_FIND_FILE, buffer, sizeof buffer), 15);
    EXPECT_STREQ(buffer, "Can't find file");
    EXPECT_EQ(messages.LoadStringA(7, buffer, sizeof buffer), 0);

    // The base is added to each id, so 7 now looks up string 20007. Without the base the same id
    // found nothing.
    messages.StringBase(20000);
    EXPECT_EQ(messages.StringBase(), 20000u);
    EXPECT_EQ(messages.LoadStringA(7, buffer, sizeof buffer), 29);
    EXPECT_STREQ(buffer, "Seventh string above the base");
    EXPECT_EQ(Print(7, nullptr, nullptr), "Seventh string above the base.");

    // Eight bytes leave room for seven characters and the end mark, so the text is cut to
    // "Seventh" and the answer is the cut length.
    EXPECT_EQ(messages.LoadStringA(7, buffer, 8), 7) << "cut to the buffer";
    EXPECT_STREQ(buffer, "Seventh");
}

TEST(MessageTextsUnloaded, NothingLoadedPrintsUnknown)
{
    TESPSubSystem none;
    char buffer[16] = "untouched";
    EXPECT_EQ(none.LoadStringA(ESP_CANT_FIND_FILE, buffer, sizeof buffer), 0);
    ESP esp;
    esp.Fail(ESP_CANT_FIND_FILE, "a.txt");
    std::ostringstream out;
    none.PrintStatus(out, esp);
    // Without a library no text can be found, even for a well-known status, so the number is
    // printed instead; the diagnostic is still appended.
    EXPECT_EQ(out.str(), "unknown error status (1020 dec): a.txt");
}

}  // namespace
