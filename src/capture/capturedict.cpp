// Capture dictionaries: kind names, one INI section's word table, and the
// three tables that answer together.
#include "capture/capturedict.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "capture/tokens.h"
#include "kernel/ascii.h"
#include "kernel/inifile.h"
#include "kernel/profile.h"
#include "kernel/system.h"

namespace {

// Files behind a profile that a table reads at most (a chain is short; this
// only stops a loop).
constexpr int kMaxFallbacks = 8;

struct KindName {
    const char* name;
    int code;
};

// Both CnvToken conversions search this table, and GetTokenByInd exposes its order, so a row
// inserted in the middle shifts the index of each kind after it.
const KindName kKindNames[] = {
    {"Modifier", TK_MODIFIER},
    {"ModifierMacro", TK_MODIFIER_MACRO},
    {"Ignore", TK_IGNORE},
    {"IgnoreMacro", TK_IGNORE_MACRO},
    {"IdentifierMacro", TK_IDENTIFIER_MACRO},
    {"MacroUsage", TK_MACRO_USAGE},
    {"StmtMacro", TK_STMT_MACRO},
    {"Type", TK_TYPE},
    {"TypeMacro", TK_TYPE_MACRO},
    {"MfcBeginMap", TK_MFC_BEGIN_MAP},
    {"MfcBeginPart", TK_MFC_BEGIN_PART},
    {"MfcDeclareMacro", TK_MFC_DECLARE_MACRO},
    {"MfcEndMap", TK_MFC_END_MAP},
    {"MfcEndPart", TK_MFC_END_PART},
    {"MfcImplementMacro", TK_MFC_IMPLEMENT_MACRO},
    {"OwlDeclareResponseTable", TK_OWL_DECLARE_RESPONSE_TABLE},
    {"OwlDefineResponseTable", TK_OWL_DEFINE_RESPONSE_TABLE},
    {"OwlEndResponseTable", TK_OWL_END_RESPONSE_TABLE},
    {"Explicit", TK_EXPLICIT},
    {"Friend", TK_FRIEND},
    {"Inline", TK_INLINE},
    {"Static", TK_STATIC},
    {"Virtual", TK_VIRTUAL},
    {"Extern", TK_EXTERN},
    {"ExternC", TK_EXTERN_C},
    {"Class", TK_CLASS},
    {"Struct", TK_STRUCT},
    {"Union", TK_UNION},
    {"Public", TK_PUBLIC},
    {"Protected", TK_PROTECTED},
    {"Private", TK_PRIVATE},
    {"Throw", TK_THROW},
    {"ExceptionSpecification", TK_EXCEPTION_SPECIFICATION},
    {"BeginExternC", TK_BEGIN_EXTERN_C},
    {"BeginNamespace", TK_BEGIN_NAMESPACE},
    {"BeginStdNamespace", TK_BEGIN_STD_NAMESPACE},
    {"EndExternC", TK_END_EXTERN_C},
    {"EndNamespace", TK_END_NAMESPACE},
};

constexpr int kKindCount = sizeof kKindNames / sizeof kKindNames[0];
// Stops the build when a row is added or dropped, because the header states the number of kinds as
// a fixed figure.
static_assert(kKindCount == 38);

std::string Trimmed(const char* begin, const char* end)
{
    SceAsciiTrim(begin, end);
    return std::string(begin, end);
}

// Whether `keys` holds `key`; key names compare as the INI file compares
// them, without regard to case.
bool HoldsKey(const std::vector<std::string>& keys, const std::string& key)
{
    for (const std::string& held : keys)
        if (SceAsciiCompareNoCase(held.c_str(), key.c_str()) == 0)
            return true;
    return false;
}

// The key names of `section` in `file` itself (not its parents), each once,
// so that a table reads back exactly what it wrote there. A key written
// twice is one key, whose value is its first: read twice, its word would
// take that value's kind again after the keys between.
std::vector<std::string> SectionKeys(TIniFile& file, const char* section)
{
    std::vector<char> buffer(4096);
    int length = 0;
    for (;;) {
        // A null key asks for the names of the section's keys, each ended by a zero byte, with one
        // more zero after the last. A length within two of the buffer size may mean a list cut
        // short: at 4096 bytes, 4094 or more leads to another read with 8192.
        length = file.GetString(section, nullptr, buffer.data(), static_cast<int>(buffer.size()));
        if (length < static_cast<int>(buffer.size()) - 2)
            break;
        buffer.resize(buffer.size() * 2);
    }
    std::vector<std::string> keys;
    // An empty name ends the list. The buffer starts out zeroed, so a section without keys gives
    // an empty result.
    for (const char* key = buffer.data(); *key; key += std::strlen(key) + 1)
        if (!HoldsKey(keys, key))
            keys.emplace_back(key);
    return keys;
}

}  // namespace

// ---- TAbsCaptureDict

void TAbsCaptureDict::Add(const char*, int) {}

int TAbsCaptureDict::Delete(const char*)
{
    return 1;
}

int TAbsCaptureDict::Load(TIniFile*, const char*)
{
    return 0;
}

int TAbsCaptureDict::Save(TIniFile*, const char*)
{
    return 0;
}

void TAbsCaptureDict::Flush() {}

const char* TAbsCaptureDict::GetFirst()
{
    return nullptr;
}

const char* TAbsCaptureDict::GetNext()
{
    return nullptr;
}

int TAbsCaptureDict::CnvToken(const char* name)
{
    // The answer for no name is -1 and not 0, since 0 is what Lookup returns for an unknown word.
    if (name == nullptr)
        return -1;
    for (const KindName& kind : kKindNames)
        if (std::strcmp(kind.name, name) == 0)
            return kind.code;
    return -1;
}

const char* TAbsCaptureDict::CnvToken(int code)
{
    for (const KindName& kind : kKindNames)
        if (kind.code == code)
            return kind.name;
    return nullptr;
}

int TAbsCaptureDict::GetNumTokens()
{
    return kKindCount;
}

const char* TAbsCaptureDict::GetTokenByInd(int index)
{
    return index >= 0 && index < kKindCount ? kKindNames[index].name : nullptr;
}

// ---- TCaptureDictTable

TCaptureDictTable::TCaptureDictTable(TIniFile* file, const char* section, int fallbacks) : fallbacks(fallbacks)
{
    // The section name has to be in place before the load, which passes two nulls and so reads
    // whatever is remembered here. Without a file the table starts empty, and a later Load or Save
    // can still supply one.
    Remember(file, section != nullptr ? section : DefaultSection);
    if (file != nullptr)
        Load(nullptr, nullptr);
}

TCaptureDictTable::~TCaptureDictTable() = default;

void TCaptureDictTable::Remember(TIniFile* newFile, const char* newSection)
{
    // Null means "keep the present one", which lets Load and Save run without arguments. A file
    // given to either one stays in use for the calls that follow.
    if (newFile != nullptr)
        file = newFile;
    if (newSection != nullptr)
        section = newSection;
}

void TCaptureDictTable::Add(const char* word, int kind)
{
    if (word == nullptr)
        return;
    auto found = places.find(word);
    if (found != places.end()) {
        // The word keeps its place and only its kind changes. If a section lists Foo under two
        // keys, the kind read last wins, at the position of the first.
        words[found->second].second = kind;
        return;
    }
    // The place is taken before the word is appended, when the size equals the index the word is
    // about to get; swapping these two lines would make each place one too high.
    places.emplace(word, words.size());
    words.emplace_back(word, kind);
}

int TCaptureDictTable::Delete(const char* word)
{
    if (word == nullptr)
        return 0;
    auto found = places.find(word);
    if (found == places.end())
        return 0;
    words.erase(words.begin() + static_cast<std::ptrdiff_t>(found->second));
    // Rebuilt rather than patched: the erased word's followers moved up one.
    places.clear();
    for (size_t i = 0; i < words.size(); ++i)
        places.emplace(words[i].first, i);
    return 1;
}

int TCaptureDictTable::Load(TIniFile* newFile, const char* newSection)
{
    Remember(newFile, newSection);
    // Checked before the flush, so a table without a file keeps the words it has.
    if (file == nullptr)
        return 0;
    // The file's words replace the table's: a word deleted from the file must
    // not come back with the next save.
    Flush();
    char value[1024];
    std::vector<std::string> keys = SectionKeys(*file, section.c_str());
    // A key of a file hides the same key of the files behind it.
    TIniFile* behind = fallbacks ? file->DefIniFile() : nullptr;
    // Nearer files come first, and keys are compared, not words: `0=Foo,TypeMacro` in front hides
    // `0=Bar,Ignore` behind it, and Bar is not loaded from that key.
    for (int depth = 0; behind != nullptr && depth < kMaxFallbacks; behind = behind->DefIniFile(), ++depth)
        for (const std::string& key : SectionKeys(*behind, section.c_str()))
            if (!HoldsKey(keys, key))
                keys.push_back(key);
    for (const std::string& key : keys) {
        // Keys found in the files behind are also read through the front file, so this relies on
        // GetString falling back along the same chain.
        file->GetString(section.c_str(), key.c_str(), value, sizeof value);
        const char* comma = std::strchr(value, ',');
        if (comma == nullptr || std::strchr(comma + 1, ',') != nullptr)
            continue;
        // Both halves are trimmed because CnvToken and Lookup compare exactly: ` Foo , Type ` must
        // give `Foo` and `Type`.
        const std::string word = Trimmed(value, comma);
        const std::string kind = Trimmed(comma + 1, comma + std::strlen(comma));
        // An unknown kind name still enters the word, with kind -1. That is not zero, so
        // TCaptureDict::Lookup takes it as an answer and does not ask the tables after this one.
        Add(word.c_str(), CnvToken(kind.c_str()));
    }
    return 1;
}

int TCaptureDictTable::Lookup(const char* word)
{
    if (word == nullptr)
        return 0;
    auto found = places.find(word);
    return found == places.end() ? 0 : words[found->second].second;
}

int TCaptureDictTable::Save(TIniFile* newFile, const char* newSection)
{
    Remember(newFile, newSection);
    if (file == nullptr)
        return 0;
    // Null key and value remove the whole section first. Otherwise a table that shrank from five
    // words to three would leave the old keys 3 and 4 behind, and the next load would bring their
    // words back.
    if (!file->WriteString(section.c_str(), nullptr, nullptr))
        return 0;
    // The key counts every word, so a word of an unknown kind leaves a gap
    // in the numbers where it stood.
    int key = -1;
    for (const auto& [word, kind] : words) {
        ++key;
        // Three words of kinds Type, -1 and Ignore are written under the keys 0 and 2.
        const char* name = CnvToken(kind);
        if (name == nullptr)
            continue;
        const std::string value = word + "," + name;
        if (!file->WriteString(section.c_str(), std::to_string(key).c_str(), value.c_str()))
            return 0;
    }
    return 1;
}

void TCaptureDictTable::Flush()
{
    // The places are indexes into the words, so the two must be emptied together; the cursor goes
    // back to the start with them.
    words.clear();
    places.clear();
    cursor = 0;
}

const char* TCaptureDictTable::GetFirst()
{
    cursor = 0;
    return GetNext();
}

const char* TCaptureDictTable::GetNext()
{
    if (cursor >= words.size())
        return nullptr;
    // The pointer refers to the string held in the table, so it should not be kept across an Add,
    // Delete, Load or Flush.
    return words[cursor++].first.c_str();
}

// ---- TCaptureDict

TCaptureDict::TCaptureDict(TSystem* system, TIniFile* projectFile, const char* section)
{
    if (system != nullptr) {
        // Only the system table reads the files behind its profile; the user and project tables
        // take the keys of their own file alone.
        systemDict = std::make_unique<TCaptureDictTable>(system->GetSystemProfile(), nullptr, 1);
        userDict = std::make_unique<TCaptureDictTable>(system->GetUserProfile(0), nullptr);
        TIniFile* project = projectFile != nullptr ? projectFile : system->GetProjectProfile();
        projectDict = std::make_unique<TCaptureDictTable>(project, section);
    } else {
        // These two tables exist but have no file, so Load and Save of the whole dictionary return
        // 0 here even when the project table succeeds.
        systemDict = std::make_unique<TCaptureDictTable>(nullptr, nullptr);
        userDict = std::make_unique<TCaptureDictTable>(nullptr, nullptr);
        projectDict = std::make_unique<TCaptureDictTable>(projectFile, section);
    }
}

TCaptureDict::TCaptureDict(const TCaptureDict& other) : TAbsCaptureDict(other)
{
    *this = other;
}

TCaptureDict& TCaptureDict::operator=(const TCaptureDict& other)
{
    if (this == &other)
        return *this;
    // The words are copied, but the copied table borrows the same INI file object, so saving the
    // copy rewrites the same section as saving the source.
    auto copy = [](const std::unique_ptr<TCaptureDictTable>& table) {
        return table ? std::make_unique<TCaptureDictTable>(*table) : nullptr;
    };
    systemDict = copy(other.systemDict);
    userDict = copy(other.userDict);
    projectDict = copy(other.projectDict);
    return *this;
}

TCaptureDict::~TCaptureDict() = default;

std::vector<TCaptureDictTable*> TCaptureDict::Tables() const
{
    std::vector<TCaptureDictTable*> tables;
    // Load and Save work through the tables in this order, the reverse of the order in which
    // Lookup asks them.
    for (TCaptureDictTable* table : {systemDict.get(), userDict.get(), projectDict.get()})
        if (table != nullptr)
            tables.push_back(table);
    return tables;
}

int TCaptureDict::Lookup(const char* name)
{
    for (TCaptureDictTable* table : {projectDict.get(), userDict.get(), systemDict.get()}) {
        if (table == nullptr)
            continue;
        // A kind of 0 counts as no answer and passes the question on. With Foo as Ignore in the
        // project and TypeMacro in the system table, the result is Ignore.
        if (const int kind = table->Lookup(name))
            return kind;
    }
    return 0;
}

int TCaptureDict::Load(TIniFile* file, const char* section)
{
    int result = 1;
    for (TCaptureDictTable* table : Tables()) {
        const bool project = table == projectDict.get();
        // Only the project table receives the arguments; the nulls make the others reuse their own
        // file and section. A failure is noted without ending the loop, so the remaining tables
        // are still loaded.
        if (!table->Load(project ? file : nullptr, project ? section : nullptr))
            result = 0;
    }
    return result;
}

int TCaptureDict::Save(TIniFile* file, const char* section)
{
    int result = 1;
    for (TCaptureDictTable* table : Tables()) {
        const bool project = table == projectDict.get();
        // The system table's words include those it loaded from the files behind its profile, and
        // saving writes them all into the profile itself.
        if (!table->Save(project ? file : nullptr, project ? section : nullptr))
            result = 0;
    }
    return result;
}
