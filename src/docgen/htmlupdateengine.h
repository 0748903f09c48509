// The web update engine: a receiver of the update protocol that turns a DX
// stream into the HTML class web.
//
// The DX reader (`TImportEngine`) calls one protocol operation per
// directive. Instead of writing a repository, the engine collects each class
// into its `TClassContainer` and, when the class ends, has the page writer
// write the class's pages and enters the class in the class hierarchy. Only
// one class is held at a time. When the stream ends it has the class-list
// pages and the hierarchy charts written and, when the options ask for it,
// has the toolbox open the start page in the browser.
//
// Order of the writers: the web set-up once, at the end of the first class;
// per class its pages, then its entry in the hierarchy (never for a function
// group); at the end of the stream the class lists, the charts, the browser.
// Every file goes through the engine's batch (`TOutputBatch`): complete under
// its temporary name first, then put in place with the others (nothing is
// flushed to the disk: the web is derived, and written anew when lost). The set-up is put in place before the first class's pages
// are written (a web that cannot be set up fails at once); every class's
// pages, the lists and the charts wait until the stream ends, before the
// browser opens the web (after a cancel, when the stream ends; after a
// failure shown to the user, when the engine ends). The batch's own file bound (`TAtomicBatch`) commits early in a web
// larger than it (in a run with workers, only once their pages are in place:
// the run's own pages, a share of the web, wait for them). To the writers a pending file is there already
// (`TPathname::Exists`). A file that cannot be put in place is a failure
// shown as the set-up's or the lists' writer's failures are.
//
// Texts that the records hold escaped ("&", "<", ">" as entities, "&"
// first) are escaped here once; names and file names are kept as the stream
// gives them. A parameter loses the model's name marker '$' ("int $x" is
// shown "int x"), as in the RTF documents. Each operation answers non-zero on success and 0 with the
// reason in the engine's status: 1100 "Wrong state for update request" for a
// call out of place (nothing is stored), 1029 for a class reference that does
// not parse. An item description with no list entry waiting for it is
// dropped without a status, so the reader goes on with the stream.
//
// A failure of the page writer or of the hierarchy is shown to the user
// once, as an error (or, for a class's pages, as a warning with the choice to
// go on); afterwards it travels as 1024 "Operation canceled by user", which
// nobody reports again, and the web is left without its lists and charts.
// Without a message dialog nothing can be shown, so the failure keeps its
// own status and reaches the caller as a failure of the import. A class
// without a name is refused with 1028 before anything is written. A
// cancel through the progress dialog before the end of the stream leaves out
// the lists, the charts and the browser; a cancel while the lists are written
// leaves out the charts and the browser. A second `EndOfUpdate` writes
// nothing. One engine serves one stream, on one thread.
#pragma once

#include <memory>

#include "codegen/newengine.h"
#include "codegen/newoptions.h"
#include "docgen/classhierarchy.h"
#include "docgen/webrecords.h"
#include "docgen/webwriter.h"
#include "kernel/outputfile.h"
#include "kernel/statusdlg.h"
#include "model/updateprotocol.h"
#include "platform/workshare.h"

class TImportEngine;
class THTMLOptions;
class TSystem;
class TWebToolbox;
class TWebWorkers;

class THTMLUpdateEngine : public TAbsUpdateEngine, public TStatusDialogUser {
public:
    // Nothing is owned but, with `ownsDialog`, the dialog. `toolbox` (may be
    // null: no browser) opens the finished web. The template options come
    // from the project profile, else the user profile.
    THTMLUpdateEngine(
        TWebToolbox* toolbox, TSystem* system, THTMLOptions* options, TStatusDialog* dialog, int ownsDialog);
    ~THTMLUpdateEngine() override;

    int Access(ACCESS access) override;
    int BaseClass(
        int isVirtual, const char* name, ACCESS access, const char* lineComment, const char* buildTag) override;
    int BuildTag(const char* tag) override;
    int CallType(const char* text) override;
    int Class(ULONG32 classId, EXISTACTION exist, NOEXISTACTION noExist, const char* name) override;
    int Class(const char* reference, EXISTACTION exist, NOEXISTACTION noExist) override;
    int ClassType(CLASSTYPE type) override;
    int Code(TTextBlock& text) override;
    int Comment(const char* text) override;
    int Const(int on) override;
    int CreateTime(LONG32 time) override;
    int Creator(const char* user) override;
    int CustomH0(TTextBlock& text) override;
    int CustomH1(TTextBlock& text) override;
    int CustomH2(TTextBlock& text) override;
    int CustomH3(TTextBlock& text) override;
    int CustomPrivate(TTextBlock& text) override;
    int CustomProtected(TTextBlock& text) override;
    int CustomPublic(TTextBlock& text) override;
    int CustomS0(TTextBlock& text) override;
    int CustomS1(TTextBlock& text) override;
    int Data(ULONG32 itemId, int global, EXISTACTION exist, NOEXISTACTION noExist) override;
    int Declare(int on) override;
    int Define(int on) override;
    int Description(TTextBlock& text) override;
    int EndClass(TClassRecord* stored) override;
    int EndData(TDataRecord* stored) override;
    int EndFunction(TMemberRecord* stored) override;
    int EndOfUpdate() override;
    int Exception(const char* name, const char* lineComment, const char* buildTag) override;
    int ExternC(int on) override;
    int FnType(FNTYPE type) override;
    int Friend(const char* name, const char* lineComment, const char* buildTag) override;
    int Function(ULONG32 itemId, EXISTACTION exist, NOEXISTACTION noExist) override;
    int Global(int on) override;
    int HeaderFile(const char* name) override;
    int History(TTextBlock& text) override;
    int Include(const char* name, int system, int noDelimiters, CONDSTYLE style, const char* lineComment,
        const char* buildTag) override;
    int InitializerOverride(const char* name, const char* lineComment, const char* buildTag) override;
    int InitializerParm(const char* text, const char* lineComment, const char* buildTag) override;
    int Inline(int on) override;
    int ItemDescription(TTextBlock& text) override;
    int Keywords(const char* text) override;
    int Message(const char* name, const char* lineComment, const char* buildTag) override;
    int MFC(MFC_OPTION_TYPE option, ULONG32 value) override;
    int Modifier(const char* text) override;
    int ModifyTime(LONG32 time) override;
    int Name(const char* text) override;
    int OWL(int usesTable, int args) override;
    int Owner(const char* user) override;
    int Parm(const char* text, const char* lineComment, const char* buildTag) override;
    int ReturnType(const char* text) override;
    int SampleCode(TTextBlock& text) override;
    int SourceFile(const char* name) override;
    int SourceInclude(const char* name, int system, int noDelimiters, CONDSTYLE style, const char* lineComment,
        const char* buildTag) override;
    int Stage(STAGE stage) override;
    int Static(int on) override;
    int StaticInitializer(TTextBlock& text) override;
    int TemplateParm(const char* text, const char* lineComment, const char* buildTag) override;
    // With workers, a class's folder group is claimed at its first member;
    // a worker passes over the members of a class whose folder another
    // process has claimed: it writes no page of that class. So does the
    // run's process for a class that a worker claimed (see `ReadsFrom`).
    int SkipsMember() override;

    // A large run: the class pages are written by `workers` (not owned). In
    // the run's process `self` is -1: the engine sets the web up, lets the
    // workers go, enters the classes they wrote and writes the rest, and
    // waits for every worker before the lists. In worker `self` the engine
    // writes the pages of the worker's share only, once the set-up is in
    // place; `PutWorkInPlace` then puts its files in place, and in a replace
    // run `DrawWorkerCharts` draws the charts of the share.
    void UseWorkers(TWebWorkers* workers, int self);
    // The run's process reads the stream through `importer` (not owned): it
    // then passes over the members of a class that a worker claimed, and
    // reads the class again from its first line when it is to write the
    // class itself after all (the worker handed it over or ended).
    void ReadsFrom(TImportEngine* importer) { streamReader = importer; }
    int PutWorkInPlace();
    // In a worker of a replace run that wrote its whole share: draws the
    // chart pages and tiles of the share's classes into a batch of their
    // own, which is handed back uncommitted. Null when it draws none (the
    // run's process then draws them); what was drawn before a failure is
    // dropped.
    std::unique_ptr<TOutputBatch> DrawWorkerCharts();

    // What the engine holds, for its callers' checks.
    const TClassContainer& ClassRecord() const { return classRecord; }
    const TDataContainer* CurrentData() const { return currentData.get(); }
    const TFunctionContainer* CurrentFunction() const { return currentFunction.get(); }
    TClassHierarchy& Hierarchy() { return hierarchy; }
    TWebPageWriter& PageWriter() { return pageWriter; }

private:
    // "&", "<" and ">" as entities, "&" first; null is empty.
    static String GetDisplayString(const char* text);
    TSystem* GetSytem() const { return system; }
    // The name with the number of template parameters in angle brackets when
    // the class has any.
    String CreateTemplateName(const String& name) const;
    // Reports a failure of the page writer or the hierarchy (see the file
    // comment); 1 when the user chose to go on.
    int Failed(ESP* status, int warning);

    // The common start of both `Class` forms; the state check of the slot
    // is `accepted`.
    int BeginClass(int accepted);
    // The item ends of `EndData` and `EndFunction`.
    int EndItem(TItemContainer* item, int& nextNumber);
    // The first class's web set-up, then the class's pages and its entry in
    // the hierarchy.
    int WriteClass();
    // A worker's class: its pages when it is the worker's share.
    int WriteWorkerClass(long index);
    // The names of the record's bases, as the hierarchy takes them.
    void TakeBases(TArgv& bases) const;
    // A worker draws the charts of its share: in a replace run, where the
    // relation is the stream's alone.
    int WorkerDrawsCharts() const;
    // In the run's process, once the workers were told to keep their charts:
    // waits for them, and leaves the classes of the charts they put in place
    // out of its own. 0 with the failure when a worker failed.
    int AwaitWorkerCharts(ESP& failure);
    // Empties the class record, returns to idle and restarts the numbering.
    void ResetClass();
    // A new entry of `list` with the three texts escaped (the text kept as
    // given with `escapeText` 0); it becomes the entry an item description
    // goes to. A row call with three null texts only starts its list.
    int AddEntry(TOwnedList<TEntryContainer>& list, const char* text, const char* lineComment, const char* buildTag,
        int escapeText = 1);
    // The state is one of the accepted ones; else 1100.
    int Accept(int classOk, int functionOk, int dataOk);
    // The open function or data item, null in a class.
    TItemContainer* OpenItem();

    // First of the members: it is the thread's batch before any writer
    // starts and commits after every writer has closed its files.
    TOutputBatch batch;
    // The batch's own bound of files, set aside while the workers write.
    std::size_t batchLimit = TAtomicBatch::kDefaultLimit;
    // The chart's tile helpers, set aside while the workers draw.
    unsigned tileHelpersAfter = 0;
    int failed = 0;
    int statusShown = 0;
    int firstClass = 1;
    TSystem* system;
    THTMLOptions* options;
    TWebToolbox* toolbox;
    TNewOptions templateOptions;
    TNewEngine templateEngine;
    TClassContainer classRecord;
    TClassHierarchy hierarchy;
    std::unique_ptr<TDataContainer> currentData;
    std::unique_ptr<TFunctionContainer> currentFunction;
    TWebPageWriter pageWriter;
    // An update's threads, made before libgd starts loading (see the
    // constructor).
    std::unique_ptr<TThreadReserve> threadReserve;
    // The description of the list entry that the next item description
    // belongs to (an entry, a base class or an initializer override), else
    // null.
    TTextBlock* currentEntry = nullptr;
    int nextDataNumber = 1;
    int nextFunctionNumber = 1;
    // The workers of a large run, null without; this process's worker
    // number, -1 in the run's own process; the number of the next class of
    // the stream, from 0.
    TWebWorkers* workers = nullptr;
    int workerNumber = -1;
    long classIndex = 0;
    // A worker read the stream to its end having written its whole share.
    int shareWritten = 0;
    // A worker, or the run's process, passed over members of the current
    // class.
    int membersSkipped = 0;
    // In the run's process: the stream's reader, the place after the current
    // class's first line (`classPlaceKept` when it could be told), and the
    // class read a second time, its members too. A class is read again only
    // in the run's process, only when it passed over its members and the
    // class is its own to write after all; the second read goes through the
    // same reader and parser, so that the lines, messages and failures are
    // those of a read without the pass.
    TImportEngine* streamReader = nullptr;
    long long classStart = 0;
    ULONG32 classStartLines = 0;
    int classPlaceKept = 0;
    int readingAgain = 0;
    // The class's own part of `WriteClass`, once it is known that this
    // process writes it.
    int WriteOwnClass(const String& name, TArgv& bases, int functionGroup);
    // Starts the second read of the current class: 1, or 0 with the failure.
    int ReadClassAgain();
    // Keeps the place after the current class's first line.
    void KeepClassPlace();
};
