// The C++ generator on a repository that another process writes: while a
// second process imports new versions of a class through the update engine
// (Class/Replace ... EndClass, as every tool that stores a class does), every
// generation of that class shows exactly one version in its header and its
// source. The generator holds the class row for the whole class and the
// engine holds it until its transaction ends, so no version can be stored
// between the generator's reads.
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
#include "kernel/status.h"
#include "model/buildtagdb.h"
#include "support/codegen/cpp_harness.h"
#include "support/kernel/system_fixture.h"
#include "support/model/class_builder.h"
#include "support/platform/program_run.h"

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

    TProgramRun writer;
    ASSERT_TRUE(writer.StartInteractive(ZRVN_TEST_BIN_DIR "/daorepo_helper", {}));
    ASSERT_TRUE(writer.Ask("repo " + sys.At("db"), "ok")) << writer.LastAnswer();
    ASSERT_TRUE(writer.Ask("write TVersioned " + sys.At("version.dx"), "wrote 1")) << writer.LastAnswer();

    // Either side waits for the other's lock. The generator and the writer
    // hand over through the writer's answers: after each generation the test
    // waits until the writer has committed a version newer than the one the
    // generation saw, so the next generation runs against a newer class
    // while the writer goes on writing. A generation that found the class
    // held for longer than its lock wait (2303) is counted and run again.
    TZorvaneDatabaseTable::SetLockWaitSleep([](int) { std::this_thread::sleep_for(std::chrono::milliseconds(50)); });
    TCppOptions options = PlainCppOptions();
    std::set<int> seen;
    int generations = 0;
    int held = 0;
    while (generations < 12 && held < 1000) {
        const int status = RunCppGenerator(db, options, {b.Class()});
        if (status == ESP_LOCKING_VIOLATION) {
            ++held;
            continue;
        }
        ASSERT_EQ(status, 0);
        ++generations;
        std::string files;
        for (const char* name : {"TVersioned.h", "TVersioned.cpp"}) {
            std::ifstream in(sys.At(std::string("work/") + name));
            files += std::string(std::istreambuf_iterator<char>(in), {});
        }
        const std::set<int> versions = Versions(files);
        ASSERT_EQ(versions.size(), 1u) << files;
        const int version = *versions.begin();
        seen.insert(version);
        // A generous guard against a writer that died, not a deadline of
        // the handover: the writer answers within milliseconds.
        int written = 0;
        std::string line;
        while (written <= version) {
            ASSERT_TRUE(writer.ReadLine(line, 120000)) << "the writer stopped after version " << written;
            ASSERT_EQ(line.rfind("wrote ", 0), 0u) << line;
            written = std::stoi(line.substr(6));
        }
    }
    writer.Kill();
    TZorvaneDatabaseTable::SetLockWaitSleep(nullptr);
    std::string more = std::to_string(held) + " generations met the class held";
    // The writer made progress between the generations, and each saw one version.
    EXPECT_EQ(generations, 12) << more;
    EXPECT_EQ(seen.size(), 12u) << more;
}

}  // namespace
