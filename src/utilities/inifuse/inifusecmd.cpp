/*
 * Turns the arguments into two lists in command-line order: Read passes each argument to
 * ReadArgument, which cuts it at quotes, and AddWord trims each piece and sorts it by its first
 * character.
 */
#include "utilities/inifuse/inifusecmd.h"

#include <cstring>

#include "kernel/ascii.h"

namespace {

void AddWord(TInifuseCommand& command, const char* begin, const char* end)
{
    SceAsciiTrim(begin, end);
    // Must precede the read of *begin below; an empty or blank piece has no first character.
    if (begin == end)
        return;
    std::string word(begin, end);
    (*begin == '-' ? command.flags : command.files).push_back(std::move(word));
}

void ReadArgument(TInifuseCommand& command, const char* arg)
{
    const char* p = arg;
    const char* end = arg + std::strlen(arg);
    while (p < end) {
        while (p < end && SceAsciiIsSpace(*p))
            ++p;
        if (p == end)
            break;
        // Only a quote at the start of a word delimits: a single argument a.ini "b.ini" stays one
        // word, quotes included.
        if (*p != '"') {
            AddWord(command, p, end);
            break;
        }
        const char* close = static_cast<const char*>(std::memchr(p + 1, '"', static_cast<std::size_t>(end - p - 1)));
        // An unclosed quote runs to the end of the argument.
        const char* wordEnd = close ? close : end;
        AddWord(command, p + 1, wordEnd);
        // Resumes right behind the closing quote, so "a b"-x gives a b, then -x.
        p = close ? close + 1 : end;
    }
}

}  // namespace

const char kInifuseUsage[] = "Inifuse.exe [Full path of UpdateWith.ini] [Full path of Existing.ini] [flags]\n"
                             "\n"
                             "All entries in the Existing.ini file will be kept. Any entry in the UpdateWith.ini\n"
                             "not found in the Existing.ini file will be added. After the two files are merged\n"
                             "the results are written to UpdateWith.ini\n"
                             "\n"
                             "Flags: \n"
                             "   -x (Merge ALL Sections that start with an @)\n"
                             "   -a (Merge ALL Sections)\n"
                             "   No Flags (Merge only predefined Sections)\n";

void TInifuseCommand::Read(int argc, const char* const* argv)
{
    files.clear();
    flags.clear();
    for (int i = 1; i < argc; ++i)
        if (argv[i])
            ReadArgument(*this, argv[i]);
}
