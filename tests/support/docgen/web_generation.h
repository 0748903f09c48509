// One generation of a class web for the tests of the page writers: web
// options for a web folder, a template generator on the system's catalogue
// (the suite's own web templates) and the page writer over both.
//
//     TSystemFixture sys;
//     TWebGeneration web(sys.System(), sys.At("web"), 1);
//     web.writer.SetUpWeb();
#pragma once

#include <memory>
#include <string>

#include "codegen/newengine.h"
#include "docgen/htmloptions.h"
#include "docgen/webwriter.h"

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
