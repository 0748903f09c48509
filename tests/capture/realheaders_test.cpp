// Real hand-written headers read whole: FLTK's widget headers and
// wxWidgets' geometry header, with their export words in a project
// dictionary. The classes, and per class the member function and data
// member names, are compared with what Universal Ctags lists for the same
// file; what ctags lists at file scope is compared with what the capture
// flags global. Nested classes are kept as custom code, so theirs are left
// out on both sides; every other difference is named with its reason.
#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "capture/tokens.h"
#include "support/capture/capture_cases.h"
#include "support/capture/capture_harness.h"
#include "support/platform/file_text.h"
#include "support/platform/program_run.h"

namespace {

const char* const kCtags = "/usr/bin/ctags";

std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t at = text.find(separator); at != std::string::npos; at = text.find(separator, start)) {
        parts.push_back(text.substr(start, at - start));
        start = at + 1;
    }
    parts.push_back(text.substr(start));
    return parts;
}

// "class X", "X function f", "X data m", "global function g" and "global
// data v" lines of what ctags lists (tags of nested classes left out).
std::set<std::string> CtagsNames(const std::string& path, std::string& failure)
{
    const TProgramResult r = RunProgram(kCtags,
        {"--language-force=C++", "--kinds-C++=+p", "--fields=+Ks", "--extras=-q", "--excmd=number", "-f", "-", path});
    if (r.exitCode != 0) {
        failure = r.errors;
        return {};
    }
    std::set<std::string> names;
    for (const std::string& line : Split(r.output, '\n')) {
        const std::vector<std::string> fields = Split(line, '\t');
        if (fields.size() < 4)
            continue;
        std::string name = fields[0];
        std::string kind;
        std::string scope;
        int nested = 0;
        for (size_t i = 3; i < fields.size(); ++i) {
            const std::string& field = fields[i];
            if (field.find(':') == std::string::npos)
                kind = field;
            else if (field.compare(0, 6, "class:") == 0 || field.compare(0, 7, "struct:") == 0 ||
                     field.compare(0, 6, "union:") == 0) {
                scope = field.substr(field.find(':') + 1);
                nested = scope.find("::") != std::string::npos;
            }
        }
        if (nested)
            continue;
        const int isClass = kind == "class" || kind == "struct" || kind == "union";
        if (isClass) {
            if (scope.empty())
                names.insert("class " + name);
            continue;
        }
        const int isFunction = kind == "function" || kind == "prototype";
        const int isData = kind == "member" || (kind == "variable" && scope.empty());
        if (!isFunction && !isData)
            continue;
        if (!scope.empty()) {
            if (name == scope)
                name = "*";
            else if (name == "~" + scope)
                name = "~";
        }
        names.insert((scope.empty() ? std::string("global") : scope) + (isFunction ? " function " : " data ") + name);
    }
    return names;
}

// Where the declarator's name ends: the first of `stops`, where a ':' counts
// only alone (a bit-field's width), never as half of a scope "::".
size_t DeclaratorEnd(const std::string& text, const char* stops)
{
    for (size_t p = text.find_first_of(stops); p != std::string::npos; p = text.find_first_of(stops, p + 1)) {
        if (text[p] != ':')
            return p;
        if (p + 1 < text.size() && text[p + 1] == ':')
            ++p;
        else if (p == 0 || text[p - 1] != ':')
            return p;
    }
    return text.size();
}

// The declared name of a data item's declaration: the name after "(*" of a
// pointer to a function, else the last identifier before any array bounds,
// bit-field width or initializer.
std::string DataName(const char* declaration)
{
    std::string text = declaration != nullptr ? declaration : "";
    const size_t pointer = text.find("(*");
    if (pointer != std::string::npos)
        text = text.substr(pointer + 2);
    text = text.substr(0, DeclaratorEnd(text, pointer != std::string::npos ? ")[" : "[:="));
    size_t end = text.size();
    while (end > 0 && !(std::isalnum(static_cast<unsigned char>(text[end - 1])) || text[end - 1] == '_'))
        --end;
    size_t begin = end;
    while (begin > 0 && (std::isalnum(static_cast<unsigned char>(text[begin - 1])) || text[begin - 1] == '_'))
        --begin;
    return text.substr(begin, end - begin);
}

// The same lines of what the capture made of the file.
std::set<std::string> CaptureNames(TCaptureSymbolTable& table)
{
    std::set<std::string> names;
    for (const CsrClass* cls = table.GetClassList().first; cls != nullptr; cls = cls->next) {
        const std::string className = cls->name != nullptr ? static_cast<const char*>(cls->name) : "";
        const int group = cls->classType == CLASSTYPE_FNGROUP;
        if (!group)
            names.insert("class " + className);
        for (const CsrFunction* fn = cls->functions.first; fn != nullptr; fn = fn->next)
            names.insert(
                (fn->global ? std::string("global") : className) + " function " + static_cast<const char*>(fn->name));
        for (const CsrData* item = cls->dataItems.first; item != nullptr; item = item->next)
            names.insert((item->global ? std::string("global") : className) + " data " + DataName(item->declaration));
    }
    return names;
}

struct Difference {
    const char* line;  // "ctags: ..." or "capture: ..."
    const char* reason;
};

struct RealHeader {
    const char* path;
    std::vector<const char*> modifiers;
    std::vector<Difference> differences;
};

std::vector<RealHeader> Headers()
{
    return {
        {"/usr/include/FL/Fl_Widget.H", {"FL_EXPORT"}, {}},
        {"/usr/include/FL/Fl_Group.H", {"FL_EXPORT"}, {}},
        {"/usr/include/FL/Fl_Valuator.H", {"FL_EXPORT"}, {}},
        {"/usr/include/wx-3.2/wx/geometry.h", {"WXDLLIMPEXP_CORE", "WXDLLIMPEXP_FWD_BASE", "WXDLLIMPEXP_BASE"},
            // ctags does not know the export word, so it reads the forward
            // declaration "class WXDLLIMPEXP_FWD_BASE wxDataInputStream;" as a
            // variable of type WXDLLIMPEXP_FWD_BASE; the capture reads it as
            // the forward declaration it is (kept as custom code).
            {{"ctags: global data wxDataInputStream", "a forward declaration with an export word"},
                {"ctags: global data wxDataOutputStream", "a forward declaration with an export word"}}},
    };
}

// The helper above names what the comparison compares: a type with a scope
// must not read as the scope's name.
TEST(RealHeaderDataName, IsTheDeclaredNameOfEveryKindOfDeclaration)
{
    const std::pair<const char*, const char*> rows[] = {{"int count", "count"}, {"std::string name_", "name_"},
        {"::std::map<int, int> table", "table"}, {"unsigned flags : 3", "flags"}, {"char buffer[16]", "buffer"},
        {"int (*handler)(int)", "handler"}, {"static const Fl::Color base = 7", "base"}, {"int a:2", "a"}};
    for (const auto& [declaration, name] : rows)
        EXPECT_EQ(DataName(declaration), name) << declaration;
}

class RealHeaderTest : public ::testing::TestWithParam<RealHeader> {};

TEST_P(RealHeaderTest, ParsesWholeAndListsWhatCtagsLists)
{
    const RealHeader& header = GetParam();
    const std::string text = ReadText(header.path);
    ASSERT_FALSE(text.empty()) << header.path << " is missing: scripts/setup.sh installs it";
    std::string failure;
    const std::set<std::string> expected = CtagsNames(header.path, failure);
    ASSERT_TRUE(failure.empty()) << failure;
    ASSERT_FALSE(expected.empty());

    TCaptureHarness h;
    ASSERT_TRUE(h.Ready()) << h.Why();
    for (const char* word : header.modifiers)
        h.Dictionary().Add(word, TK_MODIFIER);
    const std::string name = std::string(header.path).substr(std::string(header.path).rfind('/') + 1);
    ASSERT_EQ(h.Parse(name, text), 1) << JoinedLines(h.Log());
    const std::set<std::string> captured = CaptureNames(h.Table());

    std::set<std::string> differences;
    for (const std::string& line : expected)
        if (captured.count(line) == 0)
            differences.insert("ctags: " + line);
    for (const std::string& line : captured)
        if (expected.count(line) == 0)
            differences.insert("capture: " + line);
    std::set<std::string> named;
    for (const Difference& d : header.differences)
        named.insert(d.line);
    EXPECT_EQ(differences, named) << JoinedLines(h.Log());
}

INSTANTIATE_TEST_SUITE_P(
    Headers, RealHeaderTest, ::testing::ValuesIn(Headers()), [](const ::testing::TestParamInfo<RealHeader>& info) {
        std::string name = std::string(info.param.path).substr(std::string(info.param.path).rfind('/') + 1);
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return name;
    });

}  // namespace
