#include "docgen/htmlengine.h"

#include <sys/stat.h>
#include <unistd.h>

#include "docgen/charthelper.h"
#include "docgen/htmloptions.h"
#include "docgen/webtoolbox.h"
#include "kernel/espoptions.h"
#include "kernel/gdlibrary.h"
#include "kernel/pathname.h"
#include "kernel/status.h"
#include "kernel/system.h"
#include "model/classref.h"
#include "platform/filecache.h"

THTMLEngine::THTMLEngine(TWebToolbox* toolbox, TZorvaneDatabase* database, THTMLOptions* options)
    : TExportEngine(database, &exportOptions, nullptr, OwnsStatusDialog), toolbox(toolbox), options(options)
{
    SetupOptions();
}

THTMLEngine::~THTMLEngine()
{
    RemoveDxFile();
}

void THTMLEngine::SetupOptions()
{
    TPathname path;
    if (path.CreateTmp(nullptr, ".dx")) {
        dxFileMade = 1;
    } else {
        // No usable temporary folder: beside the start page.
        path.Path(options->webDirectory);
        path.AddFile(options->startPage);
        path.Ext(".dx");
    }
    dxFile = path.Path();
    exportOptions.OutputFile = dxFile;
    // The file lives as long as the run, which reads it back and removes it.
    SetScratchOutput(1);
    // The web update engine takes the class by its id.
    exportOptions.ExportByName = 0;
    exportOptions.CreateDirectory = Yes;
    exportOptions.Overwrite = Yes;
}

void THTMLEngine::RemoveDxFile()
{
    // Until the toolbox has it, the file holds the name throughout. After,
    // a file under the name is the one handed over only when nothing of it
    // changed: an inode set free is soon used again.
    struct stat st;
    const auto same = [this](const struct stat& now) {
        return now.st_dev == dxHanded.st_dev && now.st_ino == dxHanded.st_ino && now.st_size == dxHanded.st_size &&
               now.st_ctim.tv_sec == dxHanded.st_ctim.tv_sec && now.st_ctim.tv_nsec == dxHanded.st_ctim.tv_nsec;
    };
    if (dxFileMade && (!dxHandedOver || (::lstat(dxFile.C_Str(), &st) == 0 && same(st))))
        ::unlink(dxFile.C_Str());
    dxFileMade = 0;
    dxHandedOver = 0;
}

void THTMLEngine::EndBatch()
{
    if (!batchBegun)
        return;
    batchBegun = 0;
    if (TESPOptions* batch = System().GetESPOptions(1))
        batch->EndBatch();
}

int THTMLEngine::Run(TClassRefList* list)
{
    // The run's settings are read once, from the export on: a missing
    // settings file is looked for once.
    TReadOnceRun readOnce;
    // An update of a few classes has its tiles drawn by the chart helper, in
    // a process of its own, while the pages are written: it starts first, so
    // that it is ready for the first class.
    const TClassRefList* classes = list != nullptr ? list : pClassList;
    if (options->updateWeb && classes != nullptr && classes->Argc() < kHelperClasses)
        chart_helper::Start(options->nodeSize);
    // The libraries that the run loads as it goes (the interface texts, for
    // the export; the user names, for the page templates) are loaded now.
    // Loaded later, each would wait for libgd's load, which holds the
    // loader's lock throughout; and the workers of a replace run, which
    // start once libgd is in, would each load them again, past libgd's
    // fifty-odd libraries. A library that cannot be loaded is told of
    // where it is used.
    TSystem& system = System();
    const bool hadFailure = system.Error() != 0;
    system.GetUIResourceSubSystem(1);
    system.GetUsernameSubSystem(1);
    if (!hadFailure)
        system.ClearError();
    // A replace run's charts are drawn with libgd by the run's workers: it
    // loads while the classes are exported, and the workers start with it.
    if (!options->updateWeb)
        GdPreload();
    const int result = TExportEngine::Run(list);
    chart_helper::End();
    // A failed or cancelled export never reached `AfterProcessing`.
    EndBatch();
    RemoveDxFile();
    return result && !Error() ? 1 : 0;
}

int THTMLEngine::BeforeProcessing()
{
    const int result = TExportEngine::BeforeProcessing();
    // The output was opened by name: from now on the file is there.
    dxFileMade = 1;
    if (TESPOptions* batch = System().GetESPOptions(1)) {
        batch->BeginBatch();
        batchBegun = 1;
    }
    return result;
}

int THTMLEngine::AfterProcessing()
{
    const int result = TExportEngine::AfterProcessing();
    // The web is written from the exported file: the repository's page
    // cache, filled by the export, is given back first. Kept, it would be
    // freed at the repository's close, after the workers of a replace run
    // forked, one copy-on-write fault per page (about 10 ms for 1,500
    // classes).
    if (!Error() && GetDatabase() != nullptr) {
        GetDatabase()->Idle();
        GetDatabase()->ClearError();
    }
    if (!Error()) {
        dxHandedOver = ::lstat(dxFile.C_Str(), &dxHanded) == 0;
        const int built = toolbox->GenHTML(dxFile, options, 1, GetStatusDialog(), 0);
        // The web generator showed its own failures; anything else is the
        // run's.
        if (!built && toolbox->Status() != ESP_CANCELED)
            TheFailure(*toolbox);
    }
    EndBatch();
    return result;
}
