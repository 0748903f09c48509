#include "model/classref.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "kernel/ascii.h"
#include "kernel/fmtbuf.h"
#include "kernel/literals.h"
#include "kernel/profile.h"
#include "kernel/vectors.h"

namespace {

// The name ends at a '@', TAB or ';' that a decimal digit follows, or at a
// ';' before a negative coordinate (a '-' and a digit), as the writer puts
// a position with a negative x straight behind a name without class id.
int EndsName(const char* p)
{
    const auto digit = [](char c) { return SceAsciiIsDigit(static_cast<unsigned char>(c)); };
    if (*p == ';' && p[1] == '-')
        return digit(p[2]);
    return (*p == '@' || *p == '\t' || *p == ';') && digit(p[1]);
}

// The entry's text without its selection mark.
const char* WithoutMark(const char* entry)
{
    return (*entry == '+' || *entry == '-') ? entry + 1 : entry;
}

// The longest value of a stored entry, as profile reads give it.
constexpr int kEntrySize = 256;

}  // namespace

// ---------------------------------------------------------------------------
// TClassRef

TClassRef::TClassRef(const char* text)
{
    if (text != nullptr)
        Parse(text);
}

int TClassRef::Parse(const char* text)
{
    strClassName = "";
    cid = 0;
    nPosX = nPosY = -1;
    const char* p = text ? text : "";
    while (*p == ' ')
        ++p;
    bSelected = 0;
    if (*p == '+' || *p == '-')
        bSelected = *p++ == '+';

    const char* name = p;
    while (*p != '\0' && !EndsName(p))
        ++p;
    strClassName = String(name, static_cast<unsigned>(p - name));

    if (*p == '@' || *p == '\t') {
        ++p;
        ULONG32 id = 0;
        if (!SceParseNumber(p, id))
            return 0;
        cid = id;
    }
    if (*p == ';') {
        ++p;
        LONG32 x = 0, y = 0;
        if (!SceParseNumber(p, x) || *p != ',')
            return 0;
        ++p;
        if (!SceParseNumber(p, y))
            return 0;
        nPosX = x;
        nPosY = y;
    }
    return *p == '\0';
}

void TClassRef::Unparse(String& out, char separator, int withMark) const
{
    out = "";
    if (withMark)
        out += bSelected ? '+' : '-';
    out += strClassName;
    if (cid != 0) {
        out += separator;
        out << static_cast<unsigned>(cid);
    }
    if (nPosX != -1 && nPosY != -1) {
        out += ';';
        out << nPosX;
        out += ',';
        out << nPosY;
    }
}

int TClassRef::CarriesName(const char* name)
{
    TClassRef written;
    written.strClassName = name ? name : "";
    for (ULONG32 id : {0u, 1u}) {
        written.cid = id;
        String text;
        written.Unparse(text, '@', 0);
        TClassRef read;
        if (!read.Parse(text) || read.strClassName != written.strClassName || read.cid != id)
            return 0;
    }
    return 1;
}

void TClassRef::Unparse(TFmtBuf& out, char separator, int withMark) const
{
    String text;
    Unparse(text, separator, withMark);
    out << static_cast<const char*>(text);
}

// ---------------------------------------------------------------------------
// TClassRefList

TClassRefList::TClassRefList(int capacity, int expand) : TArgv(capacity, expand) {}

int TClassRefList::Find(const char* name) const
{
    for (int i = 0; i < Argc(); ++i) {
        TClassRef ref;
        ref.Parse(argv[i]);
        if (std::strcmp(ref.strClassName, name ? name : "") == 0)
            return i;
    }
    return -1;
}

int TClassRefList::Find(ULONG32 classId) const
{
    for (int i = 0; i < Argc(); ++i) {
        TClassRef ref;
        ref.Parse(argv[i]);
        if (ref.cid == classId)
            return i;
    }
    return -1;
}

int TClassRefList::Save(TProfile* profile)
{
    char section[kEntrySize];
    char countKey[kEntrySize];
    if (profile == nullptr || !profile->LookupSection(nSection, section, sizeof section) ||
        profile->GetMap() == nullptr ||
        !profile->GetMap()->MapKey(SceProfileItem(nSection, nCountItem), countKey, sizeof countKey))
        return 0;
    // The count, then each entry under its index, written as one section.
    const int count = Argc();  // counted once: counting walks the list
    std::vector<std::pair<std::string, std::string>> entries;
    entries.reserve(static_cast<size_t>(count) + 1);
    entries.emplace_back(countKey, std::to_string(count));
    for (int i = 0; i < count; ++i) {
        std::string entry(argv[i]);
        if (const std::string::size_type tab = entry.find('\t'); tab != std::string::npos)
            entry[tab] = '@';
        entries.emplace_back(std::to_string(i), std::move(entry));
    }
    if (!profile->WriteSection(section, entries)) {
        if (!profile->Error())
            profile->Fail(ESP_WRITE_ERROR, profile->Path());
        return 0;
    }
    return 1;
}

namespace {

// The entry keys of `section` below `count`, in ascending order. The keys
// are taken from the section itself rather than tried one by one up to the
// stored count, so a file whose count is huge loads as fast as its entries
// allow. A key is an entry's only when it is written as `String(i)` writes
// it: decimal digits without a leading zero.
std::vector<LONG32> StoredIndexes(TProfile& profile, const char* section, LONG32 count)
{
    TArgv keys;
    profile.GetSectionKeywords(section, keys);
    std::vector<LONG32> indexes;
    const int keyCount = keys.Argc();  // counted once: counting walks the list
    for (int k = 0; k < keyCount; ++k) {
        std::string_view key(keys[k]);
        if (key.empty() || key.size() > 10 || (key.size() > 1 && key[0] == '0') ||
            key.find_first_not_of("0123456789") != std::string_view::npos)
            continue;
        long long index = std::stoll(std::string(key));
        if (index < count)
            indexes.push_back(static_cast<LONG32>(index));
    }
    std::sort(indexes.begin(), indexes.end());
    indexes.erase(std::unique(indexes.begin(), indexes.end()), indexes.end());
    return indexes;
}

}  // namespace

int TClassRefList::Load(TProfile* profile)
{
    Flush(DeleteIfOwner);
    if (profile == nullptr)
        return 0;
    LONG32 count = 0;
    if (!profile->GetNumber(SceProfileItem(nSection, nCountItem), count, 0))
        return 0;
    char section[kEntrySize];
    if (!profile->LookupSection(nSection, section, sizeof section))
        return 0;
    for (LONG32 i : StoredIndexes(*profile, section, count)) {
        // Whole, however long the class's name.
        std::string entry;
        profile->GetString(section, String(static_cast<int>(i)), entry);
        if (!entry.empty())
            Add(entry.c_str());
    }
    return 1;
}

void TClassRefList::Sort()
{
    std::stable_sort(argv, argv + argc,
        [](const char* a, const char* b) { return SceCompareNames(WithoutMark(a), WithoutMark(b)) < 0; });
}
