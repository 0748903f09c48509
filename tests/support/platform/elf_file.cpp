/*
 * Builds test data in memory: a small 64-bit ELF file around one named section, and a version
 * block with a string table and an optional translation entry. The file's offsets are worked out
 * before anything is written, while the block is produced by running the same writing code twice,
 * first to measure and then to fill.
 */
#include "support/platform/elf_file.h"

#include <elf.h>

#include <cstring>
#include <fstream>

#include "platform/versionblock.h"

bool WriteElfWithSection(const std::string& path, const std::string& name, const std::vector<std::uint8_t>& contents)
{
    // The leading null gives offset 0 an empty name, so `name` starts at 1 and ".shstrtab" at 2 +
    // its length: 6 for a name of 4 characters.
    std::string names = std::string(1, '\0') + name + '\0' + ".shstrtab" + '\0';
    Elf64_Ehdr header{};
    std::memcpy(header.e_ident, ELFMAG, SELFMAG);
    header.e_ident[EI_CLASS] = ELFCLASS64;
    header.e_ident[EI_DATA] = ELFDATA2LSB;
    header.e_ident[EI_VERSION] = EV_CURRENT;
    header.e_type = ET_DYN;
    header.e_machine = EM_X86_64;
    header.e_version = EV_CURRENT;
    header.e_ehsize = sizeof(Elf64_Ehdr);
    header.e_shentsize = sizeof(Elf64_Shdr);
    header.e_shnum = 3;
    header.e_shstrndx = 2;
    // The offsets follow the order of the writes below: header, contents, names, section table.
    // Ten bytes of contents after the 64-byte header put the names at 74.
    std::uint64_t dataAt = sizeof(Elf64_Ehdr);
    std::uint64_t namesAt = dataAt + contents.size();
    header.e_shoff = namesAt + names.size();
    Elf64_Shdr sections[3] = {};
    sections[1].sh_name = 1;
    sections[1].sh_type = SHT_PROGBITS;
    sections[1].sh_flags = SHF_ALLOC;
    sections[1].sh_offset = dataAt;
    sections[1].sh_size = contents.size();
    sections[2].sh_name = static_cast<Elf64_Word>(2 + name.size());
    sections[2].sh_type = SHT_STRTAB;
    sections[2].sh_offset = namesAt;
    sections[2].sh_size = names.size();
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(&header), sizeof header);
    out.write(reinterpret_cast<const char*>(contents.data()), static_cast<std::streamsize>(contents.size()));
    out.write(names.data(), static_cast<std::streamsize>(names.size()));
    out.write(reinterpret_cast<const char*>(sections), sizeof sections);
    out.close();
    // Tested after the close, so that a failed flush also gives false.
    return static_cast<bool>(out);
}

namespace {

void WriteBlock(versionblock::TWriter& w, const std::string& table,
    const std::vector<std::pair<std::string, std::string>>& strings, bool translation, std::uint16_t language,
    std::uint16_t codePage)
{
    std::size_t root = w.Begin("VS_VERSION_INFO", sizeof(VS_FIXEDFILEINFO));
    // These 13 dwords fill exactly the 52 bytes announced to `Begin`.
    for (std::uint32_t d : {VS_FFI_SIGNATURE, VS_FFI_STRUCVERSION, 0x00010002u, 0x00030004u, 0x00010002u, 0x00030004u,
             0x3Fu, 0u, 0u, VFT_DLL, 0u, 0u, 0u})
        w.Dword(d);
    std::size_t info = w.Begin("StringFileInfo", 0);
    std::size_t tableNode = w.Begin(table.c_str(), 0);
    for (const auto& [key, value] : strings) {
        // The length includes the closing null: "1.0" counts as 4.
        std::size_t node = w.Begin(key.c_str(), value.size() + 1);
        w.Text(value.c_str());
        w.Pad();
        w.End(node);
    }
    w.End(tableNode);
    w.End(info);
    if (translation) {
        std::size_t var = w.Begin("VarFileInfo", 0);
        std::size_t node = w.Begin("Translation", 4);
        w.Word(language);
        w.Word(codePage);
        w.End(node);
        w.End(var);
    }
    w.End(root);
}

}  // namespace

std::vector<std::uint8_t> MakeVersionBlock(const std::string& table,
    const std::vector<std::pair<std::string, std::string>>& strings, bool translation, std::uint16_t language,
    std::uint16_t codePage)
{
    // This pass has no buffer and serves only for `Size()`. Both passes need the same arguments,
    // or the block would not fit its contents.
    versionblock::TWriter counter(nullptr);
    WriteBlock(counter, table, strings, translation, language, codePage);
    std::vector<std::uint8_t> block(counter.Size());
    versionblock::TWriter writer(block.data());
    WriteBlock(writer, table, strings, translation, language, codePage);
    return block;
}
