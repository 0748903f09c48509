// The interface of the capture tools: what the capture engine hands each
// generated file of a run to.
//
// The engine creates one tool per run, sets the five settings below, calls
// `OpenOutput` with the capture file's name and `BeforeProcessing`, then
// `Capture` once per file, then `AfterProcessing` and `CloseOutput`, and
// destroys it (through the `ESP` base). A tool in object mode captures whole
// classes: the engine gives it both files of a changed class and prepares its
// capture dictionary and quick-capture map for each class. A tool in file
// mode captures just the files it is given. Failures follow the ESP protocol.
#pragma once

#include "kernel/esp.h"
#include "kernel/nyp.h"
#include "kernel/types.h"

class TAbsCaptureDict;
class TFileIdentInfo;
class TQuickCaptureMap;

class TAbsCaptureTool : public virtual ESP {
public:
    TAbsCaptureTool() = default;
    ~TAbsCaptureTool() override = default;
    TAbsCaptureTool(const TAbsCaptureTool&) = delete;
    TAbsCaptureTool& operator=(const TAbsCaptureTool&) = delete;

    virtual int AfterProcessing() { return 1; }
    virtual int BeforeProcessing() { return 1; }
    // Captures one file; `identification` is the file's identification line
    // as the engine read it (may be null).
    virtual int Capture(const char* path, int isHeader, TFileIdentInfo* identification) = 0;
    virtual int CloseOutput() = 0;
    // The number of files captured since `OpenOutput`; a tool sets it to 0
    // when the user declines the results, so that nothing is imported.
    virtual LONG32 GetNumCaptured() = 0;
    virtual TAbsCaptureDict* GetObjectCaptureDict() { return nullptr; }
    virtual TQuickCaptureMap* GetObjectCaptureMap() { return nullptr; }
    virtual int IsObjectMode() = 0;
    virtual int OpenOutput(const char* path) = 0;

    // Set by the engine after construction.
    int UpdateTimestamps = 1;    // rewrite the time stamps of captured generated files
    NYP OverwriteMode = Prompt;  // for an existing capture file
    NYP DirectoryMode = Prompt;  // for a missing output directory
    int IndentSize = 4;          // the coding style's indentation
    int TabSize = 4;             // the coding style's tab stops
};
