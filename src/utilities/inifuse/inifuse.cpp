// Inifuse: the INI merge program. Carries the settings of an existing
// installation (Existing.ini) into a newly delivered INI file of the suite
// (UpdateWith.ini), which receives the result:
//
//   Inifuse <UpdateWith.ini> <Existing.ini> [-x | -a]
//
// The command line is described in inifusecmd.h, the merge in inimerger.h.
// The files are INI files of the kernel: a name without a folder names a
// file in the per-user folder, as every INI file of the suite does. A missing
// file reads as an empty one.
//
// The merge holds UpdateWith's text in memory (a batch of the profile
// layer), and only a merge that succeeded replaces UpdateWith with it,
// atomically and once: a failed merge leaves UpdateWith as it was. A merge
// that changes nothing leaves the file untouched (a missing one is not made).
//
// Exit status: 0 when the merge succeeded; 1 when a file cannot be read or a
// write fails, with a message on standard error that names the file (and
// the section and key of a failed write); 2 without two file names, after
// the usage text on standard error.
#include <cerrno>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "kernel/inifile.h"
#include "platform/profileapi.h"
#include "utilities/inifuse/inifusecmd.h"
#include "utilities/inifuse/inimerger.h"

namespace {

constexpr int kExitMerged = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

int Failed(const std::string& text, int error)
{
    std::cerr << "Inifuse: " << text;
    if (error)
        std::cerr << ": " << std::strerror(error);
    std::cerr << std::endl;
    return kExitFailed;
}

}  // namespace

// The program's work, from the command line to the exit status.
class CInifuseApp {
public:
    int InitInstance(int argc, const char* const* argv);

private:
    int MergeInto(TIniFile& updateWith, TIniFile& existing, const char* flag);
};

int CInifuseApp::InitInstance(int argc, const char* const* argv)
{
    TInifuseCommand command;
    command.Read(argc, argv);
    if (!command.Complete()) {
        std::cerr << kInifuseUsage;
        return kExitUsage;
    }
    TIniFile updateWith(command.files[0].c_str());
    TIniFile existing(command.files[1].c_str());
    // A missing Existing reads as empty; one that is there must be read.
    const String existingPath = existing.ProfilePath();
    std::vector<std::string> sections;
    if (!ProfileSectionNames(existingPath, sections))
        return Failed(std::string("can't read ") + static_cast<const char*>(existingPath), errno);
    return MergeInto(updateWith, existing, command.Flag());
}

int CInifuseApp::MergeInto(TIniFile& updateWith, TIniFile& existing, const char* flag)
{
    const String path = updateWith.ProfilePath(1);
    const std::string name = static_cast<const char*>(path);
    TProfileBatch batch;
    if (!batch.Begin(path))
        return Failed("can't read " + name, errno);

    CIniMerger merger;
    if (!merger.Merge(updateWith, existing, flag))
        return Failed("can't write key \"" + merger.FailedKey() + "\" of section [" + merger.FailedSection() +
                          "] into " + name + ", which is left as it was",
            merger.FailedErrno());
    if (!batch.Commit())
        return Failed("can't write " + name + ", which is left as it was", errno);
    return kExitMerged;
}

int main(int argc, char** argv)
{
    CInifuseApp app;
    return app.InitInstance(argc, argv);
}
