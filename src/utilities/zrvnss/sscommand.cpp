#include "utilities/zrvnss/sscommand.h"

#include <cerrno>
#include <cstring>
#include <sstream>

#include <unistd.h>

#include "kernel/ascii.h"
#include "platform/fileio.h"
#include "utilities/zrvnss/ssexit.h"

namespace {

// A comment read from a file holds at most this many bytes.
constexpr std::size_t kMaxCommentFile = 64 * 1024;

struct TCommandWord {
    const char* word;
    ESsCommand command;
};

const TCommandWord kCommands[] = {
    {"cp", ESsCommand::SelectProject},
    {"add", ESsCommand::Add},
    {"get", ESsCommand::Get},
    {"checkout", ESsCommand::CheckOut},
    {"checkin", ESsCommand::CheckIn},
    {"destroy", ESsCommand::Destroy},
    {"history", ESsCommand::History},
};

// One pair of double quotes around a whole word groups words on the command
// lines the tool was made for; it is removed. Quotes anywhere else are text.
std::string WithoutEnclosingQuotes(const std::string& text)
{
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
        return text.substr(1, text.size() - 2);
    return text;
}

bool IsUserNameChar(unsigned char c)
{
    return SceAsciiIsAlnum(c) || c >= 0x80 || std::strchr("_-.@$ ", c) != nullptr;
}

bool TakesComment(ESsCommand command)
{
    return command == ESsCommand::Add || command == ESsCommand::CheckIn;
}

// Reads the comment file `path` whole into `text`. Only a regular file of at
// most `kMaxCommentFile` bytes without a NUL byte is a comment: a folder
// cannot be read, a FIFO would block, a device such as /dev/zero never ends,
// and the history separates its fields by NULs.
int ReadCommentFile(const std::string& path, std::string& text)
{
    if (!SceReadRegularFile(path.c_str(), text, kMaxCommentFile)) {
        if (errno == EFBIG)
            return SsReport(SS_EXIT_FAILED,
                "the comment file " + path + " is longer than " + std::to_string(kMaxCommentFile) + " bytes");
        return SsReport(SS_EXIT_FAILED, "can't read the comment file " + path + ": " +
                                            (errno == EINVAL ? "not a regular file" : std::strerror(errno)));
    }
    if (text.find('\0') != std::string::npos)
        return SsReport(SS_EXIT_FAILED, "the comment file " + path + " holds a NUL byte");
    return SS_EXIT_OK;
}

}  // namespace

bool SsIsValidUserName(const std::string& name)
{
    if (name.empty() || name.size() > 128)
        return false;
    for (char c : name)
        if (!IsUserNameChar(static_cast<unsigned char>(c)))
            return false;
    const char first = name.front(), last = name.back();
    return first != ' ' && first != '.' && last != ' ' && last != '.';
}

int TSsCommandLine::Parse(int argc, const char* const* argv)
{
    if (argc < 2)
        return SsReport(SS_EXIT_FAILED, "no command given");
    const std::string word = WithoutEnclosingQuotes(argv[1]);
    const TCommandWord* found = nullptr;
    for (const TCommandWord& candidate : kCommands)
        if (SceAsciiCompareNoCase(word.c_str(), candidate.word) == 0)
            found = &candidate;
    if (!found)
        return SsReport(SS_EXIT_FAILED, "unknown command: " + word);
    command = found->command;

    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.size() > 1 && arg[0] == '-') {
            if (int rc = ParseOption(arg))
                return rc;
        } else {
            // A file is a local path, taken exactly as given; the project of
            // cp is a word that may come quoted.
            arguments.push_back(command == ESsCommand::SelectProject ? WithoutEnclosingQuotes(arg) : arg);
        }
    }
    if (user.empty())
        return SsReport(SS_EXIT_FAILED, "no user given (-Y<user>)");
    if (commentGiven && !TakesComment(command))
        return SsReport(SS_EXIT_FAILED, "-C does not apply to " + word);
    if (versionGiven && command != ESsCommand::Get)
        return SsReport(SS_EXIT_FAILED, "-V does not apply to " + word);
    return CheckArguments(word);
}

int TSsCommandLine::ParseOption(const std::string& option)
{
    const std::string value = WithoutEnclosingQuotes(option.substr(2));
    switch (SceAsciiUpper(option[1])) {
    case 'Y':
        if (!SsIsValidUserName(value))
            return SsReport(SS_EXIT_FAILED, "invalid user name: " + value);
        user = value;
        return SS_EXIT_OK;
    case 'C': {
        // The forms "-C-" and "-C@<path>" are told by the option as written:
        // quotes make the value text, so a quoted comment that begins with
        // '@' (a typed "@bob: please review") or is a lone "-" is the
        // comment itself.
        const std::string raw = option.substr(2);
        commentGiven = true;
        commentFromFile = !raw.empty() && raw[0] == '@';
        comment = raw == "-" ? std::string() : commentFromFile ? raw.substr(1) : value;
        return SS_EXIT_OK;
    }
    case 'I':
        if (value != "-" && value != "-Y" && value != "-y" && value != "-N" && value != "-n")
            break;
        interactive = false;
        return SS_EXIT_OK;
    case 'V':
        versionGiven = true;
        if (value.size() > 1 && SceAsciiUpper(value[0]) == 'L') {
            version.kind = TSsVersion::Label;
            version.label = value.substr(1);
            return SS_EXIT_OK;
        }
        version.kind = TSsVersion::Number;
        version.number = 0;
        for (char c : value) {
            if (!SceAsciiIsDigit(c) || version.number > 100000000)
                return SsReport(SS_EXIT_FAILED, "invalid version: " + option);
            version.number = version.number * 10 + (c - '0');
        }
        if (version.number < 1)
            return SsReport(SS_EXIT_FAILED, "invalid version: " + option);
        return SS_EXIT_OK;
    }
    return SsReport(SS_EXIT_FAILED, "invalid option: " + option);
}

int TSsCommandLine::CheckArguments(const std::string& word) const
{
    const bool single = command == ESsCommand::SelectProject || command == ESsCommand::History;
    if (arguments.empty())
        return SsReport(
            SS_EXIT_FAILED, word + ": no " + (command == ESsCommand::SelectProject ? "project" : "file") + " given");
    if (single && arguments.size() > 1)
        return SsReport(SS_EXIT_FAILED, word + ": one argument only");
    return SS_EXIT_OK;
}

int TSsCommandLine::ResolveComment(std::istream& in, std::ostream& out)
{
    if (!TakesComment(command))
        return SS_EXIT_OK;
    if (commentFromFile) {
        const std::string path = comment;
        if (int rc = ReadCommentFile(path, comment))
            return rc;
        commentFromFile = false;
        return SS_EXIT_OK;
    }
    if (commentGiven || !interactive)
        return SS_EXIT_OK;
    out << "Comment for " << arguments[0] << (arguments.size() > 1 ? " and the other files" : "") << ": " << std::flush;
    if (!std::getline(in, comment))
        comment.clear();
    return SS_EXIT_OK;
}
