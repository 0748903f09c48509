// A version-control library for the tests of the version-control engine: it
// keeps its archive in a folder and records every call, so that a test can
// check what the engine handed over and what the environment held meanwhile.
//
// The folder is named by ZRVNTEST_VCS_DIR (each entry answers 0 without it):
//   calls.log     one line per call, fields separated by TAB: the entry, the
//                 path, the text ("(null)" for none), the flags in decimal,
//                 ZRVNVCS_USER and ZRVNVCS_DBALIAS ("(unset)" when absent)
//   store/<name>  the archived copy of each file, by its file name
//   returncode    when present, the return code every entry gives (decimal)
//
// Check-in copies the file into the store, after writing a history line
// "<user>: checked in" below its "+History" directive line, as a tool that
// expands its history keyword would (the file itself changes too). Check-out
// copies the stored file back (return code 1 when there is none).
// Maintenance removes the stored file.
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "kernel/subsystem.h"
#include "platform/textcopy.h"
#include "testlib.h"

namespace {

std::string Env(const char* name, const char* absent)
{
    const char* value = std::getenv(name);
    return value ? value : absent;
}

std::string Folder()
{
    return Env("ZRVNTEST_VCS_DIR", "");
}

std::string BaseName(const std::string& path)
{
    std::string::size_type slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

void Record(const char* entry, const char* path, const char* text, unsigned short flags)
{
    std::ofstream log(Folder() + "/calls.log", std::ios::app);
    log << entry << '\t' << (path ? path : "(null)") << '\t' << (text ? text : "(null)") << '\t' << flags << '\t'
        << Env("ZRVNVCS_USER", "(unset)") << '\t' << Env("ZRVNVCS_DBALIAS", "(unset)") << '\n';
}

int ReturnCode()
{
    std::ifstream in(Folder() + "/returncode");
    int code = 0;
    return in >> code ? code : 0;
}

bool ReadAll(const std::string& path, std::string& text)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream out;
    out << in.rdbuf();
    text = out.str();
    return true;
}

bool WriteAll(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    return static_cast<bool>(out << text);
}

// Writes a history line below the file's History directive line.
std::string WithHistory(const std::string& text)
{
    std::string::size_type at = text.rfind("\n+History");
    if (at == std::string::npos)
        return text;
    at = text.find('\n', at + 1);
    if (at == std::string::npos)
        return text;
    return text.substr(0, at + 1) + " " + Env("ZRVNVCS_USER", "(unset)") + ": checked in\n" + text.substr(at + 1);
}

int Finish(_VCSRESULT* result, int code)
{
    if (result)
        result->returnCode = code;
    return 1;
}

}  // namespace

ZRVN_EXPORT LONG32 SubSystemInfo(_SUBSYSTEMINFO* info)
{
    SceCopyCut(info->name, sizeof info->name, SUBSYSTEM_NAME_VCS);
    SceCopyCut(info->description, sizeof info->description, "Version control for tests");
    SceCopyCut(info->version, sizeof info->version, "0.1");
    return SUBSYSTEMINFO_ID;
}

ZRVN_EXPORT int VcsCheckIn(
    TZorvaneContext*, const char* path, const char* text, unsigned short flags, _VCSRESULT* result)
{
    if (Folder().empty() || path == nullptr)
        return 0;
    Record("VcsCheckIn", path, text, flags);
    std::string content;
    if (!ReadAll(path, content))
        return Finish(result, 2);
    content = WithHistory(content);
    if (!WriteAll(path, content) || !WriteAll(Folder() + "/store/" + BaseName(path), content))
        return Finish(result, 3);
    return Finish(result, ReturnCode());
}

ZRVN_EXPORT int VcsCheckOut(
    TZorvaneContext*, const char* path, const char* text, unsigned short flags, _VCSRESULT* result)
{
    if (Folder().empty() || path == nullptr)
        return 0;
    Record("VcsCheckOut", path, text, flags);
    std::string content;
    if (!ReadAll(Folder() + "/store/" + BaseName(path), content))
        return Finish(result, 1);
    if (!WriteAll(path, content))
        return Finish(result, 3);
    return Finish(result, ReturnCode());
}

ZRVN_EXPORT int VcsMaintenance(
    TZorvaneContext*, const char* path, const char* text, unsigned short flags, _VCSRESULT* result)
{
    if (Folder().empty() || path == nullptr)
        return 0;
    Record("VcsMaintenance", path, text, flags);
    std::remove((Folder() + "/store/" + BaseName(path)).c_str());
    return Finish(result, ReturnCode());
}
