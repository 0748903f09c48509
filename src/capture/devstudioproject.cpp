// The Developer Studio project reader: its line rules and the expansion of
// the names it read.
#include "capture/devstudioproject.h"

#include <cstring>

#include "kernel/pathname.h"
#include "kernel/status.h"
#include "platform/ascii.h"

namespace {

// The buffer of one read; longer lines are read in pieces and joined.
constexpr int kLineBuffer = 1024;
constexpr char kSourceKey[] = "SOURCE=";
// sizeof counts the terminating zero, so 8 - 1 = 7 characters are compared.
constexpr size_t kSourceKeyLen = sizeof kSourceKey - 1;
// The name Developer Studio gives the file a custom build step runs on: it
// names no file of the project.
constexpr char kInputPath[] = "$(InputPath)";

std::string Trimmed(const std::string& text)
{
    const char* begin = text.data();
    const char* end = begin + text.size();
    SceAsciiTrim(begin, end);
    return std::string(begin, end);
}

bool StartsWithSourceKey(const std::string& line)
{
    return line.size() >= kSourceKeyLen && SceAsciiCompareNoCaseN(line.c_str(), kSourceKey, kSourceKeyLen) == 0;
}

bool EndsWithBackslash(const std::string& text)
{
    // back() on an empty string is undefined, hence the test before it.
    return !text.empty() && text.back() == '\\';
}

}  // namespace

int TDevStudioProjectReader::Open(const char* path)
{
    TPathname name(path);
    if (!name.DefExt(".dsp"))
        return TheFailure(name);
    if (!reader.SetName(name))
        return TheFailure(reader);
    return 1;
}

int TDevStudioProjectReader::Read(const char* path)
{
    // Without a path the name set by an earlier Open is used.
    if (path != nullptr && !Open(path))
        return 0;
    if (!reader.Open())
        return TheFailure(reader);
    const int parsed = ParseLines();
    // Close runs even after a failed parse, but its own failure is reported only when parsing
    // succeeded, so the first failure is the one kept.
    if (!reader.Close() && parsed)
        return TheFailure(reader);
    return parsed;
}

int TDevStudioProjectReader::ChangeToProjectDir()
{
    TPathname project(reader.GetName());
    if (!project.ChangeFileDir())
        return Fail(ESP_CANT_CHANGE_DIRECTORY, project);
    return 1;
}

int TDevStudioProjectReader::Next(String& name)
{
    // Before First is called the position is the end iterator, so Next answers 0 even when names
    // are held.
    if (position == names.end())
        return 0;
    name = position->c_str();
    ++position;
    return 1;
}

TDevStudioProjectReader::NameResult TDevStudioProjectReader::ExpandName(const char* name, String& path)
{
    String expanded(name);
    if (std::strstr(name, "$(") != nullptr && !dictionary.ExpandFilename(expanded)) {
        // Reached only when expansion failed, so a dictionary that can expand this macro yields a
        // path like any other name. The failure is cleared because a skipped name is no error.
        if (std::strcmp(name, kInputPath) == 0) {
            dictionary.ClearError();
            return NameResult::Skipped;
        }
        return NameFailed(dictionary, name);
    }
    TPathname full(expanded);
    if (full.IsRelative(1)) {
        // The file part of the project's path replaced by the relative path.
        TPathname beside(reader.GetName());
        // With the project at C:/work/app.dsp, "../src/a.cpp" becomes C:/work/../src/a.cpp here
        // and C:/src/a.cpp after Fullpath.
        if (!beside.File(full))
            return NameFailed(beside, name);
        full = beside;
    }
    if (!full.Fullpath())
        return NameFailed(full, name);
    path = full.Path();
    return NameResult::Path;
}

TDevStudioProjectReader::NameResult TDevStudioProjectReader::NameFailed(ESP& failure, const char* name)
{
    TheFailure(failure);
    // Tested after the failure is taken over, so a location that came with it is not replaced by
    // the name.
    if (LocMsg() == nullptr || *LocMsg() == '\0')
        LocMsg(name);
    return NameResult::Failed;
}

int TDevStudioProjectReader::ParseLines()
{
    // Lives across the lines of one read and starts false, so a backslash on the last line does
    // not reach into the next read.
    bool continued = false;
    std::string line;
    while (GetWholeLine(line))
        ParseLine(line, continued);
    // The loop ends on any failed read. End of file is the normal one and is cleared below; any
    // other status fails the parse.
    if (reader.Status() != ESP_END_OF_FILE)
        return TheFailure(reader);
    reader.ClearError();
    return 1;
}

int TDevStudioProjectReader::GetWholeLine(std::string& line)
{
    char buffer[kLineBuffer];
    line.clear();
    do {
        if (!reader.GetLine(buffer, sizeof buffer)) {
            // The end of the file after the last piece of a line ends that
            // line, not the read.
            if (!line.empty() && reader.Status() == ESP_END_OF_FILE)
                return 1;
            return 0;
        }
        line += buffer;
    } while (reader.IsInsideLine());
    return 1;
}

void TDevStudioProjectReader::ParseLine(const std::string& line, bool& continued)
{
    // Comes before the other tests, so a continuation line that looks like "SOURCE=" or a
    // definition is passed over. The first one without a backslash is still swallowed, and parsing
    // resumes on the line after it.
    if (continued) {
        continued = EndsWithBackslash(Trimmed(line));
        return;
    }
    // Must precede the macro rule, which would otherwise take "SOURCE=a.cpp" as a definition of
    // SOURCE.
    if (StartsWithSourceKey(line)) {
        AddName(Trimmed(line.substr(kSourceKeyLen)));
        return;
    }
    const size_t equals = line.find('=');
    if (line.empty() || !SceAsciiIsAlpha(line[0]) || equals == std::string::npos)
        return;
    // Only the first "=" splits: "A=B=C" defines A as "B=C", and "A=" defines A as empty.
    const std::string value = Trimmed(line.substr(equals + 1));
    if (EndsWithBackslash(value)) {
        continued = true;
        return;
    }
    dictionary.AddLiteral(Trimmed(line.substr(0, equals)).c_str(), value.c_str());
}

void TDevStudioProjectReader::AddName(std::string name)
{
    if (!name.empty() && (name.front() == '"' || name.front() == '\'')) {
        const char quote = name.front();
        name.erase(0, 1);
        // The closing quote goes only if it matches the opening one, which is removed either way.
        // A lone quote leaves an empty name, which is not added.
        if (!name.empty() && name.back() == quote)
            name.pop_back();
    }
    for (char& c : name)
        if (c == '\\')
            c = '/';
    if (!name.empty())
        names.insert(name);
}
