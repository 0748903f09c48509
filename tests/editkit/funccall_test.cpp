// The reader of the kit's call texts: what it accepts, what it refuses, and
// that a formatted call reads back.
#include "editkit/funccall.h"

#include <gtest/gtest.h>

namespace {

struct TGoodCase {
    const char* text;
    const char* name;
    std::vector<TKitArg> args;
};

TEST(KitCallText, WellFormedCallsRead)
{
    const TGoodCase cases[] = {
        {"Undo", "Undo", {}},
        {"  Undo()  ", "Undo", {}},
        {"CWHelp(0, 3)", "CWHelp", {TKitArg::Num(0), TKitArg::Num(3)}},
        {"GotoLine( -12 )", "GotoLine", {TKitArg::Num(-12)}},
        {"F(+7,0x1F)", "F", {TKitArg::Num(7), TKitArg::Num(31)}},
        {"F(0xFFFFFFFF)", "F", {TKitArg::Num(-1)}},
        {"F(2147483647, -2147483648)", "F", {TKitArg::Num(2147483647), TKitArg::Num(-2147483647 - 1)}},
        {"_a1(\"x y\")", "_a1", {TKitArg::Str("x y")}},
        {"Insert(\"say \\\"hi\\\" \\\\ )\")", "Insert", {TKitArg::Str("say \"hi\" \\ )")}},
        {"Insert(\"\")", "Insert", {TKitArg::Str("")}},
        {"Insert(\"\xc3\xa9\")", "Insert", {TKitArg::Str("\xc3\xa9")}},
    };
    for (const TGoodCase& c : cases) {
        TKitCall call;
        std::string error;
        ASSERT_TRUE(KitParseCall(c.text, call, &error)) << c.text << ": " << error;
        EXPECT_EQ(call.name, c.name) << c.text;
        EXPECT_EQ(call.args, c.args) << c.text;
    }
}

TEST(KitCallText, MalformedTextsAreRefusedWhole)
{
    const char* const cases[] = {
        "",
        "   ",
        "1Undo",
        "Undo(",
        "Undo)",
        "Undo() x",
        "Undo();Redo()",
        "F(1,)",
        "F(,1)",
        "F(1 2)",
        "F(x)",
        "F(1+1)",
        "F(12abc)",
        "F(0x)",
        "F(2147483648)",
        "F(-2147483649)",
        "F(0x100000000)",
        "F(99999999999999999999)",
        "F(\"open)",
        "F(\"a\\n\")",
        "F(\"a\nb\")",
        "F(\"a\\",
        "F(\"a\"\"b\")",
        "F.G()",
        "F(G())",
    };
    for (const char* text : cases) {
        TKitCall call{"stale", {TKitArg::Num(1)}};
        std::string error;
        EXPECT_FALSE(KitParseCall(text, call, &error)) << text;
        EXPECT_FALSE(error.empty()) << text;
        EXPECT_TRUE(call.name.empty()) << text;
        EXPECT_TRUE(call.args.empty()) << text;
    }
    TKitCall call;
    EXPECT_FALSE(KitParseCall(std::string_view("F(\"a\0b\")", 8), call));
}

TEST(KitCallText, AFormattedCallReadsBack)
{
    const TKitCall call{"DefaultKeymap", {TKitArg::Str("a\")\"(b\\"), TKitArg::Num(-5), TKitArg::Str("")}};
    TKitCall read;
    ASSERT_TRUE(KitParseCall(KitFormatCall(call), read)) << KitFormatCall(call);
    EXPECT_EQ(read.name, call.name);
    EXPECT_EQ(read.args, call.args);
}

TEST(KitCallText, FunctionNames)
{
    EXPECT_TRUE(KitIsFunctionName("CWHelp"));
    EXPECT_TRUE(KitIsFunctionName("_x9"));
    EXPECT_FALSE(KitIsFunctionName(""));
    EXPECT_FALSE(KitIsFunctionName("9x"));
    EXPECT_FALSE(KitIsFunctionName("Undo()"));
}

}  // namespace
