/*
 * Records each call before its outcome is decided, so a GenHTML told to fail still leaves the
 * mode, text and path of its file behind.
 */
#include "support/docgen/recording_toolbox.h"

#include <sys/stat.h>

#include "support/platform/file_text.h"

int TRecordingToolbox::GenHTML(
    String dxFile, THTMLOptions* options, int removeFile, TStatusDialog* dialog, int deleteStatus)
{
    // Has to precede the base call, which may remove the file; mode 0 means stat failed.
    struct stat st {};
    dxModes.push_back(::stat(dxFile.C_Str(), &st) == 0 ? static_cast<unsigned>(st.st_mode & 07777) : 0u);
    dxTexts.push_back(ReadText(dxFile.C_Str()));
    dxFiles.push_back(dxFile.C_Str());
    if (failWith != 0)
        return Fail(failWith);
    const int result = TDocgenWebToolbox::GenHTML(dxFile, options, removeFile, dialog, deleteStatus);
    if (!takenAfter.empty())
        WriteText(dxFile.C_Str(), takenAfter);
    return result;
}

int TRecordingToolbox::GotoURL(const char* url, int)
{
    urls.push_back(url != nullptr ? url : "");
    return 1;
}
