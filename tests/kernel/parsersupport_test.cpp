#include "kernel/parsersupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

namespace {

TEST(StackAllocator, PageSizeIsClamped)
{
    struct Case {
        int asked;
        int size;
    } cases[] = {{100, 1024}, {40000, 32768}, {0, 16384}, {1024, 1024}, {32768, 32768}, {5000, 5000}};
    for (const Case& c : cases) {
        TStackAllocator a;
        a.SetPageSize(c.asked);
        EXPECT_EQ(c.size, a.GetPageSize()) << c.asked;
        EXPECT_EQ(c.size, TStackAllocator(c.asked).GetPageSize());
    }
    EXPECT_EQ(16384, TStackAllocator().GetPageSize());
}

TEST(StackAllocator, BlocksComeFromPagesAndLargeBlocksGetTheirOwn)
{
    TStackAllocator a(1024);
    char* b1 = static_cast<char*>(a.Alloc(1000, 0xAB));
    char* b2 = static_cast<char*>(a.Alloc(100));
    // 1000 + 100 does not fit one page of 1024: the second block starts a new page.
    EXPECT_NE(b1 + 1000, b2);
    EXPECT_EQ(0xAB, static_cast<unsigned char>(b1[999]));
    EXPECT_EQ(0, b2[99]);
    TStackAllocator::TMarker afterTwo = a.GetMarker();
    EXPECT_EQ(100, afterTwo.used);

    char* big = static_cast<char*>(a.Alloc(5000, 1));
    TStackAllocator::TMarker afterBig = a.GetMarker();
    EXPECT_EQ(5000, afterBig.used);
    EXPECT_NE(afterTwo.page, afterBig.page);
    EXPECT_EQ(1, big[4999]);
    // The big page is full: the next small block opens an ordinary page.
    char* small = static_cast<char*>(a.RawAlloc(10));
    TStackAllocator::TMarker afterSmall = a.GetMarker();
    EXPECT_NE(afterBig.page, afterSmall.page);
    EXPECT_EQ(10, afterSmall.used);
    EXPECT_NE(big + 5000, small);

    // Consecutive small blocks in one page are adjacent.
    char* next = static_cast<char*>(a.RawAlloc(20));
    EXPECT_EQ(small + 10, next);
}

TEST(StackAllocator, FreeToMarkerReusesSpace)
{
    TStackAllocator a(1024);
    TStackAllocator::TMarker empty = a.GetMarker();
    EXPECT_EQ(nullptr, empty.page);
    EXPECT_EQ(1, a.IsValidMarker(empty));

    a.RawAlloc(100);
    TStackAllocator::TMarker between = a.GetMarker();
    char* second = static_cast<char*>(a.RawAlloc(200));
    a.RawAlloc(2000);  // a page of its own
    a.RawAlloc(900);   // another ordinary page
    EXPECT_EQ(1, a.IsValidMarker(between));

    a.FreeToMarker(between);
    EXPECT_EQ(between.page, a.GetMarker().page);
    EXPECT_EQ(100, a.GetMarker().used);
    EXPECT_EQ(second, a.RawAlloc(50));

    a.FreeToMarker(empty);
    EXPECT_EQ(nullptr, a.GetMarker().page);
    EXPECT_EQ(0, a.IsValidMarker(between));  // its page is gone
    TStackAllocator::TMarker bad{between.page, 0};
    EXPECT_EQ(0, a.IsValidMarker(bad));

    a.RawAlloc(10);
    TStackAllocator::TMarker tooFar = a.GetMarker();
    tooFar.used = 5000;
    EXPECT_EQ(0, a.IsValidMarker(tooFar));
}

TEST(Str, SetKeepsItsBufferForTextsThatFitAndGrowsForLongerOnes)
{
    struct Case {
        const char* text;
        bool sameBuffer;  // fits the buffer the text before it left
    } const cases[] = {
        {"abcdef", false},
        {"abc", true},
        {"", true},
        {"x", false},  // the buffer holds what its text needs, no more
        {"xyz", false},
        {"uvw", true},
    };
    TStr s;
    for (const Case& c : cases) {
        const char* before = s;
        s.Set(c.text);
        EXPECT_STREQ(c.text, s) << c.text;
        if (before != nullptr) {
            EXPECT_EQ(c.sameBuffer, static_cast<const char*>(s) == before) << c.text;
        }
    }
    // A tail of its own text moves to its start.
    s = "header text";
    s.Set(static_cast<const char*>(s) + 7);
    EXPECT_STREQ("text", s);
    s.Set(nullptr);
    EXPECT_EQ(1, s.IsNull());
}

TEST(Str, AppendAndNullRules)
{
    TStr s("a");
    s.AppendWord("b", nullptr).AppendWord("c", nullptr);
    EXPECT_STREQ("a b c", s);

    TStr comma("a");
    comma.AppendWord("b", ",").AppendWord("c", ",");
    EXPECT_STREQ("a,b,c", comma);

    TStr fromNull;
    fromNull.AppendWord("b", ",");
    EXPECT_STREQ("b", fromNull);
    fromNull.AppendWord("", ",");
    EXPECT_STREQ("b", fromNull);

    TStr empty;
    EXPECT_EQ(1, empty.IsNull());
    empty.Append(TTextRange());
    EXPECT_EQ(1, empty.IsNull());
    const char* t = "xyz";
    empty.Append(TTextRange(t, t));
    EXPECT_EQ(1, empty.IsNull());
    empty.Append("");
    EXPECT_EQ(0, empty.IsNull());
    EXPECT_EQ(0, empty.Len());

    TStr r;
    r += TTextRange(t, t + 2);
    r += '-';
    r += "q";
    r.Append('\0');
    r.Append("1", "2");
    EXPECT_STREQ("xy-q12", r);
    EXPECT_EQ(6, r.Len());
    r = TTextRange(t + 1, t + 3);
    EXPECT_STREQ("yz", r);

    TStr copy(r);
    EXPECT_NE(static_cast<const char*>(copy), static_cast<const char*>(r));
    EXPECT_STREQ("yz", copy);
    copy.Set(copy);  // its own text: unchanged
    EXPECT_STREQ("yz", copy);
    copy = static_cast<const char*>(nullptr);
    EXPECT_EQ(1, copy.IsNull());
    copy = r;
    EXPECT_STREQ("yz", copy);
    copy.Free();
    EXPECT_EQ(1, copy.IsNull());
}

TEST(CppStringTable, LooksUpBothWays)
{
    TCppStringTable table;
    EXPECT_EQ(23, table.GetSize());
    EXPECT_EQ(10, table.Lookup("DECLARE_SERIAL"));
    EXPECT_STREQ("BEGIN_OBJECT_MAP", table.Lookup(22));
    EXPECT_STREQ("_ThisClass", table.Lookup(1));
    EXPECT_STREQ("END_OBJECT_MAP", table.Lookup(23));
    EXPECT_EQ(0, table.Lookup("declare_serial"));
    EXPECT_EQ(0, table.Lookup("NOPE"));
    EXPECT_EQ(nullptr, table.Lookup(0));
    EXPECT_EQ(nullptr, table.Lookup(24));
    for (int i = 0; i < table.GetSize(); ++i) {
        TAbsStringTable::ABS_ENTRY e = table.GetEntry(i);
        EXPECT_EQ(i + 1, e.id);
        EXPECT_EQ(e.id, table.Lookup(e.text));
    }
    // A copy has maps of its own and outlives the original.
    TCppStringTable* original = new TCppStringTable;
    TCppStringTable copy(*original);
    delete original;
    EXPECT_EQ(15, copy.Lookup("BEGIN_MESSAGE_MAP"));
}

// A table without maps answers by scanning; the first matching entry wins.
class ScanTable : public TAbsStringTable {
public:
    ABS_ENTRY GetEntry(int index) const override
    {
        static const ABS_ENTRY entries[] = {{5, "a"}, {6, "b"}, {5, "c"}, {7, "a"}};
        return entries[index];
    }
    int GetSize() const override { return 4; }
};

class MappedTable : public ScanTable {
public:
    MappedTable()
    {
        SetMappingType(MapBoth);
        BuildMaps();
    }
};

TEST(AbsStringTable, ScanFindsFirstMapsKeepLast)
{
    ScanTable scan;
    EXPECT_STREQ("a", scan.Lookup(5));
    EXPECT_EQ(5, scan.Lookup("a"));
    MappedTable mapped;
    EXPECT_STREQ("c", mapped.Lookup(5));
    EXPECT_EQ(7, mapped.Lookup("a"));
}

std::vector<TRingNode*> Walk(TRingNode* start, bool forward)
{
    std::vector<TRingNode*> seen;
    for (TRingNodeIterator it(start); !it == 0; forward ? ++it : --it)
        seen.push_back(it);
    return seen;
}

TEST(RingNode, IteratesOnceBothWays)
{
    TRingNode a, b, c;
    a.InsertNext(&b);
    b.InsertNext(&c);
    EXPECT_EQ((std::vector<TRingNode*>{&b, &c, &a}), Walk(&b, true));
    EXPECT_EQ((std::vector<TRingNode*>{&b, &a, &c}), Walk(&b, false));

    TRingNodeIterator it(&a);
    TRingNodeIterator before = it++;
    EXPECT_EQ(&a, static_cast<TRingNode*>(before));
    EXPECT_EQ(&b, static_cast<TRingNode*>(it));

    // Moving a node takes it out of its old ring.
    TRingNode d;
    d.InsertPrev(&c);
    EXPECT_EQ((std::vector<TRingNode*>{&a, &b}), Walk(&a, true));
    EXPECT_EQ(&c, d.Next());
    EXPECT_EQ(&c, d.Prev());

    EXPECT_EQ(&d, c.Unlink());
    EXPECT_EQ(nullptr, c.Unlink());
    EXPECT_EQ(&c, c.Next());
    {
        TRingNode e;
        b.InsertNext(&e);
    }  // e leaves the ring when destroyed
    EXPECT_EQ((std::vector<TRingNode*>{&a, &b}), Walk(&a, true));
}

// Counts destructions, so that ownership of children can be checked.
struct CountedNode : TRingTreeNode {
    explicit CountedNode(int* counter) : counter(counter) {}
    ~CountedNode() override { ++*counter; }
    int* counter;
};

std::vector<TRingTreeNode*> Children(TRingTreeNode* parent)
{
    std::vector<TRingTreeNode*> out;
    for (TRingNodeIterator it(parent->Child()); parent->Child() && !it == 0; ++it)
        out.push_back(static_cast<TRingTreeNode*>(static_cast<TRingNode*>(it)));
    return out;
}

TEST(RingTreeNode, ChildrenMoveInsertAndRotate)
{
    int destroyed = 0;
    TRingTreeNode* root = new TRingTreeNode;
    TRingTreeNode* other = new TRingTreeNode;
    auto* a = new CountedNode(&destroyed);
    auto* b = new CountedNode(&destroyed);
    auto* c = new CountedNode(&destroyed);
    auto* grand = new CountedNode(&destroyed);
    root->AddChild(a);
    root->AddChild(b);
    b->AddChild(grand);
    other->AddChild(c);
    EXPECT_EQ((std::vector<TRingTreeNode*>{a, b}), Children(root));

    // Moving a child takes its subtree along; the old parent is left empty.
    root->AddChild(c);
    EXPECT_EQ(nullptr, other->Child());
    EXPECT_EQ(root, c->Parent());
    root->InsertChild(c, b);
    EXPECT_EQ((std::vector<TRingTreeNode*>{a, c, b}), Children(root));
    root->InsertChild(b, a);
    EXPECT_EQ((std::vector<TRingTreeNode*>{b, a, c}), Children(root));
    EXPECT_EQ(grand, b->Child());
    root->MakeFirstChild(c);
    EXPECT_EQ((std::vector<TRingTreeNode*>{c, b, a}), Children(root));
    EXPECT_EQ(a, c->PrevTree());
    EXPECT_EQ(b, c->NextTree());

    other->InsertChild(a, nullptr);
    EXPECT_EQ((std::vector<TRingTreeNode*>{c, b}), Children(root));
    EXPECT_EQ(a, other->Child());
    EXPECT_EQ(a, a->UnlinkTree());
    EXPECT_EQ(nullptr, other->Child());
    EXPECT_EQ(nullptr, a->Parent());
    delete a;
    EXPECT_EQ(1, destroyed);

    // Removing the first child hands the role on.
    c->UnlinkTree();
    EXPECT_EQ(b, root->Child());
    root->AddChild(c);

    // A node owns its children and their subtrees.
    delete root;
    EXPECT_EQ(4, destroyed);
    delete other;
}

// Every change to a node's children moves its child version on: an index
// kept over them knows it is out of date. A change below a child does not.
TEST(RingTreeNode, ChildVersionFollowsEveryLinkChange)
{
    TRingTreeNode root, other;
    auto* a = new TRingTreeNode;
    auto* b = new TRingTreeNode;
    auto* grand = new TRingTreeNode;
    struct TStep {
        const char* what;
        std::function<void()> change;
        TRingTreeNode* moved;  // the parent whose version must move
        TRingTreeNode* still;  // one whose version must not
    };
    const TStep steps[] = {
        {"add", [&] { root.AddChild(a); }, &root, &other},
        {"insert before", [&] { root.InsertChild(b, a); }, &root, &other},
        {"rotate", [&] { root.MakeFirstChild(a); }, &root, &other},
        {"grandchild", [&] { a->AddChild(grand); }, a, &root},
        {"move away", [&] { other.AddChild(b); }, &root, a},
        {"move here", [&] { other.InsertChild(a, b); }, &other, b},
        {"unlink", [&] { a->UnlinkTree(); }, &other, a},
    };
    for (const TStep& step : steps) {
        const unsigned moved = step.moved->ChildVersion(), still = step.still->ChildVersion();
        step.change();
        EXPECT_NE(moved, step.moved->ChildVersion()) << step.what;
        EXPECT_EQ(still, step.still->ChildVersion()) << step.what;
    }
    // "move away" also moved the new parent's version on.
    EXPECT_NE(0u, other.ChildVersion());
    delete a;
}

}  // namespace
