// The second process of the C++ generator's tests against a repository that
// another process writes: it rewrites one class again and again, as a tool
// that stores a class does, with the class row locked and all rows of one
// version in one transaction.
//
// Commands on standard input, one answer line each ("ok" or "error <status>"):
//   open <folder>          attach to the alias of the folder and open
//   write <cid>            for version 1, 2, ...: lock the class row, rename
//                          every member function to F<version>x<n>, every
//                          member datum to int $d<version>x<n> and every
//                          parameter to int p<version>x<n> in one
//                          transaction, release the row, pause a little;
//                          answers "writing" after the first version (the
//                          test kills it)
//   exit                   end
#include <chrono>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "daorepo/daodatabase.h"
#include "kernel/dbalias.h"
#include "model/classrecord.h"
#include "model/itemrecords.h"

namespace {

std::string Answer(int ok, ESP& esp)
{
    return ok ? "ok" : "error " + std::to_string(esp.Status());
}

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

}  // namespace

int main()
{
    // A held class row is tried again soon, for about a second.
    TZorvaneDatabaseTable::SetLockWaitSleep([](int) { std::this_thread::sleep_for(std::chrono::milliseconds(10)); });
    std::unique_ptr<TZorvaneDaoDatabase> repo;
    std::string line;
    while (std::getline(std::cin, line)) {
        std::istringstream words(line);
        std::string command, arg;
        words >> command >> arg;
        if (command == "exit")
            break;
        if (command == "open") {
            TDbAlias alias;
            alias.strDatabaseDir = arg.c_str();
            repo = std::make_unique<TZorvaneDaoDatabase>(nullptr);
            std::cout << Answer(repo->AttachToAlias(alias) && repo->Open(0, 0, nullptr), *repo) << std::endl;
        } else if (command == "write" && repo != nullptr) {
            const ULONG32 cid = static_cast<ULONG32>(std::stoul(arg));
            for (int version = 1;; ++version) {
                if (!WriteVersion(*repo, cid, version)) {
                    std::cout << "error " << repo->Status() << std::endl;
                    break;
                }
                if (version == 1)
                    std::cout << "writing" << std::endl;
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        } else {
            std::cout << "error unknown" << std::endl;
        }
    }
    return 0;
}
