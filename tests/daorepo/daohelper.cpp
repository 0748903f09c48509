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
//   exit                        end
#include <cstdio>
#include <iostream>
#include <map>
#include <sstream>
#include <string>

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

}  // namespace

int main()
{
    CdbDBEngine engine;
    CdbDatabase db;
    std::map<std::string, CdbRecordset> tables;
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
