/*
 * Reads name = expression lines from a chain of data files into one sorted map and answers lookups
 * from it. The first GetSafeInstance call installs an owned instance and loads it:
 * LoadBuildTagData collects the paths, LoadFile parses each file and Add stores the pairs. Two
 * file-level variables hold the installed instance and whether it is to be deleted; SetInstance
 * and the destructor keep them in step.
 */
#include "codegen/buildtagdb.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "kernel/ascii.h"
#include "kernel/linereader.h"
#include "kernel/pathname.h"
#include "kernel/profile.h"
#include "kernel/system.h"
#include "kernel/vectors.h"

namespace {

TBuildTagDatabase* theBuildTagDatabase = nullptr;
int ownsTheBuildTagDatabase = 0;

void ClearTheBuildTagDatabase()
{
    TBuildTagDatabase::SetInstance(nullptr, 0);
}

// Every system object clears the instance when it ends; the instance is also
// deleted when the library is unloaded, if no system object cleared it before.
struct TBuildTagDatabaseGarbage {
    TBuildTagDatabaseGarbage() { TSystem::AddShutdownHook(&ClearTheBuildTagDatabase); }
    ~TBuildTagDatabaseGarbage() { ClearTheBuildTagDatabase(); }
} garbage;

constexpr const char* kOptionsSection = "Options";
constexpr const char* kDataKey = "BuildTagData";
constexpr const char* kDefaultDataFile = "ZrvnTags.dat";
// Lines of a data file are read with a buffer of 4094 characters.
constexpr int kLineSize = 4095;

// Takes a length so that part of a line, such as the name before the equals sign, can be trimmed
// without a terminator of its own.
String Trimmed(const char* text, int length)
{
    const char* end = text + length;
    SceAsciiTrim(text, end);
    return String(text, static_cast<unsigned>(end - text));
}

}  // namespace

// --- TBuildTagDatabase -----------------------------------------------------

TBuildTagDatabase::TBuildTagDatabase(TSystem* system) : system(system) {}

TBuildTagDatabase::~TBuildTagDatabase()
{
    // A database deleted directly must not stay installed.
    if (theBuildTagDatabase == this) {
        theBuildTagDatabase = nullptr;
        ownsTheBuildTagDatabase = 0;
    }
}

TBuildTagDatabase* TBuildTagDatabase::GetInstance()
{
    return theBuildTagDatabase;
}

void TBuildTagDatabase::SetInstance(TBuildTagDatabase* database, int owned)
{
    TBuildTagDatabase* old = theBuildTagDatabase;
    int oldOwned = ownsTheBuildTagDatabase;
    // Both variables are cleared before the delete, so the old database's destructor no longer
    // finds itself installed. Installing the current instance again does not delete it; only its
    // ownership flag can change.
    theBuildTagDatabase = nullptr;
    ownsTheBuildTagDatabase = 0;
    if (old != nullptr && oldOwned && old != database)
        delete old;
    theBuildTagDatabase = database;
    ownsTheBuildTagDatabase = database != nullptr ? owned : 0;
}

// The instance is installed before it loads and stays even when loading fails, so later calls
// return it as it is and ignore their arguments.
TBuildTagDatabase* TBuildTagDatabase::GetSafeInstance(TSystem* system, int reportAndContinue)
{
    if (theBuildTagDatabase == nullptr) {
        SetInstance(new TBuildTagDatabase(system), 1);
        if (system != nullptr)
            theBuildTagDatabase->LoadBuildTagData(reportAndContinue);
    }
    return theBuildTagDatabase;
}

const char* TBuildTagDatabase::Lookup(const char* name) const
{
    if (name == nullptr)
        return nullptr;
    auto found = definitions.find(name);
    return found == definitions.end() ? nullptr : found->second.c_str();
}

void TBuildTagDatabase::EnumBuildTags(int (*callback)(const char*, const char*, void*), void* data) const
{
    for (const auto& [name, expression] : definitions)
        if (!callback(name.c_str(), expression.c_str(), data))
            break;
}

int TBuildTagDatabase::Add(const char* name, const char* expression)
{
    definitions.emplace(name, expression);  // the first definition stays
    return 1;
}

int TBuildTagDatabase::SearchFile(TPathname& file)
{
    std::vector<std::string> lists{"?ZORVANE"};
    TPathname dir;
    if (system != nullptr && system->GetSystemDir(dir))
        lists.emplace_back(dir.Path());
    dir.ClearError();
    if (system != nullptr && system->GetCommonDir(dir))
        lists.emplace_back(dir.Path());
    dir.ClearError();
    if (SceGetUserDir(dir, 0))
        lists.emplace_back(dir.Path());
    lists.emplace_back("?PATH");
    lists.emplace_back(";");
    // The pointers are taken only when the list is complete, because a growing vector moves its
    // strings and could leave earlier pointers dangling.
    std::vector<const char*> table;
    for (const std::string& list : lists)
        table.push_back(list.c_str());
    table.push_back(nullptr);
    return file.Search(table.data(), 0);
}

int TBuildTagDatabase::GetBuildTagFileList(TArgv& list)
{
    TProfile* profile = system != nullptr ? system->GetUserProfile(1) : nullptr;
    for (int n = 0; profile != nullptr && n <= 9; ++n) {
        char key[32];
        std::snprintf(key, sizeof key, "%s%d", kDataKey, n);
        char name[256];
        // An unset key is passed over, so with only BuildTagData0 and BuildTagData4 set both are
        // still used.
        if (profile->GetString(kOptionsSection, key, name, sizeof name) == 0)
            continue;
        TPathname file(name);
        if (SearchFile(file)) {
            list.Add(file.Path());
        } else {
            // A local status carries the message, so a missing listed file leaves no error in the
            // database and does not make the load fail. The system is not null here, because the
            // profile came from it.
            ESP status;
            status.Fail(ESP_FILE_NOT_FOUND, name);
            system->InfoMsg(status);
        }
    }
    // The default file goes last, so a definition in a listed file wins over one of the same name
    // here.
    TPathname common;
    if (system != nullptr && system->GetCommonDir(common) && common.AddFile(kDefaultDataFile))
        list.Add(common.Path());
    return 1;
}

int TBuildTagDatabase::LoadBuildTagData(int reportAndContinue)
{
    TArgv files;
    GetBuildTagFileList(files);
    for (int i = 0; files[i] != nullptr; ++i) {
        if (LoadFile(files[i]))
            continue;
        if (!reportAndContinue)
            return 0;
        if (system != nullptr)
            system->InfoMsg(*this);
        ClearError();
    }
    return 1;
}

// Definitions read before a bad line stay in the map. The split is at the first equals sign: "A =
// B == 2" gives the name "A" and the expression "B == 2".
int TBuildTagDatabase::LoadFile(const char* file)
{
    TReader reader(file, nullptr);
    if (reader.Error())
        return TheFailure(reader);
    std::vector<char> buffer(kLineSize);
    while (reader.GetLine(buffer.data(), kLineSize)) {
        String line = Trimmed(buffer.data(), static_cast<int>(std::strlen(buffer.data())));
        if (line.Len() == 0 || line[0] == ';')
            continue;
        const char* text = line;
        const char* equals = std::strchr(text, '=');
        String name = equals ? Trimmed(text, static_cast<int>(equals - text)) : String();
        String expression = equals ? Trimmed(equals + 1, static_cast<int>(std::strlen(equals + 1))) : String();
        if (equals == nullptr || name.Len() == 0 || expression.Len() == 0) {
            Fail(ESP_BAD_TAG_DATA, line);
            reader.MarkLocation(this);
            return 0;
        }
        Add(name, expression);
    }
    // GetLine also ends the loop on a read error, so only the end-of-file status counts as
    // success.
    if (reader.Status() != ESP_END_OF_FILE)
        return TheFailure(reader);
    return 1;
}
