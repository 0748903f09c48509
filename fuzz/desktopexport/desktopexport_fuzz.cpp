// The export of the file types of the classes store into desktop entries,
// the MIME package and the default applications.
//
// The input is the store's file ("ZrvnClasses.ini") as a user or another
// program left it; the export writes into a fresh data folder of the scratch
// folder, without a MIME database tool on the path.
//
// Promises: the export answers 1, or 0 with the status "invalid input" for
// a type it refused; every desktop file holds one "[Desktop Entry]" group
// first, then only the action groups that its Actions key lists, each key
// once per group and only the keys the export writes, and its Name is the
// name (or id) of a type of that file name once its escapes are read; each
// Exec line, read by the desktop entry rules (string escapes, then quoting,
// then field codes), gives the words of a command of a type of that file
// name, the file argument where the command has it; the MIME package is the
// export's lines only, each element on its own line, with no markup and no
// quote in a text; mimeapps.list holds one group and one line per type, a
// type's MIME type naming its own desktop file. Points the seeds reach: an
// entry written and checked, a type refused, a value with a line feed kept
// on its line, an action written.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "appframe/filetypes/regstore.h"
#include "kernel/status.h"
#include "support/fuzzsupport.h"

namespace {

TFuzzPoint entryWritten("a desktop entry is written and checked");
TFuzzPoint typeRefused("a type is refused");
TFuzzPoint lineFeedKept("a name with a line feed stays on its line");
TFuzzPoint actionWritten("an action is written");
TFuzzPoint emptyWordKept("an empty argument is kept");
TFuzzPoint fileInWord("the file argument inside a word");

// Where the desktop puts the file (or URL) it opens.
const std::string kFile = "\x01";

using TWords = std::vector<std::string>;

std::string Unescaped(const std::string& value)
{
    std::string text;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] != '\\' || i + 1 >= value.size()) {
            text += value[i];
            continue;
        }
        const char e = value[++i];
        text += e == 'n' ? '\n' : e == 'r' ? '\r' : e == 't' ? '\t' : e == 's' ? ' ' : e;
    }
    return text;
}

bool IsPlainName(const std::string& text, const char* marks)
{
    for (char c : text)
        if (!SceAsciiIsAlnum(static_cast<unsigned char>(c)) && std::strchr(marks, c) == nullptr)
            return false;
    return !text.empty();
}

bool HasControl(const std::string& line)
{
    for (char c : line)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            return true;
    return false;
}

// The words of a shell command as the classes store holds it: blanks
// separate, double quotes group; the file argument ("%1", "%L", "%l", also
// inside a word) as kFile.
TWords ShellWords(const std::string& command)
{
    TWords words;
    std::string word;
    bool quoted = false, any = false;
    for (std::size_t i = 0; i < command.size(); ++i) {
        const char c = command[i];
        if (c == '"') {
            quoted = !quoted;
            any = true;
        } else if (!quoted && (c == ' ' || c == '\t')) {
            if (any)
                words.push_back(word);
            word.clear();
            any = false;
        } else if (c == '%' && i + 1 < command.size() && std::strchr("1Ll", command[i + 1]) != nullptr) {
            word += kFile;
            any = true;
            ++i;
        } else {
            word += c;
            any = true;
        }
    }
    if (any)
        words.push_back(word);
    return words;
}

// The arguments of an Exec value as the desktop entry rules read them:
// false where the rules refuse the line (a reserved character outside
// quotes, a bad escape, a field code inside quotes or an unknown one).
bool ExecWords(const std::string& value, TWords& words)
{
    const std::string line = Unescaped(value);
    words.clear();
    std::size_t i = 0;
    while (i < line.size()) {
        if (line[i] == ' ') {
            ++i;
            continue;
        }
        std::string word;
        if (line[i] == '"') {
            for (++i;; ++i) {
                if (i >= line.size())
                    return false;
                if (line[i] == '"')
                    break;
                if (line[i] == '\\') {
                    if (++i >= line.size() || std::strchr("\"`$\\", line[i]) == nullptr)
                        return false;
                } else if (line[i] == '%') {
                    if (++i >= line.size() || line[i] != '%')
                        return false;
                }
                word += line[i];
            }
            if (++i < line.size() && line[i] != ' ')
                return false;
            if (word.empty())
                emptyWordKept.Reach();
        } else {
            for (; i < line.size() && line[i] != ' '; ++i) {
                if (std::strchr("\t\n\"'\\><~|&;$*?#()`", line[i]) != nullptr)
                    return false;
                if (line[i] != '%') {
                    word += line[i];
                    continue;
                }
                if (++i >= line.size())
                    return false;
                if (line[i] == '%') {
                    word += '%';
                } else if (line[i] == 'f' || line[i] == 'u') {
                    word += kFile;
                } else {
                    return false;
                }
            }
            fileInWord.ReachIf(word.size() > 1 && word.find(kFile) != std::string::npos);
        }
        words.push_back(word);
    }
    return true;
}

// One desktop file: its groups and keys as the export writes them; the
// commands of the types of its name, as words.
void CheckEntry(const std::string& text, const std::set<std::string>& names, const std::set<TWords>& commands)
{
    const std::vector<std::string> lines = FuzzLines(text);
    FUZZ_CHECK(!lines.empty() && lines[0] == "[Desktop Entry]", "an entry begins with its group");
    static const std::set<std::string> entryKeys = {"Type", "Name", "Exec", "MimeType", "NoDisplay", "Actions"};
    static const std::set<std::string> actionKeys = {"Name", "Exec"};
    std::set<std::string> seen, actions, listed;
    bool inEntry = true;
    for (const std::string& line : lines) {
        FUZZ_CHECK(!HasControl(line), "a line holds no control character");
        if (line.empty())
            continue;
        if (line[0] == '[') {
            FUZZ_CHECK(line.back() == ']', "a group line is a group");
            if (line == "[Desktop Entry]") {
                FUZZ_CHECK(&line == &lines[0], "one entry group");
                continue;
            }
            const std::string prefix = "[Desktop Action ";
            FUZZ_CHECK(line.compare(0, prefix.size(), prefix) == 0, "other groups are actions");
            const std::string action = line.substr(prefix.size(), line.size() - prefix.size() - 1);
            FUZZ_CHECK(IsPlainName(action, "-") && actions.insert(action).second, "an action's group once");
            inEntry = false;
            seen.clear();
            continue;
        }
        const std::size_t equals = line.find('=');
        FUZZ_CHECK(equals != std::string::npos, "a line is a key");
        const std::string key = line.substr(0, equals), value = line.substr(equals + 1);
        FUZZ_CHECK((inEntry ? entryKeys : actionKeys).count(key) != 0, "only the export's keys");
        FUZZ_CHECK(seen.insert(key).second, "each key once in its group");
        if (inEntry && key == "Name") {
            FUZZ_CHECK(names.count(Unescaped(value)) != 0, "the name is the type's");
            lineFeedKept.ReachIf(value.find("\\n") != std::string::npos);
        }
        if (key == "Exec") {
            TWords words;
            FUZZ_CHECK(ExecWords(value, words), "an Exec line is one the desktop reads");
            FUZZ_CHECK(commands.count(words) != 0, "an Exec line gives the words of a command");
        }
        if (inEntry && key == "Actions") {
            for (const std::string& action : FuzzWords("", value, ';'))
                if (!action.empty())
                    listed.insert(action);
        }
    }
    FUZZ_CHECK(actions == listed, "the action groups are the listed actions");
    actionWritten.ReachIf(!actions.empty());
    entryWritten.Reach();
}

void CheckPackage(const std::string& text, std::size_t types)
{
    const std::vector<std::string> lines = FuzzLines(text);
    FUZZ_CHECK(lines.size() >= 3 && lines[0].compare(0, 5, "<?xml") == 0 &&
                   lines[1].compare(0, 11, "<mime-info ") == 0 && lines.back() == "</mime-info>",
        "the package's frame");
    std::size_t elements = 0;
    auto textOk = [](const std::string& t) {
        if (t.find_first_of("<>\"") != std::string::npos || HasControl(t))
            return false;
        for (std::size_t at = t.find('&'); at != std::string::npos; at = t.find('&', at + 1))
            if (t.find(';', at) == std::string::npos)
                return false;
        return true;
    };
    auto between = [](const std::string& line, const std::string& open, const std::string& close) {
        return line.size() >= open.size() + close.size() && line.compare(0, open.size(), open) == 0 &&
               line.compare(line.size() - close.size(), close.size(), close) == 0;
    };
    for (std::size_t i = 2; i + 1 < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (between(line, "  <mime-type type=\"application/x-zorvane-", "\">")) {
            ++elements;
            FUZZ_CHECK(IsPlainName(line.substr(41, line.size() - 43), ".-_"), "a MIME type is a plain name");
        } else if (between(line, "    <comment>", "</comment>")) {
            FUZZ_CHECK(textOk(line.substr(13, line.size() - 23)), "a comment is text");
        } else if (between(line, "    <glob pattern=\"*", "\"/>")) {
            FUZZ_CHECK(textOk(line.substr(20, line.size() - 23)), "a pattern is text");
        } else {
            FUZZ_CHECK(line == "  </mime-type>", "only the export's lines");
        }
    }
    FUZZ_CHECK(elements <= types, "at most one element per type");
}

void CheckDefaults(const std::string& text)
{
    const std::vector<std::string> lines = FuzzLines(text);
    std::set<std::string> keys;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i == 0) {
            FUZZ_CHECK(lines[0] == "[Default Applications]", "one group of defaults");
            continue;
        }
        const std::size_t equals = lines[i].find('=');
        FUZZ_CHECK(equals != std::string::npos && keys.insert(lines[i].substr(0, equals)).second, "one line per type");
        const std::string value = lines[i].substr(equals + 1);
        FUZZ_CHECK(IsPlainName(lines[i].substr(0, equals), "/.-_+") && value.size() > 9 &&
                       value.compare(value.size() - 9, 9, ".desktop;") == 0 && IsPlainName(value, ".-_;"),
            "a MIME type names a desktop file");
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // No MIME database tool: nothing is run.
    setenv("PATH", "/nonexistent", 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string home = TFuzzScratch::Dir() + "/data";
    std::error_code ec;
    std::filesystem::remove_all(home, ec);
    const std::string path =
        TFuzzScratch::Write("ZrvnClasses.ini", std::string(reinterpret_cast<const char*>(data), size));

    // The names of the types that have a command ("<id>\shell\<verb>\command"
    // with a value), by desktop file: two types may share a file name, of
    // which the first that the export can hold has it.
    TZorvaneClassesStore store(path.c_str());
    std::map<std::string, std::string> byId;
    std::map<std::string, std::set<TWords>> commands;
    for (const std::string& key : store.Keys()) {
        const std::size_t shell = key.find("\\shell\\");
        const std::string tail = "\\command";
        if (shell == std::string::npos || key.size() < shell + 7 + tail.size() + 1 ||
            key.compare(key.size() - tail.size(), tail.size(), tail) != 0)
            continue;
        const std::string verb = key.substr(shell + 7, key.size() - tail.size() - shell - 7);
        std::string command, description;
        if (verb.empty() || verb.find('\\') != std::string::npos || !store.GetValue(key.c_str(), command))
            continue;
        const std::string id = key.substr(0, shell);
        commands[DesktopFileName(id.c_str())].insert(ShellWords(command));
        store.GetValue(id.c_str(), description);
        byId[id] = description.empty() ? id : description;
    }
    std::map<std::string, std::set<std::string>> names;
    for (const auto& [id, name] : byId)
        names[DesktopFileName(id.c_str())].insert(name);
    std::set<std::string> ids;
    for (const auto& [id, name] : byId)
        ids.insert(id);

    ESP status;
    const int exported = ExportDesktopEntries(store, status, home.c_str());
    FUZZ_CHECK(exported == 1 || status.Status() == ESP_INVALID_INPUT, "an export succeeds or refuses a type");
    typeRefused.ReachIf(exported == 0);

    for (const auto& [file, named] : names) {
        const std::string text = TFuzzScratch::Read(home + "/applications/" + file);
        if (!text.empty())
            CheckEntry(text, named, commands[file]);
    }
    const std::string package = TFuzzScratch::Read(home + "/mime/packages/zorvane.xml");
    if (!package.empty())
        CheckPackage(package, ids.size());
    const std::string defaults = TFuzzScratch::Read(home + "/applications/mimeapps.list");
    if (!defaults.empty())
        CheckDefaults(defaults);
    return 0;
}
