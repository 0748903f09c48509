#include "docgen/webtoolbox.h"

#include <unistd.h>

#include "docgen/htmlupdateengine.h"
#include "docgen/webworkers.h"
#include "kernel/childproc.h"
#include "kernel/linereader.h"
#include "kernel/status.h"
#include "kernel/system.h"
#include "model/dxreader.h"
#include "platform/filecache.h"
#include "platform/window.h"

TDocgenWebToolbox::TDocgenWebToolbox(TSystem* system, TWebToolbox* outer)
    : system(system), outer(outer != nullptr ? outer : this)
{}

namespace {

// A worker of a large run: its share of the class pages from its own read of
// the stream, put in place, then (in a replace run) the charts of its share,
// kept when the run's process says so; then the process ends. It shows and
// asks nothing.
[[noreturn]] void RunWebWorker(
    TWebWorkers& workers, int self, TSystem* system, const String& dxFile, THTMLOptions* options)
{
    if (system != nullptr)
        system->SetESPDialog(nullptr);
    // The worker is a copy of the program: serving the program's windows
    // from it would take the program's events and talk over its display
    // connection. A check for a cancel pumps no messages here.
    platform::SetMessagePumpHook(nullptr);
    int status = 0;
    String diagnostic;
    {
        TReader reader(dxFile, nullptr);
        if (!reader.Error()) {
            TReadOnceRun readOnce;
            THTMLUpdateEngine engine(nullptr, system, options, nullptr, 0);
            engine.UseWorkers(&workers, self);
            {
                TImportEngine importer(system, &reader, &engine, nullptr, 0);
                importer.Run();
            }
            // The pages are put in place first: their class folders wait
            // under temporary names until then, and the charts go into them.
            // The charts wait in their own batch until the run's process has
            // written its lists. Charts that cannot be put in place are drawn
            // again by the run's process, which shows why.
            if (!engine.PutWorkInPlace()) {
                status = engine.Status();
                diagnostic = engine.DiagMsg();
            } else {
                workers.PagesInPlace();
                std::unique_ptr<TOutputBatch> charts = engine.DrawWorkerCharts();
                if (charts != nullptr) {
                    if (!workers.WaitForKeep())
                        charts->Drop();
                    else if (charts->Commit())
                        workers.ChartsInPlace();
                }
            }
        }
    }
    workers.End(status, diagnostic.C_Str());
}

}  // namespace

int TDocgenWebToolbox::GenHTML(
    String dxFile, THTMLOptions* options, int removeFile, TStatusDialog* dialog, int deleteStatus)
{
    int result = 1;
    {
        // A run over many classes has its class pages written by a few
        // worker processes; they are all gone when this block ends.
        TWebWorkers workers;
        const int self = workers.Start(TWebWorkers::WorkersFor(TWebWorkers::CountClasses(dxFile.C_Str())));
        if (self >= 0)
            RunWebWorker(workers, self, system, dxFile, options);
        TReader reader(dxFile, nullptr);
        if (reader.Error()) {
            result = TheFailure(reader);
        } else {
            // The run's settings and templates are read once.
            TReadOnceRun readOnce;
            THTMLUpdateEngine engine(outer, system, options, dialog, 0);
            engine.UseWorkers(&workers, -1);
            {
                TImportEngine importer(system, &reader, &engine, dialog, 0);
                engine.ReadsFrom(&importer);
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
