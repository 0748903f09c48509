#include "docgen/htmlupdateengine.h"

#include "docgen/charthelper.h"
#include "docgen/htmloptions.h"
#include "docgen/webtoolbox.h"
#include "docgen/webworkers.h"
#include "kernel/gdlibrary.h"
#include "kernel/linereader.h"
#include "kernel/status.h"
#include "kernel/system.h"
#include "model/classrecord.h"
#include "model/classref.h"
#include "model/declnorm.h"
#include "model/dxreader.h"

namespace {

const char* Text(const char* text)
{
    return text != nullptr ? text : "";
}

String IdText(ULONG32 itemId, int& nextNumber)
{
    String text;
    if (itemId != 0) {
        text << static_cast<unsigned long>(itemId);
    } else {
        text << nextNumber << "id";
        ++nextNumber;
    }
    return text;
}

// The threads an update starts while libgd loads: the read of the chart
// data, and the lookers at the listed pages.
constexpr unsigned kUpdateThreads = 1 + TWebPageWriter::kMostPageLookers;

}  // namespace

THTMLUpdateEngine::THTMLUpdateEngine(
    TWebToolbox* toolbox, TSystem* system, THTMLOptions* options, TStatusDialog* dialog, int ownsDialog)
    : TStatusDialogUser(dialog, ownsDialog), system(system), options(options), toolbox(toolbox),
      templateEngine(system, &templateOptions), hierarchy(system, &templateEngine, options, dialog, 0),
      pageWriter(system, &templateEngine, options)
{
    // Build tags reach the pages as they were written, not as fields.
    SetStyle(StyleBuildTagText);
    pageWriter.listedNeedPages = 1;
    // An update rewrites every page of its classes, the lists and the
    // charts, and most of them come out as they were: those stay in place,
    // and only what changed is renamed. (A replace run
    // empties the web first, so it has nothing to compare.)
    if (options != nullptr && options->updateWeb)
        batch.KeepUnchangedFiles();
    // The web is derived from the stream and written anew whenever it is
    // lost, so its commits flush nothing: a page is still old or whole new
    // after a kill, and only a power loss costs a run again.
    batch.SkipSync();
    if (system != nullptr) {
        TProfile* profile = system->GetUserProfile(1);
        if (profile != nullptr && !templateOptions.Load(profile))
            profile->ClearError();
    }
    templateEngine.AddTimeVariables(0);
    // An update's charts are drawn with libgd, which takes about 20 ms to
    // load with the libraries it needs: unless the chart helper draws them
    // (a small update that the HTML engine runs), the load starts now, on a
    // thread of its own, to end while the class's pages are written. The
    // loader's lock is held for the whole load, and would hold up every
    // library load, symbol look-up and thread start of this thread; the
    // run's libraries and symbols are all in place once the templates' user
    // names are (above), and the threads that the set-up starts (the read of
    // the chart data, the look at the listed pages) are made first.
    if (options != nullptr && options->updateWeb && !chart_helper::Running(options->nodeSize)) {
        threadReserve = std::make_unique<TThreadReserve>(kUpdateThreads);
        GdPreload();
    }
}

THTMLUpdateEngine::~THTMLUpdateEngine()
{
    // The tiles are all drawn: the chart helper ends while the run ends.
    chart_helper::End();
}

// ---- helpers

String THTMLUpdateEngine::GetDisplayString(const char* text)
{
    return THTMLGenerator::EscapeHTML(Text(text));
}

String THTMLUpdateEngine::CreateTemplateName(const String& name) const
{
    if (classRecord.templateParms.empty())
        return name;
    String result(name);
    result << "<" << static_cast<int>(classRecord.templateParms.size()) << ">";
    return result;
}

int THTMLUpdateEngine::Accept(int classOk, int functionOk, int dataOk)
{
    switch (GetState()) {
    case StateClass:
        return classOk ? 1 : Fail(ESP_WRONG_UPDATE_STATE);
    case StateFunction:
        return functionOk ? 1 : Fail(ESP_WRONG_UPDATE_STATE);
    case StateData:
        return dataOk ? 1 : Fail(ESP_WRONG_UPDATE_STATE);
    default:
        return Fail(ESP_WRONG_UPDATE_STATE);
    }
}

TItemContainer* THTMLUpdateEngine::OpenItem()
{
    if (GetState() == StateFunction)
        return currentFunction.get();
    if (GetState() == StateData)
        return currentData.get();
    return &classRecord;
}

int THTMLUpdateEngine::AddEntry(
    TOwnedList<TEntryContainer>& list, const char* text, const char* lineComment, const char* buildTag, int escapeText)
{
    if (text == nullptr && lineComment == nullptr && buildTag == nullptr)
        return 1;
    auto entry = std::make_unique<TEntryContainer>();
    entry->text = escapeText ? GetDisplayString(text) : String(Text(text));
    entry->comment = GetDisplayString(lineComment);
    entry->buildTag = GetDisplayString(buildTag);
    currentEntry = &entry->description;
    list.push_back(std::move(entry));
    return 1;
}

void THTMLUpdateEngine::ResetClass()
{
    classRecord.Reset();
    currentData.reset();
    currentFunction.reset();
    currentEntry = nullptr;
    SetState(StateIdle);
    nextDataNumber = 1;
    nextFunctionNumber = 1;
    membersSkipped = 0;
    readingAgain = 0;
}

int THTMLUpdateEngine::Failed(ESP* status, int warning)
{
    classRecord.Reset();
    currentEntry = nullptr;
    if (status->Status() == ESP_CANCELED) {
        // Shown already, or the user's own cancel.
        failed = 1;
        status->ClearError();
        return Fail(ESP_CANCELED);
    }
    // Without a message dialog nothing can be shown: the failure itself
    // travels to the caller instead of the 1024 of a failure shown already.
    if (system->GetESPDialog() == nullptr) {
        failed = 1;
        return TheFailure(*status);
    }
    if (warning && system->WarningMsg(*status)) {
        status->ClearError();
        return 1;
    }
    if (!warning)
        system->ErrorMsg(*status);
    status->ClearError();
    failed = 1;
    return Fail(ESP_CANCELED);
}

// ---- classes

int THTMLUpdateEngine::BeginClass(int accepted)
{
    if (!accepted)
        return 0;
    SetState(StateClass);
    return 1;
}

int THTMLUpdateEngine::Class(ULONG32 classId, EXISTACTION exist, NOEXISTACTION noExist, const char* name)
{
    if (!statusShown) {
        StatStatus("Generating HTML Web Pages", 0);
        statusShown = 1;
    }
    if (!TAbsUpdateEngine::Class(classId, exist, noExist, name))
        return 0;
    classRecord.classId = classId;
    KeepClassPlace();
    return BeginClass(1);
}

int THTMLUpdateEngine::Class(const char* reference, EXISTACTION exist, NOEXISTACTION noExist)
{
    if (!statusShown) {
        StatStatus("Generating HTML Web Pages", 0);
        statusShown = 1;
    }
    if (!TAbsUpdateEngine::Class(reference, exist, noExist))
        return 0;
    TClassRef ref;
    if (!ref.Parse(Text(reference)))
        return Fail(ESP_CLASS_REF_SYNTAX, Text(reference));
    classRecord.classId = ref.cid;
    KeepClassPlace();
    return BeginClass(1);
}

int THTMLUpdateEngine::EndClass(TClassRecord* stored)
{
    if (!TAbsUpdateEngine::EndClass(stored)) {
        ResetClass();
        failed = 1;
        return 0;
    }
    return WriteClass();
}

void THTMLUpdateEngine::KeepClassPlace()
{
    // The reader has just read the class's first line.
    classPlaceKept = workers != nullptr && workerNumber < 0 && streamReader != nullptr &&
                     streamReader->PlaceAfterLine(classStart, classStartLines);
}

int THTMLUpdateEngine::ReadClassAgain()
{
    // The class starts again after its first line, as the reader left it
    // then: its record is emptied, its id and state stay.
    const ULONG32 classId = classRecord.classId;
    if (!streamReader->GoBackTo(classStart, classStartLines)) {
        ResetClass();
        failed = 1;
        return TheFailure(*streamReader);
    }
    ResetClass();
    classRecord.classId = classId;
    SetState(StateClass);
    readingAgain = 1;
    return 1;
}

void THTMLUpdateEngine::UseWorkers(TWebWorkers* runWorkers, int self)
{
    workers = runWorkers != nullptr && runWorkers->Count() > 0 ? runWorkers : nullptr;
    workerNumber = workers != nullptr ? self : -1;
    if (workers != nullptr)
        pageWriter.placeholders = self >= 0 ? TWebPageWriter::PlaceholdersElsewhere : TWebPageWriter::PlaceholdersLater;
}

int THTMLUpdateEngine::WriteClass()
{
    // A class without a name would have its pages written into "Objects"
    // itself; it is refused before anything is written.
    if (!THTMLGenerator::NamesAFolder(classRecord.name)) {
        ResetClass();
        failed = 1;
        return Fail(ESP_INVALID_INPUT, "a class without a name");
    }
    // A class read again keeps its number.
    const long index = readingAgain ? classIndex - 1 : classIndex++;
    if (workerNumber >= 0)
        return WriteWorkerClass(index);
    if (firstClass) {
        StatStatus("Setting up web...", 2);
        firstClass = 0;
        // The set-up is put in place before any class: a web that cannot
        // be set up fails here, not after every page has been written. The
        // workers need no page of it, only "Objects" to write their class
        // folders into: they go once it is there, while the set-up's pages
        // are put in place.
        const int setUp = pageWriter.SetUpWeb(workers != nullptr);
        if (setUp && workers != nullptr)
            workers->Go();
        if (!setUp || !batch.Commit()) {
            if (workers != nullptr)
                workers->StopAll();
            ResetClass();
            failed = 1;
            return setUp ? Failed(&batch, 0) : Failed(&pageWriter, 0);
        }
        // An update's charts need the relation of every class documented so
        // far ("Charts.dat"): it is read while the pages are written. libgd,
        // which draws the charts, is loading already in an update or a run
        // of the engine; a worker of a replace run starts the load here. An
        // update that the chart helper draws for loads none.
        if (options->updateWeb) {
            TPathname charts(options->webDirectory);
            if (charts.AddFile("Objects"))
                hierarchy.StartChartDataLoad(charts);
        }
        if (!options->updateWeb || !chart_helper::Running(options->nodeSize))
            GdPreload();
        if (workers != nullptr) {
            // The run's pages are put in place after every worker's: a page
            // of a class handed over comes after the worker's pages of its
            // group, as it comes after them in the stream. So the batch
            // holds them until the workers' pages are in place, however
            // many they are (a share of the web).
            batchLimit = batch.SetLimit(0);
        }
    }
    StatStatus("Writing web pages...", 2);
    classRecord.name = CreateTemplateName(classRecord.name);
    // The hierarchy entry is taken before the pages: a user who goes on past
    // a failed page still gets the class into the charts.
    const String name = classRecord.name;
    const int functionGroup = classRecord.classType == CLASSTYPE_FNGROUP;
    TArgv bases;
    TakeBases(bases);
    if (readingAgain) {
        readingAgain = 0;
        return WriteOwnClass(name, bases, functionGroup);
    }
    // The chart helper of a small update draws the class's tiles while its
    // pages are written.
    if (options->updateWeb && !functionGroup)
        chart_helper::Prefetch(options->nodeSize, THTMLGenerator::DisplayName(name).c_str());
    // A class of a group that a worker claimed first is only entered once
    // the worker wrote it; any other is written here (the group is this
    // process's once it claims it), and its pages wait in the run's batch
    // with the rest of the web.
    const int owner = workers != nullptr ? workers->Claim(THTMLGenerator::FileSafeName(name), TWebWorkers::kRunProcess)
                                         : TWebWorkers::kRunProcess;
    if (owner >= 0 && workers->Written(owner, index, THTMLGenerator::FileSafeName(name))) {
        pageWriter.EnterWrittenClass(classRecord);
        if (!functionGroup)
            hierarchy.AddClass(name, &bases);
        ResetClass();
        return 1;
    }
    // The class is this process's to write, but its members were passed
    // over: it is read again from its first line, and written at its end.
    if (membersSkipped)
        return ReadClassAgain();
    return WriteOwnClass(name, bases, functionGroup);
}

int THTMLUpdateEngine::WriteOwnClass(const String& name, TArgv& bases, int functionGroup)
{
    if (!pageWriter.WriteClassPage(classRecord) && !Failed(&pageWriter, 1)) {
        ResetClass();
        failed = 1;
        return 0;
    }
    if (!functionGroup)
        hierarchy.AddClass(name, &bases);
    ResetClass();
    return 1;
}

void THTMLUpdateEngine::TakeBases(TArgv& bases) const
{
    for (const auto& base : classRecord.bases)
        bases.Add(const_cast<char*>(base->name.C_Str()), 1);
}

int THTMLUpdateEngine::WorkerDrawsCharts() const
{
    return workerNumber >= 0 && !options->updateWeb;
}

int THTMLUpdateEngine::SkipsMember()
{
    if (workers == nullptr || classRecord.name.IsNull())
        return 0;
    // The folder's group is claimed at the class's first member, so that
    // only the process that writes the class parses its members, and the
    // run's process, which reads every class, takes its share as soon as
    // the workers do. A folder claimed by another process stays that
    // process's: the class is not this worker's unless its name changes
    // before its end.
    const int self = workerNumber >= 0 ? workerNumber : TWebWorkers::kRunProcess;
    const String folder = THTMLGenerator::FileSafeName(CreateTemplateName(classRecord.name));
    const int owner = workers->Claim(folder, self);
    if (owner == self)
        return 0;
    // The run's process passes over the members of a class that a worker
    // still writing claimed, when it can come back to the class's start:
    // the lists and the charts need only the class's own facts. A group
    // handed over to it is its own.
    if (workerNumber < 0 && (readingAgain || !classPlaceKept || !workers->Writes(owner) ||
                                workers->OwnerOf(folder) == TWebWorkers::kRunProcess))
        return 0;
    membersSkipped = 1;
    return 1;
}

int THTMLUpdateEngine::WriteWorkerClass(long index)
{
    // A worker writes into the web that the run's process set up; it waits
    // until the set-up is in place.
    if (firstClass) {
        firstClass = 0;
        if (!pageWriter.LocateWeb() || !workers->WaitForGo()) {
            ResetClass();
            failed = 1;
            return Fail(ESP_CANCELED);
        }
        // In a replace run the worker's pages wait for its end, however many
        // they are: one commit puts them in place with the fewest calls.
        // (An update's batch holds the texts it compares in memory until its
        // commit, so there the bound stays.)
        if (!options->updateWeb) {
            batch.SetLimit(0);
            pageWriter.ReuseOldWeb();
        }
    }
    classRecord.name = CreateTemplateName(classRecord.name);
    // Every class of the stream is in the worker's relation, as in the run's
    // (there a class the user stops at is not, but then no chart is kept).
    if (WorkerDrawsCharts() && classRecord.classType != CLASSTYPE_FNGROUP) {
        TArgv bases;
        TakeBases(bases);
        hierarchy.AddClass(classRecord.name, &bases);
    }
    const String folder = THTMLGenerator::FileSafeName(classRecord.name);
    if (workers->Claim(folder, workerNumber) != workerNumber) {
        ResetClass();
        return 1;
    }
    if (workers->StopAsked()) {
        ResetClass();
        failed = 1;
        return Fail(ESP_CANCELED);
    }
    // Whatever would need the user (a second class of one name, say) is the
    // run's process's: it writes this class again, and shows it, with every
    // later class of the folder's group, while the worker goes on with the
    // rest of its share. So is a class whose members were passed over: its
    // name changed after them (a template parameter of the class after its
    // members), and the folder it took is the worker's. The run's process
    // puts its pages in place after the worker's, so that its pages of the
    // group come after them, as they come after them in the stream.
    const int handedBefore = workers->OwnerOf(folder) == TWebWorkers::kRunProcess;
    if (handedBefore || membersSkipped || !pageWriter.WriteClassPage(classRecord)) {
        ResetClass();
        pageWriter.ClearError();
        workers->HandOver(folder, index);
        return 1;
    }
    workers->Wrote(index);
    ResetClass();
    return 1;
}

int THTMLUpdateEngine::PutWorkInPlace()
{
    return batch.Commit() ? 1 : TheFailure(batch);
}

std::unique_ptr<TOutputBatch> THTMLUpdateEngine::DrawWorkerCharts()
{
    if (!WorkerDrawsCharts() || !shareWritten)
        return nullptr;
    TPathname charts(options->webDirectory);
    if (!charts.AddFile("Objects"))
        return nullptr;
    auto chartBatch = std::make_unique<TOutputBatch>(TAtomicBatch::kStandAlone);
    chartBatch->SkipSync();  // as the pages' (see the constructor)
    const TWebWorkers* runWorkers = workers;
    const int self = workerNumber;
    hierarchy.drawsChartOf = [runWorkers, self](const String& name) {
        return runWorkers->OwnerOf(THTMLGenerator::FileSafeName(name)) == self ? 1 : 0;
    };
    // The processors are busy with the other workers already.
    hierarchy.tileHelpers = 0;
    const int drawn = hierarchy.GenerateClassCharts(charts);
    hierarchy.drawsChartOf = [runWorkers, self](const String& name) {
        return runWorkers->OwnerOf(THTMLGenerator::FileSafeName(name)) == self ? 1 : 0;
    };
    if (!drawn) {
        hierarchy.ClearError();
        chartBatch->Drop();
        return nullptr;
    }
    return chartBatch;
}

int THTMLUpdateEngine::AwaitWorkerCharts(ESP& failure)
{
    TWebWorkers* runWorkers = workers;
    workers = nullptr;
    if (!runWorkers->Finish(failure))
        return 0;
    // The run's own classes were drawn before, in a replace run.
    const int ownDrawn = !options->updateWeb;
    hierarchy.drawsChartOf = [runWorkers, ownDrawn](const String& name) {
        const int owner = runWorkers->OwnerOf(THTMLGenerator::FileSafeName(name));
        if (owner < 0)
            return ownDrawn ? 0 : 1;
        return runWorkers->Charted(owner) ? 0 : 1;
    };
    if (ownDrawn)
        hierarchy.tileHelpers = tileHelpersAfter;
    return 1;
}

int THTMLUpdateEngine::EndOfUpdate()
{
    TAbsUpdateEngine::EndOfUpdate();
    if (workerNumber >= 0) {
        // A worker writes no lists: its files are put in place by its run.
        shareWritten = GetState() == StateIdle && !failed && !firstClass && !Error();
        classRecord.Reset();
        return 1;
    }
    // Every worker has put its pages in place before the lists link them;
    // the workers still writing after a cancel or a failure stop, and drop
    // the charts they drew.
    if (workers != nullptr) {
        if (GetState() != StateIdle || failed || firstClass || StatIsCanceled())
            workers->StopAll();
        ESP failure;
        const int pagesInPlace = workers->AwaitPages(failure);
        batch.SetLimit(batchLimit);
        if (!pagesInPlace) {
            ESP later;
            workers->StopAll();
            workers->Finish(later);
            workers = nullptr;
            if (!failed)
                return Failed(&failure, 0);
        }
        // The placeholders of the classes entered, also after the user
        // stopped the run at a class (as they were written before it); only
        // then nothing more is asked.
        for (const String& base : pageWriter.TakeLaterPlaceholders()) {
            if (pageWriter.WriteMissingClassPage(base))
                continue;
            if (failed)
                pageWriter.ClearError();
            else if (!Failed(&pageWriter, 1))
                return 0;
        }
    }
    // Without a class no web was set up, so there is nothing to list.
    if (GetState() == StateIdle && !failed && !firstClass && !StatIsCanceled()) {
        if (!pageWriter.WriteClassList())
            return Failed(&pageWriter, 0);
        const TPathname webDir(options->webDirectory);
        if (!StatIsCanceled()) {
            TPathname charts(webDir);
            TPathname images(webDir);
            charts.AddFile("Objects");
            images.AddFile("Images");
            hierarchy.webClasses = &pageWriter.classTypes;
            // In a replace run the workers put the charts they drew in place
            // while the run's process draws what the whole web shares; an
            // update's charts are all drawn here.
            ESP workerFailure;
            std::function<int()> workerCharts;
            if (workers != nullptr) {
                workers->KeepCharts();
                if (!options->updateWeb) {
                    // The charts of the classes that no worker claimed are
                    // drawn while the workers still draw theirs, on this
                    // thread alone (the processors are busy); those of a
                    // worker that put none in place, after it ended.
                    const TWebWorkers* runWorkers = workers;
                    hierarchy.drawsChartOf = [runWorkers](const String& name) {
                        return runWorkers->OwnerOf(THTMLGenerator::FileSafeName(name)) < 0 ? 1 : 0;
                    };
                    tileHelpersAfter = hierarchy.tileHelpers;
                    hierarchy.tileHelpers = 0;
                    workerCharts = [this, &workerFailure] { return AwaitWorkerCharts(workerFailure); };
                } else if (!AwaitWorkerCharts(workerFailure))
                    return Failed(&workerFailure, 0);
            }
            const int drawn = hierarchy.GenerateHierarchicalTrees(charts, images, workerCharts);
            chart_helper::End();
            if (!drawn)
                return Failed(workerFailure.Error() ? &workerFailure : &hierarchy, 0);
        }
        if (!batch.Commit())
            return Failed(&batch, 0);
        failed = 1;
        if (toolbox != nullptr && options->invokeBrowser && !StatIsCanceled()) {
            TPathname start(webDir);
            start.AddFile(options->startPage);
            toolbox->GotoURL(start.Path(), -1);
        }
    }
    // A cancel leaves out the lists and the charts; the pages written before
    // it are put in place as the stream ends.
    if (!failed && !batch.Commit())
        return Failed(&batch, 0);
    classRecord.Reset();
    return 1;
}

// ---- items

int THTMLUpdateEngine::Data(ULONG32 itemId, int global, EXISTACTION exist, NOEXISTACTION noExist)
{
    if (!TAbsUpdateEngine::Data(itemId, global, exist, noExist))
        return 0;
    currentData = std::make_unique<TDataContainer>();
    currentData->itemId = itemId;
    currentData->global = global;
    currentData->classId = classRecord.classId;
    SetState(StateData);
    return 1;
}

int THTMLUpdateEngine::Function(ULONG32 itemId, EXISTACTION exist, NOEXISTACTION noExist)
{
    if (!TAbsUpdateEngine::Function(itemId, exist, noExist))
        return 0;
    currentFunction = std::make_unique<TFunctionContainer>();
    currentFunction->itemId = itemId;
    currentFunction->classId = classRecord.classId;
    SetState(StateFunction);
    return 1;
}

int THTMLUpdateEngine::EndData(TDataRecord* stored)
{
    if (!TAbsUpdateEngine::EndData(stored) || currentData == nullptr) {
        if (!Error())
            Fail(ESP_WRONG_UPDATE_STATE);
        currentData.reset();
        if (GetState() != StateIdle)
            SetState(StateClass);
        return 0;
    }
    currentData->anchor = currentData->name;
    currentData->anchor << IdText(currentData->itemId, nextDataNumber);
    classRecord.PlaceData(std::move(currentData));
    currentEntry = nullptr;
    SetState(StateClass);
    return 1;
}

int THTMLUpdateEngine::EndFunction(TMemberRecord* stored)
{
    if (!TAbsUpdateEngine::EndFunction(stored) || currentFunction == nullptr) {
        if (!Error())
            Fail(ESP_WRONG_UPDATE_STATE);
        currentFunction.reset();
        if (GetState() != StateIdle)
            SetState(StateClass);
        return 0;
    }
    currentFunction->anchor = currentFunction->name;
    currentFunction->anchor << IdText(currentFunction->itemId, nextFunctionNumber);
    classRecord.PlaceFunction(std::move(currentFunction));
    currentEntry = nullptr;
    SetState(StateClass);
    return 1;
}

int THTMLUpdateEngine::Name(const char* text)
{
    if (!TAbsUpdateEngine::Name(text))
        return 0;
    const char* name = Text(text);
    if (GetState() == StateClass) {
        classRecord.name = name;
    } else if (GetState() == StateFunction) {
        TClassRecord own;
        own.QualifiedName(classRecord.name);
        if (name[0] == '~') {
            currentFunction->kind = TFunctionContainer::Destructor;
            currentFunction->name = "~";
            currentFunction->name << own.ClassName();
        } else if (name[0] == '*') {
            currentFunction->kind = TFunctionContainer::Constructor;
            currentFunction->name = own.ClassName();
        } else {
            currentFunction->kind = TFunctionContainer::Ordinary;
            currentFunction->name = name;
        }
    } else {
        String type, declared, rest;
        SplitDataDecl(name, type, declared, rest);
        currentData->type = GetDisplayString(type);
        currentData->name = declared;
        currentData->rest = GetDisplayString(rest);
    }
    return 1;
}

// ---- facts of the class, the function or the data item

int THTMLUpdateEngine::Access(ACCESS access)
{
    if (!TAbsUpdateEngine::Access(access) || !Accept(0, 1, 1))
        return 0;
    OpenItem()->access = access;
    return 1;
}

int THTMLUpdateEngine::BuildTag(const char* tag)
{
    if (!TAbsUpdateEngine::BuildTag(tag))
        return 0;
    OpenItem()->buildTag = GetDisplayString(tag);
    return 1;
}

int THTMLUpdateEngine::Description(TTextBlock& text)
{
    if (!TAbsUpdateEngine::Description(text))
        return 0;
    OpenItem()->description = text;
    return 1;
}

int THTMLUpdateEngine::ExternC(int on)
{
    if (!TAbsUpdateEngine::ExternC(on) || !Accept(0, 1, 1))
        return 0;
    OpenItem()->externC = on;
    return 1;
}

int THTMLUpdateEngine::SampleCode(TTextBlock& text)
{
    if (!TAbsUpdateEngine::SampleCode(text) || !Accept(1, 1, 0))
        return 0;
    if (GetState() == StateFunction)
        currentFunction->sampleCode = text;
    else
        classRecord.sampleCode = text;
    return 1;
}

int THTMLUpdateEngine::InitializerParm(const char* text, const char* lineComment, const char* buildTag)
{
    if (!TAbsUpdateEngine::InitializerParm(text, lineComment, buildTag) || !Accept(1, 1, 1))
        return 0;
    if (GetState() == StateData)
        return AddEntry(currentData->entries, text, lineComment, buildTag);
    if (GetState() == StateFunction) {
        if (currentFunction->initializerOverrides.empty())
            return 1;
        return AddEntry(currentFunction->initializerOverrides.back()->parms, text, lineComment, buildTag);
    }
    // Parameters of a base's constructor; before any base there is none.
    if (classRecord.bases.empty())
        return 1;
    return AddEntry(classRecord.bases.back()->initializerParms, text, lineComment, buildTag);
}

int THTMLUpdateEngine::ItemDescription(TTextBlock& text)
{
    if (!TAbsUpdateEngine::ItemDescription(text))
        return 0;
    // A description with no entry waiting for it is dropped; the stream goes
    // on.
    if (currentEntry != nullptr) {
        *currentEntry = text;
        currentEntry = nullptr;
    }
    return 1;
}

int THTMLUpdateEngine::MFC(MFC_OPTION_TYPE option, ULONG32 value)
{
    if (!TAbsUpdateEngine::MFC(option, value))
        return 0;
    if (GetState() != StateClass)
        return 1;
    classRecord.mfcGiven = 1;
    switch (option) {
    case MfcMessageMap:
        classRecord.mfcMessageMap = static_cast<int>(value);
        break;
    case MfcStdAfx:
        classRecord.mfcStdAfx = static_cast<int>(value);
        break;
    case MfcKind:
        classRecord.mfcKind = static_cast<int>(value);
        break;
    default:
        break;
    }
    return 1;
}

// ---- facts of the class

int THTMLUpdateEngine::BaseClass(
    int isVirtual, const char* name, ACCESS access, const char* lineComment, const char* buildTag)
{
    if (!TAbsUpdateEngine::BaseClass(isVirtual, name, access, lineComment, buildTag))
        return 0;
    if (name == nullptr && lineComment == nullptr && buildTag == nullptr)
        return 1;
    auto base = std::make_unique<TBaseClassContainer>();
    base->isVirtual = isVirtual;
    base->name = Text(name);
    base->access = access;
    base->comment = GetDisplayString(lineComment);
    base->buildTag = GetDisplayString(buildTag);
    currentEntry = &base->entry.description;
    classRecord.bases.push_back(std::move(base));
    return 1;
}

int THTMLUpdateEngine::ClassType(CLASSTYPE type)
{
    if (!TAbsUpdateEngine::ClassType(type))
        return 0;
    classRecord.classType = type;
    return 1;
}

int THTMLUpdateEngine::CreateTime(LONG32 time)
{
    if (!TAbsUpdateEngine::CreateTime(time))
        return 0;
    classRecord.createTime = time;
    return 1;
}

int THTMLUpdateEngine::ModifyTime(LONG32 time)
{
    if (!TAbsUpdateEngine::ModifyTime(time))
        return 0;
    classRecord.modifyTime = time;
    return 1;
}

int THTMLUpdateEngine::Creator(const char* user)
{
    if (!TAbsUpdateEngine::Creator(user))
        return 0;
    classRecord.creator = GetDisplayString(user);
    return 1;
}

int THTMLUpdateEngine::Keywords(const char* text)
{
    if (!TAbsUpdateEngine::Keywords(text))
        return 0;
    classRecord.keywords = GetDisplayString(text);
    return 1;
}

int THTMLUpdateEngine::Modifier(const char* text)
{
    if (!TAbsUpdateEngine::Modifier(text))
        return 0;
    classRecord.modifier = GetDisplayString(text);
    return 1;
}

int THTMLUpdateEngine::Owner(const char* user)
{
    if (!TAbsUpdateEngine::Owner(user))
        return 0;
    classRecord.owner = GetDisplayString(user);
    return 1;
}

int THTMLUpdateEngine::HeaderFile(const char* name)
{
    if (!TAbsUpdateEngine::HeaderFile(name))
        return 0;
    classRecord.headerFile = Text(name);
    return 1;
}

int THTMLUpdateEngine::SourceFile(const char* name)
{
    if (!TAbsUpdateEngine::SourceFile(name))
        return 0;
    classRecord.sourceFile = Text(name);
    return 1;
}

int THTMLUpdateEngine::History(TTextBlock& text)
{
    if (!TAbsUpdateEngine::History(text))
        return 0;
    classRecord.history = text;
    return 1;
}

int THTMLUpdateEngine::CustomH0(TTextBlock& text)
{
    if (!TAbsUpdateEngine::CustomH0(text))
        return 0;
    classRecord.customH0 = text;
    return 1;
}

int THTMLUpdateEngine::CustomH1(TTextBlock& text)
{
    if (!TAbsUpdateEngine::CustomH1(text))
        return 0;
    classRecord.customH1 = text;
    return 1;
}

int THTMLUpdateEngine::CustomH2(TTextBlock& text)
{
    if (!TAbsUpdateEngine::CustomH2(text))
        return 0;
    classRecord.customH2 = text;
    return 1;
}

int THTMLUpdateEngine::CustomH3(TTextBlock& text)
{
    if (!TAbsUpdateEngine::CustomH3(text))
        return 0;
    classRecord.customH3 = text;
    return 1;
}

int THTMLUpdateEngine::CustomPrivate(TTextBlock& text)
{
    if (!TAbsUpdateEngine::CustomPrivate(text))
        return 0;
    classRecord.customPrivate = text;
    return 1;
}

int THTMLUpdateEngine::CustomProtected(TTextBlock& text)
{
    if (!TAbsUpdateEngine::CustomProtected(text))
        return 0;
    classRecord.customProtected = text;
    return 1;
}

int THTMLUpdateEngine::CustomPublic(TTextBlock& text)
{
    if (!TAbsUpdateEngine::CustomPublic(text))
        return 0;
    classRecord.customPublic = text;
    return 1;
}

int THTMLUpdateEngine::CustomS0(TTextBlock& text)
{
    if (!TAbsUpdateEngine::CustomS0(text))
        return 0;
    classRecord.customS0 = text;
    return 1;
}

int THTMLUpdateEngine::CustomS1(TTextBlock& text)
{
    if (!TAbsUpdateEngine::CustomS1(text))
        return 0;
    classRecord.customS1 = text;
    return 1;
}

int THTMLUpdateEngine::Friend(const char* name, const char* lineComment, const char* buildTag)
{
    if (!TAbsUpdateEngine::Friend(name, lineComment, buildTag))
        return 0;
    return AddEntry(classRecord.friends, name, lineComment, buildTag);
}

int THTMLUpdateEngine::Include(
    const char* name, int system, int noDelimiters, CONDSTYLE style, const char* lineComment, const char* buildTag)
{
    if (!TAbsUpdateEngine::Include(name, system, noDelimiters, style, lineComment, buildTag))
        return 0;
    return AddEntry(classRecord.headerIncludes, name, lineComment, buildTag, 0);
}

int THTMLUpdateEngine::SourceInclude(
    const char* name, int system, int noDelimiters, CONDSTYLE style, const char* lineComment, const char* buildTag)
{
    if (!TAbsUpdateEngine::SourceInclude(name, system, noDelimiters, style, lineComment, buildTag))
        return 0;
    return AddEntry(classRecord.sourceIncludes, name, lineComment, buildTag, 0);
}

int THTMLUpdateEngine::OWL(int usesTable, int args)
{
    if (!TAbsUpdateEngine::OWL(usesTable, args))
        return 0;
    classRecord.owlGiven = 1;
    classRecord.owlUsesTable = usesTable;
    classRecord.owlArgStyle = args;
    return 1;
}

int THTMLUpdateEngine::Stage(STAGE stage)
{
    if (!TAbsUpdateEngine::Stage(stage))
        return 0;
    classRecord.stage = stage;
    return 1;
}

int THTMLUpdateEngine::TemplateParm(const char* text, const char* lineComment, const char* buildTag)
{
    if (!TAbsUpdateEngine::TemplateParm(text, lineComment, buildTag))
        return 0;
    return AddEntry(classRecord.templateParms, text, lineComment, buildTag);
}

// ---- facts of the function

int THTMLUpdateEngine::CallType(const char* text)
{
    if (!TAbsUpdateEngine::CallType(text))
        return 0;
    currentFunction->callType = GetDisplayString(text);
    return 1;
}

int THTMLUpdateEngine::Code(TTextBlock& text)
{
    if (!TAbsUpdateEngine::Code(text) || !Accept(0, 1, 0))
        return 0;
    currentFunction->code = text;
    return 1;
}

int THTMLUpdateEngine::Const(int on)
{
    if (!TAbsUpdateEngine::Const(on))
        return 0;
    currentFunction->isConst = on;
    return 1;
}

int THTMLUpdateEngine::Declare(int on)
{
    if (!TAbsUpdateEngine::Declare(on))
        return 0;
    currentFunction->declare = on;
    return 1;
}

int THTMLUpdateEngine::Define(int on)
{
    if (!TAbsUpdateEngine::Define(on))
        return 0;
    currentFunction->define = on;
    return 1;
}

int THTMLUpdateEngine::Exception(const char* name, const char* lineComment, const char* buildTag)
{
    if (!TAbsUpdateEngine::Exception(name, lineComment, buildTag))
        return 0;
    return AddEntry(currentFunction->exceptions, name, lineComment, buildTag);
}

int THTMLUpdateEngine::FnType(FNTYPE type)
{
    if (!TAbsUpdateEngine::FnType(type))
        return 0;
    currentFunction->fnType = type;
    return 1;
}

int THTMLUpdateEngine::Global(int on)
{
    if (!TAbsUpdateEngine::Global(on))
        return 0;
    currentFunction->global = on;
    return 1;
}

int THTMLUpdateEngine::InitializerOverride(const char* name, const char* lineComment, const char* buildTag)
{
    if (!TAbsUpdateEngine::InitializerOverride(name, lineComment, buildTag))
        return 0;
    if (name == nullptr && lineComment == nullptr && buildTag == nullptr)
        return 1;
    auto init = std::make_unique<TInitializerContainer>();
    init->text = GetDisplayString(name);
    init->comment = GetDisplayString(lineComment);
    init->buildTag = GetDisplayString(buildTag);
    currentEntry = &init->description;
    currentFunction->initializerOverrides.push_back(std::move(init));
    return 1;
}

int THTMLUpdateEngine::Inline(int on)
{
    if (!TAbsUpdateEngine::Inline(on))
        return 0;
    currentFunction->isInline = on;
    return 1;
}

int THTMLUpdateEngine::Message(const char* name, const char* lineComment, const char* buildTag)
{
    if (!TAbsUpdateEngine::Message(name, lineComment, buildTag))
        return 0;
    return AddEntry(currentFunction->messages, name, lineComment, buildTag);
}

int THTMLUpdateEngine::Parm(const char* text, const char* lineComment, const char* buildTag)
{
    if (!TAbsUpdateEngine::Parm(text, lineComment, buildTag))
        return 0;
    // The model marks the declared name with '$'; the pages show the
    // declaration as the RTF documents and the generated code do, without
    // the marker.
    String declaration(Text(text));
    const int marker = GetSDDSMarkerIndex(declaration.c_str());
    if (marker >= 0)
        declaration.Delete(marker, 1);
    return AddEntry(currentFunction->parms, text != nullptr ? declaration.c_str() : nullptr, lineComment, buildTag);
}

int THTMLUpdateEngine::ReturnType(const char* text)
{
    if (!TAbsUpdateEngine::ReturnType(text))
        return 0;
    currentFunction->returnType = GetDisplayString(text);
    return 1;
}

// ---- facts of the data item

int THTMLUpdateEngine::Comment(const char* text)
{
    if (!TAbsUpdateEngine::Comment(text))
        return 0;
    currentData->comment = GetDisplayString(text);
    return 1;
}

int THTMLUpdateEngine::Static(int on)
{
    if (!TAbsUpdateEngine::Static(on))
        return 0;
    currentData->isStatic = on;
    return 1;
}

int THTMLUpdateEngine::StaticInitializer(TTextBlock& text)
{
    if (!TAbsUpdateEngine::StaticInitializer(text))
        return 0;
    currentData->staticInitializer = text;
    return 1;
}
