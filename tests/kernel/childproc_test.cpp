// Child processes (spawned by argument vector, never through a shell), the
// program search, and the key, message and sleep helpers.
#include "kernel/childproc.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/platform/scratch.h"

namespace fs = std::filesystem;

namespace {

// A scratch folder with small shell-script programs. A program writes each
// argument it receives on a line of its own to the file named by $ARGS_OUT.
class ChildProcTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(dir.empty()); }

    // Writes an executable script at dir/relative and returns its path.
    std::string Program(const std::string& relative, const std::string& body, bool executable = true)
    {
        // The relative name may contain folders of its own; they are created first.
        fs::path p = fs::path(dir) / relative;
        fs::create_directories(p.parent_path());
        // The unnamed stream closes at the end of this statement. That matters because Linux
        // refuses to execute a file that is still open for writing.
        std::ofstream(p) << "#!/bin/sh\n" << body << "\n";
        ::chmod(p.c_str(), executable ? 0755 : 0644);
        return p.string();
    }
    std::string EchoArgs(const std::string& relative)
    {
        // "$@" in quotes keeps blanks and empty arguments whole, and printf with %s prints
        // backslashes as they are, which echo may not.
        return Program(relative, "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$ARGS_OUT\"");
    }
    // Gives one entry per line, so an argument holding a line feed would look like two. If the
    // program never ran, the file is missing and the list is empty.
    std::vector<std::string> ArgsReceived() const
    {
        std::vector<std::string> args;
        std::ifstream in(argsOut);
        for (std::string line; std::getline(in, line);)
            args.push_back(line);
        return args;
    }

    TScratchDir scratch{"zrvn-childproc"};
    const std::string& dir = scratch.Path();
    const std::string argsOut = scratch.At("args.out");
    // The programs inherit this variable from the test process, which is how they know where to
    // write.
    TEnvOverride argsOutVar{"ARGS_OUT", argsOut};
    // Left alone until a test calls Set; the search test does so to get a PATH of its own.
    TEnvOverride path{"PATH"};
};

TEST_F(ChildProcTest, NewObjectDefaultsAndTrimmedCommandLine)
{
    TChildProc proc;
    EXPECT_STREQ(proc.CommandLine(), "");
    EXPECT_EQ(proc.Show(), 1);
    EXPECT_EQ(proc.ExitCode(), -1);
    EXPECT_EQ(proc.InputIdleTimeout(), 0xFFFFFFFFu);
    // Blanks, tabs and line feeds go at both ends, while the two blanks between the words stay.
    proc.CommandLine("  \t tool  arg \n");
    EXPECT_STREQ(proc.CommandLine(), "tool  arg");
}

TEST_F(ChildProcTest, ExecWaitReturnsTheExitCode)
{
    std::string tool = Program("exit7", "exit 7");
    TChildProc proc;
    proc.CommandLine(tool.c_str());
    // 1 says that the program was started and waited for, not that it succeeded: its own result,
    // here 7, is in ExitCode.
    EXPECT_EQ(proc.ExecWait(nullptr), 1);
    EXPECT_EQ(proc.Error(), 0);
    EXPECT_EQ(proc.ExitCode(), 7);

    std::string ok = Program("ok", "exit 0");
    proc.CommandLine(ok.c_str());
    EXPECT_EQ(proc.ExecWait(nullptr), 1);
    EXPECT_EQ(proc.ExitCode(), 0);

    std::string killed = Program("killed", "kill -9 $$");
    proc.CommandLine(killed.c_str());
    EXPECT_EQ(proc.ExecWait(nullptr), 1);
    // A program ended by a signal reports 128 plus the signal's number, as shells do: 137 for
    // signal 9.
    EXPECT_EQ(proc.ExitCode(), 128 + 9);
}

TEST_F(ChildProcTest, ArgumentsArriveVerbatimAndNoShellSeesThem)
{
    std::string tool = EchoArgs("echoargs");
    // A file that would appear if any of the command words below were carried out by a shell.
    std::string marker = dir + "/x";
    struct Case {
        std::string word;      // as written in the command line
        std::string received;  // as the program must receive it
    };
    // Quotes of either kind group a word and are removed; nothing is expanded. "a|b&&c>" has no
    // blanks and so stays a single word, and "" arrives as an empty argument.
    const std::vector<Case> cases = {
        {"\"a; touch " + marker + "\"", "a; touch " + marker},
        {"'$(touch " + marker + ")'", "$(touch " + marker + ")"},
        {"\"`touch " + marker + "`\"", "`touch " + marker + "`"},
        {"a|b&&c>" + marker, "a|b&&c>" + marker},
        {"C:\\dir\\x", "C:\\dir\\x"},  // backslashes are ordinary characters
        {"$HOME", "$HOME"},
        {"*", "*"},
        {"\"\"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        // Removes the output of the previous case, so that a program that did not run cannot pass
        // on old lines.
        fs::remove(argsOut);
        TChildProc proc;
        // The extra word shows where the tested one ends: an empty argument that got lost, or a
        // quote that ran on, would change the list.
        proc.CommandLine((tool + " " + c.word + " last").c_str());
        ASSERT_EQ(proc.ExecWait(nullptr), 1) << proc.DiagMsg();
        EXPECT_EQ(ArgsReceived(), (std::vector<std::string>{c.received, "last"}));
        EXPECT_FALSE(fs::exists(marker));
    }
}

TEST_F(ChildProcTest, UnquotedPathWithBlanksIsFoundWordByWord)
{
    std::string tool = EchoArgs("Program Files/Tool/tool");
    TChildProc proc;
    proc.CommandLine((dir + "/Program Files/Tool/tool arg").c_str());
    ASSERT_EQ(proc.ExecWait(nullptr), 1) << proc.DiagMsg();
    // "Program" alone does not exist, so the next word is joined to it and "Program
    // Files/Tool/tool" is found. The command line is then rewritten with the path in quotes, which
    // makes the split plain.
    EXPECT_EQ(std::string(proc.CommandLine()), "\"" + tool + "\" arg");
    EXPECT_EQ(ArgsReceived(), std::vector<std::string>{"arg"});
}

TEST_F(ChildProcTest, CommandLineInDoubleQuotesIsNeverExtended)
{
    EchoArgs("Program Files/Tool/tool");
    // The quotes close after "Program". Joining the next word would find the tool created above,
    // but a quoted program name is taken as final, so the start fails.
    std::string line = "\"" + dir + "/Program\" Files/Tool/tool arg";
    TChildProc proc;
    proc.CommandLine(line.c_str());
    EXPECT_EQ(proc.ExecWait(nullptr), 0);
    EXPECT_EQ(proc.Status(), ESP_CANT_EXECUTE_CHILD);
    // The diagnostic repeats the command line as it was given, quotes included.
    EXPECT_EQ(std::string(proc.DiagMsg()), "can not find target application: " + line);
    EXPECT_EQ(proc.ExitCode(), -1);

    // Quoted whole, the same path is found.
    proc.ClearError();
    proc.CommandLine(("\"" + dir + "/Program Files/Tool/tool\" arg").c_str());
    EXPECT_EQ(proc.ExecWait(nullptr), 1) << proc.DiagMsg();
    EXPECT_EQ(ArgsReceived(), std::vector<std::string>{"arg"});
}

TEST_F(ChildProcTest, FailuresAreCantExecuteChildWithTheirDiagnostic)
{
    std::string garbage = dir + "/garbage";
    // Split in two literals because the E of "ELF" would otherwise be read as another digit of the
    // hexadecimal escape.
    std::ofstream(garbage) << "\x7f"
                              "ELF not really\n";
    ::chmod(garbage.c_str(), 0755);
    const struct {
        std::string line;
        std::string diagnostic;
    } cases[] = {
        {"", "can not find target application: "},
        {"   ", "can not find target application: "},
        {dir + "/missing arg", "can not find target application: " + dir + "/missing arg"},
        {"tool \"unterminated", "can not parse command line: tool \"unterminated"},
        // Found and executable, but not a program the system can start.
        {garbage, ": " + garbage},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        TChildProc proc;
        proc.CommandLine(c.line.c_str());
        // Exec does not wait for the program, yet a failed start is known by the time it returns,
        // even for a file that is found and then refused by the system.
        EXPECT_EQ(proc.Exec(), 0);
        EXPECT_EQ(proc.Status(), ESP_CANT_EXECUTE_CHILD);
        EXPECT_EQ(std::string(proc.DiagMsg()), c.diagnostic);
    }
}

TEST_F(ChildProcTest, ProgramsAreFoundOnPathSkippingNonPrograms)
{
    std::string first = dir + "/first";
    std::string second = dir + "/second";
    fs::create_directories(first + "/tool");  // a directory of that name
    Program("first/data", "exit 0", false);   // not executable
    std::string tool = EchoArgs("second/tool");
    Program("second/data", "exit 0");
    // Both names exist in the first folder but cannot be run there, so the search has to go on to
    // the second.
    path.Set(first + ":" + second);

    String name("tool");
    // On success the String is overwritten with the full path found, so the same object is both
    // question and answer.
    EXPECT_EQ(TChildProc::ZrvnFindFile(name), 1);
    EXPECT_STREQ(name, tool.c_str());
    // A plain literal serves when just the answer is wanted; the path found is then lost.
    EXPECT_EQ(TChildProc::ZrvnFindFile("data"), 1);
    String data("data");
    TChildProc::ZrvnFindFile(data);
    EXPECT_STREQ(data, (second + "/data").c_str());

    // A Windows-style name with .exe finds the program without extension.
    String exe("tool.exe");
    EXPECT_EQ(TChildProc::ZrvnFindFile(exe), 1);
    EXPECT_STREQ(exe, tool.c_str());

    // Not found: the name is unchanged.
    String missing("no-such-program-here");
    EXPECT_EQ(TChildProc::ZrvnFindFile(missing), 0);
    EXPECT_STREQ(missing, "no-such-program-here");
    EXPECT_EQ(TChildProc::ZrvnFindFile(String("")), 0);

    // A path is not searched on PATH; a relative one counts from the current directory.
    EXPECT_EQ(TChildProc::ZrvnFindFile((second + "/tool").c_str()), 1);
    // A name with a slash is taken as a path. It fails here because the test does not run in the
    // scratch folder, and succeeds below once it does.
    EXPECT_EQ(TChildProc::ZrvnFindFile("second/tool"), 0);
    String relative("second/tool");
    {
        TCwdOverride here(dir);
        ASSERT_TRUE(here.Changed());
        EXPECT_EQ(TChildProc::ZrvnFindFile(relative), 1);
    }
    // Checked after the old folder is back: a relative result would by now point somewhere else.
    EXPECT_EQ(fs::path(static_cast<const char*>(relative)).is_absolute(), true);

    TChildProc proc;
    proc.CommandLine("tool one two");
    ASSERT_EQ(proc.ExecWait(nullptr), 1) << proc.DiagMsg();
    // The program word is replaced by its full path and gets no quotes, unlike the path with
    // blanks in the earlier test.
    EXPECT_EQ(std::string(proc.CommandLine()), tool + " one two");
    EXPECT_EQ(ArgsReceived(), (std::vector<std::string>{"one", "two"}));
}

// An argument vector reaches the program word for word (blanks, quotes and
// "%" stay), in the working folder given, and the caller's own folder stays.
TEST_F(ChildProcTest, ArgumentVectorRunsInTheFolderGiven)
{
    // Prints its working folder first, then its arguments, so one file shows both.
    const std::string tool = Program(
        "dir with blank/tool", "pwd > \"$ARGS_OUT\"; for a in \"$@\"; do printf '%s\\n' \"$a\"; done >> \"$ARGS_OUT\"");
    const std::string work = dir + "/work folder";
    fs::create_directories(work);
    const std::string before = fs::current_path().string();
    TArgv words;
    // The first word is the program; its blanks need no quoting because the words are never put
    // through a command-line split.
    for (const char* word : {tool.c_str(), "a b", "\"quoted\"", "%d", ""})
        words.Add(word);
    TChildProc proc;
    ASSERT_EQ(proc.ExecWait(words, 0, work.c_str(), nullptr), 1) << proc.DiagMsg();
    EXPECT_EQ(ArgsReceived(), (std::vector<std::string>{work, "a b", "\"quoted\"", "%d", ""}));
    // The folder is changed for the program alone and not for the calling process.
    EXPECT_EQ(fs::current_path().string(), before);
}

// Split into words, an unquoted program path with blanks is joined again
// only when asked to.
TEST_F(ChildProcTest, ArgumentVectorJoinsProgramWordsWhenAsked)
{
    EchoArgs("dir with blank/tool");
    const std::string first = dir + "/dir";
    // The flag is also the expected result: joined, "dir", "with" and "blank/tool" name the tool
    // and 1 is returned; taken singly, "dir" names nothing and 0 is returned.
    for (int join : {1, 0}) {
        TArgv words;
        for (const char* word : {first.c_str(), "with", "blank/tool", "arg"})
            words.Add(word);
        TChildProc proc;
        EXPECT_EQ(proc.ExecWait(words, join, nullptr, nullptr), join) << proc.DiagMsg();
        if (join)
            EXPECT_EQ(ArgsReceived(), std::vector<std::string>{"arg"});
        else
            EXPECT_EQ(proc.Status(), ESP_CANT_EXECUTE_CHILD);
    }
}

TEST_F(ChildProcTest, OpenDescriptorsAreNotInherited)
{
    std::string listing = dir + "/fds.out";
    // $$ is the script's own process, so the list shows what the script was given and not the
    // files that ls opens.
    std::string tool = Program("fds", "ls /proc/$$/fd > \"" + listing + "\"");
    // Opened without the close flag, so an ordinary exec would pass it on; its absence must be the
    // work of the start itself.
    int fd = ::open((dir + "/held").c_str(), O_CREAT | O_WRONLY, 0600);  // no close-on-exec
    ASSERT_GE(fd, 3);
    TChildProc proc;
    proc.CommandLine(tool.c_str());
    EXPECT_EQ(proc.ExecWait(nullptr), 1);
    ::close(fd);
    std::ifstream in(listing);
    std::vector<std::string> fds;
    for (std::string line; std::getline(in, line);)
        fds.push_back(line);
    // An empty list would satisfy the next check without proving anything.
    EXPECT_FALSE(fds.empty());
    EXPECT_EQ(std::count(fds.begin(), fds.end(), std::to_string(fd)), 0);
}

TEST_F(ChildProcTest, ExecReturnsWithoutWaiting)
{
    // The program cannot end before the test opens its gate: an Exec that
    // waited for it would never return.
    std::string gate = dir + "/gate";
    std::string done = dir + "/done";
    ASSERT_EQ(::mkfifo(gate.c_str(), 0600), 0);
    // On Linux, opening a fifo for reading and writing does not wait for a partner. The close flag
    // keeps this end out of the program.
    const int gateFd = ::open(gate.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(gateFd, 0);
    // Once through the gate, it says so on `finished`.
    std::string finished = dir + "/finished";
    ASSERT_EQ(::mkfifo(finished.c_str(), 0600), 0);
    std::string tool =
        Program("slow", "read line < \"" + gate + "\"; : > \"" + done + "\"; echo through > \"" + finished + "\"");
    TChildProc proc;
    proc.CommandLine(tool.c_str());
    EXPECT_EQ(proc.Exec(), 1);
    // Certain and not a matter of timing: the script creates this file after it has read from the
    // gate, and nothing has been written there yet.
    EXPECT_FALSE(fs::exists(done));
    EXPECT_EQ(proc.ExitCode(), -1);
    ASSERT_EQ(::write(gateFd, "go\n", 3), 3);
    // The open waits until the script opens its end, which it does after creating the done file.
    // The last check therefore needs no delay.
    std::ifstream through(finished);
    std::string said;
    EXPECT_TRUE(std::getline(through, said));
    EXPECT_EQ(said, "through");
    ::close(gateFd);
    EXPECT_TRUE(fs::exists(done));
}

TEST_F(ChildProcTest, SpawnByVectorPassesArgumentsEnvironmentAndDescriptorsAsGiven)
{
    // Words with quotes and blanks arrive as given: there is no command line.
    std::string tool =
        Program("vector", "for a in \"$@\"; do printf '%s\\n' \"$a\"; done\n"
                          "printf '%s\\n' \"$ONLY\" \"$ARGS_OUT\"\nread line; echo \"in:$line\" >&2\nexit 3");
    // The list ends with a null. Its first entry is the name the program sees for itself; the file
    // to run is passed separately.
    const std::vector<const char*> argv = {"vector", "\"quoted words\"", "it's", "$HOME", "", nullptr};
    // Replaces the inherited environment: ARGS_OUT is set in the test process, but the script
    // prints it as an empty line.
    const std::vector<const char*> envp = {"ONLY=this", nullptr};
    std::FILE* input = std::tmpfile();
    std::FILE* output = std::tmpfile();
    std::FILE* errors = std::tmpfile();
    ASSERT_TRUE(input && output && errors);
    std::fputs("typed\n", input);
    // The program gets the bare descriptor, so the text must leave the stream's buffer first, and
    // the shared file position must go back to the start.
    std::fflush(input);
    std::rewind(input);
    TSpawnStdio stdio;
    stdio.input = fileno(input);
    stdio.output = fileno(output);
    stdio.error = fileno(errors);
    pid_t pid = 0;
    ASSERT_EQ(SceSpawnProcess(tool.c_str(), argv.data(), envp.data(), stdio, pid), 0);
    EXPECT_EQ(SceWaitProcess(pid), 3);
    // Reads a temporary file from its beginning and closes it, so it may be called once for each
    // file.
    auto text = [](std::FILE* file) {
        std::rewind(file);
        std::string all;
        for (int c; (c = std::fgetc(file)) != EOF;)
            all += static_cast<char>(c);
        std::fclose(file);
        return all;
    };
    // Four arguments, the last one empty, then ONLY and the empty ARGS_OUT, each on its own line.
    EXPECT_EQ(text(output), "\"quoted words\"\nit's\n$HOME\n\nthis\n\n");
    EXPECT_EQ(text(errors), "in:typed\n");
    std::fclose(input);

    // A program that is no program is an error number; a signal is 128 + it.
    EXPECT_NE(SceSpawnProcess((dir + "/none").c_str(), argv.data(), nullptr, TSpawnStdio(), pid), 0);
    std::string killed = Program("killself", "kill -9 $$");
    const std::vector<const char*> bare = {"killself", nullptr};
    ASSERT_EQ(SceSpawnProcess(killed.c_str(), bare.data(), nullptr, TSpawnStdio(), pid), 0);
    EXPECT_EQ(SceWaitProcess(pid), 128 + 9);
}

// Records each Enable call in order. The state is atomic because the watcher thread reads it while
// ExecWait runs; the history is read by the test's own thread.
class TChildWindow : public TWindowTarget {
public:
    LRESULT SendMessage(UINT, WPARAM, LPARAM) override { return 0; }
    int PostMessage(UINT, WPARAM, LPARAM) override { return 0; }
    void Enable(int on) override
    {
        enabled = on;
        history.push_back(on);
    }
    int IsEnabled() const override { return enabled; }
    std::atomic<int> enabled{1};
    std::vector<int> history;
};

TEST_F(ChildProcTest, ExecWaitDisablesTheOwnersDirectChildrenMeanwhile)
{
    TChildWindow owner, child, disabledChild, grandchild;
    // Set directly and not through Enable, so the history starts empty.
    disabledChild.enabled = 0;
    HWND hOwner = platform::RegisterWindow(&owner);
    HWND hChild = platform::RegisterWindow(&child, hOwner);
    HWND hDisabled = platform::RegisterWindow(&disabledChild, hOwner);
    // A child of a child, to show that the disabling stops one level below the owner.
    HWND hGrand = platform::RegisterWindow(&grandchild, hChild);

    // The program says it runs, then waits for a watcher that looks at the
    // windows meanwhile and lets it end.
    std::string ready = dir + "/ready";
    std::string gate = dir + "/gate";
    ASSERT_EQ(::mkfifo(ready.c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo(gate.c_str(), 0600), 0);
    std::string tool = Program("ok", "echo ready > \"" + ready + "\"; read line < \"" + gate + "\"; exit 3");
    TChildProc proc;
    proc.CommandLine(tool.c_str());
    // -1 is neither state, so it would show that the watcher never took its sample.
    std::atomic<int> childWhileRunning{-1}, ownerWhileRunning{-1};
    // Needs a thread of its own because ExecWait blocks until the program ends. Reading ready
    // waits for the script; writing to gate releases it after both states have been noted.
    std::thread watcher([&] {
        std::string line;
        std::ifstream(ready) >> line;
        childWhileRunning = child.enabled.load();
        ownerWhileRunning = owner.enabled.load();
        std::ofstream(gate) << "go\n";
    });
    EXPECT_EQ(proc.ExecWait(hOwner), 1);
    // Joined before the samples are read, so both are certain to be there.
    watcher.join();
    EXPECT_EQ(childWhileRunning, 0);
    EXPECT_EQ(ownerWhileRunning, 1);
    EXPECT_EQ(proc.ExitCode(), 3);
    EXPECT_EQ(child.history, (std::vector<int>{0, 1}));
    EXPECT_EQ(disabledChild.history, (std::vector<int>{0, 1}));  // enabled afterwards too
    EXPECT_EQ(disabledChild.enabled, 1);
    EXPECT_TRUE(grandchild.history.empty());
    EXPECT_TRUE(owner.history.empty());

    // A failed start still enables the children again.
    child.history.clear();
    proc.CommandLine((dir + "/missing").c_str());
    EXPECT_EQ(proc.ExecWait(hOwner), 0);
    // The children are disabled before the start is tried, so the failing path has to enable them
    // as well.
    EXPECT_EQ(child.history, (std::vector<int>{0, 1}));

    // A null owner touches nothing.
    child.history.clear();
    proc.ClearError();
    const std::string quick = Program("quick", "exit 3");
    proc.CommandLine(quick.c_str());
    EXPECT_EQ(proc.ExecWait(nullptr), 1);
    EXPECT_TRUE(child.history.empty());

    // The handles refer to windows that are local to this test, so they are withdrawn before those
    // go out of scope.
    for (HWND h : {hOwner, hChild, hDisabled, hGrand})
        platform::UnregisterWindow(h);
}

// Installs a keyboard that counts how often it is asked.
class FakeKeyboard {
public:
    FakeKeyboard()
    {
        // The hook holds a pointer to this object, so the object must stay where it is until the
        // destructor has put the old hook back.
        previous = platform::SetKeyStateHook([this](int key) {
            ++asked;
            return (key == platform::VK_CONTROL && ctrlDown) || (key == platform::VK_SHIFT && shiftDown);
        });
    }
    ~FakeKeyboard()
    {
        // The hold modes outlive this object, so both go back to Prompt; a forced Yes or No would
        // otherwise answer for the tests that follow.
        platform::SetKeyStateHook(previous);
        CheckCtrlHold(Prompt);
        CheckShiftHold(Prompt);
    }
    int asked = 0;
    bool ctrlDown = false;
    bool shiftDown = false;

private:
    platform::TKeyStateHook previous;
};

TEST(KeyModes, HeadlessNoKeyIsDown)
{
    EXPECT_EQ(CheckCtrlKey(), 0);
    EXPECT_EQ(CheckShiftKey(), 0);
}

TEST(KeyModes, ForcedModesAnswerWithoutTheKeyboard)
{
    FakeKeyboard keyboard;
    keyboard.ctrlDown = keyboard.shiftDown = true;
    EXPECT_EQ(CheckCtrlKey(), 1);
    EXPECT_EQ(CheckShiftKey(), 1);
    EXPECT_EQ(keyboard.asked, 2);

    // The modes are set against the keys: Ctrl is down but answers 0, Shift is released next and
    // still answers 1. The count stays at 2 because neither is looked up.
    CheckCtrlHold(No);
    CheckShiftHold(Yes);
    keyboard.shiftDown = false;
    EXPECT_EQ(CheckCtrlKey(), 0);
    EXPECT_EQ(CheckShiftKey(), 1);
    EXPECT_EQ(keyboard.asked, 2);

    // Prompt with the Shift mode No: 0, the answer becomes No, no key is asked.
    CheckShiftHold(No);
    NYP answer = Prompt;
    EXPECT_EQ(CheckShiftKey(answer), 0);
    EXPECT_EQ(answer, No);
    EXPECT_EQ(keyboard.asked, 2);
}

TEST(KeyModes, CallerHeldAnswerSamplesTheKeyOnce)
{
    FakeKeyboard keyboard;
    keyboard.ctrlDown = true;
    NYP answer = Prompt;
    // The caller's variable is Prompt, so the key is asked once and the result stored in it. From
    // then on the variable answers, even after the key is released.
    EXPECT_EQ(CheckCtrlKey(answer), 1);
    EXPECT_EQ(answer, Yes);
    keyboard.ctrlDown = false;
    EXPECT_EQ(CheckCtrlKey(answer), 1);  // remembered
    EXPECT_EQ(keyboard.asked, 1);

    NYP forcedNo = No;
    CheckCtrlHold(Yes);
    EXPECT_EQ(CheckCtrlKey(forcedNo), 0);  // the caller's answer wins over the mode
    EXPECT_EQ(keyboard.asked, 1);
}

TEST(MessagePump, PeekMessageLoopHandsTheWindowToTheUserInterface)
{
    PeekMessageLoop(nullptr);  // headless: nothing happens
    std::vector<HWND> pumped;
    auto previous = platform::SetMessagePumpHook([&pumped](HWND w) { pumped.push_back(w); });
    // An invented handle that is compared and never followed.
    HWND some = reinterpret_cast<HWND>(5);
    PeekMessageLoop(some);
    PeekMessageLoop();
    // The hook refers to the local list, so it is removed before the list can go away.
    platform::SetMessagePumpHook(previous);
    // Two entries for three calls: the first came before the hook was installed. A call without an
    // argument passes a null window.
    EXPECT_EQ(pumped, (std::vector<HWND>{some, nullptr}));
}

TEST(Sleep, PausesWholeSecondsAndNeverForANegativeCount)
{
    // No count below one pauses: a negative one would be a pause without end
    // (the test would not end).
    SceSleep(0);
    SceSleep(-5);
    // Taken after the calls that must not pause, so that their time cannot count towards the
    // second. This clock is not moved by changes of the system time.
    const auto start = std::chrono::steady_clock::now();
    SceSleep(1);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
}

}  // namespace
