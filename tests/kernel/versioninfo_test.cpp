// TVersionInfo: the version of the resource libraries read from their files,
// version strings by key, and files without version information.
#include "kernel/versioninfo.h"

#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "kernel/pathname.h"
#include "platform/versionblock.h"
#include "support/platform/elf_file.h"
#include "support/platform/scratch.h"

namespace {

const std::string kSystemDir = ZRVN_SYSTEM_DIR;

TEST(VersionInfo, TheResourceLibrariesAreVersion4_01_2_0)
{
    struct Case {
        const char* file;
        const char* description;
    };
    const Case cases[] = {{"libuiassets.so", "User Interface Resources (U.S.)"},
        {"liberrtexts.so", "Error/Status Protocol Messages (U.S.)"}};
    for (const Case& c : cases) {
        TVersionInfo info;
        ASSERT_TRUE(info.Open((kSystemDir + "/" + c.file).c_str())) << info.Status();
        ASSERT_NE(info.GetFixedVersionInfo(), nullptr);
        EXPECT_STREQ(info.GetFileVersionString(), "4.01.2.0");
        EXPECT_STREQ(info.GetString("FileDescription"), c.description);
        EXPECT_STREQ(info.GetString("File Version"), "V4.01.02") << "blanks in the key are left out";
        EXPECT_STREQ(info.GetString("Company Name"), info.GetString("CompanyName"));
        EXPECT_STRNE(info.GetString("CompanyName"), "");
        EXPECT_STREQ(info.GetString("NoSuchString"), "");
    }
}

TEST(VersionInfo, OpensAModuleByItsFileName)
{
    HINSTANCE module = platform::LoadLibrary((kSystemDir + "/libuiassets.so").c_str());
    ASSERT_NE(module, nullptr);
    TVersionInfo info;
    EXPECT_TRUE(info.Open(module));
    EXPECT_STREQ(info.GetFileVersionString(), "4.01.2.0");
    platform::FreeLibrary(module);
    TVersionInfo none;
    EXPECT_FALSE(none.Open(static_cast<HINSTANCE>(nullptr)));
    EXPECT_EQ(none.Status(), ESP_MODULE_FILE_NAME);
}

TEST(VersionInfo, AFileWithoutVersionInformation)
{
    TScratchDir scratch("zrvn-versioninfo");
    std::string file = scratch.At("plain.txt");
    std::ofstream(file) << "no version here\n";
    TPathname path(file.c_str());
    ASSERT_TRUE(path.ModTime(0x12ab34cd));
    TVersionInfo info;
    EXPECT_FALSE(info.Open(file.c_str()));
    EXPECT_EQ(info.Status(), ESP_NO_VERSION_INFO);
    EXPECT_STREQ(info.DiagMsg(), file.c_str());
    EXPECT_EQ(info.GetFixedVersionInfo(), nullptr);
    EXPECT_STREQ(info.GetFileVersionString(), "Z12ab34cd");
    EXPECT_STREQ(info.GetString("CompanyName"), "");
}

TEST(VersionInfo, StringsAreAskedInTheFirstTranslationOr040904E4)
{
    TScratchDir scratch("zrvn-versioninfo");
    struct Case {
        const char* table;
        bool translation;
        std::uint16_t language, codePage;
    };
    // Without a translation table the strings are asked in 040904E4; a code
    // with the digit 2 in it is asked unchanged.
    const Case cases[] = {{"040904E4", false, 0, 0}, {"041204B0", true, 0x0412, 0x04B0}};
    for (const Case& c : cases) {
        std::string file = scratch.At(std::string(c.table) + ".so");
        ASSERT_TRUE(WriteElfWithSection(file, kVersionSection,
            MakeVersionBlock(c.table, {{"CompanyName", c.table}}, c.translation, c.language, c.codePage)));
        TVersionInfo info;
        ASSERT_TRUE(info.Open(file.c_str())) << c.table;
        EXPECT_STREQ(info.GetString("Company Name"), c.table);
        EXPECT_STREQ(info.GetFileVersionString(), "1.02.3.4");
    }
}

TEST(VersionInfo, PartsAreLowerCaseHexadecimal)
{
    TScratchDir scratch("zrvn-versioninfo");
    std::string file = scratch.At("hex.so");
    std::vector<std::uint8_t> block = MakeVersionBlock("040904E4", {}, false);
    // Version 10.11.255.4096: the parts as the fixed information holds them.
    const std::uint32_t ms = 0x000A000B, ls = 0x00FF1000;
    for (int i = 0; i < 4; ++i) {
        block[28 + i] = static_cast<std::uint8_t>(ms >> (8 * i));
        block[32 + i] = static_cast<std::uint8_t>(ls >> (8 * i));
    }
    ASSERT_TRUE(WriteElfWithSection(file, kVersionSection, block));
    TVersionInfo info;
    ASSERT_TRUE(info.Open(file.c_str()));
    EXPECT_STREQ(info.GetFileVersionString(), "a.0b.ff.1000");
    info.Close();
    EXPECT_EQ(info.GetFixedVersionInfo(), nullptr);
}

}  // namespace
