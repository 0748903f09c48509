// Pointer and string vectors: the two container families behind almost every
// list of the suite.
//
// - `TAbsPointerVector`: a growable vector of untyped pointers that may own
//   what it points to. Typed vectors derive from it, add typed access and say
//   how one element is deleted (`DeleteObject`).
// - `TArgv`: a null-terminated vector of C strings in the shape of a program's
//   argument vector, with change flags, controlled growth, and the parsing and
//   unparsing of a command-line-like text (entries separated by white space,
//   optionally quoted and escaped). Lists stored in INI values travel as the
//   unparsed text of a `TArgv`. `TSortedArgv` keeps its entries sorted,
//   `TUniqueSortedArgv` sorted without duplicates, `TMRUArgv` newest first
//   with a fixed depth.
//
// Ownership: an owning vector deletes the elements it removes or flushes
// (as the `DeleteType` of each call says). The entries of a `TArgv` are
// `char` arrays: the vector makes its copies with `new char[]` and frees
// owned entries with `delete[]`, so a text handed to an owning `TArgv`
// without a copy must come from `new char[]` (see `TArgv::CopyText`).
//
// Failures are reported by results only: 0 from the adding and deleting
// operations and from `Parse`, -1 from `Find`. No operation throws (other
// than std::bad_alloc) and none records a status. Not thread-safe.
#pragma once

#include "kernel/string.h"

// Whether a container owns its elements, and per call whether a removed
// element is deleted.
class TObjectOwner {
public:
    enum DeleteType {
        DeleteNever = 0,   // never delete the removed element
        DeleteAlways = 1,  // always delete it
        DeleteIfOwner = 2  // delete it when the container owns its elements
    };

    TObjectOwner() = default;

    // 1 for DeleteAlways, the owning flag for DeleteIfOwner, else 0.
    int ShouldDelete(DeleteType type) const
    {
        if (type == DeleteAlways)
            return 1;
        if (type == DeleteIfOwner)
            return ownsObjects;
        return 0;
    }
    void OwnsObjects(int owns) { ownsObjects = owns; }
    int OwnsObjects() const { return ownsObjects; }

protected:
    int ownsObjects = 1;
};

// A growable vector of `void*` (elements may be null). Derived classes
// implement `DeleteObject` and must call `Flush(DeleteIfOwner)` in their own
// destructor, while their `DeleteObject` is still reachable.
class TAbsPointerVector : public TObjectOwner {
public:
    explicit TAbsPointerVector(int capacity);
    TAbsPointerVector(const TAbsPointerVector&) = delete;
    TAbsPointerVector& operator=(const TAbsPointerVector&) = delete;
    virtual ~TAbsPointerVector();

    // The element at index (not checked).
    void* GetVoidPointer(int index) const { return storage[index]; }

    // Removes the element at index (not checked); later elements move down.
    // A non-null element is deleted through DeleteObject when ShouldDelete(type).
    void Delete(int index, DeleteType type);
    // Delete of every element, from the last to the first.
    void Flush(DeleteType type);

    int GetSize() const { return size; }
    int GetCapacity() const { return capacity; }
    int IsValidIndex(int index) const { return index >= 0 && index < size; }
    // Reserves room for n elements (n below 1 means 100); never shrinks.
    void SetCapacity(int n);
    // Sorts ascending; less(a, b) is non-zero when element a must come before
    // element b (a strict "less than"). Not stable.
    void Sort(int (*less)(const void*, const void*));

protected:
    TAbsPointerVector();

    void AppendVoidPointer(void* p);
    // Inserts before index; a negative index inserts at the front, an index at
    // or beyond the size appends.
    void InsertVoidPointer(int index, void* p);
    // Overwrites the element at index (not checked); the old one is not deleted.
    void SetVoidPointer(int index, void* p) { storage[index] = p; }

    // Deletes one element as its real type.
    virtual void DeleteObject(void* p) const = 0;

private:
    // Makes room for one more element, doubling a full storage.
    void GrowForOne();
    void Reallocate(int newCapacity);

    void** storage = nullptr;
    int size = 0;
    int capacity = 0;
};

// A null-terminated vector of C strings. The slot at index Argc() is always
// null, so Argv() can be handed to code that expects an argument vector.
// Entries are never null.
class TArgv : public TObjectOwner {
public:
    // Change flags (accumulate from construction or the last ClearFlags).
    enum {
        FlagExpanded = 1,      // the array has grown
        FlagAdds = 2,          // entries were added
        FlagDeletes = 4,       // entries were deleted
        FlagReplacements = 8,  // entries were replaced
        FlagNoEscapes = 16     // backslashes are ordinary in Parse and Unparse
    };

    // Capacity 32, grows by a third, owning.
    TArgv();
    // Owning; capacity at least 8. expand: 0 never grows, n > 0 adds n slots
    // (at least 8), -p adds p percent of the capacity (at least 8 slots).
    TArgv(int capacity, int expand);
    // Holds the argc strings of argv in a fixed array of argc + 1 slots (at
    // least 8); with copy the vector copies and owns them, else it stores the
    // pointers themselves and does not own them.
    TArgv(char** argv, int argc, int copy);
    TArgv(const TArgv&) = delete;
    TArgv& operator=(const TArgv&) = delete;
    virtual ~TArgv();

    // AddAt(s, Argc(), copy).
    virtual int Add(char* s, int copy);
    // Stores s at index (cut to the count): replaces an existing entry (the
    // old one deleted when owning) or appends. With copy the vector stores its
    // own copy of s. 0 for a null s, a negative index or a full fixed array.
    virtual int AddAt(char* s, int index, int copy);
    // Removes the entry at index, deleting it per ShouldDelete(type); 0 for
    // an index outside 0..Argc()-1.
    virtual int DeleteAt(int index, DeleteType type);
    // The first index at or after start whose entry equals s byte for byte,
    // or -1.
    virtual int Find(const char* s, int start) const;
    // DeleteAt of the last entry until none is left.
    virtual void Flush(DeleteType type);
    // Inserts s before index; an index at or beyond the count appends.
    // 0 for a null s, a negative index or a full fixed array.
    virtual int InsertAt(char* s, int index, int copy);
    // Appends the entries of text through the virtual Add (copying). 1 on
    // success; 0 at the first entry that cannot be read or added (the entries
    // before it stay).
    virtual int Parse(const char* text);
    // Writes the entries as one text that Parse reads back; returns 1.
    virtual int Unparse(String& out);

    // Appends a copy of s through the virtual Add.
    int Add(const char* s) { return Add(const_cast<char*>(s), 1); }

    // Appends the pieces of text between separators (copied, through the
    // virtual Add); returns the number of pieces offered.
    int Split(const char* text, char separator);

    // The entry; null at the count and for any index outside 0..count.
    char* operator[](int i) const { return (i >= 0 && i < argc) ? argv[i] : nullptr; }
    char** Argv() const { return argv; }
    char** operator*() const { return argv; }
    // Recounts the entries up to the first null slot and stores the count
    // (for callers that changed the array through Argv()).
    int Argc();
    int Argc() const { return argc; }

    // The number of slots.
    int GetSize() const { return capacity; }
    // Grows now by n (0: by the growth rule). 0 when the array may not grow.
    int Expand(int n = 0);
    int GetExpand() const { return expand; }
    void SetExpand(int n) { expand = n; }

    int GetFlags() const { return flags; }
    void SetFlags(int f) { flags |= f; }
    void ClearFlags() { flags = 0; }
    int IsExpanded() const { return (flags & FlagExpanded) != 0; }
    int HasAdds() const { return (flags & FlagAdds) != 0; }
    int HasDeletes() const { return (flags & FlagDeletes) != 0; }
    int HasReplacements() const { return (flags & FlagReplacements) != 0; }
    int IsDirty() const { return (flags & (FlagAdds | FlagDeletes | FlagReplacements)) != 0; }

    // A heap copy of s (new char[]), as the vector makes it; null for null.
    static char* CopyText(const char* s);

protected:
    int argc = 0;
    int flags = 0;
    char** argv = nullptr;
    int capacity = 0;
    int expand = 0;

private:
    void Allocate(int slots);
    char* Store(char* s, int copy) const { return copy ? CopyText(s) : s; }
    void Release(char* s, DeleteType type) const;
};

// A TArgv whose Add keeps the entries sorted (duplicates are kept).
class TSortedArgv : public TArgv {
public:
    TSortedArgv(int capacity = 32, int expand = -33);

    using TArgv::Add;
    // Inserts s before the first entry that compares not less than s.
    int Add(char* s, int copy) override;
    // Case-insensitive (ASCII) first; on a tie a case-sensitive comparison of
    // unsigned bytes, so "ABC" sorts before "abc".
    virtual int Compare(const char* a, const char* b) const;

protected:
    // The index of the first entry e with Compare(e, s) >= 0.
    int LowerBound(const char* s) const;
};

// A sorted vector holding each text once (texts differing in case are
// distinct).
class TUniqueSortedArgv : public TSortedArgv {
public:
    TUniqueSortedArgv(int capacity = 32, int expand = -33);

    using TArgv::Add;
    // 0 (nothing added) when an equal entry is held; else InsertAt's result.
    int Add(char* s, int copy) override;
};

// Most-recently-used order: newest first, no duplicates; when it may not grow
// it holds at most capacity - 1 entries and drops the oldest.
class TMRUArgv : public TArgv {
public:
    TMRUArgv(int capacity = 16, int expand = 0);

    using TArgv::Add;
    // Moves an equal entry (or adds s) to the front. When s already is the
    // first entry nothing changes, the result is 1 and s is not stored. One of
    // the vector's own entries handed back is moved itself (never copied or
    // freed), and every other entry equal to s is removed.
    int Add(char* s, int copy) override;
};
