// Version blocks: a file's version numbers and version strings, kept in an
// ELF section of the file so that they are read without loading it.
//
// A library puts its block in the section ".zrvn_version" with
// ZRVN_VERSION_BLOCK; platform/version.h reads it back from a file and
// queries it. The block is a tree of nodes, as a Windows version resource is
// in its 8-bit form: each node is
//     uint16 length (the whole node with its children, in bytes)
//     uint16 value length (bytes of the value)
//     the key, NUL-terminated, padded with zeros to a multiple of 4
//     the value, padded likewise
//     the children
// The root's key is "VS_VERSION_INFO" and its value the fixed version
// information; its children are "StringFileInfo", with one table per
// language and code page (key "%04X%04X") of string nodes (key the name,
// value the NUL-terminated text), and "VarFileInfo" with "Translation", whose
// value is the pairs of 16-bit language and code page. Numbers are
// little-endian.
//
// Header-only and constexpr, so that a resource library builds its block at
// compile time and links nothing.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

inline constexpr const char* kVersionSection = ".zrvn_version";
inline constexpr std::uint32_t VS_FFI_SIGNATURE = 0xFEEF04BD;
inline constexpr std::uint32_t VS_FFI_STRUCVERSION = 0x00010000;
inline constexpr std::uint32_t VFT_APP = 1;
inline constexpr std::uint32_t VFT_DLL = 2;

// The fixed version information, as the root's value holds it.
struct VS_FIXEDFILEINFO {
    std::uint32_t dwSignature;
    std::uint32_t dwStrucVersion;
    std::uint32_t dwFileVersionMS;
    std::uint32_t dwFileVersionLS;
    std::uint32_t dwProductVersionMS;
    std::uint32_t dwProductVersionLS;
    std::uint32_t dwFileFlagsMask;
    std::uint32_t dwFileFlags;
    std::uint32_t dwFileOS;
    std::uint32_t dwFileType;
    std::uint32_t dwFileSubtype;
    std::uint32_t dwFileDateMS;
    std::uint32_t dwFileDateLS;
};
static_assert(sizeof(VS_FIXEDFILEINFO) == 52);

struct TVersionString {
    const char* key;
    const char* value;
};

// What a block says: version a.b.c.d of file and product, the file type,
// one language and code page, and its strings.
struct TVersionSpec {
    std::uint16_t version[4];
    std::uint32_t fileType;
    std::uint16_t language;
    std::uint16_t codePage;
    const TVersionString* strings;
    int stringCount;
};

namespace versionblock {

// Writes the block into `out` (or only counts when `out` is null) and
// returns its size.
class TWriter {
public:
    constexpr explicit TWriter(std::uint8_t* out) : out(out) {}

    constexpr std::size_t Size() const { return at; }

    constexpr std::size_t Begin(const char* key, std::size_t valueLength)
    {
        std::size_t start = at;
        Word(0);
        Word(static_cast<std::uint16_t>(valueLength));
        for (const char* p = key; *p; ++p)
            Byte(static_cast<std::uint8_t>(*p));
        Byte(0);
        Pad();
        return start;
    }
    constexpr void End(std::size_t start)
    {
        std::size_t length = at - start;
        if (out) {
            out[start] = static_cast<std::uint8_t>(length & 0xFF);
            out[start + 1] = static_cast<std::uint8_t>(length >> 8);
        }
    }
    constexpr void Byte(std::uint8_t b)
    {
        if (out)
            out[at] = b;
        ++at;
    }
    constexpr void Word(std::uint16_t w)
    {
        Byte(static_cast<std::uint8_t>(w & 0xFF));
        Byte(static_cast<std::uint8_t>(w >> 8));
    }
    constexpr void Dword(std::uint32_t d)
    {
        Word(static_cast<std::uint16_t>(d & 0xFFFF));
        Word(static_cast<std::uint16_t>(d >> 16));
    }
    constexpr void Text(const char* text)
    {
        for (const char* p = text; *p; ++p)
            Byte(static_cast<std::uint8_t>(*p));
        Byte(0);
    }
    constexpr void Pad()
    {
        while (at % 4 != 0)
            Byte(0);
    }

private:
    std::uint8_t* out;
    std::size_t at = 0;
};

constexpr std::size_t Length(const char* text)
{
    std::size_t n = 0;
    while (text[n])
        ++n;
    return n;
}

constexpr char Hex(unsigned digit)
{
    return static_cast<char>(digit < 10 ? '0' + digit : 'A' + digit - 10);
}

constexpr void Write(TWriter& w, const TVersionSpec& spec)
{
    std::uint32_t ms = static_cast<std::uint32_t>(spec.version[0]) << 16 | spec.version[1];
    std::uint32_t ls = static_cast<std::uint32_t>(spec.version[2]) << 16 | spec.version[3];
    std::size_t root = w.Begin("VS_VERSION_INFO", sizeof(VS_FIXEDFILEINFO));
    for (std::uint32_t d :
        {VS_FFI_SIGNATURE, VS_FFI_STRUCVERSION, ms, ls, ms, ls, 0x3Fu, 0u, 0u, spec.fileType, 0u, 0u, 0u})
        w.Dword(d);
    std::size_t stringInfo = w.Begin("StringFileInfo", 0);
    char table[9] = {};
    for (int i = 0; i < 4; ++i) {
        table[i] = Hex((spec.language >> (12 - 4 * i)) & 0xF);
        table[4 + i] = Hex((spec.codePage >> (12 - 4 * i)) & 0xF);
    }
    std::size_t strings = w.Begin(table, 0);
    for (int i = 0; i < spec.stringCount; ++i) {
        std::size_t node = w.Begin(spec.strings[i].key, Length(spec.strings[i].value) + 1);
        w.Text(spec.strings[i].value);
        w.Pad();
        w.End(node);
    }
    w.End(strings);
    w.End(stringInfo);
    std::size_t varInfo = w.Begin("VarFileInfo", 0);
    std::size_t translation = w.Begin("Translation", 4);
    w.Word(spec.language);
    w.Word(spec.codePage);
    w.End(translation);
    w.End(varInfo);
    w.End(root);
}

constexpr std::size_t Size(const TVersionSpec& spec)
{
    TWriter counter(nullptr);
    Write(counter, spec);
    return counter.Size();
}

template <std::size_t N> constexpr std::array<std::uint8_t, N> Build(const TVersionSpec& spec)
{
    std::array<std::uint8_t, N> block{};
    TWriter writer(block.data());
    Write(writer, spec);
    return block;
}

}  // namespace versionblock

// Places the version block of `spec` (a constexpr TVersionSpec) in the
// version section of the library or program being built.
#define ZRVN_VERSION_BLOCK(spec)                                                                                       \
    __attribute__((section(".zrvn_version"), used)) constexpr auto zrvnVersionBlock =                                  \
        versionblock::Build<versionblock::Size(spec)>(spec);
