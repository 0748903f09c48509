// The outside programs of the documentation tool, recorded for tests: a help
// compiler and a word processor written as shell scripts into a test's
// scratch folder, and a help viewer installed on a system.
//
// `TRecordingCompiler` writes down the folder it runs in and its arguments,
// keeps copies of the help project it is given and of the RTF document beside
// it, and leaves a help file and a log beside the project as a compiler does.
// The documentation tool waits for the compiler, so its records are complete
// when the run returns.
//
// `TRecordingWordProcessor` is started without being waited for: it hands its
// arguments over through a named pipe, which `NextArgs` reads (blocking until
// the program has written them). Held, it then waits on a second pipe until
// `Release`, so a caller that returns while it is still held has not waited
// for it. Written under another name ("xdg-open") into a folder put first on
// PATH, it records the browser hand-off the same way.
//
// `TRecordingViewer` gives the system a help engine with an owner window and
// records every help command instead of opening a browser; its destructor
// restores the system's engine and the previous viewer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kernel/help.h"
#include "platform/window.h"

class TSystem;

class TRecordingCompiler {
public:
    // Writes the program into `folder` (which exists).
    explicit TRecordingCompiler(const std::string& folder);

    const std::string& Program() const { return program; }
    // The number of times it ran.
    int Runs() const;
    // The folder it last ran in, and its arguments.
    std::string WorkDir() const;
    std::vector<std::string> Args() const;
    // The help project and document it was last given.
    std::string Project() const;
    std::string Document() const;

private:
    std::vector<std::string> Lines() const;
    std::string record;
    std::string program;
};

class TRecordingWordProcessor {
public:
    // Writes the program `name` and its pipes into `folder` (which exists).
    TRecordingWordProcessor(const std::string& folder, bool held, const std::string& name = "word processor");
    // Lets a program that is still blocked on a pipe go.
    ~TRecordingWordProcessor();

    const std::string& Program() const { return program; }
    // The arguments of the started program, one per line.
    std::vector<std::string> NextArgs();
    // Ends a held program: blocks until it has reached its gate, which it
    // does right after handing its arguments over.
    void Release();

private:
    std::string output;
    std::string gate;
    std::string program;
    bool held;
    bool released = false;
};

class TRecordingViewer {
public:
    struct Call {
        std::string file;
        unsigned command;
    };

    explicit TRecordingViewer(TSystem& system);
    ~TRecordingViewer();
    TRecordingViewer(const TRecordingViewer&) = delete;
    TRecordingViewer& operator=(const TRecordingViewer&) = delete;

    const std::vector<Call>& Calls() const { return calls; }

private:
    class TOwner : public TWindowTarget {
    public:
        LRESULT SendMessage(UINT, WPARAM, LPARAM) override { return 0; }
        int PostMessage(UINT, WPARAM, LPARAM) override { return 1; }
        void Enable(int) override {}
        int IsEnabled() const override { return 1; }
    };

    TSystem& system;
    TOwner owner;
    HWND window;
    TWinHelp engine;
    TWinHelp* previousEngine;
    TWinHelp::TViewer previousViewer;
    std::vector<Call> calls;
};
