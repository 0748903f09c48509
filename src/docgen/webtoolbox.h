// The two services that the class web asks of its toolbox: building the web
// of a DX file, and opening a URL in the browser.
//
// `TWebToolbox` is the interface. The web engine (docgen/htmlengine.h) hands
// its exported DX file to `GenHTML`; the web update engine
// (docgen/htmlupdateengine.h) opens the finished web with `GotoURL`. The
// application framework's standard toolbox implements the interface by
// delegating to `TDocgenWebToolbox`, the headless implementation here, which
// tools without a user interface (the benchmark, tests) use directly.
//
// Both operations answer non-zero on success. A failure is recorded in the
// toolbox's status (`ESP`), from where a caller takes it over. A web failure
// that the web generator has shown to the user already travels as status
// 1024 "Operation canceled by user" and counts as success here, so that
// nobody shows it twice; without a message dialog every failure of the web
// keeps its own status and fails `GenHTML`.
#pragma once

#include "kernel/esp.h"
#include "kernel/string.h"

class THTMLOptions;
class TStatusDialog;
class TSystem;

class TWebToolbox : public virtual ESP {
public:
    ~TWebToolbox() override = default;

    // Reads the DX file `dxFile` into the web update engine, which writes the
    // web the options describe. The progress dialog (may be null) stays the
    // caller's unless `deleteStatus` is set; with `removeFile` the DX file is
    // removed afterwards, whatever the outcome.
    virtual int GenHTML(
        String dxFile, THTMLOptions* options, int removeFile, TStatusDialog* dialog, int deleteStatus) = 0;
    // Opens `url` in the user's browser; `showCmd` -1 is the normal window
    // state (the browser chooses its window on this platform).
    virtual int GotoURL(const char* url, int showCmd) = 0;
};

class TDocgenWebToolbox : public TWebToolbox {
public:
    // `system` is not owned. `outer` (null: this object) is the toolbox that
    // the web update engine calls back, so that a toolbox delegating here
    // keeps its own `GotoURL`.
    explicit TDocgenWebToolbox(TSystem* system, TWebToolbox* outer = nullptr);

    // A `TReader` on the file, a `THTMLUpdateEngine` and a `TImportEngine`
    // between them. An import that fails with anything but 1024 fails with
    // the importer's status.
    int GenHTML(String dxFile, THTMLOptions* options, int removeFile, TStatusDialog* dialog, int deleteStatus) override;
    // `xdg-open` with the URL as one argument (`SceOpenUrl`); 0 with status
    // ESP_CANT_EXECUTE_CHILD when it could not be started.
    int GotoURL(const char* url, int showCmd) override;

private:
    TSystem* system;
    TWebToolbox* outer;
};
