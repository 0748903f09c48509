// The fleet intake capture tool: parses the generated files of a capture run
// with the capture parser into one capture symbol table and, at the end of
// the run, writes every captured class that carries a repository class id
// into the capture file (DX text) with the capture export, keeping a capture
// log beside it ("<capture file>.log").
//
// The tool is in object mode: the capture engine gives it both files of a
// changed class and, before each class, fills the quick-capture map that
// `GetObjectCaptureMap` answers and teaches its capture dictionary the
// class's modifiers. Each class keeps its own map (filed under the class id
// of the first file captured after the map was filled), so that the item ids
// and deletions of one class never reach another. Before a class is written
// the user is asked about the repository items no captured item used
// (`TCaptureUI`); Cancel (1024) stops the run and discards the capture file.
//
// A file whose parse aborted (3002) fails its `Capture` with that status: its
// class is not written, since what the parser did not reach would be cleared
// or deleted. Other parse problems only go to the log; when the log holds
// any entry the results are shown, and a user who declines them sets the
// count of captured files to 0, so that the engine imports nothing.
//
// Paths written into the capture file's heading and the log show their
// control characters escaped. One thread; one tool per run.
#pragma once

#include <map>
#include <memory>
#include <set>

#include "capture/capturetool.h"
#include "kernel/capturelog.h"
#include "kernel/outputfile.h"
#include "kernel/string.h"

class TCaptureDict;
class TCaptureParser;
class TCaptureSymbolTable;
class TFICaptureOptions;
class TFIExportEngine;
class TSystem;

class TFleetIntakeTool : public TAbsCaptureTool {
public:
    explicit TFleetIntakeTool(TSystem* system);
    // Closes the output (discarding it while a failure is held).
    ~TFleetIntakeTool() override;

    int AfterProcessing() override;
    int BeforeProcessing() override;
    int Capture(const char* path, int isHeader, TFileIdentInfo* identification) override;
    int CloseOutput() override;
    LONG32 GetNumCaptured() override { return filesCaptured; }
    // The project table of the capture dictionary.
    TAbsCaptureDict* GetObjectCaptureDict() override;
    // The map the engine fills for the class captured next.
    TQuickCaptureMap* GetObjectCaptureMap() override { return GetQuickCaptureMap(); }
    int IsObjectMode() override { return 1; }
    int OpenOutput(const char* path) override;

    TSystem* GetSystem() const { return system; }
    TCaptureLogfile& GetLogfile() { return logfile; }
    const char* GetOutputPath() const { return output.Path(); }

    // Made on first use and owned.
    TCaptureSymbolTable* GetCST();
    TCaptureDict* GetCaptureDict();
    TFICaptureOptions* GetCaptureOptions();
    TCaptureParser* GetCaptureParser();
    TFIExportEngine* GetExportEngine();
    TQuickCaptureMap* GetQuickCaptureMap();

    // The question about the unused entries of `map`: the text asked, or an
    // empty text when every entry was used.
    static String DeleteQuestion(const TQuickCaptureMap& map);

private:
    // 1 when the user wants the unused entries of `map` deleted; Cancel
    // records 1024 and answers 0.
    int ConfirmQuickCaptureDeletes(const TQuickCaptureMap& map);
    // Files the map the engine filled under `classId` and gives the symbol
    // table the map of that class (none without one).
    void SelectClassMap(ULONG32 classId);
    TQuickCaptureMap* ClassMap(ULONG32 classId) const;
    // Writes the classes of the symbol table; 0 after a cancel.
    int ExportClasses(int& captured);
    // "Logged: ..." with the counters of the phase, which then start over.
    void LogPhaseTotals(TCaptureLogfile::LOG_STATS& stats);
    void ShowResults(const TCaptureLogfile::LOG_STATS& analysis, const TCaptureLogfile::LOG_STATS& capture);

    void DestroyCST();
    void DestroyCaptureDict();
    void DestroyCaptureOptions();
    void DestroyCaptureParser();
    void DestroyExportEngine();
    void DestroyQuickCaptureMap();

    TSystem* system;
    LONG32 filesCaptured = 0;
    TOutputFile output{""};
    TCaptureLogfile logfile;
    std::unique_ptr<TCaptureSymbolTable> symbolTable;
    std::unique_ptr<TCaptureDict> captureDict;
    std::unique_ptr<TFICaptureOptions> captureOptions;
    std::unique_ptr<TCaptureParser> captureParser;
    std::unique_ptr<TFIExportEngine> exportEngine;
    std::unique_ptr<TQuickCaptureMap> quickCaptureMap;  // being filled by the engine
    std::map<ULONG32, std::unique_ptr<TQuickCaptureMap>> classMaps;
    std::set<ULONG32> abortedClasses;
};
