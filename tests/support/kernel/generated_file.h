// Generated files made to look old, for the tests of what a later edit of
// one sets off.
//
// The stamp of a generated file's identification line counts seconds, and
// a file whose time is within two seconds of it counts as unchanged since
// its generation (kernel/fileident.h). A test that generates a file, edits
// it and expects the edit to be seen would otherwise depend on two seconds
// passing in between.
#pragma once

#include <string>

#include <gtest/gtest.h>

// What time a back-dated file keeps.
enum class TBackDatedTime {
    Stamp,    // the new stamp's: generated then and not changed since
    AsBefore  // the time the file had: generated then and written since,
              // yet newer than whatever the repository changed before
};

// Moves the stamp of the file's identification line `seconds` back and
// gives the file the time `time` says. Fails for a file without a stamp.
::testing::AssertionResult BackDateGeneratedFile(
    const std::string& path, int seconds, TBackDatedTime time = TBackDatedTime::Stamp);
