// The class list of a web ("ObjectsList.dat", or the list inside "List.htm"
// of an older web), read back by the next generation.
//
// Promises, whatever the bytes: every entry read has a name that is not empty (a
// quoted name is the class's name as written, line ends and all) and a class
// type from 0 to 3. The entries written back as the web writes them, each
// name quoted, read back to the same entries. The page writer's reading of
// the bytes as a web's class list file gives the same entries as the reader
// of a stream. Points the seeds reach: an entry read, and one whose quoted
// name holds a line end.
#include <sys/stat.h>

#include <cstdint>
#include <sstream>
#include <string>

#include "docgen/htmloptions.h"
#include "docgen/webwriter.h"
#include "kernel/literals.h"
#include "support/fuzzsupport.h"

namespace {

TFuzzPoint entryRead("an entry is read");
TFuzzPoint lineEndName("a quoted name holds a line end");

const char kStart[] = "[START_OF_CLASS_LIST]";
const char kEnd[] = "[END_OF_CLASS_LIST]";

TWebPageWriter::TClassTypeMap ReadStream(std::string_view text)
{
    // The reader takes a stream, which holds its own copy of the text.
    std::istringstream in{std::string(text)};
    TWebPageWriter::TClassTypeMap classes;
    TWebPageWriter::ReadClassList(in, kStart, kEnd, classes);
    return classes;
}

void CheckEntries(const TWebPageWriter::TClassTypeMap& classes)
{
    for (const auto& [name, classType] : classes) {
        const std::string text = name.c_str();
        FUZZ_CHECK(!text.empty(), "a name is never empty");
        FUZZ_CHECK(classType >= 0 && classType <= 3, "a class type is 0 to 3");
        entryRead.Reach();
        lineEndName.ReachIf(text.find_first_of("\r\n") != std::string::npos);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The file the writer reads is written from libFuzzer's own bytes.
    const std::string_view text = FuzzView(data, size);
    const TWebPageWriter::TClassTypeMap classes = ReadStream(text);
    CheckEntries(classes);

    std::string written = std::string(kStart) + "\n";
    for (const auto& [name, classType] : classes)
        written += SceQuoteString(name.c_str()) + " " + std::to_string(classType) + "\n";
    written += std::string(kEnd) + "\n";
    FUZZ_CHECK(ReadStream(written) == classes, "entries written back read back the same");

    static const int folder = mkdir((TFuzzScratch::Dir() + "/Objects").c_str(), 0700);
    (void)folder;
    TFuzzScratch::Write("Objects/ObjectsList.dat", text);
    THTMLOptions options;
    options.webDirectory = TFuzzScratch::Dir().c_str();
    TWebPageWriter writer(nullptr, nullptr, &options);
    writer.webPath.AddFile("Objects");
    FUZZ_CHECK(writer.ReadClassListFile() == 1, "a class list file is read");
    FUZZ_CHECK(writer.listedClasses == classes, "the file reads as the stream does");
    return 0;
}
