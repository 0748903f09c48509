/*
 * Runs one documentation job: works out the output paths, writes the RTF document, then optionally
 * makes a help project, compiles it and opens a viewer or word processor. Run drives the steps in
 * that order, and each step records its failure in the engine's status, which decides whether
 * later steps start. The document stream is attached only while GenerateRTF works, and the file is
 * committed only when the whole text was written. The class list and help title set early in Run
 * are read by the later steps.
 */
#include "docgen/rtfengine.h"

#include "codegen/cppoptions.h"
#include "codegen/newengine.h"
#include "codegen/newoptions.h"
#include "kernel/profile.h"
#include "kernel/status.h"
#include "kernel/system.h"
#include "kernel/uistrings.h"
#include "model/classref.h"
#include "model/database.h"
#include "model/dictionary.h"

namespace {

// File extensions when the user-interface library gives none.
constexpr const char* kHelpProjectExtension = ".hpj";
constexpr const char* kRtfExtension = ".rtf";
constexpr const char* kDocExtension = ".doc";
constexpr const char* kHelpExtension = ".hlp";

// The help title of a list of several classes.
constexpr const char* kClassesTitle = "Zorvane Classes";

// Sets `path` to `name` with the extension given, made absolute.
int MakeOutputPath(TPathname& path, const char* name, const char* extension)
{
    return path.Path(name) && path.Ext(extension) && path.Fullpath();
}

}  // namespace

TRTFEngine::TRTFEngine(TZorvaneDatabase* database, TRTFOptions* options, TStatusDialog* statusDialog, short flags)
    : TAbsEngine(database, options, statusDialog, flags), TRTFGeneratorBase(nullptr), rtfOptions(options)
{
    SetLockStatusFlags(LockNone | LockOwnEdit | LockOtherEdit, LockOtherEdit);
}

TRTFEngine::~TRTFEngine()
{
    // The document of a run that did not end is never committed.
    SetOutputStream(nullptr);
    documentFile.Close(1);
}

int TRTFEngine::ProcessClass()
{
    return Fail(ESP_INTERNAL_ERROR, nullptr, "TRTFEngine::ProcessClass()");
}

// Holds only once Run has stored the list; before that the pointer is null and the answer is 0.
int TRTFEngine::IsQuickDoc() const
{
    return classList != nullptr && classList->Argc() == 1;
}

// A global item counts as public whatever access is passed in, and a value other than public or
// protected falls under the private filter.
int TRTFEngine::AccessOk(ACCESS access, int isGlobal) const
{
    if (isGlobal)
        access = ACCESS_PUBLIC;
    switch (access) {
    case ACCESS_PUBLIC:
        return rtfOptions->Filter(TRTFOptions::PublicMembers);
    case ACCESS_PROTECTED:
        return rtfOptions->Filter(TRTFOptions::ProtectedMembers);
    default:
        return rtfOptions->Filter(TRTFOptions::PrivateMembers);
    }
}

// Loads the C++ options on first use and keeps them for the run. They go into a local object
// first, so a failed load leaves the member null and a later call tries again.
int TRTFEngine::LoadCppOptions()
{
    if (cppOptions)
        return 1;
    auto loaded = std::make_unique<TCppOptions>();
    TProfile* profile = System().GetUserProfile(1);
    if (profile == nullptr)
        return Fail(ESP_GENERAL_FAILURE, "no user profile");
    if (!loaded->Load(profile))
        return profile->Error() ? TheFailure(*profile) : Fail();
    cppOptions = std::move(loaded);
    return 1;
}

int TRTFEngine::RepositoryFailure()
{
    TZorvaneDatabase& db = Database();
    return db.Error() ? TheFailure(db) : Fail();
}

int TRTFEngine::Run(TClassRefList* list)
{
    if (!bNestedRun && GetClassTable()->IsLocked())
        return Fail(ESP_TOOL_RUNNING);
    if (list == nullptr)
        return Fail(ESP_INVALID_INPUT, "class list");
    // Without a name every output file would be a hidden file ".rtf" in the
    // current folder.
    if (rtfOptions->outputName.IsNull())
        return Fail(ESP_INVALID_INPUT, "output primary name");
    TSystem& system = System();
    const char* name = rtfOptions->outputName.c_str();
    const String documentExtension =
        IsOnlineTarget() ? system.UIStringOr(IDS_RTF, kRtfExtension) : system.UIStringOr(IDS_DOC, kDocExtension);
    if (!MakeOutputPath(helpProjectFile, name, system.UIStringOr(IDS_HPJ, kHelpProjectExtension)))
        return TheFailure(helpProjectFile);
    if (!MakeOutputPath(documentFile, name, documentExtension))
        return TheFailure(documentFile);
    if (!MakeOutputPath(helpFile, name, system.UIStringOr(IDS_HELP_EXTENSION, kHelpExtension)))
        return TheFailure(helpFile);

    // Stored before SetHelpTitle, which asks IsQuickDoc about it. Only the pointer is kept, so the
    // caller's list must outlive the run, and the caller sees it sorted.
    classList = list;
    list->Sort();
    InitClassIteration(list);
    SetHelpTitle(nullptr);

    // The steps' results are not tested here because Error() carries them. With genRTF at 0 the
    // later steps use files already on disk: a Quick Doc that is still current only opens its
    // viewer.
    if (rtfOptions->genRTF)
        GenerateRTF();
    if (IsOnlineTarget() && !Error())
        BuildHelp();
    if (!Error() && rtfOptions->invokeWordProcessor)
        InvokeWordProcessor();
    return Error() ? 0 : 1;
}

void TRTFEngine::BuildHelp()
{
    if (rtfOptions->genHelpProject && !GenerateHPJ())
        return;
    if (!rtfOptions->compileHelp && !rtfOptions->invokeWinHelp)
        return;
    // The notice goes into a local status, so a missing compiler does not make Run return 0.
    if (!rtfOptions->HasHelpCompiler()) {
        ESP notice;
        notice.Fail(ESP_NO_HELP_COMPILER, helpProjectFile.Path());
        System().InfoMsg(notice);
        return;
    }
    if (rtfOptions->compileHelp && !GenerateHLP())
        return;
    if (rtfOptions->invokeWinHelp)
        InvokeWinHelp();
}

void TRTFEngine::SetHelpTitle(const char* title)
{
    if (title != nullptr) {
        helpTitle = title;
        return;
    }
    if (!helpTitle.IsNull())
        return;
    if (!IsQuickDoc()) {
        helpTitle = kClassesTitle;
        return;
    }
    // Reading the name uses up a step of the class iteration and loads a row, so the row is
    // unlocked and the iteration set up again for GenerateRTF. A failed load is cleared and leaves
    // the title empty.
    if (LoadNextClass(0)) {
        helpTitle = ClassRecord().QualifiedName();
        if (!ClassTable().UnlockRecord())
            ClassTable().ClearError();
    } else {
        ClearError();
    }
    InitClassIteration(nullptr);
}

int TRTFEngine::GenerateRTF()
{
    if (!documentFile.Open(System(), rtfOptions->createOutputDir, rtfOptions->overwriteExisting))
        return TheFailure(documentFile);
    SetOutputStream(&documentFile.out);
    StatBegin(1);
    StatStatus(IDS_GENERATING_DOCUMENTATION, 0);
    StatStatus(IDS_CLASS_LABEL, -1);
    StatStatus(IDS_MEMBER_LABEL, -2);

    // Stops at the first part that fails; the cleanup below runs either way.
    const int written = GenProlog() && GenContents() && GenClasses() && GenEpilog();

    StatEnd();
    TZorvaneDatabaseTable& table = ClassTable();
    if (!table.UnlockRecord())
        table.ClearError();
    // Buffered text must reach the file before the stream is detached. Error() is tested again
    // afterwards, since the parts may all succeed and the flush still fail.
    FlushBuffer();
    SetOutputStream(nullptr);
    if (!written || Error()) {
        // Closing with 1 discards the new text; closing with 0 commits it.
        documentFile.Close(1);
        return Error() ? 0 : Fail();
    }
    if (!documentFile.Close(0))
        return TheFailure(documentFile);
    return 1;
}

// Font and colour tables share one index, the document element, so element 3 uses entry 3 in both.
// A family "swiss" with face "Arial" becomes "fswiss Arial". The names array owns the text that
// table points into, and the null after the last entry ends the list. The group opened here is
// closed by GenEpilog.
int TRTFEngine::GenProlog()
{
    unsigned long colours[TRTFOptions::ElementCount];
    std::string names[TRTFOptions::ElementCount];
    const char* table[TRTFOptions::ElementCount + 1];
    for (int e = 0; e < TRTFOptions::ElementCount; ++e) {
        const TDocumentFont& font = rtfOptions->fonts[e];
        colours[e] = font.Color;
        names[e] = std::string("f") + font.Family.c_str() + " " + font.FaceName.c_str();
        table[e] = names[e].c_str();
    }
    table[TRTFOptions::ElementCount] = nullptr;
    BeginGroup();
    rtf(1);
    ansi();
    colortbl(colours, TRTFOptions::ElementCount);
    fonttbl(table);
    deff(0);
    return 1;
}

int TRTFEngine::GenEpilog()
{
    EndGroup();
    return 1;
}

int TRTFEngine::GenerateHPJ()
{
    TProfile* profile = System().GetUserProfile(1);
    TNewOptions newOptions;
    if (profile == nullptr || !newOptions.Load(profile))
        return profile != nullptr && profile->Error() ? TheFailure(*profile) : Fail();
    // The run's own overwrite and folder settings replace those loaded from the profile, so the
    // help project follows the same rules as the document.
    newOptions.OverwriteExisting = rtfOptions->overwriteExisting;
    newOptions.CreateOutputDir = rtfOptions->createOutputDir;
    TNewEngine generator(&System(), &newOptions);
    // Must be added before GenerateFile, which expands the template that may refer to it.
    generator.GetGenDictionary()->AddLiteral("_HelpTitle", helpTitle.c_str());
    if (!generator.GenerateFile(rtfOptions->helpProjectTemplate.c_str(), helpProjectFile.Path()))
        return TheFailure(generator);
    return 1;
}
