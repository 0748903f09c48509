#include "docgen/webtoolbox.h"

#include <unistd.h>

#include "docgen/htmlupdateengine.h"
#include "kernel/childproc.h"
#include "kernel/linereader.h"
#include "kernel/status.h"
#include "model/dxreader.h"
#include "platform/filecache.h"

TDocgenWebToolbox::TDocgenWebToolbox(TSystem* system, TWebToolbox* outer)
    : system(system), outer(outer != nullptr ? outer : this)
{}

int TDocgenWebToolbox::GenHTML(
    String dxFile, THTMLOptions* options, int removeFile, TStatusDialog* dialog, int deleteStatus)
{
    int result = 1;
    {
        TReader reader(dxFile, nullptr);
        if (reader.Error()) {
            result = TheFailure(reader);
        } else {
            // The run's settings and templates are read once.
            TReadOnceRun readOnce;
            THTMLUpdateEngine engine(outer, system, options, dialog, 0);
            {
                TImportEngine importer(system, &reader, &engine, dialog, 0);
                // A failure the web generator showed already comes as 1024;
                // so does the user's cancel.
                if (!importer.Run() && importer.Status() != ESP_CANCELED)
                    result = TheFailure(importer);
            }
            if (!reader.Close() && result)
                result = TheFailure(reader);
        }
    }
    if (deleteStatus && dialog != nullptr)
        delete dialog;
    // The file is removed on every path, a failed read too: it is the
    // exporter's temporary copy of the repository's classes.
    if (removeFile)
        ::unlink(dxFile.C_Str());
    return result;
}

int TDocgenWebToolbox::GotoURL(const char* url, int /*showCmd*/)
{
    if (!SceOpenUrl(url)) {
        String diagnostic("xdg-open ");
        diagnostic << (url != nullptr ? url : "");
        return Fail(ESP_CANT_EXECUTE_CHILD, diagnostic);
    }
    return 1;
}
