// The command line of zrvnaddin and the installation of its tool definitions.
#include "automation/ide/addincommandline.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "kernel/ascii.h"
#include "kernel/echotext.h"

namespace {

// Reads the program's arguments into a TAddInCommandLine and copies tool definitions into an IDE's
// folder. Both path functions take their part from the kIdes row that IdeName finds, one below the
// system directory, the other below the user's configuration folder. AddInInstallTools knows
// nothing of IDEs and works on the two paths it is given. Failures go back to the caller as text;
// nothing is shown here.
struct TIdeName {
    TAddInIde ide;
    const char* option;  // as --install takes it
    const char* source;  // below the system directory
    const char* folder;  // below the configuration folder
};

const TIdeName kIdes[] = {
    {TAddInIde::QtCreator, "qtcreator", "ExternalTools/QtCreator", "QtProject/qtcreator/externaltools"},
    {TAddInIde::Kate, "kate", "ExternalTools/Kate", "kate/externaltools"},
};

const TIdeName& IdeName(TAddInIde ide)
{
    for (const TIdeName& name : kIdes)
        if (name.ide == ide)
            return name;
    // Reached only for a value without a row in kIdes, so a new TAddInIde value needs its row or
    // it gets Qt Creator's paths.
    return kIdes[0];
}

const char* const kUsage =
    "usage: zrvnaddin <EditClass|ClassInfo|QuickDoc|CaptureClass> [file [line]] | --install qtcreator|kate";

// A line number: decimal digits only, within a long.
bool ReadLineNumber(const std::string& text, long& line)
{
    // Nine digits at most, so 999999999 still fits a 32-bit long and strtol cannot overflow. A
    // sign or a blank fails the digit test.
    if (text.empty() || text.size() > 9 || !std::all_of(text.begin(), text.end(), [](char c) {
            return SceAsciiIsDigit(static_cast<unsigned char>(c)) != 0;
        }))
        return false;
    line = std::strtol(text.c_str(), nullptr, 10);
    return true;
}

bool ReadInstall(const std::vector<std::string>& args, TAddInCommandLine& line, std::string& error)
{
    line.action = TAddInCommandLine::Action::Install;
    // A missing or extra argument skips the search and ends in the same error as an unknown IDE
    // name.
    if (args.size() == 2)
        for (const TIdeName& name : kIdes)
            if (args[1] == name.option) {
                line.ide = name.ide;
                return true;
            }
    error = std::string("--install takes qtcreator or kate; ") + kUsage;
    return false;
}

}  // namespace

bool AddInReadCommandLine(const std::vector<std::string>& args, TAddInCommandLine& line, std::string& error)
{
    line = TAddInCommandLine();
    if (args.empty() || args.size() > 3) {
        error = kUsage;
        return false;
    }
    if (args[0] == "--install")
        return ReadInstall(args, line, error);
    if (!AddInCommandOfName(args[0], line.command)) {
        error = "unknown command \"" + SceEchoText(args[0]) + "\"; " + kUsage;
        return false;
    }
    if (args.size() >= 2) {
        line.file = args[1];
        // An empty file in the result means no active document, so an empty argument must not pass
        // for one.
        if (line.file.empty()) {
            error = "the file is empty";
            return false;
        }
    }
    if (args.size() == 3 && !ReadLineNumber(args[2], line.line)) {
        error = "the line \"" + SceEchoText(args[2]) + "\" is not a number";
        return false;
    }
    return true;
}

std::string AddInToolSource(TAddInIde ide)
{
    return IdeName(ide).source;
}

std::string AddInToolFolder(TAddInIde ide)
{
    const char* config = std::getenv("XDG_CONFIG_HOME");
    std::string base;
    // A relative XDG_CONFIG_HOME counts as unset: with "conf" there and HOME=/home/u, Kate's
    // folder is /home/u/.config/kate/externaltools.
    if (config != nullptr && config[0] == '/')
        base = config;
    else if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/')
        base = std::string(home) + "/.config";
    else
        return std::string();
    return base + "/" + IdeName(ide).folder;
}

TAddInInstallReport AddInInstallTools(const std::string& source, const std::string& target)
{
    namespace fs = std::filesystem;
    TAddInInstallReport report;
    std::error_code error;
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(source, error))
        if (entry.is_regular_file())
            files.push_back(entry.path());
    // An unreadable source sets the error code and an empty one leaves no files; both stop before
    // the target is made.
    if (error || files.empty()) {
        report.failure = "no tool definitions in " + source;
        return report;
    }
    // Directory order is unspecified; sorting makes the report, and the point where a failure
    // stops, repeatable.
    std::sort(files.begin(), files.end());
    fs::create_directories(target, error);
    if (error) {
        report.failure = "cannot make " + target + ": " + error.message();
        return report;
    }
    for (const fs::path& file : files) {
        const fs::path to = fs::path(target) / file.filename();
        // copy_options::none refuses an existing file itself, so a file
        // made between a look and the copy is not replaced either.
        if (fs::copy_file(file, to, fs::copy_options::none, error)) {
            report.copied.push_back(file.filename().string());
        } else if (error == std::errc::file_exists) {
            report.kept.push_back(file.filename().string());
        } else {
            // Files copied before this one stay in place and remain listed in the report.
            report.failure = "cannot write " + to.string() + ": " + error.message();
            return report;
        }
    }
    return report;
}
