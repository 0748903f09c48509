// The capture log's line reader.
//
// Promises, for any line: the result is 1, a line that is no log line leaves the record as
// it was, and a recognised one is of exactly one kind, an entry with its
// severity and numbers that are never negative (the line -1 for other kinds).
// An entry written in the writer's layout ("Error N: file(line): text") from
// pieces of the input reads back piece for piece, unless a number is beyond
// 2147483647: that line is refused and the record stays. Points the seeds
// reach: an entry read from any line, a number refused, a written entry
// read back.
#include <climits>
#include <cstdint>
#include <cstring>
#include <string>

#include "kernel/capturelog.h"
#include "support/fuzzsupport.h"

namespace {

using Log = TCaptureLogfile;

TFuzzPoint entryRead("an entry is read from the line");
TFuzzPoint numberRefused("a number beyond the range is refused");
TFuzzPoint entryReadBack("a written entry reads back");

bool Blank(char c)
{
    return std::strchr(" \t\n\v\f\r", c) != nullptr && c != '\0';
}

Log::LOG_ENTRY_ATTR Sentinel()
{
    Log::LOG_ENTRY_ATTR attr;
    attr.isFile = 7;
    attr.number = 77;
    attr.line = 88;
    attr.file = "kept";
    attr.text = "kept too";
    return attr;
}

bool IsSentinel(const Log::LOG_ENTRY_ATTR& attr)
{
    return attr.isFile == 7 && attr.number == 77 && attr.line == 88 && std::strcmp(attr.file, "kept") == 0 &&
           std::strcmp(attr.text, "kept too") == 0;
}

// Keeps what the layout can carry: no line break, no "(" in a file name, and
// no blank (or leading ":" in a text) at the ends, which the reader trims.
std::string Piece(std::string s, bool isFile)
{
    std::string out;
    for (char c : s)
        if (c != '\n' && c != '\r' && !(isFile && c == '('))
            out += c;
    while (!out.empty() && (Blank(out.front()) || (!isFile && out.front() == ':')))
        out.erase(0, 1);
    while (!out.empty() && Blank(out.back()))
        out.pop_back();
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TFuzzInput in(data, size);
    const std::string line = TFuzzInput(data, size).Rest();

    Log::LOG_ENTRY_ATTR attr = Sentinel();
    FUZZ_CHECK(Log::ParseLogEntry(line.c_str(), attr) == 1, "the result is always 1");
    if (!IsSentinel(attr)) {
        FUZZ_CHECK(attr.isFile + attr.isItem + attr.isDetail + attr.isContinued == 1, "a line is of one kind");
        FUZZ_CHECK(attr.isItem == attr.hasSeverity, "an entry, and only an entry, has a severity");
        FUZZ_CHECK(attr.number >= 0, "a status number is not negative");
        FUZZ_CHECK(attr.isItem ? attr.line >= 0 : attr.line == -1, "only an entry has a line");
        if (attr.isItem)
            FUZZ_CHECK(attr.severity >= Log::SEV_ERROR && attr.severity <= Log::SEV_INFO, "a known severity");
        entryRead.ReachIf(attr.isItem);
    }

    // An entry in the writer's layout, from pieces of the input.
    const std::uint8_t kind = in.Byte();
    std::uint32_t number = 0, lineNumber = 0;
    for (int i = 0; i < 4; ++i)
        number = number << 8 | in.Byte();
    for (int i = 0; i < 4; ++i)
        lineNumber = lineNumber << 8 | in.Byte();
    if (kind & 1)
        number &= 0x7fffffff;
    if (kind & 2)
        lineNumber &= 0xffff;
    const std::string file = Piece(in.Text('\n'), true);
    const std::string text = Piece(in.Rest(), false);
    static const char* const kNames[] = {"Error", "Warning", "Info"};
    const int severity = (kind >> 2) % 3;
    const std::string entry = std::string(kNames[severity]) + " " + std::to_string(number) + ": " + file + "(" +
                              std::to_string(lineNumber) + "): " + text;

    attr = Sentinel();
    Log::ParseLogEntry(entry.c_str(), attr);
    if (number > INT_MAX || lineNumber > INT_MAX) {
        FUZZ_CHECK(IsSentinel(attr), "a number beyond 2147483647 is refused");
        numberRefused.Reach();
        return 0;
    }
    FUZZ_CHECK(attr.isItem && attr.hasSeverity && attr.severity == severity, "the entry and its severity read back");
    FUZZ_CHECK(attr.number == static_cast<int>(number), "the status number reads back");
    FUZZ_CHECK(attr.line == static_cast<int>(lineNumber), "the line number reads back");
    FUZZ_CHECK(file == attr.file.c_str(), "the file reads back");
    FUZZ_CHECK(text == attr.text.c_str(), "the text reads back");
    entryReadBack.Reach();
    return 0;
}
