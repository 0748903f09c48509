// The second process of the tests that share a repository on SQLite with
// another process: the repository's own sharing tests, and the C++
// generator's tests against a repository that another process rewrites.
//
// Commands on standard input, one answer line each ("ok" or
// "error <status>"):
//   repo <folder>               attach to the alias of the folder and open
//   repo-lock <cid>             seek the class row and lock it
//   repo-unlock-after <ms>      wait, then release the class row
//   repo-import <file>          import the DX file (DX reader, update engine);
//                               answers "importing" first, then the result
//   repo-import-pause <file> <n>
//                               import the DX file, stopping in the class
//                               after the first <n>, once its first function
//                               is stored: answers "paused <n>" and waits for
//                               the next line, then goes on and answers the
//                               result
//   repo-store <members>        store classes for ever, one transaction
//                               each: the class row, <members> Member rows
//                               and a Text row; answers "storing" after the
//                               first (the test kills it)
//   write <cid>                 for version 1, 2, ...: lock the class row,
//                               rename every member function to
//                               F<version>x<n>, every member datum to
//                               int $d<version>x<n> and every parameter to
//                               int p<version>x<n> in one transaction,
//                               release the row, pause a little; answers
//                               "wrote <version>" after each version (a
//                               class row held by another too long is
//                               tried again; the test kills it)
//   exit                        end
#include <chrono>
#include <iostream>
#include <memory>
#include <string>
#include <thread>

#include "daorepo/daodatabase.h"
#include "kernel/dbalias.h"
#include "kernel/linereader.h"
#include "kernel/pathname.h"
#include "kernel/status.h"
#include "kernel/system.h"
#include "model/classrecord.h"
#include "model/dxreader.h"
#include "model/itemrecords.h"
#include "model/updateengine.h"
#include "support/platform/command_loop.h"

namespace {

// One class stored as the update engine stores it: in one transaction.
int StoreClass(TZorvaneDaoDatabase& repo, ULONG32 cid, int members)
{
    if (!repo.BeginTrans())
        return 0;
    repo.GetClassRecord()->SetDefaults(cid, "Stored?", "helper");
    int ok = repo.GetClassTable()->AddRecord();
    for (int i = 1; ok && i <= members; ++i) {
        repo.GetMemberRecord()->SetDefaults(cid, static_cast<ULONG32>(i), "Member");
        ok = repo.GetMemberTable()->AddRecord();
    }
    if (ok) {
        TTextRecord* text = repo.GetTextRecord();
        text->Clear();
        text->cid = cid;
        text->iid = 1;
        ok = repo.GetTextTable()->AddRecord() && repo.TxtAppendChunk("the description\n") &&
             repo.GetTextTable()->UpdateRecord();
    }
    if (!ok) {
        repo.Rollback();
        return 0;
    }
    return repo.CommitTrans();
}

void Store(TZorvaneDaoDatabase& repo, int members)
{
    ULONG32 cid = 1;
    TZorvaneDatabaseTable* classes = repo.GetClassTable();
    if (classes->MoveLast() && classes->GetRecord())
        cid = repo.GetClassRecord()->cid + 1;
    classes->ClearError();
    for (bool told = false;; ++cid) {
        if (!StoreClass(repo, cid, members)) {
            std::cout << "error " << repo.Status() << std::endl;
            return;
        }
        if (!told) {
            std::cout << "storing" << std::endl;
            told = true;
        }
    }
}

// Renames the class's functions, data items and parameters for `version`,
// with the class row locked, in one transaction.
int WriteVersion(TZorvaneDaoDatabase& repo, ULONG32 cid, int version)
{
    TZorvaneDatabaseTable& classes = *repo.GetClassTable();
    if (!classes.Seek(cid, 0) || !classes.LockRecordWait(100) || !classes.GetRecord())
        return 0;
    const TClassRecord cls = *repo.GetClassRecord();
    TMemberRecordVector members;
    TDataRecordVector data;
    int ok = repo.LoadClassMembers(cid, members, -1, -1) && repo.LoadDataList(cid, cls.iidMemberDataList, data, 0) &&
             repo.BeginTrans();
    for (int i = 0; ok && i < members.GetSize(); ++i) {
        *repo.GetMemberRecord() = members[i];
        repo.GetMemberRecord()->Name(("F" + std::to_string(version) + "x" + std::to_string(i)).c_str());
        ok = repo.GetMemberTable()->UpdateRecord();
    }
    // The parameters are read while the functions are written, long after
    // the lists: a reader without the lock would see them change.
    for (int i = 0; ok && i < members.GetSize(); ++i) {
        TDataRecordVector parms;
        ok = repo.LoadDataList(cid, members[i].iidParmList, parms, 0);
        for (int k = 0; ok && k < parms.GetSize(); ++k)
            data.Append(parms[k]);
    }
    for (int i = 0; ok && i < data.GetSize(); ++i) {
        *repo.GetDataRecord() = data[i];
        const char* kind = data[i].IsMemberData() ? "int $d" : "int p";
        repo.GetDataRecord()->Name((kind + std::to_string(version) + "x" + std::to_string(i)).c_str());
        ok = repo.GetDataTable()->UpdateRecord();
    }
    ok = ok ? repo.CommitTrans() : (repo.Rollback(), 0);
    classes.UnlockRecord();
    return ok;
}

void Write(TZorvaneDaoDatabase& repo, ULONG32 cid)
{
    // A held class row is tried again soon, for about a second.
    TZorvaneDatabaseTable::SetLockWaitSleep([](int) { std::this_thread::sleep_for(std::chrono::milliseconds(10)); });
    for (int version = 1;;) {
        if (!WriteVersion(repo, cid, version)) {
            if (repo.Status() != ESP_LOCKING_VIOLATION && repo.GetClassTable()->Status() != ESP_LOCKING_VIOLATION) {
                std::cout << "error " << repo.Status() << std::endl;
                return;
            }
            repo.ClearError();
            repo.GetClassTable()->ClearError();
            continue;
        }
        std::cout << "wrote " << version++ << std::endl;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// The update engine of an import that stops once, in the middle of a class,
// until the test says go on: the test acts on the repository at a known
// point of the import (reads, writes, kills the process).
class TPausingEngine : public TUpdateEngine {
public:
    TPausingEngine(TZorvaneDatabase* database, int pauseAfter) : TUpdateEngine(database), pauseAfter(pauseAfter) {}

    int EndClass(TClassRecord* stored) override
    {
        ++classes;
        return TUpdateEngine::EndClass(stored);
    }
    int EndFunction(TMemberRecord* stored) override
    {
        const int ok = TUpdateEngine::EndFunction(stored);
        if (ok && classes == pauseAfter && !paused) {
            paused = true;
            std::cout << "paused " << pauseAfter << std::endl;
            std::string line;
            std::getline(std::cin, line);
        }
        return ok;
    }

private:
    int pauseAfter;
    int classes = 0;
    bool paused = false;
};

class TRepoHelper {
public:
    TCommandTable Commands();

private:
    std::string Open(const std::string& folder);
    std::string Import(const std::string& file, int pauseAfter = -1);

    // The system object of the repository (the update engine asks it for
    // the user); over the build's system directory and the caller's
    // environment.
    std::unique_ptr<TSystem> system;
    std::unique_ptr<TZorvaneDaoDatabase> repo;
};

std::string TRepoHelper::Open(const std::string& folder)
{
    TDbAlias alias;
    alias.strDatabaseDir = folder.c_str();
    system = std::make_unique<TSystem>(GetSystemInstance());
    repo = std::make_unique<TZorvaneDaoDatabase>(system->Error() ? nullptr : system.get());
    const bool ok = repo->AttachToAlias(alias) && repo->Open(0, 0, nullptr);
    return OkOrError(ok, repo->Status());
}

std::string TRepoHelper::Import(const std::string& file, int pauseAfter)
{
    if (pauseAfter < 0)
        std::cout << "importing" << std::endl;
    TReader reader(file.c_str(), nullptr);
    TPausingEngine engine(repo.get(), pauseAfter);
    TImportEngine import(repo->GetSystem(), &reader, &engine, nullptr, 0);
    const bool ok = !reader.Error() && import.Run();
    return OkOrError(ok, import.Status());
}

TCommandTable TRepoHelper::Commands()
{
    auto word = [](std::istringstream& words) {
        std::string arg;
        words >> arg;
        return arg;
    };
    auto number = [word](std::istringstream& words) { return std::stoul(word(words)); };
    // Commands other than "repo" need an open repository.
    auto onRepo = [this](TCommandHandler handler) -> TCommandHandler {
        return [this, handler](std::istringstream& words) { return repo ? handler(words) : "error closed"; };
    };
    return {
        {"repo", [this, word](auto& words) { return Open(word(words)); }},
        {"repo-lock", onRepo([this, number](auto& words) {
             TZorvaneDatabaseTable* t = repo->GetClassTable();
             const bool ok = t->Seek(static_cast<ULONG32>(number(words)), 0) && t->LockRecord();
             return OkOrError(ok, t->Status());
         })},
        {"repo-unlock-after", onRepo([this, number](auto& words) {
             std::this_thread::sleep_for(std::chrono::milliseconds(number(words)));
             TZorvaneDatabaseTable* t = repo->GetClassTable();
             return OkOrError(t->UnlockRecord(), t->Status());
         })},
        {"repo-import", onRepo([this, word](auto& words) { return Import(word(words)); })},
        {"repo-import-pause", onRepo([this, word, number](auto& words) {
             const std::string file = word(words);
             return Import(file, static_cast<int>(number(words)));
         })},
        {"repo-store", onRepo([this, number](auto& words) {
             Store(*repo, static_cast<int>(number(words)));
             return std::string();
         })},
        {"write", onRepo([this, number](auto& words) {
             Write(*repo, static_cast<ULONG32>(number(words)));
             return std::string();
         })},
    };
}

}  // namespace

int main()
{
    TRepoHelper helper;
    return RunCommandLoop(helper.Commands());
}
