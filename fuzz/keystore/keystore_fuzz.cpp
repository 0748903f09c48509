// The per-user key store's file: its value tags read back.
//
// The input is the store's INI file as a user or another program left it.
// Promises, for every value of every key: it reads, and its kind is the one
// its tag names when the tag parses ("dword:" up to eight hex digits as the
// number's decimal text, "hex:" byte pairs as the bytes, "str:" a quoted
// text), else it is the string it is; written again by its kind into a
// fresh store it reads back as the same value of the same kind; and encoded
// again it decodes to the same. Points the seeds reach: a plain string, a
// quoted string, a number, binary data, a malformed tag kept as a string.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "kernel/keystore.h"
#include "kernel/status.h"
#include "support/fuzzsupport.h"

namespace {

TFuzzPoint plainRead("a plain string is read");
TFuzzPoint quotedRead("a quoted string is read");
TFuzzPoint numberRead("a number is read");
TFuzzPoint binaryRead("binary data is read");
TFuzzPoint malformedKept("a malformed tag is kept as a string");

bool StartsWithNoCase(const std::string& text, const char* tag)
{
    std::size_t n = std::char_traits<char>::length(tag);
    if (text.size() < n)
        return false;
    for (std::size_t i = 0; i < n; ++i)
        if (SceAsciiLower(static_cast<unsigned char>(text[i])) != static_cast<unsigned char>(tag[i]))
            return false;
    return true;
}

std::string Encode(TKeyValueKind kind, const std::string& value)
{
    switch (kind) {
    case TKeyValueKind::Number:
        return TUserKeyStore::EncodeNumber(static_cast<ULONG32>(std::strtoul(value.c_str(), nullptr, 10)));
    case TKeyValueKind::Binary:
        return TUserKeyStore::EncodeBinary(value);
    case TKeyValueKind::String:
        break;
    }
    return TUserKeyStore::EncodeString(value);
}

int Write(TUserKeyStore& store, TKeyValueKind kind, const std::string& value)
{
    switch (kind) {
    case TKeyValueKind::Number:
        return store.SetNumber("K", static_cast<ULONG32>(std::strtoul(value.c_str(), nullptr, 10)), "v");
    case TKeyValueKind::Binary:
        return store.SetBinary("K", value, "v");
    case TKeyValueKind::String:
        break;
    }
    return store.SetValue("K", value.c_str(), "v");
}

// The raw line of a value as the INI layer reads it, up to a NUL byte.
std::string Raw(TUserKeyStore& store, const std::string& key, const std::string& name, std::size_t size)
{
    std::string buffer(size + 2, '\0');
    int count = store.File().GetString(key.c_str(), name.c_str(), buffer.data(), static_cast<int>(buffer.size()));
    return std::string(buffer.c_str(), ::strnlen(buffer.c_str(), static_cast<std::size_t>(count)));
}

// The kind read against the tag of the raw line.
void CheckKind(const std::string& raw, TKeyValueKind kind, const std::string& value)
{
    const bool number = StartsWithNoCase(raw, "dword:"), binary = StartsWithNoCase(raw, "hex:");
    const bool tagged = number || binary || StartsWithNoCase(raw, "str:");
    FUZZ_CHECK(kind != TKeyValueKind::Number || number, "only a dword tag reads as a number");
    FUZZ_CHECK(kind != TKeyValueKind::Binary || binary, "only a hex tag reads as binary data");
    if (kind == TKeyValueKind::Number)
        FUZZ_CHECK(!value.empty() && value.size() <= 10, "a number reads as its decimal text");
    if (kind == TKeyValueKind::Binary)
        FUZZ_CHECK(value.size() <= raw.size() / 2, "binary data has a byte per pair");
    FUZZ_CHECK(tagged || value == raw, "an untagged value reads as it stands");
    numberRead.ReachIf(kind == TKeyValueKind::Number);
    binaryRead.ReachIf(kind == TKeyValueKind::Binary);
    plainRead.ReachIf(!tagged);
    if (kind == TKeyValueKind::String && tagged) {
        quotedRead.ReachIf(value != raw);
        malformedKept.ReachIf(value == raw);
    }
}

// One value of the input's store: its kind against its tag, its encoding
// decoded again, and a copy by kind in a fresh store.
void CheckValue(TUserKeyStore& store, const std::string& key, const std::string& name, std::size_t size)
{
    std::string value, decoded;
    TKeyValueKind kind = TKeyValueKind::String;
    FUZZ_CHECK(store.QueryValue(key.c_str(), name.c_str(), value, kind), "a listed value reads");
    CheckKind(Raw(store, key, name, size), kind, value);
    FUZZ_CHECK(TUserKeyStore::Decode(Encode(kind, value), decoded) == kind && decoded == value,
        "a value encoded again decodes to the same");

    const std::string copyFile = TFuzzScratch::Dir() + "/copy.ini";
    std::remove(copyFile.c_str());
    TUserKeyStore copy(copyFile.c_str());
    FUZZ_CHECK(Write(copy, kind, value), "a value is written into a fresh store");
    std::string back;
    TKeyValueKind backKind = TKeyValueKind::String;
    FUZZ_CHECK(copy.QueryValue("K", "v", back, backKind), "the copy reads");
    // A string is set as a C string: a NUL that a "str:" escape put in the
    // value ends the copy.
    if (kind == TKeyValueKind::String)
        value.resize(value.find('\0') == std::string::npos ? value.size() : value.find('\0'));
    FUZZ_CHECK(backKind == kind && back == value, "the copy reads as the same value of the same kind");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    setenv("XDG_CONFIG_HOME", TFuzzScratch::Dir().c_str(), 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TFuzzInput in(data, size);
    const std::string path = TFuzzScratch::Write("store.ini", in.Rest());
    TUserKeyStore store(path.c_str());
    int values = 0;
    for (const std::string& key : store.Keys()) {
        for (const std::string& name : store.ValueNames(key.c_str())) {
            if (++values > 64)
                return 0;
            CheckValue(store, key, name, size);
        }
    }
    return 0;
}
