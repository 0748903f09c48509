/*
 * Finds the version section of an ELF file, copies the block it holds into a caller's buffer, and
 * looks up values in that block by a path of keys. A caller takes the size first, then fetches the
 * block, then queries it as often as needed; the two file calls each open the file anew and share
 * no state. The block is a tree of nodes, each with a 16-bit length, a 16-bit value length, a
 * terminated key, a value and then its children. Queries touch only memory, so the file may be
 * gone by then.
 */
#include "platform/version.h"

#include <elf.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/ascii.h"
#include "platform/versionblock.h"

namespace {

// A version block bigger than this is taken for a malformed file.
constexpr std::uint64_t kMaxBlock = 64 * 1024;

// Owns the descriptor for its lifetime, so copying is deleted: a second owner would close the same
// descriptor twice.
class TFile {
public:
    explicit TFile(const char* name) : fd(name ? ::open(name, O_RDONLY | O_CLOEXEC) : -1) {}
    ~TFile()
    {
        if (fd >= 0)
            ::close(fd);
    }
    TFile(const TFile&) = delete;
    TFile& operator=(const TFile&) = delete;

    // Gives 0 for a failed open and for anything but a regular file, which makes every non-empty
    // Read fail without a separate error state.
    std::uint64_t Size() const
    {
        struct stat st;
        return fd >= 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) ? static_cast<std::uint64_t>(st.st_size) : 0;
    }
    // Reads exactly `size` bytes at `offset` that lie inside the file.
    bool Read(std::uint64_t offset, void* data, std::uint64_t size) const
    {
        std::uint64_t total = Size();
        // The order matters: once offset is known to be at most total, total - offset cannot wrap,
        // whereas offset + size could with values taken from a file.
        if (fd < 0 || offset > total || size > total - offset)
            return false;
        auto* at = static_cast<char*>(data);
        while (size > 0) {
            // pread may return fewer bytes than asked, so the loop goes on until size is used up;
            // an error or an early end of file fails the whole read.
            ssize_t n = ::pread(fd, at, size, static_cast<off_t>(offset));
            if (n <= 0)
                return false;
            at += n;
            offset += static_cast<std::uint64_t>(n);
            size -= static_cast<std::uint64_t>(n);
        }
        return true;
    }

private:
    int fd;
};

// The section header of the version section of a 64-bit little-endian ELF
// file; false when the file has none or is not such a file.
bool FindVersionSection(const TFile& file, Elf64_Shdr& found)
{
    Elf64_Ehdr header;
    // The index test also proves that e_shnum is at least 1, so sections[e_shstrndx] below exists.
    if (!file.Read(0, &header, sizeof header) || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 ||
        header.e_ident[EI_CLASS] != ELFCLASS64 || header.e_ident[EI_DATA] != ELFDATA2LSB ||
        header.e_shentsize != sizeof(Elf64_Shdr) || header.e_shstrndx >= header.e_shnum)
        return false;
    std::vector<Elf64_Shdr> sections(header.e_shnum);
    if (!file.Read(header.e_shoff, sections.data(), sections.size() * sizeof(Elf64_Shdr)))
        return false;
    const Elf64_Shdr& names = sections[header.e_shstrndx];
    // Checked before the allocation, since the size comes from the file: at most 64 KiB * 16 = 1
    // MiB.
    if (names.sh_size > kMaxBlock * 16)
        return false;
    std::string table(names.sh_size, '\0');
    if (!file.Read(names.sh_offset, table.data(), table.size()))
        return false;
    for (const Elf64_Shdr& section : sections) {
        if (section.sh_name >= table.size() || section.sh_type == SHT_NOBITS)
            continue;
        // The string's own terminator stops strcmp at the end of the table; the find then insists
        // that the name ends inside the table itself.
        if (std::strcmp(table.c_str() + section.sh_name, kVersionSection) == 0 &&
            table.find('\0', section.sh_name) != std::string::npos) {
            found = section;
            // The first section of that name decides, even if its size is out of range. The
            // minimum of 4 lets callers read the block's two leading words.
            return section.sh_size >= 4 && section.sh_size <= kMaxBlock;
        }
    }
    return false;
}

std::uint16_t Word(const std::uint8_t* at)
{
    return static_cast<std::uint16_t>(at[0] | at[1] << 8);
}

// Rounds up to a multiple of 4: 5 gives 8, 8 stays 8.
std::size_t Padded(std::size_t n)
{
    return (n + 3) & ~std::size_t{3};
}

// One node of a block, inside [begin, end).
struct TNode {
    const std::uint8_t* begin;
    const std::uint8_t* end;  // begin + its length
    const char* key;
    const std::uint8_t* value;
    std::size_t valueLength;
    const std::uint8_t* children;
};

// Offsets count from the node's start. With the key "Ab" the terminator is at 6, so the value
// starts at Padded(7) = 8; a value of 5 bytes puts the children at 16.
bool ReadNode(const std::uint8_t* at, const std::uint8_t* limit, TNode& node)
{
    if (limit - at < 4)
        return false;
    std::size_t length = Word(at);
    if (length < 4 || length > static_cast<std::size_t>(limit - at))
        return false;
    node.begin = at;
    node.end = at + length;
    node.key = reinterpret_cast<const char*>(at + 4);
    const void* nul = std::memchr(at + 4, '\0', length - 4);
    if (nul == nullptr)
        return false;
    std::size_t keyEnd = Padded(static_cast<std::size_t>(static_cast<const std::uint8_t*>(nul) - at) + 1);
    node.valueLength = Word(at + 2);
    if (keyEnd > length || node.valueLength > length - keyEnd)
        return false;
    node.value = at + keyEnd;
    // The last value may lack its padding, so the start of the children is capped at the node's
    // end, which leaves an empty child list.
    node.children = at + std::min(length, keyEnd + Padded(node.valueLength));
    return true;
}

// Whether `key` is the `length` characters at `text`, ignoring case.
bool SameKey(const char* key, const char* text, std::size_t length)
{
    if (std::strlen(key) != length)
        return false;
    for (std::size_t i = 0; i < length; ++i)
        if (SceAsciiLower(static_cast<unsigned char>(key[i])) != SceAsciiLower(static_cast<unsigned char>(text[i])))
            return false;
    return true;
}

// The child of `parent` with key `key` (up to `keyLength` characters).
bool FindChild(const TNode& parent, const char* key, std::size_t keyLength, TNode& child)
{
    // Siblings start at padded offsets, though a node's length excludes the padding. ReadNode
    // accepts no length below 4, so each step moves forward; a malformed sibling ends the search
    // as not found.
    for (const std::uint8_t* at = parent.children; at < parent.end;
         at = child.begin + Padded(child.end - child.begin)) {
        if (!ReadNode(at, parent.end, child))
            return false;
        if (SameKey(child.key, key, keyLength))
            return true;
    }
    return false;
}

}  // namespace

namespace platform {

std::uint32_t GetFileVersionInfoSize(const char* file, std::uint32_t* handle)
{
    if (handle != nullptr)
        *handle = 0;
    TFile opened(file);
    Elf64_Shdr section;
    if (!FindVersionSection(opened, section))
        return 0;
    return static_cast<std::uint32_t>(section.sh_size);
}

int GetFileVersionInfo(const char* file, std::uint32_t, std::uint32_t size, void* data)
{
    TFile opened(file);
    Elf64_Shdr section;
    if (data == nullptr || !FindVersionSection(opened, section))
        return 0;
    std::vector<std::uint8_t> block(section.sh_size);
    if (!opened.Read(section.sh_offset, block.data(), block.size()))
        return 0;
    // The block must lie whole in the section and in the caller's buffer, so
    // that a query never reads past either.
    std::size_t length = Word(block.data());
    // The copied length is the one the block declares, which may be less than the section size
    // reported earlier. A buffer too small for it gets nothing, not a cut block.
    if (length < 4 || length > block.size() || length > size)
        return 0;
    std::memcpy(data, block.data(), length);
    return 1;
}

int VerQueryValue(const void* block, const char* path, void** value, unsigned* length)
{
    if (block == nullptr || path == nullptr || value == nullptr || length == nullptr)
        return 0;
    auto* bytes = static_cast<const std::uint8_t*>(block);
    TNode node;
    if (!ReadNode(bytes, bytes + Word(bytes), node))
        return 0;
    // Descends one node per key, so "\A\B" takes the root's child A, then its child B. Runs of
    // backslashes count as one, and an empty path or "\" stays at the root.
    for (const char* at = path; *at;) {
        while (*at == '\\')
            ++at;
        if (*at == '\0')
            break;
        const char* end = std::strchr(at, '\\');
        std::size_t keyLength = end ? static_cast<std::size_t>(end - at) : std::strlen(at);
        TNode child;
        if (!FindChild(node, at, keyLength, child))
            return 0;
        node = child;
        at += keyLength;
    }
    // A node without a value counts as a failure and leaves both outputs untouched. Otherwise the
    // result points into the caller's block and lasts only as long as it does.
    if (node.valueLength == 0)
        return 0;
    *value = const_cast<std::uint8_t*>(node.value);
    *length = static_cast<unsigned>(node.valueLength);
    return 1;
}

}  // namespace platform
