// The C++ generator on a repository that another process writes: while a
// second process stores new versions of a class (each in one transaction,
// with the class row locked, as a tool that stores a class does), every
// generation of that class shows exactly one version in its header and its
// source. The generator holds the class row for the whole class, so no
// version can be stored between its reads (a writer that skipped the lock
// makes this test fail).
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>
#include <thread>

#include "codegen/cppengine.h"
#include "daorepo/daodatabase.h"
#include "kernel/dbalias.h"
#include "model/buildtagdb.h"
#include "support/class_builder.h"
#include "support/cpp_harness.h"
#include "support/helper_process.h"
#include "support/system_fixture.h"

namespace {

// The versions that the names of a text carry ("F12x3", "d12x0", "p12x6").
std::set<int> Versions(const std::string& text)
{
    static const std::regex name("\\b[Fdp]([0-9]+)x[0-9]+\\b");
    std::set<int> versions;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), name); it != std::sregex_iterator(); ++it)
        versions.insert(std::stoi((*it)[1]));
    return versions;
}

TEST(CppSharedRepository, AGenerationNeverMixesTwoVersionsOfAClass)
{
    TSystemFixture sys("zrvn-cppshared");
    ASSERT_TRUE(sys.Ready()) << sys.Why();
    ::mkdir(sys.At("db").c_str(), 0700);
    ::mkdir(sys.At("work").c_str(), 0700);
    TCwdOverride cwd(sys.At("work"));
    ASSERT_TRUE(cwd.Changed());
    TBuildTagDatabase::SetInstance(new TBuildTagDatabase(&sys.System()), 1);

    TDbAlias alias;
    alias.strName = "Shared";
    alias.strDatabaseDir = sys.At("db").c_str();
    TZorvaneDaoDatabase db(&sys.System());
    ASSERT_TRUE(db.AttachToAlias(alias) && db.Create() && db.Open(0, 0, nullptr)) << db.Status();

    TClassBuilder b(7, "TVersioned");
    std::vector<TRow> data;
    for (int i = 0; i < 6; ++i)
        data.push_back(TRow(("int $d0x" + std::to_string(i)).c_str()).Public());
    b.Class().iidMemberDataList = b.List(DAT_MEMBERDATA, data);
    for (int i = 0; i < 6; ++i) {
        TMemberRecord& fn = b.Function(("F0x" + std::to_string(i)).c_str());
        fn.Public();
        fn.iidParmList = b.List(DAT_PARAMETER, {TRow(("int p0x" + std::to_string(i)).c_str())});
    }
    ASSERT_TRUE(b.Store(db)) << db.Status();

    THelperProcess writer;
    ASSERT_TRUE(writer.Start(ZRVN_TEST_BIN_DIR "/codegen_classwriter", {}));
    ASSERT_TRUE(writer.Ask("open " + sys.At("db"), "ok")) << writer.LastAnswer();
    ASSERT_TRUE(writer.Ask("write 7", "writing")) << writer.LastAnswer();

    // Either side waits for the other's lock; the generator retries soon,
    // and leaves the writer room between its runs.
    TZorvaneDatabaseTable::SetLockWaitSleep([](int) { std::this_thread::sleep_for(std::chrono::milliseconds(50)); });
    TCppOptions options = PlainCppOptions();
    std::set<int> seen;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    int runs = 0;
    while ((runs < 20 || seen.size() < 3) && std::chrono::steady_clock::now() < end) {
        ASSERT_EQ(RunCppGenerator(db, options, {b.Class()}), 0);
        ++runs;
        std::string files;
        for (const char* name : {"TVersioned.h", "TVersioned.cpp"}) {
            std::ifstream in(sys.At(std::string("work/") + name));
            files += std::string(std::istreambuf_iterator<char>(in), {});
        }
        const std::set<int> versions = Versions(files);
        ASSERT_EQ(versions.size(), 1u) << files;
        seen.insert(*versions.begin());
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    std::string more;
    writer.ReadLine(more, 200);
    writer.Kill();
    TZorvaneDatabaseTable::SetLockWaitSleep(nullptr);
    // The writer made progress while the classes were generated.
    EXPECT_GE(seen.size(), 2u) << runs << " runs, versions from " << *seen.begin() << ", writer: " << more;
}

}  // namespace
