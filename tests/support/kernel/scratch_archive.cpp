/*
 * Gives tests a scratch archive and runs Git on its repositories. The header's environment
 * overrides take their paths from `scratch`, which therefore has to be declared before them.
 */
#include "support/kernel/scratch_archive.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "kernel/childproc.h"
#include "kernel/string.h"
#include "support/platform/program_run.h"

TScratchArchive::TScratchArchive(const char* prefix) : scratch(prefix) {}

bool TScratchArchive::Ready() const
{
    // A bare "git" means that the search left the name unchanged, which counts as not found.
    return !scratch.Path().empty() && !GitPath().empty() && GitPath() != "git";
}

std::string TScratchArchive::Git(const std::vector<std::string>& args, const std::string& repository) const
{
    // The -C option has Git work in the repository without changing the test's own current folder.
    std::vector<std::string> full = {"-C", repository};
    full.insert(full.end(), args.begin(), args.end());
    TProgramResult r = RunProgram(GitPath(), full);
    EXPECT_EQ(r.exitCode, 0) << r.errors;
    return r.output;
}

std::string TScratchArchive::GitPath()
{
    String git("git");
    TChildProc::ZrvnFindFile(git);
    return static_cast<const char*>(git);
}

std::string TScratchArchive::MakeFolder(const std::string& path)
{
    std::filesystem::create_directories(path);
    return path;
}
