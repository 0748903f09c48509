// Line readers and '@' include lines.
//
// Three files are written from the input (a primary file and two it may
// include); every include line names one of them, itself included, or a file
// that is missing. Read with a buffer larger than any line, the source reader
// gives the lines that expanding the includes gives (checked against an
// expansion written out here): a missing include is status 21, a circular one
// status 24, and after either the including file reads on; the end is status
// 30. Read again with a small buffer, every piece stays inside the buffer, is
// terminated and holds no line feed, and reading ends.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "kernel/linereader.h"
#include "kernel/status.h"
#include "support/fuzzsupport.h"

namespace {

const char* const kNames[] = {"main.src", "a.inc", "b.inc", "missing.inc"};

bool Blank(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// The lines of a file as the reader splits them: at line feeds, without one
// carriage return before the feed (or at the end), no line after a last feed.
std::vector<std::string> Split(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        std::string line = text.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
        pos = end == std::string::npos ? text.size() : end + 1;
    }
    return lines;
}

// The index of the file that a line includes, -1 for an ordinary line.
int Included(const std::string& line)
{
    std::size_t i = 0;
    while (i < line.size() && Blank(line[i]))
        ++i;
    if (i == line.size() || line[i] != '@')
        return -1;
    std::string name = line.substr(i + 1);
    while (!name.empty() && Blank(name.back()))
        name.pop_back();
    while (!name.empty() && Blank(name.front()))
        name.erase(0, 1);
    for (int n = 0; n < 4; ++n)
        if (name == kNames[n])
            return n;
    return 3;
}

// What the source reader returns: lines, and the statuses of refused includes.
struct Event {
    std::string line;
    int status;
    bool operator==(const Event& o) const { return line == o.line && status == o.status; }
};

void Expand(const std::vector<std::string> files[3], int file, std::vector<int>& chain, std::vector<Event>& out)
{
    chain.push_back(file);
    for (const std::string& line : files[file]) {
        const int inc = Included(line);
        if (inc < 0) {
            out.push_back({line, 0});
        } else if (inc == 3) {
            out.push_back({"", ESP_CANT_OPEN_INCLUDE});
        } else if (std::find(chain.begin(), chain.end(), inc) != chain.end()) {
            out.push_back({"", ESP_CIRCULAR_INCLUDE});
        } else {
            Expand(files, inc, chain, out);
        }
    }
    chain.pop_back();
}

// Include lines of the input name one of the four files, chosen by a byte.
std::string Sanitised(const std::string& text)
{
    std::string out;
    for (const std::string& raw : Split(text + "\n")) {
        std::size_t i = 0;
        while (i < raw.size() && Blank(raw[i]))
            ++i;
        if (i < raw.size() && raw[i] == '@')
            out += raw.substr(0, i + 1) + " " + kNames[raw.size() % 4] + "\t";
        else
            out += raw;
        out += (raw.size() % 3 == 0) ? "\r\n" : "\n";
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TFuzzInput in(data, size);
    const std::uint8_t small = 1 + in.Byte() % 16;
    std::vector<std::string> files[3];
    for (int n = 0; n < 3; ++n) {
        std::string text = Sanitised(in.Text('\x01'));
        // A last line without its line feed, now and then.
        if (n == 1 && !text.empty() && small % 2)
            text.pop_back();
        TFuzzScratch::Write(kNames[n], text);
        files[n] = Split(text);
    }
    const std::string main = TFuzzScratch::Dir() + "/" + kNames[0];
    const std::string dir = TFuzzScratch::Dir();
    const char* table[] = {dir.c_str(), nullptr};

    std::vector<Event> expected, got;
    std::vector<int> chain;
    Expand(files, 0, chain, expected);

    {
        TSourceReader reader(main.c_str(), table);
        FUZZ_CHECK(reader.IsOpen(), "the primary file opens");
        std::vector<char> buffer(4096);
        for (std::size_t calls = 0;; ++calls) {
            FUZZ_CHECK(calls <= expected.size(), "reading ends");
            if (reader.GetLine(buffer.data(), static_cast<int>(buffer.size()))) {
                got.push_back({buffer.data(), 0});
                continue;
            }
            const int status = reader.Status();
            if (status == ESP_END_OF_FILE)
                break;
            FUZZ_CHECK(status == ESP_CANT_OPEN_INCLUDE || status == ESP_CIRCULAR_INCLUDE,
                "only a refused include stops a line");
            got.push_back({"", status});
            reader.ClearError();
        }
    }
    FUZZ_CHECK(got == expected, "the lines are the expanded files");

    // Small pieces: bounded, terminated, no line feed, and an end.
    TSourceReader pieces(main.c_str(), table);
    std::vector<char> area(small + 32u, '\x7e');
    char* buffer = area.data() + 16;
    // No more calls than pieces of the expanded lines and of the files.
    std::size_t limit = 16;
    for (const Event& e : expected)
        limit += e.line.size() + 2;
    for (const auto& f : files)
        for (const std::string& line : f)
            limit += line.size() + 2;
    for (std::size_t calls = 0;; ++calls) {
        FUZZ_CHECK(calls <= limit, "reading in pieces ends");
        const int ok = pieces.GetLine(buffer, small);
        for (std::size_t i = 0; i < 16; ++i) {
            FUZZ_CHECK(area[i] == '\x7e', "nothing is written before the buffer");
            FUZZ_CHECK(area[16 + small + i] == '\x7e', "nothing is written after the buffer");
        }
        if (!ok && pieces.Status() == ESP_END_OF_FILE)
            break;
        if (!ok) {
            pieces.ClearError();
            continue;
        }
        FUZZ_CHECK(std::memchr(buffer, '\0', small) != nullptr, "a piece is terminated");
        FUZZ_CHECK(!std::memchr(buffer, '\n', std::strlen(buffer)), "a piece holds no line feed");
    }
    return 0;
}
