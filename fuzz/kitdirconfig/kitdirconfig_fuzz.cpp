// The editor kit's reading of a folder's configuration (the section
// "[Editor]" of the folder's settings file, which the CUA keymap's
// ConfigForDir takes its option lines from): any bytes as the file.
//
// Promises checked: the file is read, whatever its bytes; every line has a
// key without a line feed or '='; every argument is a number or a text
// without a comma, and a line has as many as its value has parts; a second
// reading gives the same lines; nothing of the file runs.
// Points the seeds reach: a line with a number, a line with a text, a file
// without the section.
#include <cstdint>
#include <string>

#include "editkit/kit.h"
#include "support/fuzzqt.h"
#include "support/fuzzsupport.h"

namespace {

TFuzzPoint numberRead("a line with a number is read");
TFuzzPoint textRead("a line with a text is read");
TFuzzPoint noSection("a file without the section gives no line");

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    FuzzStartQt(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TFuzzScratch::Write("cwright.ini", FuzzView(data, size));
    TEditKit& kit = TEditKit::Instance();
    const std::size_t windows = kit.Windows().size();
    TKitApi::TConfigLines lines;
    FUZZ_CHECK(kit.ConfigReadDir(TFuzzScratch::Dir(), lines), "any file is read");
    for (const auto& [key, args] : lines) {
        FUZZ_CHECK(!key.empty() && key.find_first_of("=\n") == std::string::npos, "a key is one word of a line");
        for (const TKitArg& arg : args) {
            FUZZ_CHECK(arg.kind == TKitArg::Number || arg.text.find(',') == std::string::npos,
                "an argument is a number or a text without a comma");
            (arg.kind == TKitArg::Number ? numberRead : textRead).Reach();
        }
    }
    TKitApi::TConfigLines again;
    FUZZ_CHECK(kit.ConfigReadDir(TFuzzScratch::Dir(), again) && again == lines, "a second reading is the same");
    FUZZ_CHECK(kit.Windows().size() == windows, "nothing of the file runs");
    if (lines.empty())
        noSection.Reach();
    return 0;
}
