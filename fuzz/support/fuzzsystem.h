// The system object of the fuzz targets whose readers need one (the update
// engine asks it for the user's name, the template generator for profiles
// and the template catalogue): one per fuzzing process, over the system
// directory of the fuzz build, with its per-user folder in the scratch
// folder so that nothing a run writes reaches a real profile or the build
// tree. A target that uses it makes its program depend on the profile-map
// and user-name libraries (fuzz/CMakeLists).
#pragma once

#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include "kernel/inifile.h"
#include "kernel/pathname.h"
#include "kernel/profile.h"
#include "kernel/system.h"
#include "support/fuzzsupport.h"

class TFuzzSystem {
public:
    static TSystem& Get()
    {
        static TFuzzSystem instance;
        return *instance.system;
    }
    // The per-user folder.
    static std::string ConfigDir() { return TFuzzScratch::Dir() + "/config"; }

private:
    TFuzzSystem()
    {
        ::mkdir(ConfigDir().c_str(), 0700);
        setenv("XDG_CONFIG_HOME", ConfigDir().c_str(), 1);
        system = new TSystem(GetSystemInstance());
        FuzzSetUp(!system->Error(), "the system object of the fuzz build's system directory");
        // The common folder is one of the scratch folder, so the files the
        // build ships there (the build tags of "ZrvnTags.dat") do not mix
        // with what a run reads. The settings are read before the system
        // profile's own, as in the tests.
        const std::string common = TFuzzScratch::Dir() + "/common";
        ::mkdir(common.c_str(), 0700);
        const std::string settings = TFuzzScratch::Write("system-settings.ini", "[System]\nCommonDir=" + common + "\n");
        TProfile* profile = system->GetSystemProfile();
        FuzzSetUp(profile != nullptr, "the system profile");
        systemSettings = new TIniFile(settings.c_str());
        systemSettings->DefIniFile(profile->DefIniFile());
        profile->DefIniFile(systemSettings);
        // Build tags that a run creates go to a data file of the scratch
        // folder, not to "ZrvnTags.dat" of the build tree's system folder.
        TProfile* user = system->GetUserProfile(0);
        const std::string tags = TFuzzScratch::Dir() + "/buildtags.dat";
        FuzzSetUp(user != nullptr && user->WriteString("Options", "BuildTagData0", tags.c_str()),
            "the user profile takes the build-tag data file (liboptnames.so, libzrvnuser.so)");
    }

    // Kept until the process ends: readers hold on to them.
    TSystem* system;
    TIniFile* systemSettings = nullptr;
};
