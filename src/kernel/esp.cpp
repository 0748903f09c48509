/*
 * Implements the status record and the handle in front of it. `ESP` owns at most one record:
 * failing or setting a text creates it through `Record`, copying clones it, and `TheFailure` moves
 * the pointer without copying. The record in turn owns heap copies of its two texts, replaced
 * through `ReplaceText`. Check failures take a separate path: they are formatted here and passed
 * to one process-wide handler.
 */
#include "kernel/esp.h"

#include <cstdio>
#include <cstring>

namespace {
char* CopyText(const char* text)
{
    if (text == nullptr)
        return nullptr;
    size_t n = std::strlen(text) + 1;
    char* copy = new char[n];
    std::memcpy(copy, text, n);
    return copy;
}

void ReplaceText(char*& field, const char* text)
{
    char* copy = CopyText(text);  // before freeing: text may be the field itself
    delete[] field;
    field = copy;
}
}  // namespace

TAbsESP* TAbsESP::CreateInstance()
{
    return new TStdESPRep;
}

// ---------------------------------------------------------------------------
// TStdESPRep

TStdESPRep::~TStdESPRep()
{
    delete[] diagnostic;
    delete[] location;
}

void TStdESPRep::ClearError()
{
    status = 0;
    ReplaceText(diagnostic, nullptr);
    ReplaceText(location, nullptr);
}

TAbsESP* TStdESPRep::CloneESP() const
{
    auto* copy = new TStdESPRep;
    // `Fail` copies both texts, so the clone shares no memory with this record.
    copy->Fail(status, diagnostic, location);
    return copy;
}

void TStdESPRep::DiagMsg(const char* text)
{
    ReplaceText(diagnostic, text);
}
void TStdESPRep::LocMsg(const char* text)
{
    ReplaceText(location, text);
}

// Texts recorded earlier stay; only the overloads that take a text replace it.
int TStdESPRep::Fail(int s)
{
    status = s;
    return 0;
}

int TStdESPRep::Fail(int s, const char* diag)
{
    status = s;
    DiagMsg(diag);
    return 0;
}

int TStdESPRep::Fail(int s, const char* diag, const char* loc)
{
    status = s;
    DiagMsg(diag);
    LocMsg(loc);
    return 0;
}

// ---------------------------------------------------------------------------
// ESP

ESP::ESP(const ESP& other) : TAbsESP(other)
{
    if (other.rep)
        rep = other.rep->CloneESP();
}

ESP& ESP::operator=(const ESP& other)
{
    if (this == &other)
        return *this;
    // Cloned before the old record goes, so a failed allocation leaves this status as it was.
    TAbsESP* copy = other.rep ? other.rep->CloneESP() : nullptr;
    delete rep;
    rep = copy;
    return *this;
}

ESP::~ESP()
{
    delete rep;
}

TAbsESP& ESP::Record()
{
    if (rep == nullptr)
        rep = CreateInstance();
    return *rep;
}

void ESP::ClearError()
{
    delete rep;
    rep = nullptr;
}

TAbsESP* ESP::CloneESP() const
{
    return new ESP(*this);
}

void ESP::DiagMsg(const char* text)
{
    Record().DiagMsg(text);
}
void ESP::LocMsg(const char* text)
{
    Record().LocMsg(text);
}
int ESP::Fail(int status)
{
    return Record().Fail(status);
}
int ESP::Fail(int status, const char* diagnostic)
{
    return Record().Fail(status, diagnostic);
}

int ESP::Fail(int status, const char* diagnostic, const char* location)
{
    return Record().Fail(status, diagnostic, location);
}

int ESP::TheFailure(ESP& other)
{
    // Moving from itself would delete the record and leave the status clear, losing the failure.
    if (&other == this)
        return 0;
    delete rep;
    rep = other.rep;
    other.rep = nullptr;
    return 0;
}

// ---------------------------------------------------------------------------
// Check failures

namespace {
void DefaultCheckFailureHandler(const char* message)
{
    std::fprintf(stderr, "%s\n", message);
}

// Never null: the setter puts the default in place of a null handler, so `SceCheckFailure` can
// call it untested.
SceCheckFailureHandler checkFailureHandler = DefaultCheckFailureHandler;
}  // namespace

SceCheckFailureHandler SceSetCheckFailureHandler(SceCheckFailureHandler handler)
{
    SceCheckFailureHandler old = checkFailureHandler;
    checkFailureHandler = handler ? handler : DefaultCheckFailureHandler;
    return old;
}

void SceCheckFailure(SCE_CHECK_TYPE type, const char* file, ULONG32 line, const char* /*text*/)
{
    const char* kind = type == SCE_PRECONDITION ? "Precondition Failure"
                       : type == SCE_CHECK      ? "Check Failure"
                                                : "Logic Failure";
    char message[4200];
    std::snprintf(message, sizeof message, "%s at %s(%lu)", kind, file ? file : "", static_cast<unsigned long>(line));
    checkFailureHandler(message);
}
