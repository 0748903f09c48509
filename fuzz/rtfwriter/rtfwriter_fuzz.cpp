// The RTF token writer over outside text: the stored texts of classes and the
// preamble file reach it as they are.
//
// Pieces of text are written as running text (trimmed or not) between
// control words and footnotes. Promises: whatever the bytes, nothing crashes; and when
// the text holds no raw passage (bytes 16 and 17: markup of the text's own),
// no line of the output is longer than 256 characters or ends in an odd run
// of backslashes, and every brace of the text comes out escaped, so the
// groups of the output are exactly the writer's. Points the seeds reach:
// running text, footnotes and groups written and held to the promises.
#include <cstdint>
#include <sstream>
#include <string>

#include "docgen/rtfwriter.h"
#include "support/fuzzsupport.h"
#include "support/rtfcheck.h"

namespace {

TFuzzPoint textWritten("running text is written and checked");
TFuzzPoint footnoteWritten("a footnote is written and checked");
TFuzzPoint groupWritten("a group of bold text is written and checked");

class TFuzzWriter : public TRTFGeneratorBase {
public:
    explicit TFuzzWriter(std::ostream* out) : TRTFGeneratorBase(out) {}
    using TRTFGeneratorBase::EmitWrappedText;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TFuzzInput input(data, size);
    const std::string_view bytes = FuzzView(data, size);
    const bool raw = bytes.find('\x10') != std::string_view::npos || bytes.find('\x11') != std::string_view::npos;
    std::ostringstream out;
    bool texts = false, footnotes = false, groups = false;
    {
        TFuzzWriter writer(&out);
        writer.BeginGroup();
        writer.rtf(1);
        while (input.Left() > 0) {
            const std::uint8_t choice = input.Byte();
            // The writer takes C strings: each text is copied into a buffer
            // of exactly its bytes and the NUL, so a read past the NUL
            // leaves the buffer.
            const TFuzzCText text(input.Text('\0', ' '));
            switch (choice % 4) {
            case 0:
                writer.EmitWrappedText(text.c_str(), 0);
                texts = true;
                break;
            case 1:
                writer.EmitWrappedText(text.c_str(), 1);
                texts = true;
                break;
            case 2:
                writer.footnote("$#K+"[(choice >> 2) % 4], text.c_str());
                footnotes = true;
                break;
            default:
                groups = true;
                writer.BeginGroup();
                writer.b();
                writer.EmitWrappedText(text.c_str(), 0);
                writer.EndGroup();
                writer.par();
                break;
            }
        }
        writer.EndGroup();
    }
    // A raw passage is the caller's own markup, backslashes and braces
    // included: only text without one is held to the promises.
    if (!raw) {
        const std::string text = out.str();
        FuzzCheckRtfLines(text);
        FUZZ_CHECK(FuzzRtfGroupDepth(text) == 0, "the text's braces are escaped");
        textWritten.ReachIf(texts);
        footnoteWritten.ReachIf(footnotes);
        groupWritten.ReachIf(groups);
    }
    return 0;
}
