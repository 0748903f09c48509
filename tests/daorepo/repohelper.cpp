// The second process of the tests that share a repository (on SQLite, or
// on a server) with another process: the repository's own sharing tests, and the C++
// generator's tests against a repository that another process rewrites.
//
// Commands on standard input, one answer line each ("ok" or
// "error <status>"):
//   repo <folder>               attach to the alias of the folder (or of
//                               the server: the rest of the line is its
//                               connection string) and open
//   repo-create-stop <folder> <step>
//                               create the repository of the folder's alias,
//                               stopping after step <step> of the creation
//                               (0 the file made, 1 the tables made, 2 the
//                               schema committed, 3 the repository in
//                               place): answers "at <step>" and waits for
//                               the next line (the test kills it), then
//                               answers the result
//   repo-lock <cid>             seek the class row and lock it
//   repo-unlock                 release the class row
//   repo-import <file>          import the DX file (DX reader, update engine);
//                               answers "importing" first, then the result
//   repo-import-pause <file> <n>
//                               import the DX file, stopping in the class
//                               after the first <n>, once its first function
//                               is stored: answers "paused <n>" and waits for
//                               the next line, then goes on and answers the
//                               result
//   repo-import-hold <file>     import the DX file, stopping once where the
//                               update engine has looked a class up, found
//                               none and is about to make it: answers
//                               "holding" and waits for the next line, then
//                               goes on and answers the result
//   repo-store <members>        store classes for ever, one transaction
//                               each: the class row, <members> Member rows
//                               and a Text row; answers "storing" after the
//                               first and "stored" after each one after it
//                               (the test kills it)
//   write <class> <file>        for version 1, 2, ...: write the DX text of
//                               the class with functions F<version>x<n>,
//                               each with a parameter int p<version>x<n>,
//                               and data items int $d<version>x<n> into
//                               <file> and import it (Class/Replace, as a
//                               tool that stores a class does); answers
//                               "wrote <version>" after each version (a
//                               class row held by another is waited for on
//                               its lock, and a class held too long, 2303,
//                               is tried again; the test kills it)
//   exit                        end
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "daorepo/daodatabase.h"
#include "daorepo/repokind.h"
#include "kernel/dbalias.h"
#include "kernel/linereader.h"
#include "kernel/pathname.h"
#include "kernel/status.h"
#include "kernel/system.h"
#include "model/classrecord.h"
#include "model/dxreader.h"
#include "model/itemrecords.h"
#include "model/updateengine.h"
#include "platform/dao/rowlocks.h"
#include "support/platform/command_loop.h"

namespace {

// One class stored as the update engine stores it: in one transaction.
int StoreClass(TZorvaneDatabase& repo, ULONG32 cid, int members)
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

void Store(TZorvaneDatabase& repo, int members)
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
        std::cout << (told ? "stored" : "storing") << std::endl;
        told = true;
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

// The DX text of version `version` of the class: six functions with a
// parameter each and six data items, every name carrying the version.
std::string VersionText(const std::string& name, int version)
{
    const std::string v = std::to_string(version) + "x";
    std::string text = "+Class:'" + name + "',Replace,Error\n";
    for (int i = 0; i < 6; ++i)
        text += "+Data\n+Name:'int $d" + v + std::to_string(i) + "'\n+EndData\n";
    for (int i = 0; i < 6; ++i)
        text += "+Function\n+Name:'F" + v + std::to_string(i) + "'\n+Parm:'int p" + v + std::to_string(i) +
                "'\n+EndFunction\n";
    return text + "+EndClass\n";
}

class TRepoHelper {
public:
    TCommandTable Commands();

private:
    std::string Open(const std::string& folder);
    std::string CreateAndStop(const std::string& folder, int step);
    std::string Import(const std::string& file, int pauseAfter = -1);
    std::string ImportHeldBeforeCreating(const std::string& file);
    // Imports version after version of the class; never returns.
    void Write(const std::string& name, const std::string& file);
    // Waits until no other handle holds the rows of the classes named so.
    void WaitForClassRows(const std::string& name);

    // The system object of the repository (the update engine asks it for
    // the user); over the build's system directory and the caller's
    // environment.
    std::unique_ptr<TSystem> system;
    std::unique_ptr<TZorvaneDatabase> repo;
};

std::string TRepoHelper::Open(const std::string& folder)
{
    TDbAlias alias;
    alias.strDatabaseDir = folder.c_str();
    system = std::make_unique<TSystem>(GetSystemInstance());
    repo = ZrvnNewRepository(system->Error() ? nullptr : system.get(), alias);
    const bool ok = repo->AttachToAlias(alias) && repo->Open(0, 0, nullptr);
    return OkOrError(ok, repo->Status());
}

std::string TRepoHelper::CreateAndStop(const std::string& folder, int step)
{
    TDbAlias alias;
    alias.strDatabaseDir = folder.c_str();
    TSystem creator(GetSystemInstance());
    TZorvaneDaoDatabase created(creator.Error() ? nullptr : &creator);
    created.SetCreateHook([step](TZorvaneDaoDatabase::CreateStep done) {
        if (static_cast<int>(done) != step)
            return;
        std::cout << "at " << step << std::endl;
        std::string line;
        std::getline(std::cin, line);
    });
    const bool ok = created.AttachToAlias(alias) && created.Create();
    return OkOrError(ok, created.Status());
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

std::string TRepoHelper::ImportHeldBeforeCreating(const std::string& file)
{
    TReader reader(file.c_str(), nullptr);
    TUpdateEngine engine(repo.get());
    bool held = false;
    engine.SetBeforeCreateHook([&held] {
        if (held)
            return;
        held = true;
        std::cout << "holding" << std::endl;
        std::string line;
        std::getline(std::cin, line);
    });
    TImportEngine import(repo->GetSystem(), &reader, &engine, nullptr, 0);
    const bool ok = !reader.Error() && import.Run();
    return OkOrError(ok, import.Status());
}

void TRepoHelper::WaitForClassRows(const std::string& name)
{
    std::vector<ULONG32> ids;
    // (On a server the lock wait is the server's: no file to wait on.)
    if (TDbAlias::IsServerConnect(repo->GetName()))
        return;
    if (!repo->FindClassIdsByName(name.c_str(), ids)) {
        repo->ClearError();
        return;
    }
    // A lock of its own file description waits for the other user's lock of
    // the byte and lets go at once: the wait ends when the row is released.
    const int fd = ::open(CdbLockFile::PathFor(repo->GetName()).c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return;
    for (ULONG32 cid : ids) {
        struct flock lock = {};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        lock.l_start = CdbLockFile::RowOffset("Class", cid, 0);
        lock.l_len = 1;
        while (::fcntl(fd, F_OFD_SETLKW, &lock) != 0 && errno == EINTR) {}
        lock.l_type = F_UNLCK;
        ::fcntl(fd, F_OFD_SETLK, &lock);
    }
    ::close(fd);
}

void TRepoHelper::Write(const std::string& name, const std::string& file)
{
    // A held class row is waited for, then tried again.
    TZorvaneDatabaseTable::SetLockWaitSleep([this, name](int) { WaitForClassRows(name); });
    for (int version = 1;;) {
        std::ofstream(file, std::ios::trunc) << VersionText(name, version);
        TReader reader(file.c_str(), nullptr);
        TUpdateEngine engine(repo.get());
        TImportEngine import(repo->GetSystem(), &reader, &engine, nullptr, 0);
        if (reader.Error() || !import.Run()) {
            if (import.Status() != ESP_LOCKING_VIOLATION) {
                std::cout << "error " << import.Status() << " " << import.DiagMsg() << std::endl;
                return;
            }
            continue;
        }
        std::cout << "wrote " << version++ << std::endl;
    }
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
        {"repo",
            [this](auto& words) {
                std::string rest;
                std::getline(words >> std::ws, rest);
                return Open(rest);
            }},
        {"repo-create-stop",
            [this, word, number](auto& words) {
                const std::string folder = word(words);
                return CreateAndStop(folder, static_cast<int>(number(words)));
            }},
        {"repo-lock", onRepo([this, number](auto& words) {
             TZorvaneDatabaseTable* t = repo->GetClassTable();
             const bool ok = t->Seek(static_cast<ULONG32>(number(words)), 0) && t->LockRecord();
             return OkOrError(ok, t->Status());
         })},
        {"repo-unlock", onRepo([this](auto&) {
             TZorvaneDatabaseTable* t = repo->GetClassTable();
             return OkOrError(t->UnlockRecord(), t->Status());
         })},
        {"repo-import", onRepo([this, word](auto& words) { return Import(word(words)); })},
        {"repo-import-pause", onRepo([this, word, number](auto& words) {
             const std::string file = word(words);
             return Import(file, static_cast<int>(number(words)));
         })},
        {"repo-import-hold", onRepo([this, word](auto& words) { return ImportHeldBeforeCreating(word(words)); })},
        {"repo-store", onRepo([this, number](auto& words) {
             Store(*repo, static_cast<int>(number(words)));
             return std::string();
         })},
        {"write", onRepo([this, word](auto& words) {
             const std::string name = word(words);
             Write(name, word(words));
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
