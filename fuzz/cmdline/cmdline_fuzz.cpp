// The command lines of the suite's programs: the split of a line into its
// arguments and the sorting of each into an option or a file, over a
// program's own line and the line a second start forwards over the channel.
//
// The first byte chooses: even, the rest is a line as it arrives (a send
// frame's text, read by the channel's frame reader from libFuzzer's own bytes; the split reads a C
// string, so the harness hands it the frame's text up to its first NUL,
// as the receiver does); odd, the rest is the arguments of a second start,
// separated by byte 0x02 (zeros become blanks), which the second start
// quotes into one line.
//
// Promises: the arguments of any line, quoted again and split, come back the
// same; every argument goes to exactly one of option and file, in order, an
// option without its mark and only a word that begins with '-', or '/'
// without a further '/'; a second start's arguments, quoted and split,
// arrive exactly as given. Points the seeds reach: an option dispatched, a
// file dispatched, a quoted argument, a second start's line forwarded.
#include <cstdint>
#include <string>
#include <vector>

#include "appframe/app/cmdline.h"
#include "kernel/string.h"
#include "kernel/vectors.h"
#include "platform/channel.h"
#include "support/fuzzsupport.h"

namespace {

TFuzzPoint optionSeen("an option is dispatched");
TFuzzPoint fileSeen("a file is dispatched");
TFuzzPoint quotedSeen("an argument is quoted");
TFuzzPoint forwarded("a second start's line is forwarded");

std::string Quoted(const std::vector<std::string>& arguments)
{
    TArgv argv;
    for (const std::string& argument : arguments)
        argv.Add(argument.c_str());
    String line;
    argv.Unparse(line);
    return std::string(line.c_str());
}

void CheckLine(const std::string& line)
{
    const std::vector<std::string> arguments = SplitCommandLine(line.c_str());
    const std::string again = Quoted(arguments);
    FUZZ_CHECK(SplitCommandLine(again.c_str()) == arguments, "quoted again, the arguments come back");
    if (line.find('"') != std::string::npos && !arguments.empty())
        quotedSeen.Reach();

    std::vector<std::string> dispatched;
    DispatchCommandLine(
        line.c_str(),
        [&](const char* option) {
            const std::string& word = arguments.at(dispatched.size());
            FUZZ_CHECK(IsOptionWord(word) && word.substr(1) == option, "an option is an option word, less its mark");
            FUZZ_CHECK(word[0] == '-' || word.find('/', 1) == std::string::npos, "an absolute path is no option");
            dispatched.push_back(word);
            optionSeen.Reach();
        },
        [&](const char* file) {
            const std::string& word = arguments.at(dispatched.size());
            FUZZ_CHECK(!IsOptionWord(word) && word == file, "a file is handed whole");
            dispatched.push_back(word);
            fileSeen.Reach();
        });
    FUZZ_CHECK(dispatched == arguments, "every argument is dispatched once, in order");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TFuzzInput input(data, size);
    const std::uint8_t mode = input.Byte();
    if (mode % 2 == 0) {
        // The frame's head, then libFuzzer's own bytes as its text.
        const std::size_t length = size > 0 ? size - 1 : 0;
        const char head[] = {platform::kChannelSend, static_cast<char>(length >> 24), static_cast<char>(length >> 16),
            static_cast<char>(length >> 8), static_cast<char>(length)};
        platform::TChannelFrameReader reader;
        reader.Feed(head, sizeof head);
        reader.Feed(reinterpret_cast<const char*>(data) + (size - length), length);
        platform::TChannelFrame received;
        FUZZ_CHECK(reader.Next(received) == platform::TChannelFrameReader::Frame, "the frame is read whole");
        CheckLine(received.text.c_str());
        return 0;
    }
    std::vector<std::string> words = FuzzWords("", input.Rest(), '\x02');
    words.erase(words.begin());
    const std::string line = Quoted(words);
    FUZZ_CHECK(SplitCommandLine(line.c_str()) == words, "a second start's arguments arrive as given");
    forwarded.Reach();
    CheckLine(line);
    return 0;
}
