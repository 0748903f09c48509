// The driver of the C++ generator: the class loop, the file cycle and the
// layouts of the header, source and fracture files.
#include "codegen/cppengine.h"

#include "codegen/buildtaggen.h"
#include "kernel/fileident.h"
#include "kernel/pathname.h"
#include "kernel/status.h"
#include "kernel/system.h"
#include "kernel/uistrings.h"
#include "platform/filecache.h"

namespace {

// A generated file counts as changed by hand when its time is this much
// later than the stamp of its identification line.
constexpr LONG32 kModifiedSlack = 2;

const char* KindWord(GENFILETYPE kind)
{
    switch (kind) {
    case GENFILE_HEADER:
        return "Header";
    case GENFILE_SOURCE:
        return "Source";
    case GENFILE_FNFRACTURE:
    case GENFILE_DATAFRACTURE:
        return "Fracture";
    default:
        return "Unknown";
    }
}

}  // namespace

TCppEngine::TCppEngine(TZorvaneDatabase* database, TCppOptions* options, TStatusDialog* statusDialog, short flags)
    : TAbsEngine(database, options, statusDialog, flags),
      IncludeSymbols(database != nullptr ? database->GetSystem() : nullptr), Options(options)
{
    nNumStatusLines = 3;
    SetLockStatusFlags(LockNone | LockOwnEdit | LockOtherEdit, LockOtherEdit);
    OutputFile.SetOverwriteWarning(ESP_WILL_OVERWRITE_MODIFIED);
}

TCppEngine::~TCppEngine()
{
    CloseOutputFile();
    if (GetDatabase() != nullptr && GetClassTable() != nullptr)
        GetClassTable()->UnlockRecord();
    DeleteVectors();
}

int TCppEngine::Run(TClassRefList* list)
{
    // The run's settings and templates are read once, so is the current
    // directory that its relative file names start from, and its files are
    // made durable together.
    TReadOnceRun readOnce;
    TWorkingFolder workingFolder;
    TOutputBatch batch;
    int result = TAbsEngine::Run(list);
    if (!batch.Commit() && result)
        result = TheFailure(batch);
    return result;
}

int TCppEngine::Ready()
{
    return TAbsEngine::Ready() && (Options->GenHeader || Options->GenSource || Options->GenFracture);
}

void TCppEngine::InitStatusDialog()
{
    StatStatus(IDS_GENERATING_CODE, 0);
    StatStatus(IDS_CLASS_LABEL, -1);
    StatStatus(IDS_FILE_LABEL, -2);
    StatStatus(IDS_MEMBER_LABEL, -3);
}

void TCppEngine::DeleteVectors()
{
    if (GetDatabase() != nullptr)
        Database().ReleaseClassRows();
    classTexts.clear();
    delete Members;
    delete MemberData;
    delete GlobalData;
    Members = nullptr;
    MemberData = nullptr;
    GlobalData = nullptr;
}

// ---- The class

int TCppEngine::LoadClassItems()
{
    TClassRecord& cls = ClassRecord();
    // Inside the class's read snapshot its rows cannot change: they are read
    // in three statements, and every list and text is taken from them.
    if (!Database().HoldClassRows(0) || !Database().LoadClassTexts(0, classTexts))
        return TheFailure(Database());
    Members = new TMemberRecordVector;
    if (!Database().LoadClassMembers(0, *Members, -1, -1))
        return TheFailure(Database());

    int declared = 0;
    int defined = 0;
    for (int i = 0; i < Members->GetSize(); ++i) {
        TMemberRecord& function = (*Members)[i];
        if (function.CatIsDestructor()) {
            declared += function.Declare();
            defined += function.Define();
        }
        // Only the loaded copies: the repository keeps its inline flags.
        if (Options->OutOfLineInlines)
            function.Inline(0);
    }
    if ((declared > 1 || defined > 1) && !Warn(ESP_MULTIPLE_DESTRUCTORS, cls.QualifiedName(), nullptr))
        return 0;

    MemberData = new TDataRecordVector;
    GlobalData = new TDataRecordVector;
    if (!Database().LoadDataList(0, cls.iidMemberDataList, *MemberData, 0) ||
        !Database().LoadDataList(0, cls.iidGlobalDataList, *GlobalData, 0))
        return TheFailure(Database());
    return 1;
}

int TCppEngine::GenHeaderStep()
{
    if (!GenerateHeader())
        return 0;
    if (!bPolymorphic || bVirtualDtor)
        return 1;
    for (int i = 0; i < Members->GetSize() && !Error(); ++i) {
        const TMemberRecord& function = (*Members)[i];
        if (function.IsVirtual() && (function.Declare() || function.Define()))
            return Warn(ESP_NO_VIRTUAL_DESTRUCTOR, ClassRecord().QualifiedName(), nullptr);
    }
    return 1;
}

int TCppEngine::ProcessClass()
{
    ScopeCache = "";
    bPolymorphic = bAbstract = bVirtualDtor = 0;

    const String name = ClassRecord().QualifiedName();
    StatStatus(static_cast<const char*>(name), 1);
    int ok = !IsCanceled();

    const int hasSource = ClassRecord().szSourceFile[0] != '\0';
    const int hasHeader = ClassRecord().szHeaderFile[0] != '\0';
    if (ok)
        ok = LoadClassItems();

    int headerDone = 0;
    if (ok && Options->GenHeader) {
        if (!hasHeader && !hasSource)
            ok = Fail(ESP_NO_HEADER_OR_SOURCE_NAME, name);
        else
            ok = headerDone = GenHeaderStep();
    }
    if (ok && Options->GenSource) {
        if (hasSource)
            ok = GenerateSource();
        else if (!headerDone)
            ok = Fail(ESP_NO_SOURCE_NAME, name);
    }
    if (ok && Options->GenFracture) {
        if (!hasHeader && !hasSource)
            ok = Fail(ESP_NO_HEADER_OR_SOURCE_NAME, name);
        else
            ok = GenerateFracture();
    }
    if (!ok)
        CloseOutputFile();
    DeleteVectors();
    return ok;
}

// ---- The file cycle

void TCppEngine::SetCommentSwitches(const LONG32* switches)
{
    for (int i = 0; i < CMT_COUNT; ++i)
        CommentSwitches[i] = switches[i];
}

int TCppEngine::SetGenFileType(GENFILETYPE kind, ULONG32 item)
{
    GenFileType = kind;
    if (!Options->GetFileName(OutputFile, ClassRecord(), kind, item))
        return TheFailure(OutputFile);
    return CheckOutputFile();
}

int TCppEngine::CheckOutputFile()
{
    replacesReadOnly = 0;
    int askedOther = 0;
    if (!CheckWrittenFile(askedOther))
        return 0;
    // What is there is this run's own file of the other class, not yet in
    // place: it replaces that one as the user agreed, with nothing more to
    // ask (the file that was there before was looked at for that class).
    // The target is looked at once: its state answers here, and the open
    // takes it over.
    OutputFile.LookAtTarget();
    if (askedOther || !OutputFile.TargetFound()) {
        OverwriteOk = 1;
        return 1;
    }
    TClassRecord& cls = ClassRecord();
    const String name = cls.QualifiedName();
    TFileIdentInfo ident;
    if (!ident.Open(OutputFile))
        return TheFailure(ident);
    const int ownFile = ident.IsInfoValid() && ident.GetClassId() == cls.cid;
    if (ident.IsInfoValid() && !ownFile && !Warn(ESP_WILL_OVERWRITE_OTHER_CLASS, ident.GetClassNameA(), name))
        return 0;

    const LONG32 fileTime = OutputFile.TargetModTime();
    if (OutputFile.Error())
        return TheFailure(OutputFile);
    if (Options->ModifiedOnly && fileTime > cls.tsModifyTime)
        return 0;  // newer than the class: left as it is, and no failure

    const int readOnly = OutputFile.TargetReadOnly();
    if (readOnly) {
        // The generator's own read-only file is replaced silently; any other
        // read-only file only when the user agrees. Either way the old file
        // keeps its mode until its replacement is complete.
        if ((!Options->MarkReadOnly || !ownFile) && !Warn(ESP_OUTPUT_READ_ONLY, OutputFile, name))
            return 0;
        replacesReadOnly = 1;
    }
    OverwriteOk = ident.IsInfoValid() && fileTime <= ident.GetTimestamp() + kModifiedSlack;
    return 1;
}

// Two classes with one file name (classes captured from one header) write
// that file in turn, the last one winning: before the second class replaces
// what the first wrote in this run, the user is asked, with the file and the
// class that has it. Yes writes it, No skips the class, Cancel (in a batch)
// ends the run. `asked` tells that the question about that file was asked.
int TCppEngine::CheckWrittenFile(int& asked)
{
    const auto written = writtenFiles.find(OutputFile.Path());
    const std::string name(static_cast<const char*>(ClassRecord().QualifiedName()));
    if (written == writtenFiles.end() || written->second == name)
        return 1;
    String diagnostic(OutputFile.Path());
    diagnostic << " (" << written->second.c_str() << ')';
    asked = 1;
    return Warn(ESP_WILL_OVERWRITE_OTHER_CLASS, diagnostic, ClassRecord().QualifiedName());
}

int TCppEngine::OpenOutputFile()
{
    StatStatus(OutputFile.Path(), 2);
    if (IsCanceled())
        return 0;
    OutputFile.SetBinaryMode(Options->UnixFormat);
    if (!OutputFile.Open(System(), Options->CreateOutputDir, OverwriteOk ? Yes : Options->OverwriteModified))
        return TheFailure(OutputFile);
    writtenFiles[OutputFile.Path()] = static_cast<const char*>(ClassRecord().QualifiedName());
    OutputFile.TimeStamp(clock());
    Tabber = std::make_unique<TStreamTabber>(OutputFile.out, Options->TabSize, Options->UseTabs);
    Tabber->Pos(0);
    TBuildTagGenerator::SetOutputTabber(Tabber.get());
    Protection.SetOutputTabber(Tabber.get());
    return 1;
}

int TCppEngine::CloseOutputFile()
{
    if (!OutputFile.IsOpen())
        return 1;
    SyncOut();
    Protection.SetOutputTabber(nullptr);
    TBuildTagGenerator::SetOutputTabber(nullptr);
    TBuildTagGenerator::PopAll();
    if (Error()) {
        OutputFile.Close(1);
        return 0;
    }
    // The new file takes the old one's mode: a read-only file that the user
    // agreed to replace is writable again, unless the generator marks its
    // files read-only. The mode is the new file's before it takes the name.
    if (Options->MarkReadOnly)
        OutputFile.SetWriteBitsOnClose(TAtomicFile::kNoWrite);
    else if (replacesReadOnly)
        OutputFile.SetWriteBitsOnClose(TAtomicFile::kOwnerWrite);
    if (!OutputFile.Close(0))
        return TheFailure(OutputFile);
    OutputFile.ClearError();
    return 1;
}

std::ostream& TCppEngine::SyncOut()
{
    // An access label stands outside every conditional: the "#endif" lines
    // due go before it, the "#if" lines due after it.
    if (Protection.SyncWillOutput())
        TBuildTagGenerator::CloseEnded();
    Protection.SyncProtContext(Options->IndentSize);
    TBuildTagGenerator::Synchronize();
    return OutputFile.out;
}

void TCppEngine::EndLine()
{
    SyncOut();
    Tabber->Newline();
}

int TCppEngine::GenHeading()
{
    // The line that TFileIdentInfo reads back; a block comment closes at the
    // divider width, as every other comment of the file.
    const TClassRecord& cls = ClassRecord();
    OutputFile.out << SceFormatIdentLine(KindWord(GenFileType), cls.cid, cls.QualifiedName(), OutputFile.TimeStamp(),
        Options->CStyleComments, Options->DividerWidth, Tabber->GetUseTabs(), Tabber->GetTabWidth());
    EndLine();
    return GenLegal() && GenDescription() && GenHistory() && GenBlankLine();
}

// ---- The layouts

int TCppEngine::GenerateHeader()
{
    const TClassRecord& cls = ClassRecord();
    SetCommentSwitches(Options->HeaderComments);
    if (!SetGenFileType(GENFILE_HEADER, 0))
        return !Error();
    if (!OpenOutputFile() || !GenHeading())
        return 0;
    const String path(OutputFile.Path());
    if (!GenBeginConditional(Options->ClassHeaderStyle, path, 1, nullptr) || !BeginTag(cls.szBuildTag) ||
        !GenCustomCode(cls.iidCustomH0, 0) || !GenStdInclude() || !GenIncludeList(cls.iidHeaderIncludesList) ||
        !GenBeginNamespace() || !GenSpecialSymbols(1) || !GenCustomCode(cls.iidCustomH1, 0))
        return 0;

    String title = cls.ClassName();
    title << ' ' << cls.ClassTypeKeyTitle() << " Declaration";
    Section(title);
    if (!GenClassDef())
        return 0;
    Section(nullptr);

    if (!GenCustomCode(cls.iidCustomH2, 0))
        return 0;
    Section("Global Data Declarations");
    if (!GenGlobalData(0))
        return 0;
    Section("Global Function Declarations");
    if (!GenGlobalFunctions(0, 0))
        return 0;
    Section("Global Function Definitions");
    if (!GenGlobalFunctions(1, 0))
        return 0;
    Section(cls.IsTemplate() ? "Member Functions" : "Inline Member Functions");
    if (!GenMemberFunctionDefs(1) || !GenClassWizInsertMarker())
        return 0;
    Section(nullptr);

    return GenCustomCode(cls.iidCustomH3, 0) && GenSpecialSymbols(0) && GenEndNamespace() && EndTag(cls.szBuildTag) &&
           GenEndConditional(Options->ClassHeaderStyle, path) && CloseOutputFile();
}

int TCppEngine::GenerateSource()
{
    const TClassRecord& cls = ClassRecord();
    SetCommentSwitches(Options->SourceComments);
    if (!SetGenFileType(GENFILE_SOURCE, 0))
        return !Error();
    if (!OpenOutputFile() || !GenSourcePreamble())
        return 0;
    Section("Global Data");
    if (!GenGlobalData(1))
        return 0;
    Section("Local Function Declarations");
    if (!GenGlobalFunctions(0, 1))
        return 0;
    Section("Local Functions");
    if (!GenGlobalFunctions(1, 1))
        return 0;
    Section("Global Functions");
    if (!GenGlobalFunctions(1, 0))
        return 0;
    Section("Static Member Data");
    if (!GenStaticMemberDataDefs())
        return 0;
    Section("Member Functions");
    if (!GenMemberFunctionDefs(0))
        return 0;
    Section(nullptr);
    return GenEndNamespace() && GenSpecialSymbols(0) && EndTag(cls.szBuildTag) && CloseOutputFile();
}

int TCppEngine::GenerateFracture()
{
    SetCommentSwitches(Options->FractureComments);
    for (int i = 0; i < MemberData->GetSize() && !Error(); ++i) {
        TMemberDataRecord& item = MemberData->GetMemberDataRecord(i);
        if (item.Static())
            GenFractureFile(item, 0);
    }
    for (int i = 0; i < GlobalData->GetSize() && !Error(); ++i)
        GenFractureFile(GlobalData->GetMemberDataRecord(i), 1);
    for (int i = 0; i < Members->GetSize() && !Error(); ++i) {
        TMemberRecord& function = (*Members)[i];
        if (function.Define() && !function.Inline())
            GenFractureFile(function);
    }
    return !Error();
}

int TCppEngine::GenFractureFile(TMemberDataRecord& item, int global)
{
    const TClassRecord& cls = ClassRecord();
    if (!SetGenFileType(GENFILE_DATAFRACTURE, item.iid))
        return !Error();
    return OpenOutputFile() && GenSourcePreamble() && GenDataItem(item, global, 1, 0) && GenEndNamespace() &&
           GenSpecialSymbols(0) && EndTag(cls.szBuildTag) && CloseOutputFile();
}

int TCppEngine::GenFractureFile(TMemberRecord& function)
{
    const TClassRecord& cls = ClassRecord();
    if (!SetGenFileType(GENFILE_FNFRACTURE, function.iid))
        return !Error();
    if (function.Global() && function.IsStatic() &&
        !Warn(ESP_STATIC_IN_FRACTURED_FILE, function.GetName(cls.ClassName()), cls.QualifiedName()))
        return 0;
    return OpenOutputFile() && GenSourcePreamble() && GenFunction(function, 1, 0) && GenEndNamespace() &&
           GenSpecialSymbols(0) && EndTag(cls.szBuildTag) && CloseOutputFile();
}
