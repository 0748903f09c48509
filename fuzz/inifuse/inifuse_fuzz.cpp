// The INI merge program: its command-line words and the merge of two INI
// files from the input (CIniMerger over a batch of the profile
// layer, as the program runs it).
//
// Promises, for any command line: the words are neither empty nor padded with white space,
// flags begin with "-" and file names do not. Any two files: a merge either
// fails, telling why, and leaves UpdateWith as it was, or afterwards every key of a section
// that the flag selects reads in UpdateWith as it reads in Existing, keys of
// UpdateWith's other sections keep their values, and [CaptureDictionary]
// holds the keys 0 to n-1 once each, whose pairs ascend by their first parts,
// none with an empty part, and Existing's pairs among them. Points the seeds
// reach: a merge done and checked, a merge refused, a merged dictionary.
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "kernel/ascii.h"
#include "kernel/inifile.h"
#include "platform/profileapi.h"
#include "support/fuzzsupport.h"
#include "utilities/inifuse/inifusecmd.h"
#include "utilities/inifuse/inimerger.h"

namespace {

TFuzzPoint merged("a merge is done and checked");
TFuzzPoint refused("a merge is refused");
TFuzzPoint dictionaryMerged("a merged dictionary is checked");

const char* const kFlags[] = {"", "-x", "-a", "-X"};
const char kDictionary[] = "CaptureDictionary";

bool Padded(const std::string& word)
{
    return word.empty() || SceAsciiIsSpace(word.front()) || SceAsciiIsSpace(word.back());
}

void CheckCommandLine(const std::string& text)
{
    const std::vector<std::string> args = FuzzWords("Inifuse", text, '\x02');
    const std::vector<const char*> argv = FuzzArgv(args);
    TInifuseCommand command;
    command.Read(static_cast<int>(argv.size()), argv.data());
    for (const std::string& flag : command.flags)
        FUZZ_CHECK(!Padded(flag) && flag[0] == '-', "a flag is a trimmed word beginning with -");
    for (const std::string& file : command.files)
        FUZZ_CHECK(!Padded(file) && file[0] != '-', "a file name is a trimmed word not beginning with -");
}

std::string Value(const std::string& path, const std::string& section, const std::string& key)
{
    std::string value;
    ProfileReadValue(path.c_str(), section.c_str(), key.c_str(), value);
    return value;
}

std::vector<std::string> Keys(const std::string& path, const std::string& section)
{
    std::vector<std::string> keys;
    ProfileKeyNames(path.c_str(), section.c_str(), keys);
    return keys;
}

bool SameName(const std::string& a, const std::string& b)
{
    return SceAsciiCompareNoCase(a.c_str(), b.c_str()) == 0;
}

std::pair<std::string, std::string> Split(const std::string& value)
{
    const std::size_t comma = value.find(',');
    const char* text = value.c_str();
    const char* split = comma == std::string::npos ? text + value.size() : text + comma;
    const char* b1 = text;
    const char* e1 = split;
    const char* b2 = split;
    const char* e2 = text + value.size();
    SceAsciiTrim(b1, e1);
    SceAsciiTrim(b2, e2);
    return {std::string(b1, e1), std::string(b2, e2)};
}

// The key values that UpdateWith held before the merge, by section.
using TSnapshot = std::map<std::string, std::map<std::string, std::string>>;

TSnapshot Snapshot(const std::string& path)
{
    TSnapshot all;
    std::vector<std::string> sections;
    ProfileSectionNames(path.c_str(), sections);
    for (const std::string& section : sections)
        for (const std::string& key : Keys(path, section))
            all[section].emplace(key, Value(path, section, key));
    return all;
}

void CheckSections(const std::string& existing, const std::string& update, const std::vector<std::string>& list,
    const TSnapshot& before)
{
    for (const std::string& section : list)
        for (const std::string& key : Keys(existing, section))
            FUZZ_CHECK(Value(update, section, key) == Value(existing, section, key),
                "a key of a merged section reads as in Existing");
    for (const auto& [section, keys] : before) {
        bool merged = SameName(section, kDictionary);
        for (const std::string& name : list)
            merged = merged || SameName(section, name);
        if (merged)
            continue;
        for (const auto& [key, value] : keys)
            FUZZ_CHECK(Value(update, section, key) == value, "a key of a section that was not merged keeps its value");
    }
}

void CheckDictionary(const std::string& existing, const std::string& update)
{
    std::map<int, std::pair<std::string, std::string>> pairs;
    for (const std::string& key : Keys(update, kDictionary)) {
        std::size_t used = 0;
        const int number = std::stoi(key, &used);
        FUZZ_CHECK(used == key.size() && std::to_string(number) == key, "a dictionary key is a plain number");
        FUZZ_CHECK(pairs.emplace(number, Split(Value(update, kDictionary, key))).second, "a dictionary key is once");
    }
    const std::string* previous = nullptr;
    int expected = 0;
    for (const auto& [number, pair] : pairs) {
        FUZZ_CHECK(number == expected++, "the dictionary is numbered from 0 without gaps");
        FUZZ_CHECK(!pair.first.empty() && !pair.second.empty(), "no dictionary pair has an empty part");
        FUZZ_CHECK(!previous || *previous < pair.first, "the dictionary ascends by first parts");
        previous = &pair.first;
    }
    std::map<std::string, std::string> merged;
    for (const auto& [number, pair] : pairs)
        merged.insert(pair);
    std::map<std::string, std::string> old;
    for (const std::string& key : Keys(existing, kDictionary))
        old.insert(Split(Value(existing, kDictionary, key)));
    for (const auto& [first, second] : old)
        if (!first.empty() && !second.empty())
            FUZZ_CHECK(merged.count(first) && merged[first] == second, "Existing's pairs are kept");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TFuzzInput in(data, size);
    const char* flag = kFlags[in.Byte() % 4];
    CheckCommandLine(in.Text('\x01'));
    const std::string existing = TFuzzScratch::Write("existing.ini", in.Text('\x01'));
    const std::string original = in.Rest();
    const std::string update = TFuzzScratch::Write("update.ini", original);

    const TSnapshot before = Snapshot(update);
    TIniFile updateWith(update.c_str());
    TIniFile existingFile(existing.c_str());
    TProfileBatch batch, reads;
    FUZZ_CHECK(batch.Begin(update.c_str()) && reads.Begin(existing.c_str()), "the files are held");
    CIniMerger merger;
    if (!merger.Merge(updateWith, existingFile, flag)) {
        FUZZ_CHECK(merger.FailedErrno() != 0, "a failed merge tells why");
        batch.Discard();
        FUZZ_CHECK(TFuzzScratch::Read(update) == original, "a failed merge leaves UpdateWith as it was");
        refused.Reach();
        return 0;
    }
    CheckSections(existing, update, CIniMerger::SectionList(existingFile, flag), before);
    CheckDictionary(existing, update);
    merged.Reach();
    dictionaryMerged.ReachIf(!Keys(update, kDictionary).empty());
    return 0;
}
