// The capture export: writes the classes of a capture symbol table as DX text
// that the DX reader applies to the repository.
//
// `TFIExportEngine` writes one captured class per `ExportClass` call: the
// directives that create the class, or update it in quick capture (exist
// action Update with preserved class ids, for a class whose generated files
// carry its repository id), with its files, texts, lists, members and custom
// code. Quick capture keeps item ids through the quick-capture map, writes
// empty directives that clear what the sources no longer have and deletes the
// items of the map that no captured item used.
//
// A class is written to memory first and reaches the stream only whole: a
// failure or a cancel (1024) leaves the stream as it was, with the failure in
// the engine's status.
//
// No text is cut on its way into the repository: the repository keeps names,
// types, declarations, line comments and file names in fields of fixed
// width, which the DX reader fills with what fits. A class holding a longer
// text is refused whole (3060, naming class, item, field and lengths, at the
// place its item was read), and every such text is logged as an error at its
// file and line; the other classes go on. Every text the engine writes stays on its line: values
// are quoted (`TExportHelper::QuoteString`), and a path or a tag written in a
// text or comment line shows its control characters as C escapes, so that no
// captured file name can add a directive of its own.
//
// Notes go to the capture log (when one is given): where the class was
// declared and defined, combined files and custom code (3030, 3032), unused
// history (3039) and moved or synthesized includes (3057 to 3059). A failing
// file-name expression is logged as a warning and gives an empty name.
//
// The engine borrows the symbol table, options, log and stream; it owns only
// the generator dictionary it makes on first need. One thread.
#pragma once

#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "capture/csrrecords.h"
#include "kernel/dxtoken.h"
#include "kernel/statusdlg.h"

class TCaptureLogfile;
class TCaptureSymbolTable;
class TFICaptureOptions;
class TGenDictionary;
class TQuickCaptureMap;

class TFIExportEngine : public TStatusDialogUser {
public:
    // How a text directive without a text is written.
    enum TEXTMODE { TEXT_NO = 0, TEXT_YES = 1, TEXT_DEFAULT = 2 };

    TFIExportEngine(TCaptureSymbolTable* table, TFICaptureOptions* options, TCaptureLogfile* logfile,
        std::ostream& output, TStatusDialog* dialog = nullptr);
    ~TFIExportEngine() override;
    TFIExportEngine(const TFIExportEngine&) = delete;
    TFIExportEngine& operator=(const TFIExportEngine&) = delete;

    // Writes the class: 1, or 0 with the failure in the engine's status.
    int ExportClass(CsrClass* cls);
    // The failure of the last ExportClass is in the log already (each text
    // too long for its field is logged where it was read): the caller logs
    // it no second time.
    int FailureLogged() const { return failureLogged; }

    // The map of the class being re-captured; not owned, may be null.
    void SetQuickCaptureMap(TQuickCaptureMap* map) { quickCaptureMap = map; }
    TQuickCaptureMap* GetQuickCaptureMap() const { return quickCaptureMap; }
    // The fleet intake program's Scoutline capture; 0 by default.
    void SetScoutlineCapture(int on) { scoutline = on; }

    // Modes of the class being exported.
    int IsQuickCapture() const;
    int IsScoutlineCapture() const { return scoutline; }
    int IsLegacyCapture() const { return !IsQuickCapture() && !IsScoutlineCapture(); }
    int IsSkeleton() const;
    // The tag is the active class or item tag (the same interned text): a
    // nested item inherits it and writes an empty one.
    int IsRedundantBuildTag(const char* tag) const;
    void SetActiveClassBuildTag(const char* tag) { activeClassTag = tag; }
    void SetActiveItemBuildTag(const char* tag) { activeItemTag = tag; }

private:
    using Files = std::vector<CsrSourceFile*>;
    using Includes = std::vector<CsrIncludeFile*>;
    using Classes = std::vector<CsrClass*>;

    int EmitClass(CsrClass* cls);
    // The steps that gather what the class's files hold.
    Files CollectRelatedSources(CsrClass* cls) const;
    Includes CollectIncludes(const Files& files, int& precompiledHeader) const;
    Classes CollectOtherClasses(CsrClass* cls, const Files& files) const;
    void LogClassOrigin(CsrClass* cls, const Files& files);
    int EmitClassHead(CsrClass* cls, const Files& files);
    int EmitClassBody(
        CsrClass* cls, const Files& files, const Includes& includes, const Classes& others, int precompiledHeader);

    // ---- Line primitives
    int EmitClassDirective(CsrClass* cls);
    int EmitDXLevel();
    int EmitDirective(TOKENTYPE token, const char* argument = nullptr, int quote = 0, const char* prefix = "");
    int EmitDirectiveWithString(TOKENTYPE token, const char* text, int quote = 1);
    int EmitBoolDirective(TOKENTYPE token, int flag);
    void EmitKeyword(TOKENTYPE token, const char* prefix);
    void EmitString(const char* text, int quote);
    int EmitTextDirective(TOKENTYPE token, TRegisteredText text, const char* argument, TEXTMODE mode);
    int EmitRegisteredText(TRegisteredText text);
    // One text line: a blank and the line.
    int EmitTextLine(std::string_view line);
    int EmitDataDirective(TOKENTYPE token, const std::string& text, const char* lineComment, const char* buildTag,
        TRegisteredText description);
    int EmitBuildTag(const char* tag);

    // ---- Single values
    int EmitName(const char* text) { return EmitDirectiveWithString(kwName, text); }
    int EmitModifier(const char* text) { return EmitDirectiveWithString(kwModifier, text); }
    int EmitOwner(const char* text) { return EmitDirectiveWithString(kwOwner, text); }
    int EmitReturnType(const char* text) { return EmitDirectiveWithString(kwReturnType, text); }
    int EmitCallType(const char* text) { return EmitDirectiveWithString(kwCallType, text); }
    int EmitComment(const char* text) { return EmitDirectiveWithString(kwComment, text); }
    int EmitKeywords(const char* text);
    int EmitClassType(CLASSTYPE type);
    int EmitAccess(ACCESS access);
    int EmitExplicit(int flag) { return flag ? EmitDirective(kwExplicit) : 1; }
    int EmitGlobal(int flag) { return flag ? EmitDirective(kwGlobal) : 1; }
    int EmitExternC(int global, int externC) { return global && externC ? EmitDirective(kwExternC) : 1; }
    int EmitDefine(const CsrFunction* fn);
    int EmitMFC(int messageMap, MFC_TYPE type, int stdAfx, int classWizard);
    int EmitMFC(MFC_DATA_TYPE type);
    int EmitMFC(MFC_MEMBER_TYPE type);

    // ---- Lists
    template <class Item> int EmitItemList(TOKENTYPE token, const CsrList<Item>& items, int clearWhenEmpty);
    int EmitBaseClassList(CsrClass* cls);
    int EmitTemplateParmList(CsrClass* cls);
    int EmitFriendList(CsrClass* cls);
    int EmitInitializerList(const CsrFunction* fn);
    int EmitInclude(TOKENTYPE token, const CsrIncludeFile* include, const char* lineComment);
    int EmitDataList(CsrClass* cls);
    int EmitData(const CsrData* item);
    int EmitFunctionList(CsrClass* cls);
    int EmitFunction(const CsrFunction* fn);
    int EmitFunctionAttributes(const CsrFunction* fn);
    // Status line 2 shows the item; 0 when the user cancelled (1024).
    int BeginItem(const char* name);

    // ---- Field widths
    // Notes `text` when the repository's field of `width` (terminator
    // included) cannot hold it whole; the item is the current one.
    // `fieldSuffix` follows the field's name ("base class" " line comment").
    void CheckWidth(std::string_view text, int width, const char* field, const char* fieldSuffix = "");
    void CheckWidth(const char* text, int width, const char* field, const char* fieldSuffix = "")
    {
        CheckWidth(std::string_view(Text(text)), width, field, fieldSuffix);
    }
    // A list item's text and line comment (the kind from the directive).
    void CheckListItem(TOKENTYPE token, const char* text, const char* lineComment);
    // The item the texts checked next belong to ("" for the class), and
    // where it was read (null: where the class was).
    void SetCheckedItem(const std::string& item, const char* place);
    // Logs every text noted and fails with the first (3060); 1 when none.
    int RefuseOverlongTexts();
    static const char* Text(const char* text) { return text != nullptr ? text : ""; }

    // ---- Files and includes
    int EmitHeaderFile(const CsrHeaderFile* header);
    int EmitSourceFile(CsrClass* cls, const Files& files);
    std::string CapturedSourcePath(CsrClass* cls, const Files& files) const;
    int EmitFilename(TOKENTYPE token, int style, const char* capturedName, const char* expression);
    std::string ComputeFilename(int style, const char* capturedName, const char* expression);
    std::string GetHeaderFileName(const CsrClass* cls);
    int EmitHeaderIncludeList(const CsrHeaderFile* header);
    int EmitSourceIncludeList(const Includes& includes, CsrClass* cls, const Classes& others);
    void LogRelocatedIncludes(CsrClass* cls, const Classes& others, TOKENTYPE keyword, int reusabilityIssue);
    int EmitSynthesizedInclude(const CsrClass* other, TOKENTYPE keyword);
    int EmitUpdateTimestamp(CsrClass* cls, const Files& files);
    int EmitDeletedItems();

    // ---- Class texts
    int EmitDescription(CsrClass* cls, const Files& files);
    int EmitDescriptionDivider();
    int EmitHistory(CsrClass* cls, const Files& files);
    int EmitHistoryDirective();
    int EmitHistoryText(TRegisteredText history, const char* path);
    int EmitCustomCode(CsrClass* cls, const Files& files);
    int EmitCustomHn(CsrClass* cls, TRegisteredText text, int n);
    int EmitCustomSn(CsrClass* cls, const Files& files, int n, const std::string& extra);
    // The relocated declarations of the header (H2) or of the sources (S1),
    // after the custom directive, which is written first when it is not yet.
    int EmitRelocated(CsrClass* cls, int fromHeader, TOKENTYPE section, int written);
    static TRegisteredText GetCustomCode(const CsrSourceFile* file, int n);

    // ---- Names and helpers
    std::string FmtClassName(const char* name) const;
    std::string FmtItemSelector(ULONG32 itemId) const;
    std::string QualifiedName(const CsrClass* cls) const;
    int DXLevel() const;
    TGenDictionary* GetGenDictionary();
    void LogInfoOrWarning(int status, const char* diagnostic);
    void LogRegisteredText(TRegisteredText text);

    TQuickCaptureMap* quickCaptureMap = nullptr;
    TCaptureSymbolTable* table;
    TCaptureLogfile* logfile;
    TFICaptureOptions* options;
    std::unique_ptr<TGenDictionary> dictionary;
    CsrClass* currentClass = nullptr;
    std::ostream& output;
    const char* activeClassTag = nullptr;
    const char* activeItemTag = nullptr;
    int scoutline = 0;
    std::string classText;    // the class being written
    std::string textScratch;  // the registered text being written
    struct TOverlong {
        std::string item;
        std::string field;
        size_t length;
        int room;
        const char* place;
    };
    std::vector<TOverlong> overlong;  // of the class being written
    int failureLogged = 0;
    std::string checkedItem;
    const char* checkedPlace = nullptr;
};
