/*
 * Checks the pointer vector base classes, then the argument vectors built around a null-terminated
 * array of texts, and last the sorted, unique and most-recently-used variants. Small helpers move
 * entries between a TArgv and a list of std::string, so most expectations compare whole contents
 * in order. Calls that can refuse answer 1 or 0, and the tests check both that answer and what the
 * vector still holds afterwards. One rule runs through the size checks: the closing null takes a
 * slot, so an array of 8 slots holds at most 7 entries.
 */
#include "kernel/pathname.h"
#include "kernel/vectors.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

using Entries = std::vector<std::string>;

// Reads through Argc and the index operator, copying each text, so the result stays usable after
// the vector changes or frees its entries.
Entries EntriesOf(const TArgv& v)
{
    Entries out;
    for (int i = 0; i < v.Argc(); ++i)
        out.emplace_back(v[i]);
    return out;
}

// The answer of Add is ignored here, so a refused entry shows up only when the caller compares the
// contents afterwards.
void AddAll(TArgv& v, const Entries& entries)
{
    for (const auto& e : entries)
        v.Add(e.c_str());
}

std::string UnparseOf(TArgv& v)
{
    // Starting with a non-empty string proves that Unparse replaces the old contents: a vector
    // without entries must give back an empty text, not "stale".
    String out("stale");
    EXPECT_EQ(1, v.Unparse(out));
    return std::string(static_cast<const char*>(out));
}

// A typed vector of ints that records which elements it deleted, in order.
class TIntVector : public TAbsPointerVector {
public:
    explicit TIntVector(int capacity, std::vector<int>* deleted = nullptr)
        : TAbsPointerVector(capacity), deleted(deleted)
    {}
    TIntVector() = default;
    // The flush has to happen in this destructor, while the DeleteObject override and the deleted
    // member still exist. Once the base destructor runs, a virtual call no longer reaches this
    // class.
    ~TIntVector() override { Flush(DeleteIfOwner); }

    void Append(int v) { AppendVoidPointer(new int(v)); }
    void AppendNull() { AppendVoidPointer(nullptr); }
    void Insert(int index, int v) { InsertVoidPointer(index, new int(v)); }
    int At(int i) const { return *static_cast<int*>(GetVoidPointer(i)); }
    // A null element is reported as -1 because At would dereference it. Tests that use this should
    // therefore not store a real -1.
    std::vector<int> Values() const
    {
        std::vector<int> out;
        for (int i = 0; i < GetSize(); ++i)
            out.push_back(GetVoidPointer(i) ? At(i) : -1);
        return out;
    }

protected:
    void DeleteObject(void* p) const override
    {
        if (deleted)
            deleted->push_back(*static_cast<int*>(p));
        delete static_cast<int*>(p);
    }

private:
    // Not owned. The list must outlive the vector, because the destructor still records into it
    // while flushing.
    std::vector<int>* deleted = nullptr;
};

// Answers 1 or 0, not the negative, zero or positive result of a qsort comparison. The arguments
// are the stored element pointers themselves, not the addresses of their slots.
int LessInt(const void* a, const void* b)
{
    return *static_cast<const int*>(a) < *static_cast<const int*>(b);
}

}  // namespace

// ---------------------------------------------------------------------------
// TObjectOwner and TAbsPointerVector

TEST(ObjectOwner, ShouldDeleteFollowsTypeAndOwningFlag)
{
    TObjectOwner owner;
    EXPECT_EQ(1, owner.OwnsObjects());
    struct Case {
        int owns;
        TObjectOwner::DeleteType type;
        int expected;
    };
    // The owning flag matters for DeleteIfOwner alone; the other two types give the same answer
    // with either flag value.
    const Case cases[] = {
        {1, TObjectOwner::DeleteNever, 0},
        {1, TObjectOwner::DeleteAlways, 1},
        {1, TObjectOwner::DeleteIfOwner, 1},
        {0, TObjectOwner::DeleteNever, 0},
        {0, TObjectOwner::DeleteAlways, 1},
        {0, TObjectOwner::DeleteIfOwner, 0},
    };
    for (const auto& c : cases) {
        owner.OwnsObjects(c.owns);
        EXPECT_EQ(c.expected, owner.ShouldDelete(c.type)) << c.owns << "/" << c.type;
    }
    // A new owner starts with the flag at 1, and the last case left the source at 0, so reading 0
    // here proves that assignment carries the flag over.
    TObjectOwner copy;
    copy = owner;
    EXPECT_EQ(0, copy.OwnsObjects());
}

// Capacity doubles when an append or insert finds the array full: 1, 2, 4, then 8 when the fifth
// element arrives. Out-of-range positions are pulled to the nearest end and not refused.
TEST(PointerVector, InsertPositionsAndDoublingGrowth)
{
    TIntVector v(1);
    EXPECT_EQ(1, v.GetCapacity());
    v.Append(1);
    v.Append(2);
    EXPECT_EQ(2, v.GetCapacity());
    v.Append(3);
    EXPECT_EQ(4, v.GetCapacity());
    v.Insert(-5, 0);  // negative: front
    v.Insert(99, 9);  // beyond: append
    v.Insert(2, 5);   // before index 2
    EXPECT_EQ((std::vector<int>{0, 1, 5, 2, 3, 9}), v.Values());
    EXPECT_EQ(8, v.GetCapacity());
    EXPECT_TRUE(v.IsValidIndex(5));
    EXPECT_FALSE(v.IsValidIndex(6));
    EXPECT_FALSE(v.IsValidIndex(-1));
}

// A capacity of 0 stands for the default of 100, and asking for less than the present capacity
// leaves it alone. Growth on request is exact: 150 gives 150, with no doubling.
TEST(PointerVector, SetCapacityNeverShrinksAndDefaultsTo100)
{
    TIntVector v(0);
    EXPECT_EQ(100, v.GetCapacity());
    v.SetCapacity(10);
    EXPECT_EQ(100, v.GetCapacity());
    v.SetCapacity(150);
    EXPECT_EQ(150, v.GetCapacity());
    TIntVector d;
    EXPECT_EQ(100, d.GetCapacity());
}

TEST(PointerVector, DeleteHonoursTypeAndSkipsNull)
{
    std::vector<int> deleted;
    {
        TIntVector v(4, &deleted);
        for (int i = 1; i <= 4; ++i)
            v.Append(i);
        v.AppendNull();
        // DeleteObject in the test class dereferences its argument, so even DeleteAlways must not
        // pass it a null element. The slot itself is still removed.
        v.Delete(4, TObjectOwner::DeleteAlways);  // null: nothing to delete
        EXPECT_TRUE(deleted.empty());
        v.Delete(0, TObjectOwner::DeleteIfOwner);
        EXPECT_EQ((std::vector<int>{1}), deleted);
        EXPECT_EQ((std::vector<int>{2, 3, 4}), v.Values());

        v.OwnsObjects(0);
        // The pointer is fetched before Delete removes the slot. With the owning flag off,
        // DeleteIfOwner only forgets the element 2, so the test has to free it itself.
        void* kept = v.GetVoidPointer(0);
        v.Delete(0, TObjectOwner::DeleteIfOwner);  // not owning: kept alive
        EXPECT_EQ((std::vector<int>{1}), deleted);
        delete static_cast<int*>(kept);
        v.Delete(0, TObjectOwner::DeleteAlways);
        EXPECT_EQ((std::vector<int>{1, 3}), deleted);
        // Ownership must be back on before the scope ends, or the destructor's DeleteIfOwner flush
        // would free none of 4, 7 and 8.
        v.OwnsObjects(1);
        v.Append(7);
        v.Append(8);
    }
    // The destructor flushes from the last element to the first.
    EXPECT_EQ((std::vector<int>{1, 3, 8, 7, 4}), deleted);
}

TEST(PointerVector, SortUsesStrictLess)
{
    TIntVector v(2);
    // The value 3 appears twice, so the comparison also meets equal elements, for which LessInt
    // answers 0 both ways round.
    for (int x : {5, 3, 9, 1, 3, 7})
        v.Append(x);
    v.Sort(LessInt);
    EXPECT_EQ((std::vector<int>{1, 3, 3, 5, 7, 9}), v.Values());
}

// A derived vector that forgets to flush in its destructor: the base drops
// the remaining elements instead of calling DeleteObject, which by then is the
// pure base entry (calling it would abort the program). A careful vector that
// flushes in its own destructor deletes each element once.
TEST(PointerVector, BaseDestructorDropsWhatTheDerivedOneLeft)
{
    // Static because a local class cannot use automatic variables of the enclosing function. It
    // keeps its value between runs of the test, hence the explicit reset below.
    static int deleted;
    struct Careless : TAbsPointerVector {
        Careless() : TAbsPointerVector(2) {}
        void Put(void* p) { AppendVoidPointer(p); }
        void DeleteObject(void*) const override { ++deleted; }
    };
    struct Careful : Careless {
        // While this destructor runs, the Careless part is still whole, so Flush reaches the
        // counting DeleteObject inherited from it.
        ~Careful() override { Flush(DeleteIfOwner); }
    };
    // The elements live on the stack. That works because DeleteObject here only counts and frees
    // nothing.
    int slots[2] = {0, 0};

    deleted = 0;
    auto* careless = new Careless;
    careless->Put(&slots[0]);
    careless->Put(&slots[1]);
    delete static_cast<TAbsPointerVector*>(careless);
    EXPECT_EQ(deleted, 0);

    auto* careful = new Careful;
    careful->Put(&slots[0]);
    careful->Put(&slots[1]);
    delete static_cast<TAbsPointerVector*>(careful);
    EXPECT_EQ(deleted, 2);
}

// ---------------------------------------------------------------------------
// TArgv storage, growth and flags

TEST(Argv, DefaultGrowsByAThird)
{
    TArgv v;
    EXPECT_EQ(32, v.GetSize());
    EXPECT_EQ(-33, v.GetExpand());
    EXPECT_EQ(1, v.OwnsObjects());
    for (int i = 0; i < 31; ++i)
        ASSERT_EQ(1, v.Add(std::to_string(i).c_str()));
    EXPECT_EQ(32, v.GetSize());
    EXPECT_FALSE(v.IsExpanded());
    ASSERT_EQ(1, v.Add("31"));
    EXPECT_EQ(42, v.GetSize());
    EXPECT_TRUE(v.IsExpanded());
    for (int i = 32; i < 42; ++i)
        ASSERT_EQ(1, v.Add(std::to_string(i).c_str()));
    EXPECT_EQ(55, v.GetSize());
    EXPECT_EQ(42, v.Argc());
    EXPECT_STREQ("41", v[41]);
    EXPECT_EQ(nullptr, v.Argv()[42]);
}

TEST(Argv, ExpandRule)
{
    // An n of 0 makes Expand fall back on the vector's own expand value; any other n overrides it.
    // Positive values are slots, negative ones a percentage, and each actual growth adds at least
    // 8 slots. For example, capacity 10 with -10 computes 1, is raised to 8 and ends at 18.
    struct Case {
        int capacity;
        int expand;
        int n;
        int result;
        int size;
    };
    const Case cases[] = {
        {3, 0, 0, 0, 8},                             // capacity raised to 8; expand 0 never grows
        {8, 0, 5, 1, 16},                            // an explicit n still grows, at least 8 slots
        {8, 20, 0, 1, 28},                           // positive rule
        {8, 3, 0, 1, 16},                            // at least 8
        {100, -50, 0, 1, 150}, {10, -10, 0, 1, 18},  // 1 slot by percent, raised to 8
        {40, 0, -50, 1, 60},                         // negative n is a percentage
    };
    for (const auto& c : cases) {
        TArgv v(c.capacity, c.expand);
        EXPECT_EQ(c.result, v.Expand(c.n)) << c.capacity << "," << c.expand << "," << c.n;
        EXPECT_EQ(c.size, v.GetSize()) << c.capacity << "," << c.expand << "," << c.n;
        EXPECT_EQ(c.result, v.IsExpanded());
    }
}

TEST(Argv, FromArgvWithoutCopyIsFixedAndNotOwning)
{
    char texts[7][4] = {"a", "b", "c", "d", "e", "f", "g"};
    char* raw[7];
    for (int i = 0; i < 7; ++i)
        raw[i] = texts[i];
    {
        // A last argument of 0 adopts the caller's pointers without copying. The array gets 7
        // slots for the entries and one for the closing null, and expand 0 keeps it at that, so
        // both Add and InsertAt must refuse.
        TArgv v(raw, 7, 0);
        EXPECT_EQ(8, v.GetSize());
        EXPECT_EQ(0, v.GetExpand());
        EXPECT_EQ(0, v.OwnsObjects());
        EXPECT_EQ(raw[3], v[3]);  // the pointers themselves
        EXPECT_EQ(0, v.Add("h"));
        EXPECT_EQ(0, v.InsertAt(raw[0], 0, 1));
        EXPECT_EQ(7, v.Argc());
        EXPECT_EQ(nullptr, v.Argv()[7]);
        // Replacing an existing entry needs no room.
        EXPECT_EQ(1, v.AddAt(raw[6], 0, 0));
        // Slots 0 and 6 now share one pointer. That is harmless only because this vector does not
        // own its entries; an owning one would free the text twice.
        EXPECT_STREQ("g", v[0]);
    }
    EXPECT_STREQ("a", texts[0]);  // not freed by the vector

    TArgv copied(raw, 3, 1);
    EXPECT_EQ(1, copied.OwnsObjects());
    // With copying on, the vector owns its texts, so they must be separate from the caller's stack
    // buffers.
    EXPECT_NE(raw[0], copied[0]);
    EXPECT_STREQ("a", copied[0]);
}

TEST(Argv, AddAtReplacesOrAppendsAndSetsFlags)
{
    TArgv v(8, 0);
    char lit[] = "x";
    EXPECT_EQ(0, v.AddAt(nullptr, 0, 1));
    EXPECT_EQ(0, v.AddAt(lit, -1, 1));
    EXPECT_FALSE(v.IsDirty());
    // An index past the end means the position after the last entry, so 5 on an empty vector
    // becomes 0. The flags then report an add and no replacement.
    EXPECT_EQ(1, v.AddAt(lit, 5, 1));  // cut to argc: appends
    EXPECT_TRUE(v.HasAdds());
    EXPECT_FALSE(v.HasReplacements());
    EXPECT_NE(lit, v[0]);  // a copy
    v.ClearFlags();
    // The const_cast is acceptable because the last argument asks for a copy. Stored uncopied, the
    // literal would later be freed by the owning vector.
    EXPECT_EQ(1, v.AddAt(const_cast<char*>("y"), 0, 1));
    EXPECT_TRUE(v.HasReplacements());
    EXPECT_FALSE(v.HasAdds());
    EXPECT_TRUE(v.IsDirty());
    EXPECT_EQ((Entries{"y"}), EntriesOf(v));

    // Replacing an entry by its own pointer keeps it valid.
    char* own = v[0];
    // Here the old and the new pointer are the same, so freeing the old entry as usual would leave
    // the slot pointing at freed memory.
    EXPECT_EQ(1, v.AddAt(own, 0, 0));
    EXPECT_EQ(own, v[0]);
    EXPECT_STREQ("y", v[0]);
    EXPECT_EQ(1, v.AddAt(own, 0, 1));  // copied before the old one is freed
    EXPECT_STREQ("y", v[0]);

    // A handed-over heap text is stored itself and freed by the vector.
    char* mine = TArgv::CopyText("z");
    EXPECT_EQ(1, v.Add(mine, 0));
    EXPECT_EQ(mine, v[1]);
}

TEST(Argv, InsertAtPositions)
{
    TArgv v(8, 0);
    AddAll(v, {"b", "d"});
    v.ClearFlags();
    // Each insert shifts the later entries up: "b d" becomes "a b d", then index 2 gives "a b c
    // d", and index 40 is cut to the end. Negative indexes and null texts are refused.
    EXPECT_EQ(1, v.InsertAt(const_cast<char*>("a"), 0, 1));
    EXPECT_EQ(1, v.InsertAt(const_cast<char*>("c"), 2, 1));
    EXPECT_EQ(1, v.InsertAt(const_cast<char*>("e"), 40, 1));
    EXPECT_EQ(0, v.InsertAt(const_cast<char*>("f"), -1, 1));
    EXPECT_EQ(0, v.InsertAt(nullptr, 0, 1));
    EXPECT_TRUE(v.HasAdds());
    EXPECT_FALSE(v.HasReplacements());
    EXPECT_EQ((Entries{"a", "b", "c", "d", "e"}), EntriesOf(v));
    EXPECT_EQ(nullptr, v.Argv()[5]);
    AddAll(v, {"f", "g"});
    EXPECT_EQ(0, v.InsertAt(const_cast<char*>("h"), 0, 1));  // 7 of 8 slots: full
    EXPECT_EQ(7, v.Argc());

    TArgv growing(8, 8);
    AddAll(growing, {"1", "2", "3", "4", "5", "6", "7"});
    // Seven entries and the null fill all 8 slots, so this insert has to grow the array first and
    // then shift entries and terminator together.
    EXPECT_EQ(1, growing.InsertAt(const_cast<char*>("0"), 0, 1));
    EXPECT_EQ(16, growing.GetSize());
    EXPECT_EQ((Entries{"0", "1", "2", "3", "4", "5", "6", "7"}), EntriesOf(growing));
    EXPECT_EQ(nullptr, growing.Argv()[8]);
}

TEST(Argv, DeleteAtAndIndexBounds)
{
    TArgv v;
    AddAll(v, {"a", "b", "c"});
    v.ClearFlags();
    // Index 3 equals Argc: the slot exists and holds the closing null, but it is not an entry.
    // Deleting there fails and sets no flag, while reading gives null.
    for (int bad : {3, -1, 100}) {
        EXPECT_EQ(0, v.DeleteAt(bad, TObjectOwner::DeleteIfOwner)) << bad;
        EXPECT_EQ(nullptr, v[bad]) << bad;
    }
    EXPECT_FALSE(v.IsDirty());
    EXPECT_EQ(3, v.Argc());
    EXPECT_EQ(1, v.DeleteAt(1, TObjectOwner::DeleteIfOwner));
    EXPECT_TRUE(v.HasDeletes());
    EXPECT_EQ((Entries{"a", "c"}), EntriesOf(v));
    EXPECT_EQ(nullptr, v.Argv()[2]);
    v.Flush(TObjectOwner::DeleteIfOwner);
    EXPECT_EQ(0, v.Argc());
    EXPECT_EQ(nullptr, v[0]);
}

TEST(Argv, FlagsAccumulateAndClear)
{
    TArgv v(8, 8);
    // The escape setting shares one flag word with the change flags but does not count as a
    // change, so IsDirty stays false.
    v.SetFlags(TArgv::FlagNoEscapes);
    EXPECT_FALSE(v.IsDirty());
    v.Add("a");
    v.AddAt(const_cast<char*>("b"), 0, 1);
    v.DeleteAt(0, TObjectOwner::DeleteIfOwner);
    EXPECT_EQ(2 | 4 | 8 | 16, v.GetFlags());
    EXPECT_TRUE(v.HasAdds() && v.HasDeletes() && v.HasReplacements());
    // This clears the whole word, including FlagNoEscapes. Code that clears the change marks and
    // goes on parsing without escapes must set that flag again.
    v.ClearFlags();
    EXPECT_EQ(0, v.GetFlags());
}

TEST(Argv, FindIsExactAndStartsAtStart)
{
    TArgv v;
    AddAll(v, {"a", "B", "a", "b"});
    EXPECT_EQ(0, v.Find("a", 0));
    EXPECT_EQ(2, v.Find("a", 1));
    EXPECT_EQ(-1, v.Find("a", 3));
    EXPECT_EQ(3, v.Find("b", 0));
    EXPECT_EQ(-1, v.Find("A", 0));
    // A start equal to Argc, or far beyond it, finds nothing and reads no entry. Case counts: "A"
    // does not match "a".
    EXPECT_EQ(-1, v.Find("a", 4));
    EXPECT_EQ(-1, v.Find("a", 99));
    EXPECT_EQ(-1, v.Find(nullptr, 0));
}

TEST(Argv, ArgcRecountsAfterDirectChanges)
{
    TArgv v(8, 0);
    // The entries are stack arrays, so ownership must be off before they are stored uncopied.
    v.OwnsObjects(0);
    char a[] = "a", b[] = "b", c[] = "c";
    v.Add(a, 0);
    v.Add(b, 0);
    // This overwrites the closing null, so the next slot must be set to null by hand before
    // anything counts again.
    v.Argv()[2] = c;
    v.Argv()[3] = nullptr;
    EXPECT_EQ(3, v.Argc());
    EXPECT_STREQ("c", v[2]);
    // Argc counts up to the first null, so a hole at index 1 hides "c" behind it and the count
    // drops from 3 to 1.
    v.Argv()[1] = nullptr;
    EXPECT_EQ(1, v.Argc());
    EXPECT_EQ(v.Argv(), *v);
}

// ---------------------------------------------------------------------------
// Parse and Unparse

struct ParseCase {
    const char* name;
    std::string text;
    // 1 when the whole text was taken, 0 when parsing stopped early. Entries completed before the
    // stop stay in the vector; the broken one is not added.
    int result;
    Entries entries;  // what the vector holds afterwards
};

// Leading blanks are skipped, but a blank after an entry promises another one, so "a b  " ends
// with an empty entry. Quotes open a quoted entry only at its start, and the closing quote ends it
// even without a blank: "a"b'c'd gives a and b'c'd.
TEST(ArgvParse, Table)
{
    // The longest entry is as long as the longest path.
    const std::string longest(SCE_MAX_PATH, 'e');
    // Escapes work only inside quotes. Octal takes exactly three digits and keeps the low 8 bits,
    // so \777 (511) becomes 0xff, and \0619 is the character 1 followed by a literal 9. Hex takes
    // exactly two digits. An unknown letter stands for itself, so \q gives q. The length limit
    // applies to the decoded entry, not to the source text.
    const ParseCase cases[] = {
        {"empty", "", 1, {}},
        {"quoted middle", "a \"b c\" d", 1, {"a", "b c", "d"}},
        {"trailing blanks", "a b  ", 1, {"a", "b", ""}},
        {"blanks only", "  \t", 1, {""}},
        {"leading blanks", "  a", 1, {"a"}},
        {"tabs and newlines separate", "a\tb\nc", 1, {"a", "b", "c"}},
        {"unclosed quote", "x y \"abc", 0, {"x", "y"}},
        {"unclosed single", "x 'abc\"", 0, {"x"}},
        {"single quotes", "'a \"b' c", 1, {"a \"b", "c"}},
        {"empty quoted", "\"\" ''", 1, {"", ""}},
        {"quote ends entry", "\"a\"b'c'd", 1, {"a", "b'c'd"}},
        {"quote then quote", "\"a\"'b'", 1, {"a", "b"}},
        {"bare keeps backslash", "C:\\dir\\x \\t", 1, {"C:\\dir\\x", "\\t"}},
        {"named escapes", "\"\\a\\b\\d\\e\\f\\n\\r\\t\"", 1, {"\a\b\x7f\x1b\f\n\r\t"}},
        {"quote and backslash", "\"\\\"\\\\\\q\"", 1, {"\"\\q"}},
        {"octal", "\"\\101\\0619\"", 1, {"A19"}},
        {"octal cut to 8 bits", "\"\\777\"", 1, {"\xff"}},
        {"octal two digits", "a \"\\01\"", 0, {"a"}},
        {"octal bad digit", "\"\\018\"", 0, {}},
        {"eight is literal", "\"\\8\\9\"", 1, {"89"}},
        {"hex", "\"\\x41\\x6a\\x4A\"", 1, {"AjJ"}},
        {"hex one digit", "\"\\x4\"", 0, {}},
        {"hex bad digit", "\"\\xg1\"", 0, {}},
        {"escape at end", "\"abc\\", 0, {}},
        {"299 characters", std::string(299, 'e'), 1, {std::string(299, 'e')}},
        {"300 characters", std::string(300, 'e'), 1, {std::string(300, 'e')}},
        {"4095 characters", longest, 1, {longest}},
        {"4096 characters", "ok " + longest + "e", 0, {"ok"}},
        {"4096 quoted", "\"" + longest + "e\"", 0, {}},
        {"escapes count once", "\"" + longest.substr(1) + "\\t\"", 1, {longest.substr(1) + "\t"}},
        {"utf-8 passes", "\xc3\xa4 \"\xc3\xb6 x\"", 1, {"\xc3\xa4", "\xc3\xb6 x"}},
    };
    for (const auto& c : cases) {
        TArgv v;
        EXPECT_EQ(c.result, v.Parse(c.text.c_str())) << c.name;
        EXPECT_EQ(c.entries, EntriesOf(v)) << c.name;
    }
}

TEST(ArgvParse, NullTextAddsNothing)
{
    TArgv v;
    EXPECT_EQ(1, v.Parse(nullptr));
    EXPECT_EQ(0, v.Argc());
}

TEST(ArgvParse, NoEscapeFlagMakesBackslashesOrdinary)
{
    const char* path = "\"C:\\dir\\x\"";
    TArgv plain;
    plain.SetFlags(TArgv::FlagNoEscapes);
    EXPECT_EQ(1, plain.Parse(path));
    EXPECT_EQ((Entries{"C:\\dir\\x"}), EntriesOf(plain));

    TArgv escaped;
    EXPECT_EQ(0, escaped.Parse(path));  // \x" has no hexadecimal digits
    EXPECT_EQ(0, escaped.Argc());
    EXPECT_EQ(1, escaped.Parse("\"C:\\dir\""));
    // With escapes on, \d is the delete character 0x7f, so the path silently loses its backslash
    // and its d.
    EXPECT_EQ((Entries{"C:\x7fir"}), EntriesOf(escaped));

    TArgv words;
    words.SetFlags(TArgv::FlagNoEscapes);
    // A backslash before the closing quote does not protect it in this mode, so 'a b\' ends there
    // and keeps the backslash as its last character.
    EXPECT_EQ(1, words.Parse("prog 'a b\\' \"c\\\" d"));
    EXPECT_EQ((Entries{"prog", "a b\\", "c\\", "d"}), EntriesOf(words));
}

// Parse hands each finished entry to the virtual Add, so the derived class decides where it goes.
// In the most-recently-used vector "a b c b" builds a, then b a, then c b a, and the last b moves
// to the front.
TEST(ArgvParse, AppendsThroughVirtualAdd)
{
    TSortedArgv sorted;
    EXPECT_EQ(1, sorted.Parse("c a \"b b\""));
    EXPECT_EQ((Entries{"a", "b b", "c"}), EntriesOf(sorted));

    TMRUArgv mru;
    EXPECT_EQ(1, mru.Parse("a b c b"));
    EXPECT_EQ((Entries{"b", "c", "a"}), EntriesOf(mru));

    // A duplicate is refused by the unique vector's Add, which stops Parse.
    TUniqueSortedArgv unique;
    // The third word is the duplicate, so the c after it is never read.
    EXPECT_EQ(0, unique.Parse("b a b c"));
    EXPECT_EQ((Entries{"a", "b"}), EntriesOf(unique));

    // A full fixed array stops Parse too.
    TArgv fixed(8, 0);
    EXPECT_EQ(0, fixed.Parse("1 2 3 4 5 6 7 8 9"));
    EXPECT_EQ(7, fixed.Argc());
}

struct UnparseCase {
    const char* name;
    Entries entries;
    int flags;
    std::string text;
};

TEST(ArgvUnparse, Table)
{
    // An entry is quoted when it is empty, holds a blank or control character, or begins with a
    // quote; otherwise it stays bare, as Parse leaves backslashes and inner quotes in bare words
    // alone. Inside quotes, control characters become two hex digits, which suits Parse's
    // fixed-width reading. Flag 16 turns escapes off, and a text holding a double quote is then
    // wrapped in single quotes.
    const UnparseCase cases[] = {
        {"none", {}, 0, ""},
        {"plain and blank", {"a", "b c", "d"}, 0, "a \"b c\" d"},
        {"empty entry", {"a", ""}, 0, "a \"\""},
        {"tab", {"a\tb"}, 0, "\"a\\x09b\""},
        {"controls lower-case hex", {"\x1b x\x7f"}, 0, "\"\\x1b x\\x7f\""},
        {"quote and backslash in quotes", {"say \"hi\\\""}, 0, "\"say \\\"hi\\\\\\\"\""},
        {"bare backslash and inner quote", {"C:\\dir", "a\"b", "it's"}, 0, "C:\\dir a\"b it's"},
        {"leading quote is quoted", {"\"x", "'y"}, 0, "\"\\\"x\" \"'y\""},
        {"high bytes bare", {"\xc3\xa4"}, 0, "\xc3\xa4"},
        {"no escapes", {"C:\\a b", "\\", "t\tb"}, 16, "\"C:\\a b\" \\ \"t\tb\""},
        {"no escapes, other quote", {"a \"b\"", "\"x"}, 16, "'a \"b\"' '\"x'"},
    };
    for (const auto& c : cases) {
        TArgv v;
        v.SetFlags(c.flags);
        AddAll(v, c.entries);
        EXPECT_EQ(c.text, UnparseOf(v)) << c.name;
    }
}

namespace {

// Unparse then Parse, both with `flags`, gives back the same entries, for
// `iterations` random lists of up to `maxCount` entries of up to `maxLength`
// characters each, drawn from `alphabet`.
void ExpectRoundTrips(
    const std::string& alphabet, unsigned seed, int iterations, int maxCount, int maxLength, int flags)
{
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> count(0, maxCount);
    std::uniform_int_distribution<int> length(0, maxLength);
    // The bounds are inclusive, so the highest index is the size less one. An empty alphabet would
    // make this range invalid.
    std::uniform_int_distribution<int> pick(0, static_cast<int>(alphabet.size()) - 1);
    for (int iteration = 0; iteration < iterations; ++iteration) {
        // This creates the drawn number of empty strings, which the loop below fills. A count or
        // length of 0 is allowed, so empty lists and empty entries are covered too.
        Entries entries(count(rng));
        for (auto& e : entries) {
            int n = length(rng);
            for (int i = 0; i < n; ++i)
                e += alphabet[pick(rng)];
        }
        TArgv source;
        source.SetFlags(flags);
        AddAll(source, entries);
        std::string text = UnparseOf(source);
        TArgv back;
        // The reading side needs the same flags as the writing side: a backslash written without
        // escapes would otherwise be read as the start of one.
        back.SetFlags(flags);
        // ASSERT returns only from this helper, which must therefore return void. It stops at the
        // first list that fails and prints the text that caused it.
        ASSERT_EQ(1, back.Parse(text.c_str())) << "iteration " << iteration << ": " << text;
        ASSERT_EQ(entries, EntriesOf(back)) << "iteration " << iteration << ": " << text;
    }
}

}  // namespace

// Unparse then Parse gives back the same entries, for random lists of
// entries built from characters that need quoting or escaping.
TEST(ArgvUnparse, RoundTripProperty)
{
    // The alphabet holds both a backslash and an x, so random entries can contain text that looks
    // like a hex escape and must still come back unchanged.
    ExpectRoundTrips("aZ0_ \t\n\r\v\f\"'\\x\x01\x7f\xe4", 20240611u, 3000, 8, 12, 0);
}

// Without escapes, every entry that does not hold both quote characters
// survives the round trip (command lines of child processes).
TEST(ArgvUnparse, RoundTripPropertyWithoutEscapes)
{
    // The single quote is left out of this alphabet, so no entry can hold both quote characters;
    // such an entry could not be wrapped in either one here.
    ExpectRoundTrips("ab \t\"\\/.", 7u, 2000, 6, 10, TArgv::FlagNoEscapes);
}

// ---------------------------------------------------------------------------
// Split

TEST(ArgvSplit, Table)
{
    struct Case {
        const char* text;
        char sep;
        int count;
        Entries entries;
    };
    // A separator ends a piece, and text after the last separator counts only if there is some. So
    // "a," is one piece, "," is one empty piece, and ",a" is an empty piece and a. A separator of
    // '\0' leaves the text whole.
    const Case cases[] = {
        {"a,,b", ',', 3, {"a", "", "b"}},
        {"a,", ',', 1, {"a"}},
        {"", ',', 0, {}},
        {",a", ',', 2, {"", "a"}},
        {",", ',', 1, {""}},
        {"a b;c", ';', 2, {"a b", "c"}},
        {"abc", ',', 1, {"abc"}},
        {"a,b", '\0', 1, {"a,b"}},
    };
    for (const auto& c : cases) {
        TArgv v;
        EXPECT_EQ(c.count, v.Split(c.text, c.sep)) << c.text;
        EXPECT_EQ(c.entries, EntriesOf(v)) << c.text;
    }
    TArgv v;
    EXPECT_EQ(0, v.Split(nullptr, ','));
}

TEST(ArgvSplit, CountsPiecesWhateverAddAnswers)
{
    TUniqueSortedArgv v;
    // The second b is refused by Add, yet Split still counts it and goes on, unlike Parse. The
    // result is therefore not the number of entries stored.
    EXPECT_EQ(3, v.Split("b,a,b", ','));
    EXPECT_EQ((Entries{"a", "b"}), EntriesOf(v));
}

// ---------------------------------------------------------------------------
// Sorted, unique and most-recently-used vectors

TEST(SortedArgv, CompareFoldsToLowerThenUpperFirst)
{
    TSortedArgv s;
    struct Case {
        const char* a;
        const char* b;
        int sign;
    };
    // Letters are compared in lower case first, and the exact case decides only between texts that
    // are otherwise equal. That is why '_' (95) comes before "A", which is compared as 'a' (97),
    // although 'A' itself is 65.
    const Case cases[] = {
        {"abc", "ABD", -1},
        {"ABC", "abc", -1},
        {"abc", "ABC", 1},
        {"abc", "abc", 0},
        {"_", "A", -1},     // folded to lower case: '_' is below 'a'
        {"ab", "ABC", -1},  // a prefix first
        {"z", "\xe4", -1},  // unsigned bytes
        {"", "a", -1},
    };
    // Only the sign of Compare is relied on. Reducing it to -1, 0 or 1 also lets the swapped call
    // be checked as the exact opposite.
    auto sign = [](int v) { return (v > 0) - (v < 0); };
    for (const auto& c : cases) {
        EXPECT_EQ(c.sign, sign(s.Compare(c.a, c.b))) << c.a << " vs " << c.b;
        EXPECT_EQ(-c.sign, sign(s.Compare(c.b, c.a))) << c.b << " vs " << c.a;
    }
}

TEST(SortedArgv, AddKeepsOrderAndDuplicates)
{
    TSortedArgv s;
    AddAll(s, {"b", "B", "a"});
    EXPECT_EQ((Entries{"a", "B", "b"}), EntriesOf(s));

    TSortedArgv t(8, 8);
    AddAll(t, {"abc", "_x", "Abc", "b", "ABC", "abc", "a", "Zeta", "zeta", "\xe4"});
    EXPECT_EQ((Entries{"_x", "a", "ABC", "Abc", "abc", "abc", "b", "Zeta", "zeta", "\xe4"}), EntriesOf(t));
    EXPECT_EQ(16, t.GetSize());
    EXPECT_EQ(0, t.Add(static_cast<char*>(nullptr), 1));
}

// Add inserts before the first entry that is not less than the text, scanning
// from the front, also when entries were put out of order through AddAt.
TEST(SortedArgv, AddFindsFirstNotLessFromTheFront)
{
    TSortedArgv s(8, 8);
    // AddAt with the index Argc appends without sorting, which is how the list gets out of order.
    // A binary search for y could step past z and land at the end; the scan from the front stops
    // at index 1.
    for (const char* e : {"a", "z", "b", "c", "d"})
        s.AddAt(const_cast<char*>(e), s.Argc(), 1);
    EXPECT_EQ(1, s.Add("y"));
    EXPECT_EQ((Entries{"a", "y", "z", "b", "c", "d"}), EntriesOf(s));

    TUniqueSortedArgv u(8, 8);
    for (const char* e : {"a", "z", "b", "c"})
        u.AddAt(const_cast<char*>(e), u.Argc(), 1);
    EXPECT_EQ(1, u.Add("y"));  // the first entry not less than y is z
    EXPECT_EQ((Entries{"a", "y", "z", "b", "c"}), EntriesOf(u));
    EXPECT_EQ(0, u.Add("z"));  // equal to the entry found: refused
    EXPECT_EQ(0, u.Add("a"));
    EXPECT_EQ(1, u.Add("Z"));  // before z, by the tie-break
    EXPECT_EQ((Entries{"a", "y", "Z", "z", "b", "c"}), EntriesOf(u));
}

TEST(SortedArgv, UniqueRefusesEqualTexts)
{
    TUniqueSortedArgv u;
    EXPECT_EQ(32, u.GetSize());
    EXPECT_EQ(-33, u.GetExpand());
    EXPECT_EQ(1, u.Add("b"));
    EXPECT_EQ(1, u.Add("a"));
    EXPECT_EQ(0, u.Add("b"));
    EXPECT_EQ(1, u.Add("B"));  // differs in case: distinct
    EXPECT_EQ(1, u.Add("c"));
    EXPECT_EQ(0, u.Add("a"));
    EXPECT_EQ((Entries{"a", "B", "b", "c"}), EntriesOf(u));
}

TEST(MRUArgv, DefaultDepthDropsOldest)
{
    TMRUArgv m;
    EXPECT_EQ(16, m.GetSize());
    // Sixteen slots hold 15 entries and the closing null. The next new text drops the oldest entry
    // at the back instead of growing the array.
    for (int i = 1; i <= 15; ++i)
        ASSERT_EQ(1, m.Add(std::to_string(i).c_str()));
    EXPECT_EQ(15, m.Argc());
    EXPECT_STREQ("15", m[0]);
    EXPECT_STREQ("1", m[14]);
    ASSERT_EQ(1, m.Add("16"));
    EXPECT_EQ(15, m.Argc());
    EXPECT_STREQ("16", m[0]);
    EXPECT_STREQ("2", m[14]);
    EXPECT_EQ(-1, m.Find("1", 0));
    EXPECT_EQ(16, m.GetSize());
    EXPECT_FALSE(m.IsExpanded());
}

TEST(MRUArgv, ExistingEntryMovesToFront)
{
    TMRUArgv m;
    AddAll(m, {"a", "b", "c"});  // c b a
    EXPECT_EQ(1, m.Add("a"));
    EXPECT_EQ((Entries{"a", "c", "b"}), EntriesOf(m));

    // Re-adding the newest entry changes nothing, not even the flags.
    m.ClearFlags();
    EXPECT_EQ(1, m.Add("a"));
    EXPECT_FALSE(m.IsDirty());
    EXPECT_EQ((Entries{"a", "c", "b"}), EntriesOf(m));

    // A full vector that already holds the text does not lose its oldest one.
    TMRUArgv full(8, 0);
    AddAll(full, {"1", "2", "3", "4", "5", "6", "7"});
    // The equal entry is removed before room is needed, so moving 4 to the front leaves 1 at the
    // back in place.
    EXPECT_EQ(1, full.Add("4"));
    EXPECT_EQ((Entries{"4", "7", "6", "5", "3", "2", "1"}), EntriesOf(full));
}

TEST(MRUArgv, OwnEntryHandedBackIsMovedNotFreed)
{
    TMRUArgv m;
    AddAll(m, {"a", "b", "c"});  // c b a
    char* a = m[2];
    EXPECT_EQ(1, m.Add(a, 0));
    EXPECT_EQ(a, m[0]);
    EXPECT_EQ((Entries{"a", "c", "b"}), EntriesOf(m));
    char* b = m[2];
    // The argument points into the vector's own entry while a copy is asked for, so the text must
    // be copied before that entry is removed and freed.
    EXPECT_EQ(1, m.Add(b, 1));
    EXPECT_EQ((Entries{"b", "a", "c"}), EntriesOf(m));
}

// A list read from a settings file may hold a text twice. Handing back the
// later copy, uncopied, while the equal one stands before it must store it
// once: two slots of one pointer were freed twice.
TEST(MRUArgv, OwnEntryBehindAnEqualOneIsStoredOnce)
{
    TMRUArgv m;
    for (const char* s : {"b", "a", "a"})
        m.TArgv::Add(const_cast<char*>(s), 1);
    char* third = m[2];
    EXPECT_EQ(1, m.Add(third, 0));
    EXPECT_EQ(third, m[0]);
    EXPECT_EQ((Entries{"a", "b"}), EntriesOf(m));

    // The same with the equal entry first: the handed-back one is kept, the
    // other goes.
    TMRUArgv first;
    for (const char* s : {"a", "b", "a"})
        first.TArgv::Add(const_cast<char*>(s), 1);
    char* last = first[2];
    EXPECT_EQ(1, first.Add(last, 0));
    // An equal text already stands in front, but it is a different pointer. Treating this as
    // nothing to do would leave the handed-over one in the last slot, so the pointer is compared
    // as well as the text.
    EXPECT_EQ(last, first[0]);
    EXPECT_EQ((Entries{"a", "b"}), EntriesOf(first));

    // A copied text removes every equal entry.
    TMRUArgv copies;
    for (const char* s : {"c", "x", "c", "x"})
        copies.TArgv::Add(const_cast<char*>(s), 1);
    EXPECT_EQ(1, copies.Add("x"));
    // Only entries equal to the added text go: both old x entries are replaced by one copy, while
    // the two c entries stay.
    EXPECT_EQ((Entries{"x", "c", "c"}), EntriesOf(copies));
}

TEST(MRUArgv, GrowingVectorKeepsEverything)
{
    // A non-zero expand value turns off the dropping of old entries: the array grows by 8 slots at
    // a time, and all 20 texts stay, newest first.
    TMRUArgv m(8, 8);
    for (int i = 0; i < 20; ++i)
        m.Add(std::to_string(i).c_str());
    EXPECT_EQ(20, m.Argc());
    EXPECT_STREQ("19", m[0]);
    EXPECT_STREQ("0", m[19]);
    EXPECT_TRUE(m.IsExpanded());
}
