// The capture symbol table: its parts created on first use, reset, states,
// logging through the parser, and the registration of names.
#include "capture/symboltable.h"

#include <cstring>

#include "capture/captureparser.h"
#include "codegen/cppoptions.h"
#include "codegen/includesym.h"
#include "kernel/capturelog.h"
#include "kernel/fileident.h"
#include "kernel/msgdb.h"
#include "kernel/profile.h"
#include "kernel/system.h"

namespace {

// A block of return-type text like "(*$)" declares a pointer to a function.
const char* const kPfnPattern = "`(*`*`$*`)";
constexpr int kDetailBufferSize = 8192;

}  // namespace

TCaptureSymbolTable::TCaptureSymbolTable(TSystem* system) : system(system)
{
    // The pattern is compiled once per object and is not touched by Reset, so it serves every
    // later run.
    pfnPattern.Compile(kPfnPattern);
}

TCaptureSymbolTable::~TCaptureSymbolTable()
{
    // Reset runs while all members still exist; destroying the members alone would not go through
    // CloseFile and CommitDeclaration.
    Reset();
}

void TCaptureSymbolTable::Reset()
{
    // Closing and committing come first, because the uncommitted items are pointers to records and
    // lists that the following lines drop.
    CloseFile();
    CommitDeclaration();
    classes = {};
    // The index is keyed by texts of the name table, so it is emptied before that table goes.
    classesByName.clear();
    classesIndexed = false;
    headerFiles = {};
    sourceFiles = {};
    waitingRoom = nullptr;
    allocator.reset();
    // The last place lies in the allocator just released; kept, it would make CurrentPlace compare
    // against freed memory.
    lastPlace = nullptr;
    nameTable.reset();
    textTable.reset();
    includeSymbols.reset();
    headerExt = String();
    // The next run reads the extension from the profile again. The message database, by contrast,
    // is kept across runs.
    headerExtLoaded = 0;
    cppTokens.reset();
    cwizRegion.Reset();
    fileIdent.reset();
    ResetZorvaneItemId();
}

void* TCaptureSymbolTable::Alloc(int size)
{
    return GetAllocator()->Alloc(size, 0);
}

// The allocator is made on first request and again after a Reset. The table owns it, so neither
// the returned pointer nor a block taken from it may be held across Reset. The other parts created
// on demand and dropped by Reset follow the same rule.
TStackAllocator* TCaptureSymbolTable::GetAllocator()
{
    if (!allocator)
        allocator = std::make_unique<TStackAllocator>();
    return allocator.get();
}

TRegisteredNameTable* TCaptureSymbolTable::GetRegisteredNameTable()
{
    if (!nameTable)
        nameTable = std::make_unique<TRegisteredNameTable>();
    return nameTable.get();
}

TRegisteredTextTable* TCaptureSymbolTable::GetRegisteredTextTable()
{
    if (!textTable)
        textTable = std::make_unique<TRegisteredTextTable>();
    return textTable.get();
}

TIncludeSymbolUtility* TCaptureSymbolTable::GetIncludeSymbolUtility()
{
    if (!includeSymbols)
        includeSymbols =
            system ? std::make_unique<TIncludeSymbolUtility>(system) : std::make_unique<TIncludeSymbolUtility>();
    return includeSymbols.get();
}

// The answer points into a member and holds until Reset. A flag, not the text, tells whether it
// was read, so even an empty extension is read only once.
const char* TCaptureSymbolTable::HeaderExtension()
{
    if (!headerExtLoaded) {
        // The generator's header extension, from the profile it reads too.
        TCppOptions options;
        TProfile* profile = system != nullptr ? system->GetUserProfile(1) : nullptr;
        if (profile != nullptr && options.Load(profile)) {
            headerExt = options.HeaderExt;
        } else {
            // Options that do not load leave the default extension.
            headerExt = TCppOptions().HeaderExt;
        }
        // A failed load has been answered with the default, so its error is not left on the
        // profile for the next user.
        if (profile != nullptr)
            profile->ClearError();
        headerExtLoaded = 1;
    }
    return headerExt;
}

TCppStringTable* TCaptureSymbolTable::GetCppStringTable()
{
    if (!cppTokens)
        cppTokens = std::make_unique<TCppStringTable>();
    return cppTokens.get();
}

TMessageDatabase* TCaptureSymbolTable::GetMessageDatabase()
{
    if (!messages) {
        messages = std::make_unique<TMessageDatabase>();
        // Loading is tried only when the database is created; without a system it is returned with
        // nothing loaded.
        if (system != nullptr)
            messages->LoadMessageData(system, 1);
    }
    return messages.get();
}

const char* TCaptureSymbolTable::GetInputFilename() const
{
    return inputText.GetFileName();
}

TFICaptureOptions* TCaptureSymbolTable::GetCaptureOptions() const
{
    return parser ? parser->GetCaptureOptions() : nullptr;
}

TCaptureLogfile* TCaptureSymbolTable::GetLogfile() const
{
    return parser ? parser->GetLogfile() : nullptr;
}

TGA_DataRecord* TCaptureSymbolTable::GetTemplateParmList() const
{
    return parser ? parser->GetTemplateParmList() : nullptr;
}

TBuildTagContext* TCaptureSymbolTable::GetDeclaratorBuildTagContext() const
{
    // The parser gives an id, not a pointer, so the context is looked up anew on each call.
    return parser ? parser->Contexts().Find(parser->GetDeclaratorBuildTagContextID()) : nullptr;
}

TBuildTagContext* TCaptureSymbolTable::GetCurrentBuildTagContext() const
{
    return parser ? parser->Contexts().Current() : nullptr;
}

void TCaptureSymbolTable::SetZorvaneItemId(ULONG32 id, int isData)
{
    pendingItemId = id;
    pendingItemIsData = isData ? 1 : 0;
}

void TCaptureSymbolTable::ResetZorvaneItemId()
{
    // With no id pending, the description switch stays as it is, so a needless call does not turn
    // on collection that SetEnableAddDescription turned off.
    if (pendingItemId == 0)
        return;
    pendingItemId = 0;
    pendingItemIsData = 0;
    descriptionEnable = 1;
}

// ------------------------------------------------------------------ names

TRegisteredName TCaptureSymbolTable::RegisterName(const char* text)
{
    // Null and empty text both give the null name, so a caller has one value to test for "no
    // name".
    if (text == nullptr || *text == '\0')
        return nullptr;
    return GetRegisteredNameTable()->RegisterName(text);
}

TRegisteredName TCaptureSymbolTable::RegisterName(const TTextRange& text)
{
    if (text.IsNull() || text.empty())
        return nullptr;
    // A range marks its end by a pointer, not a terminator, so the text is copied to get one
    // before it is looked up.
    const String copy(text.begin(), static_cast<unsigned>(text.size()));
    return RegisterName(copy);
}

TRegisteredName TCaptureSymbolTable::CurrentPlace()
{
    // Most records of a line are made one after another: the place of the
    // last one is taken again without interning it anew.
    const char* text = parser != nullptr ? parser->LocationText() : GetInputFilename();
    if (text == nullptr || *text == '\0')
        return nullptr;
    if (lastPlace != nullptr && std::strcmp(lastPlace, text) == 0)
        return lastPlace;
    // A place is only ever told, never compared or looked up, and nearly
    // every one is new: it is stored as it is, without an entry in the name
    // table, in a block of a multiple of eight bytes (the records that
    // follow stay aligned).
    const size_t n = std::strlen(text) + 1;
    // The size counts the terminator and is rounded up to eight: "a.h(12)" needs 8 bytes and gets
    // 8, "a.h(123)" needs 9 and gets 16.
    char* copy = static_cast<char*>(GetAllocator()->RawAlloc(static_cast<int>((n + 7) & ~size_t{7})));
    std::memcpy(copy, text, n);
    return lastPlace = copy;
}

// ------------------------------------------------------------------ states

void TCaptureSymbolTable::PushState(STATE state)
{
    // The preparation comes before the stack changes, so that GetState still answers the state
    // being left.
    PrepareToChangeState(state);
    // The stack holds two states at most; a further push replaces the top. With HEADER_BODY and
    // CLASS_PRIVATE stacked, pushing CLASS_PUBLIC leaves the depth at 2, and one PopState leads
    // back to HEADER_BODY.
    if (stateDepth < 2)
        stateStack[stateDepth++] = state;
    else
        stateStack[1] = state;
}

void TCaptureSymbolTable::PopState()
{
    // The state announced is the one that will be uncovered: the lower entry at depth 2,
    // STATE_NONE at depth 1 or 0.
    PrepareToChangeState(stateDepth > 1 ? stateStack[stateDepth - 2] : STATE_NONE);
    if (stateDepth > 0)
        --stateDepth;
}

void TCaptureSymbolTable::SetState(STATE state)
{
    PrepareToChangeState(state);
    // On an empty stack there is no top to replace, so the state is pushed, and PushState runs the
    // preparation once more.
    if (stateDepth == 0)
        PushState(state);
    else
        stateStack[stateDepth - 1] = state;
}

void TCaptureSymbolTable::UpdateStateAfterIncludeFile()
{
    // Only the two head states move on; a second include finds a body state and changes nothing.
    if (GetState() == STATE_SOURCE_HEAD)
        SetState(STATE_SOURCE_BODY);
    else if (GetState() == STATE_HEADER_HEAD)
        SetState(STATE_HEADER_BODY);
}

void TCaptureSymbolTable::SetAccess(ACCESS access)
{
    const STATE state = GetState();
    // The range test relies on the three class states being consecutive (7 to 9) in the enum; a
    // state inserted among them would pass as a class body. Outside a class the access is ignored.
    if (state < STATE_CLASS_PRIVATE || state > STATE_CLASS_PUBLIC)
        return;
    switch (access) {
    case ACCESS_PRIVATE:
        // The top is replaced, not pushed, so one PopState leaves the class body however many
        // access labels it had.
        SetState(STATE_CLASS_PRIVATE);
        break;
    case ACCESS_PROTECTED:
        SetState(STATE_CLASS_PROTECTED);
        break;
    case ACCESS_PUBLIC:
        SetState(STATE_CLASS_PUBLIC);
        break;
    }
}

// ------------------------------------------------------------------ diagnostics

void TCaptureSymbolTable::LogError(int status, const char* detail)
{
    if (parser)
        parser->LogError(status, detail);
}

void TCaptureSymbolTable::LogWarning(int status, const char* detail)
{
    if (parser)
        parser->LogWarning(status, detail);
}

void TCaptureSymbolTable::LogInfo(int status, const char* detail)
{
    if (parser)
        parser->LogInfo(status, detail);
}

void TCaptureSymbolTable::LogDetail(const char* text)
{
    if (parser)
        parser->LogDetail(text);
}

void TCaptureSymbolTable::LogDetail(const TTextRange& text)
{
    if (parser)
        parser->LogDetail(text);
}

int TCaptureSymbolTable::LogDetail(TRegisteredText text)
{
    // The text is read back only to be logged: not at all without a log.
    const TCaptureLogfile* log = parser != nullptr ? parser->GetLogfile() : nullptr;
    // Having nothing to log counts as success. Past this test the parser is known to be set, since
    // the log came from it.
    if (log == nullptr || !log->IsOpen() || text.IsNull())
        return 1;
    TRegisteredTextTable* table = GetRegisteredTextTable();
    if (!table->TxtOpen(text))
        return TheFailure(*table);
    std::unique_ptr<char[]> line(new char[kDetailBufferSize]);
    int result = 1;
    for (;;) {
        if (!table->TxtGetLine(line.get(), kDetailBufferSize)) {
            // A line longer than the buffer is logged in pieces.
            if (table->Status() == ESP_OVERFLOW) {
                // The overflow is cleared before reading on, and the piece already in the buffer
                // is logged; the loop then fetches the rest of the same line.
                table->ClearError();
                parser->LogDetail(line.get());
                continue;
            }
            // The end of the text is the normal way out: its status is cleared and the result
            // stays 1. Any other status becomes this object's failure.
            if (table->Status() == ESP_END_OF_FILE)
                table->ClearError();
            else
                result = TheFailure(*table);
            break;
        }
        parser->LogDetail(line.get());
    }
    // Both ways out of the loop arrive here, so a text once opened is closed after a read failure
    // too.
    table->TxtClose();
    return result;
}

String TCaptureSymbolTable::FormatLocation(const char* pos, int withColumn)
{
    return inputText.FormatLocation(pos, withColumn);
}

void TCaptureSymbolTable::StatSetClass(const char* text)
{
    if (parser)
        parser->StatSetClass(text);
}

void TCaptureSymbolTable::StatSetMember(const char* text)
{
    if (parser)
        parser->StatSetMember(text);
}
