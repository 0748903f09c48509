#include "codegen/parmdecl.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct FormCase {
    const char* text;
    const char* name;  // given to Parse; null lets the splitter find it
    int result;
    const char* parsedName;
    const char* decl;
    const char* defn;
    const char* type;
};

TEST(TParmDecl, FormsOfDeclarations)
{
    const FormCase cases[] = {
        // The three forms of one declaration, however it is spaced.
        {"const char *name = 0", nullptr, 1, "name", "const char* name=0", "const char* name", "const char* $"},
        {"  const   char*name=0 ;; ", nullptr, 1, "name", "const char* name=0", "const char* name", "const char* $"},
        {"const char* name=0", nullptr, 1, "name", "const char* name=0", "const char* name", "const char* $"},
        // Arrays: the bound stays with the name.
        {"int a[10]", nullptr, 1, "a", "int a[10]", "int a[10]", "int $[10]"},
        {"char sz[2][3] = {0}", nullptr, 1, "sz", "char sz[2][3]={0}", "char sz[2][3]", "char $[2][3]"},
        // The marker names the parameter and is not written.
        {"int $count", nullptr, 1, "count", "int count", "int count", "int $"},
        {"unsigned long $n = 7", nullptr, 1, "n", "unsigned long n=7", "unsigned long n", "unsigned long $"},
        // References.
        {"const String & s", nullptr, 1, "s", "const String& s", "const String& s", "const String& $"},
        {"T&& value", nullptr, 1, "value", "T&& value", "T&& value", "T&& $"},
        // Function pointers: the pointer is the name, found or given; the
        // names of its parameters are none.
        {"void (*handler)(int code, char* text)", nullptr, 1, "handler", "void (* handler)(int code, char* text)",
            "void (* handler)(int code, char* text)", "void (* $)(int code, char* text)"},
        {"void (*handler)(int, char*)", "handler", 1, "handler", "void (* handler)(int, char*)",
            "void (* handler)(int, char*)", "void (* $)(int, char*)"},
        {"int (*pfn)(void) = nullptr", "pfn", 1, "pfn", "int (* pfn)(void)=nullptr", "int (* pfn)(void)",
            "int (* $)(void)"},
        // Templates with commas: every comma gets one blank after it.
        {"std::map<int,long> m", nullptr, 1, "m", "std:: map<int, long> m", "std:: map<int, long> m",
            "std:: map<int, long> $"},
        {"TPair< A , B > p = TPair<A, B>()", nullptr, 1, "p", "TPair<A, B> p=TPair<A, B>()", "TPair<A, B> p",
            "TPair<A, B> $"},
        // The default begins at the '=' outside template arguments.
        {"std::enable_if_t<(N >= 2), int> x = 0", nullptr, 1, "x", "std:: enable_if_t<(N>=2), int> x=0",
            "std:: enable_if_t<(N>=2), int> x", "std:: enable_if_t<(N>=2), int> $"},
        {"std::function<void(int a)> f = nullptr", nullptr, 1, "f", "std:: function<void (int a)> f=nullptr",
            "std:: function<void (int a)> f", "std:: function<void (int a)> $"},
        // Without a name the type form ends with the marker.
        {"int", "x", 1, "x", "int", "int", "int $"},
        {"", nullptr, 1, "", "", "", "$"},
        // A bare marker stays, an empty default leaves nothing after '='.
        {"int $", nullptr, 1, "", "int $", "int $", "int $"},
        {"int x =", nullptr, 1, "x", "int x=", "int x", "int $"},
        // A default that runs to the end keeps its inner blanks.
        {"int n = a + b", nullptr, 1, "n", "int n=a + b", "int n", "int $"},
        // Comments: kept in the declaration and definition, left out of the
        // type and of the search for the name; an '=' inside a comment is no
        // default.
        {"int x /* count */", nullptr, 1, "x", "int x/* count*/", "int x/* count*/", "int $"},
        {"int x /* = 5 */", nullptr, 1, "x", "int x/* =5 */", "int x/* =5 */", "int $"},
        {"_Ptr p, /* is_array = */ false_type", "p", 1, "p", "_Ptr p, /* is_array=*/ false_type",
            "_Ptr p, /* is_array=*/ false_type", "_Ptr $, false_type"},
        // Numbers keep their suffixes together.
        {"char buf[0x10]", nullptr, 1, "buf", "char buf[0x10]", "char buf[0x10]", "char $[0x10]"},
        {"std::bitset<8u> bits", nullptr, 1, "bits", "std:: bitset<8u> bits", "std:: bitset<8u> bits",
            "std:: bitset<8u> $"},
        // Two declarations in one text are refused; the forms come from what
        // was read before the ';'.
        {"int x; int y", nullptr, 0, "y", "int x", "int x", "int x $"},
        {"int x = 1; int y", "x", 0, "x", "int x=1", "int x", "int $"},
    };
    for (const FormCase& c : cases) {
        SCOPED_TRACE(c.text);
        TParmDecl parm;
        EXPECT_EQ(c.result, parm.Parse(c.text, c.name));
        EXPECT_STREQ(c.parsedName, parm.GetName());
        EXPECT_STREQ(c.decl, parm.GetDecl());
        EXPECT_STREQ(c.defn, parm.GetDefn());
        EXPECT_STREQ(c.type, parm.GetType());
    }
}

// The declaration form reads back with the same name and forms, also where
// a plain spelling would not: a marked name before an attribute, two
// markers, tokens that would run together or open or close a comment,
// blanks between trailing ';'.
TEST(TParmDecl, TheDeclarationFormReadsBackTheSame)
{
    struct Case {
        const char* text;
        const char* name;
        const char* decl;
        const char* type;
    };
    const Case cases[] = {
        {"int $x __attribute__((unused))", "x", "int $x __attribute__((unused))", "int $ __attribute__((unused))"},
        {"int $a $b", "a", "int $a $b", "int $ $"},
        {"int r 1", "r", "int r 1", "int $ 1"},
        {"int a / *b", "b", "int a/ * b", "int a/ * $"},
        {"int x /* a * / b */", "x", "int x/* a* / b*/", "int $"},
        {"int x /* / */", "x", "int x/* / */", "int $"},
        {"int x = 0 ; ;", "x", "int x=0", "int $"},
        {"int $count", "count", "int count", "int $"},
        // A quote keeps the blank it had after a number or word, and stays
        // joined where it was joined (the prefix of a wide literal).
        {"Tag<1 'c'> v", "v", "Tag<1 ' c'> v", "Tag<1 ' c'> $"},
        {"Tag<L 'c'> v", "v", "Tag<L ' c'> v", "Tag<L ' c'> $"},
        {"Tag<L'c'> v", "v", "Tag<L' c'> v", "Tag<L' c'> $"},
        {"Tag<'\\' '\\' '> v", "v", "Tag<'\\' '\\' '> v", "Tag<'\\' '\\' '> $"},
        // An '=' that stood apart after '<' is no "<=".
        {"Tag< = 1> v", "v", "Tag< =1> v", "Tag< =1> $"},
        // Two ':' that stood apart are no "::", which would make the
        // parameter list a declarator and "c" the name.
        {"T x(a\v:\t:b*c)", "x", "T x(a: : b* c)", "T $(a: : b* c)"},
        {"T x(a::b*c)", "c", "T x (a:: b* c)", "T x (a:: b* $)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TParmDecl parm;
        ASSERT_EQ(1, parm.Parse(c.text, nullptr));
        EXPECT_STREQ(c.name, parm.GetName());
        EXPECT_STREQ(c.decl, parm.GetDecl());
        EXPECT_STREQ(c.type, parm.GetType());
        TParmDecl again;
        ASSERT_EQ(1, again.Parse(parm.GetDecl(), nullptr));
        EXPECT_STREQ(parm.GetName(), again.GetName());
        EXPECT_STREQ(parm.GetDecl(), again.GetDecl());
        EXPECT_STREQ(parm.GetDefn(), again.GetDefn());
        EXPECT_STREQ(parm.GetType(), again.GetType());
    }
}

TEST(TParmDecl, TokenTypesOfADefault)
{
    TParmDecl parm("const char *name = 0");
    const TParmDecl::TOKEN_TYPE expected[] = {TParmDecl::TOKEN_IDENT, TParmDecl::TOKEN_IDENT, TParmDecl::TOKEN_CHAR,
        TParmDecl::TOKEN_NAME, TParmDecl::TOKEN_EQUALS, TParmDecl::TOKEN_VALUE, TParmDecl::TOKEN_END};
    ASSERT_EQ(7, parm.GetTokenCount());
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(expected[i], parm.GetTokenAt(i).type) << i;
    EXPECT_EQ('*', parm.GetTokenAt(2).start);
    EXPECT_EQ(19, parm.GetTokenAt(5).start);
    EXPECT_EQ(1, parm.GetTokenAt(5).length);
}

TEST(TParmDecl, TokenTableLimit)
{
    // 200 single characters stop at 128 tokens, the end never reached.
    TParmDecl many;
    EXPECT_EQ(0, many.Parse(std::string(200, '*').c_str(), "x"));
    EXPECT_EQ(TParmDecl::MaxTokens, many.GetTokenCount());
    EXPECT_STREQ(std::string(128, '*').c_str(), many.GetDecl());

    // 127 tokens and the end fit exactly.
    TParmDecl exact;
    EXPECT_EQ(1, exact.Parse((std::string(126, '*') + "x").c_str(), "x"));
    EXPECT_EQ(128, exact.GetTokenCount());
    TParmDecl again;
    EXPECT_EQ(1, again.Parse(exact.GetType(), nullptr));

    // Without the name among them the type form would need a 129th token for
    // its marker: the text is too long.
    TParmDecl nameless;
    EXPECT_EQ(0, nameless.Parse(std::string(127, '*').c_str(), "x"));
    TParmDecl shorter;
    ASSERT_EQ(1, shorter.Parse(std::string(126, '*').c_str(), "x"));
    TParmDecl type;
    EXPECT_EQ(1, type.Parse(shorter.GetType(), nullptr));
    EXPECT_STREQ(shorter.GetType(), type.GetType());

    // An '=' with room for one more token records only itself.
    TParmDecl equals;
    EXPECT_EQ(0, equals.Parse((std::string(127, '*') + "= 5").c_str(), "x"));
    EXPECT_EQ(128, equals.GetTokenCount());
    EXPECT_EQ(TParmDecl::TOKEN_EQUALS, equals.GetTokenAt(127).type);
}

TEST(TParmDecl, CopyCompareAndReset)
{
    TParmDecl a("int b");
    TParmDecl b("int a");
    TParmDecl copy(a);
    EXPECT_TRUE(copy == a);
    EXPECT_STREQ("int $", copy.GetType());
    EXPECT_TRUE(b < a);
    EXPECT_FALSE(a < b);
    b = a;
    EXPECT_STREQ("int b", b.GetDecl());
    EXPECT_EQ(a.GetTokenCount(), b.GetTokenCount());
    // A form asked for before an assignment is not kept from the old text.
    TParmDecl c("long q");
    EXPECT_STREQ("long q", c.GetDecl());
    c = a;
    EXPECT_STREQ("int b", c.GetDecl());
    c.Reset();
    EXPECT_STREQ("", c.GetInput());
    EXPECT_STREQ("", c.GetDecl());
    EXPECT_EQ(0, c.GetTokenCount());
}

// ------------------------------------------ every parameter of a real library

// Drops line comments and preprocessor lines (with their continuations);
// block comments stay, since parameters carry them.
std::string StripLinesAndDirectives(const std::string& text)
{
    std::string out;
    std::istringstream in(text);
    std::string line;
    bool continued = false;
    while (std::getline(in, line)) {
        const size_t first = line.find_first_not_of(" \t");
        const bool directive = continued || (first != std::string::npos && line[first] == '#');
        continued = directive && !line.empty() && line.back() == '\\';
        if (directive)
            continue;
        const size_t slashes = line.find("//");
        if (slashes != std::string::npos)
            line.erase(slashes);
        out += line;
        out += '\n';
    }
    return out;
}

bool IsIdent(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// The parameters of every "name(...)" whose closing parenthesis is followed
// by ';', '{', ':' or a qualifier: the parameter texts between top-level
// commas (commas inside <>, () and {} belong to the parameter).
void CollectParameters(const std::string& text, std::vector<std::string>& parms)
{
    for (size_t i = 1; i < text.size(); ++i) {
        if (text[i] != '(' || !IsIdent(text[i - 1]))
            continue;
        int depth = 0;
        size_t end = i;
        for (; end < text.size(); ++end) {
            if (text[end] == '(')
                ++depth;
            else if (text[end] == ')' && --depth == 0)
                break;
        }
        if (end >= text.size())
            return;
        const size_t after = text.find_first_not_of(" \t\n", end + 1);
        if (after == std::string::npos)
            return;
        const char next = text[after];
        const bool function = next == ';' || next == '{' || next == ':' || text.compare(after, 5, "const") == 0 ||
                              text.compare(after, 8, "noexcept") == 0 || text.compare(after, 8, "override") == 0;
        if (!function)
            continue;
        std::string current;
        int nest = 0;
        for (size_t k = i + 1; k < end; ++k) {
            const char c = text[k];
            if (c == '(' || c == '<' || c == '{' || c == '[')
                ++nest;
            else if ((c == ')' || c == '>' || c == '}' || c == ']') && nest > 0)
                --nest;
            if (c == ',' && nest == 0) {
                parms.push_back(current);
                current.clear();
            } else {
                current += c == '\n' ? ' ' : c;
            }
        }
        if (current.find_first_not_of(" \t") != std::string::npos)
            parms.push_back(current);
    }
}

// Whether the parentheses, brackets, braces and template arguments of a
// form close: a default cut at an '=' inside them leaves them open.
bool Balanced(const std::string& form)
{
    std::string open;
    for (size_t i = 0; i < form.size(); ++i) {
        const char c = form[i];
        if (form.compare(i, 2, "/*") == 0) {
            const size_t close = form.find("*/", i + 2);
            if (close == std::string::npos)
                return false;
            i = close + 1;
        } else if (c == '(' || c == '[' || c == '{') {
            open += c;
        } else if (c == '<' && (open.empty() || open.back() == '<') && form.compare(i, 2, "<=") != 0) {
            open += c;
        } else if (c == ')' || c == ']' || c == '}') {
            while (!open.empty() && open.back() == '<')
                open.pop_back();
            if (open.empty() || open.back() != (c == ')' ? '(' : c == ']' ? '[' : '{'))
                return false;
            open.pop_back();
        } else if (c == '>' && !open.empty() && open.back() == '<' && form.compare(i, 2, ">=") != 0) {
            open.pop_back();
        }
    }
    return open.empty();
}

// The headers of libstdc++ and of wxWidgets 3.2 (the set-up script installs
// both).
TEST(TParmDecl, EveryParameterOfTheStandardLibraryAndWxHeaders)
{
    namespace fs = std::filesystem;
    const fs::path root = fs::path("/usr/include/c++") / std::to_string(__GNUC__);
    const fs::path wx = "/usr/include/wx-3.2/wx";
    ASSERT_TRUE(fs::is_directory(root / "bits")) << "no libstdc++ headers at " << root;
    ASSERT_TRUE(fs::is_directory(wx)) << "no wxWidgets headers at " << wx;

    std::vector<std::string> parms;
    for (const fs::path& folder : {root, root / "bits", wx}) {
        for (const auto& entry : fs::directory_iterator(folder)) {
            if (!entry.is_regular_file())
                continue;
            std::ifstream in(entry.path());
            std::stringstream text;
            text << in.rdbuf();
            CollectParameters(StripLinesAndDirectives(text.str()), parms);
        }
    }
    ASSERT_GT(parms.size(), 20000u);

    size_t read = 0;
    for (const std::string& text : parms) {
        SCOPED_TRACE(text);
        TParmDecl parm;
        const int result = parm.Parse(text.c_str(), nullptr);
        ASSERT_TRUE(result == 0 || result == 1);
        if (result == 0)
            continue;
        ++read;
        const std::string decl = parm.GetDecl();
        const std::string defn = parm.GetDefn();
        // The definition is the declaration without its default, and the
        // default's cut leaves no bracket open.
        ASSERT_EQ(decl.compare(0, defn.size(), defn), 0) << defn;
        const size_t rest = decl.find_first_not_of(' ', defn.size());
        ASSERT_TRUE(rest == std::string::npos || decl[rest] == '=') << defn;
        ASSERT_TRUE(!Balanced(decl) || Balanced(defn)) << defn;

        TParmDecl again;
        ASSERT_EQ(1, again.Parse(decl.c_str(), nullptr));
        ASSERT_STREQ(parm.GetName(), again.GetName());
        ASSERT_EQ(decl, again.GetDecl());
        ASSERT_STREQ(parm.GetDefn(), again.GetDefn());
        ASSERT_STREQ(parm.GetType(), again.GetType());
    }
    // Refusals are the exception: a ';' or more than 128 tokens.
    EXPECT_GT(read * 100, parms.size() * 99) << read << " of " << parms.size();
}

}  // namespace
