/*
 * Takes a class from its builder through the database and the engine to the text of its files,
 * which the tests then search.
 */
#include "support/codegen/cpp_generator_test.h"

#include "kernel/pathname.h"
#include "model/buildtagdb.h"

void TCppGeneratorTest::SetUp()
{
    // A fixture that is not ready ends the set-up here, before its system is used.
    ASSERT_TRUE(gen.Ready()) << gen.Why();
    TBuildTagDatabase::SetInstance(new TBuildTagDatabase(&gen.System()), 1);
}

int TCppGeneratorTest::Generate(TClassBuilder& b)
{
    // The run names classes by name and id only, so the record must be stored first.
    if (!b.Store(gen.Db()))
        return -1;
    return Regenerate(b);
}

int TCppGeneratorTest::Regenerate(const TClassBuilder& b)
{
    return RunCppGenerator(gen, options, {b.Class()});
}

std::string TCppGeneratorTest::Path(const TClassBuilder& b, GENFILETYPE kind, ULONG32 item)
{
    TPathname file;
    if (!options.GetFileName(file, b.Class(), kind, item))
        return "<no name>";
    return file.Path();
}

std::string TCppGeneratorTest::File(const TClassBuilder& b, GENFILETYPE kind, ULONG32 item)
{
    const std::string path = Path(b, kind, item);
    // The marker is passed on as it is, so that it is not taken for a path to read.
    return path == "<no name>" ? path : gen.ReadFile(path);
}
