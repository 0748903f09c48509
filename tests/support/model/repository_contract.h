// The contract tests of the abstract repository (model/database.h), written
// once for every repository that implements it.
//
// A repository takes part by giving a `TRepositoryFactory` and instantiating
// the suite in one of its test programs; a repository whose object is made
// from the system object alone needs no factory class of its own:
//
//     TRepositoryFactoryOf<TMyDatabase> myFactory("My");
//     ZRVN_INSTANTIATE_REPOSITORY_CONTRACT(My, &myFactory);
//
// Each test runs over a system object with a private per-user folder
// (`TSystemFixture`) and a fresh scratch folder. It makes a repository with
// `CreateRepository` (by default: a new database object attached to an alias
// whose database folder is that folder, then `Create`), opens it, and makes
// other users' handles on the same repository with `OpenSecondUser` (by
// default: another new object attached to the same alias, so a second
// connection). The lock wait runs on the clock that `InstallLockWaitClock`
// installs, so no test sleeps. A factory overrides what its repository needs
// done otherwise (a handle in another process, another clock).
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "kernel/dbalias.h"
#include "model/database.h"
#include "support/kernel/system_fixture.h"

class TSystem;

class TRepositoryFactory {
public:
    explicit TRepositoryFactory(const char* name) : name(name) {}
    virtual ~TRepositoryFactory() = default;

    // The name of the repository kind, shown in the test names.
    const std::string& Name() const { return name; }

    // A new database object of the kind under test, attached to nothing.
    virtual std::unique_ptr<TZorvaneDatabase> NewDatabase(TSystem* system) = 0;

    // A fresh, empty repository whose file lies in `folder` (which exists),
    // created and closed; null (with a test failure) when it cannot be made.
    virtual std::unique_ptr<TZorvaneDatabase> CreateRepository(TSystem* system, const std::string& folder);
    // Another user's handle on the repository in `folder`, not opened.
    virtual std::unique_ptr<TZorvaneDatabase> OpenSecondUser(TSystem* system, const std::string& folder);

    // Makes `LockRecordWait` wait on `sleep` instead of sleeping, until
    // `RemoveLockWaitClock`.
    virtual void InstallLockWaitClock(TZorvaneDatabaseTable::TLockWaitSleep sleep);
    virtual void RemoveLockWaitClock();

    // The alias of the repository in `folder`.
    static TDbAlias AliasOf(const std::string& folder);

    // Why this kind cannot be tested on this machine (a server that is not
    // there), empty when it can: the tests then skip, saying why.
    virtual std::string Unavailable() { return {}; }
    // The alias under which the tests reach the repository of `folder`:
    // `AliasOf` for a repository in a file there, another for one on a
    // server (which `folder` only stands for).
    virtual TDbAlias AliasFor(const std::string& folder) { return AliasOf(folder); }
    // Whether `name` (`GetName`) names the repository of `folder`.
    virtual bool NamesRepositoryOf(const std::string& name, const std::string& folder)
    {
        return name.rfind(folder + "/", 0) == 0;
    }

private:
    std::string name;
};

// The factory of a repository whose database object is `D(system)`.
template <class D> class TRepositoryFactoryOf : public TRepositoryFactory {
public:
    explicit TRepositoryFactoryOf(const char* name) : TRepositoryFactory(name) {}
    std::unique_ptr<TZorvaneDatabase> NewDatabase(TSystem* system) override { return std::make_unique<D>(system); }
};

// The fixture: a fresh repository in a scratch folder, open, as `db`.
class RepositoryContract : public ::testing::TestWithParam<TRepositoryFactory*> {
protected:
    void SetUp() override;
    void TearDown() override;

    TRepositoryFactory& Factory() const { return *GetParam(); }
    // The folder of the repository.
    std::string Folder() const { return sys.At("repository"); }
    // Another user's handle on the repository, opened (null on failure, with
    // a test failure recorded).
    std::unique_ptr<TZorvaneDatabase> SecondUser();
    // Adds the class rows 1 "One" and 2 "Two" and answers another user's
    // handle (null on failure, with a test failure recorded).
    std::unique_ptr<TZorvaneDatabase> TwoClassesAndASecondUser();
    // Adds the class row 1 and answers another user's handle that holds it
    // locked (null on failure, with a test failure recorded).
    std::unique_ptr<TZorvaneDatabase> SecondUserHoldingClassOne();
    // Installs a lock-wait clock that counts the waits and the milliseconds
    // waited (both from 0) and calls `then` after each wait.
    void CountLockWaits(int& waits, int& clock, std::function<void()> then = {});

    TSystemFixture sys{"zrvn-contract"};
    std::unique_ptr<TZorvaneDatabase> db;
};

// Names the instances after the factory.
std::string RepositoryContractName(const ::testing::TestParamInfo<TRepositoryFactory*>& info);

// Referenced by the instantiation, so that the linker keeps the contract's
// tests in every program that instantiates them.
int ZrvnRepositoryContractLinked();

#define ZRVN_INSTANTIATE_REPOSITORY_CONTRACT(prefix, factory)                                                          \
    INSTANTIATE_TEST_SUITE_P(prefix, RepositoryContract, ::testing::Values(factory), RepositoryContractName);          \
    [[maybe_unused]] static const int prefix##RepositoryContractLinked = ZrvnRepositoryContractLinked()
