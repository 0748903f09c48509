/*
 * Gives a module its repository and runs the generators, the editor and the information windows on
 * it. GetDatabase(1) is the common way in: it takes the object kept by TDatabaseOwner, exchanges
 * it when its kind does not fit the active alias, then attaches, creates and opens it as needed. A
 * failure on that path deletes the object, so a pointer from an earlier call must not be used
 * after it. ZrvnCmd filters a project's class list and passes the result to one of the generators,
 * whose failures end up in the toolbox's own status.
 */
#include "appframe/app/toolbox.h"

#include <unistd.h>

#include <cstring>
#include <string>

#include "appframe/dialogs/progressdialog.h"
#include "appframe/frame/framedialogs.h"
#include "appframe/frame/mdiframe.h"
#include "codegen/cppengine.h"
#include "codegen/cppoptions.h"
#include "codegen/editorengine.h"
#include "codegen/tooloptions.h"
#include "daorepo/daodatabase.h"
#include "daorepo/pgdatabase.h"
#include "daorepo/repokind.h"
#include "docgen/htmlengine.h"
#include "docgen/htmloptions.h"
#include "docgen/rtfengine.h"
#include "docgen/rtfoptions.h"
#include "kernel/dbalias.h"
#include "kernel/fileident.h"
#include "kernel/help.h"
#include "kernel/pathname.h"
#include "kernel/profile.h"
#include "kernel/regex.h"
#include "kernel/status.h"
#include "kernel/system.h"
#include "model/classref.h"
#include "model/database.h"
#include "model/quickdoc.h"
#include "ui/winapp.h"

namespace {

// The class name of a list entry.
String EntryName(const char* entry)
{
    TClassRef ref;
    ref.Parse(entry);
    return ref.strClassName;
}

// Moves entry `index` of `from` to the end of `to`.
void MoveEntry(TClassRefList& from, int index, TClassRefList& to)
{
    // Adding comes first, because after DeleteAt the index no longer leads to this entry.
    to.Add(from[index]);
    from.DeleteAt(index, TObjectOwner::DeleteIfOwner);
}

// Restores the project profile and the current directory on every way out
// of a batch command.
class TProjectScope {
public:
    explicit TProjectScope(TSystem* system) : system(system), profile(system->GetProjectProfile())
    {
        char buffer[4096];
        // When this fails, directory stays empty and the destructor leaves the current directory
        // alone.
        if (::getcwd(buffer, sizeof buffer) != nullptr)
            directory = buffer;
    }
    ~TProjectScope()
    {
        if (system->GetProjectProfile() != profile)
            system->SetProjectProfile(profile);
        if (!directory.empty())
            SceChangeDir(directory.c_str());
    }
    // A copy would restore the same profile and directory a second time, at the end of its own
    // life.
    TProjectScope(const TProjectScope&) = delete;
    TProjectScope& operator=(const TProjectScope&) = delete;

private:
    TSystem* system;
    TProfile* profile;
    std::string directory;
};

}  // namespace

// TDatabaseOwner

TDatabaseOwner::~TDatabaseOwner()
{
    DestroyDatabaseInstance();
}

// An object that exists already is returned whatever its kind; only the overload with an alias
// checks whether the kind fits.
TZorvaneDatabase* TDatabaseOwner::CreateDatabaseInstance(TSystem* system)
{
    if (database != nullptr)
        return database;
    // Without an active alias (yet), the embedded default; the question
    // leaves the system's status as it was.
    TDbAlias alias;
    const bool clean = system != nullptr && !system->Error();
    if (system != nullptr && system->GetActiveDatabase(alias))
        return CreateDatabaseInstance(system, alias);
    if (clean)
        system->ClearError();
    database = new TZorvaneDaoDatabase(system, nullptr);
    return database;
}

TZorvaneDatabase* TDatabaseOwner::CreateDatabaseInstance(TSystem* system, const TDbAlias& alias)
{
    const bool server = alias.NamesServer();
    // An open object is kept whatever its kind. A closed one is kept when both sides of the
    // comparison agree: a server alias with a TZorvanePgDatabase, or another alias with some other
    // class. A closed TZorvaneDaoDatabase met by a server alias is deleted and replaced, which
    // leaves earlier pointers to it dangling.
    if (database != nullptr &&
        (database->IsOpen() || server == (dynamic_cast<TZorvanePgDatabase*>(database) != nullptr)))
        return database;
    DestroyDatabaseInstance();
    database = ZrvnNewRepository(system, alias).release();
    return database;
}

void TDatabaseOwner::DestroyDatabaseInstance()
{
    delete database;
    // A null pointer is how the create functions see that a new object is needed, and it keeps a
    // second call from deleting twice.
    database = nullptr;
}

// TStandardToolbox

TStandardToolbox::TStandardToolbox(TZorvaneModule* module) : module(module) {}

TStandardToolbox::~TStandardToolbox() = default;

TSystem* TStandardToolbox::GetSystem()
{
    return module ? module->GetSystem() : nullptr;
}

TDatabaseOwner* TStandardToolbox::GetDbOwner()
{
    if (!owner)
        owner = std::make_unique<TDatabaseOwner>();
    return owner.get();
}

// On null the failure is already recorded, which is why callers simply return 0.
TProfile* TStandardToolbox::SettingsProfile()
{
    TSystem* system = GetSystem();
    TProfile* profile = system ? system->GetUserProfile(1) : nullptr;
    if (profile == nullptr)
        Fail(ESP_GENERAL_FAILURE);
    return profile;
}

// Answers 1 only when WarningMsg accepts. A cancelled status is not asked about again; that, a
// refusal, or having no system to ask through becomes the toolbox's failure.
int TStandardToolbox::Warning(ESP& e)
{
    if (e.Status() == ESP_CANCELED)
        return TheFailure(e);
    TSystem* system = GetSystem();
    if (system && system->WarningMsg(e))
        return 1;
    return TheFailure(e);
}

// Shows the failure (when asked), deletes the repository object, answers null.
TZorvaneDatabase* TStandardToolbox::DatabaseFailed(ESP& e, int show)
{
    TSystem* system = GetSystem();
    // The message must come before the deletion, because e can be the repository object itself, as
    // in GetDatabase.
    if (show && system && e.Error())
        system->ErrorMsg(e);
    GetDbOwner()->DestroyDatabaseInstance();
    return nullptr;
}

// With open set to 0 the object is returned without being attached or opened. Otherwise the order
// is fixed: find the alias, get an object of the right kind, attach, create if missing, open.
TZorvaneDatabase* TStandardToolbox::GetDatabase(int open)
{
    TSystem* system = GetSystem();
    TZorvaneDatabase* database = GetDbOwner()->GetDatabase();
    if (database == nullptr)
        database = GetDbOwner()->CreateDatabaseInstance(system);
    if (!open || database->IsOpen())
        return database;
    TDbAlias alias;
    if (!system->GetActiveDatabase(alias))
        return DatabaseFailed(*system, 1);
    // Asked for again, now with the alias: the object from above may be of the wrong kind and be
    // deleted here, so only the new pointer is valid from this line on.
    database = GetDbOwner()->CreateDatabaseInstance(system, alias);
    if (!database->AttachToAlias(alias))
        return DatabaseFailed(*database, 1);
    // CreateRepository has already deleted the object when it answers 0, so DatabaseFailed is not
    // needed here.
    if (!database->Exists() && !CreateRepository(database, alias))
        return nullptr;
    if (!database->Open(0, 0, nullptr))
        return DatabaseFailed(*database, 1);
    return database;
}

// The alias's folders and tables, asked for first unless it is the standard
// alias; 0 after the repository object was deleted.
int TStandardToolbox::CreateRepository(TZorvaneDatabase* database, TDbAlias& alias)
{
    TSystem* system = GetSystem();
    String standard = system->UIStringOr(IdsStandardAlias, "Standard Zorvane Database");
    int ask = std::string(alias.strName.c_str()) != standard.c_str();
    if (ask) {
        ESP question;
        question.Fail(ESP_WILL_CREATE_TABLES, alias.strName.c_str());
        if (!system->WarningMsg(question)) {
            // The user has just declined, so an empty status and show 0 delete the object without
            // a further message.
            ESP none;
            return DatabaseFailed(none, 0), 0;
        }
    }
    ESP none;
    // A server has no folder to make.
    const bool folder = !alias.NamesServer();
    const String vcs = alias.GetVcsDir();
    // The version control folder is checked for a server alias too, if one is named.
    // CheckDirectory shows its own failures, hence the silent DatabaseFailed; the comma expression
    // then yields 0.
    if ((folder && !CheckDirectory(alias.strDatabaseDir.c_str(), ask)) || (vcs.Len() && !CheckDirectory(vcs, ask)))
        return DatabaseFailed(none, 0), 0;
    if (!database->Create()) {
        // Another program of the user made it meanwhile (two programs
        // started at once): it is opened as if it had been there before.
        if (database->Status() == ESP_OUTPUT_EXISTS) {
            database->ClearError();
            return 1;
        }
        return DatabaseFailed(*database, 1), 0;
    }
    return 1;
}

// Answers 1 when the directory exists or could be made. With ask set to 0 it is made without a
// question. A declined question gives 0 without a message, while a failed creation is shown here
// first.
int TStandardToolbox::CheckDirectory(const char* dir, int ask)
{
    TPathname path(dir);
    path.Fullpath();
    path.TrimPrefix();
    if (path.Exists())
        return 1;
    TSystem* system = GetSystem();
    if (ask) {
        ESP question;
        question.Fail(ESP_WILL_CREATE_DIRECTORY, path.Path());
        if (!system || !system->WarningMsg(question))
            return 0;
    }
    if (SceRecursiveMakeDir(path.Path()))
        return 1;
    ESP failure;
    failure.Fail(ESP_CANT_CREATE_DIRECTORY, path.Path());
    if (system)
        system->ErrorMsg(failure);
    return 0;
}

// Batch tools

template <class Engine, class Options> int TStandardToolbox::RunEngine(TClassRefList* list)
{
    // Profile and options come before GetDatabase(1), so that unusable settings end the run before
    // a repository is opened or even created.
    TProfile* profile = SettingsProfile();
    if (profile == nullptr)
        return 0;
    Options options;
    if (!options.Load(profile))
        return TheFailure(*profile);
    TZorvaneStatusDialog progress(nullptr, GetSystem(), 0);
    TZorvaneDatabase* database = GetDatabase(1);
    // GetDatabase has dealt with messages and deleted the object, so just a general failure is
    // left to record.
    if (database == nullptr)
        return Fail(ESP_GENERAL_FAILURE);
    Engine engine(database, &options, &progress, 0);
    if (!engine.Run(list))
        return TheFailure(engine);
    return 1;
}

int TStandardToolbox::GenCode(TClassRefList* list)
{
    return RunEngine<TCppEngine, TCppOptions>(list);
}

int TStandardToolbox::GenDoc(TClassRefList* list)
{
    TSystem* system = GetSystem();
    // A help engine that has no owner window yet gets the main window; an owner set earlier is
    // kept.
    if (system && system->HelpGetEngine() && system->HelpGetEngine()->Owner() == nullptr && AfxGetMainWnd())
        system->HelpGetEngine()->Owner(AfxGetMainWnd()->m_hWnd);
    return RunEngine<TRTFEngine, TRTFOptions>(list);
}

// Takes the same steps as RunEngine, but cannot use it: THTMLEngine is constructed with the
// toolbox and without a progress dialog.
int TStandardToolbox::GenHTML(TClassRefList* list)
{
    TProfile* profile = SettingsProfile();
    if (profile == nullptr)
        return 0;
    THTMLOptions options;
    if (!options.Load(profile))
        return TheFailure(*profile);
    TZorvaneDatabase* database = GetDatabase(1);
    if (database == nullptr)
        return Fail(ESP_GENERAL_FAILURE);
    THTMLEngine engine(this, database, &options);
    if (!engine.Run(list))
        return TheFailure(engine);
    return 1;
}

int TStandardToolbox::GenHTML(
    String dxFile, THTMLOptions* options, int removeFile, TStatusDialog* progress, int deleteStatus)
{
    TDocgenWebToolbox web(GetSystem(), this);
    if (!web.GenHTML(dxFile, options, removeFile, progress, deleteStatus))
        return TheFailure(web);
    return 1;
}

int TStandardToolbox::GotoURL(const char* url, int showCmd)
{
    TDocgenWebToolbox web(GetSystem(), this);
    if (!web.GotoURL(url, showCmd))
        return TheFailure(web);
    return 1;
}

int TStandardToolbox::ZrvnCmd(ZRVNCMD cmd, TProfile* profile, int onlySelected, TArgv* filters)
{
    TSystem* system = GetSystem();
    if (system == nullptr)
        return Fail(ESP_GENERAL_FAILURE);
    // Must be constructed before the profile and the directory are switched, since it records here
    // what it puts back on each return below.
    TProjectScope scope(system);
    if (profile == nullptr)
        profile = system->GetProjectProfile();
    if (profile == nullptr)
        return Fail(ESP_GENERAL_FAILURE);
    TPathname file(profile->ProfilePath().c_str());
    // Tested while the caller's directory is still current: a relative profile path could name
    // another file after ChangeToProfileWorkingDir.
    if (!file.Exists())
        return Fail(ESP_CANT_OPEN_FILE, file.Path());
    if (system->GetProjectProfile() != profile)
        system->SetProjectProfile(profile);
    ChangeToProfileWorkingDir(profile);
    // Drops what the steps before may have left in the profile's status, so that a failure passed
    // on below is the one from Load.
    profile->ClearError();
    TClassRefList all;
    if (!all.Load(profile))
        return TheFailure(*profile);
    TClassRefList chosen;
    if (!FilterClassRefList(all, chosen, filters, onlySelected))
        return 0;
    switch (cmd) {
    case ZRVNCMD_CODE:
        return GenCode(&chosen);
    case ZRVNCMD_HTML:
        return GenHTML(&chosen);
    case ZRVNCMD_DOC:
        return GenDoc(&chosen);
    default:
        return 0;
    }
}

// Entries are first narrowed to the selected ones if asked, then each filter moves its matches
// from candidates to out. Filters therefore add up, one entry is not taken twice, and the order
// follows the filters: A, B, C with the filters "C" and "A" gives C, A. Once candidates is empty
// the remaining filters are not looked at, not even to report a bad expression. On 0, out may be
// partly filled.
int TStandardToolbox::FilterClassRefList(TClassRefList& all, TClassRefList& out, TArgv* filters, int onlySelected)
{
    TClassRefList candidates;
    for (int i = 0; i < all.Argc(); ++i) {
        TClassRef ref;
        ref.Parse(all[i]);
        if (!onlySelected || ref.bSelected)
            candidates.Add(all[i]);
    }
    if (filters == nullptr || filters->Argc() == 0) {
        for (int i = 0; i < candidates.Argc(); ++i)
            out.Add(candidates[i]);
    } else {
        for (int f = 0; f < filters->Argc() && candidates.Argc() > 0; ++f)
            if (!ApplyFilter((*filters)[f], candidates, out))
                return 0;
    }
    // Runs after both branches, so no entry handed on begins with '-', however it was chosen.
    for (int i = 0; i < out.Argc(); ++i)
        if (out[i][0] == '-')
            out[i][0] = '+';
    return 1;
}

// One filter: 0 when it ends the filtering (a bad expression, a declined
// warning).
int TStandardToolbox::ApplyFilter(const char* filter, TClassRefList& candidates, TClassRefList& out)
{
    // The first character chooses the kind: '=' a regular expression on the class name, '?' a
    // generated file that tells its class id, '@' a class reference with an id, anything else the
    // exact class name. A filter that matches nothing still answers 1, so the next one gets its
    // turn.
    switch (filter[0]) {
    case '=': {
        TRegEx expression;
        if (!expression.Compile(filter + 1))
            return TheFailure(expression);
        // Runs from the end because MoveEntry removes entry i; counting upwards would skip the one
        // that takes its place. Matches arrive in reverse: if the expression fits the first and
        // third of three entries, the third is added first.
        for (int i = candidates.Argc() - 1; i >= 0; --i)
            if (expression.Match(EntryName(candidates[i]).c_str(), 1))
                MoveEntry(candidates, i, out);
        return 1;
    }
    case '?': {
        TFileIdentInfo info;
        // A valid file whose class is not among the candidates passes silently; the warning is for
        // files without valid information.
        if (info.Open(filter + 1) && info.IsInfoValid()) {
            int index = candidates.Find(static_cast<ULONG32>(info.GetClassId()));
            if (index >= 0)
                MoveEntry(candidates, index, out);
            return 1;
        }
        ESP warning;
        warning.Fail(ESP_NOT_GENERATED_FILE, filter + 1);
        return Warning(warning);
    }
    case '@': {
        TClassRef ref;
        ref.Parse(filter);
        // An id of 0 means that the text gave no class id, so it matches nothing instead of being
        // searched for.
        int index = ref.cid != 0 ? candidates.Find(static_cast<ULONG32>(ref.cid)) : -1;
        if (index >= 0)
            MoveEntry(candidates, index, out);
        return 1;
    }
    default:
        // Backwards for the same reason as the '=' case. There is no early exit, so classes that
        // share the name all move; the comparison is case-sensitive.
        for (int i = candidates.Argc() - 1; i >= 0; --i)
            if (std::string(EntryName(candidates[i]).c_str()) == filter)
                MoveEntry(candidates, i, out);
        return 1;
    }
}

// Editor, other programs

int TStandardToolbox::Edit(const char* file)
{
    TSystem* system = GetSystem();
    if (system == nullptr)
        return Fail(ESP_GENERAL_FAILURE);
    // Asked before the call with 1 can load the subsystem, so that only an editor brought in by
    // this call is unloaded at the end.
    int wasLoaded = system->GetEditorSubSystem(0) != nullptr;
    TEditorSubSystem* editor = system->GetEditorSubSystem(1);
    if (editor == nullptr)
        return TheFailure(*system);
    // A null or empty name stays an empty path, without Fullpath, and reaches EditFile like that.
    TPathname path(file ? file : "");
    if (file != nullptr && *file)
        path.Fullpath();
    TZorvaneContext context(system);
    // No return here: the failure is copied while the editor still exists, the unloading below
    // must run either way, and the last line turns the status into the result.
    if (!editor->EditFile(&context, path.Path(), 0))
        TheFailure(*editor);
    if (!wasLoaded)
        system->UnloadEditorSubSystem();
    return Error() ? 0 : 1;
}

// Sends the composer a command of the form [Open("...")] with the class reference in quotes. The
// reference's selected flag carries the access mode: readOnly clears it.
int TStandardToolbox::EditClass(unsigned long classId, int readOnly)
{
    TClassRef ref;
    ref.cid = static_cast<ULONG32>(classId);
    ref.bSelected = readOnly ? 0 : 1;
    String text;
    ref.Unparse(text, '@', 1);
    std::string commandString = std::string("[Open(\"") + text.c_str() + "\")]";
    return SendAppDdeCommand(ZRVNAPP_COMPOSER, commandString.c_str());
}

int TStandardToolbox::Import(const char* file, int appWizard, int marked)
{
    // A command string's text parameter ends at the next double quote, so
    // the rest of such a path would run as further commands: refuse it.
    if (file != nullptr && std::strchr(file, '"') != nullptr)
        return Fail(ESP_BAD_COMMAND_PARAMETER, file);
    // The marked flag travels as one \x04 character in front of the path. With file a.dx and both
    // flags 0 the command is [Import("a.dx")]; a null file gives an empty parameter.
    std::string parameter = marked ? std::string(1, '\x04') : std::string();
    parameter += file ? file : "";
    std::string commandString = std::string("[") + (appWizard ? "AppWizard" : "Import") + "(\"" + parameter + "\")]";
    return SendAppDdeCommand(ZRVNAPP_FOUNDRY, commandString.c_str());
}

int TStandardToolbox::SendAppDdeCommand(ZRVNAPPID id, const char* commandString)
{
    if (module == nullptr)
        return Fail(ESP_GENERAL_FAILURE);
    if (module->SendAppDdeCommand(id, commandString))
        return 1;
    return TheFailure(*module);
}

// Windows of their own

void TStandardToolbox::ShowClassInfo(unsigned long classId)
{
    TZorvaneDatabase* database = GetDatabase(1);
    if (database != nullptr)
        FrameDialogs().classInfo(AfxGetMainWnd(), database, classId);
}

int TStandardToolbox::ShowQuickDoc(unsigned long classId)
{
    TZorvaneDatabase* database = GetDatabase(1);
    if (database == nullptr)
        return 0;
    TQuickDoc quickDoc(database, static_cast<ULONG32>(classId));
    TZorvaneStatusDialog progress(AfxGetMainWnd(), GetSystem(), 0);
    if (quickDoc.GenerateDoc(&progress, 1))
        return 1;
    // Shown at once and not copied to the toolbox's status, so the 0 is all that the caller
    // learns.
    if (GetSystem())
        GetSystem()->ErrorMsg(quickDoc);
    return 0;
}

void TStandardToolbox::ShowSource(unsigned long classId, int openSource, int openHeader)
{
    // Set up here instead of being loaded from the user profile as the generators do, so the
    // caller's two flags decide which files are opened.
    TEditorOptions options;
    options.HeaderFiles = openHeader;
    options.SourceFiles = openSource;
    options.CheckTimestamps = 1;
    options.WarnMissing = 1;
    TClassRef ref;
    // The id alone identifies the class; it becomes a list of one '@' reference, because the
    // engine runs on lists.
    ref.cid = static_cast<ULONG32>(classId);
    String text;
    ref.Unparse(text, '@', 1);
    TClassRefList list;
    list.Add(text.c_str());
    TEditorEngine engine(GetDatabase(1), &options, nullptr, 0);
    if (!engine.Run(&list) && GetSystem())
        GetSystem()->ErrorMsg(engine);
}
