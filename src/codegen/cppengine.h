// The C++ generator: writes a class's header, source and fracture files.
//
// `TCppEngine` is the batch engine of the code generator (`TAbsEngine`, run
// with `TCppOptions`). For each class of the list it loads the class's
// functions and data lists and writes, as the options ask, the class header,
// the class source and one fracture file per static or global data item and
// per defined, out-of-line function. Every file goes through one cycle:
//
//   SetGenFileType   name the file (`TCppOptions::GetFileName`) and look at
//                    what is there (`CheckOutputFile`): a generated file of
//                    another class asks 1510; with `ModifiedOnly` a file newer
//                    than the class is left alone; a read-only file asks 1038
//                    (not when `MarkReadOnly` and the file is this class's own);
//                    only an unmodified generated file may be replaced without
//                    asking
//   OpenOutputFile   open it through `TOutputFile` (atomic replace: the old
//                    file stays until the new one is complete), asking 1034
//                    or failing 1022 for any other existing file
//   GenHeading       the identification line, the legal text, the class
//                    description and the modification history
//   body             the layout of the file kind (`GenerateHeader`,
//                    `GenerateSource`, `GenerateFracture`)
//   CloseOutputFile  commit the file (its modification time is the stamp of
//                    its identification line), or abandon it after a failure
//
// A run writes its files through one batch (`TOutputBatch`): every file is
// complete under its temporary name first, then all of them are made durable
// together and take their names, so a run pays for the disk once and a crash
// at any moment leaves each file old or new, never torn.
//
// The identification line (first line of every file) reads
//     //:Header:42, "geo::TShape", 3b9aca00
// with the kind, the class id, the qualified name and the time stamp of the
// file in eight hexadecimal digits; `TFileIdentInfo` reads it back.
//
// Output is synchronised and lazy: every line goes through `SyncOut`, which
// first writes a pending access label (`TProtectionContext`) and the pending
// #if/#else/#endif lines of the build tags (`TBuildTagGenerator`), so that a
// section or a tagged item in which nothing is written leaves no trace.
// Writers of an item bracket its lines with `BeginTag`/`EndTag` of the
// item's tag field. Section titles are pending too (`Section`): the first
// item written in a section writes its title (`ForceSection`).
//
// The members are defined in one source per part, each with a header that
// says what the part does: the file cycle and the layouts here
// (cppengine.cpp), the output primitives (codegen/cppoutput.h), the
// preprocessor lines, build tags and class scope (codegen/cppincludes.h).
// Body generation plugs in at the operations of codegen/cppbody.h:
// `GenClassDef` (the class declaration) and the item writers that the
// layouts call in their sections, with the functions
// (codegen/cppfunction.h), parameter lists (codegen/cppparmlist.h), data
// items (codegen/cppdata.h) and the MFC, ClassWizard and OWL blocks
// (codegen/cppmfc.h). What they write goes through the same primitives.
//
// Failures follow the ESP protocol: the engine's status holds the reason, the
// file being written is abandoned, files finished before stay. Warnings are
// asked through the system's message dialog; a declined warning fails the
// class with its status.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "codegen/cppoptions.h"
#include "codegen/includesym.h"
#include "codegen/memberinfo.h"
#include "codegen/protection.h"
#include "codegen/taggedlist.h"
#include "kernel/clock.h"
#include "kernel/outputfile.h"
#include "kernel/string.h"
#include "model/absengine.h"
#include "model/database.h"

class TCppEngine : public TAbsEngine {
public:
    TCppEngine(TZorvaneDatabase* database, TCppOptions* options, TStatusDialog* statusDialog, short flags);
    // Abandons a file left open and releases the current class row.
    ~TCppEngine() override;

    // The clock of the files' time stamps (the C run-time clock by default).
    void SetClock(TTimeSource source) { clock = std::move(source); }
    // The engine's run with every file written through one batch; a file
    // that the batch cannot put in place fails the run.
    int Run(TClassRefList* list) override;

    int IsHeader() const { return GenFileType == GENFILE_HEADER; }
    int IsSource() const { return GenFileType != GENFILE_HEADER; }
    int IsPolymorphic() const { return bPolymorphic; }
    int IsAbstract() const { return bAbstract; }
    int HasVirtualDtor() const { return bVirtualDtor; }
    GENFILETYPE GetGenFileType() const { return GenFileType; }
    // The path of the file being written, or last written.
    const char* GetOutputPath() const { return OutputFile.Path(); }

protected:
    void InitStatusDialog() override;
    int ProcessClass() override;
    int Ready() override;
    // A class's lists are read in one snapshot: one read of the repository
    // per class, not a lock taken per statement.
    int ReadsClassInOneState() override { return 1; }

public:
    // ---- The file cycle
    // Names the file of `kind` (item: the function's or data item's id) and
    // checks what is there: 1 to write it; 0 with a failure, or without one
    // when the file is to be left alone.
    int SetGenFileType(GENFILETYPE kind, ULONG32 item);
    int CheckOutputFile();
    int CheckWrittenFile(int& asked);
    int OpenOutputFile();
    int CloseOutputFile();
    int GenHeading();
    // Writes the pending access label and build-tag lines; the stream every
    // generator writes to.
    std::ostream& SyncOut();

    // The comment kinds of the file being written (the layouts set them
    // from the header, source or fracture set of the options).
    void SetCommentSwitches(const LONG32* switches);

    // ---- The file layouts
    int GenerateHeader();
    int GenerateSource();
    int GenerateFracture();
    int GenFractureFile(TMemberDataRecord& item, int global);
    int GenFractureFile(TMemberRecord& function);

    // ---- Layout primitives (codegen/cppoutput.h)
    // Moves to the column of the indent level.
    int GenIndent(int level);
    // An empty line, when blank lines are switched on.
    int GenBlankLine();
    // A blank line unless the last line was empty; writes a pending title.
    int GenCondBlankLine();
    int GenBeginBlock();
    int GenEndBlock(int semicolon);
    // Makes `title` the pending section title (null or empty clears it).
    int Section(const char* title);
    // Writes a pending section title.
    void ForceSection();

    // ---- Comments and markers (codegen/cppoutput.h)
    // "//" (or "/*"), then ":" for a marker or a blank before a text, then
    // the text; in C style "*/" at `closeColumn` (0: the divider width).
    // The line stays open.
    int GenRawComment(const char* text, int marker, int closeColumn);
    int GenComment(const char* text, int level);
    // Ends the current line with a line comment at the comment column.
    int GenLineComment(const char* text);
    // A marker line (structuring comments only).
    int GenDirective(const char* word, int level);
    // A divider marker, written whatever the switches say.
    int GenDivider();
    int GenBoxComment(const char* text, int level);
    int GenSectionComment(const char* title);
    int GenSectionCommentLine(const char* text, int level);
    int GenItemComment(const char* key, const char* title, int describe, ULONG32 commentItem, int level);
    int GenCommentBlock(ULONG32 textItem, int level, int quietWhenEmpty, int unframed);
    // A text item as code lines ("#" lines stay at column 0).
    int GenTextBlock(ULONG32 textItem, int level);
    int GenCustomCode(ULONG32 textItem, int level);
    int GenDescription();
    int GenHistory();
    int GenLegal();
    // Expands a template of the template generator into the file.
    int GenTemplate(const char* templateName);

    // ---- Includes and preprocessor lines (codegen/cppincludes.h)
    int GenBeginConditional(CONDSTYLE style, const char* file, int define, int* blankOwed);
    int GenEndConditional(CONDSTYLE style, const char* file);
    int GenIfDefined(const char* symbol, int positive);
    // "#define symbol value" (value null: none), or "#undef symbol".
    int GenDefine(const char* symbol, const char* value, int define);
    int GenCondDefine(const char* symbol, const char* value, int define);
    int GenInclude(const TIncludeFileRecord& row, int first, int asListEntry);
    int GenIncludeList(ULONG32 firstItem);
    int GenStdInclude();
    int GenStdAfx();
    int GenSpecialSymbols(int define);
    int GenBeginNamespace();
    int GenEndNamespace();
    int GenMemCheck();
    int GenSourcePreamble();
    bool HasSourceInclude(const char* name);
    bool HasExplicitClassInc();

    // ---- Build tags (codegen/cppincludes.h)
    static int IsBuildTag(const char* field);
    // Opens the conditional of a tag field (its #if line follows with the
    // next written line); nothing for a field that is not set.
    int BeginTag(const char* field);
    int EndTag(const char* field);
    // The formatted condition of a tag field; 0 with a failure.
    int FormatTag(const char* field, String& condition);

    // ---- Class scope (codegen/cppincludes.h)
    // The qualifier of the class's members: "TShape::", "TList<T, U>::";
    // empty for a function group.
    String ScopePrefix();

    // ---- Body generation: the class declaration (codegen/cppbody.h)
    int GenClassDef();
    // The template line of a template class (parameter descriptions only
    // the first time in a run); always 1, a failure stays in the status.
    // Before a definition outside the class (`definition` 1) the defaults
    // are left out: C++ allows them only once.
    int GenTemplateParmList(int definition = 0);
    // Ends the class head's line (with the ':' when a base is always there),
    // then one line per base class, from the first base row on; the
    // separators stay valid whichever tagged bases are left out.
    int GenBaseClassList(ULONG32 firstBaseItem);
    // The start of a list item (inside its conditional) as its plan says:
    // the preprocessor lines of a separator that depends on the earlier
    // items (`tags` are the list's tag fields), and the text that begins the
    // item's line: ", ", the leader and a blank, or nothing. A failure
    // stays in the status.
    String GenListSeparator(
        const TListSeparator& separator, const std::vector<const char*>& tags, const char* leader, int indent);
    int GenInheritedTypedef();
    int GenFriends();
    // The access sections, then the ClassWizard blocks.
    int GenMemberItemDecls();
    // The member data (the declared functions) that match, in stored order.
    int GenMemberDataDecls(const TMemberItemInfo& info);
    int GenMemberFnDecls(const TMemberItemInfo& info);
    // The access of the last matching data item (declared function), else
    // `access`.
    ACCESS VerifyDataSectionAccess(TMemberItemInfo& info, ACCESS access);
    ACCESS VerifyFnSectionAccess(TMemberItemInfo& info, ACCESS access);
    // Whether a function has this display name ("NoClass" stands for the
    // class name of constructors and destructors).
    bool HasFunction(const char* name);
    // Every global data item (`GenDataItem(item, 1, definition, 0)`).
    int GenGlobalData(int definition);
    // Every static member data item's definition.
    int GenStaticMemberDataDefs();
    // Every global function whose static flag equals `statics`.
    int GenGlobalFunctions(int definition, int statics);
    // The definitions of the member functions, in the header's pass or the
    // source's.
    int GenMemberFunctionDefs(int headerPass);

    // ---- Functions (codegen/cppfunction.h)
    // One function in the declaration pass (`definition` 0) or the
    // definition pass, at the indent level.
    int GenFunction(TMemberRecord& function, int definition, int indent);
    int GenFunctionBody(ULONG32 codeTextId);
    // The exception specification, ended by `tail`.
    int GenExceptionList(TMemberRecord& function, int indent, const char* tail);
    // The bases and members of a constructor's initializer list, with the
    // argument lists of their defaults or of the constructor's overrides.
    int BuildInitializerList(TDataRecordVector& entries, TMemberRecord& ctor);
    int GenInitializerList(TDataRecordVector& entries);

    // ---- Parameter lists (codegen/cppparmlist.h)
    // A list of rows between `prefix` and `close`, one per line (or on one
    // line), with commas, conditional rows, line comments and descriptions;
    // default values only in declarations.
    int GenParmList(const char* prefix, ULONG32 firstRow, int indent, int declaration, const char* close,
        const char* lineComment, int starForm, int oneLine, int describe);

    // ---- Data items (codegen/cppdata.h)
    // One data item: its declaration (`definition` 0) or definition, at
    // the indent level; `global` for a global data item.
    int GenDataItem(TMemberDataRecord& item, int global, int definition, int indent);

    // ---- MFC, ClassWizard and OWL blocks (codegen/cppmfc.h)
    int GenMfcDeclarations();
    int GenMfcImplementations();
    // The map entries of the members: MFC entries (`mfc` 1) or OWL ones.
    int GenMessages(int mfc);
    int GenFnMessages(const TMemberItemInfo& criteria, int mfc);
    int GenClassWizDlgData();
    bool GenClassWizFieldData();
    int GenClassWizVirtFns();
    int GenClassWizMsgFns();
    int GenClassWizInsertMarker();
    // The dispatch and the event members (with the dispatch data) of a
    // ClassWizard class in blocks of their own; nothing without such items.
    bool GenClassWizDispatchSection();
    bool GenClassWizEventSection();
    int GenOwlDeclarations();
    int GenOwlImplementations();
    int GenOwlBaseDefines();
    int GenOwlDefineResponseTable();

protected:
    GENFILETYPE GenFileType = GENFILE_HEADER;
    TIncludeSymbolUtility IncludeSymbols;
    TProtectionContext Protection;
    TCppOptions* Options;
    TOutputFile OutputFile{nullptr};
    std::unique_ptr<TStreamTabber> Tabber;
    LONG32 CommentSwitches[CMT_COUNT] = {};
    String SectionTitle;
    String ScopeCache;
    TMemberRecordVector* Members = nullptr;
    TDataRecordVector* MemberData = nullptr;
    TDataRecordVector* GlobalData = nullptr;
    int bPolymorphic = 0;
    int bAbstract = 0;
    int bVirtualDtor = 0;
    int OverwriteOk = 0;
    int TemplateParmsDescribed = 0;

private:
    int Switch(COMMENTKIND kind) const { return CommentSwitches[kind] != 0; }

    // ---- The file cycle and the layouts (cppengine.cpp)
    // SyncOut, then the line end.
    void EndLine();
    // Lets go of the class's rows and texts and deletes the loaded lists.
    void DeleteVectors();
    // Reads the class's rows and texts at once (the lists and texts the
    // layouts walk are served from them), then its functions and data lists.
    int LoadClassItems();
    // Step 8 of ProcessClass: the header and the check for a virtual destructor.
    int GenHeaderStep();

    // ---- Output primitives (codegen/cppoutput.h)
    // The lines of a text item of the class, as `ReadTextLines` hands them.
    int TextItemLines(ULONG32 textItem, const std::function<int(char* line)>& line);
    // The divider line ("//:" and fill characters to the divider width).
    void GenDividerLine(int marker);
    // The line-drawing character of a position.
    char Drawing(int position) const;

    // ---- Preprocessor lines (codegen/cppincludes.h)
    int GetIncludeSymbol(CONDSTYLE style, const char* file, String& symbol);

    // ---- The class declaration (codegen/cppbody.h)
    // `GenCondBlankLine`, except that a line with text on it is ended also
    // while blank lines are switched off.
    void EndOpenLine();

    // ---- The steps of GenFunction (codegen/cppfunction.h)
    // Whether the function is written in this file and pass.
    int FunctionBelongsHere(const TMemberRecord& fn, const TClassRecord& cls, int form, int definition) const;
    // The item heading: the key, the title and the description.
    int GenFunctionHeading(const TMemberRecord& fn, const TClassRecord& cls, int form, int indent);
    // "inline", "static", "EXTERN_C", "virtual", "explicit" as the form asks;
    // a virtual function marks the class polymorphic (abstract, with a
    // virtual destructor).
    void GenFunctionKeywords(const TMemberRecord& fn, int form);
    // The return type, the calling convention, the class scope and the name.
    int GenFunctionName(const TMemberRecord& fn, const TClassRecord& cls, int form, int definition);
    // The parameters, the exception specification, a constructor's
    // initializer list and a definition's body.
    int GenFunctionRest(TMemberRecord& fn, int definition, int indent, int handler);

    // ---- The steps of GenParmList (codegen/cppparmlist.h)
    // The end of the last row: its line comment, its tag's end and the close
    // text, which follows a tagged row on a line of its own.
    void GenLastParmRowEnd(const TDataRecord& row, const char* close, int indent, int oneLine);

    // ---- The steps of GenDataItem (codegen/cppdata.h)
    // The keywords, "EXTERN" prefixes and the declaration text (with the
    // class scope, or cut before a static member's initial value).
    int GenDataDeclaration(
        const TMemberDataRecord& item, int form, int definition, const String& decl, int initializedGlobal);
    // The initializer and the end of the item: an argument list, a braced
    // text block, or ';'. More than one kind of initializer asks first.
    int GenDataInitializer(
        const TMemberDataRecord& item, const TClassRecord& cls, int form, const String& decl, int indent);

    // ---- MFC, ClassWizard and OWL blocks (codegen/cppmfc.h)
    // A ClassWizard class in the file being written: its blocks carry the
    // ClassWizard markers.
    int IsClassWizClass() const;
    // The first base class's name; a load failure is shown and gives "".
    String GetMfcBaseClass();
    // "DECLARE_..." (declare 1) or "IMPLEMENT_..." macro of the MFC kind.
    String GetMfcTypeMacro(int declare) const;
    // One ClassWizard block: its items, between the markers when `markers`.
    int GenClassWizBlock(const char* caption, int captionLevel, const String& begin, const char* end, int markers,
        const TMemberItemInfo* data, const TMemberItemInfo* functions);

    TTimeSource clock = SceCurrentTime;
    // The file replaced by the open output is read-only and is to be made
    // writable (or read-only again by `MarkReadOnly`) once it is replaced.
    int replacesReadOnly = 0;
    // The files this run has written, each with the class it was written
    // for: a later class of the same file name must not overwrite it.
    std::map<std::string, std::string> writtenFiles;
    // The texts of the class being written, in item-id order.
    std::vector<TClassText> classTexts;
};
