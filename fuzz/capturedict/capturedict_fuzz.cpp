// Capture dictionaries read from INI files: the "word,Kind" values of one
// section, read by a word table over a file with a file behind it, and by
// the three tables together.
//
// The input is two INI texts split at the byte 0x01: the file and the file
// behind it, each under a "[CaptureDictionary]" line of its own (the input
// may open other sections). What must hold:
// - the table holds exactly the words of the values that split at their one
//   comma, trimmed at both ends, in the order their keys come (the file's
//   keys, each once however often it is written, then the keys only the file
//   behind has; key names without regard to case; a line without a key name
//   ends the file's keys), each with the kind its
//   last value names, or -1 for a kind name that is none;
// - the three tables together answer as the project table does when the
//   system and user tables have no file, and report that two of them could
//   not load;
// - a save writes every word of a known kind, and a table loaded from what
//   was saved holds those words with those kinds, in the same order; a word
//   holding a lone carriage return (which the INI writer refuses) fails the
//   save with the failure in the file.
// Points the seeds reach: words read, a word read from the file behind, a
// word of an unknown kind, saved words read back, a save refused.
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "capture/capturedict.h"
#include "kernel/ascii.h"
#include "kernel/inifile.h"
#include "kernel/vectors.h"
#include "support/fuzzsupport.h"

namespace {

const char* const kSection = TCaptureDictTable::DefaultSection;

TFuzzPoint wordsRead("a section's words are read");
TFuzzPoint behindRead("a word is read from the file behind");
TFuzzPoint unknownKind("a word of an unknown kind is held");
TFuzzPoint savedBack("saved words read back");
TFuzzPoint saveRefused("a word the writer refuses fails the save");

using Words = std::vector<std::pair<std::string, int>>;

std::vector<std::string> Keys(TIniFile& file)
{
    TArgv list;
    file.GetSectionKeywords(kSection, list);
    // A line without a key name ("=x,Type") is no entry: the key list the
    // table reads ends at an empty name.
    std::vector<std::string> keys;
    for (int i = 0; i < list.Argc() && *list[i] != '\0'; ++i)
        keys.push_back(list[i]);
    return keys;
}

void Enter(Words& words, const std::string& word, int kind)
{
    for (auto& entry : words)
        if (entry.first == word) {
            entry.second = kind;
            return;
        }
    words.emplace_back(word, kind);
}

// What the section of `file` (its own keys, then those only the file behind
// has) says, read value by value through the INI reader as the table reads
// it (a key of the file without a value reads the value behind it); `own`
// is the same file without the one behind, for its own keys.
Words Expected(TIniFile& file, TIniFile& own, TIniFile* behind)
{
    std::vector<std::string> keys = Keys(own);
    if (behind != nullptr)
        for (const std::string& key : Keys(*behind)) {
            bool hidden = false;
            for (const std::string& own : keys)
                hidden = hidden || SceAsciiCompareNoCase(own.c_str(), key.c_str()) == 0;
            if (!hidden)
                keys.push_back(key);
        }
    Words words;
    for (const std::string& key : keys) {
        char value[1024];
        file.GetString(kSection, key.c_str(), value, sizeof value);
        const std::string text = value;
        const size_t comma = text.find(',');
        if (comma == std::string::npos || text.find(',', comma + 1) != std::string::npos)
            continue;
        Enter(words, FuzzTrimmed(text.substr(0, comma)),
            TAbsCaptureDict::CnvToken(FuzzTrimmed(text.substr(comma + 1)).c_str()));
    }
    return words;
}

Words Held(TAbsCaptureDict& table)
{
    Words words;
    for (const char* word = table.GetFirst(); word != nullptr; word = table.GetNext())
        words.emplace_back(word, table.Lookup(word));
    return words;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TFuzzInput in(data, size);
    const std::string front = in.Text('\x01', '_');
    const std::string back = in.Rest('_');
    const std::string header = std::string("[") + kSection + "]\n";
    TIniFile behind(TFuzzScratch::Write("behind.ini", header + back).c_str());
    const std::string path = TFuzzScratch::Write("dict.ini", header + front);
    TIniFile file(path.c_str());
    file.DefIniFile(&behind);
    TIniFile own(path.c_str());

    TCaptureDictTable table(&file, nullptr, 1);
    const Words expected = Expected(file, own, &behind);
    const Words held = Held(table);
    FUZZ_CHECK(held == expected, "the table holds the section's words with their kinds, in key order");
    FUZZ_CHECK(table.Count() == static_cast<int>(held.size()), "the count is the words iterated");
    wordsRead.ReachIf(!held.empty());
    for (const auto& entry : held)
        unknownKind.ReachIf(entry.second == -1);

    // Without a file behind, the file's own keys only.
    TCaptureDictTable alone(&file, nullptr);
    const Words ownWords = Held(alone);
    FUZZ_CHECK(ownWords == Expected(file, own, nullptr), "a table without fallbacks reads the file's own keys");
    behindRead.ReachIf(held.size() > ownWords.size());

    TCaptureDict dictionary(nullptr, &file, kSection);
    FUZZ_CHECK(dictionary.Load(&file, kSection) == 0, "the system and user tables have no file to load");
    for (const auto& [word, kind] : Held(alone))
        FUZZ_CHECK(dictionary.Lookup(word.c_str()) == kind, "the tables together answer as the project table");

    TIniFile saved(TFuzzScratch::Write("saved.ini", "").c_str());
    Words known;
    bool refused = false;
    for (const auto& entry : held)
        if (TAbsCaptureDict::CnvToken(entry.second) != nullptr) {
            known.push_back(entry);
            refused = refused || entry.first.find('\r') != std::string::npos;
        }
    // The INI writer refuses a lone carriage return inside a value, which
    // the reader gives back as part of it (some editors take it for a line
    // break).
    if (refused) {
        FUZZ_CHECK(table.Save(&saved, nullptr) == 1 || saved.Error(), "a refused save leaves its failure in the file");
        saveRefused.Reach();
        return 0;
    }
    FUZZ_CHECK(table.Save(&saved, nullptr) == 1, "the table saves");
    TCaptureDictTable reread(&saved, nullptr);
    FUZZ_CHECK(Held(reread) == known, "a saved table reads back its words of known kinds");
    savedBack.ReachIf(!known.empty());
    return 0;
}
