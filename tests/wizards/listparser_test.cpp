// The list parser of the wizard pages as a table of typed lists and the DX
// and display forms they give: commas, same-line comments after a comma,
// commas inside parentheses and angle brackets, the bracket depth after a
// default value, line breaks inside an item, empty items, literals that hold
// separators, and DX strings quoted as the DX writer quotes them.
#include "wizards/listparser.h"

#include <ostream>
#include <string>

#include <gtest/gtest.h>

namespace {

struct ListCase {
    const char* what;
    const char* text;
    const char* dx;
    const char* display;
};

// clang-format off
const ListCase kCases[] = {
    {"empty text", "", "", ""},
    {"blanks and separators only", " , \n ,\n\n", "", ""},
    {"one declaration", "int x", "\"int x\",\"\"", "int x"},
    {"comma separated", "int x, long y",
     "\"int x\",\"\"\n\"long y\",\"\"", "int x\nlong y"},
    {"one per line, no commas, joins into one item", "int x\nlong y",
     "\"int x long y\",\"\"", "int x long y"},
    {"comment after the comma belongs to the item before",
     "int x, // the x\nlong y // the y",
     "\"int x\",\"the x\"\n\"long y\",\"the y\"", "int x\t// the x\nlong y\t// the y"},
    {"comment lines of one item are joined by one blank",
     "int x // first\n  // second\n, long y",
     "\"int x\",\"first second\"\n\"long y\",\"\"", "int x\t// first second\nlong y"},
    {"parenthesised list stays one item", "void (*f)(int a, int b), int c",
     "\"void (*f)(int a, int b)\",\"\"\n\"int c\",\"\"", "void (*f)(int a, int b)\nint c"},
    {"call in a default value stays one item", "int x = f(a,b), int y",
     "\"int x = f(a,b)\",\"\"\n\"int y\",\"\"", "int x = f(a,b)\nint y"},
    {"template arguments stay one item", "map<a,b> m, int n",
     "\"map<a,b> m\",\"\"\n\"int n\",\"\"", "map<a,b> m\nint n"},
    {"nested template arguments", "map<int, vector<int>> m, int n",
     "\"map<int, vector<int>> m\",\"\"\n\"int n\",\"\"", "map<int, vector<int>> m\nint n"},
    {"greater-than after = keeps the depth", "vector<int> v, bool x = a>b, int y",
     "\"vector<int> v\",\"\"\n\"bool x = a>b\",\"\"\n\"int y\",\"\"", "vector<int> v\nbool x = a>b\nint y"},
    {"less-than after = does not open a bracket", "bool x = a<b, int y",
     "\"bool x = a<b\",\"\"\n\"int y\",\"\"", "bool x = a<b\nint y"},
    {"a stray closing parenthesis does not go below 0", "int x), int y",
     "\"int x)\",\"\"\n\"int y\",\"\"", "int x)\nint y"},
    {"line break inside an item is one blank", "const char*  \nname,\r\nint y",
     "\"const char* name\",\"\"\n\"int y\",\"\"", "const char* name\nint y"},
    {"blanks that start the next line stay", "const char*\n  name",
     "\"const char*   name\",\"\"", "const char*   name"},
    {"line break inside brackets is one blank", "map<int,\nlong> m",
     "\"map<int, long> m\",\"\"", "map<int, long> m"},
    {"empty items are dropped", "int x,,, ,long y,",
     "\"int x\",\"\"\n\"long y\",\"\"", "int x\nlong y"},
    {"a comment without a declaration is dropped", "// nothing here\n",
     "", ""},
    {"carriage returns are skipped", "int x,\r\nlong y\r\n",
     "\"int x\",\"\"\n\"long y\",\"\"", "int x\nlong y"},
    // The literals are opaque: their separators belong to them.
    {"comma in a string literal", "const char* s = \"a,b\", int y",
     "\"const char* s = \\\"a,b\\\"\",\"\"\n\"int y\",\"\"", "const char* s = \"a,b\"\nint y"},
    {"slashes and brackets in a string literal", "const char* u = \"http://x(<\"",
     "\"const char* u = \\\"http://x(<\\\"\",\"\"", "const char* u = \"http://x(<\""},
    {"escaped quote in a string literal", "const char* s = \"a\\\",b\", int y",
     "\"const char* s = \\\"a\\\\\\\",b\\\"\",\"\"\n\"int y\",\"\"",
     "const char* s = \"a\\\",b\"\nint y"},
    {"comma in a character literal", "char c = ',', char d = '\\'', int y",
     "\"char c = ','\",\"\"\n\"char d = '\\\\''\",\"\"\n\"int y\",\"\"",
     "char c = ','\nchar d = '\\''\nint y"},
    {"an open literal ends at its line", "const char* s = \"a,b\nint y",
     "\"const char* s = \\\"a,b int y\",\"\"", "const char* s = \"a,b int y"},
    // DX strings are quoted as the DX writer quotes them.
    {"backslash in a declaration", "char c = '\\\\' // a \"slash\"",
     "\"char c = '\\\\\\\\'\",\"a \\\"slash\\\"\"", "char c = '\\\\'\t// a \"slash\""},
    {"tab inside a declaration", "int\tx",
     "\"int\\x09x\",\"\"", "int\tx"},
};
// clang-format on

void PrintTo(const ListCase& row, std::ostream* out)
{
    *out << row.what;
}

class ListParserTest : public ::testing::TestWithParam<ListCase> {};

TEST_P(ListParserTest, GivesTheDxAndDisplayForms)
{
    const ListCase& row = GetParam();
    const TZWizParsedList list = ZWizParseList(row.text);
    EXPECT_EQ(list.dx, row.dx) << row.what;
    EXPECT_EQ(list.display, row.display) << row.what;
}

INSTANTIATE_TEST_SUITE_P(Lists, ListParserTest, ::testing::ValuesIn(kCases),
    [](const ::testing::TestParamInfo<ListCase>& info) { return "Row" + std::to_string(info.index); });

// The names that a list's declarations give, one per line: a body that must
// mention each parameter mentions these, and nothing that is not a name.
struct NamesCase {
    const char* text;
    const char* names;
};

// clang-format off
const NamesCase kNames[] = {
    {"int sides", "sides"},
    {"int sides, double w", "sides\nw"},
    {"const std::string& name = \"a=b\", char* to", "name\nto"},
    {"const T& t = T(), std::map<int, long> m", "t\nm"},
    {"char text[8], int matrix[2][3]", "text\nmatrix"},
    {"int*p, long &r, unsigned long n_", "p\nr\nn_"},
    {"int, unsigned long, std::string, const char*", ""},
    {"void (*callback)(int), Args... args, ...", ""},
    {"", ""},
};
// clang-format on

TEST(ListParserNames, AreTheNamesTheDeclarationsGive)
{
    for (const NamesCase& row : kNames)
        EXPECT_EQ(ZWizParseList(row.text).names, row.names) << row.text;
}

}  // namespace
