#include "model/quickdoc.h"

#include "kernel/dbalias.h"
#include "kernel/pathname.h"
#include "kernel/status.h"
#include "kernel/system.h"
#include "kernel/uistrings.h"
#include "model/classrecord.h"
#include "model/database.h"

namespace {

// The extensions when the user-interface library gives none.
constexpr const char* kHelpExtension = ".hlp";
constexpr const char* kHelpProjectExtension = ".hpj";
constexpr const char* kRtfExtension = ".rtf";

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
    TDbAlias alias;
    if (!system->GetActiveDatabase(alias))
        return system->Error() ? TheFailure(*system) : Fail(ESP_NO_ACTIVE_DATABASE);
    // The document is handed to the word processor, which keeps its lock
    // file beside it: both go where the files the tools write go (the
    // working folder, the program's current one), never into the
    // repository's shared folder, which every user of the alias shares.
    path = TPathname(TClassRecord::DxBaseName(classId));
    if (!path.Fullpath())
        return TheFailure(path);
    return 1;
}

int TQuickDoc::GetPathWithExt(TPathname& path, TSystem* system, int stringId, const char* fallback)
{
    if (!GetBasePath(path, system))
        return 0;
    if (!path.Ext(system->UIStringOr(stringId, fallback)))
        return TheFailure(path);
    return 1;
}

int TQuickDoc::GetHlpPath(TPathname& path, TSystem* system)
{
    return GetPathWithExt(path, system, IDS_HELP_EXTENSION, kHelpExtension);
}

int TQuickDoc::GetHpjPath(TPathname& path, TSystem* system)
{
    return GetPathWithExt(path, system, IDS_HPJ, kHelpProjectExtension);
}

int TQuickDoc::GetRtfPath(TPathname& path, TSystem* system)
{
    return GetPathWithExt(path, system, IDS_RTF, kRtfExtension);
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
    // Without a help compiler the class's RTF document is the cached Quick
    // Doc: it goes with the help file.
    TPathname document(path);
    if (document.Ext(kRtfExtension))
        document.Delete();
}
