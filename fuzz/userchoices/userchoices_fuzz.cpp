// Values of the user's own settings files that a program acts on when it
// starts (appframe/frame/userchoices.h): the keymap asked for once
// ("DesiredKeymap" of the editor settings), and the learning center's
// record of the quick tours shown; any bytes as the file.
//
// Promises: a keymap is taken exactly when the file asks for one other than
// "None"; the name taken is the value as the profile reader gives it, whole
// when it is shorter than a keymap name's room, else its first 63 bytes; the
// request is gone from the file after a whole name (its first, where the
// file holds it twice) and stays after a cut one; no other key of the file
// changes. A program's tour counts as shown
// exactly when its record reads as a number other than 0; asking writes
// nothing, and a tour recorded as shown is then shown, with no other key
// changed. The memory checker is found exactly when its folder (MCWDIR of
// "memcheck.ini") is set; its folder is the value whole, and the control
// panel's program is "mcw.exe" of the folder's "bin" as the kernel joins
// paths, or none when that path would pass the longest path. Points the
// seeds reach: a keymap taken and its request removed, a request kept for a
// cut name, a tour shown, a tour not yet shown, a memory checker found.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "appframe/frame/userchoices.h"
#include "appframe/sheets/memcheck.h"
#include "kernel/inifile.h"
#include "kernel/pathname.h"
#include "platform/ascii.h"
#include "platform/profileapi.h"
#include "support/fuzzsupport.h"

namespace {

TFuzzPoint keymapTaken("a keymap is taken and its request removed");
TFuzzPoint requestKept("a request is kept for a cut name");
TFuzzPoint tourShown("a tour counts as shown");
TFuzzPoint tourNotYet("a tour not yet shown");
TFuzzPoint checkerFound("a memory checker is found");

using TValues = std::map<std::pair<std::string, std::string>, std::string>;

// Every section's keys and values as the profile reader gives them.
TValues Values(const std::string& file)
{
    TValues values;
    std::vector<char> sections(1 << 16);
    ProfileGetString(nullptr, nullptr, "", sections.data(), static_cast<int>(sections.size()), file.c_str());
    for (const char* section = sections.data(); *section != '\0'; section += std::strlen(section) + 1) {
        std::vector<char> keys(1 << 16);
        ProfileGetString(section, nullptr, "", keys.data(), static_cast<int>(keys.size()), file.c_str());
        for (const char* key = keys.data(); *key != '\0'; key += std::strlen(key) + 1) {
            std::vector<char> value(1 << 16);
            ProfileGetString(section, key, "", value.data(), static_cast<int>(value.size()), file.c_str());
            values[{section, key}] = value.data();
        }
    }
    return values;
}

// The values with the key `key` of `section` left out (names trimmed and
// compared without case, as the reader compares them).
TValues Without(TValues values, const char* section, const char* key)
{
    for (auto it = values.begin(); it != values.end();)
        it = SceAsciiCompareNoCase(FuzzTrimmed(it->first.first).c_str(), section) == 0 &&
                     SceAsciiCompareNoCase(FuzzTrimmed(it->first.second).c_str(), key) == 0
                 ? values.erase(it)
                 : std::next(it);
    return values;
}

// The "DesiredKeymap" keys of the file's first [DefaultKeymap] (a file
// written by hand may hold one twice; a removal takes the first).
int Requests(const std::string& file)
{
    std::vector<char> keys(1 << 16);
    ProfileGetString("DefaultKeymap", nullptr, "", keys.data(), static_cast<int>(keys.size()), file.c_str());
    int count = 0;
    for (const char* key = keys.data(); *key != '\0'; key += std::strlen(key) + 1)
        count += SceAsciiCompareNoCase(key, "DesiredKeymap") == 0;
    return count;
}

void CheckKeymap(const std::string& file)
{
    char whole[1 << 16] = "";
    const int length = ProfileGetString("DefaultKeymap", "DesiredKeymap", "None", whole, sizeof whole, file.c_str());
    const bool asked = std::strcmp(whole, "None") != 0;
    const TValues before = Values(file);
    std::string keymap;
    const bool taken = ZrvnTakeDesiredKeymap(file.c_str(), keymap);
    FUZZ_CHECK(taken == asked, "a keymap is taken exactly when one is asked for");
    const TValues after = Values(file);
    if (!taken) {
        FUZZ_CHECK(after == before, "nothing asked, nothing changed");
        return;
    }
    // The reader's count is the value's bytes (a NUL among them ends the
    // name, not the value).
    const bool cut = length >= 63;
    FUZZ_CHECK(keymap == std::string(whole, cut ? 63 : static_cast<std::size_t>(length)).c_str(),
        "the name is the value, or its first 63 bytes");
    if (cut) {
        FUZZ_CHECK(after == before, "a cut name's request stays");
        requestKept.Reach();
    } else if (Requests(file) == 0) {
        FUZZ_CHECK(after == Without(before, "DefaultKeymap", "DesiredKeymap"), "a whole name's request goes, alone");
        keymapTaken.Reach();
    }
}

void CheckTour(const std::string& file, ZRVNAPPID id)
{
    const TValues before = Values(file);
    TIniFile record(file.c_str());
    LONG32 number = 0;
    record.GetNumber("Zorvane Learning Center", ZrvnQuickTourKey(id).c_str(), number, 0);
    const bool shown = ZrvnQuickTourShown(file.c_str(), id);
    FUZZ_CHECK(shown == (number != 0), "shown exactly when the record reads as a number other than 0");
    FUZZ_CHECK(Values(file) == before, "asking writes nothing");
    (shown ? tourShown : tourNotYet).Reach();
    ZrvnSetQuickTourShown(file.c_str(), id, true);
    if (Values(file) == before && !shown)
        return;  // the file could not be written (it is not a profile's)
    FUZZ_CHECK(ZrvnQuickTourShown(file.c_str(), id), "a tour recorded as shown is shown");
    FUZZ_CHECK(Without(Values(file), "Zorvane Learning Center", ZrvnQuickTourKey(id).c_str()) ==
                   Without(before, "Zorvane Learning Center", ZrvnQuickTourKey(id).c_str()),
        "no other key changes");
}

void CheckMemCheck(const std::string& text)
{
    TPathname userDir;
    FUZZ_CHECK(SceGetUserDir(userDir, 1), "the per-user folder");
    const std::string file = TFuzzScratch::Write("config/zorvane/memcheck.ini", text);
    FUZZ_CHECK(file == std::string(userDir.Path()) + "/memcheck.ini", "the per-user folder is the scratch's");
    std::vector<char> value(1 << 16);
    ProfileGetString("MemCheck", "MCWDIR", "", value.data(), static_cast<int>(value.size()), file.c_str());
    TMemCheckUtility tool;
    FUZZ_CHECK(
        (tool.Kind() != TMemCheckUtility::NotInstalled) == (value[0] != '\0'), "found exactly when its folder is set");
    if (tool.Kind() == TMemCheckUtility::NotInstalled)
        return;
    FUZZ_CHECK(
        std::string(static_cast<const char*>(tool.GetMemCheckDir())) == value.data(), "its folder is the value whole");
    TPathname program;
    TPathname expected(value.data());
    const bool joined = !expected.Error() && expected.AddFile("bin") && expected.AddFile("mcw.exe");
    FUZZ_CHECK(tool.ProgramPath("mcw.exe", program) == (joined ? 1 : 0), "a program path exactly when one can be made");
    FUZZ_CHECK(!joined || std::string(program.Path()) == expected.Path(), "the program is mcw.exe of its bin folder");
    checkerFound.Reach();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The per-user folder (where "memcheck.ini" is looked for) is the
    // scratch folder's, never the user's own.
    setenv("XDG_CONFIG_HOME", (TFuzzScratch::Dir() + "/config").c_str(), 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    CheckKeymap(TFuzzScratch::Write("ZrvnUser.ini", text));
    const std::string record = TFuzzScratch::Write("Zorvane.ini", text);
    CheckTour(record, ZRVNAPP_COMPOSER);
    CheckTour(record, ZRVNAPP_ANY);
    CheckMemCheck(text);
    return 0;
}
