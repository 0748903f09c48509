/*
 * Cuts a command line into words and treats each as an option or a file, keeping no state between
 * calls. Anchoring and dispatch share one option test.
 */
#include "appframe/app/cmdline.h"

#include <cstring>

#include "kernel/ascii.h"
#include "kernel/literals.h"
#include "kernel/pathname.h"

std::vector<std::string> SplitCommandLine(const char* text)
{
    std::vector<std::string> arguments;
    std::vector<char> entry(std::strlen(text) + 1);
    const char* p = text;
    for (;;) {
        while (SceAsciiIsSpace(*p))
            ++p;
        if (*p == '\0')
            return arguments;
        // A word that the reader rejects ends the split: the arguments before it are still
        // returned, without an error.
        if (!SceParseString(p, entry.data(), static_cast<int>(entry.size()), SCE_PS_ESCAPES, nullptr))
            return arguments;
        arguments.emplace_back(entry.data());
    }
}

bool IsOptionWord(const std::string& word)
{
    if (word.empty())
        return false;
    if (word[0] == '-')
        return true;
    // The search starts after the leading slash: "/dde" and "/tmp" are options, "/tmp/a" is a
    // file.
    return word[0] == '/' && word.find('/', 1) == std::string::npos;
}

void AnchorFileWords(std::vector<std::string>& arguments)
{
    if (!arguments.empty() && !arguments[0].empty() && arguments[0][0] == '[')
        return;
    for (std::string& word : arguments) {
        if (word.empty() || IsOptionWord(word))
            continue;
        TPathname full(word.c_str());
        // A word whose full path cannot be made stays as given.
        if (full.Fullpath())
            word = full.Path();
    }
}

void DispatchCommandLine(
    const char* text, const std::function<void(const char*)>& option, const std::function<void(const char*)>& open)
{
    // The list dies with the loop, so a callback must copy text it keeps.
    for (const std::string& argument : SplitCommandLine(text)) {
        if (IsOptionWord(argument))
            option(argument.c_str() + 1);
        else
            open(argument.c_str());
    }
}
