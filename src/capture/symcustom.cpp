// The capture symbol table's custom code: preprocessor lines, macro
// statements, typedefs and template instances kept as they stand, and the
// #if, #elif, #else and #endif lines of the conditionals around them.
#include <cstring>

#include "capture/buildtagcontext.h"
#include "capture/captureparser.h"
#include "capture/conditionals.h"
#include "capture/scanutil.h"
#include "capture/symboltable.h"
#include "kernel/fileident.h"
#include "kernel/status.h"

namespace {

// The symbols the generator's special-symbols block defines.
const char* const kSpecialSymbolPattern = "_(ThisClass|NumBaseClass|(Base[0-9][#0-2]))";
// Typedefs this long are kept without looking into them.
constexpr int kLongTypedef = 512;

// "_Inherited", then only white space, then ";" at the end of the text.
bool EndsWithInheritedTypedef(const String& text)
{
    const char* const word = "_Inherited";
    const char* begin = text;
    for (const char* at = std::strstr(begin, word); at != nullptr; at = std::strstr(at + 1, word)) {
        const char* p = at + std::strlen(word);
        while (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n')
            ++p;
        if (*p == ';')
            return true;
    }
    return false;
}

}  // namespace

// ------------------------------------------------------------------ the guard watch

void TCaptureSymbolTable::ReportCodeToGuard()
{
    if (parser != nullptr)
        parser->Conditionals().CodeSeenToggle();
}

// ------------------------------------------------------------------ conditional lines

void TCaptureSymbolTable::EnterCustomCodeContext(int carryDescription)
{
    if (GetState() == STATE_NONE)
        return;
    // Comments before the first module element are the file's head.
    if (carryDescription && parser != nullptr && parser->GetNumModuleElements() > 0) {
        const TGA_Object* claimant = parser->CurrentObject();
        if (claimant == nullptr || !claimant->IsCommentWaiting())
            MoveDescriptionToCustomCode(0);
    }
    BeginCustomBuildTag(GetCurrentBuildTagContext());
}

void TCaptureSymbolTable::BeginCustomBuildTag(TBuildTagContext* ctx)
{
    if (ctx == nullptr || ctx->IsConsumed() || ctx->IsClassConditional())
        return;
    String line;
    if (ctx->IsElseSeen() && ctx->IsIfWritten()) {
        if (ctx->IsElseWritten())
            return;
        line = "#else";
        ctx->SetElseWritten();
    } else if (ctx->IsIfWritten()) {
        if (!ctx->IsElifSeen() || ctx->IsElifWritten())
            return;
        line << "#elif " << ctx->GetCurrentCondition();
        ctx->SetElifWritten(1);
    } else {
        line << "#if " << ctx->Format(0);
        ctx->SetIfWritten();
    }
    // The outer conditionals' lines come first.
    BeginCustomBuildTag(ctx->GetParent());
    if (TCompoundTextRange* code = GetCustomCode(GetState()))
        code->Append(line);
}

void TCaptureSymbolTable::EndCustomBuildTag(TBuildTagContext* ctx, int recursive)
{
    // A statement still waiting for its line's end belongs inside. An item's
    // proxy stays open: the comment on its line (an include's, whose state
    // advances right after it) is still to come.
    const TGA_CommentProxy* proxy = parser != nullptr ? parser->GetCommentProxy() : nullptr;
    if (proxy != nullptr && proxy->GetCustomCode() != nullptr)
        CloseOpenCommentProxy();
    TCompoundTextRange* code = GetCustomCode(GetState());
    for (; ctx != nullptr; ctx = recursive ? ctx->GetParent() : nullptr) {
        if (!ctx->IsIfWritten() && !ctx->IsElseWritten())
            continue;
        String line;
        line << "#endif\t/* " << ctx->Format(0) << " */";
        if (code != nullptr)
            code->Append(line);
        ctx->ClearWritten();
    }
}

void TCaptureSymbolTable::MarkClassConditional(TBuildTagContext* ctx, TBuildTagContext* outer)
{
    const STATE state = GetState();
    if (ctx == nullptr || !IsZorvaneGenerated() || (state != STATE_HEADER_HEAD && state != STATE_SOURCE_HEAD))
        return;
    if (outer != nullptr && !outer->IsConsumed())
        return;
    const TCompoundTextRange* code = GetCustomCode(state);
    if (code != nullptr && code->GetSize() > 0)
        return;
    // The generator closes the class's conditional at the very end of the
    // file, just before the guard's #endif: any other conditional at the
    // file's head is the user's (an "#ifdef _DEBUG" block) and keeps its
    // lines.
    const char* end = inputText.end();
    const char* after = ConditionalEnd(ctx->GetDirectivePos(), end);
    if (after == nullptr || !OnlyCommentsAndEndifs(after, end, outer != nullptr ? 1 : 0))
        return;
    ctx->SetClassConditional();
}

void TCaptureSymbolTable::PrepareToChangeState(STATE state)
{
    // EndCustomBuildTag delivers the open proxy into the region it was
    // made in.
    if (state != GetState())
        EndCustomBuildTag(GetCurrentBuildTagContext(), 1);
}

void TCaptureSymbolTable::EnterHeaderTail()
{
    if (GetState() != STATE_HEADER_AFTER_CLASS || !IsZorvaneGenerated())
        return;
    const TCompoundTextRange* afterClass = GetCustomCode(STATE_HEADER_AFTER_CLASS);
    if ((afterClass != nullptr && afterClass->GetSize() > 0) || itemAfterClass)
        SetState(STATE_HEADER_TAIL);
}

// ------------------------------------------------------------------ fragments

void TCaptureSymbolTable::AddCustomCode(const TTextRange& range)
{
    ReportCodeToGuard();
    EnterHeaderTail();
    if (!IsSpecialCaseDataItem(range))
        AppendCustomCode(range);
}

void TCaptureSymbolTable::KeepCustomCode(const TTextRange& range)
{
    CreateCustomCodeProxy(range);
}

int TCaptureSymbolTable::IsSpecialSymbol(const char* symbol)
{
    if (symbol == nullptr || *symbol == '\0')
        return 0;
    if (!specialSymbolPattern.IsCompiled())
        specialSymbolPattern.Compile(kSpecialSymbolPattern);
    const int matched = specialSymbolPattern.Match(symbol, 1);
    specialSymbolPattern.ClearError();
    return matched;
}

// ------------------------------------------------------------------ preprocessor lines

void TCaptureSymbolTable::AddPoundDefine(const TTextRange& range)
{
    if (parser != nullptr && !parser->Conditionals().DefineCheck(range))
        return;
    const String symbol = TCaptureConditionals::DirectiveSymbol(range, "define");
    if (IsZorvaneGenerated() && GetState() == STATE_SOURCE_BODY && symbol.Index("_SCHEMA") >= 0) {
        String schema = fileIdent->GetClassNameA();
        schema += "_SCHEMA";
        if (symbol == schema)
            return;
    }
    if (IsSpecialSymbol(symbol))
        return;
    KeepCustomCode(range);
}

void TCaptureSymbolTable::AddPoundLine(const TTextRange&)
{
    LogInfo(ESP_LINE_DIRECTIVE_IGNORED, nullptr);
}

void TCaptureSymbolTable::AddPoundPragma(const TTextRange& range)
{
    // "#pragma once" is no code: a guard before it still counts.
    if (String(range).Index("once") >= 0) {
        if (parser != nullptr)
            parser->Conditionals().SkipNextCodeSeen();
    } else {
        ReportCodeToGuard();
    }
    KeepCustomCode(range);
}

void TCaptureSymbolTable::AddPoundUndef(const TTextRange& range)
{
    ReportCodeToGuard();
    if (!IsSpecialSymbol(TCaptureConditionals::DirectiveSymbol(range, "undef")))
        KeepCustomCode(range);
}

void TCaptureSymbolTable::AddCodeStatement(const TTextRange& range)
{
    ReportCodeToGuard();
    KeepCustomCode(range);
}

void TCaptureSymbolTable::AddPoundError(const TTextRange& range)
{
    AddCodeStatement(range);
}

void TCaptureSymbolTable::AddPoundImport(const TTextRange& range)
{
    AddCodeStatement(range);
}

void TCaptureSymbolTable::AddStmtMacro(const TTextRange& range)
{
    AddCodeStatement(range);
}

void TCaptureSymbolTable::AddMacroUsage(const TTextRange& range)
{
    AddCodeStatement(range);
}

void TCaptureSymbolTable::AddNestedClass(const TTextRange& range)
{
    AddCodeStatement(range);
}

void TCaptureSymbolTable::AddTemplateInstance(const TTextRange& range)
{
    ReportCodeToGuard();
    String text("template ");
    text += String(range);
    CreateCustomCodeProxy(text);
}

void TCaptureSymbolTable::AddTypedef(const TTextRange& range)
{
    ReportCodeToGuard();
    if (IsSpecialCaseDataItem(range))
        return;
    const String text(range);
    if (range.size() < kLongTypedef && EndsWithInheritedTypedef(text))
        return;
    KeepCustomCode(range);
}
