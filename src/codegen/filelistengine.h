// The file list engine: writes a list file (".fl") of the files that belong
// to the classes of a list.
//
// `TFileListEngine` is a batch engine (`TAbsEngine`) run with
// `TFileListOptions`. For each class, in list order, it writes up to three
// lines: the class's DX file, its header and its source (as the options
// include them; a class without a header or source name has no line for it),
// each path as given, made full, or as the file name alone. With comments,
// the file begins with two lines naming the list file and the time it was
// generated, and every file line ends with "; " and the class's qualified
// name at the C++ options' line-comment column:
//
//     ; Zorvane File List File:  /work/all.fl
//     ; Generated 12/14/26 10:06 am
//     /work/src/TPoint.h                      ; geo::TPoint
//
// The list is written through `TOutputFile`: it replaces the old list only
// when the whole run succeeded. A run that fails or is cancelled, and a run
// with nothing to list, leave the old file as it was.
#pragma once

#include <memory>

#include "codegen/cppoptions.h"
#include "codegen/tooloptions.h"
#include "kernel/clock.h"
#include "kernel/outputfile.h"
#include "model/absengine.h"

class TFileListEngine : public TAbsEngine {
public:
    TFileListEngine(TZorvaneDatabase* database, TFileListOptions* options, TStatusDialog* statusDialog, short flags);
    // Discards a list that is still open: its run did not succeed.
    ~TFileListEngine() override;

    // The clock of the "; Generated" line (the C run-time clock by default).
    void SetClock(TTimeSource source) { clock = std::move(source); }

protected:
    int AfterProcessing() override;
    int BeforeProcessing() override;
    void InitStatusDialog() override;
    int ProcessClass() override;
    int Ready() override;

private:
    // Writes one file line.
    int GenName(TPathname& path);
    // Writes the header line (source 0) or the source line of the class.
    int GenSourceName(int source);
    int LoadCppOptions();
    void UnloadCppOptions();

    TFileListOptions* listOptions;
    TCppOptions* cppOptions = nullptr;
    TOutputFile outputFile{nullptr};
    std::unique_ptr<TStreamTabber> tabber;
    TTimeSource clock = SceCurrentTime;
};
