// Making a class's Quick Doc: the documentation run over the one class, with
// the help file (or, without a help compiler, the RTF document) at the class's
// base path kept as the cache between commands.
#include "docgen/rtfengine.h"
#include "docgen/rtfoptions.h"
#include "kernel/pathname.h"
#include "kernel/profile.h"
#include "kernel/status.h"
#include "kernel/system.h"
#include "model/classrecord.h"
#include "model/classref.h"
#include "model/database.h"
#include "model/quickdoc.h"

namespace {

// The files of one class's Quick Doc.
struct TQuickDocFiles {
    TPathname helpProject;
    TPathname document;
    TPathname base;
    TPathname helpFile;
    TPathname log;
};

// The settings of a Quick Doc run over the profile's options. Without a help
// compiler the RTF document is the Quick Doc, shown in the word processor.
void SetQuickDocOptions(TRTFOptions& options, const TPathname& base, int regenerate, int show)
{
    const int compiled = options.HasHelpCompiler();
    options.outputName = base.Path();
    options.createOutputDir = No;
    options.overwriteExisting = Yes;
    options.onlineTarget = 1;
    options.genRTF = regenerate;
    options.genHelpProject = compiled ? regenerate : 0;
    options.compileHelp = compiled ? regenerate : 0;
    options.invokeWinHelp = compiled ? show : 0;
    options.invokeWordProcessor = compiled ? 0 : show;
    options.preambleFile = "";
    options.aboutDocTemplate = "About Quick Doc";
    options.helpProjectTemplate = "Quick Doc Help Project";
    options.contentsTitle = "Zorvane Quick Doc";
    options.contentsContext = "Contents";
    options.contentsKeywords = "Contents";
    options.contentsBrowse = "";
}

}  // namespace

int TQuickDoc::GenerateDoc(TStatusDialog* statusDialog, int show)
{
    TZorvaneDatabase* database = GetDatabase();
    if (database == nullptr)
        return Fail(ESP_NO_ACTIVE_DATABASE);
    if (GetClassTable()->IsLocked())
        return Fail(ESP_TOOL_RUNNING);

    TSystem* system = GetSystem();
    TQuickDocFiles files;
    const int pathsMade = GetHpjPath(files.helpProject, system) & GetRtfPath(files.document, system) &
                          GetBasePath(files.base, system) & GetHlpPath(files.helpFile, system);
    if (!pathsMade)
        return 0;
    files.log = files.base;
    if (!files.log.Ext(".log"))
        return TheFailure(files.log);

    TRTFOptions options;
    TProfile* profile = system->GetUserProfile(1);
    if (profile == nullptr)
        return Fail(ESP_GENERAL_FAILURE, "no user profile");
    if (!options.Load(profile))
        return profile->Error() ? TheFailure(*profile) : Fail();

    // The cached Quick Doc: the help file, or the document when no help
    // compiler makes one.
    const int compiled = options.HasHelpCompiler();
    TPathname& cached = compiled ? files.helpFile : files.document;
    int regenerate = 1;
    if (cached.Exists()) {
        const LONG32 fileTime = cached.ModTime();
        cached.ClearError();
        if (fileTime != 0) {
            if (!LoadClass(classId, 0))
                return 0;
            // A class changed in the file's own second may have changed after
            // it was written: only an older class keeps the file.
            if (ClassRecord().tsModifyTime < fileTime)
                regenerate = 0;
        }
    }
    if (regenerate && !cached.Delete()) {
        ESP question;
        question.Fail(ESP_QUICK_DOC_IN_USE, nullptr, cached.Path());
        if (!system->WarningMsg(question))
            return 1;
        regenerate = 0;
    }

    SetQuickDocOptions(options, files.base, regenerate, show);
    TClassRef ref;
    ref.cid = classId;
    ref.bSelected = 1;
    String entry;
    ref.Unparse(entry, '@', 1);
    TClassRefList list;
    list.Add(entry);
    TRTFEngine engine(database, &options, statusDialog, 0);
    if (!engine.Run(&list))
        return TheFailure(engine);

    files.helpProject.Delete();
    files.log.Delete();
    if (compiled)
        files.document.Delete();
    return 1;
}
