/*
 * Writes a text list of the files belonging to each class, one name per line, with optional
 * remarks after a semicolon. BeforeProcessing opens the output and loads the C++ options,
 * ProcessClass sends the wanted names through GenName, and AfterProcessing closes the file so that
 * it is kept. The tabber works on the same stream as the names, so line ends go through its
 * Newline and not straight into the stream.
 */
#include "codegen/filelistengine.h"

#include "kernel/profile.h"
#include "kernel/status.h"
#include "kernel/system.h"
#include "kernel/timestamp.h"
#include "kernel/uistrings.h"

namespace {

// The file-list extension when the user-interface library gives none.
constexpr const char* kFileListExtension = ".fl";

}  // namespace

// The tabber starts with a tab size of 8 because the C++ options are not loaded yet;
// LoadCppOptions replaces it with one built from them.
TFileListEngine::TFileListEngine(
    TZorvaneDatabase* database, TFileListOptions* options, TStatusDialog* statusDialog, short flags)
    : TAbsEngine(database, options, statusDialog, flags), listOptions(options),
      tabber(std::make_unique<TStreamTabber>(outputFile.out, 8, 1))
{
    SetLockStatusFlags(LockNone | LockOwnEdit | LockOtherEdit, LockOtherEdit);
}

TFileListEngine::~TFileListEngine()
{
    UnloadCppOptions();
    // A list still open here belongs to a run that failed or was cancelled:
    // it must not replace the list the user had.
    outputFile.Close(1);
}

int TFileListEngine::Ready()
{
    return TAbsEngine::Ready() &&
           (listOptions->IncludeDxFiles || listOptions->IncludeHeaderFiles || listOptions->IncludeSourceFiles);
}

void TFileListEngine::InitStatusDialog()
{
    StatStatus(IDS_GENERATING_FILE_LIST, 0);
    StatStatus(IDS_FILE_LABEL, -1);
    StatStatus(IDS_CLASS_LABEL, -2);
}

int TFileListEngine::BeforeProcessing()
{
    TSystem& system = System();
    if (listOptions->OutputFile.IsNull())
        return Fail(ESP_INVALID_INPUT, "list file name");
    if (!outputFile.Path(listOptions->OutputFile) ||
        !outputFile.DefExt(system.UIStringOr(IDS_FILE_LIST_EXTENSION, kFileListExtension)))
        return TheFailure(outputFile);
    if (!outputFile.Open(system, listOptions->CreateOutputDir, listOptions->OverwriteOutput))
        return TheFailure(outputFile);
    StatStatus(outputFile.Path(), 1);

    if (listOptions->IncludeComments) {
        TIntlInfo intl;
        char when[64];
        TTimestamp(clock()).Format(when, sizeof when, intl, 0);
        outputFile.out << "; Zorvane File List File:  " << outputFile.Path();
        tabber->Newline();
        outputFile.out << "; Generated " << when;
        tabber->Newline();
        // The file's own time is left to the close: a list with comments says
        // when it was generated in its text.
        outputFile.TimeStamp(0);
    }
    tabber->Pos(0);
    return LoadCppOptions();
}

// Answers 1 at once when options are already held. The new object is stored only after Load
// succeeds, so a failure leaves cppOptions null.
int TFileListEngine::LoadCppOptions()
{
    if (cppOptions != nullptr)
        return 1;
    auto* loaded = new TCppOptions;
    TProfile* profile = System().GetUserProfile(1);
    if (!loaded->Load(profile)) {
        delete loaded;
        return profile != nullptr ? TheFailure(*profile) : Fail();
    }
    cppOptions = loaded;
    // The new tabber has not seen the text written through the old one, so the swap belongs at the
    // start of a line.
    tabber = std::make_unique<TStreamTabber>(outputFile.out, cppOptions->TabSize, cppOptions->UseTabs);
    return 1;
}

// Clearing the pointer lets both AfterProcessing and the destructor call this without deleting
// twice.
void TFileListEngine::UnloadCppOptions()
{
    delete cppOptions;
    cppOptions = nullptr;
}

int TFileListEngine::ProcessClass()
{
    StatStatus(static_cast<const char*>(ClassRecord().QualifiedName()), 2);
    if (IsCanceled())
        return 0;
    if (listOptions->IncludeDxFiles) {
        TPathname path;
        // A failure here is reported from the system object, whereas GenSourceName reports it from
        // the path.
        if (!ClassRecord().GetDxFilename(GetSystem(), &path))
            return TheFailure(System());
        if (!GenName(path))
            return 0;
    }
    if (listOptions->IncludeHeaderFiles && !GenSourceName(0))
        return 0;
    if (listOptions->IncludeSourceFiles && !GenSourceName(1))
        return 0;
    return 1;
}

int TFileListEngine::GenSourceName(int source)
{
    TPathname path;
    if (!cppOptions->GetFileName(path, ClassRecord(), source ? GENFILE_SOURCE : GENFILE_HEADER, 0))
        return TheFailure(path);
    // An empty name means the class has no such file: no line is written and the run goes on.
    if (path.Len() == 0)
        return 1;
    return GenName(path);
}

int TFileListEngine::GenName(TPathname& path)
{
    String name;
    switch (listOptions->PathFormat) {
    case PATHFMT_FULL_PATH: {
        // Resolved on a copy, so the caller's path keeps its form.
        TPathname full(path);
        if (!full.Fullpath())
            return TheFailure(full);
        name = full.Path();
        break;
    }
    case PATHFMT_FILE_NAME:
        name = path.File();
        break;
    default:
        name = path.Path();
        break;
    }
    outputFile.out << name;
    if (listOptions->IncludeComments) {
        tabber->TabToCol(cppOptions->LineCommentColumn, 1);
        outputFile.out << "; " << ClassRecord().QualifiedName();
    }
    tabber->Newline();
    return 1;
}

int TFileListEngine::AfterProcessing()
{
    UnloadCppOptions();
    // Closing with 0 keeps the list, where the destructor's 1 discards it. No name may be
    // generated after the unload above, since GenSourceName reads cppOptions.
    if (outputFile.IsOpen() && !outputFile.Close(0))
        return TheFailure(outputFile);
    return 1;
}
