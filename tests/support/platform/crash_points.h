// Writers killed at chosen points, for the tests that a crash never leaves a
// torn file.
//
// The points are the file events of the atomic writer, counted in the order
// they happen: a temporary file closed when it is complete (close(2) of a
// file named as the writer names them), a file system made durable
// (syncfs(2)) and a temporary file renamed over its target (rename(2), or
// renameat2(2) where the target must still be missing). A program that
// links this file interposes those calls: unarmed they only pass through; in a child of
// `RunKilledAt` the child kills itself with SIGKILL just before its N-th
// event, so what it leaves is what any crash at that moment would leave.
//
//     const TCrashRun clean = RunKilledAt(0, work);   // counts the events
//     const TCrashRun run = RunKilledAt(clean.events / 2, work);
//     EXPECT_TRUE(run.killed);
//
// Snapshots of a folder's files compare what a killed run left with the old
// and the new bytes of each file.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

struct TCrashRun {
    bool killed = false;  // ended by SIGKILL at the point asked for
    bool ok = false;      // `work` returned true (when not killed)
    int events = 0;       // the events counted (when not killed)
    int fsyncs = 0;       // the fsync(2) calls made (when not killed)
    int syncfs = 0;       // the syncfs(2) calls made: one per batch (when not killed)
};

// Runs `work` in a child process (fork) killed just before its `killAt`-th
// event (0: never) and waits for it.
TCrashRun RunKilledAt(int killAt, const std::function<bool()>& work);

// `count` points from 1 to `events`, spread evenly, the first and the last
// among them.
std::vector<int> SpreadPoints(int events, int count);

// Every regular file below `root` by its relative path, with its bytes.
std::map<std::string, std::string> FileSnapshot(const std::string& root);

// Makes `root` (which stays, so that it may be the current directory) hold
// exactly the files of `files` (relative paths).
void RestoreSnapshot(const std::string& root, const std::map<std::string, std::string>& files);

// What a crash left (`after`) against the files before the run (`before`)
// and after a whole run (`clean`): every file of `after` must be the old or
// the new bytes of its path, a file of either set may be missing only where
// that set lacks it too, and files that are neither (the temporary files of
// the atomic writer, matched by `isTemporary`) are allowed only as such.
// The faults found, one line each; empty when there are none.
std::vector<std::string> TornFiles(const std::map<std::string, std::string>& before,
    const std::map<std::string, std::string>& clean, const std::map<std::string, std::string>& after,
    const std::function<bool(const std::string&)>& isTemporary);
