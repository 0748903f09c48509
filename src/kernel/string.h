// The suite's character string.
//
// A `String` is a small handle to a reference-counted representation
// (`TStdStringRep`). Copying a `String` shares the representation; the first
// change made through a handle whose representation is shared gives that handle
// a private copy (copy on write). Texts are 8-bit bytes, always NUL-terminated,
// and never hold an embedded NUL. A null `const char*` counts as the empty text
// everywhere: null and empty are one state.
//
// Counts are plain integers: a `String` and every copy made of it belong to one
// thread. No operation reports a failure; out-of-range positions are clipped as
// each operation says, and `Char`/`CharRef` do not check their index.
#pragma once

#include <iosfwd>

#include "kernel/types.h"

// Base of reference-counted objects: the object deletes itself when its count
// is set to 0.
class TRefCountedObject {
public:
    TRefCountedObject() : refCount(1) {}
    explicit TRefCountedObject(unsigned n) : refCount(n) {}
    virtual ~TRefCountedObject() = default;

    unsigned SetRefCount(unsigned n);
    unsigned IncRefCount() { return SetRefCount(refCount + 1); }
    // The new count; 0 means the object is gone.
    unsigned DecRefCount() { return SetRefCount(refCount - 1); }
    unsigned GetRefCount() const { return refCount; }

private:
    ULONG32 refCount;
};

enum TrimType { TrimLeading = 0, TrimTrailing = 1, TrimBoth = 2 };

// The representation: buffer, capacity and cached length, with every text
// operation. Operations that change the text return the representation itself.
class TStdStringRep : public TRefCountedObject {
public:
    static const char szNull[];

    TStdStringRep();
    TStdStringRep(unsigned capacity, unsigned count);
    TStdStringRep(const char* s, unsigned capacity, unsigned count);
    TStdStringRep(const char* s, unsigned n, unsigned capacity, unsigned count);
    TStdStringRep(const TStdStringRep&) = delete;
    ~TStdStringRep() override;

    // A new representation with a copy of the text and the same capacity.
    virtual TStdStringRep* NewStringRep(unsigned count);

    virtual TStdStringRep& CharToOemA();
    virtual TStdStringRep& Assign(const char* s, unsigned n);
    virtual TStdStringRep& Assign(const char* s);
    virtual TStdStringRep& Assign(char c);
    virtual char* C_Str();
    virtual char Char(int i) const { return buffer[i]; }
    virtual char& CharRef(int i);
    virtual TStdStringRep& Delete(int pos, unsigned n);
    virtual TStdStringRep& ExpandTabs(int width, char tab, int maxColumn);
    virtual int GetSize() const { return static_cast<int>(capacity); }
    virtual unsigned Hash() const;
    virtual int Index(char c, unsigned start) const;
    virtual int Index(const char* s, unsigned start) const;
    virtual TStdStringRep& Insert(unsigned pos, char c);
    virtual TStdStringRep& Insert(unsigned pos, const char* s);
    virtual int IsNull() const { return buffer[0] == '\0'; }
    virtual TStdStringRep& Left(unsigned n);
    virtual int Len() const;
    virtual int Length() const;
    virtual TStdStringRep& Lower();
    virtual TStdStringRep& Mid(int pos, unsigned n);
    virtual TStdStringRep& Minimize();
    virtual TStdStringRep& OemToCharA();
    virtual TStdStringRep& Replace(const char* from, const char* to, int count, int* done);
    virtual TStdStringRep& Reverse();
    virtual TStdStringRep& Right(unsigned n);
    virtual TStdStringRep& SetSize(unsigned n);
    virtual TStdStringRep& Trim(TrimType type, char c);
    virtual TStdStringRep& Upper();

    int Index(const TStdStringRep& s, unsigned start) const { return Index(s.buffer, start); }
    TStdStringRep& Insert(unsigned pos, const TStdStringRep& s) { return Insert(pos, s.buffer); }

    operator const char*() const { return buffer; }
    operator char() const { return buffer[0]; }
    char operator[](int i) const { return Char(i); }

    TStdStringRep& operator=(const TStdStringRep& other);
    TStdStringRep& operator=(const char* s) { return Assign(s); }
    TStdStringRep& operator=(char c) { return Assign(c); }

    TStdStringRep& Append(const char* s);
    TStdStringRep& operator+=(const TStdStringRep& s) { return Append(s.buffer); }
    TStdStringRep& operator+=(const char* s) { return Append(s); }
    TStdStringRep& operator+=(char c);
    // The numbers append their decimal text, as `<<` does (without these an
    // int would convert to char and append one character).
    TStdStringRep& operator+=(int v) { return *this << v; }
    TStdStringRep& operator+=(unsigned v) { return *this << v; }
    TStdStringRep& operator+=(long v) { return *this << v; }
    TStdStringRep& operator+=(unsigned long v) { return *this << v; }
    TStdStringRep& operator+=(short v) { return *this << v; }
    TStdStringRep& operator+=(unsigned short v) { return *this << v; }
    TStdStringRep& operator<<(const TStdStringRep& s) { return Append(s.buffer); }
    TStdStringRep& operator<<(const char* s) { return Append(s); }
    TStdStringRep& operator<<(char c) { return *this += c; }
    TStdStringRep& operator<<(int v);
    TStdStringRep& operator<<(unsigned v);
    TStdStringRep& operator<<(long v);
    TStdStringRep& operator<<(unsigned long v);
    TStdStringRep& operator<<(short v) { return *this << static_cast<int>(v); }
    TStdStringRep& operator<<(unsigned short v) { return *this << static_cast<unsigned>(v); }
    TStdStringRep& operator*=(int n);

    // The capacity for a request of n bytes: at least the minimum block, and
    // above it rounded so that (n - minimum) is a multiple of the step.
    static unsigned GetBlockSize(unsigned n);
    static unsigned GetMinBlockSize() { return uiMinBlockSize; }
    static unsigned GetBlockSizeInc() { return uiBlockSizeInc; }
    // Each setter returns the previous value; 0 sets 8.
    static unsigned SetMinBlockSize(unsigned n);
    static unsigned SetBlockSizeInc(unsigned n);
    static const char* NullConvert(const char* s) { return s ? s : szNull; }
    // Clips a substring request: a negative pos counts from the end; a position
    // still outside the text gives pos = n = 0; n is cut to what remains.
    static void AdjustSubstring(int& pos, unsigned& n, unsigned length);

private:
    // Ensures room for `need` bytes (text plus NUL), reallocating when needed.
    void Grow(unsigned need);
    // Reallocates to the block for the larger of `need` and length plus one.
    void Realloc(unsigned need);
    void Init(const char* s, unsigned n, unsigned capacity);

    static unsigned uiMinBlockSize;
    static unsigned uiBlockSizeInc;

    // A block that fits `inlineBlock` lives there: most texts are short, and
    // a string then costs one allocation, not two.
    static constexpr unsigned kInlineBytes = 32;
    char* AllocBlock(unsigned size) { return size <= kInlineBytes ? inlineBlock : new char[size]; }
    void FreeBlock(char* block)
    {
        if (block != inlineBlock)
            delete[] block;
    }

    char* buffer = nullptr;
    ULONG32 capacity = 0;
    // -1 while unknown (after writable access was handed out).
    mutable LONG32 length = 0;
    char inlineBlock[kInlineBytes];
};

// A counted pointer to a representation: holds one reference while it points.
class TStdStringRepPtr {
public:
    TStdStringRepPtr() = default;
    TStdStringRepPtr(TStdStringRep* r) { SetTo(r); }
    TStdStringRepPtr(const TStdStringRepPtr& other) { SetTo(other.rep); }
    ~TStdStringRepPtr() { SetTo(nullptr); }

    void SetTo(const TStdStringRep* r);
    TStdStringRepPtr& operator=(const TStdStringRepPtr& other)
    {
        SetTo(other.rep);
        return *this;
    }
    TStdStringRepPtr& operator=(TStdStringRep* r)
    {
        SetTo(r);
        return *this;
    }
    bool operator==(const TStdStringRepPtr& other) const { return rep == other.rep; }
    bool operator!=(const TStdStringRepPtr& other) const { return rep != other.rep; }
    bool operator==(const TStdStringRep* r) const { return rep == r; }
    bool operator!=(const TStdStringRep* r) const { return rep != r; }
    operator TStdStringRep*() const { return rep; }
    TStdStringRep* operator->() const { return rep; }

private:
    TStdStringRep* rep = nullptr;
};

// The string handle. Operations that change the text first give this handle a
// private representation when it is shared, and return the string itself.
// Classes elsewhere derive from `String` and may override its operations.
class String {
public:
    static const char szNull[];

    String();
    String(const char* s);
    String(const char* s, unsigned n);
    String(char c, int n);
    String(int v);
    String(unsigned v);
    String(long v);
    String(unsigned long v);
    String(short v) : String(static_cast<int>(v)) {}
    String(unsigned short v) : String(static_cast<unsigned>(v)) {}
    String(const String& other) : rep(other.rep) {}
    virtual ~String() = default;

    String& operator=(const String& other) { return Assign(other); }
    String& operator=(const char* s) { return Assign(s); }
    String& operator=(char c) { return Assign(c); }
    String& Assign(const String& other);

    virtual String& CharToOemA();
    virtual String& Assign(char c);
    virtual String& Assign(const char* s);
    virtual String& Assign(const char* s, unsigned n);
    // The writable buffer (at most GetSize() bytes); the cached length becomes unknown.
    virtual char* C_Str();
    virtual char Char(int i) const { return rep->Char(i); }
    virtual char& CharRef(int i);
    virtual String& Delete(int pos, unsigned n);
    virtual String& ExpandTabs(int width, char tab, int maxColumn);
    virtual int GetSize() const { return rep->GetSize(); }
    virtual unsigned Hash() const { return rep->Hash(); }
    virtual int Index(char c, unsigned start = 0) const { return rep->Index(c, start); }
    virtual int Index(const char* s, unsigned start = 0) const { return rep->Index(s, start); }
    virtual String& Insert(unsigned pos, char c);
    virtual String& Insert(unsigned pos, const char* s);
    virtual int IsNull() const { return rep->IsNull(); }
    virtual String& Left(unsigned n);
    virtual int Len() const { return rep->Len(); }
    virtual int Length() const { return rep->Length(); }
    virtual String& Lower();
    virtual String& Mid(int pos, unsigned n);
    virtual String& Minimize();
    virtual String& OemToCharA();
    virtual String& Replace(const String& from, const String& to, int count = -1, int* done = nullptr);
    virtual String& Reverse();
    virtual String& Right(unsigned n);
    virtual String& SetSize(unsigned n);
    virtual String& Trim(TrimType type = TrimBoth, char c = 0);
    virtual String& Upper();

    int Index(const String& s, unsigned start = 0) const { return rep->Index(static_cast<const char*>(s), start); }
    String& Insert(unsigned pos, const String& s);

    // A new string of n characters from pos (clipped); this one is unchanged.
    String operator()(int pos, unsigned n) const;
    String& operator*=(int n);
    String& operator+=(const String& s);
    String& operator+=(const char* s);
    String& operator+=(char c);
    String& operator<<(const String& s) { return *this += s; }
    String& operator<<(const char* s) { return *this += s; }
    String& operator<<(char c) { return *this += c; }
    String& operator<<(int v);
    String& operator<<(unsigned v);
    String& operator<<(long v);
    String& operator<<(unsigned long v);
    String& operator<<(short v) { return *this << static_cast<int>(v); }
    String& operator<<(unsigned short v) { return *this << static_cast<unsigned>(v); }

    operator const char*() const { return *rep; }
    operator char() const { return rep->Char(0); }
    const char* c_str() const { return *rep; }

    unsigned GetRefCount() const { return rep->GetRefCount(); }
    static const char* NullConvert(const char* s) { return s ? s : szNull; }

private:
    explicit String(TStdStringRep* r) : rep(r) {}
    // Gives this handle a private representation when it is shared.
    TStdStringRep& Own();

    TStdStringRepPtr rep;
};

int operator==(const String& a, const String& b);
int operator==(const char* a, const String& b);
int operator==(const String& a, const char* b);
int operator!=(const String& a, const String& b);
int operator!=(const char* a, const String& b);
int operator!=(const String& a, const char* b);
int operator<(const String& a, const String& b);
int operator<(const char* a, const String& b);
int operator<(const String& a, const char* b);
int operator<=(const String& a, const String& b);
int operator<=(const char* a, const String& b);
int operator<=(const String& a, const char* b);
int operator>(const String& a, const String& b);
int operator>(const char* a, const String& b);
int operator>(const String& a, const char* b);
int operator>=(const String& a, const String& b);
int operator>=(const char* a, const String& b);
int operator>=(const String& a, const char* b);

String operator+(const String& a, const String& b);
String operator+(const char* a, const String& b);
String operator+(char* a, const String& b);
String operator+(const String& a, const char* b);
String operator+(const String& a, char* b);
String operator+(const String& a, char c);
String operator+(char c, const String& b);
String operator*(const String& a, int n);

std::ostream& operator<<(std::ostream& os, const String& s);
