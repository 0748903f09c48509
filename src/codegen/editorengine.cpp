/*
 * Gathers file paths while the classes go by and opens them together at the end. The options
 * loaded by BeforeProcessing let ProcessFile name each file, fileList carries the accepted paths
 * from class to class, and AfterProcessing passes that list to the editor subsystem. A processing
 * step that answers 0 has failed or had its warning declined.
 */
#include "codegen/editorengine.h"

#include "kernel/pathname.h"
#include "kernel/profile.h"
#include "kernel/status.h"
#include "kernel/subsystem.h"
#include "kernel/system.h"
#include "kernel/uistrings.h"

TEditorEngine::TEditorEngine(
    TZorvaneDatabase* database, TEditorOptions* options, TStatusDialog* statusDialog, short flags)
    : TAbsEngine(database, options, statusDialog, flags), editorOptions(options)
{
    SetLockStatusFlags(LockNone | LockOwnEdit | LockOtherEdit, LockOtherEdit);
}

TEditorEngine::~TEditorEngine() = default;

int TEditorEngine::Ready()
{
    return TAbsEngine::Ready() && (editorOptions->HeaderFiles || editorOptions->SourceFiles);
}

void TEditorEngine::InitStatusDialog()
{
    // Labels go to negative numbers and their values to the positive twins: ProcessClass fills 1
    // with the class name, ProcessFile fills 2 with the path.
    StatStatus(IDS_LOCATING_FILES, 0);
    StatStatus(IDS_CLASS_LABEL, -1);
    StatStatus(IDS_FILE_LABEL, -2);
}

int TEditorEngine::BeforeProcessing()
{
    TProfile* profile = System().GetUserProfile(1);
    if (!cppOptions.Load(profile))
        return profile != nullptr ? TheFailure(*profile) : Fail();
    return 1;
}

int TEditorEngine::ProcessClass()
{
    StatStatus(static_cast<const char*>(ClassRecord().QualifiedName()), 1);
    if (editorOptions->SourceFiles && !ProcessFile(GENFILE_SOURCE))
        return 0;
    if (editorOptions->HeaderFiles && !ProcessFile(GENFILE_HEADER))
        return 0;
    return 1;
}

int TEditorEngine::ProcessFile(GENFILETYPE kind)
{
    TClassRecord& cls = ClassRecord();
    TPathname path;
    if (!cppOptions.GetFileName(path, cls, kind, 0))
        return TheFailure(path);
    if (path.Len() == 0)
        return 1;  // the class has no file of this kind
    if (!path.Fullpath())
        return TheFailure(path);
    StatStatus(path, 2);

    const String name = cls.QualifiedName();
    // A missing file is not added; the user decides whether the class goes on.
    if (!path.Exists())
        return editorOptions->WarnMissing ? Warn(ESP_NOT_GENERATED, path, name) : 1;
    // Only a class strictly newer than its file is asked about: class time 501 against file time
    // 500 asks, 500 against 500 does not.
    if (editorOptions->CheckTimestamps) {
        const LONG32 fileTime = path.ModTime();
        if (path.Error())
            return TheFailure(path);
        if (cls.tsModifyTime > fileTime && !Warn(ESP_MODIFIED_SINCE_GENERATED, path, name))
            return 0;
    }
    // Paths are absolute by now, so two classes that share a file add it once.
    if (fileList.Find(path, 0) < 0)
        fileList.Add(path);
    return 1;
}

int TEditorEngine::AfterProcessing()
{
    const int count = fileList.Argc();
    if (count == 0) {
        ESP info;
        info.Fail(ESP_NO_FILES_TO_EDIT);
        System().InfoMsg(info);
        return 1;
    }
    if (count > editorOptions->MaxFilesNoWarning && !Warn(ESP_MANY_FILES_TO_EDIT, String(count), nullptr))
        return 0;

    TSystem& system = System();
    if (!system.LoadEditorSubSystem())
        return TheFailure(system);
    TEditorSubSystem* editor = system.GetEditorSubSystem(1);
    if (editor == nullptr)
        return TheFailure(system);
    OpenFiles(*editor);
    // The error is taken over before the unload, while the editor object can still be asked; the
    // unload follows whether or not the files opened.
    if (editor->Error())
        TheFailure(*editor);
    system.UnloadEditorSubSystem();
    return !Error();
}

int TEditorEngine::OpenFiles(TEditorSubSystem& editor)
{
    _EDINFO info{};
    info.size = sizeof info;
    if (!editor.GetEdInfo(&info))
        return 0;
    TZorvaneContext context(&System());
    const int count = fileList.Argc();
    // With a limit of 5, five files go in one call and six go singly, where the first failure ends
    // the loop.
    if (count <= info.maxMultiFiles)
        return editor.EditMultiFile(&context, const_cast<const char**>(fileList.Argv()));
    for (int i = 0; i < count; ++i)
        if (!editor.EditFile(&context, fileList[i], 0))
            return 0;
    return 1;
}
