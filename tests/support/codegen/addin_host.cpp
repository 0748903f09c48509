/*
 * Routes the add-in calls to one engine and its dictionary, so a value added by one call is seen
 * by the next lookup, expression or template. A failed expression, expansion or generation is
 * recorded in the host's status, while a failed lookup is an ordinary answer. RunGenerator expands
 * through Generate, which records the engine's failure for it.
 */
#include "support/codegen/addin_host.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "kernel/status.h"
#include "model/buildtagexpr.h"
#include "model/buildtagresult.h"
#include "model/dictionary.h"

TTestAddInHost::TTestAddInHost(TSystem* system) : engine(system, nullptr) {}

void TTestAddInHost::AddLiteral(const char* name, const char* value)
{
    ++addLiteralCount;
    Dictionary().AddLiteral(name, value);
}

void TTestAddInHost::AddValue(const char* name, const char* value)
{
    ++addValueCount;
    Dictionary().Add(name, value);
}

int TTestAddInHost::EvaluateExpression(const char* expression)
{
    TBuildTagExpr expr(expression);
    if (!expr.Compile())
        return status.Fail(ESP_GENERAL_FAILURE, "Bad expression", expression);
    TBuildTagResult result = expr.Evaluate(Dictionary());
    // A result that is not a number answers 0, just as a false one does, and records no failure.
    return result.IsNumber() && result.GetInt() != 0 ? 1 : 0;
}

int TTestAddInHost::ExpandText(const char* text, std::string& result)
{
    String expanded;
    if (!Dictionary().Expand(text, expanded))
        return status.TheFailure(Dictionary());
    result = static_cast<const char*>(expanded);
    return 1;
}

int TTestAddInHost::ExpandTextInPlace(std::string& text)
{
    // Expanding into a separate string leaves the caller's text as it was when the expansion
    // fails.
    std::string result;
    if (!ExpandText(text.c_str(), result))
        return 0;
    text = result;
    return 1;
}

int TTestAddInHost::Generate(const char* dxTemplate, std::ostream& out)
{
    if (!engine.Generate(dxTemplate, out))
        return status.TheFailure(engine);
    return 1;
}

int TTestAddInHost::LookupValue(const char* name, std::string& value)
{
    lookups.emplace_back(name);
    String found;
    if (!Dictionary().Lookup(name, found)) {
        // A missing name is no failure here, so the dictionary's error is dropped and `value`
        // stays unchanged.
        Dictionary().ClearError();
        return 0;
    }
    value = static_cast<const char*>(found);
    return 1;
}

int TTestAddInHost::ResetGenerator()
{
    if (!engine.Reset())
        return status.TheFailure(engine);
    return 1;
}

int TTestAddInHost::RunGenerator(const char* dxTemplate, const char* outputFile)
{
    // Recorded before the failure switch is looked at, so failed runs are listed too; a null
    // template is listed as "".
    generatorRuns.emplace_back(dxTemplate != nullptr ? dxTemplate : "");
    if (failGenerator)
        return status.Fail(ESP_GENERAL_FAILURE, "The generator failed", dxTemplate);
    std::ostringstream text;
    if (!Generate(dxTemplate, text))
        return 0;
    lastGenerated = text.str();
    // With a null or empty file name the text is kept in lastGenerated only.
    std::string path = outputFile != nullptr && *outputFile != '\0' ? outputFile : "";
    if (path.empty())
        return 1;
    std::ofstream(path, std::ios::binary | std::ios::trunc) << lastGenerated;
    return 1;
}
