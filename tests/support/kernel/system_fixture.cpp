/*
 * Builds a system object around a private scratch folder, takes it down again, and lets a test
 * slip settings in beneath the system profile. Without a scratch folder the constructor stops
 * early, system and dialog stay null and Ready answers false. An override works as a link in a
 * chain: the system profile falls back to the override file, which falls back to the former
 * defaults.
 */
#include "support/kernel/system_fixture.h"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "kernel/dbalias.h"
#include "kernel/inifile.h"
#include "kernel/pathname.h"
#include "kernel/profile.h"
#include "kernel/system.h"
#include "support/kernel/esp_failure.h"

TSystemFixture::TSystemFixture(const char* prefix) : scratch(prefix), configHome("XDG_CONFIG_HOME")
{
    if (scratch.Path().empty())
        return;
    ::mkdir(ConfigHome().c_str(), 0700);
    configHome.Set(ConfigHome());
    system = std::make_unique<TSystem>(platform::GetModuleHandle(nullptr));
    // As a program starts: the message library first, then the dialog that
    // shows messages with its texts.
    if (!system->Error())
        system->LoadESPSubSystem();
    dialog = std::make_unique<TScriptedDialog>(system.get());
    system->SetESPDialog(dialog.get());
}

TSystemFixture::~TSystemFixture()
{
    // Must come first, as it unhooks the override from a profile reached through the system, which
    // is deleted further down.
    RestoreSystemSettings();
    if (system != nullptr)
        system->SetESPDialog(nullptr);
    dialog.reset();
    system.reset();
    configHome.Restore();
    scratch.Remove();
}

bool TSystemFixture::Ready() const
{
    return system != nullptr && !system->Error();
}

std::string TSystemFixture::Why() const
{
    if (system == nullptr)
        return "no scratch folder";
    if (!system->Error())
        return "";
    return EspFailure(*system);
}

void TSystemFixture::OverrideSystemSettings(const std::string& text)
{
    // Dropping an earlier override first keeps the chain one link long; otherwise the new file
    // would fall back to the one it replaces.
    RestoreSystemSettings();
    TProfile* profile = system != nullptr ? system->GetSystemProfile() : nullptr;
    if (profile == nullptr)
        return;
    const std::string file = At("system-settings.ini");
    std::ofstream(file, std::ios::trunc) << text;
    systemSettings = std::make_unique<TIniFile>(file.c_str());
    systemSettings->DefIniFile(profile->DefIniFile());
    profile->DefIniFile(systemSettings.get());
}

void TSystemFixture::RestoreSystemSettings()
{
    if (systemSettings == nullptr)
        return;
    system->GetSystemProfile()->DefIniFile(systemSettings->DefIniFile());
    systemSettings.reset();
}

bool TSystemFixture::ActivateAlias(const std::string& name, const std::string& databaseDir, const std::string& vcsDir)
{
    TProfile* user = system != nullptr ? system->GetUserProfile(0) : nullptr;
    if (user == nullptr)
        return false;
    TDbAlias alias;
    alias.strName = name.c_str();
    alias.strDatabaseDir = databaseDir.c_str();
    alias.strVcsDir = vcsDir.c_str();
    std::error_code ec;
    std::filesystem::create_directories(databaseDir, ec);
    // The alias itself supplies this path, since vcsDir may be relative to the database folder.
    std::filesystem::create_directories(std::string(static_cast<const char*>(alias.GetVcsDir())), ec);
    return alias.Save(user) && user->WriteString(TSystem::ItemActiveAlias, name.c_str());
}
