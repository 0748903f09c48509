// The DX writer: classes of the repository written as DX text.
//
// `TExportEngine` is a batch engine (`TAbsEngine`): the run loop loads each
// class of the list with its row locked, and `ProcessClass` writes it as DX
// directives ("+" keyword ":" argument, texts as blocks of lines that begin
// with a blank; model/dxformat.h holds the words). It serves the Export tool
// of the class foundry, the HTML class web, and the check-in of the
// version-control engine, which archives one class in versioning mode
// (`Versioning`): the class named by its id, its archive status current, and
// the History directive carrying the keyword through which the
// version-control tool writes the modification history.
//
// A class is named in its Class directive by its qualified name (export by
// name), or by name and id; in an export by name, two classes of the export
// that share a name are both named by name and id, since by name an import
// would make one class of them.
//
// Output: with an output file name in the options, every class goes into
// that one file (".dx" added when it has no extension); without one, each
// class goes into a file of its own, named after the class's source file
// with the extension ".dx", which must lie inside the current folder (a
// source name that is absolute or climbs out with ".." is refused, 23). Files
// are written through `TOutputFile`: a target is replaced only when its whole
// text was written. A class is written into memory first and reaches the
// file only when all of it could be written, so a class that fails half-way
// leaves nothing of itself in a file of many classes; in per-class mode its
// file is discarded and an older file of that name stays as it was. An output
// still open when the engine is destroyed (a run stopped by a failure or a
// cancel) is discarded too.
//
// A class locked exclusively, by anyone, is not exported (lock masks: allowed
// not locked, locked for editing by this user or by another; warned about
// locked by another). Failures are recorded in the engine's status: the
// output file's, the repository's, the build-tag converter's, 1500 for a
// class without a source file in per-class mode, 1024 for a cancel.
#pragma once

#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "kernel/dxtoken.h"
#include "kernel/nyp.h"
#include "kernel/outputfile.h"
#include "kernel/profile.h"
#include "kernel/string.h"
#include "kernel/types.h"
#include "model/absengine.h"
#include "model/enums.h"
#include "model/updateprotocol.h"

// The options of the DX writer (profile section 14).
class TExportOptions : public TItemOptions {
public:
    enum {
        Section = 14,
        KeyCreateDirectory = 14,
        KeyOverwrite = 33,
        KeyOutputFile = 63,
        KeyExistAction = 83,
        KeyExportByName = 84,
        KeyNoExistAction = 85,
        KeyIncludeCreation = 135,
        KeyIncludeOwner = 136,
        KeyIncludeStage = 137
    };

    TExportOptions();
    TExportOptions(const TExportOptions&) = default;
    TExportOptions& operator=(const TExportOptions&) = default;
    ~TExportOptions() override;

    void Reset() override;

    // Classes are named by their qualified name (else by name and id).
    LONG32 ExportByName = 1;
    // The creator and both time stamps are written.
    LONG32 IncludeCreation = 1;
    LONG32 IncludeOwner = 1;
    LONG32 IncludeStage = 1;
    // The actions written into every Class directive.
    EXISTACTION ExistAction = EXIST_REPLACE;
    NOEXISTACTION NoExistAction = NOEXIST_CREATE;
    // One file for all classes; empty: one file per class.
    String OutputFile;
    // Passed to `TOutputFile::Open`.
    NYP CreateDirectory = Prompt;
    NYP Overwrite = Prompt;

private:
    std::vector<TOptionItem> Items() override;
};

class TExportEngine : public TAbsEngine {
public:
    // The options are not owned unless `flags` says so (`TAbsEngine`).
    TExportEngine(TZorvaneDatabase* database, TExportOptions* options, TStatusDialog* dialog, short flags);
    // Discards an output file still open.
    ~TExportEngine() override;

    // Before the run of an export by name, reads the names of the classes
    // of the list, to name those of a shared name by name and id.
    int Run(TClassRefList* list) override;

    // Versioning mode for the next run, with the argument of the History
    // directive (the caller keeps the text alive during the run). The engine
    // then runs nested in the caller's run, whose class stays locked.
    void Versioning(const char* text);

protected:
    int AfterProcessing() override;
    int BeforeProcessing() override;
    void InitStatusDialog() override;
    int ProcessClass() override;
    // A class is written as one state of the repository held it.
    int ReadsClassInOneState() override { return 1; }

    int OpenOutputFile();
    // An output that is the run's own working copy, removed when the run
    // ends, is not flushed to disk (`TOutputFile::SetScratch`).
    void SetScratchOutput(int on) { outputFile.SetScratch(on); }
    // Closes the output: discarded (0) when the engine holds a failure, else
    // replacing its target.
    int CloseOutputFile();
    // Writes the current class into the open output.
    int Export();

private:
    int IsVersioning() const { return versioningText != nullptr; }
    // Fills `sharedNames` from the classes of the list that the run treats.
    void FindSharedNames(TClassRefList* list);
    // The per-class file of the current class, inside the current folder.
    int ClassOutputPath(TPathname& path);

    // The emitters write into the class's text; each answers 1, or 0 with the
    // failure recorded.
    int EmitDirective(TOKENTYPE keyword, const char* argument, int quote, int emit);
    // "+" keyword ":".
    std::string_view DirectiveHead(TOKENTYPE keyword) const;
    // "+" keyword ":", its argument to be appended by the caller.
    void BeginDirective(TOKENTYPE keyword);
    // "," and the word (null: nothing after the comma).
    void AppendWord(const char* word);
    // A directive whose argument is a number in decimal.
    int EmitNumberDirective(TOKENTYPE keyword, ULONG32 value);
    int EmitKeyword(TOKENTYPE keyword);
    int EmitDXLevel();
    // `name`: the class's qualified name.
    int EmitClassDirective(const char* name);
    int EmitBuildTag(const char* field);
    int EmitMFC();
    int EmitOWL();
    int EmitTimestamp(TOKENTYPE keyword, LONG32 time);
    int EmitHistory();
    int EmitCustomSections();
    int EmitText(ULONG32 textId);
    int EmitTextDirective(TOKENTYPE keyword, ULONG32 textId, const char* argument);
    // A list row is written as `BeginDirective`, the row's part appended by
    // the caller, then this: the row's line comment and build tag, the line
    // end, then its item description.
    int EndDataDirective(const TDataRecord& row);
    // The line comment, quoted, when it or the tag is not empty; then the
    // tag, quoted, when it is not empty. Each after a comma.
    void AppendCommentAndTag(const char* lineComment, const char* tag);
    // Writes each row of a data list with `emitRow` (a callable answering
    // int), the row being the current Data row; a list that loops fails
    // instead of growing the text.
    template <typename EmitRow> int EmitList(ULONG32 headId, EmitRow&& emitRow);
    int EmitBaseClassList();
    int EmitBaseClass();
    int EmitIncludeList(TOKENTYPE keyword, ULONG32 headId);
    int EmitInclude(TOKENTYPE keyword);
    // Rows named by their `szName` (parameters, messages, exceptions,
    // template parameters, friends, initializer overrides). Parameter lists
    // put the current Data row back afterwards.
    int EmitParmList(TOKENTYPE keyword, ULONG32 headId);
    int EmitNamedRow(TOKENTYPE keyword);
    int EmitDataItemList(ULONG32 headId, int global);
    int EmitDataItem(int global);
    int EmitFunctionList();
    int EmitFunction();
    int EmitInitializerOverrideList();
    int EmitInitializerOverride();
    // The text of a build-tag field ("" for none).
    int BuildTagText(const char* field, String& text);

    TExportOptions* exportOptions;
    TOutputFile outputFile;
    const char* versioningText = nullptr;
    // The class being written; it reaches the output when it is complete.
    std::string classText;
    // The Data rows of the class being written, in item-id order.
    std::vector<TDataRecord> classData;
    // The Member rows of the class being written, in item-id order.
    std::vector<TMemberRecord> classMembers;
    // The texts of the class being written, in item-id order.
    std::vector<TClassText> classTexts;
    // The stored names that two or more classes of the run have.
    std::unordered_set<std::string> sharedNames;
};
