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
        // Build tags that a run creates go to a data file of the scratch
        // folder, not to "ZrvnTags.dat" of the build tree's system folder.
        TProfile* user = system->GetUserProfile(0);
        const std::string tags = TFuzzScratch::Dir() + "/buildtags.dat";
        FuzzSetUp(user != nullptr && user->WriteString("Options", "BuildTagData0", tags.c_str()),
            "the user profile takes the build-tag data file (liboptnames.so, libzrvnuser.so)");
    }

    // Kept until the process ends: readers hold on to it.
    TSystem* system;
};
