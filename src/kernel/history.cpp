/*
 * Keeps lists of typed texts in memory over an INI file, and turns window placements into one-line
 * INI values and back. GetHistory loads a list into the map and stamps its use; SaveChanges writes
 * the changed ones, and Flush and OnIdleTime call it before they delete lists. A TAppWindowInfo is
 * itself the String that holds its key: Save writes the text made by Format, and Load hands the
 * stored text to Parse. KeyOf and NameOf convert between window names and keys that an INI line
 * can hold.
 */
#include "kernel/history.h"

#include <cstring>
#include <vector>

#include "kernel/ascii.h"
#include "kernel/literals.h"

// ---------------------------------------------------------------------------
// THistoryCache

bool THistoryCache::ByteLess::operator()(const String& a, const String& b) const
{
    return std::strcmp(a, b) < 0;
}

THistoryCache::THistoryCache(TIniFile* iniFile) : iniFile(iniFile) {}

THistoryCache::~THistoryCache()
{
    // May still write, so the INI file must outlive the cache.
    Flush(autoSave);
}

TArgv* THistoryCache::GetHistory(const char* name)
{
    Entry& entry = entries[String(name ? name : "")];
    if (entry.list == nullptr) {
        entry.list = new TMRUArgv(maxHistoryDepth + 1, 0);
        // A missing or unreadable list is an empty list.
        if (iniFile)
            iniFile->GetHistory(name, *entry.list);
        // What was just read is not a change.
        entry.list->ClearFlags();
    }
    // Stamped for a cached list too. Adding through a kept pointer does not renew the stamp, and
    // the pointer dangles once Flush or OnIdleTime drops the list, so callers should ask again for
    // each use.
    entry.lastUse = clock();
    return entry.list;
}

int THistoryCache::SaveChanges()
{
    for (auto& [name, entry] : entries) {
        if (entry.list == nullptr || !entry.list->IsDirty())
            continue;
        if (iniFile)
            iniFile->WriteHistory(name, *entry.list);
        entry.list->ClearFlags();
    }
    // Asked once after the loop, so a failed write of one list does not keep the others from being
    // tried.
    if (iniFile && iniFile->Error())
        return TheFailure(*iniFile);
    return 1;
}

int THistoryCache::Flush(int save)
{
    if (save)
        SaveChanges();
    // The entries hold plain pointers, which clearing the map would not free.
    for (auto& [name, entry] : entries)
        delete entry.list;
    entries.clear();
    return Error() ? 0 : 1;
}

void THistoryCache::OnIdleTime()
{
    if (idleTimePeriod == 0)
        return;
    LONG32 now = clock();
    // The period must be exceeded, not just reached: with 2 seconds and a last run at 100, the
    // next one happens at 103.
    if (now - lastIdleTime <= idleTimePeriod)
        return;
    if (autoSave)
        SaveChanges();
    if (autoDeleteTimeout != 0) {
        for (auto it = entries.begin(); it != entries.end(); ++it) {
            // With a timeout of 7200 and the time at 10000, a list last used at 2799 goes and one
            // used at 2800 stays.
            if (it->second.lastUse < now - autoDeleteTimeout) {
                delete it->second.list;
                // Erasing makes the iterator invalid, so the loop has to end here; other expired
                // lists wait for later idle runs.
                entries.erase(it);
                break;
            }
        }
    }
    lastIdleTime = now;
}

// ---------------------------------------------------------------------------
// TAppWindowInfo

const char TAppWindowInfo::szDefaultSectionName[] = "App Windows";

String TAppWindowInfo::Format() const
{
    String text;
    if (showState != 1)
        text << showState << ";";
    text << x << "," << y;
    // Both numbers are written when either is set, as Parse refuses a width without a height.
    // State 3 at 10,20 with size 300 by 200 gives "3;10,20,300,200".
    if (width != -1 || height != -1)
        text << "," << width << "," << height;
    if (extra.Len() > 0) {
        text << ";";
        // Parse trims every kind of blank from a bare text and reads a text
        // that begins with a quote as quoted: such texts are quoted, with the
        // quote character they do not hold.
        bool quote = extra[0] == '"' || extra[0] == '\'';
        for (const char* p = extra; *p && !quote; ++p)
            quote = SceAsciiIsSpace(static_cast<unsigned char>(*p)) != 0;
        if (quote) {
            const char mark = std::strchr(extra, '"') && !std::strchr(extra, '\'') ? '\'' : '"';
            text << mark << extra << mark;
        } else {
            text << extra;
        }
    }
    return text;
}

namespace {

void SkipBlanks(const char*& p)
{
    while (SceAsciiIsSpace(*p))
        ++p;
}

// A number with the white space around it.
int ReadNumber(const char*& p, LONG32& value)
{
    SkipBlanks(p);
    if (!SceParseNumber(p, value))
        return 0;
    SkipBlanks(p);
    return 1;
}

}  // namespace

int TAppWindowInfo::Parse(const char* text)
{
    const char* p = text ? text : "";
    // Parts are read into locals and reach the members only after the last check. A part left out
    // takes the default set here, not the member's old value.
    LONG32 show = 1, a = 0, b = 0, c = -1, d = -1;

    if (!ReadNumber(p, a))
        return 0;
    // The first number is x unless a semicolon follows: "10,20" has x 10, while in "3;10,20" the 3
    // becomes the show state and x is read anew.
    if (*p == ';') {
        show = a;
        ++p;
        if (!ReadNumber(p, a))
            return 0;
    }
    if (*p != ',')
        return 0;
    ++p;
    if (!ReadNumber(p, b))
        return 0;
    if (*p == ',') {
        ++p;
        if (!ReadNumber(p, c) || *p != ',')
            return 0;
        ++p;
        if (!ReadNumber(p, d))
            return 0;
    }

    // Unlike the numbers, an absent extra text keeps the old one: "1,2" leaves it alone, "1,2;"
    // empties it.
    int hasExtra = 0;
    String newExtra;
    if (*p == ';') {
        ++p;
        SkipBlanks(p);
        hasExtra = 1;
        if (*p == '"' || *p == '\'') {
            // The quoted text is never longer than the rest of the value.
            std::vector<char> buffer(std::strlen(p) + 1);
            if (!SceParseString(p, buffer.data(), static_cast<int>(buffer.size())))
                return 0;
            newExtra = buffer.data();
        } else {
            newExtra = p;
            newExtra.Trim(TrimBoth);
        }
    }

    showState = show;
    x = a;
    y = b;
    width = c;
    height = d;
    if (hasExtra)
        extra = newExtra;
    return 1;
}

int TAppWindowInfo::Load(TIniFile* iniFile, const char* section)
{
    if (iniFile == nullptr)
        return 0;
    char buffer[256];
    if (iniFile->GetString(section ? section : szDefaultSectionName, *this, buffer, sizeof buffer) <= 0)
        return 0;
    return Parse(buffer);
}

int TAppWindowInfo::Save(TIniFile* iniFile, const char* section)
{
    if (iniFile == nullptr)
        return 0;
    return iniFile->WriteString(section ? section : szDefaultSectionName, *this, Format());
}

namespace {

constexpr char kEncodedKey = '%';

bool HoldsAsKey(const std::string& name)
{
    // The test for empty comes first because front and back need a character. A leading '%' is
    // refused so that it marks encoded keys only; "50%.txt" stays as it is.
    return !name.empty() && name.find_first_of("=\r\n") == std::string::npos &&
           std::string("[;#%").find(name.front()) == std::string::npos && !SceAsciiIsSpace(name.front()) &&
           !SceAsciiIsSpace(name.back());
}

}  // namespace

std::string TAppWindowInfo::KeyOf(const std::string& name)
{
    if (HoldsAsKey(name))
        return name;
    static const char hex[] = "0123456789ABCDEF";
    std::string key(1, kEncodedKey);
    for (std::size_t i = 0; i < name.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        const bool edge = (i == 0 || i + 1 == name.size()) && (SceAsciiIsSpace(c) || std::strchr("[;#", c) != nullptr);
        // '%' is encoded as well, or NameOf would take a "%41" in the name for an escape. "a=b"
        // becomes "%a%3Db", and an empty name becomes "%" alone.
        if (c == '%' || c == '=' || c == '\r' || c == '\n' || edge) {
            key += '%';
            key += hex[c >> 4];
            key += hex[c & 15];
        } else {
            key += static_cast<char>(c);
        }
    }
    return key;
}

std::string TAppWindowInfo::NameOf(const std::string& key)
{
    if (key.empty() || key.front() != kEncodedKey)
        return key;
    std::string name;
    for (std::size_t i = 1; i < key.size(); ++i) {
        // Both digits must lie inside the key: "%a%3" ends too early for an escape and gives
        // "a%3".
        const int high = key[i] == '%' && i + 2 < key.size() ? SceHexValue(key[i + 1]) : -1;
        const int low = high >= 0 ? SceHexValue(key[i + 2]) : -1;
        if (low >= 0) {
            name += static_cast<char>(high * 16 + low);
            i += 2;
        } else {
            name += key[i];
        }
    }
    return name;
}
