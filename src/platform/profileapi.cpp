#include "platform/profileapi.h"

#include <cerrno>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/ascii.h"
#include "platform/atomicfile.h"
#include "platform/filecache.h"
#include "platform/fileio.h"
#include "platform/textcopy.h"

namespace {

// ---- Text helpers

std::string Trimmed(const std::string& s, size_t from = 0, size_t to = std::string::npos)
{
    if (to > s.size())
        to = s.size();
    if (from > to)
        from = to;
    const char* begin = s.data() + from;
    const char* end = s.data() + to;
    SceAsciiTrim(begin, end);
    return std::string(begin, end);
}

bool SameName(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && SceAsciiCompareNoCaseN(a.c_str(), b.c_str(), a.size()) == 0;
}

bool HasLineBreak(const std::string& s)
{
    return s.find_first_of("\r\n") != std::string::npos;
}

// ---- The parsed file

struct Line {
    enum Kind { Other, Section, Key } kind = Other;
    std::string text;  // the line as read (without its line end)
    std::string name;  // section or key name, trimmed
    bool hasValue = false;
    std::string value;  // raw text after '=' (key lines)
};

using Document = std::vector<Line>;

Line ParseLine(const std::string& text)
{
    Line line;
    line.text = text;
    size_t i = 0;
    while (i < text.size() && SceAsciiIsSpace(text[i]))
        ++i;
    if (i == text.size() || text[i] == ';' || text[i] == '#')
        return line;  // blank or comment
    if (text[i] == '[') {
        size_t close = text.rfind(']');
        if (close != std::string::npos && close > i) {
            line.kind = Line::Section;
            line.name = Trimmed(text, i + 1, close);
        }
        return line;  // a '[' without ']' is kept but means nothing
    }
    line.kind = Line::Key;
    size_t eq = text.find('=', i);
    if (eq == std::string::npos) {
        line.name = Trimmed(text, i);
    } else {
        line.name = Trimmed(text, i, eq);
        line.hasValue = true;
        line.value = text.substr(eq + 1);
    }
    return line;
}

const char kBom[] = "\xEF\xBB\xBF";

bool HasBom(const std::string& content)
{
    return content.compare(0, 3, kBom) == 0;
}

Document Parse(const std::string& content)
{
    Document doc;
    size_t pos = 0;
    // A UTF-8 byte-order mark written by some editors does not belong to the text.
    if (HasBom(content))
        pos = 3;
    while (pos < content.size()) {
        size_t end = content.find('\n', pos);
        size_t next = end == std::string::npos ? content.size() : end + 1;
        if (end == std::string::npos)
            end = content.size();
        if (end > pos && content[end - 1] == '\r')
            --end;
        doc.push_back(ParseLine(content.substr(pos, end - pos)));
        pos = next;
    }
    return doc;
}

std::string Serialize(const Document& doc)
{
    std::string out;
    for (const Line& line : doc) {
        out += line.text;
        out += '\n';
    }
    return out;
}

// Calls f(index) for every key line in the sections named `section`, in file
// order; f returns false to stop.
template <class F> void ForEachKeyLine(const Document& doc, const std::string& section, F f)
{
    bool inSection = false;
    for (size_t i = 0; i < doc.size(); ++i) {
        if (doc[i].kind == Line::Section)
            inSection = SameName(doc[i].name, section);
        else if (inSection && doc[i].kind == Line::Key && !f(i))
            return;
    }
}

// The value as the Windows functions return it: trimmed, one pair of
// enclosing quotes removed.
std::string CookedValue(const std::string& raw)
{
    std::string v = Trimmed(raw);
    if (v.size() >= 2 && (v[0] == '"' || v[0] == '\'') && v.back() == v[0])
        v = v.substr(1, v.size() - 2);
    return v;
}

// ---- File access

// Reads the whole file. A missing file is empty text and success.
bool ReadFile(const char* file, std::string& content)
{
    content.clear();
    // Not a regular file: refused at once rather than blocked on or read
    // without end.
    int fd = SceOpenRegularFile(file);
    if (fd < 0)
        return errno == ENOENT;
    char chunk[8192];
    for (;;) {
        ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            int saved = errno;
            ::close(fd);
            errno = saved;
            return false;
        }
        if (n == 0)
            break;
        content.append(chunk, static_cast<size_t>(n));
    }
    ::close(fd);
    return true;
}

// ---- Held files (TProfileBatch)

struct HeldFile {
    std::string original;  // the bytes read when the hold began
    Document doc;
    bool changed = false;  // whether a write changed the text
};

std::mutex heldLock;
std::map<std::string, HeldFile> heldFiles;  // by the file name as given

// The parsed text of a file, kept beside the text that the file cache keeps
// (platform/filecache.h): parsed again only when the file was read again.
struct ParsedFile {
    std::shared_ptr<const std::string> text;
    std::shared_ptr<const Document> doc;
    // The first key line of each section and key, made at the first look-up
    // (see `KeyLineIndex`).
    std::shared_ptr<const std::unordered_map<std::string, size_t>> keys;
};

std::mutex parsedLock;
std::map<std::string, ParsedFile> parsedFiles;

// The file's parsed text; null with errno when it cannot be read, an empty
// document for a missing file.
std::shared_ptr<const Document> ParsedText(const char* file)
{
    std::shared_ptr<const std::string> text = SceCachedFileText(file);
    if (!text) {
        if (errno != ENOENT)
            return nullptr;
        std::lock_guard<std::mutex> hold(parsedLock);
        parsedFiles.erase(file);
        return std::make_shared<const Document>();
    }
    std::lock_guard<std::mutex> hold(parsedLock);
    ParsedFile& parsed = parsedFiles[file];
    if (parsed.text != text) {
        parsed.text = text;
        parsed.doc = std::make_shared<const Document>(Parse(*text));
        parsed.keys.reset();
    }
    return parsed.doc;
}

// The look-up name of a key of a section: both in lower case (names match
// without regard to ASCII case), apart by a line feed, which no name holds.
std::string KeyLineName(const std::string& section, const std::string& key)
{
    std::string name;
    name.reserve(section.size() + key.size() + 1);
    for (char c : section)
        name += static_cast<char>(SceAsciiLower(static_cast<unsigned char>(c)));
    name += '\n';
    for (char c : key)
        name += static_cast<char>(SceAsciiLower(static_cast<unsigned char>(c)));
    return name;
}

// The first key line in file order of every section and key of `doc` (the
// line a read finds, also where a section or key comes twice), so that a
// reader of many keys of one large file looks each up at once rather than
// walking the file for each.
std::shared_ptr<const std::unordered_map<std::string, size_t>> MakeKeyLineIndex(const Document& doc)
{
    auto index = std::make_shared<std::unordered_map<std::string, size_t>>();
    const std::string* section = nullptr;
    for (size_t i = 0; i < doc.size(); ++i) {
        if (doc[i].kind == Line::Section)
            section = &doc[i].name;
        else if (section != nullptr && doc[i].kind == Line::Key)
            index->emplace(KeyLineName(*section, doc[i].name), i);
    }
    return index;
}

// The key line index of the file's parsed text `doc`, when that is still the
// one kept for the file; null otherwise.
std::shared_ptr<const std::unordered_map<std::string, size_t>> KeyLineIndex(
    const char* file, const std::shared_ptr<const Document>& doc)
{
    std::lock_guard<std::mutex> hold(parsedLock);
    auto parsed = parsedFiles.find(file);
    if (parsed == parsedFiles.end() || parsed->second.doc != doc)
        return nullptr;
    if (!parsed->second.keys)
        parsed->second.keys = MakeKeyLineIndex(*doc);
    return parsed->second.keys;
}

// Replaces the file with `text`, and makes the cache read it again. A file
// (or a link's target) without any write bit in its mode is read-only and
// left as it is, as the Windows profile writer leaves one: the rename of a
// new text over it would succeed, since it asks only for the folder's
// write bit.
bool ReplaceFile(const char* file, const std::string& text)
{
    if (ProfileIsReadOnly(file)) {
        errno = EACCES;
        return false;
    }
    const bool replaced = TAtomicFile::Replace(file, text.data(), text.size());
    SceForgetCachedFile(file);
    return replaced;
}

// True when a batch holds the file.
bool IsHeld(const char* file)
{
    std::lock_guard<std::mutex> hold(heldLock);
    return heldFiles.count(file) != 0;
}

// Calls f(doc) on the file's parsed text: the held text when a batch holds
// the file, else the file as read now. False (with errno) when the file
// cannot be read; a missing file is empty.
template <class F> bool WithDocument(const char* file, F f)
{
    {
        std::lock_guard<std::mutex> hold(heldLock);
        auto held = heldFiles.find(file);
        if (held != heldFiles.end()) {
            f(held->second.doc);
            return true;
        }
    }
    std::shared_ptr<const Document> doc = ParsedText(file);
    if (!doc)
        return false;
    f(*doc);
    return true;
}

// The text that a rewrite of the file stores. The byte-order mark that the
// reader skipped is written back: without it the bytes after it would be
// read differently (another mark there would then be skipped, and the line
// behind it become a section).
std::string FileText(const Document& doc, bool bom)
{
    return (bom ? kBom : "") + Serialize(doc);
}

// ---- Changes

bool ValidSectionName(const std::string& name)
{
    return !name.empty() && !HasLineBreak(name) && name.find(']') == std::string::npos;
}

bool ValidKeyName(const std::string& name)
{
    return !name.empty() && !HasLineBreak(name) && name.find('=') == std::string::npos && name[0] != '[' &&
           name[0] != ';' && name[0] != '#';
}

// Removes every section named `section` with its lines. True when any was there.
bool RemoveSection(Document& doc, const std::string& section)
{
    Document kept;
    bool removing = false, changed = false;
    for (Line& line : doc) {
        if (line.kind == Line::Section)
            removing = SameName(line.name, section);
        if (removing)
            changed = true;
        else
            kept.push_back(std::move(line));
    }
    doc.swap(kept);
    return changed;
}

// Removes every occurrence of the key (from `first` on) in the sections.
bool RemoveKey(Document& doc, const std::string& section, const std::string& key, size_t first = 0)
{
    std::vector<size_t> hits;
    ForEachKeyLine(doc, section, [&](size_t i) {
        if (i >= first && SameName(doc[i].name, key))
            hits.push_back(i);
        return true;
    });
    for (size_t n = hits.size(); n-- > 0;)
        doc.erase(doc.begin() + static_cast<std::ptrdiff_t>(hits[n]));
    return !hits.empty();
}

// Sets the key; true when the text of the file changed.
bool SetKey(Document& doc, const std::string& section, const std::string& key, const std::string& value)
{
    size_t found = doc.size();
    ForEachKeyLine(doc, section, [&](size_t i) {
        if (!SameName(doc[i].name, key))
            return true;
        found = i;
        return false;
    });
    if (found < doc.size()) {
        // Keep the spelling of the stored key; drop later duplicates so that
        // the file holds the key once.
        Line& line = doc[found];
        std::string text = line.name + "=" + value;
        bool changed = text != line.text;
        line = ParseLine(text);
        return RemoveKey(doc, section, key, found + 1) || changed;
    }

    // Append the key after the last non-blank line of the first such section.
    size_t header = doc.size();
    for (size_t i = 0; i < doc.size(); ++i)
        if (doc[i].kind == Line::Section && SameName(doc[i].name, section)) {
            header = i;
            break;
        }
    Line entry = ParseLine(key + "=" + value);
    if (header == doc.size()) {
        if (!doc.empty() && !Trimmed(doc.back().text).empty())
            doc.push_back(ParseLine(""));
        doc.push_back(ParseLine("[" + section + "]"));
        doc.push_back(entry);
        return true;
    }
    size_t end = header + 1;
    while (end < doc.size() && doc[end].kind != Line::Section)
        ++end;
    size_t at = end;
    while (at > header + 1 && Trimmed(doc[at - 1].text).empty())
        --at;
    doc.insert(doc.begin() + static_cast<std::ptrdiff_t>(at), entry);
    return true;
}

// Replaces the lines of the first section named `section` with `entries`
// (blank lines at its end stay, apart from the next section), and drops the
// later sections of that name; a missing section is added at the end. True
// when the text changed.
bool ReplaceSection(
    Document& doc, const std::string& section, const std::vector<std::pair<std::string, std::string>>& entries)
{
    Document written;
    written.reserve(doc.size() + entries.size() + 2);
    bool found = false, skipping = false;
    size_t blanks = 0;  // the blank lines that end the section being replaced
    auto putEntries = [&] {
        for (const auto& [key, value] : entries)
            written.push_back(ParseLine(key + "=" + value));
    };
    for (Line& line : doc) {
        if (line.kind == Line::Section) {
            if (skipping && !found) {
                found = true;
                putEntries();
                for (; blanks > 0; --blanks)
                    written.push_back(ParseLine(""));
            }
            skipping = SameName(line.name, section);
            if (skipping && found)
                continue;  // a later section of that name goes whole
            blanks = 0;
            written.push_back(std::move(line));
            continue;
        }
        if (skipping) {
            blanks = Trimmed(line.text).empty() ? blanks + 1 : 0;
            continue;
        }
        written.push_back(std::move(line));
    }
    if (skipping && !found) {
        found = true;
        putEntries();
        for (; blanks > 0; --blanks)
            written.push_back(ParseLine(""));
    }
    if (!found) {
        if (!written.empty() && !Trimmed(written.back().text).empty())
            written.push_back(ParseLine(""));
        written.push_back(ParseLine("[" + section + "]"));
        putEntries();
    }
    bool changed = written.size() != doc.size();
    for (size_t i = 0; !changed && i < written.size(); ++i)
        changed = written[i].text != doc[i].text;
    doc.swap(written);
    return changed;
}

// Applies a write to the text: sets the key, or with a null value removes
// it, or with a null key removes the section. True when the text changed.
bool ChangeDocument(Document& doc, const std::string& section, const std::string* key, const char* value)
{
    if (!key)
        return RemoveSection(doc, section);
    if (!value)
        return RemoveKey(doc, section, *key);
    return SetKey(doc, section, *key, value);
}

// Copies a NUL-separated list ("a\0b\0\0") into the buffer as Windows does.
int CopyList(const std::vector<std::string>& names, char* buffer, int size)
{
    std::string list;
    for (const std::string& n : names) {
        list += n;
        list += '\0';
    }
    if (size < 2) {
        buffer[0] = '\0';
        return 0;
    }
    if (list.size() + 1 <= static_cast<size_t>(size)) {
        std::memcpy(buffer, list.data(), list.size());
        buffer[list.size()] = '\0';
        if (list.empty())
            buffer[1] = '\0';
        return static_cast<int>(list.size());
    }
    std::memcpy(buffer, list.data(), static_cast<size_t>(size - 2));
    buffer[size - 2] = '\0';
    buffer[size - 1] = '\0';
    return size - 2;
}

}  // namespace

bool ProfileReadValue(const char* file, const char* section, const char* key, std::string& value)
{
    value.clear();
    if (!file || !section || !key)
        return false;
    std::string sect = Trimmed(section), name = Trimmed(key);
    bool found = false;
    if (!IsHeld(file)) {
        // The file as read: its key lines are looked up in its index.
        std::shared_ptr<const Document> doc = ParsedText(file);
        if (!doc)
            return false;
        if (auto index = KeyLineIndex(file, doc)) {
            const auto line = index->find(KeyLineName(sect, name));
            if (line == index->end())
                return false;
            // The first occurrence decides, also when it has no '='.
            const Line& first = (*doc)[line->second];
            if (first.hasValue)
                value = CookedValue(first.value);
            return first.hasValue;
        }
    }
    WithDocument(file, [&](const Document& doc) {
        ForEachKeyLine(doc, sect, [&](size_t i) {
            if (!SameName(doc[i].name, name))
                return true;
            // The first occurrence decides, also when it has no '='.
            found = doc[i].hasValue;
            if (found)
                value = CookedValue(doc[i].value);
            return false;
        });
    });
    return found;
}

bool ProfileKeyNames(const char* file, const char* section, std::vector<std::string>& names)
{
    names.clear();
    if (!file || !section)
        return false;
    std::string sect = Trimmed(section);
    bool present = false;
    WithDocument(file, [&](const Document& doc) {
        for (const Line& line : doc)
            if (line.kind == Line::Section && SameName(line.name, sect))
                present = true;
        ForEachKeyLine(doc, sect, [&](size_t i) {
            names.push_back(doc[i].name);
            return true;
        });
    });
    return present;
}

bool ProfileSectionNames(const char* file, std::vector<std::string>& names)
{
    names.clear();
    return file && WithDocument(file, [&](const Document& doc) {
        for (const Line& line : doc)
            if (line.kind == Line::Section)
                names.push_back(line.name);
    });
}

int ProfileGetString(const char* section, const char* key, const char* def, char* buffer, int size, const char* file)
{
    if (!buffer || size < 1)
        return 0;
    std::vector<std::string> names;
    if (!section) {
        ProfileSectionNames(file, names);
        return CopyList(names, buffer, size);
    }
    if (!key) {
        ProfileKeyNames(file, section, names);
        return CopyList(names, buffer, size);
    }
    std::string value;
    if (!ProfileReadValue(file, section, key, value))
        value = def ? def : "";
    return SceCopyCut(buffer, size, value.data(), value.size());
}

namespace {

// Applies `change` (true when it changed the document) to the file's
// document: the one a batch holds, written with the batch's Commit, or the
// file's own, written back whole when it changed.
template <typename TChange> int EditDocument(const char* file, TChange change)
{
    {
        std::lock_guard<std::mutex> hold(heldLock);
        auto held = heldFiles.find(file);
        if (held != heldFiles.end()) {
            if (change(held->second.doc))
                held->second.changed = true;
            return 1;
        }
    }
    std::string content;
    if (!ReadFile(file, content))
        return 0;  // never replace a file that could not be read
    Document doc = Parse(content);
    if (!change(doc))
        return 1;
    return ReplaceFile(file, FileText(doc, HasBom(content))) ? 1 : 0;
}

}  // namespace

bool ProfileIsReadOnly(const char* file)
{
    struct stat st;
    return file != nullptr && ::stat(file, &st) == 0 && S_ISREG(st.st_mode) &&
           (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

int ProfileWriteString(const char* section, const char* key, const char* value, const char* file)
{
    if (!section && !key && !value)
        return 1;  // nothing is buffered: every change is on disk already
    if (!section || !file || !*file) {
        errno = EINVAL;
        return 0;
    }
    std::string sect = Trimmed(section);
    std::string name = key ? Trimmed(key) : std::string();
    if (key && value && (!ValidSectionName(sect) || !ValidKeyName(name) || HasLineBreak(value))) {
        errno = EINVAL;
        return 0;
    }

    return EditDocument(file, [&](Document& doc) { return ChangeDocument(doc, sect, key ? &name : nullptr, value); });
}

int ProfileWriteSection(
    const char* section, const std::vector<std::pair<std::string, std::string>>& entries, const char* file)
{
    if (!section || !file || !*file) {
        errno = EINVAL;
        return 0;
    }
    const std::string sect = Trimmed(section);
    std::vector<std::pair<std::string, std::string>> lines;
    lines.reserve(entries.size());
    for (const auto& [key, value] : entries) {
        lines.emplace_back(Trimmed(key), value);
        if (!ValidKeyName(lines.back().first) || HasLineBreak(value)) {
            errno = EINVAL;
            return 0;
        }
    }
    if (!ValidSectionName(sect)) {
        errno = EINVAL;
        return 0;
    }
    return EditDocument(file, [&](Document& doc) { return ReplaceSection(doc, sect, lines); });
}

TProfileBatch::~TProfileBatch()
{
    Discard();
}

bool TProfileBatch::Begin(const char* path)
{
    Discard();
    HeldFile held;
    if (!path || !*path || !ReadFile(path, held.original))
        return false;
    held.doc = Parse(held.original);
    std::lock_guard<std::mutex> hold(heldLock);
    if (!heldFiles.emplace(path, std::move(held)).second) {
        errno = EBUSY;
        return false;
    }
    file = path;
    return true;
}

bool TProfileBatch::Commit()
{
    if (file.empty()) {
        errno = EINVAL;
        return false;
    }
    HeldFile held;
    {
        std::lock_guard<std::mutex> hold(heldLock);
        auto it = heldFiles.find(file);
        held = std::move(it->second);
        heldFiles.erase(it);
    }
    const std::string path = std::move(file);
    file.clear();
    // Nothing changed: the file is left alone (a missing one is not made).
    if (!held.changed)
        return true;
    const std::string text = FileText(held.doc, HasBom(held.original));
    return ReplaceFile(path.c_str(), text);
}

void TProfileBatch::Discard()
{
    if (file.empty())
        return;
    std::lock_guard<std::mutex> hold(heldLock);
    heldFiles.erase(file);
    file.clear();
}
