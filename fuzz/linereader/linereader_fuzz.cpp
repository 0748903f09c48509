// Line readers and '@' include lines.
//
// Three files are written from the input (a primary file and two it may
// include); every include line names one of them, itself included, or a file
// that is missing. Promises: read with a buffer larger than any line, and again with a
// small one, the source reader gives what expanding the includes gives
// (checked against an expansion written out here): a line longer than the
// buffer in pieces, only a whole line as an include (one that does not fit
// is status 21), a missing include status 21, a circular one status 24, after
// each of which the including file reads on; the end is status 30. Every
// piece stays inside the buffer and is terminated. The input's own bytes,
// NULs and all, read by a file reader (through the file cache or not) that
// takes each line in place where it hands one out and reads it otherwise,
// give the lines and the final status that reading alone gives, and no line
// in place holds a NUL or is longer than the room; so do the lines found in
// the bytes in hand (which hold no NUL) and skipped many at once, with the
// same line count at the end. A file reader goes back to a place it told
// after a line (from the file and from the file cache) and reads on from
// there as it first did, with the same line numbers. Points the seeds reach:
// an include read, a missing include, a circular include, a line in pieces,
// a line in place, lines skipped at once, a reader gone back to a place.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "kernel/linereader.h"
#include "kernel/status.h"
#include "support/fuzzsupport.h"

namespace {

TFuzzPoint includeRead("an included file is read");
TFuzzPoint includeMissing("a missing include is refused");
TFuzzPoint includeCircular("a circular include is refused");
TFuzzPoint linePieces("a line longer than the buffer is read in pieces");
TFuzzPoint lineInPlace("a line is handed out in place");
TFuzzPoint linesSkipped("lines found in the bytes in hand are skipped at once");
TFuzzPoint wentBack("a reader goes back to a place it told");

const char* const kNames[] = {"main.src", "a.inc", "b.inc", "missing.inc"};

bool Blank(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// The pieces a line is read in with a buffer of `size`: size - 1 characters
// each, the carriage return of the line's end dropped from the last one.
std::vector<std::string> Pieces(const std::string& raw, int size)
{
    std::vector<std::string> pieces;
    const std::size_t room = static_cast<std::size_t>(size - 1);
    for (std::size_t pos = 0; pos < raw.size(); pos += room)
        pieces.push_back(raw.substr(pos, room));
    if (pieces.empty())
        pieces.emplace_back();
    if (!pieces.back().empty() && pieces.back().back() == '\r')
        pieces.back().pop_back();
    return pieces;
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

void Expand(
    const std::vector<std::string> files[3], int file, int size, std::vector<int>& chain, std::vector<Event>& out)
{
    chain.push_back(file);
    for (const std::string& raw : files[file]) {
        const std::vector<std::string> pieces = Pieces(raw, size);
        const int inc = Included(pieces[0]);
        if (inc < 0) {
            for (const std::string& piece : pieces)
                out.push_back({piece, 0});
        } else if (inc == 3 || pieces.size() > 1) {
            out.push_back({"", ESP_CANT_OPEN_INCLUDE});
        } else if (std::find(chain.begin(), chain.end(), inc) != chain.end()) {
            out.push_back({"", ESP_CIRCULAR_INCLUDE});
        } else {
            Expand(files, inc, size, chain, out);
        }
    }
    chain.pop_back();
}

// Reads the whole expansion with a buffer of `size`, in a guarded area.
std::vector<Event> ReadAll(const char* main, const char* const* table, int size, std::size_t limit)
{
    TSourceReader reader(main, table);
    FUZZ_CHECK(reader.IsOpen(), "the primary file opens");
    std::vector<Event> got;
    std::vector<char> area(static_cast<std::size_t>(size) + 32, '\x7e');
    char* buffer = area.data() + 16;
    for (std::size_t calls = 0;; ++calls) {
        FUZZ_CHECK(calls <= limit, "reading ends");
        const int ok = reader.GetLine(buffer, size);
        for (std::size_t i = 0; i < 16; ++i) {
            FUZZ_CHECK(area[i] == '\x7e', "nothing is written before the buffer");
            FUZZ_CHECK(area[16 + static_cast<std::size_t>(size) + i] == '\x7e', "nothing is written after the buffer");
        }
        if (ok) {
            FUZZ_CHECK(std::memchr(buffer, '\0', static_cast<std::size_t>(size)), "a piece is terminated");
            got.push_back({buffer, 0});
            continue;
        }
        const int status = reader.Status();
        if (status == ESP_END_OF_FILE)
            break;
        FUZZ_CHECK(
            status == ESP_CANT_OPEN_INCLUDE || status == ESP_CIRCULAR_INCLUDE, "only a refused include stops a line");
        got.push_back({"", status});
        reader.ClearError();
    }
    return got;
}

// How a raw file is read: line by line into a buffer, in place where the
// reader hands a line out, or as a bulk reader does it, finding many lines in
// the bytes in hand and skipping them at once (then as in place).
enum class ReadMode { Read, InPlace, Skipped };

// The lines of `path`, the status that ends them and the reader's line count
// then, read with a buffer of `size` in the given way.
std::tuple<std::vector<std::string>, int, ULONG32> ReadFile(const char* path, int cached, int size, ReadMode mode)
{
    TFileReader reader;
    reader.SetCached(cached);
    FUZZ_CHECK(reader.Open(path, static_cast<const char*>(nullptr)) == 1, "the raw file opens");
    std::vector<std::string> lines;
    std::vector<char> buffer(static_cast<std::size_t>(size));
    const std::size_t room = static_cast<std::size_t>(size);
    for (;;) {
        const char* text = nullptr;
        std::size_t length = 0;
        if (mode == ReadMode::Skipped && reader.GetBytesView(text, length)) {
            FUZZ_CHECK(length > 0 && std::memchr(text, '\0', length) == nullptr, "the bytes in hand hold no NUL");
            std::size_t from = 0;
            ULONG32 found = 0;
            while (const void* end = std::memchr(text + from, '\n', std::min(length - from, room))) {
                const std::size_t at = static_cast<std::size_t>(static_cast<const char*>(end) - text);
                const std::size_t n = at > from && text[at - 1] == '\r' ? at - 1 - from : at - from;
                lines.emplace_back(text + from, n);
                from = at + 1;
                ++found;
            }
            if (found != 0) {
                linesSkipped.Reach();
                reader.SkipLines(from, found);
                continue;
            }
        }
        if (mode != ReadMode::Read && reader.GetLineView(text, length, size)) {
            FUZZ_CHECK(length < static_cast<std::size_t>(size), "a line in place fits the room");
            FUZZ_CHECK(std::memchr(text, '\0', length) == nullptr, "a line in place holds no NUL");
            lineInPlace.Reach();
            lines.emplace_back(text, length);
            continue;
        }
        if (!reader.GetLine(buffer.data(), size))
            break;
        lines.emplace_back(buffer.data());
    }
    return {lines, reader.Status(), reader.GetLineNum()};
}

// Include lines of the input name one of the four files, chosen by a byte.
std::string Sanitised(const std::string& text)
{
    std::string out;
    for (const std::string& raw : FuzzLines(text + "\n")) {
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

// Reads `file` whole through a file reader, telling the place after each
// line, then goes back to the place `pick` chooses and reads on.
void GoBack(const std::string& file, std::size_t pick, int cached)
{
    TFileReader reader;
    reader.SetCached(cached);
    FUZZ_CHECK(reader.Open(file.c_str(), static_cast<const char*>(nullptr)), "the file opens");
    std::vector<std::string> lines;
    std::vector<std::pair<long long, ULONG32>> places(1);
    FUZZ_CHECK(reader.Tell(places[0].first, places[0].second), "the start is a place");
    char buffer[8192];
    while (reader.GetLine(buffer, sizeof buffer)) {
        lines.emplace_back(buffer);
        std::pair<long long, ULONG32> place;
        FUZZ_CHECK(reader.Tell(place.first, place.second) == !reader.IsInsideLine(), "a whole line ends at a place");
        if (!reader.IsInsideLine())
            places.push_back(place);
    }
    const std::size_t at = pick % places.size();
    reader.ClearError();
    FUZZ_CHECK(reader.Seek(places[at].first, places[at].second), "a told place is reached");
    FUZZ_CHECK(reader.GetLineNum() == places[at].second, "the line count is the place's");
    std::vector<std::string> rest;
    while (reader.GetLine(buffer, sizeof buffer))
        rest.emplace_back(buffer);
    FUZZ_CHECK(reader.Status() == ESP_END_OF_FILE, "the file reads to its end again");
    FUZZ_CHECK(reader.GetLineNum() == places.size() - 1, "the lines are counted as at first");
    FUZZ_CHECK(rest.size() <= lines.size(), "no more lines than the file has");
    FUZZ_CHECK(std::equal(rest.begin(), rest.end(), lines.end() - static_cast<std::ptrdiff_t>(rest.size())),
        "the lines after the place are the file's last lines");
    wentBack.ReachIf(places.size() > 2);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TFuzzInput in(data, size);
    // A buffer takes at least one character.
    const std::uint8_t small = 2 + in.Byte() % 15;
    std::vector<std::string> files[3];
    for (int n = 0; n < 3; ++n) {
        std::string text = Sanitised(in.Text('\x01'));
        // A last line without its line feed, now and then.
        if (n == 1 && !text.empty() && small % 2)
            text.pop_back();
        TFuzzScratch::Write(kNames[n], text);
        files[n] = FuzzLines(text);
    }
    // The input's bytes as they are, read in place and not.
    const std::string raw = TFuzzScratch::Write("raw.txt", std::string(reinterpret_cast<const char*>(data), size));
    for (int room : {8192, static_cast<int>(small)}) {
        const int cached = small % 2;
        const auto read = ReadFile(raw.c_str(), cached, room, ReadMode::Read);
        FUZZ_CHECK(ReadFile(raw.c_str(), cached, room, ReadMode::InPlace) == read, "lines in place are the lines read");
        FUZZ_CHECK(
            ReadFile(raw.c_str(), cached, room, ReadMode::Skipped) == read, "lines skipped at once are the lines read");
    }

    const std::string main = TFuzzScratch::Dir() + "/" + kNames[0];
    const std::string dir = TFuzzScratch::Dir();
    const char* table[] = {dir.c_str(), nullptr};

    GoBack(main, small * 31u + size, small % 2);

    std::size_t primaryLines = 0;
    for (const std::string& line : files[0])
        primaryLines += Included(line) < 0;
    std::size_t wholeLines = 0;
    for (int size : {8192, static_cast<int>(small)}) {
        std::vector<Event> expected;
        std::vector<int> chain;
        Expand(files, 0, size, chain, expected);
        const std::vector<Event> got = ReadAll(main.c_str(), table, size, expected.size());
        FUZZ_CHECK(got == expected, "the lines are the expanded files");
        std::size_t lines = 0;
        for (const Event& event : got) {
            includeMissing.ReachIf(event.status == ESP_CANT_OPEN_INCLUDE);
            includeCircular.ReachIf(event.status == ESP_CIRCULAR_INCLUDE);
            lines += event.status == 0;
        }
        if (size == 8192) {
            includeRead.ReachIf(lines > primaryLines);
            wholeLines = lines;
        } else {
            linePieces.ReachIf(lines > wholeLines);
        }
    }
    return 0;
}
