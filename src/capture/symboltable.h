// The capture symbol table: the in-memory model that one capture run builds
// while the capture parser reads a set of C++ header and source files.
//
// The grammar actions call it for every class, function, data item, include
// and friend they recognise; it finds or creates the matching Csr record
// (capture/csrrecords.h), merges what a later file says about an item with
// what an earlier file said (a declaration in a class body with its
// definition in a source file), and keeps every text the round trip must
// preserve. When all files are parsed the capture export walks the class
// list.
//
// Classes are found by the repository class id that a generated file's
// identification line carries, or by name, namespace, template parameters
// and build tag. Global items go to the class of their file when it is
// known; static globals wait for the first class the source file declares,
// defines members of or maps, and whatever still waits at the end of the
// file goes to a "Static Globals - <file>" function group; other globals go
// to "Global Items" or "Global Template Items".
//
// Texts: short ones are interned names, long ones (bodies, descriptions,
// custom code) go to a text table in a temporary file, line by line with
// indentation stripped (`RegisterCode`). A failing text table becomes this
// object's ESP failure and a null handle; the capture goes on.
//
// Diagnostics go to the capture log through the parser (`SetCaptureParser`)
// with the capture statuses 3000-3059; without a parser nothing is logged.
// All state lives in the object: two symbol tables may run in one process.
// One thread.
#pragma once

#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "capture/csrrecords.h"
#include "capture/cwizregion.h"
#include "capture/gaobjects.h"
#include "capture/historytracker.h"
#include "kernel/esp.h"
#include "kernel/parsersupport.h"
#include "kernel/regex.h"
#include "kernel/regtext.h"
#include "kernel/statusdlg.h"
#include "kernel/string.h"
#include "kernel/textrange.h"

class TBuildTagContext;
class TCaptureLogfile;
class TCaptureParser;
class TFICaptureOptions;
class TFileIdentInfo;
class TIncludeSymbolUtility;
class TMapEntryArgv;
class TMessageDatabase;
class TQuickCaptureMap;
class TSystem;

class TCaptureSymbolTable : public TNotifier, public virtual ESP {
public:
    // The parsing context; custom code collected in a state goes to the
    // text of that state.
    enum STATE : int {
        STATE_NONE = 0,                // no file open
        STATE_SOURCE_HEAD = 1,         // source before its first #include
        STATE_SOURCE_BODY = 2,         // source after an #include
        STATE_HEADER_HEAD = 3,         // header before its first #include
        STATE_HEADER_BODY = 4,         // header after an #include
        STATE_HEADER_AFTER_CLASS = 5,  // header after a class declaration
        STATE_HEADER_TAIL = 6,
        STATE_CLASS_PRIVATE = 7,  // class body, by access
        STATE_CLASS_PROTECTED = 8,
        STATE_CLASS_PUBLIC = 9
    };
    static constexpr int kAccumulators = 10;
    // Declarations this long (white space compressed) go to custom code.
    static constexpr int kMaxDeclarationSize = 128;

    explicit TCaptureSymbolTable(TSystem* system);
    ~TCaptureSymbolTable() override;
    TCaptureSymbolTable(const TCaptureSymbolTable&) = delete;
    TCaptureSymbolTable& operator=(const TCaptureSymbolTable&) = delete;

    // Closes the file and drops every record, name and text: a new run can
    // start.
    void Reset();
    // A zero-filled block from the page allocator.
    void* Alloc(int size);

    // ---- Accessors
    const CsrList<CsrClass>& GetClassList() const { return classes; }
    const CsrList<CsrHeaderFile>& GetHeaderFileList() const { return headerFiles; }
    const CsrList<CsrSourceFile>& GetSourceFileList() const { return sourceFiles; }
    CsrClass* GetCurrentClass() const { return currentClass; }
    CsrClass* GetRecentClass() const { return recentClass; }
    CsrHeaderFile* GetCurrentHeaderFile() const { return currentHeader; }
    CsrSourceFile* GetCurrentSourceFile() const { return currentSource; }
    TSystem* GetSystem() const { return system; }
    TCaptureParser* GetCaptureParser() const { return parser; }
    void SetCaptureParser(TCaptureParser* p) { parser = p; }
    UINT GetNotifyMsg() const { return notifyMsg; }
    void SetNotifyMsg(UINT msg) { notifyMsg = msg; }
    int GetIndentSize() const { return indentSize; }
    void SetIndentSize(int size) { indentSize = size; }
    int GetTabSize() const { return tabSize; }
    void SetTabSize(int size) { tabSize = size; }
    const char* GetInputFilename() const;
    const TTextFileRange& GetInputTextRange() const { return inputText; }
    const char* GetModuleElementPos() const { return moduleElementPos; }
    void SetModuleElementPos(const char* pos) { moduleElementPos = pos; }
    int GetModuleElementPosEnable() const { return moduleElementPosEnable; }
    void SetModuleElementPosEnable(int on) { moduleElementPosEnable = on; }
    void SetQuickCaptureMap(TQuickCaptureMap* map) { quickCaptureMap = map; }
    TQuickCaptureMap* GetQuickCaptureMap() const { return quickCaptureMap; }
    void SetEnableAddDescription(int on) { descriptionEnable = on; }
    int GetNumDesc() const { return descriptionCount; }
    TFICaptureOptions* GetCaptureOptions() const;
    TCaptureLogfile* GetLogfile() const;
    TRegisteredTextTable* GetRegisteredTextTable();
    TRegisteredNameTable* GetRegisteredNameTable();
    TStackAllocator* GetAllocator();
    TIncludeSymbolUtility* GetIncludeSymbolUtility();
    TCppStringTable* GetCppStringTable();
    TMessageDatabase* GetMessageDatabase();
    STATE GetState() const { return stateDepth > 0 ? stateStack[stateDepth - 1] : STATE_NONE; }
    // The parser's current template parameter list (null without parser).
    TGA_DataRecord* GetTemplateParmList() const;
    // The open context the parser's declarator claimed; null for none.
    TBuildTagContext* GetDeclaratorBuildTagContext() const;
    // The innermost open build-tag context; null for none.
    TBuildTagContext* GetCurrentBuildTagContext() const;
    // The waiting room of static globals (never in the class list).
    CsrClass* GetGlobalWaitingRoom();
    int IsGlobalWaitingRoomEmpty() const;

    // ---- Item ids from `//:` markers
    int IsZorvaneGenerated() const { return fileIdent != nullptr; }
    ULONG32 GetZorvaneItemId() const { return pendingItemId; }
    int IsZorvaneDataItemId() const { return pendingItemId != 0 && pendingItemIsData; }
    int IsZorvaneFunctionItemId() const { return pendingItemId != 0 && !pendingItemIsData; }
    void SetZorvaneItemId(ULONG32 id, int isData);
    void ResetZorvaneItemId();

    // ---- Registration of names and texts
    TRegisteredName RegisterName(const char* text);
    TRegisteredName RegisterName(const TTextRange& text);
    TRegisteredText RegisterStringText(const char* text);
    // The text of the range with `strip` indentation levels removed from
    // each line, "//## " lines and the empty lines at both ends dropped.
    TRegisteredText RegisterCode(const TTextRange& range, int strip);
    TRegisteredText RegisterCustomCode(const TCompoundTextRange& ranges, int strip);
    // Registers accumulator `state` and empties it.
    TRegisteredText RegisterCustomCode(STATE state, int strip);

    // ---- Texts of items
    // Keeps the longer of the target and `description`; a dropped text
    // longer than the trivial-comment threshold is logged (3039).
    void SetItemDescription(TRegisteredText& target, TRegisteredText description);
    // A second, different line comment is refused (3037).
    void SetItemLineComment(TRegisteredName& target, const char* comment);
    // A second, different build tag is refused (3033).
    void SetItemBuildTag(TRegisteredName& target, const char* tag, const char* itemName);
    // 1 in a generated file; else the "TrivialCommentThreshold" of the
    // capture options' profile section, read once per symbol table.
    int GetTrivialCommentThreshold();
    // A proxy that binds a trailing comment to the targets (either may be
    // null); it becomes the parser's open proxy.
    TGA_CommentProxy* CreateCommentProxy(
        TRegisteredName* lineCommentTarget, TRegisteredText* descriptionTarget, int fewParams);

    // ---- Descriptions: the comments collected since the last item
    // Collects the comment (delimiters included) while collection is on.
    void AddDescription(const TTextRange& comment);
    int HaveDescription() const;
    // The first comment collected; null when none.
    const TTextRange* FirstPendingDescription() const;
    // Drops what was collected; with `report` it is logged as unused (3039).
    void ResetDescription(int report);
    // Moves what was collected into `held`, so that the records read next
    // claim none of it; `RestoreDescription` puts it back before what was
    // collected since (and empties `held`).
    void SetAsideDescription(TCompoundTextRange& held);
    void RestoreDescription(TCompoundTextRange& held);
    // What was collected, without comment delimiters, into `text`;
    // collection starts over.
    void FmtDescription(std::string& text);
    // What was collected, cleaned and registered (null when nothing is
    // left). With `history` the lines after the first one that the
    // history-header expression matches are registered into it.
    TRegisteredText RegisterDescription(TRegisteredText* history);
    // The open proxy closed, then what was collected set on the target.
    void SetItemDescription(TRegisteredText& target);
    // What was collected into the current state's custom code, as it
    // stands (0) or each line at its column in the file (1).
    void MoveDescriptionToCustomCode(int reindent);

    // ---- The file's head and marker comments
    // A `//:` marker comment's text (without "//:" or "/*:" and "*/").
    void ZorvaneStructureComment(const char* text);
    // The head's comments into the open file's description and history.
    void SaveFileDescription();
    // The comments collected since the "History" marker into the open file's
    // history.
    void SaveHistory();
    TModHistoryTracker& GetHistoryTracker() { return historyTracker; }

    // ---- Custom code
    // The accumulator of `state`; null for STATE_NONE.
    TCompoundTextRange* GetCustomCode(STATE state);
    // Adds to the current state's custom code; without a file open the text
    // is refused (3047).
    // The open comment proxy delivers first, so that its statement keeps
    // its place before what follows it.
    void AppendCustomCode(const TTextRange& range);
    void AppendCustomCode(const char* text);
    // The statement a custom-code proxy delivers: the comments collected
    // after it stay pending, for the proxy or the next item.
    void AppendStatementCustomCode(const char* text);
    // A statement kept as custom code through a comment proxy, which adds
    // the comment of its line (at column 40) and carries the comments
    // collected below it when its line ends; the pending description goes
    // to custom code first. Without parser the text is appended at once.
    void CreateCustomCodeProxy(const char* text);
    void CreateCustomCodeProxy(const TTextRange& range);
    // The text + ";" + line break, its first "$" removed, to custom code;
    // with a status, that status as information and the text as detail.
    void MoveDeclToCustomCode(const String& text, int status);
    // A fragment of custom code from the grammar (a `//:Custom` block);
    // counts as code for the include guard.
    void AddCustomCode(const TTextRange& range);
    // Before custom code is added: once the first module element is read, a
    // description that neither the open proxy nor the current grammar record
    // waits for goes first (with `carryDescription`), then the directive
    // lines of the conditionals around it that the region's code lacks.
    void EnterCustomCodeContext(int carryDescription = 1);
    // Writes the line that opens the branch of `ctx` in force (once per
    // context and branch), after those of its outer contexts; nothing for a
    // consumed context nor for a generated file's class conditional.
    void BeginCustomBuildTag(TBuildTagContext* ctx);
    // Marks `ctx`, a conditional just opened, as the generated file's class
    // conditional when it stands where the generator writes the class's
    // build tag: outside every conditional but the include guard, before
    // any custom code, include or declaration of the file, and closed at the
    // file's end (nothing but the guard's #endif after it).
    void MarkClassConditional(TBuildTagContext* ctx, TBuildTagContext* outer);
    // A function group has no declaration to claim its file's class
    // conditional: a global item read into the group claims it for the group
    // (which takes its tag), before the item's declarator could.
    void ClaimGroupConditional();
    // Closes the #if of `ctx` (and of its outer contexts when `recursive`)
    // when one was written.
    void EndCustomBuildTag(TBuildTagContext* ctx, int recursive);

    // ---- Preprocessor lines and statements kept as custom code; each gets
    // the whole line or statement.
    // Not kept: the guard's #define, a generated source's schema symbol and
    // a special symbol.
    void AddPoundDefine(const TTextRange& range);
    // Dropped with information 3014.
    void AddPoundLine(const TTextRange& range);
    // "#pragma once" does not count as code for the include guard.
    void AddPoundPragma(const TTextRange& range);
    // Not kept for a special symbol.
    void AddPoundUndef(const TTextRange& range);
    void AddPoundError(const TTextRange& range);
    void AddPoundImport(const TTextRange& range);
    void AddStmtMacro(const TTextRange& range);
    void AddMacroUsage(const TTextRange& range);
    void AddNestedClass(const TTextRange& range);
    // Kept as "template " and the text.
    void AddTemplateInstance(const TTextRange& range);
    // Not kept: a typedef of the `_Inherited` base-class name.
    void AddTypedef(const TTextRange& range);
    // The whole symbol is one that the generator's special-symbols block
    // defines (_ThisClass, _NumBaseClass, _Base1...).
    int IsSpecialSymbol(const char* symbol);
    // The once-per-item report of code to the include-guard watch.
    void ReportCodeToGuard();

    // ---- MFC macros, maps and ClassWizard regions
    // A "//{{" or "//}}" comment: opens or closes the region, marks the
    // class it names as a ClassWizard class (3054 when there is none) and
    // switches the parser's ClassWizard custom-code mode (not for the
    // dispatch and event regions of a class body, whose members are read).
    void ClassWizardComment(const char* text);
    // The whole text of a custom-code region, its opening comment first: a
    // class-map block of the class it names outside a class declaration,
    // else custom code.
    void AddCWizCustomCode(const TTextRange& range);
    static int IsCWizCustomCodeType(int code) { return TClassWizardRegion::IsCustomCodeType(code); }
    const TClassWizardRegion& GetClassWizardRegion() const { return cwizRegion; }
    // DECLARE_DYNAMIC, DECLARE_DYNCREATE, DECLARE_SERIAL and
    // DECLARE_MESSAGE_MAP set the class's MFC kind and message-map flag;
    // other macros are custom code, with the ';' after them when
    // `endsStatement`. Outside a class: 3044, dropped.
    void AddMfcDeclareMacro(const char* name, TGA_FnParmList* args, int endsStatement = 0);
    // IMPLEMENT_ macros associate the file's items with their class; a
    // hand-written IMPLEMENT_SERIAL also sets its schema. Inside a class:
    // 3044, dropped. Other macros are custom code as the declare macros.
    void AddMfcImplementMacro(const char* name, TGA_FnParmList* args, int endsStatement = 0);
    // A message map's entries go to their handler functions; any other map
    // is kept as text (a class-map block or custom code).
    void AddMfcMap(const char* beginName, TGA_DataRecord* beginArgs, TGA_DataRecord* entries, const char* endName,
        TGA_DataRecord* endArgs);
    // An interface part: custom code as its begin macro, body and end macro.
    void AddMfcPart(const char* beginName, TGA_DataRecord* beginArgs, const TTextRange& body, const char* endName,
        TGA_DataRecord* endArgs);
    // The function of the class that handles the message-map entry (its
    // handler argument becomes "*" when it names the function); null when
    // none does.
    CsrFunction* FindMessageHandlerFn(CsrClass* cls, TGA_DataRecord* entry);
    // The class's "_OtherMessages", made on first use, for entries whose
    // handler is not a function of the class.
    CsrFunction* GetDummyHandlerFn(CsrClass* cls);
    // "NAME(arg, arg)"; without arguments "NAME()", or the name alone when
    // `always` is 0.
    static String FormatMacro(const char* name, TGA_DataRecord* args, int always);

    // ---- Files
    int OpenFile(const char* name, int isHeader, int updateTimestamp);
    int OpenHeaderFile(const char* name, int updateTimestamp);
    int OpenSourceFile(const char* name, int updateTimestamp);
    int CloseFile();

    // ---- States and access
    void PushState(STATE state);
    void PopState();
    void SetState(STATE state);
    void UpdateStateAfterIncludeFile();
    void SetAccess(ACCESS access);

    // ---- Classes
    CsrClass* FindClass(const char* name, CLASSTYPE type, TBuildTagContext* ctx, int commitWaiting);
    CsrClass* FindClassByID(ULONG32 id);
    CsrClass* FindClassForGlobalItems(int staticItem);
    CsrClass* FindClassForMemberItem(const char* className);
    int SetAssociatedClass(const char* name, CLASSTYPE type, TBuildTagContext* ctx, int commitWaiting);
    void BeginClassDecl(TGA_ClassSpecifier* spec);
    void EndClassDecl();
    void AddEmptyClassDecl(TGA_ClassSpecifier* spec);
    void AddForwardRef(TGA_ClassSpecifier* spec);
    void AddClassDefMacro(CLASSTYPE type, const char* name);
    void AddNamespaceAlias(const char* alias, const char* target);
    void AddIncludeFile(TGA_DataRecord* record);

    String DetermineClassNameForItem(String& itemName);
    int NormalizeNamespace(String& name);
    static String MakeQualifiedName(const char* ns, const char* name);
    int MatchTemplateParms(CsrClass* cls, TGA_DataRecord* list) const;
    void AddTemplateParmList(CsrClass* cls, TGA_DataRecord* list);
    CONDSTYLE MatchCondStyle(const char* symbol, const char* file);
    // The generator's header extension, which it gives to an include file
    // without extension when it makes the file's inclusion symbol.
    const char* HeaderExtension();
    int IsExternC();
    void WarnExternCOnClassMember();

    // ---- Functions, data items, friends
    void AddFunction(const char* name, TGA_FnParmList* parms, const char* specifiers, const char* returnType,
        const char* qualifier, const char* callType, TTextRange pureSpecifier, const TTextRange& body,
        TGA_DataRecord* initializers, TGA_DataRecord* exceptions);
    void AddDataItem(const char* name, const char* typeText, const char* suffixText, TTextRange initializer,
        TGA_DataRecord* initializerArgs);
    void AddFriend(const char* declaration);
    CsrFunction* FindFunction(
        CsrClass* cls, const char* name, TGA_DataRecord* parms, int isConst, TBuildTagContext* ctx);
    CsrFunction* FindFunctionByID(CsrClass* cls, ULONG32 id);
    CsrData* FindDataItem(CsrClass* cls, const char* name, TBuildTagContext* ctx);
    CsrData* FindDataItemByID(CsrClass* cls, ULONG32 id);
    void ReconcileParms(CsrParameter* parameter, const char* donor, const char* base);
    int IsPfnType(const char* returnType);
    static int CountOf(const TGA_DataRecord* records);
    static String FmtParmList(const TGA_DataRecord* records);
    // A fragment of custom code while a data item id is pending: entered as
    // the data item when it is one short line (1), else left (0).
    int IsSpecialCaseDataItem(const TTextRange& range);

    // ---- The declaration being read
    // The data items and functions that a declaration adds stay uncommitted
    // until the declaration ends (a member or module element is finished);
    // when the parse fails before that, they are taken out again, so that a
    // class keeps nothing of a declaration that could not be read.
    void CommitDeclaration();
    void DropUncommittedItems();

    // ---- Global items
    void CommitGlobalWaitingRoomMembers(CsrClass* target);
    // After each file: what still waits goes to "Static Globals - <file>".
    void LastChanceToCommitGlobals();

    // ---- Diagnostics
    void LogError(int status, const char* detail);
    void LogWarning(int status, const char* detail);
    void LogInfo(int status, const char* detail);
    void LogDetail(const char* text);
    void LogDetail(const TTextRange& text);
    // Logs the registered text line by line as detail lines.
    int LogDetail(TRegisteredText text);
    String FormatLocation(const char* pos, int withColumn);
    void StatSetClass(const char* text);
    void StatSetMember(const char* text);

private:
    struct TFunctionDeclarator;
    struct TDataDeclarator;

    template <class T> T* New();
    // "file(line)" of the text being read, stored with the records (not
    // interned: a place is only told).
    TRegisteredName CurrentPlace();
    // An argument text copied: white space compressed, marker characters
    // (code 1) removed.
    static String PrepareText(const char* text);
    // Two texts equal, null counting as empty.
    static int SameText(const char* a, const char* b);
    CsrClass* AddClass(const char* name, const char* nameSpace, CLASSTYPE type);
    int OpenMiscFile(const char* name, STATE state, int isHeader, int updateTimestamp);
    template <class File> File* AppendFile(CsrList<File>& list, const char* name, ULONG32 classId, int updateTimestamp);
    void SetFnGroupForFile();
    void RegisterCurrentFileCustomCode();
    // Before the state changes: custom code keeps no conditional open across
    // two regions.
    void PrepareToChangeState(STATE state);
    // Before a marked custom block after the class: the generator writes the
    // header's last block after the class's global and inline definitions,
    // so a block that follows such an element, or a second block after the
    // class, belongs there.
    void EnterHeaderTail();
    void NoteItemAfterClass()
    {
        if (GetState() == STATE_HEADER_AFTER_CLASS)
            itemAfterClass = 1;
    }
    // A statement that counts as code, kept as it stands.
    void AddCodeStatement(const TTextRange& range);
    void KeepCustomCode(const TTextRange& range);
    // Appending with or without carrying a description that nothing claims
    // into custom code first.
    void AppendCustomCodeText(const char* text, int carryDescription);
    void CloseOpenCommentProxy();
    CsrClass* FindClassByName(const char* name, const char* nameSpace, const char* tag, int exactOnly);
    // The classes of one qualified name ("ns::name", or the name alone), in
    // the order of the class list; built on first use.
    const std::vector<CsrClass*>* ClassesNamed(std::string_view qualified);
    void IndexClass(CsrClass* cls);
    void AdoptPlaceholder(
        CsrClass* cls, const char* name, CLASSTYPE type, const char* nameSpace, TBuildTagContext* ctx, const char* tag);
    void TakeContextTag(CsrClass* cls, TBuildTagContext* ctx, const char* tag);
    TBuildTagContext* ClassDeclContext() const;
    void AddBaseClasses(CsrClass* cls, TGA_DataRecord* bases);
    int SkipInclude(TGA_DataRecord* record, const char* filePart);
    CsrIncludeFile* AppendInclude(const char* filePart);
    void SetIncludeStyleAndTag(CsrIncludeFile* include, TGA_DataRecord* record);
    String ItemClassName(String& name, int& opened);
    String ClassLabel(const CsrClass* cls, const char* name) const;

    // AddFunction, at its steps.
    int PrepareFunction(TFunctionDeclarator& d);
    void NameConstructorAndDestructor(TFunctionDeclarator& d);
    int ChooseFunctionTarget(TFunctionDeclarator& d);
    CsrFunction* FindOrAddFunction(TFunctionDeclarator& d);
    void MergeParameters(TFunctionDeclarator& d, CsrFunction* fn, int existed);
    void SetFunctionAttributes(TFunctionDeclarator& d, CsrFunction* fn);
    void ApplyPureSpecifier(TFunctionDeclarator& d, CsrFunction* fn);
    void SetFunctionMfcType(TFunctionDeclarator& d, CsrFunction* fn);
    void SetFunctionBody(TFunctionDeclarator& d, CsrFunction* fn);
    void AddInitializers(TFunctionDeclarator& d, CsrFunction* fn);
    void AddExceptions(TFunctionDeclarator& d, CsrFunction* fn);
    int FilterByParmTypes(std::vector<CsrFunction*>& candidates, TGA_DataRecord* parms);
    template <class Item> void FillItem(Item* item, TGA_DataRecord* record);

    // AddDataItem, at its steps.
    String MakeDataDeclaration(const String& name, const String& type, const String& suffix);
    int MoveSpecialDeclaration(TDataDeclarator& d);
    void SetDataAttributes(TDataDeclarator& d, CsrData* item);

    // MFC capture internals.
    int CppTokenOf(const char* name);
    CsrFunction* FindHandlerByWmName(CsrClass* cls, const char* entryName);
    CsrFunction* FindHandlerById(CsrClass* cls, TGA_DataRecord* entry, const TMapEntryArgv& prototype);
    void AddMessageMapEntries(CsrClass* cls, TGA_DataRecord* entries);
    // A class-map block of `cls`: the pending description followed by `block`.
    void AddMapBlock(CsrClass* cls, const char* firstLine, const char* block);
    // The pending description's comments followed by `code`, registered as
    // custom code as they stand; the pending description is then empty.
    TRegisteredText RegisterDescribedCode(const char* code);
    // The MFC member or data type that the open region gives a declaration
    // (3056 for a region that gives none).
    MFC_MEMBER_TYPE RegionMemberType();
    MFC_DATA_TYPE RegionDataType();
    // A macro call kept as custom code, with its ';' when it had one.
    void CreateMacroCustomCode(String macro, int endsStatement);
    // The open region is a dispatch or event region of the class being
    // declared: parsed for its members, not kept as text.
    int IsMemberRegion() const;

    // Registration internals.
    void RegBegin(int strip);
    TRegisteredText RegEnd();
    int RegCodeRange(const TTextRange& range);
    int RegCodeLine(String& line);
    int RegAddLine(const char* line);
    void StripIndent(String& line);
    String ReindentedComment(const TTextRange& comment);

    TSystem* system;
    TCaptureParser* parser = nullptr;
    TQuickCaptureMap* quickCaptureMap = nullptr;
    const char* moduleElementPos = nullptr;
    int moduleElementPosEnable = 1;
    std::unique_ptr<TStackAllocator> allocator;
    std::unique_ptr<TRegisteredNameTable> nameTable;
    std::unique_ptr<TRegisteredTextTable> textTable;
    std::unique_ptr<TIncludeSymbolUtility> includeSymbols;
    String headerExt;
    int headerExtLoaded = 0;
    std::unique_ptr<TCppStringTable> cppTokens;
    std::unique_ptr<TMessageDatabase> messages;
    TClassWizardRegion cwizRegion;
    std::unique_ptr<TFileIdentInfo> fileIdent;
    CsrList<CsrClass> classes{};
    CsrList<CsrHeaderFile> headerFiles{};
    CsrList<CsrSourceFile> sourceFiles{};
    CsrClass* currentClass = nullptr;
    CsrClass* recentClass = nullptr;
    CsrClass* classByIdCache = nullptr;
    TRegisteredName lastPlace = nullptr;  // CurrentPlace's last answer, in the allocator
    // The class list by qualified name, keyed by texts of the name table;
    // dropped when a class is renamed and made again when next asked.
    std::unordered_map<std::string_view, std::vector<CsrClass*>> classesByName;
    bool classesIndexed = false;
    CsrClass* firstClass = nullptr;
    CsrClass* waitingRoom = nullptr;
    CsrHeaderFile* currentHeader = nullptr;
    CsrSourceFile* currentSource = nullptr;
    STATE stateStack[2] = {STATE_NONE, STATE_NONE};
    // An item was read after the header's class declaration.
    int itemAfterClass = 0;
    int stateDepth = 0;
    TTextFileRange inputText;
    // The items of the declaration being read, each with the list it joined.
    std::vector<std::pair<CsrList<CsrData>*, CsrData*>> uncommittedData;
    std::vector<std::pair<CsrList<CsrFunction>*, CsrFunction*>> uncommittedFunctions;
    TCompoundTextRange accumulators[kAccumulators];
    int regStrip = 0;
    int regPendingBlankLines = 0;
    String regCodeLine;  // the line RegCodeRange registers
    int regLineWritten = 0;
    int indentSize = 4;
    int tabSize = 4;
    TRegEx pfnPattern;
    TRegEx specialSymbolPattern;  // compiled on first use
    UINT notifyMsg = 0;
    int descriptionEnable = 1;
    int nextIncludeFlag = 1;
    int descriptionCount = 0;
    ULONG32 pendingItemId = 0;
    int pendingItemIsData = 0;
    int trivialCommentThreshold = -1;  // read on first use
    TModHistoryTracker historyTracker{*this};
};

template <class T> inline T* TCaptureSymbolTable::New()
{
    // Records are never destroyed one by one, and the allocator aligns a
    // block only as far as the sizes before it keep it aligned.
    static_assert(std::is_trivially_destructible_v<T>);
    static_assert(alignof(T) <= 8 && sizeof(T) % 8 == 0);
    T* record = new (Alloc(static_cast<int>(sizeof(T)))) T();
    if constexpr (requires { record->place; })
        record->place = CurrentPlace();
    return record;
}

template <class Item> inline void TCaptureSymbolTable::FillItem(Item* item, TGA_DataRecord* record)
{
    item->text = RegisterName(record->GetName());
    item->lineComment = RegisterName(record->GetLineComment());
    item->buildTag = RegisterName(record->GetBuildTag());
    item->description = record->GetDescription();
}
