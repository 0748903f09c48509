// The user-interface probe's reader of request lines, over the bytes a
// client may send, and the record lines of its answers.
//
// Promises checked: the lines taken do not depend on how the bytes were cut
// into pieces; each line is at most kProbeMaxLine bytes, holds no line feed,
// and the lines with their line feeds are the bytes read, in order; a stream
// with a line longer than the limit goes bad however it is cut; a request
// read is written back as a line that reads as the same request; a record
// line read is written back as one line that reads as the same record, and
// any text escaped into a record's field comes back whole; a rectangle read
// is written back as one that reads as the same. Points the seeds reach: a line taken, a
// line too long, a request read, a request refused, a record line read.
#include <cstdint>
#include <string>
#include <vector>

#include "support/fuzzsupport.h"
#include "ui/uiprobe.h"

namespace {

TFuzzPoint lineTaken("a line is taken");
TFuzzPoint lineTooLong("a line is too long");
TFuzzPoint requestRead("a request is read");
TFuzzPoint requestRefused("a request is refused");
TFuzzPoint recordRead("a record line is read");

struct TReading {
    std::vector<std::string> lines;
    bool tooLong = false;
};

// Reads as the probe does: whatever came is taken line by line as it comes.
TReading Read(const std::string& bytes, std::size_t piece)
{
    TReading reading;
    std::string pending;
    for (std::size_t at = 0; at < bytes.size() && !reading.tooLong; at += piece) {
        pending.append(bytes, at, piece);
        std::string line;
        TProbeLineResult result;
        while ((result = ProbeTakeLine(pending, line)) == TProbeLineResult::Line)
            reading.lines.push_back(line);
        reading.tooLong = result == TProbeLineResult::TooLong;
    }
    return reading;
}

void CheckRequest(const std::string& line)
{
    TProbeRequest request;
    std::string why;
    if (!ParseProbeRequest(line, request, why)) {
        FUZZ_CHECK(!why.empty(), "a refused request says why");
        requestRefused.Reach();
        return;
    }
    const std::string written = FormatProbeRequest(request);
    TProbeRequest again;
    FUZZ_CHECK(ParseProbeRequest(written, again, why) && again == request, "a request reads back as itself");
    FUZZ_CHECK(FormatProbeRequest(again) == written, "a request is written the same way twice");
    requestRead.Reach();
}

void CheckRecords(const std::string& line)
{
    TProbeRecord record;
    if (ParseProbeRecord(line, record)) {
        const std::string written = FormatProbeRecord(record);
        FUZZ_CHECK(written.find('\n') == written.size() - 1, "a record is one line");
        TProbeRecord again;
        FUZZ_CHECK(ParseProbeRecord(written.substr(0, written.size() - 1), again) && again == record,
            "a record reads back as itself");
        recordRead.Reach();
    }
    // The line as a field's text, whatever it holds.
    TProbeRecord made("item");
    made.Text("text", line).Number("index", static_cast<long long>(line.size()));
    const std::string written = FormatProbeRecord(made);
    FUZZ_CHECK(written.find('\n') == written.size() - 1, "an escaped text keeps its record on one line");
    TProbeRecord again;
    FUZZ_CHECK(ParseProbeRecord(written.substr(0, written.size() - 1), again) && again == made,
        "an escaped text comes back whole");
    TProbeRect rect;
    if (ParseProbeRect(line, rect)) {
        TProbeRect back;
        FUZZ_CHECK(ParseProbeRect(FormatProbeRect(rect), back) && back == rect, "a rectangle reads back as itself");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::size_t piece = 1 + data[0] % 64;
    const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);

    const TReading whole = Read(bytes, bytes.size() + 1);
    const TReading cut = Read(bytes, piece);
    FUZZ_CHECK(whole.tooLong == cut.tooLong, "the same verdict however the bytes come");
    FUZZ_CHECK(whole.lines == cut.lines, "the same lines however the bytes come");
    std::string joined;
    for (const std::string& line : whole.lines) {
        FUZZ_CHECK(line.size() <= kProbeMaxLine, "a line within the limit");
        FUZZ_CHECK(line.find('\n') == std::string::npos, "a line holds no line feed");
        joined += line + "\n";
        CheckRequest(line);
        CheckRecords(line);
    }
    FUZZ_CHECK(bytes.compare(0, joined.size(), joined) == 0, "the lines are the bytes read");
    lineTaken.ReachIf(!whole.lines.empty());
    lineTooLong.ReachIf(whole.tooLong);
    return 0;
}
