// Values of the user's own settings files that a program acts on when it
// starts: the keymap the user asked for once, and whether a program's quick
// tour of the learning center was shown. Headless, so that they can be
// checked over any file.
#pragma once

#include <string>

#include "appframe/app/appmodule.h"

// The keymap that the settings file `file` asks for at this start (section
// [DefaultKeymap], key "DesiredKeymap"): false when it asks for none (the
// key is missing or "None"). The request is taken once: the key is removed,
// unless the value filled the room of a keymap's name (63 bytes) and may
// have been cut, when it stays as the user wrote it.
bool ZrvnTakeDesiredKeymap(const char* file, std::string& keymap);

// The key of a program's quick tour in the record: "QuickTour" followed by
// the application id ("QuickTour" alone for any program).
std::string ZrvnQuickTourKey(ZRVNAPPID id);
// Whether the record file `file` (section [Zorvane Learning Center]) says
// that the program's tour was shown: its value reads as a number other than
// 0. A value that is not a number says not yet.
bool ZrvnQuickTourShown(const char* file, ZRVNAPPID id);
// Records the tour as shown (1) or not yet (0).
void ZrvnSetQuickTourShown(const char* file, ZRVNAPPID id, bool shown);
