// A web toolbox for tests: the headless toolbox with its browser hand-off
// recorded instead of made, and the DX files it is given kept for a look.
//
//     TRecordingToolbox toolbox(&sys.System());
//     THTMLEngine engine(&toolbox, &db, &options);
//     engine.Run(&list);
//     EXPECT_EQ(toolbox.urls.size(), 1u);
//
// `GenHTML` notes the DX file's text and mode before the headless toolbox
// reads it; with `failWith` set it fails with that status instead, without
// reading or removing the file; with `takenAfter` set a new file takes the
// name once the file is removed.
#pragma once

#include <string>
#include <vector>

#include "docgen/webtoolbox.h"

class TRecordingToolbox : public TDocgenWebToolbox {
public:
    explicit TRecordingToolbox(TSystem* system) : TDocgenWebToolbox(system) {}

    int GenHTML(String dxFile, THTMLOptions* options, int removeFile, TStatusDialog* dialog, int deleteStatus) override;
    int GotoURL(const char* url, int showCmd) override;

    std::vector<std::string> urls;     // every URL handed to the browser
    std::vector<std::string> dxTexts;  // every DX file given, as it was
    std::vector<unsigned> dxModes;     // and its permission bits
    std::vector<std::string> dxFiles;  // and its path
    int failWith = 0;
    // Written to the DX file's path once the toolbox removed the file, as
    // another process that made a file under the name set free would; empty:
    // nothing.
    std::string takenAfter;
};
