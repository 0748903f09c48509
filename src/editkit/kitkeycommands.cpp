// The kit's own commands of its Key menu: the keymap chosen from the
// installed keymap modules (kept in the kit's settings file and taken again
// at the next start), the bindings of the current keymap viewed and
// changed, the keystroke macro recorded and played back (once or a number
// of times) and kept as a numbered string, an API command run
// by its call text, and the options dialog of the current keymap's module.
#include <dlfcn.h>

#include <QKeySequence>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "editkit/kit.h"
#include "kernel/pathname.h"
#include "platform/profileapi.h"
#include "platform/window.h"

namespace {

using TArgs = std::vector<TKitArg>;

// The section and key of the kit's settings file that keep the keymap.
constexpr const char* kKeymapSection = "DefaultKeymap";
constexpr const char* kKeymapKey = "DefaultKeymap";
constexpr const char* kNoKeymap = "None";

// The history of the API command prompt.
constexpr const char* kApiHistory = "APICOMMAND";
constexpr const char* kBindingHistory = "BINDING";
constexpr const char* kCountHistory = "PLAYBACKCOUNT";
// The most times Playback Count plays the macro.
constexpr int kMostPlaybacks = 1000;
// The numbered keystroke strings (StoreRecStr, PlaybackRecStr).
constexpr int kStringCount = 9;

// A keymap module: lib<name>.so with its binding table <name>Keys.ini.
constexpr const char* kModulePrefix = "lib";
constexpr const char* kModuleSuffix = ".so";
constexpr const char* kTableSuffix = "Keys.ini";

}  // namespace

std::vector<std::string> TEditKit::InstalledKeymaps()
{
    std::vector<std::string> names;
    TPathname dir;
    if (!SceGetSystemDir(dir))
        return names;
    namespace fs = std::filesystem;
    std::error_code error;
    const std::string prefix = kModulePrefix;
    const std::string suffix = kModuleSuffix;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir.Path(), error)) {
        const std::string file = entry.path().filename().string();
        if (file.size() <= prefix.size() + suffix.size() || !file.starts_with(prefix) || !file.ends_with(suffix))
            continue;
        const std::string name = file.substr(prefix.size(), file.size() - prefix.size() - suffix.size());
        std::error_code missing;
        if (KitIsFunctionName(name) && fs::is_regular_file(entry.path().parent_path() / (name + kTableSuffix), missing))
            names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

int TEditKit::LoadDefaultKeymap()
{
    const std::string file = SettingsFile();
    std::string name;
    if (file.empty() || !ProfileReadValue(file.c_str(), kKeymapSection, kKeymapKey, name) || name.empty() ||
        name == kNoKeymap)
        return 0;
    return LoadKeymap(name);
}

std::string TEditKit::KeyText(TKitKey key)
{
    using namespace KitKeys;
    if (key >= RawFirst && key <= (RawFirst | RawLastCode))
        return "#" + std::to_string(key & RawLastCode);
    static const char* const kMouse[] = {"Mouse Left Down", "Mouse Left Up", "Mouse Left Click",
        "Mouse Left Double Click", "Mouse Right Down", "Mouse Right Up", "Mouse Right Click",
        "Mouse Right Double Click"};
    const TKitKey code = key & ~ModifierMask;
    if (code > MouseFirst && code <= MouseRightDoubleClick) {
        std::string modifiers = QKeySequence(static_cast<int>((key & ModifierMask) | Qt::Key_A))
                                    .toString(QKeySequence::PortableText)
                                    .toStdString();
        modifiers.pop_back();
        return modifiers + kMouse[code - MouseFirst - 1];
    }
    return QKeySequence(key).toString(QKeySequence::PortableText).toStdString();
}

void TEditKit::RegisterKeyCommands()
{
    // Select Keymap: the keymap goes into effect at once and is kept.
    RegisterFunction("DlgSelectKeymap", {}, [this](TKitWindow*, const TArgs&) {
        const std::vector<std::string> names = InstalledKeymaps();
        if (names.empty()) {
            DisplayMessage("No keymap is installed.");
            return 0;
        }
        // The keymap in effect is picked when the list opens, so that OK
        // keeps it.
        const auto inEffect = std::find(names.begin(), names.end(), activeModule);
        const int picked = MsgChoose("Keymap:", names, static_cast<int>(inEffect - names.begin()));
        if (picked < 0 || picked >= static_cast<int>(names.size()) ||
            !LoadKeymap(names[static_cast<std::size_t>(picked)]))
            return 0;
        const std::string& name = names[static_cast<std::size_t>(picked)];
        const std::string file = SettingsFile();
        if (!file.empty() && !ProfileWriteString(kKeymapSection, kKeymapKey, name.c_str(), file.c_str())) {
            const int why = errno;
            const std::string reason = ProfileIsReadOnly(file.c_str()) ? "the file is read-only" : std::strerror(why);
            MsgAlert(("Can't write " + file + ": " + reason + ". The keymap " + name +
                      " is in effect until the program ends.")
                         .c_str());
        }
        return 1;
    });
    // Bindings: the keys of the current keymap with their commands; the one
    // picked takes the command given, its own to begin with (an empty one
    // removes its binding).
    RegisterFunction("DlgBindings", {}, [this](TKitWindow*, const TArgs&) {
        const auto map = keymaps.find(keymapName);
        if (map == keymaps.end() || map->second.empty()) {
            DisplayMessage("The keymap has no bindings.");
            return 0;
        }
        std::vector<std::pair<std::string, TKitKey>> keysByName;
        for (const auto& [key, call] : map->second)
            keysByName.emplace_back(KeyText(key) + "  =  " + call, key);
        std::sort(keysByName.begin(), keysByName.end());
        std::vector<std::string> items;
        for (const auto& entry : keysByName)
            items.push_back(entry.first);
        const int picked = MsgChoose(("Bindings of " + keymapName + ":").c_str(), items);
        if (picked < 0 || picked >= static_cast<int>(items.size()))
            return 0;
        const TKitKey key = keysByName[static_cast<std::size_t>(picked)].second;
        // The field opens with the key's own command, so that OK keeps it;
        // only a field the person emptied unassigns the key.
        std::vector<std::string>& earlier = histories[kBindingHistory];
        std::erase(earlier, map->second[key]);
        earlier.insert(earlier.begin(), map->second[key]);
        std::string answer;
        if (!MsgPrompt(("Command for " + KeyText(key) + ":").c_str(), kBindingHistory, answer))
            return 0;
        if (answer.empty()) {
            map->second.erase(key);
            DisplayMessage((KeyText(key) + " is not assigned.").c_str());
            return 1;
        }
        TKitCall call;
        if (!KitParseCall(answer, call) || !HasFunction(call.name)) {
            DisplayMessage(("Not a command of the editor: " + answer).c_str());
            return 0;
        }
        map->second[key] = KitFormatCall(call);
        DisplayMessage((KeyText(key) + " runs " + map->second[key] + ".").c_str());
        return 1;
    });
    // Record: starts a keystroke macro, or ends the one being recorded.
    RegisterFunction("KeyRecordToggle", {}, [this](TKitWindow* window, const TArgs&) {
        if (window == nullptr)
            return 0;
        const bool on = !recording;
        KeyRecord(on);
        DisplayMessage(on ? "Recording keystrokes." : "Keystroke macro recorded.");
        return 1;
    });
    RegisterFunction("KeyPlaybackMacro", {}, [this](TKitWindow* window, const TArgs&) {
        if (window == nullptr)
            return 0;
        if (recording) {
            DisplayMessage("Can't play back while recording.");
            return 0;
        }
        if (macro.empty()) {
            DisplayMessage("Nothing to play back.");
            return 0;
        }
        return KeyPlayback();
    });
    // Playback Count: the macro played back as many times as asked.
    RegisterFunction("KeyPlaybackCount", {}, [this](TKitWindow* window, const TArgs&) {
        if (window == nullptr)
            return 0;
        if (recording || macro.empty()) {
            DisplayMessage(recording ? "Can't play back while recording." : "Nothing to play back.");
            return 0;
        }
        std::string answer;
        if (!MsgPrompt("Play the keystroke macro how many times (1 to 1000)?", kCountHistory, answer))
            return 0;
        TKitCall count;
        if (!KitParseCall("n(" + answer + ")", count) || count.args.size() != 1 ||
            count.args[0].kind != TKitArg::Number || count.args[0].number < 1 ||
            count.args[0].number > kMostPlaybacks) {
            DisplayMessage(("Not a count from 1 to 1000: " + answer).c_str());
            return 0;
        }
        for (int i = 0; i < count.args[0].number; ++i)
            if (!KeyPlayback())
                return 0;
        return 1;
    });
    // Playback Strings: the numbered keystroke strings played back, or the
    // keystroke macro stored as one of them.
    RegisterFunction("DlgPlaybackStrings", {}, [this](TKitWindow* window, const TArgs&) {
        if (window == nullptr)
            return 0;
        const auto keys = [](std::size_t count) { return std::to_string(count) + (count == 1 ? " key" : " keys"); };
        std::vector<std::string> items;
        std::vector<std::pair<bool, int>> actions;  // store (else play), number
        for (const auto& [number, stored] : storedMacros) {
            items.push_back("Play string " + std::to_string(number) + " (" + keys(stored.size()) + ")");
            actions.emplace_back(false, number);
        }
        if (!recording && !macro.empty())
            for (int number = 1; number <= kStringCount; ++number) {
                const auto stored = storedMacros.find(number);
                items.push_back("Store the keystroke macro as string " + std::to_string(number) +
                                (stored != storedMacros.end() ? " (in place of " + keys(stored->second.size()) + ")"
                                                              : std::string()));
                actions.emplace_back(true, number);
            }
        if (items.empty()) {
            DisplayMessage("No keystroke string is stored and no keystroke macro recorded.");
            return 0;
        }
        const int picked = MsgChoose("Keystroke strings:", items);
        if (picked < 0 || picked >= static_cast<int>(items.size()))
            return 0;
        const auto [store, number] = actions[static_cast<std::size_t>(picked)];
        if (!store)
            return KeyPlaybackStored(number);
        if (!KeyStoreRecording(number))
            return 0;
        DisplayMessage(("The keystroke macro is string " + std::to_string(number) + ".").c_str());
        return 1;
    });
    // API Command: a call text of the kit's functions ("UpperCase",
    // "GotoLine(12)"), run on the current window.
    RegisterFunction("DlgApiCommand", {}, [this](TKitWindow*, const TArgs&) {
        std::string answer;
        if (!MsgPrompt("API command:", kApiHistory, answer) || answer.empty())
            return 0;
        TKitCall call;
        if (!KitParseCall(answer, call) || !HasFunction(call.name)) {
            DisplayMessage(("Not a command of the editor: " + answer).c_str());
            return 0;
        }
        const int result = Run(call);
        DisplayMessage((call.name + " answered " + std::to_string(result) + ".").c_str());
        return 1;
    });
    // The options of the current keymap: the module's Dlg<name>Options.
    RegisterFunction("DlgKeymapOptions", {}, [this](TKitWindow*, const TArgs&) {
        const auto module = keymapModules.find(activeModule);
        using TOptionsDialog = int (*)(HWND);
        auto dialog =
            module != keymapModules.end() && module->second != nullptr
                ? reinterpret_cast<TOptionsDialog>(dlsym(module->second, ("Dlg" + activeModule + "Options").c_str()))
                : nullptr;
        if (dialog == nullptr) {
            DisplayMessage(("The keymap " + keymapName + " has no options.").c_str());
            return 0;
        }
        dialog(nullptr);
        return 1;
    });
}
