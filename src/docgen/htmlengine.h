// The web engine: the batch tool that generates the HTML class web for a
// selection of repository classes.
//
// `THTMLEngine` writes no page itself. It is a DX export engine that writes
// every selected class, named by its repository id, into one temporary DX
// file, and when the export is finished it hands that file to the toolbox's
// `GenHTML`, which reads it into the web update engine and removes it. Going
// through DX text lets one web generator serve the repository's classes and
// the DX files that other tools deliver.
//
// The temporary file is made in the temporary folder ($TMP, else $TMPDIR,
// else /tmp), created exclusively with mode 0600; without a usable temporary
// folder it lies next to the start page ("default.dx" for the default start
// page). It is removed on every path: after the web was written, after a
// failed or cancelled export, and by the destructor of an engine that never
// ran.
//
// `Run` answers 0 with the failure in the engine's status when the export
// fails, and when `GenHTML` fails with a status that nobody has shown yet
// (anything but 1024 "Operation canceled by user": the web generator shows
// its own failures and then passes 1024, which is no failure of the run).
//
// One engine serves one run: construct it, call `Run`, destroy it.
#pragma once

#include <sys/stat.h>

#include "kernel/string.h"
#include "model/dxwriter.h"

class THTMLOptions;
class TWebToolbox;

class THTMLEngine : public TExportEngine {
public:
    // Nothing is owned. Makes the temporary DX file.
    THTMLEngine(TWebToolbox* toolbox, TZorvaneDatabase* database, THTMLOptions* options);
    // Removes the DX file when it is still there.
    ~THTMLEngine() override;

    // The export, the web, then the DX file removed.
    int Run(TClassRefList* list) override;

    // The full path of the temporary DX file.
    const String& DxFile() const { return dxFile; }

    // An update of fewer classes than this has its chart tiles drawn by the
    // chart helper (docgen/charthelper.h); a larger one draws them itself,
    // with libgd loaded in its own process, on several threads.
    static constexpr int kHelperClasses = 64;

protected:
    // Opens the DX file and begins a message batch.
    int BeforeProcessing() override;
    // Closes the DX file, has the toolbox build the web from it, ends the
    // batch.
    int AfterProcessing() override;

private:
    // The temporary file's name and the export options that write into it.
    void SetupOptions();
    // Removes the file when it is still the one this engine made: once the
    // toolbox removed it, its name is free, and another process may have
    // made a file of its own under it.
    void RemoveDxFile();

    void EndBatch();

    TExportOptions exportOptions;
    TWebToolbox* toolbox;
    THTMLOptions* options;
    String dxFile;
    int dxFileMade = 0;  // the file may exist and is this engine's to remove
    // The file as it was handed to the toolbox (which removes it): device,
    // inode, size and change time, for the look before the removal.
    struct stat dxHanded {};
    int dxHandedOver = 0;
    int batchBegun = 0;
};
