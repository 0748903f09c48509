// A wizard's host for tests: the add-in context (kernel/addin_iface.h) over a
// template generator of its own and that generator's dictionary, with the
// build-tag expressions evaluated over the same dictionary. It stands in for
// the class composer, which merges the generated DX into its open class: here
// `RunGenerator` writes the expansion to the output file (a temporary file
// when none is named) and keeps its text, and a test may make it fail.
//
// It counts the dictionary writes (`AddValue`, `AddLiteral`), so that a test
// sees that an unchanged value was not written again.
#pragma once

#include <string>
#include <vector>

#include "codegen/newengine.h"
#include "kernel/addin_iface.h"
#include "kernel/esp.h"

class TSystem;

class TTestAddInHost : public CZrvnAddInContext {
public:
    // A generator over `system` with its default options.
    explicit TTestAddInHost(TSystem* system);
    TTestAddInHost(const TTestAddInHost&) = delete;
    TTestAddInHost& operator=(const TTestAddInHost&) = delete;
    virtual ~TTestAddInHost() = default;

    void AddLiteral(const char* name, const char* value) override;
    void AddValue(const char* name, const char* value) override;
    int CanUpdateClass() override { return canUpdateClass; }
    int EvaluateExpression(const char* expression) override;
    int ExpandText(const char* text, std::string& result) override;
    int ExpandTextInPlace(std::string& text) override;
    int Generate(const char* dxTemplate, std::ostream& out) override;
    CWnd* GetFrame() override { return frame; }
    ESP* GetStatusObject() override { return &status; }
    int LookupValue(const char* name, std::string& value) override;
    int ResetGenerator() override;
    int RunGenerator(const char* dxTemplate, const char* outputFile) override;

    TGenDictionary& Dictionary() { return *engine.GetGenDictionary(); }
    ESP& Status() { return status; }

    // What the host answers and does.
    int canUpdateClass = 1;
    CWnd* frame = nullptr;
    int failGenerator = 0;  // RunGenerator fails with a recorded status

    // What the wizard did to the host.
    int addValueCount = 0;
    int addLiteralCount = 0;
    std::vector<std::string> lookups;        // the names LookupValue was asked for
    std::vector<std::string> generatorRuns;  // the templates RunGenerator was given
    std::string lastGenerated;               // the text of the last run

private:
    TNewEngine engine;
    ESP status;
};
