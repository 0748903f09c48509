// zrvnss: the SourceSafe-style archive tool that zrvnvss runs. It keeps each
// project as a Git repository under the archive root; the command line is
// described in sscommand.h, the archive in ssarchive.h, the exit codes in
// ssexit.h.
#include <iostream>

#include "utilities/zrvnss/ssarchive.h"
#include "utilities/zrvnss/sscommand.h"
#include "utilities/zrvnss/ssexit.h"

namespace {

int RunCommand(TSsArchive& archive, const TSsCommandLine& line)
{
    if (line.command == ESsCommand::SelectProject)
        return archive.SelectProject(line.arguments[0]);
    if (line.command == ESsCommand::History)
        return archive.History(line.arguments[0], std::cout);
    // Files are handled in order; the first failure ends the command.
    for (const std::string& file : line.arguments) {
        int rc = SS_EXIT_OK;
        switch (line.command) {
        case ESsCommand::Add:
            rc = archive.Add(file, line.comment);
            break;
        case ESsCommand::Get:
            rc = archive.Get(file, line.version);
            break;
        case ESsCommand::CheckOut:
            rc = archive.CheckOut(file);
            break;
        case ESsCommand::CheckIn:
            rc = archive.CheckIn(file, line.comment);
            break;
        case ESsCommand::Destroy:
            rc = archive.Destroy(file);
            break;
        default:
            break;
        }
        if (rc != SS_EXIT_OK)
            return rc;
    }
    return SS_EXIT_OK;
}

}  // namespace

int main(int argc, char** argv)
{
    TSsCommandLine line;
    if (int rc = line.Parse(argc, argv))
        return rc;
    // Asked before the archive is locked: a user thinking about a comment
    // must not hold up everyone else.
    if (int rc = line.ResolveComment(std::cin, std::cout))
        return rc;
    TSsArchive archive(line.user);
    if (int rc = archive.Open())
        return rc;
    return RunCommand(archive, line);
}
