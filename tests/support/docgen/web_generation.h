// One generation of a class web for the tests of the page writers: web
// options for a web folder, a template generator on the system's catalogue
// (the suite's own web templates) and the page writer over both.
//
//     TSystemFixture sys;
//     TWebGeneration web(sys.System(), sys.At("web"), 1);
//     web.writer.SetUpWeb();
//
// And one whole run of the web toolbox over DX text, for the tests of runs:
//
//     int status = 0;
//     RunWebOverDx(sys.System(), sys.At("run.dx"), dx, sys.At("web"), 0, nullptr, &status);
#pragma once

#include <memory>
#include <string>

#include "codegen/newengine.h"
#include "docgen/htmloptions.h"
#include "docgen/webwriter.h"

class TStatusDialog;

// Writes `dx` to `file` and has the web toolbox build the web in
// `webDirectory` from it (`updateWeb` 1 updates, 0 replaces), with the
// progress dialog `progress` (may be null). The toolbox's result; its status
// goes to `status` when given, and its status, diagnostic and location as one
// text to `failure`.
// It returns once the old web that a replace run cleared is removed
// (`AwaitRemovalAside`).
int RunWebOverDx(TSystem& system, const std::string& file, const std::string& dx, const std::string& webDirectory,
    int updateWeb, TStatusDialog* progress = nullptr, int* status = nullptr, std::string* failure = nullptr);

// Waits until no process removes a cleared web's folders aside in
// `webDirectory`: the removal that a writer's end handed off holds a shared
// lock on the folder until it is done.
void AwaitRemovalAside(const std::string& webDirectory);

class TWebGeneration {
public:
    // `updateWeb` 1 updates the web, 0 replaces it.
    TWebGeneration(TSystem& system, const std::string& webDirectory, int updateWeb);

    // Set-up, the classes registered in turn (name and type), the class
    // list: a generation without class pages. False at the first failure.
    bool Run(std::initializer_list<std::pair<const char*, int>> classes);

    THTMLOptions options;
    TNewEngine engine;
    TWebPageWriter writer;
};
