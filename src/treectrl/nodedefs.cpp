// Node definitions made by the library: blocks of 1 to 512 zeroed
// `TreeNodeDefTag` behind a hidden header with the signature "NDFB" and the
// count. The library knows its blocks from a registry and never reads in
// front of a pointer it did not make: a foreign pointer is refused (-9)
// without being touched. What the setters copy (texts, user data, column
// edges) is recorded per definition, so freeing releases exactly those
// copies, whatever the caller wrote into the fields since. The insert calls
// ask the registry too (`treeapi::CheckNodeDefs`): they take only a block of
// the library and never more definitions than it holds.
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <unordered_map>
#include <vector>

#include "treectrl/nodectrlapi.h"
#include "treectrl/nodectrlapi_impl.h"
#include "treectrl/treewindow.h"

namespace {

// Aligned as malloc aligns, so the definitions behind it are too.
struct alignas(std::max_align_t) TDefHeader {
    char signature[8];
    int count;
};

// Copies a definition holds, freed with the block or when replaced.
struct TOwned {
    // The text and data copies come from malloc and the edges from new[], so each must go back
    // through its own kind of release, as FreeOwned does.
    char* text = nullptr;
    void* data = nullptr;
    int* edges = nullptr;
};

struct TBlock {
    // The range checks and the clearing in this code use this count, not the copy kept in the
    // header.
    int count;
    // Holds one entry per definition under the same index, so definition i of the block finds its
    // copies in owned[i].
    std::vector<TOwned> owned;
};

// Guards the registry and the records in it. The mutex is not recursive: a function that holds it
// must not call another one that takes it.
std::mutex& RegistryLock()
{
    static std::mutex lock;
    return lock;
}

// The key is the pointer handed to the caller, which points behind the header. Touch the map only
// while RegistryLock is held, and use a pointer from Find no longer than that.
std::unordered_map<const TreeNodeDefTag*, TBlock>& Registry()
{
    static std::unordered_map<const TreeNodeDefTag*, TBlock> blocks;
    return blocks;
}

// The block of `defs`, or null for a pointer the library did not make.
TBlock* Find(const TreeNodeDefTag* defs)
{
    auto found = Registry().find(defs);
    return found != Registry().end() ? &found->second : nullptr;
}

// Null members are fine, since free and delete[] ignore them. The reset to an empty record makes a
// second call harmless, so a block can be zeroed and then freed.
void FreeOwned(TOwned& owned)
{
    std::free(owned.text);
    std::free(owned.data);
    delete[] owned.edges;
    owned = TOwned{};
}

// Runs `work(def, owned)` on definition i of a known block; -9 for an unknown
// block, -1 for an index out of range.
template <class Work> int OnDef(TreeNodeDefTag* defs, int i, Work work)
{
    // The lock stays held while `work` runs, so no other thread can free the block meanwhile. For
    // the same reason `work` must not call a function that takes the registry lock.
    std::lock_guard<std::mutex> hold(RegistryLock());
    TBlock* block = Find(defs);
    if (block == nullptr)
        return NDE_BADARG;
    if (i < 0 || i >= block->count)
        return NDE_NOMEMORY;
    return work(defs[i], block->owned[static_cast<std::size_t>(i)]);
}

// Size of one image or font table of the control; `font` wins over `micro`. A window without a
// control gives 0, which makes the setters refuse every index.
int TableSize(HWND window, bool micro, bool font)
{
    TTreeCtrl* control = TTreeCtrl::From(window);
    if (control == nullptr)
        return 0;
    if (font)
        return static_cast<int>(control->fonts.size());
    return static_cast<int>(micro ? control->micros.size() : control->bitmaps.size());
}

// Callers check the range of `bit` first, because a shift by the width of the mask or more is
// undefined. For bit 2 the mask 0b0001 becomes 0b0101 with a flag and stays 0b0001 without one.
void SetBit(std::uint32_t& mask, int bit, int flag)
{
    mask = flag ? (mask | (1u << bit)) : (mask & ~(1u << bit));
}

}  // namespace

namespace treeapi {

// Tells two refusals apart: NDE_BADARG for a null, empty or unknown block, and NDE_BADINDEX when
// more is asked for than the block holds. Asking a block of 4 for 5 gives the second, asking for 3
// gives 0.
int CheckNodeDefs(const TreeNodeDefTag* defs, int count)
{
    if (defs == nullptr || count <= 0)
        return NDE_BADARG;
    std::lock_guard<std::mutex> hold(RegistryLock());
    const TBlock* block = Find(defs);
    if (block == nullptr)
        return NDE_BADARG;
    return count > block->count ? NDE_BADINDEX : 0;
}

}  // namespace treeapi

TreeNodeDefTag* NDC_NodeDefAlloc(HWND, int count)
{
    // The bounds keep the size computed below small and make sure a block has at least one
    // definition.
    if (count < 1 || count > kTreeMaxDefinitions)
        return nullptr;
    std::size_t size = sizeof(TDefHeader) + sizeof(TreeNodeDefTag) * static_cast<std::size_t>(count);
    // calloc zeroes the definitions too, and the setters build on that: they store a table index
    // plus one, so 0 stays free for "none set".
    void* memory = std::calloc(1, size);
    if (memory == nullptr)
        return nullptr;
    auto* header = static_cast<TDefHeader*>(memory);
    // Five bytes take the terminator along; the rest of the field is already zero.
    std::memcpy(header->signature, "NDFB", 5);
    header->count = count;
    // The definitions start right behind the header. NDC_NodeDefFree goes back by the same one
    // header to reach the address that calloc returned.
    auto* defs = reinterpret_cast<TreeNodeDefTag*>(header + 1);
    std::lock_guard<std::mutex> hold(RegistryLock());
    Registry()[defs] = TBlock{count, std::vector<TOwned>(static_cast<std::size_t>(count))};
    return defs;
}

// Empties the definitions but keeps the block registered, so it can be filled again. Texts and
// data that still belong to the caller are not in the records and are left alone.
int NDC_NodeDefZeroAll(HWND, TreeNodeDefTag* defs)
{
    std::lock_guard<std::mutex> hold(RegistryLock());
    TBlock* block = Find(defs);
    if (block == nullptr)
        return NDE_BADARG;
    // The copies go before the memset, found through the records and not through the fields of the
    // definitions.
    for (TOwned& owned : block->owned)
        FreeOwned(owned);
    std::memset(static_cast<void*>(defs), 0, sizeof(TreeNodeDefTag) * static_cast<std::size_t>(block->count));
    return 0;
}

int NDC_NodeDefFree(HWND window, TreeNodeDefTag* defs)
{
    // Called before the lock is taken, because it takes the same lock itself. Its status also
    // stops an unknown pointer before anything is erased or freed.
    if (int status = NDC_NodeDefZeroAll(window, defs))
        return status;
    std::lock_guard<std::mutex> hold(RegistryLock());
    // The entry goes before the memory, since calloc may hand out the same address again for a
    // later block.
    Registry().erase(defs);
    std::free(reinterpret_cast<TDefHeader*>(defs) - 1);
    return 0;
}

int NDC_NodeDefSetText(HWND, TreeNodeDefTag* defs, int i, int length, const char* text, DWORD flags)
{
    return OnDef(defs, i, [&](TreeNodeDefTag& def, TOwned& owned) {
        std::free(owned.text);
        owned.text = nullptr;
        // A negative length, bit 0 of the flags or a null text means no copy: the definition
        // points at the caller's memory, which must then outlive its use.
        if (length < 0 || (flags & 0x1) != 0 || text == nullptr) {
            def.text = const_cast<char*>(text);
            def.textLength = length;
            def.flags |= text != nullptr ? NDEF_CALLERTEXT : 0;
            return 0;
        }
        // Stops at a terminator or at `length`, whichever comes first, so the text needs no
        // terminator within the length. "abc" with length 10 gives size 3 and a buffer of 4 bytes.
        auto size = static_cast<std::size_t>(strnlen(text, static_cast<std::size_t>(length)));
        owned.text = static_cast<char*>(std::malloc(size + 1));
        if (owned.text == nullptr)
            return static_cast<int>(NDE_NOMEMORY);
        std::memcpy(owned.text, text, size);
        owned.text[size] = '\0';
        def.text = owned.text;
        def.textLength = static_cast<int>(size);
        // The text is now the library's copy, so a mark left by an earlier uncopied text has to
        // go.
        def.flags &= ~NDEF_CALLERTEXT;
        return 0;
    });
}

// With size 0 the pointer itself is the user data and nothing is copied. With a size the bytes are
// copied and the definition points at the copy.
int NDC_NodeDefSetUserData(HWND, TreeNodeDefTag* defs, int i, unsigned size, void* data)
{
    return OnDef(defs, i, [&](TreeNodeDefTag& def, TOwned& owned) {
        std::free(owned.data);
        owned.data = nullptr;
        // Set before the allocation, so a failure leaves the caller's pointer with size 0 and no
        // link to the released copy.
        def.userDataSize = 0;
        def.userData = data;
        if (size == 0 || data == nullptr)
            return 0;
        owned.data = std::malloc(size);
        if (owned.data == nullptr)
            return static_cast<int>(NDE_NOMEMORY);
        std::memcpy(owned.data, data, size);
        def.userData = owned.data;
        def.userDataSize = static_cast<int>(size);
        return 0;
    });
}

namespace {

// Shared by the three gray setters below; `bit` is a mask, not a bit number, and a zero `flag`
// clears it.
int SetDefFlag(TreeNodeDefTag* defs, int i, std::uint32_t bit, int flag)
{
    return OnDef(defs, i, [&](TreeNodeDefTag& def, TOwned&) {
        def.flags = flag ? (def.flags | bit) : (def.flags & ~bit);
        return 0;
    });
}

}  // namespace

int NDC_NodeDefGrayNode(HWND, TreeNodeDefTag* defs, int i, int flag)
{
    return SetDefFlag(defs, i, NDEF_GRAYNODE, flag);
}

int NDC_NodeDefGrayText(HWND, TreeNodeDefTag* defs, int i, int flag)
{
    return SetDefFlag(defs, i, NDEF_GRAYTEXT, flag);
}

int NDC_NodeDefGrayMicro(HWND, TreeNodeDefTag* defs, int i, int flag)
{
    return SetDefFlag(defs, i, NDEF_GRAYMICRO, flag);
}

int NDC_NodeDefSetTextColor(HWND, TreeNodeDefTag* defs, int i, COLORREF colour)
{
    return OnDef(defs, i, [&](TreeNodeDefTag& def, TOwned&) {
        def.textColour = colour;
        // The flag marks the colour as set; the value alone cannot show it, as 0 is a valid colour
        // (black).
        def.flags |= NDEF_TEXTCOLOUR;
        return 0;
    });
}

int NDC_NodeDefSetVariableColumns(
    HWND, TreeNodeDefTag* defs, int i, int count, int separator, int* rightEdges, int gap, DWORD)
{
    return OnDef(defs, i, [&](TreeNodeDefTag& def, TOwned& owned) {
        // The old columns are dropped before the arguments are checked, so a refused call leaves
        // the definition without columns.
        delete[] owned.edges;
        owned.edges = nullptr;
        def.columnCount = 0;
        def.rightEdges = nullptr;
        if (rightEdges == nullptr || count == 0)
            return static_cast<int>(NDE_BADARG);
        if (count < 1 || count > kTreeMaxColumns)
            return static_cast<int>(NDE_BADARG);
        owned.edges = new (std::nothrow) int[static_cast<std::size_t>(count)];
        if (owned.edges == nullptr)
            return static_cast<int>(NDE_NOMEMORY);
        std::memcpy(owned.edges, rightEdges, sizeof(int) * static_cast<std::size_t>(count));
        def.columnCount = count;
        def.separator = separator;
        def.rightEdges = owned.edges;
        def.gap = gap;
        return 0;
    });
}

int NDC_NodeDefGrayColumn(HWND, TreeNodeDefTag* defs, int i, int column, int flag)
{
    return OnDef(defs, i, [&](TreeNodeDefTag& def, TOwned&) {
        if (column < 0 || column >= kTreeMaxColumns)
            return static_cast<int>(NDE_BADARG);
        SetBit(def.grayColumns, column, flag);
        return 0;
    });
}

int NDC_NodeDefGrayBitmap(HWND, TreeNodeDefTag* defs, int i, int space, int flag)
{
    return OnDef(defs, i, [&](TreeNodeDefTag& def, TOwned&) {
        if (space < 0 || space > 3)
            return static_cast<int>(NDE_BADARG);
        SetBit(def.grayBitmaps, space, flag);
        return 0;
    });
}

int NDC_NodeDefSetFont(HWND window, TreeNodeDefTag* defs, int i, int font, DWORD)
{
    // Read before OnDef, so the control is not consulted while the registry is locked.
    int size = TableSize(window, false, true);
    return OnDef(defs, i, [&](TreeNodeDefTag& def, TOwned&) {
        if (font < 0 || font >= size)
            return static_cast<int>(NDE_BADARG);
        // Stored one higher: font 0 becomes 1, which differs from the zero of a fresh definition.
        def.font = font + 1;
        return 0;
    });
}

int NDC_NodeDefSetMicro(HWND window, TreeNodeDefTag* defs, int i, int micro, DWORD)
{
    int size = TableSize(window, true, false);
    return OnDef(defs, i, [&](TreeNodeDefTag& def, TOwned&) {
        if (micro < 0 || micro >= size)
            return static_cast<int>(NDE_BADARG);
        def.micro = micro + 1;
        return 0;
    });
}

int NDC_NodeDefSetBitmap(HWND window, TreeNodeDefTag* defs, int i, int space, int definition, DWORD)
{
    TTreeCtrl* control = TTreeCtrl::From(window);
    // With an owner-draw callback the values belong to the owner and are stored unchanged and
    // unchecked. Otherwise they are indexes into the bitmap table, stored plus one.
    bool ownerDraw = control != nullptr && control->callbacks.ownerDraw != nullptr;
    int size = TableSize(window, false, false);
    return OnDef(defs, i, [&](TreeNodeDefTag& def, TOwned&) {
        if (space < 0 || space > 3)
            return static_cast<int>(NDE_BADARG);
        if (ownerDraw) {
            def.bitmaps[space] = definition;
            return 0;
        }
        if (definition < 0 || definition >= size)
            return static_cast<int>(NDE_BADARG);
        def.bitmaps[space] = definition + 1;
        return 0;
    });
}

int NDC_NodeDefSetLevel(HWND window, TreeNodeDefTag* defs, int i, int level)
{
    TTreeCtrl* control = TTreeCtrl::From(window);
    // A window without a control counts as not flat, so the level is refused there too. An unknown
    // block is still reported first, since OnDef checks it before the lambda runs.
    bool flat = control != nullptr && control->flatList;
    return OnDef(defs, i, [&](TreeNodeDefTag& def, TOwned&) {
        if (!flat)
            return static_cast<int>(NDE_NOTFLAT);
        def.level = level;
        return 0;
    });
}

TreeNodeTag* NDC_NodeDefGetNodeRef(HWND, TreeNodeDefTag* defs, int i)
{
    // Stays null when OnDef refuses the block or the index; the status itself is dropped.
    TreeNodeTag* node = nullptr;
    OnDef(defs, i, [&](TreeNodeDefTag& def, TOwned&) {
        node = def.node;
        return 0;
    });
    return node;
}
