// What the tests of the DAO-like layer and of the shared repository use
// again and again: the error number of a call, a table like the
// repository's, the helper process of this area and the sqlite3 tool's
// answer on a file.
#pragma once

#include <functional>
#include <string>

#include "platform/dao/daoerror.h"
#include "platform/dao/dbengine.h"
#include "support/helper_process.h"

// The second process of the tests that share a file (daorepo_helper).
inline const std::string kDaoHelper = ZRVN_TEST_BIN_DIR "/daorepo_helper";

// The error number a call throws, 0 when it throws nothing.
inline int ErrorOf(const std::function<void()>& call)
{
    try {
        call();
    } catch (const CdbException& e) {
        return e.Code();
    }
    return 0;
}

// A table like the repository's: key (cid, iid), a Text column of 7
// characters, a flag word and a Memo.
inline CdbTableDef ItemTable(CdbDatabase& db, const char* name = "Item")
{
    CdbTableDef def = db.CreateTableDef(name);
    def.AppendField(def.CreateField("cid", dbLong, -1));
    def.AppendField(def.CreateField("iid", dbLong, -1));
    def.AppendField(def.CreateField("szName", dbText, 7));
    def.AppendField(def.CreateField("dwFlags", dbLong, -1));
    def.AppendField(def.CreateField("Text", dbMemo, -1));
    CdbIndex index = def.CreateIndex("Primary");
    index.SetUnique(true);
    index.SetPrimary(true);
    index.AppendField("cid");
    index.AppendField("iid");
    def.AppendIndex(index);
    return def;
}

// The first line that the sqlite3 command-line tool answers to one
// statement on a file.
inline std::string Sqlite3Says(const std::string& file, const std::string& sql)
{
    THelperProcess tool;
    if (!tool.Start(ZRVN_SQLITE3_PROGRAM, {file, sql}))
        return "<not started>";
    std::string line;
    if (!tool.ReadLine(line, 30000))
        line = "<no answer>";
    tool.Wait();
    return line;
}
