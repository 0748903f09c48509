/*
 * Takes source files through parsing, DX export and import, then through generation, syntax checks
 * and recapture, with one method for each stage. The stages hand their results on through the
 * repository and the working folder, and share the options that `Prepare` sets, so it has to run
 * first. Problems are gathered as text in `failure`, which `CaptureSources` clears at its start
 * and `Generate` overwrites.
 */
#include "support/capture/source_roundtrip.h"

#include <sstream>

#include "capture/capturedict.h"
#include "capture/captureparser.h"
#include "capture/ficaptureoptions.h"
#include "capture/fiexport.h"
#include "capture/symboltable.h"
#include "kernel/capturelog.h"
#include "kernel/esp.h"
#include "kernel/pathname.h"
#include "kernel/profile.h"
#include "kernel/system.h"
#include "model/database.h"
#include "support/capture/capture_run.h"
#include "support/codegen/cpp_compile.h"
#include "support/codegen/cpp_harness.h"
#include "support/kernel/esp_failure.h"
#include "support/model/dx_import.h"
#include "support/model/repository_rows.h"
#include "support/platform/file_text.h"

namespace {

bool IsHeaderName(const std::string& name)
{
    // The last dot decides: "range.hpp" is a header, while "range.cpp", "range" and "range." are
    // not.
    const size_t dot = name.rfind('.');
    return dot != std::string::npos && dot + 1 < name.size() && (name[dot + 1] == 'h' || name[dot + 1] == 'H');
}

}  // namespace

TSourceRoundTrip::TSourceRoundTrip(TSystem& system, TZorvaneDatabase& db, const std::string& work)
    : system(system), db(db), work(work)
{}

bool TSourceRoundTrip::Prepare()
{
    if (!PrepareCaptureRun(system, work + "/_tags.dat", cpp, capture)) {
        failure = "the capture settings cannot be written";
        return false;
    }
    TProfile* user = system.GetUserProfile(0);
    if (!cpp.Save(user)) {
        failure = "the C++ options cannot be saved: " + EspFailure(*user);
        return false;
    }
    return true;
}

bool TSourceRoundTrip::CaptureSources(const std::vector<TSourceFile>& files, bool write)
{
    failure.clear();
    // A new project's capture: new classes named by their captured files.
    TFICaptureOptions options;
    TCaptureDict dictionary(&system, nullptr, nullptr);
    const std::string logPath = work + "/_sources.log";
    TCaptureLogfile log(&system);
    log.SetName(logPath.c_str());
    log.Delete();
    log.Open();
    TCaptureSymbolTable table(&system);
    TCaptureParser parser(&options, &table, &dictionary, &log, nullptr);
    // Parser and table refer to each other; the parser takes the table when built, so the table
    // can learn of the parser only here, before the first file is parsed.
    table.SetCaptureParser(&parser);
    for (const TSourceFile& file : files) {
        if (write)
            WriteText(work + "/" + file.name, file.text);
        // The file was written under `work` but is opened by its bare name, so both meet only
        // while `work` is the current directory.
        if (!table.OpenFile(file.name.c_str(), IsHeaderName(file.name), 0)) {
            // Failures are collected rather than returned, so one bad file does not keep the
            // others from being captured.
            failure += "cannot open " + file.name + "\n";
            table.ClearError();
            continue;
        }
        table.SetIndentSize(cpp.IndentSize);
        table.SetTabSize(cpp.TabSize);
        if (!parser.Parse())
            failure += "not read whole: " + file.name + " (" + EspFailure(parser) + ")\n";
        parser.ClearError();
        table.CloseFile();
    }
    // Export waits until every file is parsed, because the table gathers classes across headers
    // and sources.
    std::ostringstream dx;
    {
        // The inner block ends the engine's life before the table it points to is reset and the
        // stream it writes to is read.
        TFIExportEngine engine(&table, &options, &log, dx, nullptr);
        for (CsrClass* cls : table.GetClassList()) {
            if (!engine.ExportClass(cls)) {
                failure += "not exported: " + std::string(cls->name) + " (" + EspFailure(engine) + ")\n";
                engine.ClearError();
            }
        }
    }
    parser.CloseCommentProxy();
    table.Reset();
    // The log is closed before its file is read back into `captureLog`.
    log.Close();
    captureLog = ReadText(logPath);
    ESP imported;
    if (!ImportDxText(system, db, dx.str(), work + "/_sources.dx", imported))
        failure += "import: " + EspFailure(imported) + "\n";
    return failure.empty();
}

std::vector<TClassRecord> TSourceRoundTrip::Classes() const
{
    std::vector<TClassRecord> classes;
    TZorvaneDatabaseTable& table = *db.GetClassTable();
    // Each record is copied out of the table's current row, so the returned vector does not depend
    // on where the table moves next.
    for (int ok = table.MoveFirst(); ok && table.GetRecord(); ok = table.MoveNext())
        classes.push_back(*db.GetClassRecord());
    table.ClearError();
    return classes;
}

int TSourceRoundTrip::Generate(const std::vector<TClassRecord>& which)
{
    std::string why;
    // An empty `which` stands for all stored classes, not for none.
    const int status = RunCppGenerator(db, cpp, which.empty() ? Classes() : which, &why);
    failure = status != 0 ? "generation: " + why : "";
    return status;
}

std::string TSourceRoundTrip::SyntaxErrors(const std::vector<std::string>& options, int* checked, int* accepted) const
{
    std::vector<std::string> args = {"-std=c++17", "-include", "zrvn_stub.h", "-I" + CppStubDir(), "-I" + work};
    args.insert(args.end(), options.begin(), options.end());
    const std::string unit = work + "/_syntax_unit.cpp";
    std::string errors;
    int headers = 0;
    int taken = 0;
    for (const TClassRecord& cls : Classes()) {
        const std::string header = FileOf(cls, GENFILE_HEADER);
        // Classes without a header on disk are not counted either: five classes of which two lack
        // one give `checked` 3.
        if (header.empty() || !TPathname(header.c_str()).Exists())
            continue;
        ++headers;
        // The unit includes this one header and is overwritten for the next, so a header cannot
        // pass by leaning on what another one included.
        WriteText(unit, "#include \"" + header + "\"\n");
        const std::string result = CheckCppSyntax(unit, args);
        if (result.empty())
            ++taken;
        else
            errors += header + ": " + result + "\n";
    }
    if (checked != nullptr)
        *checked = headers;
    if (accepted != nullptr)
        *accepted = taken;
    return errors;
}

int TSourceRoundTrip::Recapture(const std::vector<TClassRecord>& which)
{
    return RunCaptureEngine(db, capture, which.empty() ? Classes() : which, failure);
}

std::string TSourceRoundTrip::Rows() const
{
    return WithoutUpdateMarks(DumpRows(db));
}

std::string TSourceRoundTrip::FileOf(const TClassRecord& cls, GENFILETYPE kind) const
{
    TPathname file;
    if (!cpp.GetFileName(file, cls, kind, 0) || file.Len() == 0)
        return "";
    const std::string path = file.Path();
    // The length test above guarantees a first character here. With `work` as "/tmp/t", "range.h"
    // becomes "/tmp/t/range.h", while an absolute path is returned as it is.
    return path[0] == '/' ? path : work + "/" + path;
}
