// A system object over the build's system directory, as the tests of every
// area need it: the suite's own defaults and libraries, a private per-user
// folder and a scripted message dialog.
//
// The fixture makes, in this order, a scratch folder, points XDG_CONFIG_HOME
// at its "config" folder (so that nothing the test writes to the user profile
// reaches the real one), creates the `TSystem` for the test program's own
// module as a program's start-up does (its system directory is then the
// kernel library's folder, build/bin, and its own resources are the test
// program's), loads the message library (liberrtexts.so of the system
// directory) as a program does at start-up, and registers a
// `TScriptedDialog` that formats with its texts.
// The destructor undoes it all in the reverse order: the dialog is
// unregistered, the system deleted, the variable restored and the folder
// removed.
//
// Hold it as a member of a test fixture or as a local of a test, and assert
// `Ready()` first:
//
//     TSystemFixture sys;
//     ASSERT_TRUE(sys.Ready()) << sys.Why();
//     sys.Dialog().Answer(1);
//     TOutputFile out(sys.At("x.cpp").c_str());
//     out.Open(sys.System(), No, Prompt);
//
// Objects handed to the system (a project profile, a build-tag database) are
// the test's to take back before the fixture goes.
#pragma once

#include <memory>
#include <string>

#include "support/kernel/scripted_dialog.h"
#include "support/platform/scratch.h"

class TIniFile;
class TSystem;

class TSystemFixture {
public:
    explicit TSystemFixture(const char* prefix = "zrvn-system");
    ~TSystemFixture();
    TSystemFixture(const TSystemFixture&) = delete;
    TSystemFixture& operator=(const TSystemFixture&) = delete;

    // The folder was made, the system was created and the message library
    // loaded without a failure.
    bool Ready() const;
    // Why it is not ready, for the failure message of the test.
    std::string Why() const;

    TSystem& System() { return *system; }
    TScriptedDialog& Dialog() { return *dialog; }

    // The scratch folder; the per-user folder is its "config" folder, the rest
    // is the test's.
    const TScratchDir& Scratch() const { return scratch; }
    const std::string& Path() const { return scratch.Path(); }
    std::string At(const std::string& relative) const { return scratch.At(relative); }
    std::string ConfigHome() const { return scratch.At("config"); }

    // Puts the INI text `text` between the system profile and the defaults,
    // so that a test can change a setting of the system profile (the
    // libraries of items 505 and 506, say) without writing into the build's
    // system directory. Another call replaces the text; `RestoreSystemSettings`
    // and the destructor take it away. Only settings that the build's
    // system directory leaves to the defaults can be changed this way.
    void OverrideSystemSettings(const std::string& text);
    void RestoreSystemSettings();

    // Makes the alias `name` the active one in the user profile: its
    // database folder `databaseDir` and its shared work folder `vcsDir`
    // (relative to the database folder unless absolute), both made when
    // missing. True when the profile took it.
    bool ActivateAlias(const std::string& name, const std::string& databaseDir, const std::string& vcsDir);

private:
    TScratchDir scratch;
    TEnvOverride configHome;
    std::unique_ptr<TSystem> system;
    std::unique_ptr<TScriptedDialog> dialog;
    std::unique_ptr<TIniFile> systemSettings;
};
