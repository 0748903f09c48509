// The capture parser's declaration state, scopes, logging and the parse of
// one file.
#include <algorithm>
#include <charconv>
#include <cstring>
#include <string>

#include "capture/captureparser.h"

#include <cstdio>

#include "capture/capturegrammar.h"
#include "capture/ficaptureoptions.h"
#include "capture/scanner.h"
#include "capture/scanutil.h"
#include "capture/symboltable.h"
#include "kernel/ascii.h"
#include "kernel/capturelog.h"
#include "kernel/pathname.h"
#include "kernel/status.h"

TCaptureParser::TCaptureParser(TFICaptureOptions* options, TCaptureSymbolTable* table, TAbsCaptureDict* dictionary,
    TCaptureLogfile* logfile, TStatusDialog* dialog)
    : TStatusDialogUser(dialog), options(options), table(table), dictionary(dictionary), logfile(logfile)
{}

TCaptureParser::~TCaptureParser()
{
    // The proxy reaches the symbol table while it goes.
    proxy.reset();
    // Only its own registration is cleared. Parse() puts back an earlier parser but never a null
    // one, so after a first parse this parser stays registered until here.
    if (table != nullptr && table->GetCaptureParser() == this)
        table->SetCaptureParser(nullptr);
}

void TCaptureParser::SetAccess(ACCESS a)
{
    access = a;
    if (table != nullptr)
        table->SetAccess(a);
}

void TCaptureParser::SetClassSpecifier(TGA_ClassSpecifier* spec)
{
    // A null specifier leaves the class shown on the status line as it was.
    classSpecifier = spec;
    if (spec != nullptr)
        StatSetClass(spec->FullName());
}

// ------------------------------------------------------------------ contexts

void TCaptureParser::SetDeclaratorBuildTagContextID(int id)
{
    // The earlier claim is released before the look-up, so an id of 0 or of no open context leaves
    // the declarator without a claim.
    ResetDeclaratorBuildTagContext();
    TBuildTagContext* context = contexts.Find(id);
    if (id == 0 || context == nullptr)
        return;
    CloseCommentProxy();
    context->SetConsumed(1);
    declaratorContextId = id;
}

void TCaptureParser::ResetDeclaratorBuildTagContext()
{
    // The claimed context may have left the chain by now. Then there is nothing to release and
    // just the id is forgotten.
    if (TBuildTagContext* context = contexts.Find(declaratorContextId))
        context->SetConsumed(0);
    declaratorContextId = 0;
}

// ------------------------------------------------------------------ scopes

void TCaptureParser::BeginExternCScope(int braceless)
{
    // Exactly 1 means braceless; every other value makes a scope that EndScope() can close.
    scopes.push_back({TCaptureScope::ExternC, braceless == 1 ? 0 : 1, String("C")});
}

void TCaptureParser::BeginNamespaceScope(const char* name, int braceless)
{
    scopes.push_back({TCaptureScope::Namespace, braceless == 1 ? 0 : 1, String(name)});
    if (table != nullptr)
        table->SetAssociatedClass(nullptr, CLASSTYPE_ANY, nullptr, 0);
}

void TCaptureParser::EndScope()
{
    // A braceless scope on top counts as an error too and stays on the stack:
    // FinishModuleElement() removes those once they have been used.
    if (!scopes.empty() && scopes.back().braced)
        scopes.pop_back();
    else
        LogError(ESP_NO_BLOCK_TO_END, nullptr);
}

void TCaptureParser::PopScope()
{
    if (!scopes.empty())
        scopes.pop_back();
}

void TCaptureParser::PopAllScopes()
{
    scopes.clear();
}

String TCaptureParser::GetNamespacePath() const
{
    String path;
    for (const TCaptureScope& scope : scopes) {
        if (scope.kind != TCaptureScope::Namespace)
            continue;
        // The separator depends on the path so far, not on the position in the stack: namespace A,
        // extern "C", namespace B gives "A::B", and an outer extern "C" adds nothing in front.
        if (path.Len())
            path += "::";
        path += scope.name;
    }
    return path;
}

// ------------------------------------------------------------------ module elements

void TCaptureParser::ResetMemberStateVariables()
{
    isInline = isStatic = isVirtual = isFriend = isExplicit = 0;
    ResetDeclaratorBuildTagContext();
    if (scanner != nullptr)
        scanner->ClearHistory();
    if (table != nullptr)
        table->CommitDeclaration();
    const TCaptureScope* innermost = scopes.empty() ? nullptr : &scopes.back();
    // A braceless scope that nothing has used yet still waits for its declaration, so the table's
    // item id has to outlast this reset.
    const int unusedBraceless = innermost != nullptr && !innermost->braced && innermost->useCount == 0;
    if (!unusedBraceless && table != nullptr)
        table->ResetZorvaneItemId();
}

void TCaptureParser::FinishModuleElement()
{
    // Runs before the scopes are popped below, because it looks at the innermost scope and its use
    // count.
    ResetMemberStateVariables();
    ++moduleElements;
    conditionals.CodeSeen();
    // Both pointers are borrowed, so they are dropped together with the pending objects deleted
    // below and cannot outlive them.
    classSpecifier = nullptr;
    templateParmList = nullptr;
    DeletePendingObjects();
    // Stops at the first scope that is braced or still unused. With a braced namespace holding two
    // used braceless scopes, both go and the namespace stays.
    while (!scopes.empty() && !scopes.back().braced && scopes.back().useCount > 0)
        scopes.pop_back();
    // The next code token marks where the next module element begins.
    const int bracelessOnTop = !scopes.empty() && !scopes.back().braced;
    // A braceless scope left on top has a use count of 0: its declaration is still to come and
    // belongs to the same module element, so no new start is marked.
    if (!bracelessOnTop && table != nullptr)
        table->SetModuleElementPosEnable(1);
}

void TCaptureParser::ResetStateVariables()
{
    // Comes before PopAllScopes() because it reads the scope stack. Pending objects and the
    // comment proxy are not touched here; Parse() clears them itself.
    ResetMemberStateVariables();
    access = ACCESS_PRIVATE;
    classSpecifier = nullptr;
    moduleElements = 0;
    templateParmList = nullptr;
    conditionals.Reset();
    PopAllScopes();
}

// ------------------------------------------------------------------ parsing

void TCaptureParser::EnterFunctionGroupOfFile()
{
    const char* input = table->GetInputFilename();
    if (input == nullptr || *input == '\0')
        return;
    TPathname path(input);
    std::string group = path.File();
    group.resize(group.size() - std::string(path.Ext()).size());
    // A word starts at the beginning or after a blank, nothing else: "myFILE utils" becomes
    // "Myfile Utils", while "my_file" becomes "My_file".
    for (size_t i = 0; i < group.size(); ++i) {
        const int initial = i == 0 || group[i - 1] == ' ';
        group[i] = static_cast<char>(initial ? SceAsciiUpper(static_cast<unsigned char>(group[i]))
                                             : SceAsciiLower(static_cast<unsigned char>(group[i])));
    }
    table->SetAssociatedClass(group.c_str(), CLASSTYPE_FNGROUP, nullptr, 0);
}

int TCaptureParser::Parse()
{
    if (table == nullptr)
        return Fail(ESP_ANALYSIS_ABORTED);
    const TTextFileRange& input = table->GetInputTextRange();
    errorLine = 0;
    auto grammar = std::make_unique<TCaptureGrammar>(*this);
    TCaptureParser* const previousParser = table->GetCaptureParser();
    table->SetCaptureParser(this);
    ResetStateVariables();
    if (options != nullptr && options->CreateFunctionGroups)
        EnterFunctionGroupOfFile();

    // A null range is parsed as an empty text, so the grammar gets a valid pointer in either case.
    const int result = grammar->Run(input.IsNull() ? "" : input.begin(), input.IsNull() ? 0 : input.size());
    // Adds up over the parses until ResetLineCount(). The smaller value counts because the
    // scanner's line can lie past the last line of the file.
    lineCount += std::min(grammar->Scanner().GetLine(), grammar->Scanner().GetLastLine());
    // The drop has to precede the table's last commit, which would otherwise still find the items
    // of a failed parse.
    if (result != 0)
        table->DropUncommittedItems();
    table->LastChanceToCommitGlobals();
    // Must run before ResetStateVariables(), which empties the scope stack that the warning looks
    // at.
    if (result == 0)
        WarnUnclosed();

    // The failure names the line the scanner stopped at.
    const String location = GetLocation();
    CloseCommentProxy();
    DeletePendingObjects();
    ResetStateVariables();
    if (previousParser != nullptr)
        table->SetCaptureParser(previousParser);
    grammar.reset();
    errorLine = 0;

    // Cancelling is tested before the result, so a cancelled parse returns 0 without a status
    // whether or not the grammar accepted the input.
    if (IsCanceled())
        return 0;
    if (result == 0)
        return 1;
    return Fail(ESP_ANALYSIS_ABORTED, nullptr, location);
}

void TCaptureParser::WarnUnclosed()
{
    // One warning covers all open scopes, however many there are; open conditionals are listed one
    // by one.
    if (!scopes.empty())
        LogWarning(ESP_UNCLOSED_BLOCK, nullptr);
    if (contexts.Depth() == 0)
        return;
    LogWarning(ESP_UNCLOSED_CONDITIONAL, nullptr);
    for (int line : contexts.OpenLines()) {
        String detail;
        detail << "Conditional beginning at line " << line << " was never closed.";
        LogDetail(detail);
    }
}

void TCaptureParser::SetCommentProxy(TGA_CommentProxy* newProxy)
{
    // With a proxy open this closes it; without one it commits the newest pending object, which
    // stops being the current object once the new proxy is set.
    CommitCurrentObject();
    proxy.reset(newProxy);
}

TGA_Object* TCaptureParser::CurrentObject() const
{
    if (proxy)
        return proxy.get();
    return pending.empty() ? nullptr : pending.back().get();
}

void TCaptureParser::ResumePending(TGA_Object* object)
{
    auto it = std::find_if(pending.begin(), pending.end(), [object](const auto& held) { return held.get() == object; });
    // An object outside the chain changes nothing, not even the current object, since the commit
    // comes after this test.
    if (it == pending.end())
        return;
    CommitCurrentObject();
    // Moves the one entry to the end and keeps the order of the rest: A B C D with B resumed
    // becomes A C D B.
    std::rotate(it, it + 1, pending.end());
}

void TCaptureParser::CommitCurrentObject()
{
    // An open proxy stands in front of the pending chain, so closing it is the whole step and the
    // newest pending object is not committed.
    if (proxy) {
        CloseCommentProxy();
        return;
    }
    if (!pending.empty())
        pending.back()->Commit();
}

const char* TCaptureParser::GetLexerPos() const
{
    return scanner != nullptr ? scanner->GetLexerPos() : nullptr;
}

int TCaptureParser::BeginCWizCustomCode()
{
    return scanner != nullptr ? scanner->BeginCWizCustomCode() : 0;
}

int TCaptureParser::EndCWizCustomCode()
{
    return scanner != nullptr ? scanner->EndCWizCustomCode() : 0;
}

// ------------------------------------------------------------------ logging

String TCaptureParser::GetLocation() const
{
    return String(LocationText());
}

const char* TCaptureParser::LocationText() const
{
    const char* input = table != nullptr ? table->GetInputFilename() : nullptr;
    const bool named = input != nullptr && *input != '\0';
    // A line set by SetErrorLine() wins over the scanner's; without either it is 0, and the
    // location then has no line part.
    int line = errorLine != 0 ? errorLine : scanner != nullptr ? scanner->GetLine() : 0;
    // A fault that runs to the end of the file is told at its last line.
    if (scanner != nullptr)
        line = std::min(line, scanner->GetLastLine());
    // The text of the last place asked for is answered again as it is.
    if (locationKnown && line == locationLine && named == locationNamed && (!named || locationInput == input))
        return locationText.c_str();
    locationKnown = true;
    locationLine = line;
    locationNamed = named;
    locationText.clear();
    if (named) {
        if (locationInput != input) {
            locationInput = input;
            locationFile = static_cast<const char*>(TPathname(input).File());
        }
        locationText = locationFile;
    }
    if (line > 0) {
        char number[24];
        number[0] = '(';
        // The limit keeps one byte free for the closing parenthesis. to_chars writes no
        // terminator, hence the append by range.
        char* end = std::to_chars(number + 1, number + sizeof number - 1, line).ptr;
        *end++ = ')';
        locationText.append(number, end);
    }
    return locationText.c_str();
}

void TCaptureParser::Log(int severity, int code, const char* text)
{
    if (logfile == nullptr)
        return;
    const String location = GetLocation();
    logfile->LogItem(static_cast<TCaptureLogfile::SEVERITY_CODE>(severity), code, text, location);
}

void TCaptureParser::LogError(int code, const char* text)
{
    Log(TCaptureLogfile::SEV_ERROR, code, text);
}

void TCaptureParser::LogWarning(int code, const char* text)
{
    Log(TCaptureLogfile::SEV_WARNING, code, text);
}

void TCaptureParser::LogInfo(int code, const char* text)
{
    Log(TCaptureLogfile::SEV_INFO, code, text);
}

void TCaptureParser::LogDetail(const char* text)
{
    if (logfile != nullptr && text != nullptr)
        logfile->LogDetail(text);
}

void TCaptureParser::LogDetail(const TTextRange& text)
{
    if (logfile != nullptr && !text.IsNull())
        logfile->LogDetail(text);
}

void TCaptureParser::CompressWhiteSpace(char* text)
{
    if (text == nullptr)
        return;
    // In place, a text that ends in a line comment has no room for the
    // comment's line end; every other result is no longer than the text.
    const size_t room = std::strlen(text);
    const std::string compressed = ::CompressWhiteSpace(text);
    const size_t size = std::min(compressed.size(), room);
    // The size never exceeds the old length, so the terminator lands at the latest where the old
    // one stood and the caller's buffer suffices.
    std::memcpy(text, compressed.data(), size);
    text[size] = '\0';
}

void TCaptureParser::CompressWhiteSpace(String& text)
{
    // Builds a new string, so unlike the in-place form it can keep the line end after a closing
    // line comment.
    text = String(::CompressWhiteSpace(static_cast<const char*>(text)).c_str());
}
