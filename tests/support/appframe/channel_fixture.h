// The set-up of the tests that start programs on the framework as real
// processes and talk to them over the channel: a scratch folder whose "run"
// and "config" folders become the programs' XDG_RUNTIME_DIR and
// XDG_CONFIG_HOME (the sockets and the settings are the test's own), and the
// programs' output read line by line up to the line a test waits for. Every
// hand-over goes through those lines or the sockets.
#pragma once

#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/channel.h"
#include "support/platform/program_run.h"
#include "support/platform/scratch.h"

class ProgramChannelTest : public ::testing::Test {
protected:
    // The longest wait for one line or one request: a bound for a hung
    // program, far beyond what a step takes on a busy machine.
    static constexpr int kLineLimitMs = 120000;

    explicit ProgramChannelTest(const char* prefix) : scratch(prefix) {}

    void SetUp() override
    {
        ASSERT_FALSE(scratch.Path().empty());
        ASSERT_EQ(::mkdir(scratch.At("run").c_str(), 0700), 0);
        ASSERT_EQ(::mkdir(scratch.At("config").c_str(), 0700), 0);
        runtime.Set(scratch.At("run"));
        config.Set(scratch.At("config"));
    }

    // The socket of program `id`.
    std::string Socket(int id) const { return platform::ChannelSocketPath(scratch.At("run/zorvane"), id); }

    // Reads lines until `last`; every line read is kept in `lines`.
    ::testing::AssertionResult ReadUntil(TProgramRun& run, const std::string& last)
    {
        return ReadUntilLine(
            run, [&last](const std::string& line) { return line == last; }, last);
    }
    // The same up to the first line that begins with `prefix`.
    ::testing::AssertionResult ReadUntilPrefix(TProgramRun& run, const std::string& prefix)
    {
        return ReadUntilLine(
            run, [&prefix](const std::string& line) { return line.rfind(prefix, 0) == 0; }, prefix + "...");
    }

    // Sends a command string to program 0 and reads `run`'s lines up to the
    // first that begins with `last`; the text after "result " of the result
    // line read, or why there is none.
    std::string SendAndRead(TProgramRun& run, const std::string& text, const std::string& last)
    {
        int answer = -1;
        platform::TChannelResult r =
            platform::ChannelRequest(Socket(0), platform::kChannelSend, text, kLineLimitMs, nullptr, &answer);
        if (r != platform::TChannelResult::Ok)
            return std::string("not sent: ") + platform::ChannelResultText(r);
        if (!ReadUntilPrefix(run, last))
            return "no answer";
        for (const std::string& line : lines)
            if (line.rfind("result ", 0) == 0)
                return line.substr(7);
        return "no result";
    }

    bool Saw(const std::string& line) const { return std::find(lines.begin(), lines.end(), line) != lines.end(); }

    TScratchDir scratch;
    TEnvOverride runtime{"XDG_RUNTIME_DIR"};
    TEnvOverride config{"XDG_CONFIG_HOME"};
    std::vector<std::string> lines;

private:
    template <class Match>
    ::testing::AssertionResult ReadUntilLine(TProgramRun& run, Match match, const std::string& wanted)
    {
        lines.clear();
        std::string line;
        while (run.ReadLine(line, kLineLimitMs)) {
            lines.push_back(line);
            if (match(line))
                return ::testing::AssertionSuccess();
        }
        std::string seen;
        for (const std::string& l : lines)
            seen += "\n  " + l.substr(0, 200);
        return ::testing::AssertionFailure() << "no line \"" << wanted << "\"; read:" << seen;
    }
};
