/*
 * Checks captured files against an expected symbol table and log, and generates C++ files for
 * tests to capture. Generate and Read share one options object: Read derives a file's name from
 * it, so options changed between the two calls can make Read look for another file than the one
 * written.
 */
#include "support/capture/capture_cases.h"

#include "kernel/pathname.h"
#include "model/buildtagdb.h"
#include "model/classrecord.h"
#include "support/capture/symtable_text.h"
#include "support/codegen/cpp_harness.h"

std::string JoinedLines(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

std::string CaptureCaseName(const ::testing::TestParamInfo<TCaptureCase>& info)
{
    return info.param.name;
}

void ExpectCapture(TCaptureHarness& h, const TCaptureCase& c)
{
    EXPECT_EQ(h.Parse(c.file, c.text), 1) << JoinedLines(h.Log());
    EXPECT_EQ(SymbolTableText(h.Table()), c.dump);
    EXPECT_EQ(JoinedLines(h.Log()), c.log);
}

// TZ is declared ahead of the fixture, so the zone is already UTC while the fixture is
// constructed.
TGeneratedFiles::TGeneratedFiles(const char* prefix) : gen(prefix), options(PlainCppOptions())
{
    if (gen.Ready())
        TBuildTagDatabase::SetInstance(new TBuildTagDatabase(&gen.System()), 1);
    options.LegalTemplate = "";
    options.CreateOutputDir = Yes;
}

int TGeneratedFiles::Generate(const std::vector<TClassRecord>& classes)
{
    return RunCppGenerator(gen, options, classes);
}

bool TGeneratedFiles::Read(const TClassRecord& cls, GENFILETYPE kind, std::string& name, std::string& text)
{
    TPathname file;
    if (!options.GetFileName(file, cls, kind, 0))
        return false;
    name = file.File();
    text = gen.ReadFile(file.Path());
    return true;
}
