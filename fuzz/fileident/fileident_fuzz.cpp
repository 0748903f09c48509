// The identification line of generated files.
//
// Promises, for any file: `Open` succeeds with a kind from 1 to 5; a stamp's offset points
// at its eight hex digits inside the first 255 bytes; stamping an identified
// file writes only those digits, and the file then reads as the same line,
// unmodified. A line written by `SceFormatIdentLine` from pieces of the input
// reads back piece for piece. Points the seeds reach: a stamped file read
// again, a written line read back.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "kernel/fileident.h"
#include "support/fuzzsupport.h"

namespace {

TFuzzPoint stamped("an identified file is stamped and read again");
TFuzzPoint lineReadBack("a written line reads back");

void CheckFile(std::string_view content)
{
    const std::string path = TFuzzScratch::Write("ident.h", content);
    TFileIdentInfo info;
    FUZZ_CHECK(info.Open(path.c_str()) == 1, "a readable file opens");
    const int type = info.GetType();
    FUZZ_CHECK(type >= TFileIdentInfo::kNotIdentified && type <= TFileIdentInfo::kFracture, "a kind is known");
    const LONG32 offset = info.GetTimestampOffset();
    if (offset == 0) {
        FUZZ_CHECK(info.GetTimestamp() == 0, "no stamp without its place");
        return;
    }
    FUZZ_CHECK(info.IsInfoValid(), "a stamp is read only from an identified line");
    FUZZ_CHECK(offset > 0 && offset + 8 <= 255, "the stamp lies in the line read");
    char digits[9];
    std::snprintf(digits, sizeof digits, "%08x", static_cast<unsigned>(info.GetTimestamp()));
    std::string there(content.substr(static_cast<std::size_t>(offset), 8));
    for (char& c : there)
        c = static_cast<char>(c >= 'A' && c <= 'F' ? c + 32 : c);
    FUZZ_CHECK(there == digits, "the offset points at the stamp's digits");

    FUZZ_CHECK(info.UpdateTimestamp() == 1, "an identified file takes a new stamp");
    const std::string after = TFuzzScratch::Read(path);
    FUZZ_CHECK(after.size() == content.size(), "stamping keeps the file's size");
    for (std::size_t i = 0; i < after.size(); ++i)
        if (i < static_cast<std::size_t>(offset) || i >= static_cast<std::size_t>(offset) + 8)
            FUZZ_CHECK(after[i] == content[i], "stamping writes only the digits");
    TFileIdentInfo again;
    FUZZ_CHECK(again.Open(path.c_str()) == 1, "the stamped file opens");
    FUZZ_CHECK(again.GetType() == type && again.GetClassId() == info.GetClassId() &&
                   std::strcmp(again.GetClassNameA(), info.GetClassNameA()) == 0 &&
                   again.GetTimestampOffset() == offset,
        "the stamped line reads as the same line");
    FUZZ_CHECK(again.IsModified() == 0, "a stamped file is not modified");
    stamped.Reach();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The reader takes the file; it is written from libFuzzer's own bytes.
    CheckFile(FuzzView(data, size));

    TFuzzInput in(data, size);
    const std::uint8_t choice = in.Byte();
    std::uint32_t id = 0, stamp = 0;
    for (int i = 0; i < 4; ++i)
        id = id << 8 | in.Byte();
    for (int i = 0; i < 4; ++i)
        stamp = stamp << 8 | in.Byte();
    const int column = in.Byte() % 120;
    std::string name;
    for (char c : in.Text('\n'))
        if (c != '"' && c != '\r' && name.size() < 63)
            name += c;
    static const char* const kKinds[] = {"Header", "Source", "Fracture"};
    const int kind = choice % 3;
    const String line = SceFormatIdentLine(kKinds[kind], id, name.c_str(), static_cast<LONG32>(stamp),
        (choice >> 2) & 1, column, (choice >> 3) & 1, (choice >> 4) & 7);
    const std::string path = TFuzzScratch::Write("written.h", std::string(line.c_str()) + "\n" + in.Rest());
    TFileIdentInfo info;
    FUZZ_CHECK(info.Open(path.c_str()) == 1, "a written file opens");
    FUZZ_CHECK(info.GetType() == TFileIdentInfo::kHeader + kind, "the kind reads back");
    FUZZ_CHECK(info.GetClassId() == id, "the class id reads back");
    FUZZ_CHECK(name == info.GetClassNameA().c_str(), "the class name reads back");
    FUZZ_CHECK(info.GetTimestamp() == static_cast<LONG32>(stamp), "the stamp reads back");
    lineReadBack.Reach();
    return 0;
}
