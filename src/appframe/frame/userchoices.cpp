/*
 * Works on a user's settings files at start-up. A keymap request is consumed as it is read,
 * through the profile calls, while the tour marks are read and written through `TIniFile` under a
 * key built from the application id.
 */
#include "appframe/frame/userchoices.h"

#include <cstring>

#include "kernel/inifile.h"
#include "platform/profileapi.h"

namespace {

const char kKeymapSection[] = "DefaultKeymap";
const char kDesiredKey[] = "DesiredKeymap";
const char kRecordSection[] = "Zorvane Learning Center";

}  // namespace

bool ZrvnTakeDesiredKeymap(const char* file, std::string& keymap)
{
    char value[64] = "";
    const int length = ProfileGetString(kKeymapSection, kDesiredKey, "None", value, sizeof value, file);
    keymap.clear();
    // "None" doubles as the default for a missing key, so both cases end here with `keymap` empty.
    // The comparison is exact: "none" would count as a keymap's name.
    if (std::strcmp(value, "None") == 0)
        return false;
    // A rejected keymap is not tried again at the next start; a value that
    // filled the buffer may be cut, so its key stays.
    if (length < static_cast<int>(sizeof value) - 1)
        ProfileWriteString(kKeymapSection, kDesiredKey, nullptr, file);
    keymap = value;
    return true;
}

std::string ZrvnQuickTourKey(ZRVNAPPID id)
{
    std::string key = "QuickTour";
    if (id != ZRVNAPP_ANY)
        key += std::to_string(static_cast<int>(id));
    return key;
}

bool ZrvnQuickTourShown(const char* file, ZRVNAPPID id)
{
    TIniFile record(file);
    LONG32 shown = 0;
    record.GetNumber(kRecordSection, ZrvnQuickTourKey(id).c_str(), shown, 0);
    return shown != 0;
}

void ZrvnSetQuickTourShown(const char* file, ZRVNAPPID id, bool shown)
{
    TIniFile record(file);
    record.WriteString(kRecordSection, ZrvnQuickTourKey(id).c_str(), shown ? "1" : "0");
}
