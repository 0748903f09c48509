// Registered texts: lines and chunks stored in the table's file and read
// back.
//
// Texts are registered from the input, line by line or as raw chunks, under
// a chunk size from the input. Promises: each handle's size and CRC are those of the
// bytes stored; read chunk by chunk a text gives exactly those bytes; read
// line by line into a buffer whose size the input chooses, the pieces stay
// inside the buffer, are terminated, and join up to the lines registered
// (without trailing white space); a one-byte buffer never stalls. Equal
// registrations are equivalent. Points the seeds reach: a text of lines and
// a text of chunks read back, one of several chunks.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "kernel/literals.h"
#include "kernel/regtext.h"
#include "kernel/status.h"
#include "support/fuzzsupport.h"

namespace {

TFuzzPoint linesRead("a text of lines reads back line by line");
TFuzzPoint chunkRead("a text of chunks reads back");
TFuzzPoint manyChunks("a text of several chunks reads back");

bool Blank(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

struct Registered {
    TRegisteredText handle;
    std::string bytes;
    std::vector<std::string> lines;  // for texts registered by lines
    bool byLines;
};

std::vector<std::string> ReadLines(TRegisteredTextTable& table, const TRegisteredText& text, unsigned size)
{
    std::vector<std::string> lines;
    FUZZ_CHECK(table.TxtOpen(text), "a registered text opens");
    std::vector<char> area(size + 32u, '\x7e');
    char* buffer = area.data() + 16;
    std::string line;
    std::size_t calls = 0;
    const std::size_t limit = 4 * static_cast<std::size_t>(text.GetSize()) + 8;
    for (;;) {
        FUZZ_CHECK(++calls <= limit, "reading lines ends");
        const int ok = table.TxtGetLine(buffer, size);
        for (std::size_t i = 0; i < 16; ++i) {
            FUZZ_CHECK(area[i] == '\x7e', "nothing is written before the buffer");
            FUZZ_CHECK(area[16 + size + i] == '\x7e', "nothing is written after the buffer");
        }
        if (ok) {
            FUZZ_CHECK(std::memchr(buffer, '\0', size), "a line is terminated");
            lines.push_back(line + buffer);
            line.clear();
            continue;
        }
        const int status = table.Status();
        if (status == ESP_END_OF_FILE)
            break;
        if (status == ESP_OVERFLOW) {
            FUZZ_CHECK(std::memchr(buffer, '\0', size), "a piece is terminated");
            line += buffer;
            continue;
        }
        // A buffer that takes no character is refused; a larger one goes on.
        FUZZ_CHECK(status == ESP_PRECONDITION_FAILURE && size == 1, "only a one-byte buffer is refused");
        table.ClearError();
        char two[2];
        const int next = table.TxtGetLine(two, 2);
        FUZZ_CHECK(next || table.Status() == ESP_OVERFLOW, "a larger buffer goes on");
        line += two;
        if (next) {
            lines.push_back(line);
            line.clear();
        }
    }
    FUZZ_CHECK(line.empty(), "no piece is left without its line");
    table.TxtClose();
    return lines;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    setenv("TMP", TFuzzScratch::Dir().c_str(), 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TFuzzInput in(data, size);
    const std::uint8_t choice = in.Byte();
    const unsigned bufferSize = 1 + in.Byte() % 24u;
    TRegisteredTextTable table;
    table.TxtSetChunkSize(512 * (1 + choice % 3));

    std::vector<Registered> texts;
    while (in.Left() && texts.size() < 6) {
        const std::string piece = in.Text('\x01', '\x02');
        Registered r;
        r.byLines = (in.Byte() & 1) != 0;
        FUZZ_CHECK(table.RegBegin(), "a registration begins");
        if (r.byLines) {
            std::size_t pos = 0;
            while (pos <= piece.size()) {
                std::size_t end = piece.find('\n', pos);
                if (end == std::string::npos)
                    end = piece.size();
                std::string line = piece.substr(pos, end - pos);
                FUZZ_CHECK(table.RegAddLine(line.c_str()), "a line is registered");
                while (!line.empty() && Blank(line.back()))
                    line.pop_back();
                r.bytes += " " + line + "\n";
                r.lines.push_back(line);
                pos = end + 1;
            }
        } else {
            FUZZ_CHECK(table.RegAddChunk(piece.data(), static_cast<int>(piece.size())), "a chunk is registered");
            r.bytes = piece;
        }
        r.handle = table.RegEnd();
        FUZZ_CHECK(r.handle.IsNull() == r.bytes.empty(), "only an empty registration is the null text");
        if (!r.handle.IsNull()) {
            FUZZ_CHECK(r.handle.GetSize() == static_cast<int>(r.bytes.size()), "the size is the bytes stored");
            FUZZ_CHECK(r.handle.GetCRC() == SceBlockCRC16(r.bytes.data(), static_cast<int>(r.bytes.size()), 0),
                "the CRC is that of the bytes stored");
            texts.push_back(r);
        }
    }

    for (std::size_t i = 0; i < texts.size(); ++i) {
        const Registered& r = texts[i];
        std::string bytes;
        FUZZ_CHECK(table.TxtOpen(r.handle), "a registered text opens");
        while (!table.TxtIsLastChunk()) {
            FUZZ_CHECK(table.TxtLoadNextChunk(), "every chunk of a text loads");
            bytes.append(table.TxtGetChunkPtr(), static_cast<std::size_t>(table.TxtGetChunkLen()));
        }
        table.TxtClose();
        FUZZ_CHECK(bytes == r.bytes, "a text reads back byte for byte");
        if (r.byLines) {
            FUZZ_CHECK(ReadLines(table, r.handle, bufferSize) == r.lines, "a text reads back line by line");
            linesRead.Reach();
        } else {
            chunkRead.Reach();
        }
        manyChunks.ReachIf(r.bytes.size() > 512);
        for (std::size_t j = 0; j < texts.size(); ++j)
            if (texts[j].bytes == r.bytes)
                FUZZ_CHECK(r.handle.IsEquivalent(texts[j].handle), "equal texts are equivalent");
    }
    return 0;
}
