// The RTF that the quick-documentation window reads: the class document
// file, which any writer of the shared work folder could have replaced.
//
// Promises checked: a failure gives a reason and leaves no paragraph; a text
// read starts with "{\rtf" and is at most the size bound; every run has
// text, is valid UTF-8 and has a size of at least one half point; neighbour
// runs of a paragraph differ in format; the text read is no longer than
// four bytes for every input byte; a paragraph's indents lie within the
// bound, and its tab stops are ascending, each once, on the page and no more
// than the bound allows.
// Points the seeds reach: a document read, a failure, a paragraph with tab
// stops.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/richtext.h"
#include "support/fuzzsupport.h"

namespace {

TFuzzPoint documentRead("a document is read");
TFuzzPoint failed("a text is refused");
TFuzzPoint tabbed("a paragraph has tab stops");

bool ValidUtf8(const std::string& text)
{
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = lead < 0x80         ? 1
                                   : (lead >> 5) == 6  ? 2
                                   : (lead >> 4) == 14 ? 3
                                   : (lead >> 3) == 30 ? 4
                                                       : 0;
        if (length == 0 || i + length > text.size())
            return false;
        for (std::size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
                return false;
        i += length;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view rtf(reinterpret_cast<const char*>(data), size);
    TRichText text;
    std::string error;
    if (!RtfReadRichText(rtf, text, error)) {
        FUZZ_CHECK(!error.empty(), "a failure gives a reason");
        FUZZ_CHECK(text.paragraphs.empty(), "a failure leaves no paragraph");
        failed.Reach();
        return 0;
    }
    FUZZ_CHECK(rtf.substr(0, 5) == "{\\rtf" && size <= kRtfMaxBytes, "only RTF within the bound is read");
    std::size_t bytes = 0;
    for (const TRichParagraph& paragraph : text.paragraphs) {
        FUZZ_CHECK(
            std::abs(paragraph.indentTwips) <= kRtfMaxTwips && std::abs(paragraph.firstLineTwips) <= kRtfMaxTwips,
            "indents lie within the bound");
        const std::vector<int>& stops = paragraph.tabStopsTwips;
        FUZZ_CHECK(stops.size() <= kRtfMaxTabStops, "tab stops within the bound");
        for (std::size_t i = 0; i < stops.size(); ++i)
            FUZZ_CHECK(stops[i] >= 0 && stops[i] <= kRtfMaxTwips && (i == 0 || stops[i - 1] < stops[i]),
                "tab stops ascending, each once, on the page");
        if (!stops.empty())
            tabbed.Reach();
        for (std::size_t i = 0; i < paragraph.runs.size(); ++i) {
            const TRichRun& run = paragraph.runs[i];
            FUZZ_CHECK(!run.text.empty(), "a run has text");
            FUZZ_CHECK(ValidUtf8(run.text), "a run is UTF-8");
            FUZZ_CHECK(run.halfPoints >= 1, "a run has a size");
            FUZZ_CHECK(i == 0 || !run.SameFormat(paragraph.runs[i - 1]), "neighbour runs differ in format");
            bytes += run.text.size();
        }
    }
    FUZZ_CHECK(bytes <= 4 * size, "the text is bounded by the input");
    documentRead.Reach();
    return 0;
}
