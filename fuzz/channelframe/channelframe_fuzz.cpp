// The channel's frame reader, over the bytes a caller may send.
//
// Promises checked: the frames read do not depend on how the bytes were cut
// into pieces; each frame encodes back to exactly the bytes it was read
// from, in order; no frame is longer than the limit; once bad, the reader
// stays bad. Points the seeds reach: a frame read, a stream gone bad.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/channel.h"
#include "support/fuzzsupport.h"

namespace {

TFuzzPoint frameRead("a frame is read");
TFuzzPoint wentBad("a stream goes bad");

struct TReading {
    std::vector<platform::TChannelFrame> frames;
    bool bad = false;
};

TReading Read(const std::string& bytes, std::size_t piece)
{
    TReading reading;
    platform::TChannelFrameReader reader;
    for (std::size_t at = 0; at < bytes.size(); at += piece) {
        reader.Feed(bytes.data() + at, std::min(piece, bytes.size() - at));
        platform::TChannelFrame frame;
        platform::TChannelFrameReader::Result r;
        while ((r = reader.Next(frame)) == platform::TChannelFrameReader::Frame) {
            FUZZ_CHECK(frame.text.size() <= platform::kChannelMaxText, "a frame within the limit");
            reading.frames.push_back(frame);
        }
        if (r == platform::TChannelFrameReader::Bad) {
            FUZZ_CHECK(reader.IsBad(), "bad is remembered");
            FUZZ_CHECK(reader.Next(frame) == platform::TChannelFrameReader::Bad, "bad stays bad");
            reading.bad = true;
            break;
        }
    }
    return reading;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    // Raw bytes: a frame's length holds zeros.
    const std::size_t piece = 1 + data[0] % 16;
    const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);

    TReading whole = Read(bytes, bytes.size() + 1);
    TReading cut = Read(bytes, piece);
    FUZZ_CHECK(whole.bad == cut.bad, "the same verdict however the bytes come");
    FUZZ_CHECK(whole.frames.size() == cut.frames.size(), "the same frames however the bytes come");
    std::string encoded;
    for (std::size_t i = 0; i < whole.frames.size(); ++i) {
        FUZZ_CHECK(whole.frames[i].kind == cut.frames[i].kind, "the same kinds");
        FUZZ_CHECK(whole.frames[i].text == cut.frames[i].text, "the same texts");
        encoded += platform::ChannelEncodeFrame(whole.frames[i].kind, whole.frames[i].text);
    }
    FUZZ_CHECK(bytes.compare(0, encoded.size(), encoded) == 0, "frames encode back to the bytes read");
    frameRead.ReachIf(!whole.frames.empty());
    wentBad.ReachIf(whole.bad);
    return 0;
}
