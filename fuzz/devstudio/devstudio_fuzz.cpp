// Developer Studio project files (".dsp") read by the project reader, and
// the paths its names stand for.
//
// The input is the project file (zero bytes become blanks). What must hold:
// - the read succeeds, and the names are exactly those of the lines that
//   begin with "SOURCE=" in any case and are not the continuation of a
//   definition: trimmed, one enclosing quote of either kind removed, `\`
//   turned into `/`, empty ones dropped; each once, in byte order;
// - every definition line (a letter first, a "=" in it, not continued, its
//   value not ending in a backslash) leaves its trimmed value, the last one
//   written for its name, as a literal of the dictionary;
// - every name either stands for an absolute path without `\`, is the
//   skipped "$(InputPath)", or fails with a failure held on the reader.
// Points the seeds reach: a name read, a quoted name, a literal defined, a
// continued value skipped, a name expanded through a macro, a name whose
// macro cannot be expanded.
#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "capture/devstudioproject.h"
#include "platform/ascii.h"
#include "support/fuzzsupport.h"

namespace {

TFuzzPoint nameRead("a name is read");
TFuzzPoint quotedName("a quoted name loses its quotes");
TFuzzPoint literalDefined("a definition is a literal");
TFuzzPoint continuedSkipped("a continued value defines nothing");
TFuzzPoint nameExpanded("a name is expanded through a macro");
TFuzzPoint nameFailed("a name's macro cannot be expanded");

struct Expected {
    std::set<std::string> names;
    std::map<std::string, std::string> literals;
};

bool StartsWithKey(const std::string& line)
{
    return line.size() >= 7 && SceAsciiCompareNoCaseN(line.c_str(), "SOURCE=", 7) == 0;
}

void ExpectName(Expected& expected, std::string name)
{
    name = FuzzTrimmed(name);
    if (!name.empty() && (name[0] == '"' || name[0] == '\'')) {
        const char quote = name[0];
        name.erase(0, 1);
        if (!name.empty() && name.back() == quote)
            name.pop_back();
        quotedName.Reach();
    }
    for (char& c : name)
        c = c == '\\' ? '/' : c;
    if (!name.empty())
        expected.names.insert(name);
}

// The lines as the file reader gives them: split at LF, one CR before it
// dropped (and one at the end of a last line without LF).
Expected Model(const std::string& text)
{
    Expected expected;
    bool continued = false;
    for (std::string line : FuzzLines(text)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const std::string trimmed = FuzzTrimmed(line);
        if (continued) {
            continued = !trimmed.empty() && trimmed.back() == '\\';
            continue;
        }
        if (StartsWithKey(line)) {
            ExpectName(expected, line.substr(7));
            continue;
        }
        const size_t equals = line.find('=');
        if (line.empty() || !SceAsciiIsAlpha(line[0]) || equals == std::string::npos)
            continue;
        const std::string value = FuzzTrimmed(line.substr(equals + 1));
        if (!value.empty() && value.back() == '\\') {
            continued = true;
            continuedSkipped.Reach();
            continue;
        }
        expected.literals[FuzzTrimmed(line.substr(0, equals))] = value;
    }
    return expected;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TFuzzInput in(data, size);
    const std::string text = in.Rest();
    const std::string path = TFuzzScratch::Write("project.dsp", text);
    const Expected expected = Model(text);

    TDevStudioProjectReader reader;
    FUZZ_CHECK(reader.Read(path.c_str()) == 1, "a project file without zero bytes reads");
    std::set<std::string> names;
    String name;
    std::string last;
    for (reader.First(); reader.Next(name);) {
        FUZZ_CHECK(names.empty() || last < static_cast<const char*>(name), "names come in byte order, each once");
        last = static_cast<const char*>(name);
        names.insert(last);
    }
    FUZZ_CHECK(names == expected.names, "the names are those of the SOURCE= lines");
    nameRead.ReachIf(!names.empty());

    for (const auto& [macro, value] : expected.literals) {
        // A look-up ignores the backticks of a name: such a name is kept,
        // but cannot be asked for by itself.
        if (macro.find('`') != std::string::npos)
            continue;
        String held;
        FUZZ_CHECK(reader.GetDictionary().LookupLiteral(macro.c_str(), held) != 0, "a definition is in the dictionary");
        FUZZ_CHECK(value == static_cast<const char*>(held), "a definition's value is its literal");
        literalDefined.Reach();
    }

    for (const std::string& each : names) {
        String full;
        switch (reader.ExpandName(each.c_str(), full)) {
        case TDevStudioProjectReader::NameResult::Path:
            FUZZ_CHECK(full.Len() > 0 && static_cast<const char*>(full)[0] == '/', "a name stands for a full path");
            FUZZ_CHECK(std::string(full).find('\\') == std::string::npos, "a path has no backslash");
            nameExpanded.ReachIf(each.find("$(") != std::string::npos);
            break;
        case TDevStudioProjectReader::NameResult::Skipped:
            FUZZ_CHECK(each == "$(InputPath)", "only the input path is skipped");
            break;
        case TDevStudioProjectReader::NameResult::Failed:
            FUZZ_CHECK(reader.Error(), "a name that fails leaves its failure");
            reader.ClearError();
            nameFailed.Reach();
            break;
        }
        FUZZ_CHECK(!reader.Error(), "only a failed name leaves a failure");
    }
    return 0;
}
