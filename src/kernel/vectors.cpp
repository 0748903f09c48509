#include "kernel/vectors.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>

#include "kernel/ascii.h"
#include "kernel/literals.h"
#include "kernel/pathname.h"

namespace {

// The longest entry that Parse accepts: a path as long as the system allows
// (the 299 characters of the Windows heritage cut command lines that name
// long paths).
constexpr std::size_t kMaxEntry = SCE_MAX_PATH;

// Reads one entry at `p` (white space already skipped) into `entry`: a
// quoted entry runs to the same quote character, a bare one to white space or
// the end. False, with p unchanged, when the entry cannot be read or is longer
// than kMaxEntry.
bool ReadEntry(const char*& p, bool escapes, char (&entry)[kMaxEntry + 1])
{
    return SceParseString(p, entry, kMaxEntry + 1, escapes ? SCE_PS_ESCAPES : 0, nullptr) != 0;
}

bool NeedsQuotes(const char* s)
{
    if (*s == '\0' || *s == '"' || *s == '\'')
        return true;
    for (; *s; ++s) {
        unsigned char c = static_cast<unsigned char>(*s);
        if (SceAsciiIsSpace(c) || SceAsciiIsControl(c))
            return true;
    }
    return false;
}

// Inside quotes without escapes every character is written as it is, so a
// quote inside the entry cannot be written; the other quote character is used
// when the entry holds only one kind.
void AppendQuoted(std::string& out, const char* s, bool escapes)
{
    if (escapes) {
        out += SceQuoteString(s);
        return;
    }
    const char quote = std::strchr(s, '"') && !std::strchr(s, '\'') ? '\'' : '"';
    out += quote;
    out += s;
    out += quote;
}

}  // namespace

// ---------------------------------------------------------------------------
// TAbsPointerVector

TAbsPointerVector::TAbsPointerVector(int n)
{
    SetCapacity(n);
}

TAbsPointerVector::TAbsPointerVector()
{
    SetCapacity(0);
}

TAbsPointerVector::~TAbsPointerVector()
{
    // Derived vectors flush in their own destructors. Elements still held
    // here cannot be deleted any more (DeleteObject is no longer reachable);
    // they are dropped rather than aborting on a call of the pure operation.
    delete[] storage;
}

void TAbsPointerVector::Reallocate(int newCapacity)
{
    void** grown = new void*[newCapacity];
    std::copy(storage, storage + size, grown);
    delete[] storage;
    storage = grown;
    capacity = newCapacity;
}

void TAbsPointerVector::SetCapacity(int n)
{
    if (n < 1)
        n = 100;
    if (n > capacity)
        Reallocate(n);
}

void TAbsPointerVector::GrowForOne()
{
    if (size == capacity)
        Reallocate(size + std::max(size, 1));
}

void TAbsPointerVector::AppendVoidPointer(void* p)
{
    GrowForOne();
    storage[size++] = p;
}

void TAbsPointerVector::InsertVoidPointer(int index, void* p)
{
    if (index >= size) {
        AppendVoidPointer(p);
        return;
    }
    if (index < 0)
        index = 0;
    GrowForOne();
    std::copy_backward(storage + index, storage + size, storage + size + 1);
    storage[index] = p;
    ++size;
}

void TAbsPointerVector::Delete(int index, DeleteType type)
{
    void* p = storage[index];
    std::copy(storage + index + 1, storage + size, storage + index);
    --size;
    if (p && ShouldDelete(type))
        DeleteObject(p);
}

void TAbsPointerVector::Flush(DeleteType type)
{
    for (int i = size - 1; i >= 0; --i)
        Delete(i, type);
}

void TAbsPointerVector::Sort(int (*less)(const void*, const void*))
{
    std::sort(storage, storage + size, [less](void* a, void* b) { return less(a, b) != 0; });
}

// ---------------------------------------------------------------------------
// TArgv

char* TArgv::CopyText(const char* s)
{
    if (!s)
        return nullptr;
    std::size_t n = std::strlen(s);
    char* copy = new char[n + 1];
    std::memcpy(copy, s, n + 1);
    return copy;
}

void TArgv::Allocate(int slots)
{
    capacity = std::max(slots, 8);
    argv = new char*[capacity]();
}

TArgv::TArgv() : expand(-33)
{
    Allocate(32);
}

TArgv::TArgv(int cap, int exp) : expand(exp)
{
    Allocate(cap);
}

TArgv::TArgv(char** strings, int count, int copy) : expand(0)
{
    if (!strings || count < 0)
        count = 0;
    ownsObjects = copy;
    Allocate(count + 1);
    for (int i = 0; i < count; ++i)
        Add(strings[i], copy);
}

TArgv::~TArgv()
{
    // Derived classes are already gone here: this is TArgv's own Flush and
    // DeleteAt, which free owned entries with delete[].
    TArgv::Flush(DeleteIfOwner);
    delete[] argv;
}

void TArgv::Release(char* s, DeleteType type) const
{
    if (s && ShouldDelete(type))
        delete[] s;
}

int TArgv::Expand(int n)
{
    if (n == 0)
        n = expand;
    if (n == 0)
        return 0;
    long long slots = n > 0 ? n : (static_cast<long long>(capacity) * -static_cast<long long>(n)) / 100;
    slots = std::max(slots, 8LL);
    if (capacity + slots > INT_MAX)
        return 0;
    int grown = static_cast<int>(capacity + slots);
    char** bigger = new char*[grown]();
    std::copy(argv, argv + capacity, bigger);
    delete[] argv;
    argv = bigger;
    capacity = grown;
    flags |= FlagExpanded;
    return 1;
}

int TArgv::Add(char* s, int copy)
{
    return AddAt(s, argc, copy);
}

int TArgv::AddAt(char* s, int index, int copy)
{
    if (!s || index < 0)
        return 0;
    index = std::min(index, argc);
    if (index + 1 >= capacity && !Expand(0))
        return 0;
    char* stored = Store(s, copy);
    if (index < argc) {
        // Replacing an entry by itself must not free what is being stored.
        if (argv[index] != stored)
            Release(argv[index], DeleteIfOwner);
        argv[index] = stored;
        flags |= FlagReplacements;
    } else {
        argv[argc++] = stored;
        argv[argc] = nullptr;
        flags |= FlagAdds;
    }
    return 1;
}

int TArgv::InsertAt(char* s, int index, int copy)
{
    if (!s || index < 0)
        return 0;
    if (index >= argc)
        return TArgv::Add(s, copy);  // not the virtual Add: sorted Adds call here
    if (argc >= capacity - 1 && !Expand(0))
        return 0;
    std::copy_backward(argv + index, argv + argc + 1, argv + argc + 2);
    argv[index] = Store(s, copy);
    ++argc;
    flags |= FlagAdds;
    return 1;
}

int TArgv::DeleteAt(int index, DeleteType type)
{
    if (index < 0 || index >= argc)
        return 0;
    char* s = argv[index];
    std::copy(argv + index + 1, argv + argc + 1, argv + index);
    --argc;
    Release(s, type);
    flags |= FlagDeletes;
    return 1;
}

void TArgv::Flush(DeleteType type)
{
    while (argc > 0)
        DeleteAt(argc - 1, type);
}

int TArgv::Find(const char* s, int start) const
{
    if (!s)
        return -1;
    for (int i = std::max(start, 0); i < argc; ++i)
        if (std::strcmp(argv[i], s) == 0)
            return i;
    return -1;
}

int TArgv::Argc()
{
    int n = 0;
    while (n < capacity - 1 && argv[n])
        ++n;
    argc = n;
    return argc;
}

int TArgv::Parse(const char* text)
{
    if (!text || !*text)
        return 1;
    const bool escapes = (flags & FlagNoEscapes) == 0;
    const char* p = text;
    char entry[kMaxEntry + 1];
    while (*p) {
        while (SceAsciiIsSpace(*p))
            ++p;
        if (!ReadEntry(p, escapes, entry))
            return 0;
        if (!Add(entry, 1))
            return 0;
    }
    return 1;
}

int TArgv::Unparse(String& out)
{
    const bool escapes = (flags & FlagNoEscapes) == 0;
    std::string text;
    for (int i = 0; i < argc; ++i) {
        if (i)
            text += ' ';
        if (NeedsQuotes(argv[i]))
            AppendQuoted(text, argv[i], escapes);
        else
            text += argv[i];
    }
    out = text.c_str();
    return 1;
}

int TArgv::Split(const char* text, char separator)
{
    if (!text)
        return 0;
    int pieces = 0;
    std::string piece;
    while (*text) {
        const char* sep = std::strchr(text, separator);
        if (!sep || separator == '\0') {
            Add(const_cast<char*>(text), 1);
            ++pieces;
            break;
        }
        piece.assign(text, sep);
        Add(const_cast<char*>(piece.c_str()), 1);
        ++pieces;
        text = sep + 1;
    }
    return pieces;
}

// ---------------------------------------------------------------------------
// TSortedArgv

TSortedArgv::TSortedArgv(int cap, int exp) : TArgv(cap, exp) {}

int TSortedArgv::Compare(const char* a, const char* b) const
{
    return SceCompareNames(a, b);
}

int TSortedArgv::LowerBound(const char* s) const
{
    // A scan from the front rather than a bisection: AddAt and InsertAt may
    // have put entries out of order, and the first entry not less than s is
    // what decides the place even then.
    int i = 0;
    while (i < argc && Compare(argv[i], s) < 0)
        ++i;
    return i;
}

int TSortedArgv::Add(char* s, int copy)
{
    if (!s)
        return 0;
    return InsertAt(s, LowerBound(s), copy);
}

// ---------------------------------------------------------------------------
// TUniqueSortedArgv

TUniqueSortedArgv::TUniqueSortedArgv(int cap, int exp) : TSortedArgv(cap, exp) {}

int TUniqueSortedArgv::Add(char* s, int copy)
{
    if (!s)
        return 0;
    int index = LowerBound(s);
    if (index < argc && Compare(argv[index], s) == 0)
        return 0;
    return InsertAt(s, index, copy);
}

// ---------------------------------------------------------------------------
// TMRUArgv

TMRUArgv::TMRUArgv(int cap, int exp) : TArgv(cap, exp) {}

int TMRUArgv::Add(char* s, int copy)
{
    if (!s)
        return 0;
    // The caller may hand us one of our own entries, uncopied (a history list
    // offers its texts for reuse). It is found by address, not by text: a list
    // read from a settings file can hold the same text twice, and an equal
    // entry before it is another allocation.
    int own = -1;
    for (int i = 0; i < argc; ++i) {
        if (argv[i] == s) {
            own = i;
            break;
        }
    }
    if (own == 0 || (own < 0 && Find(s, 0) == 0))
        return 1;
    if (own > 0) {
        // Moved, never freed nor copied: the caller still holds it.
        DeleteAt(own, DeleteNever);
        copy = 0;
    }
    // Every other entry of the same text goes, so none is left behind that
    // shares the moved one's storage and none stays a duplicate.
    for (int found = Find(s, 0); found >= 0; found = Find(s, found))
        DeleteAt(found, DeleteIfOwner);
    if (expand == 0 && argc == capacity - 1)
        DeleteAt(argc - 1, DeleteIfOwner);
    return InsertAt(s, 0, copy);
}
