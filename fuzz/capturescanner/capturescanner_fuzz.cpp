// The capture scanner.
//
// The first bytes choose, per token, the extraction mode that the grammar
// starts after it (or none), as the grammar does after an ordinary token,
// never after an extracted one; the rest is the source text, given to the
// scanner in a buffer of exactly its size so that a read past its end is
// caught. Promises: the scan must reach the end of input (0) or a fatal failure (-2)
// within a bound of the text's size, and every range it hands out must lie
// inside the text, and every token of code is handed to the owner with the
// place of a character of the text (the owner reads it) or with none. Points
// the seeds reach: an extracted range checked, the end of input reached,
// code handed over with its place.
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "scanner_fixture.h"
#include "support/fuzzsupport.h"

namespace {

TFuzzPoint rangeChecked("an extracted range lies inside the text");
TFuzzPoint endReached("the scan reaches the end of input");
TFuzzPoint codePlaced("code is handed over with its place in the text");

// A character pushed back is read before the text: at most a few of them,
// so that the text is read on.
void StartMode(TCaptureScanner& scanner, std::uint8_t choice, std::size_t token)
{
    switch (choice % 16) {
    case 0:
        scanner.ExtractBraceBlock(TK_FUNCTION_BODY, TK_FUNCTION_BODY, 0, 0);
        break;
    case 1:
        scanner.ExtractBraceBlock(TK_ENUMERATION_LIST, TK_ENUMERATION_LIST, 1, 1);
        break;
    case 2:
        scanner.ExtractInitializer(TK_INITIALIZER);
        break;
    case 3:
        scanner.ExtractParms(TK_FUNCTION_PARAMETER);
        break;
    case 4:
        scanner.ExtractMacro(TK_MACRO_USAGE, choice & 16);
        break;
    case 5:
        scanner.ExtractToDelimiter(TK_TYPEDEF_EXPR, ';', choice & 16);
        break;
    case 6:
        scanner.ExtractDelimitedName('>', 0);
        break;
    case 7:
        scanner.BeginArrayBounds();
        break;
    case 8:
        scanner.BeginTemplateType();
        break;
    case 9:
        scanner.ExpectChar('{');
        break;
    case 10:
        if (token < 8)
            scanner.Unput('}');
        break;
    default:
        break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TFuzzInput input(data, size);
    const std::size_t choices = input.Byte() % 32;
    std::vector<std::uint8_t> modes;
    for (std::size_t i = 0; i < choices && input.Left() > 0; ++i)
        modes.push_back(input.Byte());
    const std::size_t length = input.Left();
    std::unique_ptr<char[]> text(new char[length > 0 ? length : 1]);
    std::memcpy(text.get(), data + (size - length), length);

    TFakeScannerOwner owner;
    owner.className = modes.size() % 2 ? "T" : "";
    owner.dictionary = {{"T", TK_TYPE}, {"M", TK_MACRO_USAGE}, {"S", TK_STMT_MACRO}, {"I", TK_IGNORE_MACRO}};
    TCaptureScanner scanner(owner, 256);
    scanner.SetInput(text.get(), length);
    const char* begin = text.get();
    const char* end = begin + length;
    const std::size_t bound = 8 * length + 64;
    for (std::size_t i = 0;; ++i) {
        FUZZ_CHECK(i <= bound, "the scan reaches the end of input");
        const int code = scanner.NextToken();
        const TTextRange& range = scanner.Value().range;
        if (!range.IsNull()) {
            FUZZ_CHECK(range.begin() >= begin && range.begin() <= range.end() && range.end() <= end,
                "a range lies inside the text");
            rangeChecked.Reach();
        }
        FUZZ_CHECK(scanner.GetLexerPos() >= begin && scanner.GetLexerPos() <= end, "the position lies in the text");
        if (code <= 0) {
            FUZZ_CHECK(code == 0 || (code == -2 && scanner.IsFatal()), "the scan ends with 0 or -2");
            endReached.ReachIf(code == 0);
            break;
        }
        if (!modes.empty() && scanner.Value().text.Len() > 0)
            StartMode(scanner, modes[i % modes.size()], i);
    }
    for (const char* at : owner.codeAt) {
        FUZZ_CHECK(at == nullptr || (at >= begin && at < end), "code begins at a character of the text");
        codePlaced.ReachIf(at != nullptr);
    }
    scanner.LogTokenHistory("(fuzz)", 1);
    return 0;
}
