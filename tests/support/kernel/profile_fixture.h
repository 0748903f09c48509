// A profile over one INI file in a scratch folder, mapped by the build's
// profile-map library, as the tests of options classes need it.
//
// The map records the key of every item that the profile looks up, in order
// (each read or write of an item looks its key up once), so that a test can
// check the order in which an options class reads and writes its items.
//
//     TProfileFixture fx;
//     ASSERT_TRUE(fx.Ready()) << fx.Why();
//     fx.Write("[ESP Options]\nQuietMode=Yes\n");
//     options.Load(&fx.Profile());
//     EXPECT_EQ(fx.Keys(), (std::vector<int>{64, 124, ...}));
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kernel/profile.h"
#include "support/platform/scratch.h"

class TProfileFixture {
public:
    explicit TProfileFixture(const char* prefix = "zrvn-profile");
    ~TProfileFixture();
    TProfileFixture(const TProfileFixture&) = delete;
    TProfileFixture& operator=(const TProfileFixture&) = delete;

    bool Ready() const;
    std::string Why() const;

    TProfile& Profile() { return *profile; }
    // The INI file behind the profile.
    std::string File() const { return scratch.At("options.ini"); }
    const TScratchDir& Scratch() const { return scratch; }

    // Replaces the file's text; an empty text leaves an empty file.
    void Write(const std::string& text) const;
    // The file's text (empty when there is no file).
    std::string Read() const;
    // True when the file holds `line` as one of its lines.
    bool HasLine(const std::string& line) const;

    // The item keys looked up since construction or the last `ClearKeys`.
    const std::vector<int>& Keys() const;
    void ClearKeys();

private:
    class TRecordingMap;

    TScratchDir scratch;
    std::unique_ptr<TRecordingMap> map;
    std::unique_ptr<TProfile> profile;
};
