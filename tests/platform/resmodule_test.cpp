// Resource modules: loading, exports, string tables and the current-module
// stack, against the test libraries of tests/testlibs.
#include "platform/resmodule.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "support/platform/loaded_library.h"
namespace {

// Joins the directory macro that the build sets with the file name, so "zrvntest_ordinal" gives
// that directory followed by "/libzrvntest_ordinal.so".
std::string TestLib(const char* name)
{
    return std::string(ZRVN_TEST_MODULE_DIR) + "/lib" + name + ".so";
}

TEST(ResourceModule, LoadFailureReportsTheSystemCode)
{
    unsigned code = 0;
    std::string text;
    EXPECT_EQ(platform::LoadLibrary("/no/such/libnothing.so", &code, &text), nullptr);
    EXPECT_EQ(code, static_cast<unsigned>(ENOENT));
    EXPECT_NE(text.find("libnothing.so"), std::string::npos) << text;

    // Cleared so that the ENOENT checked below must come from the second call and cannot be left
    // over from the first.
    code = 0;
    EXPECT_EQ(platform::LoadLibrary("", &code), nullptr) << "never the program itself";
    EXPECT_EQ(code, static_cast<unsigned>(ENOENT));
    EXPECT_EQ(platform::LoadLibrary(nullptr), nullptr);
    EXPECT_EQ(platform::FreeLibrary(nullptr), 0);
}

TEST(ResourceModule, ModuleFileName)
{
    TLoaded lib(TestLib("zrvntest_msgtexts"));
    ASSERT_NE(lib.module, nullptr);
    char name[4096];
    std::string expected = TestLib("zrvntest_msgtexts");
    // The result is the length without the terminator, so it equals the string's size although one
    // more byte is stored.
    EXPECT_EQ(platform::GetModuleFileName(lib.module, name, sizeof name), static_cast<int>(expected.size()));
    EXPECT_EQ(std::string(name), expected);
    // "/libzrvntest_msgtexts.so" alone has 24 characters, so ten bytes are too few whatever the
    // directory is. The answer is then 0, not the length of a shortened name.
    EXPECT_EQ(platform::GetModuleFileName(lib.module, name, 10), 0) << "does not fit";
    // Null does not stand for the program here, unlike in GetModuleHandle.
    EXPECT_EQ(platform::GetModuleFileName(nullptr, name, sizeof name), 0);
}

TEST(ResourceModule, TheProgramsOwnModule)
{
    HINSTANCE program = platform::GetModuleHandle(nullptr);
    ASSERT_NE(program, nullptr);
    EXPECT_EQ(platform::GetModuleHandle(nullptr), program) << "always the same handle";
    char own[4096] = "";
    // readlink writes no terminator. It may fill all but the last byte of a buffer that starts out
    // zeroed, so own still ends in a zero byte.
    ssize_t n = ::readlink("/proc/self/exe", own, sizeof own - 1);
    ASSERT_GT(n, 0);
    char name[4096];
    EXPECT_EQ(platform::GetModuleFileName(program, name, sizeof name), static_cast<int>(n));
    EXPECT_STREQ(name, own);
    EXPECT_EQ(platform::GetModuleFileName(program, name, 4), 0) << "does not fit";
    // A program exports its resource tables only: this one has none, and
    // the functions of the libraries it links are not its own.
    EXPECT_EQ(platform::GetStringTable(program), nullptr);
    EXPECT_EQ(platform::GetProcAddress(program, "strlen"), nullptr);
    EXPECT_EQ(platform::GetProcAddress(program, "main"), nullptr);
}

TEST(ResourceModule, ModuleHandleOfALoadedFile)
{
    std::string file = TestLib("zrvntest_msgtexts");
    // This holds only while nothing else in the process keeps the library loaded, so a reference
    // left behind by another test would show up here.
    EXPECT_EQ(platform::GetModuleHandle(file.c_str()), nullptr) << "not loaded yet";
    {
        TLoaded lib(file);
        ASSERT_NE(lib.module, nullptr);
        EXPECT_EQ(platform::GetModuleHandle(file.c_str()), lib.module);
    }
    // Had the GetModuleHandle call in the block taken a reference, the library would have outlived
    // lib and this look-up would still find it.
    EXPECT_EQ(platform::GetModuleHandle(file.c_str()), nullptr) << "the handle counted no reference";
    // An empty name gives null, whereas a null name means the program.
    EXPECT_EQ(platform::GetModuleHandle(""), nullptr);
}

TEST(ResourceModule, ExportsByNameAndOrdinal)
{
    TLoaded ordinal(TestLib("zrvntest_ordinal"));
    ASSERT_NE(ordinal.module, nullptr);
    // ELF symbols have names but no ordinals, so a number is turned into a symbol name.
    EXPECT_EQ(platform::OrdinalExportName(100), "ZrvnOrdinal100");
    // The unsigned argument selects the look-up by ordinal; 7 below has no matching export and
    // gives null.
    EXPECT_NE(platform::GetProcAddress(ordinal.module, 100u), nullptr);
    EXPECT_EQ(platform::GetProcAddress(ordinal.module, 7u), nullptr);
    EXPECT_EQ(platform::GetProcAddress(ordinal.module, "SubSystemInfo"), nullptr);
    // Found through the module's dependencies by dlsym, but not its own.
    EXPECT_EQ(platform::GetProcAddress(ordinal.module, "strlen"), nullptr);
    EXPECT_EQ(platform::GetProcAddress(ordinal.module, static_cast<const char*>(nullptr)), nullptr);
    EXPECT_EQ(platform::GetProcAddress(nullptr, "ZrvnOrdinal100"), nullptr);
}

TEST(ResourceModule, StringLookups)
{
    TLoaded lib(TestLib("zrvntest_msgtexts"));
    ASSERT_NE(lib.module, nullptr);
    EXPECT_NE(platform::GetStringTable(lib.module), nullptr);
    EXPECT_STREQ(platform::FindString(lib.module, 1020), "Can't find file");
    EXPECT_EQ(platform::FindString(lib.module, 1021), nullptr);
    EXPECT_EQ(platform::FindString(lib.module, 5004), nullptr) << "an empty text is no string";

    char buffer[16];
    // Sixteen bytes hold 15 characters and the terminator. The text is cut there, and the result
    // counts what was stored, not the full length.
    EXPECT_EQ(platform::LoadString(lib.module, 1024, buffer, sizeof buffer), 15);
    EXPECT_STREQ(buffer, "Operation cance");
    // One byte has room for the terminator alone, so nothing is counted.
    EXPECT_EQ(platform::LoadString(lib.module, 1020, buffer, 1), 0);
    EXPECT_STREQ(buffer, "");
    // The old contents give the next check its force: a buffer left untouched would still read
    // "old".
    std::strcpy(buffer, "old");
    EXPECT_EQ(platform::LoadString(lib.module, 9999, buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "") << "a missing string leaves an empty buffer";
    EXPECT_EQ(platform::LoadString(lib.module, 1020, nullptr, 10), 0);

    TLoaded noStrings(TestLib("zrvntest_noinfo"));
    EXPECT_EQ(platform::GetStringTable(noStrings.module), nullptr);
    EXPECT_EQ(platform::FindString(noStrings.module, 1020), nullptr);
}

// A module's string table is remembered once found; a module freed and
// another loaded under the same handle (the loader reuses the memory of the
// one it unloaded) must not answer with the table of the first.
TEST(ResourceModule, AFreedModulesStringsAreNotAnsweredForTheNextOneUnderItsHandle)
{
    // Whether the loader reuses the address is up to the loader, so the pair of loads is repeated
    // until both modules get the same handle.
    for (int attempt = 0; attempt < 20; ++attempt) {
        HINSTANCE texts = platform::LoadLibrary(TestLib("zrvntest_msgtexts").c_str());
        ASSERT_NE(texts, nullptr);
        // This look-up makes the first module's table the remembered one; without it there would
        // be nothing outdated to answer with.
        ASSERT_STREQ(platform::FindString(texts, 1020), "Can't find file");
        ASSERT_EQ(platform::FreeLibrary(texts), 1);
        TLoaded other(TestLib("zrvntest_noinfo"));
        ASSERT_NE(other.module, nullptr);
        // Under a different handle a leftover table could not be mistaken for this module's, so
        // the round proves nothing. Leaving it also ends other's life.
        if (other.module != texts)
            continue;
        EXPECT_EQ(platform::GetStringTable(other.module), nullptr);
        EXPECT_EQ(platform::FindString(other.module, 1020), nullptr);
        return;
    }
    // Reported as skipped, since the case in question never came up and a pass would claim too
    // much.
    GTEST_SKIP() << "the loader gave the second module a handle of its own every time";
}

TEST(ResourceModule, CurrentModuleStack)
{
    TLoaded texts(TestLib("zrvntest_msgtexts"));
    TLoaded none(TestLib("zrvntest_noinfo"));
    // The former module is kept because this setting outlives the test; it is put back at the end.
    HINSTANCE before = platform::SetResourceModule(texts.module);
    EXPECT_EQ(platform::GetResourceModule(), texts.module);
    EXPECT_STREQ(platform::FindString(nullptr, 1020), "Can't find file");
    {
        // Pushes a module without strings for the length of the block, so the null look-up below
        // shows that the module underneath is not asked.
        TResourceModuleScope scope(none.module);
        EXPECT_EQ(platform::GetResourceModule(), none.module);
        EXPECT_EQ(platform::FindString(nullptr, 1020), nullptr);
        // A push made by hand inside the scope has to be popped before the scope ends, or the
        // scope's own pop would meet the wrong entry.
        platform::PushResourceModule(texts.module);
        EXPECT_STREQ(platform::FindString(nullptr, 1020), "Can't find file");
        platform::PopResourceModule();
        EXPECT_EQ(platform::GetResourceModule(), none.module);
        // The process's module may change under a pushed one.
        EXPECT_EQ(platform::SetResourceModule(nullptr), texts.module);
        EXPECT_EQ(platform::GetResourceModule(), none.module);
        // Puts the process's module back, because the check after the block expects it once the
        // scope's entry is gone.
        platform::SetResourceModule(texts.module);
    }
    EXPECT_EQ(platform::GetResourceModule(), texts.module);
    platform::PopResourceModule();  // nothing pushed: the process's module stays
    EXPECT_EQ(platform::GetResourceModule(), texts.module);
    platform::SetResourceModule(before);
    EXPECT_EQ(platform::GetResourceModule(), before);
}

}  // namespace
