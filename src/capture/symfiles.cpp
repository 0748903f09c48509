// The capture symbol table's files: opening and closing them, and their
// include lines.
#include <strings.h>

#include <algorithm>

#include "capture/captureparser.h"
#include "capture/ficaptureoptions.h"
#include "capture/symboltable.h"
#include "codegen/includesym.h"
#include "kernel/capturelog.h"
#include "kernel/fileident.h"
#include "kernel/pathname.h"

namespace {

String FilePart(const char* name)
{
    TPathname path(name);
    return String(path.File());
}

bool SameNameIgnoringCase(const String& a, const char* b)
{
    return strcasecmp(a, b) == 0;
}

}  // namespace

// ------------------------------------------------------------------ opening and closing

int TCaptureSymbolTable::OpenFile(const char* name, int isHeader, int updateTimestamp)
{
    // The kind of file picks the head state and the list it joins. The function group is set only
    // after a successful open, since it reads the identification that OpenMiscFile stores.
    const int opened = isHeader ? OpenHeaderFile(name, updateTimestamp) : OpenSourceFile(name, updateTimestamp);
    if (opened)
        SetFnGroupForFile();
    return opened;
}

int TCaptureSymbolTable::OpenHeaderFile(const char* name, int updateTimestamp)
{
    return OpenMiscFile(name, STATE_HEADER_HEAD, 1, updateTimestamp);
}

int TCaptureSymbolTable::OpenSourceFile(const char* name, int updateTimestamp)
{
    return OpenMiscFile(name, STATE_SOURCE_HEAD, 0, updateTimestamp);
}

// Resets the per-file parse state, loads the text, reads its identification and appends a file
// entry. When the text cannot be loaded it returns 0: the depth and description counters are
// already cleared by then, but no state is pushed, no entry is appended, and the current header
// and source stay as they were.
int TCaptureSymbolTable::OpenMiscFile(const char* name, STATE state, int isHeader, int updateTimestamp)
{
    stateDepth = 0;
    descriptionCount = 0;
    moduleElementPos = nullptr;
    moduleElementPosEnable = 1;
    if (!inputText.Load(name))
        return 0;
    PushState(state);
    ResetZorvaneItemId();
    descriptionEnable = 1;
    nextIncludeFlag = 1;
    historyTracker.Init();

    // The identification line is the first line of the text just read.
    auto ident = std::make_unique<TFileIdentInfo>();
    // The size is clamped at 0 because a negative one would turn into a huge size_t.
    ident->Read(name, inputText.begin(), static_cast<size_t>(std::max(inputText.size(), 0)));
    if (ident->IsInfoValid())
        fileIdent = std::move(ident);
    else
        fileIdent.reset();

    // A file without valid identification is still captured, with class id 0. Only one of
    // currentHeader and currentSource is set below and the other is left alone; code further down
    // tests the header first, so CloseFile, which clears both, has to run between two files.
    const ULONG32 classId = fileIdent ? fileIdent->GetClassId() : 0;
    if (isHeader)
        currentHeader = AppendFile(headerFiles, name, classId, updateTimestamp);
    else
        currentSource = AppendFile(sourceFiles, name, classId, updateTimestamp);
    return 1;
}

// Appends without looking for an existing entry, so opening the same name twice gives two entries.
template <class File>
File* TCaptureSymbolTable::AppendFile(CsrList<File>& list, const char* name, ULONG32 classId, int updateTimestamp)
{
    auto* file = New<File>();
    file->name = RegisterName(name);
    file->classId = classId;
    file->updateTimestamp = updateTimestamp;
    list.Append(file);
    return file;
}

void TCaptureSymbolTable::SetFnGroupForFile()
{
    if (fileIdent)
        SetAssociatedClass(fileIdent->GetClassNameA(), CLASSTYPE_FNGROUP, nullptr, 0);
}

// Stores the custom code by offset from the head state: four blocks for a header, two for a
// source. Block 2 of a header, for example, takes the code of STATE_HEADER_HEAD + 2, so the
// enumerators after each head state must stay consecutive and in block order.
void TCaptureSymbolTable::RegisterCurrentFileCustomCode()
{
    if (currentHeader != nullptr) {
        for (int block = 0; block < 4; ++block)
            currentHeader->customBlocks[block] = RegisterCustomCode(static_cast<STATE>(STATE_HEADER_HEAD + block), 0);
    } else if (currentSource != nullptr) {
        for (int block = 0; block < 2; ++block)
            currentSource->customBlocks[block] = RegisterCustomCode(static_cast<STATE>(STATE_SOURCE_HEAD + block), 0);
    }
}

int TCaptureSymbolTable::CloseFile()
{
    // Must come first: it picks its target through currentHeader and currentSource, and once they
    // are null it would store nothing.
    RegisterCurrentFileCustomCode();
    for (TCompoundTextRange& accumulator : accumulators)
        accumulator.Reset();
    inputText.Reset();
    stateDepth = 0;
    currentClass = nullptr;
    recentClass = nullptr;
    classByIdCache = nullptr;
    firstClass = nullptr;
    currentHeader = nullptr;
    currentSource = nullptr;
    fileIdent.reset();
    return 1;
}

// ------------------------------------------------------------------ includes

// The includes that are not captured: after a "ClassInc" or "StdInc" marker
// of a generated file, "memcheck.h", and a source's leading "stdafx.h". 1
// when `record` is one of them.
int TCaptureSymbolTable::SkipInclude(TGA_DataRecord*, const char* filePart)
{
    // The flag is 1 after opening a file, so includes are captured until something clears it. One
    // include is then skipped, whatever its name, and the flag is set again, so each clearing
    // costs a single include.
    if (IsZorvaneGenerated() && !nextIncludeFlag) {
        UpdateStateAfterIncludeFile();
        nextIncludeFlag = 1;
        CreateCommentProxy(nullptr, nullptr, 0);
        return 1;
    }
    if (SameNameIgnoringCase(filePart, "memcheck.h")) {
        LogInfo(ESP_MEMCHECK_REMOVED, nullptr);
        CreateCommentProxy(nullptr, nullptr, 0);
        return 1;
    }
    // The name counts only while the source is still in its head state with no custom code
    // collected there. After any such code, "StdAfx.h" is captured like another include and
    // usesPrecompiledHeader is not set here.
    if (currentHeader == nullptr && currentSource != nullptr && GetState() == STATE_SOURCE_HEAD &&
        GetCustomCode(STATE_SOURCE_HEAD)->GetSize() == 0 && SameNameIgnoringCase(filePart, "stdafx.h")) {
        currentSource->usesPrecompiledHeader = 1;
        CreateCommentProxy(nullptr, nullptr, 0);
        return 1;
    }
    return 0;
}

CsrIncludeFile* TCaptureSymbolTable::AppendInclude(const char*)
{
    // With no file open there is no list to hold the include; the caller then drops it.
    if (currentHeader == nullptr && currentSource == nullptr)
        return nullptr;
    auto* include = New<CsrIncludeFile>();
    if (currentHeader != nullptr)
        currentHeader->includes.Append(include);
    else
        currentSource->includes.Append(include);
    return include;
}

void TCaptureSymbolTable::AddIncludeFile(TGA_DataRecord* record)
{
    if (record == nullptr)
        return;
    ReportCodeToGuard();
    const String filePart = FilePart(record->GetName());
    if (SkipInclude(record, filePart))
        return;
    // An open class specifier means the include stands inside a class body. Includes are kept per
    // file, not per class, so it ends up in the file's list and the user is warned.
    const bool movedOutOfClass = parser != nullptr && parser->GetClassSpecifier() != nullptr;
    if (movedOutOfClass)
        LogWarning(ESP_INCLUDE_MOVED_OUTSIDE, record->GetName());
    CsrIncludeFile* include = AppendInclude(filePart);
    if (include == nullptr)
        return;
    // The name is kept as the record gives it; the file part served only for the skip tests.
    include->name = RegisterName(record->GetName());
    include->lineComment = RegisterName(record->GetLineComment());
    include->description = record->GetDescription();
    include->noDelimiters = record->HasNoDelimiters();
    include->system = record->IsSystemInclude();
    // Needs include->system, set just above, and must precede the fallback below, which looks at
    // whether a build tag was found.
    SetIncludeStyleAndTag(include, record);
    // An include moved out of a class body leaves the class's conditional
    // behind: it keeps the class's tag unless a context of its own gave one.
    if (movedOutOfClass && (include->buildTag == nullptr || *include->buildTag == '\0') &&
        GetCurrentClass() != nullptr && GetCurrentClass()->buildTag != nullptr)
        include->buildTag = GetCurrentClass()->buildTag;
    CreateCommentProxy(&include->lineComment, &include->description, 0);
    // The "memcheck.h" and "stdafx.h" skips return before this, so they do not advance the state.
    UpdateStateAfterIncludeFile();
}

// Decides whether the conditional around an include is its own guard or a build tag. With best
// match, an #ifndef whose symbol fits the file name becomes the condition style; without a fit the
// style stays COND_NONE and the context's text becomes the tag. The predefined mode takes its
// style from the options and sets no tag.
void TCaptureSymbolTable::SetIncludeStyleAndTag(CsrIncludeFile* include, TGA_DataRecord* record)
{
    TFICaptureOptions* options = GetCaptureOptions();
    // Missing options mean best match, so the predefined branch is reached only with options
    // present.
    const int mode = options ? options->IncludeStyle : TFICaptureOptions::INC_BEST_MATCH;
    TBuildTagContext* context = GetCurrentBuildTagContext();
    CONDSTYLE style = COND_NONE;
    if (mode == TFICaptureOptions::INC_BEST_MATCH && context != nullptr && !context->IsConsumed() &&
        context->Compile()) {
        String symbol;
        if (context->IsIfndef(&symbol)) {
            style = MatchCondStyle(symbol, record->GetName());
            if (style != COND_NONE) {
                // Marking the guard consumed keeps it from being matched again or used as a tag.
                // The tag is then sought one level up: for an #ifndef guard nested in an #ifdef,
                // the outer condition supplies it.
                context->SetConsumed(1);
                context = context->GetParent();
            }
        }
    } else if (mode == TFICaptureOptions::INC_PREDEFINED) {
        style = options->PredefinedStyle;
        if (include->system && options->KeepSystemIncludes)
            style = COND_NONE;
    }
    include->condStyle = style;
    // A parent that is itself consumed gives no tag, and the search goes no further up.
    if (mode != TFICaptureOptions::INC_PREDEFINED && context != nullptr && !context->IsConsumed())
        include->buildTag = RegisterName(context->GetTagText());
}

CONDSTYLE TCaptureSymbolTable::MatchCondStyle(const char* symbol, const char* file)
{
    // An empty name falls back to the file being captured, header before source.
    if (file == nullptr || *file == '\0')
        file = currentHeader ? currentHeader->name : currentSource ? currentSource->name : nullptr;
    TIncludeSymbolUtility* utility = GetIncludeSymbolUtility();
    CONDSTYLE style = COND_NONE;
    if (!utility->MatchCondStyle(symbol, file, style, HeaderExtension())) {
        // No match leaves no failure; a symbol that cannot be made does.
        if (utility->Error()) {
            if (TCaptureLogfile* log = GetLogfile())
                log->LogItem(TCaptureLogfile::SEV_ERROR, *utility);
            // Cleared even when there is no log file, so that the error is not taken for one of a
            // later match.
            utility->ClearError();
        }
        return COND_NONE;
    }
    return style;
}
