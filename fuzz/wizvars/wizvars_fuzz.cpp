// The wizards' stored variables, read back from the per-user key store into
// a wizard's variables and shaped for the controls of its pages.
//
// The input is the key store's file as a user or another program left it;
// the wizard "W" of the add-in "A" declares a string, a text, an enumeration
// and a formula variable, all persistent, and one that is not.
//
// Promises: loading answers 1; a variable whose stored value is a string
// shorter than the read buffer holds exactly that value (up to a NUL, as the
// value is stored as a C string), any other keeps its starting value, and a
// variable that is not persistent is never loaded; the text shown in an edit
// control has each line feed after a carriage return and no other carriage
// return; its lines joined as a text variable keeps them, shown and joined
// again, give the same text. Points the seeds reach: a stored value loaded,
// a stored value left out (not a string, or too long), a text shaped for an
// edit control.
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "kernel/addin_iface.h"
#include "kernel/keystore.h"
#include "support/fuzzsupport.h"
#include "wizards/controlvars.h"

namespace {

TFuzzPoint loaded("a stored value is loaded");
TFuzzPoint leftOut("a stored value is left out");
TFuzzPoint shaped("a text is shaped for an edit control");

// A host whose dictionary is a map and expands nothing.
class THost : public CZrvnAddInContext {
public:
    void AddLiteral(const char* name, const char* value) override { values[name] = value; }
    void AddValue(const char* name, const char* value) override { values[name] = value; }
    int CanUpdateClass() override { return 0; }
    int EvaluateExpression(const char*) override { return 0; }
    int ExpandText(const char* text, std::string& result) override
    {
        result = text;
        return 1;
    }
    int ExpandTextInPlace(std::string&) override { return 1; }
    int Generate(const char*, std::ostream&) override { return 0; }
    CWnd* GetFrame() override { return nullptr; }
    ESP* GetStatusObject() override { return &status; }
    int LookupValue(const char* name, std::string& value) override
    {
        auto found = values.find(name);
        if (found == values.end())
            return 0;
        value = found->second;
        return 1;
    }
    int ResetGenerator() override { return 1; }
    int RunGenerator(const char*, const char*) override { return 0; }

    std::map<std::string, std::string> values;
    ESP status;
};

const VARINFO kVars[] = {
    {nullptr, "Name", "start", ZWIZ_VAR_PERSISTENT},
    {"TEXT", "Comment", "one\ntwo\n", ZWIZ_VAR_PERSISTENT},
    {"ACCESS", "Access", nullptr, ZWIZ_VAR_PERSISTENT},
    {nullptr, "Member", "m_$(Name)", ZWIZ_VAR_PERSISTENT | ZWIZ_VAR_FORMULA},
    {nullptr, "Scratch", "s", 0},
};

// The lines of an edit control's text, at CR LF.
std::vector<std::string> EditLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::string::size_type start = 0;
    for (;;) {
        const std::string::size_type end = text.find("\r\n", start);
        lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            return lines;
        start = end + 2;
    }
}

void CheckShown(const std::string& value)
{
    std::string shown;
    CZWizControlContext::FmtTextForEditCtrl(value, shown);
    for (std::size_t i = 0; i < shown.size(); ++i) {
        if (shown[i] == '\n')
            FUZZ_CHECK(i > 0 && shown[i - 1] == '\r', "a line feed follows a carriage return");
        if (shown[i] == '\r')
            FUZZ_CHECK(i + 1 < shown.size() && shown[i + 1] == '\n', "a carriage return ends a line");
    }
    const std::string joined = CZWizControlContext::JoinEditLines(EditLines(shown));
    std::string again;
    CZWizControlContext::FmtTextForEditCtrl(joined, again);
    FUZZ_CHECK(CZWizControlContext::JoinEditLines(EditLines(again)) == joined, "a joined text keeps its lines");
    shaped.Reach();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    setenv("XDG_CONFIG_HOME", TFuzzScratch::Dir().c_str(), 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    ::mkdir((TFuzzScratch::Dir() + "/zorvane").c_str(), 0700);
    TFuzzScratch::Write(std::string("zorvane/") + TUserKeyStore::kCurrentUserFile,
        std::string(reinterpret_cast<const char*>(data), size));

    THost host;
    CZWizControlContext context(&host, nullptr);
    FUZZ_CHECK(context.AddVars(kVars, static_cast<int>(std::size(kVars))) == 1, "the variables are declared");
    std::map<std::string, std::string> starting;
    for (const VARINFO& var : kVars)
        starting[var.name] = context.GetVarValue(var.name, 0);
    FUZZ_CHECK(context.LoadVars("A", "W") == 1, "loading answers 1");

    TUserKeyStore store;
    const std::string key = CZWizControlContext::FmtSubKey("A", "W");
    for (const VARINFO& var : kVars) {
        const std::string value = context.GetVarValue(var.name, 0);
        std::string stored;
        TKeyValueKind kind = TKeyValueKind::String;
        const bool there = store.QueryValue(key.c_str(), var.name, stored, kind) != 0;
        const bool fits = there && kind == TKeyValueKind::String &&
                          stored.size() < static_cast<std::size_t>(CZWizControlContext::kValueBufferSize);
        if ((var.flags & ZWIZ_VAR_PERSISTENT) != 0 && fits) {
            FUZZ_CHECK(value == std::string(stored.c_str()), "a stored string is loaded as stored");
            loaded.Reach();
        } else {
            FUZZ_CHECK(value == starting[var.name], "anything else keeps the starting value");
            leftOut.ReachIf(there);
        }
        CheckShown(value);
    }
    return 0;
}
