// The editor engine: opens the generated header and source files of a class
// list in the programmer's editor.
//
// `TEditorEngine` is a batch engine (`TAbsEngine`) run with `TEditorOptions`.
// For each class it names the class's source and header files by the C++
// file-naming rules (`TCppOptions::GetFileName`, with the C++ options of the
// project profile, else the user profile), checks that each exists and is
// not older than the class (asking 1902 and 1903 as warnings), and collects
// the full paths: source before header, each path once. After the last class
// it hands the list to the editor bridge (`TEditorSubSystem`): in one call
// when the bridge takes that many files, else one call per file. More files
// than `MaxFilesNoWarning` are asked about first (1901); no file at all is
// shown as information (1900).
//
// Classes that are locked exclusively are refused; classes locked for
// editing by another user are treated after a warning.
#pragma once

#include "codegen/cppoptions.h"
#include "codegen/tooloptions.h"
#include "kernel/vectors.h"
#include "model/absengine.h"

class TEditorEngine : public TAbsEngine {
public:
    TEditorEngine(TZorvaneDatabase* database, TEditorOptions* options, TStatusDialog* statusDialog, short flags);
    ~TEditorEngine() override;

    // The files collected so far, in order.
    const TArgv& GetFileList() const { return fileList; }

protected:
    int AfterProcessing() override;
    int BeforeProcessing() override;
    void InitStatusDialog() override;
    int ProcessClass() override;
    int Ready() override;

private:
    // Names, checks and collects the class's file of one kind.
    int ProcessFile(GENFILETYPE kind);
    // Opens the collected files through the loaded editor bridge.
    int OpenFiles(TEditorSubSystem& editor);

    TEditorOptions* editorOptions;
    TArgv fileList{20, 20};
    TCppOptions cppOptions;
};
