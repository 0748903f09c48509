#include "appframe/app/firstrepository.h"

#include "appframe/app/toolbox.h"
#include "kernel/dbalias.h"
#include "kernel/esp.h"
#include "kernel/linereader.h"
#include "kernel/pathname.h"
#include "kernel/profile.h"
#include "kernel/status.h"
#include "kernel/system.h"
#include "model/database.h"
#include "model/dxreader.h"
#include "model/updateengine.h"

namespace {

// The database folder of the standard alias in the per-user data folder.
int StandardDatabaseDir(TPathname& dir)
{
    if (!SceGetUserDataDir(dir, 0))
        return 0;
    dir.AddFile("db");
    return 1;
}

bool HasActiveAlias(TProfile& user)
{
    char name[256] = "";
    user.GetString(TSystem::ItemActiveAlias, name, sizeof name, "");
    return name[0] != '\0';
}

// Whether the repository of the active alias exists before anything opens
// it; the toolbox's repository object is only attached, never opened.
bool RepositoryExists(TSystem& system, TStandardToolbox& toolbox)
{
    TDbAlias alias;
    TZorvaneDatabase* database = toolbox.GetDatabase(0);
    if (database == nullptr || !system.GetActiveDatabase(alias) || !database->AttachToAlias(alias)) {
        // Opening it later reports what is wrong.
        system.ClearError();
        if (database != nullptr)
            database->ClearError();
        return false;
    }
    return database->Exists() != 0;
}

}  // namespace

TStandardAlias DefineStandardAlias(TSystem& system, ESP& failure)
{
    TProfile* user = system.GetUserProfile(0);
    if (user == nullptr) {
        failure.Fail(ESP_NO_ACTIVE_DATABASE);
        return TStandardAlias::Failed;
    }
    if (HasActiveAlias(*user))
        return TStandardAlias::AlreadyActive;
    TPathname dir;
    if (!StandardDatabaseDir(dir)) {
        failure.TheFailure(dir);
        return TStandardAlias::Failed;
    }
    TDbAlias alias;
    alias.strName = system.UIStringOr(TStandardToolbox::IdsStandardAlias, "Standard Zorvane Database");
    alias.strDatabaseDir = dir.Path();
    if (!alias.Save(user) || !user->WriteString(TSystem::ItemActiveAlias, alias.strName.c_str())) {
        failure.TheFailure(*user);
        return TStandardAlias::Failed;
    }
    return TStandardAlias::Defined;
}

int ImportSampleClasses(TSystem& system, TZorvaneDatabase& database, ESP& failure)
{
    TPathname path;
    if (!system.GetSystemDir(path))
        return failure.TheFailure(system);
    path.AddFile(kSampleClassFile);
    TReader reader(path.Path(), nullptr);
    if (reader.Error())
        return failure.TheFailure(reader);
    TUpdateEngine receiver(&database);
    TImportEngine importer(&system, &reader, &receiver, nullptr, 0);
    if (!importer.Run())
        return failure.TheFailure(importer);
    return 1;
}

int ProvideStandardRepository(TSystem& system, TStandardToolbox& toolbox)
{
    ESP failure;
    switch (DefineStandardAlias(system, failure)) {
    case TStandardAlias::AlreadyActive:
        return 0;
    case TStandardAlias::Failed:
        system.ErrorMsg(failure);
        return 0;
    case TStandardAlias::Defined:
        break;
    }
    if (RepositoryExists(system, toolbox))
        return 0;
    // Creates the folder and the tables; a failure has been shown.
    TZorvaneDatabase* database = toolbox.GetDatabase(1);
    if (database == nullptr)
        return 0;
    if (!ImportSampleClasses(system, *database, failure)) {
        system.ErrorMsg(failure);
        return 0;
    }
    return 1;
}
