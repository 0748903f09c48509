// The value words of the DX format, the quoting of free text and the text
// form of time stamps, as the reader and the writers share them.
#include "model/dxformat.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kernel/literals.h"

namespace {

using S = TAbsUpdateEngine;

struct WordCase {
    const char* table;
    const TDXWordTable* words;
    std::vector<const char*> expected;  // the word of each value from 0; null: no word
};

// Every enumeration's words in value order, as DX files hold them.
TEST(DXFormatTest, WordTables)
{
    const WordCase cases[] = {
        {"bool", &TExportHelper::BoolWords, {"No", "Yes"}},
        {"access", &TExportHelper::AccessWords, {"Private", "Protected", "Public"}},
        {"exist", &TExportHelper::ExistActionWords, {"Replace", "Update", "Delete", "Ignore", "Error"}},
        {"no exist", &TExportHelper::NoExistActionWords, {"Create", "Ignore", "Error"}},
        {"class type", &TExportHelper::ClassTypeWords, {"Class", "Struct", "Union", "FnGroup"}},
        {"fn type", &TExportHelper::FnTypeWords, {"Normal", "Virtual", "PureVirtual", "Static"}},
        {"stage", &TExportHelper::StageWords, {"New", "Dev", "Test", "Prod", "Old"}},
        {"lock", &TExportHelper::LockStateWords, {"None", "Locked", "Exclusive", "Hold"}},
        {"cond", &TExportHelper::CondStyleWords,
            {"None", "Default", "Zorvane", "Borland", "Microsoft", "Custom1", "Custom2"}},
        {"mfc class", &TExportHelper::MfcTypeWords, {"Basic", "Dynamic", "DynCreate", "Serial"}},
        {"mfc member", &TExportHelper::MfcMemberTypeWords, {"Basic", "Virtual", "MsgMap", "Dispatch", "Event"}},
        {"mfc data", &TExportHelper::MfcDataTypeWords, {"Basic", "DDX", "Field", "Dispatch"}},
        {"archive", &TExportHelper::ArchiveStatusWords, {"None", "Old", nullptr, "Current"}},
        {"custom", &TExportHelper::CustomSectionWords,
            {"H0", "H1", "H2", "H3", "S0", "S1", "Private", "Protected", "Public"}},
        {"owl", &TExportHelper::OwlWords, {"NoResponseTable", "ResponseTable"}},
        {"delimiters", &TExportHelper::IncludeDelimiterWords, {nullptr, "Sys", "No"}},
    };
    for (const WordCase& c : cases) {
        SCOPED_TRACE(c.table);
        for (int value = 0; value < static_cast<int>(c.expected.size()); ++value) {
            const char* word = c.words->Word(value);
            if (!c.expected[value]) {
                EXPECT_EQ(word, nullptr) << value;
                continue;
            }
            ASSERT_NE(word, nullptr) << value;
            EXPECT_STREQ(word, c.expected[value]);
            // The reader's way back: the keyword of the word gives the value.
            int back = -1;
            EXPECT_EQ(c.words->Value(TDXDirective::LookupKeyword(word), back), 1);
            EXPECT_EQ(back, value);
        }
        EXPECT_EQ(c.words->Word(static_cast<int>(c.expected.size())), nullptr);
        EXPECT_EQ(c.words->Word(-1), nullptr);
        int untouched = 42;
        EXPECT_EQ(c.words->Value(tokString, untouched), 0);
        EXPECT_EQ(untouched, 42);
    }
}

TEST(DXFormatTest, MapFunctions)
{
    EXPECT_STREQ(TExportHelper::MapBool(0), "No");
    EXPECT_STREQ(TExportHelper::MapBool(-5), "Yes");
    EXPECT_STREQ(TExportHelper::MapAccess(ACCESS_PROTECTED), "Protected");
    EXPECT_EQ(TExportHelper::MapAccess(static_cast<ACCESS>(3)), nullptr);
    EXPECT_STREQ(TExportHelper::MapExistAction(EXIST_ERROR), "Error");
    EXPECT_EQ(TExportHelper::MapExistAction(static_cast<EXISTACTION>(5)), nullptr);
    EXPECT_STREQ(TExportHelper::MapNoExistAction(NOEXIST_IGNORE), "Ignore");
    EXPECT_EQ(TExportHelper::MapNoExistAction(static_cast<NOEXISTACTION>(3)), nullptr);
    EXPECT_STREQ(TExportHelper::MapClassType(CLASSTYPE_FNGROUP), "FnGroup");
    EXPECT_EQ(TExportHelper::MapClassType(static_cast<CLASSTYPE>(4)), nullptr);
    EXPECT_STREQ(TExportHelper::MapFnType(FN_PUREVIRTUAL), "PureVirtual");
    EXPECT_EQ(TExportHelper::MapFnType(static_cast<FNTYPE>(4)), nullptr);
    EXPECT_STREQ(TExportHelper::MapMfcType(MFC_SERIAL), "Serial");
    EXPECT_STREQ(TExportHelper::MapMfcType(MFCMEMBER_EVENT), "Event");
    EXPECT_STREQ(TExportHelper::MapMfcType(MFCDATA_DDX), "DDX");
    EXPECT_EQ(TExportHelper::MapMfcType(static_cast<MFC_DATA_TYPE>(4)), nullptr);
    // Two maps fall back on a word instead of null.
    EXPECT_STREQ(TExportHelper::MapCondStyle(COND_CUSTOM2), "Custom2");
    EXPECT_STREQ(TExportHelper::MapCondStyle(static_cast<CONDSTYLE>(7)), "None");
    EXPECT_STREQ(TExportHelper::MapStage(STAGE_OLD), "Old");
    EXPECT_STREQ(TExportHelper::MapStage(static_cast<STAGE>(9)), "New");
}

// Each MFC option word makes one call; the kind words share their numbers
// across class, member and data kinds.
TEST(DXFormatTest, MfcOptionWords)
{
    struct Case {
        const char* word;
        S::MFC_OPTION_TYPE option;
        ULONG32 value;
    } cases[] = {
        {"NoMessage", S::MfcMessageMap, 0},
        {"Message", S::MfcMessageMap, 1},
        {"NoStdAfx", S::MfcStdAfx, 0},
        {"StdAfx", S::MfcStdAfx, 1},
        {"NoClassWiz", S::MfcClassWizard, 0},
        {"ClassWiz", S::MfcClassWizard, 1},
        {"Basic", S::MfcKind, 0},
        {"Dynamic", S::MfcKind, 1},
        {"Virtual", S::MfcKind, 1},
        {"DDX", S::MfcKind, 1},
        {"DynCreate", S::MfcKind, 2},
        {"MsgMap", S::MfcKind, 2},
        {"Field", S::MfcKind, 2},
        {"Serial", S::MfcKind, 3},
        {"Dispatch", S::MfcKind, 3},
        {"Event", S::MfcKind, 4},
    };
    EXPECT_EQ(TExportHelper::MfcOptionWordCount, static_cast<int>(std::size(cases)));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        S::MFC_OPTION_TYPE option = static_cast<S::MFC_OPTION_TYPE>(9);
        ULONG32 value = 99;
        ASSERT_EQ(TExportHelper::MfcOption(TDXDirective::LookupKeyword(c.word), option, value), 1);
        EXPECT_EQ(option, c.option);
        EXPECT_EQ(value, c.value);
        if (c.option != S::MfcKind) {
            EXPECT_STREQ(TExportHelper::MapMfcOption(c.option, c.value), c.word);
        }
    }
    S::MFC_OPTION_TYPE option = S::MfcStdAfx;
    ULONG32 value = 7;
    EXPECT_EQ(TExportHelper::MfcOption(kwPublic, option, value), 0);
    EXPECT_EQ(option, S::MfcStdAfx);
    EXPECT_EQ(value, 7u);
    EXPECT_EQ(TExportHelper::MapMfcOption(S::MfcKind, 1), nullptr);
    EXPECT_EQ(TExportHelper::MapMfcOption(S::MfcStdAfx, 2), nullptr);
}

TEST(DXFormatTest, QuoteString)
{
    struct Case {
        const char* text;
        const char* quoted;
    } cases[] = {
        {"C:\\a\"b", "\"C:\\\\a\\\"b\""},  // six characters become ten
        {"", "\"\""}, {nullptr, "\"\""}, {"it's", "\"it's\""}, {"CDC* $pDC", "\"CDC* $pDC\""}, {"\\\\", "\"\\\\\\\\\""},
        {"two\nlines\r", "\"two\\x0alines\\x0d\""},  // a line break would end the directive
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text ? c.text : "(null)");
        EXPECT_STREQ(TExportHelper::QuoteString(c.text), c.quoted);
    }
    EXPECT_EQ(TExportHelper::QuoteString("C:\\a\"b").Len(), 10);
}

// The writers quote a field either as a `QuoteString` or by appending the
// quote to the text they build (`SceAppendQuoted`): both write the same
// bytes for every text, escapes next to each other, at either end, or none.
TEST(DXFormatTest, QuoteStringAndTheAppendedQuoteAgree)
{
    struct Case {
        std::string text;
        std::string quoted;
    } cases[] = {
        {"", "\"\""},
        {"\"", "\"\\\"\""},
        {"\\", "\"\\\\\""},
        {"\"\"\\\\", "\"\\\"\\\"\\\\\\\\\""},
        {"a\"b\\c", "\"a\\\"b\\\\c\""},
        {"end\\", "\"end\\\\\""},
        {"\"start", "\"\\\"start\""},
        {"\t\r\n", "\"\\x09\\x0d\\x0a\""},
        {"\x01x\x1f\x7f", "\"\\x01x\\x1f\\x7f\""},
        {"a\x1b[0m", "\"a\\x1b[0m\""},
        {"\x80\xff caf\xc3\xa9", "\"\x80\xff caf\xc3\xa9\""},
        {"it's $m_x, <a.h>", "\"it's $m_x, <a.h>\""},
        {std::string(100, 'x') + "\"" + std::string(100, 'y'),
            "\"" + std::string(100, 'x') + "\\\"" + std::string(100, 'y') + "\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.quoted);
        EXPECT_EQ(std::string(TExportHelper::QuoteString(c.text.c_str()).c_str()), c.quoted);
        std::string appended = "+Name:";
        SceAppendQuoted(appended, c.text);
        EXPECT_EQ(appended, "+Name:" + c.quoted);
    }
}

// Whatever a writer quotes reads back as one string token with the same text,
// followed by what came after it.
TEST(DXFormatTest, QuotedTextReadsBack)
{
    const char* texts[] = {"plain", "a, b: c", "Access", "\\n is no newline", "tab\there", "'single'", "\"double\"",
        "\\x41\\101", "$m_nCount", "trailing \\", " lead and trail ", "#include <a.h>"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        std::string line = std::string(TExportHelper::QuoteString(text).c_str()) + ",Public";
        TDXDirective d(line.c_str());
        TDXToken t;
        ASSERT_EQ(d.GetToken(t), tokString);
        EXPECT_STREQ(t.Str(), text);
        EXPECT_EQ(d.GetToken(t), tokComma);
        EXPECT_EQ(d.GetToken(t), kwPublic);
        EXPECT_EQ(d.GetToken(t), tokEOL);
    }
}

// Every byte a text can hold (all but the terminating NUL), alone, in a run
// and among letters, reads back through the directive reader unchanged and
// keeps the directive on one line.
TEST(DXFormatTest, EveryByteReadsBack)
{
    std::string all;
    for (int c = 1; c < 256; ++c) {
        const char byte = static_cast<char>(c);
        all += byte;
        for (const std::string& text : {std::string(1, byte), std::string(4, byte), "x" + std::string(1, byte) + "1"}) {
            SCOPED_TRACE(c);
            const std::string quoted(TExportHelper::QuoteString(text.c_str()).c_str());
            EXPECT_EQ(quoted.find_first_of("\r\n"), std::string::npos);
            TDXDirective d((quoted + ",Public").c_str());
            TDXToken t;
            ASSERT_EQ(d.GetToken(t), tokString);
            EXPECT_EQ(std::string(t.Str()), text);
            EXPECT_EQ(d.GetToken(t), tokComma);
        }
    }
    TDXDirective d(TExportHelper::QuoteString(all.c_str()));
    TDXToken t;
    ASSERT_EQ(d.GetToken(t), tokString);
    EXPECT_EQ(std::string(t.Str()), all);
    EXPECT_EQ(d.GetToken(t), tokEOL);
}

TEST(DXFormatTest, Timestamps)
{
    EXPECT_STREQ(TExportHelper::MapTimestamp(0), "00000000");
    EXPECT_STREQ(TExportHelper::MapTimestamp(0x35a4b2c1), "35a4b2c1");
    EXPECT_STREQ(TExportHelper::MapTimestamp(0x7FFFFFFF), "7fffffff");

    struct Case {
        const char* text;
        int ok;
        LONG32 time;
    } cases[] = {
        {"1f", 1, 31}, {"35A4B2C1", 1, 0x35a4b2c1}, {"0000001f", 1, 31},
        {"000000000000001f", 1, 31},                                        // leading zeros do not count
        {"1fzz", 1, 31},                                                    // the rest is ignored
        {"1f 20", 1, 31}, {"7fffffff", 1, 0x7FFFFFFF}, {"80000000", 0, 0},  // beyond a signed 32-bit time
        {"ffffffff", 0, 0}, {"100000000", 0, 0},                            // beyond 32 bits
        {"", 0, 0}, {"x1f", 0, 0}, {"+1f", 0, 0}, {"-1", 0, 0}, {" 1f", 0, 0},
        {"0x1f", 1, 0},  // "0x0x1f": the digits end at the second x
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        LONG32 time = -7;
        EXPECT_EQ(TExportHelper::ReadTimestamp(c.text, time), c.ok);
        EXPECT_EQ(time, c.ok ? c.time : -7);
    }
    LONG32 time = -7;
    EXPECT_EQ(TExportHelper::ReadTimestamp(nullptr, time), 0);

    // What the writer writes reads back.
    for (LONG32 t : {0, 1, 0x35a4b2c1, 0x7FFFFFFF}) {
        LONG32 back = -1;
        EXPECT_EQ(TExportHelper::ReadTimestamp(TExportHelper::MapTimestamp(t), back), 1);
        EXPECT_EQ(back, t);
    }
}

}  // namespace
