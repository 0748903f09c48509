// The capture symbol table, driven as the grammar drives it.
//
// The input is a script and, at once, the file that the script's ranges
// point into: each line is one operation, its first character the operation
// and the rest fields separated by '|':
//
//     c<name>             class body opens (k: struct)   e  class body ends
//     f<name>|<parms,>|<return>|<qualifier>|<body>      a function
//     d<name>|<type>|<suffix>|<initializer>            a data item
//     r<strip><text>      the text registered as code
//     n<name> / x         namespace scope opens / a scope ends
//     t<parms,>           a template parameter list;  s / v / g  static,
//     i<file>             an include                  virtual, friend
//     a<access>           access;  h<tag> / j  a build-tag context opens / closes
//     l                   end of file (last chance, close, open again)
//
// Bodies and initializers are ranges of the loaded file. What must hold: no
// crash; code reads back with no empty first or last line and no "//## "
// line; the records stay linked (counts match a walk); Reset empties the
// table. Points the seeds reach: a function with a body of the file, a data
// item with an initializer of the file, code read back, a class whose lists
// are walked, a build-tag context, an end of file.
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "capture/captureparser.h"
#include "capture/ficaptureoptions.h"
#include "capture/symboltable.h"
#include "support/fuzzsupport.h"

namespace {

TFuzzPoint functionBody("a function with a body of the file is added");
TFuzzPoint dataInitializer("a data item with an initializer of the file is added");
TFuzzPoint codeReadBack("registered code reads back");
TFuzzPoint classWalked("a class's lists are walked");
TFuzzPoint buildTagContext("a build-tag context is opened for a declarator");
TFuzzPoint endOfFile("an end of file commits the waiting globals");

std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t at = text.find(separator, start);
        parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos)
            return parts;
        start = at + 1;
    }
}

class TDriver {
public:
    TDriver() : table(nullptr), parser(&options, &table, nullptr, nullptr) { table.SetCaptureParser(&parser); }
    ~TDriver()
    {
        parser.CloseCommentProxy();
        table.Reset();
        FUZZ_CHECK(table.GetClassList().Count() == 0, "Reset empties the class list");
    }

    void Run(const std::string& path, const std::string& script)
    {
        this->path = path;
        if (!table.OpenFile(path.c_str(), path.back() == 'h', 0))
            return;
        for (const std::string& line : Split(script, '\n'))
            if (!line.empty())
                Step(line[0], line.substr(1));
        table.LastChanceToCommitGlobals();
        parser.CloseCommentProxy();
        table.CloseFile();
        CheckLists();
    }

private:
    TTextRange Find(const std::string& text)
    {
        const TTextRange& input = table.GetInputTextRange();
        if (text.empty() || input.IsNull())
            return TTextRange();
        const std::string whole(input.begin(), input.end());
        const size_t at = whole.find(text);
        return at == std::string::npos ? TTextRange()
                                       : TTextRange(input.begin() + at, input.begin() + at + text.size());
    }

    TGA_DataRecord* List(const std::string& text)
    {
        if (text.empty())
            return nullptr;
        TGA_DataRecord* first = nullptr;
        for (const std::string& part : Split(text, ',')) {
            owned.emplace_back(new TGA_DataRecord(part.c_str(), &table));
            auto* record = static_cast<TGA_DataRecord*>(owned.back().get());
            if (first == nullptr)
                first = record;
            else
                first->Append(record);
        }
        return first;
    }

    void EndDeclaration()
    {
        if (parser.GetClassSpecifier() != nullptr)
            parser.ResetMemberStateVariables();
        else
            parser.FinishModuleElement();
    }

    void Function(const std::vector<std::string>& f)
    {
        auto field = [&f](size_t i) { return i < f.size() ? f[i] : std::string(); };
        owned.emplace_back(new TGA_FnParmList(List(field(1)), &table));
        auto* parms = static_cast<TGA_FnParmList*>(owned.back().get());
        table.AddFunction(field(0).c_str(), parms, "", field(2).c_str(), field(3).c_str(), "", Find(field(5)),
            Find(field(4)), List(field(6)), nullptr);
        functionBody.ReachIf(!Find(field(4)).IsNull());
        EndDeclaration();
    }

    void Data(const std::vector<std::string>& f)
    {
        auto field = [&f](size_t i) { return i < f.size() ? f[i] : std::string(); };
        table.AddDataItem(field(0).c_str(), field(1).c_str(), field(2).c_str(), Find(field(3)), List(field(4)));
        dataInitializer.ReachIf(!Find(field(3)).IsNull());
        EndDeclaration();
    }

    void Code(const std::string& text)
    {
        const int strip = text.empty() ? 0 : (text[0] & 3);
        const TRegisteredText code = table.RegisterCode(Find(text.substr(text.empty() ? 0 : 1)), strip);
        if (code.IsNull())
            return;
        TRegisteredTextTable* texts = table.GetRegisteredTextTable();
        FUZZ_CHECK(texts->TxtOpen(code), "a registered text opens");
        std::vector<std::string> lines;
        char line[16384];
        while (texts->TxtGetLine(line, sizeof line))
            lines.push_back(line);
        texts->ClearError();
        texts->TxtClose();
        FUZZ_CHECK(!lines.empty() && !lines.front().empty() && !lines.back().empty(), "no outer empty lines");
        for (const std::string& l : lines) {
            const size_t first = l.find_first_not_of(" \t");
            FUZZ_CHECK(first == std::string::npos || l.compare(first, 5, "//## ") != 0, "no private marker line");
        }
        codeReadBack.Reach();
    }

    void Step(char op, const std::string& rest)
    {
        switch (op) {
        case 'c':
        case 'k':
            if (parser.GetClassSpecifier() == nullptr) {
                owned.emplace_back(
                    new TGA_ClassSpecifier(op == 'c' ? CLASSTYPE_CLASS : CLASSTYPE_STRUCT, rest.c_str(), &table));
                parser.SetClassSpecifier(static_cast<TGA_ClassSpecifier*>(owned.back().get()));
                table.BeginClassDecl(parser.GetClassSpecifier());
            }
            break;
        case 'e':
            if (parser.GetClassSpecifier() != nullptr) {
                table.EndClassDecl();
                parser.FinishModuleElement();
            }
            break;
        case 'f':
            Function(Split(rest, '|'));
            break;
        case 'd':
            Data(Split(rest, '|'));
            break;
        case 'r':
            Code(rest);
            break;
        case 'n':
            parser.BeginNamespaceScope(rest.c_str(), 0);
            break;
        case 'x':
            parser.EndScope();
            break;
        case 'C':
            parser.BeginExternCScope(rest.empty() ? 0 : 1);
            break;
        case 't':
            parser.SetTemplateParmList(List(rest));
            break;
        case 's':
            parser.SetStatic(1);
            break;
        case 'v':
            parser.SetVirtual(1);
            break;
        case 'g':
            parser.SetFriend(1);
            break;
        case 'a':
            parser.SetAccess(static_cast<ACCESS>(rest.empty() ? 0 : (rest[0] % 3)));
            break;
        case 'h':
            parser.SetDeclaratorBuildTagContextID(parser.Contexts().Open(rest.c_str())->GetId());
            buildTagContext.Reach();
            break;
        case 'j':
            parser.Contexts().Close();
            break;
        case 'i':
            owned.emplace_back(new TGA_DataRecord(rest.c_str(), &table));
            table.AddIncludeFile(static_cast<TGA_DataRecord*>(owned.back().get()));
            break;
        case 'l':
            table.LastChanceToCommitGlobals();
            FUZZ_CHECK(table.IsGlobalWaitingRoomEmpty(), "the last chance empties the waiting room");
            endOfFile.Reach();
            parser.CloseCommentProxy();
            parser.SetClassSpecifier(nullptr);
            table.CloseFile();
            table.OpenFile(path.c_str(), 0, 0);
            break;
        default:
            break;
        }
    }

    void CheckLists()
    {
        for (const CsrClass* cls : table.GetClassList()) {
            int n = 0;
            for (const CsrFunction* fn = cls->functions.first; fn != nullptr; fn = fn->next)
                ++n;
            FUZZ_CHECK(n == cls->functions.Count(), "function list walk");
            FUZZ_CHECK(cls->functions.IsEmpty() == (cls->functions.last == nullptr), "function list tail");
            FUZZ_CHECK(cls->dataItems.IsEmpty() == (cls->dataItems.last == nullptr), "data list tail");
            classWalked.Reach();
        }
    }

    TFICaptureOptions options;
    TCaptureSymbolTable table;
    TCaptureParser parser;
    std::vector<std::unique_ptr<TGA_Object>> owned;
    std::string path;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TFuzzInput input(data, size);
    const bool header = input.Byte() & 1;
    const std::string script = input.Rest();
    const std::string path = TFuzzScratch::Write(header ? "fuzz.h" : "fuzz.cpp", script);
    TDriver driver;
    driver.Run(path, script);
    return 0;
}
