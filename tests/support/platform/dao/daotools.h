// What the tests of the DAO-like layer and of the repository on it use again
// and again: the error number of a call, a table like the repository's, the
// helper process of the layer's tests and the sqlite3 tool's answer on a
// file.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/dao/daoerror.h"
#include "platform/dao/dbengine.h"
#include "support/platform/program_run.h"

// The second process of the layer's tests that share a file
// (platform_dao_helper, tests/platform/dao/daohelper.cpp).
inline const std::string kDaoHelper = ZRVN_TEST_BIN_DIR "/platform_dao_helper";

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
    const TProgramResult r = RunProgram(ZRVN_SQLITE3_PROGRAM, {file, sql});
    if (r.exitCode < 0)
        return "<not run>";
    const std::size_t end = r.output.find('\n');
    if (end == std::string::npos)
        return "<no answer>";
    return r.output.substr(0, end);
}

// The files in a repository's folder that no whole repository leaves there:
// the temporaries of a creation or copy ("._$$") and SQLite's rollback
// journals.
inline std::vector<std::string> RepositoryLeftovers(const std::string& folder)
{
    std::vector<std::string> found;
    if (!std::filesystem::exists(folder))
        return found;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.find("._$$") != std::string::npos || name.find("-journal") != std::string::npos)
            found.push_back(name);
    }
    return found;
}
