#include "support/system_fixture.h"

#include <sys/stat.h>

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
