/*
 * Sets up a system inside a scratch folder and takes it down in reverse. The configuration folder
 * is redirected before the system is made, and the scripted dialog is attached last. If there is
 * no scratch folder, system stays null, which Ready and Why report.
 */
#include "support/system_fixture.h"

#include <sys/stat.h>

#include <fstream>

#include "kernel/inifile.h"
#include "kernel/profile.h"
#include "kernel/system.h"

TSystemFixture::TSystemFixture(const char* prefix) : scratch(prefix), configHome("XDG_CONFIG_HOME")
{
    if (scratch.Path().empty())
        return;
    ::mkdir(ConfigHome().c_str(), 0700);
    configHome.Set(ConfigHome());
    system = std::make_unique<TSystem>(GetSystemInstance());
    // As a program starts: the message library first, then the dialog that
    // shows messages with its texts.
    if (!system->Error())
        system->LoadESPSubSystem();
    dialog = std::make_unique<TScriptedDialog>(system.get());
    system->SetESPDialog(dialog.get());
}

TSystemFixture::~TSystemFixture()
{
    // The order matters: restoring the settings needs the system's profile, and the system must
    // let go of the dialog before the dialog is destroyed.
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
    const char* location = system->LocMsg();
    const char* diagnostic = system->DiagMsg();
    return "status " + std::to_string(system->Status()) + (location ? std::string(" at ") + location : "") +
           (diagnostic ? std::string(": ") + diagnostic : "");
}

void TSystemFixture::OverrideSystemSettings(const std::string& text)
{
    // Undoes an earlier override first, so that overrides do not stack up.
    RestoreSystemSettings();
    TProfile* profile = system != nullptr ? system->GetSystemProfile() : nullptr;
    if (profile == nullptr)
        return;
    const std::string file = At("system-settings.ini");
    // The temporary stream closes at the end of this statement, so the text is in the file before
    // TIniFile is given its name.
    std::ofstream(file, std::ios::trunc) << text;
    systemSettings = std::make_unique<TIniFile>(file.c_str());
    // The new file keeps the profile's former one as its own DefIniFile, and RestoreSystemSettings
    // takes it back from there.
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
