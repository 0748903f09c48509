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

namespace {

TFuzzPoint textWritten("running text is written and checked");
TFuzzPoint footnoteWritten("a footnote is written and checked");
TFuzzPoint groupWritten("a group of bold text is written and checked");

class TFuzzWriter : public TRTFGeneratorBase {
public:
    explicit TFuzzWriter(std::ostream* out) : TRTFGeneratorBase(out) {}
    using TRTFGeneratorBase::EmitWrappedText;
};

void CheckLines(const std::string& text)
{
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        FUZZ_CHECK(line.size() <= 256, "a line of at most 256 characters");
        std::size_t slashes = 0;
        while (slashes < line.size() && line[line.size() - 1 - slashes] == '\\')
            ++slashes;
        FUZZ_CHECK(slashes % 2 == 0, "no line ends in an unpaired backslash");
    }
}

// The depth of the output's groups, counting only unescaped braces; -1 when
// a brace closes a group that is not open.
int FinalDepth(const std::string& text)
{
    int depth = 0;
    for (std::size_t k = 0; k < text.size(); ++k) {
        if (text[k] == '\\') {
            ++k;
            // An escape split by a line end continues on the next line.
            while (k < text.size() && text[k] == '\n')
                ++k;
        } else if (text[k] == '{') {
            ++depth;
        } else if (text[k] == '}' && --depth < 0) {
            return -1;
        }
    }
    return depth;
}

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
        CheckLines(text);
        FUZZ_CHECK(FinalDepth(text) == 0, "the text's braces are escaped");
        textWritten.ReachIf(texts);
        footnoteWritten.ReachIf(footnotes);
        groupWritten.ReachIf(groups);
    }
    return 0;
}
