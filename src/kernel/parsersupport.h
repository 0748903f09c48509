// Light-weight building blocks for code that makes and drops many small
// objects: the capture parser and its symbol table, window and property-node
// trees.
//
// - `TStackAllocator`: hands out blocks from large pages and frees them all at
//   once, or back to a remembered position (`TMarker`).
// - `TStr`: a one-pointer heap string with appending.
// - `TAbsStringTable`, `TCppStringTable`: (id, text) tables with lookups both
//   ways; the C++ and framework macro words known to the capture parser.
// - `TRingNode`, `TRingNodeIterator`, `TRingTreeNode`: intrusive circular
//   doubly-linked lists and trees whose children form a ring. A tree node
//   owns its children.
//
// Nothing here reports a status; every object belongs to one thread.
#pragma once

#include <map>

#include "kernel/textrange.h"

class TStackAllocator {
public:
    struct TStackPage {
        TStackPage* next;
        int size;  // data bytes that follow the header
        int used;  // bytes handed out
        char* Data() { return reinterpret_cast<char*>(this + 1); }
    };

    // A position in the allocator; a null page means "empty".
    struct TMarker {
        TStackPage* page = nullptr;
        int used = 0;
    };

    TStackAllocator() = default;
    explicit TStackAllocator(int size) { SetPageSize(size); }
    TStackAllocator(const TStackAllocator&) = delete;
    TStackAllocator& operator=(const TStackAllocator&) = delete;
    virtual ~TStackAllocator() { FreeAll(); }

    // 0 means 16384; kept within 1024 .. 32768. Applies to later pages.
    void SetPageSize(int size);
    int GetPageSize() const { return pageSize; }

    // Uninitialised block of `size` bytes; no alignment beyond what the sizes give.
    void* RawAlloc(int size);
    void* Alloc(int size, unsigned char fill);
    void* Alloc(int size) { return Alloc(size, 0); }

    TMarker GetMarker() const;
    // Releases everything allocated after the marker.
    void FreeToMarker(TMarker& marker);
    void FreeAll();
    int IsValidMarker(TMarker& marker) const;

private:
    TStackPage* AppendPage(int size);

    int pageSize = 16384;
    TStackPage* firstPage = nullptr;
    TStackPage* currentPage = nullptr;
};

// A minimal heap string: one pointer, null for the null string.
class TStr {
public:
    TStr() = default;
    TStr(const char* s) { Set(s); }
    TStr(const TStr& other) { Set(other.text); }
    ~TStr() { Free(); }

    // Replaces the text with a copy; null makes the string null.
    const char* Set(const char* s);
    void Free();

    TStr& Append(const char* s);
    TStr& Append(char c);
    TStr& Append(const TTextRange& range);
    TStr& Append(const char* a, const char* b);
    // Appends the separator (a blank when null) and the word; on a null
    // string the word alone.
    TStr& AppendWord(const char* word, const char* separator);

    TStr& operator+=(char c) { return Append(c); }
    TStr& operator+=(const char* s) { return Append(s); }
    TStr& operator+=(const TTextRange& range) { return Append(range); }
    TStr& operator=(const TStr& other)
    {
        Set(other.text);
        return *this;
    }
    TStr& operator=(const char* s)
    {
        Set(s);
        return *this;
    }
    TStr& operator=(const TTextRange& range)
    {
        Free();
        return Append(range);
    }

    int IsNull() const { return text == nullptr; }
    // The null string counts as empty.
    int Len() const;
    operator const char*() const { return text; }

private:
    TStr& AppendBytes(const char* s, size_t n, int emptyMakesText);

    char* text = nullptr;
};

// A table of (id, text) pairs with lookups both ways. Derived tables supply
// the entries; `BuildMaps` makes ordered maps for the directions the mapping
// type asks for, and a lookup without its map scans the entries.
class TAbsStringTable {
public:
    enum MAPPING_TYPE { MapNone = 0, MapForward = 1, MapReverse = 2, MapBoth = 3 };

    struct ABS_ENTRY {
        int id;
        const char* text;
    };

    virtual ~TAbsStringTable() { ResetMaps(); }
    virtual ABS_ENTRY GetEntry(int index) const = 0;
    virtual int GetSize() const = 0;

    // The text of id, or null.
    const char* Lookup(int id) const;
    // The id of text, or 0.
    int Lookup(const char* text) const;

protected:
    struct ByBytes {
        bool operator()(const char* a, const char* b) const;
    };
    using ForwardMap = std::map<int, const char*>;
    using ReverseMap = std::map<const char*, int, ByBytes>;

    TAbsStringTable() = default;
    // Copies build maps of their own (sharing the map pointers would free
    // them twice).
    TAbsStringTable(const TAbsStringTable& other);
    TAbsStringTable& operator=(const TAbsStringTable& other);

    void BuildMaps();
    void ResetMaps();

    int GetMappingType() const { return mappingType; }
    void SetMappingType(int type) { mappingType = type; }
    int GetInt(int index) const { return GetEntry(index).id; }
    const char* GetStr(int index) const { return GetEntry(index).text; }

private:
    int mappingType = MapNone;
    ForwardMap* forwardMap = nullptr;
    ReverseMap* reverseMap = nullptr;
};

// The C++ and framework macro words that the capture parser recognises.
class TCppStringTable : public TAbsStringTable {
public:
    TCppStringTable();
    TCppStringTable(const TCppStringTable& other) : TAbsStringTable(other) {}
    ~TCppStringTable() override = default;

    ABS_ENTRY GetEntry(int index) const override;
    int GetSize() const override;
};

// A node of a ring. A node alone is a ring of one.
class TRingNode {
public:
    TRingNode() : next(this), prev(this) {}
    TRingNode(const TRingNode&) = delete;
    TRingNode& operator=(const TRingNode&) = delete;
    virtual ~TRingNode() { Unlink(); }

    TRingNode* Next() const { return next; }
    TRingNode* Prev() const { return prev; }

    // Takes node out of its ring and puts it right after / before this node.
    void InsertNext(TRingNode* node);
    void InsertPrev(TRingNode* node);
    // Takes this node out of its ring; returns its former next, or null when
    // it was alone.
    TRingNode* Unlink();

private:
    TRingNode* next;
    TRingNode* prev;
};

// Walks a ring once from a start node, forwards or backwards.
class TRingNodeIterator {
public:
    TRingNodeIterator() = default;
    TRingNodeIterator(TRingNode* node) : start(node), current(node) {}

    void Init(TRingNode* node) { start = current = node; }
    TRingNodeIterator& operator=(TRingNode* node)
    {
        Init(node);
        return *this;
    }

    // Stepping an iterator at its end leaves it at its end.
    TRingNodeIterator& operator++();
    TRingNodeIterator& operator--();
    TRingNodeIterator operator++(int);
    TRingNodeIterator operator--(int);

    int operator!() const { return current == nullptr; }
    operator TRingNode*() const { return current; }
    TRingNode* operator->() const { return current; }
    TRingNode& operator*() const { return *current; }

private:
    TRingNode* start = nullptr;
    TRingNode* current = nullptr;
};

// A tree node whose children form a ring; it owns its children.
class TRingTreeNode : public TRingNode {
public:
    TRingTreeNode() = default;
    // Detaches from parent and siblings, destroys every child, then leaves
    // its own ring.
    ~TRingTreeNode() override;

    TRingTreeNode* Parent() const { return parent; }
    TRingTreeNode* Child() const { return firstChild; }
    TRingTreeNode* NextTree() const { return static_cast<TRingTreeNode*>(Next()); }
    TRingTreeNode* PrevTree() const { return static_cast<TRingTreeNode*>(Prev()); }

    // Moves child (with its subtree) here as the last child.
    void AddChild(TRingTreeNode* child);
    // Moves child here before `before` (a child of this node); without
    // `before` or children, `AddChild`.
    void InsertChild(TRingTreeNode* child, TRingTreeNode* before);
    // Rotates the child ring so that child (one of the children) comes first.
    void MakeFirstChild(TRingTreeNode* child);
    // Detaches this node with its subtree from its parent and siblings.
    TRingTreeNode* UnlinkTree();
    // Moves on whenever a child is linked, unlinked or made first, so that
    // an index kept over the children knows when it is out of date.
    unsigned ChildVersion() const { return childVersion; }

private:
    TRingTreeNode* parent = nullptr;
    TRingTreeNode* firstChild = nullptr;
    unsigned childVersion = 0;
};
