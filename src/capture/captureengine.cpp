/*
 * Runs a capture over a list of classes: sets up the C++ options and a capture tool, passes each
 * class's header and source through naming, checking and filtering to that tool, and at the end
 * closes its output file and imports, keeps or deletes it. A successful BeforeProcessing must come
 * first, because the per-class steps and AfterProcessing use captureTool and cppOptions without
 * testing them. The flag allClassesCaptured links the two halves: one failed or cancelled class
 * clears it, and AfterProcessing then deletes the file instead of importing it. Failures of helper
 * objects are taken over through TheFailure.
 */
#include "capture/captureengine.h"

#include "capture/capturedict.h"
#include "capture/capturetool.h"
#include "capture/fleetintaketool.h"
#include "capture/legacycapturetool.h"
#include "capture/quickcapturemap.h"
#include "capture/tokens.h"
#include "codegen/cppoptions.h"
#include "codegen/tooloptions.h"
#include "kernel/ascii.h"
#include "kernel/fileident.h"
#include "kernel/linereader.h"
#include "kernel/pathname.h"
#include "kernel/profile.h"
#include "kernel/status.h"
#include "kernel/system.h"
#include "kernel/uistrings.h"
#include "model/dxreader.h"
#include "model/updateengine.h"

// The identification is opened by CheckClassFile only for a file with a path, so every later use
// of it has to stand behind a test that the path is not empty.
struct TCaptureEngine::ClassFile {
    TPathname path;
    TFileIdentInfo identification;
};

TCaptureEngine::TCaptureEngine(
    TZorvaneDatabase* database, TCaptureOptions* options, TStatusDialog* statusDialog, short flags)
    : TAbsEngine(database, options, statusDialog, flags), captureOptions(options)
{}

TCaptureEngine::~TCaptureEngine()
{
    // After a complete AfterProcessing both are already released and these calls do nothing. They
    // matter for a run that stopped earlier.
    UnloadCaptureTool();
    UnloadCppOptions();
}

int TCaptureEngine::Ready()
{
    const TCaptureOptions& o = *captureOptions;
    // Any one of the four options is enough, but the base engine's own conditions are asked first.
    return TAbsEngine::Ready() && (o.CaptureHeader || o.CaptureSource || o.ImportIntoDatabase || o.DeleteOnImport);
}

void TCaptureEngine::InitStatusDialog()
{
    // The labels go to the places -1 and -2, and their values later to 1 (the class name, in
    // ProcessClass) and 2 (the file path, in CaptureClassFile).
    StatStatus(IDS_CAPTURING, 0);
    StatStatus(IDS_CLASS_LABEL, -1);
    StatStatus(IDS_FILE_LABEL, -2);
}

// ---------------------------------------------------------------- the start

int TCaptureEngine::BeforeProcessing()
{
    // The options must load first: LoadCaptureTool reads the indent and tab sizes from them.
    if (!LoadCppOptions() || !LoadCaptureTool())
        return 0;
    SetLockPolicy();
    // Set once per run and only ever cleared after that, so a later good class cannot hide an
    // earlier failed one.
    allClassesCaptured = 1;
    return 1;
}

int TCaptureEngine::LoadCppOptions()
{
    if (cppOptions != nullptr)
        return 1;
    TProfile* profile = System().GetUserProfile(1);
    auto options = std::make_unique<TCppOptions>();
    // A null profile has no failure to take over, so that case fails without details. The member
    // is assigned only after a good load, which lets a later call try again.
    if (!options->Load(profile))
        return profile != nullptr ? TheFailure(*profile) : Fail();
    cppOptions = std::move(options);
    return 1;
}

void TCaptureEngine::UnloadCppOptions()
{
    cppOptions.reset();
}

int TCaptureEngine::LoadCaptureTool()
{
    if (captureTool != nullptr)
        return 1;
    std::unique_ptr<TAbsCaptureTool> tool = CreateCaptureTool();
    if (tool == nullptr)
        return 0;
    // The settings are handed over before OpenOutput and BeforeProcessing, so both already run
    // with them.
    tool->UpdateTimestamps = captureOptions->UpdateTimestamps;
    tool->OverwriteMode = captureOptions->OverwriteExisting;
    tool->DirectoryMode = captureOptions->CreateOutputDir;
    tool->IndentSize = cppOptions->IndentSize;
    tool->TabSize = cppOptions->TabSize;
    if (!tool->OpenOutput(captureOptions->CaptureFile) || !tool->BeforeProcessing()) {
        // Closed while it holds the failure, the tool discards its output.
        tool->CloseOutput();
        // The failure is taken while the local pointer still owns the tool. The tool is destroyed
        // on return and captureTool stays null.
        return TheFailure(*tool);
    }
    captureTool = std::move(tool);
    return 1;
}

std::unique_ptr<TAbsCaptureTool> TCaptureEngine::CreateCaptureTool()
{
    if (TCaptureOptions::UseFleetIntakeTool(&System()))
        return std::make_unique<TFleetIntakeTool>(&System());
    return std::make_unique<TLegacyCaptureTool>(&System());
}

void TCaptureEngine::UnloadCaptureTool()
{
    captureTool.reset();
}

// The first set of flags holds the lock states a class may have, the second those accepted with a
// warning. ImportCaptureFile hands the same pair to the update engine.
void TCaptureEngine::SetLockPolicy()
{
    // A class written by the import must not be held by anyone, the current
    // user included; a capture that only writes the file may read a class
    // that someone edits.
    if (captureOptions->ImportIntoDatabase)
        SetLockStatusFlags(LockNone, 0);
    else
        SetLockStatusFlags(LockNone | LockOwnEdit | LockOtherEdit, LockOtherEdit);
}

// ---------------------------------------------------------------- one class

int TCaptureEngine::ProcessClass()
{
    StatStatus(static_cast<const char*>(ClassRecord().QualifiedName()), 1);
    // A cancel counts like a failed class, so the incomplete capture file is not imported.
    if (IsCanceled() || !DoProcessClass()) {
        allClassesCaptured = 0;
        return 0;
    }
    return 1;
}

int TCaptureEngine::DoProcessClass()
{
    ClassFile header;
    ClassFile source;
    // Both files pass each step before either goes on to the next, so a fault in the source is
    // found before the header has been captured.
    if (!NameClassFile(header, GENFILE_HEADER) || !NameClassFile(source, GENFILE_SOURCE))
        return 0;
    if (!CheckClassFile(header) || !CheckClassFile(source))
        return 0;
    if (!ChooseClassFiles(header, source))
        return 1;  // nothing changed since the files were generated
    // Both paths can be empty here, for example when only the header changed but CaptureHeader is
    // off. Such a class counts as done, not as failed.
    if (header.path.Len() == 0 && source.path.Len() == 0)
        return 1;
    if (!UpdateObjectMap())
        return 0;
    return CaptureClassFile(header, 1) && CaptureClassFile(source, 0);
}

int TCaptureEngine::NameClassFile(ClassFile& file, int kind)
{
    if (!cppOptions->GetFileName(file.path, ClassRecord(), static_cast<GENFILETYPE>(kind), 0))
        return TheFailure(file.path);
    if (file.path.Len() == 0 || file.path.Exists())
        return 1;
    // A tool in object mode writes the whole class from what it read: a
    // class captured without one of its files would lose all that file held
    // (bodies, base classes, defaults). Such a class fails; a tool that
    // captures file by file just skips the missing one.
    if (captureTool->IsObjectMode())
        return Fail(ESP_FILE_NOT_FOUND, file.path.Path());
    // The empty path takes the file out of all later steps without failing the class.
    file.path.Path("");
    return 1;
}

int TCaptureEngine::CheckClassFile(ClassFile& file)
{
    if (file.path.Len() == 0)
        return 1;
    if (!file.identification.Open(file.path.Path()))
        return TheFailure(file.identification);
    if (!file.identification.IsInfoValid())
        return Fail(ESP_NOT_GENERATED_FILE, file.path.Path());
    // A modification time of 0 is treated as a failed read, not as a date.
    if (file.identification.GetModTime() == 0)
        return TheFailure(file.identification);
    return 1;
}

// Returns 0 for "skip this class", which is no failure. With ModifiedOnly and only the source
// changed, a file-by-file tool gets the source alone, while a tool in object mode gets both files.
int TCaptureEngine::ChooseClassFiles(ClassFile& header, ClassFile& source)
{
    const int objectMode = captureTool->IsObjectMode();
    if (captureOptions->ModifiedOnly) {
        const int headerModified = header.path.Len() != 0 && header.identification.IsModified();
        const int sourceModified = source.path.Len() != 0 && source.identification.IsModified();
        if (!headerModified && !sourceModified)
            return 0;
        // A tool in object mode captures whole classes: both files.
        if (!objectMode) {
            if (!headerModified)
                header.path.Path("");
            if (!sourceModified)
                source.path.Path("");
        }
    }
    // The header and source options select files only outside object mode.
    if (!objectMode) {
        if (!captureOptions->CaptureHeader)
            header.path.Path("");
        if (!captureOptions->CaptureSource)
            source.path.Path("");
    }
    return 1;
}

int TCaptureEngine::CaptureClassFile(ClassFile& file, int isHeader)
{
    if (file.path.Len() == 0)
        return 1;
    StatStatus(file.path.Path(), 2);
    if (!captureTool->Capture(file.path.Path(), isHeader, &file.identification))
        return TheFailure(*captureTool);
    return 1;
}

// ---------------------------------------------------------------- the tool's map and dictionary

int TCaptureEngine::UpdateObjectMap()
{
    TAbsCaptureDict* dictionary = captureTool->GetObjectCaptureDict();
    TQuickCaptureMap* map = captureTool->GetObjectCaptureMap();
    if (dictionary == nullptr && map == nullptr)
        return 1;
    TClassRecord& cls = ClassRecord();
    // The map describes one class and is refilled for each. Nothing here empties the dictionary,
    // so its words add up over the run.
    if (map != nullptr)
        map->Flush();
    if (dictionary != nullptr)
        AddModifiers(cls.szModifier);
    if (map != nullptr)
        map->className = cls.ClassName();
    return AddObjectMapItems(map, dictionary);
}

int TCaptureEngine::AddObjectMapItems(TQuickCaptureMap* map, TAbsCaptureDict* dictionary)
{
    TZorvaneDatabase& db = Database();
    TMemberRecordVector members;
    if (!db.LoadClassMembers(0, members, -1, -1))
        return TheFailure(db);
    for (int i = 0; i < members.GetSize(); ++i) {
        const TMemberRecord& member = members[i];
        // A member that is neither declared nor defined reaches neither the dictionary nor the
        // map.
        if (!member.Declare() && !member.Define())
            continue;
        if (dictionary != nullptr)
            AddModifiers(member.szCallType);
        if (map != nullptr)
            map->AddFunction(&member);
    }
    // Data items go only into the map, so a tool with just a dictionary is spared both list loads.
    if (map == nullptr)
        return 1;
    const TClassRecord cls = ClassRecord();
    // The index doubles as the flag given to AddData: 0 for member data, 1 for global data.
    const ULONG32 lists[2] = {cls.iidMemberDataList, cls.iidGlobalDataList};
    for (int global = 0; global < 2; ++global) {
        TDataRecordVector rows;
        if (!db.LoadDataList(0, lists[global], rows, 0))
            return TheFailure(db);
        for (int i = 0; i < rows.GetSize(); ++i)
            map->AddData(&rows.GetMemberDataRecord(i), global);
    }
    return 1;
}

void TCaptureEngine::AddModifiers(const char* text)
{
    if (text == nullptr || *text == '\0')
        return;
    if (TAbsCaptureDict* dictionary = captureTool->GetObjectCaptureDict())
        AddModifierWords(*dictionary, text);
}

// For "FAR API(2, (x)) *p" this adds FAR as a modifier and API as a modifier macro, then stops at
// the asterisk, so p is not added.
void TCaptureEngine::AddModifierWords(TAbsCaptureDict& dictionary, const char* text)
{
    const char* p = text;
    while (p != nullptr && *p != '\0') {
        while (SceAsciiIsSpace(static_cast<unsigned char>(*p)))
            ++p;
        // Trailing blanks also end here, since the terminator cannot begin a name.
        if (!SceAsciiIsAlpha(static_cast<unsigned char>(*p)) && *p != '_')
            break;
        const char* begin = p;
        while (SceAsciiIsAlnum(static_cast<unsigned char>(*p)) || *p == '_')
            ++p;
        const String word(String(begin).Left(static_cast<unsigned>(p - begin)));
        while (SceAsciiIsSpace(static_cast<unsigned char>(*p)))
            ++p;
        int kind = TK_MODIFIER;
        if (*p == '(') {
            kind = TK_MODIFIER_MACRO;
            // The first character is the opening parenthesis, so depth is 1 after one step and
            // returns to 0 at its partner; nested pairs are skipped. An unclosed list runs to the
            // end of the text and the word still counts as a macro.
            for (int depth = 0; *p != '\0';) {
                depth += *p == '(' ? 1 : *p == ')' ? -1 : 0;
                ++p;
                if (depth == 0)
                    break;
            }
        }
        dictionary.Add(word, kind);
    }
}

// ---------------------------------------------------------------- the end

int TCaptureEngine::AfterProcessing()
{
    // Both run: a tool that holds a failure discards its output on closing.
    int ok = captureTool->AfterProcessing();
    // CloseOutput stands on the left of the && so that an earlier failure cannot skip it.
    ok = captureTool->CloseOutput() && ok;
    if (!ok)
        return TheFailure(*captureTool);

    // The name as the tool completed it: a name without extension gets ".dx".
    TPathname file(captureOptions->CaptureFile);
    file.DefExt(".dx");
    if (captureTool->GetNumCaptured() != 0 && allClassesCaptured) {
        if (captureOptions->ImportIntoDatabase) {
            if (!ImportCaptureFile(file))
                return 0;
            // Reached only after a good import; a failed one returns above and leaves the file on
            // disk.
            if (captureOptions->DeleteOnImport && !DeleteCaptureFile(file))
                return 0;
        }
    } else if (!DeleteCaptureFile(file)) {
        return 0;
    }
    UnloadCaptureTool();
    UnloadCppOptions();
    return 1;
}

int TCaptureEngine::ImportCaptureFile(const TPathname& file)
{
    TReader reader(file.Path(), nullptr);
    if (reader.Error())
        return TheFailure(reader);
    TUpdateEngine updater(GetDatabase());
    updater.SetLockStatusFlags(GetLockFlags(), GetLockWarnFlags());
    updater.SetInClassComposer(GetInClassComposer());
    // The update engine notifies the window this engine notifies.
    static_cast<TNotifier&>(updater) = static_cast<const TNotifier&>(*this);
    {
        TImportEngine importer(&System(), &reader, &updater, GetStatusDialog(), 0);
        updater.SetClassRefList(pClassList);
        // The failure is only recorded here and read back through Error() below, once the
        // importer, which points to the reader and the updater, is gone.
        if (!importer.Run())
            TheFailure(importer);
    }
    return !Error();
}

int TCaptureEngine::DeleteCaptureFile(TPathname& file)
{
    if (!file.Delete())
        return TheFailure(file);
    return 1;
}
