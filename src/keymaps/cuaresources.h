// The byte tables of the CUA module, in the formats its loaders read: the
// export list "EXPORTLIST" (16-bit magic 0x8005, entry count and body size,
// then per entry a length byte, the prototype text and a NUL) and message
// table 1005 (16-bit magic 0x8001 and count, then per message its id and the
// offset of its NUL-terminated text from the table's start, then the
// texts). 16-bit values are little-endian. Both are generated from the
// module's own tables (its export table, keymaps/cua.h, and its messages).
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

constexpr std::uint16_t CUA_EXPORTLIST_MAGIC = 0x8005;
constexpr std::uint16_t CUA_MESSAGES_MAGIC = 0x8001;
constexpr int CUA_MESSAGE_TABLE_ID = 1005;

std::vector<std::uint8_t> CuaExportListBytes();
// The prototypes of an export list; false for bytes that are not one.
bool CuaReadExportList(const std::vector<std::uint8_t>& bytes, std::vector<std::string>& prototypes);

std::vector<std::uint8_t> CuaMessageTableBytes();
// The messages of a message table, in table order; false for bytes that are
// not one.
bool CuaReadMessageTable(const std::vector<std::uint8_t>& bytes, std::vector<std::pair<int, std::string>>& messages);
