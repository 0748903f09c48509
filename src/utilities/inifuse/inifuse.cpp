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
    int Merge(TIniFile& updateWith, TIniFile& existing, const char* flag);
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
    return Merge(updateWith, existing, command.Flag());
}

int CInifuseApp::Merge(TIniFile& updateWith, TIniFile& existing, const char* flag)
{
    // UpdateWith's writes are held until the merge has succeeded. Existing is
    // held as well, so that its text is read once rather than at every key;
    // when both name one file, the first hold serves both.
    const String target = updateWith.ProfilePath(1);
    const String source = existing.ProfilePath();
    const std::string name = static_cast<const char*>(target);
    TProfileBatch updates, reads;
    if (!updates.Begin(target))
        return Failed("can't read " + name, errno);
    if (!reads.Begin(source) && errno != EBUSY)
        return Failed(std::string("can't read ") + static_cast<const char*>(source), errno);

    CIniMerger merger;
    if (!merger.Merge(updateWith, existing, flag))
        return Failed("can't write key \"" + merger.FailedKey() + "\" of section [" + merger.FailedSection() +
                          "] into " + name + ", which is left as it was",
            merger.FailedErrno());
    if (!updates.Commit())
        return Failed("can't write " + name + ", which is left as it was", errno);
    return kExitMerged;
}

int main(int argc, char** argv)
{
    CInifuseApp app;
    return app.InitInstance(argc, argv);
}
