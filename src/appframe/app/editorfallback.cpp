// The programs that host no editor kit (the class foundry, the Auxiliary
// File Generator, the repository configuration utility, the automation
// server) open files in the class composer: the editor bridge's fallback
// host sends it one "Edit" command per file, starting it when it does not
// run. The composer and the fleet intake program register their own kit
// frames as the bridge's host, which the bridge prefers.
#include <cstring>
#include <string>

#include "appframe/app/appmodule.h"
#include "kernel/subsystem.h"
#include "kernel/system.h"
#include "resources/editorbridge/editorbridge.h"

namespace {

// The most files one command string names.
constexpr LONG32 kFilesPerRequest = 32;

int EditInComposer(void* data, TZorvaneContext*, const char* const* paths, int count)
{
    auto* module = static_cast<TZorvaneModule*>(data);
    std::string commands;
    for (int i = 0; i < count; ++i) {
        // A command string's text ends at the next double quote: such a
        // path cannot be named in one.
        if (paths[i] == nullptr || *paths[i] == '\0' || std::strchr(paths[i], '"') != nullptr)
            return 0;
        commands += std::string("[Edit(\"") + paths[i] + "\")]";
    }
    if (module->SendAppDdeCommand(ZRVNAPP_COMPOSER, commands.c_str()))
        return 1;
    // The bridge's caller reports the refused request.
    module->ClearError();
    return 0;
}

}  // namespace

void TZorvaneModule::KeepEditorFallback()
{
    if (system == nullptr || appId == ZRVNAPP_COMPOSER || appId == ZRVNAPP_ANY || editorBridge)
        return;
    const bool hadFailure = system->Error() != 0;
    const bool wasLoaded = system->GetEditorSubSystem(0) != nullptr;
    TEditorSubSystem* editor = system->GetEditorSubSystem(1);
    char name[4096];
    if (editor != nullptr && editor->GetName(name, sizeof name)) {
        // A handle of the module's own keeps the bridge, and the fallback
        // registered in it, loaded while the system loads and unloads it.
        auto bridge = std::make_unique<TLibrary>(name);
        EDSETFALLBACKHOSTPROC setFallback = nullptr;
        const TEdHost fallback{sizeof(TEdHost), kFilesPerRequest, this, EditInComposer};
        if (!bridge->Error() && bridge->GetProcAddr("EdSetFallbackHost", setFallback) && setFallback != nullptr &&
            setFallback(&fallback))
            editorBridge = std::move(bridge);
    }
    if (editor != nullptr && !wasLoaded)
        system->UnloadEditorSubSystem();
    // A bridge that cannot be loaded is reported when a file is to be
    // edited, not at start-up.
    if (!hadFailure)
        system->ClearError();
}

void TZorvaneModule::DropEditorFallback()
{
    if (!editorBridge)
        return;
    EDSETFALLBACKHOSTPROC setFallback = nullptr;
    if (editorBridge->GetProcAddr("EdSetFallbackHost", setFallback) && setFallback != nullptr)
        setFallback(nullptr);
    editorBridge.reset();
}
