// The tests of the repository update engine (model/updateengine.h) and of
// the list update tool (model/listupdate.h), written once and run over every
// repository that implements the abstract repository.
//
// A repository takes part as in the contract tests
// (support/model/repository_contract.h), with the same factory:
//
//     ZRVN_INSTANTIATE_UPDATE_ENGINE_TESTS(My, &myFactory);
//
// Each test gets a fresh repository, open, as `db`; an engine over it; and
// `view`, another user's handle on the same repository, through which the
// tests look at what the engine stored without touching the engine's record
// buffers. The lock wait runs on a counting clock, so no test sleeps.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "model/classrecord.h"
#include "model/itemrecords.h"
#include "model/updateengine.h"
#include "support/kernel/system_fixture.h"
#include "support/model/repository_contract.h"

class TStatusDialog;

class UpdateEngine : public ::testing::TestWithParam<TRepositoryFactory*> {
protected:
    struct Result {
        int ok = -1;
        int status = -1;
        std::string diagnostic;
        std::string location;
    };

    void SetUp() override;
    void TearDown() override;

    TRepositoryFactory& Factory() const { return *GetParam(); }
    std::string Folder() const { return sys.At("repository"); }

    // Imports the DX text into `receiver` (default: the engine).
    Result Import(const std::string& text, TStatusDialog* dialog = nullptr, TAbsUpdateEngine* receiver = nullptr);
    // The failure that `esp` carries, as a Result with `ok`.
    static Result Outcome(int ok, const ESP& esp);

    // What the repository holds, read through `view`.
    bool HasClass(ULONG32 cid);
    TClassRecord ClassRow(ULONG32 cid);
    TMemberRecord MemberRow(ULONG32 cid, ULONG32 iid);
    TDataRecord DataRow(ULONG32 cid, ULONG32 iid);
    // The class ids whose qualified name is `name`.
    std::vector<ULONG32> ClassIds(const std::string& name);
    // The names of a list's rows in list order.
    std::vector<std::string> ListNames(ULONG32 cid, ULONG32 head);
    std::string Text(ULONG32 cid, ULONG32 iid);
    // The item ids of the rows of a table ("Data", "Member", "Text") of a class.
    std::vector<ULONG32> RowIds(const char* table, ULONG32 cid);
    // Every Data and Text row of the class is reachable from it, and every
    // reference of the class leads to a row.
    void ExpectWhole(ULONG32 cid);
    // Another user can take the class row's lock (the engine left it free).
    bool RowIsFree(ULONG32 cid);

    // A clock for the engines that moves on a second at every reading, so
    // that every class an engine enters gets a stamp of its own.
    TTimeSource TickingClock()
    {
        return [this] { return ++clockSeconds; };
    }

    TSystemFixture sys{"zrvn-update"};
    std::unique_ptr<TZorvaneDatabase> db;
    std::unique_ptr<TZorvaneDatabase> view;
    std::unique_ptr<TUpdateEngine> engine;
    int lockWaits = 0;
    LONG32 clockSeconds = 1000000000;
};

std::string UpdateEngineName(const ::testing::TestParamInfo<TRepositoryFactory*>& info);
int ZrvnUpdateEngineTestsLinked();

#define ZRVN_INSTANTIATE_UPDATE_ENGINE_TESTS(prefix, factory)                                                          \
    INSTANTIATE_TEST_SUITE_P(prefix, UpdateEngine, ::testing::Values(factory), UpdateEngineName);                      \
    [[maybe_unused]] static const int prefix##UpdateEngineTestsLinked = ZrvnUpdateEngineTestsLinked()
