/*
 * Drives the C++ engine in two ways: TCppHarness opens one output file of a loaded class, lets a
 * test write parts of it and reads it back on Close, while RunCppGenerator runs the engine over a
 * list of classes. Both fix the engine's clock, so that generated text does not depend on the time
 * of the run.
 */
#include "support/codegen/cpp_harness.h"

#include "kernel/pathname.h"
#include "model/classref.h"
#include "support/codegen/generator_fixture.h"
#include "support/codegen/shape_class.h"
#include "support/kernel/esp_failure.h"

TCppHarness::TCppHarness(TGeneratorFixture& fixture, TCppOptions& options)
    : gen(fixture), options(options), engine(std::make_unique<TCppEngine>(&fixture.Db(), &options, nullptr, 0))
{
    engine->SetClock([] { return LONG32(1000000000); });
}

TCppHarness::~TCppHarness() = default;

bool TCppHarness::Open(const LONG32* switches, GENFILETYPE kind, ULONG32 cid)
{
    // Should CMT_COUNT grow, the entries missing here would be zero, and the new switches would be
    // off.
    static const LONG32 kAllOn[CMT_COUNT] = {1, 1, 1, 1, 1, 1, 1, 1};
    engine->SetCommentSwitches(switches != nullptr ? switches : kAllOn);
    // The file of an earlier writer has no identification line: it would
    // count as changed by hand.
    if (!engine->LoadClass(cid != 0 ? cid : shape::kClassId, 0))
        return false;
    TPathname file;
    // The name is formed from the engine's class record, so the class has to be loaded before
    // this.
    if (!options.GetFileName(file, engine->ClassRecord(), kind, 0))
        return false;
    file.Delete();
    // Kept for Close, which reads the file back from here.
    path = gen.At(file.Path());
    return engine->SetGenFileType(kind, 0) && engine->OpenOutputFile();
}

std::string TCppHarness::Why() const
{
    return EspFailure(*engine);
}

std::string TCppHarness::Close()
{
    // A failed close also answers "", so Why has to be asked to tell it from an empty file.
    if (!engine->CloseOutputFile())
        return "";
    return gen.ReadFile(path);
}

TCppOptions PlainCppOptions()
{
    TCppOptions options;
    options.LegalTemplate = "";
    // Comments are switched off in all three kinds of file, so that tests compare the code alone.
    for (int i = 0; i < CMT_COUNT; ++i)
        options.HeaderComments[i] = options.SourceComments[i] = options.FractureComments[i] = 0;
    options.UseTabs = 0;
    options.GenHeader = options.GenSource = 1;
    options.GenFracture = 0;
    options.ModifiedOnly = 0;
    options.OverwriteModified = Yes;
    options.CreateOutputDir = Yes;
    return options;
}

int RunCppGenerator(TGeneratorFixture& gen, TCppOptions& options, const std::vector<TClassRecord>& classes)
{
    return RunCppGenerator(gen.Db(), options, classes);
}

int RunCppGenerator(
    TZorvaneDatabase& db, TCppOptions& options, const std::vector<TClassRecord>& classes, std::string* failure)
{
    TClassRefList list;
    for (const TClassRecord& cls : classes) {
        // Each entry has the form +name@id: class TShape with id 1 becomes "+TShape@1".
        String entry("+");
        entry << cls.QualifiedName() << '@' << static_cast<unsigned long>(cls.cid);
        list.Add(entry);
    }
    TCppEngine engine(&db, &options, nullptr, 0);
    engine.SetClock([] { return LONG32(1000000000); });
    engine.Run(&list);
    // Written after a good run too, which clears the text of an earlier failure.
    if (failure != nullptr)
        *failure = engine.Status() != 0 ? EspFailure(engine) : "";
    return engine.Status();
}
