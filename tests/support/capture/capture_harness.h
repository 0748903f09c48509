// A capture symbol table with its parser, options and log, driven through
// the operations as the grammar's actions call them.
//
// The harness holds a system fixture (for the profiles and the include
// symbols), fleet intake options with their defaults, a capture log in the
// scratch folder and a symbol table whose parser is set. Source files are
// written to the scratch folder and opened with `Open`; `Finish` ends a file
// as the parser and the capture tool do (the last chance for static globals,
// then the close). The grammar's attribute objects are made with `Record`,
// `Parms` and `Spec` and kept until the harness goes; `Find` gives a range of
// the open file's text, as extracted tokens are.
//
// Log lines come back from `Log` with the location and the diagnostic text
// only (the harness prints statuses that way while it lives):
//
//     Warning 3041: x.cpp: X::f(long)
//      detail line
//
//     TCaptureHarness h;
//     ASSERT_TRUE(h.Ready()) << h.Why();
//     h.Open("a.h", "class X { };\n");
//     h.Table().BeginClassDecl(h.Spec(CLASSTYPE_CLASS, "X"));
#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "capture/capturedict.h"
#include "capture/captureparser.h"
#include "capture/ficaptureoptions.h"
#include "capture/symboltable.h"
#include "kernel/capturelog.h"
#include "support/kernel/system_fixture.h"

class TCaptureHarness {
public:
    TCaptureHarness();
    ~TCaptureHarness();
    TCaptureHarness(const TCaptureHarness&) = delete;
    TCaptureHarness& operator=(const TCaptureHarness&) = delete;

    bool Ready() const { return sys.Ready(); }
    std::string Why() const { return sys.Why(); }

    TCaptureSymbolTable& Table() { return table; }
    TCaptureParser& Parser() { return parser; }
    // The parser's dictionary, empty at first.
    TCaptureDictTable& Dictionary() { return dictionary; }
    TFICaptureOptions& Options() { return options; }
    TSystemFixture& Sys() { return sys; }

    // Writes `text` as the scratch file `name` (folders allowed) and returns
    // its path.
    std::string Write(const std::string& name, const std::string& text);
    // Writes and opens the file: a header when its name ends in ".h".
    bool Open(const std::string& name, const std::string& text);
    // Ends the open file: the last chance for static globals, then the close.
    void Finish();
    // Writes and opens the file, parses it and closes it: what `Parse`
    // answered (-1 when the file would not open).
    int Parse(const std::string& name, const std::string& text);

    // The first range of the open file's text equal to `text` (after the
    // `skip`th earlier one); a null range when there is none.
    TTextRange Find(const std::string& text, int skip = 0);

    // Attribute objects, owned by the harness.
    TGA_DataRecord* Record(const std::string& text, const char* lineComment = nullptr, const char* tag = nullptr);
    // A list of records.
    TGA_DataRecord* List(std::initializer_list<const char*> texts);
    TGA_FnParmList* Parms(std::initializer_list<const char*> texts);
    TGA_ClassSpecifier* Spec(CLASSTYPE type, const std::string& name);
    // A base-class record.
    TGA_DataRecord* Base(const std::string& name, ACCESS access, int isVirtual = 0);

    // Shorthands of the grammar's calls: a function declarator without pure
    // specifier, initializers or exceptions; `body` is found in the open
    // file (empty: none).
    void Function(const char* name, TGA_FnParmList* parms, const char* returnType, const std::string& body = "",
        const char* qualifier = "");
    void Data(const char* name, const char* type, const char* suffix = "", const std::string& initializer = "");
    // `class Name {` and `};` around what `members` enters.
    template <class Members> void ClassBody(CLASSTYPE type, const std::string& name, Members members)
    {
        TGA_ClassSpecifier* spec = Spec(type, name);
        parser.SetClassSpecifier(spec);
        table.BeginClassDecl(spec);
        members();
        table.EndClassDecl();
        parser.FinishModuleElement();
    }

    // After a declarator: the member state is reset inside a class body,
    // outside one the module element ends.
    void EndDeclaration();

    // The log's lines so far.
    std::vector<std::string> Log();
    // Only the entry lines (no details).
    std::vector<std::string> Entries();
    std::string Text();

private:
    template <class T> T* Keep(T* object)
    {
        owned.emplace_back(object);
        return object;
    }

    TSystemFixture sys;
    TCaptureLogfile::StatusPrinter previousPrinter;
    TFICaptureOptions options;
    TCaptureLogfile logfile;
    TCaptureDictTable dictionary;
    TCaptureSymbolTable table;
    TCaptureParser parser;
    std::vector<std::unique_ptr<TGA_Object>> owned;
};
