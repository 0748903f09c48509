// A scratch archive of the SourceSafe-style tool `zrvnss` for tests that run
// it, directly or through `zrvnvss` and the version-control library.
//
// The object makes a scratch folder and points the tool at it for its life:
// ZRVNSS_ROOT is "<scratch>/archive" and HOME "<scratch>/home" (so that no
// Git configuration of the caller reaches the archive); XDG_CONFIG_HOME and
// XDG_DATA_HOME are unset, and a Git identity ("Intruder") is put into the
// environment that the tool must not use. The alias's project
// "$/Zorvane Databases/<alias>" is then the Git repository `Repo(alias)`,
// which `Git` queries. Everything is undone by the destructor.
//
//     TScratchArchive archive;
//     ASSERT_TRUE(archive.Ready()) << "git is needed (scripts/setup.sh)";
//     ... run zrvnvss with ZRVNVCS_USER=alice, ZRVNVCS_DBALIAS=main ...
//     EXPECT_EQ(archive.Git({"log", "--format=%an"}, archive.Repo("main")), "alice\n");
#pragma once

#include <string>
#include <vector>

#include "support/platform/scratch.h"

class TScratchArchive {
public:
    explicit TScratchArchive(const char* prefix = "zrvn-ss");

    // The folder was made and Git can be found.
    bool Ready() const;
    const TScratchDir& Scratch() const { return scratch; }
    std::string At(const std::string& relative) const { return scratch.At(relative); }
    // The Git repository of the alias's project.
    std::string Repo(const std::string& alias) const { return scratch.At("archive/Zorvane Databases/" + alias); }
    // Git's standard output for `args` in `repository` (the test's own run,
    // not the tool's); a failure of Git fails the test.
    std::string Git(const std::vector<std::string>& args, const std::string& repository) const;

    // The Git program found along the suite's search.
    static std::string GitPath();
    // Makes the folder with its parents and gives its path back.
    static std::string MakeFolder(const std::string& path);

protected:
    TScratchDir scratch;
    TEnvOverride root{"ZRVNSS_ROOT", scratch.At("archive")};
    TEnvOverride home{"HOME", MakeFolder(scratch.At("home"))};
    TEnvOverride configHome{"XDG_CONFIG_HOME", nullptr};
    TEnvOverride dataHome{"XDG_DATA_HOME", nullptr};
    TEnvOverride authorName{"GIT_AUTHOR_NAME", "Intruder"};
    TEnvOverride authorEmail{"GIT_AUTHOR_EMAIL", "intruder@example.org"};
    TEnvOverride committerName{"GIT_COMMITTER_NAME", "Intruder"};
    TEnvOverride committerEmail{"GIT_COMMITTER_EMAIL", "intruder@example.org"};
};
