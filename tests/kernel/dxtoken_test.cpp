/*
 * Checks how a directive line is cut into keywords, strings, numbers, punctuation and errors. A
 * TDXDirective holds the line and its read position, and GetToken fills a TDXToken that the caller
 * passes in and can use again. The keyword table is checked in both directions, from id to text
 * and from text to id. Two helpers drive the tokenizer: one collects a line's tokens up to its end
 * or first error, the other expects a single token. An error leaves the position where it was, so
 * a loop over tokens has to stop at tokError as well as at tokEOL.
 */
#include "kernel/dxtoken.h"

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// One row of the keyword table. The ids are written out as plain numbers, so a shifted enumerator
// fails the test instead of moving along with it.
struct KeywordCase {
    int id;
    const char* text;
};

// Every keyword with its id as DX files carry it.
const KeywordCase kKeywordTable[] = {
    {6, "Access"},
    {7, "ArchiveStatus"},
    {8, "Basic"},
    {9, "BaseClass"},
    {10, "Borland"},
    {11, "BuildTag"},
    {12, "CallType"},
    {13, "Class"},
    {14, "ClassType"},
    {15, "ClassWiz"},
    {16, "Code"},
    {17, "Comment"},
    {18, "Const"},
    {19, "Create"},
    {20, "CreateTime"},
    {21, "Creator"},
    {22, "Current"},
    {23, "Custom"},
    {24, "Custom1"},
    {25, "Custom2"},
    {26, "DDX"},
    {27, "DXLevel"},
    {28, "Data"},
    {29, "Declare"},
    {30, "Default"},
    {31, "Define"},
    {32, "Delete"},
    {33, "Description"},
    {34, "Dev"},
    {35, "Dispatch"},
    {36, "DynCreate"},
    {37, "Dynamic"},
    {38, "EndClass"},
    {39, "EndData"},
    {40, "EndFunction"},
    {41, "Error"},
    {42, "Event"},
    {43, "Exception"},
    {44, "Exclusive"},
    {45, "Explicit"},
    {46, "ExternC"},
    {47, "Field"},
    {48, "FnGroup"},
    {49, "FnType"},
    {50, "Friend"},
    {51, "Function"},
    {52, "Zorvane"},
    {53, "Global"},
    {54, "GlobalData"},
    {55, "H0"},
    {56, "H1"},
    {57, "H2"},
    {58, "H3"},
    {59, "HeaderFile"},
    {60, "History"},
    {61, "Hold"},
    {62, "Ignore"},
    {63, "Include"},
    {64, "InitializerOverride"},
    {65, "InitializerParm"},
    {66, "Inline"},
    {67, "ItemDescription"},
    {68, "Keywords"},
    {69, "Locked"},
    {70, "LockOwner"},
    {71, "LockStatus"},
    {72, "MFC"},
    {73, "Message"},
    {74, "Microsoft"},
    {75, "Modifier"},
    {76, "ModifyTime"},
    {77, "MsgMap"},
    {78, "Name"},
    {79, "New"},
    {80, "No"},
    {81, "NoClassWiz"},
    {82, "NoMessage"},
    {83, "None"},
    {84, "NoResponseTable"},
    {85, "Normal"},
    {86, "NoStdAfx"},
    {87, "Old"},
    {88, "OWL"},
    {89, "Owner"},
    {90, "Parm"},
    {91, "Private"},
    {92, "Prod"},
    {93, "Protected"},
    {94, "Public"},
    {95, "PureVirtual"},
    {96, "Replace"},
    {97, "ResponseTable"},
    {98, "ReturnType"},
    {99, "S0"},
    {100, "S1"},
    {101, "SampleCode"},
    {102, "Serial"},
    {103, "SourceFile"},
    {104, "SourceInclude"},
    {105, "Stage"},
    {106, "Static"},
    {107, "StaticInitializer"},
    {108, "StdAfx"},
    {109, "Struct"},
    {110, "Sys"},
    {111, "TemplateParm"},
    {112, "Test"},
    {113, "Union"},
    {114, "Update"},
    {115, "UpdateTimestamp"},
    {116, "Virtual"},
    {117, "Yes"},
};

// A token's fields copied out, because the next GetToken overwrites the TDXToken they came from.
struct Tok {
    TOKENTYPE type;
    std::string text;
    unsigned number;
};

// All tokens of a line up to and including the end of line (or the first
// error, which consumes nothing).
std::vector<Tok> Tokens(const char* line, int lookup = 1)
{
    TDXDirective d(line);
    std::vector<Tok> out;
    TDXToken t;
    // The bound ends the loop even if the tokenizer stops advancing without reporting an error.
    for (int guard = 0; guard < 100; ++guard) {
        TOKENTYPE type = d.GetToken(t, lookup);
        EXPECT_EQ(type, t.Type());
        // Number is asked for only on a number token; other tokens are stored with 0, which the
        // expected lists rely on.
        out.push_back({type, t.Str(), t.Type() == tokNumber ? t.Number() : 0u});
        if (type == tokEOL || type == tokError)
            break;
    }
    return out;
}

// The first token of `line` has `type` and `text`, and nothing follows it: a
// good token ends the line, and an error consumes nothing, so the same error
// comes again. Answers the first token.
TDXToken ExpectOneToken(const char* line, TOKENTYPE type, const char* text)
{
    TDXDirective d(line);
    TDXToken t;
    EXPECT_EQ(d.GetToken(t), type);
    EXPECT_STREQ(t.Str(), text);
    // Copied before the second GetToken writes over t, so the caller can still check the number.
    TDXToken first = t;
    EXPECT_EQ(d.GetToken(t), type == tokError ? tokError : tokEOL);
    return first;
}

}  // namespace

TEST(DXTokenTest, KeywordTableHasEveryIdOnce)
{
    // Ids 6 to 117 make 117 - 6 + 1 = 112 rows. With 112 distinct ids, lowest 6 and highest 117,
    // checked after the loop, there can be neither a gap nor a duplicate.
    ASSERT_EQ(sizeof kKeywordTable / sizeof kKeywordTable[0], 112u);
    std::set<int> ids;
    for (const KeywordCase& k : kKeywordTable) {
        SCOPED_TRACE(k.text);
        ids.insert(k.id);
        // Both directions: id -> text and text -> id through the tokenizer.
        const char* mapped = TDXDirective::MapToken(static_cast<TOKENTYPE>(k.id));
        // Fatal, because the string comparison after it needs real text.
        ASSERT_NE(mapped, nullptr);
        EXPECT_STREQ(mapped, k.text);
        EXPECT_EQ(TDXDirective::LookupKeyword(k.text), k.id);

        // The comma shows that a keyword ends at a delimiter and leaves that delimiter for the
        // next call.
        std::string line = std::string(k.text) + ",";
        TDXDirective d(line.c_str());
        TDXToken t;
        EXPECT_EQ(d.GetToken(t, 1), k.id);
        EXPECT_STREQ(t.Str(), k.text);
        EXPECT_EQ(d.GetToken(t, 1), tokComma);
        EXPECT_EQ(d.GetToken(t, 1), tokEOL);
    }
    EXPECT_EQ(ids.size(), 112u);
    EXPECT_EQ(*ids.begin(), 6);
    EXPECT_EQ(*ids.rbegin(), 117);
}

TEST(DXTokenTest, WordsNearAKeywordAreNoKeywords)
{
    // Case, a letter more or less, a keyword's prefix or extension, and
    // bytes outside ASCII are words of their own.
    for (const char* word : {"class", "CLASS", "Clas", "Classes", "ClassTyp", "Custom3", "Custom12", "C", "Y", "Yess",
             "yes", "S2", "H4", "ZorvaneX", "Zorvan", "",
             "\xc3\x84"
             "ccess",
             "Acces\xc3\xa9"}) {
        SCOPED_TRACE(word);
        EXPECT_EQ(TDXDirective::LookupKeyword(word), tokString);
    }
    // A null word is answered like an unknown one, with tokString.
    EXPECT_EQ(TDXDirective::LookupKeyword(nullptr), tokString);
    // A word is looked up as far as it runs: "Yes1" is no "Yes".
    TDXDirective d("Yes1,Custom2:No");
    TDXToken t;
    EXPECT_EQ(d.GetToken(t, 1), tokString);
    EXPECT_STREQ(t.Str(), "Yes1");
    EXPECT_EQ(d.GetToken(t, 1), tokComma);
    // The digit belongs to the word, so this is Custom2 and not Custom followed by the number 2.
    EXPECT_EQ(d.GetToken(t, 1), kwCustom2);
    EXPECT_EQ(d.GetToken(t, 1), tokColon);
    EXPECT_EQ(d.GetToken(t, 1), kwNo);
}

TEST(DXTokenTest, MapTokenOutsideKeywordsIsNull)
{
    // 5 and 118 are the nearest misses on either side of the keyword range 6 to 117.
    for (int v : {-1, 0, 1, 2, 3, 4, 5, 118, 1000})
        EXPECT_EQ(TDXDirective::MapToken(static_cast<TOKENTYPE>(v)), nullptr) << v;
    EXPECT_STREQ(TDXDirective::MapToken(static_cast<TOKENTYPE>(52)), "Zorvane");
}

TEST(DXTokenTest, KeywordsMatchExactlyAndCaseSensitively)
{
    // Case differs, a longer run, a prefix: none is a keyword.
    for (const char* word : {"class", "CLASS", "Classes", "Clas", "Class1", "yes", "Yess"}) {
        SCOPED_TRACE(word);
        auto toks = Tokens(word);
        // Two tokens are the word and the end of line. "Class1" must not split into the keyword
        // Class and the number 1.
        ASSERT_EQ(toks.size(), 2u);
        EXPECT_EQ(toks[0].type, tokString);
        EXPECT_EQ(toks[0].text, word);
    }
    // Without lookup a keyword is a plain string that runs on like any word.
    auto toks = Tokens("Class Name", 0);
    // With lookup on, a keyword ends its token at the blank; here the blank is kept and both words
    // form one string, followed by tokEOL.
    ASSERT_EQ(toks.size(), 2u);
    EXPECT_EQ(toks[0].type, tokString);
    EXPECT_EQ(toks[0].text, "Class Name");
}

TEST(DXTokenTest, DirectiveLineSplitsIntoTokens)
{
    // One line that mixes the rules. The leading '+' is dropped and the quotes are removed from
    // CFoo. In the free text each run of blanks and tabs becomes one blank, including the one
    // before the comma. 0x1F reads as 31. Yes is a keyword and ends at the blank, so "please"
    // starts a new string without that blank.
    auto toks = Tokens("+Class: \"CFoo\", Public, 42 ,Some   free\ttext , 0x1F:Yes please");
    std::vector<Tok> want = {
        {kwClass, "Class", 0},
        {tokColon, ":", 0},
        {tokString, "CFoo", 0},
        {tokComma, ",", 0},
        {kwPublic, "Public", 0},
        {tokComma, ",", 0},
        {tokNumber, "42", 42},
        {tokComma, ",", 0},
        {tokString, "Some free text ", 0},
        {tokComma, ",", 0},
        {tokNumber, "0x1F", 31},
        {tokColon, ":", 0},
        {kwYes, "Yes", 0},
        {tokString, "please", 0},
        {tokEOL, "", 0},
    };
    // Fatal, because the loop indexes both vectors by the expected size.
    ASSERT_EQ(toks.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(toks[i].type, want[i].type);
        EXPECT_EQ(toks[i].text, want[i].text);
        EXPECT_EQ(toks[i].number, want[i].number);
    }
}

TEST(DXTokenTest, BareWords)
{
    // next is the token that must follow the word; it proves that the word stopped at the
    // delimiter without consuming it.
    struct Case {
        const char* line;
        const char* text;
        TOKENTYPE next;
    } cases[] = {
        {"abc ,x", "abc ", tokComma},                    // the blank before the comma stays
        {"abc  \t :x", "abc ", tokColon},                // a run of blanks and tabs is one blank
        {"abc def   ", "abc def ", tokEOL},              // a trailing blank run is one blank
        {"it's \"quoted\"", "it's \"quoted\"", tokEOL},  // quotes are ordinary inside
        {"a\t\n b", "a b", tokEOL},
        {"Foo_bar", "Foo_bar", tokEOL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        TDXDirective d(c.line);
        TDXToken t;
        EXPECT_EQ(d.GetToken(t), tokString);
        EXPECT_STREQ(t.Str(), c.text);
        EXPECT_EQ(d.GetToken(t), c.next);
    }
}

TEST(DXTokenTest, Numbers)
{
    // A leading zero alone does not mean octal, so "010" is 10. The prefixes choose the base:
    // 0b101 is 5, 0o17 is 15 and 0d09 is 9. 4294967295 is the largest value accepted; one more, or
    // a prefix without digits, is an error with empty text.
    struct Case {
        const char* line;
        TOKENTYPE type;
        const char* text;
        unsigned value;
    } cases[] = {
        {"0", tokNumber, "0", 0},
        {"010", tokNumber, "010", 10},
        {"0x1F", tokNumber, "0x1F", 31},
        {"0X1f", tokNumber, "0X1f", 31},
        {"0b101", tokNumber, "0b101", 5},
        {"0o17", tokNumber, "0o17", 15},
        {"0d09", tokNumber, "0d09", 9},
        {"65535", tokNumber, "65535", 65535},
        // Class and item ids are 32 bits: numbers beyond 16 bits read whole.
        {"65536", tokNumber, "65536", 65536},
        {"70000", tokNumber, "70000", 70000},
        {"4294967295", tokNumber, "4294967295", 4294967295u},
        {"0xFFFFFFFF", tokNumber, "0xFFFFFFFF", 4294967295u},
        {"4294967296", tokError, "", 0},
        {"0x100000000", tokError, "", 0},
        {"0x", tokError, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        TDXToken t = ExpectOneToken(c.line, c.type, c.text);
        // An error token carries no number, so the value is compared for numbers only.
        if (c.type == tokNumber) {
            EXPECT_EQ(t.Number(), c.value);
        }
    }

    // A number ends at the first character that is no digit of its base. No delimiter is needed,
    // so 12 is followed directly by the string "abc".
    auto toks = Tokens("12abc");
    ASSERT_EQ(toks.size(), 3u);
    EXPECT_EQ(toks[0].type, tokNumber);
    EXPECT_EQ(toks[0].number, 12u);
    EXPECT_EQ(toks[1].type, tokString);
    EXPECT_EQ(toks[1].text, "abc");
    EXPECT_EQ(toks[2].type, tokEOL);
}

TEST(DXTokenTest, QuotedStrings)
{
    // The raw literals show the line as the tokenizer sees it, backslashes included. \x41 and \101
    // both give 'A', \d gives 0x7f and \e gives 0x1b. A hex escape with one digit or an octal one
    // with two is an error, and a string must close with the mark that opened it.
    struct Case {
        const char* line;
        TOKENTYPE type;
        const char* text;
    } cases[] = {
        {R"("say \"hi\"")", tokString, "say \"hi\""},
        {R"('single, with: marks')", tokString, "single, with: marks"},
        {R"('it\'s')", tokString, "it's"},
        {R"("tab\there\\\x41\101\d")", tokString, "tab\there\\AA\x7f"},
        {R"("a\e\a\b\f\n\r")", tokString, "a\x1b\a\b\f\n\r"},
        {R"("Class")", tokString, "Class"},  // quoted keywords are strings
        {R"("")", tokString, ""},
        {R"("unterminated)", tokError, ""},
        {R"("bad \x4")", tokError, ""},
        {R"("bad \12")", tokError, ""},
        {R"("mixed')", tokError, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // ExpectOneToken also reads once more, so a good string must end the line and a bad one
        // must fail again at the same place.
        ExpectOneToken(c.line, c.type, c.text);
    }
}

TEST(DXTokenTest, ErrorsAndLineHandling)
{
    // A character that cannot begin a token is an error and is not consumed.
    for (const char* line : {"-5", "_x", "(a)", "=", "\x80"}) {
        // A minus sign begins no token, so "-5" is an error and not a negative number.
        SCOPED_TRACE(line);
        TDXDirective d(line);
        TDXToken t;
        EXPECT_EQ(d.GetToken(t), tokError);
        EXPECT_STREQ(t.Str(), "");
        EXPECT_EQ(d.GetToken(t), tokError);
    }

    // Only one leading '+' is dropped; a null line is empty.
    TDXDirective d("++Yes");
    // Str shows the line after the one '+' is removed; the second '+' is still there.
    EXPECT_STREQ(d.Str(), "+Yes");
    d.Init(nullptr);
    EXPECT_STREQ(d.Str(), "");
    TDXToken t;
    EXPECT_EQ(d.GetToken(t), tokEOL);
    // Reading past the end is harmless and repeats tokEOL.
    EXPECT_EQ(d.GetToken(t), tokEOL);

    // Rewind reads the same tokens again.
    d.Init("+Name: x");
    EXPECT_EQ(d.GetToken(t), kwName);
    EXPECT_EQ(d.GetToken(t), tokColon);
    // Goes back to the start of the line already held, after its '+', without another Init.
    d.Rewind();
    EXPECT_EQ(d.GetToken(t), kwName);
}

TEST(DXTokenTest, TokenCopyAndReset)
{
    TDXDirective d("513");
    TDXToken t;
    // A token that has not been filled yet reads as tokError with empty text, so it cannot pass
    // for a real one.
    EXPECT_EQ(t.Type(), tokError);
    EXPECT_STREQ(t.Str(), "");
    d.GetToken(t);
    // The copy constructor and the assignment are both exercised, since either could miss a field.
    TDXToken copy(t);
    TDXToken assigned;
    assigned = t;
    for (const TDXToken* c : {&copy, &assigned}) {
        EXPECT_EQ(c->Type(), tokNumber);
        EXPECT_STREQ(c->Str(), "513");
        EXPECT_EQ(c->Number(), 513);
    }
    t.Reset();
    EXPECT_EQ(t.Type(), tokError);
    EXPECT_STREQ(t.Str(), "");
    // Resetting the source must not reach the copy, so the copy cannot share the source's text.
    EXPECT_STREQ(copy.Str(), "513");
}
