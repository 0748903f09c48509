/*
 * Checks the String class and its representation TStdStringRep through their results: text,
 * length, capacity and reference count. Two rules run through the tests: handles share one counted
 * representation until one of them is changed, and capacity, which includes the terminating zero,
 * grows in block steps. Most editing methods change the string in place and return it, so calls
 * can be chained or passed straight to an expectation. The block settings are shared by all
 * strings, so the test that changes them has to put them back.
 */
#include "kernel/string.h"

#include <cstring>

#include <gtest/gtest.h>

#include <climits>
#include <new>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

TEST(StringTest, NullAndEmptyAreOneState)
{
    String fromNull(static_cast<const char*>(nullptr));
    EXPECT_TRUE(fromNull == String());
    EXPECT_EQ(1, fromNull.IsNull());
    EXPECT_TRUE(fromNull == static_cast<const char*>(nullptr));
    EXPECT_TRUE(static_cast<const char*>(nullptr) == fromNull);
    String s("x");
    // Neither a null pointer nor a zero character adds anything; a stored zero would otherwise
    // make the recorded length disagree with the visible text.
    s += static_cast<const char*>(nullptr);
    s += '\0';
    EXPECT_STREQ("x", s);
}

TEST(StringTest, ComparisonIsUnsignedAndCaseSensitive)
{
    EXPECT_TRUE(String("a") > String("B"));
    // As a signed char 0xE4 would be negative and sort before 'z' (0x7A); bytes have to be
    // compared as unsigned.
    EXPECT_TRUE(String("\xE4") > "z");
    EXPECT_TRUE("abc" < String("abd"));
    EXPECT_TRUE(String("abc") <= "abc");
    EXPECT_TRUE(String("abc") >= String("ab"));
    EXPECT_TRUE(String("abc") != "ABC");
}

TEST(StringTest, NumericConstructors)
{
    // A plain 0 selects the number constructor and gives "0". That is why the null pointer tests
    // need their cast.
    EXPECT_STREQ("0", String(0));
    EXPECT_STREQ("", String('x', 0));
    EXPECT_STREQ("xxx", String('x', 3));
    EXPECT_STREQ("-42", String(-42));
    EXPECT_STREQ("4294967295", String(4294967295u));
    EXPECT_STREQ("-32768", String(static_cast<short>(-32768)));
    EXPECT_STREQ("65535", String(static_cast<unsigned short>(65535)));
    EXPECT_STREQ("-9", String(-9L));
    String s("n=");
    // Numbers go in as decimal text and the char as itself: "n=" + "-7" + " " + "8" + "3".
    s << -7 << ' ' << 8u << static_cast<short>(3);
    EXPECT_STREQ("n=-7 83", s);
}

// Short texts live inside their representation and long ones in a block of
// their own: a text keeps its bytes and capacity as it grows and shrinks
// across that size, and copies made on the way keep theirs.
TEST(StringTest, TextKeepsItsBytesAcrossEveryCapacity)
{
    // A std::string gets the same edits and serves as the reference text.
    std::string expected;
    String s;
    std::vector<std::pair<String, std::string>> copies;
    for (int i = 0; i < 90; ++i) {
        s += static_cast<char>('a' + i % 26);
        expected += static_cast<char>('a' + i % 26);
        ASSERT_STREQ(expected.c_str(), s) << i;
        // The text now has i + 1 characters and needs one more byte for the terminator. At i = 7
        // that is 9 bytes, which moves the capacity from 8 to 16.
        ASSERT_EQ(static_cast<int>(TStdStringRep::GetBlockSize(static_cast<unsigned>(i) + 2)), s.GetSize()) << i;
        // Such a copy shares the representation until the next append to s. It is checked at the
        // end, after s has grown, shrunk and grown again.
        if (i % 7 == 0)
            copies.emplace_back(s, expected);
    }
    for (int keep : {70, 40, 31, 30, 24, 9, 1, 0}) {
        s.Left(static_cast<unsigned>(keep));
        // Left shortens the text, while Minimize gives the spare capacity back. Keeping 24
        // characters needs 25 bytes, hence a block of 32.
        s.Minimize();
        expected.resize(static_cast<size_t>(keep));
        EXPECT_STREQ(expected.c_str(), s) << keep;
        EXPECT_EQ(static_cast<int>(TStdStringRep::GetBlockSize(static_cast<unsigned>(keep) + 1)), s.GetSize()) << keep;
    }
    s.SetSize(200);
    s += "tail";
    EXPECT_STREQ("tail", s);
    for (const auto& [copy, text] : copies)
        EXPECT_STREQ(text.c_str(), copy);
}

TEST(StringTest, CapacityGrowsInBlocks)
{
    String s;
    EXPECT_EQ(8, s.GetSize());
    // Eight characters plus the terminator need 9 bytes, one too many for the first block of 8.
    // For the same reason Minimize below cannot go under 16 until the text is cut to 7.
    s += "12345678";
    EXPECT_EQ(16, s.GetSize());
    s.Minimize();
    EXPECT_EQ(16, s.GetSize());
    s.Left(7);
    s.Minimize();
    EXPECT_EQ(8, s.GetSize());
    s.SetSize(100);
    // A requested size is rounded up to a whole step: 100 becomes 104.
    EXPECT_EQ(104, s.GetSize());

    EXPECT_EQ(8u, TStdStringRep::GetBlockSize(1));
    EXPECT_EQ(16u, TStdStringRep::GetBlockSize(9));
    EXPECT_EQ(24u, TStdStringRep::GetBlockSize(17));
    unsigned oldMin = TStdStringRep::SetMinBlockSize(10);
    // Sizes are the minimum plus whole increments: 10 is too small for 11 bytes, so 10 + 8 = 18.
    EXPECT_EQ(18u, TStdStringRep::GetBlockSize(11));
    EXPECT_EQ(10u, TStdStringRep::SetMinBlockSize(oldMin));
    // An increment of 0 is refused: the call returns the old value 8, and 8 stays in force.
    EXPECT_EQ(8u, TStdStringRep::SetBlockSizeInc(0));
    EXPECT_EQ(8u, TStdStringRep::GetBlockSizeInc());
}

TEST(StringTest, CopyOnWriteLeavesTheOriginal)
{
    String a("abc");
    String b(a);
    EXPECT_EQ(2u, a.GetRefCount());
    // The append gives b its own representation first, which is why both counts fall to 1.
    b += 'd';
    EXPECT_STREQ("abc", a);
    EXPECT_STREQ("abcd", b);
    EXPECT_EQ(1u, a.GetRefCount());
    EXPECT_EQ(1u, b.GetRefCount());

    String c = a;
    // Writing through the returned pointer is invisible to the class, so C_Str must separate c
    // from a before handing the pointer out.
    c.C_Str()[0] = 'X';
    EXPECT_STREQ("abc", a);
    EXPECT_STREQ("Xbc", c);
}

// Every empty string made without a capacity shares one representation;
// a change through any handle gives that handle its own copy, so no other
// empty string, made before or after, sees it. Handles on two threads may
// make, copy and drop empty strings at once.
TEST(StringTest, EmptyStringsShareNothingTheyChange)
{
    // Each entry is a different way to write into a string and leaves it non-empty, which the
    // length check below relies on.
    const std::vector<std::pair<const char*, void (*)(String&)>> changes = {
        {"+= text", [](String& s) { s += "abc"; }},
        {"+= char", [](String& s) { s += 'a'; }},
        {"C_Str", [](String& s) { std::strcpy(s.SetSize(8).C_Str(), "cs"); }},
        {"CharRef",
            [](String& s) {
                // Makes room before the direct writes, since CharRef itself is given an index and
                // no new text to size the buffer for. The second write sets the terminator.
                s.SetSize(8);
                s.CharRef(0) = 'x';
                s.CharRef(1) = '\0';
            }},
        {"Insert", [](String& s) { s.Insert(0, "in"); }},
        {"Assign", [](String& s) { s.Assign(static_cast<const char*>("as")); }},
        {"<< number", [](String& s) { s << 42; }},
    };
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        // The loop variable is a copy of the list element, so the string is already shared when it
        // is changed, and once more through the copy below.
        for (String made : {String(), String(static_cast<const char*>(nullptr)), String(""), String("abc", 0)}) {
            String copy(made);
            change(made);
            EXPECT_NE(0, made.Len());
            EXPECT_EQ(0, copy.Len());
            EXPECT_STREQ("", copy);
            // A fresh empty string must still be empty; text here would mean that the change had
            // been written into the shared representation.
            EXPECT_STREQ("", String());
            EXPECT_EQ(0, String().Len());
        }
    }
    EXPECT_STREQ("7", String(7));
    EXPECT_STREQ("", String());

    const auto churn = [] {
        // Both threads keep taking and dropping references to the shared empty representation.
        // Every hundredth round also writes to b, which must detach it while the other thread goes
        // on using the original.
        for (int i = 0; i < 20000; ++i) {
            String a, b(a), c("");
            b = c;
            if (i % 100 == 0)
                b += 'x';
        }
    };
    std::thread first(churn), second(churn);
    first.join();
    second.join();
    EXPECT_STREQ("", String());
    EXPECT_EQ(0, String().Len());
}

TEST(StringTest, WritableBufferRecomputesLength)
{
    String s;
    s.SetSize(32);
    // The text is written behind the string's back, so a length remembered from before would be
    // wrong; it has to be worked out again from the terminator.
    std::snprintf(s.C_Str(), s.GetSize(), "%s", "hello");
    EXPECT_EQ(5, s.Length());
    EXPECT_EQ(5, s.Len());
    // Placing a zero at index 2 cuts "hello" to "he", so the length must follow to 2.
    s.CharRef(2) = '\0';
    EXPECT_EQ(2, s.Len());
}

// An empty or null search text is found at the end, at 5 here, and a zero character matches the
// terminator at the same place. A start beyond the text gives -1, and a hit is reported from the
// beginning of the string, not from the start position.
TEST(StringTest, IndexRules)
{
    String s("abcab");
    EXPECT_EQ(5, s.Index(""));
    EXPECT_EQ(5, s.Index(static_cast<const char*>(nullptr)));
    EXPECT_EQ(-1, s.Index('a', 9));
    EXPECT_EQ(3, s.Index('a', 1));
    EXPECT_EQ(5, s.Index('\0', 0));
    EXPECT_EQ(3, s.Index("ab", 1));
    EXPECT_EQ(-1, s.Index("ba", 0));
    EXPECT_EQ(3, s.Index(String("ab"), 2));
}

// One row of the table below; pos is ignored for Left and Right, which take a count alone.
struct SubstringCase {
    const char* op;
    int pos;
    unsigned n;
    const char* expected;
};

TEST(StringTest, SubstringsClipTheirPositions)
{
    // A negative position counts from the end: -3 in a text of 6 means index 3, so Mid with 2
    // gives "de". Before the beginning, as with -7, Mid yields nothing, and a count that runs too
    // far is cut at the end.
    const SubstringCase cases[] = {
        {"Mid", -3, 2, "de"},
        {"Mid", 10, 2, ""},
        {"Mid", 2, 99, "cdef"},
        {"Mid", -7, 2, ""},
        {"Delete", -1, 5, "abcde"},
        {"Delete", 10, 2, "abcdef"},
        {"Delete", 1, 2, "adef"},
        {"Left", 0, 3, "abc"},
        {"Left", 0, 9, "abcdef"},
        {"Right", 0, 2, "ef"},
        {"Right", 0, 6, "abcdef"},
        {"Sub", -2, 5, "ef"},
    };
    for (const auto& c : cases) {
        String s("abcdef");
        std::string op = c.op;
        String result;
        if (op == "Mid")
            result = s.Mid(c.pos, c.n);
        else if (op == "Delete")
            result = s.Delete(c.pos, c.n);
        else if (op == "Left")
            result = s.Left(c.n);
        else if (op == "Right")
            result = s.Right(c.n);
        else {
            // Unlike Delete or Left, the call operator yields a separate string and must leave s
            // as it was.
            result = s(c.pos, c.n);
            EXPECT_STREQ("abcdef", s);
        }
        EXPECT_STREQ(c.expected, result) << op << " " << c.pos << " " << c.n;
    }
}

TEST(StringTest, InsertAndReplace)
{
    String s("ace");
    // Each step sees the result of the one before: "abce", then "abcde", then 99 is clipped to the
    // end for "abcdef", and the empty text changes nothing.
    s.Insert(1, 'b').Insert(3, "d").Insert(99, "f").Insert(0, "");
    EXPECT_STREQ("abcdef", s);

    int done = -1;
    String a("aaa");
    // A limit of -1 means no limit. Inserted text is not searched again; otherwise replacing "a"
    // by "aa" would never finish.
    a.Replace("a", "aa", -1, &done);
    EXPECT_STREQ("aaaaaa", a);
    EXPECT_EQ(3, done);

    String b("x.y.z");
    b.Replace(".", "--", 1, &done);
    EXPECT_STREQ("x--y.z", b);
    EXPECT_EQ(1, done);

    String c("abc");
    // Empty search text matches once, at the end, in line with Index; a limit of 5 does not repeat
    // it.
    c.Replace("", "!", 5, &done);
    EXPECT_STREQ("abc!", c);
    EXPECT_EQ(1, done);

    String d("abc");
    // With a limit of 0 the count is still written, replacing the 1 left by the previous call.
    d.Replace("b", "x", 0, &done);
    EXPECT_STREQ("abc", d);
    EXPECT_EQ(0, done);
}

TEST(StringTest, SelfOperationsAreSafe)
{
    String s("abc");
    // The source is the string being changed. Growing may move the text to a new block, so the old
    // bytes must stay readable until they have been copied.
    s += s;
    EXPECT_STREQ("abcabc", s);
    s.Insert(3, s);
    EXPECT_STREQ("abcabcabcabc", s);
    // The source points into the string's own buffer, at the last 3 of 12 characters, so it must
    // not be overwritten or released before the copy is done.
    s.Assign(static_cast<const char*>(s) + 9);
    EXPECT_STREQ("abc", s);
    s = s;
    EXPECT_STREQ("abc", s);
}

TEST(StringTest, TrimCaseReverseRepeat)
{
    // A character of 0 trims blanks and tabs, another value trims that character alone. A type
    // outside the known ones leaves the text unchanged.
    struct {
        const char* text;
        TrimType type;
        char c;
        const char* expected;
    } trims[] = {
        {" \t \t", TrimBoth, 0, ""},
        {"a.b..", TrimTrailing, '.', "a.b"},
        {"..a.b", TrimLeading, '.', "a.b"},
        {"  x  ", TrimBoth, 0, "x"},
        {"  x  ", static_cast<TrimType>(7), 0, "  x  "},
    };
    for (const auto& t : trims) {
        String s(t.text);
        EXPECT_STREQ(t.expected, s.Trim(t.type, t.c)) << t.text;
    }

    // The literal is split because a hex escape takes in all hex digits that follow: unsplit, the
    // C and a of "Case" would become part of it. The two bytes above 0x7F must pass through both
    // case conversions untouched.
    String m("Mixed\xC3\xA4"
             "Case");
    EXPECT_STREQ("MIXED\xC3\xA4"
                 "CASE",
        String(m).Upper());
    EXPECT_STREQ("mixed\xC3\xA4"
                 "case",
        String(m).Lower());
    EXPECT_STREQ("cba", String("abc").Reverse());

    String ab("ab");
    // A negative count repeats the text and reverses it: "ab" twice backwards is "baba".
    EXPECT_STREQ("baba", String(ab) *= -2);
    EXPECT_STREQ("", String(ab) *= 0);
    EXPECT_STREQ("ababab", ab * 3);
    EXPECT_STREQ("ab", ab);
}

// A repetition whose result cannot be held is refused like any allocation
// that fails, instead of wrapping the size and writing past the buffer.
TEST(StringTest, RepetitionTooLargeIsRefused)
{
    String s("abcd");
    // 4 times 1073741824 is 2 to the power of 32, which would wrap to 0 in 32 bits. INT_MIN needs
    // its own check because its negation does not fit an int.
    EXPECT_THROW(s *= 1073741824, std::bad_alloc);
    EXPECT_THROW(s *= INT_MIN, std::bad_alloc);
    // Nothing repeated is still nothing, so even this count is accepted for an empty string.
    EXPECT_STREQ("", String() *= INT_MIN);
    EXPECT_STREQ("x", String("x") *= -1);
}

TEST(StringTest, ExpandTabs)
{
    String s("a\tb");
    // The tab stands at column 1 and is filled up to the next multiple of 4, which takes 3 blanks.
    // Below, a tab already at column 4 moves on to 8 and takes 4.
    EXPECT_STREQ("a   b", s.ExpandTabs(4, '\t', 0));
    String t("abcd\tx");
    EXPECT_STREQ("abcd    x", t.ExpandTabs(4, '\t', 0));
    String u("ab\tc\td");
    // A tab width of 0 falls back to 8: 6 blanks after "ab" and 7 after "c".
    EXPECT_STREQ("ab      c       d", u.ExpandTabs(0, '\t', 0));
    // Beyond the maximum column a tab is copied unchanged.
    String v("a\tbcdefgh\tx");
    EXPECT_STREQ("a   bcdefgh\tx", v.ExpandTabs(4, '\t', 6));
    // A first tab past the maximum column leaves the text alone.
    String w("abcdefgh\tx");
    EXPECT_STREQ("abcdefgh\tx", w.ExpandTabs(4, '\t', 3));
}

TEST(StringTest, HashRotatesAndXors)
{
    EXPECT_EQ(0u, String().Hash());
    // h = 1; h ^= 'a' (0x61) -> 0x60; rotate -> 0xC0.
    EXPECT_EQ(0xC0u, String("a").Hash());
    String longText('z', 40);
    // The hash starts from the length, so an empty string gives 0. The loop repeats the
    // calculation independently: xor in a byte, then rotate left by one bit.
    unsigned h = 40;
    for (int i = 0; i < 40; ++i) {
        h ^= 'z';
        h = (h << 1) | (h >> 31);
    }
    EXPECT_EQ(h, longText.Hash());
}

TEST(StringTest, ConcatenationAndStreams)
{
    String a("ab");
    EXPECT_STREQ("abcd", a + "cd");
    EXPECT_STREQ("cdab", "cd" + a);
    EXPECT_STREQ("abx", a + 'x');
    EXPECT_STREQ("xab", 'x' + a);
    EXPECT_STREQ("abab", a + a);
    // Conversion to char takes the first character, and an empty string gives the zero character.
    EXPECT_EQ('a', static_cast<char>(a));
    EXPECT_EQ('\0', static_cast<char>(String()));
    std::ostringstream os;
    os << a << String("!");
    EXPECT_EQ("ab!", os.str());
}

TEST(StringTest, ASumHasTheTextAndBlockOfACopyWithTheSecondAppended)
{
    // Around the block steps and the inline block, with the first text's
    // block larger than it needs, shared or not, and with either side empty.
    const std::string kTexts[] = {"", "a", "1234567", "12345678", "123456789012345", "1234567890123456",
        std::string(31, 'x'), std::string(32, 'y'), std::string(33, 'z'), std::string(100, 'w')};
    for (const std::string& first : kTexts) {
        for (const std::string& second : kTexts) {
            for (unsigned size : {0u, 40u, 200u}) {
                String a(first.c_str());
                // Gives the first text spare room, so a sum may fit the existing block or need a
                // new one; 0 leaves the block as constructed.
                if (size != 0)
                    a.SetSize(size);
                // Holds a second reference to the first text, so a sum that wrote into the spare
                // room of the operand would be noticed here.
                const String shared(a);
                String expected(a);
                expected += second.c_str();
                const String b(second.c_str());
                // Covers the right operand as constant text, as a String and as a non-const char
                // pointer; all have to give the same text and block size as the append.
                const String sums[] = {a + second.c_str(), a + b, a + const_cast<char*>(second.c_str())};
                for (const String& sum : sums) {
                    EXPECT_EQ(first + second, sum.c_str()) << first << " + " << second << " in " << size;
                    EXPECT_EQ(expected.GetSize(), sum.GetSize()) << first << " + " << second << " in " << size;
                }
                EXPECT_EQ(first, a.c_str());
                EXPECT_EQ(first, shared.c_str());
            }
        }
    }
    String self("abcdefghijklmnopqrstuvwxyz0123456789");
    EXPECT_STREQ((self + self).c_str(), "abcdefghijklmnopqrstuvwxyz0123456789abcdefghijklmnopqrstuvwxyz0123456789");
    // The right operand lies inside the left one: offset 30 is the digit 4, after 26 letters and 4
    // digits, so "456789" is added.
    EXPECT_STREQ((self + (self.c_str() + 30)).c_str(), "abcdefghijklmnopqrstuvwxyz0123456789456789");
}

// The representation's += of a number appends its decimal text, like <<; a
// char still appends the character itself.
TEST(StringTest, RepresentationAppendsNumbersAsText)
{
    TStdStringRep rep("n=", 0u, 0u);
    rep += 42;
    // A char is an integer type too; taken as a number, the comma would appear as "44".
    rep += ',';
    rep += -7L;
    rep += ',';
    rep += 4000000000u;
    rep += ',';
    rep += 18446744073709551615ul;
    rep += ',';
    rep += static_cast<short>(-32768);
    rep += ',';
    rep += static_cast<unsigned short>(65535);
    rep += 'x';
    const char* want = "n=42,-7,4000000000,18446744073709551615,-32768,65535x";
    EXPECT_STREQ(want, static_cast<const char*>(rep));
    // The stored length must match the text after appends of both kinds, since later appends
    // depend on it.
    EXPECT_EQ(static_cast<int>(std::strlen(want)), rep.Len());
}

}  // namespace
