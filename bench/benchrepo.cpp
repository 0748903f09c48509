#include "benchrepo.h"

#include "kernel/esp.h"
#include "kernel/linereader.h"
#include "model/dxreader.h"
#include "model/updateengine.h"

std::string Why(const ESP& esp)
{
    std::string text = "status " + std::to_string(esp.Status());
    if (esp.LocMsg())
        text += std::string(" at ") + esp.LocMsg();
    if (esp.DiagMsg())
        text += std::string(": ") + esp.DiagMsg();
    return text;
}

bool Import(TSystem& system, TZorvaneDatabase& db, const char* file, std::string& error)
{
    TReader reader(file, nullptr);
    if (reader.Error()) {
        error = "cannot read " + std::string(file) + " (" + Why(reader) + ")";
        return false;
    }
    TUpdateEngine engine(&db);
    TImportEngine import(&system, &reader, &engine, nullptr, 0);
    if (!import.Run()) {
        error = "import failed, " + Why(import);
        return false;
    }
    return true;
}
