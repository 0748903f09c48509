// The legacy capture tool over any generated file: its line reader, the
// marker classification and the copy of descriptions, custom code and
// bodies into DX text.
//
// The first byte chooses whether time stamps are updated, the indent size
// (0 to 7) and the tab size (1 to 8); the rest is the file.
// What must hold: `Capture` answers 1, or 0 with 2101 located at a line of
// the file or 2102 located at the file (the fuzz system has no dialog, so
// the warning is never accepted); a failed capture leaves no capture file;
// a captured file counts once, and its capture file holds only comment,
// directive and text lines that the DX reader applies whole; the same file
// with CR LF line ends gives the same directives and texts. Points the seeds
// reach: a file captured and applied, a capture refused at a line (2101), a
// file without structuring comments refused (2102).
#include <cstdint>
#include <cstdio>
#include <string>

#include "capture/legacycapturetool.h"
#include "kernel/fileident.h"
#include "kernel/linereader.h"
#include "kernel/nyp.h"
#include "kernel/status.h"
#include "model/dxreader.h"
#include "support/fuzzsupport.h"
#include "support/fuzzsystem.h"
#include "support/statereceiver.h"

namespace {

TFuzzPoint fileCaptured("a file is captured and its capture file applied");
TFuzzPoint refusedAtLine("a capture is refused at a line");
TFuzzPoint refusedFile("a file without structuring comments is refused");

struct TSettings {
    int updateTimestamps;
    int indentSize;
    int tabSize;
};

void CheckFailure(const TLegacyCaptureTool& tool, const std::string& name, const std::string& text)
{
    const char* location = tool.LocMsg() != nullptr ? tool.LocMsg() : "";
    if (tool.Status() == ESP_NO_STRUCTURING_COMMENTS) {
        FUZZ_CHECK(std::string(location).find(name) != std::string::npos, "2102 names the file");
        refusedFile.Reach();
        return;
    }
    FUZZ_CHECK(tool.Status() == ESP_CAPTURE_DIRECTIVE, "a failed capture is 2101 or 2102");
    int line = 0;
    char tail = 0;
    const std::string format = "%*[^(](%d%c";
    FUZZ_CHECK(std::sscanf(location, format.c_str(), &line, &tail) == 2 && tail == ')', "2101 is located at a line");
    const int lines = static_cast<int>(FuzzLines(text).size());
    FUZZ_CHECK(line >= 1 && line <= (lines > 0 ? lines : 1), "the line is one of the file's");
    refusedAtLine.Reach();
}

void CheckApplies(const std::string& dx)
{
    for (const std::string& line : FuzzLines(dx))
        FUZZ_CHECK(!line.empty() && (line[0] == ';' || line[0] == '+' || line[0] == ' '), "DX lines only");
    const std::string path = TFuzzScratch::Write("applied.dx", dx);
    TReader reader(path.c_str(), nullptr);
    FUZZ_CHECK(!reader.Error(), "the capture file opens");
    TStateReceiver receiver;
    TImportEngine importer(nullptr, &reader, &receiver, nullptr, 0);
    if (!importer.Run()) {
        std::fprintf(stderr, "%d %s at %s\n", importer.Status(), importer.DiagMsg() ? importer.DiagMsg() : "",
            importer.LocMsg() ? importer.LocMsg() : "");
        FUZZ_CHECK(0, "the DX reader applies the whole capture file");
    }
}

// Captures `text` as a generated file; the capture file's directives and
// text lines (its comments left out, they hold times), or "failed".
std::string Capture(const TSettings& settings, const std::string& text, const std::string& plainText)
{
    const std::string name = "fuzz.h";
    const std::string path = TFuzzScratch::Write(name, text);
    const std::string output = TFuzzScratch::Dir() + "/capture.dx";
    std::remove(output.c_str());

    TLegacyCaptureTool tool(&TFuzzSystem::Get());
    tool.UpdateTimestamps = settings.updateTimestamps;
    tool.IndentSize = settings.indentSize;
    tool.TabSize = settings.tabSize;
    tool.OverwriteMode = Yes;
    tool.DirectoryMode = Yes;
    FUZZ_CHECK(tool.OpenOutput(output.c_str()) == 1, "the capture file opens");
    TFileIdentInfo identification(path.c_str());
    const int captured = tool.Capture(path.c_str(), 1, &identification);
    FUZZ_CHECK(captured == 0 || captured == 1, "Capture answers 1 or 0");
    if (!captured) {
        CheckFailure(tool, name, plainText);
        FUZZ_CHECK(TFuzzScratch::Read(output).empty(), "a failed capture leaves no capture file");
        return "failed";
    }
    FUZZ_CHECK(tool.GetNumCaptured() <= 1, "a file counts once");
    FUZZ_CHECK(tool.CloseOutput() == 1, "the capture file is written");
    const std::string dx = TFuzzScratch::Read(output);
    CheckApplies(dx);
    fileCaptured.Reach();
    std::string kept;
    for (const std::string& line : FuzzLines(dx)) {
        if (line[0] != ';')
            kept += line + "\n";
    }
    return kept;
}

}  // namespace

// The system object is made before the first input, so that a set-up that
// fails stops the target at once.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    TFuzzSystem::Get();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TFuzzInput input(data, size);
    const std::uint8_t choice = input.Byte();
    const TSettings settings{choice & 1, (choice >> 1) & 7, ((choice >> 4) & 7) + 1};
    const std::string text = input.Rest();
    const std::string dx = Capture(settings, text, text);
    // A carriage return already in the text would stay before the added one.
    if (text.find('\r') == std::string::npos) {
        std::string crlf;
        for (char c : text)
            crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
        FUZZ_CHECK(Capture(settings, crlf, text) == dx, "CR LF line ends give the same DX");
    }
    return 0;
}
