// The base of handlers for files dropped onto a window.
//
// `ProcessDrop` hands the files of one drop to `ProcessFile`, one at a time,
// first to last (or last to first), stopping at the first file it refuses;
// `BeforeProcessing` may refuse the whole drop, which is then left to the
// caller unfinished. Otherwise `AfterProcessing` runs and the drop is
// finished (freed).
#pragma once

#include "kernel/string.h"
#include "platform/dropfiles.h"

class TAbsDropFilesHandler {
public:
    TAbsDropFilesHandler() = default;
    virtual ~TAbsDropFilesHandler() = default;
    // Copying copies the handle of the current drop.
    TAbsDropFilesHandler(const TAbsDropFilesHandler&) = default;
    TAbsDropFilesHandler& operator=(const TAbsDropFilesHandler&) = default;

    // Handles one drop; `forward` 0 hands the files over from the last.
    void ProcessDrop(HDROP drop, int forward);

protected:
    // The number of files of the current drop (0 without one).
    unsigned GetNumFiles() const;
    // The drop point in the window's client coordinates; non-zero when the
    // drop is inside its client area.
    int QueryPoint(POINT* point) const;

    virtual void AfterProcessing() {}
    // 0 leaves the drop to the caller.
    virtual int BeforeProcessing() { return 1; }
    // 0 stops the drop after this file.
    virtual int ProcessFile(String& fileName) = 0;

private:
    int DropFile(unsigned index);

    HDROP drop = nullptr;
};
