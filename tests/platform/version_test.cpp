// Version blocks read from a file's ELF section without loading it, and
// queried by path: the block of the user-interface library, blocks made to
// measure, and files that have none or a broken one.
#include "platform/version.h"

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/versionblock.h"
#include "support/platform/elf_file.h"
#include "support/platform/scratch.h"

namespace {

const std::string kLibrary = std::string(ZRVN_SYSTEM_DIR) + "/libuiassets.so";

std::vector<std::uint8_t> ReadBlock(const std::string& file)
{
    std::uint32_t handle = 7;
    std::uint32_t size = platform::GetFileVersionInfoSize(file.c_str(), &handle);
    EXPECT_EQ(handle, 0u);
    std::vector<std::uint8_t> block(size);
    if (size == 0 || !platform::GetFileVersionInfo(file.c_str(), handle, size, block.data()))
        block.clear();
    return block;
}

std::string Query(const std::vector<std::uint8_t>& block, const char* path)
{
    void* value = nullptr;
    unsigned length = 0;
    if (!platform::VerQueryValue(block.data(), path, &value, &length))
        return "(none)";
    return std::string(static_cast<const char*>(value), length);
}

TEST(VersionBlock, TheUserInterfaceLibraryIsVersion4_1_2_0)
{
    std::vector<std::uint8_t> block = ReadBlock(kLibrary);
    ASSERT_FALSE(block.empty());
    void* value = nullptr;
    unsigned length = 0;
    ASSERT_TRUE(platform::VerQueryValue(block.data(), "\\", &value, &length));
    ASSERT_EQ(length, sizeof(VS_FIXEDFILEINFO));
    VS_FIXEDFILEINFO fixed;
    std::memcpy(&fixed, value, sizeof fixed);
    EXPECT_EQ(fixed.dwSignature, VS_FFI_SIGNATURE);
    EXPECT_EQ(fixed.dwFileVersionMS, 0x00040001u);
    EXPECT_EQ(fixed.dwFileVersionLS, 0x00020000u);
    EXPECT_EQ(fixed.dwProductVersionMS, 0x00040001u);
    EXPECT_EQ(fixed.dwFileType, VFT_DLL);
    ASSERT_TRUE(platform::VerQueryValue(block.data(), "\\VarFileInfo\\Translation", &value, &length));
    ASSERT_EQ(length, 4u);
    const auto* pair = static_cast<const std::uint16_t*>(value);
    EXPECT_EQ(pair[0], 0x0409);
    EXPECT_EQ(pair[1], 0xFDE9) << "UTF-8";
    EXPECT_EQ(Query(block, "\\StringFileInfo\\0409FDE9\\FileDescription"),
        std::string("User Interface Resources (U.S.)") + '\0');
    EXPECT_EQ(Query(block, "\\stringfileinfo\\0409fde9\\fileversion"), std::string("V4.01.02") + '\0')
        << "keys ignore case";
    EXPECT_EQ(Query(block, "\\StringFileInfo\\040904E4\\FileVersion"), "(none)");
    EXPECT_EQ(Query(block, "\\StringFileInfo\\0409FDE9\\NoSuchKey"), "(none)");
}

TEST(VersionBlock, MadeToMeasureAndMissing)
{
    TScratchDir scratch("zrvn-version");
    std::string file = scratch.At("lib.so");
    ASSERT_TRUE(WriteElfWithSection(file, kVersionSection, MakeVersionBlock("041204B0", {{"A", "x"}}, false)));
    std::vector<std::uint8_t> block = ReadBlock(file);
    ASSERT_FALSE(block.empty());
    EXPECT_EQ(Query(block, "\\StringFileInfo\\041204B0\\A"), std::string("x") + '\0');
    EXPECT_EQ(Query(block, "\\VarFileInfo\\Translation"), "(none)");

    // An ELF file without the section, a file that is not ELF, no file.
    std::string other = scratch.At("other.so");
    ASSERT_TRUE(WriteElfWithSection(other, ".data", {1, 2, 3, 4}));
    std::string text = scratch.At("text.txt");
    std::ofstream(text) << "not an ELF file at all, but long enough to hold a header of sixty-four bytes.\n";
    for (const std::string& name : {other, text, scratch.At("missing.so"), scratch.Path()}) {
        std::uint32_t handle = 0;
        EXPECT_EQ(platform::GetFileVersionInfoSize(name.c_str(), &handle), 0u) << name;
        std::uint8_t buffer[64];
        EXPECT_EQ(platform::GetFileVersionInfo(name.c_str(), 0, sizeof buffer, buffer), 0) << name;
    }
}

TEST(VersionBlock, ABrokenBlockAnswersNothing)
{
    TScratchDir scratch("zrvn-version");
    std::vector<std::uint8_t> good = MakeVersionBlock("040904E4", {{"Key", "value"}}, true);
    // A root that claims more bytes than the section holds is no block.
    std::vector<std::uint8_t> longer = good;
    longer[0] = 0xFF;
    longer[1] = 0x7F;
    std::string file = scratch.At("long.so");
    ASSERT_TRUE(WriteElfWithSection(file, kVersionSection, longer));
    std::vector<std::uint8_t> buffer(platform::GetFileVersionInfoSize(file.c_str(), nullptr));
    EXPECT_EQ(
        platform::GetFileVersionInfo(file.c_str(), 0, static_cast<std::uint32_t>(buffer.size()), buffer.data()), 0);
    // A buffer smaller than the block is refused rather than cut.
    file = scratch.At("good.so");
    ASSERT_TRUE(WriteElfWithSection(file, kVersionSection, good));
    std::uint8_t small[16];
    EXPECT_EQ(platform::GetFileVersionInfo(file.c_str(), 0, sizeof small, small), 0);
    // A child that runs past its parent, and a key without its end.
    std::vector<std::uint8_t> broken = good;
    broken[92] = 0xFF;  // the length of the string table (after the root and StringFileInfo)
    void* value = nullptr;
    unsigned length = 0;
    EXPECT_EQ(platform::VerQueryValue(broken.data(), "\\StringFileInfo\\040904E4\\Key", &value, &length), 0);
    std::vector<std::uint8_t> nokeyEnd = {8, 0, 0, 0, 'V', 'S', '_', 'V'};
    EXPECT_EQ(platform::VerQueryValue(nokeyEnd.data(), "\\", &value, &length), 0);
    EXPECT_EQ(platform::VerQueryValue(nullptr, "\\", &value, &length), 0);
}

}  // namespace
