// The font settings of the documentation options ("face,family,size,colour"),
// as a profile hands them over.
//
// Promises: `Parse` answers 0 or 1; a text that parses is written by
// `Unparse` into a text that parses into the same font and is written the
// same again. Points the seeds reach: a text refused, a font written and read
// back.
#include <cstdint>
#include <string>

#include "codegen/docfont.h"
#include "kernel/fmtbuf.h"
#include "support/fuzzsupport.h"

namespace {

TFuzzPoint refused("a text is refused");
TFuzzPoint readBack("a font is written and read back");

std::string Written(const TDocumentFont& font)
{
    TFmtBuf out;
    font.Unparse(out);
    return out.Str();
}

bool Same(const TDocumentFont& a, const TDocumentFont& b)
{
    return std::string(a.FaceName.c_str()) == b.FaceName.c_str() && std::string(a.Family.c_str()) == b.Family.c_str() &&
           a.PointSize == b.PointSize && a.Color == b.Color;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TFuzzInput input(data, size);
    const std::string text = input.Rest();
    TDocumentFont font;
    font.PointSize = 77;
    font.Color = 0x123456;
    const int result = font.Parse(text.c_str());
    FUZZ_CHECK(result == 0 || result == 1, "a parse answers 0 or 1");
    if (refused.ReachIf(result == 0))
        return 0;

    const std::string written = Written(font);
    TDocumentFont again;
    FUZZ_CHECK(again.Parse(written.c_str()) == 1, "the written font parses");
    FUZZ_CHECK(Same(font, again), "into the same font");
    FUZZ_CHECK(Written(again) == written, "and is written the same");
    readBack.Reach();
    return 0;
}
