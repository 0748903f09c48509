// The preamble file of the RTF documentation, which the user's options name:
// its lines written as formatted text under the contents title.
//
// The input is the file as it stands. Promises: the reading answers 1, or 0
// with "invalid input" for a file holding a NUL byte, or stops where the
// user is told of a dot command that is not a line break; and when the text holds no raw passage
// (bytes 16 and 17: markup of the text's own), no line of the output is
// longer than 256 characters or ends in an odd run of backslashes, every
// brace of the text comes out escaped and the groups of the output are
// closed, and without dot commands every letter and digit of the file
// reaches the output in order. Points the seeds reach: a preamble written and checked, a file
// refused, a dot command warned about.
#include <cctype>
#include <cstdint>
#include <sstream>
#include <string>

#include "docgen/rtfengine.h"
#include "kernel/status.h"
#include "support/fuzzsupport.h"
#include "support/fuzzsystem.h"
#include "support/model/memory_repository.h"
#include "support/rtfcheck.h"

namespace {

TFuzzPoint written("a preamble is written and checked");
TFuzzPoint refused("a file is refused");
TFuzzPoint dotWarned("a dot command is warned about");

class TPreambleEngine : public TRTFEngine {
public:
    TPreambleEngine(TZorvaneDatabase* db, TRTFOptions* options) : TRTFEngine(db, options, nullptr, 0) {}
    using TRTFEngine::FlushBuffer;
    using TRTFEngine::GenTextFromFile;
};

// Whether the letters and digits of `text` appear in `out` in order.
bool InOrder(const std::string& text, const std::string& out)
{
    std::size_t at = 0;
    for (char c : text) {
        if (!std::isalnum(static_cast<unsigned char>(c)))
            continue;
        at = out.find(c, at);
        if (at == std::string::npos)
            return false;
        ++at;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static TMemoryDatabase db(&TFuzzSystem::Get());
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string path = TFuzzScratch::Write("preamble.txt", text);
    TRTFOptions options;
    std::ostringstream out;
    int result = 0;
    int warned = 0;
    {
        TPreambleEngine engine(&db, &options);
        engine.SetOutputStream(&out);
        engine.BeginGroup();
        result = engine.GenTextFromFile(path.c_str());
        engine.EndGroup();
        warned = engine.Status() == ESP_BAD_DOT_COMMAND;
        FUZZ_CHECK(result == 1 || engine.Status() == ESP_INVALID_INPUT || warned,
            "a preamble is read, refused as no text, or stopped at a dot command");
        FUZZ_CHECK(result == 0 || !engine.Error(), "a preamble read leaves no failure");
        engine.FlushBuffer();
        engine.SetOutputStream(nullptr);
    }
    if (refused.ReachIf(result == 0 && !warned)) {
        FUZZ_CHECK(text.find('\0') != std::string::npos, "only a file with a NUL byte is refused");
        return 0;
    }
    dotWarned.ReachIf(warned != 0);
    if (text.find('\x10') != std::string::npos || text.find('\x11') != std::string::npos)
        return 0;
    const std::string rtf = out.str();
    FuzzCheckRtfLines(rtf);
    FUZZ_CHECK(FuzzRtfGroupDepth(rtf) == 0, "the text's braces are escaped");
    // A dot command is the writer's own: its line is not text.
    if (text[0] != '.' && text.find("\n.") == std::string::npos)
        FUZZ_CHECK(InOrder(text, rtf), "the text reaches the output in order");
    written.Reach();
    return 0;
}
