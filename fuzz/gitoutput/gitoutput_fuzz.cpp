// What the archive tool reads back from Git (utilities/zrvnss/ssarchive.h):
// a file's log, whose names and comments other members of a team wrote, as
// the history shows it, and the commits of a file's history, from which a
// numbered version is taken.
//
// The input is split at its first byte 0x01 into the output of `git log -z`
// and the output of `git rev-list`; the version asked for is the input's
// length modulo 8.
//
// Promises: the log gives one version for each four NUL-separated fields;
// the history written from it begins with its head line and shows each
// version, numbered from the oldest, with its user, date and subject, and
// a comment when it has one; no line of it holds a control character, and
// the date, the subject and each line of a comment read back, their escapes
// undone, as they were; the numbered version is the line of that number of
// the commit list, and no version is found for a number past its lines or
// for an empty line. Points the seeds reach: a history with a comment, a
// comment of several lines, a version found, a version refused.
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "support/fuzzsupport.h"
#include "utilities/zrvnss/ssarchive.h"

namespace {

TFuzzPoint commented("a history with a comment");
TFuzzPoint severalLines("a comment of several lines");
TFuzzPoint versionFound("a version is found");
TFuzzPoint versionRefused("a version is refused");

std::string WithoutLineEnds(std::string text)
{
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    return text;
}

void CheckHistory(const std::string& log)
{
    // Fields end at a NUL; a last one may end at the end instead.
    std::size_t fields = !log.empty() && log.back() != '\0' ? 1 : 0;
    for (char c : log)
        fields += c == '\0';
    const std::vector<TSsLogEntry> versions = SsReadLog(log);
    FUZZ_CHECK(versions.size() == fields / 4, "one version for four fields");

    std::ostringstream out;
    SsWriteHistory(out, "$/p", "f.dx", versions);
    const std::vector<std::string> lines = FuzzLines(out.str());
    for (const std::string& line : lines)
        for (char c : line)
            FUZZ_CHECK(static_cast<unsigned char>(c) >= 0x20 && c != 0x7f, "no line holds a control character");
    FUZZ_CHECK(!lines.empty() && lines[0] == "History of $/p/f.dx", "the head line");
    std::size_t at = 1;
    for (std::size_t i = 0; i < versions.size(); ++i) {
        const TSsLogEntry& v = versions[i];
        FUZZ_CHECK(at + 4 < lines.size() + 1 && lines[at].empty(), "a blank line before a version");
        FUZZ_CHECK(lines[at + 1] == "Version " + std::to_string(versions.size() - i), "numbered from the oldest");
        FUZZ_CHECK(lines[at + 2].compare(0, 6, "User: ") == 0, "its user");
        FUZZ_CHECK(lines[at + 3].compare(0, 6, "Date: ") == 0 && FuzzUnescaped(lines[at + 3].substr(6)) == v.date,
            "its date as it was");
        FUZZ_CHECK(FuzzUnescaped(lines[at + 4]) == v.subject, "its subject as it was");
        at += 5;
        const std::string comment = WithoutLineEnds(v.comment);
        if (comment.empty())
            continue;
        const std::vector<std::string> commentLines = FuzzLines(comment + "\n");
        FUZZ_CHECK(at < lines.size() && lines[at].compare(0, 9, "Comment: ") == 0, "its comment");
        for (std::size_t k = 0; k < commentLines.size(); ++k) {
            FUZZ_CHECK(at + k < lines.size(), "each line of its comment");
            const std::string shown = k == 0 ? lines[at].substr(9) : lines[at + k];
            FUZZ_CHECK(FuzzUnescaped(shown) == commentLines[k], "a comment's line as it was");
        }
        at += commentLines.size();
        commented.Reach();
        severalLines.ReachIf(commentLines.size() > 1);
    }
    FUZZ_CHECK(at == lines.size(), "nothing else is shown");
}

void CheckRevision(const std::string& list, int number)
{
    const std::vector<std::string> lines = FuzzLines(list);
    std::string revision;
    const bool found = SsRevisionAt(list, number, revision);
    const bool there = number >= 1 && static_cast<std::size_t>(number) <= lines.size() && !lines[number - 1].empty();
    FUZZ_CHECK(found == there, "a version is found where the list has its line");
    FUZZ_CHECK(!found || revision == lines[number - 1], "the version is its line");
    versionFound.ReachIf(found);
    versionRefused.ReachIf(!found);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::size_t split = input.find('\x01');
    const std::string log = input.substr(0, split);
    const std::string list = split == std::string::npos ? std::string() : input.substr(split + 1);
    CheckHistory(log);
    CheckRevision(list, static_cast<int>(size % 8));
    return 0;
}
