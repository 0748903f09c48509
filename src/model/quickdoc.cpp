#include "model/quickdoc.h"

#include "kernel/pathname.h"
#include "kernel/status.h"
#include "kernel/system.h"
#include "kernel/uistrings.h"
#include "model/classrecord.h"
#include "model/database.h"

namespace {

// The help-file extension when the user-interface library gives none.
constexpr const char* kHelpExtension = ".hlp";

const char* const kCompanionExtensions[] = {".fts", ".gid", ".ph"};

}  // namespace

TQuickDoc::TQuickDoc(TZorvaneDatabase* database, ULONG32 classId) : classId(classId)
{
    SetDatabase(database);
}

TQuickDoc::TQuickDoc() : classId(0) {}

int TQuickDoc::GetBasePath(TPathname& path, TSystem* system)
{
    if (system == nullptr)
        return Fail(ESP_NO_ACTIVE_DATABASE);
    TClassRecord row;
    row.cid = classId;
    if (!row.GetDxFilename(system, &path))
        return system->Error() ? TheFailure(*system) : Fail(ESP_NO_ACTIVE_DATABASE);
    if (!path.Ext(nullptr))
        return TheFailure(path);
    return 1;
}

int TQuickDoc::GetHlpPath(TPathname& path, TSystem* system)
{
    if (!GetBasePath(path, system))
        return 0;
    if (!path.Ext(system->UIStringOr(IDS_HELP_EXTENSION, kHelpExtension)))
        return TheFailure(path);
    return 1;
}

int TQuickDoc::DeleteDoc()
{
    TPathname path;
    if (!GetHlpPath(path, GetDatabase() ? GetSystem() : nullptr))
        return 0;
    DeleteFiles(path);
    return 1;
}

int TQuickDoc::HlpPathBeside(const TPathname& helpFile, ULONG32 classId, TPathname& path)
{
    const String ext(helpFile.Ext());
    path = helpFile;
    return path.File(TClassRecord::DxBaseName(classId)) && path.Ext(ext);
}

void TQuickDoc::DeleteFiles(const TPathname& path)
{
    TPathname file(path);
    file.Delete();
    for (const char* ext : kCompanionExtensions) {
        TPathname companion(path);
        if (companion.Ext(ext))
            companion.Delete();
    }
}
