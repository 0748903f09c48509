// INI files: the private-profile reader and writer under the kernel's
// TIniFile.
//
// Promises, for any file: every section and key read into a small buffer stays inside it,
// is terminated and reports the count it stored, a prefix of the whole value;
// the name lists end in two zeros inside the buffer; a number that cannot be
// read records status 1300 and leaves the value alone. A write of a section,
// key and value taken from the input either reads back as the value written
// (trimmed) while every other key keeps its value, or fails and leaves the
// file byte for byte as it was. Points the seeds reach: a key read bounded,
// a number refused, a value written and read back, a write refused.
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "kernel/inifile.h"
#include "kernel/status.h"
#include "platform/profileapi.h"
#include "support/fuzzsupport.h"

namespace {

TFuzzPoint keyRead("a key is read into a small buffer");
TFuzzPoint numberRefused("a number that cannot be read is refused");
TFuzzPoint writtenBack("a value is written and read back");
TFuzzPoint writeRefused("a write is refused");

bool Blank(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

std::string Trim(const std::string& s)
{
    std::size_t b = 0, e = s.size();
    while (b < e && Blank(s[b]))
        ++b;
    while (e > b && Blank(s[e - 1]))
        --e;
    return s.substr(b, e - b);
}

std::string Fold(std::string s)
{
    for (char& c : s)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c + 32);
    return s;
}

// Every key of every section, by folded names, as the reader sees them.
using Snapshot = std::map<std::pair<std::string, std::string>, std::pair<bool, std::string>>;

Snapshot Read(const std::string& path)
{
    Snapshot all;
    std::vector<std::string> sections, keys;
    ProfileSectionNames(path.c_str(), sections);
    for (const std::string& section : sections) {
        ProfileKeyNames(path.c_str(), section.c_str(), keys);
        for (const std::string& key : keys) {
            std::string value;
            const bool present = ProfileReadValue(path.c_str(), section.c_str(), key.c_str(), value);
            all[{Fold(section), Fold(key)}] = {present, value};
        }
    }
    return all;
}

// A read into a small buffer inside a guarded area.
void CheckBoundedRead(const char* section, const char* key, const std::string& path, int size)
{
    std::vector<char> area(static_cast<std::size_t>(size) + 32, '\x7e');
    char* buffer = area.data() + 16;
    const int n = ProfileGetString(section, key, "", buffer, size, path.c_str());
    for (std::size_t i = 0; i < 16; ++i) {
        FUZZ_CHECK(area[i] == '\x7e', "nothing is written before the buffer");
        FUZZ_CHECK(area[16 + static_cast<std::size_t>(size) + i] == '\x7e', "nothing is written after the buffer");
    }
    FUZZ_CHECK(n >= 0 && n <= size - 1, "the count fits the buffer");
    if (section && key) {
        FUZZ_CHECK(buffer[n] == '\0' && std::strlen(buffer) == static_cast<std::size_t>(n),
            "a value is terminated after the count");
        std::string whole;
        ProfileReadValue(path.c_str(), section, key, whole);
        FUZZ_CHECK(whole.compare(0, static_cast<std::size_t>(n), buffer) == 0, "a cut value is the start of the value");
    } else if (size >= 2) {
        // The count leaves out the final zero; a list cut to fit ends in two
        // zeros after the count, a whole one in its last name's zero and the
        // final one.
        FUZZ_CHECK(buffer[n] == '\0' && (n == 0 || buffer[n - 1] == '\0' || (n + 1 < size && buffer[n + 1] == '\0')),
            "a name list ends in two zeros");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TFuzzInput in(data, size);
    const std::uint8_t choice = in.Byte();
    const std::string content = in.Text('\x01', '\x02');
    const std::string section = in.Text('\x01');
    const std::string key = in.Text('\x01');
    const std::string value = in.Rest();
    const std::string path = TFuzzScratch::Write("fuzz.ini", content);
    const int small = 1 + choice % 24;

    CheckBoundedRead(nullptr, nullptr, path, small);
    std::vector<std::string> sections, keys;
    ProfileSectionNames(path.c_str(), sections);
    TIniFile ini(path.c_str());
    int checked = 0;
    for (const std::string& s : sections) {
        CheckBoundedRead(s.c_str(), nullptr, path, small);
        ProfileKeyNames(path.c_str(), s.c_str(), keys);
        for (const std::string& k : keys) {
            if (++checked > 16)
                break;
            CheckBoundedRead(s.c_str(), k.c_str(), path, small);
            keyRead.Reach();
            LONG32 number = 0x5A5A5A5A;
            if (!ini.GetNumber(s.c_str(), k.c_str(), number, 0)) {
                FUZZ_CHECK(ini.Status() == ESP_INVALID_PROFILE_VALUE && number == 0x5A5A5A5A,
                    "an unreadable number records 1300 and changes nothing");
                ini.ClearError();
                numberRefused.Reach();
            }
        }
    }

    // A write, and what it leaves.
    const Snapshot before = Read(path);
    const int written = ini.WriteString(section.c_str(), key.c_str(), value.c_str());
    if (!written) {
        FUZZ_CHECK(ini.Status() == ESP_WRITE_ERROR, "a refused write records status 27");
        FUZZ_CHECK(TFuzzScratch::Read(path) == content, "a refused write leaves the file as it was");
        writeRefused.Reach();
        return 0;
    }
    std::vector<char> buffer(value.size() + 3);
    ini.GetString(section.c_str(), key.c_str(), buffer.data(), static_cast<int>(buffer.size()));
    FUZZ_CHECK(Trim(value) == buffer.data(), "a value written reads back trimmed");
    const Snapshot after = Read(path);
    const std::pair<std::string, std::string> target = {Fold(Trim(section)), Fold(Trim(key))};
    for (const auto& [names, was] : before) {
        if (names == target)
            continue;
        const auto now = after.find(names);
        FUZZ_CHECK(now != after.end() && now->second == was, "a write changes no other key");
    }
    writtenBack.Reach();
    return 0;
}
