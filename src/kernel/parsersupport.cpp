/*
 * Gives out raw memory from a chain of pages, holds growable C strings, looks up ids and texts in
 * tables, and links nodes into rings and trees. The allocator works as a stack: blocks are not
 * freed one by one, but a marker taken earlier releases whatever was allocated after it. Tables
 * answer from maps once `BuildMaps` has run and scan their entries otherwise. Tree nodes keep
 * their children in a ring that starts at `firstChild`, so the tree methods must adjust
 * `firstChild` and `parent` whenever the ring links change.
 */
#include "kernel/parsersupport.h"

#include <cstdlib>
#include <cstring>
#include <new>

// ----------------------------------------------------------- TStackAllocator

void TStackAllocator::SetPageSize(int size)
{
    // Sizes are clamped to 1024 through 32768 (500 gives 1024, 100000 gives 32768), while 0 picks
    // 16384. Pages already in the chain keep their size.
    if (size == 0)
        pageSize = 16384;
    else if (size < 1024)
        pageSize = 1024;
    else if (size > 32768)
        pageSize = 32768;
    else
        pageSize = size;
}

// Header and data share one raw allocation, so a page is released with a plain `::operator
// delete`. The new page becomes the current one, and what was left of the page before it stays
// unused until `FreeToMarker` goes back there.
TStackAllocator::TStackPage* TStackAllocator::AppendPage(int size)
{
    void* raw = ::operator new(sizeof(TStackPage) + static_cast<size_t>(size));
    TStackPage* page = static_cast<TStackPage*>(raw);
    page->next = nullptr;
    page->size = size;
    page->used = 0;
    if (currentPage)
        currentPage->next = page;
    else
        firstPage = page;
    currentPage = page;
    return page;
}

void* TStackAllocator::RawAlloc(int size)
{
    if (size < 0)
        size = 0;
    // A request above the page size gets a page of exactly its own size, which is full at once.
    // Otherwise a new page is started when the rest is too small: with 1000 of 1024 bytes used, a
    // request for 100 finds 24 left and moves on.
    if (size > pageSize)
        AppendPage(size);
    else if (currentPage == nullptr || currentPage->size - currentPage->used < size)
        AppendPage(pageSize);
    char* block = currentPage->Data() + currentPage->used;
    currentPage->used += size;
    return block;
}

void* TStackAllocator::Alloc(int size, unsigned char fill)
{
    void* block = RawAlloc(size);
    if (size > 0)
        std::memset(block, fill, static_cast<size_t>(size));
    return block;
}

TStackAllocator::TMarker TStackAllocator::GetMarker() const
{
    TMarker marker;
    if (currentPage) {
        marker.page = currentPage;
        marker.used = currentPage->used;
    }
    return marker;
}

// Rolls the stack back: pages after the marker's page are released and its fill level is restored,
// so blocks handed out since then become invalid. A marker without a page stands for the empty
// allocator. The marker's page must still be in the chain, which `IsValidMarker` checks.
void TStackAllocator::FreeToMarker(TMarker& marker)
{
    if (marker.page == nullptr) {
        FreeAll();
        return;
    }
    TStackPage* page = marker.page;
    TStackPage* rest = page->next;
    while (rest) {
        TStackPage* next = rest->next;
        ::operator delete(rest);
        rest = next;
    }
    page->next = nullptr;
    page->used = marker.used;
    currentPage = page;
}

void TStackAllocator::FreeAll()
{
    while (firstPage) {
        TStackPage* next = firstPage->next;
        ::operator delete(firstPage);
        firstPage = next;
    }
    currentPage = nullptr;
}

int TStackAllocator::IsValidMarker(TMarker& marker) const
{
    if (marker.page == nullptr)
        return 1;
    for (TStackPage* page = firstPage; page; page = page->next)
        if (page == marker.page)
            return marker.used <= page->size;
    return 0;
}

// ---------------------------------------------------------------------- TStr

const char* TStr::Set(const char* s)
{
    if (s == text)
        return text;
    if (s != nullptr && text != nullptr) {
        // A text no longer than the one held goes into its buffer (the
        // buffer holds at least that text and its zero byte), so that a
        // string set anew for every token allocates only as it grows.
        const size_t n = std::strlen(s);
        if (n <= std::strlen(text)) {
            // `s` may point into `text` itself, such as at its tail, so the move has to allow for
            // overlap.
            std::memmove(text, s, n + 1);
            return text;
        }
    }
    char* copy = nullptr;
    if (s) {
        size_t n = std::strlen(s);
        copy = new char[n + 1];
        std::memcpy(copy, s, n + 1);
    }
    delete[] text;
    text = copy;
    return text;
}

void TStr::Free()
{
    delete[] text;
    text = nullptr;
}

// Appends `n` bytes, which need no zero byte after them. `emptyMakesText` decides what zero bytes
// do to a null text: 1 turns it into an empty string, 0 leaves it null. The old buffer is deleted
// only after the copy, so `s` may point into it.
TStr& TStr::AppendBytes(const char* s, size_t n, int emptyMakesText)
{
    if (text == nullptr) {
        if (n == 0 && !emptyMakesText)
            return *this;
        text = new char[n + 1];
        std::memcpy(text, s, n);
        text[n] = '\0';
        return *this;
    }
    if (n == 0)
        return *this;
    size_t old = std::strlen(text);
    char* joined = new char[old + n + 1];
    std::memcpy(joined, text, old);
    std::memcpy(joined + old, s, n);
    joined[old + n] = '\0';
    delete[] text;
    text = joined;
    return *this;
}

TStr& TStr::Append(const char* s)
{
    if (s == nullptr)
        return *this;
    return AppendBytes(s, std::strlen(s), 1);
}

TStr& TStr::Append(char c)
{
    char one[2] = {c, '\0'};
    return Append(one);
}

TStr& TStr::Append(const TTextRange& range)
{
    if (range.begin() == nullptr || range.size() <= 0)
        return *this;
    return AppendBytes(range.begin(), static_cast<size_t>(range.size()), 0);
}

TStr& TStr::Append(const char* a, const char* b)
{
    Append(a);
    return Append(b);
}

// The separator goes in only when a text is already held and the word is not empty: "a" and "b"
// give "a b", while a null text simply becomes "b".
TStr& TStr::AppendWord(const char* word, const char* separator)
{
    if (word == nullptr)
        return *this;
    if (text == nullptr || *word == '\0')
        return Append(word);
    String joined(separator ? separator : " ");
    joined += word;
    return AppendBytes(joined, static_cast<size_t>(joined.Len()), 1);
}

int TStr::Len() const
{
    return text ? static_cast<int>(std::strlen(text)) : 0;
}

// ----------------------------------------------------------- TAbsStringTable

bool TAbsStringTable::ByBytes::operator()(const char* a, const char* b) const
{
    return std::strcmp(a, b) < 0;
}

TAbsStringTable::TAbsStringTable(const TAbsStringTable& other) : mappingType(other.mappingType)
{
    if (other.forwardMap)
        forwardMap = new ForwardMap(*other.forwardMap);
    if (other.reverseMap)
        reverseMap = new ReverseMap(*other.reverseMap);
}

TAbsStringTable& TAbsStringTable::operator=(const TAbsStringTable& other)
{
    if (this != &other) {
        ResetMaps();
        mappingType = other.mappingType;
        if (other.forwardMap)
            forwardMap = new ForwardMap(*other.forwardMap);
        if (other.reverseMap)
            reverseMap = new ReverseMap(*other.reverseMap);
    }
    return *this;
}

void TAbsStringTable::BuildMaps()
{
    ResetMaps();
    if (mappingType == MapForward || mappingType == MapBoth)
        forwardMap = new ForwardMap();
    if (mappingType == MapReverse || mappingType == MapBoth)
        reverseMap = new ReverseMap();
    int n = GetSize();
    for (int i = 0; i < n; ++i) {
        ABS_ENTRY e = GetEntry(i);
        // When an id or text occurs twice, the later entry replaces the earlier one in the map,
        // whereas the scan in `Lookup` returns the first.
        if (forwardMap)
            (*forwardMap)[e.id] = e.text;
        if (reverseMap && e.text)
            (*reverseMap)[e.text] = e.id;
    }
}

void TAbsStringTable::ResetMaps()
{
    delete forwardMap;
    forwardMap = nullptr;
    delete reverseMap;
    reverseMap = nullptr;
}

const char* TAbsStringTable::Lookup(int id) const
{
    if (forwardMap) {
        auto it = forwardMap->find(id);
        return it == forwardMap->end() ? nullptr : it->second;
    }
    int n = GetSize();
    for (int i = 0; i < n; ++i)
        if (GetInt(i) == id)
            return GetStr(i);
    return nullptr;
}

// 0 means not found, so an entry whose id is 0 could not be told from a missing one.
int TAbsStringTable::Lookup(const char* text) const
{
    if (text == nullptr)
        return 0;
    if (reverseMap) {
        auto it = reverseMap->find(text);
        return it == reverseMap->end() ? 0 : it->second;
    }
    int n = GetSize();
    for (int i = 0; i < n; ++i) {
        const char* s = GetStr(i);
        if (s && std::strcmp(s, text) == 0)
            return GetInt(i);
    }
    return 0;
}

// ----------------------------------------------------------- TCppStringTable

namespace {
const TAbsStringTable::ABS_ENTRY cppEntries[] = {
    {1, "_ThisClass"},
    {2, "_Base"},
    {3, "_CLASSDEF"},
    {4, "_STRUCTDEF"},
    {5, "_UNIONDEF"},
    {6, "EXTERN"},
    {7, "EXTERN_C"},
    {8, "DECLARE_DYNAMIC"},
    {9, "DECLARE_DYNCREATE"},
    {10, "DECLARE_SERIAL"},
    {11, "IMPLEMENT_DYNAMIC"},
    {12, "IMPLEMENT_DYNCREATE"},
    {13, "IMPLEMENT_SERIAL"},
    {14, "DECLARE_MESSAGE_MAP"},
    {15, "BEGIN_MESSAGE_MAP"},
    {16, "END_MESSAGE_MAP"},
    {17, "DECLARE_INTERFACE_MAP"},
    {18, "BEGIN_INTERFACE_MAP"},
    {19, "END_INTERFACE_MAP"},
    {20, "BEGIN_INTERFACE_PART"},
    {21, "END_INTERFACE_PART"},
    {22, "BEGIN_OBJECT_MAP"},
    {23, "END_OBJECT_MAP"},
};
}  // namespace

TCppStringTable::TCppStringTable()
{
    // `BuildMaps` reads the mapping type, so that is set first. The call belongs in this
    // constructor because during the base constructor `GetSize` and `GetEntry` would not reach
    // this class.
    SetMappingType(MapBoth);
    BuildMaps();
}

TAbsStringTable::ABS_ENTRY TCppStringTable::GetEntry(int index) const
{
    // The index is zero-based and unchecked: index 0 gives the entry with id 1.
    return cppEntries[index];
}

int TCppStringTable::GetSize() const
{
    return static_cast<int>(sizeof cppEntries / sizeof cppEntries[0]);
}

// ----------------------------------------------------------------- TRingNode

void TRingNode::InsertNext(TRingNode* node)
{
    if (node == this)
        return;
    // Unlinking comes before `next` is read, because `node` may already be the neighbour in this
    // ring.
    node->Unlink();
    node->prev = this;
    node->next = next;
    next->prev = node;
    next = node;
}

void TRingNode::InsertPrev(TRingNode* node)
{
    if (node == this)
        return;
    node->Unlink();
    node->next = this;
    node->prev = prev;
    prev->next = node;
    prev = node;
}

// Leaves the node as a ring of its own and returns its former successor, or null when it was
// already alone.
TRingNode* TRingNode::Unlink()
{
    if (next == this)
        return nullptr;
    TRingNode* former = next;
    prev->next = next;
    next->prev = prev;
    next = prev = this;
    return former;
}

// --------------------------------------------------------- TRingNodeIterator

TRingNodeIterator& TRingNodeIterator::operator++()
{
    if (current) {
        current = current->Next();
        // Coming back to `start` ends the walk in either direction, and an ended iterator stays
        // ended. For a ring A, B, C started at A, `++` visits A, B, C and `--` visits A, C, B.
        if (current == start)
            current = nullptr;
    }
    return *this;
}

TRingNodeIterator& TRingNodeIterator::operator--()
{
    if (current) {
        current = current->Prev();
        if (current == start)
            current = nullptr;
    }
    return *this;
}

TRingNodeIterator TRingNodeIterator::operator++(int)
{
    TRingNodeIterator before = *this;
    ++*this;
    return before;
}

TRingNodeIterator TRingNodeIterator::operator--(int)
{
    TRingNodeIterator before = *this;
    --*this;
    return before;
}

// ------------------------------------------------------------- TRingTreeNode

TRingTreeNode::~TRingTreeNode()
{
    UnlinkTree();
    while (firstChild)
        delete firstChild;  // each child detaches itself, moving firstChild on
}

void TRingTreeNode::AddChild(TRingTreeNode* child)
{
    if (child == nullptr || child == this)
        return;
    child->UnlinkTree();
    child->parent = this;
    ++childVersion;
    // Inserting before the first child of a ring means appending at the end. `firstChild` is
    // tested only after `UnlinkTree`, which may have changed it if the child was already here.
    if (firstChild)
        firstChild->InsertPrev(child);
    else
        firstChild = child;
}

// `before` must be a child of this node; without it, or when it is the child itself, the child
// goes to the end.
void TRingTreeNode::InsertChild(TRingTreeNode* child, TRingTreeNode* before)
{
    if (before == nullptr || firstChild == nullptr || before == child) {
        AddChild(child);
        return;
    }
    child->UnlinkTree();
    child->parent = this;
    ++childVersion;
    before->InsertPrev(child);
    // Moving A before B in A, B, C shows why this is needed: `UnlinkTree` made B the first child,
    // and A must take that place again.
    if (before == firstChild)
        firstChild = child;
}

void TRingTreeNode::MakeFirstChild(TRingTreeNode* child)
{
    // Only the starting point of the ring moves, so A, B, C with B made first reads B, C, A.
    if (child && child->parent == this) {
        firstChild = child;
        ++childVersion;
    }
}

TRingTreeNode* TRingTreeNode::UnlinkTree()
{
    if (parent) {
        ++parent->childVersion;
        if (parent->firstChild == this) {
            // The successor must be fetched before `Unlink` resets the links. A node that follows
            // itself was the only child, which leaves the parent with none.
            TRingNode* next = Next();
            parent->firstChild = (next == this) ? nullptr : static_cast<TRingTreeNode*>(next);
        }
        parent = nullptr;
    }
    Unlink();
    return this;
}
