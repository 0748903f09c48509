// The command line of zrvnaddin, the add-in's command-line host, and the
// installation of its ready tool definitions into an IDE:
//
//     zrvnaddin <EditClass|ClassInfo|QuickDoc|CaptureClass> [file [line]]
//     zrvnaddin --install qtcreator|kate
//
// The file is the IDE's active document (absent: none is open); the line,
// when given, is a decimal number of the cursor's line, kept for the host
// and not used by the four commands. Anything else is a usage error.
//
// The tool definitions lie in the system directory, one file per command
// (`ExternalTools/QtCreator/*.xml`, Qt Creator's external-tool files, and
// `ExternalTools/Kate/*.ini`, Kate's external-tool entries); installing
// copies them into the IDE's per-user folder under the configuration folder
// ($XDG_CONFIG_HOME when absolute, else ~/.config) and never replaces a file
// of the same name there.
#pragma once

#include <string>
#include <vector>

#include "automation/ide/addinhandler.h"

enum class TAddInIde { QtCreator, Kate };

struct TAddInCommandLine {
    enum class Action { Run, Install };
    Action action = Action::Run;
    TAddInCommand command = TAddInCommand::EditClass;
    std::string file;  // empty: no active document
    long line = 0;     // 0 when not given
    TAddInIde ide = TAddInIde::QtCreator;
};

// Reads `args` (the arguments after the program's name); false with the
// reason in `error` for a usage error.
bool AddInReadCommandLine(const std::vector<std::string>& args, TAddInCommandLine& line, std::string& error);

// The folder of `ide`'s definitions below the system directory
// ("ExternalTools/QtCreator").
std::string AddInToolSource(TAddInIde ide);
// The IDE's per-user folder of external tools; empty when neither
// XDG_CONFIG_HOME nor HOME gives a configuration folder.
std::string AddInToolFolder(TAddInIde ide);

// What an installation did with each definition.
struct TAddInInstallReport {
    std::vector<std::string> copied;  // file names
    std::vector<std::string> kept;    // existing files left as they were
    std::string failure;              // why it stopped; empty on success
};
// Copies every file of `source` into `target` (made when missing), leaving
// a file that exists there untouched.
TAddInInstallReport AddInInstallTools(const std::string& source, const std::string& target);
