// The second process of the repository's cross-process tests.
//
// Reads commands from standard input, one per line, and answers each with
// one line: "ok", or "error <number>" with the layer's error number.
//   open <file>                 open the database (shared, read-write)
//   lock <table> <key> [<key>]  seek the row and start an edit: its lock
//   unlock <table>              end the edit without writing
//   churn <table>               write batches of 100 rows, one transaction
//                               each, for ever; answers "churning" after the
//                               first commit (the test kills it)
//   close                       close the database
// and on the repository (TZorvaneDaoDatabase), answering "ok" or
// "error <status>":
//   repo <folder>               attach to the alias of the folder and open
//   repo-lock <cid>             seek the class row and lock it
//   repo-unlock-after <ms>      wait, then release the class row
//   repo-import <file>          import the DX file (DX reader, update engine);
//                               answers "importing" first, then the result
//   repo-store <members>        store classes for ever, one transaction
//                               each: the class row, <members> Member rows
//                               and a Text row; answers "storing" after the
//                               first (the test kills it)
//   exit                        end
#include <cstdio>
#include <iostream>
#include <map>
#include <sstream>
#include <string>

#include <chrono>
#include <memory>
#include <thread>

#include "daorepo/daodatabase.h"
#include "kernel/dbalias.h"
#include "kernel/linereader.h"
#include "kernel/pathname.h"
#include "kernel/system.h"
#include "model/classrecord.h"
#include "model/dxreader.h"
#include "model/itemrecords.h"
#include "model/updateengine.h"
#include "platform/dao/daoerror.h"
#include "platform/dao/dbengine.h"
#include "platform/dao/recordset.h"

namespace {

void Churn(CdbDatabase& db, const std::string& table)
{
    CdbRecordset rs = db.OpenRecordset(table.c_str());
    std::uint32_t batch = 1;
    if (!rs.GetEOF()) {
        rs.MoveLast();
        batch = rs.GetField(0).GetValue().GetLong() + 1;
    }
    for (bool told = false;; ++batch) {
        db.BeginTrans();
        for (std::uint32_t i = 1; i <= 100; ++i) {
            rs.AddNew();
            rs.GetField(0).SetValue(CdbVariant(batch));
            rs.GetField(1).SetValue(CdbVariant(i));
            rs.Update();
        }
        db.CommitTrans();
        if (!told) {
            std::cout << "churning" << std::endl;
            told = true;
        }
    }
}

std::string Answer(int ok, ESP& esp)
{
    return ok ? "ok" : "error " + std::to_string(esp.Status());
}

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

}  // namespace

int main()
{
    CdbDBEngine engine;
    CdbDatabase db;
    std::map<std::string, CdbRecordset> tables;
    std::unique_ptr<TZorvaneDaoDatabase> repo;
    // The system object of the repository (the update engine asks it for the
    // user); over the build's system directory and the caller's environment.
    std::unique_ptr<TSystem> system;
    std::string line;
    while (std::getline(std::cin, line)) {
        std::istringstream words(line);
        std::string command, arg;
        words >> command >> arg;
        try {
            if (command == "exit") {
                break;
            } else if (command == "open") {
                db = engine.GetWorkspace(0).OpenDatabase(arg.c_str());
            } else if (command == "close") {
                tables.clear();
                db.Close();
            } else if (command == "lock") {
                std::uint32_t key1 = 0, key2 = 0;
                words >> key1;
                int keys = (words >> key2) ? 2 : 1;
                auto found = tables.find(arg);
                if (found == tables.end())
                    found = tables.emplace(arg, db.OpenRecordset(arg.c_str())).first;
                CdbRecordset& rs = found->second;
                rs.Seek("=", keys, key1, key2);
                if (rs.GetNoMatch())
                    dao::Throw(DAOERR_NO_CURRENT_RECORD);
                rs.Edit();
            } else if (command == "unlock") {
                tables.at(arg).CancelUpdate();
            } else if (command == "churn") {
                Churn(db, arg);
            } else if (command == "repo") {
                TDbAlias alias;
                alias.strDatabaseDir = arg.c_str();
                system = std::make_unique<TSystem>(GetSystemInstance());
                repo = std::make_unique<TZorvaneDaoDatabase>(system->Error() ? nullptr : system.get());
                std::cout << Answer(repo->AttachToAlias(alias) && repo->Open(0, 0, nullptr), *repo) << std::endl;
                continue;
            } else if (command == "repo-lock") {
                ULONG32 cid = static_cast<ULONG32>(std::stoul(arg));
                TZorvaneDatabaseTable* t = repo->GetClassTable();
                std::cout << Answer(t->Seek(cid, 0) && t->LockRecord(), *t) << std::endl;
                continue;
            } else if (command == "repo-unlock-after") {
                std::this_thread::sleep_for(std::chrono::milliseconds(std::stoi(arg)));
                TZorvaneDatabaseTable* t = repo->GetClassTable();
                std::cout << Answer(t->UnlockRecord(), *t) << std::endl;
                continue;
            } else if (command == "repo-import") {
                std::cout << "importing" << std::endl;
                TReader reader(arg.c_str(), nullptr);
                TUpdateEngine engine(repo.get());
                TImportEngine import(repo->GetSystem(), &reader, &engine, nullptr, 0);
                std::cout << Answer(!reader.Error() && import.Run(), import) << std::endl;
                continue;
            } else if (command == "repo-store") {
                Store(*repo, std::stoi(arg));
                continue;
            } else {
                std::cout << "error unknown" << std::endl;
                continue;
            }
            std::cout << "ok" << std::endl;
        } catch (const CdbException& e) {
            std::cout << "error " << e.Code() << std::endl;
        } catch (const std::exception&) {
            std::cout << "error exception" << std::endl;
        }
    }
    return 0;
}
