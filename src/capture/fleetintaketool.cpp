/*
 * Runs a capture in two phases over one shared symbol table. Each Capture call parses a file into
 * it, then AfterProcessing walks the gathered classes, asks about deletions and passes the classes
 * to the export engine, which writes to the open output stream. OpenOutput has to come first,
 * since the later steps log and write to what it opens. The helper objects are made by their
 * getters on first use and borrow one another, so they stay until the destructor takes them down
 * in order. A failure held in the tool's status decides at closing whether the capture file is
 * kept.
 */
#include "capture/fleetintaketool.h"

#include <string>

#include "capture/capturedict.h"
#include "capture/captureparser.h"
#include "capture/captureui.h"
#include "capture/ficaptureoptions.h"
#include "capture/fiexport.h"
#include "capture/quickcapturemap.h"
#include "capture/symboltable.h"
#include "kernel/fileident.h"
#include "kernel/literals.h"
#include "kernel/status.h"

namespace {

// The names listed in the delete question before "...and others.".
constexpr int kListedNames = 9;

const char kAnalyzingLabel[] = "\n-------- Analyzing ------------------------------------------------";
const char kCapturingLabel[] = "\n-------- Capturing ------------------------------------------------";

// A null path becomes an empty text, so callers can pass on what they were given.
std::string Escaped(const char* path)
{
    return SceEscapeControls(path != nullptr ? path : "");
}

// The name of an unused function entry as the question lists it.
String FunctionLabel(const String& name, const String& className)
{
    // For a class TFoo, "*" gives "TFoo()", "~" gives "~TFoo()" and any other name, such as Run,
    // gives "Run()".
    String label;
    if (name == "*")
        label = className;
    else if (name == "~")
        label = name + className;
    else
        label = name;
    return label + "()";
}

}  // namespace

TFleetIntakeTool::TFleetIntakeTool(TSystem* system) : system(system), logfile(system) {}

TFleetIntakeTool::~TFleetIntakeTool()
{
    // Does nothing when the run has already closed both files, because CloseOutput tests each for
    // being open.
    CloseOutput();
    // The parser and the export engine borrow the others: they go first.
    DestroyExportEngine();
    DestroyCaptureParser();
    DestroyCST();
    DestroyCaptureDict();
    DestroyCaptureOptions();
    // The maps go last: the symbol table and the export engine were given plain pointers into
    // them.
    DestroyQuickCaptureMap();
}

// ---------------------------------------------------------------- accessors

TCaptureSymbolTable* TFleetIntakeTool::GetCST()
{
    if (symbolTable == nullptr)
        symbolTable = std::make_unique<TCaptureSymbolTable>(system);
    return symbolTable.get();
}

TCaptureDict* TFleetIntakeTool::GetCaptureDict()
{
    if (captureDict == nullptr)
        captureDict = std::make_unique<TCaptureDict>(system, nullptr, nullptr);
    return captureDict.get();
}

TFICaptureOptions* TFleetIntakeTool::GetCaptureOptions()
{
    if (captureOptions == nullptr) {
        // This block runs once, so settings changed later through the returned pointer stay in
        // force.
        captureOptions = std::make_unique<TFICaptureOptions>();
        // Quick capture: the classes exist, their ids are kept. The class is
        // looked for in the repository: with the default (always a new class)
        // the export names no class, and with "no-exist Ignore" the import
        // would then drop every captured class.
        captureOptions->LookForClass = 1;
        captureOptions->ExistAction = EXIST_UPDATE;
        captureOptions->NoExistAction = NOEXIST_IGNORE;
        captureOptions->PreserveClassIds = 1;
    }
    return captureOptions.get();
}

// Making the parser also makes the options, symbol table and dictionary it borrows, so these must
// not be destroyed while it exists.
TCaptureParser* TFleetIntakeTool::GetCaptureParser()
{
    if (captureParser == nullptr)
        captureParser =
            std::make_unique<TCaptureParser>(GetCaptureOptions(), GetCST(), GetCaptureDict(), &logfile, nullptr);
    return captureParser.get();
}

TFIExportEngine* TFleetIntakeTool::GetExportEngine()
{
    // The engine keeps a reference to the stream inside the output member, not a copy, so the tool
    // must outlive it.
    if (exportEngine == nullptr)
        exportEngine = std::make_unique<TFIExportEngine>(GetCST(), GetCaptureOptions(), &logfile, output.out, nullptr);
    return exportEngine.get();
}

TQuickCaptureMap* TFleetIntakeTool::GetQuickCaptureMap()
{
    if (quickCaptureMap == nullptr)
        quickCaptureMap = std::make_unique<TQuickCaptureMap>();
    return quickCaptureMap.get();
}

// Makes the dictionary if need be, so it can be taught before the parser exists; the parser later
// borrows the same one.
TAbsCaptureDict* TFleetIntakeTool::GetObjectCaptureDict()
{
    return GetCaptureDict()->GetProjectDict();
}

void TFleetIntakeTool::DestroyCST()
{
    symbolTable.reset();
}

void TFleetIntakeTool::DestroyCaptureDict()
{
    captureDict.reset();
}

void TFleetIntakeTool::DestroyCaptureOptions()
{
    captureOptions.reset();
}

void TFleetIntakeTool::DestroyCaptureParser()
{
    captureParser.reset();
}

void TFleetIntakeTool::DestroyExportEngine()
{
    exportEngine.reset();
}

void TFleetIntakeTool::DestroyQuickCaptureMap()
{
    quickCaptureMap.reset();
    classMaps.clear();
}

// ---------------------------------------------------------------- the run

int TFleetIntakeTool::OpenOutput(const char* path)
{
    filesCaptured = 0;
    if (!output.Path(path) || !output.DefExt(".dx") || !output.Fullpath())
        return TheFailure(output);
    if (!output.Open(*system, DirectoryMode, OverwriteMode))
        return TheFailure(output);
    output.out << "; Zorvane Capture File:  " << Escaped(output.Path()) << '\n';
    // The file keeps the time it is written.
    output.TimeStamp(0);

    TPathname logPath(output.Path());
    if (!logPath.Ext(".log"))
        return TheFailure(logPath);
    logfile.SetName(logPath.Path());
    // A log left under this name is deleted first, so the file holds this run alone.
    if (!logfile.Delete() || !logfile.Open())
        return TheFailure(logfile);
    return 1;
}

int TFleetIntakeTool::BeforeProcessing()
{
    logfile.LogLabel(kAnalyzingLabel);
    return IsObjectMode();
}

// Answers 0 when the file cannot be opened or its parse aborts. Other parse problems are logged
// and still count as success, so the class stays eligible for export.
int TFleetIntakeTool::Capture(const char* path, int isHeader, TFileIdentInfo* identification)
{
    const LONG32 stamp = identification != nullptr ? identification->GetTimestamp() : 0;
    const ULONG32 classId = identification != nullptr ? identification->GetClassId() : 0;
    logfile.BeginFileSection(Escaped(path).c_str());

    TCaptureSymbolTable* table = GetCST();
    // Chosen before parsing, so that the items of this file are matched against the map of their
    // own class.
    SelectClassMap(classId);
    if (!table->OpenFile(path, isHeader, UpdateTimestamps && stamp != 0)) {
        table->ClearError();
        return Fail(ESP_CANT_OPEN_INPUT, path);
    }
    table->SetIndentSize(IndentSize);
    table->SetTabSize(TabSize);

    TCaptureParser* parser = GetCaptureParser();
    const int parsed = parser->Parse();
    table->CloseFile();
    // Counts parsed files whatever the outcome, aborted ones included; a file that could not be
    // opened has returned before this.
    ++filesCaptured;
    if (parsed || !parser->Error())
        return 1;
    if (parser->Status() != ESP_ANALYSIS_ABORTED) {
        logfile.LogInfo(*parser);
        return 1;
    }
    // What the parser did not reach is unknown: exporting the class would
    // clear its custom code and offer its members for deletion.
    abortedClasses.insert(classId);
    // The log gets a copy, so the failure returned to the caller comes from an object that logging
    // has not touched.
    ESP aborted;
    aborted.TheFailure(*parser);
    ESP logged(aborted);
    logfile.LogError(logged);
    return TheFailure(aborted);
}

void TFleetIntakeTool::SelectClassMap(ULONG32 classId)
{
    // With two files of class 42, the first moves the filled map to classMaps[42] and leaves
    // quickCaptureMap null, so the second skips the move and finds the same map again. The next
    // GetQuickCaptureMap call then makes an empty map for another class. Nothing is filed under id
    // 0, so such a file gets no map.
    if (quickCaptureMap != nullptr && classId != 0)
        classMaps[classId] = std::move(quickCaptureMap);
    GetCST()->SetQuickCaptureMap(ClassMap(classId));
}

TQuickCaptureMap* TFleetIntakeTool::ClassMap(ULONG32 classId) const
{
    auto found = classMaps.find(classId);
    return found != classMaps.end() ? found->second.get() : nullptr;
}

int TFleetIntakeTool::AfterProcessing()
{
    TCaptureLogfile::LOG_STATS analysis{};
    logfile.GetStats(&analysis);
    // Tests the member instead of calling the getter, so that no parser is made just to report 0
    // lines.
    const int lines = captureParser != nullptr ? captureParser->GetLineCount(0) : 0;
    logfile.LogLabel(
        (String("\nAnalyzed:  ") << lines << " lines of code in " << static_cast<int>(filesCaptured) << " files"));
    if (filesCaptured == 0)
        return 1;
    // Resets the log's counters as well, so the totals taken after the export cover the capture
    // phase alone.
    LogPhaseTotals(analysis);
    logfile.LogLabel(kCapturingLabel);

    int captured = 0;
    // The files stay open here; the cancel held in the status makes the later CloseOutput discard
    // the capture file.
    if (!ExportClasses(captured))
        return 0;
    TCaptureLogfile::LOG_STATS capture{};
    logfile.LogLabel((String("\nCaptured:  ") << captured << " classes"));
    LogPhaseTotals(capture);
    if (!CloseOutput())
        return 0;
    ShowResults(analysis, capture);
    return 1;
}

void TFleetIntakeTool::LogPhaseTotals(TCaptureLogfile::LOG_STATS& stats)
{
    logfile.GetStats(&stats);
    logfile.LogLabel((String("Logged:    ") << stats.errors << " errors, " << stats.warnings << " warnings, "
                                            << stats.infos << " informational messages"));
    logfile.ResetStats();
}

int TFleetIntakeTool::ExportClasses(int& captured)
{
    TFIExportEngine* engine = GetExportEngine();
    for (CsrClass* cls : GetCST()->GetClassList()) {
        // Classes without a repository id have nothing to update, and aborted ones were read
        // incompletely.
        if (cls->classId == 0 || abortedClasses.count(cls->classId) != 0)
            continue;
        TQuickCaptureMap* map = ClassMap(cls->classId);
        const int confirmed = map != nullptr && ConfirmQuickCaptureDeletes(*map);
        // A 0 from the question can mean no or cancel, and the held status tells them apart. A
        // failure still held from an earlier call ends the loop here too.
        if (Error())
            return 0;
        // Without a yes the engine gets no map, so it has no unused items to delete. Setting null
        // also removes the map of the class before.
        engine->SetQuickCaptureMap(confirmed ? map : nullptr);
        if (!engine->ExportClass(cls)) {
            // Read before the engine's error is cleared, since the cancel test below still needs
            // it.
            const int status = engine->Status();
            if (engine->FailureLogged())
                engine->ClearError();
            else
                logfile.LogError(*engine);
            if (status == ESP_CANCELED)
                return Fail(ESP_CANCELED);
            // A refused class is not captured.
            continue;
        }
        ++captured;
    }
    return 1;
}

void TFleetIntakeTool::ShowResults(
    const TCaptureLogfile::LOG_STATS& analysis, const TCaptureLogfile::LOG_STATS& capture)
{
    TCaptureResults results;
    results.errors = analysis.errors + capture.errors;
    results.warnings = analysis.warnings + capture.warnings;
    results.informational = analysis.infos + capture.infos;
    // A run that logged nothing shows no dialog and keeps its file count.
    if (results.errors + results.warnings + results.informational == 0)
        return;
    results.lines = captureParser != nullptr ? captureParser->GetLineCount(0) : 0;
    results.files = static_cast<int>(filesCaptured);
    results.logPath = logfile.GetName();
    // The capture file is already closed and stays on disk; the zero only changes what
    // GetNumCaptured answers.
    if (TCaptureUI::Show(results) == TCaptureUI::AnswerCancel)
        filesCaptured = 0;
}

String TFleetIntakeTool::DeleteQuestion(const TQuickCaptureMap& map)
{
    int count = 0;
    String list;
    // Data and functions share one counter, which goes on past the limit. With 10 unused entries,
    // counts 0 to 8 are listed, the tenth is not, and the final 10 adds the "others" line; exactly
    // 9 adds none.
    auto add = [&](const String& name) {
        if (count++ < kListedNames)
            list += name + "\n";
    };
    for (const auto& entry : map.dataMap) {
        if (!entry.second.used)
            add(entry.second.name);
    }
    for (const auto& entry : map.functionMap) {
        if (!entry.second.used)
            add(FunctionLabel(entry.second.name, map.className));
    }
    if (count == 0)
        return String();
    if (count > kListedNames)
        list += "...and others.\n";
    const int many = count > 1;
    String text("The following ");
    text << (many ? "items were" : "item was") << " deleted from the generated files for " << map.className << ":\n\n"
         << list << "\nDo you want " << (many ? "these" : "this") << " deleted from the Zorvane object?";
    return text;
}

int TFleetIntakeTool::ConfirmQuickCaptureDeletes(const TQuickCaptureMap& map)
{
    const String question = DeleteQuestion(map);
    // An empty question means that the map has no unused entry, so the user is not disturbed.
    if (question.IsNull())
        return 0;
    switch (TCaptureUI::Ask(question)) {
    case TCaptureUI::AnswerYes:
        return 1;
    case TCaptureUI::AnswerCancel:
        return Fail(ESP_CANCELED);
    default:
        return 0;
    }
}

int TFleetIntakeTool::CloseOutput()
{
    if (output.IsOpen()) {
        if (Error())
            output.Close(1);
        else if (!output.Close(0))
            TheFailure(output);
    }
    // The log is closed even when closing the output failed. Its own failure is recorded only if
    // none is held, so the first cause is the one reported.
    if (logfile.IsOpen() && !logfile.Close()) {
        if (!Error())
            TheFailure(logfile);
        else
            logfile.ClearError();
    }
    return !Error();
}
