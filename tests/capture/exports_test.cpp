// The exports of the capture library: its interface and nothing else.
//
// `nm -D --defined-only -C` lists what libZrvnPars.so exports. Every free
// function of the global namespace that its code defines (nm's type T) must
// be declared by a header of src/capture; the scanner's text helpers, which
// a header declares hidden, and the generated parser must not be exported at
// all: under their generic names another library's or the program's
// functions could take their calls. Operators are left out (a call finds
// them by their operands' types, not by a generic name), and so are inline
// functions and template instances (weak symbols), which the headers of the
// layers below define as well.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "support/platform/file_text.h"
#include "support/platform/program_run.h"

namespace {

const std::string kLibrary = ZRVN_SYSTEM_DIR "/libZrvnPars.so";

// The name of the free function of the global namespace that a demangled
// symbol ("FindText(char const*, ...)", "Name[abi:cxx11](int)", "void
// Insert<T>(...)") is; empty for a member, a namespaced function or data.
std::string FreeFunctionName(const std::string& symbol)
{
    static const std::regex anOperator("(^|[ :])operator($|[^A-Za-z0-9_])");
    const size_t open = symbol.find('(');
    if (open == std::string::npos)
        return "";
    std::string head = symbol.substr(0, open);
    if (std::regex_search(head, anOperator))
        return "";
    if (const size_t abi = head.find("[abi:"); abi != std::string::npos)
        head.erase(abi);
    if (const size_t args = head.find('<'); args != std::string::npos)
        head.erase(args);
    if (const size_t blank = head.rfind(' '); blank != std::string::npos)
        head.erase(0, blank + 1);  // a template instance's return type
    if (head.empty() || head.find("::") != std::string::npos)
        return "";
    return head;
}

// The free functions that the library's code defines and exports (nm's
// type T), by name.
std::set<std::string> ExportedFreeFunctions(std::string& failure)
{
    const TProgramResult nm = RunProgram(ZRVN_NM_PROGRAM, {"-D", "--defined-only", "-C", kLibrary});
    std::set<std::string> names;
    if (nm.exitCode != 0) {
        failure = "nm failed: " + nm.errors;
        return names;
    }
    // "<address> T <symbol>"
    const std::regex line("^[0-9a-fA-F]+ T (.+)$");
    for (const std::string& text : TextLines(nm.output)) {
        std::smatch m;
        if (std::regex_match(text, m, line))
            if (const std::string name = FreeFunctionName(m[1]); !name.empty())
                names.insert(name);
    }
    return names;
}

// The texts of the headers of src/capture.
std::vector<std::string> CaptureHeaders()
{
    std::vector<std::string> texts;
    for (const auto& entry : std::filesystem::directory_iterator(ZRVN_CAPTURE_SOURCE_DIR))
        if (entry.path().extension() == ".h")
            texts.push_back(ReadText(entry.path().string()));
    return texts;
}

bool IsNameChar(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// Whether `text` names the function `name` as a declaration does: the whole
// name, not after a qualifier, followed by its parameter list.
bool DeclaresFunction(const std::string& text, const std::string& name)
{
    for (size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + 1)) {
        const char before = at > 0 ? text[at - 1] : ' ';
        if (IsNameChar(before) || before == ':' || before == '.' || before == '>')
            continue;
        size_t after = at + name.size();
        while (after < text.size() && text[after] == ' ')
            ++after;
        if (after < text.size() && text[after] == '(')
            return true;
    }
    return false;
}

TEST(CaptureExports, FreeFunctionsAreTheHeadersOwn)
{
    std::string failure;
    const std::set<std::string> exported = ExportedFreeFunctions(failure);
    ASSERT_TRUE(failure.empty()) << failure;
    // The list is read: the interface's own functions are in it.
    ASSERT_TRUE(exported.count("CaptureTokenName")) << ::testing::PrintToString(exported);
    ASSERT_TRUE(exported.count("CaptureStartConditionName")) << ::testing::PrintToString(exported);

    const std::vector<std::string> headers = CaptureHeaders();
    ASSERT_FALSE(headers.empty()) << ZRVN_CAPTURE_SOURCE_DIR;
    for (const std::string& name : exported) {
        bool declared = false;
        for (const std::string& text : headers)
            declared = declared || DeclaresFunction(text, name);
        EXPECT_TRUE(declared) << name << " is exported, but no header of src/capture declares it";
    }
}

TEST(CaptureExports, TheScannerHelpersAndTheGeneratedParserAreHidden)
{
    std::string failure;
    const std::set<std::string> exported = ExportedFreeFunctions(failure);
    ASSERT_TRUE(failure.empty()) << failure;
    for (const char* name :
        {"FindText", "LineEnd", "Trim", "IsBlankText", "CompressWhiteSpace", "OperatorNameLength", "zcgparse"})
        EXPECT_FALSE(exported.count(name)) << name << " is exported";
}

TEST(CaptureExports, DemangledSymbolsGiveTheirFreeFunction)
{
    const struct {
        const char* symbol;
        const char* name;
    } cases[] = {
        {"FindText(char const*, char const*, char const*)", "FindText"},
        {"SceFormatHex8[abi:cxx11](unsigned int)", "SceFormatHex8"},
        {"void InsertByName<TData>(std::vector<TData>&, TData)", "InsertByName"},
        {"TCaptureScanner::NextToken()", ""},
        {"int TOptionItem::GetAs<int>(void const*)", ""},
        {"virtual thunk to TCaptureEngine::~TCaptureEngine()", ""},
        {"capture::Helper(int)", ""},
        {"operator==(String const&, String const&)", ""},
        {"operator()(int)", ""},
        {"bool operator< <TName>(TName const&, TName const&)", ""},
        {"ListOperatorNames(char const*)", "ListOperatorNames"},
        {"vtable for TCaptureEngine", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FreeFunctionName(c.symbol), c.name) << c.symbol;
}

}  // namespace
