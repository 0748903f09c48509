// TVersionInfo: the version of the resource libraries read from their files,
// the block of every library and program of the system directory, version
// strings by key, and files without version information.
#include "kernel/versioninfo.h"

#include <dirent.h>
#include <elf.h>

#include <cstring>
#include <fstream>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "kernel/pathname.h"
#include "platform/versionblock.h"
#include "support/platform/elf_file.h"
#include "support/platform/scratch.h"

namespace {

// Opens files through TVersionInfo and checks the version, strings and status it gives back. The
// first tests read the built modules of the system directory, by path or through a loaded module;
// the later ones write their own files into a scratch directory, to try a missing block, another
// translation and version parts above nine. Control runs the same way throughout: open, then ask
// for the version text or a string by key. After a failed open the status tells why, and a string
// asked for comes back empty, not null.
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
        // The second part is padded to two digits and the others are not, so the parts 4, 1, 2 and
        // 0 read 4.01.2.0.
        EXPECT_STREQ(info.GetFileVersionString(), "4.01.2.0");
        EXPECT_STREQ(info.GetString("FileDescription"), c.description);
        EXPECT_STREQ(info.GetString("File Version"), "V4.01.02") << "blanks in the key are left out";
        EXPECT_STREQ(info.GetString("Company Name"), info.GetString("CompanyName"));
        // The comparison above would also hold if neither spelling were found, because a missing
        // key gives an empty string; this makes sure there is a name to compare.
        EXPECT_STRNE(info.GetString("CompanyName"), "");
        EXPECT_STREQ(info.GetString("NoSuchString"), "");
    }
}

// Whether the file begins as an ELF file does.
bool IsElfFile(const std::string& path)
{
    // The zeros matter for a file that can't be opened or is shorter than the magic: the bytes not
    // read stay zero, ELFMAG has no zero byte, and so the comparison fails.
    char magic[SELFMAG] = {};
    std::ifstream(path, std::ios::binary).read(magic, sizeof magic);
    return std::memcmp(magic, ELFMAG, SELFMAG) == 0;
}

// The ELF files (libraries and programs) of the system directory.
std::set<std::string> ElfFilesOfTheSystemDirectory()
{
    std::set<std::string> files;
    DIR* dir = ::opendir(kSystemDir.c_str());
    // An unreadable directory gives an empty set, which the caller's check on the number of files
    // turns into a failure.
    if (dir == nullptr)
        return files;
    // The type is tested first, so only regular files are opened; subdirectories and symbolic
    // links are left out. Names are copied into the set, because an entry is not valid after
    // closedir.
    while (dirent* entry = ::readdir(dir))
        if (entry->d_type == DT_REG && IsElfFile(kSystemDir + "/" + entry->d_name))
            files.insert(entry->d_name);
    ::closedir(dir);
    return files;
}

TEST(VersionInfo, EveryLibraryAndProgramOfTheBuildHasTheSuitesBlock)
{
    struct Row {
        const char* file;
        std::uint32_t type;
        const char* description;
    };
    const Row rows[] = {
        {"libzrvnsys.so", VFT_DLL, "Zorvane Kernel, Class Model and Generators"},
        {"libZrvnDao.so", VFT_DLL, "Zorvane Repository on SQLite"},
        {"libZrvnPars.so", VFT_DLL, "Zorvane Source Capture"},
        {"liberrtexts.so", VFT_DLL, "Error/Status Protocol Messages (U.S.)"},
        {"libuiassets.so", VFT_DLL, "User Interface Resources (U.S.)"},
        {"libZrvnTree.so", VFT_DLL, "Zorvane Tree and List Control"},
        {"libzrvnui.so", VFT_DLL, "Zorvane User Interface Layer"},
        {"libzrvnkit.so", VFT_DLL, "Zorvane Editor Kit"},
        {"libzrvnapp.so", VFT_DLL, "Zorvane Application Framework"},
        {"liboptnames.so", VFT_DLL, "Zorvane Profile Item Names"},
        {"libzrvnuser.so", VFT_DLL, "Zorvane User Names"},
        {"libzrvncw.so", VFT_DLL, "Zorvane Editor Bridge"},
        {"libzrvnvcs.so", VFT_DLL, "Zorvane Version Control"},
        {"zrvnafg", VFT_APP, "Zorvane Auxiliary File Generator"},
        {"zrvnvss", VFT_APP, "Zorvane SourceSafe Command Utility"},
        {"zrvnss", VFT_APP, "Zorvane SourceSafe-Style Archive on Git"},
        {"Inifuse", VFT_APP, "Zorvane INI File Merge"},
    };
    for (const Row& row : rows) {
        // Adds the file's name to each failure in this pass, since the checks below don't print it
        // themselves.
        SCOPED_TRACE(row.file);
        TVersionInfo info;
        ASSERT_TRUE(info.Open((kSystemDir + "/" + row.file).c_str())) << info.Status();
        const VS_FIXEDFILEINFO* fixed = info.GetFixedVersionInfo();
        ASSERT_NE(fixed, nullptr);
        EXPECT_EQ(fixed->dwFileType, row.type);
        EXPECT_STREQ(info.GetFileVersionString(), "4.01.2.0");
        EXPECT_STREQ(info.GetString("FileDescription"), row.description);
        EXPECT_STREQ(info.GetString("OriginalFilename"), row.file);
        EXPECT_STREQ(info.GetString("ProductVersion"), "V4.01.02");
        EXPECT_STREQ(info.GetString("LegalCopyright"), "Copyright (C) The Zorvane developers");
    }
    // A library or program added later carries a block as well, even before
    // it has a row of its own above.
    std::set<std::string> files = ElfFilesOfTheSystemDirectory();
    // Without this bound an empty or half-filled directory would pass the loop below unnoticed.
    EXPECT_GE(files.size(), std::size(rows));
    for (const std::string& file : files) {
        TVersionInfo info;
        // EXPECT, not ASSERT, so that one run names every file that lacks a block.
        EXPECT_TRUE(info.Open((kSystemDir + "/" + file).c_str())) << file << " has no version block";
        EXPECT_STREQ(info.GetString("ProductName"), "Zorvane") << file;
    }
}

TEST(VersionInfo, OpensAModuleByItsFileName)
{
    // Open is given only the handle and has to find the file's path from it, so the module stays
    // loaded until the version has been read.
    HINSTANCE module = platform::LoadLibrary((kSystemDir + "/libuiassets.so").c_str());
    ASSERT_NE(module, nullptr);
    TVersionInfo info;
    EXPECT_TRUE(info.Open(module));
    EXPECT_STREQ(info.GetFileVersionString(), "4.01.2.0");
    platform::FreeLibrary(module);
    TVersionInfo none;
    // The cast picks the overload for a module over the one for a path. A null handle is refused
    // with a status of its own, different from that of a file without a block.
    EXPECT_FALSE(none.Open(static_cast<HINSTANCE>(nullptr)));
    EXPECT_EQ(none.Status(), ESP_MODULE_FILE_NAME);
}

TEST(VersionInfo, AFileWithoutVersionInformation)
{
    TScratchDir scratch("zrvn-versioninfo");
    std::string file = scratch.At("plain.txt");
    std::ofstream(file) << "no version here\n";
    TPathname path(file.c_str());
    // The time is set before the open because the version string of such a file is made from it: Z
    // and then the time in hexadecimal, so 0x12ab34cd gives Z12ab34cd.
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
        // The string's value is the code of its own table, so the answer shows which table was
        // read.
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
    // Writes both words over the block's file version, lowest byte first: ms becomes 0B 00 0A 00
    // at 28 to 31 and ls becomes 00 10 FF 00 at 32 to 35.
    for (int i = 0; i < 4; ++i) {
        block[28 + i] = static_cast<std::uint8_t>(ms >> (8 * i));
        block[32 + i] = static_cast<std::uint8_t>(ls >> (8 * i));
    }
    ASSERT_TRUE(WriteElfWithSection(file, kVersionSection, block));
    TVersionInfo info;
    ASSERT_TRUE(info.Open(file.c_str()));
    // Each word gives its high half first: 0x000A and 0x000B, then 0x00FF and 0x1000. Only the
    // second part is padded, hence 0b beside a plain a.
    EXPECT_STREQ(info.GetFileVersionString(), "a.0b.ff.1000");
    info.Close();
    // Close drops the block, so the fixed information is null again, as it is after a failed open.
    EXPECT_EQ(info.GetFixedVersionInfo(), nullptr);
}

}  // namespace
