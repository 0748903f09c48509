// The capture parser over any file: scanner, grammar and symbol table
// together, as a capture tool runs them.
//
// The first byte chooses a header or a source, whether the file is parsed
// twice (a second file into the same table) and the guard style of headers;
// the rest is the file. The loaded text's terminator, and whatever else of
// its buffer lies past its end, is fenced off for the parse (the address
// sanitizer's poisoning), so that a read past the text's end is caught here
// as it is by the scanner's own target, whose text has no terminator.
// What must hold: every range the scanner hands the grammar (bodies,
// initializers, parameters, macro calls, build-tag texts, the comments)
// lies inside the text, with its end at or before the text's end, and so
// does the scanner's position; `Parse` answers 1, or 0 with status 3002
// located at a line of the file; no extraction ever ran with a look-ahead
// read; every text the table registered reads back from its text table;
// every captured class exports (or is refused whole when a text is longer
// than its repository field), and the DX reader applies the whole export
// (every class, member and item in its place) without a syntax error.
// Points the seeds reach: a function body, an initializer, a parameter, a
// macro call, a parameter with a build tag and a comment handed to the
// grammar; a parse refused at a line; a class exported and read back.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>

#include <sanitizer/asan_interface.h>

#include "capture/capturedict.h"
#include "capture/captureparser.h"
#include "capture/ficaptureoptions.h"
#include "capture/fiexport.h"
#include "capture/scanner.h"
#include "capture/symboltable.h"
#include "capture/tokens.h"
#include "kernel/capturelog.h"
#include "kernel/linereader.h"
#include "kernel/regtext.h"
#include "kernel/status.h"
#include "model/dxreader.h"
#include "support/fuzzsupport.h"
#include "support/statereceiver.h"

namespace {

TFuzzPoint bodyRead("a function body is extracted");
TFuzzPoint initializerRead("an initializer is extracted");
TFuzzPoint parameterRead("a parameter is extracted");
TFuzzPoint macroRead("a macro call is extracted");
TFuzzPoint buildTagRead("a parameter takes a build tag");
TFuzzPoint commentRead("a comment is handed to the grammar");
TFuzzPoint parseRefused("a parse is refused at a line");
TFuzzPoint classExported("a captured class is exported and read back");

// Holds what the scanner hands the grammar to the text being parsed.
class TRangeWatch : public TCaptureScanWatch {
public:
    TRangeWatch(const TCaptureParser& parser, const TTextRange& text) : parser(parser), text(text) {}

    void Token(int code, const TCaptureTokenValue& value) override
    {
        if (!value.range.IsNull())
            Inside(value.range, "a token's range lies inside the text");
        const char* pos = parser.GetLexerPos();
        FUZZ_CHECK(pos == nullptr || (pos >= text.begin() && pos <= text.end()), "the position lies in the text");
        if (code == TK_FUNCTION_BODY)
            bodyRead.Reach();
        else if (code == TK_INITIALIZER)
            initializerRead.Reach();
        else if (code == TK_MACRO_USAGE)
            macroRead.Reach();
        else if (code == TK_FUNCTION_PARAMETER || code == TK_TEMPLATE_PARAMETER) {
            parameterRead.Reach();
            if (value.record && !value.record->buildTag.IsNull())
                buildTagRead.Reach();
        }
    }
    void Comment(const TCaptureComment& comment) override
    {
        Inside(comment.range, "a comment lies inside the text");
        commentRead.Reach();
    }

private:
    void Inside(const TTextRange& range, const char* what)
    {
        FUZZ_CHECK(range.begin() >= text.begin() && range.begin() <= range.end() && range.end() <= text.end(), what);
    }

    const TCaptureParser& parser;
    const TTextRange& text;
};

// Fences off the loaded text's buffer past its end while it lives: the
// loader keeps the file's bytes and a terminator (the text is shorter when
// carriage returns went), `size` of them in all.
class TFence {
public:
    TFence(const TTextRange& text, std::size_t size) : end(text.end()), length(text.begin() + size - text.end())
    {
        ASAN_POISON_MEMORY_REGION(end, length);
    }
    ~TFence() { ASAN_UNPOISON_MEMORY_REGION(end, length); }
    TFence(const TFence&) = delete;
    TFence& operator=(const TFence&) = delete;

private:
    const char* end;
    std::size_t length;
};

class TDriver {
public:
    TDriver() : table(nullptr), parser(&options, &table, &dictionary, &log)
    {
        log.EnableTrace(1);
        dictionary.Add("MOD", TK_MODIFIER);
        dictionary.Add("EXTERN", TK_EXTERN);
        dictionary.Add("EXTERN_C", TK_EXTERN_C);
        dictionary.Add("DECLARE_DYNAMIC", TK_MFC_DECLARE_MACRO);
        dictionary.Add("IMPLEMENT_DYNAMIC", TK_MFC_IMPLEMENT_MACRO);
        dictionary.Add("BEGIN_MESSAGE_MAP", TK_MFC_BEGIN_MAP);
        dictionary.Add("END_MESSAGE_MAP", TK_MFC_END_MAP);
        dictionary.Add("BEGIN_INTERFACE_PART", TK_MFC_BEGIN_PART);
        dictionary.Add("END_INTERFACE_PART", TK_MFC_END_PART);
        dictionary.Add("ASSERT", TK_STMT_MACRO);
        dictionary.Add("USEMAC", TK_MACRO_USAGE);
        dictionary.Add("TYPEMAC", TK_TYPE_MACRO);
        dictionary.Add("NAMEMAC", TK_IDENTIFIER_MACRO);
        dictionary.Add("IGNOREMAC", TK_IGNORE_MACRO);
        table.SetCaptureParser(&parser);
    }
    ~TDriver() { table.Reset(); }

    void SetGuardStyle(int style) { options.GuardStyle = static_cast<TFICaptureOptions::GUARDSTYLE>(style); }

    void Run(const std::string& path, const std::string& text)
    {
        if (!table.OpenFile(path.c_str(), path.back() == 'h', 0))
            return;
        parser.ClearError();
        const TTextRange& loaded = table.GetInputTextRange();
        TRangeWatch watch(parser, loaded);
        parser.SetScanWatch(&watch);
        int result;
        {
            TFence fence(loaded, text.size() + 1);
            result = parser.Parse();
        }
        parser.SetScanWatch(nullptr);
        FUZZ_CHECK(result == 1 || result == 0, "Parse answers 1 or 0");
        if (result == 0)
            CheckFailure(path, text);
        FUZZ_CHECK(parser.GetLookaheadFaults() == 0, "no extraction after a look-ahead");
        table.CloseFile();
        CheckTexts();
        CheckExport();
    }

private:
    void CheckFailure(const std::string& path, const std::string& text)
    {
        FUZZ_CHECK(parser.Status() == ESP_ANALYSIS_ABORTED, "a failed parse is 3002");
        const char* location = parser.LocMsg();
        FUZZ_CHECK(location != nullptr, "the failure has a location");
        const std::string file = path.substr(path.find_last_of('/') + 1);
        int line = 0;
        char tail = 0;
        const std::string format = file + "(%d%c";
        FUZZ_CHECK(std::sscanf(location, format.c_str(), &line, &tail) == 2 && tail == ')', "located at a line");
        int lines = 1;
        for (char c : text)
            lines += c == '\n';
        // The scanner ends every file with a newline of its own.
        FUZZ_CHECK(line >= 1 && line <= lines + 1, "the line is one of the file's");
        parseRefused.Reach();
    }

    void ReadsBack(TRegisteredText text)
    {
        if (text.IsNull())
            return;
        TRegisteredTextTable* texts = table.GetRegisteredTextTable();
        FUZZ_CHECK(texts != nullptr && texts->TxtOpen(text), "a registered text opens");
        char line[16384];
        while (texts->TxtGetLine(line, sizeof line)) {}
        texts->ClearError();
        texts->TxtClose();
    }

    void CheckTexts()
    {
        for (const CsrClass* cls : table.GetClassList()) {
            ReadsBack(cls->description);
            ReadsBack(cls->publicCustomCode);
            ReadsBack(cls->protectedCustomCode);
            ReadsBack(cls->privateCustomCode);
            for (const CsrFunction* fn = cls->functions.first; fn != nullptr; fn = fn->next) {
                ReadsBack(fn->description);
                ReadsBack(fn->body);
            }
            for (const CsrData* item = cls->dataItems.first; item != nullptr; item = item->next) {
                ReadsBack(item->description);
                ReadsBack(item->staticInitializer);
            }
        }
        for (const CsrHeaderFile* header : table.GetHeaderFileList())
            for (TRegisteredText text : header->customBlocks)
                ReadsBack(text);
        for (const CsrSourceFile* source : table.GetSourceFileList())
            for (TRegisteredText text : source->customBlocks)
                ReadsBack(text);
    }

    void CheckExport()
    {
        std::ostringstream out;
        TFIExportEngine engine(&table, &options, &log, out);
        for (CsrClass* cls : table.GetClassList()) {
            FUZZ_CHECK(
                engine.ExportClass(cls) == 1 || engine.Status() == ESP_OVERFLOW || engine.Status() == ESP_TEXT_TOO_LONG,
                "a class exports, unless a text line is too long for DX or a text for its repository field");
        }
        const std::string path = TFuzzScratch::Write("export.dx", out.str());
        TReader reader(path.c_str(), nullptr);
        FUZZ_CHECK(!reader.Error(), "the export opens");
        TStateReceiver receiver;
        TImportEngine importer(nullptr, &reader, &receiver, nullptr, 0);
        if (!importer.Run()) {
            std::fprintf(stderr, "%d %s at %s\n", importer.Status(), importer.DiagMsg() ? importer.DiagMsg() : "",
                importer.LocMsg() ? importer.LocMsg() : "");
            FUZZ_CHECK(0, "the DX reader applies the whole export");
        }
        classExported.ReachIf(table.GetClassList().Count() > 0);
    }

    TFICaptureOptions options;
    TCaptureDictTable dictionary;
    TCaptureLogfile log{nullptr};
    TCaptureSymbolTable table;
    TCaptureParser parser;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TFuzzInput input(data, size);
    const std::uint8_t choice = input.Byte();
    const std::string text = input.Rest();
    const std::string path = TFuzzScratch::Write(choice & 1 ? "fuzz.h" : "fuzz.cpp", text);
    TDriver driver;
    driver.SetGuardStyle((choice >> 2) & 3);
    driver.Run(path, text);
    if (choice & 2) {
        const std::string again = TFuzzScratch::Write(choice & 1 ? "again.cpp" : "again.h", text);
        driver.Run(again, text);
    }
    return 0;
}
