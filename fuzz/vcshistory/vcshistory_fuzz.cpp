// The modification history that check-in takes from a class's archive file,
// below the History directive the version-control tool writes into.
//
// Promises, for any file: reading ends, and every line of the history, with its blank put
// back, is a line of the file (one shorter than a DX line's room). A file whose history lines are written as the
// DX writer writes text lines (a blank before each, a second carriage return
// after one that ends in a carriage return), below a History directive and
// after lines without one, reads back those lines exactly, up to the first
// line that does not begin with a blank. Points the seeds reach: a history
// taken from any file, a written history read back.
#include <cstdint>
#include <istream>
#include <memory>
#include <string>
#include <vector>

#include "kernel/textblock.h"
#include "model/dxformat.h"
#include "model/vcsengine.h"
#include "support/fuzzsupport.h"

namespace {

TFuzzPoint anyHistory("a history is taken from any file");
TFuzzPoint writtenHistory("a written history reads back");

std::vector<std::string> Lines(const TTextBlock& block)
{
    std::vector<std::string> lines;
    std::istream& in = block.GetInputStream();
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::unique_ptr<TTextBlock> Extract(std::string_view content)
{
    return std::unique_ptr<TTextBlock>(TVCSEngine::ExtractHistory(TFuzzScratch::Write("archive.dx", content).c_str()));
}

// Every history line comes from the file.
void CheckAnyFile(std::string_view content)
{
    std::unique_ptr<TTextBlock> block = Extract(content);
    // A line longer than a DX line's room reads in pieces, which no file
    // the writer wrote holds.
    if (!block || content.size() >= TExportHelper::LineRoom)
        return;
    FUZZ_CHECK(content.find('+') != std::string::npos, "a history needs a directive");
    const std::string file = "\n" + std::string(content) + "\n";
    for (const std::string& line : Lines(*block))
        FUZZ_CHECK(file.find("\n " + line) != std::string::npos, "a history line is a line of the file");
    anyHistory.Reach();
}

// Lines before the directive: none begins with '+'.
std::string Head(const std::string& text)
{
    std::string head;
    for (const std::string& line : FuzzLines(text))
        head += (line.empty() || line[0] != '+' ? line : ";" + line) + "\n";
    return head;
}

// The history lines the input gives, as the text store holds them: no line
// feed, no zero, no line longer than a DX line takes.
std::vector<std::string> History(const std::string& text)
{
    std::vector<std::string> lines = FuzzLines(text);
    for (std::string& line : lines)
        if (line.size() > 1000)
            line.resize(1000);
    return lines;
}

void CheckWrittenHistory(TFuzzInput& in)
{
    static const char* const kDirectives[] = {"+History", "+History:", "+History:Yes", "+History:\"Checked in\""};
    const char* directive = kDirectives[in.Byte() % 4];
    const std::string head = Head(in.Text('\0', '_'));
    const std::vector<std::string> history = History(in.Text('\0', '_'));
    std::string tail = in.Rest('_');
    if (!tail.empty() && tail[0] == ' ')
        tail[0] = '_';
    std::string content = head + directive + "\n";
    for (const std::string& line : history) {
        const bool endsInCR = !line.empty() && line.back() == '\r';
        content += " " + line + (endsInCR ? "\r\n" : "\n");
    }
    content += tail;
    std::unique_ptr<TTextBlock> block = Extract(content);
    FUZZ_CHECK(block != nullptr, "a file with a History directive has a history");
    FUZZ_CHECK(Lines(*block) == history, "the history reads back as written");
    writtenHistory.ReachIf(!history.empty());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TFuzzInput in(data, size);
    if (in.Byte() % 2 == 0) {
        // The reader takes the file; it is written from libFuzzer's own bytes.
        CheckAnyFile(FuzzView(data, size));
        return 0;
    }
    CheckWrittenHistory(in);
    return 0;
}
