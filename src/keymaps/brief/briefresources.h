// The byte tables of the Brief module, in the formats its loaders read: the
// export list "EXPORTLIST" (16-bit entry count, a 16-bit value the module
// does not read, the entries, two zero bytes; each entry a length byte, the
// name, a NUL, the 16-bit export ordinal, the result kind, the argument
// count and one kind per argument) and message table 1004 (the format of
// keymaps/cuaresources.h). 16-bit values are little-endian. Both are
// generated from the module's own tables. ELF has no ordinals: an entry's
// ordinal is its place in the list, from 1.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct TBriefExportEntry {
    std::string name;
    std::uint16_t ordinal = 0;
    std::uint8_t result = 0;
    std::vector<std::uint8_t> args;
    bool operator==(const TBriefExportEntry&) const = default;
};

std::vector<std::uint8_t> BriefExportListBytes();
// The entries of an export list; false for bytes that are not one.
bool BriefReadExportList(const std::vector<std::uint8_t>& bytes, std::vector<TBriefExportEntry>& entries);

std::vector<std::uint8_t> BriefMessageTableBytes();
// The messages of a message table, in table order; false for bytes that are
// not one.
bool BriefReadMessageTable(const std::vector<std::uint8_t>& bytes, std::vector<std::pair<int, std::string>>& messages);
