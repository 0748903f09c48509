/*
 * Runs the capture engine over chosen classes and prepares the options, build tags and generated
 * files such a run works on. PrepareCaptureRun comes first, as it installs the build-tag database
 * and points the user profile at a fresh tag file. GeneratedFile then gives the path of a class's
 * file, which EditGeneratedFile can change before RunCaptureEngine reads the classes' options and
 * reports its status and failure text.
 */
#include "support/capture/capture_run.h"

#include "capture/captureengine.h"
#include "codegen/tooloptions.h"
#include "kernel/pathname.h"
#include "kernel/profile.h"
#include "kernel/system.h"
#include "model/buildtagdb.h"
#include "model/classref.h"
#include "support/codegen/generator_fixture.h"
#include "support/kernel/esp_failure.h"
#include "support/platform/file_text.h"

bool PrepareCaptureRun(TGeneratorFixture& gen, TCppOptions& cpp, TCaptureOptions& capture)
{
    return PrepareCaptureRun(gen.System(), gen.Sys().At("tags.dat"), cpp, capture);
}

bool PrepareCaptureRun(TSystem& system, const std::string& tags, TCppOptions& cpp, TCaptureOptions& capture)
{
    TBuildTagDatabase::SetInstance(new TBuildTagDatabase(&system), 1);
    cpp.LegalTemplate = "";
    cpp.CreateOutputDir = Yes;
    cpp.OverwriteModified = Yes;
    cpp.ModifiedOnly = 0;
    capture.CaptureFile = "_capture.dx";
    capture.OverwriteExisting = Yes;
    capture.CreateOutputDir = Yes;
    capture.ModifiedOnly = 0;
    WriteText(tags, "; Zorvane Build Tag Data File\n");
    return system.GetUserProfile(0)->WriteString("Options", "BuildTagData0", tags.c_str()) != 0;
}

int RunCaptureEngine(
    TGeneratorFixture& gen, TCaptureOptions& options, const std::vector<TClassRecord>& classes, std::string& failure)
{
    return RunCaptureEngine(gen.Db(), options, classes, failure);
}

int RunCaptureEngine(
    TZorvaneDatabase& db, TCaptureOptions& options, const std::vector<TClassRecord>& classes, std::string& failure)
{
    TClassRefList list;
    for (const TClassRecord& cls : classes) {
        // Each class is listed as a plus sign, its qualified name and its id: A::B with cid 12
        // becomes "+A::B@12".
        String entry("+");
        entry << cls.QualifiedName() << '@' << static_cast<unsigned long>(cls.cid);
        list.Add(entry.C_Str(), 1);
    }
    TCaptureEngine engine(&db, &options, nullptr, 0);
    engine.Run(&list);
    failure = EspFailure(engine);
    return engine.Status();
}

std::string GeneratedFile(const TCppOptions& cpp, const TClassRecord& cls, GENFILETYPE kind)
{
    TPathname file;
    // A name that cannot be made comes back as a bracketed message in place of the path, so the
    // reason shows where the path is used.
    if (!cpp.GetFileName(file, cls, kind, 0))
        return "<no name: " + EspFailure(file) + ">";
    return file.Path();
}

// Replaces only the first occurrence of `from`, and leaves the file unwritten when there is none.
// An empty `from` matches at 0, so `to` is put in front of the text.
bool EditGeneratedFile(TGeneratorFixture& gen, const std::string& path, const std::string& from, const std::string& to)
{
    std::string text = gen.ReadFile(path);
    const size_t at = text.find(from);
    if (at == std::string::npos)
        return false;
    text.replace(at, from.size(), to);
    gen.WriteFile(path, text);
    return true;
}
