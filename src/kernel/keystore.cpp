/*
 * Keeps typed values in an INI file by turning each into one line of text and back. The setters
 * encode their value and go through Write; QueryValue, with GetValue on top of it, fetches the
 * line through ReadStored and hands it to Decode, which picks the kind from the tag. Presence is
 * judged from ValueNames, for one value as for a whole key, and DeleteKey works from the list that
 * Keys returns. No value is cached between calls: reads and writes go to the `file` member.
 */
#include "kernel/keystore.h"

#include <cstdio>
#include <cstring>

#include "kernel/ascii.h"
#include "kernel/literals.h"
#include "kernel/status.h"
#include "kernel/vectors.h"

namespace {

constexpr const char* kDefaultName = "@";
constexpr const char* kStringTag = "str:";
constexpr const char* kNumberTag = "dword:";
constexpr const char* kBinaryTag = "hex:";

// Null, empty and "@" all reach the same stored value.
const char* NameOf(const char* valueName)
{
    return valueName != nullptr && *valueName != '\0' ? valueName : kDefaultName;
}

bool HasTag(const std::string& text, const char* tag)
{
    std::size_t n = std::char_traits<char>::length(tag);
    // Case is ignored, so a string such as "HEX:12" counts as tagged both when it is encoded and
    // when it is decoded.
    return text.size() >= n && SceAsciiCompareNoCaseN(text.c_str(), tag, n) == 0;
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

// Whether the INI layer reads the text back unchanged and no reader takes it
// for a tagged value.
bool IsPlain(const std::string& text)
{
    for (char c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            return false;
    if (!text.empty() && (IsBlank(text.front()) || IsBlank(text.back())))
        return false;
    return !HasTag(text, kStringTag) && !HasTag(text, kNumberTag) && !HasTag(text, kBinaryTag);
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    c = static_cast<char>(SceAsciiLower(static_cast<unsigned char>(c)));
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

// The text of a quoted string as SceQuoteString wrote it; false when it is
// not one.
bool Unquote(const char* text, std::string& out)
{
    if (*text++ != '"')
        return false;
    out.clear();
    while (*text != '\0' && *text != '"') {
        char c = *text++;
        // The escape is consumed here, so an escaped quote never reaches the loop's test and does
        // not end the text.
        if (c == '\\' && !SceReadEscape(text, c))
            return false;
        out += c;
    }
    // The closing quote must be the last character; text after it makes the whole unquoting fail.
    return *text == '"' && text[1] == '\0';
}

bool ParseNumber(const char* text, std::string& out)
{
    ULONG32 value = 0;
    int digits = 0;
    for (; *text != '\0'; ++text, ++digits) {
        int d = HexDigit(*text);
        // A ninth digit is refused, which keeps the value within 32 bits.
        if (d < 0 || digits == 8)
            return false;
        value = value * 16 + static_cast<ULONG32>(d);
    }
    if (digits == 0)
        return false;
    // Hex goes in and decimal comes out: "0000001f" gives "31".
    out = std::to_string(value);
    return true;
}

// Accepts pairs joined by single commas: "0a,ff" gives two bytes, while "0a," and "0aff" fail.
// Empty text succeeds with no bytes, so empty binary data keeps its kind. On failure `out` may
// hold the bytes read so far.
bool ParseBinary(const char* text, std::string& out)
{
    out.clear();
    while (*text != '\0') {
        int high = HexDigit(text[0]), low = high < 0 ? -1 : HexDigit(text[1]);
        if (low < 0)
            return false;
        out += static_cast<char>(high * 16 + low);
        text += 2;
        if (*text == ',' && text[1] != '\0')
            ++text;
        else if (*text != '\0')
            return false;
    }
    return true;
}

}  // namespace

TUserKeyStore::TUserKeyStore(const char* name) : file(name) {}

std::string TUserKeyStore::EncodeString(const std::string& value)
{
    // A string that looks tagged is wrapped, so "hex:12" comes back as a string and not as one
    // byte.
    return IsPlain(value) ? value : kStringTag + SceQuoteString(value);
}

std::string TUserKeyStore::EncodeNumber(ULONG32 value)
{
    return kNumberTag + SceFormatHex8(value);
}

std::string TUserKeyStore::EncodeBinary(const std::string& bytes)
{
    std::string out = kBinaryTag;
    char pair[4];
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Without the unsigned cast a byte above 0x7f could be sign-extended and print more than
        // two digits.
        std::snprintf(pair, sizeof pair, "%02x", static_cast<unsigned char>(bytes[i]));
        out += (i == 0 ? "" : ",") + std::string(pair);
    }
    return out;
}

TKeyValueKind TUserKeyStore::Decode(const std::string& stored, std::string& value)
{
    // A tagged text that does not parse is kept as the string it is.
    if (HasTag(stored, kNumberTag) && ParseNumber(stored.c_str() + 6, value))
        return TKeyValueKind::Number;
    if (HasTag(stored, kBinaryTag) && ParseBinary(stored.c_str() + 4, value))
        return TKeyValueKind::Binary;
    // Assigning `stored` also replaces whatever a failed parse left in `value`.
    if (!HasTag(stored, kStringTag) || !Unquote(stored.c_str() + 4, value))
        value = stored;
    return TKeyValueKind::String;
}

int TUserKeyStore::Write(const char* key, const char* valueName, const std::string& stored)
{
    TPathname path(file.ProfilePath());
    // A file that does not exist yet passes, since the write below may create it.
    if (path.Exists() && path.IsReadOnly())
        return Fail(ESP_WRITE_ERROR, "The key store is read-only", path.Path());
    // Drops a failure left by an earlier call before this write reports its own.
    file.ClearError();
    if (!file.WriteString(key, NameOf(valueName), stored.c_str()))
        return TheFailure(file);
    return 1;
}

int TUserKeyStore::SetValue(const char* key, const char* value, const char* valueName)
{
    // Null becomes empty text here because a null value passed to the INI layer would remove the
    // key.
    return Write(key, valueName, EncodeString(value != nullptr ? value : ""));
}

int TUserKeyStore::SetNumber(const char* key, ULONG32 value, const char* valueName)
{
    return Write(key, valueName, EncodeNumber(value));
}

int TUserKeyStore::SetBinary(const char* key, const std::string& bytes, const char* valueName)
{
    return Write(key, valueName, EncodeBinary(bytes));
}

int TUserKeyStore::ReadStored(const char* key, const char* valueName, std::string& stored)
{
    // The buffer form of GetString returns 0 for a missing value and for an empty one alike, so
    // presence is settled from the names first.
    bool found = false;
    for (const std::string& name : ValueNames(key))
        found = found || SceAsciiCompareNoCase(name.c_str(), NameOf(valueName)) == 0;
    if (!found)
        return 0;
    // The INI layer cuts a value to the buffer: read again with a larger one
    // until the value fits.
    for (std::size_t size = 1024;; size *= 4) {
        std::vector<char> buffer(size);
        int count = file.GetString(key, NameOf(valueName), buffer.data(), static_cast<int>(size));
        // A count of size - 1 may mean a cut value: 1023 characters in the 1024-byte buffer cause
        // another read with 4096.
        if (static_cast<std::size_t>(count) + 1 < size) {
            // A stored line is text: a NUL byte in a file edited by other
            // hands ends it, as it ends the C string a writer gave.
            stored.assign(buffer.data(), ::strnlen(buffer.data(), static_cast<std::size_t>(count)));
            return 1;
        }
    }
}

int TUserKeyStore::QueryValue(const char* key, const char* valueName, std::string& value, TKeyValueKind& kind)
{
    std::string stored;
    if (!ReadStored(key, valueName, stored))
        return 0;
    // `value` and `kind` are set only once the value is found; on a 0 result they stay as the
    // caller left them.
    kind = Decode(stored, value);
    return 1;
}

int TUserKeyStore::GetValue(const char* key, std::string& value, const char* valueName)
{
    TKeyValueKind kind;
    return QueryValue(key, valueName, value, kind);
}

int TUserKeyStore::KeyExists(const char* key)
{
    return ValueNames(key).empty() ? 0 : 1;
}

int TUserKeyStore::DeleteKey(const char* key)
{
    // The trailing backslash limits the prefix match to real subkeys: deleting "A\B" takes "A\B\C"
    // but leaves "A\BC".
    std::string below = std::string(key) + "\\";
    // Keys returns a copy of the names, so removing sections does not disturb the loop.
    for (const std::string& section : Keys()) {
        bool under =
            section.size() >= below.size() && SceAsciiCompareNoCaseN(section.c_str(), below.c_str(), below.size()) == 0;
        if (SceAsciiCompareNoCase(section.c_str(), key) != 0 && !under)
            continue;
        // A null key name removes the whole section. The first failure stops the loop, and
        // sections already removed stay removed.
        if (!file.WriteString(section.c_str(), nullptr, nullptr))
            return TheFailure(file);
    }
    return 1;
}

int TUserKeyStore::DeleteValue(const char* key, const char* valueName)
{
    if (!file.WriteString(key, NameOf(valueName), nullptr))
        return TheFailure(file);
    return 1;
}

std::vector<std::string> TUserKeyStore::Keys()
{
    std::vector<char> buffer(1 << 16);
    int count = file.GetString(nullptr, nullptr, buffer.data(), static_cast<int>(buffer.size()));
    std::vector<std::string> keys;
    // Names lie end to end, each closed by a NUL: with "A" at 0, "BC" starts at 2 and the next
    // name would start at 5. An empty name ends the list.
    for (int at = 0; at < count && buffer[at] != '\0';) {
        keys.emplace_back(&buffer[at]);
        at += static_cast<int>(keys.back().size()) + 1;
    }
    return keys;
}

std::vector<std::string> TUserKeyStore::ValueNames(const char* key)
{
    TArgv names;
    // This form skips names that differ only in case, so each value is listed once.
    file.GetSectionKeywords(key, names);
    std::vector<std::string> out;
    // A line with no name before its "=" is no value of the key: an empty
    // name asks for the default value "@", so it could not be read back.
    for (int i = 0; names[i] != nullptr; ++i)
        if (*names[i] != '\0')
            out.emplace_back(names[i]);
    return out;
}
