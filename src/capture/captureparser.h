// The capture parser's state while one module element (one top-level
// declaration or definition) of a file is read, and its logging front.
//
// `TCaptureParser` holds what the grammar actions and the symbol table share:
// the access in force, the class specifier being declared, the template
// parameter list of a `template <...>` prefix, the keyword flags of the
// declarator (inline, static, virtual, friend, explicit), the build-tag
// context the declarator claimed, the stack of namespace and `extern "C"`
// scopes and the open build-tag contexts with the include-guard watch. Every message it logs carries the
// current file's name (and line while a scanner runs). It borrows the
// options, dictionary, symbol table and log; it owns the scopes, contexts
// and the open comment proxy. One parser per capture run, one thread.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "capture/buildtagcontext.h"
#include "capture/conditionals.h"
#include "capture/csrrecords.h"
#include "capture/gaobjects.h"
#include "kernel/esp.h"
#include "kernel/statusdlg.h"
#include "kernel/string.h"
#include "kernel/textrange.h"

class TAbsCaptureDict;
class TCaptureLogfile;
class TCaptureScanner;
class TCaptureSymbolTable;
class TFICaptureOptions;
struct TCaptureComment;
struct TCaptureTokenValue;

// Sees what the scanner hands the grammar, as it comes and before the grammar
// acts on it: every token with its value, and every comment that ends. For
// checks from outside the capture (its fuzz target holds the ranges to the
// scanned text); the capture itself needs none.
class TCaptureScanWatch {
public:
    virtual ~TCaptureScanWatch() = default;
    virtual void Token(int code, const TCaptureTokenValue& value) = 0;
    virtual void Comment(const TCaptureComment& comment) = 0;
};

// A namespace or `extern "C"` scope. A braceless scope applies to the next
// declaration only.
struct TCaptureScope {
    enum KIND { ExternC = 0, Namespace = 1 };
    KIND kind;
    int braced;
    String name;
    int useCount = 0;
};

class TCaptureParser : public TStatusDialogUser {
public:
    TCaptureParser(TFICaptureOptions* options, TCaptureSymbolTable* table, TAbsCaptureDict* dictionary,
        TCaptureLogfile* logfile, TStatusDialog* dialog = nullptr);
    // Clears the symbol table's parser when it is this one.
    ~TCaptureParser() override;
    TCaptureParser(const TCaptureParser&) = delete;
    TCaptureParser& operator=(const TCaptureParser&) = delete;

    TFICaptureOptions* GetCaptureOptions() const { return options; }
    TCaptureSymbolTable* GetCST() const { return table; }
    TAbsCaptureDict* GetDictionary() const { return dictionary; }
    TCaptureLogfile* GetLogfile() const { return logfile; }

    ACCESS GetAccess() const { return access; }
    // Stores the access and switches the symbol table's class state.
    void SetAccess(ACCESS a);
    TGA_ClassSpecifier* GetClassSpecifier() const { return classSpecifier; }
    void SetClassSpecifier(TGA_ClassSpecifier* spec);
    TGA_DataRecord* GetTemplateParmList() const { return templateParmList; }
    void SetTemplateParmList(TGA_DataRecord* list) { templateParmList = list; }

    int GetInline() const { return isInline; }
    int GetStatic() const { return isStatic; }
    int GetVirtual() const { return isVirtual; }
    int GetFriend() const { return isFriend; }
    int GetExplicit() const { return isExplicit; }
    void SetInline(int on) { isInline = on; }
    void SetStatic(int on) { isStatic = on; }
    void SetVirtual(int on) { isVirtual = on; }
    void SetFriend(int on) { isFriend = on; }
    void SetExplicit(int on) { isExplicit = on; }

    int GetNumModuleElements() const { return moduleElements; }
    int GetLineCount(int) const { return lineCount; }
    void ResetLineCount(int count) { lineCount = count; }

    // ---- Build-tag contexts
    TBuildTagContextChain& Contexts() { return contexts; }
    // The conditional directives and the include-guard watch of the parse.
    TCaptureConditionals& Conditionals() { return conditionals; }
    int GetDeclaratorBuildTagContextID() const { return declaratorContextId; }
    // Claims the open context `id` for the declarator being read (0: none).
    void SetDeclaratorBuildTagContextID(int id);
    void ResetDeclaratorBuildTagContext();

    // ---- Scopes
    void BeginExternCScope(int braceless);
    void BeginNamespaceScope(const char* name, int braceless);
    // Pops the innermost scope when a brace closes it; else error 3026.
    void EndScope();
    // A braced namespace scope without side effects, for a look-up that
    // closes it again (`PopScope`).
    void PushNamespaceScope(const char* name) { scopes.push_back({TCaptureScope::Namespace, 1, String(name)}); }
    // Pops the innermost scope whatever closes it.
    void PopScope();
    void PopAllScopes();
    TCaptureScope* InnermostScope() { return scopes.empty() ? nullptr : &scopes.back(); }
    int ScopeDepth() const { return static_cast<int>(scopes.size()); }
    // The names of the namespace scopes, outermost first, joined by "::".
    String GetNamespacePath() const;

    // ---- Module elements
    // Clears the keyword flags and the declarator's context.
    void ResetMemberStateVariables();
    // After every module element: member state, element count, specifier
    // and template list, and the braceless scopes that have been used.
    void FinishModuleElement();

    // ---- Attribute objects of the grammar
    // Takes `object` into the chain of pending objects, which lives until
    // the module element ends; the current object commits first (the open
    // proxy closes).
    template <class T> T* KeepPending(T* object)
    {
        CommitCurrentObject();
        pending.emplace_back(object);
        return object;
    }
    // `object`, of the chain, becomes the newest pending object again: an
    // item read whole takes the comments after it from the parts it was
    // read with. The current object commits first.
    void ResumePending(TGA_Object* object);
    // The object that comments are offered to: the open proxy, else the
    // newest pending object; null when none.
    TGA_Object* CurrentObject() const;
    // The current object commits; the open proxy closes.
    void CommitCurrentObject();
    void DeletePendingObjects() { pending.clear(); }

    // ---- Parsing
    // Parses the symbol table's current file: 1 when it was read, 0 when it
    // could not be (status 3002 "Analysis aborted" at the file's line) or
    // the user cancelled (no status).
    int Parse();
    // Extraction actions that ran with a look-ahead token already read, over
    // the parses of this parser; the grammar keeps this at 0.
    int GetLookaheadFaults() const { return lookaheadFaults; }
    void CountLookaheadFault() { ++lookaheadFaults; }

    // ---- The comment proxy
    // Makes `proxy` the open one (the previous one is closed).
    void SetCommentProxy(TGA_CommentProxy* proxy);
    TGA_CommentProxy* GetCommentProxy() const { return proxy.get(); }
    void CloseCommentProxy() { proxy.reset(); }

    // ---- Scanner
    // The watch of the scans of this parser's parses (borrowed); null for none.
    void SetScanWatch(TCaptureScanWatch* watch) { scanWatch = watch; }
    TCaptureScanWatch* GetScanWatch() const { return scanWatch; }
    // The scanner while a parse runs, else null.
    TCaptureScanner* GetScanner() const { return scanner; }
    void SetScanner(TCaptureScanner* s) { scanner = s; }
    // Just after the scanner's current token; null without a scanner.
    const char* GetLexerPos() const;
    // The scanner's ClassWizard custom-code mode: from the opening comment
    // being read up to the closing one, the region is one token of text. 0
    // without a scanner or when the mode cannot start or end.
    int BeginCWizCustomCode();
    int EndCWizCustomCode();

    // ---- Logging and status lines
    void LogError(int code, const char* text);
    void LogWarning(int code, const char* text);
    void LogInfo(int code, const char* text);
    void LogDetail(const char* text);
    void LogDetail(const TTextRange& text);
    // Messages from here on name `line` instead of the scanner's line (0:
    // the scanner's again): a syntax error found past the place that caused it.
    void SetErrorLine(int line) { errorLine = line; }
    // The file part of the input file, and "(line)" while a scanner runs.
    String GetLocation() const;
    // The same text, valid until the next call.
    const char* LocationText() const;
    void StatSetClass(const char* text) { StatStatus(text, 2); }
    void StatSetMember(const char* text) { StatStatus(text, 3); }

    // Every run of white space becomes one blank; white space at both ends
    // goes. A line comment keeps the line end that ends it, and string and
    // character literals keep their white space (scanutil.h).
    static void CompressWhiteSpace(char* text);
    static void CompressWhiteSpace(String& text);

private:
    void Log(int severity, int code, const char* text);
    // Access private, no class or template list, no scopes, no member state.
    void ResetStateVariables();
    // With function groups on: the group named by the file's name.
    void EnterFunctionGroupOfFile();
    // After an accepted file: 3052 for an open scope, 3053 and a line per
    // open conditional (innermost first).
    void WarnUnclosed();

    TFICaptureOptions* options;
    TCaptureSymbolTable* table;
    TAbsCaptureDict* dictionary;
    TCaptureLogfile* logfile;
    ACCESS access = ACCESS_PRIVATE;
    TGA_ClassSpecifier* classSpecifier = nullptr;
    TGA_DataRecord* templateParmList = nullptr;
    int isInline = 0;
    int isStatic = 0;
    int isVirtual = 0;
    int isFriend = 0;
    int isExplicit = 0;
    int declaratorContextId = 0;
    int moduleElements = 0;
    TCaptureScanner* scanner = nullptr;
    TCaptureScanWatch* scanWatch = nullptr;
    int lineCount = 0;
    int errorLine = 0;
    // GetLocation's file part and the input name it was taken from: a
    // location is asked for with every text the table registers.
    mutable std::string locationInput;
    mutable std::string locationFile;
    mutable std::string locationText;
    mutable bool locationKnown = false;  // locationText was made for the line and the name below
    mutable int locationLine = 0;
    mutable bool locationNamed = false;
    std::vector<TCaptureScope> scopes;
    TBuildTagContextChain contexts;
    TCaptureConditionals conditionals{*this};
    std::unique_ptr<TGA_CommentProxy> proxy;
    std::vector<std::unique_ptr<TGA_Object>> pending;
    int lookaheadFaults = 0;
};
