/*
 * Builds two byte tables from the module's exports and messages, and parses such bytes back. Both
 * builders append 16-bit values low byte first through Append16. Get16 tests no bounds, so the
 * readers check the size before they call it. A reader clears the caller's vector, collects into a
 * local one and moves that over after the last check, so a refusal leaves the result empty.
 */
#include "keymaps/cuaresources.h"

#include <algorithm>
#include <cstring>

#include "keymaps/cua.h"

namespace {

void Put16(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value)
{
    bytes[at] = static_cast<std::uint8_t>(value & 0xFF);
    bytes[at + 1] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
}

void Append16(std::vector<std::uint8_t>& bytes, std::uint32_t value)
{
    bytes.resize(bytes.size() + 2);
    Put16(bytes, bytes.size() - 2, value);
}

std::uint16_t Get16(const std::vector<std::uint8_t>& bytes, std::size_t at)
{
    return static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

}  // namespace

std::vector<std::uint8_t> CuaExportListBytes()
{
    std::vector<std::uint8_t> bytes;
    Append16(bytes, CUA_EXPORTLIST_MAGIC);
    Append16(bytes, static_cast<std::uint32_t>(CuaExports().size()));
    Append16(bytes, 0);
    for (const TCuaExport& entry : CuaExports()) {
        const std::size_t length = std::strlen(entry.prototype);
        bytes.push_back(static_cast<std::uint8_t>(length));
        bytes.insert(bytes.end(), entry.prototype, entry.prototype + length);
        bytes.push_back(0);
    }
    // The body size is known only now, so it replaces the zero appended as a placeholder at offset
    // 4; the 6 header bytes are not counted.
    Put16(bytes, 4, static_cast<std::uint32_t>(bytes.size() - 6));
    return bytes;
}

bool CuaReadExportList(const std::vector<std::uint8_t>& bytes, std::vector<std::string>& prototypes)
{
    prototypes.clear();
    if (bytes.size() < 6 || Get16(bytes, 0) != CUA_EXPORTLIST_MAGIC || Get16(bytes, 4) != bytes.size() - 6)
        return false;
    const int count = Get16(bytes, 2);
    std::size_t at = 6;
    std::vector<std::string> read;
    for (int i = 0; i < count; ++i) {
        if (at >= bytes.size())
            return false;
        const std::size_t length = bytes[at];
        // The NUL must lie within the bytes: for a length of 5 at offset 6 its index is 12, and
        // the next entry starts at 13.
        if (at + 1 + length >= bytes.size() || bytes[at + 1 + length] != 0)
            return false;
        read.emplace_back(reinterpret_cast<const char*>(&bytes[at + 1]), length);
        at += length + 2;
    }
    // Bytes left over after the last counted entry refuse the whole list.
    if (at != bytes.size())
        return false;
    prototypes = std::move(read);
    return true;
}

std::vector<std::uint8_t> CuaMessageTableBytes()
{
    const std::vector<TCuaMessage>& messages = CuaMessages();
    std::vector<std::uint8_t> bytes;
    Append16(bytes, CUA_MESSAGES_MAGIC);
    Append16(bytes, static_cast<std::uint32_t>(messages.size()));
    // Texts start after the header and 4 bytes per message: with two messages at 12, and if the
    // first text is "ab", the second is at 15.
    std::size_t offset = 4 + 4 * messages.size();
    for (const TCuaMessage& message : messages) {
        Append16(bytes, message.id);
        Append16(bytes, static_cast<std::uint32_t>(offset));
        offset += std::strlen(message.text) + 1;
    }
    for (const TCuaMessage& message : messages)
        bytes.insert(bytes.end(), message.text, message.text + std::strlen(message.text) + 1);
    return bytes;
}

bool CuaReadMessageTable(const std::vector<std::uint8_t>& bytes, std::vector<std::pair<int, std::string>>& messages)
{
    messages.clear();
    if (bytes.size() < 4 || Get16(bytes, 0) != CUA_MESSAGES_MAGIC)
        return false;
    const std::size_t count = Get16(bytes, 2);
    if (bytes.size() < 4 + 4 * count)
        return false;
    std::vector<std::pair<int, std::string>> read;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t offset = Get16(bytes, 6 + 4 * i);
        const auto* begin = bytes.data() + offset;
        const auto* end = bytes.data() + bytes.size();
        const auto* nul = offset < bytes.size() ? std::find(begin, end, 0) : end;
        // An offset into the header or index is refused, and so is one past the end or a text
        // without a NUL.
        if (offset < 4 + 4 * count || nul == end)
            return false;
        read.emplace_back(Get16(bytes, 4 + 4 * i), std::string(begin, nul));
    }
    messages = std::move(read);
    return true;
}
