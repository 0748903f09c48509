/*
 * Runs a DX file, or a text first written to a file, through a reader and an import engine into a
 * repository, and hands a failure back in the caller's ESP.
 */
#include "support/model/dx_import.h"

#include "kernel/esp.h"
#include "kernel/linereader.h"
#include "model/dxreader.h"
#include "model/updateengine.h"
#include "support/platform/file_text.h"

int ImportDxFile(TSystem& system, TZorvaneDatabase& db, const std::string& path, ESP& failure)
{
    TReader reader(path.c_str(), nullptr);
    if (reader.Error())
        return failure.TheFailure(reader);
    TUpdateEngine receiver(&db);
    int ok = 0;
    {
        TImportEngine importer(&system, &reader, &receiver, nullptr, 0);
        ok = importer.Run();
        // Taken over here, while the importer still exists.
        if (!ok)
            failure.TheFailure(importer);
    }
    return ok;
}

int ImportDxText(TSystem& system, TZorvaneDatabase& db, const std::string& text, const std::string& path, ESP& failure)
{
    WriteText(path, text);
    return ImportDxFile(system, db, path, failure);
}
