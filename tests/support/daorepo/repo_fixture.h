// A repository on SQLite for the tests that read and write one: a system object over
// build/bin with a private per-user folder, an alias whose database folder is
// a scratch folder, and a `TZorvaneDaoDatabase` attached to it, created and
// opened. Rows are added through the repository's own tables.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "daorepo/daodatabase.h"
#include "kernel/dbalias.h"
#include "kernel/status.h"
#include "support/kernel/esp_failure.h"
#include "support/kernel/system_fixture.h"

// The second process of the repository tests that share the repository with
// another process (daorepo_helper, tests/daorepo/repohelper.cpp).
inline const std::string kRepoHelper = ZRVN_TEST_BIN_DIR "/daorepo_helper";

class TRepoFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sys.Ready()) << sys.Why();
        alias.strName = "Test";
        alias.strDatabaseDir = sys.Path().c_str();
        db = std::make_unique<TZorvaneDaoDatabase>(&sys.System());
        ASSERT_TRUE(db->AttachToAlias(alias)) << db->Status();
        ASSERT_TRUE(db->Create()) << EspFailure(*db);
        ASSERT_TRUE(db->Open(0, 0, nullptr)) << EspFailure(*db);
    }

    void TearDown() override
    {
        if (db)
            db->ForceClose();
        db.reset();
    }

    std::string File() const { return sys.At("Zorvane.db"); }

    // Adds a row through the table, failing the test when the table fails.
    static void Add(TZorvaneDatabaseTable* table) { ASSERT_TRUE(table->AddRecord()) << EspFailure(*table); }

    void AddClass(ULONG32 cid, const char* name)
    {
        TClassRecord* r = db->GetClassRecord();
        r->SetDefaults(cid, name, "tester");
        Add(db->GetClassTable());
    }

    void AddMember(ULONG32 cid, ULONG32 iid, const char* name, ULONG32 flags = 0)
    {
        TMemberRecord* r = db->GetMemberRecord();
        r->Clear();
        r->cid = cid;
        r->iid = iid;
        r->Name(name);
        r->dwFlags = flags;
        Add(db->GetMemberTable());
    }

    void AddData(ULONG32 cid, ULONG32 iid, const char* name, ULONG32 next)
    {
        TDataRecord* r = db->GetDataRecord();
        r->_Clear();
        r->cid = cid;
        r->iid = iid;
        r->Name(name);
        r->iidNext = next;
        Add(db->GetDataTable());
    }

    // A text row with its text, written as the update engine writes it:
    // the row added, sought again, the text appended, the row updated.
    void AddText(ULONG32 cid, ULONG32 iid, const std::string& text, ULONG32 flags = 0)
    {
        ASSERT_TRUE(db->TxtClose());
        TTextRecord* r = db->GetTextRecord();
        r->Clear();
        r->cid = cid;
        r->iid = iid;
        r->dwFlags = flags;
        TZorvaneDatabaseTable* t = db->GetTextTable();
        Add(t);
        ASSERT_TRUE(t->Seek(cid, iid));
        ASSERT_TRUE(t->GetRecord());
        if (!text.empty()) {
            ASSERT_TRUE(db->TxtAppendChunk(text.c_str())) << db->Status();
        }
        ASSERT_TRUE(t->UpdateRecord()) << EspFailure(*t);
    }

    TSystemFixture sys{"zrvn-repo"};
    TDbAlias alias;
    std::unique_ptr<TZorvaneDaoDatabase> db;
};
