/*
 * Implements a byte string whose copies share one reference-counted buffer until one of them is
 * about to change. String is the handle: its editing methods call Own, which swaps a
 * representation with several holders for a private copy, and then leave the work to
 * TStdStringRep. The representation edits its buffer in place without looking at the count, so it
 * must have been made private first. It keeps the text ended by a zero byte, the block size
 * including that byte, and a cached length that is -1 after a writable pointer was handed out. The
 * free operators at the end are built on these methods.
 */
#include "kernel/string.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>
#include <ostream>

#include "kernel/ascii.h"

// ---------------------------------------------------------------------------
// TRefCountedObject

unsigned TRefCountedObject::SetRefCount(unsigned n)
{
    // Setting the count to 0 destroys the object, so the caller must not touch it after a return
    // value of 0.
    refCount = n;
    if (n == 0) {
        delete this;
        return 0;
    }
    return n;
}

// ---------------------------------------------------------------------------
// TStdStringRep

const char TStdStringRep::szNull[] = "";
unsigned TStdStringRep::uiMinBlockSize = 8;
unsigned TStdStringRep::uiBlockSizeInc = 8;

// Rounds a size up to the minimum plus whole increments. With the values 8 and 8, a size of 8
// stays 8, 9 gives 16, and 17 is 9 over, which makes 2 steps and gives 24.
unsigned TStdStringRep::GetBlockSize(unsigned n)
{
    if (n <= uiMinBlockSize)
        return uiMinBlockSize;
    unsigned over = n - uiMinBlockSize;
    unsigned steps = (over + uiBlockSizeInc - 1) / uiBlockSizeInc;
    return uiMinBlockSize + steps * uiBlockSizeInc;
}

unsigned TStdStringRep::SetMinBlockSize(unsigned n)
{
    unsigned old = uiMinBlockSize;
    uiMinBlockSize = n ? n : 8;
    return old;
}

unsigned TStdStringRep::SetBlockSizeInc(unsigned n)
{
    unsigned old = uiBlockSizeInc;
    // An increment of 0 would make GetBlockSize divide by zero, so 0 puts the default back. Blocks
    // already allocated keep their size until their next Realloc.
    uiBlockSizeInc = n ? n : 8;
    return old;
}

// Turns a position and count into a range inside the text. A negative position counts from the
// end: for length 5, -2 becomes 3 and leaves at most 2 characters. A position still outside, such
// as -7, gives the empty range at 0, while one equal to the length is valid with nothing after it.
void TStdStringRep::AdjustSubstring(int& pos, unsigned& n, unsigned length)
{
    if (pos < 0)
        pos += static_cast<int>(length);
    if (pos < 0 || static_cast<unsigned>(pos) > length) {
        pos = 0;
        n = 0;
    }
    unsigned rest = length - static_cast<unsigned>(pos);
    if (n > rest)
        n = rest;
}

void TStdStringRep::Init(const char* s, unsigned n, unsigned cap)
{
    // The extra byte is for the terminator, so even an empty text gets a block and buffer is never
    // null after construction.
    capacity = GetBlockSize(std::max(cap, n + 1));
    buffer = AllocBlock(capacity);
    if (n)
        std::memcpy(buffer, s, n);
    buffer[n] = '\0';
    length = static_cast<LONG32>(n);
}

TStdStringRep::TStdStringRep() : TRefCountedObject(1)
{
    Init(nullptr, 0, 0);
}

TStdStringRep::TStdStringRep(unsigned cap, unsigned count) : TRefCountedObject(count)
{
    Init(nullptr, 0, cap);
}

TStdStringRep::TStdStringRep(const char* s, unsigned cap, unsigned count) : TRefCountedObject(count)
{
    Init(s, s ? static_cast<unsigned>(std::strlen(s)) : 0, cap);
}

TStdStringRep::TStdStringRep(const char* s, unsigned n, unsigned cap, unsigned count) : TRefCountedObject(count)
{
    // The given length is only an upper limit: the copy ends at the first zero byte, and no byte
    // past s + n is read.
    unsigned len = s ? static_cast<unsigned>(strnlen(s, n)) : 0;
    Init(s, len, cap);
}

TStdStringRep::~TStdStringRep()
{
    FreeBlock(buffer);
}

// The copy keeps the capacity as well as the text, so space reserved with SetSize survives when a
// shared string becomes private.
TStdStringRep* TStdStringRep::NewStringRep(unsigned count)
{
    unsigned len = static_cast<unsigned>(Len());
    return new TStdStringRep(buffer, len, capacity, count);
}

// Moves the text to a block of the rounded size, which may be smaller than the present one. The
// text is never cut, because a need below its length plus terminator is raised to that.
void TStdStringRep::Realloc(unsigned need)
{
    unsigned len = static_cast<unsigned>(Len());
    unsigned cap = GetBlockSize(std::max(need, len + 1));
    if (cap == capacity)
        return;
    // Between two capacities that both fit in place, the text stays where
    // it is.
    char* block = AllocBlock(cap);
    if (block != buffer) {
        std::memcpy(block, buffer, len + 1);
        FreeBlock(buffer);
        buffer = block;
    }
    capacity = cap;
    length = static_cast<LONG32>(len);
}

void TStdStringRep::Grow(unsigned need)
{
    // Grow only enlarges; calling Realloc unconditionally would give back reserved space on each
    // small edit.
    if (capacity < need)
        Realloc(need);
}

int TStdStringRep::Len() const
{
    // A negative length means unknown: the text may have been changed through a pointer from C_Str
    // or CharRef, so it is measured once and the result is kept.
    if (length < 0)
        length = static_cast<LONG32>(std::strlen(buffer));
    return length;
}

int TStdStringRep::Length() const
{
    // Gives the same answer as Len but does not store a measured length, so the object is left
    // unwritten.
    return length < 0 ? static_cast<int>(std::strlen(buffer)) : length;
}

TStdStringRep& TStdStringRep::Assign(const char* s, unsigned n)
{
    s = NullConvert(s);
    n = static_cast<unsigned>(strnlen(s, n));
    // The source may lie inside our own buffer: copy it aside before growing.
    if (s >= buffer && s < buffer + capacity) {
        // The copy has a buffer of its own, so the nested call passes the overlap test and goes no
        // deeper.
        TStdStringRep copy(s, n, 0, 1);
        return Assign(copy.buffer, n);
    }
    Grow(n + 1);
    std::memcpy(buffer, s, n);
    buffer[n] = '\0';
    length = static_cast<LONG32>(n);
    return *this;
}

TStdStringRep& TStdStringRep::Assign(const char* s)
{
    s = NullConvert(s);
    return Assign(s, static_cast<unsigned>(std::strlen(s)));
}

TStdStringRep& TStdStringRep::Assign(char c)
{
    char text[2] = {c, '\0'};
    return Assign(text, 1);
}

TStdStringRep& TStdStringRep::operator=(const TStdStringRep& other)
{
    if (this != &other)
        Assign(other.buffer, static_cast<unsigned>(other.Len()));
    return *this;
}

// Hands out the buffer for writing, and drops the cached length since the caller may move the
// terminator. Writes must be finished before the next Len, which caches the length again; later
// ones need a new call. They must also stay within the capacity.
char* TStdStringRep::C_Str()
{
    length = -1;
    return buffer;
}

// The index is not checked, so it must lie inside the block. Writing a zero byte through the
// reference shortens the text, which is why the cached length is dropped.
char& TStdStringRep::CharRef(int i)
{
    length = -1;
    return buffer[i];
}

TStdStringRep& TStdStringRep::Delete(int pos, unsigned n)
{
    unsigned len = static_cast<unsigned>(Len());
    AdjustSubstring(pos, n, len);
    if (n == 0)
        return *this;
    // The extra byte moves the terminator along with the tail. Deleting 2 at position 1 of
    // "abcdef" moves 6 - 1 - 2 + 1 = 4 bytes and leaves "adef".
    std::memmove(buffer + pos, buffer + pos + n, len - pos - n + 1);
    length = static_cast<LONG32>(len - n);
    return *this;
}

// Builds the expanded text in a separate representation and assigns it back. The column is counted
// from the start of the text, line feeds included, and a tab past maxColumn is copied unchanged;
// maxColumn 0 sets no limit.
TStdStringRep& TStdStringRep::ExpandTabs(int width, char tab, int maxColumn)
{
    const char* first = std::strchr(buffer, tab);
    if (tab == '\0' || first == nullptr)
        return *this;
    // Up to the first tab, column and index are the same, so if that tab is past the limit the
    // later ones are too and nothing would change.
    if (maxColumn != 0 && first - buffer > maxColumn)
        return *this;
    if (width < 1)
        width = 8;
    TStdStringRep out(nullptr, static_cast<unsigned>(Len()) + 1, 1);
    int column = 0;
    for (const char* p = buffer; *p; ++p) {
        if (*p != tab || (maxColumn != 0 && column > maxColumn)) {
            out += *p;
            ++column;
            continue;
        }
        // The next multiple of width after the column: with width 8, column 3 gets 5 blanks up to
        // 8, and column 8 gets a full 8 up to 16.
        int stop = (column / width + 1) * width;
        while (column < stop) {
            out += ' ';
            ++column;
        }
    }
    return Assign(out.buffer, static_cast<unsigned>(out.Len()));
}

// Starts from the length, then for each byte does an exclusive or and rotates left by one bit. For
// "A" that is 1 xor 65 = 64, rotated to 128. Reading bytes as unsigned keeps values above 127 from
// spreading into the upper bits.
unsigned TStdStringRep::Hash() const
{
    ULONG32 h = static_cast<ULONG32>(Len());
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(buffer); *p; ++p) {
        h ^= *p;
        h = (h << 1) | (h >> 31);
    }
    return h;
}

int TStdStringRep::Index(char c, unsigned start) const
{
    unsigned len = static_cast<unsigned>(Len());
    if (start > len)
        return -1;
    // The zero byte is found at the terminator, whatever start is.
    if (c == '\0')
        return static_cast<int>(len);
    const void* hit = std::memchr(buffer + start, c, len - start);
    return hit ? static_cast<int>(static_cast<const char*>(hit) - buffer) : -1;
}

int TStdStringRep::Index(const char* s, unsigned start) const
{
    unsigned len = static_cast<unsigned>(Len());
    if (start > len)
        return -1;
    // An empty or null pattern matches at the end of the text, not at start; Replace relies on
    // this.
    if (s == nullptr || *s == '\0')
        return static_cast<int>(len);
    const char* hit = std::strstr(buffer + start, s);
    return hit ? static_cast<int>(hit - buffer) : -1;
}

// The text must not be null; String::Insert and Append convert a null before they call this. A
// position past the end is moved to the end.
TStdStringRep& TStdStringRep::Insert(unsigned pos, const char* s)
{
    unsigned n = static_cast<unsigned>(std::strlen(s));
    if (n == 0)
        return *this;
    // Growing could free the block s points into, and moving the tail could overwrite it, so a
    // source inside the own buffer is copied first.
    if (s >= buffer && s < buffer + capacity) {
        TStdStringRep copy(s, n, 0, 1);
        return Insert(pos, copy.buffer);
    }
    unsigned len = static_cast<unsigned>(Len());
    if (pos > len)
        pos = len;
    Grow(len + n + 1);
    // The tail must move before the new text is written over its old place. Inserting "cd" at 2
    // into "abef" moves 3 bytes, "ef" and the terminator, to index 4.
    std::memmove(buffer + pos + n, buffer + pos, len - pos + 1);
    std::memcpy(buffer + pos, s, n);
    length = static_cast<LONG32>(len + n);
    return *this;
}

TStdStringRep& TStdStringRep::Insert(unsigned pos, char c)
{
    char text[2] = {c, '\0'};
    return Insert(pos, text);
}

TStdStringRep& TStdStringRep::Left(unsigned n)
{
    if (n < static_cast<unsigned>(Len())) {
        buffer[n] = '\0';
        length = static_cast<LONG32>(n);
    }
    return *this;
}

TStdStringRep& TStdStringRep::Right(unsigned n)
{
    unsigned len = static_cast<unsigned>(Len());
    if (n < len) {
        // The regions may overlap, hence memmove. The last 2 of "abcdef" are taken from index 4 as
        // 3 bytes, terminator included.
        std::memmove(buffer, buffer + len - n, n + 1);
        length = static_cast<LONG32>(n);
    }
    return *this;
}

TStdStringRep& TStdStringRep::Mid(int pos, unsigned n)
{
    // A position outside the text becomes an empty range, so the result is then the empty text.
    AdjustSubstring(pos, n, static_cast<unsigned>(Len()));
    std::memmove(buffer, buffer + pos, n);
    buffer[n] = '\0';
    length = static_cast<LONG32>(n);
    return *this;
}

// Case mapping is ASCII only: texts are bytes and UTF-8 must pass untouched.
TStdStringRep& TStdStringRep::Lower()
{
    for (char* p = buffer; *p; ++p)
        *p = static_cast<char>(SceAsciiLower(*p));
    return *this;
}

TStdStringRep& TStdStringRep::Upper()
{
    for (char* p = buffer; *p; ++p)
        *p = static_cast<char>(SceAsciiUpper(*p));
    return *this;
}

// There are no ANSI and OEM code pages here: texts are bytes that pass through
// unchanged, so both conversions leave the text as it is.
TStdStringRep& TStdStringRep::CharToOemA()
{
    return *this;
}

TStdStringRep& TStdStringRep::OemToCharA()
{
    return *this;
}

TStdStringRep& TStdStringRep::Minimize()
{
    // Realloc raises the 0 to what the text and its terminator need, so this shrinks the block to
    // the smallest rounded size that holds them.
    Realloc(0);
    return *this;
}

TStdStringRep& TStdStringRep::SetSize(unsigned n)
{
    Realloc(n);
    return *this;
}

// Replaces up to count matches from left to right; -1 means no limit, and any other count below 1
// changes nothing. When done is given, it receives the number of replacements made.
TStdStringRep& TStdStringRep::Replace(const char* from, const char* to, int count, int* done)
{
    // Work on private copies: either text may point into this buffer.
    TStdStringRep f(from, 0, 1);
    TStdStringRep t(to, 0, 1);
    if (count == -1)
        count = INT_MAX;
    // An empty pattern matches at the end again after each insertion, so it is limited to one
    // pass, which appends the new text once.
    if (f.IsNull() && count > 0)
        count = 1;
    int replaced = 0;
    unsigned pos = 0;
    unsigned fromLen = static_cast<unsigned>(f.Len());
    unsigned toLen = static_cast<unsigned>(t.Len());
    while (replaced < count) {
        int hit = Index(f.buffer, pos);
        if (hit < 0)
            break;
        Delete(hit, fromLen);
        Insert(static_cast<unsigned>(hit), t.buffer);
        ++replaced;
        // The search goes on behind the inserted text, so a replacement that contains the pattern
        // is not replaced again. Changing "a" to "aa" in "aba" hits at 0 and then at 3, and ends
        // with "aabaa".
        pos = static_cast<unsigned>(hit) + toLen;
    }
    if (done)
        *done = replaced;
    return *this;
}

TStdStringRep& TStdStringRep::Reverse()
{
    // The order of bytes is reversed, not of characters, so a multi-byte UTF-8 sequence comes out
    // backwards.
    std::reverse(buffer, buffer + Len());
    return *this;
}

TStdStringRep& TStdStringRep::Trim(TrimType type, char c)
{
    // A zero trim character stands for white space; another value trims just that character.
    auto matches = [c](char ch) { return c == '\0' ? SceAsciiIsSpace(ch) != 0 : ch == c; };
    if (type != TrimLeading && type != TrimTrailing && type != TrimBoth)
        return *this;
    unsigned len = static_cast<unsigned>(Len());
    unsigned begin = 0, end = len;
    if (type != TrimTrailing)
        while (begin < end && matches(buffer[begin]))
            ++begin;
    // The end never passes begin, so a text made up entirely of trimmed characters ends as an
    // empty range.
    if (type != TrimLeading)
        while (end > begin && matches(buffer[end - 1]))
            --end;
    std::memmove(buffer, buffer + begin, end - begin);
    buffer[end - begin] = '\0';
    length = static_cast<LONG32>(end - begin);
    return *this;
}

TStdStringRep& TStdStringRep::Append(const char* s)
{
    s = NullConvert(s);
    if (*s == '\0')
        return *this;
    // Going through Insert also covers appending a part of this same text.
    return Insert(static_cast<unsigned>(Len()), s);
}

TStdStringRep& TStdStringRep::operator+=(char c)
{
    // A zero byte would act as the terminator and leave the cached length one too high, so it is
    // ignored.
    if (c == '\0')
        return *this;
    unsigned len = static_cast<unsigned>(Len());
    Grow(len + 2);
    buffer[len] = c;
    buffer[len + 1] = '\0';
    length = static_cast<LONG32>(len + 1);
    return *this;
}

namespace {
template <typename T> void FormatNumber(char (&text)[20], const char* format, T v)
{
    std::snprintf(text, sizeof text, format, v);
}
}  // namespace

TStdStringRep& TStdStringRep::operator<<(int v)
{
    char text[20];
    FormatNumber(text, "%d", v);
    return Append(text);
}

TStdStringRep& TStdStringRep::operator<<(unsigned v)
{
    char text[20];
    FormatNumber(text, "%u", v);
    return Append(text);
}

TStdStringRep& TStdStringRep::operator<<(long v)
{
    // A 64-bit long takes up to 20 characters with its sign, and the terminator makes 21, more
    // than the 20 bytes used for int.
    char text[24];
    std::snprintf(text, sizeof text, "%ld", v);
    return Append(text);
}

TStdStringRep& TStdStringRep::operator<<(unsigned long v)
{
    char text[24];
    std::snprintf(text, sizeof text, "%lu", v);
    return Append(text);
}

// Repeats the text; 0 empties it and a negative count reverses it first, so "ab" times -2 is
// "baba". The size is tested before the reversal, so a result refused as too long leaves the text
// unchanged.
TStdStringRep& TStdStringRep::operator*=(int n)
{
    if (n == 0)
        return Assign("");
    unsigned len = static_cast<unsigned>(Len());
    // A result longer than a length can count is refused like a failed
    // allocation; the size would otherwise wrap and the copies overrun.
    unsigned long long times =
        n < 0 ? 0ull - static_cast<unsigned long long>(static_cast<long long>(n)) : static_cast<unsigned long long>(n);
    if (len != 0 && len * times >= static_cast<unsigned long long>(INT32_MAX))
        throw std::bad_alloc();
    if (n < 0)
        Reverse();
    if (times == 1 || len == 0)
        return *this;
    unsigned total = static_cast<unsigned>(len * times);
    Grow(total + 1);
    // Each round copies the first len bytes to a place at or after len, so source and target never
    // overlap.
    for (unsigned at = len; at < total; at += len)
        std::memcpy(buffer + at, buffer, len);
    buffer[total] = '\0';
    length = static_cast<LONG32>(total);
    return *this;
}

// ---------------------------------------------------------------------------
// TStdStringRepPtr

namespace {

// The count of the shared empty representation, which no handle changes.
constexpr unsigned kPinnedCount = 0x40000000u;

// The one representation of the empty text that every empty `String` made
// without a capacity shares, so that an empty string costs no allocation.
// It is never changed and never counted (its count stays kPinnedCount, so a
// handle that would change it takes a copy first), so handles on several
// threads may share it; it lives as long as the process.
[[gnu::always_inline]] inline TStdStringRep* SharedEmptyRep()
{
    // Being built on first use, it is ready even for a String constructed during static
    // initialization.
    static TStdStringRep* const empty = new TStdStringRep(0u, kPinnedCount);
    return empty;
}

}  // namespace

void TStdStringRepPtr::SetTo(const TStdStringRep* r)
{
    if (rep == r)
        return;
    // The pinned representation is neither counted down here nor up below; with no write to its
    // count, threads can share it without a lock.
    if (rep && rep->GetRefCount() != kPinnedCount)
        rep->DecRefCount();
    rep = const_cast<TStdStringRep*>(r);
    if (rep && rep->GetRefCount() != kPinnedCount)
        rep->IncRefCount();
}

// ---------------------------------------------------------------------------
// String

const char String::szNull[] = "";

String::String() : rep(SharedEmptyRep()) {}

// A new representation starts with count 0, so that the handle's own reference is the first one.
String::String(const char* s) : rep(s == nullptr || *s == '\0' ? SharedEmptyRep() : new TStdStringRep(s, 0u, 0u)) {}

String::String(const char* s, unsigned n)
    : rep(s == nullptr || n == 0 || *s == '\0' ? SharedEmptyRep() : new TStdStringRep(s, n, 0u, 0u))
{}

String::String(char c, int n) : rep(new TStdStringRep(n > 0 ? static_cast<unsigned>(n) + 1 : 0u, 0u))
{
    if (n > 0 && c != '\0') {
        // The constructor cached a length of 0; asking C_Str for the buffer drops it, so the next
        // Len measures the filled text.
        char* p = rep->C_Str();
        std::memset(p, c, static_cast<unsigned>(n));
        p[n] = '\0';
    }
}

String::String(int v) : String()
{
    // The delegated constructor left the shared empty text here, so Own must replace it before
    // digits are appended.
    Own() << v;
}
String::String(unsigned v) : String()
{
    Own() << v;
}
String::String(long v) : String()
{
    Own() << v;
}
String::String(unsigned long v) : String()
{
    Own() << v;
}

// Every edit must come through here, or it would show in all strings sharing the text. The pinned
// count is above 1, so the shared empty text is copied like any other shared one.
TStdStringRep& String::Own()
{
    if (rep->GetRefCount() > 1)
        rep = rep->NewStringRep(0);
    return *rep;
}

String& String::Assign(const String& other)
{
    // No bytes are copied: both strings hold one representation until either is edited.
    rep = other.rep;
    return *this;
}

String& String::CharToOemA()
{
    Own().CharToOemA();
    return *this;
}
String& String::Assign(char c)
{
    Own().Assign(c);
    return *this;
}

String& String::Assign(const char* s)
{
    // A text inside a shared representation stays alive through the other
    // holders; one inside our own is handled by the representation.
    Own().Assign(s);
    return *this;
}

String& String::Assign(const char* s, unsigned n)
{
    Own().Assign(s, n);
    return *this;
}

// The pointer leads into a private buffer, but a String copied from this one afterwards shares
// that buffer. Call C_Str again before writing once such a copy exists.
char* String::C_Str()
{
    return Own().C_Str();
}
char& String::CharRef(int i)
{
    return Own().CharRef(i);
}
String& String::Delete(int pos, unsigned n)
{
    Own().Delete(pos, n);
    return *this;
}

String& String::ExpandTabs(int width, char tab, int maxColumn)
{
    Own().ExpandTabs(width, tab, maxColumn);
    return *this;
}

String& String::Insert(unsigned pos, char c)
{
    Own().Insert(pos, c);
    return *this;
}

String& String::Insert(unsigned pos, const char* s)
{
    // The representation's Insert measures the text with strlen, which must not get a null.
    Own().Insert(pos, NullConvert(s));
    return *this;
}

String& String::Insert(unsigned pos, const String& s)
{
    Own().Insert(pos, static_cast<const char*>(s));
    return *this;
}

String& String::Left(unsigned n)
{
    Own().Left(n);
    return *this;
}
String& String::Lower()
{
    Own().Lower();
    return *this;
}
String& String::Mid(int pos, unsigned n)
{
    Own().Mid(pos, n);
    return *this;
}
String& String::Minimize()
{
    Own().Minimize();
    return *this;
}
String& String::OemToCharA()
{
    Own().OemToCharA();
    return *this;
}

String& String::Replace(const String& from, const String& to, int count, int* done)
{
    Own().Replace(from, to, count, done);
    return *this;
}

String& String::Reverse()
{
    Own().Reverse();
    return *this;
}
String& String::Right(unsigned n)
{
    Own().Right(n);
    return *this;
}
String& String::SetSize(unsigned n)
{
    // This sets the capacity, not the length, and a text longer than n is kept whole.
    Own().SetSize(n);
    return *this;
}
String& String::Trim(TrimType type, char c)
{
    Own().Trim(type, c);
    return *this;
}
String& String::Upper()
{
    Own().Upper();
    return *this;
}

// Gives a new string with the part of the text, leaving this one as it is. For "abcdef", position
// -2 and count 5 become 4 and 2, which gives "ef"; a position outside gives the empty string.
String String::operator()(int pos, unsigned n) const
{
    TStdStringRep::AdjustSubstring(pos, n, static_cast<unsigned>(rep->Len()));
    return String(static_cast<const char*>(*rep) + pos, n);
}

String& String::operator*=(int n)
{
    Own() *= n;
    return *this;
}

String& String::operator+=(const String& s)
{
    // Adding a string to itself works, since Insert copies a source that lies in its own buffer.
    Own().Append(s);
    return *this;
}

String& String::operator+=(const char* s)
{
    Own().Append(s);
    return *this;
}

String& String::operator+=(char c)
{
    Own() += c;
    return *this;
}
String& String::operator<<(int v)
{
    Own() << v;
    return *this;
}
String& String::operator<<(unsigned v)
{
    Own() << v;
    return *this;
}
String& String::operator<<(long v)
{
    Own() << v;
    return *this;
}
String& String::operator<<(unsigned long v)
{
    Own() << v;
    return *this;
}

// ---------------------------------------------------------------------------
// Free operators

namespace {
// A null counts as the empty text, so comparing a null pointer with an empty String gives equal.
int Compare(const char* a, const char* b)
{
    return std::strcmp(String::NullConvert(a), String::NullConvert(b));
}
}  // namespace

// strcmp compares as unsigned bytes, which is the order the suite sorts in.
int operator==(const String& a, const String& b)
{
    return Compare(a, b) == 0;
}
int operator==(const char* a, const String& b)
{
    return Compare(a, b) == 0;
}
int operator==(const String& a, const char* b)
{
    return Compare(a, b) == 0;
}
int operator!=(const String& a, const String& b)
{
    return Compare(a, b) != 0;
}
int operator!=(const char* a, const String& b)
{
    return Compare(a, b) != 0;
}
int operator!=(const String& a, const char* b)
{
    return Compare(a, b) != 0;
}
int operator<(const String& a, const String& b)
{
    return Compare(a, b) < 0;
}
int operator<(const char* a, const String& b)
{
    return Compare(a, b) < 0;
}
int operator<(const String& a, const char* b)
{
    return Compare(a, b) < 0;
}
int operator<=(const String& a, const String& b)
{
    return Compare(a, b) <= 0;
}
int operator<=(const char* a, const String& b)
{
    return Compare(a, b) <= 0;
}
int operator<=(const String& a, const char* b)
{
    return Compare(a, b) <= 0;
}
int operator>(const String& a, const String& b)
{
    return Compare(a, b) > 0;
}
int operator>(const char* a, const String& b)
{
    return Compare(a, b) > 0;
}
int operator>(const String& a, const char* b)
{
    return Compare(a, b) > 0;
}
int operator>=(const String& a, const String& b)
{
    return Compare(a, b) >= 0;
}
int operator>=(const char* a, const String& b)
{
    return Compare(a, b) >= 0;
}
int operator>=(const String& a, const char* b)
{
    return Compare(a, b) >= 0;
}

namespace {

// `a` then `b`. A sum that outgrows `a`'s block is made at its own size
// at once, not as a copy of `a` grown again: the same block either way.
String Sum(const String& a, const char* b)
{
    String r(a);  // a string's own reading of `a`, whatever derives from it
    b = String::NullConvert(b);
    // Nothing to add, so the result can go on sharing the text of a.
    if (*b == '\0')
        return r;
    // The size includes the terminator. A 7-character text in a block of 8 plus "hi" needs 10, so
    // the sum gets a block of 16 at once.
    const unsigned need = static_cast<unsigned>(r.Len()) + static_cast<unsigned>(std::strlen(b)) + 1;
    if (need > static_cast<unsigned>(r.GetSize())) {
        // Keeps the text of a in hand while r is emptied and given its larger block.
        const String first(r);
        r = String();
        r.SetSize(need);
        r += first;
    }
    r += b;
    return r;
}

}  // namespace

String operator+(const String& a, const String& b)
{
    return Sum(a, b);
}
String operator+(const char* a, const String& b)
{
    String r(a);
    r += b;
    return r;
}
String operator+(char* a, const String& b)
{
    String r(a);
    r += b;
    return r;
}
String operator+(const String& a, const char* b)
{
    return Sum(a, b);
}
String operator+(const String& a, char* b)
{
    return Sum(a, b);
}
String operator+(const String& a, char c)
{
    String r(a);
    r += c;
    return r;
}
String operator+(char c, const String& b)
{
    // A zero character gives an empty string here, so the result is then just the text of b.
    String r(c, 1);
    r += b;
    return r;
}
String operator*(const String& a, int n)
{
    // The copy shares a's text until the multiplication makes it private, so a is unchanged.
    String r(a);
    r *= n;
    return r;
}

std::ostream& operator<<(std::ostream& os, const String& s)
{
    return os << static_cast<const char*>(s);
}
