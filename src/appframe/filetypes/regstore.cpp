#include "appframe/filetypes/regstore.h"

#include <fcntl.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <system_error>

#include "docgen/htmlgenerator.h"
#include "kernel/ascii.h"
#include "kernel/pathname.h"
#include "kernel/status.h"
#include "platform/atomicfile.h"
#include "platform/spawn.h"
#include "platform/utf8.h"

namespace {

constexpr const char* kOwnerKey = "Zorvane";
constexpr const char* kOwnerValue = "Owner";
constexpr const char* kOwnerSuite = "Zorvane";
constexpr const char* kUrlProtocolValue = "URL Protocol";

// The part of a desktop or MIME name that may only hold letters, digits and
// a few marks; anything else becomes '-'.
std::string Sanitized(const char* text, bool lower)
{
    std::string out;
    for (const char* p = text; *p != '\0'; ++p) {
        char c = *p;
        bool keep = SceAsciiIsAlnum(static_cast<unsigned char>(c)) || c == '.' || c == '_' || c == '-';
        out += keep ? (lower ? static_cast<char>(SceAsciiLower(static_cast<unsigned char>(c))) : c) : '-';
    }
    return out;
}

// The words of a command line: blanks separate, double quotes group.
std::vector<std::string> CommandWords(const char* command)
{
    std::vector<std::string> words;
    std::string word;
    bool quoted = false, any = false;
    for (const char* p = command; *p != '\0'; ++p) {
        if (*p == '"') {
            quoted = !quoted;
            any = true;
        } else if (!quoted && (*p == ' ' || *p == '\t')) {
            if (any)
                words.push_back(word);
            word.clear();
            any = false;
        } else {
            word += *p;
            any = true;
        }
    }
    if (any)
        words.push_back(word);
    return words;
}

// Whether `word` holds the shell command's file argument at `at` ("%1", or
// the long-name forms "%L" and "%l").
bool IsFileCode(const std::string& word, std::size_t at)
{
    return word[at] == '%' && at + 1 < word.size() &&
           (word[at + 1] == '1' || word[at + 1] == 'L' || word[at + 1] == 'l');
}

// One argument of a desktop command, quoted as the desktop entry rules ask;
// false when the rules cannot hold it. The file argument becomes "%f", also
// inside a word ("--file=%1" is "--file=%f", which the desktop expands in
// place); the rules allow no field code inside a quoted argument, so a word
// that needs quotes and holds the file argument is refused. An empty word
// stays a word of its own as "".
bool ExecArgument(const std::string& word, std::string& out)
{
    std::string text;
    bool file = false;
    for (std::size_t i = 0; i < word.size(); ++i) {
        if (IsFileCode(word, i)) {
            text += "%f";
            file = true;
            ++i;
        } else {
            text += word[i] == '%' ? std::string("%%") : std::string(1, word[i]);
        }
    }
    if (!text.empty() && text.find_first_of(" \t\n\"'\\><~|&;$*?#()`") == std::string::npos) {
        out = text;
        return true;
    }
    if (file)
        return false;
    out = "\"";
    for (char c : text) {
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            out += '\\';
        out += c;
    }
    out += "\"";
    return true;
}

// Whether `text` is UTF-8 whose only control characters (C0, DEL and C1)
// are those of `allowed`: what a desktop entry and the MIME XML can hold.
bool IsHoldable(const std::string& text, const char* allowed)
{
    const char* end = text.data() + text.size();
    for (const char* p = text.data(); p < end;) {
        unsigned code = 0;
        const int length = SceUtf8CharAt(p, end, code);
        if (length == 0 || code == 0 ||
            (SceIsControlCode(code) && (code >= 0x80 || std::strchr(allowed, static_cast<char>(code)) == nullptr)))
            return false;
        p += length;
    }
    return true;
}

// A string value of a desktop entry: a backslash, line ends and tabs
// escaped, and a leading blank, which a reader would trim. False when the
// text holds what a value cannot (another control character, a byte that is
// not UTF-8).
bool DesktopValue(const std::string& text, std::string& out)
{
    out.clear();
    if (!IsHoldable(text, "\n\r\t"))
        return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\\')
            out += "\\\\";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else if (c == '\t')
            out += "\\t";
        else if (c == ' ' && i == 0)
            out += "\\s";
        else
            out += c;
    }
    return true;
}

// Text of the MIME package: the web's escapes, quotes for attributes, and
// line ends and tabs as character references, so that a value stays on its
// line. False when the text holds what XML cannot.
bool XmlText(const std::string& text, std::string& out)
{
    out.clear();
    // U+FFFE and U+FFFF are no XML characters either.
    if (!IsHoldable(text, "\n\r\t") || text.find("\xef\xbf\xbe") != std::string::npos ||
        text.find("\xef\xbf\xbf") != std::string::npos)
        return false;
    String escaped = THTMLGenerator::EscapeHTML(String(text.c_str()));
    for (const char* p = escaped; *p != '\0'; ++p) {
        if (*p == '"')
            out += "&quot;";
        else if (*p == '\'')
            out += "&apos;";
        else if (*p == '\n')
            out += "&#10;";
        else if (*p == '\r')
            out += "&#13;";
        else if (*p == '\t')
            out += "&#9;";
        else
            out += *p;
    }
    return true;
}

struct TExportType {
    std::string id;
    std::string description;
    std::vector<std::pair<std::string, std::string>> verbs;  // verb, command
    std::vector<std::string> extensions;
    // A URL scheme (its key carries the value "URL Protocol"): handed the
    // URL, and exported as the handler of x-scheme-handler/<id>.
    bool scheme = false;
};

// The file types of the store that have a shell command, with the
// extensions that the suite owns.
std::map<std::string, TExportType> CollectTypes(TZorvaneClassesStore& store)
{
    std::map<std::string, TExportType> types;
    std::vector<std::string> keys = store.Keys();
    for (const std::string& key : keys) {
        // "<id>\shell\<verb>\command", with a verb of at least one character
        // between the two marks.
        std::size_t shell = key.find("\\shell\\");
        if (shell == std::string::npos || key.size() < shell + 7 + 1 + 8 ||
            key.compare(key.size() - 8, 8, "\\command") != 0)
            continue;
        std::string id = key.substr(0, shell);
        std::string verb = key.substr(shell + 7, key.size() - 8 - shell - 7);
        std::string command;
        if (verb.empty() || verb.find('\\') != std::string::npos || !store.GetValue(key.c_str(), command))
            continue;
        TExportType& type = types[id];
        type.id = id;
        store.GetValue(id.c_str(), type.description);
        std::string protocol;
        type.scheme = store.GetValue(id.c_str(), protocol, kUrlProtocolValue) != 0;
        type.verbs.emplace_back(verb, command);
    }
    for (const std::string& key : keys) {
        std::string typeId, owner;
        if (key.empty() || key[0] != '.' || key.find('\\') != std::string::npos)
            continue;
        if (!store.GetValue((key + "\\" + kOwnerKey).c_str(), owner, kOwnerValue) || owner != kOwnerSuite)
            continue;
        if (store.GetValue(key.c_str(), typeId) && types.count(typeId) != 0)
            types[typeId].extensions.push_back(key);
    }
    return types;
}

// The MIME type under which a URL scheme's handler is known.
std::string SchemeMimeType(const std::string& id)
{
    return "x-scheme-handler/" + Sanitized(id.c_str(), true);
}

// A scheme's handler takes the URL: the file argument (%f) becomes %u.
std::string SchemeExec(const std::string& exec)
{
    std::string out;
    for (std::size_t i = 0; i < exec.size(); ++i) {
        if (exec[i] == '%' && i + 1 < exec.size()) {
            out += exec[i];
            out += exec[i + 1] == 'f' ? 'u' : exec[i + 1];
            ++i;
        } else {
            out += exec[i];
        }
    }
    return out;
}

// A refused value as the failure names it: its control characters and
// bytes that are not UTF-8 as "?", at most 64 bytes.
std::string DisplayedValue(const std::string& text)
{
    std::string shown;
    const char* end = text.data() + text.size();
    for (const char* p = text.data(); p < end && shown.size() < 64;) {
        unsigned code = 0;
        const int length = SceUtf8CharAt(p, end, code);
        shown += length == 0 || SceIsControlCode(code) ? std::string("?") : std::string(p, length);
        p += length == 0 ? 1 : length;
    }
    return shown;
}

// The verb whose command the entry's Exec takes: "open", else the first.
std::size_t MainVerb(const TExportType& type)
{
    for (std::size_t i = 0; i < type.verbs.size(); ++i)
        if (SceAsciiCompareNoCase(type.verbs[i].first.c_str(), "open") == 0)
            return i;
    return 0;
}

// The desktop entry of `type` into `text`; false, with the refused value in
// `refused`, when a value is one the entry cannot hold. A command holds no
// control character at all: no argument may carry a line end.
bool DesktopEntryText(const TExportType& type, std::string& text, std::string& refused)
{
    std::size_t main = MainVerb(type);
    std::string name = type.description.empty() ? type.id : type.description;
    // A command is a C string for the desktop: one with a NUL in it would
    // be cut there into another command.
    for (const auto& verb : type.verbs)
        if (verb.second.find('\0') != std::string::npos) {
            refused = DisplayedValue(verb.second);
            return false;
        }
    std::string exec;
    if (!DesktopExec(type.verbs[main].second.c_str(), exec)) {
        refused = type.verbs[main].second;
        return false;
    }
    if (type.scheme)
        exec = SchemeExec(exec);
    std::string mime = type.scheme ? SchemeMimeType(type.id) : DesktopMimeType(type.id.c_str());
    std::string nameValue, execValue;
    if (!DesktopValue(name, nameValue)) {
        refused = name;
        return false;
    }
    if (!IsHoldable(exec, "") || !DesktopValue(exec, execValue)) {
        refused = exec;
        return false;
    }
    text = "[Desktop Entry]\nType=Application\nName=" + nameValue + "\nExec=" + execValue + "\nMimeType=" + mime +
           ";\nNoDisplay=true\n";
    std::string actions, sections;
    std::set<std::string> used;
    for (std::size_t i = 0; i < type.verbs.size(); ++i) {
        if (i == main)
            continue;
        std::string action = Sanitized(type.verbs[i].first.c_str(), false);
        for (char& c : action)
            if (c == '.' || c == '_')
                c = '-';
        // Two verbs that differ only in the marks an action's name cannot
        // hold get a number each after the first.
        const std::string base = action;
        for (int n = 2; !used.insert(action).second; ++n)
            action = base + "-" + std::to_string(n);
        std::string verbExec;
        if (!DesktopExec(type.verbs[i].second.c_str(), verbExec)) {
            refused = type.verbs[i].first + " " + type.verbs[i].second;
            return false;
        }
        if (!DesktopValue(type.verbs[i].first, nameValue) || !IsHoldable(verbExec, "") ||
            !DesktopValue(verbExec, execValue)) {
            refused = type.verbs[i].first + " " + verbExec;
            return false;
        }
        actions += action + ";";
        sections += "\n[Desktop Action " + action + "]\nName=" + nameValue + "\nExec=" + execValue + "\n";
    }
    if (!actions.empty())
        text += "Actions=" + actions + "\n";
    text += sections;
    return true;
}

// The MIME type of `type` in the MIME package; false, with the refused value
// in `refused`, when its comment or a glob cannot be held.
bool MimeTypeText(const TExportType& type, std::string& text, std::string& refused)
{
    std::string comment, glob;
    const std::string& description = type.description.empty() ? type.id : type.description;
    if (!XmlText(description, comment)) {
        refused = description;
        return false;
    }
    text = "  <mime-type type=\"" + DesktopMimeType(type.id.c_str()) + "\">\n";
    text += "    <comment>" + comment + "</comment>\n";
    for (const std::string& ext : type.extensions) {
        // A pattern is matched against file names: a control character in
        // one is never a name's.
        if (!IsHoldable(ext, "") || !XmlText(ext, glob)) {
            refused = ext;
            return false;
        }
        text += "    <glob pattern=\"*" + glob + "\"/>\n";
    }
    text += "  </mime-type>\n";
    return true;
}


std::string DataHome(const char* given)
{
    if (given != nullptr && *given != '\0')
        return given;
    const char* env = std::getenv("XDG_DATA_HOME");
    if (env != nullptr && env[0] == '/')
        return env;
    const char* home = std::getenv("HOME");
    return std::string(home != nullptr ? home : "") + "/.local/share";
}

// True when the file at `path` holds exactly `text`.
bool HoldsText(const std::string& path, const std::string& text)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::string held((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return !in.bad() && held == text;
}

// Every start exports the store again; a file that already says the same is
// left alone, so the desktop sees no change and no file is replaced for
// nothing.
// `written` (may be null) tells whether the file changed.
int WriteWhole(const std::string& path, const std::string& text, ESP& status, bool* written = nullptr)
{
    if (written != nullptr)
        *written = false;
    if (HoldsText(path, text))
        return 1;
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    if (!TAtomicFile::Replace(path.c_str(), text.data(), text.size()))
        return status.Fail(ESP_WRITE_ERROR, path.c_str());
    if (written != nullptr)
        *written = true;
    return 1;
}

// Rebuilds the MIME database of `mimeDir` (the folder that holds packages/)
// with update-mime-database, so that file managers know the types at once.
// Without the tool (a desktop without shared-mime-info) there is nothing to
// rebuild. 0 with the failure in `status` when the tool failed.
int UpdateMimeDatabase(const std::string& mimeDir, ESP& status)
{
    std::string tool;
    if (!platform::FindProgramOnPath("update-mime-database", tool))
        return 1;
    // Its notes (a folder outside the search path) are not the user's
    // concern; its exit code says whether it worked.
    const int quiet = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    platform::TSpawnStdio stdio;
    stdio.output = quiet;
    stdio.error = quiet;
    const char* argv[] = {tool.c_str(), mimeDir.c_str(), nullptr};
    pid_t pid = 0;
    const int spawned = platform::SpawnProcess(tool.c_str(), argv, nullptr, stdio, pid);
    if (quiet >= 0)
        ::close(quiet);
    const int exitCode = spawned == 0 ? platform::WaitProcess(pid) : -1;
    if (exitCode != 0) {
        std::string diagnostic = tool + " " + mimeDir + ": exit " + std::to_string(exitCode);
        return status.Fail(ESP_CANT_EXECUTE_CHILD, diagnostic.c_str());
    }
    return 1;
}

// The user's configuration folder: $XDG_CONFIG_HOME when absolute, else
// ~/.config.
std::string ConfigHome()
{
    const char* env = std::getenv("XDG_CONFIG_HOME");
    if (env != nullptr && env[0] == '/')
        return env;
    const char* home = std::getenv("HOME");
    return std::string(home != nullptr ? home : "") + "/.config";
}

// Makes `entryName` the default of `mime` for the user.
int MakeDefault(const std::string& entryName, const std::string& mime, ESP& status)
{
    std::string tool;
    if (!platform::FindProgramOnPath("xdg-mime", tool)) {
        TIniFile defaults((ConfigHome() + "/mimeapps.list").c_str());
        return defaults.WriteString("Default Applications", mime.c_str(), entryName.c_str())
                   ? 1
                   : status.TheFailure(defaults);
    }
    const int quiet = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    platform::TSpawnStdio stdio;
    stdio.output = quiet;
    stdio.error = quiet;
    const char* argv[] = {tool.c_str(), "default", entryName.c_str(), mime.c_str(), nullptr};
    pid_t pid = 0;
    const int spawned = platform::SpawnProcess(tool.c_str(), argv, nullptr, stdio, pid);
    if (quiet >= 0)
        ::close(quiet);
    const int exitCode = spawned == 0 ? platform::WaitProcess(pid) : -1;
    if (exitCode != 0) {
        const std::string diagnostic =
            tool + " default " + entryName + " " + mime + ": exit " + std::to_string(exitCode);
        return status.Fail(ESP_CANT_EXECUTE_CHILD, diagnostic.c_str());
    }
    return 1;
}

}  // namespace

int RegisterSchemeHandler(const TSchemeHandler& handler, ESP& status, const char* dataHome)
{
    const std::string mime = SchemeMimeType(handler.scheme);
    std::string name, comment, program, exec;
    if (!DesktopValue(handler.name, name) || !DesktopValue(handler.comment, comment) ||
        !IsHoldable(handler.program, "") || !ExecArgument(handler.program, program) ||
        !DesktopValue(program + " %u", exec))
        return status.Fail(ESP_INVALID_INPUT, DisplayedValue(handler.program).c_str());
    const std::string text = "[Desktop Entry]\nType=Application\nName=" + name + "\nComment=" + comment +
                             "\nExec=" + exec + "\nNoDisplay=true\nTerminal=false\nMimeType=" + mime + ";\n";
    bool written = false;
    if (!WriteWhole(DataHome(dataHome) + "/applications/" + handler.entryName, text, status, &written))
        return 0;
    return written ? MakeDefault(handler.entryName, mime, status) : 1;
}

std::string DesktopMimeType(const char* typeId)
{
    return "application/x-zorvane-" + Sanitized(typeId, true);
}

std::string DesktopFileName(const char* typeId)
{
    return "zorvane-" + Sanitized(typeId, false) + ".desktop";
}

bool DesktopExec(const char* command, std::string& exec)
{
    exec.clear();
    for (const std::string& word : CommandWords(command)) {
        std::string argument;
        if (!ExecArgument(word, argument))
            return false;
        exec += (exec.empty() ? "" : " ") + argument;
    }
    return true;
}

int ExportDesktopEntries(TZorvaneClassesStore& store, ESP& status, const char* dataHome)
{
    std::string home = DataHome(dataHome);
    std::map<std::string, TExportType> types = CollectTypes(store);
    if (types.empty())
        return 1;
    // The files of each type whose values can be held. A type with a value
    // that cannot, with no name, with a desktop file name too long for a file
    // or with the desktop file of another type is left out; the first such is the export's failure once the others are
    // written.
    std::map<std::string, std::string> entries;  // desktop file name, text
    std::string mimeTypes, refused;
    std::set<std::string> exported;
    for (const auto& [id, type] : types) {
        std::string entry, mimeText, why;
        const std::string file = DesktopFileName(id.c_str());
        // A file name holds at most NAME_MAX bytes.
        const bool held = !id.empty() && file.size() <= NAME_MAX && entries.count(file) == 0 &&
                          DesktopEntryText(type, entry, why) && (type.scheme || MimeTypeText(type, mimeText, why));
        if (!held) {
            if (refused.empty())
                refused = Sanitized(id.c_str(), false) + ": " + DisplayedValue(why.empty() ? id : why);
            continue;
        }
        entries[file] = entry;
        mimeTypes += mimeText;
        exported.insert(id);
    }
    for (const auto& [file, entry] : entries)
        if (!WriteWhole(home + "/applications/" + file, entry, status))
            return 0;
    const std::string package = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n" +
                                mimeTypes + "</mime-info>\n";
    bool packageWritten = false;
    if (!WriteWhole(home + "/mime/packages/zorvane.xml", package, status, &packageWritten))
        return 0;
    std::error_code ec;
    if ((packageWritten || !std::filesystem::exists(home + "/mime/mime.cache", ec)) &&
        !UpdateMimeDatabase(home + "/mime", status))
        return 0;
    std::filesystem::path list = home + "/applications/mimeapps.list";
    TIniFile defaults(list.c_str());
    for (const auto& [id, type] : types) {
        if (exported.count(id) == 0 || (type.extensions.empty() && !type.scheme))
            continue;
        std::string value = DesktopFileName(id.c_str()) + ";";
        std::string mime = type.scheme ? SchemeMimeType(id) : DesktopMimeType(id.c_str());
        if (!defaults.WriteString("Default Applications", mime.c_str(), value.c_str()))
            return status.TheFailure(defaults);
    }
    if (!refused.empty())
        return status.Fail(ESP_INVALID_INPUT, refused.c_str());
    return 1;
}
