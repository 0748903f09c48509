// The second process of the DAO-like layer's cross-process tests.
//
// Reads commands from standard input, one per line, and answers each with
// one line: "ok", or "error <number>" with the layer's error number.
//   open <file>                 open the database (shared, read-write)
//   lock <table> <key> [<key>]  seek the row and start an edit: its lock
//   unlock <table>              end the edit without writing
//   churn <table>               write batches of 100 rows, one transaction
//                               each, for ever; answers "churning" after the
//                               first commit and "committed" after each one
//                               after it (the test kills it)
//   close                       close the database
//   exit                        end
#include <cstdint>
#include <iostream>
#include <map>
#include <string>

#include "platform/dao/daoerror.h"
#include "platform/dao/dbengine.h"
#include "platform/dao/recordset.h"
#include "support/platform/command_loop.h"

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
        std::cout << (told ? "committed" : "churning") << std::endl;
        told = true;
    }
}

// A step of the layer: "ok" when it returns, the layer's error number when
// it throws.
TCommandHandler Dao(std::function<void(std::istringstream&)> step)
{
    return [step](std::istringstream& words) -> std::string {
        try {
            step(words);
            return "ok";
        } catch (const CdbException& e) {
            return "error " + std::to_string(e.Code());
        }
    };
}

class TDaoHelper {
public:
    TCommandTable Commands();

private:
    void Lock(std::istringstream& words);

    CdbDBEngine engine;
    CdbDatabase db;
    std::map<std::string, CdbRecordset> tables;
};

void TDaoHelper::Lock(std::istringstream& words)
{
    std::string table;
    std::uint32_t key1 = 0, key2 = 0;
    words >> table >> key1;
    const int keys = (words >> key2) ? 2 : 1;
    auto found = tables.find(table);
    if (found == tables.end())
        found = tables.emplace(table, db.OpenRecordset(table.c_str())).first;
    CdbRecordset& rs = found->second;
    rs.Seek("=", keys, key1, key2);
    if (rs.GetNoMatch())
        dao::Throw(DAOERR_NO_CURRENT_RECORD);
    rs.Edit();
}

TCommandTable TDaoHelper::Commands()
{
    auto word = [](std::istringstream& words) {
        std::string arg;
        words >> arg;
        return arg;
    };
    return {
        {"open", Dao([this, word](auto& words) { db = engine.GetWorkspace(0).OpenDatabase(word(words).c_str()); })},
        {"close", Dao([this](auto&) {
             tables.clear();
             db.Close();
         })},
        {"lock", Dao([this](auto& words) { Lock(words); })},
        {"unlock", Dao([this, word](auto& words) { tables.at(word(words)).CancelUpdate(); })},
        {"churn", Dao([this, word](auto& words) { Churn(db, word(words)); })},
    };
}

}  // namespace

int main()
{
    TDaoHelper helper;
    return RunCommandLoop(helper.Commands());
}
