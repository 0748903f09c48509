/*
 * Sets up a profile over an INI file in a scratch folder, using a map that notes the looked-up
 * keys before the base class resolves them. A test writes the file, lets an options class work on
 * the profile, and then compares the keys.
 */
#include "support/kernel/profile_fixture.h"

#include <sstream>

#include "support/kernel/esp_failure.h"
#include "support/platform/file_text.h"

class TProfileFixture::TRecordingMap : public TProfileMapSubSystem {
public:
    TRecordingMap() : TProfileMapSubSystem(500, 500, 500, ZRVN_SYSTEM_DIR "/liboptnames.so", nullptr) {}

    std::vector<int> keys;

protected:
    int LookupKey(int keyIndex, char* buffer, int size) override
    {
        // Noted before the lookup, so a key that the base class does not find is recorded as well.
        keys.push_back(keyIndex);
        return TProfileMapSubSystem::LookupKey(keyIndex, buffer, size);
    }
};

TProfileFixture::TProfileFixture(const char* prefix) : scratch(prefix)
{
    // Without a folder both pointers stay null. Ready then answers false, and the profile and the
    // keys must not be asked for.
    if (scratch.Path().empty())
        return;
    map = std::make_unique<TRecordingMap>();
    profile = std::make_unique<TProfile>(File().c_str());
    profile->SetMap(map.get());
}

TProfileFixture::~TProfileFixture()
{
    // The profile was given a plain pointer to the map, so it goes first.
    profile.reset();
    map.reset();
}

bool TProfileFixture::Ready() const
{
    return profile != nullptr && !map->Error();
}

std::string TProfileFixture::Why() const
{
    if (map == nullptr)
        return "no scratch folder";
    if (!map->Error())
        return "";
    return "profile map: " + EspFailure(*map);
}

void TProfileFixture::Write(const std::string& text) const
{
    WriteText(File(), text);
}

std::string TProfileFixture::Read() const
{
    return ReadText(File());
}

bool TProfileFixture::HasLine(const std::string& line) const
{
    std::istringstream in(Read());
    // getline removes only the line feed, so a line ending in a carriage return is accepted as
    // well.
    for (std::string l; std::getline(in, l);)
        if (l == line || l == line + "\r")
            return true;
    return false;
}

const std::vector<int>& TProfileFixture::Keys() const
{
    return map->keys;
}

void TProfileFixture::ClearKeys()
{
    map->keys.clear();
}
