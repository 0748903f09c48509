/*
 * Carries out check-in, check-out and destroy for the classes of a batch, with `ProcessClass`
 * choosing the branch from the operation in the options. Check-in moves a class from the database
 * to a DX file, then to the version-control library, and last updates the class row; check-out
 * goes from the library through the file into the database. `BeforeProcessing` sets the
 * environment the tool reads, the library is loaded at the first step that needs it, and both are
 * given back by `AfterProcessing` or the destructor. Failures of paths, nested engines and the
 * library are taken over with `TheFailure`, and a step answers 0 to stop its branch.
 */
#include "model/vcsengine.h"

#include <stdlib.h>

#include <memory>

#include "kernel/dbalias.h"
#include "kernel/dxtoken.h"
#include "kernel/fileident.h"
#include "kernel/linereader.h"
#include "kernel/pathname.h"
#include "kernel/status.h"
#include "kernel/subsystem.h"
#include "kernel/system.h"
#include "kernel/textblock.h"
#include "kernel/uistrings.h"
#include "model/classref.h"
#include "model/dxformat.h"
#include "model/dxreader.h"
#include "model/dxwriter.h"
#include "model/genfiles.h"
#include "model/quickdoc.h"

namespace {

constexpr const char* kDefaultModsKeyword = "^{Mods: }";

// The line that the relay writes to.
constexpr int kRelayTarget = 3;

// The environment of the version-control tool.
constexpr const char* kAliasVariable = "ZRVNVCS_DBALIAS";
constexpr const char* kUserVariable = "ZRVNVCS_USER";

// A status text that the user-interface library does not hold.
constexpr const char* kUpdatingHistory = "Updating History...";

// A check-in of a class that is current already makes it this much younger,
// so that the new version differs from the archived one.
constexpr LONG32 kRecheckInSeconds = 4;

// The status line of the steps, and the line a nested export or import
// relays to it.
constexpr int kStepLine = 2;
constexpr int kExportRelayLine = 3;
constexpr int kImportRelayLine = 2;

using Item = TOptionItem;

}  // namespace

// ---- TVCSOptions

TVCSOptions::TVCSOptions()
{
    section = Section;
    Reset();
}

TVCSOptions::~TVCSOptions() = default;

void TVCSOptions::Reset()
{
    saveSettings = 1;
    // The four delete choices are not in `Items()`, so no profile brings them back after a reset.
    // A caller sets them after loading the options, not before.
    DeleteQuickDoc = 0;
    DeleteSource = 0;
    DeleteVersionInfo = 0;
    DeleteClass = 0;
    CheckInComment = CommentAsk;
    ShortComment = "";
    CommentFile = "";
    CheckOutRevision = RevisionNewest;
    RevisionNumber = "";
    VersionLabel = "";
    CustomRevision = "";
    ModsKeyword = kDefaultModsKeyword;
}

std::vector<TOptionItem> TVCSOptions::Items()
{
    // Each item is tied to a field and serves both directions: `Load` fills the field through it
    // and `Save` writes the field from it. The keyword is left out because its stored form differs
    // from the field; `Load` and `Save` add it themselves.
    return {
        Item::EnumItem(SaveSettingsKey, ENUMLIST_FLAG, saveSettings),
        Item::EnumItem(KeyCheckInComment, ENUMLIST_COMMENTMODE, CheckInComment),
        Item::TextItem(KeyShortComment, ShortComment),
        Item::TextItem(KeyCommentFile, CommentFile),
        Item::EnumItem(KeyCheckOutRevision, ENUMLIST_REVISIONMODE, CheckOutRevision),
        Item::TextItem(KeyRevisionNumber, RevisionNumber),
        Item::TextItem(KeyVersionLabel, VersionLabel),
        Item::TextItem(KeyCustomRevision, CustomRevision),
    };
}

int TVCSOptions::Load(TProfile* profile)
{
    if (!TItemOptions::Load(profile))
        return 0;
    // The keyword starts empty rather than at its default: what is stored is
    // encoded, and the default would not decode to itself.
    String stored;
    if (!LoadItems(profile, {Item::TextItem(KeyModsKeyword, stored)}))
        return 0;
    // Decoding comes after the read has succeeded, so a failed read leaves `ModsKeyword` as the
    // base class's load left it.
    ModsKeyword = DecodeKeyword(stored);
    return 1;
}

int TVCSOptions::Save(TProfile* profile)
{
    // `stored` has to live until `SaveItems` returns, since the item added below refers to it.
    String stored = EncodeKeyword(ModsKeyword);
    std::vector<TOptionItem> items = Items();
    items.push_back(Item::TextItem(KeyModsKeyword, stored));
    return SaveItems(profile, items);
}

String TVCSOptions::EncodeKeyword(const char* keyword)
{
    String encoded;
    // An empty keyword is stored as an empty text without markers, and `DecodeKeyword` turns that
    // back into an empty keyword. A keyword of one character, "x", becomes "@x@".
    if (keyword == nullptr || *keyword == '\0')
        return encoded;
    encoded << '@' << keyword[0] << '@' << (keyword + 1);
    return encoded;
}

String TVCSOptions::DecodeKeyword(const char* stored)
{
    String decoded;
    if (stored == nullptr || *stored == '\0')
        return decoded;
    // The marker is whatever character the stored text begins with, not a fixed '@'. "@^@{Mods: }"
    // gives "^{Mods: }", but a plain "^{Mods: }" would take '^' as its marker and give "{Mods: }".
    const char marker = *stored;
    for (const char* p = stored; *p; ++p)
        if (*p != marker)
            decoded << *p;
    return decoded;
}

// ---- TVCSStatusDialog

int TVCSStatusDialog::Begin(int)
{
    return IsOpen();
}

void TVCSStatusDialog::End()
{
    // Only the label is cleared, because the outer dialog is still in use by the check-in or
    // check-out around the nested engine.
    wrapped->Status(nullptr, -kRelayTarget);
}

int TVCSStatusDialog::IsCanceled() const
{
    return TStatusDialog::IsCanceled() || wrapped->IsCanceled();
}

int TVCSStatusDialog::IsOpen()
{
    return wrapped->IsOpen();
}

void TVCSStatusDialog::Status(const char* text, int statusLine)
{
    // A positive number addresses a line's text and its negative the label. With `line` 2, the
    // nested 2 goes to 3 and -2 to -3, while 1 and 0 are dropped, so the nested engine cannot
    // overwrite the outer title or class name.
    if (statusLine == line)
        wrapped->Status(text, kRelayTarget);
    else if (statusLine == -line)
        wrapped->Status(text, -kRelayTarget);
}

// ---- TVCSEngine

TVCSEngine::TVCSEngine(TZorvaneDatabase* database, TVCSOptions* options, TStatusDialog* dialog, short flags)
    : TAbsEngine(database, options, dialog, flags), TUpdateEngine(database), vcsOptions(options)
{
    // Check-in and check-out need the third line for the relayed progress of their nested engine.
    // Destroy runs none and keeps the base class's count. `options` is read here, so it must not
    // be null.
    if (options->Operation == TVCSOptions::OpCheckIn || options->Operation == TVCSOptions::OpCheckOut)
        nNumStatusLines = 3;
}

TVCSEngine::~TVCSEngine()
{
    // A run that stopped at a failure did not clean up after itself: the
    // variables would otherwise outlive it, naming its alias and user to any
    // tool this process runs later.
    ClearEnvironment();
    UnloadVCS();
}

void TVCSEngine::SetEnvironment(const char* alias, const char* user)
{
    ::setenv(kAliasVariable, alias, 1);
    ::setenv(kUserVariable, user, 1);
    environmentSet = 1;
}

void TVCSEngine::ClearEnvironment()
{
    // The flag makes a second call harmless: after a normal run `AfterProcessing` has cleared the
    // variables, and the destructor's call then leaves alone whatever has been set since.
    if (!environmentSet)
        return;
    ::unsetenv(kAliasVariable);
    ::unsetenv(kUserVariable);
    environmentSet = 0;
}

int TVCSEngine::BeforeProcessing()
{
    TSystem& system = System();
    TDbAlias alias;
    String aliasName;
    // Having no active database does not stop the run: the alias variable is then set to an empty
    // text and the failure is dropped. A failed lookup of the user is dropped in the same way
    // below.
    if (system.GetActiveDatabase(alias))
        aliasName = alias.strName;
    else
        system.ClearError();
    String user = system.GetCurrentUser();
    system.ClearError();
    SetEnvironment(aliasName, user);
    // Check-in alone also accepts `LockOwnEdit`; check-out and destroy take `LockNone` only.
    if (vcsOptions->Operation == TVCSOptions::OpCheckIn)
        SetLockStatusFlags(LockNone | LockOwnEdit, 0);
    else
        SetLockStatusFlags(LockNone, 0);
    return 1;
}

int TVCSEngine::AfterProcessing()
{
    ClearEnvironment();
    UnloadVCS();
    return 1;
}

void TVCSEngine::InitStatusDialog()
{
    switch (vcsOptions->Operation) {
    case TVCSOptions::OpCheckIn:
        StatStatus(IDS_CHECKING_IN, 0);
        break;
    case TVCSOptions::OpCheckOut:
        StatStatus(IDS_CHECKING_OUT, 0);
        break;
    case TVCSOptions::OpDestroy:
        StatStatus(IDS_DESTROYING, 0);
        break;
    default:
        StatStatus(nullptr, 0);
        break;
    }
    StatStatus(IDS_CLASS_LABEL, -1);
    StatStatus(IDS_STATUS_LABEL, -2);
    // The third line starts without a label; the nested engine supplies one through the relay once
    // it runs.
    StatStatus(nullptr, -3);
}

int TVCSEngine::ProcessClass()
{
    // The cast selects the text form of `StatStatus`, which elsewhere takes a string id.
    StatStatus(static_cast<const char*>(ClassRecord().QualifiedName()), 1);
    switch (vcsOptions->Operation) {
    case TVCSOptions::OpCheckIn:
        return PerformCheckIn();
    case TVCSOptions::OpCheckOut:
        return PerformCheckOut();
    case TVCSOptions::OpDestroy:
        return PerformDestroy();
    default:
        return Fail(ESP_INTERNAL_ERROR, "TVCSEngine::ProcessClass()");
    }
}

// ---- Check-in

int TVCSEngine::PerformCheckIn()
{
    // The steps depend on their order. The library is loaded and the question about an unmodified
    // class is asked before any file is written, so a refusal leaves nothing behind. The class row
    // is changed only after the library has accepted the file, so a failed check-in never marks
    // the class as archived.
    if (!LoadVCS())
        return 0;
    StatStatus(IDS_EXPORTING_STEP, kStepLine);
    LONG32 modifyTime = 0;
    if (!CheckInModifyTime(modifyTime))
        return 0;
    TPathname path;
    if (!GetDxFilename(path))
        return 0;
    ExportArchiveFile(path);
    // `ExportArchiveFile` returns nothing, so its outcome is read from the engine's status. The
    // row is then locked again, since the nested export may have released it and the update at the
    // end needs it.
    if (Error() || !RelockClass())
        return 0;
    if (!path.ModTime(modifyTime))
        return TheFailure(path);

    StatStatus(IDS_CHECKING_IN_STEP, kStepLine);
    if (!CheckInArchiveFile(path))
        return 0;
    return UpdateCheckedInClass(path, modifyTime);
}

int TVCSEngine::CheckInModifyTime(LONG32& modifyTime)
{
    TClassRecord& cls = ClassRecord();
    modifyTime = cls.tsModifyTime;
    // A class whose row says it is current has nothing new to archive, hence the question. On
    // agreement a time of 1000 becomes 1004; a class that is not current keeps 1000 and is not
    // asked about. A refusal answers 0.
    if (cls.Versioned()) {
        if (!Warn(ESP_CHECKIN_UNMODIFIED, cls.QualifiedName()))
            return 0;
        modifyTime += kRecheckInSeconds;
    }
    return 1;
}

void TVCSEngine::ExportArchiveFile(TPathname& path)
{
    // The archive file: the class alone, named by its id, in versioning mode.
    TExportOptions options;
    options.ExportByName = 0;
    options.ExistAction = EXIST_REPLACE;
    options.NoExistAction = NOEXIST_CREATE;
    options.OutputFile = path.Path();
    options.CreateDirectory = Prompt;
    options.Overwrite = Yes;
    TClassRefList list;
    // The nested run gets a list holding just the current entry, so the other classes of the batch
    // are not exported into this file.
    list.Add(const_cast<char*>((*pClassList)[nClassIndex]), 1);
    TStatusDialog* dialog = GetStatusDialog();
    TExportEngine exporter(GetDatabase(), &options,
        dialog != nullptr ? new TVCSStatusDialog(dialog, kExportRelayLine) : nullptr, OwnsStatusDialog);
    // The entry is this run's, selected or not.
    exporter.UseSelection(0);
    // The keyword goes into the export here; `UpdateCheckedInClass` later looks for the history
    // only when this keyword is not empty.
    exporter.Versioning(vcsOptions->ModsKeyword);
    if (!exporter.Run(&list))
        TheFailure(exporter);
}

int TVCSEngine::CheckInArchiveFile(TPathname& path)
{
    // The flag for a first check-in is combined with one for the comment's source: a class without
    // an archive and with a short comment passes `VCS_CHECKIN_FIRST | VCS_CHECKIN_SHORT_COMMENT`.
    // With `CommentNone` no comment flag is added, and `text` stays null both then and when the
    // tool asks.
    unsigned short flags = ClassRecord().HasArchive() ? 0 : VCS_CHECKIN_FIRST;
    const char* text = nullptr;
    switch (vcsOptions->CheckInComment) {
    case TVCSOptions::CommentShort:
        flags |= VCS_CHECKIN_SHORT_COMMENT;
        text = vcsOptions->ShortComment;
        break;
    case TVCSOptions::CommentFromFile:
        flags |= VCS_CHECKIN_COMMENT_FILE;
        text = vcsOptions->CommentFile;
        break;
    case TVCSOptions::CommentAsk:
        flags |= VCS_CHECKIN_TOOL_ASKS;
        break;
    default:
        break;
    }
    {
        TZorvaneContext context(&System());
        vcs->CheckIn(&context, path, text, flags, nullptr);
    }
    return DiagnoseVcsError(vcs);
}

int TVCSEngine::UpdateCheckedInClass(TPathname& path, LONG32 modifyTime)
{
    std::unique_ptr<TTextBlock> history;
    // The history has to be taken before the file is deleted below. A file that cannot be read or
    // holds no directive gives null, and the class's history is then left as it is.
    if (vcsOptions->ModsKeyword.Len() > 0 && path.Exists()) {
        StatStatus(kUpdatingHistory, kStepLine);
        history.reset(ExtractHistory(path));
    }
    if (!DeleteDxFile(path))
        return 0;
    // A failure here returns plainly, as no class has been entered yet. From this point to
    // `EndClass` a failure must go through `AbandonUpdate`, or the update would stay open.
    if (!ProcessOldClass(EXIST_UPDATE, 0))
        return 0;
    if (history && !History(*history))
        return AbandonUpdate();
    if (!ArchiveStatus(1, 1) || !ModifyTime(modifyTime))
        return AbandonUpdate();
    return EndClass(nullptr);
}

TTextBlock* TVCSEngine::ExtractHistory(const char* dxPath)
{
    TReader reader(dxPath, nullptr);
    if (reader.Error())
        return nullptr;
    // An archive file is a DX file: in the room of a DX line no line is ever
    // read in pieces.
    std::unique_ptr<char[]> line(new char[TExportHelper::LineRoom]);
    std::unique_ptr<TTextBlock> block;
    while (reader.GetLine(line.get(), TExportHelper::LineRoom)) {
        // The loop has two states: until `block` exists it looks for the directive, afterwards it
        // collects. "+" with the History keyword, " one", "  two", "+" gives "one" and " two", as
        // just one blank is removed. An empty line ends the block too. A directive with nothing
        // below it gives an empty block, not null.
        if (block) {
            if (line[0] != ' ')
                break;
            block->AddLine(line.get() + 1);
        } else if (line[0] == '+') {
            TDXDirective directive(line.get());
            TDXToken token;
            if (directive.GetToken(token) == kwHistory)
                block.reset(new TTextBlock);
        }
    }
    return block.release();
}

// ---- Check-out

int TVCSEngine::PerformCheckOut()
{
    if (!LoadVCS())
        return 0;
    StatStatus(IDS_CHECKING_OUT_STEP, kStepLine);
    TClassRecord& cls = ClassRecord();
    // A class without an archive is reported, and the status is then cleared and 1 answered, so
    // that the batch goes on to the next class.
    if (!cls.HasArchive()) {
        Fail(ESP_NEVER_VERSIONED, cls.QualifiedName());
        System().InfoMsg(*this);
        ClearError();
        return 1;
    }
    if (!cls.Versioned()) {
        if (!Warn(ESP_CHECKOUT_OVERWRITES_MODIFIED, nullptr, cls.QualifiedName()))
            return 0;
    }
    TPathname path;
    if (!GetDxFilename(path))
        return 0;

    // For the newest revision the flags stay 0 and the text null; the other modes pass one flag
    // and the text that goes with it.
    unsigned short flags = 0;
    const char* text = nullptr;
    switch (vcsOptions->CheckOutRevision) {
    case TVCSOptions::RevisionByNumber:
        flags = VCS_CHECKOUT_NUMBER;
        text = vcsOptions->RevisionNumber;
        break;
    case TVCSOptions::RevisionByLabel:
        flags = VCS_CHECKOUT_LABEL;
        text = vcsOptions->VersionLabel;
        break;
    case TVCSOptions::RevisionCustom:
        flags = VCS_CHECKOUT_CUSTOM;
        text = vcsOptions->CustomRevision;
        break;
    default:
        break;
    }
    {
        TZorvaneContext context(&System());
        vcs->CheckOut(&context, path, text, flags, nullptr);
    }
    if (!DiagnoseVcsError(vcs))
        return 0;

    StatStatus(IDS_IMPORTING_STEP, kStepLine);
    TReader reader(path, nullptr);
    if (reader.Error())
        return TheFailure(reader);
    {
        // The import writes through an update engine of its own, not through this one, so no
        // `ProcessOldClass` or `EndClass` is called here.
        TUpdateEngine receiver(GetDatabase());
        TStatusDialog* dialog = GetStatusDialog();
        TImportEngine importer(&System(), &reader, &receiver,
            dialog != nullptr ? new TVCSStatusDialog(dialog, kImportRelayLine) : nullptr, 1);
        if (!importer.Run())
            TheFailure(importer);
    }
    // The reader is closed whether or not the import succeeded, and before the file is deleted.
    // Only then is the status checked; after a failed import the file is kept.
    reader.Close();
    if (Error())
        return 0;
    return DeleteDxFile(path);
}

// ---- Destroy

int TVCSEngine::PerformDestroy()
{
    // Held in a local because the class row may be loaded again or deleted before the later
    // questions use the name.
    const String name = ClassRecord().QualifiedName();
    if (vcsOptions->DeleteQuickDoc)
        DeleteQuickDoc();

    if (vcsOptions->DeleteSource) {
        std::unique_ptr<TGeneratedFileNames> names(TGeneratedFileNames::Create());
        if (!names)
            return Fail(ESP_INTERNAL_ERROR, "no generated file names", name);
        TProfile* profile = System().GetUserProfile(1);
        if (!names->Load(profile))
            return profile != nullptr ? TheFailure(*profile) : Fail(ESP_PRECONDITION_FAILURE, "no user profile");
        if (!DeleteSource(names.get(), GENFILE_SOURCE, IDS_DELETING_SOURCE) ||
            !DeleteSource(names.get(), GENFILE_HEADER, IDS_DELETING_HEADER))
            return 0;
    }

    // Both questions below end the destroy for this class when refused, so refusing to lose the
    // versions also keeps the class itself. Documentation and sources deleted by the earlier steps
    // stay deleted.
    if (vcsOptions->DeleteVersionInfo && ClassRecord().HasArchive()) {
        if (!LoadVCS())
            return 0;
        StatStatus(IDS_DELETING_VERSION_INFO, kStepLine);
        if (!Warn(ESP_WILL_DESTROY_VERSIONS, name))
            return 0;
        TPathname path;
        if (!GetDxFilename(path))
            return 0;
        {
            TZorvaneContext context(&System());
            vcs->Maintenance(&context, path, nullptr, VCS_MAINTENANCE_DESTROY, nullptr);
        }
        if (!DiagnoseVcsError(vcs) || !RelockClass() || !ProcessOldClass(EXIST_UPDATE, 0))
            return 0;
        if (!ArchiveStatus(0, 0))
            return AbandonUpdate();
        if (!EndClass(nullptr))
            return 0;
    }

    if (vcsOptions->DeleteClass) {
        StatStatus(IDS_DELETING_CLASS, kStepLine);
        if (!Warn(ESP_WILL_DESTROY_PERMANENTLY, name))
            return 0;
        // The previous block may have ended an update on this row, so the lock is checked again
        // before the delete.
        if (!RelockClass() || !ProcessOldClass(EXIST_DELETE, 1))
            return 0;
        if (!EndClass(nullptr))
            return 0;
        // The class has gone: its entry leaves the list, and the run goes on
        // with the entry that followed it.
        if (pClassList != nullptr && nClassIndex >= 0 && nClassIndex < pClassList->Argc()) {
            pClassList->DeleteAt(nClassIndex, TObjectOwner::DeleteIfOwner);
            // With entries A, B, C, D and index 2, removing C moves D to 2; the index goes back to
            // 1 so that the next step forward reaches D. Removing the first entry leaves -1 for
            // that moment.
            --nClassIndex;
        }
    }
    return 1;
}

void TVCSEngine::DeleteQuickDoc()
{
    StatStatus(IDS_DELETING_QUICK_DOC, kStepLine);
    TQuickDoc doc(GetDatabase(), ClassRecord().cid);
    doc.DeleteDoc();
}

int TVCSEngine::DeleteSource(TGeneratedFileNames* names, GENFILETYPE type, int stringId)
{
    StatStatus(stringId, kStepLine);
    const TClassRecord& cls = ClassRecord();
    TPathname file;
    if (!names->GetFileName(file, cls, type, 0))
        return TheFailure(file);
    // A class with no file name of this kind, or whose file is not there, counts as done.
    if (file.Len() == 0 || !file.Exists())
        return 1;
    // The name comes from the class's settings, which any imported DX file
    // may have given it: only a file that the generator wrote for this class
    // is deleted.
    TFileIdentInfo ident;
    if (!ident.Open(file))
        return TheFailure(ident);
    if (!ident.IsInfoValid() || ident.GetClassId() != cls.cid) {
        ESP notice;
        notice.Fail(ESP_NOT_GENERATED_FILE, file, cls.QualifiedName());
        System().InfoMsg(notice);
        return 1;
    }
    // A failure to lift the write protection is dropped, since the delete that follows decides the
    // outcome.
    if (names->MarksReadOnly() && !file.ReadOnly(0))
        file.ClearError();
    if (!file.Delete())
        return TheFailure(file);
    return 1;
}

// ---- The archive file and the library

int TVCSEngine::GetDxFilename(TPathname& path)
{
    TSystem& system = System();
    if (!ClassRecord().GetDxFilename(&system, &path))
        return TheFailure(system);
    return 1;
}

int TVCSEngine::DeleteDxFile(TPathname& path)
{
    if (!path.Exists())
        return 1;
    TSystem& system = System();
    // The user can be asked twice, once for the write protection and once for the delete. Agreeing
    // to go on after the first still tries the delete.
    if (path.IsReadOnly() && !path.ReadOnly(0)) {
        if (!system.WarningMsg(path))
            return TheFailure(path);
        path.ClearError();
    }
    path.ClearError();
    if (!path.Delete()) {
        if (!system.WarningMsg(path))
            return TheFailure(path);
        path.ClearError();
    }
    return 1;
}

int TVCSEngine::DiagnoseVcsError(TVCSSubSystem* subsystem)
{
    // A null subsystem counts as no failure, so this does not show that the library is loaded;
    // `LoadVCS` must have succeeded first.
    if (subsystem == nullptr || !subsystem->Error())
        return 1;
    return TheFailure(*subsystem);
}

int TVCSEngine::LoadVCS()
{
    // Loaded once and kept for the following classes, so a run that never reaches the library does
    // not load it.
    if (vcs != nullptr)
        return 1;
    TSystem& system = System();
    if (!system.LoadVCSSubSystem())
        return TheFailure(system);
    vcs = system.GetVCSSubSystem(1);
    return 1;
}

int TVCSEngine::UnloadVCS()
{
    // Setting `vcs` to null makes the unload happen once, although both `AfterProcessing` and the
    // destructor ask for it, and lets `LoadVCS` load again later.
    if (vcs != nullptr) {
        System().UnloadVCSSubSystem();
        vcs = nullptr;
    }
    return 1;
}

int TVCSEngine::RelockClass()
{
    // A row that is still locked is left as it is; otherwise it is loaded again by its class id,
    // with the lock.
    if (ClassTable().IsLocked())
        return 1;
    return LoadClass(ClassRecord().cid, 1);
}

int TVCSEngine::AbandonUpdate()
{
    // Ending the update inside the class rolls it back; the failure that
    // ended it stays.
    EndOfUpdate();
    return 0;
}
