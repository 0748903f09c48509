// The shared archive's own files that the other members of a team write: a
// file's checkout mark and a user's current project, read by a check-in, and
// what the archive tool shows of them.
//
// The input is split at its first byte 0x01 into the mark of the file
// "f.dx" of project "$/p" and the current project of the user "fuzzer", each
// written as it stands (a seed longer than the bound makes the fuzzer try
// long files). The check-in names a local file that does not exist, so that
// no Git run is reached.
//
// Promises: the check-in answers "refused" or "failed" and reports exactly
// one line, which holds no control character and is bounded; a mark held by
// another is shown as `SsShownText` shows it, and a mark longer than the
// bound still marks the file ("?"). `SsShownText` of the input shows no
// control character and no broken UTF-8, at most its bound and "...", and
// gives back the text when its escapes are read, unless it was cut; a short
// printable text is shown as it is. Points the seeds reach: a mark of
// another user shown, a mark too long, a current project refused, a text cut.
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>

#include "platform/utf8.h"
#include "support/fuzzsupport.h"
#include "utilities/zrvnss/ssarchive.h"
#include "utilities/zrvnss/ssexit.h"

namespace {

TFuzzPoint otherHolder("a mark of another user is shown");
TFuzzPoint markTooLong("a mark too long still marks");
TFuzzPoint projectRefused("a current project is refused");
TFuzzPoint textCut("a shown text is cut");

const char kUser[] = "fuzzer";

std::string Root()
{
    return TFuzzScratch::Dir() + "/archive";
}

bool IsControl(unsigned char c)
{
    return c < 0x20 || c == 0x7f;
}

// Checks that `text` is well-formed UTF-8 without control characters.
bool IsCleanUtf8(const std::string& text)
{
    const char* end = text.data() + text.size();
    for (const char* p = text.data(); p < end;) {
        unsigned code = 0;
        const int length = SceUtf8CharAt(p, end, code);
        if (length == 0 || SceIsControlCode(code))
            return false;
        p += length;
    }
    return true;
}

void CheckShown(const std::string& text)
{
    const std::string shown = SsShownText(text);
    FUZZ_CHECK(IsCleanUtf8(shown), "a shown text is UTF-8 without a control character");
    FUZZ_CHECK(shown.size() <= kSsMaxShown + 3, "a shown text is bounded");
    // A text of its own ending in "..." may look whole when cut just before.
    if (textCut.ReachIf(FuzzUnescaped(shown) != text || shown.size() > kSsMaxShown)) {
        // Cut: what is shown ends in "..." and is the text's beginning.
        FUZZ_CHECK(shown.size() >= 3 && shown.compare(shown.size() - 3, 3, "...") == 0, "a cut text says so");
        const std::string begun = FuzzUnescaped(shown.substr(0, shown.size() - 3));
        FUZZ_CHECK(
            begun.size() < text.size() && text.compare(0, begun.size(), begun) == 0, "a cut text shows its beginning");
    }
    bool plain = text.size() <= kSsMaxShown;
    for (char c : text)
        plain = plain && c >= 0x20 && c < 0x7f && c != '\\';
    FUZZ_CHECK(!plain || shown == text, "a short printable text is shown as it is");
}

std::string Trimmed(std::string text)
{
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    setenv("ZRVNSS_ROOT", Root().c_str(), 1);
    for (const char* folder : {"", "/.zrvnss", "/.zrvnss/users", "/p", "/p/.git", "/p/.git/zrvnss-marks"})
        ::mkdir((Root() + folder).c_str(), 0700);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::size_t split = bytes.find('\x01');
    const std::string mark = bytes.substr(0, split);
    const std::string project = split == std::string::npos ? std::string("$/p\n") : bytes.substr(split + 1);
    TFuzzScratch::Write("archive/p/.git/zrvnss-marks/f.dx", mark);
    TFuzzScratch::Write(std::string("archive/.zrvnss/users/") + kUser, project);
    CheckShown(mark);

    std::ostringstream errors;
    std::streambuf* saved = std::cerr.rdbuf(errors.rdbuf());
    int result = 0;
    {
        TSsArchive archive(kUser);
        result = archive.Open();
        if (result == SS_EXIT_OK)
            result = archive.CheckIn(TFuzzScratch::Dir() + "/no such folder/f.dx", std::string());
    }
    std::cerr.rdbuf(saved);

    const std::string report = errors.str();
    FUZZ_CHECK(result == SS_EXIT_REFUSED || result == SS_EXIT_FAILED, "a check-in without a file fails");
    FUZZ_CHECK(!report.empty() && report.find('\n') == report.size() - 1, "one line is reported");
    for (std::size_t i = 0; i + 1 < report.size(); ++i)
        FUZZ_CHECK(!IsControl(static_cast<unsigned char>(report[i])), "a report holds no control character");
    FUZZ_CHECK(report.size() <= kSsMaxStateFile + 256, "a report is bounded");
    projectRefused.ReachIf(report.find("current project") != std::string::npos);

    const std::string by = "f.dx is checked out by ";
    if (report.compare(0, 8 + by.size(), "zrvnss: " + by) == 0) {
        const bool tooLong = mark.size() > kSsMaxStateFile;
        const std::string holder = tooLong || Trimmed(mark).empty() ? std::string("?") : Trimmed(mark);
        FUZZ_CHECK(report == "zrvnss: " + by + SsShownText(holder) + "\n", "the holder is shown escaped");
        markTooLong.ReachIf(tooLong);
        otherHolder.Reach();
    }
    return 0;
}
