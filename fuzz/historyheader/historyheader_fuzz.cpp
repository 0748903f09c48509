// The file-history header pattern of the capture: the default expression
// widened by the "ModHistoryHeader" of the user's "Fleet Intake Options",
// and the history tracker that it drives over the head of a file.
//
// The input is the profile's pattern up to the byte 0x01, then the file.
// What must hold:
// - with a blank pattern the tracker has the default expression, and a
//   pattern that compiles alone compiles widened (it never loses the
//   default); one that does not compile leaves no expression, and the
//   capture goes on;
// - a comment line the default expression matches alone is a header for
//   the tracker whenever it has an expression;
// - walking the file's lines (a line comment is offered, any other line that
//   is not blank is code): a comment is taken as the header only at the
//   file's head, and only when the expression matches it, and it starts the
//   history; code ends the head and the history.
// Points the seeds reach: a pattern that does not compile, a comment taken as
// the header, code that ends the head.
#include <cstdint>
#include <string>

#include "capture/captureparser.h"
#include "capture/ficaptureoptions.h"
#include "capture/historytracker.h"
#include "capture/symboltable.h"
#include "kernel/regex.h"
#include "support/fuzzsupport.h"
#include "support/fuzzsystem.h"

namespace {

TFuzzPoint noExpression("a pattern that does not compile leaves no expression");
TFuzzPoint headerTaken("a comment is taken as the history header");
TFuzzPoint codeSeen("code ends the head");

int CompilesAlone(const std::string& pattern)
{
    TRegEx alone;
    alone.CaseSensitive(1);
    return alone.Compile(pattern.c_str());
}

void Walk(TModHistoryTracker& tracker, TRegEx& byDefault, const char* begin, const char* end)
{
    for (const char* line = begin; line < end;) {
        const char* lineEnd = line;
        while (lineEnd < end && *lineEnd != '\n')
            ++lineEnd;
        const std::string text(line, lineEnd);
        const size_t first = text.find_first_not_of(" \t\r");
        if (first != std::string::npos && text.compare(first, 2, "//") == 0) {
            const int before = tracker.GetState();
            const int matches = tracker.MatchesHeader(text.c_str() + first);
            if (tracker.HasExpression() && byDefault.Match(text.c_str() + first, 0))
                FUZZ_CHECK(matches, "a line the default expression matches is a header");
            const int taken = tracker.OfferComment(TTextRange(line + first, lineEnd));
            FUZZ_CHECK(taken == (before == TModHistoryTracker::FILE_HEAD && matches),
                "a comment is the header only at the head and only when it matches");
            if (headerTaken.ReachIf(taken))
                FUZZ_CHECK(tracker.GetState() == TModHistoryTracker::HISTORY, "the header starts the history");
            else
                FUZZ_CHECK(tracker.GetState() == before, "any other comment changes nothing");
        } else if (first != std::string::npos) {
            tracker.CodeSeen();
            FUZZ_CHECK(tracker.GetState() == TModHistoryTracker::BODY, "code ends the head");
            codeSeen.Reach();
        }
        line = lineEnd + 1;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TFuzzInput in(data, size);
    const std::string pattern = in.Text('\x01', '_');
    const std::string file = in.Rest('_');
    TSystem& system = TFuzzSystem::Get();
    // The profile reads a value into 255 characters, on one line.
    const std::string stored = pattern.substr(0, 255);
    if (stored.find_first_of("\r\n") != std::string::npos)
        return 0;
    FUZZ_CHECK(system.GetUserProfile(1)->WriteString("Fleet Intake Options", "ModHistoryHeader", stored.c_str()),
        "the pattern is stored");
    const std::string path = TFuzzScratch::Write("head.h", file);

    TFICaptureOptions options;
    TCaptureSymbolTable table(&system);
    TCaptureParser parser(&options, &table, nullptr, nullptr);
    table.SetCaptureParser(&parser);
    if (!table.OpenFile(path.c_str(), 1, 0))
        return 0;
    TModHistoryTracker& tracker = table.GetHistoryTracker();
    // What the profile gave back, trimmed as the tracker trims it.
    char buffer[256] = {};
    system.GetUserProfile(1)->GetString("Fleet Intake Options", "ModHistoryHeader", buffer, sizeof buffer, "");
    const std::string extra = FuzzTrimmed(buffer);
    if (extra.empty() || CompilesAlone(extra))
        FUZZ_CHECK(tracker.HasExpression(), "the default expression widened by one that compiles compiles");
    noExpression.ReachIf(!tracker.HasExpression());

    TRegEx byDefault;
    byDefault.CaseSensitive(1);
    FUZZ_CHECK(byDefault.Compile(TModHistoryTracker::kDefaultExpression), "the default expression compiles");
    const TTextFileRange& input = table.GetInputTextRange();
    if (!input.IsNull())
        Walk(tracker, byDefault, input.begin(), input.end());
    parser.CloseCommentProxy();
    table.CloseFile();
    table.Reset();
    return 0;
}
