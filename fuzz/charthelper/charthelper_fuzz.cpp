// The chart helper's reading of its requests (docgen/charthelper.h): the
// input is what the helper reads, whole requests or not.
//
// Promises: the helper answers the six connector tiles, then three tiles for
// each whole request (a 4-byte length of at most the longest text, then the
// text) in order, and nothing for what follows the first malformed one (a
// length past the longest text, a length or a text cut short). It ends with
// 0 when its input ends after a whole request, else with 1. Every answer is
// a whole GIF89a block; nothing hangs. Points the seeds reach: requests
// answered to the input's end, a malformed request refused.
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "docgen/charthelper.h"
#include "docgen/htmloptions.h"
#include "support/fuzzsupport.h"

namespace {

TFuzzPoint answeredToTheEnd("requests are answered until the input ends");
TFuzzPoint refused("a malformed request ends the helper");

// Each request paints three tiles; a longer input only paints more of them.
constexpr std::size_t kLongestInput = 512;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > kLongestInput)
        return 0;
    // The helper reads the file; it is written from libFuzzer's own bytes.
    const std::string_view input = FuzzView(data, size);
    // The whole requests, and whether the input ends right after them.
    std::size_t whole = 0, at = 0;
    bool clean = false;
    for (;;) {
        if (at == input.size()) {
            clean = true;
            break;
        }
        chart_helper::TLength length = 0;
        if (input.size() - at < sizeof length)
            break;
        std::memcpy(&length, input.data() + at, sizeof length);
        if (length > chart_helper::kLongestText || input.size() - at - sizeof length < length)
            break;
        at += sizeof length + length;
        ++whole;
    }

    const std::string in = TFuzzScratch::Write("requests", input);
    const std::string out = TFuzzScratch::Dir() + "/answers";
    const int inFd = ::open(in.c_str(), O_RDONLY | O_CLOEXEC);
    const int outFd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    FUZZ_CHECK(inFd >= 0 && outFd >= 0, "the scratch files open");
    const int result = chart_helper::Serve(THTMLOptions::NodeMedium, inFd, outFd);
    ::close(inFd);
    ::close(outFd);
    FUZZ_CHECK(result == (clean ? 0 : 1), "the helper ends cleanly exactly when its input does");

    const std::string answers = TFuzzScratch::Read(out);
    std::size_t blocks = 0;
    at = 0;
    while (at < answers.size()) {
        chart_helper::TLength length = 0;
        FUZZ_CHECK(answers.size() - at >= sizeof length, "an answer's length is whole");
        std::memcpy(&length, answers.data() + at, sizeof length);
        at += sizeof length;
        FUZZ_CHECK(answers.size() - at >= length, "an answer's tile is whole");
        FUZZ_CHECK(length >= 6 && answers.compare(at, 6, "GIF89a") == 0, "every tile is a GIF89a image");
        at += length;
        ++blocks;
    }
    FUZZ_CHECK(blocks == TChartPainter::kConnectorTiles + TChartPainter::kClassTiles * whole,
        "the connectors, then three tiles for each whole request");
    (clean ? answeredToTheEnd : refused).Reach();
    return 0;
}
