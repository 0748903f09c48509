// The message database over any message data file.
//
// The input is the file, named by the key "MessageData0" of a profile and
// found in the system directory. Promises: the load answers 0 with a status,
// or 1; after a load of 1 every entry line of the file finds a prototype, and
// the entry rebuilt for the first line of each name reads as the same words
// as that line. Points the seeds reach: a file refused, an entry rebuilt.
#include <cstdint>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "kernel/inifile.h"
#include "kernel/mapentry.h"
#include "kernel/msgdb.h"
#include "support/fuzzsupport.h"

namespace {

TFuzzPoint refused("a file is refused");
TFuzzPoint rebuiltEntry("an entry is rebuilt from its prototype");

std::vector<std::string> Words(const char* text)
{
    TMapEntryArgv entry;
    entry.Parse(text, 1);
    std::vector<std::string> words;
    for (int i = 0; i < entry.Argc(); ++i)
        words.push_back(entry[i]);
    return words;
}

// The entry lines of the file: trimmed, neither empty nor a comment.
std::vector<std::string> EntryLines(std::string_view file)
{
    std::vector<std::string> lines;
    std::istringstream in{std::string(file)};
    for (std::string line; std::getline(in, line);) {
        String trimmed(line.c_str());
        trimmed.Trim(TrimBoth);
        if (trimmed.Len() != 0 && trimmed.Char(0) != ';')
            lines.push_back(trimmed.c_str());
    }
    return lines;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    TFuzzScratch::Write("profile.ini", "[Options]\nMessageData0=in.msg\n");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The reader takes the file; it is written from libFuzzer's own bytes.
    const std::string_view file = FuzzView(data, size);
    TFuzzScratch::Write("in.msg", file);
    TIniFile profile((TFuzzScratch::Dir() + "/profile.ini").c_str());
    TMessageDatabase db;
    const int result = db.LoadMessageData(&profile, TFuzzScratch::Dir().c_str(), nullptr, 0);
    FUZZ_CHECK(result == 0 || result == 1, "a load answers 0 or 1");
    if (result == 0) {
        FUZZ_CHECK(db.Status() != 0, "a failed load has a status");
        refused.Reach();
        return 0;
    }
    // Lines holding a NUL byte do not load, and a carriage return ends a
    // line for the reader only before a line feed: only files without
    // them are compared line by line. A line longer than the reader's
    // buffer is one entry too.
    if (file.find('\0') != std::string::npos || file.find('\r') != std::string::npos)
        return 0;
    std::set<std::string> seen;
    for (const std::string& line : EntryLines(file)) {
        String rebuilt;
        FUZZ_CHECK(db.FindPrototype(line.c_str(), &rebuilt) == 1, "every entry finds its prototype");
        const std::vector<std::string> words = Words(line.c_str());
        if (!seen.insert(words[0]).second)
            continue;
        FUZZ_CHECK(Words(rebuilt) == words, "the first entry of a name is rebuilt with its words");
        rebuiltEntry.Reach();
    }
    return 0;
}
