/*
 * Turns the module's export and message tables into bytes and reads such bytes back. BriefInit
 * sends the export list through both steps: it takes the bytes from BriefExportListBytes, parses
 * them with BriefReadExportList and exports what comes out. Writer and reader must therefore
 * change together. The reader checks each length before it uses it and hands over entries only if
 * the whole list is well formed.
 */
#include "keymaps/brief/briefresources.h"

#include <cstring>

#include "keymaps/brief/brief.h"
#include "keymaps/cuaresources.h"

namespace {

// Writes the low byte first and drops everything above 16 bits.
void Append16(std::vector<std::uint8_t>& bytes, std::uint32_t value)
{
    bytes.push_back(static_cast<std::uint8_t>(value & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
}

// The caller must make sure that `at + 1` is still inside the bytes.
std::uint16_t Get16(const std::vector<std::uint8_t>& bytes, std::size_t at)
{
    return static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

}  // namespace

std::vector<std::uint8_t> BriefExportListBytes()
{
    const std::vector<TBriefExport>& exports = BriefExports();
    std::vector<std::uint8_t> bytes;
    Append16(bytes, static_cast<std::uint32_t>(exports.size()));
    // Holds the place of the size, which is known only after the entries are written.
    Append16(bytes, 0);
    std::uint16_t ordinal = 1;
    for (const TBriefExport& entry : exports) {
        const std::size_t length = std::strlen(entry.name);
        bytes.push_back(static_cast<std::uint8_t>(length));
        bytes.insert(bytes.end(), entry.name, entry.name + length);
        bytes.push_back(0);
        Append16(bytes, ordinal++);
        bytes.push_back(entry.result);
        bytes.push_back(static_cast<std::uint8_t>(entry.args.size()));
        bytes.insert(bytes.end(), entry.args.begin(), entry.args.end());
    }
    // The second word is the size of the entries.
    const std::size_t size = bytes.size() - 4;
    bytes[2] = static_cast<std::uint8_t>(size & 0xFF);
    bytes[3] = static_cast<std::uint8_t>((size >> 8) & 0xFF);
    bytes.push_back(0);
    bytes.push_back(0);
    return bytes;
}

bool BriefReadExportList(const std::vector<std::uint8_t>& bytes, std::vector<TBriefExportEntry>& entries)
{
    entries.clear();
    // Four header bytes and two closing zeros are the least a list can have.
    if (bytes.size() < 6)
        return false;
    const int count = Get16(bytes, 0);
    std::size_t at = 4;
    std::vector<TBriefExportEntry> read;
    for (int i = 0; i < count; ++i) {
        if (at >= bytes.size())
            return false;
        const std::size_t length = bytes[at];
        // The name, its NUL, the ordinal, the result kind and the count.
        if (length == 0 || at + 1 + length + 5 > bytes.size() || bytes[at + 1 + length] != 0)
            return false;
        TBriefExportEntry entry;
        entry.name.assign(reinterpret_cast<const char*>(&bytes[at + 1]), length);
        // Skips the length byte, the name and its NUL, so `at` stands on the ordinal.
        at += length + 2;
        entry.ordinal = Get16(bytes, at);
        entry.result = bytes[at + 2];
        const std::size_t argc = bytes[at + 3];
        at += 4;
        if (at + argc > bytes.size())
            return false;
        entry.args.assign(bytes.begin() + static_cast<long>(at), bytes.begin() + static_cast<long>(at + argc));
        at += argc;
        read.push_back(std::move(entry));
    }
    // The closing zeros must be the very last bytes; anything left over makes the list invalid.
    if (at + 2 != bytes.size() || bytes[at] != 0 || bytes[at + 1] != 0)
        return false;
    // Filled only here, so a list that fails halfway leaves `entries` empty.
    entries = std::move(read);
    return true;
}

std::vector<std::uint8_t> BriefMessageTableBytes()
{
    const std::vector<TBriefMessage>& messages = BriefMessages();
    std::vector<std::uint8_t> bytes;
    Append16(bytes, BRIEF_MESSAGES_MAGIC);
    Append16(bytes, static_cast<std::uint32_t>(messages.size()));
    // Texts follow the header of 4 bytes and 4 bytes per message (id and offset). With 3 messages
    // the first text starts at 16, and each later one after the NUL of the one before.
    std::size_t offset = 4 + 4 * messages.size();
    for (const TBriefMessage& message : messages) {
        Append16(bytes, message.id);
        Append16(bytes, static_cast<std::uint32_t>(offset));
        offset += std::strlen(message.text) + 1;
    }
    for (const TBriefMessage& message : messages)
        bytes.insert(bytes.end(), message.text, message.text + std::strlen(message.text) + 1);
    return bytes;
}

bool BriefReadMessageTable(const std::vector<std::uint8_t>& bytes, std::vector<std::pair<int, std::string>>& messages)
{
    // Both modules' message tables have one format.
    return CuaReadMessageTable(bytes, messages);
}
