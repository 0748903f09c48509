/*
 * Reads the tool's folder from an INI file at construction, and again on each call of
 * FindMemCheck, then launches programs below that folder as child processes. Kind and directory
 * are set together, so a kind other than NotInstalled goes with a non-empty folder. A launch runs
 * from ExecControlPanel, which picks the program by kind, through Exec and ProgramPath.
 */
#include "appframe/sheets/memcheck.h"

#include "kernel/childproc.h"
#include "kernel/inifile.h"
#include "kernel/pathname.h"
#include "kernel/vectors.h"

TMemCheckUtility::TMemCheckUtility()
{
    FindMemCheck();
}

// Copies the search result as it stands; the INI file is not read again.
TMemCheckUtility::TMemCheckUtility(const TMemCheckUtility& other)
    : ESP(other), kind(other.kind), directory(other.directory)
{}

TMemCheckUtility& TMemCheckUtility::operator=(const TMemCheckUtility& other)
{
    if (this != &other) {
        kind = other.kind;
        directory = other.directory;
    }
    return *this;
}

TMemCheckUtility::~TMemCheckUtility() = default;

int TMemCheckUtility::FindMemCheck()
{
    // Cleared first, so that a repeated search which finds no value leaves nothing of the old
    // folder.
    kind = NotInstalled;
    directory = "";
    TIniFile ini("memcheck.ini");
    std::string folder;
    ini.GetString("MemCheck", "MCWDIR", folder);
    if (!folder.empty()) {
        directory = folder.c_str();
        kind = IniInstalled;
    }
    return kind > NotInstalled;
}

int TMemCheckUtility::ExecControlPanel()
{
    switch (kind) {
    case IniInstalled:
        return Exec("mcw.exe", nullptr);
    case RegistryInstalled:
        return Exec("MC Control Panel.exe", nullptr);
    default:
        return 0;
    }
}

int TMemCheckUtility::ProgramPath(const char* program, TPathname& path) const
{
    path = TPathname(directory.c_str());
    return !path.Error() && path.AddFile("bin") && path.AddFile(program);
}

int TMemCheckUtility::Exec(const char* program, const char* arguments)
{
    // A folder too long for the program's path runs nothing, rather than
    // the folder the path was cut to.
    TPathname path;
    if (!ProgramPath(program, path))
        return TheFailure(path);
    TArgv words;
    // The path is added whole, so a blank in the folder's name does not split it.
    words.Add(static_cast<const char*>(path));
    String extra(arguments != nullptr ? arguments : "");
    extra.Trim();
    if (extra.Len() > 0)
        words.Split(extra.c_str(), ' ');
    TChildProc launcher;
    if (!launcher.Exec(words, 0, nullptr)) {
        Fail(launcher.Status(), launcher.DiagMsg(), launcher.LocMsg());
        return 0;
    }
    return 1;
}
