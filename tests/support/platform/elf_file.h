// Small ELF files for the readers of version blocks: a 64-bit file with one
// named section, and version blocks made to measure (with or without their
// translation table, in any language and code page).
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// Writes a 64-bit little-endian ELF file at `path` whose sections are the
// empty one, `name` with `contents`, and the section-name table. False when
// the file cannot be written.
bool WriteElfWithSection(const std::string& path, const std::string& name, const std::vector<std::uint8_t>& contents);

// A version block of version 1.2.3.4 whose string table `table` (such as
// "040904E4") holds `strings`; with `translation` set, a translation table
// naming `language` and `codePage` follows.
std::vector<std::uint8_t> MakeVersionBlock(const std::string& table,
    const std::vector<std::pair<std::string, std::string>>& strings, bool translation, std::uint16_t language = 0x0409,
    std::uint16_t codePage = 0x04E4);
